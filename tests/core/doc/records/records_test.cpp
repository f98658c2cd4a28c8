/*
 * Checks how paragraph, style, margin and table-border records are read from WordprocessingML and
 * how effective formatting is worked out from them. Small inputs are parsed straight from strings,
 * while tests that need a real styles, theme or numbering part write a package into a temporary
 * directory and load it. The usual path is paragraphs() for the records, load_styles() for the
 * style map, then effective_text_props(), which fills eff_sz, eff_font and eff_ppr in the records
 * and so has to run before those are compared. Many expectations are JSON dumps, which makes the
 * order of the keys part of what is tested.
 */
#include "core/doc/records/records.h"

#include <gtest/gtest.h>

#include <map>

#include "core/doc/judgement/conformance.h"
#include "core/doc/package/package.h"
#include "core/doc/xml/names.h"
#include "docx_fixture.h"

using namespace docx;
using testsupport::TempDir;

// Puts the markup where a document part keeps its body content, so that readers which start from
// the document root can be run on it without writing a package.
static XmlDoc body(const std::string& inner) { return XmlDoc::parse(testsupport::document_xml(inner)); }

// Hangs the markup under a made-up w:x root that is there to declare the w prefix; without the
// declaration names such as w:rPr would have no namespace to match. An empty string leaves the
// root childless, so child() then yields an absent element, which is the input of the "no rPr"
// case.
static XmlDoc fragment(const std::string& xml) {
  return XmlDoc::parse(R"(<w:x xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)" + xml +
                       "</w:x>");
}

// A w:rFonts element brings the keys ascii, eastAsia and hAnsi even when it names no font, with
// null for what is missing, whereas eastAsiaTheme appears only when the attribute is there and
// asciiTheme leaves no key. In the same way an empty w:sz gives "sz":null, but a missing one gives
// no key.
TEST(Records, RunPropertiesTable) {
  const struct { const char* name; const char* xml; const char* want; } CASES[] = {
      {"bold without val", "<w:rPr><w:b/></w:rPr>", R"({"bold":true})"},
      {"bold false", R"(<w:rPr><w:b w:val="false"/></w:rPr>)", R"({"bold":false})"},
      {"bold 0", R"(<w:rPr><w:b w:val="0"/></w:rPr>)", R"({"bold":false})"},
      {"bold off", R"(<w:rPr><w:b w:val="off"/></w:rPr>)", R"({"bold":false})"},
      {"bold on", R"(<w:rPr><w:b w:val="on"/></w:rPr>)", R"({"bold":true})"},
      {"theme fonts only", R"(<w:rPr><w:rFonts w:asciiTheme="minorHAnsi"/><w:sz/></w:rPr>)",
       R"({"ascii":null,"eastAsia":null,"hAnsi":null,"sz":null})"},
      {"east asian theme", R"(<w:rPr><w:rFonts w:eastAsiaTheme="minorEastAsia"/></w:rPr>)",
       R"({"ascii":null,"eastAsia":null,"hAnsi":null,"eastAsiaTheme":"minorEastAsia"})"},
      {"fonts and size", R"(<w:rPr><w:sz w:val="24"/><w:rFonts w:eastAsia="宋体" w:ascii="Times New Roman"/></w:rPr>)",
       R"({"ascii":"Times New Roman","eastAsia":"宋体","hAnsi":null,"sz":"24"})"},
      {"no rPr", "", "{}"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    XmlDoc d = fragment(c.xml);
    // Comparing the dump pins the key order too: in "fonts and size" w:sz stands before w:rFonts
    // in the XML, yet the font keys come first in the result.
    EXPECT_EQ(_rpr_to_dict(d.root().child(W_RPR)).dump(), c.want);
  }
}

// The indent is read by precedence: a non-empty hangingChars first, then hanging, and otherwise
// the pair firstLineChars and firstLine. The value "0" counts as set, so hangingChars="0" still
// hides firstLineChars="200", while an empty hangingChars is passed over. The left indent is
// recorded beside a hanging one; "only left" yields just the two null first-line keys. A w:spacing
// brings its four basic keys, null where absent, but beforeLines and afterLines only when they
// hold a value.
TEST(Records, ParagraphPropertiesTable) {
  const struct { const char* name; const char* xml; const char* want; } CASES[] = {
      {"hangingChars wins over firstLineChars",
       R"(<w:pPr><w:ind w:hangingChars="0" w:firstLineChars="200" w:leftChars="100"/></w:pPr>)",
       R"({"hangingChars":"0","leftChars":"100"})"},
      {"hanging twips with left", R"(<w:pPr><w:ind w:hanging="420" w:left="420"/></w:pPr>)",
       R"({"hanging":"420","left":"420"})"},
      {"only left", R"(<w:pPr><w:ind w:left="420"/></w:pPr>)", R"({"firstLineChars":null,"firstLine":null})"},
      {"empty hangingChars falls through", R"(<w:pPr><w:ind w:hangingChars="" w:firstLine="480"/></w:pPr>)",
       R"({"firstLineChars":null,"firstLine":"480"})"},
      {"spacing with only before", R"(<w:pPr><w:spacing w:before="240"/></w:pPr>)",
       R"({"line":null,"before":"240","after":null,"lineRule":null})"},
      {"order ind spacing jc", R"(<w:pPr><w:jc w:val="center"/><w:spacing w:line="360" w:lineRule="auto"/><w:ind w:firstLineChars="200"/></w:pPr>)",
       R"({"firstLineChars":"200","firstLine":null,"line":"360","before":null,"after":null,"lineRule":"auto","jc":"center"})"},
      {"jc without val", "<w:pPr><w:jc/></w:pPr>", R"({"jc":null})"},
      {"spacing in lines beside points", R"(<w:pPr><w:spacing w:beforeLines="50" w:before="60" w:afterLines=""/></w:pPr>)",
       R"({"line":null,"before":"60","after":null,"lineRule":null,"beforeLines":"50"})"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    XmlDoc d = fragment(c.xml);
    // The dump lists indent, then spacing, then jc, whatever order the elements have in the XML,
    // as the case with w:jc written first shows.
    EXPECT_EQ(_ppr_to_dict(d.root().child(W_PPR)).dump(), c.want);
  }
}

// The input gives six records in document order: the heading, the outer cell, the nested cell, the
// paragraph that anchors the text box, the paragraph inside the box, and one that holds only a
// drawing. A table or text box inside another paragraph or cell adds records of its own after the
// one that contains it.
TEST(Records, ParagraphsWalkTablesTextBoxesAndSkipPictureRuns) {
  XmlDoc d = body(
      R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr>)"
      R"(<w:r><w:drawing/></w:r><w:r><w:rPr><w:sz w:val="32"/></w:rPr><w:t>第一章</w:t></w:r>)"
      R"(<w:r><w:tab/></w:r><w:hyperlink><w:r><w:t>绪论</w:t></w:r></w:hyperlink><w:del><w:r><w:delText>x</w:delText></w:r></w:del></w:p>)"
      R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p>)"
      R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t>nested</w:t></w:r></w:p></w:tc></w:tr></w:tbl></w:tc></w:tr></w:tbl>)"
      R"(<w:p><w:r><w:pict><w:txbxContent><w:p><w:r><w:rPr><w:b/></w:rPr><w:t>box</w:t></w:r></w:p></w:txbxContent></w:pict></w:r></w:p>)"
      R"(<w:p><w:r><w:drawing/></w:r></w:p>)");
  auto paras = paragraphs(d.root());
  ASSERT_EQ(paras.size(), 6u);
  // Text inside the hyperlink is joined on, while the tab and the deleted run add nothing: "第一章"
  // and "绪论" meet without a gap.
  EXPECT_EQ(paras[0].text, "第一章绪论");
  EXPECT_EQ(paras[0].style, "Heading1");
  // The first run holds a drawing and is skipped as a source of run properties, so the size 32
  // comes from the second run.
  EXPECT_EQ(paras[0].rpr.dump(), R"({"sz":"32"})");
  EXPECT_FALSE(paras[0].in_table);
  EXPECT_TRUE(paras[1].in_table);
  EXPECT_TRUE(paras[2].in_table);
  EXPECT_EQ(paras[2].text, "nested");
  // The anchoring paragraph holds the text box text and takes its first run's properties.
  EXPECT_EQ(paras[3].text, "box");
  // The anchor's own run holds the picture and is skipped; the next run in document order is the
  // one in the box, which is bold.
  EXPECT_EQ(paras[3].rpr.dump(), R"({"bold":true})");
  EXPECT_EQ(paras[4].text, "box");
  // The sole run of this paragraph holds a drawing, so no run is left to take properties from and
  // the dictionary stays empty.
  EXPECT_EQ(paras[5].rpr.dump(), "{}");
  EXPECT_FALSE(paras[5].style.has_value());
}

