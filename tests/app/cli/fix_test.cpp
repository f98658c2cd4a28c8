// Tests of `fix`: its payload keys and exit codes, the options it hands to the fixer,
// the references copy it reports, and the inputs it refuses. The engines are fakes; the
// real ones run in the program's end-to-end tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "app/cli/cli.h"
#include "docx_fixture.h"
#include "fake_engines.h"

namespace {

using Args = std::vector<std::string>;

// Runs the `fix` command in-process against fake engines and checks what a caller sees: exit
// status, JSON payload and error text. The fixture puts a small input in a scratch directory and
// shares one `Calls` record with the fakes: they log their argument lists there, and a test sets
// status values there to make an engine fail. Most tests go through the fixture's `fix()`, which
// enters at `cmd_fix` with no command word; the payload-file test goes through `cli::run` to reach
// other commands. Record and error stream last for a whole test, so loops over cases must allow
// for earlier runs.
struct FixRun {
  int status;
  Json payload;
  std::string err;
};

// Members are built in declaration order, so `dir` must stay ahead of the paths made from it, and
// `old_tmpdir` is read before the constructor body changes the variable.
struct FixTest : ::testing::Test {
  testsupport::TempDir dir;
  std::shared_ptr<fakes::Calls> calls = std::make_shared<fakes::Calls>();
  std::string input = (dir / "论文.docx").string();
  std::string out = (dir / "修正.docx").string();

  // `getenv` returns null for an unset variable and a string can't be built from null, hence the
  // test first; an unset variable is kept as empty text.
  std::string old_tmpdir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";

  // A failed fix is logged in the temporary directory: keep that log in the scratch one.
  FixTest() {
    // The word REFS matters: the test that overwrites this text with one lacking it expects no
    // references section to be found.
    fileio::write_file_atomic(input, "THESIS REFS");
    setenv("TMPDIR", dir.path().c_str(), 1);
  }
  // Empty saved text means there was nothing to restore, so the variable is removed. This body
  // runs before the members are destroyed, so TMPDIR no longer names the scratch directory when
  // `dir` goes.
  ~FixTest() override { old_tmpdir.empty() ? unsetenv("TMPDIR") : setenv("TMPDIR", old_tmpdir.c_str(), 1); }

