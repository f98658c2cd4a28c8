// The one-click fix beside the check of the same thesis, on the theses of the check's
// floor benchmark: a generated one of about 300 pages, the same kind of about 1,000 pages,
// and a text-heavy one (8,000 paragraphs). Each command runs as the program runs it, in
// this process through the command line: `vyk check`, the fixer's own command
// (`headings-fix`), `vyk fix --no-refs` and `vyk fix` (with the reference rewrite). The
// counters give each one's time as a multiple of the check's (aims: headings-fix at most 2,
// vyk fix at most 3), and the memory of `vyk fix` as a multiple of the unpacked size of the
// package's XML parts (aim: at most 6): the peak resident set of the program on the thesis
// less its peak on a one-paragraph document, each run in a child process. A thesis whose
// reference list is followed by many short paragraphs (BM_ReferenceTail) shows that the
// reference rewrite stays a small multiple of the fix without it.
// The check of the fixed copy (copy_check_*) shows the fix's floor: the fix holds that copy
// and diagnoses it for the items left to fix by hand, so its memory cannot fall below what
// a check of the copy takes, nor its time below that check's less the copy's parse.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/cli/cli.h"
#include "app/engine/engine.h"
#include "bench_support.h"
#include "core/headings_fix/headings_fix.h"

namespace fs = std::filesystem;

namespace {

using bench_support::elapsed_ms;
using bench_support::median;
using bench_support::Thesis;

bench_support::Theses& fixture() {
  static bench_support::Theses f;
  return f;
}

// The program's command line, run in this process; its outputs go to the fixture's folder.
void run_vyk(const std::vector<std::string>& argv) {
  static std::ostringstream engine_err;
  static const engine::Runner runner(engine::builtin_engines(), &engine_err);
  std::ostringstream out, err;
  const cli::Context ctx{runner, out, err};
  benchmark::DoNotOptimize(cli::run(argv, ctx));
  engine_err.str("");
}

void run_headings_fix(const fs::path& src, const fs::path& dst) {
  std::ostringstream out, err;
  benchmark::DoNotOptimize(headings_fix::main({"headings-fix", src.string(), dst.string()}, out, err));
}

// Medians of five runs of each command, taken in turns, so that all see the same load of
// a shared machine.
std::vector<double> paired_medians_ms(const std::vector<std::function<void()>>& runs) {
  std::vector<std::vector<double>> times(runs.size());
  for (int round = 0; round < 5; ++round)
    for (std::size_t i = 0; i < runs.size(); ++i) times[i].push_back(elapsed_ms(runs[i]));
  std::vector<double> out;
  for (const auto& t : times) out.push_back(median(t));
  return out;
}

bench_support::Launcher& launcher() {
  static bench_support::Launcher l(VYK_EXE);
  return l;
}

// The arguments of `vyk check` and of `vyk fix` (with or without references) on `path`,
// its outputs in the fixture's folder.
std::vector<std::string> check_args(const fs::path& path) { return {"check", path.string()}; }
// The copy `vyk fix` writes and diagnoses (the reference rewrite goes to a copy of its own).
fs::path fixed_copy() { return fixture().tmp / "fixed.docx"; }
std::vector<std::string> fix_args(const fs::path& path, bool refs) {
  std::vector<std::string> a{"fix", path.string(), "--out", fixed_copy().string()};
  if (!refs) a.push_back("--no-refs");
  return a;
}

// The memory a command takes for the document itself: the program's peak on `path` less
// its peak on a one-paragraph document (the program, its libraries and their data).
double command_memory(const fs::path& path, const std::function<std::vector<std::string>(const fs::path&)>& args) {
  static testsupport::TempDir tiny_dir;
  static const fs::path tiny = testsupport::docx_with_body(tiny_dir / "tiny.docx", bench_thesis::para("正文"));
  return launcher().peak_rss(args(path)) - launcher().peak_rss(args(tiny));
}

// Argument: chapters of a generated thesis (30 is about 300 pages), or 0 for the
// text-heavy one. x_check: each command's time as a multiple of the check's.
void BM_FixAgainstCheck(benchmark::State& state) {
  const Thesis& t = fixture().thesis(static_cast<int>(state.range(0)));
  const fs::path fixed = fixture().tmp / "headings_fixed.docx";
  for (auto _ : state) run_vyk(fix_args(t.path, true));
  const fs::path copy = fixed_copy();
  const std::vector<double> ms = paired_medians_ms({
      [&] { run_vyk(check_args(t.path)); },
      [&] { run_headings_fix(t.path, fixed); },
      [&] { run_vyk(fix_args(t.path, false)); },
      [&] { run_vyk(fix_args(t.path, true)); },
      [&] { run_vyk(check_args(copy)); },
  });
  // Kept apart: the memory runs below write the fix of a one-paragraph document there.
  const fs::path copy_kept = fixture().tmp / "fixed_kept.docx";
  fs::copy_file(copy, copy_kept, fs::copy_options::overwrite_existing);
  const auto no_refs = [](const fs::path& p) { return fix_args(p, false); };
  const auto with_refs = [](const fs::path& p) { return fix_args(p, true); };
  const double check_peak = command_memory(t.path, check_args);
  const double fix_peak = command_memory(t.path, with_refs);
  const double no_refs_peak = command_memory(t.path, no_refs);
  const double copy_check_peak = command_memory(copy_kept, check_args);
  const double xml = static_cast<double>(t.xml_bytes);
  state.counters["check_ms"] = ms[0];
  state.counters["hfix_ms"] = ms[1];
  state.counters["hfix_x_check"] = ms[1] / ms[0];
  state.counters["fix_norefs_ms"] = ms[2];
  state.counters["fix_norefs_x_check"] = ms[2] / ms[0];
  state.counters["fix_ms"] = ms[3];
  state.counters["fix_x_check"] = ms[3] / ms[0];
  state.counters["xml_MB"] = xml / 1e6;
  state.counters["check_peak_MB"] = check_peak / 1e6;
  state.counters["check_x_xml"] = check_peak / xml;
  state.counters["fix_norefs_x_xml"] = no_refs_peak / xml;
  state.counters["fix_peak_MB"] = fix_peak / 1e6;
  state.counters["fix_x_xml"] = fix_peak / xml;
  state.counters["copy_check_x_check"] = ms[4] / ms[0];
  state.counters["copy_check_x_xml"] = copy_check_peak / xml;
}

// Argument: paragraphs after the reference list. The reference rewrite reads the list's
// section once, whatever follows it, so `vyk fix` stays a small multiple of `vyk fix
// --no-refs` on the same thesis (refs_x_norefs; aim: at most 2; the whole fix of 100,000
// paragraphs within 3 s).
void BM_ReferenceTail(benchmark::State& state) {
  const int tail = static_cast<int>(state.range(0));
  const fs::path path = testsupport::docx_with_body(fixture().dir / ("tail" + std::to_string(tail) + ".docx"),
                                                    bench_thesis::reference_tail_body(tail));
  for (auto _ : state) run_vyk(fix_args(path, true));
  const std::vector<double> ms = paired_medians_ms({
      [&] { run_vyk(fix_args(path, false)); },
      [&] { run_vyk(fix_args(path, true)); },
  });
  state.counters["fix_norefs_ms"] = ms[0];
  state.counters["fix_ms"] = ms[1];
  state.counters["refs_x_norefs"] = ms[1] / ms[0];
}

}  // namespace

BENCHMARK(BM_FixAgainstCheck)->Arg(30)->Arg(100)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReferenceTail)->Arg(1000)->Arg(8000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
int main(int argc, char** argv) {
  launcher();  // forked while the benchmark is still small
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
