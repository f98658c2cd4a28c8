// The profile states what a template's styles show a reader: values inherited through
// basedOn, the document defaults and the theme; the Chinese font from the East Asian
// slot only; spacing written in lines; the style the body paragraphs really use; and
// sample headings whatever their length. One small template per fault.
#include <gtest/gtest.h>

#include "core/format_profile/format_profile.h"
#include "fixtures.h"

using format_profile::extract;

namespace {

const char* const THEME_XML =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Office"><a:themeElements>)"
    R"(<a:fontScheme name="Office"><a:majorFont><a:latin typeface="Calibri Light"/><a:ea typeface=""/>)"
    R"(<a:font script="Hans" typeface="黑体"/></a:majorFont><a:minorFont><a:latin typeface="Calibri"/><a:ea typeface=""/>)"
    R"(<a:font script="Hans" typeface="宋体"/></a:minorFont></a:fontScheme></a:themeElements></a:theme>)";

// Word's usual defaults in a Chinese template: fonts through the theme, 10.5 pt.
const char* const DOC_DEFAULTS =
    R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:asciiTheme="minorHAnsi" w:eastAsiaTheme="minorEastAsia" w:hAnsiTheme="minorHAnsi"/>)"
    R"(<w:sz w:val="21"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr/></w:pPrDefault></w:docDefaults>)";

std::string based_style(const std::string& id, const std::string& name, const std::string& based_on,
                        const std::string& rpr, const std::string& ppr = "") {
  std::string out = R"(<w:style w:type="paragraph" w:styleId=")" + id + R"("><w:name w:val=")" + name + R"("/>)";
  if (!based_on.empty()) out += R"(<w:basedOn w:val=")" + based_on + R"("/>)";
  if (!ppr.empty()) out += "<w:pPr>" + ppr + "</w:pPr>";
  if (!rpr.empty()) out += "<w:rPr>" + rpr + "</w:rPr>";
  return out + "</w:style>";
}

std::string normal_style(const std::string& rpr, const std::string& ppr = "") {
  return R"(<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/><w:pPr>)" + ppr +
         "</w:pPr><w:rPr>" + rpr + "</w:rPr></w:style>";
}

struct EffectiveValuesTest : ::testing::Test {
  testsupport::TempDir dir;
  Json run(const std::string& body, const std::string& styles_inner, bool with_theme = true,
           const std::vector<std::string>& comments = {}) {
    testsupport::DocxParts parts;
    parts.document = testsupport::document_xml(body);
    parts.styles = fpt::styles_part(styles_inner);
    if (with_theme) parts.extra["word/theme/theme1.xml"] = THEME_XML;
    if (!comments.empty()) parts.extra["word/comments.xml"] = fpt::comments_part(comments);
    return extract(testsupport::write_docx(dir / "t.docx", parts));
  }
};

// WPS numbers its styles: "a" Normal, "2".."4" heading 1..3, each based on the one before.
const std::string HEADING_CHAIN =
    std::string(DOC_DEFAULTS) +
    normal_style(R"(<w:sz w:val="24"/>)", R"(<w:spacing w:line="360" w:lineRule="auto"/><w:ind w:firstLineChars="200"/>)") +
    based_style("2", "heading 1", "a", R"(<w:rFonts w:eastAsiaTheme="majorEastAsia"/><w:b/><w:sz w:val="32"/>)",
                R"(<w:jc w:val="center"/><w:ind w:firstLineChars="0" w:firstLine="0"/>)") +
    based_style("3", "heading 2", "2", R"(<w:sz w:val="28"/>)", R"(<w:jc w:val="left"/>)") +
    based_style("4", "heading 3", "3", R"(<w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman"/>)");

// The body's samples hold a Latin word, so that they show the body's Latin font.
const std::string HEADING_BODY = fpt::para("1 绪论", "2") + fpt::para("1.1 研究背景", "3") +
                                 fpt::para("1.1.1 国内研究", "4") + fpt::repeat(fpt::para("正文内容，用以示范Word排版。"), 3);

}  // namespace

