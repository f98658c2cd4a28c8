// refs_captions.cpp: the numbered reference list ([1], [2], ...): gaps in its numbering,
// repeated numbers, entries typed into one paragraph and entries without a year; and whether there are as many 表X-X labels as tables.
#include "core/format_checker/format_checker.h"

#include <algorithm>
#include <map>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/format_checker/detail.h"
#include "core/ref_reformat/ref_reformat.h"

namespace format_checker {

// The list is read from the 199 records after its heading; it ends early at a chapter title.
static constexpr std::size_t REF_WINDOW = 199;
static constexpr std::size_t MAX_LISTED_GAPS = 10;

std::vector<check_issue> check_references(const Paras& paras) { return check_references(paras, zones_of(paras)); }

// The number a reference entry shows: the one Word's numbering puts before it, else a
// typed "[n]" that opens the line, else one inside a line that does not read as a
// sentence (an instruction such as "正文中按[1]的形式标注。" quotes a number but is no entry).
static std::optional<std::string> entry_number(const std::string& text, const docx::ParaZone& zone) {
  // A blank inside the brackets ("[5 ]") is a typing slip: the reader sees the number.
  static const rx::Regex number_re{"\\[\\s*(\\d+)\\s*\\]"};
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

// An entry typed in the form Word's numbering gave the entry before it, and numbered next
// after that one: 「（3）于凡森…」 after two entries Word numbers （1） and （2）. Its number and
// its typed label, or nullopt. A label that is its number alone, or none, gives no form
// to go by.
struct TypedLabel {
  std::string number, label;
};
static std::optional<TypedLabel> typed_after_label(const std::string& text, const std::string& label) {
  static const rx::Regex digits_re{"(\\d+)"};
  const auto m = digits_re.search(label);
  if (!m || (m->byte_start(1) == 0 && m->byte_end(1) == label.size())) return std::nullopt;
  const std::string_view prefix = std::string_view(label).substr(0, m->byte_start(1));
  const std::string_view suffix = std::string_view(label).substr(m->byte_end(1));
  if (!text.starts_with(prefix)) return std::nullopt;
  std::size_t end = prefix.size();
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == prefix.size() || !std::string_view(text).substr(end).starts_with(suffix)) return std::nullopt;
  const std::optional<std::string> typed =
      detail::canonical_digits(std::string_view(text).substr(prefix.size(), end - prefix.size()));
  const std::optional<std::string> before = detail::canonical_digits(m->group(1));
  if (!typed || !before || *typed != detail::digits_increment(*before)) return std::nullopt;
  return TypedLabel{*typed, text.substr(0, end + suffix.size())};
}

// The numbers of the entries typed into the same paragraph after its first one
// (「…, 2016. [8] 作者…」): a bracketed number of up to three digits after the full stop that
// ends an entry, followed by the next entry's text. A date in brackets ([2020-01-01]) and a
// document type ([J]) are no numbers.
struct MergedEntry {
  std::string number;
  std::size_t at;  // code point index of the full stop before it
};
static std::vector<MergedEntry> merged_numbers(const std::string& text) {
  static const rx::Regex inner_re{"[.。．]\\s*\\[\\s*(\\d{1,3})\\s*\\]\\s*(?=[^\\s\\d,，.。;；:：\\]\\-–])"};
  std::vector<MergedEntry> out;
  for (std::size_t from = 0;;) {
    auto m = inner_re.search(text, uni::cp_index(text, from));
    if (!m) break;
    out.push_back({detail::canonical_digits(m->group(1)).value_or("0"), uni::cp_index(text, m->byte_start(0))});
    from = m->byte_end(0);
  }
  return out;
}

bool holds_further_entries(const std::string& text) { return !merged_numbers(text).empty(); }

std::vector<check_issue> check_references(const Paras& paras, const docx::DocZones& zones) {
  static const rx::Regex chapter_re{"^第[0-9一二三四五六七八九十]+章"};
  static const rx::Regex year_re{"(19|20)\\d{2}"};

  const std::optional<std::size_t> ref_start = zones.ref_start;
  if (!ref_start) return {};
  // Entry numbers have no length limit, so they are kept as digit strings.
  std::set<std::string, detail::DigitsLess> nums;
  std::map<std::string, int, detail::DigitsLess> shown;  // how often each number is printed
  long long total = 0, no_year = 0;
  std::vector<std::string> merged;  // excerpts of the paragraphs holding more than one entry
  // The entry being read: its text with the lines that continue it ("[11] …Web Crawler[J]"
  // and then "World Wide Web,1999,2(4):219-299"), judged for its year once it ends.
  std::optional<std::string> entry;
  std::string last_label;  // the label of the entry before as Word shows it ("" for a typed [n])
  const auto end_entry = [&] {
    if (entry && !year_re.test(*entry)) ++no_year;
    entry.reset();
  };
  const std::size_t end = std::min(paras.size(), *ref_start + 1 + REF_WINDOW);
  for (std::size_t i = *ref_start + 1; i < end; ++i) {
    const std::string t = uni::strip(paras[i].text);
    if (t.empty() || zones[i].role == docx::Role::Copy) continue;
    // The list ends where the reformatter's reading of it ends: at a chapter, the
    // acknowledgements, an appendix (whose numbered code lines are no entries) or a list
    // of the author's publications.
    if (chapter_re.match(t) || ref_reformat::ends_reference_list(t)) break;
    // A title at the chapters' level after the list opens a back-matter page of its own
    // (「本科期间的主要工作和成果」 in heading 1): its numbered lines are no references.
    if (zones[i].role == docx::Role::Heading && zones[i].heading_level == 1 && !entry_number(t, zones[i])) break;
    if (zones[i].role == docx::Role::Code || zones[i].role == docx::Role::Formula) continue;
    std::optional<std::string> number = entry_number(t, zones[i]);
    if (number) {
      last_label = zones[i].word_label;
    } else if (const std::optional<TypedLabel> typed = typed_after_label(t, last_label)) {
      number = typed->number;
      last_label = typed->label;
    }
    if (!number) {
      if (entry && ref_reformat::continues_entry(*entry, t)) *entry += " " + t;
      else end_entry();
      continue;
    }
    end_entry();
    nums.insert(*number);
    ++shown[*number];
    ++total;
    entry = t;
    // Entries typed into one paragraph count as the reader sees them: each number once.
    const std::vector<MergedEntry> inner = merged_numbers(t);
    for (const MergedEntry& e : inner) {
      nums.insert(e.number);
      ++shown[e.number];
      ++total;
    }
    // The excerpt shows where the second entry begins: 「…, 2016. [8] 作者…」.
    if (!inner.empty()) {
      const std::size_t from = inner.front().at > 12 ? inner.front().at - 12 : 0;
      merged.push_back((from ? "…" : "") + uni::left(std::string_view(t).substr(uni::byte_offset(t, from)), 24));
    }
  }
  end_entry();
  if (nums.empty()) return {};

  std::vector<check_issue> out;
  for (const std::string& m : merged)
    out.push_back({"中", "参考文献条目合并：「" + m + "…」一段中含两条及以上编号文献，应分段，每条文献单独成段。"});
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
  // A number printed on two entries: two references share it, or one was merged into
  // the paragraph of another and the list numbered on.
  std::string repeated;
  std::size_t listed = 0;
  for (const auto& [number, count] : shown)
    if (count > 1 && listed++ < MAX_LISTED_GAPS) repeated += (repeated.empty() ? "[" : ", ") + number;
  if (!repeated.empty())
    out.push_back({"中", "参考文献编号重复：" + repeated + "] 各出现不止一次，请核对是否有两条文献并入一段或编号有误"});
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

// Whether a caption's label names a table by number, after its chapter (表2-1) or
// through the thesis (表 3): either numbering is the standard's.
static bool is_numbered_table_caption(const std::string& label) {
  static const rx::Regex numbered_re{"^\\s*(?:续\\s*)?表\\s*[0-9一二三四五六七八九十]+"};
  return is_table_label(label) || numbered_re.match(label).has_value();
}

// Whether a caption is an English table caption ("Table 2-1", "Tab. 3").
static bool is_english_table_caption(const std::string& label) {
  static const rx::Regex english_re{"^\\s*(?:Table|Tab\\.?)\\s*\\d", rx::IGNORECASE};
  return english_re.match(label).has_value();
}

std::vector<check_issue> check_captions(const Paras& paras, const stats& st, const docx::DocZones& zones) {
  // A thesis captions its tables in Chinese, in English, or in both (each table then has
  // two captions, one of each): the larger count is the tables captioned.
  long long tab = 0, english = 0;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    const docx::ParaZone& zone = zones[i];
    if (zone.matter != docx::Matter::Body || zone.role != docx::Role::Caption) continue;
    const std::string label = zone.word_label + paras[i].text;
    if (is_numbered_table_caption(label)) ++tab;
    else if (is_english_table_caption(label)) ++english;
  }
  tab = std::max(tab, english);
  long long n_tables = 0;
  for (std::size_t i = 0; i < st.tables.size(); ++i)
    if (i >= st.table_judged.size() || st.table_judged[i]) ++n_tables;
  if (tab >= n_tables) return {};
  return {{"低", "检测到 " + num::format_int(n_tables) + " 个表格，但仅 " + num::format_int(tab) +
                     " 处表格题注（表X-X 或 表X），部分表可能缺题注。"}};
}

}  // namespace format_checker
