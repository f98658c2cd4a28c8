// refs_captions.cpp: the numbered reference list ([1], [2], ...): gaps in its numbering
// and entries without a year; and whether there are as many 表X-X labels as tables.
#include "core/format_checker/format_checker.h"

#include <algorithm>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/format_checker/detail.h"

namespace format_checker {

// The list is read from the 199 records after its heading; it ends early at a chapter title.
static constexpr std::size_t REF_WINDOW = 199;
static constexpr std::size_t MAX_LISTED_GAPS = 10;

std::vector<check_issue> check_references(const Paras& paras) { return check_references(paras, zones_of(paras)); }

// The number a reference entry shows: the one Word's numbering puts before it, else a
// typed "[n]" that opens the line, else one inside a line that does not read as a
// sentence (an instruction such as "正文中按[1]的形式标注。" quotes a number but is no entry).
static std::optional<std::string> entry_number(const std::string& text, const docx::ParaZone& zone) {
  static const rx::Regex number_re{"\\[(\\d+)\\]"};
  static const rx::Regex label_number{"(\\d+)"};
  if (!zone.word_label.empty()) {
    if (auto m = label_number.search(zone.word_label)) return detail::canonical_digits(m->group(1)).value_or("0");
  }
  auto m = number_re.search(text);
  if (!m) return std::nullopt;
  const bool opens = m->byte_start(0) == 0;
  if (!opens && (text.ends_with("。") || text.ends_with("：") || text.ends_with(":"))) return std::nullopt;
  return detail::canonical_digits(m->group(1)).value_or("0");
}

std::vector<check_issue> check_references(const Paras& paras, const docx::DocZones& zones) {
  static const rx::Regex chapter_re{"^第[0-9一二三四五六七八九十]+章"};
  static const rx::Regex year_re{"(19|20)\\d{2}"};

  const std::optional<std::size_t> ref_start = zones.ref_start;
  if (!ref_start) return {};
  // Entry numbers have no length limit, so they are kept as digit strings.
  std::set<std::string, detail::DigitsLess> nums;
  long long total = 0, no_year = 0;
  const std::size_t end = std::min(paras.size(), *ref_start + 1 + REF_WINDOW);
  for (std::size_t i = *ref_start + 1; i < end; ++i) {
    const std::string t = uni::strip(paras[i].text);
    if (t.empty() || zones[i].role == docx::Role::Copy) continue;
    if (chapter_re.match(t)) break;
    const std::optional<std::string> number = entry_number(t, zones[i]);
    if (!number) continue;
    nums.insert(*number);
    ++total;
    if (!year_re.test(t)) ++no_year;
  }
  if (nums.empty()) return {};

  std::vector<check_issue> out;
  // The smallest gaps lie within the first |nums| + 10 numbers from the smallest one, so a
  // stray [99999999999999999999] costs no more than an ordinary gap.
  const std::string& mx = *nums.rbegin();
  std::vector<std::string> gaps;
  for (std::string k = *nums.begin(); gaps.size() < MAX_LISTED_GAPS && !detail::DigitsLess{}(mx, k);
       k = detail::digits_increment(k))
    if (!nums.count(k)) gaps.push_back(k);
  if (!gaps.empty()) {
    std::string listed;
    for (std::size_t i = 0; i < gaps.size(); ++i) listed += (i ? ", " : "") + gaps[i];
    out.push_back({"中", "参考文献编号不连续，缺 [n]：[" + listed + "]"});
  }
  if (no_year > 0)
    out.push_back({"低", "有 " + num::format_int(no_year) + "/" + num::format_int(total) +
                             " 条参考文献未检测到出版年（GB/T 7714 通常需含年份）"});
  return out;
}

// Whether a text holds a 表X-X label. Every label holds 表, so a text without it needs no search.
// Word's caption numbering joins the chapter and the number with the separator the writer
// picks (a hyphen, a period, an en or an em dash), and a hyphen or period typed in full
// width reads the same: each is a chapter-numbered label.
static bool is_table_label(const std::string& text) {
  static const rx::Regex label_re{"表\\s*[0-9一二三四五六七八九十]+\\s*[-.．‐‑–—－]\\s*[0-9一二三四五六七八九十]+"};
  return uni::contains(text, "表") && label_re.test(text);
}

static std::vector<check_issue> caption_finding(long long n_tables, long long tab) {
  return {{"低", "检测到 " + num::format_int(n_tables) + " 个表格，但仅 " + num::format_int(tab) +
                     " 处\"表X-X\"题注，部分表可能缺题注或未按章编号。"}};
}

std::vector<check_issue> check_captions(const Paras& paras, const std::vector<Json>& tables) {
  long long tab = 0;
  for (const docx::ParagraphRecord& p : paras)
    if (is_table_label(p.text)) ++tab;
  const long long n_tables = static_cast<long long>(tables.size());
  if (tab >= n_tables) return {};
  return caption_finding(n_tables, tab);
}

std::vector<check_issue> check_captions(const Paras& paras, const stats& st, const docx::DocZones& zones) {
  long long tab = 0;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    const docx::ParaZone& zone = zones[i];
    if (zone.matter != docx::Matter::Body || zone.role != docx::Role::Caption) continue;
    if (is_table_label(zone.word_label + paras[i].text)) ++tab;
  }
  long long n_tables = 0;
  for (std::size_t i = 0; i < st.tables.size(); ++i)
    if (i >= st.table_judged.size() || st.table_judged[i]) ++n_tables;
  if (tab >= n_tables) return {};
  return caption_finding(n_tables, tab);
}

}  // namespace format_checker
