/*
 * Tests the small readers that turn a profile's loosely typed values into what the formatting
 * needs: numbers, alignments, line spacing, twips and a Latin font. Each is a plain function of
 * its input and is checked against a table of cases. Some readers answer an unusable value with
 * none, so that nothing is asked of the paragraph, and others with a fixed fallback; the tables
 * pin down which does which.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/headings_fix/para_format.h"
#include "fixture.h"

using namespace headings_fix;
using fixture::spec;

// A key is present unless it is missing or null, and set only if its value is also not zero, false
// or empty. The text "0" is not empty, so it counts as set while the number 0 does not.
TEST(Values, PresentAndSetKeys) {
  const Json rec = spec(R"({"a":0,"b":0.0,"c":"0","d":"","e":false,"f":null,"g":[],"h":{},"i":[1],"j":true,"k":"x"})");
  const struct { const char* key; bool present; bool set; } CASES[] = {
      {"a", true, false}, {"b", true, false}, {"c", true, true},  {"d", true, false},
      {"e", true, false}, {"f", false, false}, {"g", true, false}, {"h", true, false},
      {"i", true, true},  {"j", true, true},   {"k", true, true},  {"missing", false, false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(key_present(rec, c.key), c.present);
    EXPECT_EQ(key_set(rec, c.key), c.set);
  }
  EXPECT_FALSE(key_present(Json(), "a"));  // a null record holds nothing
}

// Characters other than digits, points and minus signs are dropped, and what is left must be one
// whole number. So "1e3" reads as 13 and "1,5" as 15, while "2-3" keeps its inner minus and gives
// none.
TEST(Values, NumReadsTolerantly) {
  const struct { const char* name; Json v; std::optional<double> want; } CASES[] = {
      {"integer", 2, 2},
      {"real kept", 3.0, 3.0},
      {"true", true, 1},
      {"false", false, 0},
      {"unit chars", "2字符", 2},
      {"unit points", "20磅", 20},
      {"fraction", "1.5", 1.5},
      {"text 3.0", "3.0", 3},
      {"exponent letters dropped", "1e3", 13},
      {"comma dropped", "1,5", 15},
      {"plus dropped", "+2", 2},
      {"negative with unit", "-0.5cm", -0.5},
      {"full-width digit", "２", 2},
      {"trailing point", "5.", 5},
      {"leading point", ".5", 0.5},
      {"minus inside", "2-3", std::nullopt},
      {"two points", "1.2.3", std::nullopt},
      {"minus alone", "-", std::nullopt},
      {"empty", "", std::nullopt},
      {"letters", "abc", std::nullopt},
      {"null", nullptr, std::nullopt},
      {"list", Json::array({1}), std::nullopt},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_num(c.v), c.want);
    // No case reads as -7, so a fallback cannot be mistaken for a value that was read.
    EXPECT_EQ(_num(c.v, -7), c.want.value_or(-7));
  }
  EXPECT_EQ(_num(Json("abc")), 0);
}

// The %g form keeps six significant digits, so 1234567 turns into 1.23457e+06, and it drops
// trailing zeros. The number is read before the suffix is added, which is why "2字符" does not end
// up with its unit twice.
TEST(Values, NumStrIsPrintfG) {
  const struct { Json v; const char* suffix; double dflt; const char* want; } CASES[] = {
      {2, "", 0, "2"},
      {1.5, "", 0, "1.5"},
      {1234567, "", 0, "1.23457e+06"},
      {nullptr, "磅", 0, "0磅"},
      {"2字符", "字符", 0, "2字符"},
      {"abc", "", 3, "3"},
      {0.0001, "", 0, "0.0001"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(_num_str(c.v, c.suffix, c.dflt), c.want);
  }
}

// Words are matched exactly, with no trimming or change of case: "Center" and " center" fall back
// to "both", as do null and numbers.
TEST(Values, AlignTable) {
  const struct { Json v; const char* want; } CASES[] = {
      {"center", "center"}, {"居中", "center"}, {"both", "both"},   {"两端", "both"}, {"justify", "both"},
      {"left", "left"},     {"左", "left"},     {"right", "right"}, {"右", "right"},  {"Center", "both"},
      {"distribute", "both"}, {"", "both"},     {nullptr, "both"},  {1, "both"},      {" center", "both"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.v.dump());
    EXPECT_EQ(_align(c.v), c.want);
  }
}

TEST(Values, LineSpacingRules) {
  // Exact and atLeast values are points, cut to whole points and then written in twentieths: 20.5
  // becomes 20 and then 400, not 410. Auto values are already in 240ths of a line, so 360 stays as
  // it is. "single" gives 240 whatever its value, but needs one to be there. A null rule counts as
  // missing and means exact, whereas an empty one is unknown.
  const struct { const char* name; const char* rec; std::optional<LineSpacing> want; } CASES[] = {
      {"exact cut to whole points", R"({"line_rule":"exact","line_val":20.5})", LineSpacing{"exact", 400}},
      {"atLeast with unit text", R"({"line_rule":"atLeast","line_val":"20磅"})", LineSpacing{"atLeast", 400}},
      {"auto", R"({"line_rule":"auto","line_val":360})", LineSpacing{"auto", 360}},
      {"auto cut", R"({"line_rule":"auto","line_val":360.9})", LineSpacing{"auto", 360}},
      {"single with value", R"({"line_rule":"single","line_val":240})", LineSpacing{"auto", 240}},
      {"single with other value", R"({"line_rule":"single","line_val":300})", LineSpacing{"auto", 240}},
      {"single alone", R"({"line_rule":"single"})", std::nullopt},
      {"bare value", R"({"line_val":22})", LineSpacing{"exact", 440}},
      {"null rule", R"({"line_rule":null,"line_val":22})", LineSpacing{"exact", 440}},
      {"bare zero", R"({"line_val":0})", std::nullopt},
      // A height of nothing would hide the line: it asks nothing.
      {"exact zero", R"({"line_rule":"exact","line_val":0})", std::nullopt},
      {"unknown rule", R"({"line_rule":"multiple","line_val":1.5})", std::nullopt},
      {"empty rule", R"({"line_rule":"","line_val":20})", std::nullopt},
      {"exact without value", R"({"line_rule":"exact"})", std::nullopt},
      {"unreadable value", R"({"line_rule":"exact","line_val":"abc"})", std::nullopt},
      {"negative cut toward zero", R"({"line_rule":"exact","line_val":-20.5})", LineSpacing{"exact", -400}},
      {"empty record", "{}", std::nullopt},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(_line(spec(c.rec)), c.want);
  }
}

TEST(Values, CentimetresToTwips) {
  const struct { Json v; std::optional<long long> want; } CASES[] = {
      {2.54, 1440}, {2.5, 1417}, {3, 1701},     {1, 567},   {"3", 1701}, {"2.5", 1417}, {0, 0},
      {-1, -567},   {0.12, 68},  {"3cm", std::nullopt}, {"", std::nullopt}, {nullptr, std::nullopt},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.v.dump());
    EXPECT_EQ(_cm_to_twips(c.v), c.want);
  }
  // Converting NaN to an integer is undefined in C++, so it has to be caught before the
  // conversion.
  EXPECT_EQ(_cm_to_twips(Json(std::nan(""))), std::nullopt);
}

// A Chinese face is no use for Latin text, whether its name is written in Chinese or, like SimHei,
// in Latin letters. Both give way to Times New Roman, as do an empty name, a missing key and a
// null record.
TEST(Values, EffectiveLatinFont) {
  const struct { const char* rec; const char* want; } CASES[] = {
      {R"({"en_font":"Arial"})", "Arial"},
      {R"({"en_font":"宋体"})", "Times New Roman"},
      {R"({"en_font":"SimHei"})", "Times New Roman"},
      {R"({"en_font":""})", "Times New Roman"},
      {R"({"zh_font":"黑体"})", "Times New Roman"},
      {"null", "Times New Roman"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.rec);
    EXPECT_EQ(_eff_en(spec(c.rec)), c.want);
  }
}
