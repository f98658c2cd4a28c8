// The checker's reports on the whole shared corpus, byte for byte, against the reports
// kept in expected/<corpus folder>/: work on speed or on the document layer must not
// change one character a user reads. Every package gets its Markdown and its JSON report
// (or its error and status); each synthetic thesis is also checked against the profile of
// each synthetic template, and each real thesis against the profile of its own school's
// template, whose profile texts are compared too. VYK_UPDATE_EXPECTED=1 rewrites the kept
// reports after a deliberate change.
#include <gtest/gtest.h>

#include <map>

#include "core/common/fileio.h"
#include "core/format_checker/report.h"
#include "core/format_profile/format_profile.h"
#include "corpus.h"
#include "docx_fixture.h"
#include "engine_run.h"
#include "kept_file.h"

namespace fs = std::filesystem;
using testsupport::EngineRun;

namespace {

using testsupport::CorpusDoc;

// Each corpus folder's reports in a folder of its own name.
fs::path expected_dir(const std::string& folder) {
  return testsupport::source_dir() / "tests/core/format_checker/expected" / folder;
}

// One run as a text: what it printed, what it reported as an error, and its status, with
// the corpus folders and the test's own folder left out.
std::string run_text(const EngineRun& r, const fs::path& tmp) {
  std::string text = r.out + "\n--- stderr\n" + r.err + "\n--- status " + std::to_string(r.status) + "\n";
  std::vector<std::string> prefixes = {tmp.string() + "/"};
  for (const char* folder : {"corpus", "corpus-next", "corpus-real", "corpus-real-2"})
    prefixes.push_back(testsupport::corpus_folder_dir(folder).string() + "/");
  for (const std::string& prefix : prefixes)
    for (std::size_t at; (at = text.find(prefix)) != std::string::npos;) text.erase(at, prefix.size());
  return text;
}

void expect_kept(const CorpusDoc& doc, const std::string& name, const std::string& text) {
  testsupport::expect_kept_file(expected_dir(doc.folder) / name, text);
}

EngineRun check(std::vector<std::string> args) {
  return testsupport::run_engine(format_checker::main, "format-checker", std::move(args));
}

/// The template's profile, made by the profile builder into `dir` and kept beside the
/// template's reports.
fs::path kept_profile(const CorpusDoc& tpl, const fs::path& dir) {
  const fs::path profile = dir / (tpl.name() + ".json");
  const EngineRun made =
      testsupport::run_engine(format_profile::main, "format-profile", {tpl.path.string(), "-o", profile.string()});
  EXPECT_EQ(made.status, 0) << made.err;
  expect_kept(tpl, tpl.name() + ".profile.json", fileio::read_file(profile));
  return profile;
}

}  // namespace

TEST(CheckerGolden, EveryCorpusReportIsUnchanged) {
  const auto& docs = testsupport::corpus_documents();
  if (docs.empty()) GTEST_SKIP() << "no shared corpus beside the repository";
  testsupport::TempDir tmp;
  for (const CorpusDoc& doc : docs) {
    const std::string name = doc.name();
    SCOPED_TRACE(name);
    expect_kept(doc, name + ".md", run_text(check({doc.path.string()}), tmp.path()));
    expect_kept(doc, name + ".json", run_text(check({doc.path.string(), "--json"}), tmp.path()));
  }
}

TEST(CheckerGolden, SyntheticThesesAgainstEachTemplateProfileAreUnchanged) {
  std::vector<CorpusDoc> templates, theses;
  for (const CorpusDoc& d : testsupport::corpus_documents(testsupport::CorpusKind::Synthetic)) {
    if (d.is_template()) templates.push_back(d);
    if (d.is_thesis()) theses.push_back(d);
  }
  if (templates.empty() || theses.empty()) GTEST_SKIP() << "no shared corpus beside the repository";

  testsupport::TempDir tmp;
  for (const CorpusDoc& tpl : templates) {
    const std::string tname = tpl.path.stem().string();
    const fs::path profile = kept_profile(tpl, tmp.path());
    for (const CorpusDoc& thesis : theses) {
      SCOPED_TRACE(thesis.name() + " with " + tname);
      expect_kept(thesis, thesis.name() + "." + tname + ".md",
                  run_text(check({thesis.path.string(), "--profile", profile.string()}), tmp.path()));
    }
  }
}

TEST(CheckerGolden, RealThesesAgainstTheirSchoolsProfileAreUnchanged) {
  const auto templates = testsupport::corpus_documents(testsupport::CorpusKind::RealTemplate);
  if (templates.empty()) GTEST_SKIP() << "../shared/corpus-real is absent";
  testsupport::TempDir tmp;
  std::map<fs::path, fs::path> profiles;  // template -> its profile
  for (const CorpusDoc& tpl : templates) {
    SCOPED_TRACE(tpl.name());
    profiles[tpl.path] = kept_profile(tpl, tmp.path());
  }
  int paired = 0;
  for (const CorpusDoc& thesis : testsupport::corpus_documents(testsupport::CorpusKind::RealThesis)) {
    if (!thesis.paired_template) continue;
    SCOPED_TRACE(thesis.name());
    const fs::path& profile = profiles.at(*thesis.paired_template);
    expect_kept(thesis, thesis.name() + "." + thesis.paired_template->stem().string() + ".md",
                run_text(check({thesis.path.string(), "--profile", profile.string()}), tmp.path()));
    ++paired;
  }
  EXPECT_GT(paired, 0);
}
