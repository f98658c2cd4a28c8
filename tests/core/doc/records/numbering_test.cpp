// The labels Word's list numbering shows, counted across the instances of one list: start
// overrides, levels shown before the level above them, restarts named by the level, and
// an instance's own level definitions.
#include "core/doc/records/numbering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/doc/xml/xml.h"
#include "docx_fixture.h"

using namespace docx;

namespace {

const std::string W_NS = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

std::string level(int ilvl, const std::string& fmt, const std::string& text, int start = 1,
                  const std::string& extra = "") {
  return "<w:lvl w:ilvl=\"" + std::to_string(ilvl) + "\"><w:start w:val=\"" + std::to_string(start) +
         "\"/><w:numFmt w:val=\"" + fmt + "\"/>" + extra + "<w:lvlText w:val=\"" + text + "\"/></w:lvl>";
}
std::string start_override(int ilvl, int start) {
  return "<w:lvlOverride w:ilvl=\"" + std::to_string(ilvl) + "\"><w:startOverride w:val=\"" + std::to_string(start) +
         "\"/></w:lvlOverride>";
}
std::string num(int num_id, int abstract_id, const std::string& overrides = "") {
  return "<w:num w:numId=\"" + std::to_string(num_id) + "\"><w:abstractNumId w:val=\"" + std::to_string(abstract_id) +
         "\"/>" + overrides + "</w:num>";
}

// An instance naming an abstract numbering that is not there, with a level of its own.
std::string own_level(int num_id) {
  return num(num_id, 99, "<w:lvlOverride w:ilvl=\"0\">" + level(0, "decimal", "%1)") + "</w:lvlOverride>");
}

// List 0: chapters 第%1章 with legal sections %1.%2 and %1.%2.%3 under them. Instances 1 and 3
// take it as it is; 2 overrides the start of every level, as Word writes an instance made to
// number one section from 1; 6 gives its own level 0 ("%1.").
// List 1: from 3 on both levels ("3.3" first). List 2: (%1), its level 1 %2) never starting
// again, its level 2 %3. starting again after level 0 only. List 3: chapters with their
// sections, figures 图%1-%3 and tables 表%1-%4 numbered by chapter. Instances 8 and 9 name no
// list that is there.
const std::string NUMBERING =
    "<w:numbering " + W_NS + "><w:abstractNum w:abstractNumId=\"0\">" + level(0, "chineseCounting", "第%1章") +
    level(1, "decimal", "%1.%2", 1, "<w:isLgl/>") + level(2, "decimal", "%1.%2.%3", 1, "<w:isLgl/>") +
    "</w:abstractNum><w:abstractNum w:abstractNumId=\"1\">" + level(0, "decimal", "%1", 3) +
    level(1, "decimal", "%1.%2", 3) + "</w:abstractNum><w:abstractNum w:abstractNumId=\"2\">" +
    level(0, "decimal", "(%1)") + level(1, "decimal", "%2)", 1, "<w:lvlRestart w:val=\"0\"/>") +
    level(2, "decimal", "%3.", 1, "<w:lvlRestart w:val=\"1\"/>") +
    "</w:abstractNum><w:abstractNum w:abstractNumId=\"3\">" + level(0, "decimal", "第%1章") +
    level(1, "decimal", "%1.%2") + level(2, "decimal", "图%1-%3", 1, "<w:lvlRestart w:val=\"1\"/>") +
    level(3, "decimal", "表%1-%4", 1, "<w:lvlRestart w:val=\"1\"/>") + "</w:abstractNum>" + num(1, 0) +
    num(2, 0, start_override(0, 1) + start_override(1, 1) + start_override(2, 1)) + num(3, 0) + num(4, 1) + num(5, 2) +
    num(6, 0, "<w:lvlOverride w:ilvl=\"0\">" + level(0, "decimal", "%1.") + "</w:lvlOverride>") +
    num(7, 3) + own_level(8) + own_level(9) + "</w:numbering>";

// A paragraph numbered by instance `num_id` at level `ilvl`.
std::string N(int num_id, int ilvl) {
  return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"" + std::to_string(ilvl) + "\"/><w:numId w:val=\"" +
         std::to_string(num_id) + "\"/></w:numPr></w:pPr><w:r><w:t>x</w:t></w:r></w:p>";
}

std::vector<std::string> labels_of(const std::string& body) {
  const XmlDoc doc = XmlDoc::parse(testsupport::document_xml(body));
  const XmlDoc numbering = XmlDoc::parse(NUMBERING);
  const XmlDoc styles = XmlDoc::parse("<w:styles " + W_NS + "/>");
  std::vector<std::string> out;
  for (const auto& n : word_numbers(paragraphs(doc.root()), styles_from_root(styles.root()), numbering.root()))
    out.push_back(n ? n->label : "-");
  return out;
}

}  // namespace

TEST(WordNumbers, CountedPerListAcrossItsInstances) {
  using L = std::vector<std::string>;
  const struct { const char* name; std::string body; L want; } CASES[] = {
      {"instances of one list go on from each other", N(1, 0) + N(3, 0) + N(3, 1) + N(1, 1) + N(1, 0),
       {"第一章", "第二章", "2.1", "2.2", "第三章"}},
      {"an instance overriding every level, first used for a section, keeps the chapter's number",
       N(1, 0) + N(1, 1) + N(1, 1) + N(1, 0) + N(2, 1) + N(1, 1) + N(2, 1) + N(1, 2),
       {"第一章", "1.1", "1.2", "第二章", "2.1", "2.2", "2.3", "2.3.1"}},
      {"a start override starts its level again once, at the instance's first paragraph there",
       N(1, 0) + N(1, 0) + N(2, 0) + N(2, 0) + N(1, 0), {"第一章", "第二章", "第一章", "第二章", "第三章"}},
      {"sections before any chapter: the chapter stands at its start, the next one shows the number after it",
       N(1, 1) + N(1, 1) + N(1, 0) + N(1, 1), {"1.1", "1.2", "第二章", "2.1"}},
      {"the same from a start of 3", N(4, 1) + N(4, 0) + N(4, 1), {"3.3", "4", "4.3"}},
      {"a level skipped under its chapter stands at its start", N(1, 0) + N(1, 2) + N(1, 1) + N(1, 2),
       {"第一章", "1.1.1", "1.2", "1.2.1"}},
      {"levels start again after the level their restart names",
       N(5, 0) + N(5, 1) + N(5, 2) + N(5, 1) + N(5, 2) + N(5, 0) + N(5, 1) + N(5, 2),
       {"(1)", "1)", "1.", "2)", "2.", "(2)", "3)", "1."}},
      {"a table before the chapter's first figure leaves the figure at its start; figures go on across sections",
       N(7, 0) + N(7, 1) + N(7, 3) + N(7, 2) + N(7, 1) + N(7, 2) + N(7, 0) + N(7, 2),
       {"第1章", "1.1", "表1-1", "图1-1", "1.2", "图1-2", "第2章", "图2-1"}},
      {"an instance's own level shows in its own text and counts in its list", N(6, 0) + N(6, 1) + N(1, 0),
       {"1.", "1.1", "第二章"}},
      {"instances naming no list that is there count each on its own", N(8, 0) + N(9, 0) + N(8, 0), {"1)", "1)", "2)"}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(labels_of(c.body), c.want);
  }
}
