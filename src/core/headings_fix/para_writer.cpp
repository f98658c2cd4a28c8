// para_writer.cpp: brings a paragraph's properties to a requirement record. What the
// record states becomes the paragraph's own formatting; what it leaves out stays as the
// reader saw it, so that a paragraph already right in a property keeps it (a justified
// body stays justified where the record names no alignment, and the thesis's Normal
// never shows through). A paragraph that takes another style takes that style's look
// for what the record leaves out: its direct alignment, spacing and indent go. A
// forbidden indent is written as zero.
#include "core/headings_fix/para_format.h"

#include <cmath>

#include "core/common/numbers.h"
#include "core/docxutils/names.h"
#include "core/headings_fix/detail.h"

namespace headings_fix {

using namespace docx;

// A new child at its place in the schema's sequence of the parent, even when the
// parent already holds one of that name.
static Element add_ordered(Element parent, std::string_view name) {
  Element e = parent.append(name);
  parent.insert_ordered(e);
  return e;
}

static void remove_first(Element parent, std::string_view name) {
  if (Element e = parent.child(name)) e.remove();
}

static std::string int_text(long long v) { return num::format_int(v); }

// Attribute names of w:ind and w:spacing, made once.
static const std::string W_AFTER = WR + "after";
static const std::string W_AFTER_LINES = WR + "afterLines";
static const std::string W_BEFORE = WR + "before";
static const std::string W_BEFORE_LINES = WR + "beforeLines";
static const std::string W_FIRST_LINE = WR + "firstLine";
static const std::string W_FIRST_LINE_CHARS = WR + "firstLineChars";
static const std::string W_HANGING = WR + "hanging";
static const std::string W_HANGING_CHARS = WR + "hangingChars";
static const std::string W_LEFT = WR + "left";
static const std::string W_LEFT_CHARS = WR + "leftChars";
static const std::string W_LINE = WR + "line";
static const std::string W_LINE_RULE = WR + "lineRule";

void _set_style(Element p, std::string_view style_val) {
  p.ensure(W_PPR).ensure(W_PSTYLE).set(W_VAL, style_val);
}

// Sets the spacing before (or after) a record asks on `sp`: in lines, which hold over
// points, or in points, which then must not be overridden by lines or by Word's
// automatic spacing.
static void set_spacing_side(Element sp, const level_spec& spec, bool before) {
  static const std::string W_BEFORE_AUTO = WR + "beforeAutospacing", W_AFTER_AUTO = WR + "afterAutospacing";
  const char* lines_key = before ? "before_lines" : "after_lines";
  const char* pt_key = before ? "before_pt" : "after_pt";
  const std::string& lines_attr = before ? W_BEFORE_LINES : W_AFTER_LINES;
  const std::string& pt_attr = before ? W_BEFORE : W_AFTER;
  if (key_present(spec, lines_key)) {
    sp.set(lines_attr, int_text(_lines_hundredths(spec, lines_key)));
    sp.remove_attr(pt_attr);
  } else if (key_present(spec, pt_key)) {
    sp.set(pt_attr, int_text(detail::whole(std::trunc(_num(spec.at(pt_key))) * TWIPS_PER_PT)));
    sp.remove_attr(lines_attr);
  } else {
    return;
  }
  sp.remove_attr(before ? W_BEFORE_AUTO : W_AFTER_AUTO);
}

void _set_para_format(Element p, const level_spec& spec, const std::optional<std::string>& style_val) {
  Element ppr = p.ensure(W_PPR);
  const std::optional<std::string_view> cur_view = _cur_style_id(p);
  const bool restyled = style_val && (!cur_view || *cur_view != *style_val);
  if (style_val) ppr.ensure(W_PSTYLE).set(W_VAL, *style_val);

  const bool no_indent_type = spec.is_object() && spec.value("indent_type", Json()) == "none";
  const bool hanging_form = key_present(spec, "hanging_cm") || key_present(spec, "hanging_chars");
  const bool first_form = !hanging_form && key_set(spec, "indent_chars") && !no_indent_type;
  // The number 0 (not the text "0") forbids an indent as "none" does.
  const Json ic = spec.is_object() ? spec.value("indent_chars", Json()) : Json();
  const bool force_no_indent = no_indent_type || (ic.is_number() && ic.get<double>() == 0.0);

  if (restyled || key_set(spec, "align")) remove_first(ppr, W_JC);
  if (restyled) remove_first(ppr, W_SPACING);
  if (Element old_ind = ppr.child(W_IND)) {
    if (hanging_form || first_form || restyled || force_no_indent) old_ind.remove();
  }

  if (key_set(spec, "align")) {
    Element jc = add_ordered(ppr, W_JC);
    jc.reserve_attrs(1);
    jc.set(W_VAL, _align(spec.at("align")));
  }

  if (hanging_form) {
    Element ind = add_ordered(ppr, W_IND);
    if (key_present(spec, "hanging_cm")) {
      const std::string tw = int_text(num::round_half_even(_num(spec.at("hanging_cm")) * TWIPS_PER_CM_HANGING));
      ind.set(W_LEFT, tw).set(W_HANGING, tw);
    }
    if (key_present(spec, "hanging_chars")) {
      const std::string ch = int_text(num::round_half_even(_num(spec.at("hanging_chars")) * HUNDREDTHS_PER_CHAR));
      ind.set(W_LEFT_CHARS, ch).set(W_HANGING_CHARS, ch);
    }
  } else if (first_form) {
    const double chars = _num(spec.at("indent_chars"));
    add_ordered(ppr, W_IND)
        .set(W_FIRST_LINE_CHARS, int_text(detail::whole(chars * HUNDREDTHS_PER_CHAR)))
        .set(W_FIRST_LINE, int_text(detail::whole(chars * TWIPS_PER_CHAR)));
  } else if (force_no_indent) {
    // No indent is written as a zero one: without a w:ind the paragraph would take the
    // indent of its style (a Normal indented by two characters).
    add_ordered(ppr, W_IND).set(W_FIRST_LINE_CHARS, "0").set(W_FIRST_LINE, "0");
  }

  const std::optional<LineSpacing> line = _line(spec);
  const bool before = key_present(spec, "before_lines") || key_present(spec, "before_pt");
  const bool after = key_present(spec, "after_lines") || key_present(spec, "after_pt");
  if (line || before || after) {
    Element sp = ppr.child(W_SPACING);
    if (!sp) {
      sp = add_ordered(ppr, W_SPACING);
      sp.reserve_attrs((line ? 2 : 0) + (before ? 1 : 0) + (after ? 1 : 0));
    }
    if (line) sp.set(W_LINE, int_text(line->line)).set(W_LINE_RULE, line->rule);
    set_spacing_side(sp, spec, true);
    set_spacing_side(sp, spec, false);
  }

  if (key_set(spec, "page_break_before")) {
    remove_first(ppr, W_PAGE_BREAK_BEFORE);
    add_ordered(ppr, W_PAGE_BREAK_BEFORE);
  }
}

}  // namespace headings_fix
