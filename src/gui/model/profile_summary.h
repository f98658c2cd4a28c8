// profile_summary.h: a format profile as a few short lines for the confirmation dialog:
// margins, body, the three heading levels and the other items, each taken from the
// template's comment requirements first and its own style definitions after.
#pragma once

#include <string>
#include <vector>

#include "core/common/json.h"

namespace gui {

/// At least one line; reads the profile only. Values of the wrong type are passed over.
std::vector<std::string> profile_summary(const Json& profile);

}  // namespace gui
