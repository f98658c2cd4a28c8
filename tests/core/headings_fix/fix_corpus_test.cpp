// The fixer on the shared corpus: every thesis fixed with and without its school's
// profile (exit 0, input unchanged, annotations equal to the comments reported, output
// and report open in LibreOffice, a second fix finds nothing more of the kinds it fixed);
// a fixed thesis checked again loses the findings the fix handles; hostile packages give
// a result or a clear error.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "core/format_checker/report.h"
#include "core/format_profile/format_profile.h"
#include "corpus.h"
#include "engine_run.h"
#include "office.h"
#include "pipeline_fixture.h"

namespace headings_fix {
namespace {

namespace fs = std::filesystem;
using namespace pipeline_fixture;

/// The kinds that change the document (notes and hints excluded).
const std::set<std::string> FIX_KINDS = {"heading",        "body",          "image",        "table_caption",
                                         "figure_caption", "table_note",    "figure_note",  "structural_title",
                                         "structural",     "reference_heading", "reference", "margin",
                                         "punctuation",    "numbering",     "table"};

std::map<std::string, int> fix_kind_counts(const fix_result& r) {
  std::map<std::string, int> m;
  for (const auto& k : kinds(r))
    if (FIX_KINDS.count(k)) ++m[k];
  return m;
}

/// The documents a student fixes: every thesis, synthetic and real, with the template of
/// its school where the corpus has one, and the school templates Word wrote.
std::vector<testsupport::CorpusDoc> theses() {
  return testsupport::corpus_documents_where(
      [](const testsupport::CorpusDoc& d) {
        return (d.is_thesis() || d.kind == testsupport::CorpusKind::Template) && d.is_read_by_hand();
      });
}

TEST(FixCorpus, EveryThesisWithAndWithoutItsProfile) {
  const auto list = theses();
  if (list.empty()) GTEST_SKIP() << "no shared corpus beside the repository";
  testsupport::TempDir dir;
  int n = 0;
  struct Written {
    fs::path file, source;
    std::string what;
  };
  std::vector<Written> written;
  for (const auto& doc : list) {
    const fs::path& thesis = doc.path;
    std::vector<Json> profiles = {Json()};
    if (doc.paired_template) profiles.push_back(format_profile::extract(*doc.paired_template));
    for (const Json& profile : profiles) {
      const std::string what = doc.name() + (profile.is_null() ? " generic" : " with profile");
      SCOPED_TRACE(what);
      const std::string tag = std::to_string(n++);
      const fs::path out = dir / (tag + "_fixed.docx"), report = dir / (tag + "_report.docx");
      const std::string before = fileio::read_file(thesis);
      std::vector<std::string> args = {thesis.string(), out.string(), "--report", report.string(), "--three-line"};
      if (!profile.is_null()) {
        fileio::write_file_atomic(dir / (tag + ".json"), js::dump(profile));
        args.insert(args.end(), {"--profile", (dir / (tag + ".json")).string()});
      }
      const auto run = testsupport::run_engine(&main, "headings-fix", args);
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(fileio::read_file(thesis), before);
      written.push_back({out, thesis, "the fixed copy of " + what});
      written.push_back({report, thesis, "the change report of " + what});

      // The comment count printed equals the comments written beside the thesis's own.
      std::ostringstream err;
      fix_options opts;
      opts.three_line = true;
      const fix_result first = fix(thesis, dir / (tag + "_direct.docx"), profile, opts, err);
      EXPECT_EQ(static_cast<std::size_t>(first.sinfo.comment_count),
                comment_count(dir / (tag + "_direct.docx")) - comment_count(thesis));
      const std::string printed = "已在文档中添加 " + std::to_string(first.sinfo.comment_count) + " 条 Word 批注";
      if (first.sinfo.comment_count) {
        EXPECT_NE(run.out.find(printed), std::string::npos);
      }

      // A second fix of the output changes nothing of the kinds the first one fixed.
      const fix_result second = fix(out, dir / (tag + "_again.docx"), profile, opts, err);
      const auto again = fix_kind_counts(second);
      for (const auto& [kind, count] : fix_kind_counts(first)) EXPECT_EQ(again.count(kind), 0u) << kind;
    }
  }
  if (!testsupport::libreoffice_installed()) GTEST_SKIP() << "LibreOffice is not installed";
  std::vector<fs::path> files, sources;
  for (const auto& w : written) {
    files.push_back(w.file);
    sources.push_back(w.source);
  }
  testsupport::export_copies_ahead(files, sources, "pdf");
  for (const auto& w : written) testsupport::expect_opens_as_its_source_does(w.file, w.source, "pdf", w.what);
}

TEST(FixCorpus, AFixedThesisLosesTheFindingsTheFixHandles) {
  const auto list = theses();
  if (list.empty()) GTEST_SKIP() << "no shared corpus beside the repository";
  // Words of the findings about headings' styles, body format, captions, half-width
  // punctuation, margins and three-line tables.
  const char* const FIXED_WORDS[] = {"样式", "字体", "字号", "首行缩进", "行距", "半角标点", "页边距", "三线表", "题注"};
  // A caption left out is text only its author can write: the fix adds none.
  const char* const LEFT_TO_THE_AUTHOR = "缺题注";
  auto fixable = [&](const format_checker::diagnosis& d) {
    std::vector<std::string> hits;
    for (const auto& i : d.all_issues) {
      if (i.msg.find(LEFT_TO_THE_AUTHOR) != std::string::npos) continue;
      for (const char* w : FIXED_WORDS)
        if (i.msg.find(w) != std::string::npos) {
          hits.push_back(i.msg);
          break;
        }
    }
    return hits;
  };
  testsupport::TempDir dir;
  int shown = 0;
  for (const auto& doc : list) {
    if (!doc.paired_template || doc.name() != "thesis-medium-faults.docx") continue;
    const fs::path& thesis = doc.path;
    SCOPED_TRACE(doc.name());
    const Json profile = format_profile::extract(*doc.paired_template);
    const auto before = fixable(format_checker::_diagnose(thesis, profile));
    EXPECT_FALSE(before.empty());
    std::ostringstream err;
    fix_options opts;
    opts.three_line = true;
    fix(thesis, dir / "fixed.docx", profile, opts, err);
    EXPECT_EQ(fixable(format_checker::_diagnose(dir / "fixed.docx", profile)), std::vector<std::string>{});
    ++shown;
  }
  EXPECT_EQ(shown, 1);
}

TEST(FixCorpus, HostilePackagesGiveAResultOrAClearError) {
  const auto odd = testsupport::corpus_documents_where([](const testsupport::CorpusDoc& d) { return d.is_odd_package(); });
  if (odd.empty()) GTEST_SKIP() << "no shared corpus beside the repository";
  testsupport::TempDir dir;
  int n = 0;
  for (const auto& doc : odd) {
    SCOPED_TRACE(doc.name());
    const fs::path out = dir / (std::to_string(n++) + ".docx");
    const auto run = testsupport::run_engine(&main, "headings-fix", {doc.path.string(), out.string(), "--three-line"});
    EXPECT_TRUE(run.status == 0 || (run.status == 2 && run.err.starts_with("headings-fix: ") && !fs::exists(out)))
        << run.status << " " << run.err;
    if (run.status == 0) {
      EXPECT_NO_THROW(docx::load(out));
    }
  }
}

}  // namespace
}  // namespace headings_fix
