/*
 * Checks the questions the heading fix asks about a paragraph or a run before it writes: its text,
 * its style id, whether it belongs to a table of contents, and what its runs hold. Each case
 * parses a short body, takes its first paragraph and compares one answer, and nothing is edited.
 * The style tests look ids up in a table built by styles_named, since a style is judged by its
 * name. The two run constants supply content that is easily miscounted: a text box stored twice
 * and a picture without text.
 */
#include <gtest/gtest.h>

#include "core/doc/records/records.h"
#include "core/headings_fix/para_format.h"
#include "fixture.h"

using namespace headings_fix;
using docx::StylesMap;
using docx::StyleRecord;

namespace {

// A text box anchored in a run, stored twice as Word does: the DrawingML choice and the
// VML fallback of one alternate content.
const char* const TEXT_BOX_RUN =
    R"(<w:r><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing><wp:anchor><a:graphic><a:graphicData>)"
    R"(<wps:wsp><wps:txbx><w:txbxContent><w:p><w:r><w:t>框</w:t></w:r></w:p></w:txbxContent></wps:txbx></wps:wsp>)"
    R"(</a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape><v:textbox>)"
    R"(<w:txbxContent><w:p><w:r><w:t>框</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict>)"
    R"(</mc:Fallback></mc:AlternateContent></w:r>)";

const char* const PICTURE_RUN = R"(<w:r><w:drawing><wp:inline><a:graphic/></wp:inline></w:drawing></w:r>)";

using fixture::styles_named;

}  // namespace

