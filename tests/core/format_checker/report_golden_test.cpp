// The checker's reports on the whole shared corpus, byte for byte, against the reports
// kept in expected/corpus/: work on speed or on the document layer must not change one
// character a user reads. Every package gets its Markdown and its JSON report (or its
// error and status); each synthetic thesis is also checked against the profile of each
// synthetic template, whose profile text is compared too. VYK_UPDATE_EXPECTED=1 rewrites
// the kept reports after a deliberate change.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/common/fileio.h"
#include "core/format_checker/report.h"
#include "core/format_profile/format_profile.h"
#include "corpus_load.h"
#include "docx_fixture.h"
#include "engine_run.h"
#include "kept_file.h"

namespace fs = std::filesystem;
using testsupport::EngineRun;

namespace {

fs::path expected_dir() { return testsupport::source_dir() / "tests/core/format_checker/expected/corpus"; }

// One run as a text: what it printed, what it reported as an error, and its status, with
// the corpus folder and the test's own folder left out.
std::string run_text(const EngineRun& r, const fs::path& tmp) {
  std::string text = r.out + "\n--- stderr\n" + r.err + "\n--- status " + std::to_string(r.status) + "\n";
  for (const std::string& prefix : {testsupport::corpus_dir().string() + "/", tmp.string() + "/"})
    for (std::size_t at; (at = text.find(prefix)) != std::string::npos;) text.erase(at, prefix.size());
  return text;
}

void expect_kept(const std::string& name, const std::string& text) {
  testsupport::expect_kept_file(expected_dir() / name, text);
}

EngineRun check(std::vector<std::string> args) {
  return testsupport::run_engine(format_checker::main, "format-checker", std::move(args));
}

}  // namespace

TEST(CheckerGolden, EveryCorpusReportIsUnchanged) {
  const std::vector<fs::path> docs = testsupport::corpus_packages();
  if (docs.empty()) GTEST_SKIP() << "no shared corpus beside the repository";
  testsupport::TempDir tmp;
  for (const fs::path& p : docs) {
    const std::string name = p.filename().string();
    SCOPED_TRACE(name);
    expect_kept(name + ".md", run_text(check({p.string()}), tmp.path()));
    expect_kept(name + ".json", run_text(check({p.string(), "--json"}), tmp.path()));
  }
}

TEST(CheckerGolden, SyntheticThesesAgainstEachTemplateProfileAreUnchanged) {
  const fs::path synthetic = testsupport::corpus_dir() / "synthetic";
  if (!fs::is_directory(synthetic)) GTEST_SKIP() << "no shared corpus beside the repository";
  std::vector<fs::path> templates, theses;
  for (const auto& e : fs::directory_iterator(synthetic)) {
    if (e.path().extension() != ".docx") continue;
    const std::string stem = e.path().stem().string();
    if (stem.starts_with("template-comments-")) templates.push_back(e.path());
    else if (stem.starts_with("thesis-")) theses.push_back(e.path());
  }
  std::sort(templates.begin(), templates.end());
  std::sort(theses.begin(), theses.end());
  ASSERT_FALSE(templates.empty());
  ASSERT_FALSE(theses.empty());

  testsupport::TempDir tmp;
  for (const fs::path& tpl : templates) {
    const std::string tname = tpl.stem().string();
    const fs::path profile = tmp / (tname + ".json");
    const EngineRun made = testsupport::run_engine(format_profile::main, "format-profile",
                                                   {tpl.string(), "-o", profile.string()});
    ASSERT_EQ(made.status, 0) << made.err;
    expect_kept(tname + ".profile.json", fileio::read_file(profile));
    for (const fs::path& thesis : theses) {
      SCOPED_TRACE(thesis.filename().string() + " with " + tname);
      expect_kept(thesis.filename().string() + "." + tname + ".md",
                  run_text(check({thesis.string(), "--profile", profile.string()}), tmp.path()));
    }
  }
}
