// manual_profile.h: the manual profile, built from the manual form's values: the format
// profile that check and fix use when the requirements were typed in instead of taken
// from a template. Only what was filled in is written; the rest keeps the generic rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/common/json.h"

namespace gui::manual {

/// An entered size as (half-points, the text as entered): a size name or a decimal
/// number of points; nullopt for an empty text, anything else, or 0 half-points.
std::optional<std::pair<long long, std::string>> m_sz(std::optional<std::string_view> text);

/// The manual profile of the form values (key -> text, or true for a ticked box).
Json build_manual_profile(const Json& values);

/// "vyk_manual_profile_<10 hex digits>.json", named after the values' SHA-1 (keys
/// sorted, ", " and ": ", non-ASCII as itself), so equal values share one file.
std::string manual_profile_file_name(const Json& values);

/// Whether a remembered record has the shape the program writes: an object whose
/// "values" (when present) is an object of texts and true.
bool is_values_record(const Json& record);

}  // namespace gui::manual
