// The profile reads a template as its reader does: the default paragraph style is the
// body whatever its id, table cells never vote for a heading style, and table-of-contents
// styles name no heading level.
#include <gtest/gtest.h>

#include "core/format_profile/format_profile.h"
#include "fixtures.h"

namespace {

// Runs whole packages through format_profile::extract and checks which style ends up as the body
// and which ones as headings. profile_of wraps the body and styles into a package in a scratch
// directory and returns the extracted profile; the tests supply decoys that a naive reading would
// fall for.
Json profile_of(const std::string& body, const std::string& styles_inner) {
  testsupport::TempDir dir;
  testsupport::DocxParts parts;
  parts.document = testsupport::document_xml(body);
  parts.styles = fpt::styles_part(styles_inner);
  return format_profile::extract(testsupport::write_docx(dir / "t.docx", parts));
}

// One table row with a cell for each text, every cell holding its own paragraph in the given
// style.
std::string cell_row(const std::vector<std::string>& texts, const std::string& style) {
  std::string row = "<w:tbl><w:tr>";
  for (const std::string& t : texts) row += "<w:tc>" + fpt::para(t, style) + "</w:tc>";
  return row + "</w:tr></w:tbl>";
}

const std::string HEADINGS = fpt::style("Heading1", "heading 1", R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="32"/>)") +
                             fpt::style("Heading2", "heading 2", R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="28"/>)");

}  // namespace

TEST(ProfileReaderView, DefaultParagraphStyleIsTheBodyWhateverItsId) {
  const std::string styles =
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/><w:rPr><w:rFonts w:eastAsia="宋体"/><w:sz w:val="24"/></w:rPr></w:style>)" +
      fpt::style("BodyText", "Body Text", R"(<w:sz w:val="21"/>)") + HEADINGS;
  // The first two paragraphs name no style and so resolve to the default one, id a; BodyText is
  // the decoy.
  const Json p = profile_of(fpt::para("正文一") + fpt::para("正文二") + fpt::para("说明", "BodyText"), styles);
  EXPECT_EQ(p["body"]["styleId"], "a");
  // Here the size is the string from the XML; under levels it is a number.
  EXPECT_EQ(p["body"]["size"], "24");
  EXPECT_EQ(p["levels"]["body"].value("sz", Json()), 24);
}

TEST(ProfileReaderView, TableCellsAndContentsStylesNeverMakeHeadings) {
  const std::string styles = HEADINGS + fpt::style("a9", "表格文字") + fpt::style("a7", "TOC 标题1");
  // The five cells read like two-part section numbers, so counting them would give level 2 to a9
  // by 5 votes to 1.
  const std::string body = fpt::para("第一章 绪论", "Heading1") + fpt::para("1.1 背景", "Heading2") +
                           cell_row({"0.5", "2.52", "1.5"}, "a9") + cell_row({"3.5", "4.25"}, "a9");
  const Json p = profile_of(body, styles);
  EXPECT_EQ(p["headingStyles"]["2"]["styleId"], "Heading2") << p["headingStyles"].dump();
  EXPECT_EQ(p["headings"]["1"]["styleId"], "Heading1") << p["headings"].dump();
  EXPECT_EQ(p["headings"]["2"]["styleId"], "Heading2");
}
