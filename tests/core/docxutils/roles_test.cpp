// What each paragraph is to its reader (its role) and which part of the thesis holds it,
// on small documents built in code in the shapes Word and WPS write: Word-numbered
// captions in a style with an outline level, text boxes in mc:AlternateContent, code
// listings, numbered lists, formula lines, a long cover before the abstract.
#include <gtest/gtest.h>

#include "core/docxutils/numbering.h"
#include "core/docxutils/zones.h"
#include "docx_fixture.h"

using namespace docx;

namespace {

// The styles and numbering parts are assembled by hand in read(), so their root elements have to
// declare the w: prefix themselves.
const char* const W_NS = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

// Keeps the three parsed trees beside the records read from them, so that anything in the records
// that refers to a node stays valid while a test looks at it. read() fills this aggregate by
// position, so the order of the members matters.
struct Doc {
  XmlDoc doc;
  XmlDoc styles_doc;
  XmlDoc numbering_doc;
  std::vector<ParagraphRecord> paras;
  StylesMap styles;
  DocZones zones;
};

// Takes a body through the whole reading: parse the three parts, list the paragraphs, read the
// styles, then work out the zones. A test that leaves out the styles or the numbering gets an
// empty part, so its result rests on the text and on what the paragraphs themselves carry.
Doc read(const std::string& body, const std::string& styles_inner = "", const std::string& numbering_inner = "") {
  Doc d{XmlDoc::parse(testsupport::document_xml(body)),
        XmlDoc::parse(std::string("<w:styles ") + W_NS + ">" + styles_inner + "</w:styles>"),
        XmlDoc::parse(std::string("<w:numbering ") + W_NS + ">" + numbering_inner + "</w:numbering>"),
        {}, {}, {}};
  // The order is fixed: read_zones needs both the paragraph list and the style map. Its result
  // runs parallel to the list, so zones[i] is about paras[i], and the tests use one index for
  // both.
  d.paras = paragraphs(d.doc.root());
  d.styles = styles_from_root(d.styles_doc.root());
  d.zones = read_zones(d.paras, d.styles, d.numbering_doc.root());
  return d;
}

// Builds one paragraph with a single run. The text goes into the XML unescaped, so a caller must
// not pass a bare & or <. The preserve attribute keeps leading blanks, which the indented code
// lines below depend on.
std::string p(const std::string& text, const std::string& ppr = "", const std::string& rpr = "") {
  return "<w:p>" + (ppr.empty() ? "" : "<w:pPr>" + ppr + "</w:pPr>") + "<w:r>" +
         (rpr.empty() ? "" : "<w:rPr>" + rpr + "</w:rPr>") + "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}
// The first argument is a style id, not a style name: "5" leads to the caption style only through
// WPS_STYLES.
std::string styled(const std::string& sid, const std::string& text) { return p(text, "<w:pStyle w:val=\"" + sid + "\"/>"); }
// The numbering sits on the paragraph itself and the number is never in the text, so a label such
// as 图3-1 can only come from the numbering part. Levels count from 0, and an empty style id leaves
// the paragraph without a style.
std::string numbered(const std::string& sid, const std::string& num_id, int ilvl, const std::string& text) {
  return p(text, (sid.empty() ? "" : "<w:pStyle w:val=\"" + sid + "\"/>") + "<w:numPr><w:ilvl w:val=\"" +
                     std::to_string(ilvl) + "\"/><w:numId w:val=\"" + num_id + "\"/></w:numPr>");
}
// The inner XML follows the name, which is where basedOn, pPr and rPr belong in a style.
std::string style(const std::string& sid, const std::string& name, const std::string& inner = "") {
  return "<w:style w:type=\"paragraph\" w:styleId=\"" + sid + "\"><w:name w:val=\"" + name + "\"/>" + inner +
         "</w:style>";
}
// WPS numbers its style ids: "2" is heading 1, "3" heading 2, "5" the caption style with
// an outline level, as some school templates give it.
const std::string WPS_STYLES =
    style("1", "Normal") + style("2", "heading 1", "<w:basedOn w:val=\"1\"/><w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr>") +
    style("3", "heading 2", "<w:basedOn w:val=\"1\"/><w:pPr><w:outlineLvl w:val=\"1\"/></w:pPr>") +
    style("5", "caption", "<w:basedOn w:val=\"1\"/><w:pPr><w:outlineLvl w:val=\"3\"/></w:pPr>") +
    style("17", "代码", "<w:basedOn w:val=\"1\"/><w:rPr><w:rFonts w:ascii=\"Courier New\"/></w:rPr>");
// Numbering 13: 图%1-%2 at level 1 under the chapter number; 7: a decimal list "%1."; 9: 表%1-%2;
// 4: 第%1章 in Chinese numerals, its level 1 legal ("1.1").
std::string level(int ilvl, const std::string& fmt, const std::string& text, int start = 1) {
  // The start value matters even when no paragraph uses the level: a deeper label that names this
  // level with %1 then shows the start value.
  return "<w:lvl w:ilvl=\"" + std::to_string(ilvl) + "\"><w:start w:val=\"" + std::to_string(start) +
         "\"/><w:numFmt w:val=\"" + fmt + "\"/><w:lvlText w:val=\"" + text + "\"/></w:lvl>";
}
// Paragraphs name a w:num, which points to an abstractNum: 13 to 0, 7 to 1, 9 to 2 and 4 to 3.
// Level 0 starts at 3 for figures and at 2 for tables, so the first captions read 图3-1 and 表2-1
// with no numbered chapter before them. The isLgl level is written out because level() has no
// argument for it; it turns the chapter's 一 into 1, giving "1.1" instead of "一.1".
const std::string NUMBERING =
    "<w:abstractNum w:abstractNumId=\"0\">" + level(0, "decimal", "%1", 3) + level(1, "decimal", "图%1-%2") +
    "</w:abstractNum><w:abstractNum w:abstractNumId=\"1\">" + level(0, "decimal", "%1.") +
    "</w:abstractNum><w:abstractNum w:abstractNumId=\"2\">" + level(0, "decimal", "%1", 2) +
    level(1, "decimal", "表%1-%2") + "</w:abstractNum><w:abstractNum w:abstractNumId=\"3\">" +
    level(0, "chineseCounting", "第%1章") +
    "<w:lvl w:ilvl=\"1\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:isLgl/><w:lvlText w:val=\"%1.%2\"/></w:lvl>" +
    "</w:abstractNum>" +
    "<w:num w:numId=\"13\"><w:abstractNumId w:val=\"0\"/></w:num><w:num w:numId=\"7\"><w:abstractNumId w:val=\"1\"/></w:num>" +
    "<w:num w:numId=\"9\"><w:abstractNumId w:val=\"2\"/></w:num><w:num w:numId=\"4\"><w:abstractNumId w:val=\"3\"/></w:num>";

// A flowchart label drawn as a DrawingML text box with its VML copy for older readers.
std::string alternate_text_box(const std::string& text) {
  // The same text stands in both branches, as the two are alternatives for one drawing. A reader
  // that walks through both would see the label twice.
  return "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><a:graphic><a:graphicData>"
         "<wps:wsp><wps:txbx><w:txbxContent>" +
         p(text) +
         "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice>"
         "<mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent>" +
         p(text) + "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>";
}

}  // namespace

TEST(Roles, WordNumberedCaptionWithOutlineLevelIsNoHeading) {
  // The caption style has outline level 3, which alone would make these paragraphs level 4
  // headings. A table caption stands between the two figure captions to show that each numbering
  // keeps its own count: the second figure is 图3-2.
  Doc d = read(styled("2", "第一章 绪论") + numbered("5", "13", 1, "本文方法处理流程") + numbered("5", "9", 1, "训练参数设置") +
                   numbered("5", "13", 1, "网络结构") + styled("3", "1.1 研究背景"),
               WPS_STYLES, NUMBERING);
  // An assertion that stops the test, since the lines below index up to 4.
  ASSERT_EQ(d.zones.size(), 5u);
  EXPECT_EQ(d.zones[1].word_label, "图3-1");
  EXPECT_EQ(d.zones[2].word_label, "表2-1");
  EXPECT_EQ(d.zones[3].word_label, "图3-2");
  for (std::size_t i : {1u, 2u, 3u}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.zones[i].role, Role::Caption);
    EXPECT_FALSE(d.zones[i].heading_level);
  }
  EXPECT_EQ(d.zones[0].role, Role::Heading);
  EXPECT_EQ(d.zones[4].role, Role::Heading);
  // w:outlineLvl counts from 0 and heading_level from 1, so the 1 stored in style "3" is read as
  // 2.
  EXPECT_EQ(d.zones[4].heading_level, 2);
}

