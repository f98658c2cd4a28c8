// shown_format.cpp: how a paragraph shows each property a requirement names: the fonts
// and sizes its runs' text carries, its indents in characters of its text's size, its
// spacing and the height of its lines, each read as Word lays the paragraph out.
#include "core/doc/judgement/conformance_detail.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <utility>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/reading/zones.h"
#include "core/doc/records/numbering.h"
#include "core/doc/records/units.h"

namespace docx::conformance_detail {

// A missing value and an unreadable one both give nullopt; a caller that must tell them apart has
// to look at the text itself, as off_by_more does.
std::optional<long long> int_prop(const PropDict& d, std::string_view key) {
  const std::string_view v = prop(d, key);
  if (v.empty()) return std::nullopt;
  return num::parse_int(v);
}

std::string latin_font(const PropDict& rpr) {
  const std::string_view ascii = prop(rpr, "ascii");
  return std::string(!ascii.empty() ? ascii : prop(rpr, "hAnsi"));
}

std::string shown_latin_font(Element run, Element p, const StylesMap& styles) {
  const std::optional<std::string_view> sid = own_style_id(p);
  return effective_latin_fonts(run.child(W_RPR), sid ? std::optional<std::string>(*sid) : std::nullopt, styles).shown();
}

// A missing value counts as `dflt`, while one that is written but unreadable is always off. The
// tolerance is inclusive: with 240 wanted and 20 allowed, 260 passes and 261 does not.
bool off_by_more(const PropDict& d, std::string_view key, long long want, long long tol, long long dflt) {
  const std::string_view text = prop(d, key);
  const std::optional<long long> v = text.empty() ? std::optional<long long>(dflt) : num::parse_int(text);
  // The difference is taken in floating point because subtracting two extreme integers from a
  // document could overflow.
  return !v || std::fabs(static_cast<long double>(*v) - static_cast<long double>(want)) > tol;
}

long long points_twips(const level_spec& spec, const char* key) {
  // The fraction of a point is cut before the conversion, so 7.8 pt becomes 7 pt, which is 140
  // twips. `spec` must hold `key`; spacing_off makes sure of that through asks_number.
  return whole(std::trunc(_num(spec.at(key))) * TWIPS_PER_PT);
}

// A paragraph that states no line height shows single automatic spacing. nullopt is kept for a
// height that is written but unreadable, which line_text reports as unknown.
std::optional<LineSpacing> shown_line(const PropDict& ppr) {
  const std::string_view text = prop(ppr, "line");
  const std::optional<long long> line = text.empty() ? std::optional<long long>(AUTO_LINE_SINGLE) : num::parse_int(text);
  if (!line) return std::nullopt;
  std::string rule(prop(ppr, "lineRule"));
  if (rule.empty()) rule = "auto";
  return LineSpacing{rule, *line};
}

std::string line_text(const std::optional<LineSpacing>& l) {
  if (!l) return "行距不明";
  if (l->rule == "auto") {
    if (l->line == AUTO_LINE_SINGLE) return "单倍行距";
    // Under the "auto" rule the value counts parts of a single line, so 360 reads as 1.5 lines.
    // Under the other rules it is twips, so 400 reads as 20 points.
    return num::format_g(static_cast<double>(l->line) / AUTO_LINE_SINGLE) + "倍行距";
  }
  const std::string pt = num::format_g(static_cast<double>(l->line) / TWIPS_PER_PT) + "磅";
  return (l->rule == "exact" ? "固定值" : "最小值") + pt;
}

std::string shown_alignment(const PropDict& ppr) {
  const std::string_view jc = prop(ppr, "jc");
  if (jc.empty() || jc == "start") return "left";
  if (jc == "end") return "right";
  // Other values, such as "center" or "both", pass through as written; a missing one has become
  // "left" above.
  return std::string(jc);
}

bool nonzero(const PropDict& d, std::string_view key) {
  const std::string_view v = prop(d, key);
  if (v.empty()) return false;
  const std::optional<long long> n = num::parse_int(v);
  // An unreadable value counts as nonzero: something is stated, even if its amount cannot be told.
  return !n || *n != 0;
}

bool has_first_line_indent(const PropDict& ppr) {
  return nonzero(ppr, "firstLineChars") || nonzero(ppr, "firstLine") || nonzero(ppr, "hangingChars") ||
         nonzero(ppr, "hanging");
}

// In hundredths of a character. A nonzero character count wins over twips, but a zero count does
// not hide them. With no twips, a written zero gives 0 and silence gives nullopt, so "no indent"
// and "not stated" stay distinct.
std::optional<double> first_line_hundredths(const PropDict& ppr, const PropDict& first_run) {
  const std::optional<long long> chars = int_prop(ppr, "firstLineChars");
  if (chars && *chars != 0) return static_cast<double>(*chars);
  const std::optional<long long> twips = int_prop(ppr, "firstLine");
  if (!twips) return chars ? std::optional<double>(0.0) : std::nullopt;
  const std::optional<long long> half_points = int_prop(first_run, "sz");
  // Twips become characters only through the size of the text. Without a usable size the indent is
  // unknown, not zero.
  if (!half_points || *half_points <= 0) return std::nullopt;
  return twips_in_chars(*twips, half_points) * HUNDREDTHS_PER_CHAR;
}

// Hanging twips give way to a nonzero first-line character count: firstLineChars 200 beside
// hanging 420 is a first-line indent. A nonzero hangingChars wins over both.
bool hangs(const PropDict& ppr) {
  return nonzero(ppr, "hangingChars") || (!nonzero(ppr, "firstLineChars") && nonzero(ppr, "hanging"));
}

// nullopt means that this layer states no indent, and side_hundredths then asks the next one. A
// character count of zero without twips counts as not stated.
std::optional<double> indent_hundredths(std::string_view chars, std::string_view twips, const PropDict& first_run) {
  if (const std::optional<long long> n = num::parse_int(chars); n && *n != 0) return static_cast<double>(*n);
  const std::optional<long long> t = num::parse_int(twips);
  if (!t) return std::nullopt;
  const std::optional<long long> half_points = int_prop(first_run, "sz");
  // Twips are stated but cannot be measured without a text size. The 0 ends the caller's search
  // here, so no lower layer's indent is taken instead.
  if (!half_points || *half_points <= 0) return 0.0;
  return twips_in_chars(*t, half_points) * HUNDREDTHS_PER_CHAR;
}

std::optional<long long> hundredths_in_twips(double hundredths, const PropDict& first_run) {
  const std::optional<long long> half_points = int_prop(first_run, "sz");
  if (!half_points || *half_points <= 0) return std::nullopt;
  // One character is as wide as the font size, and a half-point is 10 twips. At sz 24 a character
  // is 240 twips, so 200 hundredths give 480.
  return num::round_half_even(hundredths * static_cast<double>(*half_points * 10) / HUNDREDTHS_PER_CHAR);
}

double hanging_hundredths(const PropDict& ppr, const PropDict& first_run) {
  return indent_hundredths(prop(ppr, "hangingChars"), prop(ppr, "hanging"), first_run).value_or(0);
}

// Takes the first layer that states this side: the paragraph itself, then its numbering (left side
// only), then the styles of its chain, and 0 when none does. Each layer is read whole, so
// characters in a style never override twips on the paragraph.
double side_hundredths(const ParaReading& para, const PropDict& first_run, bool left_side) {
  static const std::string W_LEFT = WR + "left", W_START = WR + "start", W_LEFT_CHARS = WR + "leftChars",
                           W_START_CHARS = WR + "startChars", W_RIGHT = WR + "right", W_END = WR + "end",
                           W_RIGHT_CHARS = WR + "rightChars", W_END_CHARS = WR + "endChars";
  const std::string& twips_name = left_side ? W_LEFT : W_RIGHT;
  const std::string& bidi_name = left_side ? W_START : W_END;
  const std::string& chars_name = left_side ? W_LEFT_CHARS : W_RIGHT_CHARS;
  const std::string& bidi_chars = left_side ? W_START_CHARS : W_END_CHARS;
  const auto from = [&](Element ind) {
    // The left/right names come before start/end. Presence decides, not content, so an empty
    // "leftChars" still hides "startChars".
    const std::string_view chars = ind.has_attr(chars_name) ? ind.attr(chars_name) : ind.attr(bidi_chars);
    return indent_hundredths(chars, ind.has_attr(twips_name) ? ind.attr(twips_name) : ind.attr(bidi_name), first_run);
  };
  if (const std::optional<double> own = from(para.para().child(W_PPR).child(W_IND))) return *own;
  const std::optional<std::string_view> sid = own_style_id(para.para());
  if (left_side) {
    const PropDict numbered = shown_numbering_indent(para.para(), sid, para.styles());
    if (const std::optional<double> v = indent_hundredths(prop(numbered, "leftChars"), prop(numbered, "left"), first_run))
      return *v;
  }
  // A paragraph that names no style is read through the base paragraph style.
  for (const StyleRecord* st : para.styles().chain(sid ? *sid : para.styles().base_paragraph_style()))
    if (const std::optional<double> v = from(st->el.child(W_PPR).child(W_IND))) return *v;
  return 0;
}

double left_hundredths(const ParaReading& para, const PropDict& first_run) { return side_hundredths(para, first_run, true); }

// How far the middle of the first line lies right of the middle of the text area, in hundredths of
// a character. A first-line indent of 200 with no side indents gives 100, one character off; a
// left indent of 200 with 200 hanging gives 0.
double off_centre_hundredths(const ParaReading& para, const PropDict& ppr, const PropDict& first_run) {
  const double first = hangs(ppr) ? -hanging_hundredths(ppr, first_run) : first_line_hundredths(ppr, first_run).value_or(0);
  return (side_hundredths(para, first_run, true) + first - side_hundredths(para, first_run, false)) / 2;
}

// True when a tab comes before any visible text of the paragraph. White space before the tab does
// not count as text, and runs of nested paragraphs are passed over.
bool opens_with_tab(Element p) {
  for (Element r : p.iter(W_R)) {
    if (r == p || owning_paragraph(r) != p) continue;
    for (Element k : r.kids()) {
      if (k.is(W_TAB)) return true;
      if (k.is(W_T) && has_visible_char(k.text())) return false;
    }
  }
  return false;
}

std::string indent_text(double left_chars, double special, bool hanging, std::string_view unit) {
  // Rounding comes before the tests against zero, so a remainder such as 0.004 left by the
  // conversion from twips is not reported as an indent.
  const auto hundredth = [](double v) { return std::round(v * 100) / 100; };
  left_chars = hundredth(left_chars);
  special = hundredth(special);
  std::string out;
  if (left_chars != 0) out = "左缩进" + num::format_g(left_chars) + "字符";
  if (special != 0)
    out += (out.empty() ? "" : "，") + std::string(hanging ? "悬挂缩进" : "首行缩进") + num::format_g(special) +
           std::string(unit);
  return out.empty() ? "无缩进" : out;
}

std::string shown_indent_text(const ParaReading& para, const PropDict& ppr, const PropDict& first_run, bool in_cm) {
  const double left = left_hundredths(para, first_run);
  const bool hanging = hangs(ppr);
  const double special = hanging ? hanging_hundredths(ppr, first_run) : first_line_hundredths(ppr, first_run).value_or(0);
  // The left indent of a hanging paragraph is where its later lines begin. Less the hanging part
  // it is where the first line begins: 200 left with 200 hanging is worded as hanging 2 characters
  // with no left indent.
  const double start = hanging ? left - special : left;
  // Centimetres are used for a hanging indent only; a first-line indent stays in characters even
  // when `in_cm` is set.
  if (!in_cm || !hanging) return indent_text(start / HUNDREDTHS_PER_CHAR, special / HUNDREDTHS_PER_CHAR, hanging);
  // The hanging indent in the length its twips give, through its characters where it
  // states them (Word shows those over any twips beneath).
  std::optional<long long> twips = nonzero(ppr, "hangingChars") ? std::nullopt : int_prop(ppr, "hanging");
  if (!twips) twips = hundredths_in_twips(special, first_run);
  return indent_text(start / HUNDREDTHS_PER_CHAR,
                     static_cast<double>(twips.value_or(0)) / static_cast<double>(TWIPS_PER_CM_HANGING), hanging, "厘米");
}

// Unlike has_cjk_char in runs.cpp, this leaves out punctuation and full-width forms, and takes in
// the compatibility ideographs and the supplementary planes.
bool is_ideograph(char32_t cp) {
  return (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0x20000 && cp <= 0x3FFFF);
}

bool is_latin_letter(char32_t cp) {
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
  // Accented letters up to U+024F count, except U+00D7 and U+00F7, the multiplication and division
  // signs that lie among them.
  return cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7;
}

// Digits count as `latin` but not as `letters`, and punctuation only as `visible`. "图1 AB，" gives
// 5 visible, 1 ideograph, 3 latin and 2 letters.
CharCounts own_char_counts(Element r) {
  CharCounts n;
  any_own_text(r, [&](std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
      const char32_t cp = uni::next_cp(text, pos);
      if (uni::is_space(cp)) continue;
      ++n.visible;
      if (is_ideograph(cp)) ++n.ideographs;
      else if (is_latin_letter(cp)) ++n.latin, ++n.letters;
      else if (cp >= '0' && cp <= '9') ++n.latin;
    }
    // Returning false keeps any_own_text going through the rest of the run's text; true would end
    // the count early.
    return false;
  });
  return n;
}

