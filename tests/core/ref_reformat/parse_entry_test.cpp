// parse_entry_test.cpp: the entry parser's fields and confidence, and the two cleaners.
#include <gtest/gtest.h>

#include "core/ref_reformat/ref_reformat.h"

namespace rr = ref_reformat;

// Feeds raw reference entries to the parser, compares the six fields and the confidence, then runs
// the two cleaners on short strings. An entry is cut at its type marker: the head before it gives
// author and title, and the text after it becomes the source, which keeps its leading ". " unless
// a "//" joiner was taken out first. With a marker the year comes from the source, so the 2008 in
// a title is passed over; without one it comes from the whole entry.
TEST(ParseRef, FieldsAndConfidence) {
  // The expected scores follow a pattern that helps when a row is added. From 50, a year adds 15
  // and a marker adds 15; beside a marker, a title without an author adds 10 and an author-title
  // split adds 25, with 100 as the ceiling. So "某书[M]. 北京: 出版社." gives 50 + 15 + 10 = 75. Without
  // a marker a split adds 15, so "张三. 某文献, 2018" gives 50 + 15 + 15 = 80.
  const struct {
    const char* name;
    const char* raw;
    // Filled by position: author, title, type, source, year, joiner. All are text, so two values
    // swapped in a row still compile.
    rr::ref_fields want;
    int conf;
  } CASES[] = {
      {"empty entry", "", {}, 50},
      {"journal, chinese authors", "张三, 李四. 论文题目[J]. 期刊名, 2020, 12(3): 45-50.",
       {"张三, 李四", "论文题目", "J", ". 期刊名, 2020, 12(3): 45-50.", "2020", ""}, 100},
      {"conference with joiner", "王五. 某会议论文[C]//第十届会议论文集. 北京: 出版社, 2019: 1-5.",
       {"王五", "某会议论文", "C", "第十届会议论文集. 北京: 出版社, 2019: 1-5.", "2019", "//"}, 100},
      {"spaces between marker and joiner", "王五. 某会议论文[C] //文集, 2019.",
       {"王五", "某会议论文", "C", "文集, 2019.", "2019", "//"}, 100},
      {"period before joiner is no joiner", "王五. 某会议论文[C]. //文集, 2019.",
       {"王五", "某会议论文", "C", ". //文集, 2019.", "2019", ""}, 100},
      {"lower-case letter after period is no split", "Smith J. e-commerce study[J]. Journal, 2015.",
       {"", "Smith J. e-commerce study", "J", ". Journal, 2015.", "2015", ""}, 90},
      {"no marker, year", "某文献, 2018.", {"", "某文献, 2018.", "", "", "2018", ""}, 65},
      {"no marker, no year, split", "张三. 某文献", {"张三", "某文献", "", "", "", ""}, 65},
      {"no marker, year, split", "张三. 某文献, 2018", {"张三", "某文献, 2018", "", "", "2018", ""}, 80},
      {"no marker, no year, no split", "某文献", {"", "某文献", "", "", "", ""}, 50},
      {"head begins with a period", ". 题名[J]. 期刊, 2020.", {"", "", "J", ". 期刊, 2020.", "2020", ""}, 80},
      {"marker without head", "[J]. 期刊, 2020.", {"", "", "J", ". 期刊, 2020.", "2020", ""}, 80},
      {"marker, no year, nothing before", "[M]. 北京: 出版社.", {"", "", "M", ". 北京: 出版社.", "", ""}, 65},
      {"marker, no year, title only", "某书[M]. 北京: 出版社.", {"", "某书", "M", ". 北京: 出版社.", "", ""}, 75},
      {"book without source", "张三. 某书[M].", {"张三", "某书", "M", ".", "", ""}, 100},
      {"year in the title is not taken", "张三. 2008年奥运会研究[M]. 北京: 出版社.",
       {"张三", "2008年奥运会研究", "M", ". 北京: 出版社.", "", ""}, 100},
      {"year inside a longer number counts", "张三. 某文[J]. 刊, 12019.",
       {"张三", "某文", "J", ". 刊, 12019.", "2019", ""}, 100},
      {"electronic resource with carrier suffix", "Li X. Data report[EB/OL]. (2014-02-27)[2025-03-01]. https://a.org/x.",
       {"Li X", "Data report", "EB/OL", ". (2014-02-27)[2025-03-01]. https://a.org/x.", "2014", ""}, 100},
      {"lower-case code is no marker", "张三. 某文[j]. 刊, 2020.", {"张三", "某文[j]. 刊, 2020", "", "", "2020", ""}, 80},
      {"four-letter suffix is no marker", "张三. 某文[EB/ONLI]. 2020.",
       {"张三", "某文[EB/ONLI]. 2020", "", "", "2020", ""}, 80},
      {"unknown code is no marker", "张三. 某文[X]. 2020.", {"张三", "某文[X]. 2020", "", "", "2020", ""}, 80},
      {"ideographic periods split and trail", "张三。题目。[J]。期刊，2020。",
       {"张三", "题目", "J", "。期刊，2020。", "2020", ""}, 100},
      {"full-width and no-break spaces collapse", "张三.\u3000\u3000题目[J].\u00a0\u00a0期刊,\n2020.",
       {"张三", "题目", "J", ". 期刊, 2020.", "2020", ""}, 100},
      {"author list normalised", "Chen , X ; Wang ,Y. Title[J]. J, 2001.",
       {"Chen, X; Wang,Y", "Title", "J", ". J, 2001.", "2001", ""}, 100},
      {"thesis", "任英. 面向商业银行的影响因素识别综述[D]. 北京: 某某大学, 2022.",
       {"任英", "面向商业银行的影响因素识别综述", "D", ". 北京: 某某大学, 2022.", "2022", ""}, 100},
      {"standard", "GB/T 7714—2015 信息与文献 参考文献著录规则[S]. 北京: 中国标准出版社, 2015.",
       {"", "GB/T 7714—2015 信息与文献 参考文献著录规则", "S", ". 北京: 中国标准出版社, 2015.", "2015", ""}, 90},
      {"report", "赵六. 年度报告[R]. 北京: 研究院, 2019.", {"赵六", "年度报告", "R", ". 北京: 研究院, 2019.", "2019", ""}, 100},
      {"newspaper", "钱七. 新闻标题[N]. 人民日报, 2021-05-06(3).",
       {"钱七", "新闻标题", "N", ". 人民日报, 2021-05-06(3).", "2021", ""}, 100},
      {"patent", "孙八. 一种装置: CN1234567A[P]. 2018-01-02.",
       {"孙八", "一种装置: CN1234567A", "P", ". 2018-01-02.", "2018", ""}, 100},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const auto [f, conf] = rr::parse_ref(c.raw);
    EXPECT_EQ(f.author, c.want.author);
    EXPECT_EQ(f.title, c.want.title);
    EXPECT_EQ(f.type, c.want.type);
    EXPECT_EQ(f.source, c.want.source);
    EXPECT_EQ(f.year, c.want.year);
    EXPECT_EQ(f.joiner, c.want.joiner);
    EXPECT_EQ(conf, c.conf);
  }
}

