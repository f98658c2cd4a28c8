// palette.h: the desktop's colours. Palette names are shared by every window; the
// literal colours below belong to one widget each and are kept apart on purpose,
// even where two of them happen to be close.
#pragma once

#include <string_view>

namespace gui::colour {

// The constants are views of string literals, so they stay valid for the whole run and can be
// passed around without copying. Being inline, each is one object shared by the files that include
// this header.
inline constexpr std::string_view PAPER = "#f6f2ea";
inline constexpr std::string_view PANEL = "#fdfbf6";
inline constexpr std::string_view INK = "#222222";
inline constexpr std::string_view BODY = "#444444";
inline constexpr std::string_view MUTED = "#666666";
inline constexpr std::string_view LINE = "#e0d9c8";
inline constexpr std::string_view ACCENT = "#46586f";
inline constexpr std::string_view CINNABAR = "#9e4233";
// A darker shade of CINNABAR, lower in all three channels; the two are separate literals, so a
// change to one must be carried to the other by hand.
inline constexpr std::string_view CINNABAR_D = "#8a382b";
inline constexpr std::string_view OKC = "#5f7d5c";
inline constexpr std::string_view ERRC = "#a0402f";
// An alias, not a copy of the literal: changing ACCENT changes this too.
inline constexpr std::string_view RUN = ACCENT;

// Styles.
inline constexpr std::string_view BUTTON_BG = "#eae3d3";
// Darker than BUTTON_BG, as SCROLL_ACTIVE_BG is darker than SCROLL_BG.
inline constexpr std::string_view BUTTON_ACTIVE_BG = "#ded6c2";
inline constexpr std::string_view BUTTON_DISABLED_BG = "#f0ece1";
// A colour name, not "#rrggbb" like the others, so code that parses hex digits cannot take it.
inline constexpr std::string_view PRIMARY_FG = "white";
inline constexpr std::string_view PRIMARY_DISABLED_BG = "#c8a79f";
inline constexpr std::string_view PRIMARY_DISABLED_FG = "#f5e9e6";
inline constexpr std::string_view GHOST_ACTIVE_BG = "#efe9db";
inline constexpr std::string_view GHOST_DISABLED_BG = "#f4f0e6";
inline constexpr std::string_view SCROLL_BG = "#d5ccb8";
inline constexpr std::string_view SCROLL_ACTIVE_BG = "#bfb39a";

// Window frame.
inline constexpr std::string_view LINK_HOVER = "#33465c";
inline constexpr std::string_view LINK_SEPARATOR = "#c9c0ae";
inline constexpr std::string_view SUBTITLE = "#8b8378";
// Upper-case hex digits here; comparing colours as text would tell this apart from "#185fa5".
inline constexpr std::string_view SITE_LINK = "#185FA5";
inline constexpr std::string_view SITE_LINK_HOVER = "#0c447c";

// File card.
inline constexpr std::string_view OFFLINE_BADGE_BG = "#e8f0f6";
inline constexpr std::string_view WHITE = "#ffffff";
inline constexpr std::string_view FILE_ROW_BORDER = "#e3dccb";
inline constexpr std::string_view NOTE_BG = "#fdf3e7";
inline constexpr std::string_view NOTE_BORDER = "#e6c794";
inline constexpr std::string_view NOTE_FG = "#7a4e0e";
inline constexpr std::string_view MANUAL_EMPTY_BG = "#e3a93b";
inline constexpr std::string_view MANUAL_EMPTY_FG = "#5a3d12";
// Lighter than its resting colour, whereas the filled state's active colour below is darker than
// its own.
inline constexpr std::string_view MANUAL_EMPTY_ACTIVE_BG = "#f0bf5e";
inline constexpr std::string_view MANUAL_FILLED_BG = "#f0e7d2";
inline constexpr std::string_view MANUAL_FILLED_FG = "#6f5526";
inline constexpr std::string_view MANUAL_FILLED_ACTIVE_BG = "#e3dccb";
inline constexpr std::string_view PROFILE_BOX_BG = "#f0f3ec";
inline constexpr std::string_view PROFILE_BOX_BORDER = "#b7c6ae";
inline constexpr std::string_view PROFILE_BOX_FG = "#4c5f49";
inline constexpr std::string_view SECTION_MARK = "#b8b0a0";

// Step card.
inline constexpr std::string_view RESULT_BG = "#fbf8f1";
inline constexpr std::string_view BUTTON_DISABLED_FG = "#a39c8e";
inline constexpr std::string_view GHOST_DISABLED_FG = "#b3ab9c";

// Timeline.
inline constexpr std::string_view PENDING_FG = "#8b8378";
inline constexpr std::string_view PENDING_RING = "#c9c1ae";
// The same value as FILE_ROW_BORDER and MANUAL_FILLED_ACTIVE_BG, written out again so that
// recolouring one leaves the others.
inline constexpr std::string_view CONNECTOR = "#e3dccb";

}  // namespace gui::colour
