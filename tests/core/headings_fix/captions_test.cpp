/*
 * Checks how table and figure captions and their notes are recognised, first from the text alone
 * and then from where a paragraph stands in the body. The text tests and the classifier for lines
 * after a table or figure are tried directly, then _caption_targets is run on small bodies to see
 * which paragraphs it picks and as what. The last test covers the flat list of body blocks and the
 * picture check, which tell paragraphs, tables and pictures apart.
 */
#include <gtest/gtest.h>

#include "core/doc/xml/names.h"
#include "core/headings_fix/passes.h"
#include "fixture.h"

using namespace headings_fix;

namespace {

std::string p(const std::string& text) { return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>"; }
const std::string BLANK = "<w:p/>";
// The cell text reads like a caption, so a search that wrongly went into tables would show up as
// an extra entry in the expected strings.
const std::string TABLE = "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>表1 单元格</w:t></w:r></w:p></w:tc></w:tr></w:tbl>";
const std::string PICTURE = "<w:p><w:r><w:drawing><wp:inline/></w:drawing></w:r></w:p>";

/// "text=kind" for every body paragraph with an entry, in body order.
std::string entries_of(const std::string& body) {
  // Walks the document rather than the map, so the output follows document order. The walk also
  // reaches cells and content controls, where an unwanted entry would be seen.
  auto d = fixture::doc(body);
  const CapTargets t = _caption_targets(d.root());
  std::string out;
  for (docx::Element el : d.root().iter(docx::W_P)) {
    auto it = t.find(el);
    if (it == t.end()) continue;
    if (!out.empty()) out += " | ";
    out += _text_of(el) + "=" + it->second.kind;
  }
  return out;
}

}  // namespace

TEST(Captions, CaptionTextTests) {
  // Each text goes through both tests, so a table label must also fail as a figure and the
  // reverse. Spacing matters for English: "Tab.3" passes while "Table3" does not. The Chinese
  // label may be followed by an ideographic space and a full-width digit.
  const struct { const char* text; bool table; bool figure; } CASES[] = {
      {"表3-1 样本分布", true, false},      {"续表 3-1", true, false},       {"详见 表3-1：", true, false},
      {"（表3-1）", true, false},           {"如表3-1所示：", false, false},  {"TABLE 3 Results", true, false},
      {"Tab.3 Results", true, false},       {"Table3 Results", false, false}, {"表\u3000３", true, false},
      {"图2-1 研究框架", false, true},      {"Figure 2 Framework", false, true}, {"Fig.2", false, true},
      {"如图2所示", false, false},          {"", false, false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(_is_table_caption_text(c.text), c.table);
    EXPECT_EQ(_is_figure_caption_text(c.text), c.figure);
  }
}

TEST(Captions, LineAfterATableOrAFigureCaption) {
  // The flag says what the line follows, and the same wording can depend on it: an English table
  // label after a figure is nothing. No result also covers blank lines, prose, and an upper-case
  // NOTE.
  const struct { const char* text; bool is_table; std::optional<std::string> kind; } CASES[] = {
      {"Table 3-1 Sample statistics", true, "table_caption"},
      {"续表3-1", true, "table_caption"},
      {"续 表3-1", true, "table_caption"},
      {"注：样本量为 120", true, "table_note"},
      {"备注：数据为估算", true, "table_note"},
      {"NOTE: estimated", true, std::nullopt},
      {"Tables below show", true, std::nullopt},
      {"Table3-1 Sample", true, std::nullopt},
      {"Figure 2-1 Framework", false, "figure_caption"},
      {"资料来源：作者绘制", false, "figure_note"},
      {"Table 1 after a figure", false, std::nullopt},
      {"普通的一句话。", false, std::nullopt},
      {"  ", true, std::nullopt},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.text);
    auto got = _classify_after_caption(c.text, c.is_table);
    // Only the kind is compared here; the category paired with it is checked in
    // CategoriesOfTheFourKinds.
    EXPECT_EQ(got ? std::optional<std::string>(got->kind) : std::nullopt, c.kind);
  }
}

TEST(Captions, TargetsByPositionAndText) {
  // A table takes a Chinese caption from above, across blank lines, while a figure takes its
  // caption from below, and notes follow in both cases. A paragraph holds one entry: the line
  // between two tables is a note of the first and a caption of the second, and the caption wins.
  // Ordinary prose after a picture stops the search, so a source line behind it gets no entry.
  const struct { const char* name; std::string body; const char* want; } CASES[] = {
      {"no body", "", ""},
      {"caption two blanks before a table, note after it",
       p("表3-1 样本分布") + BLANK + BLANK + TABLE + p("注：样本量为 120"), "表3-1 样本分布=table_caption | 注：样本量为 120=table_note"},
      {"a sentence before a table is no caption", p("如表3-1所示：") + TABLE, ""},
      {"a Chinese label below a table is not its caption", TABLE + p("表3-1 样本分布"), ""},
      {"two tables share the caption before the first",
       p("表1 数据") + TABLE + BLANK + TABLE + p("Source: survey"), "表1 数据=table_caption | Source: survey=table_note"},
      {"a note of one table that is the caption of the next ends as a caption",
       TABLE + p("注： 表2 汇总了样本") + TABLE, "注： 表2 汇总了样本=table_caption"},
      {"figure caption and its note", PICTURE + p("图2-1 研究框架") + p("资料来源：作者绘制"),
       "图2-1 研究框架=figure_caption | 资料来源：作者绘制=figure_note"},
      {"English line after the figure caption", PICTURE + p("图2-1 研究框架") + p("Figure 2-1 Framework"),
       "图2-1 研究框架=figure_caption | Figure 2-1 Framework=figure_caption"},
      {"English caption right after the picture", PICTURE + p("Figure 2-1 Framework") + p("资料来源：作者"),
       "Figure 2-1 Framework=figure_caption | 资料来源：作者=figure_note"},
      {"prose after a picture ends the search", PICTURE + p("这是正文。") + p("资料来源：作者"), ""},
      {"a VML shape makes a picture paragraph",
       "<w:p><w:r><w:object><v:shape id=\"x\"/></w:object></w:r></w:p>" + p("图1 公式"), "图1 公式=figure_caption"},
      {"a body-level content control between caption and table is passed over",
       p("表2 结果") + "<w:sdt><w:sdtContent>" + p("表9 控件内") + "</w:sdtContent></w:sdt>" + TABLE,
       "表2 结果=table_caption"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(entries_of(c.body), c.want);
  }
}

TEST(Captions, CategoriesOfTheFourKinds) {
  auto d = fixture::doc(p("表1 数据") + TABLE + p("注：估算") + PICTURE + p("图1 框架") + p("来源：作者"));
  const CapTargets t = _caption_targets(d.root());
  std::vector<CapTarget> got;
  // Only direct children of the body are visited, in document order, which is the order of the
  // expected list.
  for (docx::Element el : d.root().child(docx::W_BODY).children(docx::W_P))
    if (t.count(el)) got.push_back(t.at(el));
  // The two captions have a category shorter than their kind, while for the notes both strings are
  // the same.
  const std::vector<CapTarget> want = {{"table", "table_caption"}, {"table_note", "table_note"},
                                       {"figure", "figure_caption"}, {"figure_note", "figure_note"}};
  EXPECT_EQ(got, want);
}

TEST(Captions, BodyFlowAndPictureParagraphs) {
  auto d = fixture::doc(p("a") + TABLE + "<w:sdt/>" + "<w:sectPr/>");
  // Blocks that are neither paragraph nor table still take a place in the flow as "other", the
  // closing w:sectPr included. A document with no w:body gives an empty flow.
  std::string kinds;
  for (const auto& e : _body_flow(d.root())) kinds += e.kind + " ";
  EXPECT_EQ(kinds, "p tbl other other ");
  EXPECT_TRUE(_body_flow(docx::XmlDoc::parse("<w:document xmlns:w=\"" + docx::W + "\"/>").root()).empty());

  // Any one drawing or VML element is enough, even bare image data, and text beside it does not
  // change the answer.
  const struct { const char* name; std::string para; bool want; } CASES[] = {
      {"DrawingML picture", PICTURE, true},
      {"VML picture", "<w:p><w:r><w:pict/></w:r></w:p>", true},
      {"VML image data only", "<w:p><w:r><v:imagedata/></w:r></w:p>", true},
      {"text box with text", "<w:p><w:r><w:drawing><wps:txbx/></w:drawing><w:t>x</w:t></w:r></w:p>", true},
      {"text only", p("图1"), false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // The temporary document lives until the whole expression ends, so the element taken from it
    // is still valid during the call.
    EXPECT_EQ(_has_image(fixture::first_p(fixture::doc(c.para))), c.want);
  }
  // A null element is accepted and counts as having no picture.
  EXPECT_FALSE(_has_image(docx::Element()));
}
