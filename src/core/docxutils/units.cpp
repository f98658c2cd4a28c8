/*
 * Turns a JSON length in centimetres into whole twips, the unit in which WordprocessingML stores
 * many of its measurements.
 */
#include "core/docxutils/units.h"

#include <cmath>

#include "core/common/numbers.h"

namespace docx {

std::optional<long long> _cm_to_twips(const Json& cm) {
  std::optional<double> v;
  if (cm.is_number()) v = cm.get<double>();
  else if (cm.is_string()) v = num::parse_float(cm.get_ref<const std::string&>());
  if (!v || !std::isfinite(*v)) return std::nullopt;
  // For example, 1 cm is 1440 / 2.54 = 566.93, which gives 567.
  return num::round_half_even(*v * TWIPS_PER_INCH / CM_PER_INCH);
}

}  // namespace docx
