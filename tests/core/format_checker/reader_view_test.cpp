// The check reads a thesis as its reader does: one small package per fault of reading
// (a table cell or contents line taken for the reference heading, cells counted as
// headings, formatting from styles, headings without a style, Word's numbering, the
// body's section, table-style borders), through the whole diagnosis.
#include <gtest/gtest.h>

#include "checker_fixture.h"
#include "core/format_checker/report.h"

using namespace format_checker;
using checkerfix::has;
using checkerfix::para;
using checkerfix::style;
using checkerfix::sect;

namespace {

std::string cells(std::initializer_list<const char*> texts, const std::string& tblpr = "") {
  std::string row = "<w:tr>";
  for (const char* t : texts) row += "<w:tc>" + para(t) + "</w:tc>";
  return "<w:tbl>" + tblpr + row + "</w:tr></w:tbl>";
}

// A body paragraph: long enough to read as text, no direct formatting.
const std::string BODY = para("本文研究论文格式的自动检查方法，并给出一种新的实现。");

const Json SCHOOL = Json::parse(R"({
  "headingStyles": {"1": {"styleId": "Heading1"}, "2": {"styleId": "a6", "name": "论文二级标题"}},
  "levels": {"body": {"indent_type": "first", "indent_chars": 2, "line_rule": "auto", "line_val": 360}},
  "spec": {"page": {"top_cm": 2.5, "bottom_cm": 2.5, "left_cm": 3.0, "right_cm": 3.0}}})");

const std::string NORMAL_INDENTED =
    style("paragraph", "a", "Normal",
          R"(<w:pPr><w:spacing w:line="360" w:lineRule="auto"/><w:ind w:firstLineChars="200"/></w:pPr>)", true);
const std::string HEADING1 = style("paragraph", "Heading1", "heading 1", R"(<w:pPr><w:outlineLvl w:val="0"/></w:pPr>)");

diagnosis diagnose(const std::string& body, const std::string& styles, const Json& profile) {
  testsupport::TempDir dir;
  return _diagnose(testsupport::docx_with_body(dir / "t.docx", body, styles), profile);
}

// A contents field: its instruction and an empty result.
std::string contents_field(const std::string& instruction) {
  return R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve">)" +
         instruction + R"(</w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>)" +
         R"(<w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>)";
}

}  // namespace

// Headings in the student's own styles are in the contents when its field names those
// styles (\t); without the switch a generated contents leaves them out.
TEST(ReaderView, HeadingsInStylesTheContentsFieldNames) {
  const std::string own_styles = style("paragraph", "z1", "论文章", "") + style("paragraph", "z2", "论文节", "");
  const std::string chapters = para("1 绪论", "", "", "z1") + BODY + para("1.1 研究背景", "", "", "z2") + BODY +
                               para("2 方法", "", "", "z1") + BODY + para("2.1 模型", "", "", "z2") + BODY;
  const diagnosis listed =
      diagnose(contents_field(R"( TOC \o "1-3" \h \z \t "论文章,1,论文节,2" )") + chapters, own_styles, Json());
  EXPECT_FALSE(has(listed.all_issues, "文本层级标题"));
  const diagnosis unlisted = diagnose(contents_field(R"( TOC \o "1-3" \h \z )") + chapters, own_styles, Json());
  EXPECT_TRUE(has(unlisted.all_issues, "检测到 4 处文本层级标题，其中 4 处使用「自定义样式」"));
}

// An equation between a Chinese character and a mark stands between them on the page: the
// mark touches the equation (「位置度∅.04」), not the Chinese text the text without it shows.
TEST(ReaderView, AnEquationSeparatesAMarkFromChinese) {
  const auto with_equation = [](const std::string& before, const std::string& after) {
    return "<w:p><w:r><w:t>" + before + "</w:t></w:r><m:oMath><m:r><m:t>k</m:t></m:r></m:oMath><w:r><w:t>" + after +
           "</w:t></w:r></w:p>";
  };
  const std::string chapter = para("第一章 绪论", "", "", "Heading1");
  const diagnosis apart = diagnose(chapter + BODY + with_equation("公差取位置度", ".04为宜，比较合适。"), HEADING1, Json());
  EXPECT_FALSE(has(apart.all_issues, "半角标点"));
  const diagnosis touching = diagnose(chapter + BODY + with_equation("其中", "为常数.取值较小。"), HEADING1, Json());
  EXPECT_TRUE(has(touching.all_issues, "中文正文另有 1 处半角标点"));
}

