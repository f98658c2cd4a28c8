// Wheel deltas, output base names and nested profile values.
#include "gui/model/window_utils.h"

#include "gui/model/card.h"

#include <gtest/gtest.h>

namespace {

using namespace gui;

// Checks the window's small helpers with literal inputs and no window: turning wheel events into
// scroll steps, stripping an extension, reading and writing nested profile values by key path, and
// composing or shortening texts for display. wheel_steps_event adds button numbers to the delta
// rule of wheel_steps, and deep_set writes along the same kind of path that deep_get reads.
TEST(WheelSteps, NotchesRoundHalfToEvenAndTouchpadsScrollAtLeastOneNotch) {
  const struct {
    const char* delta;
    // Two steps per notch with the sign turned round: "-360" is 3 notches, so 6. "40" is a third
    // of a notch and would round to 0, yet gives -2 because of the one-notch minimum.
    int want;
  } CASES[] = {
      {"0", 0}, {"", 0}, {"120", -2}, {"-120", 2}, {"40", -2}, {"-100", 2}, {"240", -4},
      {"180", -4},   // 1.5 notches -> 2
      {"300", -4},   // 2.5 -> 2
      {"-360", 6},
      {"420", -8},   // 3.5 -> 4
      {"120.9", -2}, // the fraction is dropped
      {"0.5", 0},    // truncated to 0: no scroll
      {"junk", 0},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.delta);
    EXPECT_EQ(wheel_steps(c.delta), c.want);
  }
}

TEST(WheelStepsEvent, X11ButtonsGoByNumberWhateverTheirDelta) {
  EXPECT_EQ(wheel_steps_event(4, "0"), -2);
  // The button decides: by delta alone, -480 would be 4 notches the other way, so 8.
  EXPECT_EQ(wheel_steps_event(4, "-480"), -2);
  EXPECT_EQ(wheel_steps_event(5, "0"), 2);
  EXPECT_EQ(wheel_steps_event(5, "360"), 2);
  EXPECT_EQ(wheel_steps_event(0, "-120"), 2);
  EXPECT_EQ(wheel_steps_event(1, ""), 0);
}

TEST(BaseNoExt, DropsOnlyTheLastComponentsExtension) {
  const struct {
    const char* name;
    // Dots that open the name start no extension: "..x.docx" loses only ".docx", and "..." stays
    // whole.
    const char* in;
    const char* want;
  } CASES[] = {
      {"document", "/home/u/论文 初稿.docx", "/home/u/论文 初稿"},
      {"two extensions", "/tmp/x.tar.gz", "/tmp/x.tar"},
      {"dot only in a directory", "/home/u.v/report", "/home/u.v/report"},
      {"leading dot only", "/home/u/.profile", "/home/u/.profile"},
      {"dots then name", "/home/u/..x.docx", "/home/u/..x"},
      {"only dots", "/home/u/...", "/home/u/..."},
      {"no directory", "a.docx", "a"},
      {"trailing dot", "/a/b.", "/a/b"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(base_no_ext(c.in), c.want);
  }
}

TEST(DeepGet, MissingStepsAndNonObjectsGiveNothingStoredValuesComeBackAsThey) {
  const Json profile = Json::parse(R"({"spec": [1, 2], "levels": {"body": {"zh_font": "宋体", "sz": null, "x": {}}}})");
  EXPECT_EQ(deep_get(profile, {"spec", "page", "top_cm"}), nullptr) << "spec is a list";
  EXPECT_EQ(deep_get(Json::object(), {"spec", "page", "top_cm"}), nullptr);
  ASSERT_NE(deep_get(profile, {"levels", "body", "zh_font"}), nullptr);
  EXPECT_EQ(*deep_get(profile, {"levels", "body", "zh_font"}), "宋体");
  // A stored null counts as found: the pointer is valid and refers to a JSON null, unlike the
  // nullptr for a missing key.
  ASSERT_NE(deep_get(profile, {"levels", "body", "sz"}), nullptr);
  EXPECT_TRUE(deep_get(profile, {"levels", "body", "sz"})->is_null());
  EXPECT_EQ(*deep_get(profile, {"levels", "body", "x"}), Json::object());
  // An empty path takes no step, so the result is the address of the document passed in, not a
  // copy.
  EXPECT_EQ(deep_get(profile, {}), &profile);
  EXPECT_EQ(deep_get(profile, {"levels", "body", "zh_font", "deeper"}), nullptr);
}

TEST(DeepSet, MakesMissingLevelsAndReplacesNonObjects) {
  Json empty = Json::object();
  deep_set(empty, {"levels", "body", "zh_font"}, "黑体");
  EXPECT_EQ(empty, Json::parse(R"({"levels": {"body": {"zh_font": "黑体"}}})"));

  Json text_level = Json::parse(R"({"levels": "oops", "keep": 1})");
  // "levels" holds text, so an object takes its place before the walk goes on; "keep" beside it
  // survives.
  deep_set(text_level, {"levels", "body", "zh_font"}, "黑体");
  EXPECT_EQ(text_level, Json::parse(R"({"levels": {"body": {"zh_font": "黑体"}}, "keep": 1})"));

  Json existing = Json::parse(R"({"spec": {"page": {"top_cm": "2", "left_cm": "3"}}})");
  deep_set(existing, {"spec", "page", "top_cm"}, "2.54");
  EXPECT_EQ(existing, Json::parse(R"({"spec": {"page": {"top_cm": "2.54", "left_cm": "3"}}})"));
}

TEST(Explained, ATechnicalErrorFollowsTheChineseSentenceAChineseOneStandsAlone) {
  const struct {
    const char* name;
    const char* error;
    // A Chinese error replaces the lead sentence and loses its leading space; an empty one leaves
    // the sentence without the error heading.
    const char* want;
  } CASES[] = {
      {"library text", "not a ZIP package: a.docx", "检查未能完成。\n\n错误信息：\nnot a ZIP package: a.docx"},
      {"Chinese text as it is", " 文档损坏：第 3 段", "文档损坏：第 3 段"},
      {"nothing to add", "", "检查未能完成。"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(explained("检查未能完成。", c.error), c.want);
  }
}

TEST(MiddleEllipsis, KeepsTheStartAndTheEndOfALongName) {
  const struct {
    const char* name;
    const char* text;
    // Code points kept, the ellipsis not counted: 5 of ten letters gives 3 + 2 around the mark,
    // six characters in all.
    std::size_t keep;
    const char* want;
  } CASES[] = {
      {"fits", "论文.docx", 7, "论文.docx"},
      {"cut in the middle, the end kept", "一二三四五六七八九十.docx", 8, "一二三四…docx"},
      {"odd count: the start takes the extra", "abcdefghij", 5, "abc…ij"},
      {"beyond the basic plane counts one", "𠮷😀𠮷😀𠮷😀", 4, "𠮷😀…𠮷😀"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(middle_ellipsis(c.text, c.keep), c.want);
  }
}

}  // namespace
