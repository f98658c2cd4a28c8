// zones_lists.cpp: lines the zone reading reads by where their text starts against the
// lines around them: the paragraphs set under an item Word numbers, which go on with the
// item, and the short lines set flush over the prose they title, whose role is not sure.
#include <algorithm>
#include <cstdlib>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/doc/reading/zones_detail.h"
#include "core/doc/records/props.h"
#include "core/doc/xml/names.h"

namespace docx::zones_detail {

namespace {

constexpr long long TWIPS_PER_HALF_POINT = 10;  // a character is as wide as its type is high
constexpr long long HUNDREDTHS_PER_CHAR = 100;  // leftChars, firstLineChars, hangingChars

// Whether a paragraph of the body flows with the text: in the body, not a text box's
// line or a contents line, and not a copy.
bool flows(const ParaZone& z) { return z.place == Place::Body && !z.contents && z.role != Role::Copy; }

// An indent at one level in twips: its characters where they are set and not zero (at
// `char_twips` a character), else its twips; nullopt where the level sets neither.
std::optional<long long> indent_twips(std::string_view chars, std::string_view twips, long long char_twips) {
  if (const std::optional<long long> c = num::parse_int(chars); c && *c != 0) return *c * char_twips / HUNDREDTHS_PER_CHAR;
  return num::parse_int(twips);
}

// The first line's indent in twips from shown paragraph properties: a hanging indent
// less than zero (in characters, or in twips where no first line in characters holds
// over it), else the first line in characters, else in twips; 0 where none is set.
long long first_line_of(const PropDict& ppr, long long char_twips) {
  const auto value = [&](std::string_view key) { return num::parse_int(prop(ppr, key)).value_or(0); };
  if (const long long h = value("hangingChars"); h != 0) return -h * char_twips / HUNDREDTHS_PER_CHAR;
  if (const long long f = value("firstLineChars"); f != 0) return f * char_twips / HUNDREDTHS_PER_CHAR;
  if (const long long h = value("hanging"); h != 0) return -h;
  return value("firstLine");
}

// Whether the opening of `prose` names what the short line `label` names: a Latin word
// of three letters or more of it, whole ("View" of "视图层（View）" in "View层，…"), or
// three of its ideographs in a row ("移动端" of "移动端发布任务接口").
bool names_label(std::string_view label, std::string_view prose) {
  constexpr std::size_t NAMING_REACH_CHARS = 60;  // about a sentence's opening
  constexpr std::size_t SHORTEST_NAME = 3;
  const std::u32string l = uni::decode(label), head = uni::decode(uni::left(prose, NAMING_REACH_CHARS));
  const auto latin = [](char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); };
  for (std::size_t at = 0; at < l.size();) {
    std::size_t end = at;
    if (latin(l[at])) {
      while (end < l.size() && latin(l[end])) ++end;
      const std::u32string_view word = std::u32string_view(l).substr(at, end - at);
      for (std::size_t found = head.find(word); word.size() >= SHORTEST_NAME && found != std::u32string::npos;
           found = head.find(word, found + 1))
        if ((found == 0 || !latin(head[found - 1])) && (found + word.size() == head.size() || !latin(head[found + word.size()])))
          return true;
    } else if (at + SHORTEST_NAME <= l.size() &&
               std::all_of(l.begin() + at, l.begin() + at + SHORTEST_NAME, [](char32_t c) { return uni::is_cjk(c); }) &&
               head.find(l.substr(at, SHORTEST_NAME)) != std::u32string::npos) {
      return true;
    }
    at = std::max(end, at + 1);
  }
  return false;
}

}  // namespace

std::optional<long long> left_of(Element ind, long long char_twips) {
  static const std::string LEFT = WR + "left", START = WR + "start", LEFT_CHARS = WR + "leftChars",
                           START_CHARS = WR + "startChars";
  if (!ind) return std::nullopt;
  return indent_twips(ind.has_attr(LEFT_CHARS) ? ind.attr(LEFT_CHARS) : ind.attr(START_CHARS),
                      ind.has_attr(LEFT) ? ind.attr(LEFT) : ind.attr(START), char_twips);
}

