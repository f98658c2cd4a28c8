// normalize.cpp: which inputs pass through and which are converted. A ".docx" name passes;
// otherwise the content decides (an OLE2 compound file converts, a Word package passes,
// whatever their names), and a file that is neither converts only when named ".doc" or ".wps".
#include "app/convert/convert.h"

#include "core/common/unicode.h"

namespace convert {

// The base name from its last "." onward, lower-cased; "" when the base name has no dot or
// only dots before it (".docx" and "..doc" have no extension).
static std::string extension_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = base.find_last_of('.');
  if (dot == std::string::npos || base.find_first_not_of('.') >= dot) return "";
  return uni::lower(base.substr(dot));
}

static const char* const NOT_CONVERTED_MESSAGE =
    "检测到旧格式文件（.doc / .wps），自动转换未成功。\n"
    "已尝试：LibreOffice（未安装）、本机 Word/WPS（转换结果异常，产物不是合法 .docx）。\n"
    "解决办法（任选其一）：\n"
    "① 安装免费的 LibreOffice（推荐，装好后本软件会自动转换）；\n"
    "② 用 Word 或 WPS 打开该文件，手动执行「另存为 → Word 文档(.docx)」后再用本软件处理。";

bool needs_conversion(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
  // A .docx name passes as it always did: a compound file under it is most often a
  // password-protected document, which the engines name as such. Otherwise the content
  // decides: a compound file converts and a Word package passes, whatever the name says;
  // only a file that is neither is judged by its name.
  const std::string ext = extension_of(path);
  if (ext == ".docx" || ext == ".dotx") return false;
  if (looks_like_ole2(path)) return true;
  if (is_valid_docx(path)) return false;
  return ext == ".doc" || ext == ".wps";
}

normalized_input normalize_input(const std::string& path, const ConvertOptions& options) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) throw FileNotFoundError("文件不存在：" + path);
  if (!needs_conversion(path)) return {path, ""};

  const std::filesystem::path workdir = std::filesystem::absolute(path, ec).parent_path();
  if (auto soffice = find_soffice(options))
    return {convert_doc_to_docx(path, *soffice, options.time_limit).string(), LIBREOFFICE_NOTE};
  if (auto converted = convert_doc_via_ms_app(path, workdir); converted && !converted->first.empty())
    return {converted->first, converted->second};
  throw ConversionError(NOT_CONVERTED_MESSAGE);
}

bool has_legacy_extension(const std::string& path) {
  const std::string ext = extension_of(path);
  return ext == ".doc" || ext == ".wps" || ext == ".dot";
}

}  // namespace convert
