// heading_numbering.cpp: gaps in the numbering that paragraphs open with: chapters missing
// from 第一章, 第二章, ... (or from 1, 2, ... where first-level headings are so numbered),
// headings whose numbers do not continue their parent's (4.2.1 under 4.3), numbers
// skipped among the sub-headings of one parent (1.1, 1.2, 1.4) and numbers typed on two
// headings (2.3 twice). Reads the texts of body-level paragraphs as their reader sees them
// (a tab is a blank, Word's number comes first), and their zones for the level of a heading.
#include "core/format_checker/format_checker.h"

#include <algorithm>
#include <map>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/reading/typed_headings.h"
#include "core/format_checker/detail.h"

namespace format_checker {

using detail::DigitsLess;

// Characters of a heading a finding quotes.
static constexpr std::size_t EXCERPT_CHARS = 24;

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

// A paragraph that Word numbers in the list of a heading style: the number it shows is
// one of the headings' sequence even where its text reads as a sentence.
static bool numbered_as_heading(const docx::ParaZone& zone) {
  return zone.word_numbered && !zone.word_label.empty() && zone.heading_level && (zone.style_level || zone.outline_level);
}

// Whether the number a line opens with was read as its reader sees it: not where a dot
// before more digits ended it ("4.72032年", 4.7 run into a year, reads as 4).
static bool read_whole(std::string_view t, const rx::Match& m) {
  const std::string_view rest = t.substr(m.byte_end(0));
  const std::string_view sep = t.substr(0, m.byte_end(0));
  const bool dot = sep.ends_with(".") || sep.ends_with("．");
  return !(dot && !rest.empty() && uni::is_digit(uni::first_cp(rest)));
}

namespace {

// The headings above the one being read, as their reader sees them: a heading's parent is
// the nearest heading above it at a higher level, whatever depth of number the author's
// styles give each level ("3.1" in heading 3 under a chapter "2" in heading 1 is under
// chapter 2). A heading numbered 4.2.1 under 4.3, or 3.4 under 2, does not continue its
// parent.
class HeadingParents {
 public:
  void chapter(const std::string& number) { above_.assign(1, {1, number, 1}); }
  // A heading of `level` whose number is not known.
  void unknown(int level) { enter(level, "", 0); }
  void heading(int level, const std::vector<long long>& numbers, std::string_view text, std::vector<check_issue>& out) {
    const std::size_t depth = numbers.size();
    const std::optional<Above> parent = enter(level, join_numbers(numbers, "."), depth);
    // A parent whose number is no shorter than the heading's gives it no prefix to continue.
    if (!parent || parent->number.empty() || parent->depth >= depth) return;
    const std::vector<long long> prefix(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(parent->depth));
    if (join_numbers(prefix, ".") != parent->number)
      out.push_back({"中", "标题「" + uni::left(text, EXCERPT_CHARS) + "」的编号与上级标题 " + parent->number +
                               " 不符（应以 " + parent->number + ". 开头），请核对编号。"});
  }

