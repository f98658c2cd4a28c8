// The zones of a thesis as its reader sees them: places, contents material, headings,
// the reference heading and the first chapter, on small documents built in code.
#include "core/doc/reading/zones.h"
#include "core/doc/records/numbering.h"

#include <gtest/gtest.h>

#include "core/common/unicode.h"
#include "core/doc/judgement/punct.h"
#include "core/doc/reading/typed_headings.h"
#include "docx_fixture.h"

using namespace docx;

namespace {

const char* const STYLES_NS = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

struct Doc {
  XmlDoc doc;
  XmlDoc styles_doc;
  std::vector<ParagraphRecord> paras;
  StylesMap styles;
  DocZones zones;
};

Doc read(const std::string& body, const std::string& styles_inner = "", const std::string& numbering = "") {
  Doc d{XmlDoc::parse(testsupport::document_xml(body)),
        XmlDoc::parse(std::string("<w:styles ") + STYLES_NS + ">" + styles_inner + "</w:styles>"),
        {}, {}, {}};
  d.paras = paragraphs(d.doc.root());
  d.styles = styles_from_root(d.styles_doc.root());
  if (numbering.empty()) {
    d.zones = read_zones(d.paras, d.styles);
  } else {
    const XmlDoc numbering_doc = XmlDoc::parse(numbering);
    read_numbering_indents(numbering_doc.root(), d.styles);  // as a package's styles are read
    d.zones = read_zones(d.paras, d.styles, numbering_doc.root());
  }
  return d;
}

std::string p(const std::string& text, const std::string& ppr = "") {
  return "<w:p>" + (ppr.empty() ? "" : "<w:pPr>" + ppr + "</w:pPr>") + "<w:r><w:t xml:space=\"preserve\">" + text +
         "</w:t></w:r></w:p>";
}
std::string styled(const std::string& sid, const std::string& text) { return p(text, "<w:pStyle w:val=\"" + sid + "\"/>"); }
// A contents entry typed by hand: title, a tab, the page number.
std::string tab_entry(const std::string& title, const std::string& page) {
  return "<w:p><w:r><w:t>" + title + "</w:t></w:r><w:r><w:tab/><w:t>" + page + "</w:t></w:r></w:p>";
}
std::string cell_table(const std::string& text) {
  return "<w:tbl><w:tr><w:tc>" + p(text) + "</w:tc></w:tr></w:tbl>";
}
std::string text_box(const std::string& text) {
  return "<w:p><w:r><w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\"><v:textbox><w:txbxContent>" + p(text) +
         "</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>";
}
std::string style(const std::string& sid, const std::string& name, const std::string& inner = "",
                  const std::string& attrs = "") {
  return "<w:style w:type=\"paragraph\" w:styleId=\"" + sid + "\"" + attrs + "><w:name w:val=\"" + name + "\"/>" +
         inner + "</w:style>";
}

}  // namespace

TEST(Zones, PlacesOfParagraphs) {
  Doc d = read(p("正文") + cell_table("单元格") + text_box("文本框"));
  ASSERT_EQ(d.zones.size(), 4u);  // the box's anchor paragraph, then the box's own
  EXPECT_EQ(d.zones[0].place, Place::Body);
  EXPECT_EQ(d.zones[1].place, Place::TableCell);
  EXPECT_TRUE(d.zones[1].in_table());
  EXPECT_EQ(d.zones[2].place, Place::Body);
  EXPECT_EQ(d.zones[3].place, Place::TextBox);
}

TEST(Zones, ReferenceHeadingIsBodyLevelOnly) {
  const struct { const char* name; std::string body; std::optional<std::size_t> want; } CASES[] = {
      {"table header cell", cell_table("参考文献取值") + p("第一章 绪论") + p("参考文献"), 2},
      {"contents line with Roman page", p("目录") + p("参考文献……IV") + p("第一章 绪论") + p("参考文献"), 3},
      {"contents line after a tab", tab_entry("参考文献", "48") + p("参考文献"), 1},
      {"typed contents without page numbers",
       p("目　　录") + p("第一章 绪论") + p("参考文献") + p("第一章 绪论", "<w:pageBreakBefore/>") + p("参考文献"), 4},
      {"text box", text_box("参考文献") + p("参考文献"), 2},
      {"contents field", R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText> TOC \o "1-3" </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>第一章 绪论</w:t></w:r></w:p>)" +
                             p("参考文献") + R"(<w:p><w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>)" + p("参考文献"),
       3},
      {"none", p("正文"), std::nullopt},
      {"plain heading", p("正文") + p("参考文献"), 1},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(c.body).zones.ref_start, c.want);
  }
}

// A thesis (or a school's template) may have a section about references in its body: its
// title opens with the keyword, but the list is under the title that stands alone.
TEST(Zones, ReferenceHeadingIsTheListsTitle) {
  const std::string styles = style("3", "heading 3", "<w:pPr><w:outlineLvl w:val=\"2\"/></w:pPr>");
  const std::string list_item =
      p("参考文献", "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"4\"/></w:numPr>");
  const struct { const char* name; std::string body; std::optional<std::size_t> want; } CASES[] = {
      {"a subsection of the body", p("第一章 绪论") + styled("3", "参考文献") + p("正文。") + p("参考文献"), 3},
      {"an item of a Word list", p("第一章 绪论") + list_item + p("参考文献"), 2},
      {"a sentence citing a reference", p("第一章 绪论") + p("参考文献[3]提出了一种方法。") + p("参考文献"), 2},
      {"a section on the list's format", p("第一章 绪论") + p("参考文献格式") + p("参考文献"), 2},
      {"a subsection alone still heads it", p("第一章 绪论") + styled("3", "参考文献") + p("[1] 甲. 乙[J]. 2020."), 1},
      {"the first of two titles", p("参考文献") + p("正文。") + p("参考文献"), 0},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(c.body, styles).zones.ref_start, c.want);
  }
}

