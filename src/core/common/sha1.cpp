// sha1.cpp: the digest from OpenSSL's EVP interface, written out as hexadecimal digits.
#include "core/common/sha1.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace digest {

std::string sha1_hex(std::string_view data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int md_len = 0;
  // Fails only when OpenSSL cannot allocate its context or has SHA-1 switched off.
  if (EVP_Digest(data.data(), data.size(), md, &md_len, EVP_sha1(), nullptr) != 1)
    throw std::runtime_error("SHA-1 is not available from OpenSSL");

  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * md_len);
  for (unsigned int i = 0; i < md_len; ++i) {
    out += HEX[md[i] >> 4];
    out += HEX[md[i] & 0xF];
  }
  return out;
}

}  // namespace digest
