// The basedOn chain of a style and the names read along it: where a chain ends (an id the
// table lacks, a cycle, an empty basedOn), which heading level and contents role a style
// gives, and style references far longer than any id the table holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/doc/reading/zones.h"
#include "core/doc/xml/names.h"
#include "docx_fixture.h"
#include "styles_fixture.h"

using namespace docx;

namespace {

// The arguments go into the XML unescaped, so they must hold no quotes, ampersands or angle
// brackets. An empty based_on writes no basedOn element at all, which is how "Empty" and "a" end
// their chains.
std::string style(const std::string& id, const std::string& name, const std::string& based_on = "") {
  std::string s = "<w:style w:type=\"paragraph\" w:styleId=\"" + id + "\"><w:name w:val=\"" + name + "\"/>";
  if (!based_on.empty()) s += "<w:basedOn w:val=\"" + based_on + "\"/>";
  return s + "</w:style>";
}

// Ids and names differ on purpose: "T1" says nothing of a heading, so level 2 can come only from
// its name. "Orphan" is based on "Heading 3", which is no id here but still reads as a heading
// name.
StylesMap table() {
  const std::string inner = style("a", "Normal") + style("T1", "heading 2", "a") + style("Mine", "我的标题", "T1") +
                            style("LoopA", "loop a", "LoopB") + style("LoopB", "loop b", "LoopA") +
                            style("Orphan", "orphan", "Heading 3") + style("Toc9", "目录 9") +
                            style("Empty", "empty", "");
  return testsupport::kept_styles(XmlDoc::parse("<w:styles xmlns:w=\"" + W + "\">" + inner + "</w:styles>"));
}

// Names come out nearest first, starting with the style itself. A record without a name shows as
// "?", so it still counts as a step in the chain.
std::vector<std::string> chain_names(const StylesMap& styles, std::string_view id) {
  std::vector<std::string> out;
  for (const StyleRecord* rec : styles.chain(id)) out.push_back(rec->name.value_or("?"));
  return out;
}

}  // namespace

TEST(StyleChain, EndsAtAnUnknownIdACycleAndAnEmptyBasedOn) {
  const StylesMap styles = table();
  using V = std::vector<std::string>;
  EXPECT_EQ(chain_names(styles, "Mine"), (V{"我的标题", "heading 2", "Normal"}));
  // LoopB leads back to LoopA, and the chain stops before listing a style twice.
  EXPECT_EQ(chain_names(styles, "LoopA"), (V{"loop a", "loop b"}));
  // The missing "Heading 3" has no record and so no place in the chain, yet the level test below
  // still gets 3 from it.
  EXPECT_EQ(chain_names(styles, "Orphan"), (V{"orphan"}));
  EXPECT_EQ(chain_names(styles, "Empty"), (V{"empty"}));
  EXPECT_EQ(chain_names(styles, "Nowhere"), V{});
  EXPECT_EQ(chain_names(styles, ""), V{});
}

TEST(StyleChain, HeadingLevelAndContentsRoleAlongTheChain) {
  const StylesMap styles = table();
  const std::string long_id(1 << 20, 'H');
  // A nullopt level means the style is no heading. "Mine" gets 2 one step up, from the name of
  // "T1".
  const struct { const char* name; std::string sid; std::optional<int> level; bool contents; } CASES[] = {
      {"by the name of a style in the chain", "Mine", 2, false},
      {"by the style's own name", "T1", 2, false},
      {"an id the table lacks, read as a name", "Heading4", 4, false},
      {"white space inside the id", "heading \t 5", 5, false},
      {"a basedOn the table lacks, read as a name", "Orphan", 3, false},
      {"a cycle ends", "LoopA", std::nullopt, false},
      {"a contents style by name", "Toc9", std::nullopt, true},
      {"a contents id the table lacks", "TOC3", std::nullopt, true},
      {"a contents id in any case", "Contents 2", std::nullopt, true},
      {"a long id the table lacks", long_id, std::nullopt, false},
      {"a long heading id padded with white space", "Heading" + std::string(1 << 20, ' ') + "6", 6, false},
      {"a long contents id", "toc" + long_id, std::nullopt, true},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(heading_style_level(c.sid, styles), c.level);
    EXPECT_EQ(is_contents_style(c.sid, styles), c.contents);
  }
  EXPECT_EQ(styles.find(long_id), nullptr);
  // Finding a known id shows that the null above is not due to an empty table.
  EXPECT_NE(styles.find("Mine"), nullptr);
}
