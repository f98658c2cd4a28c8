// Tests of the output-document fingerprint: one document that holds the cases of every
// key, the first section's margins, and the error form for files that do not open.
#include <gtest/gtest.h>

#include "app/cli/cli.h"
#include "app/docmodel/templates.h"
#include "core/common/fileio.h"
#include "docx_fixture.h"

namespace {

using testsupport::DocxParts;
using testsupport::TempDir;

// Ids and names disagree on purpose: id "1" is named "heading 1", while id "Heading1" is named
// "Title X". "normal" differs from the default style's name only in case, "Nameless" has no name,
// and "Emph" is a character style that a paragraph will refer to.
const char* const STYLES = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/></w:style>
<w:style w:type="paragraph" w:styleId="1"><w:name w:val="heading 1"/></w:style>
<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="Title X"/></w:style>
<w:style w:type="paragraph" w:styleId="H2"><w:name w:val="Heading 2"/></w:style>
<w:style w:type="paragraph" w:styleId="Bare"><w:name w:val="Heading"/></w:style>
<w:style w:type="paragraph" w:styleId="LP"><w:name w:val="List Paragraph"/></w:style>
<w:style w:type="paragraph" w:styleId="low"><w:name w:val="normal"/></w:style>
<w:style w:type="paragraph" w:styleId="Nameless"/>
<w:style w:type="character" w:styleId="Emph"><w:name w:val="Emphasis"/></w:style>
</w:styles>)";

// Wraps ready-made run markup in a paragraph. `w:pStyle` goes before the other properties, as the
// schema orders them, and `w:pPr` is left out altogether when there is nothing to put in it.
// Nothing is escaped, so arguments must already be valid XML.
std::string para(const std::string& style, const std::string& ppr_extra, const std::string& runs) {
  std::string ppr = (style.empty() ? "" : R"(<w:pStyle w:val=")" + style + R"("/>)") + ppr_extra;
  return "<w:p>" + (ppr.empty() ? "" : "<w:pPr>" + ppr + "</w:pPr>") + runs + "</w:p>";
}
// `xml:space="preserve"` keeps leading and trailing blanks, which the paragraph made of whitespace
// alone depends on. The text is inserted unescaped.
std::string run(const std::string& text, const std::string& rpr = "") {
  return "<w:r>" + (rpr.empty() ? "" : "<w:rPr>" + rpr + "</w:rPr>") + "<w:t xml:space=\"preserve\">" + text +
         "</w:t></w:r>";
}
const std::string LONG = "这是一个足够长的正文段落用于首行缩进的取样检查";  // 24 code points
// Exactly 20 characters, to sit on the length limit for indent samples: this text is not sampled,
// and the same text with one more character is.
const std::string CJK20 = "一二三四五六七八九十一二三四五六七八九十";

