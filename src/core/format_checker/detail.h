// detail.h: helpers shared by the files of the format checks and by nothing else:
// whole numbers of any length held as digit strings (chapter and reference numbers can
// be arbitrarily long in a hostile thesis), and the number forms the messages use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/common/json.h"

namespace format_checker::detail {

/// A run of Unicode decimal digits as canonical ASCII digits without leading zeros
/// ("００7" -> "7", "000" -> "0"); nullopt when the text is empty or holds a non-digit.
std::optional<std::string> canonical_digits(std::string_view digits);

/// Orders canonical digit strings by value.
struct DigitsLess {
  bool operator()(const std::string& a, const std::string& b) const;
};
/// The canonical digits of `a` + 1.
std::string digits_increment(const std::string& a);
/// The canonical digits of `a` - `n`; "0" when `n` is greater than `a`.
std::string digits_minus(const std::string& a, unsigned long long n);


/// Twips as centimetres, to two decimals (twips / 1440 * 2.54).
double twips_to_cm2(long long twips);

/// A profile value written as the profile file holds it: a text unchanged, an integer in
/// decimal, a floating value in its shortest form with at least one decimal (12, 12.0, 2.5).
std::string json_text(const Json& v);

/// Member of an object, or null when the object lacks it or is not an object.
const Json& member(const Json& obj, std::string_view key);

}  // namespace format_checker::detail