TEST(Roles, TypedCaptionsAndContinuedTables) {
  // The prose case opens with the same 图3-1 as the first caption and is also short enough for one.
  // What differs is that a sentence goes on from the number, so a test of the opening alone would
  // get it wrong.
  const struct { const char* name; std::string text; Role want; } CASES[] = {
      {"figure label", "图3-1 本文方法处理流程", Role::Caption},
      {"continued table in brackets", "（续表3-1）", Role::Caption},
      {"continued table", "续表 2-1 实验结果", Role::Caption},
      {"English table", "Table 4 Results", Role::Caption},
      {"source line", "资料来源：国家统计局", Role::Caption},
      {"prose naming a figure", "图3-1给出了本文方法的整体流程，包括预处理、特征提取与分类三个阶段。", Role::Prose},
      {"prose", "本章介绍相关理论。", Role::Prose},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    Doc d = read(p(c.text));
    EXPECT_EQ(d.zones[0].role, c.want);
  }
}

TEST(Roles, TextBoxInAlternateContentIsReadOnce) {
  // The zones follow document order: 0 is the body line, 1 the paragraph that holds the drawing, 2
  // the box in the choice and 3 its fallback.
  Doc d = read(p("正文") + alternate_text_box("开始"));
  ASSERT_EQ(d.paras.size(), 4u);  // body, anchor, the choice's box, the fallback's copy
  EXPECT_EQ(d.paras[1].text, "开始");  // the anchor holds its box's text once, not "开始开始"
  // The anchor's text is its box's, so its role cannot be taken from whether the text is empty:
  // the paragraph has no words of its own and counts as Empty.
  EXPECT_EQ(d.zones[1].role, Role::Empty);
  EXPECT_EQ(d.zones[2].place, Place::TextBox);
  EXPECT_EQ(d.zones[2].role, Role::Prose);
  EXPECT_EQ(d.zones[3].role, Role::Copy);
  EXPECT_EQ(d.paras[3].text, "开始");  // the copy keeps its own text for readers of the copy
}