// A short section title is a heading though a full stop was typed after it, in a heading
// style as without one, whether the style's level is its number's or the one the thesis
// gives its sections (3.3 in the heading 3 of 3.1 and 3.2): the fix that demoted it would
// find a heading by its number in the copy. A sentence in that style reads as body text,
// and so does a paragraph of text that opens with a number, in the style or without.
TEST(Zones, ASectionTitleWithAStrayFullStopIsAHeading) {
  const std::string styles = style("H3", "heading 3", R"(<w:pPr><w:outlineLvl w:val="2"/></w:pPr>)");
  const std::string long_text =
      "3.2.1 超限结构，在一层楼板开洞，洞口长为36米，宽27米，一层楼主体结构宽为43.6米，长为54米，超出规范规定的"
      "开洞面积，本层为大开洞，开洞面积约为楼面面积的百分之三十五，属于楼板不连续的不规则结构";
  const struct { const char* name; std::string text; bool in_style, heading; } CASES[] = {
      {"number and style agree", "3.2.2 使用Maven进行包的依赖管理。", true, true},
      {"a sentence in the style", "使用Maven进行包的依赖管理是本系统构建的基础。", true, false},
      {"a number of another level", "3.3结构超限的对应措施。", true, true},
      {"the same line without a style", "3.3结构超限的对应措施。", false, true},
      {"a paragraph that opens with a number", long_text, false, false},
      {"that paragraph in the style", long_text, true, false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Doc d = read(p("第三章 系统设计") + p("正文。") + (c.in_style ? styled("H3", c.text) : p(c.text)), styles);
    const ParaZone& z = d.zones.paras.back();
    EXPECT_EQ(z.role == Role::Heading && !z.reads_as_body, c.heading);
  }
}

// The note under a table belongs to it however long it runs, and so does a line marked with
// an asterisk set there below the prose's size; the same words elsewhere are prose.
TEST(Zones, TheNoteUnderATableIsNoBodyText) {
  const std::string note = "注：表中数据来自2019年至2021年的问卷调查，共回收有效问卷三百一十二份，"
                           "其中本科生二百零五份，研究生一百零七份；缺失值以同组均值补齐，百分比保留一位小数，"
                           "合计不为百分之一百处系四舍五入所致。";
  const std::string remark = "说明：各列的单位均为元。";
  const auto sized = [](const std::string& text, int half_points) {
    return "<w:p><w:r><w:rPr><w:sz w:val=\"" + std::to_string(half_points) + "\"/></w:rPr><w:t>" + text + "</w:t></w:r></w:p>";
  };
  const std::string starred = "*1为听过，0为未听过";
  const std::string prose = sized("用户与歌曲的听歌记录整理为矩阵，每行是一个用户，每列是一首歌曲，其值见下表。", 24);
  const struct { const char* name; std::string body; Role want; } CASES[] = {
      {"long note under a table", cell_table("数据") + p(note), Role::Caption},
      {"a blank line between", cell_table("数据") + p("") + p(remark), Role::Caption},
      {"long note among prose", p("正文。") + p(note), Role::Prose},
      {"remark among prose", p("正文。") + p(remark), Role::Prose},
      {"a starred line set small under a table", prose + cell_table("数据") + sized(starred, 18), Role::Caption},
      {"a starred line at the prose's size under a table", prose + cell_table("数据") + sized(starred, 24), Role::Prose},
      {"a starred line set small among prose", prose + sized(starred, 18), Role::Prose},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Doc d = read(c.body);
    EXPECT_EQ(d.zones.paras.back().role, c.want);
  }
}

// A list whose title no keyword names is seen by its entries: three numbered [1], [2], [3]
// in order (an entry may wrap onto a line of its own) under a short line, its title. Two
// entries, entries out of order or a list under a sentence are no reference list.
TEST(Zones, ReferenceListSeenByItsEntries) {
  const auto entries = [](std::initializer_list<const char*> numbers) {
    std::string out;
    for (const char* n : numbers) out += p(std::string(n) + "作者. 题名[J]. 刊名, 2020, 3(2): 1-9");
    return out;
  };
  const std::string chapter = p("第一章 绪论") + p("本章介绍研究背景。");
  const struct { const char* name; std::string body; std::optional<std::size_t> want; } CASES[] = {
      {"a title no keyword names", chapter + p("5.已查阅的主要参考文献") + entries({"[1]", "[2]", "[3]", "[4]"}), 2},
      {"an entry wrapped by hand", chapter + p("5.已查阅的主要参考文献") + entries({"[1]", "[2]"}) + p("publishing, 2002(2): 8-9") +
                                       entries({"[3]"}), 2},
      {"blank lines between", chapter + p("阅读书目") + p("") + entries({"[1]"}) + p("") + entries({"［2］", "【3】"}), 2},
      {"two entries", chapter + p("5.已查阅的主要参考文献") + entries({"[1]", "[2]"}), std::nullopt},
      {"out of order", chapter + p("5.已查阅的主要参考文献") + entries({"[1]", "[3]", "[2]"}), std::nullopt},
      {"under a sentence", chapter + p("常用的方法有以下几种：") + entries({"[1]", "[2]", "[3]"}), std::nullopt},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(c.body).zones.ref_start, c.want);
  }
}

// Entries Word numbers "[1]", "[2]" … are seen as the typed ones are: 「附录」 over them
// titles a reference list; entries Word numbers "1." are a list of anything.
TEST(Zones, ReferenceListSeenByEntriesWordNumbers) {
  const std::string numbering =
      R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
      R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="[%1]"/></w:lvl></w:abstractNum>)"
      R"(<w:abstractNum w:abstractNumId="1"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1."/></w:lvl></w:abstractNum>)"
      R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num><w:num w:numId="2"><w:abstractNumId w:val="1"/></w:num></w:numbering>)";
  const auto entries = [](const char* num_id, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
      out += p("作者. 题名[D]. 西安:西安电子科技大学,2014.",
               std::string("<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"") + num_id + "\"/></w:numPr>");
    return out;
  };
  const std::string chapter = p("第一章 绪论") + p("本章介绍研究背景。");
  const struct { const char* name; std::string body; std::optional<std::size_t> want; } CASES[] = {
      {"under an appendix's title", chapter + p("附录") + entries("1", 4), 2},
      {"two entries", chapter + p("附录") + entries("1", 2), std::nullopt},
      {"numbered 1. 2. 3.", chapter + p("附录") + entries("2", 4), std::nullopt},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(c.body, "", numbering).zones.ref_start, c.want);
  }
}

// Code pasted as plain text keeps the body's font and no shading: its lines still read as
// a listing when two or more of them read as code; a single such line among sentences is
// prose.
TEST(Zones, CodePastedAsPlainTextIsAListing) {
  Doc d = read(p("程序的入口如下：") + p("int main(int argc, char *argv[])") + p("{") + p("") +
               p("    int n = 0;") + p("    JMenuBar bar;  // 菜单栏") + p("    return n;") + p("}") +
               p("以上代码完成了初始化。") + p("x = f(y);") + p("The method follows (Smith, 2019).") +
               p("本文提出的方法如下。"));
  const Role want[] = {Role::Prose, Role::Code, Role::Code,  Role::Code,  Role::Code,  Role::Code,
                       Role::Code,  Role::Code, Role::Prose, Role::Prose, Role::Prose, Role::Prose};
  ASSERT_EQ(d.zones.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.zones[i].role, want[i]);
  }
}

// A directory tree drawn with box-drawing marks, set in the body's font, is a listing: its
// lines are no body prose. The sentences around it stay prose, and so does a line that
// types a dash with the horizontal mark, beside a line of code.
TEST(Zones, ADirectoryTreeIsAListing) {
  Doc d = read(p("第一章 绪论") + p("语料库目录结构如下：") + p("├── douban.vocab") + p("├── models") +
               p("│   ├── neg") + p("│   └── urlList.txt") + p("└── train") + p("    └── pos") +
               p("其中，models用于保存训练好的模型。") + p("──鲁迅") + p("int n = 0;"));
  const Role want[] = {Role::Heading, Role::Prose, Role::Code, Role::Code,  Role::Code, Role::Code,
                       Role::Code,    Role::Code,  Role::Prose, Role::Prose, Role::Code};
  ASSERT_EQ(d.zones.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.zones[i].role, want[i]);
  }
}

