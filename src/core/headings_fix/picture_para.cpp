// picture_para.cpp: the paragraph format of a stand-alone picture line: centred (unless
// its pictures fill the line, where alignment shows nothing, or line up with what stands
// beside them: a sub-figure's label in its table cell, floating arrows between a row of
// boxes), no exact line height (which
// would clip the picture), no first-line indent. A paragraph
// that also carries text keeps its format: a heading with a picture is the heading
// pass's to format. What the style gives counts as the paragraph's own: an exact 20 pt
// of Normal clips an inline picture as surely as one written on the paragraph.
#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/docxutils/names.h"
#include "core/docxutils/punct.h"
#include "core/docxutils/records.h"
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

// Whether the paragraph's inline pictures fill its line: together as wide as the text, to
// within a quarter of a centimetre either way, on a line no indent narrows. At the left,
// justified or centred, such a line looks the same.
bool fills_its_line(Element p, const PropDict& inherited, long long line_width_emu) {
  if (line_width_emu <= 0) return false;
  constexpr long long UNSEEN_EMU = EMU_PER_CM / 4;  // the offset no eye tells apart on a page
  for (const char* side : {"left", "right", "leftChars", "rightChars", "start", "end"})
    if (indents(prop(inherited, side)) || indents(p.child(W_PPR).child(W_IND).attr(WR + side))) return false;
  long long width = 0;
  for (Element inl : p.iter(WPR + "inline"))
    width += num::parse_int(inl.child(WPR + "extent").attr("cx")).value_or(0);
  return width >= line_width_emu - UNSEEN_EMU && width <= line_width_emu + UNSEEN_EMU;
}

// The alignment a paragraph shows: its own, else its style chain's; "" when none says.
std::string shown_alignment(Element p, const StylesMap* styles) {
  if (const Element jc = p.child(W_PPR).child(W_JC)) return std::string(jc.attr(W_VAL));
  return styles ? std::string(prop(inherited_ppr(p, *styles), "jc")) : std::string();
}

// Whether a picture in a table cell lines up with the cell's text lines (a sub-figure and
// its label "(a) ..."): when they are not centred, centring the picture alone would set it
// off from its label. Its alignment stays.
bool lines_up_with_its_cell(Element p, const StylesMap* styles) {
  Element cell = p.parent();
  while (cell && !cell.is(W_TC)) cell = cell.parent();
  if (!cell) return false;
  for (Element q : cell.iter(W_P)) {
    if (q == p || _has_image(q) || uni::strip(_text_of(q)).empty()) continue;
    if (shown_alignment(q, styles) != "center") return true;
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

}  // namespace

bool _normalize_image_para_format(Element p, const StylesMap* styles, long long line_width_emu) {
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
  const bool laid_out_with_floating = placed && shows(p, WPR + "inline");
  if (!laid_out_with_floating && !fills_its_line(p, inherited, line_width_emu) && !lines_up_with_its_cell(p, styles)) {
    Element jc = ppr.child(W_JC);
    if (!jc) {
      if (prop(inherited, "jc") != "center") {
        ppr.ensure(W_JC).set(W_VAL, "center");
        changed = true;
      }
    } else if (jc.attr_opt(W_VAL) != std::optional<std::string>("center")) {
      jc.set(W_VAL, "center");
      changed = true;
    }
  }

  Element sp = ppr.child(W_SPACING);
  const std::optional<std::string> rule = sp.attr_opt(WR + "lineRule");
  if (rule == std::optional<std::string>("exact") || (!rule && prop(inherited, "lineRule") == "exact")) {
    ppr.ensure(W_SPACING).set(WR + "lineRule", "auto").set(WR + "line", "240");
    changed = true;
  }
  if (laid_out_with_floating) return changed;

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
