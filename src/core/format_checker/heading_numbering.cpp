// heading_numbering.cpp: gaps in the numbering that paragraphs open with: chapters missing
// from 第一章, 第二章, ... (or from 1, 2, ... where first-level headings are so numbered)
// and numbers skipped among the sub-headings of one parent (1.1, 1.2, 1.4). Reads the
// texts of body-level paragraphs, and their zones for the level of a chapter heading.
#include "core/format_checker/format_checker.h"

#include <map>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/docxutils/headings.h"
#include "core/format_checker/detail.h"

namespace format_checker {

using detail::DigitsLess;

// A chapter number as canonical digits. A numeral of ASCII digits may be of any length
// (a stray 第99999999999章), so it is kept as a digit string; Chinese numerals go through
// cn2int, whose values stay below 100.
static std::string chapter_number(const std::string& numeral) {
  if (auto d = detail::canonical_digits(numeral)) return *d;
  return num::format_int(docx::cn2int(numeral));
}

// Missing chapters 1..maxc. The present numbers are few (one per paragraph at most), so the
// count of missing ones is maxc minus the present ones in range, and the first few missing
// ones lie within the first |present| + k numbers: no range is ever listed.
static void chapter_findings(const std::set<std::string, DigitsLess>& present, std::vector<check_issue>& out) {
  const std::string& maxc = *present.rbegin();
  unsigned long long in_range = 0;
  for (const std::string& c : present)
    if (c != "0") ++in_range;
  const std::string missing_count = detail::digits_minus(maxc, in_range);
  if (missing_count == "0") return;

  std::vector<std::string> first_missing;
  for (std::string k = "1"; first_missing.size() < 5 && !DigitsLess{}(maxc, k); k = detail::digits_increment(k))
    if (!present.count(k)) first_missing.push_back(k);

  const bool few = DigitsLess{}(missing_count, "3");
  if (few) {
    for (const std::string& m : first_missing)
      out.push_back({"高", "缺少第" + m + "章标题（检测到章节跨度 1–" + maxc + " 但有缺）"});
    return;
  }
  std::string listed;
  for (std::size_t i = 0; i < first_missing.size(); ++i) listed += (i ? "、" : "") + first_missing[i];
  out.push_back({"中", "章节编号疑似不连续：1–" + maxc + " 中缺 " + missing_count + " 章（" + listed +
                           "等），请人工核对目录。"});
}

static std::string join_numbers(const std::vector<long long>& nums, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < nums.size(); ++i) {
    if (i) out += sep;
    out += num::format_int(nums[i]);
  }
  return out;
}

// A heading that its style or its own outline level puts at the first level: its heading
// style's level, else its outline level. A line that only opens with a number is no
// chapter by that alone (a numbered list, a date).
static bool is_chapter_heading(const docx::ParaZone& zone) {
  if (zone.role != docx::Role::Heading || zone.reads_as_body) return false;
  const std::optional<int> styled = zone.style_level ? zone.style_level : zone.outline_level;
  return styled == 1;
}

// The chapter numbers of a thesis whose chapters are numbered 1, 2, …, as chapter_findings
// takes them; nullopt unless they read as such a sequence: they count only in a thesis
// without 第N章 lines, and a lone number also opens a date or a stray line, so they must
// start at 1 (after an introduction numbered 0, as GB/T 7713 allows) and hold
// GAP_MIN_SIBLINGS numbers with at most GAP_MAX_MISSING missing.
static std::optional<std::set<std::string, DigitsLess>> arabic_chapters(std::set<long long> numbers) {
  numbers.erase(0);
  if (numbers.size() < static_cast<std::size_t>(GAP_MIN_SIBLINGS) || *numbers.begin() != 1) return std::nullopt;
  const long long missing = *numbers.rbegin() - static_cast<long long>(numbers.size());
  if (missing > GAP_MAX_MISSING) return std::nullopt;
  std::set<std::string, DigitsLess> out;
  for (long long n : numbers) out.insert(num::format_int(n));
  return out;
}

std::vector<check_issue> check_headings(const Paras& paras) { return check_headings(paras, zones_of(paras)); }

