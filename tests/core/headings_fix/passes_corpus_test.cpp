// The passes over every corpus package that opens: they never throw on content (only
// the picture pass on an unreadable page size), every part they write parses, the
// annotations LibreOffice reads equal the comments written, and a second run over the
// output finds nothing left to change.
#include <gtest/gtest.h>

#include "core/docxutils/comments.h"
#include "core/docxutils/names.h"
#include "core/docxutils/zones.h"
#include "core/headings_fix/passes.h"
#include "corpus_load.h"
#include "fixture.h"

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

}  // namespace

TEST(PassesCorpus, EveryPackageThatOpensIsFixedOnce) {
  const auto files = testsupport::corpus_packages();
  if (files.empty()) GTEST_SKIP() << "../shared/corpus is absent";
  testsupport::TempDir dir;
  std::vector<fs::path> written;
  std::vector<std::size_t> comment_counts;
  std::size_t changed_files = 0;
  for (const auto& f : files) {
    SCOPED_TRACE(f.filename().string());
    auto d = testsupport::try_load(f);
    if (!d) continue;
    const fs::path dst = dir / (f.stem().string() + ".docx");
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
    const std::string comments_name = docx::comments_part_name(out);
    const std::size_t comments = out.has(comments_name) ? fixture::count_of(*out.read(comments_name), "<w:comment ") : 0;
    EXPECT_EQ(fixture::count_of(*out.read("word/document.xml"), "<w:commentReference "), comments);

    docx::LoadedDocx again = docx::load(dst);
    EXPECT_TRUE(run_passes(again, dst, nullptr).changes.empty());
    written.push_back(dst);
    comment_counts.push_back(comments);
  }
  EXPECT_GT(changed_files, 0u);

  const fs::path odt = dir / "odt";
  fs::create_directories(odt);
  // The synthetic theses carry every pass's work; converting them all keeps the test short.
  std::vector<fs::path> theses;
  std::vector<std::size_t> want;
  for (std::size_t i = 0; i < written.size(); ++i)
    if (written[i].filename().string().rfind("thesis-", 0) == 0) {
      theses.push_back(written[i]);
      want.push_back(comment_counts[i]);
    }
  if (theses.empty()) GTEST_SKIP() << "no synthetic thesis in the corpus";
  if (!testsupport::libreoffice_convert(theses, "odt", odt)) GTEST_SKIP() << "LibreOffice is not installed";
  for (std::size_t i = 0; i < theses.size(); ++i) {
    SCOPED_TRACE(theses[i].filename().string());
    const fs::path o = odt / (theses[i].stem().string() + ".odt");
    ASSERT_TRUE(fs::exists(o));
    const std::string content = docx::Package::open(o).read_required("content.xml");
    EXPECT_EQ(fixture::annotations_in(content), want[i]);
  }
}
