// The body style among the body-style candidates: whole name, then usage, then order.
#include <gtest/gtest.h>

#include "core/format_profile/format_profile.h"
#include "fixtures.h"

using format_profile::_body_style_usage;
using format_profile::_is_exact_body_name;
using format_profile::_pick_body_style;

// Font and size are the same in every candidate, so a case can be decided only by id, name, usage
// and position.
static Json cand(const std::string& sid, const std::string& name) {
  return Json{{"styleId", sid}, {"name", name}, {"font", ""}, {"size", "16"}};
}

TEST(BodyStyle, ChoosesWholeNameThenUsageThenOrder) {
  // Two paragraphs without a pStyle. They count as usage of the id "Normal", whatever the default
  // style is called in the candidate list.
  const std::string unstyled = fpt::para("a") + fpt::para("b");
  const std::string three_body_text_3 = fpt::para("x", "BodyText3Char") + fpt::para("y", "BodyText3Char") +
                                        fpt::para("z", "BodyText3Char");
  // The rules apply in turn. Normal with 2 uses beats Body Text 3 Char with 3, because a whole
  // name outranks usage. Between two whole names usage decides, so a2 with 1 beats a1 with 0, and
  // a tie goes to the earlier one. A style named Normal with the id "a" gets no credit for
  // unstyled paragraphs, so one use of BodyText is enough to beat it.
  const struct {
    const char* name;
    std::vector<Json> cands;
    std::string body;
    const char* want;  // style id, "" for none
  } CASES[] = {
      {"no candidates", {}, unstyled, ""},
      {"whole name beats a more used prefix hit",
       {cand("Normal", "Normal"), cand("BodyText3Char", "Body Text 3 Char")}, unstyled + three_body_text_3,
       "Normal"},
      {"whole name wins when nothing is used",
       {cand("BodyText3Char", "Body Text 3 Char"), cand("Normal", "Normal")}, "", "Normal"},
      {"equal usage: the earlier style", {cand("a1", "正文"), cand("a2", "Body Text")}, "", "a1"},
      {"more used whole name wins", {cand("a1", "正文"), cand("a2", "Body Text")}, fpt::para("q", "a2"), "a2"},
      {"generated default id gets no unstyled paragraphs",
       {cand("a", "Normal"), cand("BodyText", "Body Text")}, unstyled + fpt::para("q", "BodyText"), "BodyText"},
      {"generated default id, nothing used: earlier one",
       {cand("a", "Normal"), cand("BodyText", "Body Text")}, unstyled, "a"},
      {"empty pStyle counts for Normal",
       {cand("Body", "Body"), cand("Normal", "Normal")},
       R"(<w:p><w:pPr><w:pStyle w:val=""/></w:pPr></w:p>)", "Normal"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto doc = fpt::parse_body(c.body);
    const Json* got = _pick_body_style(c.cands, doc.root());
    // The empty id marks the case where no style may be chosen, which the function reports as a
    // null pointer.
    if (std::string(c.want).empty()) {
      EXPECT_EQ(got, nullptr);
    } else {
      ASSERT_NE(got, nullptr);
      EXPECT_EQ(got->value("styleId", ""), c.want);
      // The result must point into the list passed in, not at a copy, so it is valid only as long
      // as that list lives and stays unchanged.
      EXPECT_GE(got, c.cands.data());  // the very record of the list
      EXPECT_LT(got, c.cands.data() + c.cands.size());
    }
  }
}

TEST(BodyStyle, WholeNameTest) {
  using O = std::optional<std::string>;
  // Either the id or the name is enough for a match. Case, outer blanks and repeated inner blanks
  // in the name are ignored, but extra words such as "3 Char" rule it out, and with neither given
  // the answer is false.
  const struct {
    O sid, name;
    bool want;
  } CASES[] = {
      {"BodyText", "whatever", true}, {"a7", "Normal", true},       {"x", "BODY  TEXT", true},
      {"x", "Body Text 3", false},    {"x", "Body Text 3 Char", false}, {{}, {}, false},
      {"x", "  正文 ", true},          {"x", "Default Paragraph Font", true},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.sid.value_or("<none>") + " / " + c.name.value_or("<none>"));
    EXPECT_EQ(_is_exact_body_name(c.sid, c.name), c.want);
  }
}

TEST(BodyStyle, UsageCountsEveryParagraph) {
  // One Heading1 paragraph sits inside a table cell, and the last paragraph is an empty element
  // without properties. Both must be counted, which gives 2 for Heading1 and 2 for Normal.
  auto doc = fpt::parse_body(fpt::para("a") + fpt::para("b", "Heading1") +
                             "<w:tbl><w:tr><w:tc>" + fpt::para("c", "Heading1") + "</w:tc></w:tr></w:tbl><w:p/>");
  auto use = _body_style_usage(doc.root());
  EXPECT_EQ(use, (std::map<std::string, int>{{"Heading1", 2}, {"Normal", 2}}));
}