// A listing copied with its line numbers reads, line by line, like numbered headings;
// its reader sees code, and the chapter that follows is the first.
TEST(Zones, NumberedPlainTextListingIsNoHeading) {
  Doc d = read(p("示例程序如下：") + p("1 import os") + p("2 import sys") + p("3 def main():") +
               p("4     print(os.getcwd())") + p("5 }") + p("1 绪论") + p("1.1 研究背景") + p("2 相关工作"));
  const Role want[] = {Role::Prose, Role::Code, Role::Code, Role::Code, Role::Code,
                       Role::Code, Role::Heading, Role::Heading, Role::Heading};
  ASSERT_EQ(d.zones.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.zones[i].role, want[i]);
    EXPECT_EQ(d.zones[i].heading_level.has_value(), want[i] == Role::Heading);
  }
  EXPECT_EQ(d.zones.first_chap, std::optional<std::size_t>(6));
}

// The labels of a figure's parts under its picture, before or after its caption, belong
// to the figure; the same words elsewhere are prose.
TEST(Zones, SubfigureLabelsUnderAPictureAreTheFigures) {
  const std::string picture = R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:drawing><wp:inline/></w:drawing></w:r></w:p>)";
  Doc d = read(p("第一章 绪论") + picture + p("(a) 原始图像　　(b) 处理后") + p("图1-1 处理前后对比") +
               picture + p("图1-2 结构") + p("a) 编码器　b) 解码器") + p("(a) 本文首先介绍背景，随后说明方法的各个步骤。"));
  const Role want[] = {Role::Heading, Role::Empty, Role::Caption, Role::Caption,
                       Role::Empty,   Role::Caption, Role::Caption, Role::Prose};
  ASSERT_EQ(d.zones.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.zones[i].role, want[i]);
  }
}

TEST(Zones, ContentsStylesAndContentControls) {
  const std::string styles = style("TOC1", "toc 1") + style("a7", "TOC 标题1") + style("a8", "Normal Indent");
  const std::string sdt =
      R"(<w:sdt><w:sdtPr><w:docPartObj><w:docPartGallery w:val="Table of Contents"/></w:docPartObj></w:sdtPr><w:sdtContent>)" +
      p("1.1 研究背景") + "</w:sdtContent></w:sdt>";
  Doc d = read(styled("TOC1", "第一章 绪论") + styled("a7", "第二章 方法") + styled("a8", "第三章 结果") + sdt, styles);
  EXPECT_TRUE(d.zones[0].contents);
  EXPECT_TRUE(d.zones[1].contents);
  EXPECT_FALSE(d.zones[2].contents);
  EXPECT_TRUE(d.zones[3].contents);
  EXPECT_FALSE(d.zones[0].heading_level);
  EXPECT_EQ(d.zones[2].heading_level, 1);
}

TEST(Zones, TypedContentsBlockEndsAtTheBodysOwnHeading) {
  Doc d = read(p("目录") + p("摘要") + p("第一章 绪论") + p("1.1 研究背景") + p("参考文献") + p("") +
               p("第一章 绪论") + p("1.1 研究背景") + p("本文研究的问题由来已久，这里是正文。"));
  const bool want[] = {true, true, true, true, true, false, false, false, false};
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.zones[i].contents, want[i]);
  }
  EXPECT_EQ(d.zones.first_chap, 6u);
  EXPECT_FALSE(d.zones.ref_start);
}

TEST(Zones, TypedContentsWithPageNumbersEndsAtTheFirstHeading) {
  Doc d = read(p("目录") + p("第一章 绪论 1") + tab_entry("1.1 研究背景", "1") + p("参考文献 9") + p("第一章 绪论") +
               p("1.1 研究背景") + p("正文。"));
  const bool want[] = {true, true, true, true, false, false, false};
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.zones[i].contents, want[i]);
  }
  EXPECT_EQ(d.zones.first_chap, 4u);
}

TEST(Zones, HeadingLevelsFromTextStyleOutlineAndWordNumbering) {
  const std::string styles =
      style("1", "heading 1", R"(<w:pPr><w:numPr><w:numId w:val="3"/></w:numPr><w:outlineLvl w:val="0"/></w:pPr>)") +
      style("20", "heading 2", R"(<w:pPr><w:numPr><w:ilvl w:val="1"/><w:numId w:val="3"/></w:numPr></w:pPr>)") +
      style("Mine", "My chapter", "<w:basedOn w:val=\"1\"/>") + style("a", "Normal", "", " w:default=\"1\"");
  Doc d = read(styled("1", "绪论") + styled("20", "研究背景") + styled("Mine", "方法") +
                   p("摘要", "<w:pStyle w:val=\"1\"/><w:numPr><w:numId w:val=\"0\"/></w:numPr>") + p("1.1 研究背景") +
                   cell_table("0.5") + p("本章小结", "<w:outlineLvl w:val=\"1\"/>"),
               styles);
  EXPECT_EQ(d.styles.default_paragraph_style(), "a");
  const struct { std::size_t i; std::optional<int> level; bool numbered; } CASES[] = {
      {0, 1, true},             // Word-numbered heading style with an outline level
      {1, 2, true},             // numbered, level from the style's name
      {2, 1, true},             // through the basedOn chain
      {3, std::nullopt, false}, // numId 0 turns the style's numbering off
      {4, 2, false},            // typed number
      {5, std::nullopt, false}, // table cell "0.5": never a heading
      {6, 2, false},            // an outline level alone: a heading the navigation lists
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.i);
    EXPECT_EQ(d.zones[c.i].heading_level, c.level);
    EXPECT_EQ(d.zones[c.i].word_numbered, c.numbered);
    EXPECT_EQ(d.zones[c.i].heading_by_style, c.i == 6);
  }
  EXPECT_EQ(d.zones[5].text_level, 2);  // the text alone reads like "1.1"
  EXPECT_EQ(d.zones[6].outline_level, 2);
  EXPECT_EQ(d.zones.first_chap, 0u);
}

// A paragraph in a heading style, or with an outline level, is a heading to its reader
// whatever its text opens with: no number, a number the reading does not know, or one
// typed with a full-width period. A structural title, a sentence and a table cell stay
// what they are, and such a heading never marks the first chapter.
TEST(Zones, AHeadingStyleMakesAHeadingWithoutANumber) {
  const std::string styles = style("2", "heading 2", R"(<w:pPr><w:outlineLvl w:val="1"/></w:pPr>)") +
                             style("H1", "论文一级标题", R"(<w:pPr><w:outlineLvl w:val="0"/></w:pPr>)") +
                             style("a", "Normal", "", " w:default=\"1\"");
  Doc d = read(styled("H1", "符号说明") + p("第一章 绪论") + styled("2", "研究背景") + styled("2", "（一）研究现状") +
                   styled("2", "1．2 研究内容") + styled("2", "致谢") +
                   styled("2", "本章首先回顾了已有的研究工作，然后给出了本文的研究思路与主要贡献。") +
                   cell_table("背景") + styled("H1", "总结与展望"),
               styles);
  const struct { std::size_t i; std::optional<int> level; docx::Role role; } CASES[] = {
      {0, 1, docx::Role::Heading},             // before the first chapter, still a heading
      {1, 1, docx::Role::Heading},             // the numbered chapter
      {2, 2, docx::Role::Heading},             // no number
      {3, 2, docx::Role::Heading},             // a number the reading does not know
      {4, 2, docx::Role::Heading},             // a full-width period
      {5, std::nullopt, docx::Role::Prose},    // a structural title
      {6, std::nullopt, docx::Role::Prose},    // a sentence of body text
      {8, 1, docx::Role::Heading},             // an unnumbered last chapter
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.i);
    EXPECT_EQ(d.zones[c.i].heading_level, c.level);
    EXPECT_EQ(d.zones[c.i].role, c.role);
    EXPECT_EQ(d.zones[c.i].heading_by_style, c.i != 1 && c.level.has_value());
  }
  EXPECT_FALSE(d.zones[7].heading_level);  // the table cell
  EXPECT_EQ(d.zones.first_chap, 1u);
}

