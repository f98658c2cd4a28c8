/*
 * Checks how half-width commas, semicolons, colons, question marks, exclamation marks and
 * parentheses become full-width in Chinese text. A single mark is judged by the character right
 * before it, a pair of parentheses by what it encloses. The string function hands back the new
 * text with a Json of counts by kind. The paragraph function applies the same rules to the texts
 * of a parsed paragraph, changes the tree itself and returns the summed counts. The summary and
 * total functions then work from such counts alone.
 */
#include "core/doc/judgement/punct.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/doc/xml/names.h"
#include "core/doc/xml/xml.h"

using namespace docx;

// The character before a mark is what decides: in "时间:12:30" the first colon follows 间 and turns,
// the second follows 2 and stays. In "见(甲),乙;丙," the first comma follows a parenthesis, not a
// hanzi, so it stays although the pair itself is turned. Kana, hangul, 〇 and ideographs beyond
// U+FFFF do not count as Chinese here.
TEST(PunctText, ReplacesOnlyMarksThatStandInChineseText) {
  const struct {
    const char* name;
    std::string in;
    std::string want;
    // Compact dump of the counts, with "{}" for a text left alone. A pair of parentheses counts as
    // 2, one for each mark.
    const char* counts;
  } CASES[] = {
      {"comma after hanzi", "中文,English", "中文，English", R"({"comma":1})"},
      {"comma after Latin", "English, 中文", "English, 中文", "{}"},
      {"thousands separator", "1,000元", "1,000元", "{}"},
      {"what follows does not matter", "中,1", "中，1", R"({"comma":1})"},
      {"second comma follows a full-width one", "中,,文", "中，,文", R"({"comma":1})"},
      {"only the colon after hanzi", "时间:12:30", "时间：12:30", R"({"colon":1})"},
      {"semicolon", "甲;乙", "甲；乙", R"({"semicolon":1})"},
      {"question", "是吗?", "是吗？", R"({"question":1})"},
      {"exclaim", "好!", "好！", R"({"exclaim":1})"},
      {"English question", "Really?", "Really?", "{}"},
      {"space before the comma", "中文 ,", "中文 ,", "{}"},
      {"U+3000 before the comma", "中文\u3000,", "中文\u3000,", "{}"},
      {"pair around hanzi", "见(表1)", "见（表1）", R"({"parenthesis":2})"},
      {"pair around Latin", "中文(English)", "中文(English)", "{}"},
      {"unpaired open", "(中文", "(中文", "{}"},
      {"unpaired close", "中文)", "中文)", "{}"},
      {"nested pairs", "((中))", "（（中））", R"({"parenthesis":4})"},
      {"outer pair holds the inner hanzi", "(a(中)b)", "（a（中）b）", R"({"parenthesis":4})"},
      {"stray close then pair", ")(中)", ")（中）", R"({"parenthesis":2})"},
      {"full stop kept", "中.", "中.", "{}"},
      {"quotes kept", "中\"'", "中\"'", "{}"},
      {"kana", "の,", "の,", "{}"},
      {"hangul", "가,", "가,", "{}"},
      {"ideographic zero", "〇,", "〇,", "{}"},
      {"extension A", "\u3400,", "\u3400，", R"({"comma":1})"},
      {"last unified ideograph", "\u9fff,", "\u9fff，", R"({"comma":1})"},
      {"supplementary ideograph", "\U00020000,", "\U00020000,", "{}"},
      {"counts in first-met order", "见(甲),乙;丙,", "见（甲）,乙；丙，", R"({"parenthesis":2,"semicolon":1,"comma":1})"},
      {"empty", "", "", "{}"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto [text, counts] = replace_punct_in_text(c.in);
    EXPECT_EQ(text, c.want);
    // Comparing the dumped string rather than the Json value also pins the order of the keys,
    // which is the order in which the kinds were first met.
    EXPECT_EQ(counts.dump(), c.counts);
  }
}

// Length here means characters, since each mark is swapped for exactly one other. In UTF-8 the
// bytes do grow, from one to three for each mark turned.
TEST(PunctText, LengthNeverChanges) {
  const std::string in = "甲,乙;丙:丁?戊!(己)";
  auto [text, counts] = replace_punct_in_text(in);
  EXPECT_EQ(text, "甲，乙；丙：丁？戊！（己）");
  // Five single marks and the two parentheses make 7.
  EXPECT_EQ(punct_total(counts), 7);
  // A second pass finds nothing left to do.
  EXPECT_EQ(replace_punct_in_text(text).second.dump(), "{}");
}

TEST(PunctCounts, SummaryAndTotal) {
  // The summary follows its own fixed order of kinds, so the comma comes first although the Json
  // names the semicolon first.
  EXPECT_EQ(punct_counts_summary(Json::parse(R"({"semicolon":1,"comma":3})")),
            "半角逗号→全角逗号 ×3；半角分号→全角分号 ×1");
  EXPECT_EQ(punct_counts_summary(Json::parse(
                R"({"parenthesis":2,"exclaim":1,"question":1,"colon":1,"semicolon":1,"comma":1})")),
            "半角逗号→全角逗号 ×1；半角分号→全角分号 ×1；半角冒号→全角冒号 ×1；半角问号→全角问号 ×1；"
            "半角感叹号→全角感叹号 ×1；半角括号→全角括号 ×2");
  EXPECT_EQ(punct_counts_summary(Json::object()), "");
  // A kind that is present is listed even at zero, while a kind the summary does not know, such as
  // "period" below, is passed over.
  EXPECT_EQ(punct_counts_summary(Json::parse(R"({"comma":0})")), "半角逗号→全角逗号 ×0");
  EXPECT_EQ(punct_counts_summary(Json::parse(R"({"period":4})")), "");
  // Null is refused here, whereas punct_total below takes it as 0.
  EXPECT_THROW(punct_counts_summary(Json()), std::invalid_argument);

  EXPECT_EQ(punct_total(Json::parse(R"({"comma":3,"parenthesis":2})")), 5);
  EXPECT_EQ(punct_total(Json::object()), 0);
  EXPECT_EQ(punct_total(Json()), 0);
}

namespace {
// The root has to declare the w prefix, or the fragments put inside it would not be
// namespace-well-formed. The parser test below also uses this string's size as an offset.
const std::string P_OPEN = "<w:p xmlns:w=\"" + W + "\">";
XmlDoc para(const std::string& inner) { return XmlDoc::parse(P_OPEN + inner + "</w:p>"); }
}  // namespace

TEST(PunctParagraph, EachTextOnItsOwnAndCountsAddUp) {
  {
    SCOPED_TRACE("previous character of a run is never the last of the run before");
    XmlDoc d = para("<w:r><w:t>中文</w:t></w:r><w:r><w:t>,English</w:t></w:r>");
    const std::string before = to_fragment_xml(d.root());
    // The comma opens its own w:t, so nothing stands before it, even though the reader of the page
    // sees it right after 文.
    EXPECT_EQ(replace_punct_in_paragraph(d.root()).dump(), "{}");
    EXPECT_EQ(to_fragment_xml(d.root()), before);
  }
  {
    SCOPED_TRACE("parentheses are paired within one text only");
    XmlDoc d = para("<w:r><w:t>(中</w:t></w:r><w:r><w:t>)</w:t></w:r>");
    EXPECT_EQ(replace_punct_in_paragraph(d.root()).dump(), "{}");
  }
  {
    SCOPED_TRACE("a text box's line is a paragraph of its own, left to its own reading");
    XmlDoc d = para("<w:r><w:t>锚段,甲</w:t></w:r><w:r><w:pict><w:txbxContent><w:p><w:r><w:t>框内,乙</w:t></w:r></w:p>"
                    "</w:txbxContent></w:pict></w:r>");
    EXPECT_EQ(own_text(d.root()), "锚段,甲");
    // Positions count characters of own_text, not bytes: 锚 is 0, 段 is 1 and the comma is 2. The
    // box's comma is in neither the positions nor the counts.
    EXPECT_EQ(punct_fix_positions(d.root()), std::vector<std::size_t>{2});
    EXPECT_EQ(replace_punct_in_paragraph(d.root()).dump(), R"({"comma":1})");
    EXPECT_NE(to_fragment_xml(d.root()).find("框内,乙"), std::string::npos);
  }
  {
    SCOPED_TRACE("runs at any depth, properties and attributes kept");
    XmlDoc d = para(
        "<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">中,文 </w:t></w:r>"
        "<w:hyperlink><w:r><w:t>甲;乙,丙</w:t></w:r></w:hyperlink>"
        "<w:r><w:t/></w:r>");
    EXPECT_EQ(replace_punct_in_paragraph(d.root()).dump(), R"({"comma":2,"semicolon":1})");
    const std::string xml = to_fragment_xml(d.root());
    EXPECT_NE(xml.find("<w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">中，文 </w:t>"), std::string::npos);
    EXPECT_NE(xml.find("<w:hyperlink><w:r><w:t>甲；乙，丙</w:t>"), std::string::npos);
    // Nothing left for a second pass.
    EXPECT_EQ(replace_punct_in_paragraph(d.root()).dump(), "{}");
  }
  {
    SCOPED_TRACE("code set inline in a monospace font keeps its marks");
    XmlDoc d = para("<w:r><w:t>调用,函数</w:t></w:r><w:r><w:rPr><w:rFonts w:ascii=\"Consolas\" w:hAnsi=\"Consolas\"/></w:rPr>"
                    "<w:t>中(a,b);</w:t></w:r><w:r><w:t>即可,完成</w:t></w:r>");
    // The monospace run still takes up positions: the first text fills 0 to 4, the code 5 to 11,
    // so the last comma, after 即 and 可, is at 14.
    EXPECT_EQ(punct_fix_positions(d.root()), (std::vector<std::size_t>{2, 14}));
    EXPECT_EQ(replace_punct_in_paragraph(d.root()).dump(), R"({"comma":2})");
    EXPECT_EQ(own_text(d.root()), "调用，函数中(a,b);即可，完成");
  }
  {
    SCOPED_TRACE("kinds in the order first met over the paragraph's texts in turn");
    XmlDoc d = para("<w:r><w:t>甲:乙</w:t></w:r><w:r><w:t>丙,丁:戊!</w:t></w:r><w:r><w:t>己,</w:t></w:r>");
    // The colon leads because the first text holds one, and its count grows to 2 when the second
    // text adds another.
    EXPECT_EQ(replace_punct_in_paragraph(d.root()).dump(), R"({"colon":2,"comma":2,"exclaim":1})");
    EXPECT_EQ(own_text(d.root()), "甲：乙丙，丁：戊！己，");
  }
}

// Parsed with the room full_width_room names, every text is normalised where it stands,
// each mark of the set turned and more texts than one in a paragraph; parsed without it,
// a text that grows moves to new room. What the paragraph says is the same either way.
TEST(PunctParagraph, TextsParsedWithRoomAreRewrittenWhereTheyStand) {
  const std::string xml = P_OPEN +
                          "<w:r><w:t>甲,乙;丙:丁?戊!(己)</w:t></w:r><w:r><w:t xml:space=\"preserve\">庚,辛 </w:t></w:r>"
                          "<w:r><w:t>English, kept</w:t></w:r></w:p>";
  for (const bool room : {true, false}) {
    SCOPED_TRACE(room ? "with room" : "without room");
    XmlStreamParser parser(room ? full_width_room : nullptr);
    // In two pieces, the first text cut inside a character.
    parser.feed(std::string_view(xml).substr(0, P_OPEN.size() + 20));
    // The cut falls 20 bytes past P_OPEN: ten for the two opening tags, eight for "甲,乙;", then two
    // of the three bytes of 丙. The parser has to join the character across the two calls.
    parser.feed(std::string_view(xml).substr(P_OPEN.size() + 20));
    XmlDoc d = parser.finish();
    std::vector<const char*> before;
    // Addresses are noted before the rewrite, because the text alone cannot show whether it was
    // changed in place or moved.
    for (Element t : d.root().iter(W_T)) before.push_back(t.text().data());
    EXPECT_EQ(replace_punct_in_paragraph(d.root()).dump(),
              R"({"comma":2,"semicolon":1,"colon":1,"question":1,"exclaim":1,"parenthesis":2})");
    EXPECT_EQ(own_text(d.root()), "甲，乙；丙：丁？戊！（己）庚，辛 English, kept");
    std::vector<const char*> after;
    for (Element t : d.root().iter(W_T)) after.push_back(t.text().data());
    ASSERT_EQ(after.size(), 3u);
    // With room the address must stay the same, and without room it must differ, as both texts
    // grow: the first by 14 bytes, the second by 2.
    EXPECT_EQ(after[0] == before[0], room);
    EXPECT_EQ(after[1] == before[1], room);
    EXPECT_EQ(after[2], before[2]) << "a text left as it is stays where it is";
  }
  // Seven marks need two more bytes each, hence 14. The full stop in the next check is already
  // full-width and needs none.
  EXPECT_EQ(full_width_room("甲,乙;丙:丁?戊!(己)"), 14u);
  EXPECT_EQ(full_width_room("中文。"), 0u);
}

TEST(PunctChar, IsCjk) {
  EXPECT_TRUE(_is_cjk("中"));
  // The first character alone decides, as "a中" below shows from the other side.
  EXPECT_TRUE(_is_cjk("中文"));
  EXPECT_FALSE(_is_cjk(""));
  EXPECT_FALSE(_is_cjk("a中"));
  // A full-width comma is not Chinese text, which is why the second of two commas in a row stays
  // half-width.
  EXPECT_FALSE(_is_cjk("，"));
}
