// SHA-1 against published digests and an independent tool's answer for a Chinese path,
// with the message lengths around the 55/56/64-byte padding boundaries.
#include "core/common/sha1.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Sha1, KnownDigests) {
  const struct {
    std::string input;
    const char* hex;
  } CASES[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {"The quick brown fox jumps over the lazy dog", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const auto& c : CASES) EXPECT_EQ(digest::sha1_hex(c.input), c.hex) << c.input.size() << " bytes";
}

TEST(Sha1, PaddingBoundariesAndUtf8) {
  // Answers of sha1sum: n times "x" around the one- and two-block tails, and a UTF-8 path.
  const struct {
    std::string input;
    const char* hex;
  } CASES[] = {
      {std::string(55, 'x'), "cef734ba81a024479e09eb5a75b6ddae62e6abf1"},
      {std::string(56, 'x'), "901305367c259952f4e7af8323f480d59f81335b"},
      {std::string(63, 'x'), "0ddc4e0cccd9a12850deb5abb0853a4425559fec"},
      {std::string(64, 'x'), "bb2fa3ee7afb9f54c6dfb5d021f14b1ffe40c163"},
      {std::string(65, 'x'), "78c741ddc482e4cdf8c474a0876347a0905b6233"},
      {"/tmp/学校模板 2024.docx", "153d97fe899b80e499f274817757bf7c45e89344"},
  };
  for (const auto& c : CASES) EXPECT_EQ(digest::sha1_hex(c.input), c.hex) << c.input;
}

}  // namespace
