// word_numbers_test.cpp: the numbers Word's own list numbering shows before paragraphs.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/doc/records/records.h"
#include "core/doc/xml/xml.h"
#include "core/ref_reformat/ref_reformat.h"
#include "docx_fixture.h"

namespace rr = ref_reformat;

namespace {

// Every XML literal below that is parsed as a part of its own needs this declaration, or its w:
// prefix would be unbound. It has to stand above NUMBERING and STYLES, which are built from it
// while the file's globals are set up in order of definition.
const std::string W = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

// Lists: 1 decimal from 1 (two levels), 2 the same list restarted at 5, 3 a bullet,
// 4 a level without a start.
const std::string NUMBERING =
    "<w:numbering " + W + ">"
    R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/></w:lvl>)"
    R"(<w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="lowerLetter"/></w:lvl></w:abstractNum>)"
    R"(<w:abstractNum w:abstractNumId="1"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="bullet"/></w:lvl></w:abstractNum>)"
    R"(<w:abstractNum w:abstractNumId="2"><w:lvl w:ilvl="0"><w:numFmt w:val="decimal"/></w:lvl></w:abstractNum>)"
    R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>)"
    R"(<w:num w:numId="2"><w:abstractNumId w:val="0"/><w:lvlOverride w:ilvl="0"><w:startOverride w:val="5"/></w:lvlOverride></w:num>)"
    R"(<w:num w:numId="3"><w:abstractNumId w:val="1"/></w:num>)"
    R"(<w:num w:numId="4"><w:abstractNumId w:val="2"/></w:num>)"
    "</w:numbering>";

// A style "Ref" numbered by list 1, and "RefChild" based on it.
const std::string STYLES =
    "<w:styles " + W + ">"
    R"(<w:style w:type="paragraph" w:styleId="Ref"><w:name w:val="Ref"/><w:pPr><w:numPr><w:numId w:val="1"/></w:numPr></w:pPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="RefChild"><w:name w:val="RefChild"/><w:basedOn w:val="Ref"/></w:style>)"
    "</w:styles>";

// The list is named on the paragraph itself, without a style.
std::string N(int num_id, int ilvl = 0) {
  return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"" + std::to_string(ilvl) + "\"/><w:numId w:val=\"" +
         std::to_string(num_id) + "\"/></w:numPr></w:pPr><w:r><w:t>x</w:t></w:r></w:p>";
}
// The paragraph carries no numPr, so a number can reach it only through the style and what that
// style is based on.
std::string S(const std::string& style) {
  return "<w:p><w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr><w:r><w:t>x</w:t></w:r></w:p>";
}
const std::string PLAIN = "<w:p><w:r><w:t>x</w:t></w:r></w:p>";

using Nums = std::vector<std::optional<long long>>;
// Stands for a paragraph that shows no number, so that plain integers and gaps can be mixed in one
// expected list.
const std::optional<long long> NO;

// Gives one value per paragraph of the body, in order. With with_numbering false an empty element
// takes the place of the numbering root, as for a document that has no numbering part.
Nums numbers_of(const std::string& body, bool with_numbering = true) {
  docx::XmlDoc doc = docx::XmlDoc::parse(testsupport::document_xml(body));
  docx::XmlDoc styles = docx::XmlDoc::parse(STYLES);
  docx::XmlDoc numbering = docx::XmlDoc::parse(NUMBERING);
  return rr::word_list_numbers(docx::paragraphs(doc.root()), docx::styles_from_root(styles.root()),
                               with_numbering ? numbering.root() : docx::Element());
}

}  // namespace

// Lists 1 and 2 share abstractNum 0 and therefore one count: list 1 shows 1, list 2 restarts it at
// 5, and the next paragraph of list 1 shows 6, not 2. Level 1 is formatted as letters but is
// expected as its count, 1 and 2 rather than a and b.
TEST(WordListNumbers, CountsAsWordShowsThem) {
  const struct {
    const char* name;
    std::string body;
    Nums want;
  } CASES[] = {
      {"counted in document order, unnumbered paragraphs between", N(1) + PLAIN + N(1) + N(1), {1, NO, 2, 3}},
      {"a start override", N(2) + N(2), {5, 6}},
      {"an instance's start override starts the list again, and the list goes on from it", N(1) + N(2) + N(1),
       {1, 5, 6}},
      {"a deeper level starts again after a shallower one", N(1) + N(1, 1) + N(1, 1) + N(1) + N(1, 1), {1, 1, 2, 2, 1}},
      {"a bullet, numId 0 and an undefined list show no number",
       N(3) + "<w:p><w:pPr><w:numPr><w:numId w:val=\"0\"/></w:numPr></w:pPr></w:p>" + N(9), {NO, NO, NO}},
      {"a level without a start begins at 0", N(4) + N(4), {0, 1}},
      {"numbered by the style and its basedOn chain", S("Ref") + S("RefChild") + S("Other"), {1, 2, NO}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(numbers_of(c.body), c.want);
  }
  // Without the numbering part list 1 cannot be looked up, so paragraphs that name it get no
  // number.
  EXPECT_EQ(numbers_of(N(1) + N(1), false), (Nums{NO, NO}));
}
