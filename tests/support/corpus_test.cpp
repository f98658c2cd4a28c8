// The corpus listing: each folder's documents under their kind, the real theses with the
// template of their own school where the folder has it.
#include "corpus.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testsupport::CorpusKind;

TEST(CorpusListing, KindsFollowTheFoldersAndPairsFollowTheSources) {
  const auto& all = testsupport::corpus_documents();
  if (all.empty()) GTEST_SKIP() << "../shared holds no corpus folder";
  for (const auto& d : all) {
    SCOPED_TRACE(d.path.string());
    EXPECT_TRUE(fs::is_regular_file(d.path));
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
      EXPECT_EQ(d.kind, CorpusKind::RealThesis);
    }
  }
  const auto sph = testsupport::corpus_document("R-shanghaitech-sph-fluid.docx");
  if (!sph) GTEST_SKIP() << "../shared/corpus-real is absent";
  ASSERT_TRUE(sph->paired_template);
  EXPECT_EQ(sph->paired_template->filename(), "T-shanghaitech-undergrad.docx");
  const auto bupt = testsupport::corpus_document("R-bupt-master-app-usage.docx");
  ASSERT_TRUE(bupt && bupt->paired_template);
  EXPECT_EQ(bupt->paired_template->filename(), "T-bupt-undergrad-official.docx");
  EXPECT_FALSE(testsupport::corpus_document("R-ustc-wgan.docx")->paired_template);
  const auto clean = testsupport::corpus_document("thesis-clean.docx");
  ASSERT_TRUE(clean);
  EXPECT_EQ(clean->truth.filename(), "thesis-clean.truth.json");
}