TEST(Zones, EffectiveParagraphPropertiesComeFromTheStyleChainAndDefaults) {
  const std::string styles =
      R"(<w:docDefaults><w:pPrDefault><w:pPr><w:jc w:val="both"/></w:pPr></w:pPrDefault></w:docDefaults>)" +
      style("a", "Normal", R"(<w:pPr><w:spacing w:line="360" w:lineRule="auto"/><w:ind w:firstLineChars="200"/></w:pPr>)",
            " w:default=\"1\"") +
      style("b", "Body", "<w:basedOn w:val=\"a\"/>");
  Doc d = read(p("正文") + styled("b", "正文二") + p("正文三", R"(<w:ind w:firstLineChars="0"/>)"), styles);
  effective_text_props(d.paras, d.styles);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(prop(d.paras[i].eff_ppr, "firstLineChars"), "200");
    EXPECT_EQ(prop(d.paras[i].eff_ppr, "line"), "360");
    EXPECT_EQ(prop(d.paras[i].eff_ppr, "jc"), "both");
  }
  EXPECT_EQ(prop(d.paras[2].eff_ppr, "firstLineChars"), "0");
}

TEST(Zones, ContentsLeftoversAreReadFromEachRecordsWholeText) {
  // The anchor of a text box reads its own text (none) for the zones, but its record's
  // text holds the box's line, and toc_residue tells about that text.
  Doc d = read(p("1 绪论1") + p("第一章 绪论") + text_box("第二章 方法 3") + p("TC \"x\"") + p("正文") + p(""));
  ASSERT_EQ(d.zones.size(), 7u);
  const bool want[] = {true, false, true, true, true, false, false};
  for (std::size_t i = 0; i < d.zones.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.zones[i].toc_residue, is_toc_residue(uni::strip(d.paras[i].text)));
    EXPECT_EQ(d.zones[i].toc_residue, want[i]);
  }
  EXPECT_FALSE(d.zones[2].contents);  // its own text is no contents line
}

TEST(Zones, TypedContentsEntriesEndInAnyKindOfPageNumber) {
  Doc d = read(p("目录") + p("第一章 绪论……１２") + p("摘要……IV") + p("第二章 方法……٣") + tab_entry("第三章 结果", "１５") +
               p("本文研究的问题由来已久，这里是正文。") + p("附录……Ⅳ") + p("第四章 讨论 ……。") +
               p("第五章 展望…………………×") + p("5.1 工作展望…………………×"));
  // A template's sample entry may hold a mark for the page number to come (×).
  const bool want[] = {true, true, true, true, true, false, false, false, true, true};
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.zones[i].contents, want[i]);
  }
}

// The fix's punctuation rule gives one answer whether it is handed the paragraph's own
// text, stripped, or reads that text itself (as it does only where the zone admits it).
TEST(Zones, PunctuationRuleReadsItsOwnTextAsTheTextHandedToIt) {
  Doc d = read(p("摘要,前言") + p("第一章 绪论") + p("正文,一句") + cell_table("单元格,文本") + text_box("文本框,文本") +
               p("另一句,全文") + p(" 致谢 "));
  std::vector<bool> applies;
  for (std::size_t i = 0; i < d.paras.size(); ++i) {
    const Element el = d.paras[i].el;
    const std::string own = own_text(el);
    SCOPED_TRACE(own);
    const bool handed = punct_fix_applies(d.zones, i, el, uni::strip_view(own));
    EXPECT_EQ(punct_fix_applies(d.zones, i, el), handed);
    applies.push_back(handed);
  }
  // Before the first chapter, the chapter heading, a table cell, a text box's line and
  // a structural title are left alone; the prose of the body is normalised.
  EXPECT_EQ(applies, (std::vector<bool>{false, false, true, false, false, false, true, false}));
}

// A tab between a number and its title reads as the blank its reader sees; a text box's
// lines are no part of the paragraph that anchors it.
TEST(Zones, TextAcrossTabs) {
  const Doc d = read(tab_entry("4.7", "2032年预测") + text_box("框中文字"));
  ASSERT_EQ(d.paras.size(), 3u);
  EXPECT_EQ(text_across_tabs(d.paras[0].el), "4.7 2032年预测");
  EXPECT_EQ(text_across_tabs(d.paras[1].el), "");
  EXPECT_EQ(d.paras[0].text, "4.72032年预测");
}

// The heading level Word shows: the level Word's numbering prints over the outline level of
// the style, the style's level over a typed number that disagrees, and a typed number set
// close against its title where the line is set as a title.
TEST(Zones, TheLevelAReaderSees) {
  const std::string numbering =
      R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
      R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="第%1章"/></w:lvl>)"
      R"(<w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1.%2"/></w:lvl></w:abstractNum>)"
      R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num></w:numbering>)";
  // Outline levels one below the levels the numbering prints, as some templates set them.
  const std::string styles =
      style("Ch", "章标题", R"(<w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr><w:outlineLvl w:val="1"/></w:pPr>)") +
      style("Se", "节标题", R"(<w:pPr><w:numPr><w:ilvl w:val="1"/><w:numId w:val="1"/></w:numPr><w:outlineLvl w:val="2"/></w:pPr>)") +
      style("H2", "heading 2", R"(<w:pPr><w:outlineLvl w:val="1"/></w:pPr>)") +
      style("H3", "heading 3", R"(<w:pPr><w:outlineLvl w:val="2"/></w:pPr>)") +
      style("a", "Normal", R"(<w:rPr><w:sz w:val="24"/></w:rPr>)", " w:default=\"1\"");
  const std::string big = R"(<w:r><w:rPr><w:sz w:val="32"/></w:rPr><w:t>)";
  Doc d = read(styled("Ch", "绪论") + styled("Se", "研究背景") + styled("H2", "2. 基本概念") + styled("H3", "2.1神经网络") +
                   p("2.1.1 细节", "<w:outlineLvl w:val=\"1\"/>") + "<w:p>" + big + "1绪论</w:t></w:r></w:p>" +
                   p("1绪论") + "<w:p>" + big + "4.评价与选择</w:t></w:r></w:p>",
               styles, numbering);
  const struct { std::size_t i; std::optional<int> level; } CASES[] = {
      {0, 1},             // 第1章 printed, outline level 2
      {1, 2},             // 1.1 printed, outline level 3
      {2, 2},             // heading 2
      {3, 3},             // heading 3 under it, though its number reads as a section
      {4, 3},             // a dotted number over a bare direct outline level
      {5, 1},             // close against its title, set larger than the body
      {6, std::nullopt},  // the same at the body's size: no heading
      {7, 1},             // "4." close against its title, set large
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.i);
    EXPECT_EQ(d.zones[c.i].role == Role::Heading ? d.zones[c.i].heading_level : std::nullopt, c.level);
  }
}

