// needs_fix.cpp: whether a paragraph must be rewritten to its requirement record. The
// fixer changes only what is wrong, so a paragraph is judged as its reader sees it: its
// own formatting over its style's chain over the document defaults. A body paragraph
// whose Normal style gives it the required font and indent, or a heading whose style
// gives it the required size, is right and is left alone. The writers write what the
// record asks as direct formatting, which wins over every style, so a paragraph they
// have brought to a record passes on the next fix.
#include "core/headings_fix/para_format.h"

#include <cmath>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/docxutils/keywords.h"
#include "core/docxutils/names.h"
#include "core/docxutils/units.h"
#include "core/headings_fix/detail.h"

namespace headings_fix {

using namespace docx;

namespace detail {

EffectiveFormat::EffectiveFormat(Element p, const StylesMap& styles)
    : styles_(styles), under_(style_defaults(_cur_style_id(p), styles)), own_ppr_(_ppr_to_dict(p.child(W_PPR))) {
  ppr_ = props_over(own_ppr_, under_.ppr);
}

ParaReading::ParaReading(Element p, const StylesMap& styles) : p_(p), eff_(p, styles), runs_(text_runs(p)) {
  run_props_.resize(runs_.size());
}

const PropDict& ParaReading::run_props(std::size_t i) const {
  if (!run_props_[i]) run_props_[i] = eff_.run(runs_[i]);
  return *run_props_[i];
}

PropDict EffectiveFormat::run(Element r) const {
  const Element rpr = r.child(W_RPR);
  const PropDict own = _rpr_to_dict(rpr);
  return effective_run_rpr(own, rpr.child(W_RSTYLE).attr_opt(W_VAL), under_.rpr, styles_);
}

}  // namespace detail

namespace {

using detail::EffectiveFormat;

std::optional<long long> int_prop(const PropDict& d, std::string_view key) {
  const std::string_view v = prop(d, key);
  if (v.empty()) return std::nullopt;
  return num::parse_int(v);
}

// The Latin font slot as Word reads it: ascii when it is set, else hAnsi.
std::string_view latin_font(const PropDict& rpr) {
  const std::string_view ascii = prop(rpr, "ascii");
  return !ascii.empty() ? ascii : prop(rpr, "hAnsi");
}

// Whether a measure (absent reads as `dflt`) lies more than `tol` away from `want`; a
// value that is not a whole number does.
bool off_by_more(const PropDict& d, std::string_view key, long long want, long long tol, long long dflt) {
  const std::string_view text = prop(d, key);
  const std::optional<long long> v = text.empty() ? std::optional<long long>(dflt) : num::parse_int(text);
  return !v || std::fabs(static_cast<long double>(*v) - static_cast<long double>(want)) > tol;
}

// The record's points as twips: cut to whole points first, as the writer does.
long long points_twips(const level_spec& spec, const char* key) {
  return detail::whole(std::trunc(_num(spec.at(key))) * TWIPS_PER_PT);
}

// Line spacing as a reader sees it: no w:line is single spacing, no rule is "auto".
bool line_differs(const PropDict& ppr, const LineSpacing& want) {
  const std::string_view text = prop(ppr, "line");
  const std::optional<long long> line = text.empty() ? std::optional<long long>(AUTO_LINE_SINGLE) : num::parse_int(text);
  if (!line || *line != want.line) return true;
  std::string rule(prop(ppr, "lineRule"));
  if (rule.empty()) rule = "auto";
  return rule != want.rule;
}

// The alignment a reader sees: no w:jc is left alignment; "start" and "end" are the
// left and right of left-to-right text.
std::string shown_alignment(const PropDict& ppr) {
  const std::string_view jc = prop(ppr, "jc");
  if (jc.empty() || jc == "start") return "left";
  if (jc == "end") return "right";
  return std::string(jc);
}

bool nonzero(const PropDict& d, std::string_view key) {
  const std::string_view v = prop(d, key);
  if (v.empty()) return false;
  const std::optional<long long> n = num::parse_int(v);
  return !n || *n != 0;
}

// Whether the first line is set in or out: a first-line or hanging indent that is not
// zero, in characters or in twips.
bool has_first_line_indent(const PropDict& ppr) {
  return nonzero(ppr, "firstLineChars") || nonzero(ppr, "firstLine") || nonzero(ppr, "hangingChars") ||
         nonzero(ppr, "hanging");
}

// The first-line indent in hundredths of a character: firstLineChars when it is set
// and not zero, else firstLine in twips over the width of a character of the first text
// run's size (a style written with twips only, as many theses carry, shows the same).
std::optional<double> first_line_hundredths(const PropDict& ppr, const PropDict& first_run) {
  const std::optional<long long> chars = int_prop(ppr, "firstLineChars");
  if (chars && *chars != 0) return static_cast<double>(*chars);
  const std::optional<long long> twips = int_prop(ppr, "firstLine");
  if (!twips) return chars ? std::optional<double>(0.0) : std::nullopt;
  const std::optional<long long> half_points = int_prop(first_run, "sz");
  if (!half_points || *half_points <= 0) return std::nullopt;
  // One character of the run's size is sz/2 points, 10 twips per half-point.
  return static_cast<double>(*twips) * HUNDREDTHS_PER_CHAR / static_cast<double>(*half_points * 10);
}

// Whether the run's own text holds a character of the Latin slot (ASCII other than space).
bool has_latin_text(Element r) {
  return detail::any_own_text(r, [](std::string_view text) {
    for (const char c : text)
      if (static_cast<unsigned char>(c) < 0x80 && c != ' ' && c != '\t') return true;
    return false;
  });
}

// Line spacing a body is usually set in: 1.25 to 1.5 lines, exactly or at least 18 to
// 24 pt.
bool usual_line_spacing(const PropDict& ppr) {
  const std::string_view text = prop(ppr, "line");
  const std::optional<long long> line = text.empty() ? std::optional<long long>(AUTO_LINE_SINGLE) : num::parse_int(text);
  if (!line) return false;
  std::string rule(prop(ppr, "lineRule"));
  if (rule.empty() || rule == "auto") return *line >= 300 && *line <= 360;
  return (rule == "exact" || rule == "atLeast") && *line >= 18 * TWIPS_PER_PT && *line <= 24 * TWIPS_PER_PT;
}

bool line_asked(const level_spec& spec) { return key_set(spec, "line_rule") || key_set(spec, "line_val"); }

// Whether the spacing before (or after) differs from what the record asks: in lines
// when it asks lines (which hold over points, as the writer writes them), else in
// points; an absent value reads as zero. Spacing the paragraph gives in lines is what
// Word lays out, whatever points stand beside it: a record in points is not compared
// with it, as the check does not, since a line's height depends on the page's grid.
bool spacing_off(const PropDict& ppr, const level_spec& spec, bool before) {
  const char* lines_key = before ? "before_lines" : "after_lines";
  const char* pt_key = before ? "before_pt" : "after_pt";
  if (key_present(spec, lines_key))
    return off_by_more(ppr, before ? "beforeLines" : "afterLines", _lines_hundredths(spec, lines_key), 5, 0);
  if (!key_present(spec, pt_key)) return false;
  const std::optional<ParaSpacing> got = spacing_of(ppr, before);
  if (got && got->in_lines) return false;
  return off_by_more(ppr, before ? "before" : "after", points_twips(spec, pt_key), 20, 0);
}

// Whether the record forbids an indent: indent_type "none", or the number 0 (not the
// text "0") as indent_chars.
bool forbids_indent(const level_spec& spec) {
  if (!spec.is_object()) return false;
  if (spec.value("indent_type", Json()) == "none") return true;
  const Json ic = spec.value("indent_chars", Json());
  return ic.is_number() && ic.get<double>() == 0.0;
}

// The tests both paragraph kinds share, on the effective formatting.
bool format_differs(const detail::ParaReading& para, const level_spec& spec) {
  const EffectiveFormat& eff = para.format();
  const std::vector<Element>& runs = para.runs();
  const std::string want_en = _eff_en(spec);
  const bool want_zh = key_set(spec, "zh_font");
  const std::string zh_font = want_zh ? js::text_of(spec, "zh_font") : std::string();
  const bool want_sz = key_set(spec, "sz");
  // Fonts are judged only where the record names one, each slot on its own: a record
  // that names the Chinese font alone asks nothing of the Latin text, whose font the run
  // writer then keeps.
  const bool want_en_font = key_set(spec, "en_font");
  const bool want_fonts = want_zh || want_en_font;
  const bool want_bold = key_set(spec, "bold");
  const long long want_half_points = want_sz ? detail::whole(_num(spec.at("sz"))) : 0;
  bool any_bold = false;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Element r = runs[i];
    const PropDict& rp = para.run_props(i);
    // A font slot shows only on the characters it serves: the East Asian font on Chinese
    // text, the Latin font on Latin letters, digits and marks.
    if (want_fonts && !detail::is_symbol_run(r)) {
      if (want_zh && !same_font(prop(rp, "eastAsia"), zh_font) && _run_has_cjk_text(r)) return true;
      if (want_en_font && !same_font(latin_font(rp), want_en) && has_latin_text(r)) return true;
    }
    if (want_sz && !detail::is_shifted_run(r)) {
      const std::optional<long long> sz = int_prop(rp, "sz");
      if (!sz || *sz != want_half_points) return true;
    }
    if (const std::optional<bool> b = prop_bold(rp); b && *b) any_bold = true;
  }

