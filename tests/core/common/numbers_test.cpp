/*
 * Checks integer division that rounds down and decimal rounding of doubles.
 */
#include "core/common/numbers.h"

#include <gtest/gtest.h>

// -3 / 2 is -1.5: C++ division would cut it to -1, the floor is -2.
TEST(Numbers, FloorDivRoundsTowardsMinusInfinity) {
  EXPECT_EQ(num::floor_div(-3, 2), -2);
  EXPECT_EQ(num::floor_div(3, -2), -2);
  EXPECT_EQ(num::floor_div(261, 20), 13);
  EXPECT_EQ(num::floor_div(-240, 240), -1);
}

TEST(RoundTo, RoundsTheExactValueOfTheDouble) {
  // 1800 / 1440 * 2.54 is 3.175 on paper, but the double lies just below, so 3.17 is right.
  const struct { const char* name; double v; int places; double want; } CASES[] = {
      {"1800 twips in cm is 3.1749999..., not a tie", 1800 / 1440.0 * 2.54, 2, 3.17},
      {"1701 twips", 1701 / 1440.0 * 2.54, 2, 3.0},
      {"992 twips", 992 / 1440.0 * 2.54, 2, 1.75},
      {"exact tie goes to even", 0.125, 2, 0.12},
      {"exact tie goes to even, upward", 0.375, 2, 0.38},
      {"2.675 is held below the tie", 2.675, 2, 2.67},
      {"whole places", 2.5, 0, 2.0},
      {"negative", -1.005, 2, -1.0},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(num::round_to(c.v, c.places), c.want);
  }
  EXPECT_EQ(num::format_float(num::round_to(1800 / 1440.0 * 2.54, 2)), "3.17");
}
