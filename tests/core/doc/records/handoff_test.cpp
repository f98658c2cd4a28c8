// Tests of the handoff of a written document: it is handed out only for the file it was
// kept for and only while that file is the one written; taking it leaves none behind.
#include "core/doc/records/handoff.h"

#include <gtest/gtest.h>

#include "core/doc/xml/names.h"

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
  EXPECT_TRUE(h.written_from_tree(a)) << "kept as written from its tree";
  EXPECT_FALSE(h.written_from_tree(b));
  EXPECT_EQ(docx::load(b, &h).root().child(docx::W_BODY).child_count(), 1u) << "another file is read from disk";
  const docx::LoadedDocx taken = docx::load(a, &h);
  EXPECT_EQ(taken.root().node(), kept_root);
  EXPECT_EQ(taken.root().child(docx::W_BODY).child_count(), 2u);
  EXPECT_EQ(h.find(a), nullptr) << "taken once";
  EXPECT_EQ(docx::load(a, &h).root().child(docx::W_BODY).child_count(), 1u);
  EXPECT_FALSE(h.written_from_tree(a)) << "nothing kept";
  h.put(a, docx::load(a), false);
  ASSERT_NE(h.find(a), nullptr);
  EXPECT_FALSE(h.written_from_tree(a)) << "kept as read from its file";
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

TEST(Handoff, AReadingGoesWithTheDocumentItWasReadFrom) {
  testsupport::TempDir dir;
  const auto a = docx_with_body(dir / "a.docx", "<w:p><w:r><w:t>甲</w:t></w:r></w:p>");
  const auto b = docx_with_body(dir / "b.docx", "<w:p/>");
  docx::Handoff h;
  h.put_reading(a, "count", 1);
  EXPECT_EQ(h.find_reading<int>(a, "count"), nullptr) << "nothing is kept beside a document not kept";

  h.put(a, docx::load(a));
  h.put_reading(b, "count", 2);
  EXPECT_EQ(h.find_reading<int>(b, "count"), nullptr) << "kept only beside the document of its own file";
  h.put_reading(a, "count", 3);
  ASSERT_NE(h.find_reading<int>(a, "count"), nullptr);
  EXPECT_EQ(*h.find_reading<int>(a, "count"), 3);
  EXPECT_EQ(h.find_reading<int>(a, "other"), nullptr) << "another key";
  EXPECT_EQ(h.find_reading<long>(a, "count"), nullptr) << "another type";
  EXPECT_EQ(h.find_reading<int>(b, "count"), nullptr) << "another file";

  // Readings under other keys stand side by side; one under the same key replaces it.
  h.put_reading(a, "name", std::string("甲"));
  h.put_reading(a, "count", 5);
  EXPECT_EQ(*h.find_reading<int>(a, "count"), 5);
  ASSERT_NE(h.find_reading<std::string>(a, "name"), nullptr);
  std::vector<std::string> keys;
  for (const docx::Reading& r : h.readings(a)) keys.push_back(r.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"count", "name"}));
  EXPECT_TRUE(h.readings(b).empty());

  // Reading the document leaves the reading; taking or replacing it drops it.
  ASSERT_NE(h.find(a), nullptr);
  EXPECT_NE(h.find_reading<int>(a, "count"), nullptr);
  h.put(a, docx::load(a));
  EXPECT_EQ(h.find_reading<int>(a, "count"), nullptr) << "a document put again comes without the old reading";
  EXPECT_TRUE(h.readings(a).empty());
  h.put_reading(a, "count", 4);
  const docx::LoadedDocx* found = h.find(a);
  const docx::Node* root = found->root().node();
  const std::optional<docx::LoadedDocx> taken = h.take(found);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->root().node(), root) << "the document that was found";
  EXPECT_EQ(h.find(a), nullptr);
  EXPECT_EQ(h.find_reading<int>(a, "count"), nullptr);
  EXPECT_FALSE(h.take(found)) << "taken once";
}

TEST(Handoff, AReadingOfAFileReplacedSinceIsNotHandedOut) {
  testsupport::TempDir dir;
  const auto a = docx_with_body(dir / "a.docx", "<w:p><w:r><w:t>甲</w:t></w:r></w:p>");
  docx::Handoff h;
  h.put(a, docx::load(a));
  h.put_reading(a, "count", 1);
  const docx::LoadedDocx* found = h.find(a);
  docx_with_body(dir / "other.docx", "<w:p/><w:p/>");
  std::filesystem::rename(dir / "other.docx", a);
  EXPECT_EQ(h.find_reading<int>(a, "count"), nullptr);
  // A step that read the kept tree before the file changed still takes what it read.
  const std::optional<docx::LoadedDocx> taken = h.take(found);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->root().child(docx::W_BODY).child_count(), 1u);
}

