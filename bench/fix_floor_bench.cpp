// The one-click fix beside the check of the same thesis, on the theses of the check's
// floor benchmark: a generated one of about 300 pages, the same kind of about 1,000 pages,
// and a text-heavy one (8,000 paragraphs). Each command runs as the program runs it, in
// this process through the command line: `vyk check`, the fixer's own command
// (`headings-fix`), `vyk fix --no-refs` and `vyk fix` (with the reference rewrite). The
// counters give each one's time as a multiple of the check's (aims: headings-fix at most 2,
// vyk fix at most 3), and the memory of `vyk fix` as a multiple of the unpacked size of the
// package's XML parts (aim: at most 6): the peak resident set of the program on the thesis
// less its peak on a one-paragraph document, each run in a child process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>

#include "app/cli/cli.h"
#include "app/engine/engine.h"
#include "core/docxutils/package.h"
#include "core/headings_fix/headings_fix.h"
#include "docx_fixture.h"
#include "thesis_parts.h"

namespace fs = std::filesystem;

namespace {

struct Thesis {
  fs::path path;
  std::uint64_t xml_bytes = 0;  // unpacked size of the XML parts
};

bool is_xml(std::string_view n) { return n.ends_with(".xml") || n.ends_with(".rels"); }

// VYK_BENCH_THESES names a folder that keeps the generated theses (thesis30.docx,
// thesis100.docx, thesis0.docx) for profiling a single run, as the check's floor
// benchmark keeps them; by default they live in a temporary folder.
fs::path theses_dir(const testsupport::TempDir& tmp) {
  const char* keep = std::getenv("VYK_BENCH_THESES");
  if (!keep || !*keep) return tmp.path();
  fs::create_directories(keep);
  return keep;
}

struct Fixture {
  testsupport::TempDir tmp;
  fs::path dir = theses_dir(tmp);
  std::map<int, Thesis> theses;

  // Chapters of a generated thesis (30 is about 300 pages), or 0 for the text-heavy one.
  const Thesis& thesis(int kind) {
    auto it = theses.find(kind);
    if (it != theses.end()) return it->second;
    Thesis t;
    const fs::path p = dir / ("thesis" + std::to_string(kind) + ".docx");
    t.path = testsupport::docx_with_body(
        p, kind == 0 ? bench_thesis::text_heavy_body() : bench_thesis::check_thesis_body(kind));
    const docx::Package pkg = docx::Package::open(t.path);
    for (const auto& e : pkg.entries())
      if (is_xml(e.name)) t.xml_bytes += e.uncompressed_size;
    return theses.emplace(kind, t).first->second;
  }
};

Fixture& fixture() {
  static Fixture f;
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

double elapsed_ms(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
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

// A process's peak resident set counts the memory of the process it was forked from, so
// the program is started by a small launcher, forked before the benchmark grows. The
// launcher reads one command a line (arguments separated by tabs) and answers with the
// program's peak on it, in KiB.
class Launcher {
 public:
  Launcher() {
    int to_launcher[2], from_launcher[2];
    if (pipe(to_launcher) != 0 || pipe(from_launcher) != 0) std::abort();
    if (fork() == 0) {
      close(to_launcher[1]);
      close(from_launcher[0]);
      serve(fdopen(to_launcher[0], "r"), fdopen(from_launcher[1], "w"));
      _exit(0);
    }
    close(to_launcher[0]);
    close(from_launcher[1]);
    to_ = fdopen(to_launcher[1], "w");
    from_ = fdopen(from_launcher[0], "r");
  }

  // Peak resident set, in bytes, of the program run with `args`.
  double peak_rss(const std::vector<std::string>& args) {
    std::string line;
    for (const auto& a : args) line += (line.empty() ? "" : "\t") + a;
    std::fprintf(to_, "%s\n", line.c_str());
    std::fflush(to_);
    long kib = 0;
    if (std::fscanf(from_, "%ld", &kib) != 1) return 0;
    return static_cast<double>(kib) * 1024;
  }

 private:
  static void serve(FILE* in, FILE* out) {
    char line[8192];
    while (std::fgets(line, sizeof line, in)) {
      line[std::strcspn(line, "\n")] = '\0';
      std::vector<char*> argv{const_cast<char*>(VYK_EXE)};
      for (char* a = std::strtok(line, "\t"); a; a = std::strtok(nullptr, "\t")) argv.push_back(a);
      argv.push_back(nullptr);
      const pid_t pid = fork();
      if (pid == 0) {
        const int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, 1);
        dup2(null_fd, 2);
        execv(VYK_EXE, argv.data());
        _exit(127);
      }
      int status = 0;
      rusage ru{};
      wait4(pid, &status, 0, &ru);
      std::fprintf(out, "%ld\n", static_cast<long>(ru.ru_maxrss));
      std::fflush(out);
    }
  }

  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

Launcher& launcher() {
  static Launcher l;
  return l;
}

// The arguments of `vyk check` and of `vyk fix` (with or without references) on `path`,
// its outputs in the fixture's folder.
std::vector<std::string> check_args(const fs::path& path) { return {"check", path.string()}; }
std::vector<std::string> fix_args(const fs::path& path, bool refs) {
  std::vector<std::string> a{"fix", path.string(), "--out", (fixture().tmp / "fixed.docx").string()};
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
  const std::vector<double> ms = paired_medians_ms({
      [&] { run_vyk(check_args(t.path)); },
      [&] { run_headings_fix(t.path, fixed); },
      [&] { run_vyk(fix_args(t.path, false)); },
      [&] { run_vyk(fix_args(t.path, true)); },
  });
  const auto no_refs = [](const fs::path& p) { return fix_args(p, false); };
  const auto with_refs = [](const fs::path& p) { return fix_args(p, true); };
  const double check_peak = command_memory(t.path, check_args);
  const double fix_peak = command_memory(t.path, with_refs);
  const double no_refs_peak = command_memory(t.path, no_refs);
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
}

}  // namespace

BENCHMARK(BM_FixAgainstCheck)->Arg(30)->Arg(100)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
int main(int argc, char** argv) {
  launcher();  // forked while the benchmark is still small
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
