// The checker on the shared corpus: every thesis and template gets its report, whose
// summary line counts what the JSON result lists; every odd or hostile package gets a
// report or a clear error.
#include <gtest/gtest.h>


#include "core/common/fileio.h"
#include "core/format_checker/report.h"
#include "core/format_profile/format_profile.h"
#include "corpus.h"
#include "docx_fixture.h"
#include "engine_run.h"

namespace fs = std::filesystem;
using testsupport::EngineRun;

namespace {

EngineRun run(std::vector<std::string> args) {
  return testsupport::run_engine(format_checker::main, "format-checker", std::move(args));
}

// Markdown and JSON of one document (with an optional profile) agree on the count.
void expect_consistent(const std::vector<std::string>& args) {
  const EngineRun md = run(args);
  ASSERT_EQ(md.status, 0) << md.err;
  std::vector<std::string> json_args = args;
  json_args.push_back("--json");
  const EngineRun js = run(json_args);
  ASSERT_EQ(js.status, 0) << js.err;
  const Json j = Json::parse(js.out);
  const std::string count = "检出问题：**" + std::to_string(j["issue_count"].get<long long>()) + "**";
  EXPECT_NE(md.out.find(count), std::string::npos) << count;
  EXPECT_EQ(j["issues"].size(), j["issue_count"].get<std::size_t>());
}

}  // namespace

TEST(CheckerCorpus, ThesesAndTemplatesGetTheirReport) {
  // Each thesis generically and, where the corpus has its school's template, with that
  // school's profile; each template generically.
  const auto docs =
      testsupport::corpus_documents_where([](const testsupport::CorpusDoc& d) { return d.is_thesis() || d.is_template(); });
  if (docs.empty()) GTEST_SKIP() << "no shared corpus beside the repository";
  testsupport::TempDir dir;
  for (const auto& doc : docs) {
    SCOPED_TRACE(doc.name());
    expect_consistent({doc.path.string()});
    if (!doc.paired_template) continue;
    const fs::path profile = dir / (doc.name() + ".json");
    fileio::write_file_atomic(profile, format_profile::profile_text(format_profile::extract(*doc.paired_template)));
    expect_consistent({doc.path.string(), "--profile", profile.string()});
  }
}

TEST(CheckerCorpus, SyntheticThesisAgainstEachTemplateProfile) {
  const fs::path thesis = testsupport::corpus_path("thesis-medium-faults.docx");
  if (thesis.empty()) GTEST_SKIP() << "no shared corpus beside the repository";
  testsupport::TempDir dir;
  for (const auto& tpl : testsupport::corpus_documents(testsupport::CorpusKind::Synthetic)) {
    if (tpl.path == thesis) continue;
    SCOPED_TRACE(tpl.name());
    const fs::path profile = dir / (tpl.path.stem().string() + ".json");
    fileio::write_file_atomic(profile, format_profile::profile_text(format_profile::extract(tpl.path)));
    expect_consistent({thesis.string(), "--profile", profile.string()});
  }
}

TEST(CheckerCorpus, OddPackagesGiveAReportOrAClearError) {
  const auto docs = testsupport::corpus_documents_where([](const testsupport::CorpusDoc& d) { return d.is_odd_package(); });
  if (docs.empty()) GTEST_SKIP() << "no shared corpus beside the repository";
  for (const auto& doc : docs) {
    SCOPED_TRACE(doc.name());
    const EngineRun r = run({doc.path.string(), "--json"});
    if (r.status == 0) {
      EXPECT_NO_THROW(Json::parse(r.out));
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_TRUE(r.err.starts_with("错误: ")) << r.err;
    }
  }
}
