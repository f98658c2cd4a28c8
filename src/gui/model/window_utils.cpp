/*
 * Converts wheel deltas to scroll steps, trims extensions, composes error messages, and reads or
 * writes nested JSON values. The functions share no state. Wheel events pass through
 * wheel_steps_event, which hands anything but buttons 4 and 5 to wheel_steps.
 */
#include "gui/model/window_utils.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "gui/texts.h"

namespace gui {

bool names_regular_file(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string explained(std::string_view lead, std::string_view technical) {
  const std::string message = uni::strip(technical);
  // Text that already opens in Chinese replaces the lead; only other non-empty text is appended to
  // it.
  if (uni::is_cjk(uni::first_cp(message))) return message;
  if (message.empty()) return std::string(lead);
  return std::string(lead) + "\n\n" + std::string(text::ERROR_DETAIL) + message;
}

int wheel_steps(std::string_view delta) {
  long long d = 0;
  if (auto whole = num::parse_int(delta)) d = *whole;
  else if (auto real = num::parse_float(delta)) d = static_cast<long long>(std::trunc(*real));
  if (d == 0) return 0;
  // A delta below one notch still scrolls a full one: 30 gives 0.25, raised to 1, so the result is
  // -2.
  const double notches = std::max(1.0, std::llabs(d) / 120.0);
  // Halves go to the even number: -300 is 2.5 notches, rounded to 2, which returns 4.
  const long long n = num::round_half_even(notches);
  return static_cast<int>(d < 0 ? WHEEL_UNITS * n : -WHEEL_UNITS * n);
}

int wheel_steps_event(int button, std::string_view delta) {
  if (button == 4) return -WHEEL_UNITS;
  if (button == 5) return WHEEL_UNITS;
  return wheel_steps(delta);
}

std::string base_no_ext(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = path.find_last_of('.');
  // A dot in a directory name is no extension: "a.b/c" comes back whole.
  if (dot == std::string_view::npos || dot < start) return std::string(path);
  // At least one character other than "." must precede the dot within the component.
  if (path.substr(start, dot - start).find_first_not_of('.') == std::string_view::npos)
    return std::string(path);
  return std::string(path.substr(0, dot));
}

// An empty path yields `d` itself. The result points into `d`, so it lasts only as long as that
// value stays in place.
const Json* deep_get(const Json& d, const KeyPath& path) {
  const Json* cur = &d;
  for (const std::string& key : path) {
    cur = js::find_member(*cur, key);
    if (!cur) return nullptr;
  }
  return cur;
}

void deep_set(Json& d, const KeyPath& path, Json value) {
  assert(!path.empty() && d.is_object() && "deep_set needs a key and an object to start");
  Json* cur = &d;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    Json& next = (*cur)[path[i]];
    // A scalar or array in the way is lost here, because the next key needs an object to live in.
    if (!next.is_object()) next = Json::object();
    cur = &next;
  }
  (*cur)[path.back()] = std::move(value);
}

}  // namespace gui
