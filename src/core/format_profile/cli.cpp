// cli.cpp: the profile builder's command line, `format-profile 模板.docx [-o profile.json]`.
// It only reads the template. The profile goes to the output stream, or with -o into a
// file written through a temporary file and renamed, so that a failure never leaves a
// truncated profile and the template itself can never be the output.
#include "format_profile.h"

#include <algorithm>
#include <exception>

#include "core/common/cli_args.h"
#include "core/common/fileio.h"

namespace format_profile {

static const char* const USAGE = "用法: format-profile 模板.docx [-o profile.json]";

int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const bool help = args.size() >= 2 && cli_args::is_help_word(args[1]);
  if (args.size() < 2 || help) {
    out << USAGE << "\n";
    return help ? 0 : 1;
  }
  const std::string& path = args[1];
  std::string out_path;
  if (auto it = std::find(args.begin(), args.end(), "-o"); it != args.end()) {
    if (std::next(it) == args.end()) {  // "-o" with no path after it
      out << USAGE << "\n";
      return 1;
    }
    out_path = *std::next(it);
  }

  if (fileio::same_target(out_path, path)) {
    err << "错误: 输出文件不能是模板本身: " << out_path << "\n";
    return 2;
  }

  std::string text;
  try {
    text = profile_text(extract(path));
  } catch (const std::exception& e) {
    err << "错误: 无法读取模板 " << path << ": " << e.what() << "\n";
    return 2;
  }

  if (out_path.empty()) {
    out << text << "\n";
    return 0;
  }
  try {
    fileio::write_file_atomic(out_path, text);
  } catch (const std::exception& e) {
    err << "错误: 无法写出格式画像 " << out_path << ": " << e.what() << "\n";
    return 2;
  }
  out << "已写出格式画像 -> " << out_path << "\n";
  return 0;
}

}  // namespace format_profile
