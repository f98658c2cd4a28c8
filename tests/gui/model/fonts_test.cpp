// Font families, width-driven scaling, dialog geometry and button widths.
#include "gui/model/fonts.h"

#include <gtest/gtest.h>

namespace {

using namespace gui::fonts;

// An exact installed name wins even when a substitute is installed too: the windows set holds Noto
// Sans CJK SC, yet KaiTi stays KaiTi. The substitute depends on the system name, so KaiTi becomes
// Noto Serif CJK SC on Linux and STKaiti on Darwin. A substitute that is not installed is not
// returned; the requested name comes back unchanged.
TEST(ResolveFamily, InstalledNamesWinThenTheSystemsSubstituteThenTheNameAsWritten) {
  const std::set<std::string> noto = {"Noto Serif CJK SC", "Noto Sans CJK SC", "DejaVu Sans"};
  const std::set<std::string> windows = {"KaiTi", "Microsoft YaHei", "Noto Sans CJK SC"};
  const std::set<std::string> none = {"DejaVu Sans"};
  const std::set<std::string> mac = {"STKaiti", "PingFang SC"};
  const struct {
    const char* name;
    // The row holds a reference, so the named sets must outlive the table. The set written inline
    // in the last row lives as long as CASES, because brace initialisation of an aggregate extends
    // the temporary's life.
    const std::set<std::string>& installed;
    const char* sys;
    const char* fam;
    const char* want;
  } CASES[] = {
      {"kaiti on linux", noto, "Linux", "KaiTi", "Noto Serif CJK SC"},
      {"yahei on linux", noto, "Linux", "Microsoft YaHei", "Noto Sans CJK SC"},
      {"installed as written", windows, "Linux", "KaiTi", "KaiTi"},
      {"no substitute installed", none, "Linux", "KaiTi", "KaiTi"},
      {"no substitute for sans", none, "Linux", "Microsoft YaHei", "Microsoft YaHei"},
      {"darwin kaiti", mac, "Darwin", "KaiTi", "STKaiti"},
      {"darwin sans", mac, "Darwin", "Microsoft YaHei", "PingFang SC"},
      {"other systems have none", noto, "Windows_NT", "KaiTi", "KaiTi"},
      {"names are case-sensitive", {"kaiti", "noto serif cjk sc"}, "Linux", "KaiTi", "KaiTi"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(resolve_family(c.fam, c.installed, c.sys), c.want);
  }
}

TEST(ScaledSize, TheSmallestColumnAtFactorPointEightAndTheClamp) {
  // At 0.8 every table size lands on its "smallest" value: 20->16, 14->11, 13 and 12
  // ->10, 11 and 10 -> 9 (8 is raised to the floor).
  const std::map<int, int> SMALLEST = {{20, 16}, {14, 11}, {13, 10}, {12, 10}, {11, 9}, {10, 9}};
  // Three factors are tried for each size: the lower limit, one below it and one above 1. For base
  // 14 that gives 11, 11 and 14, since 14 * 0.8 = 11.2 rounds to 11 and 1.4 is cut back to 1.0.
  for (auto [base, small] : SMALLEST) {
    SCOPED_TRACE(base);
    EXPECT_EQ(scaled_size(base, 0.8), small);
    EXPECT_EQ(scaled_size(base, 0.5), small) << "below 0.8 behaves as 0.8";
    EXPECT_EQ(scaled_size(base, 1.4), base) << "fonts never grow past the table";
  }
  EXPECT_EQ(scaled_size(12, 0.9), 11);  // 10.8
  EXPECT_EQ(scaled_size(10, 0.85), 9);  // 8.5 rounds to even 8, then the floor
  EXPECT_EQ(scaled_size(13, 0.9), 12);  // 11.7
  // The limits are also tested on clamp_scale itself, because whole point sizes would hide small
  // errors in the factor.
  EXPECT_DOUBLE_EQ(clamp_scale(0.5), 0.8);
  EXPECT_DOUBLE_EQ(clamp_scale(1.4), 1.0);
  EXPECT_DOUBLE_EQ(clamp_scale(0.9), 0.9);
}

TEST(ScaledSize, EveryTableFontMatchesItsSmallestColumn) {
  const std::map<std::string_view, int> SMALLEST = {
      {"F_TITLE", 16}, {"F_HDR", 10}, {"F_BODY", 10}, {"F_SMALL", 9}, {"F_SMALL_B", 9}, {"F_BTN", 10},
      {"F_STAT", 10}, {"F_SUBTITLE", 9}, {"F_CARD_HDR", 10}, {"F_FOOT", 9}, {"F_DIALOG_TITLE", 11}, {"F_ICON", 10}};
  // With equal counts and the lookup by name below, a font added to the table without an expected
  // size here fails the test. The at() call throws for an unknown name instead of inserting a
  // zero.
  ASSERT_EQ(FONT_BASE.size(), SMALLEST.size());
  for (const FontSpec& f : FONT_BASE) {
    SCOPED_TRACE(std::string(f.name));
    EXPECT_EQ(scaled_size(f.size_pt, MIN_SCALE), SMALLEST.at(f.name));
  }
}

// The factor is the width divided by 900, and a change counts only against the factor of the last
// rescale. The step from 900 to 917 is 17 / 900 = 0.0189 and is ignored; 920 is again measured
// from 900, gives 0.0222 and goes through. The order of the rows therefore matters: moving or
// removing one changes what later rows expect.
TEST(RescaleForWidth, FollowsTheWindowWidthInSteps) {
  // Each row continues from the state the previous one left.
  std::optional<double> last;
  const struct {
    int width;
    std::optional<double> factor;  // nullopt: nothing changes
  } SEQUENCE[] = {
      {59, std::nullopt},   // too narrow to mean anything
      {60, 60.0 / 900},     // first real event always rescales (clamped later to 0.8)
      {720, 0.8},
      {810, 0.9},
      {900, 1.0},
      {917, std::nullopt},  // 0.0189 since the last rescale
      {920, 920.0 / 900},   // 0.0222: rescales
      {1040, 1040.0 / 900},
  };
  for (const auto& s : SEQUENCE) {
    SCOPED_TRACE(s.width);
    // The call may change last through its reference, so a copy is needed to show that an ignored
    // width leaves it alone.
    const auto before = last;
    const auto got = rescale_for_width(last, s.width);
    // This must stop the test on a mismatch, since both optionals are dereferenced in the branch
    // below.
    ASSERT_EQ(got.has_value(), s.factor.has_value());
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *s.factor);
      EXPECT_DOUBLE_EQ(*last, *s.factor) << "the unclamped factor is remembered";
    } else {
      EXPECT_EQ(last, before);
    }
  }
  EXPECT_DOUBLE_EQ(clamp_scale(60.0 / 900), 0.8);
  EXPECT_EQ(scaled_size(20, 1040.0 / 900), 20) << "at the minimum width the fonts keep their sizes";
}

