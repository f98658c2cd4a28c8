/*
 * Turns text into numbers and back with from_chars and to_chars, which ignore the locale. Both
 * signed parsers take the same path: ascii_number strips and normalizes the text, take_sign
 * removes the sign, and from_chars must then consume all that is left. Rounding to decimals goes
 * through text as well, formatting the value and parsing it again. The functions share no state.
 */
#include "core/common/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/common/unicode.h"

namespace num {

std::optional<long long> digits_value(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  long long v = 0;
  // next_cp moves `i` past the code point it reads, so the loop has no step of its own.
  for (std::size_t i = 0; i < digits.size();) {
    int d = uni::digit_value(uni::next_cp(digits, i));
    if (d < 0) return std::nullopt;
    // Tested before multiplying, since signed overflow is undefined. With v = 922337203685477580,
    // a digit 7 passes and gives exactly the maximum, while 8 is refused.
    if (v > (std::numeric_limits<long long>::max() - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

// Maps Unicode digits to ASCII so that from_chars can read the text.
static std::optional<std::string> ascii_number(std::string_view s) {
  std::string t = uni::strip(s);
  std::string out;
  for (std::size_t i = 0; i < t.size();) {
    char32_t cp = uni::next_cp(t, i);
    int d = uni::digit_value(cp);
    // Full-width "１２" becomes "12". Other ASCII passes through for the callers to judge; other
    // non-ASCII, as in "20磅", refuses the whole text.
    if (d >= 0) out += static_cast<char>('0' + d);
    else if (cp < 0x80) out += static_cast<char>(cp);
    else return std::nullopt;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

// Takes one leading '+' or '-' off `v` (setting `neg` for '-'); false when nothing
// follows the sign or a second sign follows it.
static bool take_sign(std::string_view& v, bool& neg) {
  neg = false;
  if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
    neg = v[0] == '-';
    v.remove_prefix(1);
  }
  // True also means `v` is not empty, which parse_float relies on when it reads v[0].
  return !v.empty() && v[0] != '+' && v[0] != '-';
}

std::optional<long long> parse_int(std::string_view s) {
  auto t = ascii_number(s);
  if (!t) return std::nullopt;
  std::string_view v = *t;
  bool neg = false;
  if (!take_sign(v, neg)) return std::nullopt;
  // The magnitude is read unsigned because that of the smallest long long is one more than the
  // largest long long.
  unsigned long long u = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), u);
  // Stopping before the end means trailing text, so "12a" and "1.5" are refused.
  if (ec != std::errc() || p != v.data() + v.size()) return std::nullopt;
  const unsigned long long lim = static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + (neg ? 1 : 0);
  if (u > lim) return std::nullopt;
  // The magnitude 9223372036854775808 does not fit a long long, so the minimum is returned without
  // negating.
  if (neg) return u == lim ? std::numeric_limits<long long>::min() : -static_cast<long long>(u);
  return static_cast<long long>(u);
}

std::optional<double> parse_float(std::string_view s) {
  auto t = ascii_number(s);
  if (!t) return std::nullopt;
  std::string_view v = *t;
  bool neg = false;
  if (!take_sign(v, neg)) return std::nullopt;
  // The mantissa needs a digit: "." alone (or ".e5") is no number.
  auto is_ascii_digit = [](char c) { return c >= '0' && c <= '9'; };
  // This also keeps out "inf" and "nan", which from_chars would accept.
  if (!is_ascii_digit(v[0]) && !(v[0] == '.' && v.size() > 1 && is_ascii_digit(v[1]))) return std::nullopt;
  std::string buf(v);
  if (buf[0] == '.') buf.insert(buf.begin(), '0');
  double d = 0;
  auto [p, ec] = std::from_chars(buf.data(), buf.data() + buf.size(), d, std::chars_format::general);
  if (ec != std::errc() || p != buf.data() + buf.size() || !std::isfinite(d)) return std::nullopt;
  return neg ? -d : d;
}

long long floor_div(long long a, long long b) {
  long long q = a / b;
  // Division truncates toward zero: -3 / 2 gives -1 with a remainder, and the signs differ, so the
  // quotient drops to -2.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

long long round_half_even(double v) {
  if (!std::isfinite(v)) return 0;
  double r = std::nearbyint(v);  // default rounding mode is to nearest, ties to even
  double fl = std::floor(v);
  double diff = v - fl;
  // Ties are settled here whatever the rounding mode: 2.5 has the even floor 2 and stays there,
  // while -2.5 has the odd floor -3 and goes to -2.
  if (diff == 0.5) r = (std::fmod(fl, 2.0) == 0.0) ? fl : fl + 1.0;
  // Clamps a little inside the range of long long, because casting a double outside it is
  // undefined.
  if (r >= 9.2e18) return std::numeric_limits<long long>::max();
  if (r <= -9.2e18) return std::numeric_limits<long long>::min();
  return static_cast<long long>(r);
}

double round_to(double v, int places) {
  if (!std::isfinite(v)) return v;
  if (places >= 0 && places <= 20) {
    // Round the double's exact value, as the decimal text shows it: scaling first would
    // turn 3.17499999... (1800 twips in cm) into the tie 317.5 and round it up.
    if (auto r = parse_float(format_fixed(v, places))) return *r;
  }
  // Reached for other values of `places`, such as negative ones: 1234 with -2 scales to 12.34,
  // rounds to 12 and gives 1200.
  const double scale = std::pow(10.0, places);
  return static_cast<double>(round_half_even(v * scale)) / scale;
}

std::string format_float(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;
  std::string s(buf, p);
  // to_chars writes 1.0 as "1", which gets ".0"; "1e+30" already reads as a float and stays.
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

std::string format_int(long long v) {
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;
  return std::string(buf, p);
}

std::string format_number(double v) {
  // Whole doubles below 9e15 convert exactly; larger ones take format_float, so 1e16 gives
  // "1e+16".
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9e15) return format_int(static_cast<long long>(v));
  return format_float(v);
}

std::string format_g(double v, int precision) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[128];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
  (void)ec;
  return std::string(buf, p);
}

std::string format_fixed(double v, int decimals) {
  char buf[400];  // a double below 1e308 with a few decimals fits
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  // Text too long for the buffer, such as 1e308 with 100 decimals, falls back to the shortest
  // form.
  return r.ec == std::errc() ? std::string(buf, r.ptr) : format_float(v);
}

}  // namespace num