TEST(Roles, CodeListings) {
  // Only the Latin fonts are monospace; the East Asian font is 宋体. The Chinese comment line must
  // still be code, so the East Asian font must not overrule the Latin one.
  const std::string consolas = R"(<w:rFonts w:ascii="Consolas" w:hAnsi="Consolas" w:eastAsia="宋体"/>)";
  // Shading is a hint and no proof: the cases below use the same fill for a line of code and for a
  // Chinese sentence that stays prose.
  const std::string shaded = R"(<w:shd w:val="clear" w:color="auto" w:fill="F2F2F2"/>)";
  const struct { const char* name; std::string para; Role want; } CASES[] = {
      {"monospace run", p("class DSBlock(nn.Module):", shaded, consolas), Role::Code},
      {"monospace comment in Chinese", p("    # 深度可分离卷积块,末端接通道注意力", shaded, consolas), Role::Code},
      {"code style", styled("17", "def train(model, loader, epochs=120):"), Role::Code},
      {"shaded code without a code font", p("    for epoch in range(epochs):", shaded), Role::Code},
      {"shaded Chinese prose", p("本文设计的网络以深度可分离卷积块为基本单元。", shaded), Role::Prose},
      {"prose naming a function", p("调用 connect() 建立连接，再调用 send() 发送数据。"), Role::Prose},
      // A listing's line numbers read like heading numbers; the line stays code.
      {"numbered monospace line", p("1. import numpy as np", "", consolas), Role::Code},
      {"numbered line in a code style", styled("17", "12  for i in range(n):"), Role::Code},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // The styles are needed for style "17", whose Courier New is set in the style and not on the
    // run.
    Doc d = read(c.para, WPS_STYLES);
    EXPECT_EQ(d.zones[0].role, c.want);
    // "1. import numpy as np" could pass for a level 1 heading. If it did, first_chap would be set
    // and the body would begin inside a listing, so both the level and the chapter are checked.
    if (c.want == Role::Code) {
      EXPECT_FALSE(d.zones[0].heading_level);
      EXPECT_FALSE(d.zones.first_chap);
    }
  }
}

