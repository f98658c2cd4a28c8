// url.h: percent-encoding of text for addresses (query values, file URLs) and its decoding.
#pragma once

#include <string>
#include <string_view>

namespace url {

/// Every byte of the UTF-8 text except ASCII letters, digits, "_", ".", "-", "~" and the
/// characters of `keep` is written as "%" and two upper-case hexadecimal digits.
std::string percent_encode(std::string_view text, std::string_view keep = "/");

/// "%XX" sequences as their bytes; a "%" without two hexadecimal digits stays as it is.
std::string percent_decode(std::string_view text);

}  // namespace url
