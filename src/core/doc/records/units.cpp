// units.cpp: centimetres as twips, a first-line indent in characters of its run's size, and
// spacing before and after as a paragraph's properties give it.
#include "core/doc/records/units.h"

#include <cmath>

#include "core/common/numbers.h"

namespace docx {

// Takes a number or a numeric string; any other JSON type, unreadable text, infinity or NaN gives
// nullopt, as none of them can be rounded to an integer. For example, 1 cm is 1440 / 2.54 =
// 566.93, so 567 twips.
std::optional<long long> _cm_to_twips(const Json& cm) {
  std::optional<double> v;
  if (cm.is_number()) v = cm.get<double>();
  else if (cm.is_string()) v = num::parse_float(cm.get_ref<const std::string&>());
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return num::round_half_even(*v * TWIPS_PER_INCH / CM_PER_INCH);
}

double twips_in_chars(long long twips, std::optional<long long> half_points) {
  constexpr long long TWIPS_PER_HALF_POINT = 10, DEFAULT_HALF_POINTS = 24;
  // A missing, zero or negative size falls back to 24 half-points, which also keeps the divisor
  // above zero. At that size a character is 240 twips wide, so 480 twips make 2 characters.
  const long long sz = half_points && *half_points > 0 ? *half_points : DEFAULT_HALF_POINTS;
  return static_cast<double>(twips) / static_cast<double>(sz * TWIPS_PER_HALF_POINT);
}

template <class Dict>
static std::optional<ParaSpacing> spacing_in(const Dict& ppr, bool before) {
  const std::string_view lines = prop(ppr, before ? "beforeLines" : "afterLines");
  const std::string_view twips = prop(ppr, before ? "before" : "after");
  const std::optional<long long> in_lines = lines.empty() ? std::nullopt : num::parse_int(lines);
  // A nonzero line count beats the twips beside it: beforeLines="50" before="156" gives 50 in
  // lines. A count of 0 yields to the twips, giving 156, and an unreadable count gives nullopt
  // without trying them.
  if (!lines.empty() && (!in_lines || *in_lines != 0)) {
    if (!in_lines) return std::nullopt;
    return ParaSpacing{true, *in_lines};
  }
  if (!twips.empty()) {
    const std::optional<long long> v = num::parse_int(twips);
    if (!v) return std::nullopt;
    return ParaSpacing{false, *v};
  }
  // A zero line count with no twips is still a stated spacing of 0, distinct from nothing written.
  if (in_lines) return ParaSpacing{false, 0};
  return std::nullopt;
}

std::optional<ParaSpacing> spacing_of(const PropDict& ppr, bool before) { return spacing_in(ppr, before); }
std::optional<ParaSpacing> spacing_of(const Json& ppr, bool before) { return spacing_in(ppr, before); }

}  // namespace docx
