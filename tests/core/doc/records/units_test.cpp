// Spacing before and after a paragraph as Word lays it out: lines hold over points.
#include "core/doc/records/units.h"

#include <gtest/gtest.h>

using namespace docx;

TEST(Units, SpacingInLinesHoldsOverPoints) {
  const struct {
    const char* name;
    const char* ppr;
    const char* before;  // "lines 50", "twips 240" or "none"
    const char* after;
  } CASES[] = {
      {"points only", R"({"before":"240","after":"0"})", "twips 240", "twips 0"},
      {"lines beside stale points", R"({"before":"60","beforeLines":"50","after":"100","afterLines":"100"})",
       "lines 50", "lines 100"},
      {"zero lines leave the points", R"({"before":"240","beforeLines":"0"})", "twips 240", "none"},
      {"zero lines alone are no spacing", R"({"beforeLines":"0"})", "twips 0", "none"},
      {"unreadable lines decide nothing", R"({"before":"240","beforeLines":"half"})", "none", "none"},
      {"null and empty are unset", R"({"before":null,"after":""})", "none", "none"},
      {"nothing", "{}", "none", "none"},
  };
  // Unit and amount go into one string, so a right number in the wrong unit fails too. Unset
  // spacing reads "none", which keeps it apart from an explicit "twips 0".
  const auto text = [](const std::optional<ParaSpacing>& s) -> std::string {
    if (!s) return "none";
    return std::string(s->in_lines ? "lines " : "twips ") + std::to_string(s->amount);
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Json j = Json::parse(c.ppr);
    // The flag picks the side: true reads the spacing before the paragraph, false the spacing
    // after.
    EXPECT_EQ(text(spacing_of(j, true)), c.before);
    EXPECT_EQ(text(spacing_of(j, false)), c.after);
    // The records' dicts read the same.
    const PropDict d = PropDict::from_json(j);
    EXPECT_EQ(text(spacing_of(d, true)), c.before);
    EXPECT_EQ(text(spacing_of(d, false)), c.after);
  }
}
