// Header blocks and the three-line judgement of one table, and the samples of a document.
#include <gtest/gtest.h>

#include "core/doc/xml/names.h"
#include "core/three_line_table/detail.h"
#include "core/three_line_table/three_line_table.h"
#include "docx_fixture.h"

using namespace docx;
using namespace three_line;

namespace {

// A row written as "M:cell|cell|...": M is the merge mark of every cell ('-' none,
// 'R' restart, 'C' continue, 'B' a w:vMerge without w:val, 'E' an empty w:val).
// table_of takes a row that starts with "<" as XML written out.
std::string row_xml(const std::string& spec) {
  // The spec needs at least two characters: the mark and a colon that is skipped unread. A shorter
  // one makes substr(2) throw or leaves no cell text. "-:" gives a row with one empty cell.
  const char mark = spec[0];
  std::string vm;
  switch (mark) {
    case 'R': vm = R"(<w:vMerge w:val="restart"/>)"; break;
    case 'C': vm = R"(<w:vMerge w:val="continue"/>)"; break;
    case 'B': vm = "<w:vMerge/>"; break;
    case 'E': vm = R"(<w:vMerge w:val=""/>)"; break;
    // '-' and any other character leave vm empty, and the cells then get no w:tcPr at all.
    default: break;
  }
  std::string out = "<w:tr>";
  std::string cells = spec.substr(2);
  std::size_t start = 0;
  // Splits at each bar and writes the cell before testing for the end, so the last piece is not
  // lost. "甲|" gives two cells, the second one empty. The text goes in unescaped, so a spec must
  // not hold characters that are special in XML.
  while (true) {
    std::size_t bar = cells.find('|', start);
    std::string text = cells.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    // xml:space keeps leading and trailing blanks as part of the text. The cases about stripping
    // and white-space rows need them to arrive unchanged.
    out += "<w:tc>" + (vm.empty() ? "" : "<w:tcPr>" + vm + "</w:tcPr>") + R"(<w:p><w:r><w:t xml:space="preserve">)" +
           text + "</w:t></w:r></w:p></w:tc>";
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out + "</w:tr>";
}

XmlDoc table_of(const std::vector<std::string>& rows, const std::string& tblPr = "") {
  std::string xml = "<w:tbl " + std::string(testsupport::WORD_NS_DECLS) + ">" + tblPr;
  // rfind with position 0 can only match at the start, so this asks whether the row begins with
  // "<" without searching the rest.
  for (const auto& r : rows) xml += r.rfind("<", 0) == 0 ? r : row_xml(r);
  return XmlDoc::parse(xml + "</w:tbl>");
}

const std::string LONG = "这是一段超过十二个字的数据单元格文字";  // 18 characters
// These two stand on either side of the limit: 12 characters still pass as header text, 13 do not.
const std::string TWELVE = "一二三四五六七八九十一二";
const std::string THIRTEEN = "一二三四五六七八九十一二三";

// Rows of the 37-row example: blocks 0-1 and 17-18.
std::vector<std::string> two_block_rows(const std::string& row1_text) {
  // Rows are addressed by index in the tests, so the counts matter: 2 header rows, 15 data rows (2
  // to 16), 2 header rows (17 and 18) and 18 data rows (19 to 36) make 37. row1_text lets a caller
  // make row 1 too long to continue the first block.
  std::vector<std::string> rows = {"R:项目|指标", "C:" + row1_text + "|单位"};
  for (int i = 2; i <= 16; ++i) rows.push_back("-:" + LONG + "|1");
  rows.push_back("R:项目|指标");
  rows.push_back("C:分项|单位");
  for (int i = 19; i <= 36; ++i) rows.push_back("-:" + LONG + "|2");
  return rows;
}

// One case below cuts off the first nine characters, the opening w:tblPr tag, to put a style
// reference in front of the borders. The string has to go on starting with exactly that tag.
const std::string TL_BORDERS =  // drawn top and bottom, nil for the rest
    R"(<w:tblPr><w:tblBorders><w:top w:val="single" w:sz="12"/><w:left w:val="nil"/><w:bottom w:val="single" w:sz="12"/>)"
    R"(<w:right w:val="nil"/><w:insideH w:val="nil"/><w:insideV w:val="nil"/></w:tblBorders></w:tblPr>)";

}  // namespace

// The result lists the last row of each header block, counted from 0. Row 0 counts as a header
// whatever its text. A following row extends the block while it continues a merge and its text is
// short and not blank. A later block needs a restart row with short text.
TEST(HeaderBlocks, RuleRows) {
  // A block that would run to the last row leaves no data below it, so the rule falls back to row
  // 0: four rows that all belong to the merge give {0} and not {3}. When row 3 is data, the same
  // start gives {2}.
  const struct { const char* name; std::vector<std::string> rows; std::vector<int> want; } CASES[] = {
      {"plain two-row table: row 0 with long texts", {"-:" + LONG + "|" + LONG, "-:" + LONG + "|x"}, {0}},
      {"two rows, the second continues: block reaches the last row", {"R:甲|乙", "C:丙|丁"}, {0}},
      {"rows 1 and 2 continue, row 3 data", {"R:甲|乙", "C:丙|丁", "C:戊|己", "-:" + LONG + "|x"}, {2}},
      {"row 3 continues too: the block reaches the last row", {"R:甲|乙", "C:丙|丁", "C:戊|己", "C:庚|辛"}, {0}},
      {"continuation of 12 characters continues", {"R:甲", "C:" + TWELVE, "-:" + LONG}, {1}},
      {"continuation of 13 characters ends the block", {"R:甲", "C:" + THIRTEEN, "-:" + LONG}, {0}},
      {"continuation with only white space ends the block", {"R:甲|乙", "C: \u3000|\u00a0", "-:" + LONG}, {0}},
      {"w:vMerge without val continues", {"R:甲", "B:乙", "-:" + LONG}, {1}},
      {"w:vMerge with empty val continues", {"R:甲", "E:乙", "-:" + LONG}, {1}},
      {"any other val continues", {"R:甲", "<w:tr><w:tc><w:tcPr><w:vMerge w:val=\"cont\"/></w:tcPr><w:p><w:r><w:t>乙</w:t></w:r></w:p></w:tc></w:tr>", "-:" + LONG}, {1}},
      {"a restart and a continue cell make a restart row",
       {"-:" + LONG, "-:" + LONG,
        R"(<w:tr><w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p><w:r><w:t>甲</w:t></w:r></w:p></w:tc>)"
        R"(<w:tc><w:tcPr><w:vMerge w:val="restart"/></w:tcPr><w:p><w:r><w:t>乙</w:t></w:r></w:p></w:tc></w:tr>)",
        "C:丙|丁", "-:" + LONG},
       {0, 3}},
      {"a restart row of 13 characters starts no block", {"-:" + LONG, "R:" + THIRTEEN, "C:甲", "-:" + LONG}, {0}},
      {"two header blocks", two_block_rows("分项"), {1, 18}},
      {"two header blocks, the first cut short by a sentence", two_block_rows("这是十四个字的一整句说明文字啊"), {0, 18}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    XmlDoc t = table_of(c.rows);
    // Only the rows go in. Borders and styles have no say in where a header block ends.
    EXPECT_EQ(_header_line_rows(t.root().children(W_TR)), c.want);
  }
}

TEST(HeaderBlocks, RowTextAndMergeState) {
  XmlDoc t = table_of({"-: \u3000甲乙\u3000 |", "-:|  ", "-:\u200b" + TWELVE,
                       // a nested table's text counts in the outer cell's text
                       "<w:tr><w:tc><w:tbl><w:tr><w:tc><w:p><w:r><w:t>" + TWELVE +
                           "</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p><w:r><w:t>甲</w:t></w:r></w:p></w:tc></w:tr>"});
  // Only the four rows of the outer table are listed. The row of the nested table is reached
  // through the text of its cell, not as a row of its own.
  std::vector<Element> rows = t.root().children(W_TR);
  EXPECT_TRUE(_row_looks_header(rows[0]));   // 2 characters once stripped
  EXPECT_FALSE(_row_looks_header(rows[1]));  // nothing but white space
  EXPECT_FALSE(_row_looks_header(rows[2]));  // U+200B is not white space: 13 characters
  EXPECT_FALSE(_row_looks_header(rows[3]));  // 12 nested + 1 own
  // Three states exist: empty for a row without merge marks, "restart" and "continue". A w:vMerge
  // without a value counts as "continue".
  EXPECT_EQ(_row_vmerge_state(rows[0]), "");
  XmlDoc m = table_of({"R:甲", "C:乙", "B:丙"});
  std::vector<Element> mr = m.root().children(W_TR);
  EXPECT_EQ(_row_vmerge_state(mr[0]), "restart");
  EXPECT_EQ(_row_vmerge_state(mr[1]), "continue");
  EXPECT_EQ(_row_vmerge_state(mr[2]), "continue");
}

// A case passes when top, bottom and header line are all present and no vertical or other inside
// line is drawn. Each border is the effective one, so a line may come from the cell, the row's
// exceptions, the table or the style.
TEST(Judgement, Samples) {
  // Has a left side but neither right nor insideV, so a vertical line found through this style
  // comes from that one side.
  const std::string GRID_STYLE =
      R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
      R"(<w:style w:type="table" w:styleId="Grid"><w:tblPr><w:tblBorders><w:top w:val="single"/>)"
      R"(<w:bottom w:val="single"/><w:insideH w:val="single"/><w:left w:val="single"/></w:tblBorders></w:tblPr></w:style></w:styles>)";
  const std::string PLAIN2[] = {"-:" + LONG + "|" + LONG, "-:" + LONG + "|x"};
  const std::string DATA = "-:" + LONG + "|x";
  // header_rows is counted from 1 here, unlike the result of _header_line_rows, so a header that
  // ends with row 0 is written as {1}.
  struct Want {
    bool top, bottom, header_line, vertical, inside_h, three_line;
    std::vector<int> header_rows;
  };
  // With two rows the only line inside the table lies under the header, so a table-level insideH
  // serves as the header rule. With three rows the same insideH also falls between the two data
  // rows, which sets inside_h. With no inside line at all, the table's bottom is what the header
  // cells read as theirs.
  const struct {
    const char* name;
    std::vector<std::string> rows;
    std::string tblPr;
    bool with_style;
    Want want;
  } CASES[] = {
      {"table-level top and bottom only", {PLAIN2[0], PLAIN2[1]}, TL_BORDERS, false,
       {true, true, true, false, false, true, {1}}},
      {"table nil insideH decides before the style's single",
       {PLAIN2[0], PLAIN2[1]},
       R"(<w:tblPr><w:tblStyle w:val="Grid"/>)" + TL_BORDERS.substr(9), true,
       {true, true, true, false, false, true, {1}}},
      // The style's inside line between the two rows is the header rule; its verticals remain.
      {"style borders alone", {PLAIN2[0], PLAIN2[1]}, R"(<w:tblPr><w:tblStyle w:val="Grid"/></w:tblPr>)", true,
       {true, true, true, true, false, false, {1}}},
      {"one cell with a left of its own",
       {PLAIN2[0], R"(<w:tr><w:tc><w:tcPr><w:tcBorders><w:left w:val="single"/></w:tcBorders></w:tcPr><w:p/></w:tc></w:tr>)"},
       TL_BORDERS, false, {true, true, true, true, false, false, {1}}},
      {"vertical lines only under start and end",
       {PLAIN2[0], PLAIN2[1]},
       R"(<w:tblPr><w:tblBorders><w:top w:val="single"/><w:start w:val="single"/><w:bottom w:val="single"/>)"
       R"(<w:end w:val="single"/></w:tblBorders></w:tblPr>)",
       false, {true, true, true, false, false, true, {1}}},
      // Two rows under a top and over a bottom rule, the inside line between them: three lines.
      {"table-level insideH of two rows", {PLAIN2[0], PLAIN2[1]},
       R"(<w:tblPr><w:tblBorders><w:top w:val="single"/><w:bottom w:val="single"/><w:insideH w:val="single"/></w:tblBorders></w:tblPr>)",
       false, {true, true, true, false, false, true, {1}}},
      {"table-level insideH of three rows", {PLAIN2[0], PLAIN2[1], PLAIN2[1]},
       R"(<w:tblPr><w:tblBorders><w:top w:val="single"/><w:bottom w:val="single"/><w:insideH w:val="single"/></w:tblBorders></w:tblPr>)",
       false, {true, true, true, false, true, false, {1}}},
      // Word's grid table with the three rules drawn by the cells' own borders over it.
      {"three rules drawn by cell borders over a table-level grid",
       {R"(<w:tr><w:tc><w:tcPr><w:tcBorders><w:top w:val="single"/><w:left w:val="nil"/><w:bottom w:val="single"/><w:right w:val="nil"/></w:tcBorders></w:tcPr><w:p/></w:tc>)"
        R"(<w:tc><w:tcPr><w:tcBorders><w:top w:val="single"/><w:left w:val="nil"/><w:bottom w:val="single"/><w:right w:val="nil"/></w:tcBorders></w:tcPr><w:p/></w:tc></w:tr>)",
        R"(<w:tr><w:tc><w:tcPr><w:tcBorders><w:top w:val="single"/><w:left w:val="nil"/><w:bottom w:val="nil"/><w:right w:val="nil"/></w:tcBorders></w:tcPr><w:p/></w:tc>)"
        R"(<w:tc><w:tcPr><w:tcBorders><w:top w:val="single"/><w:left w:val="nil"/><w:bottom w:val="nil"/><w:right w:val="nil"/></w:tcBorders></w:tcPr><w:p/></w:tc></w:tr>)",
        R"(<w:tr><w:tc><w:tcPr><w:tcBorders><w:top w:val="nil"/><w:left w:val="nil"/><w:bottom w:val="single"/><w:right w:val="nil"/></w:tcBorders></w:tcPr><w:p/></w:tc>)"
        R"(<w:tc><w:tcPr><w:tcBorders><w:top w:val="nil"/><w:left w:val="nil"/><w:bottom w:val="single"/><w:right w:val="nil"/></w:tcBorders></w:tcPr><w:p/></w:tc></w:tr>)"},
       R"(<w:tblPr><w:tblBorders><w:top w:val="single"/><w:left w:val="single"/><w:bottom w:val="single"/><w:right w:val="single"/>)"
       R"(<w:insideH w:val="single"/><w:insideV w:val="single"/></w:tblBorders></w:tblPr>)",
       false, {true, true, true, false, false, true, {1}}},
      {"header rule only in the row's exception box",
       {R"(<w:tr><w:tblPrEx><w:tblBorders><w:bottom w:val="single"/></w:tblBorders></w:tblPrEx><w:tc><w:p/></w:tc></w:tr>)",
        R"(<w:tr><w:tc><w:tcPr><w:tcBorders><w:bottom w:val="single"/></w:tcBorders></w:tcPr><w:p/></w:tc></w:tr>)"},
       R"(<w:tblPr><w:tblBorders><w:top w:val="single"/></w:tblBorders></w:tblPr>)", false,
       {true, true, true, false, false, true, {1}}},
      {"no tblPr and no borders", {PLAIN2[0], PLAIN2[1]}, "", false, {false, false, false, false, false, false, {1}}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // The table's own properties are part of the parsed tree, so the analysis needs only the table
    // and the styles root.
    XmlDoc t = table_of(c.rows, c.tblPr);
    std::optional<XmlDoc> st;
    if (c.with_style) st.emplace(XmlDoc::parse(GRID_STYLE));
    // An empty Element is how a document without styles is passed on. A w:tblStyle reference then
    // contributes no borders.
    const Element styles = st ? st->root() : Element{};
    std::optional<table_sample> s = _analyze_table(t.root(), styles);
    // The result is optional, and the checks below dereference it, so a missing sample has to end
    // the test here.
    ASSERT_TRUE(s);
    EXPECT_EQ(s->has_top, c.want.top);
    EXPECT_EQ(s->has_bottom, c.want.bottom);
    EXPECT_EQ(s->has_header_line, c.want.header_line);
    EXPECT_EQ(s->has_vertical, c.want.vertical);
    EXPECT_EQ(s->has_inside_h, c.want.inside_h);
    EXPECT_EQ(s->three_line, c.want.three_line);
    EXPECT_EQ(s->header_rows, c.want.header_rows);
    // The short yes-or-no form must agree with the full analysis, because the conversion tests use
    // it to judge what was written.
    EXPECT_EQ(_table_is_three_line(t.root(), styles), c.want.three_line);
    // One table on its own has no place in a document, so the index stays unset.
    // sample_table_lines fills it in.
    EXPECT_FALSE(s->index);
  }
}

TEST(Judgement, EveryHeaderRuleRowNeedsABottom) {
  // Rule rows 1 and 18; no table-level bottom, so each rule row must draw its own.
  std::vector<std::string> rows = two_block_rows("分项");
  // Only the second cell of a rule row gets a bottom of its own. One cell that draws the line is
  // enough for the row, since the first cell has none at any level.
  const std::string BOTTOM_CELL =
      R"(<w:tc><w:tcPr><w:vMerge/><w:tcBorders><w:bottom w:val="single"/></w:tcBorders></w:tcPr><w:p><w:r><w:t>单位</w:t></w:r></w:p></w:tc>)";
  // The replacement keeps the merge mark and the short texts, so the first header block still ends
  // at row 1 and the rule rows stay the same.
  rows[1] = R"(<w:tr><w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p><w:r><w:t>分项</w:t></w:r></w:p></w:tc>)" + BOTTOM_CELL + "</w:tr>";
  // The table defines no bottom, so the last row has to draw its own. Otherwise three_line would
  // be false for a second reason and the test would say nothing about the header rules.
  rows[36] = R"(<w:tr><w:tc><w:tcPr><w:tcBorders><w:bottom w:val="single"/></w:tcBorders></w:tcPr><w:p/></w:tc></w:tr>)";
  const std::string TOP_ONLY = R"(<w:tblPr><w:tblBorders><w:top w:val="single"/></w:tblBorders></w:tblPr>)";
  {
    XmlDoc t = table_of(rows, TOP_ONLY);
    auto s = _analyze_table(t.root(), {});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->header_rows, (std::vector<int>{2, 19}));
    // Row 1 has its line and row 18 does not. One block without a rule makes the answer false for
    // the whole table.
    EXPECT_FALSE(s->has_header_line);
    EXPECT_FALSE(s->three_line);
  }
  // The only change from the first half is a bottom under row 18, which therefore accounts for the
  // change in both results.
  rows[18] = R"(<w:tr><w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p><w:r><w:t>分项</w:t></w:r></w:p></w:tc>)" + BOTTOM_CELL + "</w:tr>";
  XmlDoc t = table_of(rows, TOP_ONLY);
  auto s = _analyze_table(t.root(), {});
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->has_header_line);
  EXPECT_TRUE(s->three_line);
}

// The index is the table's place among all tables of the document, nested ones included. That
// differs from the conversion's records, which number converted tables only.
TEST(Judgement, SampleIndexesCountEveryTable) {
  const std::string two_rows = "<w:tr><w:tc><w:p/></w:tc></w:tr><w:tr><w:tc><w:p/></w:tc></w:tr>";
  const std::string nested = "<w:tbl>" + two_rows + "</w:tbl>";
  XmlDoc d = XmlDoc::parse(testsupport::document_xml(
      // table 1 holds table 2 in its first cell; table 3 has one row; table 4 follows
      "<w:tbl><w:tr><w:tc>" + nested + "<w:p/></w:tc></w:tr><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>"
      "<w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>"
      "<w:tbl>" + two_rows + "</w:tbl><w:p/><w:tbl/>"));
  std::vector<table_sample> samples = sample_table_lines(d.root());
  // Five tables give three samples. The third has one row and the last has none, so neither is
  // judged, but the third still uses up its number and the next sample is 4.
  ASSERT_EQ(samples.size(), 3u);
  EXPECT_EQ(samples[0].index, 1);
  EXPECT_EQ(samples[1].index, 2);
  EXPECT_EQ(samples[2].index, 4);
  // The text is compared in full, so the order of the keys is fixed as well as their names and
  // values. The index stands last, behind the fields that the analysis of a single table fills in.
  EXPECT_EQ(js::dump(to_json(samples[2]), -1),
            R"({"rows":2,"cols":1,"has_top":false,"has_bottom":false,"has_header_line":false,"header_rows":[1],)"
            R"("has_vertical":false,"has_inside_h":false,"three_line":false,"index":4})");

  // The borders would satisfy the judgement, so it is the single row that leaves the analysis
  // without a result and makes the short form answer false.
  XmlDoc one_row = table_of({"-:甲"}, TL_BORDERS);
  EXPECT_FALSE(_analyze_table(one_row.root(), {}));
  EXPECT_FALSE(_table_is_three_line(one_row.root(), {}));
  // The parsed document is a temporary that lives until the end of the full expression, long
  // enough for the samples to be taken and tested.
  EXPECT_TRUE(sample_table_lines(XmlDoc::parse(testsupport::document_xml("<w:p/>")).root()).empty());
  EXPECT_EQ(sample_table_lines(table_of({"-:甲", "-:乙"}, TL_BORDERS).root()).size(), 1u);  // root itself a table
}
