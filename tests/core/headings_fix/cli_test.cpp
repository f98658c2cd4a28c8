// The fixer's command line: usage, options, what it prints and the files it writes.
#include <gtest/gtest.h>

#include "engine_run.h"
#include "pipeline_fixture.h"

namespace headings_fix {
namespace {

using namespace pipeline_fixture;
using testsupport::run_engine;

// Gives the fixer something of each sort to do: a chapter title without a heading style, a
// half-width comma between Chinese words, and a table with a vertical inner border.
const std::string BODY = p("第一章 绪论") + p("正文,内容。") + "<w:tbl><w:tblPr><w:tblBorders><w:insideV w:val=\"single\" "
                         "w:sz=\"4\"/></w:tblBorders></w:tblPr><w:tr><w:tc>" + p("a") + "</w:tc></w:tr><w:tr><w:tc>" +
                         p("b") + "</w:tc></w:tr></w:tbl>";

TEST(FixerCli, UsageWithFewerThanTwoPaths) {
  const auto r = run_engine(&main, "headings-fix", {"only.docx"});
  // Too few paths give status 1 with the usage on standard output. The failures tested further
  // down give status 2 and leave standard output empty.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "用法: headings-fix 输入.docx 输出.docx [--profile 模板画像.json] [--report 修改明细.docx [--report-version 版本]] "
            "[--no-comments] [--three-line | --no-three-line]\n");
  for (const char* word : {"--help", "-h"}) {
    // Two arguments are passed, so the number of paths alone would not bring up the usage: the
    // help word has to be recognised before it is taken for an input file.
    const auto help = run_engine(&main, "headings-fix", {word, "out.docx"});
    EXPECT_EQ(help.status, 0) << word << " is no thesis";
    EXPECT_EQ(help.out, r.out);
    EXPECT_FALSE(std::filesystem::exists("out.docx"));
  }
}

TEST(FixerCli, PrintsTheListWritesBothFilesAndTheThreeLineSection) {
  testsupport::TempDir dir;
  const auto src = testsupport::docx_with_body(dir / "in.docx", BODY, WORD_STYLES);
  // The test does not create the folder "sub", so opening the report below also shows that the
  // command makes it.
  const std::string report = (dir / "sub/报告.docx").string();
  // Both table options are given, and the conversion still takes place: a later --no-three-line
  // does not cancel --three-line.
  const auto r = run_engine(&main, "headings-fix",
                            {src.string(), (dir / "out.docx").string(), "--three-line", "--no-three-line", "--report", report});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("# 标题样式套用报告\n"));
  EXPECT_NE(r.out.find("\n\n## 表格三线化（已自动修正，共 1 张）\n> 已将含框线 / 竖线的数据表转为学术三线表：仅保留顶线、底线与表头栏目线，去除全部竖线与内部横线。\n"),
            std::string::npos);
  // The report's path comes last and is repeated as it was passed in.
  EXPECT_TRUE(r.out.ends_with("（幂等）。\n\n\n[已生成修改明细报告] " + report + "\n"));
  EXPECT_TRUE(docx::Package::open(dir / "out.docx").has("word/comments.xml"));
  EXPECT_TRUE(docx::Package::open(report).has("word/document.xml"));
}

// A fix that does not convert tables says so of the framed tables it leaves: the check
// counts them among what the fix repairs, and only a conversion does.
TEST(FixerCli, FramedTablesLeftUnconvertedAreListedForTheHand) {
  testsupport::TempDir dir;
  const std::string cell_row = "<w:tr><w:tc>" + p("甲") + "</w:tc><w:tc>" + p("乙") + "</w:tc></w:tr>";
  // A left border and vertical inner lines, the features that the message on unconverted tables
  // names.
  const std::string framed = "<w:tbl><w:tblPr><w:tblBorders><w:left w:val=\"single\" w:sz=\"4\"/><w:insideV "
                             "w:val=\"single\" w:sz=\"4\"/></w:tblBorders></w:tblPr>" +
                             cell_row + cell_row + cell_row + "</w:tbl>";
  const auto src = testsupport::docx_with_body(dir / "in.docx", p("第一章 绪论") + p("正文内容。") + framed, WORD_STYLES);
  const std::string note = "本次修正未开启三线表转换，表格保持原样";
  // No table option at all, so this also fixes the default: tables are left as they are and listed
  // for manual work.
  const auto left = run_engine(&main, "headings-fix", {src.string(), (dir / "o1.docx").string()});
  ASSERT_EQ(left.status, 0) << left.err;
  EXPECT_NE(left.out.find("个表格含左右边线或竖线"), std::string::npos) << left.out;
  EXPECT_NE(left.out.find(note), std::string::npos) << left.out;
  const auto converted = run_engine(&main, "headings-fix", {src.string(), (dir / "o2.docx").string(), "--three-line"});
  ASSERT_EQ(converted.status, 0) << converted.err;
  EXPECT_NE(converted.out.find("## 表格三线化（已自动修正，共 1 张）"), std::string::npos);
  // Once converted, the table must not be listed as left over too, or the same table would be
  // reported as both fixed and open.
  EXPECT_EQ(converted.out.find("个表格含左右边线或竖线"), std::string::npos) << converted.out;
}

