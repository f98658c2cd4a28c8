// Tests of the document layer's own parts: a blank document's header made from the
// default header template, and the layer's reading of a paragraph's text.
#include <gtest/gtest.h>

#include "app/docmodel/document.h"
#include "app/docmodel/templates.h"
#include "core/docxutils/names.h"

namespace {

TEST(BlankDocument, HeaderComesFromTheDefaultHeaderTemplate) {
  docmodel::PartClasses& classes = docmodel::part_classes();
  classes.set_reader("HeaderPart", [] {
    return std::string(R"(<w:hdr xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:p/><w:p/></w:hdr>)");
  });
  docmodel::Document doc = docmodel::Document::blank();
  EXPECT_EQ(doc.first_section_header_paragraphs().size(), 2u);
  EXPECT_EQ(doc.sections().size(), 1u);
  classes.set_reader("HeaderPart", [] () -> std::string { throw docmodel::TemplateError("unreadable"); });
  docmodel::Document other = docmodel::Document::blank();
  EXPECT_THROW(other.first_section_header_paragraphs(), docmodel::TemplateError);
}

TEST(ParagraphText, DirectRunsAndHyperlinksOnly) {
  const struct { const char* name; const char* inner; const char* want; } CASES[] = {
      {"tabs, breaks and hyphens",
       "<w:r><w:t>a</w:t><w:tab/><w:ptab/><w:br/><w:br w:type=\"page\"/><w:cr/><w:noBreakHyphen/></w:r>",
       "a\t\t\n\n-"},
      {"hyperlink runs count", "<w:hyperlink><w:r><w:t>链</w:t></w:r></w:hyperlink>", "链"},
      {"tracked insertion, field and smart tag do not",
       "<w:ins><w:r><w:t>x</w:t></w:r></w:ins><w:fldSimple><w:r><w:t>y</w:t></w:r></w:fldSimple>"
       "<w:smartTag><w:r><w:t>z</w:t></w:r></w:smartTag>",
       ""},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto doc = docx::XmlDoc::parse(std::string(R"(<w:p xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)") +
                                   c.inner + "</w:p>");
    EXPECT_EQ(docmodel::paragraph_text(doc.root()), c.want);
  }
}

}  // namespace
