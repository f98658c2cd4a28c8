// The heading styles that the template's own headings use, level by level.
#include <gtest/gtest.h>

#include "core/doc/package/package.h"
#include "core/format_profile/format_profile.h"
#include "fixtures.h"

using format_profile::_heading_style_map;
using format_profile::_is_heading_style_id;

// Each mapping test writes a tiny package, loads it back and asks _heading_style_map which style
// the template's headings use at levels 1 to 3. Body paragraphs act as votes, and the style table
// decides whether the winning style may stand for a level. map_of does the round trip and returns
// the JSON; levels_of flattens it to one string for the table-driven cases. The last test calls
// _is_heading_style_id directly with hand-made records. This shared table mixes real heading
// styles with contents styles and with names that merely contain a heading word.
static const std::string STYLES =
    fpt::style("Normal", "Normal") +
    fpt::style("Heading1", "heading 1", R"(<w:rFonts w:ascii="Arial" w:eastAsia="黑体"/><w:sz w:val="32"/>)") +
    fpt::style("Heading2", "heading 2", R"(<w:rFonts w:ascii="Arial"/><w:sz w:val="30"/>)") +
    fpt::style("TOC1", "toc 1") + fpt::style("Contents2", "Contents 2") + fpt::style("mulu", "目录 1") +
    fpt::style("Sub", "Subheading") + fpt::style("Fu", "副标题") + fpt::style("H3a", "my heading three") +
    fpt::style("H3b", "another heading");

// The scratch directory lives until the function returns, so the package is still on disk for load
// and read_part. styles_doc also stays in scope while the map is built from its root.
static Json map_of(const std::string& body, const std::string& styles_inner = STYLES) {
  testsupport::TempDir dir;
  auto path = fpt::write_template(dir / "t.docx", body, styles_inner);
  auto loaded = docx::load(path);
  auto styles_doc = docx::read_part(loaded.pkg, "word/styles.xml");
  // A package without a styles part gives a default Element, and both the raw root and the record
  // table passed on then come from that empty root.
  const docx::Element styles_root = styles_doc ? styles_doc->root() : docx::Element{};
  return _heading_style_map(styles_root, docx::styles_from_root(styles_root), loaded.root());
}

// The map as "level:styleId" pairs in level order ("1:H1,2:H2").
static std::string levels_of(const std::string& body, const std::string& styles_inner) {
  const Json m = map_of(body, styles_inner);
  std::string got;
  // Json keeps insertion order, as the expected dumps below show, so the levels come out in the
  // order in which the map was filled, not sorted here.
  for (auto it = m.begin(); it != m.end(); ++it)
    got += (got.empty() ? "" : ",") + it.key() + ":" + it.value()["styleId"].get<std::string>();
  return got;
}

TEST(HeadingStyleMap, MostUsedRealHeadingStylePerLevel) {
  // Decoys for level 1: each of the three contents styles holds five chapter lines, so any of
  // them, if counted, would beat the one real chapter in Heading1 by 5 to 1.
  const std::string toc_lines = fpt::repeat(fpt::para("第一章 绪论", "TOC1"), 5) +
                                fpt::repeat(fpt::para("第二章 方法", "Contents2"), 5) +
                                fpt::repeat(fpt::para("第三章 结果", "mulu"), 5) +
                                fpt::repeat(fpt::para("第一章\t绪论\t1", "Heading1"), 5);  // residue, whatever its style
  // Level 3 goes to H3b by two votes to one. The four-part number at the end is set in Heading2,
  // so it makes no fourth entry.
  Json m = map_of(toc_lines + fpt::para("第一章 绪论", "Heading1") + fpt::para("1.1 背景", "Heading2") +
                  fpt::para("1.1.1 小节", "H3a") + fpt::para("1.1.2 小节", "H3b") + fpt::para("1.1.3 小节", "H3b") +
                  fpt::para("1.1.1.1 四级", "Heading2"));
  // An ASSERT, because the lines below index the levels and would be meaningless if one were
  // absent.
  ASSERT_EQ(m.size(), 3u) << m.dump();
  // The actual xml is spliced into the expected text, so this pins the other fields and their
  // order, while the next check looks into the xml. The font is the eastAsia one, 黑体, not the
  // ascii Arial.
  EXPECT_EQ(m["1"].dump(), R"({"level":1,"styleId":"Heading1","name":"heading 1","font":"黑体","size":"32","xml":)" +
                               Json(m["1"]["xml"]).dump() + "}");
  EXPECT_NE(m["1"]["xml"].get<std::string>().find(R"(w:styleId="Heading1")"), std::string::npos);
  EXPECT_EQ(m["2"]["font"], "") << "a Latin font alone states no Chinese font";
  EXPECT_EQ(m["2"]["size"], "30");
  EXPECT_EQ(m["3"]["styleId"], "H3b");
  // H3b declares no w:sz, and an unstated size is an empty string rather than a missing key.
  EXPECT_EQ(m["3"]["size"], "");
}

