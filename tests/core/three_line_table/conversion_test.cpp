// Conversion to three-line form: the XML it writes, the records it returns, the tables it
// leaves alone, and that a second conversion changes nothing.
#include <gtest/gtest.h>

#include "core/doc/xml/names.h"
#include "core/three_line_table/detail.h"
#include "core/three_line_table/three_line_table.h"
#include "docx_fixture.h"

using namespace docx;
using namespace three_line;

namespace {

// Also part of the expected text further down: to_fragment_xml writes the namespace declaration on
// the root of the fragment it serializes.
const std::string W_DECL = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

XmlDoc doc_of(const std::string& body) { return XmlDoc::parse(testsupport::document_xml(body)); }

std::string p(const std::string& text) { return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>"; }
// These cells have no w:tcPr, so a conversion that puts the header rule under such a row has to
// create the w:tcPr as well as the border box.
std::string plain_row(const std::string& a, const std::string& b) {
  return "<w:tr><w:tc>" + p(a) + "</w:tc><w:tc>" + p(b) + "</w:tc></w:tr>";
}
// With 18 characters it is over the limit of 12 for header text, so a row holding it is taken as
// data and ends a header block.
const std::string LONG = "这是一段超过十二个字的数据单元格文字";
// All six sides are drawn at table level and nothing is set on the cells. The inside vertical line
// alone is enough to make the three-line judgement fail, so a data table with these properties is
// converted.
const std::string GRID =
    R"(<w:tblPr><w:tblW w:w="0" w:type="auto"/><w:tblBorders><w:top w:val="single" w:sz="4"/><w:left w:val="single" w:sz="4"/>)"
    R"(<w:bottom w:val="single" w:sz="4"/><w:right w:val="single" w:sz="4"/><w:insideH w:val="single" w:sz="4"/>)"
    R"(<w:insideV w:val="single" w:sz="4"/></w:tblBorders></w:tblPr>)";
const std::string GRID_TABLE = "<w:tbl>" + GRID + plain_row("甲", "乙") + plain_row(LONG, "1") + "</w:tbl>";

// Each name is followed by a blank, the last one included, so an expected string such as "tcPr p "
// has to end in a blank too.
std::string locals(Element e) {
  std::string out;
  for (Element k : e.children()) out += std::string(k.local()) + " ";
  return out;
}

}  // namespace

// One table brings together the places where borders live: the table box, the rows' exception
// boxes and the cell boxes. The outer rules are written at table level with width 12, and the
// header rule goes on the cells of the last header row with width 6.
TEST(Conversion, WritesTheRulesAndClearsEveryOtherBorder) {
  const std::string in =
      "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>"
      R"(<w:top w:val="single" w:sz="4" w:space="0" w:color="auto" w:themeColor="text1"/><w:start w:val="single" w:sz="4"/>)"
      R"(<w:left w:val="single" w:sz="4"/><w:bottom w:val="single" w:sz="4"/><w:end w:val="single" w:sz="4"/>)"
      R"(<w:right w:val="single" w:sz="4"/><w:insideH w:val="single" w:sz="4"/><w:insideV w:val="single" w:sz="4"/>)"
      R"(</w:tblBorders><w:tblLook w:val="04A0"/></w:tblPr><w:tblGrid><w:gridCol w:w="1"/><w:gridCol w:w="2"/></w:tblGrid>)"
      // row 0 starts a merge; only its exception box goes, the w:tblPrEx with it
      R"(<w:tr><w:tblPrEx><w:tblBorders><w:top w:val="single"/></w:tblBorders></w:tblPrEx>)"
      R"(<w:tc><w:tcPr><w:vMerge w:val="restart"/></w:tcPr>)" + p("项目") + "</w:tc><w:tc>" + p("指标") + "</w:tc></w:tr>"
      // row 1 continues it with short texts: the header rule goes under it
      R"(<w:tr><w:tblPrEx><w:tblLayout w:type="fixed"/><w:tblBorders><w:insideV w:val="single"/></w:tblBorders></w:tblPrEx>)"
      R"(<w:tc><w:tcPr><w:tcW w:w="1"/><w:vMerge/><w:vAlign w:val="center"/></w:tcPr><w:p/></w:tc>)"
      "<w:tc>" + p("单位") + "</w:tc></w:tr>"
      // row 2: data; a diagonal stays, sides go, an emptied w:tcPr stays
      R"(<w:tr><w:tblPrEx/><w:tc><w:tcPr><w:tcBorders><w:tr2bl w:val="single"/><w:top w:val="single"/><w:tl2br w:val="single"/>)"
      R"(<w:left w:val="single"/></w:tcBorders></w:tcPr>)" + p(LONG) + "</w:tc>"
      R"(<w:tc><w:tcPr><w:tcBorders><w:bottom w:val="double"/></w:tcBorders></w:tcPr>)" + p("1") + "</w:tc></w:tr></w:tbl>";
  // Top and bottom are written anew, not patched: the old w:themeColor is gone. w:start and w:end
  // stay as they were, since they are never read as left and right. An emptied w:tblPrEx is
  // removed, while an emptied w:tcPr is kept. The two diagonals survive but change places, because
  // the cell box is sorted afterwards.
  const std::string want =
      "<w:tbl " + W_DECL + "><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>"
      R"(<w:top w:val="single" w:sz="12" w:space="0" w:color="auto"/><w:start w:val="single" w:sz="4"/>)"
      R"(<w:left w:val="nil"/><w:bottom w:val="single" w:sz="12" w:space="0" w:color="auto"/><w:end w:val="single" w:sz="4"/>)"
      R"(<w:right w:val="nil"/><w:insideH w:val="nil"/><w:insideV w:val="nil"/>)"
      R"(</w:tblBorders><w:tblLook w:val="04A0"/></w:tblPr><w:tblGrid><w:gridCol w:w="1"/><w:gridCol w:w="2"/></w:tblGrid>)"
      R"(<w:tr><w:tc><w:tcPr><w:vMerge w:val="restart"/></w:tcPr>)" + p("项目") + "</w:tc><w:tc>" + p("指标") + "</w:tc></w:tr>"
      R"(<w:tr><w:tblPrEx><w:tblLayout w:type="fixed"/></w:tblPrEx>)"
      R"(<w:tc><w:tcPr><w:tcW w:w="1"/><w:vMerge/><w:tcBorders><w:bottom w:val="single" w:sz="6" w:space="0" w:color="auto"/></w:tcBorders>)"
      R"(<w:vAlign w:val="center"/></w:tcPr><w:p/></w:tc>)"
      R"(<w:tc><w:tcPr><w:tcBorders><w:bottom w:val="single" w:sz="6" w:space="0" w:color="auto"/></w:tcBorders></w:tcPr>)" +
      p("单位") + "</w:tc></w:tr>"
      R"(<w:tr><w:tc><w:tcPr><w:tcBorders><w:tl2br w:val="single"/><w:tr2bl w:val="single"/></w:tcBorders></w:tcPr>)" + p(LONG) +
      "</w:tc><w:tc><w:tcPr/>" + p("1") + "</w:tc></w:tr></w:tbl>";

  XmlDoc d = doc_of(in);
  // Fetched before the conversion and read after it. The tables are edited in place, so the same
  // handle shows the result.
  Element tbl = d.root().find(W_TBL);
  auto [count, records] = apply_three_line_tables(d.root());
  EXPECT_EQ(to_fragment_xml(tbl), want);
  ASSERT_EQ(count, 1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].index, 1);
  EXPECT_EQ(records[0].rows, 3);
  EXPECT_EQ(records[0].cols, 2);
  // Row numbers in a record start at 1. The block covers rows 0 and 1, its rule lies under row 1,
  // and the record therefore says 2.
  EXPECT_EQ(records[0].header_rows, std::vector<int>{2});
  // The anchor is taken from the row that carries the rule, not from the first row of the table.
  // The paragraph found there is empty, which does not rule it out.
  EXPECT_EQ(records[0].anchor, tbl.children(W_TR)[1].child(W_TC).child(W_P));
  // No styles are passed, so the reference to TableGrid finds nothing and the table's own borders
  // have to satisfy the judgement by themselves.
  EXPECT_TRUE(_table_is_three_line(tbl, {}));