// Builds the body whose paragraphs and tables each add, or must fail to add, one entry to the
// expected facts. Order matters, because the indents and table styles are expected in document
// order.
std::string facts_body() {
  std::string b;
  // This run has a font and size but no text, so neither "Ghost" nor 49.5 pt may appear in the
  // facts.
  b += para("", "", R"(<w:r><w:rPr><w:rFonts w:ascii="Ghost"/><w:sz w:val="99"/></w:rPr></w:r>)");
  b += para("", "", run("\xE3\x80\x80 \t"));
  // From the heading "第一章" on, 17 paragraphs have text. The expected count of 18 therefore takes
  // in just one of two special cases: this lone hyphen element and the tracked insertion after it.
  b += para("", "", "<w:r><w:noBreakHyphen/></w:r>");
  b += para("", "", "<w:ins w:id=\"1\" w:author=\"a\">" + run("只在修订里") + "</w:ins>");
  b += para("1", "", run("第一章", R"(<w:rFonts w:ascii="Times New Roman"/><w:sz w:val="32"/>)"));
  b += para("Heading1", "", run("标题"));
  b += para("H2", "", run("1.1 小节"));
  b += para("Bare", "", run("Bare"));
  b += para("LP", "", run("列表"));
  // Long enough to be sampled, but its style is "normal" and not "Normal". Were it sampled, the
  // indent list would begin with null instead of 0.33.
  b += para("low", "", run(LONG));
  b += para("Nameless", "", run("无名"));
  // 480 twips / 1440 = 0.33 in, and 21 half-points = 10.5 pt. The east Asian font and the font
  // inside the hyperlink are both absent from the expected list.
  b += para("", R"(<w:ind w:firstLine="480"/>)",
            run(LONG, R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="21"/>)") +
                R"(<w:hyperlink r:id="rId9"><w:r><w:rPr><w:rFonts w:ascii="Hyper"/></w:rPr><w:t>链接</w:t></w:r></w:hyperlink>)");
  // A hanging indent wins over `firstLine` and counts as negative: -420 / 1440 = -0.29 in.
  b += para("", R"(<w:ind w:hanging="420" w:firstLine="480"/>)", run(LONG));
  b += para("", R"(<w:ind w:firstLine="480"/>)", run(CJK20));
  // Sampled at 21 characters, but an indent given in characters has no length in inches, so it
  // yields null.
  b += para("", R"(<w:ind w:firstLineChars="200"/>)", run(CJK20 + "一"));
  // A paragraph pointing at a character style is still sampled like one in the default style, with
  // null for its missing indent. The zero size of the second run is not listed.
  b += para("Emph", "",
            run(LONG, R"(<w:rFonts w:ascii="宋体"/><w:sz w:val="24"/>)") + run("。", R"(<w:sz w:val="0"/>)"));
  // An unreadable number gives null for this paragraph and does not fail the document.
  b += para("", R"(<w:ind w:firstLine="abc"/>)", run(LONG));
  // The list stops at eight samples. Five come before these, so the three 720s (0.5 in) fill it
  // and 1440, which would be 1.0, is left out.
  for (const char* twips : {"720", "720", "720", "1440"}) b += para("", std::string(R"(<w:ind w:firstLine=")") + twips + "\"/>", run(LONG));
  // Only tables directly in the body are listed. The outer table here has no style and gives null;
  // the nested "Inner" is skipped, as is "InSdt" below. A `w:tblStyle` without a value also gives
  // null.
  b += "<w:tbl><w:tr><w:tc><w:tbl><w:tblPr><w:tblStyle w:val=\"Inner\"/></w:tblPr></w:tbl><w:p/></w:tc></w:tr></w:tbl>";
  b += "<w:tbl><w:tblPr><w:jc w:val=\"center\"/></w:tblPr></w:tbl>";
  b += "<w:tbl><w:tblPr><w:tblStyle/></w:tblPr></w:tbl>";
  b += "<w:sdt><w:sdtContent><w:tbl><w:tblPr><w:tblStyle w:val=\"InSdt\"/></w:tblPr></w:tbl></w:sdtContent></w:sdt>";
  b += "<w:tbl><w:tblPr><w:tblStyle w:val=\"ThreeLine\"/></w:tblPr></w:tbl>";
  b += R"(<w:sectPr><w:pgMar w:top="1440" w:bottom="1701" w:left="1800" w:right="1800"/></w:sectPr>)";
  return b;
}