TEST(HeadingStyleMap, LevelsWithoutAQualifyingStyle) {
  // In the tie case the votes run Sub, Fu, Fu, Sub. Fu is first to reach two, yet Sub wins because
  // it was seen first, so a leader replaced during counting would give the wrong answer.
  const struct {
    const char* name;
    std::string body;
    const char* want_keys;  // level keys, then styleIds
  } CASES[] = {
      {"normal most used: no entry, runner-up not tried",
       fpt::repeat(fpt::para("第一章 绪论", "Normal"), 10) + fpt::repeat(fpt::para("第二章 方法", "Heading1"), 2), ""},
      {"unstyled headings are not counted as Normal", fpt::repeat(fpt::para("第一章 绪论"), 3), ""},
      {"chapters numbered by hand keep heading 1 from the back matter's titles",
       fpt::repeat(fpt::para("第一章 绪论"), 2) + fpt::para("后记（三号黑体，加粗）", "Heading1"), ""},
      {"tie goes to the style counted first",
       fpt::para("1.1 甲", "Sub") + fpt::para("1.2 乙", "Fu") + fpt::para("1.3 丙", "Fu") + fpt::para("1.4 丁", "Sub"),
       "2:Sub"},
      {"name with 标题 counts", fpt::para("1.1 甲", "Fu"), "2:Fu"},
      {"level 4 never counts", fpt::para("1.1.1.1 甲", "Heading4"), ""},
      // The style's level holds whatever number is typed in it.
      {"a heading style keeps its level", fpt::para("1.1.1.1 甲", "Heading2"), "2:Heading2"},
      {"ids that only resemble the built-in heading ids",
       fpt::para("1.1 甲", "Heading2x") + fpt::para("第一章 甲", "heading1"), ""},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    Json m = map_of(c.body);
    // Joined as level:styleId pairs, so an empty string means that no level has an entry.
    std::string got;
    for (auto it = m.begin(); it != m.end(); ++it) got += (got.empty() ? "" : ",") + it.key() + ":" + it.value()["styleId"].get<std::string>();
    EXPECT_EQ(got, c.want_keys);
  }
}

TEST(HeadingStyleMap, HeadingsNumberedByWordCountAtTheirOutlineLevel) {
  // Chapter titles whose numbers Word generates hold no number in their text; sentences
  // that merely open with a chapter number are body text and must not outvote them.
  const std::string styles =
      fpt::style("Normal", "Normal") + fpt::style("List", "list text") +
      fpt::style("H1", "heading 1", R"(<w:sz w:val="32"/>)",
                 R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val="3"/></w:numPr><w:outlineLvl w:val="0"/>)") +
      fpt::style("H2", "heading 2", "", R"(<w:outlineLvl w:val="1"/>)") +
      fpt::style("H2n", "heading 2 numbered", "", R"(<w:numPr><w:numId w:val="3"/></w:numPr>)") +
      fpt::style("H2c", "heading 2 child", "", R"(<w:outlineLvl w:val="1"/>)") +
      fpt::style("Zhang", "章", "", R"(<w:numPr><w:numId w:val="3"/></w:numPr><w:outlineLvl w:val="0"/>)") +
      fpt::style("Jie", "节", "", R"(<w:numPr><w:ilvl w:val="1"/><w:numId w:val="3"/></w:numPr><w:outlineLvl w:val="1"/>)") +
      fpt::style("Plain", "章节文字", "", R"(<w:outlineLvl w:val="9"/>)");
  // Three sentences stand against three H1 titles in the first case. If counted, they would tie
  // and, coming first, give level 1 to a list style, which is no heading style.
  const std::string sentences = fpt::repeat(fpt::para("第1章 绪论，介绍本文的研究背景与意义。", "List"), 3);
  // Numbering set on the paragraph overrides the style's, and numId 0 means no list, so the numId
  // 3 that H1 carries no longer applies.
  const std::string no_numbering = R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val="0"/></w:numPr>)";
  // w:outlineLvl counts from zero: 0 is level 1 and 1 is level 2. The cases that show only level 2
  // expect no entry for level 1 although the table defines H1, so a defined style alone does not
  // fill a level above the headings shown.
  const struct {
    const char* name;
    std::string body;
    const char* want;
  } CASES[] = {
      // No section of its own: the template's heading 2 stands for the level below its chapters.
      {"generated chapter numbers", sentences + fpt::repeat(fpt::para("绪  论", "H1"), 2) + fpt::para("结论", "H1"),
       "1:H1,2:H2"},
      {"numbering switched off by numId 0",
       fpt::repeat(R"(<w:p><w:pPr><w:pStyle w:val="H1"/>)" + no_numbering + "</w:pPr><w:r><w:t>摘要</w:t></w:r></w:p>", 2),
       ""},
      // A level whose headings carry no number takes the heading style they are set in
      // ("Chapter 1  Background" in Heading 1); numbered headings outvote them.
      {"a level without numbered headings: the heading style they are set in", fpt::para("研究背景", "H2"), "2:H2"},
      {"numbered headings outvote those only their style makes",
       fpt::repeat(fpt::para("研究背景", "H2"), 3) + fpt::para("1.1 研究方法", "H2c"), "2:H2c"},
      {"numbering without outline level is not enough", fpt::para("研究背景", "H2n"), ""},
      {"own numbering with the style's outline level",
       R"(<w:p><w:pPr><w:pStyle w:val="H2c"/><w:numPr><w:numId w:val="5"/></w:numPr></w:pPr><w:r><w:t>背景</w:t></w:r></w:p>)",
       "2:H2c"},
      // A style of its own name with an outline level is a heading style to Word; one
      // whose outline level is body text's is none.
      {"chapters and sections in styles of their own names with outline levels",
       fpt::repeat(fpt::para("绪论", "Zhang"), 2) + fpt::para("研究背景", "Jie") + fpt::para("研究方法", "Jie"),
       "1:Zhang,2:Jie"},
      {"a style at body text's outline level", fpt::repeat(fpt::para("第一章 绪论", "Plain"), 2), ""},
      {"empty heading paragraphs do not count", fpt::repeat(R"(<w:p><w:pPr><w:pStyle w:val="H1"/></w:pPr></w:p>)", 3), ""},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(levels_of(c.body, styles), c.want);
  }
}