  // The converted table now passes the judgement and is skipped, so there is nothing to count,
  // record or rewrite.
  auto [again, none] = apply_three_line_tables(d.root());
  EXPECT_EQ(again, 0);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(to_fragment_xml(tbl), want);
}

TEST(Conversion, TablesLeftAlone) {
  // The style draws only a top and a bottom. A header cell without a bottom of its own takes the
  // style's bottom, so a table using this style counts as having its header rule too.
  const std::string STYLE_TL =
      R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:style w:type="table" w:styleId="TL">)"
      R"(<w:tblPr><w:tblBorders><w:top w:val="single" w:sz="12"/><w:bottom w:val="single" w:sz="12"/></w:tblBorders></w:tblPr></w:style></w:styles>)";
  // Different rules stop the conversion here: no table properties to write to, fewer than two
  // rows, lines that are already right, and content that is a layout and not data. The last two
  // cases carry the full grid and two rows, so only their content can hold them back.
  const struct { const char* name; std::string body; } CASES[] = {
      {"no tables", p("甲")},
      {"no tblPr", "<w:tbl>" + plain_row("甲", "乙") + plain_row("丙", "丁") + "</w:tbl>"},
      {"one-row layout table with full borders", "<w:tbl>" + GRID + plain_row("甲", "乙") + "</w:tbl>"},
      {"1x1", "<w:tbl>" + GRID + "<w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>"},
      {"three-line through its table style",
       R"(<w:tbl><w:tblPr><w:tblStyle w:val="TL"/></w:tblPr>)" + plain_row("甲", "乙") +
           R"(<w:tr><w:tc><w:tcPr><w:tcBorders><w:top w:val="nil"/></w:tcBorders></w:tcPr><w:p/></w:tc></w:tr></w:tbl>)"},
      // Grids that lay out sub-figures or a formula are no data tables, with or without lines.
      {"a grid of sub-figures",
       "<w:tbl>" + GRID + "<w:tr><w:tc><w:p><w:r><w:drawing/></w:r></w:p></w:tc><w:tc><w:p><w:r><w:drawing/></w:r></w:p></w:tc></w:tr>" +
           plain_row("(a) 镉含量空间分布", "(b) 铅含量空间分布") + "</w:tbl>"},
      {"formulas beside their numbers",
       "<w:tbl>" + GRID + "<w:tr><w:tc><w:p><m:oMath><m:r><m:t>y=ax+b</m:t></m:r></m:oMath></w:p></w:tc><w:tc>" + p("(2-1)") +
           "</w:tc></w:tr><w:tr><w:tc><w:p><m:oMath><m:r><m:t>z=y^2</m:t></m:r></m:oMath></w:p></w:tc><w:tc>" + p("(2-2)") +
           "</w:tc></w:tr></w:tbl>"},
  };
  XmlDoc styles = XmlDoc::parse(STYLE_TL);
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    XmlDoc d = doc_of(c.body);
    // The whole document is compared as text, so an edit that leaves the count at 0, such as a
    // reordered child or an added empty element, would still show.
    const std::string before = to_doc_xml(d.root());
    // The styles go to every case, but only the table that names TL is affected by them.
    auto [count, records] = apply_three_line_tables(d.root(), styles.root());
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(to_doc_xml(d.root()), before);
  }
}