LineStarts line_starts(const ParagraphRecord& rec, const StylesMap& styles) {
  const long long char_twips =
      first_run_half_points(rec, styles).value_or(body_size_half_points(styles)) * TWIPS_PER_HALF_POINT;
  // The left indent as the page shows it: the paragraph's own, else its numbering
  // level's, else its style chain's.
  std::optional<long long> left = left_of(rec.el.child(W_PPR).child(W_IND), char_twips);
  if (!left) {
    const PropDict level = numbering_indent(rec.el, rec.style, styles);
    left = indent_twips(prop(level, "leftChars"), prop(level, "left"), char_twips);
  }
  for (const StyleRecord* st : styles.chain(rec.style ? *rec.style : styles.base_paragraph_style())) {
    if (left) break;
    if (st->el) left = left_of(st->el.child(W_PPR).child(W_IND), char_twips);
  }
  const long long rest = left.value_or(0);
  return {rest + first_line_of(effective_ppr(rec, styles), char_twips), rest, char_twips};
}

// A paragraph without a number of its own after an item Word numbers goes on with the
// item where its text starts where the item's text stands (within half a character),
// whichever indent puts it there: a left indent in the item's List Paragraph (the text of
// "（4）SSM框架特点和优势：" set under its label), a first-line indent alone, a hanging one.
// Its reader sees it in the list, as the item is set; so do the paragraphs after it that
// start there too, and a line of code set there keeps them in the list. A figure set in
// the item's content, its picture and the caption under it, leaves the list going on for
// a paragraph after it set where the item's text stands in the style of the list's lines
// before the figure (the explanations of "①流对象" go on under the figure of its events);
// one in another style, the body's prose after a figure, leaves it. A paragraph at
// the margin (within a quarter of a character) whose first line is the body's two
// characters is prose, wherever the item's text stands (a list under 五号 prose sets its
// text two characters in as well; "综上所述，…" set 8 twips in after the list's items).
void mark_list_continuations(const Reading& r, const StylesMap& styles) {
  constexpr long long BODY_INDENT_HUNDREDTHS = 200;
  constexpr long long NEAR_HUNDREDTHS = 25;  // a quarter of a character either way is two characters to the eye
  std::vector<ParaZone>& zones = r.zones;
  long long item_text = 0;  // where the last item's text stands, while its list goes on; 0 for none
  const std::optional<std::string>* list_style = nullptr;  // the style of the list's last line
  bool picture = false;    // a picture stands after the list's last line
  bool captioned = false;  // and a caption under it
  for (std::size_t i = 0; i < zones.size(); ++i) {
    ParaZone& z = zones[i];
    if (!flows(z)) {
      item_text = 0;
      picture = captioned = false;
      continue;
    }
    if (r.texts[i].empty()) {
      picture = picture || (item_text > 0 && has_picture(r.paras[i].el));
      continue;
    }
    const bool item = z.role == Role::ListItem && z.word_numbered;
    if (!item && item_text <= 0) continue;
    if (!item && z.role == Role::Caption && picture) {
      captioned = true;
      continue;
    }
    const LineStarts at = line_starts(r.paras[i], styles);
    const bool after_figure = captioned;
    picture = captioned = false;
    if (item) {
      item_text = at.rest;
      list_style = &r.paras[i].style;
      continue;
    }
    const bool under_item = std::abs(at.first - item_text) * 2 <= at.char_twips;
    const bool body_indent =
        std::abs(at.rest) * HUNDREDTHS_PER_CHAR <= NEAR_HUNDREDTHS * at.char_twips &&
        std::abs((at.first - at.rest) * HUNDREDTHS_PER_CHAR - BODY_INDENT_HUNDREDTHS * at.char_twips) <=
            NEAR_HUNDREDTHS * at.char_twips;
    const bool list_set = !after_figure || r.paras[i].style == *list_style;
    if (!under_item || body_indent || !list_set || z.heading_level || (z.role != Role::Prose && z.role != Role::Code)) {
      item_text = 0;
      continue;
    }
    list_style = &r.paras[i].style;
    if (z.role == Role::Prose) z.role = Role::ListItem;
  }
}