TEST(HeadingStyleMap, ALevelShownByNoHeadingTakesTheStyleTheTemplateUses) {
  // Word's own heading 3 stands first in the table; the template set its level 3 in a
  // style of its own, which one of its paragraphs (an empty one) still takes.
  const std::string styles = fpt::style("Normal", "Normal") + fpt::style("H1", "heading 1") +
                             fpt::style("H2", "heading 2") + fpt::style("H3", "heading 3") +
                             fpt::style("Mine3", "我的标题3", "", R"(<w:outlineLvl w:val="2"/>)");
  // Headings at levels 1 and 2 only, which leaves level 3 to be filled from the style table.
  const std::string skeleton = fpt::para("第一章 绪论", "H1") + fpt::para("1.1 背景", "H2");
  // Mine3 qualifies through outline level 2. Its empty paragraph casts no vote as a heading, but
  // it does show which of the two level-3 styles is in use, so Mine3 comes before H3 although H3
  // is defined first.
  const struct {
    const char* name;
    std::string body;
    const char* want;
  } CASES[] = {
      {"the style a paragraph takes", skeleton + R"(<w:p><w:pPr><w:pStyle w:val="Mine3"/></w:pPr></w:p>)",
       "1:H1,2:H2,3:Mine3"},
      {"none taken: the first defined", skeleton, "1:H1,2:H2,3:H3"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(levels_of(c.body, styles), c.want);
  }
}

TEST(HeadingStyleMap, StyleMissingFromTheTable) {
  // Heading2 is recognised by its id alone; the name then falls back to the id, and font, size and
  // xml stay empty. The lower-case heading1 gets no entry.
  Json m = map_of(fpt::para("1.1 甲", "Heading2") + fpt::para("第一章 乙", "heading1"), fpt::style("Normal", "Normal"));
  EXPECT_EQ(m.dump(), R"({"2":{"level":2,"styleId":"Heading2","name":"Heading2","font":"","size":"","xml":""}})");
  Json none = map_of(fpt::para("1.1 甲", "Heading2"), "");  // no styles part at all
  EXPECT_EQ(none.dump(), R"({"2":{"level":2,"styleId":"Heading2","name":"Heading2","font":"","size":"","xml":""}})");
}

TEST(HeadingStyleMap, NumericStyleIds) {
  // With bare digits as ids, only the style names can mark these as headings.
  Json m = map_of(fpt::para("第一章 绪论", "1") + fpt::para("1.1 背景", "2"),
                  fpt::style("1", "heading 1", R"(<w:sz w:val="32"/>)") + fpt::style("2", "heading 2"));
  // The key is the level, while styleId is the id as a string; they merely look alike here. The
  // level field is a number.
  EXPECT_EQ(m["1"]["styleId"], "1");
  EXPECT_EQ(m["1"]["level"], 1);
  EXPECT_EQ(m["2"]["styleId"], "2");
}

TEST(HeadingStyleMap, HeadingStyleTest) {
  docx::StyleRecord named;
  named.name = "Heading 1";
  docx::StyleRecord body;
  body.name = "Normal";
  // The name decides when the id says nothing, and its capital H makes no difference.
  EXPECT_TRUE(_is_heading_style_id("x", &named));
  EXPECT_FALSE(_is_heading_style_id("x", &body));
  docx::StyleRecord outlined;
  outlined.name = "章";
  // Zero is a real outline level, the topmost, and must not be taken for unset.
  outlined.outline_level = 0;
  EXPECT_TRUE(_is_heading_style_id("a", &outlined));
  outlined.outline_level = 9;  // body text
  EXPECT_FALSE(_is_heading_style_id("a", &outlined));
  // A built-in id is enough even when the record's name is Normal.
  EXPECT_TRUE(_is_heading_style_id("Heading3", &body));
  // With no record the id must match exactly: Heading4 lies beyond the three levels, and case
  // counts.
  EXPECT_FALSE(_is_heading_style_id("Heading4", nullptr));
  EXPECT_FALSE(_is_heading_style_id("heading1", nullptr));
  EXPECT_TRUE(_is_heading_style_id("Heading1", nullptr));
}
