// heading_styles.h: brings a format profile's "headingStyles" section to record form,
// where an older or hand-edited profile gives a bare style id in place of the record.
#pragma once

#include "core/common/json.h"

namespace docx {

/// Every string entry v of profile["headingStyles"] becomes {"styleId": v}; everything
/// else stays. Returns `profile` itself; never fails, whatever its shape.
Json& normalize_heading_styles(Json& profile);

}  // namespace docx
