// needs_fix.cpp: whether a paragraph must be rewritten to its requirement record. The
// fixer changes only what fails, so these tests compare exactly what the writers write,
// with the same units and truncations: a paragraph the writers have brought to a record
// passes on the next fix. Only direct formatting is read, never the style definitions.
#include "core/headings_fix/para_format.h"

#include <cmath>

#include "core/common/numbers.h"
#include "core/docxutils/names.h"
#include "core/headings_fix/detail.h"

namespace headings_fix {

using namespace docx;
using detail::attr_int;

namespace {

// The Latin font slot as Word reads it: w:ascii when it is non-empty, else w:hAnsi.
std::optional<std::string> latin_font(Element rfonts) {
  if (!rfonts) return std::nullopt;
  auto ascii = rfonts.attr_opt(W_ASCII);
  if (ascii && !ascii->empty()) return ascii;
  return rfonts.attr_opt(W_HANSI);
}

bool any_text_run_bold(const std::vector<Element>& runs) {
  for (Element r : runs)
    if (toggle_on(r.child(W_RPR).child(W_B))) return true;
  return false;
}

// Whether attribute `name` of `e` lies more than `tol` away from `want`; a missing or
// unreadable attribute does.
bool off_by_more(Element e, std::string_view name, long long want, long long tol) {
  auto v = attr_int(e, name);
  return !v || std::fabs(static_cast<long double>(*v) - static_cast<long double>(want)) > tol;
}

// The record's points as twips: cut to whole points first, as the writer does.
long long points_twips(const level_spec& spec, const char* key) {
  return detail::whole(std::trunc(_num(spec.at(key))) * TWIPS_PER_PT);
}

bool line_differs(Element spacing, const LineSpacing& want) {
  auto line = attr_int(spacing, WR + "line");
  if (!line || *line != want.line) return true;
  std::string rule(spacing.attr(WR + "lineRule"));
  if (rule.empty()) rule = "auto";
  return rule != want.rule;
}

bool line_asked(const level_spec& spec) { return key_set(spec, "line_rule") || key_set(spec, "line_val"); }

// Whether the spacing before (or after) differs from what the record asks: in lines
// when it asks lines (which hold over points, as the writer writes them), else in
// points. With `only_written`, a spacing attribute the paragraph does not write passes.
bool spacing_off(Element spacing, const level_spec& spec, bool before, bool only_written) {
  const char* lines_key = before ? "before_lines" : "after_lines";
  const char* pt_key = before ? "before_pt" : "after_pt";
  const std::string lines_attr = WR + (before ? "beforeLines" : "afterLines");
  const std::string pt_attr = WR + (before ? "before" : "after");
  if (key_present(spec, lines_key)) {
    if (only_written && !spacing.has_attr(lines_attr)) return false;
    return off_by_more(spacing, lines_attr, _lines_hundredths(spec, lines_key), 5);
  }
  if (!key_present(spec, pt_key)) return false;
  if (only_written && !spacing.has_attr(pt_attr)) return false;
  return off_by_more(spacing, pt_attr, points_twips(spec, pt_key), 20);
}

}  // namespace

bool _para_needs_fix(Element p, const level_spec& spec) {
  const std::vector<Element> runs = text_runs(p);
  const std::string want_en = _eff_en(spec);
  const bool want_zh = key_set(spec, "zh_font");
  const bool want_sz = key_set(spec, "sz");
  // Run properties are judged only where the record asks for them: the run writer
  // leaves runs alone otherwise, and writes the Latin font only with a font.
  const bool want_fonts = want_zh || key_set(spec, "en_font");
  const bool want_run = want_fonts || want_sz || key_set(spec, "bold");
  for (Element r : runs) {
    Element rpr = r.child(W_RPR);
    if (!rpr) {
      if (want_run) return true;
      continue;
    }
    Element rf = rpr.child(W_RFONTS);
    if (want_fonts && !detail::is_symbol_run(r)) {
      if (want_zh && rf.attr_opt(W_EASTASIA) != js::text_of(spec, "zh_font")) return true;
      if (latin_font(rf) != want_en) return true;
    }
    if (want_sz) {
      auto sz = attr_int(rpr.child(W_SZ), W_VAL);
      if (!sz || *sz != detail::whole(_num(spec.at("sz")))) return true;
    }
  }

  Element ppr = p.child(W_PPR);
  Element ind = ppr.child(W_IND);
  const bool no_indent_type = spec.is_object() && spec.value("indent_type", Json()) == "none";

  if (key_set(spec, "indent_chars") && !no_indent_type) {
    const double want = _num(spec.at("indent_chars")) * HUNDREDTHS_PER_CHAR;  // neither rounded nor cut
    auto flc = attr_int(ind, WR + "firstLineChars");
    if (!flc || static_cast<double>(*flc) != want) return true;
  }
  const Json ic = spec.is_object() ? spec.value("indent_chars", Json()) : Json();
  if ((no_indent_type || (ic.is_number() && ic.get<double>() == 0.0)) && ind) return true;

  if (key_set(spec, "align")) {
    auto jc = ppr.child(W_JC).attr_opt(W_VAL);
    if (!jc || *jc != _align(spec.at("align"))) return true;
  }

  Element spacing = ppr.child(W_SPACING);
  if (spacing_off(spacing, spec, true, false) || spacing_off(spacing, spec, false, false)) return true;
  if (line_asked(spec)) {
    if (auto want = _line(spec); want && line_differs(spacing, *want)) return true;
  }

  if (key_present(spec, "hanging_cm")) {
    const long long want = num::round_half_even(_num(spec.at("hanging_cm")) * TWIPS_PER_CM_HANGING);
    if (off_by_more(ind, WR + "hanging", want, 10) || off_by_more(ind, WR + "left", want, 10)) return true;
  }
  if (key_present(spec, "hanging_chars")) {
    const long long want = num::round_half_even(_num(spec.at("hanging_chars")) * HUNDREDTHS_PER_CHAR);
    if (off_by_more(ind, WR + "hangingChars", want, 10) || off_by_more(ind, WR + "leftChars", want, 10))
      return true;
  }

  if (!key_set(spec, "bold")) return false;
  return !any_text_run_bold(runs);
}

bool _heading_needs_fix(Element p, const level_spec& hspec, const std::optional<std::string>& target) {
  if (_cur_style_id(p) != target) return true;

  const bool want_zh = key_set(hspec, "zh_font");
  const bool want_sz = key_set(hspec, "sz");
  const std::vector<Element> runs = text_runs(p);
  if (want_zh || want_sz || key_set(hspec, "en_font")) {
    const std::string want_en = _eff_en(hspec);
    for (Element r : runs) {
      Element rpr = r.child(W_RPR);
      if (!rpr) continue;
      Element rf = rpr.child(W_RFONTS);
      if (want_zh && !detail::is_symbol_run(r)) {
        auto ea = rf.attr_opt(W_EASTASIA);
        if (ea && *ea != js::text_of(hspec, "zh_font")) return true;
      }
      if (auto lat = latin_font(rf); lat && *lat != want_en && !detail::is_symbol_run(r)) return true;
      if (want_sz) {
        if (auto v = rpr.child(W_SZ).attr_opt(W_VAL)) {
          auto sz = num::parse_int(*v);
          if (!sz || *sz != detail::whole(_num(hspec.at("sz")))) return true;
        }
      }
    }
  }

  Element ppr = p.child(W_PPR);
  if (key_set(hspec, "align")) {
    if (Element jc = ppr.child(W_JC)) {
      auto v = jc.attr_opt(W_VAL);
      if (!v || *v != _align(hspec.at("align"))) return true;
    }
  }
  Element spacing = ppr.child(W_SPACING);
  if (spacing_off(spacing, hspec, true, true) || spacing_off(spacing, hspec, false, true)) return true;
  if (line_asked(hspec)) {
    if (auto want = _line(hspec); want && line_differs(spacing, *want)) return true;
  }

  if (!key_set(hspec, "bold")) return false;
  return !any_text_run_bold(runs);
}

}  // namespace headings_fix