TEST(DocFacts, EveryKeyFromOneDocument) {
  TempDir dir;
  DocxParts parts;
  parts.document = testsupport::document_xml(facts_body());
  parts.styles = STYLES;
  // Comment data is detected from this part; the margin cases, which do not add it, expect false.
  parts.extra["word/commentsExtended.xml"] = "<x/>";
  const auto path = testsupport::write_docx(dir / "facts.docx", parts);
  const Json want = Json::parse(R"({
    "paragraphs_nonempty": 18,
    "heading_style_count": 3,
    "custom_style_count": 3,
    "fonts": ["Times New Roman", "宋体"],
    "sizes_pt": [10.5, 12.0, 16.0],
    "body_first_line_indents_in": [0.33, -0.29, null, null, null, 0.5, 0.5, 0.5],
    "table_styles": [null, null, null, "ThreeLine"],
    "margins_cm": {"top": 2.54, "bottom": 3.0, "left": 3.17, "right": 3.17},
    "has_comments_part": true
  })");
  const Json got = cli::_doc_facts(path.string());
  EXPECT_EQ(got, want) << got.dump(2);
  // Comparing Json values need not tell 12 from 12.0, so the printed text is checked as well. It
  // also shows the sizes sorted, since the document meets 16 pt first.
  EXPECT_NE(js::dump(got).find("\"sizes_pt\": [\n    10.5,\n    12.0,"), std::string::npos) << "whole sizes keep .0";
}

TEST(DocFacts, MarginsOfTheFirstSectionOnly) {
  // A `w:sectPr` inside a paragraph closes an earlier section, so it comes before the one at the
  // end of the body. Margins are all or nothing: one missing or malformed value gives `{}`, with
  // no fallback to the next section. In the rounding case 3960 twips is 6.985 cm and becomes 6.99,
  // while 1800 twips is 3.175 cm and becomes 3.17, so no fixed rule for decimal ties gives both.
  const struct { const char* name; const char* body; const char* want; } CASES[] = {
      {"first section in a paragraph wins",
       R"(<w:p><w:pPr><w:sectPr><w:pgMar w:top="567" w:bottom="567" w:left="567" w:right="567"/></w:sectPr></w:pPr></w:p>
          <w:sectPr><w:pgMar w:top="1440" w:bottom="1440" w:left="1440" w:right="1440"/></w:sectPr>)",
       R"({"top":1.0,"bottom":1.0,"left":1.0,"right":1.0})"},
      {"first section lacks left",
       R"(<w:p><w:pPr><w:sectPr><w:pgMar w:top="567" w:bottom="567" w:right="567"/></w:sectPr></w:pPr></w:p>
          <w:sectPr><w:pgMar w:top="1440" w:bottom="1440" w:left="1440" w:right="1440"/></w:sectPr>)",
       "{}"},
      {"malformed number", R"(<w:sectPr><w:pgMar w:top="x" w:bottom="1" w:left="1" w:right="1"/></w:sectPr>)", "{}"},
      {"rounded from the exact value",
       R"(<w:sectPr><w:pgMar w:top="3960" w:bottom="1701" w:left="1800" w:right="2268"/></w:sectPr>)",
       R"({"top":6.99,"bottom":3.0,"left":3.17,"right":4.0})"},
      {"no section", "<w:p/>", "{}"},
      {"section without pgMar", "<w:sectPr/>", "{}"},
  };
  TempDir dir;
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const auto path = testsupport::docx_with_body(dir / "m.docx", c.body, R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)");
    const Json got = cli::_doc_facts(path.string());
    EXPECT_EQ(got["margins_cm"], Json::parse(c.want));
    EXPECT_EQ(got["has_comments_part"], false);
  }
}

TEST(DocFacts, FilesThatDoNotOpenGiveTheErrorForm) {
  TempDir dir;
  fileio::write_file_atomic(dir / "text.docx", "just text");
  // A readable package whose main part is typed as a template, so it is the content type that gets
  // it rejected and not the ZIP container.
  DocxParts tpl;
  tpl.document = testsupport::document_xml("<w:p/>");
  tpl.extra["[Content_Types].xml"] =
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml"/></Types>)";
  testsupport::write_docx(dir / "t.dotx", tpl);
  for (const char* name : {"text.docx", "missing.docx", "t.dotx"}) {
    SCOPED_TRACE(name);
    const Json got = cli::_doc_facts((dir / name).string());
    // The error replaces the facts entirely; no other key may stand beside it.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got["error"].get<std::string>().rfind("cannot open docx: ", 0), 0u) << got;
  }
  // Listing names needs only a readable ZIP: plain text gives an empty list, while the template
  // that `_doc_facts` rejects still lists its entries.
  EXPECT_TRUE(cli::_zip_names((dir / "text.docx").string()).empty());
  EXPECT_EQ(cli::_zip_names((dir / "t.dotx").string()).front(), "[Content_Types].xml");
}