// A typed lone number that does not go on with chapters the thesis shows otherwise
// numbers a list; in a thesis whose chapters are typed so, it is a chapter.
TEST(Zones, TypedLoneNumbersInsideChaptersNumberAList) {
  Doc d = read(p("第三章 方法") + p("正文。") + p("第四章 实验") + p("4.4 算法") + p("1、社区划分") + p("正文。") +
               p("2、商品选择") + p("正文。"));
  EXPECT_EQ(d.zones[4].role, Role::ListItem);
  EXPECT_EQ(d.zones[6].role, Role::ListItem);
  EXPECT_EQ(d.zones[2].role, Role::Heading);
  Doc typed = read(p("1 绪论") + p("正文。") + p("1.1 背景") + p("正文。") + p("2 方法") + p("正文。"));
  EXPECT_EQ(typed.zones[0].heading_level, 1);
  EXPECT_EQ(typed.zones[4].heading_level, 1);
  EXPECT_EQ(typed.zones.first_chap, 0u);
  // A list inside chapter 2 whose numbers reach the next chapter's stays a list; a lone item
  // before a typed chapter decides nothing.
  const std::string h1 = style("H1", "heading 1", R"(<w:pPr><w:outlineLvl w:val="0"/></w:pPr>)");
  Doc list = read(styled("H1", "1 绪论") + p("正文。") + styled("H1", "2 相关技术") + p("1. 轻量级") + p("正文。") +
                      p("2. 绿色软件") + p("正文。") + p("3. 单一文件") + p("正文。") + p("4. 跨平台") + p("正文。") +
                      styled("H1", "3 系统分析") + p("正文。"),
                  h1);
  for (std::size_t i : {3u, 5u, 7u, 9u}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list.zones[i].role, Role::ListItem);
  }
  EXPECT_EQ(list.zones[11].heading_level, 1);
  Doc one_item = read(styled("H1", "1 绪论") + p("1. 背景") + p("正文。") + p("2 方法") + p("正文。") +
                          styled("H1", "3 实验") + p("正文。"),
                      h1);
  EXPECT_EQ(one_item.zones[1].role, Role::ListItem);
  EXPECT_EQ(one_item.zones[3].heading_level, 1);
  // A closing chapter without a number after numbered ones: its 一、 and 二、 number its
  // sections, they start no chapters of their own.
  Doc closing = read(styled("H1", "第五章 实现") + p("正文。") + styled("H1", "第六章 测试") + p("正文。") +
                         styled("H1", "结束语") + p("一、结论") + p("正文。") + p("二、展望") + p("正文。"),
                     h1);
  EXPECT_EQ(closing.zones[4].role, Role::Heading);
  EXPECT_EQ(closing.zones[5].role, Role::ListItem);
  EXPECT_EQ(closing.zones[7].role, Role::ListItem);
  // Chapters shown at an outline level by a number alone ("4  仿真"): the steps of a
  // section numbered "1." … "5." are a list, though "5." is the next chapter's number.
  const std::string chapter = R"(<w:outlineLvl w:val="0"/>)";
  Doc dotted = read(p("3  制备", chapter) + p("正文。") + p("4  仿真", chapter) + p("4.2  设计步骤") +
                    p("4. 设置边界条件") + p("正文。") + p("5. 设置激励方式") + p("正文。") + p("5  总结", chapter));
  EXPECT_EQ(dotted.zones[4].role, Role::ListItem);
  EXPECT_EQ(dotted.zones[6].role, Role::ListItem);
  EXPECT_FALSE(dotted.zones[6].heading_level);
  EXPECT_EQ(dotted.zones[8].heading_level, 1);
}

// A heading that only its dotted number makes one stands at the level the author's styled
// headings of its chapter and depth stand at (3.1 and 3.2 in heading 3: 3.3 is a third
// level, though its number has two parts); where its level would not stand below its
// parent's (4.1.1 under 4.1 in heading 3, 1.1 under a chapter in heading 2) it keeps its
// number's level and its level is unsure.
TEST(Zones, TypedSectionsStandWhereTheAuthorsStyledSiblingsStand) {
  const std::string styles = style("H1", "heading 1", R"(<w:pPr><w:outlineLvl w:val="0"/></w:pPr>)") +
                             style("H2", "heading 2", R"(<w:pPr><w:outlineLvl w:val="1"/></w:pPr>)") +
                             style("H3", "heading 3", R"(<w:pPr><w:outlineLvl w:val="2"/></w:pPr>)");
  Doc d = read(styled("H1", "第3章 工程概况") + styled("H3", "3.1工程的具体概况") + p("正文。") +
                   styled("H3", "3.2结构超限说明") + p("正文。") + p("3.3结构荷载情况") + p("正文。") +
                   styled("H1", "第4章 抗震计算") + styled("H3", "4.1概念设计") + p("4.1.1抗震设计所依据的法律法规：") +
                   p("正文。") + p("4.2计算分析") + p("4.2.1小震计算分析") + p("正文。") + styled("H1", "第5章 结论") +
                   p("5.1 总结") + p("5.1.1 成果") + p("正文。") + styled("H2", "6.1 展望") + p("6.2 不足") +
                   p("正文。"),
               styles);
  const struct { std::size_t i; int level; bool unsure; } CASES[] = {
      {5, 3, false},   // beside 3.1 and 3.2 in heading 3
      {9, 3, true},    // under 4.1 in heading 3, at its level
      {11, 3, false},  // beside 4.1 in heading 3
      {12, 3, true},   // under 4.2, now a third level
      {15, 2, false},  // a chapter whose sections carry no style: their numbers decide
      {16, 3, false},
      {19, 2, false},  // beside 6.1 in heading 2
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.i);
    EXPECT_EQ(d.zones[c.i].role, Role::Heading);
    EXPECT_EQ(d.zones[c.i].heading_level, c.level);
    EXPECT_EQ(d.zones[c.i].level_unsure, c.unsure);
  }
  // Chapters in heading 2 under the thesis's title in heading 1: a typed 1.1 would stand
  // at its chapter's level.
  Doc under = read(styled("H1", "论文题目") + p("摘要") + p("正文。") + styled("H2", "第1章 引言") + p("1.1 背景") +
                       p("正文。"),
                   styles);
  EXPECT_EQ(under.zones[4].heading_level, 2);
  EXPECT_TRUE(under.zones[4].level_unsure);
}

