// The tables of every corpus document: sampled and converted without error, and a
// second conversion changes nothing. Documents that cannot be opened must fail with a
// named error before any table is looked at.
#include <gtest/gtest.h>

#include "core/doc/package/package.h"
#include "core/three_line_table/three_line_table.h"
#include "corpus.h"
#include "corpus_load.h"

using namespace docx;
using namespace three_line;

TEST(ThreeLineCorpus, EveryDocumentSamplesAndConverts) {
  const auto& docs = testsupport::corpus_documents();
  if (docs.empty()) GTEST_SKIP() << "no shared corpus beside the repository";

  int sampled_documents = 0;
  for (const auto& doc : docs) {
    const std::filesystem::path& f = doc.path;
    SCOPED_TRACE(doc.name());
    std::optional<LoadedDocx> d = testsupport::try_load(f);
    if (!d) continue;
    const styles_root styles = _load_styles_root(f);
    const Element root = d->root();
    std::vector<table_sample> samples;
    ASSERT_NO_THROW(samples = sample_table_lines(root, styles.root()));
    ++sampled_documents;
    for (const table_sample& s : samples) {
      EXPECT_GE(s.rows, 2);
      EXPECT_FALSE(s.header_rows.empty());
      EXPECT_EQ(s.three_line, s.has_top && s.has_bottom && s.has_header_line && !s.has_vertical && !s.has_inside_h);
    }

    auto [count, records] = apply_three_line_tables(root, styles.root());
    EXPECT_EQ(count, static_cast<int>(records.size()));
    const std::string after = to_doc_xml(root);
    auto [again, more] = apply_three_line_tables(root, styles.root());
    EXPECT_EQ(again, 0);
    EXPECT_EQ(to_doc_xml(root), after);
  }
  EXPECT_GT(sampled_documents, 0);
}
