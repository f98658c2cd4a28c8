// Tests of the engine runner: the exact argument list of each engine call, how an
// engine's status becomes a result or a failure, the fix attempts and the fix-error log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/buildinfo/buildinfo.h"
#include "app/engine/engine.h"
#include "core/common/fileio.h"
#include "docx_fixture.h"

namespace {

using Args = std::vector<std::string>;

// An engine table whose every engine records its arguments, writes `err_text` on its
// error stream, prints `out_text` and ends with the status that `statuses` gives next.
struct Recorder {
  // One pair for each engine call, in call order: the module name from the table and the arguments
  // it received.
  std::vector<std::pair<std::string, Args>> calls;
  std::vector<int> statuses;  // consumed front to back; 0 when used up
  std::string out_text = "printed\n";
  // Written only for a status below 2; from 2 on the engine writes a numbered error line instead.
  std::string err_text;

  // The entries keep a pointer to this Recorder, so it must outlive any runner that calls them. In
  // return a test can change statuses and texts after building the runner, since they are read at
  // call time.
  std::vector<engine::EngineEntry> table() {
    std::vector<engine::EngineEntry> t;
    for (const char* m : engine::ENGINE_MODULES)
      t.push_back({m, [this, module = std::string(m)](const Args& a, std::ostream& out, std::ostream& err) {
                     // Recorded before the error text is built, so the number in that text counts
                     // the current call: the first failure on a fresh Recorder says 1.
                     calls.emplace_back(module, a);
                     int status = statuses.empty() ? 0 : statuses.front();
                     if (!statuses.empty()) statuses.erase(statuses.begin());
                     err << (status >= 2 ? "错误: 第 " + std::to_string(calls.size()) + " 次失败\n" : err_text);
                     out << out_text;
                     return status;
                   }});
    return t;
  }
};

// Points the temporary directory at a scratch directory for one test.
struct TmpDirEnv {
  testsupport::TempDir dir;
  std::string old;
  // Tells an unset TMPDIR from an empty one, so that the destructor can put back exactly what was
  // there.
  bool had;
  TmpDirEnv() {
    const char* o = std::getenv("TMPDIR");
    had = o != nullptr;
    // Copied before setenv, which may invalidate the pointer returned by getenv.
    if (had) old = o;
    setenv("TMPDIR", dir.path().c_str(), 1);
  }
  // The destructor body runs before the members are destroyed, so TMPDIR is restored while the
  // scratch directory still exists.
  ~TmpDirEnv() { had ? setenv("TMPDIR", old.c_str(), 1) : unsetenv("TMPDIR"); }
  std::string log() const { return (dir.path() / "vyk_fix_error.log").string(); }
};

// Each call below matches the entry at the same position in the expected list. An empty profile or
// report counts as not given, and an option left at its default adds no flag.
TEST(Runner, ArgumentListsOfTheEngineCalls) {
  Recorder rec;
  std::ostringstream err;
  const engine::Runner r(rec.table(), &err);
  r.run_check("a.docx");
  r.run_check("a.docx", "");
  r.run_check("a.docx", "p.json");
  r.run_fix_headings("in.docx", "out.docx");
  // With no report, comments off and three-line on, this adds --no-comments and --three-line. The
  // next call turns both around: comments on adds nothing, while three-line off has its own flag.
  r.run_fix_headings("in.docx", "out.docx", "p.json", std::nullopt, false, true);
  r.run_fix_headings("in.docx", "out.docx", "", "", true, false);
  r.run_reformat_refs("in.docx", "refs.docx");
  testsupport::TempDir dir;
  // The output path is missing from the expected arguments, because the runner writes the file
  // itself from what the engine prints.
  r.run_build_profile("t.docx", (dir / "p.json").string());
  const std::vector<std::pair<std::string, Args>> want = {
      {"format_checker", {"format_checker", "a.docx"}},
      {"format_checker", {"format_checker", "a.docx"}},
      {"format_checker", {"format_checker", "a.docx", "--profile", "p.json"}},
      {"headings_fix", {"headings-fix", "in.docx", "out.docx"}},
      {"headings_fix", {"headings-fix", "in.docx", "out.docx", "--profile", "p.json", "--no-comments", "--three-line"}},
      {"headings_fix", {"headings-fix", "in.docx", "out.docx", "--no-three-line"}},
      {"ref_reformat", {"ref-reformat", "in.docx", "-o", "refs.docx"}},
      {"format_profile", {"format-profile", "t.docx"}},
  };
  EXPECT_EQ(rec.calls, want);
}

TEST(Runner, UsageStatusIsANormalEndAndOtherStatusesFail) {
  Recorder rec;
  std::ostringstream err;
  const engine::Runner r(rec.table(), &err);
  // Status 1 is how an engine ends after printing its usage. The runner returns that text like any
  // other output and passes the engine's error stream on to its own.
  rec.statuses = {1};
  rec.out_text = "usage: format-checker 论文.docx\n";
  rec.err_text = "note on stderr\n";
  EXPECT_EQ(r.run_check("a.docx"), "usage: format-checker 论文.docx\n");
  EXPECT_EQ(err.str(), "note on stderr\n");
  rec.out_text = "";
  EXPECT_EQ(r.run_check("a.docx"), "");
  // The third call on this Recorder, hence the 3 in the message. The "错误: " prefix and the line
  // break that the engine wrote are stripped from the exception's text.
  rec.statuses = {2};
  try {
    r.run_check("a.docx");
    FAIL() << "status 2 must fail";
  } catch (const engine::EngineError& e) {
    EXPECT_EQ(e.module, "format_checker");
    EXPECT_EQ(e.status, 2);
    EXPECT_STREQ(e.what(), "第 3 次失败");
  }
}

// A failure of its own that the engine reported from its handler.
struct OddFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An engine reports failures only as text and a status, yet the caller should see the original
// exception when there was one. The three runners separate that case from two in which an
// exception was around but did not cause the refusal.
TEST(Runner, FailureKeepsItsOwnTypeAndMessage) {
  const auto engine_table = [](engine::EngineMain checker) {
    return std::vector<engine::EngineEntry>{{"format_checker", std::move(checker)}};
  };
  // Like the engines' entries: the failure becomes a line on the error stream and status 2.
  const engine::Runner handled(engine_table([](const Args&, std::ostream&, std::ostream& err) {
    try {
      throw OddFailure("包不可读");
    } catch (const std::exception& e) {
      err << "错误: " << e.what() << "\n";
      return 2;
    }
  }));
  // The inner handler checks the message and throws again, so the macro still sees the exception
  // and checks its type.
  EXPECT_THROW(
      try { handled.run_check("a.docx"); } catch (const OddFailure& e) {
        EXPECT_STREQ(e.what(), "包不可读");
        throw;
      },
      OddFailure);

  // A note written while an optional step's failure was handled, then a refusal of its own.
  const engine::Runner refused(engine_table([](const Args&, std::ostream&, std::ostream& err) {
    try {
      throw OddFailure("可选步骤");
    } catch (const std::exception&) {
      // The first exception is fully handled before the engine refuses for another reason, so the
      // runner must report the refusal and not the earlier OddFailure.
      err << "跳过可选步骤\n";
    }
    err << "错误: 参数不对\n";
    return 2;
  }));
  EXPECT_THROW(refused.run_check("a.docx"), engine::EngineError);

  // A runner started while its caller handles a failure of its own.
  try {
    // The runner is called inside this handler, so an exception is already current before the
    // engine starts. It belongs to the caller and must not be taken for the engine's failure.
    throw OddFailure("调用方的");
  } catch (const OddFailure&) {
    const engine::Runner plain(engine_table([](const Args&, std::ostream&, std::ostream& err) {
      err << "错误: 参数不对\n";
      return 2;
    }));
    EXPECT_THROW(plain.run_check("a.docx"), engine::EngineError);
  }
}

TEST(Runner, ResultFilesAreWrittenWithTheReturnedText) {
  testsupport::TempDir dir;
  Recorder rec;
  rec.out_text = "{\n  \"body\": null\n}\n";
  const engine::Runner r(rec.table());
  const std::string md = (dir / "r.md").string(), json = (dir / "p.json").string();
  // The path is given as the third argument with no profile, and the returned text and the file
  // must be the same bytes.
  EXPECT_EQ(r.run_check("a.docx", std::nullopt, md), rec.out_text);
  EXPECT_EQ(fileio::read_file(md), rec.out_text);
  EXPECT_EQ(r.run_build_profile("t.docx", json), rec.out_text);
  EXPECT_EQ(fileio::read_file(json), rec.out_text);
  // The parent directory is missing, so the engine succeeds and the write of its result fails; the
  // caller gets the file error, not an EngineError.
  EXPECT_THROW(r.run_build_profile("t.docx", (dir / "missing" / "p.json").string()), fileio::FileError);
  EXPECT_EQ(rec.calls.size(), 3u) << "the profile builder ran before the write failed";
}

// The labels list the attempts that must be logged, in order. With statuses 2 then 0 the attempt
// with a report fails and is logged, the one without succeeds, and the call as a whole succeeds.
TEST(FixAttempts, ReportAttemptFirstThenWithoutItEachFailureLogged) {
  const struct { const char* name; std::optional<std::string> report; std::vector<int> statuses; bool succeeds;
                 std::vector<std::string> labels; } CASES[] = {
      {"first fails, second succeeds", "r.docx", {2, 0}, true, {"模板+修改报告"}},
      {"both fail", "r.docx", {2, 2}, false, {"模板+修改报告", "模板（无修改报告）"}},
      {"no report: one attempt", std::nullopt, {2}, false, {"模板（无修改报告）"}},
      {"first succeeds", "r.docx", {0}, true, {}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // A new scratch directory for each case, so the log starts absent and the block count belongs
    // to this case alone.
    TmpDirEnv tmp;
    Recorder rec;
    rec.statuses = c.statuses;
    std::ostringstream err;
    const engine::Runner r(rec.table(), &err);
    bool ok = true;
    try {
      r.run_fix_headings("论文.docx", "out.docx", "p.json", c.report);
    } catch (const engine::EngineError& e) {
      ok = false;
      // After two failed attempts the message carries the number 2, which shows that the second
      // error is thrown and not the first.
      EXPECT_EQ(std::string(e.what()), "第 " + std::to_string(rec.calls.size()) + " 次失败") << "the last error";
    }
    EXPECT_EQ(ok, c.succeeds);
    if (c.report) {
      // The version argument goes together with the report: both are present in the first attempt
      // and both are gone in the second.
      EXPECT_EQ(rec.calls.front().second,
                (Args{"headings-fix", "论文.docx", "out.docx", "--profile", "p.json", "--report", "r.docx",
                      "--report-version", std::string(buildinfo::APP_VERSION)}));
    }
    if (rec.calls.size() == 2u) {
      EXPECT_EQ(rec.calls[1].second, (Args{"headings-fix", "论文.docx", "out.docx", "--profile", "p.json"}));
    }
    // Where no failure is expected there is no log to read, so an empty text stands for it.
    const std::string log = c.labels.empty() ? "" : fileio::read_file(tmp.log());
    std::size_t blocks = 0;
    // A block is counted by its rule of 60 equals signs and a line break. Moving on by one
    // character cannot count the same rule twice, because the line break would no longer be in
    // place.
    for (std::size_t at = 0; (at = log.find(std::string(60, '=') + "\n", at)) != std::string::npos; ++at) ++blocks;
    EXPECT_EQ(blocks, c.labels.size());
    for (const auto& label : c.labels) {
      // The block names the input file, the label of the attempt and the exception with its type.
      EXPECT_NE(log.find("\n输入: 论文.docx\n尝试模式: " + label + "\n异常: engine::EngineError(\""), std::string::npos)
          << log;
    }
    std::size_t notices = 0;
    for (std::size_t at = 0; (at = err.str().find("[一键修正异常·已记录到 " + tmp.log() + "]\n", at)) != std::string::npos; ++at)
      ++notices;
    // One notice on the error stream for each block written, naming the log's path.
    EXPECT_EQ(notices, c.labels.size());
    if (!c.labels.empty()) {
      // Only the owner may read and write the log, which holds the paths of the user's documents.
      EXPECT_EQ(std::filesystem::status(tmp.log()).permissions() & std::filesystem::perms::all,
                std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
  }
}

// Puts three things in turn where the log belongs: a symbolic link, a hard link and a directory.
// Each time the original EngineError must still reach the caller, and the failure to log must stay
// unnoticed.
TEST(FixLog, NeverFollowsALinkAndFailsSilently) {
  TmpDirEnv tmp;
  const auto target = tmp.dir / "victim.txt";
  fileio::write_file_atomic(target, "keep");
  std::filesystem::create_symlink(target, tmp.log());
  Recorder rec;
  rec.statuses = {2};
  std::ostringstream err;
  const engine::Runner r(rec.table(), &err);
  EXPECT_THROW(r.run_fix_headings("a.docx", "b.docx"), engine::EngineError);
  EXPECT_EQ(fileio::read_file(target), "keep");
  EXPECT_EQ(err.str(), "") << "no notice without a written block";

  // A hard link named like the log to the thesis: the thesis keeps its bytes.
  std::filesystem::remove(tmp.log());
  const auto thesis = tmp.dir / "论文.docx";
  fileio::write_file_atomic(thesis, "PK thesis");
  std::filesystem::create_hard_link(thesis, tmp.log());
  // The earlier status was used up by the first call; without a new one the engine would succeed.
  rec.statuses = {2};
  EXPECT_THROW(r.run_fix_headings(thesis.string(), "b.docx"), engine::EngineError);
  EXPECT_EQ(fileio::read_file(thesis), "PK thesis");
  // Still two names for one file: the hard link was neither written through nor replaced.
  EXPECT_EQ(std::filesystem::hard_link_count(thesis), 2u);
  EXPECT_EQ(err.str(), "");

  std::filesystem::remove(tmp.log());
  std::filesystem::create_directory(tmp.log());
  rec.statuses = {2};
  EXPECT_THROW(r.run_fix_headings("a.docx", "b.docx"), engine::EngineError);
  EXPECT_EQ(err.str(), "");
}

TEST(FixLog, EachFailureAddsABlockToTheSameFile) {
  TmpDirEnv tmp;
  Recorder rec;
  std::ostringstream err;
  const engine::Runner r(rec.table(), &err);
  for (int i = 0; i < 3; ++i) {
    // Without a report there is one attempt per call, and each consumes one status, so three
    // rounds give exactly three blocks.
    rec.statuses = {2};
    EXPECT_THROW(r.run_fix_headings("a.docx", "b.docx"), engine::EngineError);
  }
  const std::string log = fileio::read_file(tmp.log());
  std::size_t blocks = 0;
  for (std::size_t at = 0; (at = log.find(std::string(60, '=') + "\n", at)) != std::string::npos; ++at) ++blocks;
  EXPECT_EQ(blocks, 3u);
  EXPECT_EQ(std::filesystem::status(tmp.log()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // The log is the only entry in the scratch directory, so adding a block leaves nothing beside
  // it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.dir.path()), {}), 1) << "no temporary file left";
}

TEST(Engines, BuiltinTableHoldsTheEngines) {
  const auto table = engine::builtin_engines();
  ASSERT_GE(table.size(), 3u);
  // Only the two ends of the table are fixed here; the check for completeness is left to
  // verify_engines below.
  EXPECT_EQ(table.front().module, "format_checker");
  EXPECT_EQ(table.back().module, "format_profile");
  EXPECT_NO_THROW(engine::verify_engines(Recorder().table()));
  auto partial = Recorder().table();
  // Drops the third entry, so the table is still well formed but lacks one required module, which
  // must be refused.
  partial.erase(partial.begin() + 2);
  EXPECT_THROW(engine::verify_engines(partial), std::runtime_error);
}

}  // namespace
