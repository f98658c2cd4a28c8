// Field instructions that mention a table of contents.
#include "core/doc/records/toc.h"

#include <gtest/gtest.h>

using namespace docx;

TEST(TocInstruction, AnyAsciiCaseOfTocCounts) {
  const struct { const char* instruction; bool want; } CASES[] = {
      {R"( TOC \o "1-3" \h )", true},
      {R"( HYPERLINK \l "_Toc123" )", true},
      {R"( pageref _toc123 \h )", true},
      {" PAGE ", false},
      {"TO C", false},
      {"ＴＯＣ", false},  // full-width letters are not the field name
      {"", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.instruction);
    EXPECT_EQ(mentions_toc(c.instruction), c.want);
  }
}
