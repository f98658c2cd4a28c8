// The check and the fix of a small thesis with a profile of many members (a profile a
// student edited by script, or one built to be hostile): at the top level, as requirement
// categories under "levels", and as heading styles of levels below the third. Reading and looking up members costs in
// proportion to their number, so each doubling of the members should double the time
// at most (100,000 members in about a second or less), never quadruple it.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/cli/cli.h"
#include "app/engine/engine.h"
#include "core/common/fileio.h"
#include "docx_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string para(const std::string& text) { return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>"; }

struct Fixture {
  testsupport::TempDir dir;
  fs::path thesis;
  Fixture() {
    std::string body;
    for (int chap = 1; chap <= 5; ++chap) {
      body += para("第" + std::to_string(chap) + "章 研究内容");
      for (int i = 0; i < 20; ++i) body += para("本文研究了格式修正的方法,并在多个学校的模板上进行了实验验证。");
    }
    thesis = testsupport::docx_with_body(dir / "thesis.docx", body);
  }
  enum Where { TOP, LEVELS, HEADING_STYLES };
  // A profile whose `members` extra members stand where `where` says.
  fs::path profile(int members, int where) {
    std::string extra;
    for (int i = 0; i < members; ++i) {
      const std::string n = std::to_string(i);
      if (where == TOP) extra += ",\"m" + n + "\": " + n;
      if (where == LEVELS) extra += ",\"m" + n + "\": {\"sz\": 21}";
      if (where == HEADING_STYLES) extra += ",\"" + std::to_string(i + 4) + "\": {\"styleId\": \"S" + n + "\"}";
    }
    const std::string text = R"({"headingStyles": {"1": {"styleId": "Heading1", "level": 1})" +
                             (where == HEADING_STYLES ? extra : "") + R"(}, "levels": {"body": {"zh_font": "宋体", "sz": 24})" +
                             (where == LEVELS ? extra : "") + "}" + (where == TOP ? extra : "") + "}";
    const fs::path p = dir / ("p" + std::to_string(members) + "_" + std::to_string(where) + ".json");
    if (!fs::exists(p)) fileio::write_file_atomic(p, text);
    return p;
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void run_command(benchmark::State& state, bool fix) {
  static std::ostringstream engine_err;
  static const engine::Runner runner(engine::builtin_engines(), &engine_err);
  Fixture& f = fixture();
  const fs::path profile = f.profile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::vector<std::string> argv{fix ? "fix" : "check", f.thesis.string(), "--profile", profile.string()};
  if (fix) argv.insert(argv.end(), {"--out", (f.dir / "out.docx").string(), "--no-refs"});
  for (auto _ : state) {
    std::ostringstream out, err;
    const int status = cli::run(argv, {runner, out, err});
    if (status != 0) state.SkipWithError(out.str().c_str());
    benchmark::DoNotOptimize(out);
  }
  state.counters["members"] = static_cast<double>(state.range(0));
}

void BM_CheckWithLargeProfile(benchmark::State& state) { run_command(state, false); }
void BM_FixWithLargeProfile(benchmark::State& state) { run_command(state, true); }

void sizes(benchmark::internal::Benchmark* b) {
  for (int where : {Fixture::TOP, Fixture::LEVELS, Fixture::HEADING_STYLES})
    for (int members : {25'000, 50'000, 100'000, 200'000}) b->Args({members, where});
  b->Unit(benchmark::kMillisecond)->Iterations(1);
}

}  // namespace

BENCHMARK(BM_CheckWithLargeProfile)->Apply(sizes);
BENCHMARK(BM_FixWithLargeProfile)->Apply(sizes);
BENCHMARK_MAIN();
