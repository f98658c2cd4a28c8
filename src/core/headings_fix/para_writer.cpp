// para_writer.cpp: brings a paragraph's properties to a requirement record. What the
// record states becomes the paragraph's own formatting; what it leaves out stays as the
// reader saw it, so that a paragraph already right in a property keeps it (a justified
// body stays justified where the record names no alignment, and the thesis's Normal
// never shows through). A paragraph that takes another style takes that style's look
// for what the record leaves out: its direct alignment, spacing and indent go. A
// forbidden indent is written as zero.
#include "core/headings_fix/para_format.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/common/numbers.h"
#include "core/doc/xml/names.h"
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
static const std::string W_RIGHT = WR + "right";
static const std::string W_RIGHT_CHARS = WR + "rightChars";
static const std::string W_END = WR + "end";
static const std::string W_END_CHARS = WR + "endChars";

void _set_style(Element p, std::string_view style_val) {
  p.ensure(W_PPR).ensure(W_PSTYLE).set(W_VAL, style_val);
}

// The w:spacing attribute that turns Word's automatic spacing on before (or after) a
// paragraph: where on, Word lays out 14 pt in place of the points written beside it.
static const std::string& auto_spacing_attr(bool before) {
  static const std::string BEFORE = WR + "beforeAutospacing", AFTER = WR + "afterAutospacing";
  return before ? BEFORE : AFTER;
}

// Sets the spacing before (or after) a record asks on `sp`: in lines, which hold over
// points, or in points, which then must not be overridden by lines or by Word's
// automatic spacing.
static void set_spacing_side(Element sp, const level_spec& spec, bool before) {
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
  sp.remove_attr(auto_spacing_attr(before));
}

// The right side of a paragraph's own indent: no requirement sets it, so a new indent
// written for the first line or the left side keeps it.
using IndentAttrs = std::vector<std::pair<std::string, std::string>>;
static IndentAttrs right_side_of(Element ppr) {
  IndentAttrs kept;
  if (const Element ind = ppr.child(W_IND))
    for (const std::string* name : {&W_RIGHT, &W_RIGHT_CHARS, &W_END, &W_END_CHARS})
      if (ind.has_attr(*name)) kept.emplace_back(*name, std::string(ind.attr(*name)));
  return kept;
}

// Replaces the paragraph's own w:ind with one that holds only the right side of the old
// one, and returns it.
static Element fresh_indent(Element ppr) {
  const IndentAttrs right = right_side_of(ppr);
  remove_first(ppr, W_IND);
  Element ind = add_ordered(ppr, W_IND);
  for (const auto& [name, value] : right) ind.set(name, value);
  return ind;
}

// The paragraph's direct alignment, spacing and indent go, so that its new style shows
// them; the right side of its indent stays.
static void drop_direct_layout(Element ppr) {
  remove_first(ppr, W_JC);
  remove_first(ppr, W_SPACING);
  if (right_side_of(ppr).empty()) remove_first(ppr, W_IND);
  else fresh_indent(ppr);
}

