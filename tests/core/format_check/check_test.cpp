// The older checker's comparisons of a thesis with a profile's template values.
#include <gtest/gtest.h>

#include <ostream>

#include "core/format_check/format_check.h"
#include "docx_fixture.h"

using format_check::template_issue;
using Issues = std::vector<template_issue>;

namespace format_check {
// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the namespace of
// template_issue. Without it a failed comparison would not show the four texts in readable form.
inline void PrintTo(const template_issue& i, std::ostream* os) {
  *os << "(" << i.sev << ", " << i.cat << ", " << i.msg << ", " << i.fix << ")";
}
}  // namespace format_check

namespace {

// Style and run formatting are separate arguments because the checker treats them differently: the
// cases below compare what the run states and not what a style would supply.
std::string para(const std::string& text, const std::string& style = "", const std::string& rpr = "") {
  std::string p = "<w:p>";
  if (!style.empty()) p += "<w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr>";
  p += "<w:r>";
  if (!rpr.empty()) p += "<w:rPr>" + rpr + "</w:rPr>";
  return p + "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

// An empty argument leaves its element out, so the run states nothing for that item. Sizes are in
// half-points, as in Word: "21" is 10.5 pt and "24" is 12 pt.
std::string run_props(const std::string& font, const std::string& sz) {
  std::string r;
  if (!font.empty()) r += "<w:rFonts w:eastAsia=\"" + font + "\"/>";
  if (!sz.empty()) r += "<w:sz w:val=\"" + sz + "\"/>";
  return r;
}

// A table of `rows` rows whose own borders are `borders` (inside w:tblBorders).
std::string table(int rows, const std::string& borders) {
  // The borders go into the table's own properties and every row has two cells, so a vertical
  // inner rule has a place to appear.
  std::string t = "<w:tbl><w:tblPr><w:tblBorders>" + borders + "</w:tblBorders></w:tblPr>";
  for (int i = 0; i < rows; ++i) t += "<w:tr><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr>";
  return t + "</w:tbl>";
}

// The checker reads a file, so the body is written to a temporary one. The check runs within the
// return statement, while the directory is still in scope.
Issues check_body(const std::string& body, const Json& profile) {
  testsupport::TempDir dir;
  return format_check::check(testsupport::docx_with_body(dir / "t.docx", body), profile);
}

const char* const FIX_H1 = "一键修正自动套用「标题 1」样式，使 Word 可一键生成目录";

}  // namespace

TEST(FormatCheck, Headings) {
  // Level 1 has both values to compare; level 2 is present but empty, which must act as if it were
  // absent.
  const Json profile = {{"headings", {{"1", {{"size", "30"}, {"font", "黑体"}}}, {"2", Json::object()}}}};
  // The expected lists are compared whole and in order, so an extra finding fails a case as well.
  // For an unstyled heading the level comes from its text: 第一章 under Heading4 is still reported as
  // level 1. In the excerpt case, 第一章 and the blank are 4 characters and the 20 numerals fill the
  // 24, which drops 多余.
  const struct { const char* name; std::string body; Issues want; } CASES[] = {
      {"styled heading against the template: worked example",
       para("第一章 绪论", "Heading1", run_props("宋体", "32")),
       {{"中", "标题样式", "一级标题「第一章 绪论」与模板不符：字号 32≠模板 30；中文字体 宋体≠模板 黑体",
         "按模板标题样式修正字体/字号"}}},
      {"unstyled heading rated 0.85 shows its confidence", para("一、研究背景"),
       {{"高", "标题层级", "疑似一级标题未套标题样式：「一、研究背景」（置信度 85%）", FIX_H1}}},
      {"a rating of 0.95 adds nothing", para("第一章 绪论"),
       {{"高", "标题层级", "疑似一级标题未套标题样式：「第一章 绪论」", FIX_H1}}},
      {"Heading4 counts as unstyled", para("第一章 绪论", "Heading4"),
       {{"高", "标题层级", "疑似一级标题未套标题样式：「第一章 绪论」", FIX_H1}}},
      {"标题 with a digit is styled", para("第一章 绪论", "a标题 1", run_props("黑体", "30")), {}},
      {"style values alone are never compared", para("第一章 绪论", "Heading1"), {}},
      {"only the mismatching item is listed", para("第一章 绪论", "Heading1", run_props("黑体", "28")),
       {{"中", "标题样式", "一级标题「第一章 绪论」与模板不符：字号 28≠模板 30", "按模板标题样式修正字体/字号"}}},
      {"an empty template record is skipped", para("1.1 研究背景", "Heading2", run_props("宋体", "99")), {}},
      {"level 4 is named 标题 and advised Heading4", para("1.1.1.1 细节"),
       {{"高", "标题层级", "疑似标题未套标题样式：「1.1.1.1 细节」",
         "一键修正自动套用「标题 4」样式，使 Word 可一键生成目录"}}},
      {"a body sentence opening with a number is no heading",
       para("12.5%的样本来自问卷调查，其余来自访谈记录，样本覆盖三个年级的学生。"), {}},
      {"excerpt of 24 characters", para("第一章 一二三四五六七八九十一二三四五六七八九十多余"),
       {{"高", "标题层级", "疑似一级标题未套标题样式：「第一章 一二三四五六七八九十一二三四五六七八九十」", FIX_H1}}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(check_body(c.body, profile), c.want);
  }
}

TEST(FormatCheck, BodySizeAtMostThreeFindings) {
  // Five paragraphs differ from the template's 24 and one agrees with it. The three findings are
  // thus a cap on repeated reports, not the number of mismatches.
  std::string body;
  for (int i = 0; i < 5; ++i) body += para("正文段落" + std::to_string(i), "", run_props("", "21"));
  body += para("正文", "", run_props("", "24"));
  const Issues got = check_body(body, {{"body", {{"size", "24"}}}});
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], (template_issue{"中", "正文", "正文段落字号 21≠模板 24", "按模板正文样式批量修正"}));
  // A font alone asks for the scan but is never compared; a number never equals a text.
  EXPECT_EQ(check_body(body, {{"body", {{"font", "宋体"}}}}), Issues{});
  // The profile holds the number 24 and the thesis the text "24". They count as different although
  // the message prints both alike, so a profile must store sizes as text.
  EXPECT_EQ(check_body(para("正文", "", run_props("", "24")), {{"body", {{"size", 24}}}}),
            (Issues{{"中", "正文", "正文段落字号 24≠模板 24", "按模板正文样式批量修正"}}));
  EXPECT_EQ(check_body(body, {{"body", nullptr}}), Issues{});
}