  FixRun fix(const Args& argv) {
    const engine::Runner runner(fakes::engines(calls), &err_stream);
    std::ostringstream o;
    FixRun r;
    r.status = cli::cmd_fix(argv, {runner, o, err_stream});
    // Parsing empty text would throw, and the usage path prints nothing to stdout; a null payload
    // stands for that case.
    r.payload = o.str().empty() ? Json() : Json::parse(o.str());
    // The stream is a member, so this is the error text of the whole test so far, not of this run
    // alone.
    r.err = err_stream.str();
    return r;
  }
  std::ostringstream err_stream;
};

// Gives the keys in iteration order. The expected lists put "ok" before "cmd", which is not
// alphabetical, so these comparisons hold only while `Json` keeps insertion order.
static std::vector<std::string> keys(const Json& j) {
  std::vector<std::string> k;
  for (auto it = j.begin(); it != j.end(); ++it) k.push_back(it.key());
  return k;
}

TEST_F(FixTest, SuccessfulRunReportsEverythingInOrder) {
  const std::string refs = (dir / "修正_refs.docx").string();
  // The test never creates p.json: the name only has to reach the fixer and the checker unchanged.
  FixRun r = fix({input, "--out", out, "--profile", "p.json"});
  ASSERT_EQ(r.status, 0) << r.payload.dump();
  EXPECT_EQ(keys(r.payload), (std::vector<std::string>{"ok", "cmd", "input", "out", "profile", "fix_log", "refs_log",
                                                       "refs_out", "final", "doc", "recheck"}));
  EXPECT_EQ(r.payload["refs_out"], refs);
  EXPECT_EQ(r.payload["final"], refs);
  EXPECT_EQ(r.payload["recheck"], cli::_metrics(fakes::CHECK_REPORT));
  // An output that can't be read back as a document is noted inside `doc` and leaves the exit
  // status at 0.
  EXPECT_TRUE(r.payload["doc"].contains("error")) << "the fakes write no package";
  EXPECT_EQ(calls->fixer.at(0), (Args{"headings-fix", input, out, "--profile", "p.json"}));
  EXPECT_EQ(calls->reformatter.at(0), (Args{"ref-reformat", out, "-o", refs}));
  // The recheck reads the references copy, the file reported as `final`, rather than the `--out`
  // file.
  EXPECT_EQ(calls->checker.at(0), (Args{"format_checker", refs, "--profile", "p.json"}));
  EXPECT_EQ(fileio::read_file(input), "THESIS REFS");
}

TEST_F(FixTest, ThreeLineChoiceAndNoRefs) {
  const struct { const char* name; Args extra; Args tail; } CASES[] = {
      {"both flags: three-line wins", {"--no-three-line", "--three-line"}, {"--three-line"}},
      {"no-three-line", {"--no-three-line"}, {"--no-three-line"}},
      {"neither", {}, {}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // The record is shared by the three cases; without clearing it, `at(0)` would keep returning
    // the first case's call.
    calls->fixer.clear();
    // `--refs-out` is given together with `--no-refs` to show that the latter wins: no pass runs
    // and `final` stays at `--out`.
    Args argv{input, "--out", out, "--no-refs", "--refs-out", (dir / "r.docx").string()};
    argv.insert(argv.end(), c.extra.begin(), c.extra.end());
    FixRun r = fix(argv);
    ASSERT_EQ(r.status, 0);
    Args want{"headings-fix", input, out};
    want.insert(want.end(), c.tail.begin(), c.tail.end());
    // The whole list is compared, so the "neither" case also proves that no three-line flag is
    // added by default.
    EXPECT_EQ(calls->fixer.at(0), want);
    EXPECT_FALSE(r.payload.contains("refs_log") || r.payload.contains("refs_out") || r.payload.contains("refs_error"));
    EXPECT_EQ(r.payload["final"], out);
  }
  EXPECT_TRUE(calls->reformatter.empty());
}

TEST_F(FixTest, RefusedArguments) {
  const std::string other = (dir / "other.docx").string();
  fileio::write_file_atomic(other, "x");
  const struct { const char* name; Args argv; const char* error_start; } CASES[] = {
      {"no --out", {input}, "--out is required"},
      {"--out last", {input, "--out"}, "--out is required"},
      {"--out empty", {input, "--out", ""}, "--out is required"},
      {"--out is the input", {input, "--out", input}, "--out names the input"},
      {"--out is the input by another spelling", {input, "--out", (dir / "." / "论文.docx").string()},
       "--out names the input"},
      {"--refs-out is the input", {input, "--out", out, "--refs-out", input}, "--refs-out names the input"},
      {"--refs-out is --out", {input, "--out", other, "--refs-out", other}, "--refs-out names --out"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    FixRun r = fix(c.argv);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(keys(r.payload), (std::vector<std::string>{"ok", "cmd", "error"}));
    EXPECT_EQ(r.payload["ok"], false);
    // `rfind` with position 0 can match only at the start, so this is a prefix test; the rest of
    // the message is free to vary.
    EXPECT_EQ(r.payload["error"].get<std::string>().rfind(c.error_start, 0), 0u) << r.payload["error"];
  }
  // The record is not cleared in the loop, so one check covers all the cases.
  EXPECT_TRUE(calls->fixer.empty());
  EXPECT_EQ(fileio::read_file(input), "THESIS REFS");
}

TEST_F(FixTest, PayloadFileNamingAnInputIsRefusedBeforeAnythingRuns) {
  const std::string profile = (dir / "p.json").string();
  fileio::write_file_atomic(profile, "{}");
  const struct { const char* name; Args argv; } CASES[] = {
      {"check, the document", {"check", input, "--json-out", input}},
      {"check, the profile", {"check", input, "--profile", profile, "--json-out", profile}},
      {"fix, the document", {"fix", input, "--out", out, "--json-out", (dir / "." / "论文.docx").string()}},
      {"profile, the template", {"profile", input, "--out", out, "--json-out", input}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const engine::Runner runner(fakes::engines(calls), &err_stream);
    std::ostringstream o;
    // Goes through `cli::run`, since the cases need the command word to choose between check, fix
    // and profile.
    EXPECT_EQ(cli::run(c.argv, {runner, o, err_stream}), 2);
    const Json p = Json::parse(o.str());
    EXPECT_EQ(p["ok"], false);
    EXPECT_EQ(p["cmd"], c.argv[0]);
    EXPECT_EQ(p["error"].get<std::string>().rfind("--json-out names the ", 0), 0u) << p["error"];
  }
  EXPECT_TRUE(calls->fixer.empty());
  EXPECT_EQ(fileio::read_file(input), "THESIS REFS");
  EXPECT_EQ(fileio::read_file(profile), "{}");
}

TEST_F(FixTest, EmptyArgumentsPrintTheUsageLine) {
  FixRun r = fix({});
  EXPECT_EQ(r.status, 2);
  // With no arguments at all the answer is a usage line on the error stream and no JSON, unlike a
  // missing `--out`, which yields an error payload.
  EXPECT_TRUE(r.payload.is_null());
  EXPECT_EQ(r.err, "usage: fix <docx> --out dst [--profile p.json] [--no-refs] [--refs-out r.docx] [--three-line | --no-three-line] "
            "[--json-out f]\n");
}

TEST_F(FixTest, FailedFixKeepsTheEarlierKeysAndStops) {
  calls->fixer_status = 2;
  FixRun r = fix({input, "--out", out});
  // The engine's own status 2 becomes exit 1; in these tests 2 is the code for refused arguments.
  EXPECT_EQ(r.status, 1);
  // `profile` is present even though no `--profile` was given, and the error keys come after those
  // already filled in.
  EXPECT_EQ(keys(r.payload), (std::vector<std::string>{"ok", "cmd", "input", "out", "profile", "error", "traceback"}));
  EXPECT_EQ(r.payload["error"], "engine::EngineError: 无法打开 " + input);
  const std::string trace = r.payload["traceback"];
  // The three names must be adjacent and run from the outermost call inwards.
  EXPECT_EQ(trace.find("  in cmd_fix\n  in run_fix_headings\n  in run_module_main\n") != std::string::npos, true)
      << trace;
  EXPECT_TRUE(calls->reformatter.empty() && calls->checker.empty());
  EXPECT_NE(fileio::read_file(dir / "vyk_fix_error.log").find("尝试模式: 模板（无修改报告）"), std::string::npos);
}

TEST_F(FixTest, ReferencePassAndRecheckFailuresAreRecordedNotFatal) {
  calls->reformatter_status = 2;
  calls->checker_status = 2;
  FixRun r = fix({input, "--out", out});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.payload["ok"], true);
  EXPECT_EQ(r.payload["refs_error"], "engine::EngineError: 重排失败");
  // When the reference pass fails, `final` falls back to the `--out` file, which the fixer had
  // already finished.
  EXPECT_EQ(r.payload["final"], out);
  EXPECT_EQ(r.payload["recheck_error"], "engine::EngineError: 检查失败");
  EXPECT_FALSE(r.payload.contains("recheck"));
}

TEST_F(FixTest, ReferencesCopyLeftByAnEarlierRunIsNotThisRunsResult) {
  fileio::write_file_atomic(input, "THESIS without references");
  const std::string stale = (dir / "修正_refs.docx").string();
  // Plants a file at the default references path. The payload must follow what this run did, so
  // the mere existence of that file must not produce `refs_out`.
  fileio::write_file_atomic(stale, "old copy");
  FixRun r = fix({input, "--out", out});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.payload["refs_log"], "未检测到参考文献区。\n");
  EXPECT_FALSE(r.payload.contains("refs_out"));
  EXPECT_EQ(r.payload["final"], out);
}

TEST_F(FixTest, JsonOutGetsThePayloadToo) {
  const std::string json_out = (dir / "fix.json").string();
  FixRun r = fix({input, "--out", out, "--json-out", json_out});
  EXPECT_EQ(Json::parse(fileio::read_file(json_out)), r.payload);
}

}  // namespace
