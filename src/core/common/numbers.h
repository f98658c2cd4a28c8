// numbers.h: locale-independent number reading and writing. Reading never throws:
// text that is not a number, or one that overflows, gives nullopt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace num {

/// An integer with optional sign and surrounding Unicode white space ("  -12 ").
/// Digits may be any Unicode decimal digits. Overflow gives nullopt.
std::optional<long long> parse_int(std::string_view s);
/// A decimal number ("12", "-0.5", ".5", "1e3"), optional sign and surrounding white space.
std::optional<double> parse_float(std::string_view s);
/// Value of a run of Unicode decimal digits (nullopt on a non-digit or overflow).
std::optional<long long> digits_value(std::string_view digits);

/// Largest integer not greater than a / b (b != 0): -3 / 2 gives -2, as Python's //.
long long floor_div(long long a, long long b);
/// Rounds to the nearest integer, ties to even (2.5 -> 2, 3.5 -> 4).
long long round_half_even(double v);
/// Rounds to `places` decimals: the nearest decimal to the double's exact value, ties to
/// even (3.175, held as 3.17499999..., gives 3.17; 0.125 gives 0.12).
double round_to(double v, int places);

/// Shortest text that reads back as the same double; whole values keep ".0" ("1.0", "0.6").
std::string format_float(double v);
/// Integer text.
std::string format_int(long long v);
/// A number as a person writes it: whole values without decimals ("12"), others shortest ("0.6").
std::string format_number(double v);
/// The C "%.<decimals>f" form: a fixed number of decimals (3.1750 with 2 -> "3.17" or
/// "3.18" as the double's exact value lies; 2.5 with 2 -> "2.50").
std::string format_fixed(double v, int decimals);
/// The general form with `precision` significant digits and no trailing zeros, as
/// C's "%g" writes it (12 -> "12", 10.5 -> "10.5", 1234567 -> "1.23457e+06").
std::string format_g(double v, int precision = 6);

}  // namespace num