// Covers the style map and the walk along basedOn. The styles include a duplicate identifier T, a
// style A without a name, and the pair A and B that are based on each other, so any walk along the
// chain has to notice a style it has already visited or it would not end.
TEST(Records, StylesChainAndEffectiveProps) {
  TempDir dir;
  auto path = testsupport::docx_with_body(
      dir / "s.docx",
      R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr><w:r><w:t>a</w:t></w:r></w:p>)"
      R"(<w:p><w:r><w:rPr><w:sz w:val="21"/></w:rPr><w:t>b</w:t></w:r></w:p>)"
      R"(<w:p><w:pPr><w:pStyle w:val="Missing"/></w:pPr><w:r><w:t>c</w:t></w:r></w:p>)"
      R"(<w:p><w:pPr><w:pStyle w:val="A"/></w:pPr><w:r><w:t>d</w:t></w:r></w:p>)",
      R"(<w:style w:type="paragraph" w:styleId="Normal"><w:name w:val="Normal"/><w:rPr><w:rFonts w:eastAsia="宋体"/><w:sz w:val="24"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/><w:rPr><w:sz w:val="32"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="T"><w:name w:val="first"/></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="A"><w:basedOn w:val="B"/><w:rPr><w:sz w:val=""/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="B"><w:basedOn w:val="A"/><w:rPr><w:sz w:val="28"/></w:rPr></w:style>)"
      R"(<w:style w:type="character" w:styleId="T"><w:name w:val="dup"/></w:style>)");
  StylesMap styles = load_styles(path);
  // Six w:style elements give five entries, because the second T, a character style, shares its
  // identifier with the first and replaces that record in place.
  ASSERT_EQ(styles.size(), 5u);
  EXPECT_EQ(styles.items()[2].first, "T");
  EXPECT_EQ(styles.find("T")->name, "dup");  // last record, first place
  EXPECT_EQ(styles.find("A")->name, "A");           // no w:name: the identifier

  LoadedDocx doc = load(path);
  auto paras = paragraphs(doc.root());
  // Fills the effective fields of the records in place, so the comparison below has to come after
  // it.
  effective_text_props(paras, styles);
  // The second paragraph names no style: it keeps its own size 21 and takes the font from Normal.
  // The third names a style that does not exist and gets neither Normal's size nor its font. The
  // fourth uses A, whose empty size counts as unset, so the 28 comes from B.
  const struct { const char* sz; const char* font; } WANT[] = {{"32", "宋体"}, {"21", "宋体"}, {"", ""}, {"28", ""}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(paras[i].eff_sz, WANT[i].sz);
    EXPECT_EQ(paras[i].eff_font, WANT[i].font);
  }
  // Starting from B the walk goes on to A and stops there, since A leads back to B. A's empty size
  // does not overwrite the 28 already found.
  EXPECT_EQ(_style_chain_rpr(std::string("B"), styles).dump(), R"({"sz":"28"})");
  // With no style identifier the chain is empty. The fallback to Normal seen for the second
  // paragraph is thus made outside this function.
  EXPECT_EQ(_style_chain_rpr(std::nullopt, styles).dump(), "{}");
}

