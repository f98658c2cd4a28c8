// render_test.cpp: the GB/T 7714 rewrite of whole entries and the fallback normaliser.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/ref_reformat/ref_reformat.h"

namespace rr = ref_reformat;

namespace {
// Checks the rewrite of whole entries, the numbers and order of a batch, the stability of a second
// pass, and the fallback used for entries that are not rewritten. An entry with both a type marker
// and an author-title split is rebuilt from its parts; one that lacks either gets spacing repairs
// and a warning. These three constants are the warnings the first table expects, held as optionals
// so that they compare directly with the result's field.
const std::optional<std::string> NONE;
// Goes with entries that are still rewritten: "张三. 某书[M]." keeps confidence 100 and differs from a
// clean row by this warning alone.
const std::optional<std::string> NO_YEAR = rr::WARN_NO_YEAR;
// Expected wherever the marker or the author-title split is missing, whatever the score: the
// standard without an author reaches 90 and still carries it.
const std::optional<std::string> UNPARSED = rr::WARN_UNPARSED;
}  // namespace

// Rebuilding turns the periods between parts into ". " and closes the entry with a period, so
// "。[J]。期刊，2020。" becomes "[J]. 期刊，2020." while the full-width comma stays. Where initials precede
// the title, the split must fall after the last of them: in "Hinton G. E. ImageNet classification"
// the title starts at "ImageNet". Rows with the unparsed warning keep their own punctuation marks,
// so "．" is not turned into "." there.
TEST(Reformat, EntriesByType) {
  const struct {
    const char* name;
    // The number is supplied by the caller and written in front as "[n] "; it is not read from the
    // raw text.
    long long num;
    const char* raw;
    const char* want;
    std::optional<std::string> warn;
    int conf;
  } CASES[] = {
      {"journal [J], already in form", 1, "张三, 李四. 论文题目[J]. 期刊名, 2020, 12(3): 45-50.",
       "[1] 张三, 李四. 论文题目[J]. 期刊名, 2020, 12(3): 45-50.", NONE, 100},
      // The standard writes no space after "//"; an entry keeps the form it chose.
      {"conference [C]// as the standard writes it", 2,
       "王五. 某会议论文[C]//第十届会议论文集. 北京: 出版社, 2019: 1-5.",
       "[2] 王五. 某会议论文[C]//第十届会议论文集. 北京: 出版社, 2019: 1-5.", NONE, 100},
      {"conference [C]// with a space after the joiner", 2, "王五. 某会议论文[C] //  第十届会议论文集. 2019: 1-5.",
       "[2] 王五. 某会议论文[C]// 第十届会议论文集. 2019: 1-5.", NONE, 100},
      // Initials followed by a separator belong to the author list.
      {"english authors with initials and periods", 18,
       "Krizhevsky A., Sutskever I., Hinton G. E. ImageNet classification[J]. Commun ACM, 2017, 60(6): 84-90.",
       "[18] Krizhevsky A., Sutskever I., Hinton G. E. ImageNet classification[J]. Commun ACM, 2017, 60(6): 84-90.",
       NONE, 100},
      {"english authors written surname, initials", 19, "Smith, J., Brown, K. A study[J]. J Sci, 2019, 3: 1-9.",
       "[19] Smith, J., Brown, K. A study[J]. J Sci, 2019, 3: 1-9.", NONE, 100},
      // The standard's codes beyond the twelve common ones.
      {"database [DB/OL]", 20, "国家统计局. 中国统计数据库[DB/OL]. (2020-01-01)[2024-05-01]. https://data.stats.gov.cn.",
       "[20] 国家统计局. 中国统计数据库[DB/OL]. (2020-01-01)[2024-05-01]. https://data.stats.gov.cn.", NONE, 100},
      {"computer program [CP] and archive [A]", 21, "王五. 某分析软件[CP]. 北京: 某公司, 2018.",
       "[21] 王五. 某分析软件[CP]. 北京: 某公司, 2018.", NONE, 100},
      {"book [M] without year", 3, "张三. 某书[M]. 北京: 出版社.", "[3] 张三. 某书[M]. 北京: 出版社.", NO_YEAR, 100},
      {"book [M] with nothing after the marker", 3, "张三. 某书[M].", "[3] 张三. 某书[M].", NO_YEAR, 100},
      {"ideographic periods and a full-width comma", 10, "张三. 题目。[J]。期刊，2020。",
       "[10] 张三. 题目[J]. 期刊，2020.", NONE, 100},
      {"no author-title split is not rewritten", 4, "Smith J. e-commerce study[J]. Journal, 2015.",
       "[4] Smith J. e-commerce study[J]. Journal, 2015.", UNPARSED, 90},
      {"no marker is not rewritten; numbers stay whole", 5, "见 1.5 节.Web 数据。A 2020.",
       "[5] 见 1.5 节. Web 数据。 A 2020.", UNPARSED, 80},
      {"empty entry", 6, "", "[6] ", UNPARSED, 50},
      {"thesis [D], english", 7, "Thomas DA.  A stochastic method[D].Cambridge: Example University, 2014",
       "[7] Thomas DA. A stochastic method[D]. Cambridge: Example University, 2014.", NONE, 100},
      {"report [R]", 8, "赵六. 年度报告[R]. 北京: 研究院, 2019.", "[8] 赵六. 年度报告[R]. 北京: 研究院, 2019.", NONE, 100},
      {"newspaper [N]", 9, "钱七 . 新闻标题 [N] . 人民日报, 2021-05-06(3).",
       "[9] 钱七. 新闻标题[N]. 人民日报, 2021-05-06(3).", NONE, 100},
      {"patent [P]", 11, "孙八. 一种装置: CN1234567A[P]. 2018-01-02.",
       "[11] 孙八. 一种装置: CN1234567A[P]. 2018-01-02.", NONE, 100},
      {"standard [S] without author", 12, "GB/T 7714—2015 信息与文献 参考文献著录规则[S]. 北京: 中国标准出版社, 2015.",
       "[12] GB/T 7714—2015 信息与文献 参考文献著录规则[S]. 北京: 中国标准出版社, 2015.", UNPARSED, 90},
      {"online [EB/OL], url kept whole", 13,
       "Phillips TL, Anderson N. A method[EB/OL]. (2014-02-27)[2025-03-01]. https://www.example.org/r/7303.html.",
       "[13] Phillips TL, Anderson N. A method[EB/OL]. (2014-02-27)[2025-03-01]. https://www.example.org/r/7303.html.",
       NONE, 100},
      {"english authors with et al", 14, "Harris FP, Jackson H, et al. A framework[J]. Inf Sci, 2013, 57(3): 1211-1231.",
       "[14] Harris FP, Jackson H, et al. A framework[J]. Inf Sci, 2013, 57(3): 1211-1231.", NONE, 100},
      {"collection [G] and archive [Z] codes", 15, "佚名. 文集[G]. 上海: 出版社, 2001.",
       "[15] 佚名. 文集[G]. 上海: 出版社, 2001.", NONE, 100},
      {"full-width full stops are periods", 16, "张三．题目[J]．期刊, 2020, 3-4．",
       "[16] 张三. 题目[J]. 期刊, 2020, 3-4.", NONE, 100},
      {"full-width full stop before a letter gets its space", 17, "某文献．Web 数据, 2020．",
       "[17] 某文献． Web 数据, 2020．", UNPARSED, 80},
      {"non-standard punctuation of a chinese entry", 34,
       "曾秀阳，程涛．面向商业银行的影响因素识别综述．电力系统自动化，2005，54（7）：30-41．",
       "[34] 曾秀阳，程涛．面向商业银行的影响因素识别综述．电力系统自动化，2005，54（7）：30-41．", UNPARSED, 80},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // Each row is a batch of one, so a failure cannot come from a neighbouring entry.
    const auto got = rr::reformat({{c.num, c.raw}});
    // Must stop the test when it fails, since the checks below index the first result.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].num, c.num);
    // The old text has to be the raw entry unchanged, double blanks and full-width marks included,
    // because the report shows it beside the new one.
    EXPECT_EQ(got[0].old_text, c.raw);
    EXPECT_EQ(got[0].new_text, c.want);
    EXPECT_EQ(got[0].warn, c.warn);
    EXPECT_EQ(got[0].conf, c.conf);
  }
}

