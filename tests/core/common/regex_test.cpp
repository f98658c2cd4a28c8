// Walks over every match of a pattern: results at code-point boundaries, early stops,
// and the one UTF-8 check per subject that keeps a walk linear.
#include "core/common/regex.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> groups0(const std::vector<rx::Match>& ms) {
  std::vector<std::string> out;
  for (const auto& m : ms) out.push_back(m.group());
  return out;
}

}  // namespace

TEST(RegexWalk, EveryWalkAgreesOnMatchesAtCodePointBoundaries) {
  static const rx::Regex empty_or_x("x*");
  static const rx::Regex ws("\\s+");
  // Empty matches step over one whole code point, never into a multi-byte character.
  EXPECT_EQ(groups0(empty_or_x.find_all("甲x乙")), (std::vector<std::string>{"", "x", "", ""}));
  EXPECT_EQ(empty_or_x.replace("甲乙", "-"), "-甲-乙-");
  EXPECT_EQ(empty_or_x.count("😀😀"), 3u);
  EXPECT_EQ(ws.split("参考\u3000文献 [1]\t甲"), (std::vector<std::string>{"参考", "文献", "[1]", "甲"}));
  EXPECT_EQ(ws.replace(" a  b\u00a0", " "), " a b ");
  // max_count stops the walk; the rest of the text is kept as it is.
  EXPECT_EQ(ws.replace("a b c d", "_", 2), "a_b_c d");
  EXPECT_EQ(rx::Regex("^\\s*\\[\\d+\\]\\s*").replace("[1] x [2] y", "", 1), "x [2] y");
}

TEST(RegexWalk, InvalidUtf8AnywhereMeansNoMatchForEveryWalk) {
  static const rx::Regex a("a");
  const std::string bad = std::string("a a a ") + "\xC3(" + " a";  // malformed pair after valid matches
  EXPECT_TRUE(a.find_all(bad).empty());
  EXPECT_EQ(a.count(bad), 0u);
  EXPECT_EQ(a.replace(bad, "b"), bad);
  EXPECT_EQ(a.split(bad), std::vector<std::string>{bad});
  EXPECT_FALSE(a.search(bad));
}

TEST(RegexWalk, WalkOverManyMatchesChecksTheSubjectOnce) {
  // 100 000 matches in 200 KB: a check per match would hand 10 GB to the UTF-8 check.
  std::string text;
  for (int i = 0; i < 100'000; ++i) text += "甲 ";
  static const rx::Regex ws("\\s+");
  static const rx::Regex han("\\p{Han}");
  const struct {
    const char* name;
    std::function<void()> walk;
  } CASES[] = {
      {"find_all", [&] { EXPECT_EQ(ws.find_all(text).size(), 100'000u); }},
      {"count", [&] { EXPECT_EQ(han.count(text), 100'000u); }},
      {"replace", [&] { EXPECT_EQ(ws.replace(text, "").size(), 300'000u); }},
      {"split", [&] { EXPECT_EQ(ws.split(text).size(), 100'001u); }},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const auto before = rx::utf_checked_bytes();
    c.walk();
    EXPECT_LE(rx::utf_checked_bytes() - before, text.size());
  }
}