// A package without a styles part and one with a damaged part are told apart: the first reads as
// having no styles, the second throws.
TEST(Records, StyleXmlAndMissingOrBrokenStylesPart) {
  TempDir dir;
  auto with = testsupport::docx_with_body(
      dir / "a.docx", "<w:p/>",
      R"(<w:style w:styleId="X"><w:name w:val="first"/></w:style><w:style w:styleId="X"><w:name w:val="second"/></w:style>)");
  // For a duplicated identifier style_xml gives the first element, unlike load_styles, which keeps
  // the last record.
  std::string frag = style_xml(with, "X");
  EXPECT_NE(frag.find("first"), std::string::npos);
  // The fragment has to carry its own declaration of the w prefix, because it is cut out of the
  // root element that normally declares it and could not be parsed alone without one.
  EXPECT_NE(frag.find("xmlns:w="), std::string::npos);
  EXPECT_EQ(style_xml(with, "Nope"), "");

  auto without = testsupport::docx_with_body(dir / "b.docx", "<w:p/>");
  EXPECT_TRUE(load_styles(without).empty());
  EXPECT_EQ(style_xml(without, "X"), "");

  // The styles part is cut off in the middle of its root tag. Both readers have to report this as
  // XmlError; an empty result would look the same as a document that has no styles.
  testsupport::DocxParts broken;
  broken.document = testsupport::document_xml("<w:p/>");
  broken.styles = "<w:styles";
  auto bad = testsupport::write_docx(dir / "c.docx", broken);
  EXPECT_THROW(load_styles(bad), XmlError);
  EXPECT_THROW(style_xml(bad, "X"), XmlError);
}

// margins() takes the first section in document order, so a cover section kept in a paragraph's
// properties wins over the body's own. Sides that are absent get no key, while an attribute that
// is present but empty is kept as "". The result has its own order: top comes before left although
// the XML has them the other way round.
TEST(Records, MarginsOfTheFirstSection) {
  const struct { const char* name; const char* body; const char* want; } CASES[] = {
      {"none", "<w:p/>", "{}"},
      {"no pgMar", "<w:sectPr/>", "{}"},
      {"two sides and an empty one", R"(<w:sectPr><w:pgMar w:left="1800" w:top="1440" w:gutter=""/></w:sectPr>)",
       R"({"top":"1440","left":"1800","gutter":""})"},
      {"cover section first",
       R"(<w:p><w:pPr><w:sectPr><w:pgMar w:top="1"/></w:sectPr></w:pPr></w:p><w:sectPr><w:pgMar w:top="2"/></w:sectPr>)",
       R"({"top":"1"})"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(margins(body(c.body).root()).dump(), c.want);
  }
}

// tables() reports what each table's own w:tblBorders draws. An empty value, "nil" and "none" in
// any case, here "NONE", count as no line, whereas "double" with a size of 0 still counts as one.
// The named style Grid adds nothing, and neither do borders set on a cell, which is why the last
// table is empty.
TEST(Records, TablesListOwnVisibleBordersOnly) {
  XmlDoc d = body(
      R"(<w:tbl><w:tblPr><w:tblStyle w:val="Grid"/><w:tblBorders><w:top w:val="single"/><w:left w:val=""/>)"
      R"(<w:bottom w:val="NONE"/><w:insideV w:val="nil"/><w:insideH w:val="double" w:sz="0"/></w:tblBorders></w:tblPr>)"
      R"(<w:tr><w:tc><w:tbl><w:tblPr><w:tblBorders><w:right w:val="dashed"/></w:tblBorders></w:tblPr></w:tbl></w:tc></w:tr></w:tbl>)"
      R"(<w:tbl><w:tr><w:tc><w:tcPr><w:tcBorders><w:top w:val="single"/></w:tcBorders></w:tcPr></w:tc></w:tr></w:tbl>)");
  auto t = tables(d.root());
  // The nested table is listed right after the table that holds it and before the next table of
  // the body.
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].dump(), R"({"top":"single","insideH":"double"})");
  EXPECT_EQ(t[1].dump(), R"({"right":"dashed"})");
  EXPECT_EQ(t[2].dump(), "{}");
  EXPECT_TRUE(tables(body("<w:p/>").root()).empty());
}

// The element's presence switches the property on, and of the values tried only "0", "false" and
// "off" switch it off again.
TEST(Records, ToggleOnUnlessValSaysOff) {
  const struct { const char* xml; bool want; } CASES[] = {
      {"<w:b/>", true},         {R"(<w:b w:val="1"/>)", true},    {R"(<w:b w:val="true"/>)", true},
      {R"(<w:b w:val="on"/>)", true}, {R"(<w:b w:val="0"/>)", false}, {R"(<w:b w:val="false"/>)", false},
      {R"(<w:b w:val="off"/>)", false}, {R"(<w:b w:val="OFF"/>)", true},  // compared as written
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.xml);
    XmlDoc d = fragment(c.xml);
    EXPECT_EQ(toggle_on(d.root().child(W_B)), c.want);
  }
  // An absent element is off, so callers can pass the result of child() without checking first
  // that the element was found.
  EXPECT_FALSE(toggle_on(Element{}));
}

