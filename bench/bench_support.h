// bench_support.h: what the floor benchmarks share: the generated theses they measure,
// kept in one folder, the timing of a run, and a launcher that measures a program's peak
// memory in a child process.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/doc/package/package.h"
#include "docx_fixture.h"
#include "thesis_parts.h"

namespace bench_support {

namespace fs = std::filesystem;

struct Thesis {
  fs::path path;
  std::uint64_t xml_bytes = 0;  // unpacked size of the XML parts
};

// VYK_BENCH_THESES names a folder that keeps the generated theses (thesis30.docx,
// thesis100.docx, thesis0.docx) for profiling a single run; by default they live in a
// temporary folder.
inline fs::path theses_dir(const testsupport::TempDir& tmp) {
  const char* keep = std::getenv("VYK_BENCH_THESES");
  if (!keep || !*keep) return tmp.path();
  fs::create_directories(keep);
  return keep;
}

/// The theses by kind: chapters of a generated thesis (30 is about 300 pages, 100 about
/// 1,000), or 0 for the text-heavy one; each written once.
struct Theses {
  testsupport::TempDir tmp;
  fs::path dir = theses_dir(tmp);
  std::map<int, Thesis> theses;

  const Thesis& thesis(int kind) {
    auto it = theses.find(kind);
    if (it != theses.end()) return it->second;
    Thesis t;
    t.path = testsupport::docx_with_body(
        dir / ("thesis" + std::to_string(kind) + ".docx"),
        kind == 0 ? bench_thesis::text_heavy_body() : bench_thesis::check_thesis_body(kind));
    const docx::Package pkg = docx::Package::open(t.path);
    for (const auto& e : pkg.entries())
      if (e.name.ends_with(".xml") || e.name.ends_with(".rels")) t.xml_bytes += e.uncompressed_size;
    return theses.emplace(kind, t).first->second;
  }
};

inline double elapsed_ms(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

inline double median(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// A process's peak resident set counts the memory of the process it was forked from, so
// the program is started by a small launcher, forked before the benchmark grows. The
// launcher reads one argument list a line (arguments separated by tabs) and answers with
// the program's peak on it, in KiB.
class Launcher {
 public:
  explicit Launcher(const char* exe) {
    int to_launcher[2], from_launcher[2];
    if (pipe(to_launcher) != 0 || pipe(from_launcher) != 0) std::abort();
    if (fork() == 0) {
      close(to_launcher[1]);
      close(from_launcher[0]);
      serve(exe, fdopen(to_launcher[0], "r"), fdopen(from_launcher[1], "w"));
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
  static void serve(const char* exe, FILE* in, FILE* out) {
    char line[8192];
    while (std::fgets(line, sizeof line, in)) {
      line[std::strcspn(line, "\n")] = '\0';
      std::vector<char*> argv{const_cast<char*>(exe)};
      for (char* a = std::strtok(line, "\t"); a; a = std::strtok(nullptr, "\t")) argv.push_back(a);
      argv.push_back(nullptr);
      const pid_t pid = fork();
      if (pid == 0) {
        const int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, 1);
        dup2(null_fd, 2);
        execv(exe, argv.data());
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

}  // namespace bench_support
