// The comment writer on every corpus document that opens: one comment on the first
// paragraph under the id the writer hands out (one that no comment or marker of the
// source uses, and the smallest such: never past the number of ids in use, so that a
// thesis whose comment ids reach the largest 64-bit value still gets 0), the package
// written and reopened with that comment after the source's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/doc/records/comments.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/names.h"
#include "corpus.h"
#include "corpus_load.h"
#include "docx_fixture.h"

using namespace docx;

namespace {

/// The ids the source's comments and the document's comment markers use.
std::set<std::string> used_ids(const CommentsPart& part, Element document_root, const Package& pkg) {
  std::set<std::string> used;
  // (the notes' own ids, the separators' among them, which a comment never shares)
  for (const auto& [name, tag] : {std::pair{"word/footnotes.xml", WR + "footnote"}, {"word/endnotes.xml", WR + "endnote"}})
    if (const std::optional<XmlDoc> notes = read_part(pkg, name))
      for (Element n : notes->root().children(tag)) used.emplace(n.attr(W_ID));
  for (Element c : part.root().children(W_COMMENT)) used.emplace(c.attr(W_ID));
  for (const std::string* marker : {&W_COMMENT_RANGE_START, &W_COMMENT_RANGE_END, &W_COMMENT_REFERENCE,
                                    &W_FOOTNOTE_REFERENCE, &W_ENDNOTE_REFERENCE})
    for (Element m : document_root.iter(*marker)) used.emplace(m.attr(W_ID));
  return used;
}

}  // namespace

TEST(CommentsCorpus, EveryDocumentTakesAComment) {
  const auto& docs = testsupport::corpus_documents();
  if (docs.empty()) GTEST_SKIP() << "no shared corpus beside the repository";

  testsupport::TempDir dir;
  int commented = 0;
  for (const auto& doc : docs) {
    const std::filesystem::path& f = doc.path;
    SCOPED_TRACE(doc.name());
    std::optional<LoadedDocx> d = testsupport::try_load(f);
    if (!d) continue;
    Element first = d->root().find(W_P);
    if (!first) continue;
    Replacements rep;
    long long before = -1, id = -1;
    std::optional<CommentsPart> part;
    try {
      part.emplace(ensure_comments_part(d->pkg, rep));
      before = max_comment_id(d->pkg, &rep);
      id = new_comment_ids(d->pkg, &rep, d->root()).next();
    } catch (const PackageError&) {
      continue;  // a damaged comments, content-types or relationships part is a clear error
    } catch (const XmlError&) {
      continue;
    }
    const std::size_t source_comments = part->root().children(W_COMMENT).size();
    const std::set<std::string> used = used_ids(*part, d->root(), d->pkg);
    EXPECT_GE(id, 0);
    EXPECT_EQ(used.count(std::to_string(id)), 0u) << id;
    EXPECT_LE(id, static_cast<long long>(used.size())) << "not the smallest unused id";
    if (doc.name() == "F-comment-id-max.docx") {
      EXPECT_EQ(id, 0);  // its one comment has id 9223372036854775807
    }
    add_comment_marker(first, id, "格式已调整\n第二行", *part);
    store_comments_part(*part, rep);
    rep.put("word/document.xml", to_doc_xml(d->root()));
    const auto out = dir / (f.stem().string() + ".out.docx");
    write_docx_files(f, out, rep);

    LoadedDocx again = load(out);
    EXPECT_EQ(max_comment_id(again.pkg), std::max(before, id));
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