// Symbols typed as equations in a table of parameters do not make it a layout: its header
// row is text, so it holds data and takes the rules.
TEST(Conversion, ATableOfParametersWithEquationsIsData) {
  // The same kind of equation paragraph as in the formula grid that is left alone. Here the
  // equation stands below a first row of text, and that row makes the difference.
  const std::string symbol = "<w:p><m:oMath><m:r><m:t>α</m:t></m:r></m:oMath></w:p>";
  XmlDoc d = doc_of("<w:tbl>" + GRID + plain_row("参数", "取值") + "<w:tr><w:tc>" + symbol + "</w:tc><w:tc>" + p("0.5") +
                    "</w:tc></w:tr></w:tbl>");
  auto [count, records] = apply_three_line_tables(d.root());
  EXPECT_EQ(count, 1);
}

TEST(Conversion, RecordsCountOnlyConvertedTablesInDocumentOrder) {
  // Already in three-line form without a single cell border, so the conversion passes over it and
  // it uses up no record number.
  const std::string THREE_LINE =
      R"(<w:tbl><w:tblPr><w:tblBorders><w:top w:val="single"/><w:bottom w:val="single"/></w:tblBorders></w:tblPr>)" +
      plain_row("甲", "乙") + plain_row("丙", "丁") + "</w:tbl>";
  // The first cell holds a whole table that needs converting itself. The outer row and the nested
  // one must each get their own borders and their own record.
  const std::string OUTER = "<w:tbl>" + GRID + "<w:tr><w:tc>" + GRID_TABLE + "<w:p/></w:tc><w:tc>" + p("乙") +
                            "</w:tc></w:tr>" + plain_row(LONG, "1") + "</w:tbl>";
  XmlDoc d = doc_of(THREE_LINE + "<w:p/>" + OUTER + "<w:p/>" + GRID_TABLE + "<w:p/>");
  auto [count, records] = apply_three_line_tables(d.root());
  ASSERT_EQ(count, 3);
  ASSERT_EQ(records.size(), 3u);
  // Nested tables are included, in document order: 0 is the three-line table, 1 the outer one, 2
  // the nested one and 3 the last. With the first skipped, records 0, 1 and 2 belong to tables 1,
  // 2 and 3.
  std::vector<Element> tables = d.root().iter(W_TBL);
  // The index numbers the converted tables from 1 without gaps, so it is not the table's position
  // in the document. Table 1 of the list above has index 1 only because table 0 was left alone.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(records[i].index, i + 1);
  // the nested table comes after its outer table and before the next table
  EXPECT_TRUE(tables[1].is_ancestor_of(records[1].anchor));
  // The check before this one holds for an anchor anywhere in the outer table. Only this one
  // proves that the second record belongs to the nested table.
  EXPECT_TRUE(tables[2].is_ancestor_of(records[1].anchor));
  EXPECT_TRUE(tables[3].is_ancestor_of(records[2].anchor));
  EXPECT_FALSE(tables[0].child(W_TBLPR).child(W_TBLBORDERS).child(WR + "left"));  // left alone

  const std::string after = to_doc_xml(d.root());
  auto [again, none] = apply_three_line_tables(d.root());
  EXPECT_EQ(again, 0);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(to_doc_xml(d.root()), after);
  // Sampling counts each table, the untouched one included, so this covers the four tables and not
  // just the three that were changed.
  for (const table_sample& s : sample_table_lines(d.root())) EXPECT_TRUE(s.three_line) << s.index.value_or(0);
}

