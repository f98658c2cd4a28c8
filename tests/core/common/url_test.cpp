// Percent-encoding as addresses need it, and decoding that leaves malformed escapes alone.
#include "core/common/url.h"

#include <gtest/gtest.h>

// 论 is escaped byte by byte as E8 AE BA. The percent sign is escaped too, so encoding twice
// changes the text twice.
TEST(PercentEncode, KeepsUnreservedAndTheGivenCharacters) {
  const struct {
    const char* in;
    const char* keep;
    const char* want;
  } CASES[] = {
      {"vyk-student", "/", "vyk-student"},
      {"a_b.c~d", "/", "a_b.c~d"},
      {"/tmp/vyk conv/论", "/", "/tmp/vyk%20conv/%E8%AE%BA"},
      {"a/b?c=d&e#f%", "", "a%2Fb%3Fc%3Dd%26e%23f%25"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(url::percent_encode(c.in, c.keep), c.want);
  }
}

TEST(PercentDecode, DecodesEscapesAndLeavesMalformedOnes) {
  // want is a std::string because %00 decodes to a NUL inside the result; a plain C string would
  // end there and compare as "a".
  const struct {
    const char* in;
    std::string want;
  } CASES[] = {
      {"%2e%2E/x", "../x"},
      {"%E8%AE%BA", "论"},
      {"100%", "100%"},
      {"%zz%4", "%zz%4"},
      {"a%00b", std::string("a\0b", 3)},
      {"%252e", "%2e"},  // decoded once only
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(url::percent_decode(c.in), c.want);
  }
}