// The records of paragraphs of every shape, each as its JSON form: with and without
// properties, with a picture before the first run, in tables, in a text box, and empty.
TEST(Records, RecordsOfParagraphsOfEveryShape) {
  // Each shape guards one distinction: an absent style (null) against an empty one (""), runs with
  // pictures that are skipped for properties but still give text, a table inside a text box, and a
  // paragraph whose w:pPr holds a size for the paragraph mark, which must not show up as the
  // run's.
  XmlDoc d = body(
      R"(<w:p/>)"
      R"(<w:p><w:pPr/><w:r><w:t>无属性</w:t></w:r></w:p>)"
      R"(<w:p><w:pPr><w:pStyle w:val=""/><w:jc/></w:pPr><w:r><w:rPr/><w:t xml:space="preserve"> 空样式 </w:t></w:r></w:p>)"
      R"(<w:p><w:pPr><w:pStyle w:val="a5"/><w:spacing w:line="360" w:lineRule="auto"/><w:ind w:firstLineChars="200"/>)"
      R"(<w:jc w:val="both"/></w:pPr><w:r><w:rPr><w:rFonts w:eastAsia="宋体"/><w:b w:val="0"/><w:sz w:val="24"/></w:rPr>)"
      R"(<w:t>正文</w:t></w:r><w:r><w:rPr><w:sz w:val="28"/></w:rPr><w:t>其余</w:t></w:r></w:p>)"
      R"(<w:p><w:r><w:rPr><w:sz w:val="1"/></w:rPr><w:pict/></w:r><w:r><w:rPr><w:b/></w:rPr><w:drawing><w:t>图</w:t></w:drawing></w:r>)"
      R"(<w:r><w:t>图后</w:t></w:r></w:p>)"
      R"(<w:p><w:r><w:rPr><w:sz w:val="20"/></w:rPr><w:t>一</w:t><w:tab/><w:t>二</w:t></w:r><w:r><w:t>三</w:t></w:r></w:p>)"
      R"(<w:tbl><w:tr><w:tc><w:p><w:pPr><w:ind w:hanging="420" w:left="420"/></w:pPr><w:r><w:t>格</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
      R"(<w:p><w:r><w:rPr><w:sz w:val="5"/></w:rPr><w:pict><w:txbxContent>)"
      R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:rPr><w:sz w:val="7"/></w:rPr><w:t>框</w:t></w:r></w:p>)"
      R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:rPr><w:sz w:val="9"/></w:rPr><w:t>框中表</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
      R"(</w:txbxContent></w:pict></w:r><w:r><w:t>锚</w:t></w:r></w:p>)"
      R"(<w:p><w:pPr><w:rPr><w:sz w:val="40"/></w:rPr></w:pPr></w:p>)");
  // The fields eff_sz and eff_font are empty throughout because effective_text_props() is not
  // called here. In the anchor's record the size is 7, from the first run inside the box: its own
  // first run, size 5, holds the picture and is skipped. The paragraph in the table inside the box
  // has in_table true, the one directly in the box has it false.
  const char* const WANT[] = {
      R"({"text":"","style":null,"rpr":{},"pPr":{},"in_table":false,"eff_sz":"","eff_font":""})",
      R"({"text":"无属性","style":null,"rpr":{},"pPr":{},"in_table":false,"eff_sz":"","eff_font":""})",
      R"({"text":" 空样式 ","style":"","rpr":{},"pPr":{"jc":null},"in_table":false,"eff_sz":"","eff_font":""})",
      R"({"text":"正文其余","style":"a5","rpr":{"ascii":null,"eastAsia":"宋体","hAnsi":null,"sz":"24","bold":false},"pPr":{"firstLineChars":"200","firstLine":null,"line":"360","before":null,"after":null,"lineRule":"auto","jc":"both"},"in_table":false,"eff_sz":"","eff_font":""})",
      R"({"text":"图图后","style":null,"rpr":{},"pPr":{},"in_table":false,"eff_sz":"","eff_font":""})",
      R"({"text":"一二三","style":null,"rpr":{"sz":"20"},"pPr":{},"in_table":false,"eff_sz":"","eff_font":""})",
      R"({"text":"格","style":null,"rpr":{},"pPr":{"hanging":"420","left":"420"},"in_table":true,"eff_sz":"","eff_font":""})",
      R"({"text":"框框中表锚","style":null,"rpr":{"sz":"7"},"pPr":{},"in_table":false,"eff_sz":"","eff_font":""})",
      R"({"text":"框","style":null,"rpr":{"sz":"7"},"pPr":{"jc":"center"},"in_table":false,"eff_sz":"","eff_font":""})",
      R"({"text":"框中表","style":null,"rpr":{"sz":"9"},"pPr":{},"in_table":true,"eff_sz":"","eff_font":""})",
      R"({"text":"","style":null,"rpr":{},"pPr":{},"in_table":false,"eff_sz":"","eff_font":""})",
  };
  const std::vector<ParagraphRecord> paras = paragraphs(d.root());
  // This has to stop the test on a mismatch, since the loop below uses one index for both arrays
  // and could otherwise read past the end of WANT.
  ASSERT_EQ(paras.size(), std::size(WANT));
  for (std::size_t i = 0; i < paras.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(to_json(paras[i]).dump(), WANT[i]);
    // The text gathered while walking the document has to equal what para_text gives when it reads
    // the record's element alone.
    EXPECT_EQ(paras[i].text, para_text(paras[i].el));
  }
}