  const PropDict& ppr = eff.ppr();
  // The first-line and hanging indents are one property: a paragraph that states either
  // itself sets both, and its style's other one does not show.
  const PropDict& own = eff.own_ppr();
  const bool own_first = prop_set(own, "firstLineChars") || prop_set(own, "firstLine") ||
                         prop_set(own, "hangingChars") || prop_set(own, "hanging");
  const PropDict& first = own_first ? own : ppr;
  const bool no_indent = forbids_indent(spec);
  if (key_set(spec, "indent_chars") && !no_indent) {
    const double want = _num(spec.at("indent_chars")) * HUNDREDTHS_PER_CHAR;
    const std::optional<double> have =
        first_line_hundredths(first, runs.empty() ? eff.run(Element{}) : para.run_props(0));
    const double tolerance = std::max(1.0, _num(spec.value(INDENT_TOLERANCE_KEY, Json()), 1.0));
    if (!have || std::fabs(*have - want) > tolerance || nonzero(first, "hangingChars") || nonzero(first, "hanging"))
      return true;
  }
  if (no_indent && has_first_line_indent(first)) return true;

  if (key_set(spec, "align") && shown_alignment(ppr) != _align(spec.at("align"))) return true;

  if (spacing_off(ppr, spec, true) || spacing_off(ppr, spec, false)) return true;
  if (line_asked(spec)) {
    if (js::truthy(spec.value(USUAL_LINE_KEY, Json()))) {
      if (!usual_line_spacing(ppr)) return true;
    } else if (auto want = _line(spec); want && line_differs(ppr, *want)) {
      return true;
    }
  }

