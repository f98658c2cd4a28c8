// What a fixed paragraph's new formatting brings with it: a heading given a stock Word
// heading style does not turn accent blue in the theme's heading font, text raised past
// the cells of a character grid does not spread over two cells a character, and Word's
// number of a paragraph takes the size its text is given.
#include <gtest/gtest.h>

#include <sstream>

#include "core/doc/judgement/conformance.h"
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

// ---- A character grid -------------------------------------------------------------

const std::string GRID_STYLES =
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/>)"
    R"(<w:pPr><w:jc w:val="both"/></w:pPr><w:rPr><w:sz w:val="21"/></w:rPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Free"><w:name w:val="free of the grid"/><w:basedOn w:val="a"/>)"
    R"(<w:pPr><w:snapToGrid w:val="0"/></w:pPr></w:style>)";

// A body closed by a section whose grid is `grid` (the inside of its w:sectPr).
std::string in_section(const std::string& paras, const std::string& grid) {
  return paras + R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>)" + grid + "</w:sectPr>";
}

TEST(BroughtAlong, TextRaisedPastTheCellsOfACharacterGridLeavesTheGrid) {
  // 五号 cells of about 10.9 pt (10.5 pt and w:charSpace 1543 / 4096 pt).
  const std::string FIVE = R"(<w:docGrid w:type="linesAndChars" w:linePitch="325" w:charSpace="1543"/>)";
  const docx::StylesMap styles = styles_of(GRID_STYLES);
  const struct {
    const char* name;
    std::string body;
    long long half_points;
    const char* want;  // the paragraph's w:snapToGrid after, "" for none
  } CASES[] = {
      {"五号 raised to 小四 takes two cells: it leaves the grid", in_section(p("正文。"), FIVE), 24, "0"},
      {"小五 raised to 五号 stays in one cell", in_section(p("正文。", "", R"(<w:sz w:val="18"/>)"), FIVE), 21, ""},
      {"a line grid alone has no cells", in_section(p("正文。"), R"(<w:docGrid w:type="lines" w:linePitch="312"/>)"), 24, ""},
      {"no grid", in_section(p("正文。"), ""), 24, ""},
      {"cells as wide as 小四 hold it", in_section(p("正文。"), R"(<w:docGrid w:type="snapToChars" w:charSpace="6144"/>)"), 24, ""},
      {"snapToChars cells of 五号", in_section(p("正文。"), R"(<w:docGrid w:type="snapToChars" w:charSpace="0"/>)"), 24, "0"},
      {"a style already off the grid", in_section(pipeline_fixture::styled("正文。", "Free"), FIVE), 24, ""},
      {"a 三号 heading lowered to 四号 takes no more cells", in_section(p("标题", "", R"(<w:sz w:val="32"/>)"), FIVE), 28, ""},
      // The section a paragraph belongs to is the one whose properties follow it.
      {"the grid of its own section",
       p("正文。", R"(<w:sectPr><w:docGrid w:type="lines"/></w:sectPr>)") + in_section(p("后文。"), FIVE), 24, ""},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const docx::XmlDoc d = fixture::doc(c.body);
    const Element para = fixture::first_p(d);
    _keep_off_char_grid(docx::ParaReading(para, styles), c.half_points);
    EXPECT_EQ(para.child(docx::W_PPR).child(docx::WR + "snapToGrid").attr(docx::W_VAL), c.want);
  }
}

TEST(BroughtAlong, TheGenericFixOnAGridOfSmallCellsSetsTheBodyOffTheGrid) {
  testsupport::TempDir dir;
  const std::string prose = "仓库管理是企业物流管理的重要组成部分，本系统实现了商品入库、出库与库存查询的功能。";
  const std::string body = in_section(pipeline_fixture::p("第1章 绪论", "", R"(<w:b/><w:sz w:val="32"/>)") + p(prose) +
                                          p(prose) + pipeline_fixture::p("第2章 需求", "", R"(<w:b/><w:sz w:val="32"/>)") +
                                          p(prose),
                                      R"(<w:docGrid w:type="linesAndChars" w:linePitch="325" w:charSpace="1543"/>)");
  const fs::path src = testsupport::docx_with_body(dir / "grid.docx", body, GRID_STYLES);
  std::ostringstream err;
  const fs::path out = dir / "fixed.docx";
  const fix_result first = fix(src, out, Json(), {}, err);
  const fix_result again = fix(out, dir / "again.docx", Json(), {}, err);
  EXPECT_TRUE(again.applied.empty() && again.low_conf.empty());
  std::size_t body_records = 0;
  for (const change_record& c : first.applied) body_records += c.kind == "body" ? 1 : 0;
  EXPECT_EQ(body_records, 3u);

  const docx::LoadedDocx d = docx::load(out);
  std::size_t prose_seen = 0;
  for (Element para : body_paragraphs(d)) {
    const std::string snap(para.child(docx::W_PPR).child(docx::WR + "snapToGrid").attr(docx::W_VAL));
    if (text_of(para) == prose) {
      ++prose_seen;
      EXPECT_EQ(snap, "0");  // raised from 10.5 to 12 pt
    } else {
      EXPECT_EQ(snap, "") << text_of(para);  // a 16 pt heading left as it was
    }
  }
  EXPECT_EQ(prose_seen, 3u);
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
        if (m.is(docx::W_SZCS)) {
          EXPECT_EQ(m.attr(docx::W_VAL), size);
        }
      }
      got += "(" + names + (size.empty() ? "" : "=" + size) + ")";
    }
    EXPECT_EQ(got, c.want);
  }
}

}  // namespace
}  // namespace headings_fix
