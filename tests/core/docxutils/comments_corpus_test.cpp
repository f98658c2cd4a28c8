// The comment writer on every corpus document that opens: one comment on the first
// paragraph, the package written and reopened with that comment after the source's own.
#include <gtest/gtest.h>

#include "core/docxutils/comments.h"
#include "core/docxutils/names.h"
#include "corpus_load.h"
#include "docx_fixture.h"

using namespace docx;

TEST(CommentsCorpus, EveryDocumentTakesAComment) {
  const std::vector<std::filesystem::path> files = testsupport::corpus_packages();
  if (files.empty()) GTEST_SKIP() << "../shared/corpus is absent";

  testsupport::TempDir dir;
  int commented = 0;
  for (const auto& f : files) {
    SCOPED_TRACE(f.filename().string());
    std::optional<LoadedDocx> d = testsupport::try_load(f);
    if (!d) continue;
    Element first = d->root().find(W_P);
    if (!first) continue;
    Replacements rep;
    long long before = -1;
    std::optional<CommentsPart> part;
    try {
      part.emplace(ensure_comments_part(d->pkg, rep));
      before = max_comment_id(d->pkg, &rep);
    } catch (const PackageError&) {
      continue;  // a damaged comments, content-types or relationships part is a clear error
    } catch (const XmlError&) {
      continue;
    }
    const std::size_t source_comments = part->root().children(W_COMMENT).size();
    add_comment_marker(first, before + 1, "格式已调整\n第二行", *part);
    store_comments_part(*part, rep);
    rep.put("word/document.xml", to_doc_xml(d->root()));
    const auto out = dir / (f.stem().string() + ".out.docx");
    write_docx_files(f, out, rep);

    LoadedDocx again = load(out);
    EXPECT_EQ(max_comment_id(again.pkg), before + 1);
    auto rels = read_part(again.pkg, "word/_rels/document.xml.rels");
    ASSERT_TRUE(rels);
    EXPECT_EQ(comments_part_target(rels->root()), part->part_name);
    auto comments = read_part(again.pkg, part->part_name);
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->root().children(W_COMMENT).size(), source_comments + 1);
    ++commented;
  }
  EXPECT_GT(commented, 0);
}