// A copy written while it is read: each reader sees the tree and the parts about to be
// written, the readers side by side, and what they read comes back in their order.
// Without a reader the copy is still written and nothing is read; a reader that fails
// gives nothing and leaves the others theirs.
TEST(Handoff, ACopyIsReadWhileItIsWritten) {
  testsupport::TempDir dir;
  const auto src = docx_with_body(dir / "a.docx", "<w:p><w:r><w:t>甲</w:t></w:r></w:p>");
  docx::LoadedDocx doc = docx::load(src);
  doc.root().child(docx::W_BODY).append(docx::W_P);  // an edit only the copy has
  docx::Replacements repl;
  repl.put_tree("word/document.xml", doc.root());
  const std::string comments = R"(<w:comments xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"/>)";
  repl.put("word/comments.xml", comments);
  const docx::Reader count_paragraphs = [](const docx::CopyView& copy) {
    const std::size_t n = copy.root().child(docx::W_BODY).child_count();
    return std::optional<docx::Reading>(docx::Reading{copy.package().has("word/comments.xml") ? "with comments" : "", n});
  };
  const docx::Reader read_comments = [](const docx::CopyView& copy) {
    return std::optional<docx::Reading>(docx::Reading{"comments", copy.package().read_required("word/comments.xml")});
  };
  const docx::Reader failing = [](const docx::CopyView&) -> std::optional<docx::Reading> {
    throw docx::PackageError("unreadable");
  };
  const struct {
    const char* name;
    std::vector<docx::Reader> readers;
    std::vector<std::string> keys;
  } CASES[] = {
      {"a reader", {count_paragraphs}, {"with comments"}},
      {"no reader", {}, {}},
      {"an empty reader", {docx::Reader()}, {}},
      {"a failing reader", {failing}, {}},
      {"readers side by side", {read_comments, failing, count_paragraphs}, {"comments", "with comments"}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const auto dst = dir / (std::string(c.name) + ".docx");
    const std::vector<docx::Reading> read = docx::write_docx_reading(src, dst, repl, doc.root(), c.readers);
    std::vector<std::string> keys;
    for (const docx::Reading& r : read) keys.push_back(r.key);
    ASSERT_EQ(keys, c.keys) << "the parts as written, the added one included";
    for (const docx::Reading& r : read) {
      if (r.key == "comments") EXPECT_EQ(std::any_cast<std::string>(r.value), comments);
      else EXPECT_EQ(std::any_cast<std::size_t>(r.value), 2u) << "the tree as written";
    }
    EXPECT_EQ(docx::load(dst).root().child(docx::W_BODY).child_count(), 2u) << "written either way";
  }
}

// Readers of one copy that ask for its paragraphs share one reading of them, made from
// the tree as written and the copy's own styles part.
TEST(Handoff, ReadersOfACopyShareOneReadingOfItsParagraphs) {
  testsupport::TempDir dir;
  const auto src = docx_with_body(dir / "a.docx", "<w:p><w:r><w:t>甲</w:t></w:r></w:p>");
  docx::LoadedDocx doc = docx::load(src);
  const docx::Element added_text = doc.root().child(docx::W_BODY).append(docx::W_P).append(docx::W_R).append(docx::W_T);
  added_text.set_text("乙");
  docx::Replacements repl;
  repl.put_tree("word/document.xml", doc.root());
  repl.put("word/styles.xml",
           R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
           R"(<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="21"/></w:rPr></w:rPrDefault></w:docDefaults></w:styles>)");
  using Shared = std::shared_ptr<const docx::StyledParagraphs>;
  const docx::Reader paragraphs = [](const docx::CopyView& copy) {
    return std::optional<docx::Reading>(docx::Reading{"paragraphs", copy.paragraphs()});
  };
  const std::vector<docx::Reading> read =
      docx::write_docx_reading(src, dir / "b.docx", repl, doc.root(), {paragraphs, paragraphs, paragraphs});
  ASSERT_EQ(read.size(), 3u);
  const Shared first = std::any_cast<Shared>(read[0].value);
  for (const docx::Reading& r : read) EXPECT_EQ(std::any_cast<Shared>(r.value), first) << "read once";
  ASSERT_EQ(first->paras.size(), 2u);
  EXPECT_EQ(first->paras[1].text, "乙") << "the tree as written";
  EXPECT_EQ(first->paras[1].eff_sz, "21") << "through the styles part as written";
}

}  // namespace