// Content types for the main part, as Word, WPS and zip tools write them: an Override, or
// only the Default of the "xml" extension (with any letter case in the names).
TEST(DocFacts, MainPartTypedByOverrideOrByDefault) {
  const std::string MAIN = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
  const std::string TYPES = R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)";
  const std::string RELS_DEFAULT =
      R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)";
  // An Override for the part decides even when the Default would have allowed the file, and
  // extensions are compared without regard to case. With no rule for the part the document does
  // not open.
  const struct { const char* name; std::string types; bool opens; } CASES[] = {
      {"Default for xml", TYPES + RELS_DEFAULT + R"(<Default Extension="xml" ContentType=")" + MAIN + R"("/></Types>)",
       true},
      {"Default in capitals", TYPES + RELS_DEFAULT + R"(<Default Extension="XML" ContentType=")" + MAIN + R"("/></Types>)",
       true},
      {"Override wins over Default",
       TYPES + R"(<Default Extension="xml" ContentType=")" + MAIN +
           R"("/><Override PartName="/word/document.xml" ContentType="application/xml"/></Types>)",
       false},
      {"Default of another type", TYPES + R"(<Default Extension="xml" ContentType="application/xml"/></Types>)", false},
      {"no rule", TYPES + "</Types>", false},
  };
  TempDir dir;
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    DocxParts parts;
    parts.document = testsupport::document_xml("<w:p><w:r><w:t>正文</w:t></w:r></w:p>");
    parts.styles = STYLES;
    parts.extra["[Content_Types].xml"] = c.types;
    const auto path = testsupport::write_docx(dir / "d.docx", parts);
    const Json got = cli::_doc_facts(path.string());
    EXPECT_EQ(got.contains("error"), !c.opens) << got;
    if (c.opens) {
      EXPECT_EQ(got["paragraphs_nonempty"], 1);
    }
  }
}

TEST(DocFacts, PackageWithoutStylesResolvesAgainstTheDefaultStylesTemplate) {
  TempDir dir;
  const auto path = testsupport::docx_with_body(dir / "nostyles.docx",
                                                "<w:p><w:pPr><w:pStyle w:val=\"Heading2\"/></w:pPr><w:r><w:t>节</w:t></w:r></w:p>"
                                                "<w:p><w:r><w:t>正文</w:t></w:r></w:p>");
  // Held by reference: `_doc_facts` sees the readers set here although it is not passed them, so a
  // change outlasts the statement that makes it.
  docmodel::PartClasses& classes = docmodel::part_classes();
  // A default styles source that cannot be parsed must break the run. This proves that a package
  // without a styles part really goes to the template.
  classes.set_reader("StylesPart", [] { return std::string("not xml"); });
  EXPECT_TRUE(cli::_doc_facts(path.string()).contains("error"));
  const auto tpl_dir = testsupport::source_dir() / "src" / "app" / "docmodel" / "templates";
  // Puts a working reader back, both for the checks below and for tests that run later in the same
  // process.
  classes.set_reader("StylesPart", docmodel::caching_file_reader(tpl_dir, "default-styles.xml"));
  const Json got = cli::_doc_facts(path.string());
  EXPECT_EQ(got["paragraphs_nonempty"], 2);
  // "Heading2" is defined only in the default template here, so counting it as a heading shows
  // that the style was resolved there.
  EXPECT_EQ(got["heading_style_count"], 1);
  EXPECT_EQ(got["custom_style_count"], 0);
}

}  // namespace
