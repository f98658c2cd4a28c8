// wrapping.h: Chinese line breaking for the window's texts on Tk. A label or text widget
// shown through `show_wrapped` gets its lines from model/wrap (no line opens with
// closing punctuation, none breaks inside a Latin word), measured in the widget's own
// font, and keeps its text so that a later width breaks it again. Main thread only.
#pragma once

#include <tcl.h>

#include <string>
#include <string_view>

namespace gui::desktop {

/// The width of a message box's lines: broken here, since the toolkit's own breaks
/// ignore Chinese punctuation; the box's label wraps a little beyond them only as a guard.
inline constexpr int MESSAGE_WIDTH_PX = 380;

/// Registers "::vyk::rewrap widget width" for bindings (once, before the first use).
void register_wrap_commands(Tcl_Interp* interp);

/// `text` broken into lines that fit `width_px` in the named or described `font`.
std::string wrapped(Tcl_Interp* interp, std::string_view text, const std::string& font, int width_px);

/// Shows `text` in the label (or text widget) `widget`, broken to fit `width_px`.
void show_wrapped(Tcl_Interp* interp, const std::string& widget, std::string_view text, int width_px);
/// Breaks the text `show_wrapped` gave `widget` again for `width_px`; nothing for a
/// widget without one or one already gone.
void rewrap(Tcl_Interp* interp, const std::string& widget, int width_px);

}  // namespace gui::desktop
