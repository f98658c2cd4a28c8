// window_utils.h: small helpers several desktop windows share: mouse-wheel deltas as
// scroll steps, the base name of an output path, and reading and writing a value deep
// inside a format profile. Pure functions.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/json.h"

namespace gui {

/// Scroll units one wheel notch moves a view.
inline constexpr int WHEEL_UNITS = 2;

/// Scroll steps for a "<MouseWheel>" delta as the toolkit reports it (text; empty = 0,
/// a fraction is dropped). Positive delta (wheel away from the user) scrolls up.
int wheel_steps(std::string_view delta);
/// Steps for a wheel event: X11 buttons 4 and 5 by number alone, else by delta.
int wheel_steps_event(int button, std::string_view delta);

/// Whether `path` is not empty and names an existing regular file (a link to one counts).
bool names_regular_file(const std::string& path);

/// The path without the extension of its last component ("a/b.docx" -> "a/b").
std::string base_no_ext(std::string_view path);

/// An error for a box: a message that opens in Chinese as it is; a technical one (in
/// English, from a library) after `lead`, the Chinese sentence saying what failed.
std::string explained(std::string_view lead, std::string_view technical);

using KeyPath = std::vector<std::string>;

/// The value at the key path, or nullptr when a step is missing or no object.
const Json* deep_get(const Json& d, const KeyPath& path);
/// Stores `value` at the non-empty key path, making (or replacing non-object) levels.
void deep_set(Json& d, const KeyPath& path, Json value);

}  // namespace gui
