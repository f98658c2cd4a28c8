// zones_headings.cpp: which paragraphs are headings and of which level, as the reader
// sees them. A paragraph in a heading style or with an outline level is a heading
// whatever its typed number looks like, and its level is the one Word shows: the level
// Word's numbering prints, else the outline level of its style; a typed number decides
// only where no style says another (a paragraph with an outline level of its own shows
// the level its dotted or chapter number names: 2.1 and 2.1.1 set apart by their numbers
// and their look though both carry the same direct outline level; a lone "9." there is
// an item at that outline level). The body opens at the first heading of the body's top
// level after the front matter's pages, a numbered chapter or one before it that carries
// no number (引言 before 第1章).
#include <algorithm>

#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/reading/typed_headings.h"
#include "core/doc/reading/zones_detail.h"

namespace docx {

namespace zones_detail {

namespace {

// A title that is no sentence is short: longer lines in a heading style are text.
constexpr std::size_t MAX_STYLED_TITLE_CHARS = 80;
// Titles in Latin script are longer than Chinese ones ("Chapter One Negative Influence
// on Cotton Farmers").
constexpr std::size_t MAX_LATIN_TITLE_CHARS = 100;

// Whether most of the text's letters are alphabetic (Latin, Greek, Cyrillic): English
// titles and the like, measured by their words' length, not Chinese ones.
bool mostly_latin(std::string_view t) {
  const auto alphabetic = [](char32_t cp) {
    return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= 0xC0 && cp <= 0x24F) ||
           (cp >= 0x370 && cp <= 0x52F);
  };
  std::size_t cjk = 0, letters = 0;
  for (std::size_t i = 0; i < t.size();) {
    const char32_t cp = uni::next_cp(t, i);
    if (uni::is_cjk(cp)) ++cjk;
    else if (alphabetic(cp)) ++letters;
  }
  return letters > 3 * cjk;
}

bool ends_as_sentence(std::string_view t, bool latin) {
  static constexpr std::u32string_view FULL = U"。！？；";
  static constexpr std::u32string_view ASCII = U".!?;";
  const char32_t last = uni::last_cp(t);
  return FULL.find(last) != std::u32string_view::npos || (latin && ASCII.find(last) != std::u32string_view::npos);
}

// A paragraph its style, its outline level or Word's numbering makes a heading reads as
// body text only when it reads as a sentence: it ends as one, or runs longer than any
// title. Its number, whatever it looks like ("1.神经网络"), is a heading's number.
bool styled_reads_as_body(std::string_view t) {
  const bool latin = mostly_latin(t);
  return ends_as_sentence(t, latin) || uni::length(t) > (latin ? MAX_LATIN_TITLE_CHARS : MAX_STYLED_TITLE_CHARS);
}

// A line that only its typed number makes a heading: the shared test of body text in a
// heading's place, a chapter line that reads as a sentence ("第六章总结全文并展望未来。",
// "第二章为相关技术，……"), and a line longer than any title, as in a heading style (a
// paragraph of text that opens with "3.2.1" reads as text once the fix has set it in a
// heading style, so it is text before). An English title is measured as English.
bool typed_reads_as_body(std::string_view t) {
  if (mostly_latin(t)) return ends_as_sentence(t, true) || uni::length(t) > MAX_LATIN_TITLE_CHARS;
  return is_chapter_sentence(t) || uni::length(t) > MAX_STYLED_TITLE_CHARS;
}

}  // namespace

std::optional<ChapterNumber> chapter_number(std::string_view shown) {
  static const rx::Regex NAMED("^第\\s*([一二三四五六七八九十百\\d]+)\\s*[章篇编]");
  static const rx::Regex ENGLISH("^chapter\\s*(\\d{1,2})", rx::IGNORECASE);
  static const rx::Regex DIGITS("^(\\d{1,3})(?![.．]?\\d)(?:(、)|([.．]))?");
  static const rx::Regex NUMERAL("^([一二三四五六七八九十]+)、");
  const std::string_view t = uni::strip_view(shown);
  const std::pair<const rx::Regex*, ChapterForm> FORMS[] = {{&NAMED, ChapterForm::Named},
                                                           {&ENGLISH, ChapterForm::Named},
                                                           {&DIGITS, ChapterForm::Digits},
                                                           {&NUMERAL, ChapterForm::Numeral}};
  for (const auto& [re, form] : FORMS) {
    auto m = re->match(t);
    if (!m) continue;
    ChapterForm shown_form = form;
    if (form == ChapterForm::Digits && m->has(2)) shown_form = ChapterForm::DigitsEnumerated;
    if (form == ChapterForm::Digits && m->has(3)) shown_form = ChapterForm::DigitsDotted;
    return ChapterNumber{shown_form, cn2int(m->group(1))};
  }
  return std::nullopt;
}

std::optional<int> label_level(std::string_view label) {
  static const rx::Regex CHAPTER("^第\\s*[\\d一二三四五六七八九十百]+\\s*章$");
  static const rx::Regex DOTTED("^\\d+(?:\\.\\d+){1,3}\\.?$");
  const std::string t = uni::strip(label);
  if (CHAPTER.match(t)) return 1;
  if (!DOTTED.match(t)) return std::nullopt;
  int parts = 1;
  for (std::size_t i = 0; i + 1 < t.size(); ++i)
    if (t[i] == '.') ++parts;
  return parts;
}

std::optional<int> english_chapter_level(std::string_view text) {
  static const rx::Regex CHAPTER(
      "^(?:chapter\\s*(?:\\d{1,2}|[ivx]{1,5}|one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve)\\b|"
      "(?:first|second|third|fourth|fifth|sixth|seventh|eighth|ninth|tenth)\\s+chapter\\b)",
      rx::IGNORECASE);
  const std::string_view t = uni::strip_view(text);
  // Every form opens with the first letter of chapter, first … tenth, in either case.
  if (t.empty() || std::string_view("cCfFsStTeEnN").find(t[0]) == std::string_view::npos) return std::nullopt;
  return CHAPTER.test(t) ? std::optional<int>(1) : std::nullopt;
}

bool opens_with_close_number(std::string_view text) {
  static const rx::Regex CLOSE("^\\d{1,2}[.．]?(?=\\p{Han})");
  constexpr std::size_t MAX_TITLE_CHARS = 30;
  const std::string_view t = uni::strip_view(text);
  return !t.empty() && !uni::surely_not_digit(uni::first_cp(t)) && uni::length(t) <= MAX_TITLE_CHARS &&
         CLOSE.test(t) && !ends_as_sentence(t, false);
}

HeadingReading read_heading(std::string_view t, const HeadingFacts& f) {
  const std::optional<int> style_says = f.style_outline ? f.style_outline : f.style_level;
  HeadingReading h;
  // A typed number that the style agrees with outweighs an outline level of the
  // paragraph's own: "2.1" in heading 2 with a stray direct level 3 is a second level.
  const bool typed_decides = f.text_level && !f.word_numbered && (!f.own_outline || f.text_names_level) &&
                             (!style_says || style_says == f.text_level);
  if (f.label_level) h.level = f.label_level;
  else if (typed_decides) h.level = f.text_level;
  else if (f.own_outline) h.level = f.own_outline;
  else if (style_says) h.level = style_says;
  else h.level = f.text_level;
  if (!h.level) return h;
  const bool styled = f.label_level || f.own_outline || style_says || f.set_as_title;
  h.reads_as_body = styled ? styled_reads_as_body(t) : typed_reads_as_body(t);
  // A short section title with a full stop typed after it by a slip ("3.2.2 使用Maven进行
  // 包的依赖管理。" in heading 3) is a heading in its style or at its outline level as it
  // is without one: the same line without a style reads as a heading by its number, so
  // the style it has keeps it one, whether the style's level is the number's or the one
  // the thesis gives its sections ("3.3结构超限的对应措施。" in the heading 3 of 3.1 and 3.2).
  constexpr std::size_t MAX_STOPPED_TITLE_CHARS = 30;
  const std::optional<int> shown_level = f.own_outline ? f.own_outline : style_says;
  if (h.reads_as_body && shown_level && f.text_names_level && h.level == shown_level &&
      (t.ends_with("。") || t.ends_with(".")) && uni::length(t) <= MAX_STOPPED_TITLE_CHARS && !is_chapter_sentence(t))
    h.reads_as_body = false;
  h.by_style = !f.text_level && !f.word_numbered;
  // A page's own title ("致谢", "摘要") is that page's, and a sentence in a heading style
  // is text: neither is a heading its style makes.
  if (h.by_style && (h.reads_as_body || is_structural_title(t))) {
    h.level.reset();
    h.reads_as_body = false;
  }
  return h;
}

void mark_typed_list_heads(const Reading& r) {
  std::vector<ParaZone>& zones = r.zones;
  // A first-level heading whose level only a typed lone number gives ("1 绪论", "一、…").
  const auto lone = [&](std::size_t i) {
    const ParaZone& z = zones[i];
    const std::string_view t = r.texts[i];
    return z.role == Role::Heading && z.heading_level == 1 && z.text_level == 1 && !z.outline_level &&
           !z.style_level && !z.word_numbered && !t.starts_with("第") && !english_chapter_level(t);
  };
  const auto chapter = [&](std::size_t i) { return zones[i].role == Role::Heading && zones[i].heading_level == 1; };
  std::size_t shown = 0;
  for (std::size_t i = 0; i < zones.size(); ++i)
    if (chapter(i) && !lone(i)) ++shown;
  // Where the thesis shows its chapters by styles, Word's numbers or 第N章, a lone
  // number that does not go on with their numbers ("1、社区划分" in 第四章) numbers a list.
  constexpr std::size_t MIN_SHOWN_CHAPTERS = 2;
  if (shown < MIN_SHOWN_CHAPTERS) return;
  // A lone number goes on with the chapters when the last chapter before it that shows a
  // number shows it the same way and it is the next one ("2 方法" after "1 绪论" in a
  // heading style). A chapter without a number (结束语, 附录) numbers nothing anew: the
  // "一、结论" and "二、展望" under a 结束语 that follows 第六章 number its sections. One that
  // goes on with a list of two items or more numbered since the last chapter ("3. 单一文件"
  // after "1. 轻量级" and "2. 绿色软件" in chapter 2) is the list's next item, whatever
  // chapter it could be.
  constexpr std::size_t MIN_LIST_ITEMS = 2;
  std::optional<ChapterNumber> last, last_item;
  std::size_t items = 0;  // of the list last_item ends
  const auto next_of = [](const std::optional<ChapterNumber>& before, const ChapterNumber& n) {
    return before && before->form == n.form && n.value == before->value + 1;
  };
  for (std::size_t i = 0; i < zones.size(); ++i) {
    if (!chapter(i)) continue;
    ParaZone& z = zones[i];
    if (!lone(i)) {
      if (auto shown_number = chapter_number(z.word_label + std::string(r.texts[i]))) last = shown_number;
      last_item.reset();
      items = 0;
      continue;
    }
    const std::optional<ChapterNumber> n = chapter_number(r.texts[i]);
    const bool in_list = n && items >= MIN_LIST_ITEMS && next_of(last_item, *n);
    const bool goes_on = n && !in_list && (last ? next_of(last, *n) : n->value <= 1);
    if (goes_on) {
      last = n;
      last_item.reset();
      items = 0;
      continue;
    }
    items = n && next_of(last_item, *n) ? items + 1 : 1;
    last_item = n;
    z.role = Role::ListItem;
    z.heading_level.reset();
  }
}

}  // namespace zones_detail

