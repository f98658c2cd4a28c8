// sha1.h: the SHA-1 digest, used only to give temporary files short stable names (not
// for anything that needs a secure hash).
#pragma once

#include <string>
#include <string_view>

namespace digest {

/// The SHA-1 digest of `data` as 40 lower-case hexadecimal digits.
std::string sha1_hex(std::string_view data);

}  // namespace digest
