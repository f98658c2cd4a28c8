// What a template's pages hold besides its sample thesis (typed contents entries,
// placeholders, notes to the student, a regulation before the thesis), how the samples
// vote, and the requirements the template states in its own words. One small template
// per shape.
#include <gtest/gtest.h>

#include "core/common/unicode.h"
#include "core/doc/judgement/punct.h"
#include "core/format_profile/format_profile.h"
#include "fixtures.h"

using format_profile::extract;

namespace {

const std::string NORMAL =
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/>)"
    R"(<w:pPr><w:jc w:val="both"/></w:pPr>)"
    R"(<w:rPr><w:rFonts w:ascii="Times New Roman" w:eastAsia="宋体" w:hAnsi="Times New Roman"/><w:sz w:val="21"/></w:rPr></w:style>)";
using fpt::heading_style;
const std::string HEADINGS =
    heading_style("H1", "heading 1", R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="32"/>)", R"(<w:jc w:val="center"/>)") +
    heading_style("H2", "heading 2", R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="28"/>)",
                  R"(<w:spacing w:before="0" w:after="0"/><w:jc w:val="left"/>)") +
    heading_style("H3", "heading 3", R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="24"/>)");

const std::string SENTENCE = "本章研究城市水体的污染来源，并给出相应的治理方法与评价指标。";
const char* const SMALL_FOUR = R"(<w:sz w:val="24"/>)";

std::string sized(const std::string& text, const std::string& sz, const std::string& ppr = "",
                  const std::string& font = "") {
  const std::string fonts = font.empty() ? "" : R"(<w:rFonts w:eastAsia=")" + font + R"("/>)";
  return fpt::para(text, "", fonts + R"(<w:sz w:val=")" + sz + R"("/>)", ppr);
}

std::string sect(int twips) {
  const std::string t = std::to_string(twips);
  return R"(<w:sectPr><w:pgMar w:top=")" + t + R"(" w:bottom=")" + t + R"(" w:left=")" + t + R"(" w:right=")" + t +
         R"("/></w:sectPr>)";
}
std::string closing(const std::string& text, int twips) {
  return "<w:p><w:pPr>" + sect(twips) + "</w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

struct TemplateNotesTest : ::testing::Test {
  testsupport::TempDir dir;
  Json run(const std::string& body, const std::string& styles = NORMAL + HEADINGS,
           const std::vector<std::string>& comments = {}) {
    return extract(fpt::write_template(dir / "t.docx", body, styles, comments));
  }
};

}  // namespace

