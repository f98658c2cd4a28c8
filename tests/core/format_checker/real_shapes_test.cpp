// The check on the shapes real theses from Word and WPS carry: one small package per
// shape, through the whole diagnosis, with the false finding gone and the true one of
// the same kind still found; and the shared thesis that carries them all.
#include <gtest/gtest.h>

#include <filesystem>

#include "checker_fixture.h"
#include "core/format_checker/report.h"
#include "core/format_profile/format_profile.h"
#include "corpus.h"

using namespace format_checker;
using checkerfix::has;
using checkerfix::para;
using checkerfix::style;

namespace fs = std::filesystem;

namespace {

// The break is a property of the paragraph itself, so the title stays one paragraph with no
// separate break run or empty line before it.
std::string page_break(const std::string& text) { return para(text, "<w:pageBreakBefore/>"); }

// The paragraphs carry no style id and no direct formatting, so their indent comes from the
// default paragraph style "1" of WPS_STYLES (firstLineChars 200, two characters). With n of 0 the
// result is empty.
std::string body_text(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += para("本文研究论文格式的自动检查方法，并给出一种新的实现。");
  return out;
}

// WPS numbers its style ids: "1" Normal, "2" to "4" heading 1 to 3, "5" a caption style
// with an outline level, "13" Table Grid.
const std::string WPS_STYLES =
    style("paragraph", "1", "Normal", R"(<w:pPr><w:ind w:firstLineChars="200"/></w:pPr>)", true) +
    style("paragraph", "2", "heading 1", R"(<w:basedOn w:val="1"/><w:pPr><w:outlineLvl w:val="0"/></w:pPr>)") +
    style("paragraph", "3", "heading 2", R"(<w:basedOn w:val="1"/><w:pPr><w:outlineLvl w:val="1"/></w:pPr>)") +
    style("paragraph", "4", "heading 3", R"(<w:basedOn w:val="1"/><w:pPr><w:outlineLvl w:val="2"/></w:pPr>)") +
    style("paragraph", "5", "caption", R"(<w:basedOn w:val="1"/><w:pPr><w:outlineLvl w:val="3"/></w:pPr>)") +
    style("paragraph", "9", "论文小标题", R"(<w:basedOn w:val="1"/>)") +
    style("table", "12", "Normal Table", "", true) +
    style("table", "13", "Table Grid",
          R"(<w:basedOn w:val="12"/><w:tblPr><w:tblBorders><w:top w:val="single"/><w:left w:val="single"/><w:bottom w:val="single"/><w:right w:val="single"/><w:insideH w:val="single"/><w:insideV w:val="single"/></w:tblBorders></w:tblPr>)");

// Captions numbered by Word: numbering 1 shows 图%1-%2 and 表%1-%2 at level 1; numbering 3
// numbers references [%1].
const std::string NUMBERING =
    R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1"/></w:lvl>)"
    R"(<w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="图%1-%2"/></w:lvl></w:abstractNum>)"
    R"(<w:abstractNum w:abstractNumId="1"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1"/></w:lvl>)"
    R"(<w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="表%1-%2"/></w:lvl></w:abstractNum>)"
    R"(<w:abstractNum w:abstractNumId="2"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="[%1]"/></w:lvl></w:abstractNum>)"
    R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num><w:num w:numId="2"><w:abstractNumId w:val="1"/></w:num>)"
    R"(<w:num w:numId="3"><w:abstractNumId w:val="2"/></w:num></w:numbering>)";

// The number exists only in the list properties, never in the text, so a check has to work it out
// from NUMBERING. num_id names a w:num, which leads on to its abstractNum: "3" leads to
// abstractNum 2 and its pattern [%1]. ilvl counts from 0, so the caption patterns 图%1-%2 and
// 表%1-%2 are at ilvl 1.
std::string numbered(const std::string& text, const std::string& num_id, int ilvl, const std::string& sid = "") {
  return para(text, "<w:numPr><w:ilvl w:val=\"" + std::to_string(ilvl) + "\"/><w:numId w:val=\"" + num_id +
                        "\"/></w:numPr>",
              "", sid);
}