TEST(Conversion, HeaderRowsAnchorsAndPlaces) {
  // Two header blocks (rows 0-1 and 17-18) in a 37-row table.
  std::string rows;
  // val is the attribute text with its leading blank, or "" for a bare w:vMerge, which continues
  // the merge begun in the row above.
  auto merged = [](const char* val, const std::string& a, const std::string& b) {
    return std::string("<w:tr><w:tc><w:tcPr><w:vMerge") + val + "/></w:tcPr>" + p(a) + "</w:tc><w:tc>" + p(b) +
           "</w:tc></w:tr>";
  };
  // Rows 0 and 17 start a merge and rows 1 and 18 continue it with short text. The long texts in
  // rows 2 and 19 end the two blocks, which leaves rows 1 and 18 as the rows to be ruled.
  for (int i = 0; i < 37; ++i) {
    if (i == 0 || i == 17) rows += merged(R"( w:val="restart")", "项目", "指标");
    else if (i == 1 || i == 18) rows += merged("", "", "单位");
    else rows += plain_row(LONG, "1");
  }
  XmlDoc d = doc_of("<w:tbl><w:tblPr><w:tblStyle w:val=\"A\"/><w:tblW w:w=\"0\"/></w:tblPr>" + rows + "</w:tbl>" +
                    "<w:tbl>" + GRID +
                    R"(<w:tr><w:tc><w:tcPr><w:gridSpan w:val="2"/></w:tcPr><w:p/></w:tc><w:tc><w:p/></w:tc><w:tc>)" +
                    p("乙") + "</w:tc></w:tr>" + plain_row(LONG, "1") + "</w:tbl>");
  auto [count, records] = apply_three_line_tables(d.root());
  ASSERT_EQ(count, 2);
  std::vector<Element> tables = d.root().iter(W_TBL);
  // Both blocks get a rule: rows 1 and 18 counted from 0 are 2 and 19 in the record.
  EXPECT_EQ(records[0].header_rows, (std::vector<int>{2, 19}));
  // With several header blocks the anchor comes from the first one's rule row.
  EXPECT_EQ(records[0].anchor, tables[0].children(W_TR)[1].child(W_TC).child(W_P));
  // The table had no border box. It is created and placed behind w:tblW, where the order of
  // children in w:tblPr wants it.
  EXPECT_EQ(locals(tables[0].child(W_TBLPR)), "tblStyle tblW tblBorders ");
  EXPECT_TRUE(tables[0].children(W_TR)[18].child(W_TC).child(W_TCPR).child(W_TCBORDERS));
  // Row 17 belongs to the second header block but is not its last row, so its cells get no rule.
  // Only row 18 is underlined.
  EXPECT_FALSE(tables[0].children(W_TR)[17].child(W_TC).child(W_TCPR).child(W_TCBORDERS));

  // A spanning cell counts once; the rule goes under row 0; cells without w:tcPr get one first.
  EXPECT_EQ(records[1].cols, 3);
  // The first cell spans two columns and the row has three cells, so cols is 3 and not 4. No cell
  // is merged downwards, so the header is row 0 alone.
  EXPECT_EQ(records[1].header_rows, std::vector<int>{1});
  Element second_cell = tables[1].child(W_TR).children(W_TC)[1];
  EXPECT_EQ(locals(second_cell), "tcPr p ");
  EXPECT_EQ(records[1].anchor, tables[1].child(W_TR).child(W_TC).child(W_P));
  EXPECT_EQ(locals(tables[1].child(W_TR).child(W_TC).child(W_TCPR)), "gridSpan tcBorders ");
}

