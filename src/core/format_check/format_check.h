// format_check.h: the older template-comparison checker. It compares a thesis with the
// values a school's format profile took from the template's own styles and sections
// (heading and body styles, margins, table form) and with the rules of a numbered
// reference list, and prints its own template diagnosis report. It only reads.
#pragma once

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "core/common/json.h"
#include "core/doc/reading/zones.h"
#include "core/doc/records/records.h"

namespace format_check {

/// One finding: severity ("高", "中", "低"), category, message and the advice to fix it.
struct template_issue {
  std::string sev;
  std::string cat;
  std::string msg;
  std::string fix;
  bool operator==(const template_issue&) const = default;
};

/// Most missing reference numbers that one gap finding lists by number.
inline constexpr std::size_t MAX_LISTED_GAPS = 20;

/// The findings of one thesis against the profile, in the order of the comparisons:
/// headings, body size, margins, tables, references. Of the profile only `headings`,
/// `body`, `page` and `tables` are read; a member that is not an object counts as empty.
/// Throws docx::PackageError or docx::XmlError when the thesis cannot be read.
std::vector<template_issue> check(const std::filesystem::path& client_path, const Json& profile);

/// Gaps in the [n] numbering, entries without a year and entries without a type mark,
/// read from at most 4000 characters from the first "参考文献" of the text at or after
/// the reference heading of the zones (never a table cell or a contents line).
std::vector<template_issue> _check_refs(const std::vector<docx::ParagraphRecord>& paras);
std::vector<template_issue> _check_refs(const std::vector<docx::ParagraphRecord>& paras, const docx::DocZones& zones);

/// "一级标题", "二级标题", "三级标题"; "标题" for any other level.
std::string _lvl_name(int lvl);

/// The template diagnosis report; sorts `issues` in place by severity (stable).
std::string _render(std::vector<template_issue>& issues, const std::string& client_path);

/// `format-check 客户论文.docx profile.json [-o 报告.md]`; args[0] is the program name.
/// Returns 0 done, 1 usage or failure (the reason on `err`).
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace format_check
