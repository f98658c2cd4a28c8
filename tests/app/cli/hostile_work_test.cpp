// The work `check` and `fix` do on hostile packages, counted in bytes allocated rather
// than timed: a reference of any length must be read a few times, not once for every
// question each pass asks of it, and each crafted file of
// ../shared/corpus-next/hostile must give a result or a clear error for work that grows
// with its size alone. This binary counts every allocation made through operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sstream>

#include "app/cli/cli.h"
#include "app/engine/engine.h"
#include "core/doc/package/package.h"
#include "corpus.h"
#include "docx_fixture.h"

namespace {

std::atomic<std::uint64_t> allocated_bytes{0};

}  // namespace

void* operator new(std::size_t n) {
  allocated_bytes.fetch_add(n, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
// The no-throw forms (the library's temporary buffers use them) allocate the same way, so
// that every delete below frees what this file's new took.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  allocated_bytes.fetch_add(n, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return ::operator new(n, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

namespace fs = std::filesystem;

struct CommandRun {
  int status;
  std::string out;
  std::uint64_t allocated;  // bytes through operator new during the command
};

struct HostileWork : ::testing::Test {
  testsupport::TempDir dir;
  std::string old_tmpdir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  // A failed fix is logged in the temporary directory: keep that log in the scratch one.
  HostileWork() { setenv("TMPDIR", dir.path().c_str(), 1); }
  ~HostileWork() override { old_tmpdir.empty() ? unsetenv("TMPDIR") : setenv("TMPDIR", old_tmpdir.c_str(), 1); }

  CommandRun run(const std::vector<std::string>& argv) {
    const engine::Runner runner;
    std::ostringstream out, err;
    const std::uint64_t before = allocated_bytes.load();
    const int status = cli::run(argv, {runner, out, err});
    return {status, out.str(), allocated_bytes.load() - before};
  }
  CommandRun check(const fs::path& in) { return run({"check", in.string()}); }
  CommandRun fix(const fs::path& in) {
    const fs::path out = dir / "out.docx";
    fs::remove(out);
    return run({"fix", in.string(), "--out", out.string()});
  }
};

// The uncompressed size of every entry of the package.
std::uint64_t unpacked_bytes(const fs::path& p) {
  std::uint64_t n = 0;
  const docx::Package pkg = docx::Package::open(p);
  for (const auto& e : pkg.entries()) n += e.uncompressed_size;
  return n;
}

}  // namespace

TEST_F(HostileWork, ALongStyleReferenceIsReadAFewTimesNotOncePerQuestion) {
  // One paragraph whose style reference names no style, at two lengths: what the longer
  // one adds is what each byte of the reference costs. Each question a pass asks of the
  // reference (is it a heading style, a contents style, a caption style, its chain...)
  // once copied, lower-cased or hashed it whole, well over a hundred times per command.
  const auto doc = [&](std::size_t len) {
    return testsupport::docx_with_body(dir / ("long" + std::to_string(len) + ".docx"),
                                       "<w:p><w:pPr><w:pStyle w:val=\"" + std::string(len, 'H') +
                                           "\"/></w:pPr><w:r><w:t>正文</w:t></w:r></w:p>");
  };
  const std::size_t SHORT = 1 << 20, LONG = 2 << 20;
  const fs::path a = doc(SHORT), b = doc(LONG);
  const struct { const char* name; int max_bytes_per_byte; } CASES[] = {{"check", 3}, {"fix", 12}};
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const bool is_fix = std::string(c.name) == "fix";
    const CommandRun short_run = is_fix ? fix(a) : check(a);
    const CommandRun long_run = is_fix ? fix(b) : check(b);
    ASSERT_EQ(short_run.status, 0) << short_run.out;
    ASSERT_EQ(long_run.status, 0) << long_run.out;
    const double per_byte = (double(long_run.allocated) - double(short_run.allocated)) / double(LONG - SHORT);
    EXPECT_LE(per_byte, c.max_bytes_per_byte) << "bytes allocated per byte of the reference";
  }
}

TEST_F(HostileWork, EveryCraftedFileGivesAResultOrAClearErrorForWorkInItsSize) {
  const struct { const char* file; bool refused; } CASES[] = {
      {"F-comment-id-max.docx", false}, {"F-comments-rel-to-styles.docx", false},
      {"F-eocd-count-short.docx", false}, {"F-huge-attribute.docx", false},
      {"F-many-ns-decls.docx", false},  {"F-nul-in-name.docx", true},
      {"F-zip64-central.docx", false},
  };
  // Bytes allocated per unpacked byte of the package, over a floor that any small
  // document takes (a few megabytes: reports, the engines' tables). A document of many
  // small paragraphs costs most per byte (each paragraph's records); work that grew with
  // the square of the size would exceed these by thousands of times on the larger files.
  constexpr std::uint64_t FLOOR_BYTES = std::uint64_t{8} << 20;
  const struct { const char* name; std::uint64_t per_byte; } COMMANDS[] = {{"check", 16}, {"fix", 120}};
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.file);
    const fs::path src = testsupport::corpus_path(c.file);
    if (src.empty()) GTEST_SKIP() << "corpus-next/hostile is absent";
    const std::uint64_t size = c.refused ? 0 : unpacked_bytes(src);
    for (const auto& cmd : COMMANDS) {
      SCOPED_TRACE(cmd.name);
      const CommandRun r = std::string(cmd.name) == "fix" ? fix(src) : check(src);
      if (c.refused) {
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.out.find("NUL"), std::string::npos) << r.out;
        continue;
      }
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_LE(r.allocated, FLOOR_BYTES + cmd.per_byte * size) << "unpacked bytes: " << size;
    }
  }
}
