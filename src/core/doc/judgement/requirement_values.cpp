// requirement_values.cpp: how the values of a requirement record read: keys present or
// set, numbers, alignments, line spacing and the Latin font it asks, in WordprocessingML
// units; and an alignment in the user's terms.
#include "core/doc/judgement/conformance.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/common/numbers.h"
#include "core/doc/reading/keywords.h"

namespace docx {

bool key_present(const level_spec& spec, std::string_view key) {
  const Json* v = js::find_member(spec, key);
  return v && !v->is_null();
}

bool key_set(const level_spec& spec, std::string_view key) {
  const Json* v = js::find_member(spec, key);
  return v && js::truthy(*v);
}

std::optional<double> read_num(const Json& v) {
  if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
  return js::number_value(v);
}

double _num(const Json& v, double dflt) { return read_num(v).value_or(dflt); }

long long whole(double v) {
  if (std::isnan(v)) return 0;
  constexpr double LIMIT = 9.2e18;  // inside the range of long long
  if (v >= LIMIT) return std::numeric_limits<long long>::max();
  if (v <= -LIMIT) return std::numeric_limits<long long>::min();
  return static_cast<long long>(std::trunc(v));
}

long long _lines_hundredths(const level_spec& spec, const char* key) {
  return num::round_half_even(_num(spec.at(key)) * HUNDREDTHS_PER_LINE);
}

std::string _align(const Json& val) {
  static const std::pair<const char*, const char*> TABLE[] = {
      {"center", "center"}, {"居中", "center"}, {"both", "both"}, {"两端", "both"}, {"justify", "both"},
      {"left", "left"},     {"左", "left"},     {"right", "right"}, {"右", "right"},
  };
  if (!val.is_string()) return "both";
  const std::string& s = val.get_ref<const std::string&>();
  for (const auto& [key, jc] : TABLE)
    if (s == key) return jc;
  return "both";
}

std::optional<LineSpacing> _line(const level_spec& spec) {
  const Json* rule = js::find_member(spec, "line_rule");
  const Json* val = js::find_member(spec, "line_val");
  std::optional<double> v = val ? read_num(*val) : std::nullopt;
  if (!v) return std::nullopt;
  const long long whole_v = whole(*v);
  const long long twips = whole(std::trunc(*v) * TWIPS_PER_PT);  // whole points only
  if (!rule || rule->is_null()) {
    // A bare value is an exact height in points, as the requirement language writes it.
    if (*v == 0) return std::nullopt;
    return LineSpacing{"exact", twips};
  }
  if (!rule->is_string()) return std::nullopt;
  const std::string& r = rule->get_ref<const std::string&>();
  if (r == "single") return LineSpacing{"auto", AUTO_LINE_SINGLE};
  // A height of nothing asks nothing: written, it would hide the line.
  if (*v == 0) return std::nullopt;
  if (r == "exact" || r == "atLeast") return LineSpacing{r, twips};
  if (r == "auto") return LineSpacing{"auto", whole_v};
  return std::nullopt;
}

std::string _eff_en(const level_spec& spec) {
  std::string en = js::text_of(spec, "en_font");
  if (!en.empty() && !is_cjk_font(en)) return en;
  return DEFAULT_EN_FONT;
}

std::string alignment_text(std::string_view jc) {
  if (jc == "center") return "居中";
  if (jc == "both") return "两端对齐";
  if (jc == "right") return "右对齐";
  if (jc == "left") return "左对齐";
  return std::string(jc);
}

}  // namespace docx
