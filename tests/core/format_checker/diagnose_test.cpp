// The one diagnosis of a thesis: merging of repeated findings, their order by severity,
// the split into automatic and manual items, and which checks run with and without a
// profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "checker_fixture.h"
#include "core/format_checker/report.h"

using namespace format_checker;
using checkerfix::para;
using Issues = std::vector<check_issue>;

TEST(MergeSimilarIssues, FoldsFindingsThatDifferOnlyInTheirExcerpts) {
  const struct { const char* name; Issues in; Issues want; } CASES[] = {
      {"worked example",
       {{"中", "正文「甲」未设置首行缩进。"}, {"中", "正文「乙」未设置首行缩进。"}, {"中", "正文「甲」未设置首行缩进。"}},
       {{"中", "正文未设置首行缩进：共 3 处（例如 「甲」、「乙」）"}}},
      {"a finding met once keeps its message",
       {{"中", "正文「甲」未设置首行缩进。"}},
       {{"中", "正文「甲」未设置首行缩进。"}}},
      {"another severity stays apart",
       {{"中", "正文「甲」缩进。"}, {"低", "正文「乙」缩进。"}, {"中", "正文「丙」缩进。"}},
       {{"中", "正文缩进：共 2 处（例如 「甲」、「丙」）"}, {"低", "正文「乙」缩进。"}}},
      {"only the first three distinct excerpts, every finding counted",
       {{"低", "「一」字号不符。"}, {"低", "「二」字号不符。"}, {"低", "「一」字号不符。"}, {"低", "「三」字号不符。"},
        {"低", "「四」字号不符。"}},
       {{"低", "字号不符：共 5 处（例如 「一」、「二」、「三」）"}}},
      {"identical messages without excerpts", {{"中", "页边距不对称；"}, {"中", "页边距不对称；"}},
       {{"中", "页边距不对称：共 2 处"}}},
      {"the empty excerpt is never an example", {{"中", "标题「」缺样式。"}, {"中", "标题「」缺样式。"}},
       {{"中", "标题缺样式：共 2 处"}}},
      {"every trailing 。.；; goes, ！ and ） stay",
       {{"中", "甲「a」。.；;"}, {"中", "甲「b」。.；;"}, {"中", "乙「a」！"}, {"中", "乙「b」！"}, {"中", "丙（注）"},
        {"中", "丙（注）"}},
       {{"中", "甲：共 2 处（例如 「a」、「b」）"}, {"中", "乙！：共 2 处（例如 「a」、「b」）"}, {"中", "丙（注）：共 2 处"}}},
      {"an unclosed 「 stays in the base", {{"中", "甲「a 缺"}, {"中", "甲「b 缺"}},
       {{"中", "甲「a 缺"}, {"中", "甲「b 缺"}}},
      {"an excerpt holding 「 runs to the first 」 after it", {{"中", "甲「a「b」乙"}, {"中", "甲「c」乙"}},
       {{"中", "甲乙：共 2 处（例如 「a「b」、「c」）"}}},
      {"two excerpts in one message", {{"低", "「a」与「b」"}, {"低", "「c」与「a」"}},
       {{"低", "与：共 2 处（例如 「a」、「b」、「c」）"}}},
      {"a 」 before any 「 stays in the base", {{"中", "」甲「x」"}, {"中", "」甲「y」"}},
       {{"中", "」甲：共 2 处（例如 「x」、「y」）"}}},
      {"a message that is not UTF-8 has no excerpts", {{"中", "甲「a」\xFF"}, {"中", "甲「b」\xFF"}},
       {{"中", "甲「a」\xFF"}, {"中", "甲「b」\xFF"}}},
      {"a finding no fix repairs stays one when folded",
       {{"中", "缺「1」", true}, {"中", "缺「2」", true}},
       {{"中", "缺：共 2 处（例如 「1」、「2」）", true}}},
      {"merged findings stand where their first stood",
       {{"低", "x「1」"}, {"中", "y"}, {"低", "x「2」"}, {"高", "z"}},
       {{"低", "x：共 2 处（例如 「1」、「2」）"}, {"中", "y"}, {"高", "z"}}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(_merge_similar_issues(c.in), c.want);
  }
  EXPECT_EQ(_merge_similar_issues({{"中", "「a」错"}, {"中", "「b」错"}}, 1), (Issues{{"中", "错：共 2 处（例如 「a」）"}}));
}

TEST(SplitIssues, StructuralWordsAnywhereOrAFindingNoFixRepairsMakeAManualItem) {
  const Issues all = {{"高", "缺少第2章标题"},
                      {"中", "正文「本人郑重声明,所呈交」含半角标点"},  // the excerpt holds 声明
                      {"低", "封面格式"},
                      {"低", "字号种类较多"},
                      {"info", "附录"},
                      {"中", "另有 2 处半角标点需手动修改"},
                      {"高", "缺少第2章标题", true}};
  const auto [automatic, manual] = _split_issues(all);
  EXPECT_EQ(automatic, (Issues{all[0], all[3]}));
  EXPECT_EQ(manual, (Issues{all[1], all[2], all[4], all[5], all[6]}));
}

// A thesis with findings of every severity: a missing chapter (高), half-width
// punctuation (中), more than three sizes (低); four East Asian fonts (中, generic only).
static std::string faulty_body() {
  std::string b;
  b += para("第一章 绪论", "", R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="32"/>)");
  b += para("本文研究格式,并给出方法。", "", R"(<w:rFonts w:eastAsia="宋体"/><w:sz w:val="24"/>)");
  b += para("第三章 方法", "", R"(<w:rFonts w:eastAsia="楷体"/><w:sz w:val="30"/>)");
  b += para("方法如下,共三步。", "", R"(<w:rFonts w:eastAsia="仿宋"/><w:sz w:val="21"/>)");
  b += para("第四章 结论", "", R"(<w:sz w:val="28"/>)");
  return b;
}

static diagnosis diagnose_body(const std::string& body, const Json& profile = Json()) {
  testsupport::TempDir dir;
  return _diagnose(testsupport::docx_with_body(dir / "t.docx", body), profile);
}

// A paragraph whose text holds line feeds (pasted from a plain-text or Markdown file) is
// quoted on one line: every finding is one line of the report.
TEST(Diagnose, AQuotedLineFeedShowsAsASpace) {
  const std::string lines = "<w:p><w:r><w:t xml:space=\"preserve\">本系统提供以下核心功能：\nF1. 景点信息查询</w:t></w:r></w:p>";
  const diagnosis d = diagnose_body(para("第一章 绪论") + lines + lines);
  bool quoted = false;
  for (const check_issue& i : d.all_issues) {
    EXPECT_EQ(i.msg.find('\n'), std::string::npos) << i.msg;
    quoted = quoted || i.msg.find("本系统提供以下核心功能： F1.") != std::string::npos;
  }
  std::string all;
  for (const check_issue& i : d.all_issues) all += i.msg + "\n";
  EXPECT_TRUE(quoted) << all;
}

TEST(Diagnose, FindingsSortedBySeverity) {
  const diagnosis d = diagnose_body(faulty_body());
  ASSERT_FALSE(d.all_issues.empty());
  std::vector<int> ranks;
  for (const check_issue& f : d.all_issues) ranks.push_back(sev_rank(f.severity));
  EXPECT_TRUE(std::is_sorted(ranks.begin(), ranks.end()));
  for (const char* sev : {"高", "中", "低"})
    EXPECT_TRUE(std::any_of(d.all_issues.begin(), d.all_issues.end(), [&](const auto& f) { return f.severity == sev; }))
        << sev;
  // Structural findings travel apart and never join the checks' findings.
  EXPECT_EQ(d.struct_issues.size(), 6u);
  for (const check_issue& f : d.struct_issues)
    EXPECT_EQ(std::find(d.all_issues.begin(), d.all_issues.end(), f), d.all_issues.end());
  EXPECT_EQ(d.st.para_count, 5);
}

static bool has_msg_with(const Issues& all, const std::string& part) {
  return std::any_of(all.begin(), all.end(), [&](const check_issue& f) { return f.msg.find(part) != std::string::npos; });
}

TEST(Diagnose, ProfileDecidesBetweenGenericAndTemplateChecks) {
  const diagnosis none = diagnose_body(faulty_body());
  const diagnosis empty_map = diagnose_body(faulty_body(), Json::object());
  EXPECT_EQ(empty_map.all_issues, none.all_issues);  // an empty map is no profile
  EXPECT_TRUE(has_msg_with(none.all_issues, "中文字体疑似随意混用"));
  EXPECT_TRUE(has_msg_with(none.all_issues, "字号种类较多"));

  const diagnosis with = diagnose_body(faulty_body(), Json{{"source", "模板.docx"}});
  EXPECT_FALSE(has_msg_with(with.all_issues, "中文字体疑似随意混用"));
  EXPECT_FALSE(has_msg_with(with.all_issues, "字号种类较多"));
  // Headings and punctuation are checked either way.
  EXPECT_TRUE(has_msg_with(with.all_issues, "缺少第2章"));
  EXPECT_TRUE(has_msg_with(with.all_issues, "半角标点"));
}

// A school whose template sets its data tables boxed asks no three-line table (its profile
// says so, and the fix converts none): a boxed table is a finding only where the profile
// asks three lines or says nothing of them.
TEST(Diagnose, BoxedTablesAreNoFindingWhereTheSchoolSetsThemBoxed) {
  const std::string cell = "<w:tc><w:p><w:r><w:t>甲</w:t></w:r></w:p></w:tc>";
  const std::string boxed = "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\"/><w:left w:val=\"single\"/>"
                            "<w:bottom w:val=\"single\"/><w:right w:val=\"single\"/><w:insideV w:val=\"single\"/>"
                            "</w:tblBorders></w:tblPr><w:tr>" + cell + cell + "</w:tr><w:tr>" + cell + cell + "</w:tr></w:tbl>";
  const std::string body = para("第一章 绪论") + para("表1-1 样本") + boxed + para("正文。");
  const auto with_tables = [](const Json& tables) { return Json{{"source", "模板.docx"}, {"tables", tables}}; };
  const std::string finding = "非标准三线表特征";
  EXPECT_TRUE(has_msg_with(diagnose_body(body).all_issues, finding));
  EXPECT_TRUE(has_msg_with(diagnose_body(body, with_tables({{"threeLine", true}})).all_issues, finding));
  EXPECT_TRUE(has_msg_with(diagnose_body(body, with_tables({{"threeLine", nullptr}})).all_issues, finding));
  EXPECT_FALSE(has_msg_with(diagnose_body(body, with_tables({{"threeLine", false}})).all_issues, finding));
}

// What the thesis says, rather than how it is set, no fix can mend: a chapter or a
// heading number missing, a reference entry without its number or year, a table without
// its caption. Those findings are the student's, and the fix's report lists them as such.
TEST(Diagnose, FindingsOfWhatTheThesisSaysAreLeftToTheStudent) {
  std::string body = faulty_body();
  body += para("1.1 背景") + para("1.2 意义") + para("1.4 结构");
  body += "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>甲</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>乙</w:t></w:r></w:p></w:tc></w:tr>"
          "<w:tr><w:tc><w:p><w:r><w:t>1</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>2</w:t></w:r></w:p></w:tc></w:tr></w:tbl>";
  body += para("参考文献") + para("[1] 张三. 论文格式[J]. 学报, 2020.") + para("[3] 李四. 排版[M]. 北京: 出版社.");
  for (const Json& profile : {Json(), Json{{"source", "模板.docx"}}}) {
    SCOPED_TRACE(profile.dump());
    const diagnosis d = diagnose_body(body, profile);
    for (const char* part : {"缺少第2章", "编号疑似跳号", "参考文献编号不连续", "未检测到出版年", "个表格，但仅"}) {
      const auto f = std::find_if(d.all_issues.begin(), d.all_issues.end(),
                                  [&](const check_issue& i) { return i.msg.find(part) != std::string::npos; });
      ASSERT_NE(f, d.all_issues.end()) << part;
      EXPECT_TRUE(f->by_hand) << part;
    }
    for (const check_issue& f : d.all_issues) {
      if (f.msg.find("半角标点") != std::string::npos || f.msg.find("字体") != std::string::npos) {
        EXPECT_FALSE(f.by_hand) << f.msg;
      }
    }
  }
  testsupport::TempDir dir;
  const Issues manual = collect_manual_items(testsupport::docx_with_body(dir / "t.docx", body));
  EXPECT_TRUE(has_msg_with(manual, "缺少第2章"));
  EXPECT_TRUE(has_msg_with(manual, "参考文献编号不连续"));
  EXPECT_FALSE(has_msg_with(manual, "字号种类较多"));
}

// The fix rewrites the styles part, so a check that read past a damaged one would report on a
// document the fix then refuses: both refuse it, naming the part.
TEST(Diagnose, MalformedStylesPartIsRefusedNamingThePart) {
  testsupport::TempDir dir;
  testsupport::DocxParts parts;
  parts.document = testsupport::document_xml(faulty_body());
  parts.styles = "<w:styles";  // malformed
  const auto path = testsupport::write_docx(dir / "t.docx", parts);
  try {
    (void)_diagnose(path, Json());
    FAIL() << "a malformed styles part was read";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("word/styles.xml"), std::string::npos) << e.what();
  }
}

TEST(CollectManualItems, ManualHalfOrNothing) {
  testsupport::TempDir dir;
  const auto path = testsupport::docx_with_body(dir / "t.docx", para("本人郑重声明,所呈交的论文是本人的研究成果。"));
  const Issues manual = collect_manual_items(path);
  ASSERT_EQ(manual.size(), 1u);
  EXPECT_NE(manual[0].msg.find("声明"), std::string::npos);

  const auto not_docx = dir / "note.docx";
  std::ofstream(not_docx) << "plain text";
  EXPECT_ANY_THROW(_diagnose(not_docx, Json()));
  EXPECT_EQ(collect_manual_items(not_docx), Issues{});
  EXPECT_EQ(collect_manual_items(dir / "missing.docx"), Issues{});
}