 private:
  struct Above {
    int level;
    std::string number;  // "" where it is not known
    std::size_t depth;   // the count of its numbers
  };
  // Closes the headings at `level` and below, makes the heading the last one of its level
  // and returns the heading above it, if any.
  std::optional<Above> enter(int level, std::string number, std::size_t depth) {
    while (!above_.empty() && above_.back().level >= level) above_.pop_back();
    std::optional<Above> parent;
    if (!above_.empty()) parent = above_.back();
    above_.push_back({level, std::move(number), depth});
    return parent;
  }
  std::vector<Above> above_;  // the open headings, levels rising
};

// A number typed at the start of a heading, with the style the heading is set in.
struct TypedHeading {
  std::vector<long long> numbers;
  std::string style;  // "" for none
};

}  // namespace

// Numbers of two parts or more grouped by their parent's (2.1.3 under 2.1): the parents in
// the order they are first met, each with its last numbers in document order.
using ByParent = std::vector<std::pair<std::vector<long long>, std::vector<long long>>>;
static ByParent by_parent(const std::vector<std::vector<long long>>& numeric) {
  ByParent out;
  std::map<std::vector<long long>, std::size_t> parent_at;
  for (const auto& numbers : numeric) {
    if (numbers.size() < 2) continue;  // a lone number (1 绪论) is never examined
    std::vector<long long> parent(numbers.begin(), numbers.end() - 1);
    auto [it, fresh] = parent_at.emplace(parent, out.size());
    if (fresh) out.emplace_back(parent, std::vector<long long>{});
    out[it->second].second.push_back(numbers.back());
  }
  return out;
}

// Skipped numbers among the sub-headings of one parent (1.1, 1.2, 1.4).
static void sibling_gap_findings(const std::vector<std::vector<long long>>& numeric, std::vector<check_issue>& out) {
  for (const auto& [parent, lasts] : by_parent(numeric)) {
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
}

// A number that two headings set alike show (2.3 twice): one finding per parent, listing
// its repeated numbers ascending. A line set otherwise that repeats a heading's number
// (a 「1.1课题研究背景」 in body text as the example of an outline, under a 1.1 in heading 2)
// is none of that sequence.
static void repeated_number_findings(const std::vector<TypedHeading>& headings, std::vector<check_issue>& out) {
  std::map<std::pair<std::vector<long long>, std::string>, int> per_style;
  std::map<std::vector<long long>, int> times;  // the most that one style shows each number
  std::vector<std::vector<long long>> numbers;
  for (const TypedHeading& h : headings) {
    const int n = ++per_style[{h.numbers, h.style}];
    times[h.numbers] = std::max(times[h.numbers], n);
    numbers.push_back(h.numbers);
  }
  for (const auto& [parent, lasts] : by_parent(numbers)) {
    const std::string p_txt = join_numbers(parent, ".");
    std::string repeated;
    for (long long k : std::set<long long>(lasts.begin(), lasts.end())) {
      std::vector<long long> own = parent;
      own.push_back(k);
      if (const int n = times[own]; n > 1)
        repeated += (repeated.empty() ? "" : "、") + p_txt + "." + num::format_int(k) + " 出现 " + num::format_int(n) + " 次";
    }
    if (!repeated.empty()) out.push_back({"中", "标题编号重复：" + p_txt + " 下 " + repeated + "，请核对编号。"});
  }
}

std::vector<check_issue> check_headings(const Paras& paras) { return check_headings(paras, zones_of(paras)); }

std::vector<check_issue> check_headings(const Paras& paras, const docx::DocZones& zones) {
  static const rx::Regex chapter_re{"^第([0-9一二三四五六七八九十]+)章"};
  // The number may stand close against its title ("2.2浏览器端"): a Chinese character ends it too.
  // So may a dotted number before Latin letters ("2.3EWM–熵权法"); a lone number may not ("3D打印").
  static const rx::Regex numbered_re{
      "^(\\d{1,3})(?:\\.(\\d{1,3}))?(?:\\.(\\d{1,3}))?(?:\\.(\\d{1,3}))?"
      "(?:[\\s、.．]|(?=\\p{Han})|(?<=\\.\\d|\\.\\d\\d|\\.\\d\\d\\d)(?=[A-Za-z]))"};

  std::set<std::string, DigitsLess> present;
  HeadingParents parents;
  std::vector<check_issue> out_of_place;
  // Chapters numbered after GB/T 7713 ("1 绪论", "2 …"): a first-level heading whose text
  // opens with a lone number (Word's own numbering never skips one).
  std::set<long long> arabic;
  std::vector<std::vector<long long>> numeric;
  // The numbers typed at the start of headings. Word's own numbers are left out: a list
  // restarted by a startOverride is where the reading of its counters is least sure, and
  // that is the one way Word repeats a number. A line met again (a contents typed without
  // page numbers repeats every heading) counts once.
  std::vector<TypedHeading> typed_headings;
  std::set<std::string> typed_lines;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    // A heading is a body-level paragraph: a numeric table cell ("1.2 m") or a contents
    // line is no sibling of the headings.
    // Nor are captions, code, formulas, list items or the lines around the body (a manual
    // pasted into an appendix numbers its own chapters); a heading
    // that Word numbers shows its number before its text.
    const docx::ParaZone& zone = zones[i];
    if (!zone.body_level() || zone.toc_residue || zone.matter != docx::Matter::Body) continue;
    if (zone.role != docx::Role::Heading && zone.role != docx::Role::Prose) continue;
    const bool shows_heading_number = zone.role == docx::Role::Heading || numbered_as_heading(zone);
    // A tab between a number and its title is the blank its reader sees (「4.7<tab>2032年……」),
    // and a text box anchored in the line holds lines of its own, not the title's
    // (「正文开始标注页眉…」 boxed before 「第一章」): both need the line's own text read.
    const std::string line = docx::line_text(paras[i]);
    const std::string_view text = uni::strip_view(line);
    const bool numbered_text = !text.empty() && !uni::surely_not_digit(uni::first_cp(text));
    const std::string own = numbered_text && paras[i].el ? uni::strip(docx::text_across_tabs(paras[i].el)) : std::string(text);
    const bool labelled = shows_heading_number && !zone.word_label.empty();
    const std::string shown = labelled ? zone.word_label + " " + own : own;
    const std::string_view t = shown;
    if (t.empty()) continue;
    // The patterns open with 第 and with a digit: a text that opens otherwise skips them.
    const char32_t first = uni::first_cp(t);
    if (first == U'第') {
      if (auto m = chapter_re.match(t)) {
        present.insert(chapter_number(m->group(1)));
        if (shows_heading_number && is_chapter_heading(zone)) parents.chapter(chapter_number(m->group(1)));
        else if (zone.role == docx::Role::Heading && zone.heading_level) parents.unknown(*zone.heading_level);
      }
      continue;
    }
    // A heading whose number is not read as the reader sees it (「4.72032年奥运项目预测」,
    // 4.7 run into a year) leaves the number of its level unknown.
    const auto unread = [&] {
      if (zone.role == docx::Role::Heading && zone.heading_level) parents.unknown(*zone.heading_level);
    };
    if (uni::surely_not_digit(first)) {
      unread();
      continue;
    }
    const auto m = numbered_re.match(t);
    std::vector<long long> numbers;
    if (m)
      for (std::size_t g = 1; g <= 4; ++g)
        if (m->has(g)) numbers.push_back(num::digits_value(m->group(g)).value_or(0));
    if (numbers.empty()) {
      unread();
    } else {
      const bool chapter = numbers.size() == 1 && is_chapter_heading(zone);
      if (chapter && !labelled) arabic.insert(numbers[0]);
      // A heading whose level is unsure is named once, by the check of its level.
      const bool sure_heading = shows_heading_number && zone.heading_level && !zone.level_unsure && read_whole(t, *m);
      if (chapter) parents.chapter(num::format_int(numbers[0]));
      else if (sure_heading && numbers.size() > 1) parents.heading(*zone.heading_level, numbers, t, out_of_place);
      else if (zone.role == docx::Role::Heading && zone.heading_level) unread();
      // A numbered line read as a sentence ("8.1.9.Требования … :") may be the heading
      // its reader takes it for: the number of its level is no longer known.
      else if (numbers.size() > 1) parents.unknown(static_cast<int>(numbers.size()));
      if (sure_heading && !labelled && !zone.reads_as_body && typed_lines.insert(std::string(t)).second)
        typed_headings.push_back({numbers, paras[i].style.value_or("")});
      numeric.push_back(std::move(numbers));
    }
  }

  std::vector<check_issue> out;
  if (!present.empty()) chapter_findings(present, out);
  else if (const auto chapters = arabic_chapters(arabic)) chapter_findings(*chapters, out);
  for (check_issue& f : out_of_place) out.push_back(std::move(f));

  sibling_gap_findings(numeric, out);
  repeated_number_findings(typed_headings, out);
  return out;
}

}  // namespace format_checker