// The input has a gap after 2, a repeated 5 and a 3 that comes last. The result must not be
// sorted, renumbered or merged, because a number ties an entry to its citations.
TEST(Reformat, KeepsNumbersOrderAndGaps) {
  EXPECT_TRUE(rr::reformat({}).empty());
  const auto got = rr::reformat({{1, "甲. 文[J]. 刊, 2001."}, {2, "乙. 文[J]. 刊, 2002."}, {5, "丙. 文[J]. 刊, 2005."},
                                 {5, "丁. 文[J]. 刊, 2006."}, {3, "戊. 文[J]. 刊, 2003."}});
  ASSERT_EQ(got.size(), 5u);
  const char* want[] = {"[1] 甲", "[2] 乙", "[5] 丙", "[5] 丁", "[3] 戊"};
  // A search from the back limited to position 0 is a test for a prefix: it yields 0 when the text
  // starts with the wanted string and npos otherwise.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(got[i].new_text.rfind(want[i], 0), 0u) << got[i].new_text;
}

// The three entries cover a joiner, ideographic periods and a missing year, where a second pass
// could add a blank or a period again.
TEST(Reformat, RewriteIsStable) {
  // A rewritten text, read back as an entry, comes out the same.
  const char* raws[] = {"王五. 某会议论文[C]//第十届会议论文集. 北京: 出版社, 2019: 1-5.", "张三. 题目。[J]。期刊，2020。",
                        "张三. 某书[M]."};
  for (const char* raw : raws) {
    SCOPED_TRACE(raw);
    const std::string once = rr::reformat({{1, raw}})[0].new_text;
    // Drops "[1] ", four bytes. That length holds for a one-digit number only, so the loop has to
    // keep using 1.
    const std::string body = once.substr(4);
    EXPECT_EQ(rr::reformat({{1, body}})[0].new_text, once);
  }
}

