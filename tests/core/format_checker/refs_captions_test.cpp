// The numbered reference list and the 表X-X labels.
#include <gtest/gtest.h>

#include "checker_fixture.h"
#include "core/format_checker/format_checker.h"

using namespace format_checker;
using checkerfix::texts;
using Issues = std::vector<check_issue>;

static std::vector<std::string> refs(std::vector<std::string> entries) {
  entries.insert(entries.begin(), {"正文", "参考文献"});
  return entries;
}

TEST(References, GapsAndYears) {
  const std::string gap = "参考文献编号不连续，缺 [n]：";
  const std::string dup = "参考文献编号重复：";
  const std::string dup_end = " 各出现不止一次，请核对是否有两条文献并入一段或编号有误";
  const auto no_year = [](int n, int total) {
    return "有 " + std::to_string(n) + "/" + std::to_string(total) + " 条参考文献未检测到出版年（GB/T 7714 通常需含年份）";
  };
  const struct { const char* name; std::vector<std::string> paras; Issues want; } CASES[] = {
      {"no reference heading", {"正文 [1] 张三 2020", "[3] 李四 2021"}, {}},
      {"no bracketed numbers", refs({"张三. 论文[J]. 2020.", "1. 李四 2021", "［1］ 王五 2019"}), {}},
      {"gap 3", refs({"[1] a 2020", "[2] b 2021", "[4] c 2019"}), {{"中", gap + "[3]"}}},
      {"starting above one", refs({"[5] a 2020", "[6] b 2021"}), {}},
      {"single entry", refs({"[7] a 2020"}), {}},
      {"duplicates and disorder", refs({"[2] a 2020", "[1] b 2020", "[2] c 2020", "[4] d 2020"}),
       {{"中", gap + "[3]"}, {"中", dup + "[2]" + dup_end}}},
      {"every repeated number named once", refs({"[1] a 2020", "[5] b 2020", "[5] c 2020", "[2] d 2020",
                                                 "[3] e 2020", "[4] f 2020", "[8] g 2020", "[6] h 2020",
                                                 "[7] i 2020", "[8] j 2020", "[8] k 2020"}),
       {{"中", dup + "[5, 8]" + dup_end}}},
      {"first bracketed number only", refs({"[1] a 2020 [9]", "[2] b 2020"}), {}},
      {"stray bracketed year lists the ten smallest",
       refs({"[1] a 2020", "[2] b 2020", "注：见 [2020] 2020"}),
       {{"中", gap + "[3, 4, 5, 6, 7, 8, 9, 10, 11, 12]"}}},
      {"missing years", refs({"[1] a 2020", "[2] b", "[3] c ISBN 978-7-1999-0"}), {{"低", no_year(1, 3)}}},
      {"both findings, gap first", refs({"[1] a", "[3] b 2020"}), {{"中", gap + "[2]"}, {"低", no_year(1, 2)}}},
      {"ends at a chapter title", refs({"[1] a 2020", "第3章 附加", "[5] b 2020"}), {}},
      {"ends at 第十一章", refs({"[1] a 2020", "第十一章 附加", "[5] b 2020"}), {}},
      {"spaced chapter title does not end it", refs({"[1] a 2020", "第 3 章 附加", "[3] b 2020"}),
       {{"中", gap + "[2]"}}},
      // The list ends where the reformatter's reading ends: numbered code lines of an
      // appendix and the author's own publications are no entries.
      {"an appendix ends it", refs({"[1] a 2020", "附录", "[3] b 2020"}), {}},
      {"the author's publications end it", refs({"[1] a 2020", "[2] b 2020", "攻读硕士学位期间发表的学术论文",
                                                 "[1] 本人. 论文[J]. 学报, 2021."}),
       {}},
      {"the acknowledgements end it", refs({"[1] a 2020", "致  谢", "[3] b"}), {}},
      // An entry continued in a paragraph of its own is one entry, its year in the second line.
      {"a continued entry finds its year", refs({"[11] Cho J. Web Crawler[J]", "World Wide Web,1999,2(4):219-299",
                                                 "[12] b 2020"}),
       {}},
      {"a finished entry takes no other reference as its rest",
       refs({"[1] 张三. 论文甲[J]. 学报.", "李四. 论文乙[J]. 学报, 2019.", "[2] 王五 2020"}), {{"低", no_year(1, 2)}}},
      {"full-width digits inside ascii brackets", refs({"[１] a 2020", "[３] b 2020"}), {{"中", gap + "[2]"}}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(check_references(texts(c.paras)), c.want);
  }
}

TEST(References, WindowIsTheNext199Records) {
  std::vector<std::string> ts = {"参考文献", "[1] a 2020"};
  for (int i = 0; i < 197; ++i) ts.push_back("");
  ts.push_back("[3] c 2020");  // index 199: the last record of the window
  ts.push_back("[9] d 2020");  // index 200: beyond it
  EXPECT_EQ(check_references(texts(ts)), (Issues{{"中", "参考文献编号不连续，缺 [n]：[2]"}}));
}

// Entry numbers of any length finish in bounded time with the ordinary message.
TEST(References, HugeNumbersAreBounded) {
  const std::string big(30, '9');
  Issues got = check_references(texts(refs({"[1] a 2020", "[2] b 2020", "[" + big + "] c 2020"})));
  EXPECT_EQ(got, (Issues{{"中", "参考文献编号不连续，缺 [n]：[3, 4, 5, 6, 7, 8, 9, 10, 11, 12]"}}));
  const std::string near_big = std::string(29, '9') + "7";
  got = check_references(texts(refs({"[" + near_big + "] a 2020", "[" + big + "] c 2020"})));
  EXPECT_EQ(got, (Issues{{"中", "参考文献编号不连续，缺 [n]：[" + std::string(29, '9') + "8]"}}));
}

TEST(Captions, CountsLabelledParagraphsAgainstTables) {
  const auto msg = [](int tables, int tab) {
    return "检测到 " + std::to_string(tables) + " 个表格，但仅 " + std::to_string(tab) +
           " 处\"表X-X\"题注，部分表可能缺题注或未按章编号。";
  };
  const std::vector<Json> three(3, Json::object());
  const struct { const char* name; std::vector<std::string> paras; Issues want; } CASES[] = {
      {"labels of all forms", {"表3-1 结果", "如表3.1所示", "表 3 - 1 数据"}, {}},
      {"the separators Word's caption numbering offers, and the full-width ones",
       {"表3–1 结果", "表 3—1 数据", "表3－1 参数", "表3．1 环境", "表3‐1 配置"}, {}},
      {"forms that do not count", {"表３-１ 结果", "表3 结果", "Table 3-1", "表3:1 时间"}, {{"低", msg(3, 0)}}},
      {"one record counts once", {"表1-1 与 表1-2", "表2-1"}, {{"低", msg(3, 2)}}},
      {"chinese numerals", {"表一-1", "表二.三", "表十-十"}, {}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(check_captions(texts(c.paras), three), c.want);
  }
  EXPECT_EQ(check_captions(texts({"正文"}), {}), Issues{});
}

// As the report counts: the captions of the body's tables, numbered after the chapter
// (表2-1) or through the thesis (表 3) as the standard allows, in Chinese or in English;
// a bilingual thesis captions each table twice and counts it once.
TEST(Captions, TheBodysCaptionsNumberedEitherWay) {
  const auto msg = [](int tables, int tab) {
    return "检测到 " + std::to_string(tables) + " 个表格，但仅 " + std::to_string(tab) +
           " 处表格题注（表X-X 或 表X），部分表可能缺题注。";
  };
  stats st;
  st.tables.assign(3, Json::object());
  const struct { const char* name; std::vector<std::string> paras; Issues want; } CASES[] = {
      {"numbered through the thesis", {"表1 样本统计", "表2 回归结果", "表 3 稳健性检验"}, {}},
      {"numbered after the chapter", {"表2-1 参数", "表2-2 环境", "表3-1 结果"}, {}},
      {"English captions", {"Table 2-1 Parameters", "Table 2-2 Setup", "Tab. 3 Results"}, {}},
      {"bilingual captions count once", {"表3-1 参数", "Table 3-1 Parameters", "表3-2 环境", "Table 3-2 Setup"},
       {{"低", msg(3, 2)}}},
      {"a label without 表 is no caption", {"5-1 所有表", "5-2 公司信息表", "表5-3 部门表"}, {{"低", msg(3, 1)}}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> ts = {"第一章 绪论"};
    ts.insert(ts.end(), c.paras.begin(), c.paras.end());
    const Paras ps = texts(ts);
    EXPECT_EQ(check_captions(ps, st, zones_of(ps)), c.want);
  }
}

// Two entries typed into one paragraph are one finding, and the numbering counts each
// entry the reader sees: the merged [5] and the next paragraph's [5] are a repeat. The
// counter-cases: a date or a document type in brackets after a full stop, a citation
// number inside an entry, and the publications under a back-matter title after the list.
TEST(References, EntriesTypedIntoOneParagraph) {
  const std::string merged = "参考文献条目合并：「";
  const std::string merged_end = "…」一段中含两条及以上编号文献，应分段，每条文献单独成段。";
  const std::string dup = "参考文献编号重复：";
  const std::string dup_end = " 各出现不止一次，请核对是否有两条文献并入一段或编号有误";
  const struct { const char* name; std::vector<std::string> paras; Issues want; } CASES[] = {
      {"two entries in one paragraph",
       refs({"[4] 张三. 论文甲[J]. 学报, 2016. [5] 李四. 论文乙[J]. 学报, 2017.", "[5] 王五. 论文丙[J]. 学报, 2018.",
             "[6] 赵六. 论文丁[J]. 学报, 2019."}),
       {{"中", merged + "…J]. 学报, 2016. [5] 李四. 论文" + merged_end},
        {"中", dup + "[5]" + dup_end}}},
      {"the same entries apart", refs({"[4] 张三. 论文甲[J]. 学报, 2016.", "[5] 李四. 论文乙[J]. 学报, 2017.",
                                       "[6] 王五. 论文丙[J]. 学报, 2018."}),
       {}},
      {"a date and a type in brackets", refs({"[1] 网站. 标题[EB/OL]. [2020-01-01]. http://a.cn.", "[2] b. [M]. 2020."}),
       {}},
      {"a citation number inside an entry", refs({"[1] 张三. 评述文献 [3] 的方法[J]. 学报, 2020.", "[2] b 2020",
                                                  "[3] c 2020"}),
       {}},
      {"the publications after a back-matter title", refs({"[1] a 2020", "[2] b 2020", "本科期间的主要工作和成果",
                                                           "[1] 本人. 论文[J]. 学报, 2021.", "[2] 本人. 专利. 2022."}),
       {}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(check_references(texts(c.paras)), c.want);
  }
}

// A blank inside the brackets is a typing slip: the reader sees the number.
TEST(References, BlanksInsideTheBracketsKeepTheNumber) {
  EXPECT_EQ(check_references(texts(refs({"[4] a 2020", "[5 ] b 2020", "[ 6] c 2020", "[7] d 2020"}))), Issues{});
}

// An entry typed in the form of the labels Word's numbering shows before it, and numbered
// next, is an entry: 「（3）…」 after （1） and （2）. A typed number that skips one, or one
// after a label that is its number alone, is no entry's.
TEST(References, AnEntryTypedAfterWordNumberedOnes) {
  const auto no_year = [](int n, int total) {
    return "有 " + std::to_string(n) + "/" + std::to_string(total) + " 条参考文献未检测到出版年（GB/T 7714 通常需含年份）";
  };
  const struct { const char* name; std::vector<std::string> labels, paras; Issues want; } CASES[] = {
      {"（3） typed after （1） （2）", {"（1）", "（2）", ""},
       refs({"刘彦呈.《创业需求情况分析》", "张秀婷.创新创业能力培养", "（3）于凡森.思想政治教育方法创新"}),
       {{"低", no_year(3, 3)}}},
      {"and （4） after the typed （3）", {"（1）", "（2）", "", ""},
       refs({"甲. 题名 2020", "乙. 题名 2020", "（3）丙. 题名 2020", "（4）丁. 题名"}), {{"低", no_year(1, 4)}}},
      {"a number skipped", {"（1）", "（2）", ""}, refs({"甲. 题名", "乙. 题名", "（4）丙. 题名"}), {{"低", no_year(2, 2)}}},
      {"another form", {"（1）", "（2）", ""}, refs({"甲. 题名", "乙. 题名", "3.丙. 题名"}), {{"低", no_year(2, 2)}}},
      {"a label of its number alone", {"1", "2", ""}, refs({"甲. 题名", "乙. 题名", "3丙. 题名"}), {{"低", no_year(2, 2)}}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Paras ps = texts(c.paras);
    docx::DocZones zones = zones_of(ps);
    for (std::size_t i = 0; i < c.labels.size(); ++i) zones.paras[i + 2].word_label = c.labels[i];
    EXPECT_EQ(check_references(ps, zones), c.want);
  }
}