TEST(ReaderView, EachFaultOfReadingIsMended) {
  const std::string good_margins = sect("1418", "1418", "1701", "1701");
  const struct {
    const char* name;
    std::string body;
    std::string styles;
    Json profile;
    std::vector<std::string> want;     // pieces of findings that must be there
    std::vector<std::string> unwanted;  // pieces that must not
  } CASES[] = {
      // The body's half-width mark is seen (fixable, or for the hand where the thesis has
      // no chapter heading and so no body the fix works in).
      {"a table header cell that begins with 参考文献 ends nothing",
       cells({"参考文献取值", "3"}) + para("正文,内容") + para("参考文献") + para("[1] 张三. 论文. 2020") +
           para("[3] 李四. 论文. 2021"),
       "", Json(), {" 1 处半角标点", "缺 [n]：[2]"}, {}},
      {"a contents line with a Roman page number ends nothing",
       para("目录") + para("参考文献……IV") + para("第一章 绪论") + para("正文,内容") + para("参考文献") +
           para("[1] 张三. 论文. 2020") + para("[3] 李四. 论文. 2021"),
       "", Json(), {" 1 处半角标点", "缺 [n]：[2]"}, {"缺 [n]：[1"}},
      {"numeric cells are no headings", para("1 绪论") + cells({"0.5", "2.52", "1.1 参数"}), "", Json(),
       {"检测到 1 处文本层级标题，其中 1 处使用「自定义样式」"}, {}},
      {"indent and line spacing from the default style",
       para("第一章 绪论", "", "", "Heading1") + BODY + BODY + good_margins, NORMAL_INDENTED + HEADING1, SCHOOL,
       {}, {"缩进应为", "行距应为"}},
      {"a heading without a style is reported against the school's",
       para("第一章 绪论", "", "", "Heading1") + para("1.1 研究背景") + BODY + good_margins,
       NORMAL_INDENTED + HEADING1, SCHOOL,
       {"标题「1.1 研究背景」未使用学校指定样式（应为 论文二级标题），当前样式 正文。"}, {}},
      {"headings numbered by Word are judged",
       para("绪论", "", "", "Heading1") + para("本文研究论文格式的自动检查方法。") + good_margins,
       style("paragraph", "Heading1", "heading 1",
             R"(<w:pPr><w:numPr><w:numId w:val="1"/></w:numPr><w:outlineLvl w:val="0"/></w:pPr>)"),
       SCHOOL, {"正文「本文研究论文格式的自动检查方法。…」缩进应为 首行缩进2字符（模板样式），实为 无缩进"}, {}},
      {"the margins of the body's section are judged",
       para("封面", "<w:sectPr><w:pgMar w:top=\"1418\" w:bottom=\"1418\" w:left=\"1701\" w:right=\"1701\"/></w:sectPr>") +
           para("第一章 绪论", "", "", "Heading1") + BODY + sect("1134", "1701", "1701", "1701"),
       NORMAL_INDENTED + HEADING1, SCHOOL, {"页边距上边应为 2.50cm（批注），当前约 2.00cm，不符。"}, {}},
      {"the body's section, generic check",
       para("封面", "<w:sectPr><w:pgMar w:top=\"1418\" w:bottom=\"1418\" w:left=\"1701\" w:right=\"1701\"/></w:sectPr>") +
           BODY + sect("1134", "2268", "1701", "1701"),
       "", Json(), {"页边距上下相差较大（上 2.0cm / 下 4.0cm）"}, {}},
      {"lines of a table style are the table's",
       cells({"甲", "乙"}, R"(<w:tblPr><w:tblStyle w:val="TableGrid"/></w:tblPr>)") +
           cells({"丙", "丁"},
                 R"(<w:tblPr><w:tblStyle w:val="TableGrid"/><w:tblBorders><w:left w:val="nil"/><w:right w:val="none"/><w:insideV w:val="nil"/></w:tblBorders></w:tblPr>)"),
       style("table", "TableGrid", "Table Grid",
             R"(<w:basedOn w:val="TableNormal"/><w:tblPr><w:tblBorders><w:top w:val="single"/><w:left w:val="single"/><w:insideV w:val="single"/></w:tblBorders></w:tblPr>)") +
           style("table", "TableNormal", "Normal Table", "", true),
       Json(), {"共 1 个表格含左右边线或竖线（非标准三线表特征，表 1）"}, {}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const diagnosis d = diagnose(c.body, c.styles, c.profile);
    for (const std::string& w : c.want) EXPECT_TRUE(has(d.all_issues, w)) << "missing: " << w;
    for (const std::string& u : c.unwanted) EXPECT_FALSE(has(d.all_issues, u)) << "present: " << u;
  }
}
