// Severities, the reference start, number lists, the chapter-cluster rule and the counter.
#include <gtest/gtest.h>

#include "checker_fixture.h"
#include "core/format_checker/detail.h"
#include "core/format_checker/format_checker.h"

using namespace format_checker;
using checkerfix::texts;

// Rank 3 is the catch-all: "info" and the unknown "严重" share it, so an unrecognised severity sorts
// last. Icons have no such fallback, and an unknown name yields an empty string.
TEST(Findings, SeverityRankAndIcon) {
  EXPECT_EQ(sev_rank("高"), 0);
  EXPECT_EQ(sev_rank("中"), 1);
  EXPECT_EQ(sev_rank("低"), 2);
  EXPECT_EQ(sev_rank("info"), 3);
  EXPECT_EQ(sev_rank("严重"), 3);
  EXPECT_EQ(sev_icon("高"), "\U0001F534");
  EXPECT_EQ(sev_icon("info"), "\u2139\uFE0F");
  EXPECT_EQ(sev_icon("other"), "");
}

TEST(Findings, FindRefStart) {
  // `want` is the zero-based index into `paras`, where blank records still count: {"", "  ",
  // "参考文献"} gives 2. nullopt keeps "not found" apart from a hit at index 0.
  const struct { const char* name; std::vector<std::string> paras; std::optional<std::size_t> want; } CASES[] = {
      {"no keyword", {"第一章 绪论", "正文"}, std::nullopt},
      {"References", {"正文", "References"}, 1},
      {"REFERENCES", {"REFERENCES"}, 0},
      {"spaced keyword", {"正文", "参 考 文 献"}, 1},
      {"a line that goes on after the keyword is found when nothing else is", {"参考文献表明如下", "正文"}, 0},
      {"the list's title wins over a line that goes on after the keyword", {"参考文献表明如下", "参考文献"}, 1},
      {"a sentence citing a reference is no title", {"参考文献[3]提出了一种方法。", "正文", "参考文献"}, 2},
      {"a title with its translation", {"参考文献格式", "参考文献（References）"}, 1},
      {"empty record passed over", {"", "  ", "参考文献"}, 2},
      {"toc entry with page number passed over", {"参考文献\t45", "第一章", "参考文献"}, 2},
      {"toc entry with dot leaders passed over", {"参考文献……………12", "References 3", "参考文献"}, 2},
      {"keyword with a sentence after it is a heading", {"参考文献2019年版说明"}, 0},
  };
  for (const auto& c : CASES) {
    // Names the failing row, since EXPECT_EQ lets the loop go on after a mismatch.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(find_ref_start(texts(c.paras)), c.want);
  }
}

TEST(Findings, FmtNums) {
  EXPECT_EQ(_fmt_nums({3, 5, 7}), "3、5、7");
  EXPECT_EQ(_fmt_nums({12}), "12");
  EXPECT_EQ(_fmt_nums({}), "");
}

// Records at the given indexes hold `line`, all others a plain sentence.
static Paras with_lines_at(std::vector<std::size_t> at, std::size_t n = 45, const std::string& line = "第三章 方法") {
  std::vector<std::string> ts(n, "正文段落。");
  // The subscript is unchecked, so each index in `at` must be below `n`.
  for (std::size_t i : at) ts[i] = line;
  return texts(ts);
}

TEST(Findings, ChapterClusterRule) {
  using S = std::set<std::size_t>;
  // A distance of 3 records is still a cluster (13 - 10), and both lines are demoted; the next
  // case, at 4, leaves both alone.
  EXPECT_EQ(_demoted_chapter_indices(with_lines_at({10, 13})), (S{10, 13}));
  EXPECT_EQ(_demoted_chapter_indices(with_lines_at({10, 14})), S{});
  // Closeness chains: 10 and 16 are 6 apart, but each is 3 from 13, so all three go.
  EXPECT_EQ(_demoted_chapter_indices(with_lines_at({10, 13, 16})), (S{10, 13, 16}));
  // 40 is 29 records past its nearest neighbour and stays a chapter, though the pair before it is
  // demoted.
  EXPECT_EQ(_demoted_chapter_indices(with_lines_at({10, 11, 40})), (S{10, 11}));
  EXPECT_EQ(_demoted_chapter_indices(with_lines_at({10})), S{});
  EXPECT_EQ(_demoted_chapter_indices(with_lines_at({3, 4}, 10, "第一节 背景")), (S{3, 4}));
  EXPECT_EQ(_demoted_chapter_indices(with_lines_at({3, 4}, 10, "  第二篇")), (S{3, 4}));
  // Blanks around the numeral, or text before 第 as in the next case, keep a line from counting as
  // a chapter line, so even adjacent ones form no cluster.
  EXPECT_EQ(_demoted_chapter_indices(with_lines_at({3, 4}, 10, "第 1 章 绪论")), S{});
  EXPECT_EQ(_demoted_chapter_indices(with_lines_at({3, 4}, 10, "见第一章")), S{});
}

TEST(Findings, CounterKeepsFirstCountedOrderAmongEqualCounts) {
  Counter c;
  for (const char* k : {"宋体", "黑体", "楷体", "黑体", "仿宋", "楷体"}) c.add(k);
  EXPECT_EQ(c.size(), 4u);
  EXPECT_EQ(c.count("黑体"), 2);
  EXPECT_EQ(c.count("Arial"), 0);
  using V = std::vector<std::pair<std::string, long long>>;
  // 黑体 and 楷体 tie at 2 and keep the order of their first add. 宋体 and 仿宋 tie at 1, so the limit of
  // 3 drops the later 仿宋.
  EXPECT_EQ(c.most_common(3), (V{{"黑体", 2}, {"楷体", 2}, {"宋体", 1}}));
  EXPECT_EQ(c.items().front().first, "宋体");
}

TEST(Findings, DigitStrings) {
  using namespace format_checker::detail;
  EXPECT_EQ(canonical_digits("007"), "7");
  // Leading zeros are stripped, but a lone zero must survive rather than become an empty string.
  EXPECT_EQ(canonical_digits("０"), "0");
  EXPECT_EQ(canonical_digits("１２"), "12");
  EXPECT_EQ(canonical_digits("1a"), std::nullopt);
  EXPECT_EQ(canonical_digits(""), std::nullopt);
  // Numeric order: plain string comparison would put "100" before "99".
  EXPECT_TRUE(DigitsLess{}("99", "100"));
  EXPECT_FALSE(DigitsLess{}("100", "99"));
  EXPECT_EQ(digits_increment("199"), "200");
  EXPECT_EQ(digits_increment("999"), "1000");
  EXPECT_EQ(digits_minus("1000", 1), "999");
  // The value exceeds 64 bits, so the borrow has to run through the digits themselves, shortening
  // the result by one.
  EXPECT_EQ(digits_minus("100000000000000000000000000000", 3), "99999999999999999999999999997");
  EXPECT_EQ(digits_minus("5", 5), "0");
  // Subtraction stops at zero: 5 - 7 gives "0", not a negative number.
  EXPECT_EQ(digits_minus("5", 7), "0");
}