// Effective properties of records of every kind of style chain, read once per chain: each
// record's eff_ppr is what effective_ppr gives it alone.
TEST(Records, EffectivePropertiesThroughEveryKindOfChain) {
  TempDir dir;
  // The styles cover the kinds of chain: a default style, a style based on it, the loop A and B,
  // Lost whose base does not exist, and paragraphs whose style is missing or empty. Heading1 is
  // used by three paragraphs, one of them with values of its own, so that a chain kept from one
  // record and changed by another would show up in the last paragraph.
  auto path = testsupport::docx_with_body(
      dir / "e.docx",
      R"(<w:p><w:r><w:t>无样式</w:t></w:r></w:p>)"
      R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr><w:r><w:t>标题</w:t></w:r></w:p>)"
      R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/><w:ind w:firstLine="480"/><w:jc w:val="left"/></w:pPr>)"
      R"(<w:r><w:rPr><w:rFonts w:eastAsia="黑体"/><w:sz w:val="30"/></w:rPr><w:t>自带</w:t></w:r></w:p>)"
      R"(<w:p><w:pPr><w:spacing w:line="" w:after="100"/></w:pPr><w:r><w:t>空值</w:t></w:r></w:p>)"
      R"(<w:p><w:pPr><w:pStyle w:val="A"/></w:pPr><w:r><w:t>环</w:t></w:r></w:p>)"
      R"(<w:p><w:pPr><w:pStyle w:val="Lost"/></w:pPr><w:r><w:t>断链</w:t></w:r></w:p>)"
      R"(<w:p><w:pPr><w:pStyle w:val="Missing"/></w:pPr><w:r><w:t>无此样式</w:t></w:r></w:p>)"
      R"(<w:p><w:pPr><w:pStyle w:val=""/></w:pPr><w:r><w:rPr><w:rFonts w:ascii="Arial"/></w:rPr><w:t>空</w:t></w:r></w:p>)"
      R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr><w:r><w:t>再一次</w:t></w:r></w:p>)",
      R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Times New Roman"/><w:sz w:val="21"/></w:rPr></w:rPrDefault>)"
      R"(<w:pPrDefault><w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/></w:pPr></w:pPrDefault></w:docDefaults>)"
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/>)"
      R"(<w:pPr><w:jc w:val="both"/><w:ind w:firstLineChars="200"/></w:pPr><w:rPr><w:rFonts w:eastAsia="宋体"/><w:sz w:val="24"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:basedOn w:val="a"/><w:pPr><w:jc w:val="center"/>)"
      R"(<w:ind w:firstLineChars="0" w:firstLine="0"/><w:spacing w:before="480"/></w:pPr><w:rPr><w:rFonts w:ascii="Arial"/><w:sz w:val="32"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="A"><w:basedOn w:val="B"/><w:pPr><w:jc w:val=""/></w:pPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="B"><w:basedOn w:val="A"/><w:pPr><w:jc w:val="right"/></w:pPr><w:rPr><w:sz w:val="28"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="Lost"><w:basedOn w:val="Gone"/><w:pPr><w:spacing w:line="300"/></w:pPr></w:style>)");
  LoadedDocx doc = load(path);
  const StylesMap styles = load_styles(path);
  std::vector<ParagraphRecord> paras = paragraphs(doc.root());
  effective_text_props(paras, styles);
  // Keys come in the order they are found: the paragraph's own, then the style chain's, then the
  // document defaults'. The third paragraph has its own firstLine 480 and jc left, takes
  // firstLineChars 0 and before 480 from Heading1, and the line values from the defaults. In the
  // fourth an empty line counts as unset, so the default 240 fills it. An empty style identifier
  // acts like no style and gets the default style, while an unknown one gets the document defaults
  // alone.
  const struct { const char* eff_ppr; const char* sz; const char* font; } WANT[] = {
      {R"({"firstLineChars":"200","jc":"both","line":"240","after":"0","lineRule":"auto"})", "24", "宋体"},
      {R"({"firstLineChars":"0","firstLine":"0","before":"480","jc":"center","line":"240","after":"0","lineRule":"auto"})", "32", "宋体"},
      {R"({"firstLine":"480","jc":"left","firstLineChars":"0","before":"480","line":"240","after":"0","lineRule":"auto"})", "30", "黑体"},
      {R"({"after":"100","firstLineChars":"200","jc":"both","line":"240","lineRule":"auto"})", "24", "宋体"},
      // Only a Latin font is named along these chains: the Chinese font stays unknown.
      {R"({"jc":"right","line":"240","after":"0","lineRule":"auto"})", "28", ""},
      {R"({"line":"300","after":"0","lineRule":"auto"})", "21", ""},
      {R"({"line":"240","after":"0","lineRule":"auto"})", "21", ""},
      {R"({"firstLineChars":"200","jc":"both","line":"240","after":"0","lineRule":"auto"})", "24", "宋体"},
      {R"({"firstLineChars":"0","firstLine":"0","before":"480","jc":"center","line":"240","after":"0","lineRule":"auto"})", "32", "宋体"},
  };
  ASSERT_EQ(paras.size(), std::size(WANT));
  for (std::size_t i = 0; i < paras.size(); ++i) {
    SCOPED_TRACE(paras[i].text);
    EXPECT_EQ(paras[i].eff_ppr.dump(), WANT[i].eff_ppr);
    EXPECT_EQ(paras[i].eff_sz, WANT[i].sz);
    EXPECT_EQ(paras[i].eff_font, WANT[i].font);
    // Effective properties worked out for the whole list, where a chain is shared by several
    // records, have to match those worked out for one record by itself.
    EXPECT_EQ(paras[i].eff_ppr, effective_ppr(paras[i], styles));
  }
}

