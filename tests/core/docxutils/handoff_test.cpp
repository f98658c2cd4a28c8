// Tests of the handoff of a written document: it is handed out only for the file it was
// kept for and only while that file is the one written; taking it leaves none behind.
#include "core/docxutils/handoff.h"

#include <gtest/gtest.h>

#include "core/docxutils/names.h"

#include "docx_fixture.h"

namespace {

using testsupport::docx_with_body;

TEST(Handoff, HandsOutTheKeptTreeForItsFileOnly) {
  testsupport::TempDir dir;
  const auto a = docx_with_body(dir / "a.docx", "<w:p><w:r><w:t>甲</w:t></w:r></w:p>");
  const auto b = docx_with_body(dir / "b.docx", "<w:p><w:r><w:t>乙</w:t></w:r></w:p>");
  docx::Handoff h;
  docx::LoadedDocx loaded = docx::load(a);
  // An edit that the file does not have: only the kept tree can show it.
  loaded.root().child(docx::W_BODY).append(docx::W_P);
  const docx::Node* kept_root = loaded.root().node();
  h.put(a, std::move(loaded));

  EXPECT_EQ(h.find(b), nullptr);
  ASSERT_NE(h.find(a), nullptr);
  EXPECT_EQ(h.find(a)->root().node(), kept_root);
  EXPECT_EQ(docx::load(b, &h).root().child(docx::W_BODY).child_count(), 1u) << "another file is read from disk";
  const docx::LoadedDocx taken = docx::load(a, &h);
  EXPECT_EQ(taken.root().node(), kept_root);
  EXPECT_EQ(taken.root().child(docx::W_BODY).child_count(), 2u);
  EXPECT_EQ(h.find(a), nullptr) << "taken once";
  EXPECT_EQ(docx::load(a, &h).root().child(docx::W_BODY).child_count(), 1u);
}

TEST(Handoff, AFileReplacedSinceItWasKeptIsReadAgain) {
  testsupport::TempDir dir;
  const auto a = docx_with_body(dir / "a.docx", "<w:p><w:r><w:t>甲</w:t></w:r></w:p>");
  docx::Handoff h;
  h.put(a, docx::load(a));
  docx_with_body(dir / "other.docx", "<w:p/><w:p/><w:p/>");
  std::filesystem::rename(dir / "other.docx", a);
  EXPECT_EQ(h.find(a), nullptr);
  EXPECT_EQ(docx::load(a, &h).root().child(docx::W_BODY).child_count(), 3u);

  std::filesystem::remove(a);
  h.put(a, docx::load(docx_with_body(dir / "b.docx", "<w:p/>")));
  EXPECT_EQ(h.find(a), nullptr) << "nothing is kept for a file that is not there";
}

}  // namespace
