// The border model: one side of one cell, read at the cell, the row's exceptions, the
// table and the table style; and the loading of the styles part.
#include <gtest/gtest.h>

#include <fstream>

#include "core/doc/xml/names.h"
#include "core/three_line_table/detail.h"
#include "core/three_line_table/three_line_table.h"
#include "docx_fixture.h"

using namespace docx;
using namespace three_line;

namespace {

// Each fragment in these tests is parsed as a document of its own, so its root element has to bind
// the w prefix. The inner pieces use the prefix without declaring it.
const std::string W_DECL = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

// The rules go straight under a w:styles root, the shape that _table_style_borders takes as its
// first argument.
XmlDoc parse_styles(const std::string& inner) {
  return XmlDoc::parse("<w:styles " + W_DECL + ">" + inner + "</w:styles>");
}

// One table of one row and one cell: <w:tbl>TBLPR<w:tr>TBLPREX<w:tc>TCPR<w:p/></w:tc></w:tr></w:tbl>
XmlDoc one_cell_table(const std::string& tblPr, const std::string& tblPrEx, const std::string& tcPr) {
  // An empty argument leaves that level out completely. Passing "" for tblPr gives a table with no
  // w:tblPr at all, while tbl_pr("") gives an empty w:tblPr; the cases below use both forms.
  return XmlDoc::parse("<w:tbl " + W_DECL + ">" + tblPr + "<w:tr>" + tblPrEx + "<w:tc>" + tcPr +
                       "<w:p/></w:tc></w:tr></w:tbl>");
}

std::string box(const char* tag, const std::string& sides) { return std::string("<w:") + tag + ">" + sides + "</w:" + tag + ">"; }
// Empty sides write no w:tblBorders, so the table level defines nothing and the lookup can go on
// to the style. What is passed in more stands before the borders, which is where a w:tblStyle
// belongs.
std::string tbl_pr(const std::string& sides, const std::string& more = "") {
  return "<w:tblPr>" + more + (sides.empty() ? "" : box("tblBorders", sides)) + "</w:tblPr>";
}
std::string tc_pr(const std::string& sides) { return "<w:tcPr>" + box("tcBorders", sides) + "</w:tcPr>"; }
// A row's exceptions use the same box name as the table, w:tblBorders, and differ only in the
// parent, w:tblPrEx. Cells use w:tcBorders.
std::string row_ex(const std::string& sides) { return "<w:tblPrEx>" + box("tblBorders", sides) + "</w:tblPrEx>"; }

}  // namespace

