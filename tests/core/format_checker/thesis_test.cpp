// Whole theses built from XML: every generic check in the check report's order, and the
// template-driven checks, over a clean thesis, a faulty one and a hostile one.
#include <gtest/gtest.h>

#include "checker_fixture.h"
#include "core/format_checker/format_checker.h"

using namespace format_checker;
using checkerfix::para;
using checkerfix::sect;
using checkerfix::table;
using checkerfix::Thesis;
using Issues = std::vector<check_issue>;

namespace {

// The ten generic checks, joined in the order the check report runs them.
Issues generic_checks(const Thesis& t) {
  // The order of these calls is part of what the tests verify. They compare the joined list with
  // ==, so a moved line, or a check that reports its own findings in another order, fails them
  // even when the same findings are there.
  Issues out;
  // Takes the list by value and appends it, so a check without findings adds nothing and leaves no
  // gap in the list.
  const auto add = [&out](Issues more) { out.insert(out.end(), more.begin(), more.end()); };
  add(check_headings(t.paras));
  add(check_heading_styles(t.st));
  add(check_three_line(t.st.tables));
  add(check_fonts(t.st.font_c));
  add(check_sizes(t.st.sz_c));
  add(check_indent(t.st.body_total, t.st.body_no_indent));
  add(check_margins(t.st.margins));
  add(check_punct(t.paras));
  add(check_references(t.paras));
  add(check_captions(t.paras, t.st.tables));
  return out;
}

// firstLineChars counts hundredths of a character, so 200 is the two characters that the profiles
// below ask for as indent_chars 2.
const std::string INDENT = R"(<w:ind w:firstLineChars="200"/>)";
// w:sz counts half-points: 24 here is 12pt, and the 32 and 28 of the heading runs below are 16pt
// and 14pt. The findings print points while the profiles state sz in half-points.
const std::string SONG = R"(<w:rFonts w:eastAsia="宋体"/><w:sz w:val="24"/>)";
const std::string HEI32 = R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="32"/>)";
const std::string HEI28 = R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="28"/>)";
// Only horizontal rules. Adding a left, right or insideV edge would make the clean thesis report a
// table that is not three-line.
const std::string THREE_LINE = R"(<w:top w:val="single"/><w:bottom w:val="single"/><w:insideH w:val="single"/>)";
// The left, right and insideV edges are what the three-line check reports in the faulty thesis.
const std::string BOXED = R"(<w:top w:val="single"/><w:left w:val="single"/><w:bottom w:val="single"/>)"
                          R"(<w:right w:val="single"/><w:insideV w:val="single"/>)";
// Defines Normal, Heading1 and Heading2 and no others. The faulty thesis puts its headings in a5
// and a6, which have no definition here, so they count as custom styles.
const std::string STYLES =
    R"(<w:style w:type="paragraph" w:styleId="Normal"><w:name w:val="Normal"/>)"
    R"(<w:rPr><w:rFonts w:eastAsia="宋体"/><w:sz w:val="24"/></w:rPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/>)"
    R"(<w:rPr><w:rFonts w:eastAsia="黑体"/><w:sz w:val="32"/></w:rPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Heading2"><w:name w:val="heading 2"/><w:basedOn w:val="Normal"/>)"
    R"(<w:rPr><w:rFonts w:eastAsia="黑体"/><w:sz w:val="28"/></w:rPr></w:style>)";

std::string clean_body() {
  // Each part keeps one check quiet: chapters and sections number without gaps, prose carries
  // INDENT and full-width punctuation, the table has a numbered caption, the references run [1],
  // [2] with a year each, and the margins are equal. An edit here can easily bring up a finding in
  // the clean test.
  return para("学位论文") + para("第一章 绪论", "", HEI32, "Heading1") + para("1.1 研究背景", "", HEI28, "Heading2") +
         para("本文研究方法如下所述。", INDENT, SONG) + para("表1-1给出了样本的描述统计。", INDENT, SONG) +
         para("表1-1 样本统计") + table(THREE_LINE) + para("1.2 研究现状", "", HEI28, "Heading2") +
         para("现有研究较多，结论不一。", INDENT, SONG) + para("第二章 方法", "", HEI32, "Heading1") +
         para("2.1 模型", "", HEI28, "Heading2") + para("模型设定如下。", INDENT, SONG) + para("参考文献") +
         para("[1] 张三. 论文甲[J]. 学报, 2020, 1(2): 3-4.") + para("[2] 李四. 论文乙[M]. 北京: 出版社, 2019.") +
         sect("1701", "1701", "1701", "1701");
}

}  // namespace