TEST(ParaIdentity, TextOfJoinsEveryText) {
  // The text is that of each w:t beneath the paragraph, in document order, also inside a
  // hyperlink. w:delText and w:instrText are other elements and add nothing, and a tab gives no
  // character. Both stored copies of the text box hold 框, which is why one visible box makes 图框框.
  const struct { const char* name; std::string body; const char* want; } CASES[] = {
      {"three runs, one in a hyperlink",
       R"(<w:p><w:r><w:t>第一</w:t></w:r><w:hyperlink><w:r><w:t>章</w:t></w:r></w:hyperlink><w:r><w:t> 绪论</w:t></w:r></w:p>)",
       "第一章 绪论"},
      {"tab and picture only", std::string("<w:p><w:r><w:tab/></w:r>") + PICTURE_RUN + "</w:p>", ""},
      {"spaces kept", R"(<w:p><w:r><w:t xml:space="preserve">  甲 </w:t></w:r></w:p>)", "  甲 "},
      {"deleted text and field instruction add nothing",
       R"(<w:p><w:del><w:r><w:delText>旧</w:delText></w:r></w:del><w:r><w:instrText>PAGE</w:instrText></w:r><w:r><w:t>新</w:t></w:r></w:p>)",
       "新"},
      {"text box counted twice", std::string("<w:p><w:r><w:t>图</w:t></w:r>") + TEXT_BOX_RUN + "</w:p>", "图框框"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(c.body);
    EXPECT_EQ(_text_of(fixture::first_p(d)), c.want);
  }
}

TEST(ParaIdentity, CurrentStyleIdReadsOnlyTheOwnProperties) {
  // A w:pStyle without w:val gives no value, while an empty w:val gives an empty text, so callers
  // must not treat the two as one. The style inside w:pPrChange is the one from before a tracked
  // change and must not be taken for the current one.
  const struct { const char* name; const char* body; std::optional<std::string> want; } CASES[] = {
      {"style", R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr></w:p>)", "Heading1"},
      {"no val", R"(<w:p><w:pPr><w:pStyle/></w:pPr></w:p>)", std::nullopt},
      {"empty val", R"(<w:p><w:pPr><w:pStyle w:val=""/></w:pPr></w:p>)", ""},
      {"no pPr", R"(<w:p><w:r><w:t>x</w:t></w:r></w:p>)", std::nullopt},
      {"nested deeper is not seen",
       R"(<w:p><w:pPr><w:pPrChange><w:pPr><w:pStyle w:val="Old"/></w:pPr></w:pPrChange></w:pPr></w:p>)",
       std::nullopt},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(c.body);
    EXPECT_EQ(_cur_style_id(fixture::first_p(d)), c.want);
  }
}

TEST(ParaIdentity, TocStyleByName) {
  // Pairs of style id and style name. The id Toc1 has the name Toc1 without a space, and NoName
  // has no name, so a judgement by id would give other answers than the ones wanted below.
  const StylesMap styles = styles_named({{"TOC1", "toc 1"},
                                         {"TOCHeading", "TOC Heading"},
                                         {"Toc1", "Toc1"},
                                         {"Toc2", "Toc_2"},
                                         {"ML2", "目录 2"},
                                         {"MyToc", "My Table of Contents"},
                                         {"Upper", "TABLE OF CONTENTS 2"},
                                         {"Wide", "Ｔable of contents"},
                                         {"NoName", std::nullopt},
                                         {"Body", "Body Text"}});
  // toc counts only as a whole word at the start of these names: "toc 1" passes, "Toc1" and
  // "Toc_2" do not, as a digit or an underscore continues the word. heading_sids comes before the
  // name: TOC1 is refused once it is listed there, while listing Heading1 changes nothing for it.
  const struct { const char* name; std::optional<std::string> sid; StyleIdSet heading_sids; bool want; } CASES[] = {
      {"toc 1", "TOC1", {}, true},
      {"a heading style never is one", "TOC1", {"TOC1"}, false},
      {"other heading sids do not matter", "TOC1", {"Heading1"}, true},
      {"TOC Heading", "TOCHeading", {}, true},
      {"no word boundary after toc", "Toc1", {}, false},
      {"underscore is a word character", "Toc2", {}, false},
      {"目录", "ML2", {}, true},
      {"table of contents in any case", "MyToc", {}, true},
      {"table of contents in capitals", "Upper", {}, true},
      {"a full-width letter is none of those words", "Wide", {}, false},
      {"style without a name", "NoName", {}, false},
      {"ordinary style", "Body", {}, false},
      {"id missing from the table", "TOC 9", {}, false},
      {"empty id", "", {}, false},
      {"no id", std::nullopt, {}, false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(_is_toc_style(c.sid, styles, c.heading_sids), c.want);
  }
  // With an empty table the id has no name to judge, so even TOC1 is not a contents style.
  EXPECT_FALSE(_is_toc_style(std::string("TOC1"), StylesMap()));
}

TEST(ParaIdentity, TocFieldAndTocParagraph) {
  const StylesMap styles = styles_named({{"TOC1", "toc 1"}});
  // A field counts if its instruction is a TOC or points to a _Toc bookmark, in either case of
  // letters; a PAGE field does not. A paragraph counts by any one of three signs: such a field, a
  // contents style, or text that looks like a left-over entry, here a section title followed by
  // the page number 15.
  const struct { const char* name; const char* body; bool field; bool toc_para; } CASES[] = {
      {"TOC field", R"(<w:p><w:r><w:instrText> TOC \o "1-3" \h </w:instrText></w:r></w:p>)", true, true},
      {"hyperlink to a _Toc bookmark", R"(<w:p><w:r><w:instrText> HYPERLINK \l "_Toc123" </w:instrText></w:r><w:r><w:t>绪论</w:t></w:r></w:p>)", true, true},
      {"pageref in lower case", R"(<w:p><w:r><w:instrText> pageref _toc123 \h </w:instrText></w:r></w:p>)", true, true},
      {"PAGE field", R"(<w:p><w:r><w:instrText> PAGE </w:instrText></w:r><w:r><w:t>正文</w:t></w:r></w:p>)", false, false},
      {"no fields", R"(<w:p><w:r><w:t>正文</w:t></w:r></w:p>)", false, false},
      {"TOC style", R"(<w:p><w:pPr><w:pStyle w:val="TOC1"/></w:pPr><w:r><w:t>正文</w:t></w:r></w:p>)", false, true},
      {"TOC leftover text", R"(<w:p><w:r><w:t> 第二节 方法 15 </w:t></w:r></w:p>)", false, true},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(c.body);
    auto p = fixture::first_p(d);
    EXPECT_EQ(_para_has_toc_field(p), c.field);
    EXPECT_EQ(_is_toc_para(p, styles, {}), c.toc_para);
  }
}

TEST(ParaIdentity, RunContents) {
  // Han characters, the full-width comma and the ideographic space count as CJK text; kana, curly
  // quotes and the ellipsis do not. A w:drawing or w:pict makes a run an image, but a shape inside
  // w:object does not, so finding a v:shape is not enough.
  const struct { const char* name; std::string run; bool cjk; bool image; } CASES[] = {
      {"Latin text", "<w:r><w:t>Table 1</w:t></w:r>", false, false},
      {"Chinese text", "<w:r><w:t>表1</w:t></w:r>", true, false},
      {"full-width comma alone", "<w:r><w:t>，</w:t></w:r>", true, false},
      {"ideographic space", "<w:r><w:t>\u3000</w:t></w:r>", true, false},
      {"kana alone", "<w:r><w:t>ひらがな</w:t></w:r>", false, false},
      {"curly quotes and ellipsis", "<w:r><w:t>\u201cA\u201d\u2026</w:t></w:r>", false, false},
      {"inline picture", PICTURE_RUN, false, true},
      {"VML shape", R"(<w:r><w:pict><v:shape/></w:pict></w:r>)", false, true},
      {"embedded object alone", R"(<w:r><w:object><v:shape/></w:object></w:r>)", false, false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc("<w:p>" + c.run + "</w:p>");
    auto r = fixture::first_p(d).child(docx::W_R);
    EXPECT_EQ(_run_has_cjk_text(r), c.cjk);
    EXPECT_EQ(_run_has_image(r), c.image);
  }
}

TEST(ParaIdentity, TextRunsAreRunsWithOwnText) {
  auto d = fixture::doc(std::string("<w:p>") +
                        R"(<w:r><w:t>甲</w:t></w:r>)"                                      // 0: text
                        "<w:r><w:t xml:space=\"preserve\"> \u3000 </w:t></w:r>"           // blank
                        R"(<w:r><w:rPr><w:rStyle w:val="CommentReference"/></w:rPr><w:commentReference w:id="1"/><w:t>x</w:t></w:r>)"
                        R"(<w:del><w:r><w:delText>删</w:delText></w:r></w:del>)"
                        R"(<w:ins><w:r><w:t>增</w:t></w:r></w:ins>)"                       // 1: inside an insertion
                        R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r>)" +
                        PICTURE_RUN + TEXT_BOX_RUN +                                      // the box's paragraphs'
                        R"(<w:hyperlink><w:r><w:t>乙</w:t></w:r></w:hyperlink>)"          // 2
                        "</w:p>");
  std::vector<std::string> texts;
  for (auto r : text_runs(fixture::first_p(d))) texts.push_back(docx::para_text(r));
  const std::vector<std::string> want = {"甲", "增", "乙"};
  // Order matters too: the inserted run and the one in the hyperlink keep their places among the
  // paragraph's direct runs.
  EXPECT_EQ(texts, want);
  // The runs of a text box anchored in the paragraph are those of the box's own paragraphs.
  for (docx::Element box : fixture::first_p(d).iter(docx::W_TXBXCONTENT)) {
    // The loop meets both stored copies of the box. Asked about the box's own paragraph, text_runs
    // does return the run that it leaves out for the outer one.
    const auto runs = text_runs(box.child(docx::W_P));
    // Stops the test here if the list is empty, before runs[0] is read.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(docx::para_text(runs[0]), "框");
  }
}