// The body's section: the last w:sectPr in document order that no w:sectPrChange holds.
TEST(Records, BodyMarginsComeFromTheLastUntrackedSection) {
  // The section is picked by position and not by content: when the last one has no margins the
  // result is empty, and the search does not go back to an earlier section that has some. Sections
  // held by a w:sectPrChange are old, tracked settings, so they are passed over even when nothing
  // else is left.
  const struct { const char* name; const char* body; const char* want; } CASES[] = {
      {"none", "<w:p/>", "{}"},
      {"the body's own", R"(<w:p><w:pPr><w:sectPr><w:pgMar w:top="1"/></w:sectPr></w:pPr></w:p><w:sectPr><w:pgMar w:top="2"/></w:sectPr>)",
       R"({"top":"2"})"},
      {"a paragraph's after the body's one", R"(<w:sectPr><w:pgMar w:top="2"/></w:sectPr><w:p><w:pPr><w:sectPr><w:pgMar w:left="3"/></w:sectPr></w:pPr></w:p>)",
       R"({"left":"3"})"},
      {"a tracked one inside is passed over",
       R"(<w:sectPr><w:pgMar w:top="2"/><w:sectPrChange><w:sectPr><w:pgMar w:top="9"/></w:sectPr></w:sectPrChange></w:sectPr>)",
       R"({"top":"2"})"},
      {"only a tracked one", R"(<w:p><w:pPr><w:sectPrChange><w:sectPr><w:pgMar w:top="9"/></w:sectPr></w:sectPrChange></w:pPr></w:p>)", "{}"},
      {"the last without margins", R"(<w:sectPr><w:pgMar w:top="2"/></w:sectPr><w:sectPr/>)", "{}"},
      {"every side in its order", R"(<w:sectPr><w:pgMar w:gutter="0" w:footer="5" w:header="4" w:right="3" w:left="2" w:bottom="1" w:top="0"/></w:sectPr>)",
       R"({"top":"0","bottom":"1","left":"2","right":"3","header":"4","footer":"5","gutter":"0"})"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(body_margins(body(c.body).root()).dump(), c.want);
  }
}

// Tables with their styles' borders, nested ones included, in document order.
TEST(Records, TableBordersThroughStylesInDocumentOrder) {
  // Grid and Plain are based on each other, so reading table borders along the chain also has to
  // stop at a style already seen. Grid draws the left line and Plain switches it off with "nil",
  // which shows which of the two wins from either end.
  XmlDoc styles_doc = XmlDoc::parse(
      R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
      R"(<w:style w:type="table" w:styleId="Grid"><w:basedOn w:val="Plain"/><w:tblPr><w:tblBorders><w:left w:val="single"/></w:tblBorders></w:tblPr></w:style>)"
      R"(<w:style w:type="table" w:styleId="Plain"><w:basedOn w:val="Grid"/><w:tblPr><w:tblBorders><w:top w:val="single"/><w:left w:val="nil"/></w:tblBorders></w:tblPr></w:style>)"
      R"(</w:styles>)");
  const StylesMap styles = styles_from_root(styles_doc.root());
  XmlDoc d = body(
      R"(<w:tbl><w:tblPr><w:tblStyle w:val="Grid"/><w:tblBorders><w:insideV w:val="single"/></w:tblBorders></w:tblPr>)"
      R"(<w:tr><w:tc><w:tbl><w:tblPr><w:tblStyle w:val="Plain"/></w:tblPr></w:tbl></w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl>)"
      R"(<w:tbl><w:tblPr><w:tblStyle w:val="Missing"/><w:tblBorders><w:top w:val="none"/></w:tblBorders></w:tblPr></w:tbl>)");
  std::vector<std::string> got;
  for (const Json& t : tables(d.root(), styles)) got.push_back(t.dump());
  // The outer table starts at Grid, so Grid's left line beats Plain's "nil", and the top line is
  // inherited. The nested table starts at Plain, where "nil" counts as a set value and keeps
  // Grid's left line from coming through. The last table's unknown style adds nothing and its own
  // "none" draws nothing.
  EXPECT_EQ(got, (std::vector<std::string>{R"({"top":"single","left":"single","insideV":"single"})", R"({"top":"single"})", "{}"}));
}

// A theme as Word writes it for a Chinese document: the major East Asian font in a:ea,
// the minor one only in the Simplified Chinese script entry.
static const char* const THEME_XML =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Office"><a:themeElements>)"
    R"(<a:fontScheme name="Office"><a:majorFont><a:latin typeface="Calibri Light"/><a:ea typeface="黑体"/><a:cs typeface=""/></a:majorFont>)"
    R"(<a:minorFont><a:latin typeface="Calibri"/><a:ea typeface=""/><a:cs typeface=""/>)"
    R"(<a:font script="Jpan" typeface="游明朝"/><a:font script="Hans" typeface="宋体"/></a:minorFont>)"
    R"(</a:fontScheme></a:themeElements></a:theme>)";

// The Chinese font a reader sees comes from the East Asian slot alone: the run's, the
// nearest style's, the document defaults', by name or through the theme; a style that
// names only a Latin font passes the slot on to what it inherits.
TEST(Records, EastAsianFontFromTheSlotThroughChainDefaultsAndTheme) {
  // Style 2 gives both a theme reference and a font name, so it shows which one wins: the theme's
  // 黑体 when a theme can be read, the name 楷体 when not. Named is based on it and sets just a name,
  // which is nearer and so beats the inherited theme reference in every case.
  const std::string styles =
      R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:asciiTheme="minorHAnsi" w:eastAsiaTheme="minorEastAsia" w:hAnsiTheme="minorHAnsi"/>)"
      R"(<w:sz w:val="21"/></w:rPr></w:rPrDefault></w:docDefaults>)"
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="1"><w:name w:val="Normal"/></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="2"><w:name w:val="heading 1"/><w:basedOn w:val="1"/>)"
      R"(<w:rPr><w:rFonts w:eastAsiaTheme="majorEastAsia" w:eastAsia="楷体"/><w:sz w:val="32"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="En"><w:name w:val="Latin only"/><w:basedOn w:val="1"/>)"
      R"(<w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="Named"><w:name w:val="named"/><w:basedOn w:val="2"/>)"
      R"(<w:rPr><w:rFonts w:eastAsia="仿宋"/></w:rPr></w:style>)";
  const std::string body =
      R"(<w:p><w:r><w:t>无样式</w:t></w:r></w:p>)"
      R"(<w:p><w:pPr><w:pStyle w:val="2"/></w:pPr><w:r><w:t>标题</w:t></w:r></w:p>)"
      R"(<w:p><w:pPr><w:pStyle w:val="En"/></w:pPr><w:r><w:t>西文样式</w:t></w:r></w:p>)"
      R"(<w:p><w:pPr><w:pStyle w:val="Named"/></w:pPr><w:r><w:t>点名</w:t></w:r></w:p>)"
      R"(<w:p><w:pPr><w:pStyle w:val="En"/></w:pPr><w:r><w:rPr><w:rFonts w:eastAsia="隶书"/></w:rPr><w:t>自带</w:t></w:r></w:p>)"
      R"(<w:p><w:r><w:rPr><w:rFonts w:ascii="Arial" w:eastAsiaTheme="majorEastAsia"/></w:rPr><w:t>主题</w:t></w:r></w:p>)";
  TempDir dir;
  // The paragraphs without an East Asian font of their own reach the defaults' minorEastAsia. The
  // theme's a:ea is empty there, so the font comes from the Hans entry, 宋体, and not from the Jpan
  // entry listed before it. The last paragraph names Arial and a theme slot: it gives 黑体 with a
  // theme and an empty field without one.
  const struct {
    const char* name;
    std::map<std::string, std::string> extra;  // the theme, and relationships naming it
    const char* want;                          // eff_font of each paragraph, joined by "|"
  } CASES[] = {
      {"theme at its usual place", {{"word/theme/theme1.xml", THEME_XML}}, "宋体|黑体|宋体|仿宋|隶书|黑体"},
      {"theme named by the relationships",
       {{"word/theme/other.xml", THEME_XML},
        {"word/_rels/document.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
         R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme" Target="theme/other.xml"/>)"
         R"(</Relationships>)"}},
       "宋体|黑体|宋体|仿宋|隶书|黑体"},
      // Without a theme the heading's own name is what is left of its slot; nothing
      // names the defaults' font, and no Latin font stands in for it.
      {"no theme", {}, "|楷体||仿宋|隶书|"},
      {"damaged theme", {{"word/theme/theme1.xml", "<a:theme"}}, "|楷体||仿宋|隶书|"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    testsupport::DocxParts parts;
    parts.document = testsupport::document_xml(body);
    parts.styles = std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") +
                   R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)" + styles +
                   "</w:styles>";
    parts.extra = c.extra;
    const auto path = testsupport::write_docx(dir / "f.docx", parts);
    // load_styles also brings in the theme. A damaged theme must not make it throw, in contrast to
    // a damaged styles part; the result is the same as with no theme at all.
    const StylesMap st = load_styles(path);
    LoadedDocx doc = load(path);
    std::vector<ParagraphRecord> paras = paragraphs(doc.root());
    effective_text_props(paras, st);
    std::string got;
    // The separator is put before every field but the first, so an empty font stays visible as an
    // empty field: "|楷体||仿宋|隶书|" still has six.
    for (std::size_t i = 0; i < paras.size(); ++i) got += (i ? "|" : "") + paras[i].eff_font;
    EXPECT_EQ(got, c.want);
    // The profile reads a style's run properties through the same slot.
    EXPECT_EQ(prop(effective_style_rpr(std::string("En"), st), "eastAsia"), paras[2].eff_font);
    // With no run properties given, the style's own font name decides, whether or not there is a
    // theme.
    EXPECT_EQ(effective_east_asia_font({}, std::string("Named"), st), "仿宋");
  }
}