// The body opens at the first heading of the top level after the front matter: an
// unnumbered introduction before the first numbered chapter, and a list of chapters or
// figures, a front-matter title or a section number opens none.
TEST(Zones, WhereTheBodyOpens) {
  const std::string styles =
      style("H1", "heading 1", R"(<w:pPr><w:outlineLvl w:val="0"/></w:pPr>)") +
      style("H2", "heading 2", R"(<w:pPr><w:outlineLvl w:val="1"/></w:pPr>)") +
      style("HN", "heading 1", R"(<w:pPr><w:numPr><w:numId w:val="5"/></w:numPr><w:outlineLvl w:val="0"/></w:pPr>)");
  const struct { const char* name; std::string body; std::optional<std::size_t> want; } CASES[] = {
      // The abstracts' titles in the chapters' heading style, which Word numbers: they stay
      // the front matter's titles.
      {"abstract titles in a numbered heading style",
       styled("HN", "摘 要") + p("正文。") + p("关键词：考勤；定位") + styled("HN", "Abstract") + p("Text.") +
           p("Key words: a; b") + styled("HN", "第一章 绪论") + p("正文。"),
       6},
      {"a chapter whose typed title names a front-matter page",
       p("某某大学本科毕业论文") + styled("HN", "第一章 授权") + p("正文。") + styled("HN", "第二章 方法") + p("正文。"), 1},
      {"an introduction before chapter one",
       styled("H1", "摘要") + p("正文。") + p("目录") + p("引言……1") + styled("H1", "引言") + p("正文。") +
           styled("H1", "第1章 方法") + p("正文。"),
       4},
      {"after a list of figures",
       styled("H1", "插图") + p("图 1-1：架构……3") + styled("H1", "表格") + p("表 1-1：参数……5") + styled("H1", "绪论") +
           p("正文。"),
       4},
      {"a section number opens no chapter", p("正文一。") + styled("H2", "1.1 背景") + p("正文二。"), std::nullopt},
      {"chapters in heading 2 under a title in heading 1",
       styled("H1", "论文题目") + p("摘要") + p("正文。") + styled("H2", "1 引言") + p("正文。") + styled("H2", "2 方法"), 3},
      // The cover's school name in heading 1 opens no body: an abstract's page comes after it.
      {"a cover line in heading 1 before the abstract",
       styled("H1", "中国地质大学（北京）") + p("本 科 毕 业 论 文") + p("中文摘要") + p("正文。") + p("1、研究背景与问题") +
           p("正文。") + p("2、研究方法") + p("正文。"),
       4},
      {"a chapter on summaries is a chapter",
       styled("H1", "第一章 绪论") + p("正文。") + styled("H1", "第二章 文本摘要") + p("正文。"), 0},
      // An abstract's numbered parts between its title and its keywords line are its own.
      {"a numbered part of the abstract",
       p("中文摘要") + p("1、研究背景与问题") + p("正文。") + p("关键词：创业；高校") + p("Abstract") + p("Text.") +
           p("Key words: a; b") + p("1 绪论", "<w:pageBreakBefore/>") + p("正文。"),
       7},
      {"the first chapter right after the keywords line",
       p("摘要") + p("正文。") + p("关键词：创业；高校") + p("1 绪论") + p("正文。") + p("2 方法") + p("正文。"), 3},
      // Chapters Word numbers as a list's items ("一、当代大学生创业现状") read as no heading:
      // the first heading after the front matter opens the body, a section's too.
      {"no chapter heading after the front matter",
       p("中文摘要") + p("1、研究背景与问题") + p("正文。") + p("关键词：创业；高校") + p("当代大学生创业现状") +
           p("正文。") + styled("H2", "2.1 高校创新创业教育薄弱") + p("正文。"),
       6},
      {"a page opens between the abstract's title and a keywords line",
       p("摘要") + p("正文。") + p("1 绪论", "<w:pageBreakBefore/>") + p("关键词：检索方法。") + p("2 方法") + p("正文。"), 2},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(c.body, styles).zones.first_chap, c.want);
  }
}

TEST(Zones, CalculationsAndFiguresListsAreNoHeadings) {
  Doc d = read(p("第一章 绪论") + p("办公总可用高度：") + p("15.6-7=8.6m") + p("因此可设计2层。"));
  EXPECT_EQ(d.zones[2].role, Role::Formula);
  EXPECT_FALSE(d.zones[2].heading_level);
}

// A typed enumeration is a list's item where its reader sees a list: next to another
// item, after a line that leads in with a colon, or as a short label among its items'
// explanations. A long paragraph that opens with "（1）" is prose, as is a lone one.
TEST(Zones, TypedEnumerationsInAListAreItsItems) {
  const std::string explanation = p("将对象视作系统，按照分解、比较、判断、综合的思维方式进行决策。");
  const std::string long_item =
      "这一部分首先说明了系统需要完成的主要功能和使用场景，然后给出了各个模块之间的接口关系，并在最后讨论了部署时需要注意的问题。";
  const struct {
    const char* name;
    std::string body;
    const char* text;  // the paragraph looked at
    Role want;
  } CASES[] = {
      {"short items one after another", p("第一章 绪论") + p("（1）数据采集代替人工输入减少了失误率") + p("（2）减少了成品的丢失"),
       "（2）减少了成品的丢失", Role::ListItem},
      {"labels among their explanations", p("第一章 绪论") + p("（1）系统性") + explanation + p("（2）实用性") + explanation,
       "（1）系统性", Role::ListItem},
      {"a long item set in from the left after a lead-in",
       p("第一章 绪论") + p("JSON是基于以下两种结构构建的：") + p(std::string("a.") + long_item, R"(<w:ind w:left="480"/>)") +
           p("b.值的有序列表。即为数组。"),
       "a.这一部分", Role::ListItem},
      {"long paragraphs that open with a number", p("第一章 绪论") + p(std::string("（1）") + long_item) +
                                                      p(std::string("（2）") + long_item),
       "（1）这一部分", Role::Prose},
      {"a lone short line", p("第一章 绪论") + explanation + p("(1) 本文的方法") + explanation, "(1) 本文的方法", Role::Prose},
      {"sentences after lone typed numbers, one after another",
       p("第一章 绪论") + p("1.3本系统的主要工作内容") + p("1.对商家管理系统进行调研，确定系统需求方向。") +
           p("2.对系统各个性能模块进行进一步划分。"),
       "1.对商家", Role::ListItem},
      {"terms and their glosses after lone typed numbers",
       p("第一章 绪论") + p("1.运行方式：嵌入script标签") + p("2.输出工具：alert() 弹出窗形式展示一段信息"), "2.输出工具",
       Role::ListItem},
      {"a title among the numbered notes it goes on with",
       p("第一章 绪论") + p("5.运算符：算数 关系运算") + p("6.流程控制") + p("7.函数：fn(){}声明与调用"), "6.流程控制",
       Role::ListItem},
      {"titles after lone typed numbers are no sentences", p("第一章 绪论") + p("1.神经网络") + p("2.支持向量机"),
       "1.神经网络", Role::Prose},
      {"a lone numbered sentence among prose", p("第一章 绪论") + explanation + p("1.本文对系统进行了调研。") + explanation,
       "1.本文", Role::Prose},
      {"an abbreviation is no mark", p("第一章 绪论") + p("e.g. 常见的做法") + p("e.g. 另一种做法"), "e.g. 常见的做法",
       Role::Prose},
      {"numbers typed with a full-width comma after a lead-in",
       p("第一章 绪论") + p("管理员用户可实现以下功能：") + p("1，基本资料：货品信息，供货商信息，分公司信息。") +
           p("2，货品出入库：货品出库，货品入库，库存查询") + p("3，系统管理：用户管理，角色管理，部门管理。"),
       "2，货品出入库", Role::ListItem},
      {"a label leading in to its explanation goes on with the list's numbers",
       p("第一章 绪论") + p("3.1.2开发工具") + p("（1） myEclipse 6.6") + explanation + p("（2） MySQL 5.0.18：") + explanation +
           p("（3） jdk-1_5_0_05：") + explanation,
       "（3） jdk", Role::ListItem},
      {"a lead-in with a number among prose", p("第一章 绪论") + explanation + p("（2） 本节的方法如下：") + explanation,
       "（2） 本节", Role::Prose},
      {"a long first item of the items that go on from it",
       p("第一章 绪论") + p(std::string("1、") + long_item) + p("2、该结构除构造加强外，计算时考虑中震不屈服。") +
           p(std::string("3、") + long_item),
       "1、这一部分", Role::ListItem},
      {"a long numbered paragraph before an item that does not go on from it",
       p("第一章 绪论") + p(std::string("1、") + long_item) + p("3、该结构除构造加强外，计算时考虑中震不屈服。"), "1、这一部分",
       Role::Prose},
      {"a lone sentence opening with a number and a comma", p("第一章 绪论") + explanation +
                                                              p("1，本文对系统进行了调研，并给出了结论。") + explanation,
       "1，本文", Role::Prose},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    Doc d = read(c.body);
    bool found = false;
    for (std::size_t i = 0; i < d.paras.size(); ++i)
      if (uni::strip(d.paras[i].text).starts_with(c.text)) {
        found = true;
        EXPECT_EQ(d.zones[i].role, c.want);
        break;
      }
    EXPECT_TRUE(found);
  }
}

