// The older checker's reading of the reference list.
#include <gtest/gtest.h>

#include "core/format_check/format_check.h"

using format_check::_check_refs;

// Sets nothing but the text of each record, so these cases show what the reference check concludes
// from text alone.
static std::vector<docx::ParagraphRecord> texts(const std::vector<std::string>& ts) {
  std::vector<docx::ParagraphRecord> out;
  for (const auto& t : ts) {
    docx::ParagraphRecord r;
    r.text = t;
    out.push_back(std::move(r));
  }
  return out;
}

// Keeps only the messages, in the order found; severity, category and advice are not covered by
// these tests.
static std::vector<std::string> messages(const std::vector<std::string>& ts) {
  std::vector<std::string> out;
  for (const auto& f : _check_refs(texts(ts))) out.push_back(f.msg);
  return out;
}

using Msgs = std::vector<std::string>;

TEST(FormatCheckRefs, GapsYearsAndTypeMarks) {
  // Gaps are sought between the smallest and largest number: 1, 2, 4, 4, 7 lack 3, 5 and 6, and a
  // lone [5] lacks nothing. Entries may also share one paragraph, since a bracketed digit starts a
  // new one. In the excerpt case "[1] " takes 4 of the 30 characters, which leaves 26 numerals.
  const struct { const char* name; std::vector<std::string> paras; Msgs want; } CASES[] = {
      {"no reference heading", {"[1] 无年份无类型"}, {}},
      {"a complete entry", {"参考文献", "[1] 张三. 论文写作研究[J]. 学报, 2020, 3(2): 1-9."}, {}},
      {"gaps listed once each, repeats kept in the numbers",
       {"参考文献", "[1] a[J]. 2001", "[2] b[J]. 2001", "[4] c[J]. 2001", "[4] d[J]. 2001", "[7] e[J]. 2001"},
       {"参考文献编号不连续，缺 [3, 5, 6]"}},
      {"a single number gives no gap", {"参考文献", "[5] a[M]. 1999"}, {}},
      {"year and type mark missing, year first",
       {"参考文献", "[1] 李四. 格式规范. 北京: 出版社."},
       {"条目缺出版年：「[1] 李四. 格式规范. 北京: 出版社.」", "条目缺文献类型标记 [J]/[M] 等：「[1] 李四. 格式规范. 北京: 出版社.」"}},
      {"other type marks count as missing", {"参考文献", "[1] 报告[R]. 2020", "[2] 网页[EB/OL]. 2021"},
       {"条目缺文献类型标记 [J]/[M] 等：「[1] 报告[R]. 2020」", "条目缺文献类型标记 [J]/[M] 等：「[2] 网页[EB/OL]. 2021」"}},
      {"an entry ends at the next bracketed digit, not at a type mark", {"参考文献 [1] 甲[J]. 2020 [2] 乙. 2020"},
       {"条目缺文献类型标记 [J]/[M] 等：「[2] 乙. 2020」"}},
      {"page numbers count as a year", {"参考文献", "[1] 甲[J]. 学报: 1999-2005."}, {}},
      {"excerpt of 30 characters",
       {"参考文献", "[1] 一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十[J]"},
       {"条目缺出版年：「[1] 一二三四五六七八九十一二三四五六七八九十一二三四五六」"}},
      {"a contents line that names 参考文献 opens nothing: the list starts at its heading",
       {"目录 参考文献……45", "正文见[3]。", "参考文献", "[1] 甲[J]. 2020"}, {}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(messages(c.paras), c.want);
  }
}

TEST(FormatCheckRefs, WindowOf4000Characters) {
  const std::string filler(3990, 'x');
  // "参考文献" (4) + "\n" + 3990 + "\n" = 3996 characters: "[1] 甲[J]. 2020" is cut to "[1]".
  EXPECT_EQ(messages({"参考文献", filler, "[1] 甲[J]. 2020"}),
            (Msgs{"条目缺出版年：「[1]」", "条目缺文献类型标记 [J]/[M] 等：「[1]」"}));
  // Four more characters of filler make 4 + 1 + 3994 + 1 = 4000, so the entry begins just past the
  // window and is not seen at all.
  EXPECT_EQ(messages({"参考文献", filler + "xxxx", "[1] 甲"}), Msgs{});
}

TEST(FormatCheckRefs, WideRangeIsNeverWalked) {
  // A stray bracketed date: every number up to it is missing, but only the first are listed.
  const Msgs got = messages({"参考文献", "[1] a[J]. 2020", "[20231115] b[J]. 2020"});
  // The numbers missing between 1 and 20231115 are 20231113. The message lists the first twenty, 2
  // to 21, and gives the total, which can be had by subtraction without building the list.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], "参考文献编号不连续，缺 [2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, …]（共 "
                    "20231113 个）");
  // A number too long for any list is left out of the range; its entry is still read.
  EXPECT_EQ(messages({"参考文献", "[1] a[J]. 2020", "[99999999999999999999999] b[J]. 2020"}), Msgs{});
  // This is the largest signed 64-bit integer, so it still takes part in the range. Finding and
  // counting the gap must not step past it; only the number of findings is checked.
  EXPECT_EQ(messages({"参考文献", "[1] a[J]. 2020", "[9223372036854775807] b[J]. 2020"}).size(), 1u);
}