TEST_F(EffectiveValuesTest, InheritedSizesAndFontsThroughBasedOnDefaultsAndTheme) {
  const Json p = run(HEADING_BODY, HEADING_CHAIN);
  const Json& lv = p["levels"];
  EXPECT_EQ(lv["1"].dump(),
            R"({"zh_font":"黑体","en_font":"Calibri","sz":32,"bold":true,"align":"center","indent_type":"first",)"
            R"("indent_chars":0,"line_rule":"auto","line_val":360})")
      << "the Latin font the defaults name through the theme";
  EXPECT_EQ(lv["2"].dump(),
            R"({"zh_font":"黑体","en_font":"Calibri","sz":28,"bold":true,"align":"left","indent_type":"first",)"
            R"("indent_chars":0,"line_rule":"auto","line_val":360})")
      << "font and bold from heading 1, the line from Normal";
  // Heading 3 names only a Latin font: its Chinese text keeps the theme's heading font.
  EXPECT_EQ(lv["3"]["zh_font"], "黑体");
  EXPECT_EQ(lv["3"]["en_font"], "Times New Roman");
  EXPECT_EQ(lv["3"]["sz"], 28);
  EXPECT_EQ(lv["body"].dump(),
            R"({"zh_font":"宋体","en_font":"Calibri","sz":24,"indent_type":"first","indent_chars":2,"line_rule":"auto",)"
            R"("line_val":360})");
  // The style records keep what each style states itself.
  EXPECT_EQ(p["headingStyles"]["1"]["font"], "黑体") << "the style's own slot, through the theme";
  EXPECT_EQ(p["headingStyles"]["3"]["font"], "") << "a Latin font alone states no Chinese font";
  EXPECT_EQ(p["headingStyles"]["3"]["zh_font"], "黑体") << "back-filled from the level";
  EXPECT_EQ(p["body"]["styleId"], "a");
  EXPECT_EQ(p["body"]["font"], "");
}

TEST_F(EffectiveValuesTest, ChineseFontOnlyFromTheEastAsianSlot) {
  const struct {
    const char* name;
    std::string styles;
    bool theme;
    const char* want_body;  // levels → body
  } CASES[] = {
      {"Latin font alone, defaults name the Chinese one",
       R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:eastAsia="宋体"/></w:rPr></w:rPrDefault></w:docDefaults>)" +
           normal_style(R"(<w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman"/><w:sz w:val="24"/>)"),
       false, R"({"zh_font":"宋体","en_font":"Times New Roman","sz":24})"},
      {"Latin font alone and nothing else", normal_style(R"(<w:rFonts w:ascii="Times New Roman"/><w:sz w:val="24"/>)"),
       false, R"({"en_font":"Times New Roman","sz":24})"},
      {"theme reference without a theme part", std::string(DOC_DEFAULTS) + normal_style(R"(<w:sz w:val="24"/>)"), false,
       R"({"sz":24})"},
      {"theme reference through the theme", std::string(DOC_DEFAULTS) + normal_style(R"(<w:sz w:val="24"/>)"), true,
       R"({"zh_font":"宋体","en_font":"Calibri","sz":24})"},
      {"a style's theme reference over a name the defaults give",
       R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Arial" w:hAnsi="Arial" w:eastAsia="宋体"/>)"
       R"(</w:rPr></w:rPrDefault></w:docDefaults>)" +
           normal_style(R"(<w:rFonts w:asciiTheme="majorHAnsi" w:hAnsiTheme="majorHAnsi"/><w:sz w:val="24"/>)"),
       true, R"({"zh_font":"宋体","en_font":"Calibri Light","sz":24})"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Json p = run(HEADING_BODY, c.styles, c.theme);
    EXPECT_EQ(p["levels"]["body"].dump(), c.want_body);
  }
}

TEST_F(EffectiveValuesTest, SpacingInLinesIsStatedInLinesAndHoldsOverPoints) {
  // Word keeps a stale point value beside the lines it lays out (2 pt beside a line).
  const std::string styles =
      normal_style(R"(<w:sz w:val="24"/>)", R"(<w:spacing w:beforeLines="0" w:before="120"/>)") +
      based_style("H1", "heading 1", "a", R"(<w:sz w:val="32"/>)",
                  R"(<w:spacing w:beforeLines="100" w:before="40" w:afterLines="50" w:after="20"/>)") +
      based_style("H2", "heading 2", "a", R"(<w:sz w:val="28"/>)", R"(<w:spacing w:afterLines="50" w:after="60"/>)");
  const std::string body = fpt::para("1 绪论", "H1") + fpt::para("1.1 背景", "H2") + fpt::para("正文。");
  const Json p = run(body, styles, false, {"二级标题：段后6磅"});
  EXPECT_EQ(p["levels"]["1"]["before_lines"], 1.0);
  EXPECT_EQ(p["levels"]["1"]["after_lines"], 0.5);
  EXPECT_FALSE(p["levels"]["1"].contains("before_pt"));
  EXPECT_FALSE(p["levels"]["1"].contains("after_pt"));
  // A comment's points outrank the style's lines on that side only.
  EXPECT_EQ(p["levels"]["2"]["after_pt"], 6);
  EXPECT_FALSE(p["levels"]["2"].contains("after_lines"));
  EXPECT_EQ(p["levels"]["2"]["before_pt"], 6) << "0 lines leave Normal's 6 pt";
  EXPECT_EQ(p["levels"]["body"]["before_pt"], 6);
  EXPECT_FALSE(p["levels"]["body"].contains("before_lines"));
}

