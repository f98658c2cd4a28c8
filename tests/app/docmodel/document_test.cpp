// Tests of the document layer's own parts: a blank document's header made from the
// default header template, the layer's reading of a paragraph's text, and the style it
// resolves for a paragraph.
#include <gtest/gtest.h>

#include "app/docmodel/document.h"
#include "app/docmodel/templates.h"
#include "core/doc/package/package.h"
#include "core/doc/xml/names.h"
#include "docx_fixture.h"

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

// A paragraph's style is the first paragraph style of its id; without a reference, or
// with one to no paragraph style, the last default paragraph style. A document opened from
// its file and one viewed over a tree read elsewhere resolve alike.
TEST(ResolvedStyle, FirstStyleOfTheIdElseTheLastDefault) {
  testsupport::TempDir dir;
  const std::string styles =
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
      R"(<w:style w:type="character" w:styleId="Body"><w:name w:val="char body"/></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="Body"><w:name w:val="body one"/></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="Body"><w:name w:val="body two"/></w:style>)"
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="Plain"><w:name w:val="plain"/></w:style>)";
  const struct { const char* name; const char* ppr; const char* id; const char* style_name; } CASES[] = {
      {"its own style, the first of the id", R"(<w:pStyle w:val="Body"/>)", "Body", "body one"},
      {"no reference", "", "Plain", "plain"},
      {"a style the thesis lacks", R"(<w:pStyle w:val="Missing"/>)", "Plain", "plain"},
      {"an empty reference", R"(<w:pStyle w:val=""/>)", "Plain", "plain"},
  };
  std::string body;
  for (const auto& c : CASES) body += std::string("<w:p><w:pPr>") + c.ppr + "</w:pPr></w:p>";
  const auto path = testsupport::docx_with_body(dir / "a.docx", body, styles);
  const docmodel::Document opened = docmodel::Document::open(path);
  const docx::LoadedDocx loaded = docx::load(path);
  const docmodel::Document viewed = docmodel::Document::view(loaded.pkg, path, loaded.root());
  for (const docmodel::Document* doc : {&opened, &viewed}) {
    const std::vector<docx::Element> paras = doc->body_paragraphs();
    ASSERT_EQ(paras.size(), std::size(CASES));
    for (std::size_t i = 0; i < paras.size(); ++i) {
      SCOPED_TRACE(CASES[i].name);
      const docmodel::StyleRef got = doc->resolved_style(paras[i]);
      EXPECT_EQ(got.id, CASES[i].id);
      EXPECT_EQ(got.name, CASES[i].style_name);
    }
  }
}

}  // namespace