TEST(FixerCli, ProfileSummaryOnlyForANonEmptyProfile) {
  testsupport::TempDir dir;
  const auto src = testsupport::docx_with_body(dir / "in.docx", BODY, WORD_STYLES);
  // Valid JSON without content: it is accepted, but there is nothing to summarise, so the output
  // starts directly with the change list.
  fileio::write_file_atomic(dir / "empty.json", "{}");
  fileio::write_file_atomic(dir / "p.json", R"({"source": "学校.docx", "levels": {"body": {"zh_font": "宋体"}}})");
  auto r = run_engine(&main, "headings-fix", {src.string(), (dir / "o1.docx").string(), "--profile", (dir / "empty.json").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("# 标题样式套用报告"));
  r = run_engine(&main, "headings-fix",
                 {src.string(), (dir / "o2.docx").string(), "--profile", (dir / "p.json").string(), "--no-comments"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("### 学校模板画像摘要（来源："));
  // The leading line feed checks that the list's title starts a line of its own after the summary.
  EXPECT_NE(r.out.find("\n# 标题样式套用报告\n"), std::string::npos);
  // The counterpart of the run above that expects a comments part: with --no-comments the output
  // has none.
  EXPECT_FALSE(docx::Package::open(dir / "o2.docx").has("word/comments.xml"));
}

// The profile after the desktop's confirmation corrected the first level's size to 小二,
// the body's to 五号 and the top margin to 3 cm: the report's summary and its change list
// name the sizes and the margin the fix wrote, not the template's size names and section
// margin.
TEST(FixerCli, ReportShowsTheCorrectedValues) {
  testsupport::TempDir dir;
  const auto src = testsupport::docx_with_body(
      dir / "in.docx", styled("第一章 绪论", "Heading1") + p("正文内容。") +
                            R"(<w:sectPr><w:pgMar w:top="1440" w:right="1800" w:bottom="1440" w:left="1800" )"
                            R"(w:header="851" w:footer="992" w:gutter="0"/></w:sectPr>)",
      WORD_STYLES);
  // The size names contradict the numbers on purpose. "sz" counts half points, so 36 is 18 pt and
  // 21 is 10.5 pt. Page values are twentieths of a point, 1440 to the inch: 1417 is 2.50 cm and
  // 1701 is 3.00 cm. The top margin differs between "page" (1417) and "spec" (1701), and the value
  // in "spec" has to win.
  fileio::write_file_atomic(dir / "p.json", R"({
    "source": "学校.docx",
    "levels": {"1": {"zh_font": "黑体", "sz": "36", "size": "三号"},
               "body": {"zh_font": "宋体", "sz": "21", "size": "小四", "indent_type": "first", "indent_chars": 2}},
    "page": {"top": "1417", "bottom": "1417", "left": "1701", "right": "1701"},
    "spec": {"page": {"top_cm": "3.0", "top": "1701"}},
    "comment_count": 2
  })");
  const auto r = run_engine(&main, "headings-fix",
                            {src.string(), (dir / "o.docx").string(), "--profile", (dir / "p.json").string(), "--no-comments"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("｜ 字号 18\n"), std::string::npos) << r.out;
  // Only the top margin is required; the others are the template's page and said to be unchecked.
  EXPECT_NE(r.out.find("- 页边距：上 3.00cm ｜ 下 2.50cm ｜ 左 3.00cm ｜ 右 3.00cm（下、左、右边为模板页面设置，模板未以批注另提要求，检查与修正以此为准）\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("｜ 字号 10.5 ｜"), std::string::npos) << r.out;
  // Each property the paragraph failed, as it was and as it is now.
  EXPECT_NE(r.out.find("| 中文字体未设置 / 字号未设置 / 无缩进 | 中文字体宋体 / 字号10.5pt / 首行缩进2字符 | 正文内容。 |"),
            std::string::npos)
      << r.out;
  // The source's top margin of 1440 is one inch, hence 2.54cm before the change.
  EXPECT_NE(r.out.find("| 页边距 | 2.54cm | 3.00cm | 上边距 |"), std::string::npos) << r.out;
  // Searches the whole output, since an outdated size name could turn up in the summary as well as
  // in the change list.
  for (const char* old : {"三号", "小四"}) EXPECT_EQ(r.out.find(old), std::string::npos) << old << " in\n" << r.out;
}

TEST(FixerCli, FailuresPrintNothingAndWriteNothing) {
  testsupport::TempDir dir;
  const auto src = testsupport::docx_with_body(dir / "in.docx", BODY, WORD_STYLES);
  fileio::write_file_atomic(dir / "bad.json", "{not json");
  // Besides unreadable input, the cases cover path clashes. The last one spells the output as
  // "./o.docx", so the paths have to be compared by the file they lead to and not as text.
  const struct {
    const char* name;
    std::vector<std::string> args;
  } CASES[] = {
      {"same file", {src.string(), src.string()}},
      {"profile without a path", {src.string(), (dir / "o.docx").string(), "--profile"}},
      {"profile not JSON", {src.string(), (dir / "o.docx").string(), "--profile", (dir / "bad.json").string()}},
      {"missing input", {(dir / "none.docx").string(), (dir / "o.docx").string()}},
      {"options before the paths", {"--profile", (dir / "bad.json").string(), src.string(), (dir / "o.docx").string()}},
      {"report over the input", {src.string(), (dir / "o.docx").string(), "--report", src.string()}},
      {"report over the output", {src.string(), (dir / "o.docx").string(), "--report", (dir / "./o.docx").string()}},
  };
  // Read before the runs, because two of the cases name the input as a file to be written.
  const std::string before = fileio::read_file(src);
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const auto r = run_engine(&main, "headings-fix", c.args);
    // Status 2 sets a failed run apart from the usage text, which ends with 1.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("headings-fix: ")) << r.err;
    // Holds for the report clashes too, where input and output are usable by themselves: a bad
    // report path must not leave a finished output behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "o.docx"));
  }
  // Compared once after all the cases, so a change made by any one of them shows up here.
  EXPECT_EQ(fileio::read_file(src), before);
}

}  // namespace
}  // namespace headings_fix