// Builds a package from the body and the style elements and runs the whole diagnosis on it. The
// temporary directory has to live until _diagnose returns, since the package is written there. The
// default null profile asks for the generic checks, with no school's rules.
diagnosis diagnose(const std::string& body, const std::string& styles = WPS_STYLES, const Json& profile = Json()) {
  testsupport::TempDir dir;
  testsupport::DocxParts parts;
  parts.document = testsupport::document_xml(body);
  parts.styles = R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)" + styles +
                 "</w:styles>";
  // Added to every package, also where no paragraph is numbered. Without it the numId values
  // written by numbered() would point at nothing.
  parts.extra["word/numbering.xml"] = NUMBERING;
  return _diagnose(testsupport::write_docx(dir / "t.docx", parts), profile);
}

// Joins the two lists a diagnosis keeps, so that a case need not know which of them a finding
// lands in, and an unwanted piece is looked for in both.
std::vector<check_issue> everything(const diagnosis& d) {
  std::vector<check_issue> out = d.all_issues;
  out.insert(out.end(), d.struct_issues.begin(), d.struct_issues.end());
  return out;
}

// The cases fill this by position, so the order of the fields matters: swapping want and unwanted
// would still compile and turn a case round. An empty list asserts nothing. The name is a bare
// pointer, so it must point at text that outlives the case, as a literal does.
struct Case {
  const char* name;
  std::string body;
  Json profile;
  std::vector<std::string> want;      // pieces of findings that must be there
  std::vector<std::string> unwanted;  // pieces that must not
};

// Failures are not fatal: each case runs to its end, and the trace names the case that failed. An
// unwanted piece also passes when the wording of the finding changes, so it proves something only
// while another case still wants that same wording. Keep such pairs together when a message is
// edited.
void run(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<check_issue> got = everything(diagnose(c.body, WPS_STYLES, c.profile));
    for (const std::string& w : c.want) EXPECT_TRUE(has(got, w)) << "missing: " << w;
    for (const std::string& u : c.unwanted) EXPECT_FALSE(has(got, u)) << "present: " << u;
  }
}

// Style "2" is heading 1 in WPS_STYLES, so this heading means what it says only with those styles.
// It sets the page break by hand because page_break() takes no style. In the cases below, what
// stands before it is cover and front matter, and what follows is body.
const std::string CHAPTER1 = para("第一章 绪论", "<w:pageBreakBefore/>", "", "2");

}  // namespace

// Pages are to be found wherever the front matter puts them, not within a fixed number of
// paragraphs. The second case keeps the opposite true: with the same cover but no abstract or
// declaration, both must be reported missing.
TEST(RealShapes, StructuralPagesOverTheWholeFrontMatter) {
  std::string long_cover = para("临 江 理 工 大 学") + para("毕业设计（论文）");
  // Every fourth paragraph has text, which gives 10 filled and 30 empty ones. With the 2 before
  // and the 5 after, the cover is 47 paragraphs long, so the abstract's title comes well after the
  // 30th paragraph that the finding speaks of.
  for (int i = 0; i < 40; ++i) long_cover += para(i % 4 ? "" : "某某");
  long_cover += para("基于轻量化卷积神经网络的交通标志识别方法研究") + para("作　　者：顾博思") +
                para("指 导 教 师：高红刚") + para("专　　业：计算机科学与技术") + para("二〇二五年五月");
  // The title holds two full-width spaces, and the keywords line comes four paragraphs after it,
  // so the keywords have to be sought over the whole abstract.
  const std::string abstract = page_break("摘　　要") + body_text(4) + para("关键词：交通标志；识别");
  std::vector<Case> cases = {
      {"an abstract behind a 40-paragraph cover", long_cover + page_break("独创性声明") + abstract + CHAPTER1 +
                                                      body_text(2),
       Json(), {"摘要区域检测到关键词", "封面要素（学校/题目/作者/导师/专业/日期）基本齐全"},
       {"未在前30段检测到「摘要/Abstract」标题", "未检测到「原创性声明", "封面区域可能缺少"}},
      {"no abstract is still missing", long_cover + CHAPTER1 + body_text(2), Json(),
       {"未在前30段检测到「摘要/Abstract」标题", "未检测到「原创性声明"}, {}},
      {"an appendix titled with its name", CHAPTER1 + body_text(2) + page_break("附录A 附录名称") + body_text(1),
       Json(), {"检测到「附录」页"}, {"未检测到「附录」页"}},
  };
  // One case for each title a declaration may bear, the last spaced out with full-width blanks.
  // The title serves as the case's name too, which is sound because the literals last as long as
  // the program.
  for (const char* title : {"诚信声明", "诚信责任书", "独创性声明", "版权声明", "郑重声明", "声明书", "独　创　性　声　明"})
    cases.push_back({title, long_cover + page_break(title) + abstract + CHAPTER1 + body_text(2), Json(),
                     {"检测到声明页"}, {"未检测到「原创性声明"}});
  run(cases);
}