void _set_para_format(Element p, const level_spec& spec, const std::optional<std::string>& style_val,
                      std::optional<long long> char_twips) {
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
  // One character is as wide as its type is high: sz/2 points, 10 twips per half-point.
  const long long one_char =
      key_set(spec, "sz") ? detail::whole(_num(spec.at("sz"))) * TWIPS_PER_PT / 2 : char_twips.value_or(TWIPS_PER_CHAR);

  if (restyled) drop_direct_layout(ppr);
  if (key_set(spec, "align")) remove_first(ppr, W_JC);
  const Element ind = hanging_form || first_form || force_no_indent ? fresh_indent(ppr) : Element{};

  if (key_set(spec, "align")) {
    Element jc = add_ordered(ppr, W_JC);
    jc.reserve_attrs(1);
    jc.set(W_VAL, _align(spec.at("align")));
  }

  if (hanging_form) {
    if (key_present(spec, "hanging_cm")) {
      const std::string tw = int_text(num::round_half_even(_num(spec.at("hanging_cm")) * TWIPS_PER_CM_HANGING));
      ind.set(W_LEFT, tw).set(W_HANGING, tw);
    }
    if (key_present(spec, "hanging_chars")) {
      // The twips of the characters, which Word shows over those of a length.
      const double chars = _num(spec.at("hanging_chars"));
      const std::string ch = int_text(num::round_half_even(chars * HUNDREDTHS_PER_CHAR));
      const std::string tw = int_text(num::round_half_even(chars * static_cast<double>(one_char)));
      ind.set(W_LEFT_CHARS, ch).set(W_HANGING_CHARS, ch).set(W_LEFT, tw).set(W_HANGING, tw);
    }
  } else if (first_form) {
    const double chars = _num(spec.at("indent_chars"));
    ind.set(W_FIRST_LINE_CHARS, int_text(detail::whole(chars * HUNDREDTHS_PER_CHAR)))
        .set(W_FIRST_LINE, int_text(detail::whole(chars * static_cast<double>(one_char))));
  } else if (force_no_indent) {
    // No indent is written as a zero one: without a w:ind the paragraph would take the
    // indent of its style (a Normal indented by two characters).
    ind.set(W_FIRST_LINE_CHARS, "0").set(W_FIRST_LINE, "0");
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

namespace headings_fix {

namespace {

// Whether the paragraph breaks the page before itself: its own w:pageBreakBefore, else
// the nearest style of its chain that states one.
bool breaks_page_before(Element p, const StylesMap& styles) {
  return docx::para_toggle(p, styles, W_PAGE_BREAK_BEFORE).value_or(false);
}

// Whether Word spaces the paragraph automatically before (or after) itself: its own
// spacing's word on it, else that of the nearest style of its chain that states one.
bool auto_spaced(Element p, const StylesMap& styles, bool before) {
  const std::string& name = auto_spacing_attr(before);
  if (const Element own = p.child(W_PPR).child(W_SPACING); own.has_attr(name)) return docx::on_off_attr(own, name);
  const std::optional<std::string_view> sid = docx::own_style_id(p);
  for (const StyleRecord* st : styles.chain(sid ? *sid : styles.base_paragraph_style()))
    if (const Element sp = st->el.child(W_PPR).child(W_SPACING); sp.has_attr(name)) return docx::on_off_attr(sp, name);
  return false;
}

// The paragraph's own spacing made to show Word's automatic spacing on each side as it
// did (`before_was`, `after_was`) where its new style shows otherwise: a heading style
// spaced the way a web page is would set 14 pt above and below a line that had none.
void pin_auto_spacing(Element p, bool before_was, bool after_was, const StylesMap& styles_now) {
  for (const auto& [before, was] : {std::pair{true, before_was}, {false, after_was}}) {
    if (auto_spaced(p, styles_now, before) == was) continue;
    Element ppr = p.ensure(W_PPR);
    Element sp = ppr.child(W_SPACING);
    if (!sp) sp = add_ordered(ppr, W_SPACING);
    sp.set(auto_spacing_attr(before), was ? "1" : "0");
  }
}

bool differs(const PropDict& a, const PropDict& b, std::initializer_list<std::string_view> keys) {
  for (std::string_view k : keys)
    if (prop(a, k) != prop(b, k)) return true;
  return false;
}

// The paragraph's own first line (and the left indent a hanging one states with it) made
// to show `was` where it now shows `now`.
void pin_first_line(Element ppr, const PropDict& was, const PropDict& now) {
  if (!differs(was, now, {"firstLineChars", "firstLine", "hangingChars", "hanging", "leftChars", "left"})) return;
  Element ind = fresh_indent(ppr);
  if (!prop(was, "hangingChars").empty() || !prop(was, "hanging").empty()) {
    for (const auto& [key, name] : {std::pair{"left", &W_LEFT}, {"hanging", &W_HANGING}, {"leftChars", &W_LEFT_CHARS},
                                    {"hangingChars", &W_HANGING_CHARS}})
      if (const std::string_view v = prop(was, key); !v.empty()) ind.set(*name, v);
  } else {
    const std::string_view chars = prop(was, "firstLineChars"), twips = prop(was, "firstLine");
    ind.set(W_FIRST_LINE_CHARS, chars.empty() ? "0" : chars).set(W_FIRST_LINE, twips.empty() ? "0" : twips);
  }
}

// The paragraph's own properties made to show `was` where its style now shows `now`.
void pin_paragraph(Element p, const PropDict& was, const PropDict& now) {
  Element ppr = p.ensure(W_PPR);
  if (prop(was, "jc") != prop(now, "jc")) {
    const std::string_view jc = prop(was, "jc");
    ppr.ensure(W_JC).set(W_VAL, jc.empty() ? "left" : jc);
  }
  pin_first_line(ppr, was, now);
  if (differs(was, now, {"before", "after", "line", "lineRule", "beforeLines", "afterLines"})) {
    remove_first(ppr, W_SPACING);
    Element sp = add_ordered(ppr, W_SPACING);
    const std::string_view line = prop(was, "line"), rule = prop(was, "lineRule");
    sp.set(W_BEFORE, prop(was, "before").empty() ? "0" : prop(was, "before"))
        .set(W_AFTER, prop(was, "after").empty() ? "0" : prop(was, "after"))
        .set(W_LINE, line.empty() ? int_text(AUTO_LINE_SINGLE) : line)
        .set(W_LINE_RULE, rule.empty() ? "auto" : rule);
    for (const auto& [key, name] : {std::pair{"beforeLines", &W_BEFORE_LINES}, {"afterLines", &W_AFTER_LINES}})
      if (const std::string_view v = prop(was, key); !v.empty()) sp.set(*name, v);
  }
}

// The paragraph's own left indent made to show the one it showed (`was`, in hundredths of
// a character; `was_twips`) where its new style shows another: a heading style's left
// indent would move the whole paragraph in, its first line with it.
void pin_left(Element p, double was, std::optional<long long> was_twips, const StylesMap& styles_now) {
  if (std::fabs(docx::shown_left_hundredths(detail::ParaReading(p, styles_now)) - was) < 1) return;
  Element ppr = p.ensure(W_PPR);
  Element ind = ppr.child(W_IND);
  if (!ind) ind = add_ordered(ppr, W_IND);
  ind.set(W_LEFT_CHARS, int_text(std::llround(was))).set(W_LEFT, int_text(was_twips.value_or(0)));
}

// The run's own properties made to show `was` where its paragraph's new style shows `now`.
void pin_run(Element run, const PropDict& was, const PropDict& now) {
  Element rpr = run.child(W_RPR);
  const auto own = [&]() { return rpr ? rpr : (rpr = run.insert(0, W_RPR)); };
  for (const auto& [key, name] : {std::pair{"eastAsia", &W_EASTASIA}, {"ascii", &W_ASCII}, {"hAnsi", &W_HANSI}}) {
    const std::string_view v = prop(was, key);
    if (v != prop(now, key) && !v.empty()) {
      Element fonts = own().child(W_RFONTS);
      if (!fonts) {
        fonts = own().append(W_RFONTS);
        _insert_rpr_child(own(), fonts);
      }
      fonts.set(*name, v);
    }
  }
  if (const std::string_view sz = prop(was, "sz"); sz != prop(now, "sz") && !sz.empty()) {
    for (const std::string* name : {&W_SZ, &W_SZCS}) {
      remove_first(own(), *name);
      Element e = own().append(*name);
      e.set(W_VAL, sz);
      _insert_rpr_child(own(), e);
    }
  }
  const std::optional<bool> bold = prop_bold(was), bold_now = prop_bold(now);
  if (bold.value_or(false) != bold_now.value_or(false)) {
    remove_first(own(), W_B);
    Element b = own().append(W_B);
    if (!bold.value_or(false)) b.set(W_VAL, "0");
    _insert_rpr_child(own(), b);
  }
}

// The nearest `name` child of the run properties of the style chain from `sid`, else that
// of the document defaults' run properties; empty when none states it.
Element chain_rpr_child(const StylesMap& styles, std::string_view sid, std::string_view name) {
  for (const StyleRecord* st : styles.chain(sid))
    if (Element e = st->el.child(W_RPR).child(name)) return e;
  for (const auto& [id, rec] : styles.items())
    if (rec.el) return rec.el.parent().child(W_DOCDEFAULTS).child(W_RPRDEFAULT).child(W_RPR).child(name);
  return Element();
}

// The font slots of w:rFonts with their theme attributes.
struct FontSlot {
  const char* key;  // the PropDict key of the slot's font
  const std::string* name;
  std::string theme;
};
const std::vector<FontSlot>& font_slots() {
  static const std::vector<FontSlot> SLOTS = {
      {"eastAsia", &W_EASTASIA, WR + "eastAsiaTheme"}, {"ascii", &W_ASCII, WR + "asciiTheme"}, {"hAnsi", &W_HANSI, WR + "hAnsiTheme"}};
  return SLOTS;
}

// Whether the nearest level of the chain from `sid` that names the slot's font names it
// through the theme: the run shows the theme's font, whatever the dict of names says.
bool slot_from_theme(const StylesMap& styles, std::string_view sid, const FontSlot& slot) {
  for (const StyleRecord* st : styles.chain(sid)) {
    const Element fonts = st->el.child(W_RPR).child(W_RFONTS);
    if (fonts.has_attr(slot.theme)) return true;
    if (fonts.has_attr(*slot.name)) return false;
  }
  return false;
}

// Whether two elements state the same: equal attributes, in any order (both empty is the
// same, one empty is not). A style placed in place of the thesis's is another element
// that may well say the same colour.
bool same_attributes(Element a, Element b) {
  if (!a || !b) return !a && !b;
  std::size_t in_a = 0, in_b = 0;
  for (const auto& attr : a.attrs()) {
    ++in_a;
    if (b.attr_opt(attr.name) != attr.value) return false;
  }
  for ([[maybe_unused]] const auto& attr : b.attrs()) ++in_b;
  return in_a == in_b;
}

// What the run's new paragraph style brings that the look kept by pin_run does not cover:
// its colour, and fonts it names through the theme (a stock "heading 1" is accent blue in
// the theme's heading font). The run states the colour and fonts it showed before, unless
// it states them itself.
void pin_style_extras(Element run, const PropDict& was, const StylesMap& styles, const StylesMap& styles_now,
                      std::string_view old_sid, std::string_view new_sid) {
  static const std::string W_COLOR = WR + "color";
  Element rpr = run.child(W_RPR);
  if (rpr.child(W_RSTYLE)) return;  // its character style decides what it shows
  const auto own = [&]() { return rpr ? rpr : (rpr = run.insert(0, W_RPR)); };
  const Element color_now = chain_rpr_child(styles_now, new_sid, W_COLOR);
  const Element color_was = chain_rpr_child(styles, old_sid, W_COLOR);
  if (color_now && !same_attributes(color_now, color_was) && !rpr.child(W_COLOR)) {
    Element c = own().append(W_COLOR);
    if (color_was)
      for (const auto& a : color_was.attrs()) c.set(a.name, a.value);
    else
      c.set(W_VAL, "auto");
    _insert_rpr_child(own(), c);
  }
  for (const FontSlot& slot : font_slots()) {
    const std::string_view font = prop(was, slot.key);
    if (font.empty() || !slot_from_theme(styles_now, new_sid, slot) || slot_from_theme(styles, old_sid, slot)) continue;
    Element fonts = own().child(W_RFONTS);
    if (fonts.has_attr(*slot.name) || fonts.has_attr(slot.theme)) continue;
    if (!fonts) {
      fonts = own().append(W_RFONTS);
      _insert_rpr_child(own(), fonts);
    }
    fonts.set(*slot.name, font);
  }
}

}  // namespace

void _set_style_keeping_look(Element p, std::string_view style_val, const StylesMap& styles, KeptLook kept,
                             const StylesMap* styles_after) {
  const StylesMap& styles_now = styles_after ? *styles_after : styles;
  // Every run keeps its look, blanks included: typed spaces show their width.
  std::vector<Element> runs;
  for (Element r : p.iter(W_R))
    if (r != p && !r.child(W_COMMENT_REFERENCE)) runs.push_back(r);
  const detail::ParaReading reading_was(p, styles);
  const detail::EffectiveFormat& was = reading_was.format();
  std::vector<PropDict> run_was;
  for (Element r : runs) run_was.push_back(was.run(r));
  const bool page_break = breaks_page_before(p, styles);
  const bool auto_before = auto_spaced(p, styles, true), auto_after = auto_spaced(p, styles, false);
  const double left_was = docx::shown_left_hundredths(reading_was);
  const std::optional<long long> left_was_twips = docx::shown_left_twips(reading_was);
  const std::optional<std::string_view> cur = _cur_style_id(p);
  const std::string old_sid(cur ? *cur : styles.base_paragraph_style());
  _set_style(p, style_val);
  if (kept == KeptLook::Runs) drop_direct_layout(p.ensure(W_PPR));
  const detail::EffectiveFormat now(p, styles_now);
  if (kept == KeptLook::All) {
    pin_paragraph(p, was.ppr(), now.ppr());
    pin_left(p, left_was, left_was_twips, styles_now);
    pin_auto_spacing(p, auto_before, auto_after, styles_now);
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    pin_run(runs[i], run_was[i], now.run(runs[i]));
    pin_style_extras(runs[i], run_was[i], styles, styles_now, old_sid, style_val);
  }
  if (breaks_page_before(p, styles_now) != page_break) {
    Element ppr = p.ensure(W_PPR);
    remove_first(ppr, W_PAGE_BREAK_BEFORE);
    Element pb = add_ordered(ppr, W_PAGE_BREAK_BEFORE);
    if (!page_break) pb.set(W_VAL, "0");
  }
}

ShownIndent::ShownIndent(Element p, const StylesMap& styles) {
  const detail::ParaReading reading(p, styles);
  ppr_ = reading.format().ppr();
  left_ = docx::shown_left_hundredths(reading);
  left_twips_ = docx::shown_left_twips(reading);
}

void ShownIndent::restore(Element p, const StylesMap& styles) const {
  pin_first_line(p.ensure(W_PPR), ppr_, detail::EffectiveFormat(p, styles).ppr());
  pin_left(p, left_, left_twips_, styles);
}

void _write_faults(const detail::ParaReading& before, const std::vector<docx::FormatFault>& faults,
                   const level_spec& spec) {
  if (faults.empty()) return;
  const auto failed = [&](docx::FormatProp prop) {
    return std::any_of(faults.begin(), faults.end(), [&](const docx::FormatFault& f) { return f.prop == prop; });
  };
  using docx::FormatProp;
  const bool resized = failed(FormatProp::Size) && !failed(FormatProp::Indent) && !failed(FormatProp::NoIndent) &&
                       !failed(FormatProp::Hanging);
  const std::optional<double> kept_chars = resized ? docx::first_line_in_twips(before) : std::nullopt;
  if (failed(FormatProp::Size)) _keep_off_char_grid(before, detail::whole(_num(spec.at("sz"))));
  const level_spec part = docx::faulty_part(spec, faults);
  const Element p = before.para();
  _format_runs(p, part);
  _set_para_format(p, part, std::nullopt, docx::char_twips(before));
  // A first-line indent is the whole of the indent the record asks: a left indent the
  // style chain still gives the paragraph would push its first line in by both.
  if (failed(FormatProp::Indent) && docx::shown_left_hundredths(detail::ParaReading(p, before.styles())) != 0)
    p.ensure(W_PPR).ensure(W_IND).set(W_LEFT_CHARS, "0").set(W_LEFT, "0");
  // A heading whose indent puts it off its place stands at the margin, or on the centre
  // of its line, once the sides its style chain or numbering still give it are zero too.
  if (failed(FormatProp::NoIndent) && (js::truthy(part.value(docx::CENTRED_KEY, Json())) ||
                                       js::truthy(part.value(docx::HEADING_POSITION_KEY, Json())))) {
    Element ind = p.ensure(W_PPR).ensure(W_IND);
    ind.set(W_LEFT_CHARS, "0").set(W_LEFT, "0");
    if (js::truthy(part.value(docx::CENTRED_KEY, Json()))) ind.set(W_RIGHT_CHARS, "0").set(W_RIGHT, "0");
  }
  if (!kept_chars) return;
  const long long hundredths = std::llround(*kept_chars);
  const long long half_points = detail::whole(_num(spec.at("sz")));
  Element ppr = p.ensure(W_PPR);
  Element ind = ppr.child(W_IND);
  if (!ind) ind = add_ordered(ppr, W_IND);
  // One character of the new size is sz/2 points, 10 twips per half-point.
  ind.set(W_FIRST_LINE_CHARS, int_text(hundredths))
      .set(W_FIRST_LINE, int_text(hundredths * half_points * 10 / HUNDREDTHS_PER_CHAR));
}

}  // namespace headings_fix