TEST(Conversion, AnchorAndNewBoxPlaces) {
  // The first cell has only a table and the second has its paragraph inside a content control, so
  // neither offers a direct w:p. The third has two, and the first of them is taken.
  XmlDoc r = XmlDoc::parse("<w:tr " + W_DECL + "><w:tc><w:tbl/></w:tc><w:tc><w:sdt><w:p/></w:sdt></w:tc><w:tc>" +
                           "<w:p/><w:p/></w:tc></w:tr>");
  EXPECT_EQ(_row_anchor_p(r.root()), r.root().children(W_TC)[2].child(W_P));
  // The paragraph inside the nested table belongs to that table. The row then has no anchor, and
  // the result is empty instead of a paragraph of another table.
  XmlDoc none = XmlDoc::parse("<w:tr " + W_DECL + "><w:tc><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl></w:tc></w:tr>");
  EXPECT_FALSE(_row_anchor_p(none.root()));

  // A new box goes before the first child whose name is on the list of names that must follow it,
  // or to the end when none is present. With w:tcW, w:vMerge and w:vAlign, only w:vAlign is on the
  // list, so the box lands between the last two. An existing box is neither moved nor duplicated.
  const struct { const char* name; const char* parent; std::string children; const char* want; } PLACES[] = {
      {"between vMerge and vAlign", "tcPr", "<w:tcW/><w:vMerge/><w:vAlign/>", "tcW vMerge tcBorders vAlign "},
      {"last when nothing follows", "tcPr", "<w:tcW/><w:gridSpan/>", "tcW gridSpan tcBorders "},
      {"before a change record", "tcPr", "<w:tcW/><w:tcPrChange/>", "tcW tcBorders tcPrChange "},
      {"existing box kept where it is", "tcPr", "<w:tcBorders/><w:tcW/>", "tcBorders tcW "},
      {"table box between tblW and tblLook", "tblPr", "<w:tblStyle/><w:tblW/><w:tblLook/>",
       "tblStyle tblW tblBorders tblLook "},
      {"table box before shading and layout", "tblPr", "<w:tblW/><w:tblLayout/><w:shd/>", "tblW tblBorders tblLayout shd "},
      {"table box last after tblStyle and tblW", "tblPr", "<w:tblStyle/><w:tblW/>", "tblStyle tblW tblBorders "},
  };
  for (const auto& c : PLACES) {
    SCOPED_TRACE(c.name);
    const std::string parent = c.parent;
    XmlDoc t = XmlDoc::parse("<w:" + parent + " " + W_DECL + ">" + c.children + "</w:" + parent + ">");
    // The lists differ because the two parents have different child orders. The return value is
    // not needed here; the effect on the parent is what counts.
    if (parent == "tcPr") _ordered_child(t.root(), "tcBorders", _TCPR_AFTER_BORDERS);
    else _ordered_child(t.root(), "tblBorders", _TBLPR_AFTER_BORDERS);
    EXPECT_EQ(locals(t.root()), c.want);
  }
}