// Proves that the checks raise no false alarm, and pins the statistics they are fed, so that an
// empty result cannot come from a thesis that was not read.
TEST(Thesis, CleanThesisGivesNoFindingsAndItsStatistics) {
  Thesis t(clean_body(), STYLES);
  EXPECT_EQ(generic_checks(t), Issues{});
  // Two chapters and three sections (1.1, 1.2 and 2.1), all in Heading1 or Heading2.
  EXPECT_EQ(t.st.heading_builtin, 5);
  EXPECT_EQ(t.st.heading_custom, 0);
  // Body text is the body's prose: the cover line and the caption are none.
  EXPECT_EQ(t.st.body_total, 4);
  EXPECT_EQ(t.st.body_no_indent, 0);
  // clean_body() calls para() fourteen times, so this count also takes in paragraphs that do not
  // come from those calls.
  EXPECT_EQ(t.st.para_count, 16);
  // The two fonts are 宋体 and 黑体, and the three sizes are 24, 28 and 32.
  EXPECT_EQ(t.st.font_c.size(), 2u);
  EXPECT_EQ(t.st.sz_c.size(), 3u);
  // Exactly one table record, holding just the edges that the XML writes.
  EXPECT_EQ(t.st.tables, (std::vector<Json>{{{"top", "single"}, {"bottom", "single"}, {"insideH", "single"}}}));

  // The margins are written as a decimal, an integer and a string on purpose, and all three forms
  // must be read as 3 cm. The section's 1701 twips match, since 1701 / 1440 * 2.54 is about 3.00.
  const Json profile = Json::parse(R"({
    "headingStyles": {"1": {"styleId": "Heading1"}, "2": {"styleId": "Heading2"}},
    "levels": {"1": {"zh_font": "黑体", "sz": 32}, "2": {"zh_font": "黑体", "sz": 28},
               "body": {"zh_font": "宋体", "sz": 24, "indent_chars": 2}},
    "spec": {"page": {"top_cm": 3.0, "bottom_cm": 3, "left_cm": "3", "right_cm": 3.0}}})");
  EXPECT_EQ(t.template_checks(profile), Issues{});
}

