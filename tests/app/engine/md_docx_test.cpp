// Tests of the Markdown-to-Word writer: how each line class becomes a paragraph, the
// five fixed parts, and that the written package opens (here and in LibreOffice) with its
// headings read as headings.
#include <gtest/gtest.h>

#include "app/engine/engine.h"
#include "core/common/fileio.h"
#include "core/doc/package/package.h"
#include "docx_fixture.h"
#include "office.h"

namespace {

// Returns only the paragraphs of word/document.xml, which is the part at index 2. The 8 is the
// length of "<w:body>", and the cut ends before the section properties, so empty Markdown gives an
// empty string.
std::string body_of(std::string_view md) {
  const std::string doc = engine::md_package_parts(md).at(2).second;
  const auto start = doc.find("<w:body>") + 8;
  return doc.substr(start, doc.find("<w:sectPr>") - start);
}

// Expected XML of a paragraph without a style. The text is inserted as it is, so callers pass it
// already escaped, as the "escaping" case does.
std::string plain(const std::string& text) { return "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>"; }
std::string styled(const std::string& style, const std::string& text) {
  return "<w:p><w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr><w:r><w:t xml:space=\"preserve\">" + text +
         "</w:t></w:r></w:p>";
}

// Compares the whole body, so an extra, missing or reordered paragraph fails too. For example "-
// 项目\n  * **粗** `码`" must give two unstyled paragraphs, each starting with a bullet, with the bold
// and code marks gone.
TEST(MdToDocx, LineClasses) {
  // Blank lines give no paragraph, but a line made only of marks still gives one with empty text.
  // In the last case the literal is split after \x01 because a following b would otherwise be read
  // as another hex digit of the escape.
  const struct { const char* name; const char* md; std::string want; } CASES[] = {
      {"empty text", "", ""},
      {"blank lines only", "\n  \n\u3000\n", ""},
      {"heading 1", "# 标题", styled("Heading1", "标题")},
      {"indented heading 2", "   ## 小节", styled("Heading2", "小节")},
      {"heading 3 keeps a second space", "###  x", styled("Heading3", " x")},
      {"no space after hash", "#标题", plain("#标题")},
      {"four hashes", "#### x", plain("#### x")},
      {"hashes alone", "###", plain("###")},
      {"list lines", "- 项目\n  * **粗** `码`", plain("• 项目") + plain("• 粗 码")},
      {"hyphen without space", "-x", plain("-x")},
      {"bold at line start is no list", "**重点** 内容", plain("重点 内容")},
      {"only bold marks", "**", plain("")},
      {"list item of only marks", "- **", plain("• ")},
      {"counts line", "- 正文段落：**74** ｜ 可选表格：**2**", plain("• 正文段落：74 ｜ 可选表格：2")},
      {"other markdown stays", "| a | b |\n---\n1. x\n*e* _u_ [l](u)",
       plain("| a | b |") + plain("---") + plain("1. x") + plain("*e* _u_ [l](u)")},
      {"escaping", "<a> & \"q\" 'x' &lt;", plain("&lt;a&gt; &amp; &quot;q&quot; 'x' &amp;lt;")},
      {"line boundaries", "a\r\nb\rc\u2028d", plain("a") + plain("b") + plain("c") + plain("d")},
      {"ideographic spaces stripped", "\u3000甲 乙\u3000", plain("甲 乙")},
      {"characters XML forbids are dropped", "a\x01" "b\x1b", plain("ab")},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(body_of(c.md), c.want);
  }
}

// The order matters as well as the names: the tests here address parts by index, 2 for the
// document, 3 for its relationships and 4 for the styles.
const std::vector<std::string> PART_NAMES = {"[Content_Types].xml", "_rels/.rels", "word/document.xml",
                                             "word/_rels/document.xml.rels", "word/styles.xml"};

TEST(MdToDocx, FiveFixedPartsInOrder) {
  const auto parts = engine::md_package_parts("# t");
  ASSERT_EQ(parts.size(), PART_NAMES.size());
  for (std::size_t i = 0; i < PART_NAMES.size(); ++i) {
    SCOPED_TRACE(PART_NAMES[i]);
    EXPECT_EQ(parts[i].first, PART_NAMES[i]);
    // A find at position 0 means "starts with". The final "<" requires markup directly after the
    // declaration's line break.
    EXPECT_EQ(parts[i].second.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<", 0), 0u);
  }
  // The section properties must be the last child of the body. Sizes are in twentieths of a point,
  // so the page is A4 and a margin of 1440 is 72 points, or one inch.
  EXPECT_NE(parts[2].second.find("<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" "
                                 "w:bottom=\"1440\" w:left=\"1440\" w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/>"
                                 "</w:sectPr></w:body></w:document>"),
            std::string::npos);
  // Normal is the default paragraph style, so it governs the paragraphs written without a style
  // reference. Font size counts half points: 21 is 10.5 pt.
  EXPECT_NE(parts[4].second.find("<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
                                 "w:val=\"Normal\"/><w:rPr><w:rFonts w:ascii=\"Calibri\" w:eastAsia=\"宋体\"/><w:sz "
                                 "w:val=\"21\"/></w:rPr></w:style>"),
            std::string::npos);
}

TEST(MdToDocx, WrittenPackageReopensAndReplacesAnEarlierOne) {
  testsupport::TempDir dir;
  const std::string out = (dir / "报告.docx").string();
  // The same path is written twice with different text, so the checks below also prove that
  // nothing of the first report survives.
  engine::md_to_docx("# 一\n- 二", out);
  engine::md_to_docx("# 报告\n- 正文段落：**3**\n<&>", out);
  docx::Package pkg = docx::Package::open(out);
  std::vector<std::string> names;
  for (const auto& e : pkg.entries()) {
    names.push_back(e.name);
    // Method 8 is Deflate in the ZIP format; a stored entry would have 0.
    EXPECT_EQ(e.method, 8) << e.name;
  }
  EXPECT_EQ(names, PART_NAMES);
  // What is read back after decompression must equal the part as it was built in memory, including
  // the escaped "<&>".
  EXPECT_EQ(*pkg.read("word/document.xml"), engine::md_package_parts("# 报告\n- 正文段落：**3**\n<&>")[2].second);
  EXPECT_NO_THROW(docx::load(out));
  // The report is the only entry in the directory, even after replacing an existing file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
}

TEST(MdToDocx, StylesAreRelatedFromTheDocumentPart) {
  const auto parts = engine::md_package_parts("# t");
  // Relationships are resolved from the part that owns them. The styles must hang off
  // word/document.xml, where the target styles.xml means word/styles.xml; a link from the package
  // root would not attach them to the document.
  EXPECT_EQ(parts[1].second.find("relationships/styles"), std::string::npos) << "not from the package root";
  EXPECT_NE(parts[3].second.find("Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                                 "Target=\"styles.xml\""),
            std::string::npos)
      << parts[3].second;
}

TEST(MdToDocx, LibreOfficeReadsTheHeadingsAsHeadings) {
  testsupport::TempDir dir, out;
  const std::filesystem::path report = dir / "报告.docx";
  engine::md_to_docx("# 论文格式校验报告\n正文一行\n## 高危问题\n- 一项\n### 第三级\n", report.string());
  // The output is flat ODF, a single XML file, so the result can be searched as plain text without
  // unpacking.
  if (!testsupport::libreoffice_convert({report}, "fodt", out.path())) GTEST_SKIP() << "LibreOffice is not installed";
  const std::string fodt = fileio::read_file(out / "报告.fodt");
  const struct { const char* text; const char* level; } HEADINGS[] = {
      {"论文格式校验报告", "1"}, {"高危问题", "2"}, {"第三级", "3"}};
  for (const auto& h : HEADINGS) {
    SCOPED_TRACE(h.text);
    // Finds the heading text, then steps back to the nearest opening tag of the text namespace and
    // cuts out that tag without its ">". Closing tags start with "</text:" and so cannot match
    // "<text:".
    const std::size_t at = fodt.find(h.text);
    ASSERT_NE(at, std::string::npos);
    const std::size_t open = fodt.rfind("<text:", at);
    ASSERT_NE(open, std::string::npos);
    const std::string tag = fodt.substr(open, fodt.find('>', open) - open);
    // The space after "h" makes the element name exact. A heading that was merely styled would
    // show up as a text:p and fail here.
    EXPECT_EQ(tag.rfind("<text:h ", 0), 0u) << tag;
    EXPECT_NE(tag.find("text:outline-level=\"" + std::string(h.level) + "\""), std::string::npos) << tag;
  }
  const std::size_t body = fodt.find("正文一行");
  ASSERT_NE(body, std::string::npos);
  // The 8 is the length of "<text:p ", so this compares exactly the start of the tag enclosing the
  // plain line.
  EXPECT_EQ(fodt.compare(fodt.rfind("<text:", body), 8, "<text:p "), 0) << "plain lines stay body text";
}

TEST(MdToDocx, UnwritablePathThrowsAndWritesNothing) {
  testsupport::TempDir dir;
  // The parent directory does not exist; the writer must report that and not create it, as the
  // entry count at the end confirms.
  EXPECT_THROW(engine::md_to_docx("x", (dir / "missing" / "r.docx").string()), fileio::FileError);
  std::filesystem::create_directory(dir / "adir");
  try {
    engine::md_to_docx("x", (dir / "adir").string());
    ADD_FAILURE() << "a directory is no report file";
  } catch (const fileio::FileError& e) {
    // The reason is kept apart from the full message, which is put together as "cannot write", the
    // path and the reason.
    EXPECT_EQ(e.reason, "Is a directory");
    EXPECT_EQ(std::string(e.what()), "cannot write " + (dir / "adir").string() + ": Is a directory");
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir / "adir"));
  // The existing directory is the only entry left after both failed writes.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
}

}  // namespace