// Word's bullets are marks of a list: a bulleted line at no heading's level is a list
// item that shows its bullet; a line numbered into an instance the numbering part does
// not define shows nothing.
TEST(Zones, WordBulletsShowAMark) {
  const std::string numbering =
      R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
      R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="bullet"/><w:lvlText w:val=")"
      "\xEF\x81\xAC"
      R"("/></w:lvl></w:abstractNum><w:num w:numId="3"><w:abstractNumId w:val="0"/></w:num></w:numbering>)";
  const auto numbered = [](const char* num_id, const std::string& text) {
    return p(text, std::string(R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val=")") + num_id +
                       R"("/></w:numPr><w:ind w:left="420" w:hanging="420"/>)");
  };
  Doc d = read(p("第一章 绪论") + numbered("3", "n 是样本的总数。") + numbered("9", "本文研究论文格式的检查。"), "",
               numbering);
  EXPECT_EQ(d.zones[1].role, Role::ListItem);
  EXPECT_TRUE(d.zones[1].word_bullet);
  EXPECT_EQ(d.zones[1].word_label, "");
  EXPECT_EQ(d.zones[2].role, Role::ListItem);
  EXPECT_FALSE(d.zones[2].word_bullet);
}

// A line that goes on with a sentence a table, a page break or a display formula cut
// takes no first-line indent of its own; a new paragraph after them does.
TEST(Zones, LinesThatGoOnWithACutSentence) {
  const std::string table = cell_table("SWordMap") + p("表5-10 语义相关词");
  const std::string formula = R"(<w:p><m:oMathPara><m:oMath><m:r><m:t>y=ax+b</m:t></m:r></m:oMath></m:oMathPara></w:p>)";
  const std::string page = R"(<w:p><w:r><w:br w:type="page"/></w:r></w:p>)";
  const std::string figure =
      R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:drawing><wp:inline/></w:drawing></w:r></w:p>)" +
      p("图3-1 液态金属实物图");
  // A MathType equation embedded as an object, alone on its line but for a blank.
  const std::string equation_object =
      R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:t xml:space="preserve"> </w:t></w:r>)"
      R"(<w:r><w:object><v:shape xmlns:v="urn:schemas-microsoft-com:vml"/></w:object></w:r></w:p>)";
  const std::string opening = "标准导联的连接方式如下，标准导联Ⅱ：阳极连接人体左踝，阴极连接人体右腕。标准导联Ⅲ：阳极连接人体左踝，";
  const std::string indent = R"(<w:ind w:firstLineChars="200" w:firstLine="420"/>)";
  const std::string centre = R"(<w:jc w:val="center"/>)";
  const struct {
    const char* name;
    std::string before;  // the prose and what cuts it
    const char* text;
    bool goes_on;
  } CASES[] = {
      {"a sentence a table cut", p("SWordMap能识别decode的语义相关词") + table, "encode、parse等等，都能识别。", true},
      {"a new paragraph after a table", p("实验结果如下表所示。") + table, "由表可知，本文方法更好。", false},
      {"a label after the table its twin label titles", p("接口") + table, "参数", false},
      {"a sentence a figure cut", p("这种合金由镓、铟、锡三种金属按比例组成，实物如图3-1所示，其熔点为-19℃，即常温常压下为") + figure,
       "液态。此外，它的电阻率很低。", true},
      {"a new paragraph after a figure", p("其实物如图3-1所示。") + figure, "液态金属的熔点很低。", false},
      {"a lead-in to a figure without its stop", p("对特定用户推送消息时，系统逐个查找其令牌，流程图如下") + figure,
       "为其他模块提供的调用接口", false},
      {"a label over a figure", p("其一，调用接口函数实现了路径的计算，并在地图上标出每一段路径") + figure,
       "其二，通过云端下传路径决策。", false},
      {"a paragraph on the figure", p("下图是通过官网自动生成的项目，再由集成开发环境导入后的样子") + figure,
       "其中包含pom文件、一个基础的类。", false},
      {"a sentence a page break cut", p("并在中小型网络中进行了数") + page, "值实验，结果表明可行。", true},
      {"the rest of a sentence after a formula", p("综合得分为") + formula, "即各子指标标准化值加权求和。", true},
      {"a lower-case line after a formula", p("The marginal likelihood is") + formula, "we find point estimates.", true},
      {"a new sentence after a formula's lead-in", p("通过优化损失函数") + formula, "通过ELMo就可以获得文本的表示。",
       false},
      {"the predicate of the formula above", p("则对于给定的语料库C，函数") + formula,
       "可以作为需要优化的目标函数，对G取对数就可以得到目标函数如下：", true},
      {"the predicate of a table's formula, the sentence before it ended", p("特征向量定义如下。") + table,
       "称为实体对的特征表示。", true},
      {"a new paragraph after a formula, the sentence before it ended", p("定义如下公式：") + formula,
       "通过随机梯度下降算法，可以求得梯度的计算公式为：", false},
      {"after a heading", p("1.1 研究背景") + table, "研究背景如下所述，并不长", false},
      {"a sentence split by hand after a comma", p("要么在特定位置获得网络全局信息，"), "并未考虑到出行者的依赖。", true},
      {"a sentence split by hand after a 顿号", p("本文比较了FW算法、"), "梯度投影算法的收敛速率。", true},
      {"a new paragraph after a sentence", p("要么在特定位置获得网络全局信息。"), "并未考虑到出行者的依赖。", false},
      {"a lead-in of its own after a comma", p("Sql有外模式，概念模式，内模式三层结构，"), "常见的sql功能有：", false},
      {"a paragraph whose full stop was left out", p("Blending和Stacking是一种类似的多层模型融合的形式"),
       "其主要思路是把原始的训练集先分成两部分。", false},
      {"a paragraph split by hand inside a word",
       p("Zhang等首先将最优控制率问题转化为数学规划问题，并在Sioux Falls网络进行了数"),
       "值实验；Wu等分别使用混沌优化算法求解了车道分配问题。", true},
      {"a short label ending on a word", p("其二，状态查询页面"), "对这个页面点击后，方可跳转至详情页面。", false},
      {"a line naming the formula above it", p("目标函数的二阶导数为") + formula, "式2.15表明，Hessian矩阵非主对角线上的元素均为0。",
       true},
      {"a new paragraph naming a formula, after a sentence", p("实验结果如下表所示。") + table, "式2.15表明，结论成立。", false},
      {"则 under an equation object", p("由电动力学原理可知，磁场强度与矢量位的关系为：") + equation_object, "则", true},
      {"a new sentence under an equation object", p("由电动力学原理可知，磁场强度与矢量位的关系为：") + equation_object,
       "由上式可知，在远区场中电场和磁场相位相同。", false},
      {"a paragraph set in by typed blanks that stops on a word", p("　　" + opening + "阴极"), "连接人体右腕，记录了电压差。",
       true},
      {"a paragraph set in by its first line that stops on a word", p(opening + "阴极", indent), "连接人体右腕，记录了电压差。",
       true},
      {"a paragraph set in that stops on a code", p(opening + "A*17", indent), "这帧数据依次为规范抬头与地理位置。", false},
      {"a centred title set in over its English line", p(opening + "阴极", indent + centre),
       "Word Template Implementation Based on the Guide", false},
      {"a paragraph set in that stops on a word, a blank line between", p(opening + "阴极", indent) + p(""),
       "连接人体右腕，记录了电压差。", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    Doc d = read(p("第一章 绪论") + p("正文。") + c.before + p(c.text));
    const std::size_t last = d.zones.size() - 1;
    EXPECT_EQ(d.zones[last].role, Role::Prose);
    EXPECT_EQ(d.zones[last].continues_formula, c.goes_on);
  }
  // A line indented as a paragraph begins one after the comma: its indent is judged.
  for (const std::string& ind : {indent, std::string(R"(<w:ind w:hanging="420"/>)")}) {
    Doc d = read(p("第一章 绪论") + p("要么在特定位置获得网络全局信息，") + p("并未考虑到出行者的依赖。", ind));
    EXPECT_FALSE(d.zones[d.zones.size() - 1].continues_formula) << ind;
  }
}