// The same kinds of content stand once before the first chapter, where they must raise nothing,
// and once after it, where they must be reported.
TEST(RealShapes, CoverAndFormsAreNoBodyText) {
  // Sizes are in half-points, so 144 is 72pt. With the two lines of cover_small the cover shows
  // three fonts and three sizes, enough to look like careless mixing if it were read as body text.
  const std::string cover_title = para("基于轻量化卷积神经网络的交通标志识别方法研究", "",
                                       R"(<w:rFonts w:eastAsia="华文行楷"/><w:sz w:val="144"/>)");
  const std::string cover_small = para("临江理工大学", "", R"(<w:rFonts w:eastAsia="楷体"/><w:sz w:val="52"/>)") +
                                  para("硕士学位论文", "", R"(<w:rFonts w:eastAsia="隶书"/><w:sz w:val="44"/>)");
  // Style "13" is Table Grid, which draws all its lines, so this form would count as a boxed table
  // without a caption if it stood in the body.
  const std::string form =
      R"(<w:tbl><w:tblPr><w:tblStyle w:val="13"/></w:tblPr><w:tr><w:tc>)" + para("学　　院：") + "</w:tc><w:tc>" +
      para("计算机学院") + "</w:tc></w:tr></w:tbl>";
  const std::string empties = para("") + para("") + para("") + para("") + para("") + para("");
  // Three Chinese fonts and five sizes (12, 10.5, 14, 15 and 9pt) set directly on body paragraphs.
  const std::string mixed = para("正文一", "", R"(<w:rFonts w:eastAsia="宋体"/><w:sz w:val="24"/>)") +
                            para("正文二", "", R"(<w:rFonts w:eastAsia="楷体"/><w:sz w:val="21"/>)") +
                            para("正文三", "", R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="28"/>)") +
                            para("正文四", "", R"(<w:sz w:val="30"/>)") + para("正文五", "", R"(<w:sz w:val="18"/>)");
  // The last case puts the form on both sides of the chapter heading. Only the second is reported,
  // yet it is called 表 2: tables are numbered over the whole document, while the count covers the
  // judged ones.
  run({
      {"the cover's display fonts, its form and its empty lines", cover_small + cover_title + form + empties +
                                                                      CHAPTER1 + body_text(6),
       Json(), {}, {"中文字体疑似随意混用", "字号种类较多", "个表格含左右边线或竖线", "个表格，但仅", "首行缩进"}},
      {"mixed fonts and sizes in the body are still found", cover_small + CHAPTER1 + mixed, Json(),
       {"中文字体疑似随意混用", "字号种类较多"}, {}},
      {"a boxed table in the body is still found", form + CHAPTER1 + body_text(2) + form, Json(),
       {"共 1 个表格含左右边线或竖线（非标准三线表特征，表 2）", "检测到 1 个表格，但仅 0 处"}, {}},
  });
}