bool is_inline_formula_run(Element r, const StylesMap& styles) {
  const auto formula_name = [](std::string_view name) {
    const std::string n = uni::lower(name);
    for (const char* part : {"公式", "equation", "formula", "math"})
      if (n.find(part) != std::string::npos) return true;
    return false;
  };
  const std::optional<std::string> rs = r.child(W_RPR).child(W_RSTYLE).attr_opt(W_VAL);
  if (!rs) return false;
  if (formula_name(*rs)) return true;
  // A style's id can be an arbitrary short code, so the names along its chain are searched too. A
  // style based on a formula style therefore counts as one.
  for (const StyleRecord* st : styles.chain(*rs))
    if (st->name && formula_name(*st->name)) return true;
  return false;
}

// False for a missing key, a null and a value that does not read as a number, so callers may go on
// to use the number without further tests.
bool asks_number(const level_spec& spec, std::string_view key) {
  const Json* v = js::find_member(spec, key);
  return v && !v->is_null() && read_num(*v).has_value();
}

bool line_asked(const level_spec& spec) { return key_set(spec, "line_rule") || key_set(spec, "line_val"); }

bool spacing_off(const PropDict& ppr, const level_spec& spec, bool before, std::optional<long long> grid_pitch_twips) {
  const char* lines_key = before ? "before_lines" : "after_lines";
  const char* pt_key = before ? "before_pt" : "after_pt";
  if (asks_number(spec, lines_key))
    return off_by_more(ppr, before ? "beforeLines" : "afterLines", _lines_hundredths(spec, lines_key), 5, 0);
  if (!asks_number(spec, pt_key)) return false;
  const std::optional<ParaSpacing> got = spacing_of(ppr, before);
  constexpr long long TOLERANCE_TWIPS = 20;
  const long long want = points_twips(spec, pt_key);
  if (got && got->in_lines) {
    // 0.5 行 shows 6 pt, or 7.8 pt on the usual grid, never the 24 asked.
    constexpr long long LINE_TWIPS = 240, USUAL_GRID_TWIPS = 312;
    // How tall a line's worth of spacing appears depends on the grid, so the asked points may
    // match any of four readings. An amount of 50 gives 120 twips on a plain line and 156 on the
    // usual grid; then come the document's own pitch and the twips written beside it.
    const long long shown[] = {got->amount * LINE_TWIPS / HUNDREDTHS_PER_LINE,
                               got->amount * USUAL_GRID_TWIPS / HUNDREDTHS_PER_LINE,
                               got->amount * grid_pitch_twips.value_or(LINE_TWIPS) / HUNDREDTHS_PER_LINE,
                               int_prop(ppr, before ? "before" : "after").value_or(-1)};
    return std::none_of(std::begin(shown), std::end(shown),
                        [&](long long twips) { return twips >= 0 && std::llabs(twips - want) <= TOLERANCE_TWIPS; });
  }
  return off_by_more(ppr, before ? "before" : "after", want, TOLERANCE_TWIPS, 0);
}

