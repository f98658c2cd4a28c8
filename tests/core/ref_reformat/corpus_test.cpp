// corpus_test.cpp: the reformatter on the shared test documents: the synthetic thesis's
// reference list as its truth file states it, every document finishing with a result or
// a clear error, nothing outside the list changed, every link, field and bookmark kept
// around its own words, and LibreOffice opening the output.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/common/fileio.h"
#include "core/common/json.h"
#include "core/common/regex.h"
#include "core/doc/package/package.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/names.h"
#include "core/ref_reformat/ref_reformat.h"
#include "corpus.h"
#include "docx_fixture.h"
#include "engine_run.h"
#include "links_and_fields.h"
#include "office.h"
#include "styles_fixture.h"

namespace rr = ref_reformat;
namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::EngineRun;

namespace {

docx::StylesMap styles_of(const docx::LoadedDocx& d) { return testsupport::kept_styles(d.pkg); }

// Texts of the paragraphs that lie outside the reference list, in document order.
std::vector<std::string> outside_list(const fs::path& pkg) {
  docx::LoadedDocx d = docx::load(pkg);
  const auto paras = docx::paragraphs(d.root());
  std::set<std::size_t> in_list;
  for (const auto& e : rr::walk_document(d, paras)) {
    in_list.insert(e.para);
    in_list.insert(e.continuations.begin(), e.continuations.end());
  }
  std::vector<std::string> out;
  for (std::size_t i = 0; i < paras.size(); ++i)
    if (!in_list.count(i)) out.push_back(paras[i].text);
  return out;
}

std::size_t comment_count(const fs::path& pkg) {
  auto doc = docx::read_part(docx::Package::open(pkg), "word/comments.xml");
  return doc ? doc->root().children(docx::W_COMMENT).size() : 0;
}

EngineRun run(const fs::path& in, const fs::path& out) {
  return testsupport::run_engine(rr::main, {"ref-reformat", in.string(), "-o", out.string()});
}

}  // namespace

TEST(Corpus, SyntheticThesesListsMatchTheirTruth) {
  // Typed, field and Word-numbered contents; built-in and custom heading styles; tables
  // whose cells begin with 参考文献; a list numbered by Word: each synthetic thesis's whole
  // list is found, entry by entry.
  std::vector<testsupport::CorpusDoc> theses;
  for (const auto& d : testsupport::corpus_documents(testsupport::CorpusKind::Synthetic))
    if (d.is_thesis() && !d.truth.empty()) theses.push_back(d);
  if (theses.empty()) GTEST_SKIP() << "corpus not present";
  for (const auto& doc : theses) {
    SCOPED_TRACE(doc.name());
    const fs::path& thesis = doc.path;
    const Json truth = js::parse(fileio::read_file(doc.truth));
    const Json& want = truth["references"]["entries"];

    docx::LoadedDocx d = docx::load(thesis);
    std::vector<rr::ref_entry> refs;
    for (rr::SectionEntry& e : rr::walk_document(d, docx::paragraphs(d.root()))) refs.push_back(e.entry);
    ASSERT_EQ(refs.size(), want.size());
    for (std::size_t i = 0; i < refs.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(refs[i].num, want[i]["label"].get<long long>());
      EXPECT_EQ("[" + std::to_string(refs[i].num) + "] " + refs[i].raw, want[i]["text"].get<std::string>());
    }
    // Standard entries stay as they are in substance; the non-standard ones are flagged.
    const auto results = rr::reformat(refs);
    for (std::size_t i = 0; i < results.size(); ++i) {
      SCOPED_TRACE(want[i]["text"].get<std::string>());
      if (!want[i]["standard"].get<bool>()) {
        EXPECT_EQ(results[i].warn, rr::WARN_UNPARSED);
      }
    }
  }
}

TEST(Corpus, SyntheticThesisOutputAndLibreOffice) {
  const fs::path thesis = testsupport::corpus_path("thesis-medium-faults.docx");
  if (thesis.empty()) GTEST_SKIP() << "corpus not present";
  TempDir tmp;
  const fs::path out = tmp / "thesis-refs.docx";
  const EngineRun r = run(thesis, out);
  ASSERT_EQ(r.status, 0) << r.err;

  docx::LoadedDocx d = docx::load(thesis);
  const auto results = rr::reformat(rr::extract_refs(docx::paragraphs(d.root()), styles_of(d)));
  std::size_t commented = 0;
  for (const auto& res : results)
    if (res.warn || res.new_text != "[" + std::to_string(res.num) + "] " + res.old_text) ++commented;
  EXPECT_GT(commented, 0u);
  EXPECT_EQ(comment_count(out), commented);
  EXPECT_EQ(outside_list(out), outside_list(thesis));
  // A second run over the output finds the same list and changes nothing more in it.
  const fs::path again = tmp / "again.docx";
  ASSERT_EQ(run(out, again).status, 0);
  EXPECT_EQ(outside_list(again), outside_list(thesis));

  if (!testsupport::libreoffice_installed()) GTEST_SKIP() << "LibreOffice not installed";
  const testsupport::OfficeExport odt = testsupport::office_export(out, "odt");
  ASSERT_TRUE(odt.exported()) << "LibreOffice did not convert the output: " << odt.said();
  const std::string content = docx::Package::open(odt.file).read("content.xml").value_or("");
  static const rx::Regex ANNOTATION("<office:annotation[ >]");
  EXPECT_EQ(ANNOTATION.count(content), commented);
}

TEST(Corpus, EveryDocumentFinishesAndKeepsTheRestAndEveryLinkAndField) {
  const auto& docs = testsupport::corpus_documents();
  if (docs.empty()) GTEST_SKIP() << "corpus not present";
  TempDir tmp;
  for (const auto& doc : docs) {
    const fs::path& f = doc.path;
    SCOPED_TRACE(doc.name());
    const fs::path out = tmp / "out.docx";
    fs::remove(out);
    const EngineRun r = run(f, out);
    if (r.status != 0) {
      EXPECT_EQ(r.status, 2);
      EXPECT_FALSE(r.err.empty());
      EXPECT_FALSE(fs::exists(out));
      continue;
    }
    if (fs::exists(out)) {
      EXPECT_EQ(outside_list(out), outside_list(f));
      // The links (their relationships too), fields and bookmarks of the input, each with
      // the words it showed: a rewritten entry loses none of them, nor halves one.
      EXPECT_EQ(ref_reformat_test::links_and_fields(out), ref_reformat_test::links_and_fields(f));
    }
  }
}
