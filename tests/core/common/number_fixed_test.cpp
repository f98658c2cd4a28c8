/*
 * Checks fixed-decimal printing, which rounds the exact value the double holds.
 */
#include <gtest/gtest.h>

#include "core/common/numbers.h"

TEST(NumberText, FixedDecimalsLikePercentF) {
  // The sign survives rounding to zero, so -0.004 gives "-0.00", and 1e20 is written out without
  // an exponent.
  const struct {
    double v;
    int decimals;
    const char* want;
  } CASES[] = {
      {2.5, 2, "2.50"},
      {1800.0 / 1440 * 2.54, 2, "3.17"},
      {1440.0 / 1440 * 2.54, 2, "2.54"},
      {0.125, 2, "0.12"},  // the double is exactly 0.125: ties to even
      {0.135, 2, "0.14"},  // held as 0.13500000000000000888
      {-0.004, 2, "-0.00"},
      {3, 0, "3"},
      {1e20, 1, "100000000000000000000.0"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(num::format_fixed(c.v, c.decimals), c.want);
  }
}