TEST(FallbackNormalize, SpacesAfterRunOnPeriodsOnly) {
  const struct {
    const char* in;
    const char* want;
  } CASES[] = {
      {"见 1.5 节.Web 数据。A 2020.", "见 1.5 节. Web 数据。 A 2020."},
      {"张三.题目.2020", "张三.题目. 2020"},
      {"Zhang S.Title.2020", "Zhang S. Title. 2020"},
      {"Vol.3, pp.45", "Vol. 3, pp. 45"},
      {"see www.cnki.net.Title", "see www.cnki.net.Title"},
      {"来源: http://a.b.org/x.html", "来源: http://a.b.org/x.html"},
      {"doi:10.1016/j.x.2020.01.002", "doi:10.1016/j.x.2020.01.002"},
      {"见 example.com/page.html 页", "见 example.com/page.html 页"},
      {"版本 2.0.1 与 3。5", "版本 2.0.1 与 3。5"},
      {"题名.www.cnki.net", "题名. www.cnki.net"},
      {"作者.10.1016/j.x", "作者. 10.1016/j.x"},
      {"题名.http://a.b.org/x", "题名. http://a.b.org/x"},
      {"张三.example.com/a", "张三. example.com/a"},
      {"  张三,.李四  ", "张三,李四"},
      {"", ""},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.in);
    // Called directly, so the text comes back without the "[n] " that the full rewrite puts in
    // front.
    EXPECT_EQ(rr::_fallback_normalize(c.in), c.want);
  }
}
