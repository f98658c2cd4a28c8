/*
 * Checks the compact text form of doubles and the reading of decimals from text.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/common/numbers.h"

TEST(NumberText, GeneralFormLikePercentG) {
  // Six significant digits are kept: 1234567 becomes "1.23457e+06", while 123456 still fits.
  const struct {
    double v;
    const char* want;
  } CASES[] = {
      {12, "12"},           {10.5, "10.5"},   {10.25, "10.25"},  {0.5, "0.5"},
      {1234567, "1.23457e+06"}, {0.0001, "0.0001"}, {0.00001, "1e-05"}, {123456, "123456"},
      {-2.5, "-2.5"},       {0, "0"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(num::format_g(c.v), c.want);
  }
}

// One digit on either side of the point is enough, and full-width digits count as digits.
TEST(NumberText, DecimalNeedsADigit) {
  EXPECT_EQ(num::parse_float("."), std::nullopt);
  EXPECT_EQ(num::parse_float("-."), std::nullopt);
  EXPECT_EQ(num::parse_float(".e5"), std::nullopt);
  EXPECT_EQ(num::parse_float("1.2.3"), std::nullopt);
  EXPECT_EQ(num::parse_float(".5"), 0.5);
  EXPECT_EQ(num::parse_float("5."), 5.0);
  EXPECT_EQ(num::parse_float("２.５"), 2.5);
}
