// The fixer's paragraph zones: the first chapter heading and the reference heading, with
// table-of-contents material (styled, field, typed by hand) never taking either place.
#include "core/headings_fix/fix_zones.h"

#include <gtest/gtest.h>

#include "fixture.h"

namespace headings_fix {
namespace {

// Text goes into the XML unescaped, so callers must not pass a bare & or <. Without a style the
// whole w:pPr is left out.
std::string p(const std::string& text, const std::string& style = "") {
  std::string ppr = style.empty() ? "" : "<w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr>";
  return "<w:p>" + ppr + "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

std::string tbl(const std::string& cell_text) { return "<w:tbl><w:tblPr/><w:tr><w:tc>" + p(cell_text) + "</w:tc></w:tr></w:tbl>"; }

// The visible text is exactly the reference title, so only the PAGEREF instruction marks this
// paragraph as a contents line.
const std::string TOC_FIELD_P =
    "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGEREF _Toc123 \\h </w:instrText></w:r>"
    "<w:r><w:t>参考文献</w:t></w:r></w:p>";

TEST(FixZones, BoundsFromTheTextsOfTheBody) {
  // Expected values are zero-based paragraph indexes. In the first case 摘要 is 0, 第一章 绪论 is 1, 正文
  // is 2 and 参考文献 is 3, which gives 1 and 3. Where no chapter heading is found, a level 2 heading
  // or a long paragraph outside tables stands in for it; with only short paragraphs left,
  // first_chap stays empty.
  const struct {
    const char* name;
    std::string body;
    std::optional<std::size_t> first_chap, ref_start;
  } CASES[] = {
      {"chapter keyword", p("摘要") + p("第一章 绪论") + p("正文") + p("参考文献"), 1, 3},
      {"single number", p("1 绪论") + p("参考文献"), 0, 1},
      {"chinese ordinal", p("一、研究背景"), 0, std::nullopt},
      {"full-width digit", p("封面") + p("第１章 绪论"), 1, std::nullopt},
      {"numbering followed by 、 is no chapter", p("第一章、绪论"), std::nullopt, std::nullopt},
      {"sentence with a number reads as body", p("1. 本文提出一种新的方法。") + p("第二章 方法"), 1, std::nullopt},
      {"discourse marker ends in 。", p("第三章 因此本文认为该方法可行。") + p("第三章 结论与展望"), 1, std::nullopt},
      {"level 2 only in the fallback", p("摘要") + p("1.1 研究背景"), 1, std::nullopt},
      {"fallback takes a long paragraph", p("摘要") + p("本研究围绕高校学位论文格式问题展开系统的分析与讨论") + p("短"), 1,
       std::nullopt},
      {"fallback skips tables", tbl("本研究围绕高校学位论文格式问题展开系统的分析与讨论") + p("短"), std::nullopt, std::nullopt},
      {"a table cell is never a heading", tbl("第一章 绪论") + p("正文"), std::nullopt, std::nullopt},
      {"typed contents line is residue", p("1 绪论 1") + p("第一章 绪论"), 1, std::nullopt},
      {"typed contents line for the references", p("参考文献 45") + p("参考文献……45") + p("第一章 绪论") + p("参考文献"), 2, 3},
      {"field contents line", TOC_FIELD_P + p("第一章 绪论") + p("参考文献"), 1, 2},
      {"a section on the list's format is not the list", p("第一章 绪论") + p("参考文献格式") + p("正文") + p("参考文献"), 0, 3},
      {"all short and structural", p("摘要") + p("目录") + p("致谢"), std::nullopt, std::nullopt},
      {"empty document", "", std::nullopt, std::nullopt},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const auto d = fixture::doc(c.body);
    // Empty styles and no profile heading ids leave the decision to the text and fields alone.
    const para_zones z = paragraph_zones(d.root(), {}, {});
    EXPECT_EQ(z.first_chap, c.first_chap);
    EXPECT_EQ(z.ref_start, c.ref_start);
  }
}

TEST(FixZones, StyledContentsLinesButNeverAProfileHeadingStyle) {
  // The ids ML and H reveal nothing, so those two can be recognized only through their style
  // names. Paragraph 1 reads exactly like the reference title, and would give ref_start 1 instead
  // of 3 if its style were ignored.
  const auto styles = fixture::styles_named({{"TOC1", "toc 1"}, {"ML", "目录 1"}, {"H", "目录标题"}});
  const auto d = fixture::doc(p("第一章 绪论 1", "TOC1") + p("参考文献", "ML") + p("第一章 绪论") + p("参考文献"));
  para_zones z = paragraph_zones(d.root(), styles, {});
  EXPECT_EQ(z.first_chap, 2u);
  EXPECT_EQ(z.ref_start, 3u);

  // H is passed over because of its name, and 正文 is too short for the fallback, so nothing is
  // found. Naming H as a heading style of the profile outweighs the style name, and the same
  // paragraph becomes index 0.
  const auto d2 = fixture::doc(p("第一章 绪论", "H") + p("正文"));
  EXPECT_EQ(paragraph_zones(d2.root(), styles, {}).first_chap, std::nullopt);
  EXPECT_EQ(paragraph_zones(d2.root(), styles, {"H"}).first_chap, 0u);
}

// A section of the body titled 参考文献 (how to cite, in a school's template) leaves the
// chapters after it in the body: the list is under the title that stands alone.
TEST(FixZones, ASubsectionOnReferencesKeepsTheBodyGoing) {
  // Both titles have the same text; the heading 3 style on paragraph 1 is what marks it as a
  // section. The list therefore starts at 5, and paragraph 4, under the second chapter, still
  // counts as body.
  const auto styles = fixture::styles_named({{"3", "heading 3"}});
  const auto d = fixture::doc(p("第一章 绪论") + p("参考文献", "3") + p("正文。") + p("第二章 方法") + p("正文。") +
                              p("参考文献") + p("[1] 甲. 乙[J]. 2020."));
  const para_zones z = paragraph_zones(d.root(), styles, {});
  EXPECT_EQ(z.first_chap, 0u);
  EXPECT_EQ(z.ref_start, 5u);
  EXPECT_TRUE(z.in_body(4));
}

TEST(FixZones, TablesAndZoneTests) {
  const auto d = fixture::doc(p("第一章 绪论") + tbl("格") + p("正文") + p("参考文献") + p("[1] 条目"));
  const para_zones z = paragraph_zones(d.root(), {}, {});
  // The paragraph in the table cell takes index 1, so the five entries are heading, cell, body
  // text, reference title and list item. This is an ASSERT because the next lines index into the
  // list and must not run if it is shorter.
  ASSERT_EQ(z.paras_list.size(), 5u);
  EXPECT_TRUE(z.in_table(z.paras_list[1]));
  EXPECT_FALSE(z.in_table(z.paras_list[2]));
  // The two zones differ at the chapter heading: in_body starts after it, in_heading_zone includes
  // it. Both exclude the reference title at index 3.
  EXPECT_FALSE(z.in_body(0));
  EXPECT_TRUE(z.in_heading_zone(0));
  EXPECT_TRUE(z.in_body(2));
  EXPECT_FALSE(z.in_body(3));
  EXPECT_FALSE(z.in_heading_zone(3));
}

}  // namespace
}  // namespace headings_fix