// Both cleaners trim the ends, shrink a run of white space to one space and drop periods that
// follow a separator, together with blanks between the two: "a;..b: 。c、.d" becomes "a;b:c、d". The
// author cleaner also removes the blank before a comma or semicolon but adds none after it, so
// "Wang ,Y" becomes "Wang,Y". A blank before "、" stays in both.
TEST(Cleaners, CleanAndCleanAuthor) {
  const struct {
    const char* in;
    const char* clean;
    const char* author;
  } CASES[] = {
      {"", "", ""},
      {"  张三,.李四  ", "张三,李四", "张三,李四"},
      {"张三， 。李四", "张三，李四", "张三，李四"},
      {"a;..b: 。c、.d", "a;b:c、d", "a;b:c、d"},
      {"题名.\n期刊\u3000\u3000 2020.", "题名. 期刊 2020.", "题名. 期刊 2020."},
      {"Chen , X ; Wang ,Y", "Chen , X ; Wang ,Y", "Chen, X; Wang,Y"},
      {"张三 ，李四", "张三 ，李四", "张三，李四"},
      {"Smith,J", "Smith,J", "Smith,J"},
      {"张三，．李四:．．x", "张三，李四:x", "张三，李四:x"},
      {"甲 、 乙", "甲 、 乙", "甲 、 乙"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.in);
    // The same input goes through both cleaners, so a row with two different results shows exactly
    // where the author rule goes further.
    EXPECT_EQ(rr::_clean(c.in), c.clean);
    EXPECT_EQ(rr::_clean_author(c.in), c.author);
  }
}
