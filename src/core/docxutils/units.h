// units.h: conversions between WordprocessingML units shared by the checks and the fixer.
#pragma once

#include <optional>

#include "core/common/json.h"

namespace docx {

constexpr double TWIPS_PER_INCH = 1440.0;
constexpr double CM_PER_INCH = 2.54;

/// Twips from centimetres: a number, or a text that holds only a number (no unit is
/// removed), times 1440 / 2.54, to the nearest integer with ties to even. nullopt when
/// the value does not read as a finite number (null, "2.5cm", "").
std::optional<long long> _cm_to_twips(const Json& cm);

}  // namespace docx