bool is_abstract_title(std::string_view stripped) {
  const std::optional<std::string> kind = classify_structural_title(stripped);
  if (kind == "abstract" || kind == "en_abstract") return true;
  // A title that names the abstract's language or kind: 中文摘要, 论文摘要, 内容提要.
  constexpr std::size_t MAX_ABSTRACT_TITLE_CHARS = 6;
  const std::string t = uni::remove_ws(stripped);
  return (t.ends_with("摘要") || t.ends_with("提要")) && uni::length(t) <= MAX_ABSTRACT_TITLE_CHARS;
}

bool is_front_matter_title(std::string_view stripped) {
  static constexpr std::string_view PAGES[] = {"声明", "授权", "承诺书", "原创性", "符号说明", "符号表", "主要符号",
                                               "缩略语", "缩略词", "术语表", "插图", "图目录", "表目录", "图表目录",
                                               "listoffigures", "listoftables", "nomenclature", "abbreviations"};
  constexpr std::size_t MAX_FRONT_TITLE_CHARS = 20;
  if (uni::length(stripped) > MAX_FRONT_TITLE_CHARS) return false;
  const std::optional<std::string> kind = classify_structural_title(stripped);
  if (kind && *kind != "ack" && *kind != "appendix") return true;
  const std::string t = uni::lower(uni::remove_ws(stripped));
  if (t == "目录" || t == "目次" || t == "contents" || t == "tableofcontents" || t == "summary" || t == "表格" ||
      t == "图表")
    return true;
  if (is_abstract_title(stripped)) return true;
  return std::any_of(std::begin(PAGES), std::end(PAGES), [&](std::string_view w) { return t.find(w) != std::string::npos; });
}

