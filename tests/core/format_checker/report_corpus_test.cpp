// The checker on the shared corpus: every thesis and template gets its report, whose
// summary line counts what the JSON result lists; every odd or hostile package gets a
// report or a clear error.
#include <gtest/gtest.h>


#include "core/common/fileio.h"
#include "core/format_checker/report.h"
#include "core/format_profile/format_profile.h"
#include "docx_fixture.h"
#include "engine_run.h"

namespace fs = std::filesystem;
using testsupport::EngineRun;

namespace {

EngineRun run(std::vector<std::string> args) {
  return testsupport::run_engine(format_checker::main, "format-checker", std::move(args));
}

std::vector<fs::path> files_in(const std::string& sub) {
  std::vector<fs::path> out;
  const fs::path dir = testsupport::corpus_dir() / sub;
  if (!fs::is_directory(dir)) return out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string ext = e.path().extension().string();
    if (ext == ".docx" || ext == ".dotx" || ext == ".docm") out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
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
  std::vector<fs::path> docs = files_in("templates");
  for (const fs::path& p : files_in("synthetic")) docs.push_back(p);
  if (docs.empty()) GTEST_SKIP() << "no shared corpus beside the repository";
  for (const fs::path& p : docs) {
    SCOPED_TRACE(p.filename().string());
    expect_consistent({p.string()});
  }
}

TEST(CheckerCorpus, SyntheticThesisAgainstEachTemplateProfile) {
  const fs::path thesis = testsupport::corpus_dir() / "synthetic/thesis-medium-faults.docx";
  if (!fs::exists(thesis)) GTEST_SKIP() << "no shared corpus beside the repository";
  testsupport::TempDir dir;
  for (const fs::path& tpl : files_in("synthetic")) {
    if (tpl == thesis) continue;
    SCOPED_TRACE(tpl.filename().string());
    const fs::path profile = dir / (tpl.stem().string() + ".json");
    fileio::write_file_atomic(profile, format_profile::profile_text(format_profile::extract(tpl)));
    expect_consistent({thesis.string(), "--profile", profile.string()});
  }
}

TEST(CheckerCorpus, OddPackagesGiveAReportOrAClearError) {
  const std::vector<fs::path> docs = files_in("robustness");
  if (docs.empty()) GTEST_SKIP() << "no shared corpus beside the repository";
  for (const fs::path& p : docs) {
    SCOPED_TRACE(p.filename().string());
    const EngineRun r = run({p.string(), "--json"});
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
