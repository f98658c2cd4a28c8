// What a fixed paragraph's new formatting brings with it: a heading given a stock Word
// heading style does not turn accent blue in the theme's heading font, and Word's number
// of a paragraph takes the size its text is given.
#include <gtest/gtest.h>

#include <sstream>

#include "core/docxutils/conformance.h"
#include "core/headings_fix/para_format.h"
#include "fixture.h"
#include "pipeline_fixture.h"
#include "styles_fixture.h"

namespace headings_fix {
namespace {

namespace fs = std::filesystem;
using docx::Element;
using pipeline_fixture::p;

docx::StylesMap styles_of(const std::string& inner) {
  return testsupport::kept_styles(
      docx::XmlDoc::parse(std::string("<w:styles ") + testsupport::WORD_NS_DECLS + ">" + inner + "</w:styles>"));
}

// The paragraphs of a written package's main part.
std::vector<Element> body_paragraphs(const docx::LoadedDocx& d) {
  return d.root().child(docx::W_BODY).children(docx::W_P);
}

std::string text_of(Element para) {
  std::string t;
  for (Element e : para.iter(docx::W_T)) t += e.text();
  return t;
}

// ---- A stock heading style ------------------------------------------------------------

// Word's stock headings (theme heading font, accent colour) in a thesis whose defaults are
// 楷体 in black, as Word 2019+ writes them.
const std::string STOCK_STYLES =
    R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="楷体" w:eastAsia="楷体" w:hAnsi="楷体"/>)"
    R"(<w:color w:val="000000" w:themeColor="text1"/><w:sz w:val="24"/></w:rPr></w:rPrDefault></w:docDefaults>)"
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/><w:pPr><w:jc w:val="both"/></w:pPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="1"><w:name w:val="heading 1"/><w:basedOn w:val="a"/>)"
    R"(<w:pPr><w:keepNext/><w:spacing w:before="480" w:after="80"/><w:outlineLvl w:val="0"/></w:pPr>)"
    R"(<w:rPr><w:rFonts w:asciiTheme="majorHAnsi" w:eastAsiaTheme="majorEastAsia" w:hAnsiTheme="majorHAnsi"/>)"
    R"(<w:color w:val="0F4761" w:themeColor="accent1" w:themeShade="BF"/><w:sz w:val="48"/></w:rPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="2"><w:name w:val="heading 2"/><w:basedOn w:val="a"/>)"
    R"(<w:pPr><w:outlineLvl w:val="1"/></w:pPr><w:rPr><w:rFonts w:cstheme="majorBidi"/>)"
    R"(<w:color w:val="0F4761" w:themeColor="accent1" w:themeShade="BF"/><w:sz w:val="40"/></w:rPr></w:style>)";