// A heading style is known by what it is, not by its id: "3" is built in because its name is
// heading 2. Style "9" has neither a built-in name nor an outline level, so it stays custom.
TEST(RealShapes, HeadingStylesByWhatTheyAre) {
  // Neither id exists in WPS_STYLES, where headings 1 and 2 have the ids "2" and "3". The school's
  // style can therefore be met only through the built-in heading it stands for.
  const Json profile = Json::parse(R"({"headingStyles": {"1": {"styleId": "Heading1"}, "2": {"styleId": "Heading2"}}})");
  run({
      {"WPS ids of built-in headings", CHAPTER1 + para("1.1 研究背景", "", "", "3") + body_text(2), Json(), {},
       {"使用「自定义样式」"}},
      {"a heading in a plain style is still custom", CHAPTER1 + para("1.1 研究背景", "", "", "9") + body_text(2),
       Json(), {"其中 1 处未使用 Word 内置标题样式（「1.1 研究背景」）"}, {}},
      {"a built-in heading meets the school's heading style", CHAPTER1 + para("1.1 研究背景", "", "", "3") +
                                                                  body_text(2),
       profile, {}, {"未使用学校指定样式"}},
      {"a heading in a plain style still misses it", CHAPTER1 + para("1.1 研究背景", "", "", "9") + body_text(2),
       profile, {"标题「1.1 研究背景」未使用学校指定样式"}, {}},
  });
}

TEST(RealShapes, CaptionsAndHeadingNumbers) {
  // Body text must be justified and indented by two characters, so a centred, right-aligned or
  // unindented line would be reported as soon as it was taken for body text.
  const Json profile = Json::parse(R"({"levels": {"body": {"align": "both", "indent_chars": 2}}})");
  // Style "5" has an outline level, so these captions could pass for headings, and their text
  // shows neither 图 nor 表, which come from the numbering pattern. The table after them has a
  // caption only if that pattern is read.
  const std::string captions = numbered("本文方法处理流程", "1", 1, "5") + numbered("训练参数设置", "2", 1, "5") +
                               R"(<w:tbl><w:tr><w:tc>)" + para("参数") + "</w:tc></w:tr></w:tbl>";
  // The first case wants 2 paragraphs in heading styles, the chapter and 1.1; counting the
  // captions would give 4. In the cases of close numbers, missing 2.2浏览器端 would leave 2.1, 2.3,
  // 2.4 and a false gap at 2.2, while 2.1, 2.2, 2.4 must still give 2.3.
  run({
      {"Word-numbered captions with an outline level", CHAPTER1 + para("1.1 研究背景", "", "", "3") + captions +
                                                           body_text(2),
       Json(), {"检测到 2 处使用标题样式的段落"}, {"个表格，但仅"}},
      {"an unnumbered heading in a heading style is no body text",
       CHAPTER1 + body_text(2) + para("研究背景", "<w:jc w:val=\"center\"/>", "", "3") + body_text(2), profile, {},
       {"正文「研究背景"}},
      {"a caption numbered after its chapter with Word's en dash",
       CHAPTER1 + body_text(2) + para("表 1–1 训练参数设置", "<w:jc w:val=\"center\"/>") +
           R"(<w:tbl><w:tr><w:tc>)" + para("参数") + "</w:tc></w:tr><w:tr><w:tc>" + para("1") + "</w:tc></w:tr></w:tbl>",
       Json(), {}, {"个表格，但仅"}},
      {"a continued table's line is no body text", CHAPTER1 + body_text(2) + para("（续表3-1）", "<w:jc w:val=\"center\"/><w:ind w:firstLineChars=\"0\"/>"),
       profile, {}, {"（续表3-1）"}},
      {"a formula's number is not aligned as text", CHAPTER1 + body_text(2) + para("（1-1）", "<w:jc w:val=\"right\"/>"),
       profile, {}, {"（1-1）"}},
      {"a heading number close against its title",
       CHAPTER1 + para("2.1 概述", "", "", "3") + para("2.2浏览器端", "", "", "3") + para("2.3 服务端", "", "", "3") +
           para("2.4 小结", "", "", "3"),
       Json(), {}, {"未见 2.2"}},
      {"a real gap among close numbers is still found",
       CHAPTER1 + para("2.1概述", "", "", "3") + para("2.2浏览器端", "", "", "3") + para("2.4小结", "", "", "3"), Json(),
       {"未见 2.3"}, {}},
  });
}