std::string spacing_text(const PropDict& ppr, bool before) {
  const std::optional<ParaSpacing> got = spacing_of(ppr, before);
  const std::string side = before ? "段前" : "段后";
  const std::string_view written = prop(ppr, before ? "before" : "after");
  // A value that is written but unreadable is reported as unknown, to keep it apart from a missing
  // one, which shows as 0 points.
  if (!got && !written.empty() && !num::parse_int(written)) return side + "不明";
  if (!got) return side + "0磅";
  if (got->in_lines) return side + num::format_g(static_cast<double>(got->amount) / HUNDREDTHS_PER_LINE) + "行";
  return side + num::format_g(static_cast<double>(got->amount) / TWIPS_PER_PT) + "磅";
}

bool forbids_indent(const level_spec& spec) {
  // `value` may be called only on an object; on other JSON kinds it throws. Its null default makes
  // a missing key fail both tests.
  if (!spec.is_object()) return false;
  if (spec.value("indent_type", Json()) == "none") return true;
  const Json ic = spec.value("indent_chars", Json());
  return ic.is_number() && ic.get<double>() == 0.0;
}

std::string size_text(std::optional<long long> half_points) {
  if (!half_points) return "未设置";
  return num::format_g(static_cast<double>(*half_points) / 2) + "pt";
}