// A side that is absent reads as nullopt, while a side written as nil or none reads as a real
// Border that is not drawn. The lookup through the levels depends on this difference: an absent
// side passes the question on, a hidden one answers it.
TEST(BorderModel, ReadingOneSide) {
  const struct {
    const char* name;
    // A missing or empty w:val falls back to "single", and a width that is not a whole number
    // falls back to 0. Blanks around the number are accepted, so " 8 " gives 8. The value keeps
    // its spelling: "NONE" is stored as written, and only the visibility test ignores case.
    std::string side_xml;
    std::optional<Border> want;
    bool drawn;
  } CASES[] = {
      {"no attributes", "<w:top/>", Border{"single", 0}, true},
      {"empty val reads single", R"(<w:top w:val="" w:sz="4"/>)", Border{"single", 4}, true},
      {"single of width 0 is drawn", R"(<w:top w:val="single" w:sz="0"/>)", Border{"single", 0}, true},
      {"width 4.5 reads 0", R"(<w:top w:val="double" w:sz="4.5"/>)", Border{"double", 0}, true},
      {"width word reads 0", R"(<w:top w:val="dashed" w:sz="thick"/>)", Border{"dashed", 0}, true},
      {"width with blanks", R"(<w:top w:val="single" w:sz=" 8 "/>)", Border{"single", 8}, true},
      {"negative width", R"(<w:top w:val="single" w:sz="-4"/>)", Border{"single", -4}, true},
      {"nil", R"(<w:top w:val="nil"/>)", Border{"nil", 0}, false},
      {"NONE in capitals", R"(<w:top w:val="NONE" w:sz="4"/>)", Border{"NONE", 4}, false},
      {"Nil mixed case", R"(<w:top w:val="Nil"/>)", Border{"Nil", 0}, false},
      {"none followed by a blank is drawn", R"(<w:top w:val="none "/>)", Border{"none ", 0}, true},
      {"bare val attribute is not read", R"(<w:top val="nil"/>)", Border{"single", 0}, true},
      {"other side only", R"(<w:bottom w:val="single"/>)", std::nullopt, false},
      {"start is not left", R"(<w:start w:val="single"/>)", std::nullopt, false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    XmlDoc d = XmlDoc::parse("<w:tblBorders " + W_DECL + ">" + c.side_xml + "</w:tblBorders>");
    // The side asked for is "top" in each case, so the boxes holding only w:bottom or w:start show
    // that a neighbouring side is not taken in its place.
    const std::optional<Border> got = _read_border(d.root(), "top");
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(_border_visible(got), c.drawn);
  }
  // An empty Element stands for a box that does not exist. It has to read as "side not defined",
  // because a cell, row or table without borders hands over just that.
  EXPECT_EQ(_read_border(Element{}, "top"), std::nullopt);
  EXPECT_FALSE(_border_visible(std::nullopt));
}

// The levels are asked in the order cell, row exception, table, table style, and the first one
// holding the side decides, even if it says nil. The question is put per side: a cell box with
// only a bottom says nothing about the top, so with a table top of double 8 the answer is double
// 8.
TEST(BorderModel, FirstLevelThatDefinesTheSideWins) {
  // All six sides are drawn with width 4, so a result of single 4 in a case without other borders
  // can only have come from the style.
  const std::string STYLE_ALL =
      R"(<w:style w:type="table" w:styleId="Grid"><w:tblPr><w:tblBorders>)"
      R"(<w:top w:val="single" w:sz="4"/><w:left w:val="single" w:sz="4"/><w:bottom w:val="single" w:sz="4"/>)"
      R"(<w:right w:val="single" w:sz="4"/><w:insideH w:val="single" w:sz="4"/><w:insideV w:val="single" w:sz="4"/>)"
      R"(</w:tblBorders></w:tblPr></w:style>)";
  // This style has no borders of its own and only points to Grid. If the lookup followed
  // w:basedOn, the case using it would return single 4 instead of nullopt.
  const std::string BASED_ONLY =
      R"(<w:style w:type="table" w:styleId="Plain"><w:basedOn w:val="Grid"/></w:style>)";
  const std::string STYLE_REF = R"(<w:tblStyle w:val="Grid"/>)";
  const struct {
    const char* name;
    std::string tblPr, tblPrEx, tcPr, styles;
    const char* side;
    // nullopt means that no level defined the side. It is not the same as Border{"nil", 0}, which
    // means that a level was found and hides the line.
    std::optional<Border> want;
  } CASES[] = {
      {"cell nil hides table single", tbl_pr(R"(<w:top w:val="single" w:sz="8"/>)"), "",
       tc_pr(R"(<w:top w:val="nil"/>)"), "", "top", Border{"nil", 0}},
      {"cell box defining only bottom leaves top to the table", tbl_pr(R"(<w:top w:val="double" w:sz="8"/>)"), "",
       tc_pr(R"(<w:bottom w:val="single"/>)"), "", "top", Border{"double", 8}},
      {"row exception shows over table nil", tbl_pr(R"(<w:insideV w:val="nil"/>)"),
       row_ex(R"(<w:insideV w:val="single" w:sz="4"/>)"), "", "", "insideV", Border{"single", 4}},
      {"cell over row", "", row_ex(R"(<w:left w:val="single"/>)"), tc_pr(R"(<w:left w:val="none"/>)"), "", "left",
       Border{"none", 0}},
      {"style borders for a table without its own", tbl_pr("", STYLE_REF), "", "", STYLE_ALL, "insideH",
       Border{"single", 4}},
      {"table nil decides before the style", tbl_pr(R"(<w:insideH w:val="nil"/>)", STYLE_REF), "", "", STYLE_ALL,
       "insideH", Border{"nil", 0}},
      {"basedOn is not followed", tbl_pr("", R"(<w:tblStyle w:val="Plain"/>)"), "", "", STYLE_ALL + BASED_ONLY,
       "top", std::nullopt},
      {"empty style reference", tbl_pr("", R"(<w:tblStyle w:val=""/>)"), "", "", STYLE_ALL, "top", std::nullopt},
      {"unknown style", tbl_pr("", R"(<w:tblStyle w:val="Nope"/>)"), "", "", STYLE_ALL, "top", std::nullopt},
      {"no styles part", tbl_pr("", STYLE_REF), "", "", "", "top", std::nullopt},
      {"same id twice, the first without tblPr",
       tbl_pr("", STYLE_REF), "", "",
       R"(<w:style w:type="table" w:styleId="Grid"><w:name w:val="x"/></w:style>)" + STYLE_ALL, "left",
       Border{"single", 4}},
      {"start and end are never left and right", tbl_pr(R"(<w:start w:val="single"/><w:end w:val="single"/>)"), "",
       tc_pr(R"(<w:start w:val="single"/>)"), "", "left", std::nullopt},
      {"no tblPr at all", "", "", "", "", "top", std::nullopt},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    XmlDoc t = one_cell_table(c.tblPr, c.tblPrEx, c.tcPr);
    // Declared outside the if so that the parsed styles stay alive while style_box, an element of
    // that tree, is in use. Left unset, it stands for a document without a styles part.
    std::optional<XmlDoc> st;
    if (!c.styles.empty()) st.emplace(parse_styles(c.styles));
    const Element tblPr = t.root().child(W_TBLPR);
    const Element row = t.root().child(W_TR);
    // The style's box depends on the table's w:tblStyle and not on the cell or side, so it is
    // looked up once and handed to _effective_border. An empty style id, an unknown one and a
    // missing styles part all end in no border from the style.
    const Element style_box = _table_style_borders(st ? st->root() : Element{}, tblPr);
    const std::vector<Element> cells = _row_tc_prs(row);
    // This has to be an ASSERT: the next line indexes cells[0], which would be out of range if the
    // row listed no cell.
    ASSERT_EQ(cells.size(), 1u);
    // The argument order is not the order of precedence. The cell's properties come third and the
    // row's exception box last, yet they are asked first and second.
    EXPECT_EQ(_effective_border(tblPr, style_box, cells[0], c.side, _row_ex_box(row)), c.want);
  }
}

// The list has one entry for each w:tc directly under the row, so an entry's position is the
// cell's position among those cells.
TEST(BorderModel, CellsOfARow) {
  XmlDoc t = XmlDoc::parse("<w:tr " + W_DECL + R"(><w:tc><w:tcPr><w:tcW w:w="1"/></w:tcPr><w:p/></w:tc>)"
                                                R"(<w:tc><w:p/></w:tc><w:sdt><w:sdtContent><w:tc><w:p/></w:tc></w:sdtContent></w:sdt>)"
                                                R"(<w:tc><w:tcPr><w:gridSpan w:val="2"/></w:tcPr><w:p/></w:tc></w:tr>)");
  std::vector<Element> cells = _row_tc_prs(t.root());
  ASSERT_EQ(cells.size(), 3u);  // the cell inside the content control is not listed
  EXPECT_TRUE(cells[0]);
  // A cell without w:tcPr still gets an entry, an empty Element. Dropping it would shift the later
  // cells, and the border lookup would skip a cell that takes its borders from the row or the
  // table.
  EXPECT_FALSE(cells[1]);
  // The w:gridSpan shows that the third entry is the last direct cell and not the one wrapped in
  // the content control.
  EXPECT_TRUE(cells[2].child(WR + "gridSpan"));
  EXPECT_FALSE(_row_ex_box(t.root()));
}

TEST(BorderModel, LoadingTheStylesPart) {
  testsupport::TempDir dir;
  const auto with_styles =
      testsupport::docx_with_body(dir / "a.docx", "<w:p/>", R"(<w:style w:type="table" w:styleId="Grid"/>)");
  styles_root s = _load_styles_root(with_styles);
  // ASSERT, because the next check is only meaningful when the styles were loaded.
  ASSERT_TRUE(s.doc);
  EXPECT_EQ(s.root().name(), W_STYLES);

  const auto without = testsupport::docx_with_body(dir / "b.docx", "<w:p/>");
  // Starts with the little-endian byte order mark. The loop then writes each character followed by
  // a zero byte, so '<' becomes 3C 00. That is correct UTF-16 only because the text is plain
  // ASCII.
  std::string utf16 = std::string("\xFF\xFE", 2);
  for (char ch : std::string(R"(<?xml version="1.0" encoding="UTF-16"?><w:styles )" + W_DECL + "/>")) {
    utf16 += ch;
    utf16 += '\0';
  }
  const auto wide = testsupport::write_zip(dir / "c.docx", {{"word/document.xml", testsupport::document_xml("")},
                                                             {"word/styles.xml", utf16}});
  const auto not_zip = dir / "d.docx";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // _load_styles_root opens the path.
  std::ofstream(not_zip) << "not a zip archive";
  // The four causes differ, from no file to a part in another encoding, but the caller sees one
  // result: no document and no exception.
  const struct { const char* name; std::filesystem::path path; } ABSENT[] = {
      {"missing path", dir / "none.docx"},
      {"not a ZIP archive", not_zip},
      {"no styles part", without},
      {"styles part in UTF-16", wide},
  };
  for (const auto& c : ABSENT) {
    SCOPED_TRACE(c.name);
    styles_root r = _load_styles_root(c.path);
    EXPECT_FALSE(r.doc);
    // root() may be called even when nothing was loaded. It gives an empty Element, which the
    // border lookup reads as "no styles".
    EXPECT_FALSE(r.root());
  }
}
