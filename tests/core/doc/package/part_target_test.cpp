// Relationship targets resolved to package entry names.
#include <gtest/gtest.h>

#include "core/doc/package/package.h"

// Resolves relationship targets against the part that holds them and compares the package entry
// names that come out. A relative target starts from the source's folder, a leading slash starts
// from the package root, and dot segments are folded, so ../../x.xml from word/document.xml stops
// at the root as x.xml.
TEST(ResolvePartTarget, RelativeAbsoluteAndDotSegments) {
  const struct { const char* name; const char* source; const char* target; const char* want; } CASES[] = {
      {"beside the source", "word/document.xml", "comments.xml", "word/comments.xml"},
      {"sub folder", "word/document.xml", "media/image1.png", "word/media/image1.png"},
      {"absolute", "word/document.xml", "/word/comments1.xml", "word/comments1.xml"},
      {"parent folder", "word/document.xml", "../customXml/item1.xml", "customXml/item1.xml"},
      {"dot segment", "word/document.xml", "./comments.xml", "word/comments.xml"},
      {"never above the root", "word/document.xml", "../../x.xml", "x.xml"},
      {"source at the root", "document.xml", "comments.xml", "comments.xml"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(docx::resolve_part_target(c.source, c.target), c.want);
  }
}
