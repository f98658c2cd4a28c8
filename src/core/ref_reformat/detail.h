// detail.h: text trims shared by the parser and the rewrite of this folder only.
#pragma once

#include <string>
#include <string_view>

namespace ref_reformat::detail {

/// The text without any of `chars` (code points) at its left end, its right end, or both.
std::string lstrip_chars(std::string_view text, std::u32string_view chars);
std::string rstrip_chars(std::string_view text, std::u32string_view chars);
std::string strip_chars(std::string_view text, std::u32string_view chars);

}  // namespace ref_reformat::detail
