// side_windows.h: the About and Help windows and their building blocks: the scrolling
// page, the link to the maker's web site and the label that re-wraps with its page.
// Main (toolkit) thread only.
#pragma once

#include <tcl.h>

#include <string>
#include <string_view>

#include "gui/model/palette.h"

namespace gui::desktop {

/// Registers the Tcl commands the blocks below bind to (once, before the first use).
void register_side_window_commands(Tcl_Interp* interp);

/// Makes `parent` a vertically scrolling page: a canvas with an always-shown scroll bar,
/// gridded into `parent`; returns the path of the inner frame, which is always exactly as
/// wide as the canvas. The wheel scrolls it once per notch wherever the pointer is.
std::string scroll_frame(Tcl_Interp* interp, const std::string& parent, std::string_view bg = colour::PAPER);

/// Makes `label` a link the keyboard reaches as well: in the Tab order with a visible
/// focus ring; a click, Enter and space run `script`.
void keyboard_link(Tcl_Interp* interp, const std::string& label, std::string_view bg, const std::string& script);

/// A label at `path` showing `text` as a link that opens the maker's web site (through
/// "::vyk::call _open_site"); not placed.
std::string site_label(Tcl_Interp* interp, const std::string& path, std::string_view text,
                       std::string_view bg = colour::PAPER);

/// Makes `lbl` (shown through `show_wrapped`) break its lines again for `container`'s
/// width less 2 × padx and `extra` on every resize, adding to the container's other
/// <Configure> handlers. Returns `lbl`.
std::string auto_wrap(Tcl_Interp* interp, const std::string& lbl, const std::string& container, int padx,
                      int extra = 0);

/// Opens one more About (Help) window owned by `parent`; returns its path. Escape closes it.
std::string show_about(Tcl_Interp* interp, const std::string& parent);
std::string show_help(Tcl_Interp* interp, const std::string& parent);

}  // namespace gui::desktop
