// url.h: percent-encoding of text for addresses (query values, file URLs).
#pragma once

#include <string>
#include <string_view>

namespace url {

/// Every byte of the UTF-8 text except ASCII letters, digits, "_", ".", "-", "~" and the
/// characters of `keep` is written as "%" and two upper-case hexadecimal digits.
std::string percent_encode(std::string_view text, std::string_view keep = "/");

}  // namespace url