namespace zones_detail {

namespace {

// The lines of each abstract between its title and its keywords line ("中文摘要", its
// text, "关键词：…"): the abstract's own, numbered parts ("1、研究背景与问题") included. The
// two stand on the abstract's pages: no page opens, and no contents line or other page's
// title comes, between them.
std::vector<bool> abstract_lines(const Reading& r) {
  const std::vector<ParaZone>& zones = r.zones;
  std::vector<bool> inside(zones.size(), false);
  const auto title = [&](std::size_t i) {
    return zones[i].place == Place::Body && !zones[i].contents && is_abstract_title(r.texts[i]);
  };
  for (std::size_t i = 0; i < zones.size(); ++i) {
    if (!title(i)) continue;
    for (std::size_t k = i + 1; k < zones.size(); ++k) {
      const ParaZone& z = zones[k];
      if (z.new_page || z.contents || (!r.texts[k].empty() && is_front_matter_title(r.texts[k]))) break;
      if (z.place != Place::Body || !is_keywords_line(r.texts[k])) continue;
      std::fill(inside.begin() + static_cast<std::ptrdiff_t>(i) + 1, inside.begin() + static_cast<std::ptrdiff_t>(k), true);
      i = k;
      break;
    }
  }
  return inside;
}

}  // namespace

std::optional<std::size_t> body_opening(const Reading& r, std::optional<std::size_t> ref_start) {
  const std::vector<ParaZone>& zones = r.zones;
  // A numbered line of an abstract is one of its parts, no chapter.
  const std::vector<bool> in_abstract = abstract_lines(r);
  const auto heading = [&](std::size_t i) {
    return zones[i].role == Role::Heading && !zones[i].reads_as_body && !in_abstract[i];
  };
  // A chapter line of a list of chapters opens the body only where no other does. A
  // front-matter title that shows no number stays one in whatever heading style it
  // stands: 「摘 要」 in a heading 1 that Word numbers with an empty number opens the
  // abstract, not the body.
  const auto unnumbered_front_title = [&](std::size_t i) {
    return !zones[i].text_level && zones[i].word_label.empty() && is_front_matter_title(r.texts[i]);
  };
  std::optional<std::size_t> numbered;
  for (const bool listed : {false, true})
    for (std::size_t i = 0; i < zones.size() && !numbered; ++i)
      if (heading(i) && zones[i].numbered_chapter() && zones[i].chapter_cluster == listed && !unnumbered_front_title(i))
        numbered = i;
  // After the last page of the front matter (its title, or a line of its table of
  // contents) the body opens at its first heading of the top level, though that carries
  // no number: an unnumbered 引言 before 第1章, or chapters that are never numbered.
  const std::size_t end = std::min(ref_start.value_or(zones.size()), numbered.value_or(zones.size()));
  std::optional<std::size_t> last_front, last_title;  // a line of the front matter, a title of its pages
  for (std::size_t i = 0; i < end; ++i) {
    const ParaZone& z = zones[i];
    if (z.place != Place::Body || r.texts[i].empty()) continue;
    const bool title = is_front_matter_title(r.texts[i]);
    if (z.contents || title) last_front = i;
    if (title && !z.contents) last_title = i;
  }
  // A heading numbered as a section ("1.1") opens no chapter.
  const auto chapter_like = [&](std::size_t i) {
    return heading(i) && !zones[i].chapter_cluster && zones[i].text_level.value_or(1) == 1 &&
           !is_front_matter_title(r.texts[i]);
  };
  std::optional<std::size_t> first;
  for (std::size_t i = last_front ? *last_front + 1 : 0; i < end; ++i)
    if (chapter_like(i) && (!first || *zones[i].heading_level < *zones[*first].heading_level)) first = i;
  // Before a numbered chapter, only a heading of its level opens the body.
  if (numbered && (!first || *zones[*first].heading_level > *zones[*numbered].heading_level)) return numbered;
  if (first || !last_title) return first;
  // Where no chapter's title reads as a heading (lines Word numbers "一、" as a list's
  // items, sections in heading 2 under them), the first heading after the front matter's
  // pages (their titles seen) opens the body, whatever its level.
  for (std::size_t i = *last_front + 1; i < end; ++i)
    if (heading(i) && !zones[i].chapter_cluster && !is_front_matter_title(r.texts[i])) return i;
  return std::nullopt;
}

}  // namespace zones_detail

}  // namespace docx