// If ignored widths were remembered, a slow drag would never rescale: 917 to 919 is only 2 / 900 =
// 0.0022. Measured from 900 the same event is 19 / 900 = 0.0211, which is enough. The threshold
// thus lies above 0.0189 and no higher than 0.0211.
TEST(RescaleForWidth, SmallStepsAddUpUntilTheyReachTheThreshold) {
  std::optional<double> last;
  ASSERT_TRUE(rescale_for_width(last, 900));
  EXPECT_FALSE(rescale_for_width(last, 910));
  EXPECT_FALSE(rescale_for_width(last, 917));
  EXPECT_TRUE(rescale_for_width(last, 919));  // compared with 900, not with 917
}

// Width and height are scaled first and then raised separately to at least 420 and 380. So 400x300
// at 0.8 is 320x240 and becomes 420x380, the same as at 1.0. For 999 at 0.9 the product is 899.1,
// which gives 899.
TEST(Geo, ScalesTheBaseSizeAndKeepsAMinimum) {
  EXPECT_EQ(geo(960, 780, 1.0), "960x780");
  EXPECT_EQ(geo(960, 780, 0.8), "768x624");
  EXPECT_EQ(geo(400, 300, 1.0), "420x380");
  EXPECT_EQ(geo(400, 300, 0.8), "420x380");
  EXPECT_EQ(geo(999, 999, 0.9), "899x899");  // fractions are dropped
}

// The result is the sum of the code point widths plus a padding of 2, and at least 6. "Proceed"
// gives 7 + 2 = 9 and 上一步 gives 3 * 2 + 2 = 8, while "ok" would be 4 and is raised to 6. That
// minimum hides the width of a single character, so the code point rows repeat theirs: three wide
// ones give 8 and five narrow ones 7.
TEST(BtnDisplayWidth, WideCodePointsCountTwiceAndSixIsTheLeast) {
  const struct {
    const char* name;
    const char* text;
    int want;
  } CASES[] = {
      {"empty", "", 6},
      {"two latin", "ok", 6},
      {"seven latin", "Proceed", 9},
      {"back", "上一步", 8},
      {"fix", "一键修正", 10},
      {"fullwidth A U+FF21", "\uFF21", 6},
      {"fullwidth A counts 2", "\uFF21\uFF21\uFF21", 8},
      {"ideographic comma U+3001", "\u3001\u3001\u3001", 8},
      {"middle dot U+00B7 counts 1", "\u00B7\u00B7\u00B7\u00B7\u00B7", 7},
      {"em dash U+2014 counts 1", "\u2014\u2014\u2014\u2014\u2014", 7},
      {"angle quote U+203A counts 1", "\u203A\u203A\u203A\u203A\u203A", 7},
      {"plane 2 U+20000 counts 2", "\U00020000\U00020000\U00020000", 8},
      {"U+3FFFE counts 1", "\U0003FFFE\U0003FFFE\U0003FFFE\U0003FFFE\U0003FFFE", 7},
      {"step-1 caption", "① 按通用规范继续", 18},  // ① and the blank are narrow: 1 + 1 + 7*2 + 2
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(btn_display_width(c.text), c.want);
  }
  // The second argument replaces the default padding, leaving the bare 4 * 2 = 8.
  EXPECT_EQ(btn_display_width("一键修正", 0), 8);
}

}  // namespace