TEST(RealShapes, ReferencesNumberedByWord) {
  // Word numbers these entries [1] to [3]. The [5] typed inside the second is part of its text,
  // and reading it as the entry's number would break the sequence.
  const std::string refs = para("参考文献") + numbered("张三. 论文一[J]. 刊名, 2020.", "3", 0) +
                           numbered("李四. 论文二, 见[5]的讨论[J]. 刊名, 2021.", "3", 0) +
                           numbered("王五. 论文三[J]. 刊名, 2022.", "3", 0);
  // In the second case [9] stands in the middle of a note, not at the start of an entry, so the
  // list is still 1, 2. In the last, the typed numbers 1 and 3 leave out [2].
  run({
      {"a typed [5] inside a Word-numbered entry", CHAPTER1 + body_text(2) + refs, Json(), {}, {"参考文献编号不连续"}},
      {"an instruction sentence quoting [1]",
       CHAPTER1 + body_text(2) + para("参考文献") + para("注：正文中按[9]的形式标注引用。") +
           para("[1] 张三. 论文一[J]. 刊名, 2020.") + para("[2] 李四. 论文二[J]. 刊名, 2021."),
       Json(), {}, {"参考文献编号不连续"}},
      {"a typed gap is still found",
       CHAPTER1 + body_text(2) + para("参考文献") + para("[1] 张三. 论文一[J]. 刊名, 2020.") +
           para("[3] 李四. 论文二[J]. 刊名, 2021."),
       Json(), {"缺 [n]：[2]"}, {}},
  });
}

TEST(RealShapes, CodeListsNotationAndTextBoxesAreNoProse) {
  const std::string consolas = R"(<w:rFonts w:ascii="Consolas" w:hAnsi="Consolas" w:eastAsia="宋体"/><w:sz w:val="20"/>)";
  const std::string shaded = R"(<w:shd w:val="clear" w:color="auto" w:fill="F2F2F2"/>)";
  // The comment line has a half-width comma between Chinese characters, which would be a fault in
  // prose. The font and the shading are what mark these lines as code.
  const std::string listing = para("class DSBlock(nn.Module):", shaded, consolas) +
                              para("    # 深度可分离卷积块,末端接通道注意力", shaded, consolas) +
                              para("    def forward(self, x):", shaded, consolas);
  // Word stores a text box twice, as a drawing and as a fallback for older readers, and shows one
  // of them. The text in both branches is the same box, and its half-width comma belongs to a
  // flowchart, not to prose.
  const std::string box =
      "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><a:graphic><a:graphicData>"
      "<wps:wsp><wps:txbx><w:txbxContent>" +
      para("开始,输入") +
      "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice>"
      "<mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent>" +
      para("开始,输入") + "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>";
  // In the first case half-width marks touch Chinese text in a list number, a call and a
  // function's notation, and none may count. The second wants exactly 1 mark: the comma in the
  // listing would make it 2.
  run({
      {"code, list numbers, function names, notation, a flowchart box",
       CHAPTER1 + body_text(2) + listing + para("1.实验设置如下。") + para("调用connect()建立连接。") +
           para("激活函数g(z)取为ReLU。") + box,
       Json(), {}, {"半角标点", "开始开始", "Consolas"}},
      {"a half-width comma in prose is still found", CHAPTER1 + body_text(2) + listing + para("正文,内容。"), Json(),
       {"中文正文检测到 1 处半角标点"}, {}},
  });
}