TEST(Thesis, FaultyThesisGivesTheFindingsInOrder) {
  // 21 half-points are 10.5pt, the fourth size in the size finding, and 楷体 is the third font in
  // the font finding.
  const std::string KAI21 = R"(<w:rFonts w:eastAsia="楷体"/><w:sz w:val="21"/>)";
  // The faults are planted to give exact counts. Chapters run 1, 2, 4 and sections 1.1, 1.2, 1.4,
  // which makes six headings. Eight prose paragraphs have no indent, and one of them holds a
  // half-width comma. References run 1, 2, 2, 5, so 3 and 4 are missing, 2 is doubled, and one of
  // the four entries has no year. The bottom margin of 851 twips is about 1.5 cm against 3.0 at
  // the top.
  const std::string body =
      para("学位论文", "", HEI32) + para("第一章 绪论", "", HEI32, "a5") + para("1.1 研究背景", "", HEI28, "a6") +
      para("本文研究,方法如下所述。", "", SONG) + para("第二段正文内容。", "", SONG) +
      para("1.2 研究现状", "", HEI28, "a6") + para("第三段正文内容。", "", KAI21) +
      para("1.4 研究内容", "", HEI28, "a6") + para("第四段正文内容。", "", SONG) + table(BOXED) +
      para("第二章 方法", "", HEI32, "a5") + para("第五段正文内容。") + para("第七段正文。") + para("第八段正文。") +
      para("第四章 结论", "", HEI32, "a5") +
      para("第六段正文。") + para("参考文献") + para("[1] 张三. 论文A[J]. 2020.") + para("[2] 李四. 论文B[J]. 2019.") +
      para("[2] 王五. 论文C[J].") + para("[5] 赵六. 论文D[M]. 2018.") + sect("1701", "851", "1701", "1701");
  Thesis t(body, STYLES);
  // Paragraphs without run properties add nothing to the font counts: 宋体 stays at 3, from the
  // three SONG paragraphs, although eight prose paragraphs exist.
  EXPECT_EQ(generic_checks(t),
            (Issues{
                {"高", "缺少第3章标题（检测到章节跨度 1–4 但有缺）"},
                {"低", "编号疑似跳号：1 下从 1.1 到 1.4，未见 1.3（若该层本就如此请忽略）。"},
                {"中", "检测到 6 处文本层级标题，其中 6 处使用「自定义样式」、仅 0 处使用 Word 内置标题样式 → "
                       "文档大概率无法直接自动生成目录，建议用一键修正套用标题样式。"},
                {"中", "共 1 个表格含左右边线或竖线（非标准三线表特征，表 1）；三线表应仅含顶线/底线/栏目线三条横线，"
                       "无左右边线、无竖线。"},
                // The cover line's 黑体 is not the body's.
                {"中", "中文字体疑似随意混用：检测到 3 种（黑体(6)、宋体(3)、楷体(1)）。中文正文通常应统一（如正文宋体、"
                       "英文 Times New Roman），标题可用黑体。"},
                {"低", "字号种类较多（4 种：16pt、14pt、12pt、10.5pt），正文与标题应明显分层（如正文小四/12pt、"
                       "一级标题小二/18pt）。"},
                {"中", "正文段落（共 8 段）均未设置首行缩进，中文正文通常需首行缩进 2 字符。"},
                {"info", "页边距上下相差较大（上 3.0cm / 下 1.5cm），多数学校上下一致；请对照学校要求确认，学校另有规定的以学校为准。"},
                {"中", "中文正文检测到 1 处半角标点（应为全角 ，。；：！？（））。示例：本文研究,方法如下所述。"},
                {"中", "参考文献编号不连续，缺 [n]：[3, 4]"},
                {"中", "参考文献编号重复：[2] 各出现不止一次，请核对是否有两条文献并入一段或编号有误"},
                {"低", "有 1/4 条参考文献未检测到出版年（GB/T 7714 通常需含年份）"},
                {"低", "检测到 1 个表格，但仅 0 处\"表X-X\"题注，部分表可能缺题注或未按章编号。"},
            }));

  // Sets only part of the rules, and what it leaves out must not be checked. No body sz is given,
  // so the 10.5pt paragraph gets a font finding but no size finding, and only the bottom margin is
  // compared.
  const Json profile = Json::parse(R"({
    "headingStyles": {"1": {"styleId": "Heading1", "name": "heading 1"}},
    "levels": {"body": {"zh_font": "宋体", "indent_chars": 2}},
    "spec": {"page": {"bottom_cm": 2.5}}})");
  // The margin comes first, then the paragraphs in document order. Within one paragraph the font
  // precedes the indent, as the third prose paragraph shows.
  EXPECT_EQ(t.template_checks(profile),
            (Issues{
                {"中", "页边距下边应为 2.50cm（批注），当前约 1.50cm，不符。"},
                {"中", "标题「第一章 绪论」未使用学校指定样式（应为 标题 1），当前样式 `a5`。"},
                // The school names no style of level 2: a heading of that level takes the
                // heading style of its level, as the fix gives it.
                {"中", "标题「1.1 研究背景」未使用标题样式（应为 标题 2），无法列入导航与目录。"},
                {"中", "正文「本文研究,方法如下所述。…」缩进应为 首行缩进2字符（模板样式），实为 无缩进。"},
                {"中", "正文「第二段正文内容。…」缩进应为 首行缩进2字符（模板样式），实为 无缩进。"},
                {"中", "标题「1.2 研究现状」未使用标题样式（应为 标题 2），无法列入导航与目录。"},
                {"低", "正文「第三段正文内容。…」中文字体应为 宋体（模板样式），实为 楷体。"},
                {"中", "正文「第三段正文内容。…」缩进应为 首行缩进2字符（模板样式），实为 无缩进。"},
                {"中", "标题「1.4 研究内容」未使用标题样式（应为 标题 2），无法列入导航与目录。"},
                {"中", "正文「第四段正文内容。…」缩进应为 首行缩进2字符（模板样式），实为 无缩进。"},
                {"中", "标题「第二章 方法」未使用学校指定样式（应为 标题 1），当前样式 `a5`。"},
                {"中", "正文「第五段正文内容。…」缩进应为 首行缩进2字符（模板样式），实为 无缩进。"},
                {"中", "正文「第七段正文。…」缩进应为 首行缩进2字符（模板样式），实为 无缩进。"},
                {"中", "正文「第八段正文。…」缩进应为 首行缩进2字符（模板样式），实为 无缩进。"},
                {"中", "标题「第四章 结论」未使用学校指定样式（应为 标题 1），当前样式 `a5`。"},
                {"中", "正文「第六段正文。…」缩进应为 首行缩进2字符（模板样式），实为 无缩进。"},
            }));
}

