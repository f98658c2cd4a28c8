// refs.cpp: the reference list as the older checker reads it: from the first "参考文献"
// at or after the reference heading, at most 4000 characters; gaps in the [n] numbering, and entries
// that lack a year or a GB/T 7714 document-type mark.
#include "core/format_check/format_check.h"

#include <algorithm>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"

namespace format_check {

// How much text after the first "参考文献" is read.
static constexpr std::size_t REF_WINDOW_CHARS = 4000;

// The missing numbers between the smallest and the largest, found from the gaps between
// neighbouring numbers rather than by walking the whole range: a stray [20231115] in the
// window must not cost twenty million steps. At most MAX_LISTED_GAPS are listed; `total`
// counts them all.
static std::vector<long long> missing_numbers(std::vector<long long> nums, unsigned long long& total) {
  std::sort(nums.begin(), nums.end());
  nums.erase(std::unique(nums.begin(), nums.end()), nums.end());
  std::vector<long long> listed;
  total = 0;
  for (std::size_t i = 1; i < nums.size(); ++i) {
    const unsigned long long gap = static_cast<unsigned long long>(nums[i] - nums[i - 1]) - 1;
    total += gap;
    for (long long n = nums[i - 1] + 1; n < nums[i] && listed.size() < MAX_LISTED_GAPS; ++n) listed.push_back(n);
  }
  return listed;
}

static std::string gap_list_text(const std::vector<long long>& listed, unsigned long long total) {
  std::string out = "[";
  for (std::size_t i = 0; i < listed.size(); ++i) out += (i ? ", " : "") + num::format_int(listed[i]);
  if (total > listed.size()) out += ", …]（共 " + num::format_int(static_cast<long long>(total)) + " 个）";
  else out += "]";
  return out;
}

std::vector<template_issue> _check_refs(const std::vector<docx::ParagraphRecord>& paras) {
  return _check_refs(paras, docx::read_zones(paras, docx::StylesMap{}));
}

std::vector<template_issue> _check_refs(const std::vector<docx::ParagraphRecord>& paras, const docx::DocZones& zones) {
  static const rx::Regex number(R"(\[(\d+)\])");
  // An entry runs from its bracketed number to the line's end or the next "[digit".
  static const rx::Regex entry(R"(\[\d+\](?:(?!\[\d)[^\n])*)");
  static const rx::Regex year(R"((19|20)\d{2})");
  static const rx::Regex type_mark(R"(\[[JMDCN]\])");

  // The list starts at the reference heading: a table cell or a contents line that
  // begins with 参考文献 comes earlier in the text but starts nothing.
  if (!zones.ref_start) return {};
  std::string full;
  for (std::size_t i = *zones.ref_start; i < paras.size(); ++i) {
    if (i > *zones.ref_start) full += '\n';
    full += paras[i].text;
  }
  const std::size_t at = full.find("参考文献");
  if (at == std::string::npos) return {};
  const std::string seg = uni::left(std::string_view(full).substr(at), REF_WINDOW_CHARS);

  std::vector<template_issue> out;
  std::vector<long long> nums;
  for (const rx::Match& m : number.find_all(seg)) {
    // A number too long for any real list cannot be placed in a range; it is left out.
    if (auto n = num::digits_value(m.group(1))) nums.push_back(*n);
  }
  if (!nums.empty()) {
    unsigned long long total = 0;
    const std::vector<long long> listed = missing_numbers(nums, total);
    if (total > 0)
      out.push_back({"中", "参考文献", "参考文献编号不连续，缺 " + gap_list_text(listed, total),
                     "参考文献重排并补连续编号"});
  }
  for (const rx::Match& m : entry.find_all(seg)) {
    const std::string excerpt = uni::left(uni::strip(m.group()), 30);
    const std::string text = m.group();
    if (!year.test(text))
      out.push_back({"低", "参考文献", "条目缺出版年：「" + excerpt + "」", "参考文献重排时补全并规范"});
    if (!type_mark.test(text))
      out.push_back({"低", "参考文献", "条目缺文献类型标记 [J]/[M] 等：「" + excerpt + "」",
                     "参考文献重排按 GB/T 7714 标注类型"});
  }
  return out;
}

}  // namespace format_check