TEST(FormatCheck, MarginsAndTables) {
  // Covers the ways a side can be given: top has a value, bottom is an empty text, left equals the
  // template and right is missing.
  const std::string sect = R"(<w:sectPr><w:pgMar w:top="1440" w:bottom="" w:left="1800"/></w:sectPr>)";
  // Sides the thesis states are compared in centimetres, within 0.1 cm (1440 against 1417
  // twips, 2.54 against 2.50 cm, passes); a side it leaves unset is not compared.
  const Issues margins = check_body(sect, {{"page", {{"top", "1701"}, {"bottom", "1417"}, {"left", "1800"}, {"right", "1701"}}}});
  // A centimetre is about 567 twips, so 1440 is 2.54 cm and 1701 is 3.00 cm, a gap of 0.46. Bottom
  // and right have template values too, but nothing in the thesis to set against them.
  EXPECT_EQ(margins, (Issues{{"中", "页边距", "页边距上边：实际 2.54cm ≠ 模板 3.00cm", "按模板页边距调整"}}));
  EXPECT_EQ(check_body(sect, {{"page", {{"top", "1417"}}}}), Issues{});

  // The second table has a vertical rule; the one-row table takes a number but no sample.
  const std::string body = table(1, R"(<w:insideV w:val="single"/>)") + table(2, R"(<w:top w:val="single"/>)") +
                           table(2, R"(<w:top w:val="single"/><w:insideV w:val="single"/>)") +
                           table(2, R"(<w:insideH w:val="single"/>)");
  // The offending table is the third in the document, so the number counts tables that are not
  // judged as well. The fourth has only a horizontal inner rule and is not reported.
  const Issues want = {{"中", "表格", "表 3 含竖线/左右边线，非标准三线表", "按三线表规范（仅顶/底/栏目线，无竖线）重设边框"}};
  EXPECT_EQ(check_body(body, {{"tables", {{"threeLine", true}}}}), want);
  // The check runs only for the JSON value true. False, null and the text "true" all leave it off.
  EXPECT_EQ(check_body(body, {{"tables", {{"threeLine", false}}}}), Issues{});
  EXPECT_EQ(check_body(body, {{"tables", {{"threeLine", nullptr}}}}), Issues{});
  EXPECT_EQ(check_body(body, {{"tables", {{"threeLine", "true"}}}}), Issues{});
}

TEST(FormatCheck, ProfileWithoutTemplateValuesLeavesHeadingsAndReferences) {
  // The sizes 99 and 1 and the margin of 1 twip are so far off that a comparison with any usual
  // template value would add a finding.
  const std::string body = para("第一章 绪论", "Heading1", run_props("宋体", "99")) + para("正文", "", run_props("", "1")) +
                           R"(<w:sectPr><w:pgMar w:top="1"/></w:sectPr>)" + para("一、背景") + para("参考文献") +
                           para("[1] 张三. 论文[J]. 2020.");
  const Json manual_form = {{"source", "手动填写格式"}, {"manual", true}, {"comment_count", 0}};
  const Issues got = check_body(body, manual_form);
  // The one finding is 一、背景 without a heading style, which needs no template. The reference list
  // is read as well, but its single entry has a year and a type mark.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cat, "标题层级");
}

TEST(FormatCheck, UnreadableThesisIsAnError) {
  testsupport::TempDir dir;
  // A file that cannot be opened must not look like a thesis without findings. The type of the
  // exception is left open.
  EXPECT_ANY_THROW(format_check::check(dir / "missing.docx", Json::object()));
}