// "Exact" and "at least" of the same height look alike as long as the text fits the line, since
// neither then clips nor stretches it. Any other pair of rules, or different heights, returns
// false.
bool fixed_lines_alike(const LineSpacing& want, const std::optional<LineSpacing>& shown, const PropDict& first_run,
                       bool one_line) {
  if (!shown || shown->line != want.line) return false;
  const bool fixed_pair = (want.rule == "exact" && shown->rule == "atLeast") || (want.rule == "atLeast" && shown->rule == "exact");
  const std::optional<long long> half_points = int_prop(first_run, "sz");
  if (!fixed_pair || !half_points || *half_points <= 0) return false;
  // The height must reach 1.5 times the font size: at sz 24 that is 360 twips, so 400 passes and
  // 300 does not. A paragraph of one line needs only more than the font's single line height.
  return want.line * 2 >= *half_points * 10 * 3 || (one_line && want.line > single_line_twips(*half_points));
}

// The document grid of the body's section.
static Element body_grid(const ParaReading& para) {
  // body_section starts from the root of the tree, hence the climb. The same grid then serves
  // every paragraph of that tree, whichever section it stands in.
  Element root = para.para();
  while (root.parent()) root = root.parent();
  return body_section(root).child(W_DOC_GRID);
}

std::optional<long long> grid_line_pitch(const ParaReading& para) {
  static const std::string W_LINE_PITCH = WR + "linePitch";
  const std::optional<long long> pitch = num::parse_int(body_grid(para).attr(W_LINE_PITCH));
  // A pitch of zero or less is dropped here; grid_lines_usual divides by the result.
  if (!pitch || *pitch <= 0) return std::nullopt;
  return pitch;
}

