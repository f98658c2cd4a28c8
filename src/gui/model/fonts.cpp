/*
 * Works out font families, font sizes, dialog boxes and button widths from plain numbers and
 * strings. On a resize, rescale_for_width() decides whether a new factor is due; scaled_size()
 * clamps the factor it is given before applying it. The text geo() builds has the form
 * fit_to_screen() takes apart. The one state kept between calls is the caller's last_scale.
 */
#include "gui/model/fonts.h"

#include <algorithm>
#include <cmath>

#include "core/common/numbers.h"
#include "core/common/unicode.h"

namespace gui::fonts {

std::string resolve_family(std::string_view fam, const std::set<std::string>& installed,
                           std::string_view sysname) {
  std::string want(fam);
  if (installed.count(want)) return want;
  const bool kaiti = fam == "KaiTi";
  std::string_view sub;
  if (sysname == "Linux") sub = kaiti ? "Noto Serif CJK SC" : "Noto Sans CJK SC";
  else if (sysname == "Darwin") sub = kaiti ? "STKaiti" : "PingFang SC";
  if (!sub.empty() && installed.count(std::string(sub))) return std::string(sub);
  return want;
}

double clamp_scale(double factor) { return std::max(MIN_SCALE, std::min(MAX_SCALE, factor)); }

int scaled_size(int base_pt, double factor) {
  const long long size = num::round_half_even(base_pt * clamp_scale(factor));
  // The floor comes after rounding: at 0.8, 12 pt gives 9.6 and so 10, while 10 pt gives 8 and is
  // raised to 9.
  return static_cast<int>(std::max<long long>(FLOOR_PT, size));
}

std::optional<double> rescale_for_width(std::optional<double>& last_scale, int width_px) {
  if (width_px < MIN_RESIZE_WIDTH_PX) return std::nullopt;
  const double factor = static_cast<double>(width_px) / BASE_W;
  // A skipped step leaves last_scale alone, so slow dragging adds up: after 900 px (1.0), 910 px
  // is 0.011 away and ignored, but 920 px is 0.022 away and rescales.
  if (last_scale && std::fabs(factor - *last_scale) < RESCALE_STEP) return std::nullopt;
  last_scale = factor;
  return factor;
}

std::string geo(int w, int h, double cur_scale) {
  const long long width = std::max(420LL, static_cast<long long>(w * cur_scale));
  const long long height = std::max(380LL, static_cast<long long>(h * cur_scale));
  return num::format_int(width) + "x" + num::format_int(height);
}

Placement fit_to_screen(std::string_view geometry, int x, int y, int screen_w, int screen_h, int chrome_h) {
  const std::size_t cross = geometry.find('x');
  int w = static_cast<int>(num::parse_int(geometry.substr(0, cross)).value_or(0));
  int h = cross == std::string_view::npos ? 0 : static_cast<int>(num::parse_int(geometry.substr(cross + 1)).value_or(0));
  // At least 1, so that a chrome_h as tall as the screen cannot make the height limit zero or
  // negative.
  const int area_h = std::max(1, screen_h - chrome_h);
  w = std::min(w, screen_w);
  h = std::min(h, area_h);
  // The position limits use the size already cut: 700 wide on a 1366 screen allows x up to 666.
  x = std::clamp(x, 0, std::max(0, screen_w - w));
  y = std::clamp(y, 0, std::max(0, area_h - h));
  return {w, h, x, y};
}

bool is_wide(char32_t cp) {
  static constexpr std::pair<char32_t, char32_t> WIDE[] = {
      {0x1100, 0x115F}, {0x2E80, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
      {0xFE30, 0xFE6F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFD}};
  for (auto [lo, hi] : WIDE)
    if (cp >= lo && cp <= hi) return true;
  return false;
}

int btn_display_width(std::string_view text, int pad) {
  int count = 0;
  // next_cp() advances i itself, which is why the loop has no step of its own.
  for (std::size_t i = 0; i < text.size();) count += is_wide(uni::next_cp(text, i)) ? 2 : 1;
  return std::max(6, count + pad);
}

}  // namespace gui::fonts
