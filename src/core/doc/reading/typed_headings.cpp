// typed_headings.cpp: heading numbers, table-of-contents debris, body sentences in heading
// styles, and Chinese numerals.
#include "core/doc/reading/typed_headings.h"

#include <string>
#include <vector>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"

namespace docx {

namespace {

constexpr double CONF_CHAPTER = 0.95;
constexpr double CONF_SECTION = 0.9;
constexpr double CONF_ORDINAL = 0.85;
constexpr double CONF_NUMBER = 0.95;

constexpr int MAX_DOTTED_FIRST = 50;  // chapter numbers beyond this are no heading
constexpr int MAX_DOTTED_LATER = 99;

const heading_info NO_HEADING{std::nullopt, 0.0};

// The text with every innermost parenthesised group removed, so that a mention such as
// "（参见第二章）" does not count as a second chapter number.
std::string core_of(std::string_view t) {
  static const rx::Regex PAREN_GROUP("[（(][^（）()]*[）)]");
  return PAREN_GROUP.replace(t, "");
}

// Value of the digit text of a group; -1 when it is too long to read.
long long group_value(const rx::Match& m, std::size_t i) {
  auto v = num::digits_value(m.group(i));
  return v ? *v : -1;
}

// Whether a stripped text may open with a heading number: 第, a Chinese numeral or a
// decimal digit. Only a first character that is certainly none of these rules it out,
// and every pattern here that opens with one of them cannot match such a text, so the
// test saves the patterns' work without changing a result.
bool may_open_number(std::string_view stripped) {
  static constexpr std::u32string_view OPENERS = U"第一二三四五六七八九十百千";
  if (stripped.empty()) return false;
  const char32_t first = uni::first_cp(stripped);
  return !uni::surely_not_digit(first) || OPENERS.find(first) != std::u32string_view::npos;
}

int numeral_value(std::string_view s) {
  static const std::vector<std::pair<std::string_view, int>> NUMERALS = {
      {"一", 1}, {"二", 2}, {"三", 3}, {"四", 4}, {"五", 5},
      {"六", 6}, {"七", 7}, {"八", 8}, {"九", 9}, {"十", 10},
  };
  for (const auto& [name, value] : NUMERALS)
    if (s == name) return value;
  return 0;
}

}  // namespace

heading_info detect_heading(std::string_view text) {
  static const rx::Regex CHAPTER("^第[一二三四五六七八九十百千\\d]+[章篇编]");
  static const rx::Regex CHAPTER_ENUM("^第[一二三四五六七八九十百千\\d]+[章篇编][、，；,]");
  static const rx::Regex CHAPTER_ANY("第[一二三四五六七八九十百千\\d]+[章篇编]");
  static const rx::Regex SECTION("^第[一二三四五六七八九十百千\\d]+节");
  static const rx::Regex SECTION_ENUM("^第[一二三四五六七八九十百千\\d]+节[、，；,]");
  static const rx::Regex SECTION_ANY("第[一二三四五六七八九十百千\\d]+节");
  static const rx::Regex ORDINAL("^[一二三四五六七八九十百千]+、");
  static const rx::Regex ORDINAL_ANY("[一二三四五六七八九十百千]+、");
  static const rx::Regex DOTTED("^\\d{1,3}(?:\\.\\d{1,3})+");
  static const rx::Regex DOTTED_PARTS("^(\\d{1,3})(?:\\.(\\d{1,3}))?(?:\\.(\\d{1,3}))?(?:\\.(\\d{1,3}))?");
  static const rx::Regex SINGLE("^(\\d{1,3})(?=[\\s、：:（(\\t]|\\.(?!\\d))");
  // A dotted number a unit of measure follows at once is a quantity ("3.3V单电源供电",
  // "2.5mm厚", "0.5%"), no section's number; a word after it ("2.1Java技术") keeps it one.
  static const rx::Regex QUANTITY(
      "^\\d{1,3}(?:\\.\\d{1,3})+(?:[kMGm]?(?:V|A|W|Hz|Ω)|[mck]?m|kg|g|ms|s|%|℃|°C|dB|[KMGT]B)(?![A-Za-z])");

  // Every pattern opens with ^, so test() asks what match() would.
  const std::string_view t = uni::strip_view(text);
  if (!may_open_number(t)) return NO_HEADING;

  // A chapter or section number followed by an enumeration mark, or a second such
  // number in the same line, is a sentence that lists chapters, not a heading.
  if (CHAPTER.test(t)) {
    if (CHAPTER_ENUM.test(t)) return NO_HEADING;
    if (CHAPTER_ANY.count(core_of(t)) >= 2) return NO_HEADING;
    return {1, CONF_CHAPTER};
  }
  if (SECTION.test(t)) {
    if (SECTION_ENUM.test(t)) return NO_HEADING;
    if (SECTION_ANY.count(core_of(t)) >= 2) return NO_HEADING;
    return {2, CONF_SECTION};
  }
  if (ORDINAL.test(t)) {
    if (ORDINAL_ANY.count(core_of(t)) >= 2) return NO_HEADING;
    return {1, CONF_ORDINAL};
  }
  if (DOTTED.test(t)) {
    if (QUANTITY.test(t)) return NO_HEADING;
    auto m = DOTTED_PARTS.match(t);
    if (!m) return NO_HEADING;
    int parts = 0;
    for (std::size_t i = 1; i <= 4; ++i) {
      if (!m->has(i)) break;
      const long long v = group_value(*m, i);
      const long long limit = i == 1 ? MAX_DOTTED_FIRST : MAX_DOTTED_LATER;
      if (v < 0 || v > limit) return NO_HEADING;
      ++parts;
    }
    return {parts, CONF_NUMBER};
  }
  if (SINGLE.test(t)) return {1, CONF_NUMBER};
  return NO_HEADING;
}

bool is_toc_residue(std::string_view text) {
  // A field's code left as text: TC or TOC as a word of its own, then the entry's quoted
  // text or a switch ("TC \"绪论\" \\l 1", "TOC \\o \"1-3\" \\h"). A word that ends in
  // TC ("UTC 时间", "ETC 收费") is none.
  static const rx::Regex TC_FIELD("(?<![A-Za-z])TC\\s+(?:\"|\\S.*\\\\[flnFLN]\\b)");
  static const rx::Regex TOC_FIELD("(?<![A-Za-z])TOC\\s+\\\\[a-zA-Z]");
  static const rx::Regex OUTLINE_SWITCH("\\\\o\\s*\"");
  static const rx::Regex LEVEL_SWITCH("\\\\l[\\s\"]");
  static const rx::Regex NUMBERED_ENTRY(
      "^(?:\\d+(?:\\.\\d+)*|第[一二三四五六七八九十百千\\d]+[章篇节])\\s+[^\\d\\s].*?(?<!\\d)\\d{1,3}\\s*$");

  // Each pattern runs only where its literal start is present.
  if (text.find("TC") != std::string_view::npos && TC_FIELD.test(text)) return true;
  if (text.find("TOC") != std::string_view::npos && TOC_FIELD.test(text)) return true;
  if (text.find("\\o") != std::string_view::npos && OUTLINE_SWITCH.test(text)) return true;
  // The "Chapter" of a field's switch (a quoted style name, or beside a backslash switch);
  // a heading that reads "Chapter 3 Results" is no leftover.
  if (text.find("\"Chapter") != std::string_view::npos ||
      (text.find("Chapter ") != std::string_view::npos && text.find('\\') != std::string_view::npos))
    return true;
  if (text.find("\\l") != std::string_view::npos && LEVEL_SWITCH.test(text)) return true;
  const std::string_view t = uni::strip_view(text);
  return may_open_number(t) && NUMBERED_ENTRY.test(t);
}

bool _looks_like_body_despite_heading_style(std::string_view text) {
  static const rx::Regex CHAPTER_HEAD("^第[一二三四五六七八九十百千\\d]+[章篇编节]\\s*");
  static const rx::Regex DISCOURSE("(通过.{0,12}分析|得出|因此|从而|综上所述|本文认为|本文|笔者|可见|研究发现|我们(认为|发现))");
  static const rx::Regex LIST_ITEM("^\\d+\\.[^\\d\\s]");
  static const rx::Regex DOTTED("^\\d+\\.\\d+");
  static const rx::Regex ORDINAL("^[一二三四五六七八九十百千]+、");
  static const std::u32string SENTENCE_END = U"。！？；.!?;";
  constexpr std::size_t MAX_TITLE_CHARS = 30;

  const std::string_view t = uni::strip_view(text);
  if (t.empty()) return false;

  // Characters as decode() counts them: a malformed byte is one.
  std::size_t chars = 0;
  char32_t last = 0;
  for (std::size_t i = 0; i < t.size(); ++chars) last = uni::next_cp(t, i);
  const bool ends_sentence = SENTENCE_END.find(last) != std::u32string::npos;

  if (may_open_number(t)) {
    // A sentence longer than any title is prose, whatever number opens it
    // ("2.1节介绍了……。", "第2章对相关理论进行了综述，……。").
    if (ends_sentence && chars > MAX_TITLE_CHARS) return true;
    // After a chapter number, only a discourse marker makes the rest a sentence.
    if (auto m = CHAPTER_HEAD.match(t)) {
      if (!DISCOURSE.test(t.substr(m->byte_end(0)))) return false;
    }
    if (LIST_ITEM.test(t)) return true;
    if (DOTTED.test(t)) return false;
    if (ORDINAL.test(t)) return false;
  }
  if (ends_sentence) return true;
  return chars > MAX_TITLE_CHARS;
}

long long cn2int(std::string_view s) {
  if (s.empty()) return 0;
  bool all_digits = true;
  for (std::size_t i = 0; i < s.size() && all_digits;) all_digits = uni::is_digit(uni::next_cp(s, i));
  if (all_digits) return num::digits_value(s).value_or(0);

  static const std::string TEN = "十";
  if (s == TEN) return 10;
  const std::size_t first = s.find(TEN);
  if (first != std::string_view::npos) {
    const std::string_view left_piece = s.substr(0, first);
    std::string_view rest = s.substr(first + TEN.size());
    const std::string_view right_piece = rest.substr(0, rest.find(TEN));  // later pieces are ignored
    const int left = numeral_value(left_piece);
    const int right = numeral_value(right_piece);
    return (left ? left : 1) * 10LL + right;
  }
  return numeral_value(s);
}

}  // namespace docx
