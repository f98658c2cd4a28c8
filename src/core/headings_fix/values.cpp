// values.cpp: how the values of a requirement record read: presence of a key, the
// tolerant number reader and its display, alignment words, line spacing in
// WordprocessingML terms and the effective Latin font.
#include "core/headings_fix/para_format.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/common/numbers.h"
#include "core/docxutils/keywords.h"
#include "core/headings_fix/detail.h"

namespace headings_fix {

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

std::string _num_str(const Json& v, std::string_view suffix, double dflt) {
  return num::format_g(_num(v, dflt)) + std::string(suffix);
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
  const long long whole_v = detail::whole(*v);
  const long long twips = detail::whole(std::trunc(*v) * TWIPS_PER_PT);  // whole points only
  if (!rule || rule->is_null()) {
    // A bare value is an exact height in points, as the requirement language writes it.
    if (*v == 0) return std::nullopt;
    return LineSpacing{"exact", twips};
  }
  if (!rule->is_string()) return std::nullopt;
  const std::string& r = rule->get_ref<const std::string&>();
  if (r == "exact" || r == "atLeast") return LineSpacing{r, twips};
  if (r == "auto") return LineSpacing{"auto", whole_v};
  if (r == "single") return LineSpacing{"auto", AUTO_LINE_SINGLE};
  return std::nullopt;
}

std::string _eff_en(const level_spec& spec) {
  std::string en = js::text_of(spec, "en_font");
  if (!en.empty() && !docx::is_cjk_font(en)) return en;
  return docx::DEFAULT_EN_FONT;
}

namespace detail {

long long whole(double v) {
  if (std::isnan(v)) return 0;
  constexpr double LIMIT = 9.2e18;  // inside the range of long long
  if (v >= LIMIT) return std::numeric_limits<long long>::max();
  if (v <= -LIMIT) return std::numeric_limits<long long>::min();
  return static_cast<long long>(std::trunc(v));
}

std::optional<long long> attr_int(docx::Element e, std::string_view name) {
  auto v = e.attr_opt(name);
  if (!v) return std::nullopt;
  return num::parse_int(*v);
}

}  // namespace detail

}  // namespace headings_fix
