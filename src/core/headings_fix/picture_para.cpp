// picture_para.cpp: the paragraph format of a stand-alone picture line: centred (unless
// its pictures fill the line, where alignment shows nothing, or line up with what stands
// beside them: a sub-figure's label in its table cell, floating arrows between a row of
// boxes), no exact line height that would clip the picture (unless floating parts of its
// drawing hang from the lines beside it), no first-line indent (unless
// its centred caption shares it and keeps it: the two stand aligned). A paragraph
// that also carries text keeps its format: a heading with a picture is the heading
// pass's to format. What the style gives counts as the paragraph's own: an exact 20 pt
// of Normal clips an inline picture as surely as one written on the paragraph.
#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/doc/judgement/punct.h"
#include "core/doc/records/comments.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/detail.h"
#include "core/headings_fix/passes.h"

namespace headings_fix {

using namespace docx;

namespace {

// A first-line indent that indents: set and not zero.
bool indents(std::string_view v) { return !v.empty() && v != "0"; }

// The paragraph's line rule and first-line indent as its style chain and the document
// defaults give them, without its own properties.
PropDict inherited_ppr(Element p, const StylesMap& styles) {
  ParagraphRecord rec;
  rec.el = p;
  rec.style = _cur_style_id(p);
  return effective_ppr(rec, styles);
}

// The width of the paragraph's inline drawings side by side, in EMU.
long long inline_width(Element p) {
  long long width = 0;
  for (Element inl : p.iter(WPR + "inline")) width += num::parse_int(inl.child(WPR + "extent").attr("cx")).value_or(0);
  return width;
}

// The widths of the lines the paragraph's inline drawings take, in EMU: side by side
// while they fit the line (to within `slack`), a drawing that does not fit on a line of
// its own.
std::vector<long long> inline_lines(Element p, long long line_width_emu, long long slack) {
  std::vector<long long> lines;
  long long width = 0;
  for (Element inl : p.iter(WPR + "inline")) {
    const long long cx = num::parse_int(inl.child(WPR + "extent").attr("cx")).value_or(0);
    if (width > 0 && width + cx > line_width_emu + slack) {
      lines.push_back(width);
      width = 0;
    }
    width += cx;
  }
  lines.push_back(width);
  return lines;
}

// Whether the paragraph's inline pictures fill its line: together as wide as the text, to
// within a quarter of a centimetre either way, on a line no indent narrows; pictures that
// wrap fill each line they take (two as wide as the text, one under the other). At the
// left, justified or centred, such lines look the same.
bool fills_its_line(Element p, const PropDict& inherited, long long line_width_emu) {
  if (line_width_emu <= 0) return false;
  constexpr long long UNSEEN_EMU = EMU_PER_CM / 4;  // the offset no eye tells apart on a page
  for (const char* side : {"left", "right", "leftChars", "rightChars", "start", "end"})
    if (indents(prop(inherited, side)) || indents(p.child(W_PPR).child(W_IND).attr(WR + side))) return false;
  for (long long width : inline_lines(p, line_width_emu, UNSEEN_EMU))
    if (width < line_width_emu - UNSEEN_EMU || width > line_width_emu + UNSEEN_EMU) return false;
  return true;
}

// The alignment a paragraph shows: its own, else what it inherits; "" when none says.
std::string shown_alignment(Element p, const PropDict& inherited) {
  if (const Element jc = p.child(W_PPR).child(W_JC)) return std::string(jc.attr(W_VAL));
  return std::string(prop(inherited, "jc"));
}

bool shows_centred(Element p, const PropDict& inherited) { return shown_alignment(p, inherited) == "center"; }

// Whether a picture in a table cell lines up with the cell's text lines (a sub-figure and
// its label "(a) ..."): when they are not centred, centring the picture alone would set it
// off from its label. Its alignment stays.
bool lines_up_with_its_cell(Element p, const StylesMap* styles) {
  Element cell = p.parent();
  while (cell && !cell.is(W_TC)) cell = cell.parent();
  if (!cell) return false;
  for (Element q : cell.iter(W_P)) {
    if (q == p || _has_image(q) || uni::strip(_text_of(q)).empty()) continue;
    if (shown_alignment(q, styles ? inherited_ppr(q, *styles) : PropDict()) != "center") return true;
  }
  return false;
}

// Whether the line shows an element of that name: one under mc:Fallback only stands in
// for its mc:Choice, which the reader sees instead.
bool shows(Element p, const std::string& name) {
  for (Element e : p.iter(name))
    if (!detail::in_fallback(e)) return true;
  return false;
}

// Whether the line's floating drawings all stand where the column, the margin or the page
// places them (none moves with the characters); false when it has none.
bool placed_by_the_page(Element p) {
  bool any = false;
  for (Element anchor : p.iter(WPR + "anchor")) {
    if (detail::in_fallback(anchor)) continue;
    if (anchor.child(WPR + "positionH").attr("relativeFrom") == "character") return false;
    any = true;
  }
  return any;
}

// Whether a line just before or after the paragraph holds, and no text of its own,
// floating shapes placed down the page from it (its paragraph or its line): the other
// parts of a drawing laid out round this line (arrows over a row of inline boxes, a box
// hung under them). A line grown to show its boxes whole, or moved along, parts them from
// the rest. A floating picture there is a figure of its own, which this pass may bring
// inline.
bool drawn_with_its_neighbours(Element p) {
  const Element parent = p.parent();
  const std::size_t at = p.index();
  for (const std::size_t k : {at - 1, at + 1}) {  // before the first child: past the end, empty
    const Element q = parent.child_at(k);
    if (!q.is(W_P) || !uni::strip(own_text(q)).empty()) continue;
    for (Element anchor : q.iter(WPR + "anchor")) {
      if (detail::in_fallback(anchor) || anchor.child(AR + "graphic").child(AR + "graphicData").child(PICR + "pic"))
        continue;
      const std::string_view from = anchor.child(WPR + "positionV").attr("relativeFrom");
      if (from == "paragraph" || from == "line") return true;
    }
  }
  return false;
}

// The first-line indent a paragraph shows: "c" and its characters, or "t" and its twips,
// each attribute its own where it states it, else its style's; "" for none.
std::string shown_first_line(Element p, const PropDict& inherited) {
  const Element ind = p.child(W_PPR).child(W_IND);
  const auto value = [&](const char* name) {
    return ind.has_attr(WR + name) ? std::string(ind.attr(WR + name)) : std::string(prop(inherited, name));
  };
  if (ind.has_attr(WR + "hanging") || ind.has_attr(WR + "hangingChars")) return "";
  if (const std::string chars = value("firstLineChars"); indents(chars)) return "c" + chars;
  if (const std::string twips = value("firstLine"); indents(twips)) return "t" + twips;
  return "";
}

// Whether the line's inline pictures fit beside a first-line indent `first` (as
// shown_first_line gives it) within `line_width_emu`; a character counts as one of 12 pt.
bool fit_beside(Element p, const std::string& first, long long line_width_emu) {
  constexpr long long CHAR_TWIPS = 240;
  const long long value = num::parse_int(std::string_view(first).substr(1)).value_or(0);
  const long long indent_emu = (first[0] == 'c' ? value * CHAR_TWIPS / 100 : value) * EMU_PER_TWIP;
  return line_width_emu <= 0 || inline_width(p) + indent_emu <= line_width_emu;
}

// Whether a centred picture line stands aligned with its caption: the caption, centred
// too, shows the same first-line indent, and keeps it; the pictures fit beside it (one as
// wide as the text would be pushed into the margin).
bool indented_with_caption(Element p, const PropDict& inherited, const StylesMap* styles, const ParaSet* steady_captions,
                           long long line_width_emu) {
  if (!styles || !steady_captions || !shows_centred(p, inherited)) return false;
  const std::string first = shown_first_line(p, inherited);
  if (first.empty() || !fit_beside(p, first, line_width_emu)) return false;
  const Element caption = text_line_beside(p);
  if (caption == p || !steady_captions->count(caption)) return false;
  const PropDict caption_inherited = inherited_ppr(caption, *styles);
  return shows_centred(caption, caption_inherited) && shown_first_line(caption, caption_inherited) == first;
}

// Whether an exact line height leaves the paragraph's pictures whole: all of them inline
// DrawingML pictures no taller than the line.
bool line_holds_pictures(Element p, std::string_view line_twips) {
  const std::optional<long long> line = num::parse_int(line_twips);
  if (!line || p.contains(WPR + "anchor") || p.contains(W_PICT) || p.contains(W_OBJECT)) return false;
  bool any = false;
  for (Element inl : p.iter(WPR + "inline")) {
    const std::optional<long long> cy = num::parse_int(inl.child(WPR + "extent").attr("cy"));
    if (!cy || *cy > *line * EMU_PER_TWIP) return false;
    any = true;
  }
  return any;
}

}  // namespace

bool _normalize_image_para_format(Element p, const StylesMap* styles, long long line_width_emu,
                                  const ParaSet* steady_captions) {
  // The words in a drawing's boxes (a flowchart's steps) are the drawing's, not the
  // line's: an inline drawing that holds them is clipped like any picture. Floating boxes
  // are clipped by nothing, and their line stays as it is.
  if (!uni::strip(own_text(p)).empty()) return false;
  if (!uni::strip(_text_of(p)).empty() && !p.contains(WPR + "inline")) return false;
  // A line that holds floating drawings only shows nothing of its own format: a drawing
  // placed from the column, the margin or the page stands where it is placed, whatever the
  // line's alignment, indent or height. One placed from the character moves with them.
  const bool placed = placed_by_the_page(p);
  if (shows(p, WPR + "anchor") && !shows(p, WPR + "inline") && !shows(p, W_PICT) && !shows(p, W_OBJECT) && placed)
    return false;
  bool changed = false;
  Element ppr = p.child(W_PPR);
  if (!ppr) ppr = p.insert(0, W_PPR);

  // A picture its style already centres is centred; one that fills its line shows the
  // same wherever it is aligned, and keeps its alignment.
  const PropDict inherited = styles ? inherited_ppr(p, *styles) : PropDict();
  // Inline drawings that stand among floating ones placed from the column (the arrows
  // between a row of boxes) keep their places: moving them would part them from the rest.
  // Where the floating parts hang from the lines beside this one, its height stays too.
  const bool drawn_around = shows(p, WPR + "inline") && drawn_with_its_neighbours(p);
  const bool laid_out_with_floating = (placed && shows(p, WPR + "inline")) || drawn_around;
  // A row of blanks typed beside the pictures (their only text; a stray one or two are
  // no placing) is where the author put them: centring the line, or taking its indent,
  // would move them past the middle.
  constexpr std::size_t PLACING_BLANKS = 4;
  const bool placed_by_blanks = uni::length(own_text(p)) >= PLACING_BLANKS;
  const bool keeps_indent = indented_with_caption(p, inherited, styles, steady_captions, line_width_emu);
  const bool keeps_alignment = laid_out_with_floating || placed_by_blanks || fills_its_line(p, inherited, line_width_emu) ||
                               lines_up_with_its_cell(p, styles);
  if (!keeps_alignment && !shows_centred(p, inherited)) {
    ppr.ensure(W_JC).set(W_VAL, "center");
    changed = true;
  }

  Element sp = ppr.child(W_SPACING);
  const std::optional<std::string> rule = sp.attr_opt(WR + "lineRule");
  const bool exact = rule == std::optional<std::string>("exact") || (!rule && prop(inherited, "lineRule") == "exact");
  const std::string line = sp.has_attr(WR + "line") ? std::string(sp.attr(WR + "line")) : std::string(prop(inherited, "line"));
  if (exact && !drawn_around && !line_holds_pictures(p, line)) {
    ppr.ensure(W_SPACING).set(WR + "lineRule", "auto").set(WR + "line", "240");
    changed = true;
  }
  if (laid_out_with_floating || placed_by_blanks || keeps_indent) return changed;
  Element ind = ppr.child(W_IND);
  for (const std::string& name : {WR + "firstLine", WR + "firstLineChars"}) {
    if (ind && ind.has_attr(name) && indents(ind.attr(name))) {
      ind.remove_attr(name);
      changed = true;
    }
  }
  // Without a first-line indent of its own the paragraph takes its style's: a zero
  // written here keeps the picture centred.
  const bool own_first = ind && (ind.has_attr(WR + "firstLine") || ind.has_attr(WR + "firstLineChars") ||
                                 ind.has_attr(WR + "hanging") || ind.has_attr(WR + "hangingChars"));
  if (!own_first && (indents(prop(inherited, "firstLine")) || indents(prop(inherited, "firstLineChars")))) {
    ppr.ensure(W_IND).set(WR + "firstLine", "0").set(WR + "firstLineChars", "0");
    return true;
  }
  if (!ind) return changed;
  bool has_w_attr = false;
  for (const auto& [name, value] : ind.attrs())
    if (name.rfind(WR, 0) == 0) has_w_attr = true;
  if (!has_w_attr) {
    ind.remove();
    changed = true;
  }
  return changed;
}

}  // namespace headings_fix
