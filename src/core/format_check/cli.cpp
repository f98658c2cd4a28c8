// cli.cpp: the older checker's command line,
// `format-check 客户论文.docx profile.json [-o 报告.md]`. It prints the report and, with -o,
// also writes it through a temporary file that is renamed, never over the thesis or the
// profile (by any name of theirs).
#include "core/format_check/format_check.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "core/common/cli_args.h"
#include "core/common/fileio.h"
#include "core/common/profile_file.h"

namespace format_check {

static const char* const USAGE = "用法: format-check 客户论文.docx profile.json [-o 报告.md]";

// The comparisons read `headings`, `body`, `page` and `tables` as objects, and each
// heading level's record as an object; an empty value there (null, "", [], false, 0)
// reads as nothing to compare.
static Json load_profile(const std::string& path) {
  using profile_file::ProfileError;
  Json profile = profile_file::read(path);
  for (const char* key : {"headings", "body", "page", "tables"}) {
    auto it = profile.find(key);
    if (it != profile.end() && js::truthy(*it) && !it->is_object())
      throw ProfileError("格式画像文件 " + path + " 的 " + key + " 不是 JSON 对象");
  }
  if (auto hs = profile.find("headings"); hs != profile.end() && hs->is_object()) {
    for (auto it = hs->begin(); it != hs->end(); ++it)
      if (js::truthy(*it) && !it->is_object())
        throw ProfileError("格式画像文件 " + path + " 的 headings." + it.key() + " 不是 JSON 对象");
  }
  return profile;
}

int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const bool help = args.size() >= 2 && cli_args::is_help_word(args[1]);
  if (args.size() < 3 || help) {
    out << USAGE << "\n";
    return help ? 0 : 1;
  }
  const std::string& thesis = args[1];
  const std::string& profile_path = args[2];
  std::string report_path;
  if (auto it = std::find(args.begin(), args.end(), "-o"); it != args.end()) {
    if (std::next(it) == args.end()) {
      err << "错误: -o 后缺少报告文件路径\n";
      return 1;
    }
    report_path = *std::next(it);
  }
  if (fileio::same_target(report_path, thesis)) {
    err << "错误: 报告文件不能是论文本身: " << report_path << "\n";
    return 1;
  }
  if (fileio::same_target(report_path, profile_path)) {
    err << "错误: 报告文件不能是格式画像本身: " << report_path << "\n";
    return 1;
  }

  std::string text;
  try {
    const Json profile = load_profile(profile_path);
    std::vector<template_issue> issues = check(thesis, profile);
    text = _render(issues, thesis);
  } catch (const std::exception& e) {
    err << "错误: " << e.what() << "\n";
    return 1;
  }
  out << text << "\n";

  if (!report_path.empty()) {
    try {
      fileio::write_file_atomic(report_path, text);
    } catch (const std::exception& e) {
      err << "错误: " << e.what() << "\n";
      return 1;
    }
    out << "\n已写出报告 -> " << report_path << "\n";
  }
  return 0;
}

}  // namespace format_check
