// The check of a thesis beside the floor of the same package: inflating every entry plus
// a streaming expat parse of its main part, which no check can beat. Three theses: a
// generated one of about 300 pages, the same kind of about 1,000 pages, and a text-heavy
// one (8,000 paragraphs, about 5 MB of document XML). The counters give the check's time
// as a multiple of the floor (aim: at most 2), and the memory one check takes as a
// multiple of the unpacked size of the package's XML parts (aim: at most 5): the peak
// resident set of the checker program on the thesis less its peak on a one-paragraph
// document. BM_CopyLargeMedia saves a package holding a 300 MiB stored video with one
// part changed and reports how far the resident set rises during that save.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <malloc.h>
#include <sys/mman.h>

#include <fstream>
#include <sstream>

#include "bench_support.h"
#include "core/format_checker/report.h"

namespace fs = std::filesystem;

namespace {

using bench_thesis::para;

using bench_support::elapsed_ms;
using bench_support::median;
using bench_support::Thesis;

// Inflates every entry and parses the main part with expat alone, building nothing.
void floor_once(const fs::path& path) {
  unzFile uf = unzOpen64(path.c_str());
  std::vector<char> buf(1 << 16);
  for (int rc = unzGoToFirstFile(uf); rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
    char name[512];
    unz_file_info64 fi{};
    unzGetCurrentFileInfo64(uf, &fi, name, sizeof name, nullptr, 0, nullptr, 0);
    const bool main_part = std::string_view(name) == "word/document.xml";
    XML_Parser p = main_part ? XML_ParserCreateNS("UTF-8", '}') : nullptr;
    unzOpenCurrentFile(uf);
    int n;
    while ((n = unzReadCurrentFile(uf, buf.data(), static_cast<unsigned>(buf.size()))) > 0)
      if (p) XML_Parse(p, buf.data(), n, XML_FALSE);
    unzCloseCurrentFile(uf);
    if (p) {
      XML_Parse(p, nullptr, 0, XML_TRUE);
      XML_ParserFree(p);
    }
  }
  unzClose(uf);
}

// Medians of seven runs of `a` and of `b`, taken in turns, so that both see the same
// load of a shared machine. With `fresh_memory`, the memory freed by earlier runs goes
// back to the system before each run, so that every run takes what it uses afresh, as a
// new process does; without it, a run reuses the pages of the runs before it (main keeps
// freed memory in the process), so that only the work is timed.
std::pair<double, double> paired_medians_ms(const std::function<void()>& a, const std::function<void()>& b,
                                            bool fresh_memory) {
  std::vector<double> ta, tb;
  for (int i = 0; i < 7; ++i) {
    if (fresh_memory) malloc_trim(0);
    ta.push_back(elapsed_ms(a));
    if (fresh_memory) malloc_trim(0);
    tb.push_back(elapsed_ms(b));
  }
  return {median(ta), median(tb)};
}

// What this machine takes to hand a process one fresh 4 KiB page, in microseconds: a
// bare machine takes a fraction of one, a virtual one may take ten or more, which a check
// that starts with fresh memory pays for each page it uses and the floor hardly at all.
double fresh_page_us() {
  constexpr std::size_t BYTES = std::size_t{64} << 20, PAGE = 4096;
  auto* p = static_cast<char*>(mmap(nullptr, BYTES, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  if (p == MAP_FAILED) return -1;
  const double ms = elapsed_ms([&] {
    for (std::size_t i = 0; i < BYTES; i += PAGE) p[i] = 1;
  });
  munmap(p, BYTES);
  return ms * 1000 / (BYTES / PAGE);
}

bench_support::Theses& fixture() {
  static bench_support::Theses f;
  return f;
}

void run_check(const fs::path& path) {
  std::ostringstream out, err;
  format_checker::main({"format-checker", path.string()}, out, err);
  benchmark::DoNotOptimize(out.str());
}

// Started before the benchmark grows: a child's peak counts the memory it was forked with.
bench_support::Launcher& launcher() {
  static bench_support::Launcher l(FORMAT_CHECKER_EXE);
  return l;
}

// The memory a check takes for the document itself: the checker's peak on `path` less
// its peak on a one-paragraph document (the program, its libraries and their data).
double check_memory(const fs::path& path) {
  static const double base = [] {
    static testsupport::TempDir tiny;
    return launcher().peak_rss({testsupport::docx_with_body(tiny / "tiny.docx", para("正文")).string()});
  }();
  return launcher().peak_rss({path.string()}) - base;
}

// Argument: chapters of a generated thesis (30 is about 300 pages), or 0 for the
// text-heavy one. x_floor is the check's work beside the floor's; x_floor_cold the same
// with every run starting on fresh memory, and page_us what a fresh page costs here.
void BM_CheckAgainstFloor(benchmark::State& state) {
  const Thesis& t = fixture().thesis(static_cast<int>(state.range(0)));
  for (auto _ : state) run_check(t.path);
  const auto floor_run = [&] { floor_once(t.path); };
  const auto check_run = [&] { run_check(t.path); };
  const auto [floor_ms, check_ms] = paired_medians_ms(floor_run, check_run, false);
  const auto [floor_cold_ms, check_cold_ms] = paired_medians_ms(floor_run, check_run, true);
  const double peak = check_memory(t.path);
  state.counters["floor_ms"] = floor_ms;
  state.counters["check_ms"] = check_ms;
  state.counters["x_floor"] = check_ms / floor_ms;
  state.counters["check_cold_ms"] = check_cold_ms;
  state.counters["x_floor_cold"] = check_cold_ms / floor_cold_ms;
  state.counters["page_us"] = fresh_page_us();
  state.counters["xml_MB"] = static_cast<double>(t.xml_bytes) / 1e6;
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["x_xml"] = peak / static_cast<double>(t.xml_bytes);
}

// A figure of /proc/self/status ("VmHWM:", "VmRSS:"), in bytes; -1 when unreadable.
double status_bytes(std::string_view key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(key)) return std::strtod(line.c_str() + key.size(), nullptr) * 1024;
  return -1;
}

// How far the peak resident set rises above the resident set while `f` runs once: memory
// freed earlier goes back to the system and the peak is brought down to what is left.
double peak_growth(const std::function<void()>& f) {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  const double before = status_bytes("VmRSS:");
  f();
  return status_bytes("VmHWM:") - before;
}

void BM_CopyLargeMedia(benchmark::State& state) {
  testsupport::TempDir dir;
  const fs::path src = dir / "video.docx";
  {
    zipFile zf = zipOpen64(src.c_str(), APPEND_STATUS_CREATE);
    zip_fileinfo zi{};
    const std::string doc = testsupport::document_xml(para("正文"));
    zipOpenNewFileInZip64(zf, "word/document.xml", &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                          Z_DEFAULT_COMPRESSION, 0);
    zipWriteInFileInZip(zf, doc.data(), static_cast<unsigned>(doc.size()));
    zipCloseFileInZip(zf);
    zipOpenNewFileInZip64(zf, "word/media/video.mp4", &zi, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1);
    std::vector<char> chunk(1 << 20);
    std::uint32_t x = 1;
    for (char& c : chunk) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    for (int mib = 0; mib < 300; ++mib) zipWriteInFileInZip(zf, chunk.data(), static_cast<unsigned>(chunk.size()));
    zipCloseFileInZip(zf);
    zipClose(zf, nullptr);
  }
  auto save = [&] {
    docx::LoadedDocx d = docx::load(src);
    docx::Replacements r;
    r.put("word/document.xml", docx::to_doc_xml(d.root()));
    docx::write_docx_files(src, dir / "out.docx", r);
  };
  for (auto _ : state) save();
  state.counters["peak_MB"] = peak_growth(save) / 1e6;
}

}  // namespace

BENCHMARK(BM_CheckAgainstFloor)->Arg(30)->Arg(100)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyLargeMedia)->Unit(benchmark::kMillisecond)->Iterations(1);
int main(int argc, char** argv) {
  launcher();  // forked while the benchmark is still small
  // Freed memory stays in the process (unless a cold run gives it back): blocks up to the
  // largest the allocator takes from its heap (32 MiB) come from the heap and go back to it,
  // and the heap is never trimmed. Left alone, the allocator's thresholds move with what it
  // has seen, and the same run is timed with or without fresh pages.
  if (!mallopt(M_MMAP_THRESHOLD, 32 << 20) || !mallopt(M_TRIM_THRESHOLD, 1 << 30)) std::abort();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
