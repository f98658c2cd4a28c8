// detail.h: small readers shared by the fixer's paragraph tools; nothing outside this
// folder includes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/docxutils/xml.h"

namespace headings_fix::detail {

/// The value cut toward zero to a whole number, clamped to the integer range (NaN 0).
long long whole(double v);
/// An attribute read as a decimal integer (surrounding white space and a sign allowed);
/// nullopt when it is missing or is not one ("24.5", "1440.0", "2cm").
std::optional<long long> attr_int(docx::Element e, std::string_view name);
/// The text a run holds itself: its w:t texts, without those of runs nested in it.
std::string run_own_text(docx::Element run);

}  // namespace headings_fix::detail