// A short bold line set larger than the body, between paragraphs of text, is a title one
// level below the heading above it; a bold sentence, a bold line at the body's size,
// a page's own title and a keywords line are not.
TEST(Zones, BoldTitlesBetweenParagraphsAreHeadings) {
  const std::string styles = style("a", "Normal", R"(<w:rPr><w:sz w:val="24"/></w:rPr>)", " w:default=\"1\"");
  const auto bold = [](const std::string& text, const char* half_points) {
    return std::string("<w:p><w:r><w:rPr><w:b/><w:sz w:val=\"") + half_points + "\"/></w:rPr><w:t>" + text +
           "</w:t></w:r></w:p>";
  };
  const std::string text = p("本文研究论文格式的自动检查方法。");
  Doc d = read(p("第一章 绪论") + text + p("1.1 最小二乘法") + text + bold("一元线性回归参数求解", "27") + text +
                   bold("多元线性回归参数求解", "27") + text + bold("线性回归的求解见下文。", "27") + text +
                   bold("均方误差", "24") + text + bold("结论", "27") + text +
                   bold("关键词：大学生；创新创业；创业现状；影响因素", "27") + text,
               styles);
  const struct { std::size_t i; Role role; std::optional<int> level; } CASES[] = {
      {4, Role::Heading, 3},  // under 1.1
      {6, Role::Heading, 3},  // a second one at the same level
      {8, Role::Prose, std::nullopt},   // a sentence
      {10, Role::Prose, std::nullopt},  // the body's size
      {14, Role::Prose, std::nullopt},  // an abstract's keywords line in the body's flow
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.i);
    EXPECT_EQ(d.zones[c.i].role, c.role);
    EXPECT_EQ(d.zones[c.i].role == Role::Heading ? d.zones[c.i].heading_level : std::nullopt, c.level);
  }
  EXPECT_NE(d.zones[12].heading_level, std::optional<int>(3));  // 结论 is a page's own title
}

// An item of a list Word bullets holds the paragraphs set in right under it where its text
// stands, as long as they go on: they are the list's. Prose at the margin after an item,
// prose set in after ordinary prose, and prose under an item whose list shows no bullet
// are none of it.
TEST(Zones, ProseSetInUnderAListItemIsTheItemsOwn) {
  const std::string item = R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr>)";
  const std::string stray = R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val="7"/></w:numPr>)";
  const std::string set_in = R"(<w:ind w:left="480" w:firstLineChars="0" w:firstLine="0"/>)";
  const std::string indented = R"(<w:ind w:left="480" w:firstLine="480"/>)";
  const std::string own = "用于通过所提取的描述信息来对软件开发过程数据进行检索，并把结果返回给用户。";
  Doc d = read(p("第一章 绪论") + p("工具分为三个模块。") + p("数据检索模块：", item) + p(own, set_in) + "<w:p/>" +
                   p("它的第二段也对齐在项目的文字下。", set_in) + p("数据存储模块：", item) + p("回到正文的段落。") +
                   p("设在左边的正文段落，前面不是列表项。", set_in) + p("数据存储模块：", item) +
                   p("首行缩进的段落是正文自己的段落。", indented) + p("无编号的项目：", stray) + p(own, set_in),
               "", testsupport::BULLET_LIST_NUMBERING);
  const struct { std::size_t i; Role role; } CASES[] = {
      {3, Role::ListItem},  // right under the item
      {5, Role::ListItem},  // under the item's first paragraph, an empty line between
      {7, Role::Prose},     // at the margin
      {8, Role::Prose},     // set in after prose
      {12, Role::Prose},    // under an item whose list shows nothing
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.i);
    EXPECT_EQ(d.zones[c.i].role, c.role);
  }
}

// The body text a bold title stands larger than is the prose after it as well as the base
// style: a thesis whose Normal is 11 pt and whose prose is set 12 pt by hand shows a bold
// 12 pt line between its paragraphs as a lead-in of its prose, and a bold 14 pt one as a title.
TEST(Zones, BoldTitleStandsLargerThanTheProseAfterIt) {
  const std::string styles = style("a", "Normal", R"(<w:rPr><w:sz w:val="22"/></w:rPr>)", " w:default=\"1\"");
  const auto run = [](const std::string& text, const char* half_points, bool bold) {
    return std::string("<w:p><w:r><w:rPr>") + (bold ? "<w:b/>" : "") + "<w:sz w:val=\"" + half_points +
           "\"/></w:rPr><w:t>" + text + "</w:t></w:r></w:p>";
  };
  const std::string prose = run("The planning stage is exactly what it sounds like.", "24", false);
  const struct { const char* title_size; const char* prose_size; Role role; } CASES[] = {
      {"24", "24", Role::Prose},    // the prose's own size, over a smaller Normal
      {"28", "24", Role::Heading},  // larger than the prose
      {"24", "22", Role::Heading},  // larger than prose at Normal's size
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(std::string(c.title_size) + " over " + c.prose_size);
    const std::string after = run("Gaussian process regression for the prediction of prices.", c.prose_size, false);
    Doc d = read(p("CHAPTER 3  System Design", R"(<w:outlineLvl w:val="0"/>)") +
                     p("3.1. Life cycle", R"(<w:outlineLvl w:val="1"/>)") + prose +
                     run("Problem definition", c.title_size, true) + after,
                 styles);
    EXPECT_EQ(d.zones[3].role, c.role);
    EXPECT_EQ(d.zones[3].heading_level, c.role == Role::Heading ? std::optional<int>(3) : std::nullopt);
  }
}