TEST(BroughtAlong, AHeadingGivenAStockStyleKeepsItsColourAndFonts) {
  testsupport::TempDir dir;
  const std::string prose = "交通分配问题是城市交通规划中的核心问题之一，本文在前人研究的基础上构建模型。";
  const std::string body = p("第1章 绪论", R"(<w:jc w:val="center"/>)", R"(<w:sz w:val="36"/>)") + p(prose) +
                           p("1.1 研究背景和意义", "", R"(<w:sz w:val="32"/>)") + p(prose) +
                           p("第2章 模型", R"(<w:jc w:val="center"/>)", R"(<w:sz w:val="36"/>)") + p(prose);
  const fs::path src = testsupport::docx_with_body(dir / "stock.docx", body, STOCK_STYLES);
  std::ostringstream err;
  const fs::path out = dir / "fixed.docx";
  fix(src, out, Json(), {}, err);
  const fix_result again = fix(out, dir / "again.docx", Json(), {}, err);
  EXPECT_TRUE(again.applied.empty() && again.low_conf.empty());

  const docx::LoadedDocx d = docx::load(out);
  const struct { const char* text; const char* style; } HEADINGS[] = {
      {"第1章 绪论", "1"}, {"1.1 研究背景和意义", "2"}, {"第2章 模型", "1"}};
  std::size_t seen = 0;
  for (Element para : body_paragraphs(d)) {
    for (const auto& h : HEADINGS) {
      if (text_of(para) != h.text) continue;
      SCOPED_TRACE(h.text);
      ++seen;
      // The thesis's own heading style ids stay the ones the headings take.
      EXPECT_EQ(_cur_style_id(para), std::optional<std::string_view>(h.style));
      for (Element r : docx::text_runs(para)) {
        const Element rpr = r.child(docx::W_RPR);
        // The colour the reader saw (black from the defaults), not the style's accent.
        EXPECT_EQ(rpr.child(docx::WR + "color").attr(docx::W_VAL), "000000");
        EXPECT_EQ(rpr.child(docx::WR + "color").attr(docx::WR + "themeColor"), "text1");
        // The fonts it showed, where the style names the theme's: the Latin slots beside
        // Heading 1's theme font; heading 2 names no Latin font and leaves them be.
        const Element fonts = rpr.child(docx::W_RFONTS);
        if (std::string_view(h.style) == "1") {
          EXPECT_EQ(fonts.attr(docx::W_ASCII), "楷体");
          EXPECT_EQ(fonts.attr(docx::W_HANSI), "楷体");
          EXPECT_EQ(fonts.attr(docx::W_EASTASIA), "楷体");
        } else {
          EXPECT_FALSE(fonts.has_attr(docx::W_ASCII));
        }
      }
    }
  }
  EXPECT_EQ(seen, std::size(HEADINGS));
}

// ---- The paragraph mark, which Word's number takes ------------------------------------

TEST(BroughtAlong, TheParagraphMarkTakesTheSizeItsTextIsGiven) {
  const struct {
    const char* name;
    const char* ppr;
    const char* rec;
    const char* want;  // the children of w:pPr after
  } CASES[] = {
      {"a numbered entry's mark at 12 pt", R"(<w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="2"/></w:numPr><w:rPr><w:sz w:val="24"/><w:szCs w:val="24"/></w:rPr></w:pPr>)",
       R"({"sz":21})", "numPr rPr(sz,szCs=21)"},
      {"a mark with no properties gets the size", "", R"({"sz":21})", "rPr(sz,szCs=21)"},
      {"the mark keeps its other properties in their places",
       R"(<w:pPr><w:jc w:val="both"/><w:rPr><w:b/><w:lang w:val="en-US"/></w:rPr></w:pPr>)", R"({"sz":21})",
       "jc rPr(b,sz,szCs,lang=21)"},
      {"a record without a size leaves the mark", R"(<w:pPr><w:rPr><w:sz w:val="24"/></w:rPr></w:pPr>)",
       R"({"zh_font":"宋体"})", "rPr(sz=24)"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const docx::XmlDoc d = fixture::doc(std::string("<w:p>") + c.ppr + "<w:r><w:t>Rasmussen, 2006.</w:t></w:r></w:p>");
    const Element para = fixture::first_p(d);
    _format_runs(para, fixture::spec(c.rec));
    std::string got;
    for (Element k : para.child(docx::W_PPR).children()) {
      if (!got.empty()) got += ' ';
      got += fixture::short_name(k.name());
      if (!k.is(docx::W_RPR)) continue;
      std::string names, size;
      for (Element m : k.children()) {
        names += (names.empty() ? "" : ",") + fixture::short_name(m.name());
        if (m.is(docx::W_SZ)) size = std::string(m.attr(docx::W_VAL));
        if (m.is(docx::W_SZCS)) EXPECT_EQ(m.attr(docx::W_VAL), size);
      }
      got += "(" + names + (size.empty() ? "" : "=" + size) + ")";
    }
    EXPECT_EQ(got, c.want);
  }
}

}  // namespace
}  // namespace headings_fix
