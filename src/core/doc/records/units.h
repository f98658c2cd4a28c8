// units.h: conversions between WordprocessingML units shared by the checks and the fixer.
#pragma once

#include <optional>

#include "core/common/json.h"
#include "core/doc/records/props.h"

namespace docx {

constexpr double TWIPS_PER_INCH = 1440.0;
constexpr double CM_PER_INCH = 2.54;

/// One side of the page: its w:pgMar attribute, which also names the template's section
/// margin (twips) in a profile's root `page`; the key of the required margin in
/// centimetres under the profile's spec -> page; and the side's Chinese name.
struct MarginSide {
  const char* side;
  const char* cm_key;
  const char* label;
};
inline constexpr MarginSide MARGIN_SIDES[] = {
    {"top", "top_cm", "上"}, {"bottom", "bottom_cm", "下"}, {"left", "left_cm", "左"}, {"right", "right_cm", "右"}};

/// Twips from centimetres: a number, or a text that holds only a number (no unit is
/// removed), times 1440 / 2.54, to the nearest integer with ties to even. nullopt when
/// the value does not read as a finite number (null, "2.5cm", "").
std::optional<long long> _cm_to_twips(const Json& cm);

/// A first-line indent in twips as characters of a run of `half_points` (a character is
/// as wide as the type is high: sz / 2 points, 10 twips per half-point); a 12-pt
/// character where the size is unknown or not positive.
double twips_in_chars(long long twips, std::optional<long long> half_points);

/// Spacing before or after a paragraph as Word lays it out: in hundredths of a line
/// (`in_lines`) or in twips.
struct ParaSpacing {
  bool in_lines = false;
  long long amount = 0;
};
/// The spacing that paragraph properties (a ppr_dict, or its JSON form) give before
/// (`before` true) or after the paragraph: the lines value (beforeLines, afterLines)
/// when it is set and not 0, since Word then lays out the lines and not the points
/// written beside them; else the points value (before, after) in twips; else a lines
/// value of 0 as no spacing. nullopt when none is set or the one that decides does not
/// read as an integer.
std::optional<ParaSpacing> spacing_of(const PropDict& ppr, bool before);
std::optional<ParaSpacing> spacing_of(const Json& ppr, bool before);

}  // namespace docx