// A number opening a sentence is no heading number: the chapter found is the real one.
TEST(Roles, ASentenceOpeningWithANumberIsProse) {
  Doc d = read(p("2.1节介绍了采样方法与样品前处理流程，本节在此基础上进一步讨论重金属含量的空间分布特征。") +
               p("第2章对相关理论进行了综述，本章在此基础上提出改进的源解析模型，并给出求解步骤。") + p("1 绪论") +
               p("1.1 研究背景"));
  EXPECT_EQ(d.zones[0].role, Role::Prose);
  EXPECT_EQ(d.zones[1].role, Role::Prose);
  // Paragraphs 0 and 1 open with 2.1节 and 第2章 but run on as sentences. Were either taken for a
  // heading, the chapter found would be index 0 or 1 instead of 2, where "1 绪论" stands.
  EXPECT_EQ(d.zones.first_chap, std::optional<std::size_t>(2));
  EXPECT_EQ(d.zones[3].role, Role::Heading);
}

TEST(Roles, MonospaceFontNames) {
  // Finding the letters "mono" is not enough: FiraMono-Regular counts, Monotype Corsiva does not.
  // Democratica holds the letters of OCR A once blanks are ignored, so that name cannot be matched
  // loosely either. The lower-case "courier" shows that case does not matter.
  const struct { const char* name; bool want; } CASES[] = {
      {"Consolas", true},         {"Courier New", true},        {"courier", true},
      {"Lucida Console", true},   {"Lucida Sans Typewriter", true}, {"OCR A Extended", true},
      {"Cascadia Code", true},    {"Source Code Pro", true},    {"DejaVu Sans Mono", true},
      {"Noto Sans Mono CJK SC", true}, {"FiraMono-Regular", true}, {"SFMono-Regular", true},
      {"Monotype Corsiva", false}, {"Monotype Sorts", false},   {"Democratica", false},
      {"Times New Roman", false}, {"宋体", false},              {"", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_monospace_font(c.name), c.want);
  }
  // A quotation set in a script face is prose, not a line of code.
  const std::string corsiva = R"(<w:rFonts w:ascii="Monotype Corsiva" w:hAnsi="Monotype Corsiva"/>)";
  EXPECT_EQ(read(p("The quick brown fox", "", corsiva)).zones[0].role, Role::Prose);
}

