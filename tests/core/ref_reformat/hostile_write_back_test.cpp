// The reference rewrite on a thesis whose one comment has the largest id a comment can
// have (../shared/corpus-next/hostile): its hint comments take the smallest unused ids,
// never an id past the largest.
#include <gtest/gtest.h>

#include <string>

#include "core/doc/package/package.h"
#include "core/doc/records/comments.h"
#include "core/doc/xml/names.h"
#include "core/ref_reformat/ref_reformat.h"
#include "corpus.h"
#include "docx_fixture.h"
#include "engine_run.h"

namespace fs = std::filesystem;
using namespace docx;

TEST(HostileWriteBack, CommentsAfterTheLargestIdTakeTheSmallestUnusedOnes) {
  const fs::path src = testsupport::corpus_path("F-comment-id-max.docx");
  if (src.empty()) GTEST_SKIP() << "corpus-next/hostile is absent";
  testsupport::TempDir dir;
  const fs::path out = dir / "out.docx";
  const auto r = testsupport::run_engine(&ref_reformat::main, "ref-reformat", {src.string(), "-o", out.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  LoadedDocx fixed = load(out);
  std::optional<XmlDoc> comments = read_part(fixed.pkg, comments_part_name(fixed.pkg));
  ASSERT_TRUE(comments);
  std::vector<std::string> ids;
  for (Element c : comments->root().children(W_COMMENT)) ids.push_back(std::string(c.attr(W_ID)));
  EXPECT_EQ(ids, (std::vector<std::string>{"9223372036854775807", "0"}));
  for (Element ref : fixed.root().iter(W_COMMENT_REFERENCE)) EXPECT_EQ(ref.attr(W_ID), "0");
}
