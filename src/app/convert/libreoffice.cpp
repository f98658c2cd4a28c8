// libreoffice.cpp: finding LibreOffice and running its headless conversion. The program is
// started with an argument vector (no shell), the input as an absolute path (so a name that
// begins with "-" is never an option), a private profile inside the conversion directory (a
// running LibreOffice of the user's is neither joined nor disturbed) and a time limit that
// kills its whole process group; its temporary files are made in the conversion directory.
// The product is found by listing the directory.
#include "app/convert/convert.h"
#include "app/convert/detail.h"

#include "core/common/subprocess.h"
#include "core/common/tempdir.h"
#include "core/common/unicode.h"
#include "core/common/url.h"

namespace convert {

static constexpr std::size_t ERROR_TEXT_CODE_POINTS = 600;

std::optional<std::filesystem::path> find_soffice(const ConvertOptions& options) {
  const std::string search = options.search_path ? *options.search_path : proc::env_path();
  for (const auto& name : options.program_names)
    if (auto hit = proc::find_on_path(name, search)) return hit;
  for (const auto& p : options.fixed_paths) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

// The first entry whose name ends in ".docx" in any letter case, in listing order.
static std::optional<std::filesystem::path> first_docx_in(const std::filesystem::path& dir) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() >= 5 && uni::lower(name.substr(name.size() - 5)) == ".docx") return entry.path();
  }
  return std::nullopt;
}

std::filesystem::path convert_doc_to_docx(const std::string& path, const std::filesystem::path& soffice,
                                          std::chrono::milliseconds time_limit) {
  std::filesystem::path out_dir;
  try {
    out_dir = fileio::make_temp_dir("vyk_conv_");
  } catch (const std::exception& e) {
    throw ConversionError(std::string("调用 LibreOffice 失败：") + e.what());
  }
  detail::track_conv_dir(out_dir);

  std::error_code ec;
  std::filesystem::path input = std::filesystem::absolute(path, ec);
  if (!has_legacy_extension(path)) {
    // "论文.txt" holding a .doc would be imported as plain text, and a name without an
    // extension is not read at all: LibreOffice gets a copy under a legacy name.
    const std::filesystem::path copy = out_dir / "in" / (input.stem().string() + ".doc");
    std::filesystem::create_directories(copy.parent_path(), ec);
    if (ec || !std::filesystem::copy_file(input, copy, ec) || ec)
      throw ConversionError("调用 LibreOffice 失败：无法复制文件（" + ec.message() + "）");
    input = copy;
  }
  const std::filesystem::path profile = out_dir / ".profile";
  const std::vector<std::string> argv = {soffice.string(),
                                         "-env:UserInstallation=file://" + url::percent_encode(profile.string()),
                                         "--headless",
                                         "--convert-to",
                                         "docx",
                                         "--outdir",
                                         out_dir.string(),
                                         input.string()};
  proc::Captured run;
  try {
    // Its temporary files too lie in the conversion directory, and go with it.
    run = proc::run_captured(argv, time_limit, {"TMPDIR=" + out_dir.string()});
  } catch (const std::exception& e) {
    throw ConversionError(std::string("调用 LibreOffice 失败：") + e.what());
  }
  if (run.exit_status != 0) {
    // Non-empty standard error is chosen before it is stripped, so white space alone gives "".
    const std::string& text = !run.err.empty() ? run.err : run.out;
    throw ConversionError("LibreOffice 转换失败：" + uni::left(uni::strip(text), ERROR_TEXT_CODE_POINTS));
  }
  if (auto docx = first_docx_in(out_dir)) return *docx;
  throw ConversionError("LibreOffice 未生成 .docx 文件，请确认文件未损坏。");
}

}  // namespace convert
