// The whole check of a large generated thesis (about 300 pages: 30 chapters with numbered
// sections, body text with half-width punctuation, 60 tables with captions, a reference
// list of 150 entries), as the command line runs it: diagnosis and Markdown report, with
// and without a profile. The aim is a report in well under one second.
#include <benchmark/benchmark.h>

#include <sstream>

#include "core/common/fileio.h"
#include "core/format_checker/report.h"
#include "docx_fixture.h"
#include "thesis_parts.h"

namespace fs = std::filesystem;

namespace {

fs::path make_thesis(const fs::path& dir) {
  return testsupport::docx_with_body(dir / "thesis.docx", bench_thesis::check_thesis_body(30));
}

struct Fixture {
  testsupport::TempDir dir;
  fs::path thesis = make_thesis(dir.path());
  fs::path profile = [this] {
    fileio::write_file_atomic(dir / "profile.json", R"({"source": "模板.docx", "comment_count": 3,
      "headingStyles": {"1": {"styleId": "Heading1", "font": "黑体", "size": "32"}},
      "levels": {"1": {"zh_font": "黑体", "sz": 32}, "body": {"zh_font": "宋体", "sz": 24, "indent_type": "first",
                 "indent_chars": 2}},
      "spec": {"page": {"top_cm": 2.5, "bottom_cm": 2.5}}})");
    return dir / "profile.json";
  }();
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void run(benchmark::State& state, std::vector<std::string> args) {
  for (auto _ : state) {
    std::ostringstream out, err;
    if (format_checker::main(args, out, err) != 0) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out.str());
  }
}

void BM_CheckReport(benchmark::State& state) { run(state, {"format-checker", fixture().thesis.string()}); }

void BM_CheckReportWithProfile(benchmark::State& state) {
  run(state, {"format-checker", fixture().thesis.string(), "--profile", fixture().profile.string()});
}

void BM_CheckJson(benchmark::State& state) { run(state, {"format-checker", fixture().thesis.string(), "--json"}); }

}  // namespace

BENCHMARK(BM_CheckReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckReportWithProfile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckJson)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