std::optional<long long> snapped_line_pitch(const ParaReading& para) {
  // Snapping is on unless the paragraph or its styles turn it off. A grid without one of the three
  // types below does not move lines, even if it has a pitch.
  if (!para_toggle(para.para(), para.styles(), W_SNAP_TO_GRID).value_or(true)) return std::nullopt;
  const std::string_view type = body_grid(para).attr(W_TYPE);
  if (type != "lines" && type != "linesAndChars" && type != "snapToChars") return std::nullopt;
  return grid_line_pitch(para);
}

// Whether the grid alone spreads automatic lines to at least 1.25 times the text's own line
// height. Spacing above 1.5 lines (360) and fixed rules are not considered.
bool grid_lines_usual(const ParaReading& para, const std::optional<LineSpacing>& shown, const PropDict& first_run) {
  if (!shown || shown->rule != "auto" || shown->line <= 0 || shown->line > 360) return false;
  const std::optional<long long> half_points = int_prop(first_run, "sz");
  if (!half_points || *half_points <= 0) return false;
  const std::optional<long long> pitch = snapped_line_pitch(para);
  if (!pitch) return false;
  const long long text_line = single_line_twips(*half_points);
  // A line takes whole grid steps, and one that exactly fills a step moves on to the next. Text
  // 300 high on a pitch of 312 takes 312: at single spacing that is 1.04 times its height and
  // fails, at 1.5 lines it is 1.56 and passes.
  const long long single = (text_line / *pitch + 1) * *pitch;
  return single * shown->line * 100 >= text_line * 125 * AUTO_LINE_SINGLE;
}

bool words_held_together(const ParaReading& para) {
  constexpr std::size_t FEW = 3;  // a name or a number held by a no-break space or two
  std::size_t spaces = 0, held = 0;
  for (const char32_t cp : uni::decode(own_text(para.para()))) {
    if (cp == U' ') ++spaces;
    else if (cp == U'\u00A0') ++held;
  }
  // No-break spaces must number at least three and a third of the ordinary ones: 3 pass beside 9
  // ordinary spaces but not beside 10.
  return held >= FEW && held * 3 >= spaces;
}

bool lines_set_by_formulas(const ParaReading& para, const std::optional<LineSpacing>& shown) {
  constexpr std::size_t CHARS_PER_LINE = 40;  // a line of 小四 on a page of A4
  if (!shown || shown->rule != "auto" || shown->line > AUTO_LINE_SINGLE) return false;
  std::size_t formulas = 0;
  // Objects in a paragraph nested in this one, as in a text box, belong to that paragraph and are
  // not counted.
  para.para().walk(W_OBJECT, [&](Element e) { formulas += owning_paragraph(e) == para.para() ? 1 : 0; });
  // Without this exit a paragraph with neither formulas nor text would pass the last test as 0 >=
  // 0.
  if (formulas == 0) return false;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < para.runs().size(); ++i) chars += own_char_counts(para.runs()[i]).visible;
  // One formula per 40 visible characters is enough, so roughly each line holds one: two formulas
  // cover up to 80 characters.
  return formulas * CHARS_PER_LINE >= chars;
}

}  // namespace docx::conformance_detail
