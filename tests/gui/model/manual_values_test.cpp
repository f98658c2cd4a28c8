// The manual form's numbers, line spacings and alignments.
#include "gui/model/manual_values.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace gui::manual;

// A refused text gives nullopt, which differs from a valid zero: "0" must yield 0.0. EXPECT_EQ
// compares the doubles exactly, with no tolerance, so a new row needs a value that the parser
// returns to the last bit.
TEST(MNum, ReadsDecimalNumbersAndRefusesEverythingElse) {
  const struct {
    const char* name;
    std::optional<std::string_view> in;
    std::optional<double> want;
  } CASES[] = {
      {"blanks around", "  12 ", 12.0},
      {"full-width space", "\u300012\u3000", 12.0},
      {"full-width digits", "１２", 12.0},
      {"exponent", "1e1", 10.0},
      {"negative", "-3", -3.0},
      {"plus sign", "+2.5", 2.5},
      {"zero", "0", 0.0},
      {"none", std::nullopt, std::nullopt},
      {"empty", "", std::nullopt},
      {"unit after", "12磅", std::nullopt},
      {"unit cm", "2.5cm", std::nullopt},
      {"decimal comma", "2,5", std::nullopt},
      {"two numbers", "1 2", std::nullopt},
      {"two points", "1.2.3", std::nullopt},
      {"inf", "inf", std::nullopt},
      {"infinity", "-Infinity", std::nullopt},
      {"nan", "nan", std::nullopt},
      {"hex", "0x10", std::nullopt},
      {"underscore", "1_000", std::nullopt},
      {"overflow to infinity", "1e999", std::nullopt},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(m_num(c.in), c.want);
  }
}

TEST(MLine, PrefixOfTheChoiceDecidesTheRuleAndFixedRulesNeedANumber) {
  using O = std::optional<std::string_view>;
  // Multiples of a line are expected in 240ths of a line: 1.5 × 240 = 360 and 2 × 240 = 480. Fixed
  // and least heights carry the entered number itself. An empty LineSpacing means that no spacing
  // is set.
  const struct {
    const char* name;
    O rule, val;
    LineSpacing want;
  } CASES[] = {
      {"single", "单倍行距", O{}, {"single", 240}},
      {"one and a half ignores the value", "1.5倍行距", "20", {"auto", 360}},
      {"double", "2倍行距", O{}, {"auto", 480}},
      {"exact", "固定值(磅)", "20", {"exact", 20.0}},
      {"exact keeps the value as read", "固定值(磅)", "20.5", {"exact", 20.5}},
      {"at least", "最小值(磅)", "12", {"atLeast", 12.0}},
      {"exact without value", "固定值(磅)", O{}, {}},
      {"at least with letters", "最小值(磅)", "abc", {}},
      {"exact with a unit", "固定值(磅)", "20磅", {}},
      {"none", O{}, "20", {}},
      {"empty", "", "20", {}},
      {"leading blank defeats the prefix", " 单倍行距", O{}, {}},
      {"unknown", "多倍行距", "3", {}},
  };
  for (const auto& c : CASES) {
    // The trace adds the row's name to a failure, since every row fails at the same source line.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(m_line(c.rule, c.val), c.want);
  }
}

TEST(MAlign, WholeWordsOnly) {
  EXPECT_EQ(m_align("两端对齐"), "both");
  EXPECT_EQ(m_align("居中"), "center");
  // Unlike the number reading, the alignment lookup does not trim: one trailing blank is enough to
  // miss the word.
  EXPECT_EQ(m_align("居中 "), std::nullopt);
  EXPECT_EQ(m_align(""), std::nullopt);
  EXPECT_EQ(m_align(std::nullopt), std::nullopt);
  EXPECT_EQ(m_align("center"), std::nullopt) << "codes are not words";
}

}  // namespace
