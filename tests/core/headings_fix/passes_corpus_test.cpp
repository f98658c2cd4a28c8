// The passes over every corpus package that opens: they never throw on content (only
// the picture pass on an unreadable page size), every part they write parses, each
// comment they add is referenced once, the annotations LibreOffice reads equal the comments
// a reader sees, and a second run over the output finds nothing left to change.
#include <gtest/gtest.h>

#include "core/doc/reading/zones.h"
#include "core/doc/records/comments.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/passes.h"
#include "corpus.h"
#include "corpus_load.h"
#include "fixture.h"
#include "office.h"

using namespace headings_fix;
using docx::Element;
namespace fs = std::filesystem;

namespace {

struct Outcome {
  std::vector<change_record> changes;  // pictures, punctuation, numbering
  int comments = 0;
};

// The passes in the fix's order, with the zones of the shared reading.
Outcome run_passes(docx::LoadedDocx& d, const fs::path& src, const fs::path* dst) {
  Element root = d.root();
  std::optional<docx::StylesMap> styles;
  try {
    styles = docx::load_styles(src);
  } catch (const std::exception&) {
    styles.emplace();
  }
  const std::vector<docx::ParagraphRecord> recs = docx::paragraphs(root);
  const docx::DocZones zones = docx::read_zones(recs, *styles);
  ParaSet tbl_ps, skip;
  for (std::size_t i = 0; i < recs.size(); ++i) {
    if (zones[i].in_table()) tbl_ps.insert(recs[i].el);
    if (zones.first_chap && i <= *zones.first_chap) skip.insert(recs[i].el);
  }
  const StyleIdSet heading_sids;
  Outcome out;
  auto add = [&](std::vector<change_record> rs) {
    for (auto& r : rs) out.changes.push_back(std::move(r));
  };
  const CapTargets caps = _caption_targets(root);
  try {
    add(_normalize_images(root, Json(), skip));
  } catch (const ImageError&) {
  }
  _find_small_text_near_objects(root, 24, caps, zones.first_chap, zones.ref_start, tbl_ps, *styles, heading_sids,
                                &zones);
  add(_punctuation_pass(root, *styles, &zones));
  add(_remove_numbering_pass(root, zones.first_chap, zones.ref_start, tbl_ps, caps, *styles, heading_sids, &zones));
  if (!dst) return out;
  docx::Replacements rep;
  _strip_our_comments(d.pkg, root, rep);
  out.comments = _apply_comments(d.pkg, root, out.changes, rep);
  rep.put("word/document.xml", docx::to_doc_xml(root));
  docx::write_docx_files(src, *dst, rep);
  return out;
}

struct Marks {
  std::size_t comments = 0, references = 0;
};

/// The comments of a package's comments part and the references to comments in its body.
Marks marks_of(const docx::Package& pkg) {
  Marks m;
  const std::string comments_name = docx::comments_part_name(pkg);
  if (pkg.has(comments_name)) m.comments = fixture::count_of(*pkg.read(comments_name), "<w:comment ");
  m.references = fixture::count_of(*pkg.read("word/document.xml"), "<w:commentReference ");
  return m;
}

}  // namespace

TEST(PassesCorpus, EveryPackageThatOpensIsFixedOnce) {
  const auto docs = testsupport::corpus_documents_where([](const testsupport::CorpusDoc& d) { return d.is_read_by_hand(); });
  if (docs.empty()) GTEST_SKIP() << "no shared corpus beside the repository";
  testsupport::TempDir dir;
  struct Written {
    const testsupport::CorpusDoc* doc;
    fs::path file;
    std::size_t references;  // the comments a reader sees
  };
  std::vector<Written> written;
  std::size_t changed_files = 0;
  for (const auto& doc : docs) {
    const fs::path& f = doc.path;
    SCOPED_TRACE(doc.name());
    auto d = testsupport::try_load(f);
    if (!d) continue;
    const fs::path dst = dir / doc.name();
    Outcome first;
    try {
      first = run_passes(*d, f, &dst);
    } catch (const docx::PackageError& e) {
      continue;  // a package whose other parts cannot be copied is the writer's refusal
    }
    changed_files += first.changes.empty() ? 0 : 1;
    docx::Package out = docx::Package::open(dst);
    for (const auto& e : out.entries()) {
      if (!e.name.ends_with(".xml") && !e.name.ends_with(".rels")) continue;
      EXPECT_NO_THROW(docx::XmlDoc::parse(*out.read(e.name))) << e.name;
    }
    // Each comment the passes add is referenced once; the source's own comments stay as
    // they were, a comment that no paragraph references among them.
    const Marks in = marks_of(docx::Package::open(f)), now = marks_of(out);
    EXPECT_EQ(now.references - in.references, now.comments - in.comments);
    EXPECT_GE(now.comments, in.comments);

    docx::LoadedDocx again = docx::load(dst);
    EXPECT_TRUE(run_passes(again, dst, nullptr).changes.empty());
    written.push_back({&doc, dst, now.references});
  }
  EXPECT_GT(changed_files, 0u);

  // The theses, synthetic and real, carry every pass's work; the others add little.
  if (!testsupport::libreoffice_installed()) GTEST_SKIP() << "LibreOffice is not installed";
  std::vector<fs::path> files, sources;
  for (const Written& w : written)
    if (w.doc->is_thesis()) {
      files.push_back(w.file);
      sources.push_back(w.doc->path);
    }
  testsupport::export_copies_ahead(files, sources, "odt");
  for (const Written& w : written) {
    if (!w.doc->is_thesis()) continue;
    SCOPED_TRACE(w.doc->name());
    const auto odt = testsupport::expect_opens_as_its_source_does(w.file, w.doc->path, "odt",
                                                                  "the passes' copy of " + w.doc->name());
    if (!odt) continue;
    const std::string content = docx::Package::open(*odt).read_required("content.xml");
    // Every comment a paragraph of the copy references, the source's own among them, is
    // an annotation there.
    EXPECT_EQ(fixture::annotations_in(content), w.references);
  }
}
