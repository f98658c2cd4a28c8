// wrap.h: line breaking for the window's Chinese texts. The toolkit breaks a label only
// at spaces, else anywhere: a line may then open with "。" or "；", or end long before its
// room when a Latin word follows. Here a line may break between any two Chinese
// characters and at spaces, never inside a Latin word or number, never before closing
// punctuation and never after opening punctuation. Pure: the width of a text comes from
// the caller's `measure`.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gui {

/// The width of a text in pixels, in the font it is drawn with.
using Measure = std::function<int(std::string_view)>;

/// The lines of `text` that fit `width_px`: its own line breaks are kept, a space where a
/// line breaks is dropped, and a word wider than the whole room is cut where it must be.
std::vector<std::string> wrap_lines(std::string_view text, int width_px, const Measure& measure);
/// The same lines joined by "\n".
std::string wrap_text(std::string_view text, int width_px, const Measure& measure);

}  // namespace gui
