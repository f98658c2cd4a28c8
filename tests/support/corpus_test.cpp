// The corpus listing: each folder's documents under their kind, the theses with the
// template of their own school where the corpus has it.
#include "corpus.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testsupport::CorpusKind;

// The loop checks rules that hold for whatever documents are present. The checks after it name
// single documents and run only when the real set is there.
TEST(CorpusListing, KindsFollowTheFoldersAndPairsFollowTheSources) {
  const auto& all = testsupport::corpus_documents();
  if (all.empty()) GTEST_SKIP() << "../shared holds no corpus folder";
  for (const auto& d : all) {
    SCOPED_TRACE(d.path.string());
    EXPECT_TRUE(fs::is_regular_file(d.path));
    // This is the directory directly above the file, not the corpus folder, so the four
    // folder-based kinds also have to lie flat in their subfolder.
    const std::string rel = d.path.parent_path().filename().string();
    switch (d.kind) {
      case CorpusKind::Template: EXPECT_EQ(rel, "templates"); break;
      case CorpusKind::Robustness: EXPECT_EQ(rel, "robustness"); break;
      case CorpusKind::Synthetic: EXPECT_EQ(rel, "synthetic"); break;
      case CorpusKind::Hostile: EXPECT_EQ(rel, "hostile"); break;
      case CorpusKind::RealThesis: EXPECT_EQ(d.name().rfind("R-", 0), 0u); break;
      case CorpusKind::RealTemplate: EXPECT_EQ(d.name().rfind("T-", 0), 0u); break;
    }
    if (d.paired_template) {
      EXPECT_TRUE(d.is_thesis());
    }
    // Both predicates look at the kind and then at the name prefix, so no document may satisfy the
    // two together.
    EXPECT_FALSE(d.is_thesis() && d.is_template());
  }
  const auto sph = testsupport::corpus_document("R-shanghaitech-sph-fluid.docx");
  if (!sph) GTEST_SKIP() << "../shared/corpus-real is absent";
  // ASSERT leaves the test here, before the next line would dereference an empty optional.
  ASSERT_TRUE(sph->paired_template);
  EXPECT_EQ(sph->paired_template->filename(), "T-shanghaitech-undergrad.docx");
  const auto bupt = testsupport::corpus_document("R-bupt-master-app-usage.docx");
  ASSERT_TRUE(bupt && bupt->paired_template);
  EXPECT_EQ(bupt->paired_template->filename(), "T-bupt-undergrad-official.docx");
  EXPECT_FALSE(testsupport::corpus_document("R-ustc-wgan.docx")->paired_template);
  const auto clean = testsupport::corpus_document("thesis-clean.docx");
  ASSERT_TRUE(clean);
  // The truth file's name replaces ".docx" and is not appended to it.
  EXPECT_EQ(clean->truth.filename(), "thesis-clean.truth.json");
  EXPECT_TRUE(clean->is_thesis());
}

// The pairs are fixed by the truth files, not by similar file names. The last case crosses
// folders, so it holds only if pairing happens after the whole corpus has been walked.
TEST(CorpusListing, SyntheticThesesPairWithTheTemplateOfTheSchoolTheirTruthNames) {
  // thesis-real-shapes (corpus-next) is of school B, whose template is in corpus/synthetic.
  const struct { const char* thesis; const char* tmpl; } CASES[] = {
      {"thesis-medium-faults.docx", "template-comments-2.docx"},
      {"thesis-builtin-faults.docx", "template-comments-1.docx"},
      {"thesis-autonum-faults.docx", "template-comments-3.docx"},
      {"thesis-clean.docx", "template-comments-2.docx"},
      {"thesis-real-shapes.docx", "template-comments-2.docx"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.thesis);
    const auto d = testsupport::corpus_document(c.thesis);
    if (!d) continue;  // its folder is absent
    // A failed ASSERT ends the whole test, so the cases after it are not tried; a thesis that is
    // merely absent is passed over above.
    ASSERT_TRUE(d->paired_template);
    EXPECT_EQ(d->paired_template->filename(), c.tmpl);
  }
  // Documents of the other kinds must stay without a pair. Each is checked only when its folder is
  // present.
  for (const char* odd : {"F-comment-id-max.docx", "C-poi-truncated.docx", "A-seu-template.docx"})
    if (const auto d = testsupport::corpus_document(odd)) {
      EXPECT_FALSE(d->paired_template) << odd;
      EXPECT_FALSE(d->is_thesis()) << odd;
    }
  // A "T-" name in a real folder is enough to make a template, with no truth file needed.
  if (const auto t = testsupport::corpus_document("T-pku-undergrad.docx")) {
    EXPECT_TRUE(t->is_template());
  }
}