TEST_F(EffectiveValuesTest, BodyStyleIsTheOneTheBodyParagraphsUse) {
  const std::string styles = normal_style(R"(<w:sz w:val="21"/>)") +
                             based_style("a8", "论文正文", "a", R"(<w:rFonts w:eastAsia="宋体"/><w:sz w:val="24"/>)",
                                         R"(<w:ind w:firstLineChars="200"/>)") +
                             based_style("H1", "heading 1", "a", R"(<w:sz w:val="32"/>)") +
                             based_style("Cap", "caption", "a", R"(<w:sz w:val="21"/>)");
  const std::string cover = fpt::repeat(fpt::para("学校名称"), 6);
  const std::string note = fpt::para("正文部分说明：", "", R"(<w:color w:val="FF0000"/>)");
  const struct {
    const char* name;
    std::string body;
    const char* want;
  } CASES[] = {
      {"custom style on most body paragraphs",
       cover + fpt::para("1 绪论", "H1") + fpt::repeat(fpt::para("正文示例。", "a8"), 3) + fpt::para("说明文字。") +
           fpt::repeat(note, 3) + fpt::repeat(fpt::para("图1-1 示意图", "Cap"), 4),
       "a8"},
      {"Normal on most body paragraphs",
       cover + fpt::para("1 绪论", "H1") + fpt::para("正文示例。", "a8") + fpt::repeat(fpt::para("正文内容。"), 3), "a"},
      {"equal counts: the template's own style",
       fpt::para("1 绪论", "H1") + fpt::para("正文内容。") + fpt::para("正文示例。", "a8"), "a8"},
      {"no chapter: the body-style names decide", fpt::repeat(fpt::para("正文示例。", "a8"), 3), "a"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Json p = run(c.body, styles, false);
    EXPECT_EQ(p["body"]["styleId"], c.want);
    if (std::string(c.want) == "a8") {
      EXPECT_EQ(p["body"]["name"], "论文正文");
      EXPECT_EQ(p["levels"]["body"].dump(), R"({"zh_font":"宋体","sz":24,"indent_type":"first","indent_chars":2})");
    }
  }
}

TEST_F(EffectiveValuesTest, LongSampleHeadingStillShowsItsStyle) {
  const std::string styles = normal_style(R"(<w:sz w:val="24"/>)") +
                             based_style("H1", "heading 1", "a", R"(<w:sz w:val="32"/>)");
  const std::string title = "1 基于多源遥感数据的城市水体污染源解析与迁移转化规律研究方法";
  const Json p = run(fpt::para(title, "H1") + fpt::para("正文。"), styles, false);
  EXPECT_EQ(p["headingStyles"]["1"]["styleId"], "H1");
  EXPECT_EQ(p["levels"]["1"]["sz"], 32);
  // A numbered sentence in a body style is still no heading sample, however it ends.
  const Json q = run(fpt::repeat(fpt::para("1、论文正文使用宋体小四号字，行距为固定值20磅，段前段后均为0行。", "a"), 2) +
                         fpt::para("1 绪论", "H1"),
                     styles, false);
  EXPECT_EQ(q["headingStyles"]["1"]["styleId"], "H1");
}

TEST_F(EffectiveValuesTest, AHeadingsFontsAreWhatItsOwnLettersShow) {
  // A run of the given text with its own fonts.
  auto run_of = [](const std::string& text, const std::string& fonts) {
    return "<w:r><w:rPr>" + fonts + "</w:rPr><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
  };
  auto para_of = [](const std::string& style, const std::string& runs) {
    return R"(<w:p><w:pPr><w:pStyle w:val=")" + style + R"("/></w:pPr>)" + runs + "</w:p>";
  };
  const std::string song = R"(<w:rFonts w:ascii="宋体" w:eastAsia="宋体" w:hAnsi="宋体"/>)";
  const std::string hei_number = R"(<w:rFonts w:ascii="黑体" w:eastAsia="黑体" w:hAnsi="宋体"/>)";
  const std::string times = R"(<w:rFonts w:ascii="Times New Roman" w:eastAsia="宋体" w:hAnsi="Times New Roman"/>)";
  const std::string body_text = fpt::repeat(
      para_of("a", run_of("本文研究 HCCI 燃烧的数值模拟方法，并给出评价指标与实验结果。", times)), 3);
  const std::string styles =
      std::string(DOC_DEFAULTS) + normal_style(R"(<w:sz w:val="24"/>)") +
      based_style("2", "heading 1", "a", R"(<w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="32"/>)") +
      based_style("3", "heading 2", "a", R"(<w:rFonts w:ascii="DejaVu Sans" w:eastAsia="黑体" w:hAnsi="DejaVu Sans"/>)") +
      based_style("4", "heading 3", "a", R"(<w:rFonts w:ascii="Cambria Math" w:hAnsi="Cambria Math"/>)");
  const struct {
    const char* name;
    std::string body;
    const char* level;
    const char* key;
    Json want;  // null: no requirement
  } CASES[] = {
      // The chapter's number and its Latin letters both set in 黑体 (ascii): the Latin
      // slot's other font (hAnsi, here the theme's Calibri) is nowhere on the page.
      {"Latin letters in a Chinese font ask no Latin font",
       para_of("2", run_of("1  绪论", hei_number)) + body_text +
           para_of("2", run_of("2  DME均质充量压燃", R"(<w:rFonts w:ascii="黑体" w:eastAsia="黑体"/>)")),
       "1", "en_font", Json()},
      {"the Latin letters' font, not the number's",
       para_of("2", run_of("1  ", song) + run_of("HCCI", times) + run_of("数值模拟模型", song)) + body_text +
           para_of("2", run_of("2  二级标题与较长的说明文字", song)),
       "1", "en_font", "Times New Roman"},
      // WPS on Linux writes DejaVu Sans into the heading style; the headings hold only
      // their numbers beside Chinese titles.
      {"a stand-in font beside numbers alone gives way to the body's",
       para_of("2", run_of("1 绪论", "")) + para_of("3", run_of("1.1 研究背景", "")) + body_text, "2", "en_font",
       "Times New Roman"},
      {"the formula font is no heading font",
       para_of("2", run_of("1 绪论", "")) + para_of("4", run_of("1.1.1 研究现状", "")) + body_text, "3", "en_font",
       "Times New Roman"},
      // The theme's 宋体 behind an English template's heading: no Chinese on its headings.
      {"English headings ask no Chinese font the theme gives",
       para_of("2", run_of("Introduction", "")) + body_text + para_of("2", run_of("Related Work", "")), "1", "zh_font",
       Json()},
      {"Chinese headings keep the style's Chinese font",
       para_of("2", run_of("1 Introduction 绪论", "")) + body_text, "1", "zh_font", "黑体"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Json p = run(c.body, styles);
    EXPECT_EQ(p["levels"]["body"].value("en_font", Json()), "Times New Roman");
    EXPECT_EQ(p["levels"][c.level].value(c.key, Json()), c.want) << p["levels"][c.level].dump();
  }
}

// An English template's "References" in heading 1, whose style names no Chinese font,
// shows none: the theme's East Asian font behind it asks nothing of a thesis's Chinese
// "参考文献", nor of its Chinese entries, where the template's entries are English. The
// same title and entries typed in Chinese show the theme's fonts, and ask them; one
// Chinese entry among English ones shows the entries' Chinese font.
TEST_F(EffectiveValuesTest, AnEnglishReferenceListAsksNoChineseFontTheThemeGives) {
  const struct {
    const char* name;
    std::string list;
    Json heading_zh, entry_zh;  // null: no requirement
  } CASES[] = {
      {"English title and entries",
       fpt::para("References", "2") + fpt::para("[1] Smith J. Deep learning for gait[J]. Nature, 2015.") +
           fpt::para("[2] Brown K. Walking speed tables[J]. Gait, 2010."),
       Json(), Json()},
      {"Chinese title and entries",
       fpt::para("参考文献", "2") + fpt::para("[1] 张三. 外骨骼步态研究[J]. 机械工程学报, 2015.") +
           fpt::para("[2] 李四. 老年人步态分析[J]. 护理学杂志, 2010."),
       "黑体", "宋体"},
      {"English title over entries mostly English",
       fpt::para("References", "2") + fpt::para("[1] Smith J. Deep learning for gait[J]. Nature, 2015.") +
           fpt::para("[2] 张三. 外骨骼步态研究[J]. 机械工程学报, 2015.") +
           fpt::para("[3] Brown K. Walking speed tables[J]. Gait, 2010."),
       Json(), "宋体"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Json p = run(HEADING_BODY + c.list, HEADING_CHAIN);
    EXPECT_EQ(p["levels"]["reference_heading"].value("zh_font", Json()), c.heading_zh) << p["levels"].dump();
    EXPECT_EQ(p["levels"]["reference"].value("zh_font", Json()), c.entry_zh) << p["levels"].dump();
    EXPECT_EQ(p["levels"]["reference_heading"].value("sz", Json()), 32);
  }
}