std::vector<check_issue> check_headings(const Paras& paras, const docx::DocZones& zones) {
  static const rx::Regex chapter_re{"^第([0-9一二三四五六七八九十]+)章"};
  // The number may stand close against its title ("2.2浏览器端"): a Chinese character ends it too.
  static const rx::Regex numbered_re{
      "^(\\d{1,3})(?:\\.(\\d{1,3}))?(?:\\.(\\d{1,3}))?(?:\\.(\\d{1,3}))?(?:[\\s、.．]|(?=\\p{Han}))"};

  std::set<std::string, DigitsLess> present;
  // Chapters numbered after GB/T 7713 ("1 绪论", "2 …"): a first-level heading whose text
  // opens with a lone number (Word's own numbering never skips one).
  std::set<long long> arabic;
  std::vector<std::vector<long long>> numeric;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    // A heading is a body-level paragraph: a numeric table cell ("1.2 m") or a contents
    // line is no sibling of the headings.
    // Nor are captions, code, formulas, list items or the lines around the body (a manual
    // pasted into an appendix numbers its own chapters); a heading
    // that Word numbers shows its number before its text.
    const docx::ParaZone& zone = zones[i];
    if (!zone.body_level() || zone.toc_residue || zone.matter != docx::Matter::Body) continue;
    if (zone.role != docx::Role::Heading && zone.role != docx::Role::Prose) continue;
    const std::string labelled = zone.role == docx::Role::Heading && !zone.word_label.empty()
                                     ? zone.word_label + " " + uni::strip(paras[i].text)
                                     : std::string();
    const std::string_view t = labelled.empty() ? uni::strip_view(paras[i].text) : std::string_view(labelled);
    if (t.empty()) continue;
    // The patterns open with 第 and with a digit: a text that opens otherwise skips them.
    const char32_t first = uni::first_cp(t);
    if (first == U'第') {
      if (auto m = chapter_re.match(t)) present.insert(chapter_number(m->group(1)));
      continue;
    }
    if (uni::surely_not_digit(first)) continue;
    if (auto m = numbered_re.match(t)) {
      std::vector<long long> numbers;
      for (std::size_t g = 1; g <= 4; ++g)
        if (m->has(g)) numbers.push_back(num::digits_value(m->group(g)).value_or(0));
      if (numbers.size() == 1 && labelled.empty() && is_chapter_heading(zone)) arabic.insert(numbers[0]);
      numeric.push_back(std::move(numbers));
    }
  }

  std::vector<check_issue> out;
  if (!present.empty()) chapter_findings(present, out);
  else if (const auto chapters = arabic_chapters(arabic)) chapter_findings(*chapters, out);

  // Parent numbers -> last numbers under it, parents in order of first appearance.
  std::vector<std::pair<std::vector<long long>, std::vector<long long>>> by_parent;
  std::map<std::vector<long long>, std::size_t> parent_at;
  for (const auto& numbers : numeric) {
    if (numbers.size() < 2) continue;  // a lone number (1 绪论) is never examined
    std::vector<long long> parent(numbers.begin(), numbers.end() - 1);
    auto [it, fresh] = parent_at.emplace(parent, by_parent.size());
    if (fresh) by_parent.emplace_back(parent, std::vector<long long>{});
    by_parent[it->second].second.push_back(numbers.back());
  }
  for (const auto& [parent, lasts] : by_parent) {
    const std::set<long long> ks(lasts.begin(), lasts.end());
    if (ks.size() < static_cast<std::size_t>(GAP_MIN_SIBLINGS)) continue;
    const long long first = *ks.begin(), last = *ks.rbegin();
    if (last - first + 1 > GAP_MAX_SPAN) continue;
    std::vector<long long> gaps;
    for (long long k = first; k <= last; ++k)
      if (!ks.count(k)) gaps.push_back(k);
    if (gaps.empty() || gaps.size() > static_cast<std::size_t>(GAP_MAX_MISSING)) continue;
    const std::string p_txt = join_numbers(parent, ".");
    std::string miss;
    for (std::size_t i = 0; i < gaps.size(); ++i) miss += (i ? "、" : "") + p_txt + "." + num::format_int(gaps[i]);
    out.push_back({"低", "编号疑似跳号：" + p_txt + " 下从 " + p_txt + "." + num::format_int(first) + " 到 " + p_txt +
                             "." + num::format_int(last) + "，未见 " + miss + "（若该层本就如此请忽略）。"});
  }
  return out;
}

}  // namespace format_checker