TEST(TemplateNotes, LinesThatShowNoSample) {
  const struct {
    const char* text;
    bool contents, placeholder, article;
  } CASES[] = {
      {"第一章（空半角两格）☆☆☆（四号、宋体）………………………×", true, false, false},
      {"1.1 研究背景……………………………12", true, false, false},
      {"绪论.........................1", true, false, false},
      {"参考文献（四号、宋体）………………………………×", true, false, false},
      {"研究表明，污染来源有多种……", false, false, false},
      {"××××××××××××××", false, true, false},
      {"第二章  ☆☆☆☆☆", false, true, false},
      {"□□☆☆☆☆☆☆☆☆☆正文（小四号、宋体、空2格、用1.25倍行间距）", false, true, false},
      {"自xxx大小。 本文中实xxx的调整。", false, false, false},
      {"1.1背景（四号、黑体、顶格）", false, false, false},
      {"第一条 为规范本科毕业论文的撰写，制定本规定。", false, false, true},
      {"第十二条", false, false, true},
      {"第一章 总则", false, false, false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(format_profile::_is_typed_contents_entry(c.text), c.contents);
    EXPECT_EQ(format_profile::_is_placeholder_text(c.text), c.placeholder);
    EXPECT_EQ(format_profile::_is_regulation_article(c.text), c.article);
  }
  EXPECT_EQ(format_profile::_bracket_notes("第一章  绪论（居中、三号、黑体）(加粗)"),
            (std::vector<std::string>{"居中、三号、黑体", "加粗"}));
}

TEST(TemplateNotes, NotesToTheStudent) {
  const struct {
    const char* name;
    std::string para;
    bool note;
  } CASES[] = {
      {"whole text in brackets", fpt::para("（每一章另起一页）"), true},
      {"whole text in square brackets", fpt::para("[此处键入正文]"), true},
      {"注：", fpt::para("注：正文用宋体小四号字。"), true},
      {"说明：", fpt::para("说明：本模板仅供参考"), true},
      {"in a box", fpt::para(SENTENCE, "", "", R"(<w:pBdr><w:top w:val="single" w:sz="4"/></w:pBdr>)"), true},
      {"coloured", fpt::para(SENTENCE, "", R"(<w:color w:val="FF0000"/>)"), true},
      {"a sentence with a bracket inside", fpt::para("本文研究（以水体为例）污染来源。"), false},
      {"a plain sentence", fpt::para(SENTENCE), false},
      {"a sentence after a square-bracket note", fpt::para("[此处键入正文] " + SENTENCE), false},
      // a format stated in clauses, in the body's style: a rule, no sample
      {"a format stated in clauses", fpt::para("表名：宋体五号，居中，位于表上，表号与表名空两个半角空格"), true},
      {"where the text stands", fpt::para("图与下文空一行"), true},
      {"the spaces of a caption", fpt::para("半角空格两个，宋体五号居中，位于图下"), true},
      // prose that names a format in passing, or reads a size name out of a word
      {"a sentence naming a font in passing", fpt::para("系统界面的标题采用黑体三号，正文采用宋体。"), false},
      {"a lead-in holding a size name's letters", fpt::para("因此，的最小二乘法的解为："), false},
      {"a line longer than a note", fpt::para("本章图表中的文字统一设为宋体五号并且居中，图题放在图的下方，表题放在表的上方居中，全文一致"), false},
      {"a placeholder and its note", fpt::para("□□☆☆☆☆☆☆☆☆☆正文（小四号、宋体、空2格）"), false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const docx::XmlDoc doc = fpt::parse_body(c.para);
    const docx::Element p = fpt::first_para(doc);
    EXPECT_EQ(format_profile::_is_instruction_note(p, uni::strip(docx::own_text(p))), c.note);
  }
}

TEST_F(TemplateNotesTest, ContentsEntriesTypedByHandAreNoSamples) {
  // The contents page shows sample entries in 四号 宋体 with their leaders; the chapter and
  // its body below show 三号 黑体 centred and 小四.
  const std::string body =
      fpt::para("目  录") + sized("第一章（空两格）☆☆☆（四号、宋体）………………………×", "28") +
      sized("1.1☆☆☆☆（小四号宋体）………………………………×", "28") + sized("第二章（空两格）☆☆☆（四号、宋体）………………………×", "28") +
      sized("2.1☆☆☆☆…………………………………………×", "28") + closing("", 1440) +
      sized("第一章  绪论", "32", R"(<w:jc w:val="center"/>)", "黑体") + sized("1.1 研究背景", "28", "", "黑体") +
      fpt::repeat(sized(SENTENCE, "24"), 3) + sized("第二章  方法", "32", R"(<w:jc w:val="center"/>)", "黑体") +
      fpt::repeat(sized(SENTENCE, "24"), 2) + sect(1701);
  const Json p = run(body);
  EXPECT_EQ(p["levels"]["1"]["sz"], 32);
  EXPECT_EQ(p["levels"]["1"]["zh_font"], "黑体");
  EXPECT_EQ(p["levels"]["1"]["align"], "center");
  EXPECT_EQ(p["levels"]["2"]["sz"], 28);
  EXPECT_EQ(p["levels"]["body"]["sz"], 24);
  EXPECT_EQ(p["page"]["top"], "1701") << "the margins of the chapters' section, not the contents page's";
}

TEST_F(TemplateNotesTest, ARegulationBeforeTheSampleThesisIsNotRead) {
  const std::string fangsong = "仿宋_GB2312";
  const std::string regulation =
      sized("第一章 总则", "32", R"(<w:jc w:val="center"/>)", "黑体") +
      sized("第一条 为规范本科毕业论文的撰写，保证论文质量，特制定本规定。", "32", "", fangsong) +
      sized("第二条 本规定适用于全日制本科学生的毕业论文。", "32", "", fangsong) +
      sized("第二章 附则", "32", R"(<w:jc w:val="center"/>)", "黑体") +
      closing("第三条 本规定自发布之日起施行，由教务处负责解释。", 1000);
  const std::string thesis = fpt::para("某某大学本科毕业论文") + sized("第一章  绪论", "30", R"(<w:jc w:val="center"/>)", "黑体") +
                             fpt::repeat(sized(SENTENCE, "24"), 3) + sect(1701);
  const Json p = run(regulation + thesis);
  EXPECT_EQ(p["levels"]["body"]["zh_font"], "宋体");
  EXPECT_EQ(p["levels"]["body"]["sz"], 24);
  EXPECT_EQ(p["levels"]["1"]["sz"], 30);
  EXPECT_EQ(p["page"]["top"], "1701");
  EXPECT_EQ(p["page_section"]["section"], 2);

  // The regulation alone: no sample thesis, so no sample decides.
  const Json alone = run(regulation + sect(1701));
  EXPECT_NE(alone["levels"]["body"].value("zh_font", ""), fangsong);
}

TEST_F(TemplateNotesTest, PlaceholdersShowTheLayoutAndNotTheCharacters) {
  // Two short left-aligned sentences and three justified lines of placeholders typed in 四号.
  const std::string body = sized("第一章  绪论", "32", R"(<w:jc w:val="center"/>)", "黑体") +
                           fpt::repeat(sized("研究对象如下。", "24", R"(<w:jc w:val="left"/>)"), 2) +
                           fpt::repeat(sized("×××××××××××××××××××××××××", "28"), 3);
  const Json p = run(body);
  EXPECT_EQ(p["levels"]["body"]["align"], "both") << "the placeholders stand where the body's lines stand";
  EXPECT_EQ(p["levels"]["body"]["sz"], 24) << "their marks say nothing of the body's size";
}

TEST_F(TemplateNotesTest, TheStylesOwnValueHoldsWhereTheSamplesAreEvenlySplit) {
  // Two level-2 samples: one spaces itself 8 pt before, the other keeps its style's 0.
  const std::string body = fpt::para("第一章  绪论", "H1") +
                           fpt::para("1.1 研究背景与意义", "H2", "", R"(<w:spacing w:before="160"/>)") +
                           fpt::para(SENTENCE) + fpt::para("1.2 研究内容", "H2") + fpt::para(SENTENCE);
  const Json p = run(body);
  EXPECT_EQ(p["levels"]["2"]["before_pt"], 0) << p["levels"]["2"].dump();
  // Three samples against one overrule the style.
  const Json more = run(body + fpt::repeat(fpt::para("1.3 研究方法", "H2", "", R"(<w:spacing w:before="160"/>)"), 2));
  EXPECT_EQ(more["levels"]["2"]["before_pt"], 8);
}

TEST_F(TemplateNotesTest, TheTemplatesOwnWordsOutrankItsSamples) {
  // The chapter's sample is set left in 宋体 四号, its note asks 居中、三号、黑体; the
  // section's note stands on the line under it; the body's sample line names the body.
  const std::string body = sized("第一章  绪论（居中、三号、黑体）", "28", R"(<w:jc w:val="left"/>)", "宋体") +
                           sized("1.1 研究背景", "24", "", "黑体") + fpt::para("（四号、黑体、顶格，1.25倍行距）") +
                           sized("☆☆☆☆☆☆☆☆☆正文（小四号、宋体、空2格、用1.25倍行间距）", "21") +
                           fpt::repeat(sized(SENTENCE, "21"), 3);
  const Json p = run(body);
  const Json& l1 = p["levels"]["1"];
  EXPECT_EQ(l1["align"], "center");
  EXPECT_EQ(l1["sz"], 32);
  EXPECT_EQ(l1["zh_font"], "黑体");
  EXPECT_EQ(p["authority"]["1"]["sz"], "模板文字");
  const Json& l2 = p["levels"]["2"];
  EXPECT_EQ(l2["sz"], 28);
  EXPECT_EQ(l2["indent_type"], "none");
  EXPECT_EQ(l2["line_val"], 300);
  const Json& b = p["levels"]["body"];
  EXPECT_EQ(b["sz"], 24);
  EXPECT_EQ(b["indent_chars"], 2);
  EXPECT_EQ(b["line_rule"], "auto");
  EXPECT_EQ(b["line_val"], 300);
  EXPECT_EQ(p["authority"]["body"]["sz"], "模板文字");
  EXPECT_EQ(p["authority"]["body"]["zh_font"], "模板文字");
  EXPECT_EQ(p["authority"]["body"]["align"], "模板样例");

  // A comment outranks the text.
  const Json commented = run(body, NORMAL + HEADINGS, {"正文：五号宋体"});
  EXPECT_EQ(commented["levels"]["body"]["sz"], 21);
  EXPECT_EQ(commented["authority"]["body"]["sz"], "批注");
  EXPECT_EQ(commented["authority"]["body"]["line_val"], "模板文字");
}

TEST_F(TemplateNotesTest, TypedNumbersInTheBodyStyleAreNoHeadingsWhereTheLevelHasAStyle) {
  const std::string body = fpt::para("第1章 绪论", "H1") + fpt::para(SENTENCE) + fpt::para("第2章 相关技术", "H1") +
                           fpt::para("SQLite数据库有如下优点：") +
                           fpt::repeat(fpt::para("1. 轻量级") + fpt::para("SQLite是进程内的数据库引擎，不存在数据库的客户端和服务器。"), 3);
  const Json p = run(body);
  EXPECT_EQ(p["levels"]["1"]["sz"], 32);
  EXPECT_EQ(p["levels"]["1"]["align"], "center");
}

TEST_F(TemplateNotesTest, HeadingStylesOfTheLevelsTheTemplateDefines) {
  const std::string styles =
      NORMAL + HEADINGS + heading_style("AH3", "附录标题 3", R"(<w:rFonts w:eastAsia="楷体"/><w:sz w:val="21"/>)");
  // Chapters and sections in heading 1 and 2; no subsection of the body; the appendix's
  // own third level in its appendix style.
  const std::string body = fpt::para("第1章 绪论", "H1") + fpt::para("1.1 研究背景", "H2") + fpt::para(SENTENCE) +
                           fpt::para("附录A 程序清单") + fpt::para("A.1.1 主程序", "AH3");
  const Json p = run(body, styles);
  EXPECT_EQ(p["headingStyles"]["1"]["styleId"], "H1");
  EXPECT_EQ(p["headingStyles"]["2"]["styleId"], "H2");
  EXPECT_EQ(p["headingStyles"]["3"]["styleId"], "H3") << p["headingStyles"].dump();
  EXPECT_EQ(p["levels"]["3"]["sz"], 24);
}

TEST_F(TemplateNotesTest, TheBodyKeepsTheIndentItsSamplesTypeInTwips) {
  // 420 twips: two characters of 五号, 1.75 of the body's 小四.
  const std::string body = fpt::para("第一章  绪论", "H1") +
                           fpt::repeat(sized(SENTENCE, "24", R"(<w:ind w:firstLine="420"/>)"), 3) +
                           sized(SENTENCE, "24", R"(<w:ind w:firstLine="851"/>)");
  const Json p = run(body);
  EXPECT_EQ(p["levels"]["body"]["indent_chars"], 2);
  EXPECT_EQ(p["levels"]["body"]["first_line_twips"].dump(), "[420]") << "the odd one's 851 is not the body's";
}

TEST_F(TemplateNotesTest, AnIndentTheNoteAsksKeepsTheTwipsItsSamplesShowOfIt) {
  // The level-3 samples type firstLine 482 under firstLineChars 200 (two characters of
  // 小四, 480 twips) and their note asks 首行缩进两字符: the samples show the asked indent.
  // A note that asks 顶格 leaves no twips of the samples standing.
  const auto profile_with = [&](const std::string& note) {
    const std::string h3 = "1.1.1  研究方法（黑体小四号，" + note + "）";
    const std::string ppr = R"(<w:ind w:firstLine="482" w:firstLineChars="200"/>)";
    return run(fpt::para("第一章  绪论", "H1") + fpt::para("1.1 研究背景", "H2") +
               fpt::repeat(sized(h3, "24", ppr, "黑体") + sized(SENTENCE, "24"), 2));
  };
  const Json asked = profile_with("首行缩进两字符");
  EXPECT_EQ(asked["levels"]["3"]["indent_chars"], 2);
  EXPECT_EQ(asked["levels"]["3"]["first_line_twips"].dump(), "[480]") << asked["levels"]["3"].dump();
  const Json flush = profile_with("顶格");
  EXPECT_FALSE(flush["levels"]["3"].contains("first_line_twips")) << flush["levels"]["3"].dump();
}