  // Word reads a hanging indent in characters over one in twips: where the paragraph
  // has one and the record asks for it, that is the test.
  const bool chars_win = key_present(spec, "hanging_chars") && !prop(ppr, "hangingChars").empty();
  if (key_present(spec, "hanging_cm") && !chars_win) {
    const long long want = num::round_half_even(_num(spec.at("hanging_cm")) * TWIPS_PER_CM_HANGING);
    if (off_by_more(ppr, "hanging", want, 10, 0) || off_by_more(ppr, "left", want, 10, 0)) return true;
  }
  if (key_present(spec, "hanging_chars")) {
    const long long want = num::round_half_even(_num(spec.at("hanging_chars")) * HUNDREDTHS_PER_CHAR);
    if (off_by_more(ppr, "hangingChars", want, 10, 0) || off_by_more(ppr, "leftChars", want, 10, 0)) return true;
  }

  return want_bold && !any_bold;
}

}  // namespace

namespace detail {

bool para_needs_fix(const ParaReading& para, const level_spec& spec) { return format_differs(para, spec); }

namespace {

bool heading_font(std::string_view font) {
  const std::string f = uni::lower(font);
  for (const char* part : {"黑", "hei", "雅黑", "yahei", "等线", "dengxian", "标宋", "sans"})
    if (f.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace

bool looks_like_heading(const ParaReading& para) {
  constexpr long long BODY_HALF_POINTS = 24;  // 小四, the generic body size
  // The run that holds most of the text, and the one that holds most of the Chinese text
  // (a number "2.2.2" may be longer than the words after it).
  std::size_t longest = 0, longest_cjk = 0;
  std::optional<std::size_t> main_run, main_cjk;
  for (std::size_t i = 0; i < para.runs().size(); ++i) {
    const std::size_t n = uni::length(run_own_text(para.runs()[i]));
    if (n > longest) longest = n, main_run = i;
    if (n > longest_cjk && _run_has_cjk_text(para.runs()[i])) longest_cjk = n, main_cjk = i;
  }
  if (!main_run) return false;
  const PropDict& rp = para.run_props(*main_run);
  if (const std::optional<bool> b = prop_bold(rp); b && *b) return true;
  if (const std::optional<long long> sz = int_prop(rp, "sz"); sz && *sz > BODY_HALF_POINTS) return true;
  return main_cjk && heading_font(prop(para.run_props(*main_cjk), "eastAsia"));
}

}  // namespace detail

bool _para_needs_fix(Element p, const level_spec& spec, const StylesMap& styles) {
  return format_differs(detail::ParaReading(p, styles), spec);
}

bool _heading_needs_fix(Element p, const level_spec& hspec, const std::optional<std::string>& target,
                        const StylesMap& styles) {
  if (_cur_style_id(p) != target) return true;
  return format_differs(detail::ParaReading(p, styles), hspec);
}

}  // namespace headings_fix