// A short line set flush at the margin over the prose it titles is a label or a minor
// title its author set apart ("视图层（View）" over its tab-indented explanation,
// "@EnableAutoConfiguration注解" over the paragraph on it, "移动端发布任务接口" set at the
// margin against its style's two characters): its role is not sure, and the checks and the
// fix read it neither as a heading nor as the body's prose. It is told from a short
// sentence that lacks its indent by what holds together: no mark of a sentence or a clause
// in it, no typed number; prose set in from the margin (by its indent or by blanks it
// types) right after it, while it stands at the margin and not in the middle; and the
// line says so itself: it sets its own first line at zero over a style that sets one in,
// or the prose after it names it at its opening, or a line of its shape titles the prose
// two paragraphs before or after it (a run of labels over their explanations).
void mark_flush_labels(const Reading& r, const StylesMap& styles) {
  constexpr std::size_t MAX_LABEL_CHARS = 30;
  static constexpr std::u32string_view CLAUSE_MARKS = U"。，；！？：、,;!?:";
  static const std::string FIRST_LINE = WR + "firstLine", FIRST_LINE_CHARS = WR + "firstLineChars";
  std::vector<ParaZone>& zones = r.zones;
  const auto prose = [&](std::size_t i) {
    return i < zones.size() && flows(zones[i]) && zones[i].role == Role::Prose && zones[i].matter == Matter::Body &&
           !zones[i].heading_level && !zones[i].chapter_cluster && !r.texts[i].empty();
  };
  const auto label_shaped = [&](std::size_t i) {
    if (!prose(i)) return false;
    const std::string_view t = r.texts[i];
    if (zones[i].keeps_own_first_line() || uni::length(t) > MAX_LABEL_CHARS || ends_as_sentence(t) ||
        opens_with_typed_enumeration(t))
      return false;
    for (std::size_t at = 0; at < t.size();)
      if (CLAUSE_MARKS.find(uni::next_cp(t, at)) != std::u32string_view::npos) return false;
    const LineStarts at = line_starts(r.paras[i], styles);
    const long long quarter_char = at.char_twips / 4;
    const PropDict ppr = effective_ppr(r.paras[i], styles);
    const std::string_view jc = prop(ppr, "jc");
    return std::abs(at.first) <= quarter_char && std::abs(at.rest) <= quarter_char && jc != "center" && jc != "right";
  };
  // A label over its prose: the next paragraph is a longer sentence set in from the margin.
  const auto over_prose = [&](std::size_t i) {
    if (!label_shaped(i) || !prose(i + 1) || !ends_as_sentence(r.texts[i + 1]) ||
        uni::length(r.texts[i + 1]) <= MAX_LABEL_CHARS)
      return false;
    const LineStarts next = line_starts(r.paras[i + 1], styles);
    return zones[i + 1].typed_indent || next.first > next.char_twips / 4;
  };
  const auto own_zero = [&](std::size_t i) {
    const Element ind = r.paras[i].el.child(W_PPR).child(W_IND);
    if (!ind || !(ind.has_attr(FIRST_LINE) || ind.has_attr(FIRST_LINE_CHARS))) return false;
    const LineStarts at = line_starts(r.paras[i], styles);
    return first_line_of(style_defaults(r.paras[i].style, styles).ppr, at.char_twips) > at.char_twips / 4;
  };
  std::vector<std::size_t> labels;
  for (std::size_t i = 0; i + 1 < zones.size(); ++i)
    if (over_prose(i) && (own_zero(i) || names_label(r.texts[i], r.texts[i + 1]) || (i >= 2 && over_prose(i - 2)) ||
                          over_prose(i + 2)))
      labels.push_back(i);
  for (const std::size_t i : labels) zones[i].flush_label = true;
}

}  // namespace docx::zones_detail