// A caption is a line of at most 60 characters, an equation of at most 80, counted in
// characters whatever their bytes.
TEST(Roles, CaptionAndFormulaLinesHaveALimit) {
  // Repeats a whole string, so n counts characters even when s is one character of several bytes.
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const std::string label = "图3-1 ";  // five characters
  // 5 + 55 makes exactly 60 characters, and one more fails. In UTF-8 the accepted line is 172
  // bytes long, so a limit on bytes would refuse it.
  EXPECT_TRUE(is_caption_text(label + repeat("示", 55)));
  EXPECT_FALSE(is_caption_text(label + repeat("示", 56)));
  EXPECT_TRUE(is_caption_text(" " + label + repeat("示", 55) + " ")) << "blanks around it are not counted";
  const std::string number = " (1)";  // four characters
  // "y=" is 2 characters, so 2 + 74 + 4 is exactly 80 and 75 repeats give 81. The two lines with α
  // repeat the same boundary, where the accepted text is 154 bytes.
  EXPECT_TRUE(is_formula_text("y=" + repeat("x", 74) + number));
  EXPECT_FALSE(is_formula_text("y=" + repeat("x", 75) + number));
  EXPECT_FALSE(is_formula_text("y=" + repeat("α", 75) + number)) << "two bytes a character";
  EXPECT_TRUE(is_formula_text("y=" + repeat("α", 74) + number));
}

TEST(Roles, FormulaTextEndsWithItsNumber) {
  // Two forms pass: a bracketed number alone, or an equation with an equals sign that ends in one.
  // Brackets may be full or half width. The overlong case has 80 + 8 = 88 characters and is
  // otherwise well formed, so only its length rules it out.
  const struct { const char* name; std::string text; bool want; } CASES[] = {
      {"a number alone", "（1-1）", true},
      {"a number in half-width brackets", "(2.3)", true},
      {"an equation and its number", "y = Wx + b    (2-3)", true},
      {"blanks around it", "  E = mc2 （4）\n", true},
      {"a sentence after the number", "y = Wx + b (2-3)。", false},
      {"an equation without a number", "y = Wx + b", false},
      {"Chinese before the number", "其中 y = Wx （1）", false},
      {"no equals sign", "见文献 (3)", false},
      {"longer than a formula line", std::string(80, 'x') + " = 1 (1)", false},
      {"empty", "", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_formula_text(c.text), c.want);
  }
}

TEST(Roles, ListsFormulasAndWordNumberedHeadings) {
  // None of the numbered paragraphs has a style, so the numbering alone must tell them apart:
  // "%1." makes list items, while 第%1章 and its sublevel make headings.
  Doc d = read(numbered("", "7", 0, "数据预处理") + numbered("", "7", 0, "模型训练") + p("（1-1）") +
                   p("y = Wx + b    (2-3)") + numbered("", "4", 0, "绪论") + numbered("", "4", 1, "研究背景") +
                   p("2.2浏览器端"),
               WPS_STYLES, NUMBERING);
  EXPECT_EQ(d.zones[0].role, Role::ListItem);
  EXPECT_EQ(d.zones[0].word_label, "1.");
  EXPECT_EQ(d.zones[1].word_label, "2.");
  EXPECT_EQ(d.zones[2].role, Role::Formula);
  EXPECT_EQ(d.zones[3].role, Role::Formula);
  EXPECT_EQ(d.zones[4].word_label, "第一章");
  EXPECT_EQ(d.zones[4].heading_level, 1);
  EXPECT_EQ(d.zones[4].role, Role::Heading);
  // The chapter above is labelled with 一, yet the sublevel shows 1.1 because its level is marked
  // isLgl.
  EXPECT_EQ(d.zones[5].word_label, "1.1");
  EXPECT_EQ(d.zones[5].heading_level, 2);
  EXPECT_EQ(d.zones[6].heading_level, 2);  // the number close against its title
  EXPECT_EQ(d.zones[6].role, Role::Heading);
}