TEST(RealShapes, CellsSwitchingTheirSideLinesOff) {
  // Borders set on a cell override those of the table's style, so nil here removes lines that
  // Table Grid would draw.
  const std::string off = R"(<w:tcPr><w:tcBorders><w:left w:val="nil"/><w:right w:val="nil"/></w:tcBorders></w:tcPr>)";
  // Both cells switch off both sides, which clears the outer edges and the line between them. If
  // one cell kept a side, a vertical line would remain.
  const std::string three_line = R"(<w:tbl><w:tblPr><w:tblStyle w:val="13"/></w:tblPr><w:tr><w:tc>)" + off +
                                 para("参数") + "</w:tc><w:tc>" + off + para("取值") + "</w:tc></w:tr></w:tbl>";
  const std::string boxed = R"(<w:tbl><w:tblPr><w:tblStyle w:val="13"/></w:tblPr><w:tr><w:tc>)" + para("参数") +
                            "</w:tc><w:tc>" + para("取值") + "</w:tc></w:tr></w:tbl>";
  // A listing boxed by rules above and below: one column of a Table Grid, two rows.
  const std::string column = R"(<w:tbl><w:tblPr><w:tblStyle w:val="13"/></w:tblPr><w:tr><w:tc>)" + off +
                             para("配置示例") + "</w:tc></w:tr><w:tr><w:tc>" + off + para("参数取值") +
                             "</w:tc></w:tr></w:tbl>";
  // The last case sets both kinds side by side: the open table is number 1 and passes, and the
  // boxed one is reported as 表 2 with a count of 1.
  run({
      {"one column of a Table Grid whose cells switch the side lines off",
       CHAPTER1 + para("表1-1 参数") + column + body_text(2), Json(), {}, {"个表格含左右边线或竖线"}},
      {"a Table Grid table whose cells switch the side lines off",
       CHAPTER1 + para("表1-1 参数") + three_line + body_text(2), Json(), {}, {"个表格含左右边线或竖线"}},
      {"a Table Grid table is still boxed", CHAPTER1 + para("表1-1 参数") + three_line + para("表1-2 取值") + boxed,
       Json(), {"共 1 个表格含左右边线或竖线（非标准三线表特征，表 2）"}, {}},
  });
}

TEST(RealShapes, SharedThesisWithEveryShape) {
  const fs::path thesis = testsupport::corpus_path("thesis-real-shapes.docx");
  // An absent corpus gives an empty path. The test is then skipped, not failed, and nothing below
  // runs.
  if (thesis.empty()) GTEST_SKIP() << "../shared/corpus-next is absent";
  const diagnosis d = _diagnose(thesis, Json());
  const std::vector<check_issue> got = everything(d);
  for (const char* u : {"开始开始", "未检测到「原创性声明", "未在前30段检测到「摘要", "中文字体疑似随意混用",
                        "字号种类较多", "个表格，但仅", "缺少第", "未见", "使用「自定义样式」"})
    EXPECT_FALSE(has(got, u)) << "present: " << u;
  // Its planted faults: one half-width comma, the two boxed tables (the cover's form is table 1).
  EXPECT_TRUE(has(got, "中文正文检测到 1 处半角标点"));
  EXPECT_TRUE(has(got, "共 2 个表格含左右边线或竖线（非标准三线表特征，表 3、4）"));
  // Its 27 headings, the five chapters among them, and nothing else.
  EXPECT_EQ(d.st.heading_builtin, 27);
  EXPECT_EQ(d.st.heading_custom, 0);
  // The package is read again without the checker, to test directly how the zones sort its
  // paragraphs.
  const docx::LoadedDocx doc = docx::load(thesis);
  const Paras paras = docx::paragraphs(doc.root());
  const auto styles_doc = docx::styles_part_or_none(doc.pkg);
  const auto numbering_doc = docx::read_part_or_none(doc.pkg, "word/numbering.xml");
  // This must be fatal, because both parts are dereferenced on the next line.
  ASSERT_TRUE(styles_doc && numbering_doc);
  const docx::DocZones zones = docx::read_zones(paras, docx::styles_from_root(styles_doc->root()), numbering_doc->root());
  // zones runs parallel to paras, so one index serves both. Only first-level headings in the body
  // are taken, and the comparison fails on a missing, extra or reordered chapter.
  std::vector<std::string> chapters;
  for (std::size_t i = 0; i < paras.size(); ++i)
    if (zones[i].role == docx::Role::Heading && zones[i].heading_level == 1 && zones[i].matter == docx::Matter::Body)
      chapters.push_back(paras[i].text);
  EXPECT_EQ(chapters, (std::vector<std::string>{"第一章 绪论", "第二章 相关理论与技术基础",
                                                "第三章 基于轻量化网络的交通标志识别方法", "第四章 实验结果与分析",
                                                "第五章 总结与展望"}));
}