// The merged style properties hold only what is set: the defaults' theme reference is turned into
// a font name under eastAsia, and neither the eastAsiaTheme key nor a null hAnsi is left over.
TEST(Records, EffectiveStyleRunPropertiesResolveTheSlotAndKeepTheRest) {
  XmlDoc d = XmlDoc::parse(
      R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
      R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Times New Roman" w:eastAsiaTheme="minorEastAsia"/><w:sz w:val="21"/></w:rPr></w:rPrDefault>)"
      R"(<w:pPrDefault><w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/></w:pPr></w:pPrDefault></w:docDefaults>)"
      R"(<w:style w:type="paragraph" w:styleId="Normal"><w:name w:val="Normal"/><w:pPr><w:ind w:firstLineChars="200"/></w:pPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="H"><w:basedOn w:val="Normal"/><w:pPr><w:spacing w:beforeLines="50" w:before="60"/></w:pPr>)"
      R"(<w:rPr><w:b/><w:sz w:val="32"/></w:rPr></w:style></w:styles>)");
  StylesMap st = styles_from_root(d.root());
  // The map is built from the styles root alone, which has no theme, so the font is put in by
  // hand. Without it the minorEastAsia reference would have nothing to resolve to.
  st.theme.minor_east_asia = "宋体";
  EXPECT_EQ(effective_style_rpr(std::string("H"), st).dump(),
            R"({"sz":"32","bold":true,"ascii":"Times New Roman","eastAsia":"宋体"})");
  // H has a w:spacing without a line value, and that gap is filled from the document defaults and
  // does not block them. Before in points and beforeLines are kept side by side, and the
  // first-line indent comes from Normal.
  EXPECT_EQ(effective_style_ppr(std::string("H"), st).dump(),
            R"({"before":"60","beforeLines":"50","firstLineChars":"200","line":"240","after":"0","lineRule":"auto"})");
}
// The cells' own borders over the table's: a Table Grid whose cells switch the side lines
// off prints as three lines; cells can draw lines the table has not.
TEST(Records, TableBordersWithTheCellsOwn) {
  const std::string GRID = R"(<w:tblPr><w:tblBorders><w:top w:val="single"/><w:left w:val="single"/><w:bottom w:val="single"/><w:right w:val="single"/><w:insideH w:val="single"/><w:insideV w:val="single"/></w:tblBorders></w:tblPr>)";
  // An empty argument leaves out w:tcPr entirely, so that a cell which says nothing about borders
  // can be told from one that switches them off.
  const auto cell = [](const std::string& borders) {
    return "<w:tc>" + (borders.empty() ? "" : "<w:tcPr><w:tcBorders>" + borders + "</w:tcBorders></w:tcPr>") +
           "<w:p/></w:tc>";
  };
  // The two sides use "nil" and "none" on purpose: both words have to switch a line off.
  const std::string OFF = R"(<w:left w:val="nil"/><w:right w:val="none"/>)";
  // In "one row keeps its left line" the first cell switches off just its right side, so the
  // table's left line still shows at the outer edge, while the line between the cells is off from
  // both sides. In the box case start and end read as left and right: the outer sides come from
  // the first cell's start and the last cell's end, "single" and "double", and the sides where the
  // cells meet give insideV.
  const struct { const char* name; std::string tbl; const char* want; } CASES[] = {
      {"every cell switches its sides off", "<w:tbl>" + GRID + "<w:tr>" + cell(OFF) + cell(OFF) + "</w:tr><w:tr>" +
                                              cell(OFF) + cell(OFF) + "</w:tr></w:tbl>",
       R"({"top":"single","bottom":"single","insideH":"single"})"},
      {"one row keeps its left line", "<w:tbl>" + GRID + "<w:tr>" + cell(R"(<w:right w:val="nil"/>)") + cell(OFF) +
                                        "</w:tr></w:tbl>",
       R"({"top":"single","left":"single","bottom":"single","insideH":"single"})"},
      // A listing boxed in one column of a Table Grid whose cells switch the sides off: the
      // style's inside vertical line has no two cells to run between.
      {"one column draws no vertical line", "<w:tbl>" + GRID + "<w:tr>" + cell(OFF) + "</w:tr><w:tr>" + cell(OFF) +
                                              "</w:tr></w:tbl>",
       R"({"top":"single","bottom":"single","insideH":"single"})"},
      {"cells draw a box the table has not", "<w:tbl><w:tr>" + cell(R"(<w:start w:val="single"/><w:end w:val="single"/>)") +
                                                 cell(R"(<w:left w:val="single"/><w:end w:val="double"/>)") + "</w:tr></w:tbl>",
       R"({"left":"single","right":"double","insideV":"single"})"},
      {"cells saying nothing leave the table's", "<w:tbl>" + GRID + "<w:tr>" + cell("") + cell("") + "</w:tr></w:tbl>",
       R"({"top":"single","left":"single","bottom":"single","right":"single","insideH":"single","insideV":"single"})"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    XmlDoc d = body(c.tbl);
    // An empty style map keeps styles out of the result, which leaves the table's own borders and
    // those of its cells.
    EXPECT_EQ(table_borders(d.root().find(W_TBL), StylesMap{}).dump(), c.want);
  }
}

// The indent a level of Word's numbering sets lies over the style chain's and under the
// paragraph's own, each attribute on its own: a level that hangs by twips hides the
// style's first line in twips but not in characters; the numbering comes from the
// paragraph's w:numPr or its style's, numId 0 switches it off, a w:lvlOverride's level
// replaces the abstract one, and w:start reads as left. The records, effective_ppr and
// the tree's reading (EffectiveFormat) see the same.
TEST(Records, TheIndentOfANumberingLevelLiesBetweenStyleAndParagraph) {
  TempDir dir;
  // Builds a list paragraph in the style List with the given instance and level. The ind argument
  // is the paragraph's own indent and may be empty, which leaves the indent to the level and the
  // style.
  const auto numbered = [](const char* num_id, const char* ilvl, const std::string& ind) {
    return std::string(R"(<w:p><w:pPr><w:pStyle w:val="List"/><w:numPr><w:ilvl w:val=")") + ilvl + R"("/><w:numId w:val=")" +
           num_id + R"("/></w:numPr>)" + ind + R"(</w:pPr><w:r><w:t>条目</w:t></w:r></w:p>)";
  };
  testsupport::DocxParts parts;
  parts.document = testsupport::document_xml(
      numbered("1", "2", R"(<w:ind w:firstLineChars="0"/>)") + numbered("1", "2", "") +
      numbered("1", "0", R"(<w:ind w:left="200" w:hanging="100"/>)") + numbered("0", "2", "") +
      numbered("2", "1", "") + numbered("2", "0", "") +
      R"(<w:p><w:pPr><w:pStyle w:val="Numbered"/></w:pPr><w:r><w:t>样式编号</w:t></w:r></w:p>)" +
      R"(<w:p><w:r><w:t>无编号</w:t></w:r></w:p>)");
  // List sets its first line both in characters (200) and in twips (420), so a result shows which
  // of the two a numbering level hides. Numbered inherits these and brings the instance and level
  // itself, for a paragraph that has no w:numPr.
  parts.styles = std::string("<w:styles ") + testsupport::WORD_NS_DECLS + ">" +
                 R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
                 R"(<w:style w:type="paragraph" w:styleId="List"><w:name w:val="List Paragraph"/>)"
                 R"(<w:pPr><w:ind w:firstLineChars="200" w:firstLine="420"/></w:pPr></w:style>)"
                 R"(<w:style w:type="paragraph" w:styleId="Numbered"><w:name w:val="numbered"/><w:basedOn w:val="List"/>)"
                 R"(<w:pPr><w:numPr><w:ilvl w:val="1"/><w:numId w:val="1"/></w:numPr></w:pPr></w:style>)" +
                 "</w:styles>";
  // The three levels differ in how they set the indent: level 0 in twips with w:start, level 1 in
  // characters, level 2 in twips with left. Level 1 also has a firstLineChars, which its
  // hangingChars hides. Instance 2 replaces level 0 as a whole, so neither the 468 hanging nor the
  // 468 left of the abstract level may be seen through it.
  parts.extra["word/numbering.xml"] =
      R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
      R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:pPr><w:ind w:start="468" w:hanging="468"/></w:pPr></w:lvl>)"
      R"(<w:lvl w:ilvl="1"><w:pPr><w:ind w:leftChars="300" w:hangingChars="300" w:firstLineChars="100"/></w:pPr></w:lvl>)"
      R"(<w:lvl w:ilvl="2"><w:pPr><w:ind w:left="1080" w:hanging="1080"/></w:pPr></w:lvl></w:abstractNum>)"
      R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>)"
      R"(<w:num w:numId="2"><w:abstractNumId w:val="0"/><w:lvlOverride w:ilvl="0"><w:lvl w:ilvl="0"><w:pPr>)"
      R"(<w:ind w:left="720" w:firstLine="0"/></w:pPr></w:lvl></w:lvlOverride></w:num></w:numbering>)";
  const auto path = testsupport::write_docx(dir / "numbered.docx", parts);
  LoadedDocx doc = load(path);
  // The numbering levels travel in this map: effective_ppr and EffectiveFormat get no other
  // argument that could bring them.
  const StylesMap styles = load_styles(path);
  std::vector<ParagraphRecord> paras = paragraphs(doc.root());
  effective_text_props(paras, styles);
  // Characters and twips are settled apart. In the second entry the level's hanging 1080 hides the
  // style's firstLine 420 but leaves firstLineChars 200; in the fifth the level's hangingChars 300
  // hides firstLineChars and leaves firstLine 420. The seventh equals the fifth because the style
  // Numbered leads to the same abstract level. The fourth, with numId 0, shows the style's indent
  // alone.
  const char* const WANT[] = {
      // Its own zero characters over the level's hanging indent: the list's own layout.
      R"({"firstLineChars":"0","hanging":"1080","left":"1080"})",
      // The style's two characters still show through a level set in twips.
      R"({"hanging":"1080","left":"1080","firstLineChars":"200"})",
      // Its own hanging indent over the level's and the style's.
      R"({"hanging":"100","left":"200","firstLineChars":"200"})",
      R"({"firstLineChars":"200","firstLine":"420"})",
      // A level the instance does not override is the abstract one's.
      R"({"hangingChars":"300","leftChars":"300","firstLine":"420"})",
      R"({"left":"720","firstLine":"0","firstLineChars":"200"})",
      R"({"hangingChars":"300","leftChars":"300","firstLine":"420"})",
      "{}",
  };
  ASSERT_EQ(paras.size(), std::size(WANT));
  for (std::size_t i = 0; i < paras.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(paras[i].eff_ppr.dump(), WANT[i]);
    EXPECT_EQ(paras[i].eff_ppr, effective_ppr(paras[i], styles));
    // EffectiveFormat starts from the element in the tree and not from the record, so it is a
    // separate way to the same values and has to agree in content with what the record holds.
    EXPECT_EQ(EffectiveFormat(paras[i].el, styles).ppr(), paras[i].eff_ppr);
  }
}