// A display equation has no text of the body's: Word's own equation or an embedded
// equation object alone on its line is a formula, not an empty line.
TEST(Roles, AnEquationAloneOnItsLineIsAFormula) {
  const std::string OLE =
      R"(<w:object w:dxaOrig="1400" w:dyaOrig="400"><v:shape id="e1" style="width:70pt;height:20pt">)"
      R"(<v:imagedata r:id="rId9"/></v:shape></w:object>)";
  // Three centred or blank lines without words: an equation of Word's own, an embedded object that
  // shows as a picture, and a plain empty paragraph. The last one keeps the rule from calling
  // every line without text a formula.
  Doc d = read(R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr><m:oMathPara><m:oMath><m:r><m:t>E=mc^2</m:t></m:r></m:oMath></m:oMathPara></w:p>)"
               R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r>)" + OLE + "</w:r></w:p>" + p(""));
  EXPECT_EQ(d.zones[0].role, Role::Formula);
  EXPECT_EQ(d.zones[1].role, Role::Formula);
  EXPECT_TRUE(d.zones[1].set_apart());
  EXPECT_EQ(d.zones[2].role, Role::Empty);
}

TEST(Roles, FrontBodyAndBackMatter) {
  std::string cover;
  // Every second cover line is blank. Blank paragraphs have zones too, so the cover takes indices
  // 0 to 39 and the fixed numbers below count them.
  for (int i = 0; i < 40; ++i) cover += p(i % 2 ? "" : "临江理工大学");
  Doc d = read(cover + p("独创性声明") + p("本人郑重声明……") + p("摘　　要") + p("摘要正文。") + p("目　　录") +
               p("第一章 绪论", "<w:pageBreakBefore/>") + p("正文。") + p("参考文献") + p("[1] 作者. 题名[J]. 刊名, 2020.") + p("附录A 核心代码") +
               p("致　　谢"));
  ASSERT_TRUE(d.zones.first_chap);
  // After the 40 cover lines come five paragraphs of front matter, 40 to 44, the last being the
  // contents heading. The chapter is therefore 45, its text 46 and 参考文献 47.
  EXPECT_EQ(*d.zones.first_chap, 45u);
  EXPECT_EQ(d.zones.back_start, 47u);
  EXPECT_EQ(d.zones[0].matter, Matter::Front);
  EXPECT_EQ(d.zones[44].matter, Matter::Front);
  EXPECT_EQ(d.zones[45].matter, Matter::Body);
  EXPECT_EQ(d.zones[46].matter, Matter::Body);
  EXPECT_TRUE(d.zones[46].body_prose());
  EXPECT_FALSE(d.zones[0].body_prose());
  // The back matter runs to the end once it has begun: the appendix and the acknowledgements after
  // the references do not return to the body.
  for (std::size_t i = 47; i < d.zones.size(); ++i) EXPECT_EQ(d.zones[i].matter, Matter::Back);
}

TEST(Roles, AppendixBeginsTheBackMatterWithoutReferences) {
  Doc d = read(p("第一章 绪论") + p("正文。") + p("附录A 核心代码") + p("代码说明。"));
  // With no reference heading, the appendix title itself is the first paragraph of the back
  // matter, and the text under it belongs there as well.
  EXPECT_EQ(d.zones.back_start, 2u);
  EXPECT_EQ(d.zones[1].matter, Matter::Body);
  EXPECT_EQ(d.zones[3].matter, Matter::Back);
}

TEST(WordNumbers, LabelsFollowTheLevelText) {
  Doc d = read(numbered("", "4", 0, "绪论") + numbered("", "4", 1, "背景") + numbered("", "4", 1, "现状") +
                   numbered("", "4", 0, "方法") + numbered("", "4", 1, "框架"),
               "", NUMBERING);
  // Calls the numbering directly instead of through the zones. The result has an entry for each
  // paragraph, empty where Word gives no number; "-" would make such a gap visible in the
  // comparison.
  const auto labels = word_numbers(d.paras, d.styles, d.numbering_doc.root());
  std::vector<std::string> got;
  for (const auto& n : labels) got.push_back(n ? n->label : "-");
  // A new chapter starts its sections again: after 1.2, the second level 0 paragraph raises the
  // chapter to 2, and the next section is 2.1 and not 2.3.
  EXPECT_EQ(got, (std::vector<std::string>{"第一章", "1.1", "1.2", "第二章", "2.1"}));
}
