// fonts.h: the twelve UI fonts of the desktop and the arithmetic that shrinks them with
// the window's width, sizes fixed dialogs and measures button captions. Pure functions;
// the toolkit side (desktop/fonts_tk.cpp) creates the named fonts from this table.
#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace gui::fonts {

struct FontSpec {
  std::string_view name;    // the Tk named font, "F_TITLE"
  std::string_view family;  // the family asked for
  int size_pt;              // the base size
  bool bold;
};

inline constexpr std::array<FontSpec, 12> FONT_BASE = {{
    {"F_TITLE", "KaiTi", 20, true},
    {"F_HDR", "KaiTi", 13, true},
    {"F_BODY", "Microsoft YaHei", 12, false},
    {"F_SMALL", "Microsoft YaHei", 10, false},
    {"F_SMALL_B", "Microsoft YaHei", 10, true},
    {"F_BTN", "Microsoft YaHei", 12, true},
    {"F_STAT", "KaiTi", 12, false},
    {"F_SUBTITLE", "Microsoft YaHei", 11, false},
    {"F_CARD_HDR", "KaiTi", 13, true},
    {"F_FOOT", "Microsoft YaHei", 10, false},
    {"F_DIALOG_TITLE", "KaiTi", 14, true},
    {"F_ICON", "KaiTi", 12, true},
}};

/// Main-window width in pixels at which the fonts have their table sizes.
inline constexpr int BASE_W = 900;
inline constexpr double MIN_SCALE = 0.8;
inline constexpr double MAX_SCALE = 1.0;
/// Smallest size in points a scaled font gets.
inline constexpr int FLOOR_PT = 9;
/// Widths below this are ignored by the resize handler.
inline constexpr int MIN_RESIZE_WIDTH_PX = 60;
/// How far the factor must move since the last rescale before fonts change again.
inline constexpr double RESCALE_STEP = 0.02;

/// The family actually used: `fam` when installed, else the system's substitute
/// (Kaiti or sans, by `sysname` "Linux" / "Darwin") when that is installed, else `fam`.
std::string resolve_family(std::string_view fam, const std::set<std::string>& installed,
                           std::string_view sysname);

/// The factor clamped to [0.8, 1.0].
double clamp_scale(double factor);
/// A base size at a factor: clamped, rounded half to even, at least 9 pt.
int scaled_size(int base_pt, double factor);

/// The resize rule: the factor to rescale with for a root `width_px`, or nullopt when
/// nothing is to change. Updates `last_scale` (unclamped) when it rescales.
std::optional<double> rescale_for_width(std::optional<double>& last_scale, int width_px);

/// A dialog's "WxH" at the current scale, never below 420x380.
std::string geo(int w, int h, double cur_scale);

/// Where a dialog goes on screen, in pixels.
struct Placement {
  int w, h, x, y;
  bool operator==(const Placement&) const = default;
};
/// A dialog of `geometry` ("WxH", from `geo`) wanted at (x, y), made to fit the work area
/// of a `screen_w` x `screen_h` screen (less `chrome_h` for a task bar and title bar):
/// never larger than it, and moved back inside it where it would run over an edge.
Placement fit_to_screen(std::string_view geometry, int x, int y, int screen_w, int screen_h, int chrome_h);

/// An East Asian wide code point (drawn about twice as wide as a Latin letter).
bool is_wide(char32_t cp);
/// A button width for a caption: wide East Asian code points count 2, at least 6.
int btn_display_width(std::string_view text, int pad = 2);

}  // namespace gui::fonts