// Huge numbers and unreadable attributes: every check finishes with findings.
TEST(Thesis, HostileThesisFinishes) {
  // Thirty nines are far beyond a 64-bit integer, which holds at most 20 digits, so a reference
  // number cannot be assumed to fit one.
  const std::string big(30, '9');
  // Mixes empty, non-numeric and oversized values into spacing, indent, size, margins, a chapter
  // number and a reference number. The chapter number 99999999999 is beyond 32 bits but fits in
  // 64.
  const std::string body =
      para("第一章 绪论", R"(<w:spacing w:before="" w:line="abc"/>)", R"(<w:sz w:val="小四"/>)") +
      para("正文,内容", R"(<w:ind w:firstLineChars="x"/><w:spacing w:after="1e3"/>)", R"(<w:sz w:val="24"/>)") +
      para("第99999999999章 附录", "", R"(<w:sz w:val="99999999999999999999999"/>)") +
      para("正文", "", R"(<w:sz w:val="21"/>)") + para("参考文献") + para("[1] a 2020") +
      para("[" + big + "] b 2020") + sect("abc", "", "1701", "12pt");
  // Built without STYLES, so the checks also run on a thesis that is given no style definitions.
  Thesis t(body);
  Issues got = generic_checks(t);
  // An ASSERT, because the lines below index got[0] to got[4] and would read past the end of a
  // shorter list.
  ASSERT_EQ(got.size(), 5u);
  // Chapters 2 to 99999999998 are missing, which is 99999999997 of them, and the message names
  // just the first five. Listing or looping over the whole gap would not finish in reasonable time
  // or memory.
  EXPECT_EQ(got[0], (check_issue{"中", "章节编号疑似不连续：1–99999999999 中缺 99999999997 章（2、3、4、5、6等），"
                                       "请人工核对目录。"}));
  // Compares only the text before "，其中", so the split between built-in and custom styles is left
  // open here.
  EXPECT_EQ(got[1].msg.substr(0, got[1].msg.find("，其中")), "检测到 2 处文本层级标题");
  // Sizes that cannot be turned into points are printed as written, next to the converted 12pt and
  // 10.5pt.
  EXPECT_EQ(got[2], (check_issue{"低", "字号种类较多（4 种：小四、12pt、99999999999999999999999、10.5pt），"
                                       "正文与标题应明显分层（如正文小四/12pt、一级标题小二/18pt）。"}));
  EXPECT_EQ(got[3], (check_issue{"中", "中文正文检测到 1 处半角标点（应为全角 ，。；：！？（））。示例：正文,内容"}));
  // The gap between 1 and the thirty nines is cut to its first ten numbers, so the work must not
  // grow with the size of the gap.
  EXPECT_EQ(got[4], (check_issue{"中", "参考文献编号不连续，缺 [n]：[2, 3, 4, 5, 6, 7, 8, 9, 10, 11]"}));

  // Level 1 has requirements too, yet the expected list below holds findings for prose only. The
  // unreadable top, bottom and right margins give no finding either, and the left one matches 3
  // cm.
  const Json profile = Json::parse(R"({
    "levels": {"1": {"before_pt": 12, "line_rule": "exact", "line_val": 20, "sz": 32},
               "body": {"indent_chars": 2, "after_pt": 0, "sz": 24}},
    "spec": {"page": {"top_cm": 2.5, "bottom_cm": 2.5, "left_cm": "3", "right_cm": 3}}})");
  // The after value "1e3" counts as unreadable, not as a thousand. The second prose paragraph
  // writes no spacing at all and gets no spacing finding, so absent and unreadable are different
  // cases.
  EXPECT_EQ(t.template_checks(profile),
            (Issues{// An indent or a spacing the paragraph writes that does not read is a fault
                    // the fix rewrites.
                    {"中", "正文「正文,内容…」缩进应为 首行缩进2字符（模板样式），实为 无缩进。"},
                    {"低", "正文「正文,内容…」间距应为 段后0磅（模板样式），实为 段后不明。"},
                    {"低", "正文「正文…」字号应为 12pt（模板样式），实为 10.5pt。"},
                    {"中", "正文「正文…」缩进应为 首行缩进2字符（模板样式），实为 无缩进。"}}));
}