// Sorting works by a fixed order of names that depends on the kind of box. Names outside that
// order move to the end, and nothing is dropped.
TEST(Conversion, SortingABorderBox) {
  const struct { const char* name; const char* box; const char* children; const char* want; } CASES[] = {
      {"cell box: diagonals after the sides, unknown names last", "tcBorders",
       R"(<w:tr2bl/><w:bottom/><w:tl2br/><w:other/><w:top/>)", "top bottom tl2br tr2bl other "},
      {"table box: two tops keep their order", "tblBorders",
       R"(<w:insideV/><w:top w:val="a"/><w:left/><w:top w:val="b"/>)", "top top left insideV "},
      {"table box: diagonals are unknown there", "tblBorders", R"(<w:tl2br/><w:bottom/>)", "bottom tl2br "},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    XmlDoc b = XmlDoc::parse(std::string("<w:") + c.box + " " + W_DECL + ">" + c.children + "</w:" + c.box + ">");
    // The children are reordered in place. In the cell box, bottom passes both diagonals and top
    // passes everything, which gives top, bottom, tl2br, tr2bl and then the unknown name.
    _sort_border_box(b.root());
    EXPECT_EQ(locals(b.root()), c.want);
    // The names alone cannot tell the two tops apart, so the values are checked as well. Only the
    // case whose children carry w:val gets here.
    if (std::string(c.box) == "tblBorders" && std::string(c.children).find("w:val") != std::string::npos) {
      std::vector<Element> tops = b.root().children(WR + "top");
      EXPECT_EQ(tops[0].attr(W_VAL), "a");
      EXPECT_EQ(tops[1].attr(W_VAL), "b");
    }
  }
}

TEST(Conversion, TableWhoseRowsHaveNoCellOfTheirOwnIsReportedOnce) {
  // Every cell of the first row sits in a content control, so the judgement never sees a
  // top rule there; the second conversion rewrites the same markup and reports nothing.
  const std::string WRAPPED_ROW =
      "<w:tr><w:sdt><w:sdtContent><w:tc>" + p("封面") + "</w:tc></w:sdtContent></w:sdt></w:tr>";
  XmlDoc d = doc_of("<w:tbl>" + GRID + WRAPPED_ROW + plain_row(LONG, "1") + "</w:tbl>");
  auto [count, records] = apply_three_line_tables(d.root());
  EXPECT_EQ(count, 1);
  EXPECT_EQ(records.size(), 1u);
  // The list of a row's cells holds direct w:tc children only, so the first row yields none and no
  // top can be found. The judgement therefore cannot stop the second run; the unchanged markup has
  // to keep the count at 0.
  EXPECT_FALSE(_table_is_three_line(d.root().find(W_TBL), {}));
  const std::string after = to_doc_xml(d.root());
  auto [again, none] = apply_three_line_tables(d.root());
  EXPECT_EQ(again, 0);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(to_doc_xml(d.root()), after);
}
