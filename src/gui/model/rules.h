// rules.h: which rules a result was made by (the school's template profile, the
// hand-filled form or the generic rules), and how the window and the file names say so.
#pragma once

#include <string_view>

namespace gui {

enum class Rules { Template, Manual, Generic };

/// Its name in file names and the result panel: "学校模板", "手动格式", "通用规范".
std::string_view rules_name(Rules r);
/// What a fix by these rules follows: "学校要求", "手动格式", "通用规范".
std::string_view rules_followed(Rules r);

}  // namespace gui
