// Tests of `check`, `profile` and `selfcheck` with the real engines on the bundled
// example template and thesis: payload keys in order, exit codes, refused inputs.
#include <gtest/gtest.h>

#include <sstream>

#include "app/cli/cli.h"
#include "app/engine/engine.h"
#include "core/common/fileio.h"
#include "core/common/regex.h"
#include "docx_fixture.h"

namespace {

using Args = std::vector<std::string>;

// What one command run leaves behind. `payload` is a null Json when nothing reached the output
// stream, and `err` keeps the error stream as raw text, so a test can tell a printed JSON answer
// from a plain usage message.
struct Result {
  int status;
  Json payload;
  std::string err;
};

// Runs a command in process, with string streams in place of the console. Empty output must skip
// the parse, since an empty string is not JSON; whatever else is printed there has to parse as a
// whole document. Tests pass their own `runner` to change the engine table and otherwise get a
// default-constructed one.
Result run(const Args& argv, const engine::Runner& runner = engine::Runner()) {
  std::ostringstream out, err;
  Result r;
  r.status = cli::run(argv, {runner, out, err});
  r.payload = out.str().empty() ? Json() : Json::parse(out.str());
  r.err = err.str();
  return r;
}

// Collects keys in iteration order, so comparing the result with a literal list checks the order
// of the keys as well as their presence.
std::vector<std::string> keys(const Json& j) {
  std::vector<std::string> k;
  for (auto it = j.begin(); it != j.end(); ++it) k.push_back(it.key());
  return k;
}

std::string example(const char* name) { return (testsupport::source_dir() / "examples" / name).string(); }

// Writes a profile from the bundled template first, then checks the bundled thesis against it. The
// numbers in `metrics` are compared with those read out of the report text, so no count is fixed
// here and the examples can change without breaking the test.
TEST(CheckCommand, ExampleThesisMetricsAgreeWithTheReportLines) {
  testsupport::TempDir dir;
  const std::string profile = (dir / "p.json").string();
  ASSERT_EQ(run({"profile", example("template.docx"), "--out", profile}).status, 0);
  Result r = run({"check", example("thesis.docx"), "--profile", profile});
  ASSERT_EQ(r.status, 0) << r.payload;
  EXPECT_EQ(keys(r.payload), (Args{"ok", "cmd", "input", "profile", "metrics", "report"}));
  EXPECT_EQ(r.payload["profile"], profile);
  const std::string report = r.payload["report"];
  // The picture count is matched but not captured, because `metrics` is not compared on it; group
  // 3 is therefore the issue count. A change to the wording or separators of this report line must
  // be made here too.
  static const rx::Regex COUNTS(R"(- 正文段落：\*\*(\d+)\*\* ｜ 可选表格：\*\*(\d+)\*\* ｜ 图片：\*\*\d+\*\* ｜ 检出问题：\*\*(\d+)\*\*)");
  static const rx::Regex SEVERITY(R"(- 严重程度分布：🔴高危 \*\*(\d+)\*\* · 🟡中危 \*\*(\d+)\*\* · 🟢低危 \*\*(\d+)\*\*)");
  auto c = COUNTS.search(report);
  auto s = SEVERITY.search(report);
  // Both matches are dereferenced below, so a report that fits neither pattern has to stop the
  // test here.
  ASSERT_TRUE(c && s) << report;
  const Json& m = r.payload["metrics"];
  EXPECT_EQ(m["paragraphs"], std::stoi(c->group(1)));
  EXPECT_EQ(m["tables"], std::stoi(c->group(2)));
  EXPECT_EQ(m["issues"], std::stoi(c->group(3)));
  EXPECT_EQ(m["high"], std::stoi(s->group(1)));
  EXPECT_EQ(m["mid"], std::stoi(s->group(2)));
  EXPECT_EQ(m["low"], std::stoi(s->group(3)));
  // Each issue carries exactly one severity, so the three counts must add up to the total.
  EXPECT_EQ(m["high"].get<int>() + m["mid"].get<int>() + m["low"].get<int>(), m["issues"].get<int>());
}

// Separates two kinds of failure. Status 2 is a refusal before any engine work and has three keys;
// status 1 comes from an engine that could not read its input and adds `traceback`.
TEST(CheckCommand, RefusedAndFailedInputs) {
  testsupport::TempDir dir;
  fileio::write_file_atomic(dir / "old.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "legacy");
  fileio::write_file_atomic(dir / "bad.json", "{not json");
  const std::string doc = (dir / "old.doc").string();
  // `error_start` holds only the beginning of the message, as the rest may depend on the failure.
  // In the case "profile option first" the first argument is taken as the document whatever it
  // looks like, so `--profile` itself is reported as not found.
  const struct { const char* name; Args argv; int status; Args keys; std::string error_start; } CASES[] = {
      {"missing document", {"check", "nope.docx"}, 2, {"ok", "cmd", "error"}, "not found: nope.docx"},
      {"a directory", {"check", dir.path().string()}, 2, {"ok", "cmd", "error"},
       "not a regular file: " + dir.path().string() + " (it is a folder)"},
      {"profile option first", {"check", "--profile", "p.json"}, 2, {"ok", "cmd", "error"}, "not found: --profile"},
      // Inputs the engines cannot read fail the run, by the failure's own type.
      {"legacy .doc", {"check", doc}, 1, {"ok", "cmd", "error", "traceback"}, "docx::PackageError: not a ZIP package: "},
      {"bad profile", {"check", example("thesis.docx"), "--profile", (dir / "bad.json").string()}, 1,
       {"ok", "cmd", "error", "traceback"}, "profile_file::ProfileError: 格式画像文件不是可用的 JSON：" + (dir / "bad.json").string()},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    Result r = run(c.argv);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(keys(r.payload), c.keys);
    EXPECT_EQ(r.payload["ok"], false);
    // `rfind` with position 0 can match only at the start, so this is a prefix test: 0 when the
    // message begins with `error_start`, npos otherwise.
    EXPECT_EQ(r.payload["error"].get<std::string>().rfind(c.error_start, 0), 0u) << r.payload["error"];
  }
}

TEST(CheckCommand, UsageAndProfileOptionEdges) {
  Result usage = run({"check"});
  EXPECT_EQ(usage.status, 2);
  // Usage goes to the error stream alone; the output stream stays empty, which `run` turns into a
  // null payload.
  EXPECT_TRUE(usage.payload.is_null());
  EXPECT_EQ(usage.err, "usage: check <docx> [--profile p.json] [--json-out f]\n");

  // `--profile` as the last argument has no value to take. The run still succeeds and reports the
  // profile as null, as if the option were absent.
  Result last = run({"check", example("thesis.docx"), "--profile"});
  EXPECT_EQ(last.status, 0);
  EXPECT_TRUE(last.payload["profile"].is_null());
  // An empty value is echoed as "" rather than null, yet it selects the same rules: the report
  // must equal that of the run above.
  Result empty = run({"check", example("thesis.docx"), "--profile", ""});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.payload["profile"], "");
  EXPECT_EQ(empty.payload["report"], last.payload["report"]) << "an empty profile path means the generic rules";
}

TEST(ProfileCommand, WritesReadsBackAndSummarises) {
  testsupport::TempDir dir;
  const std::string out = (dir / "画像.json").string();
  Result r = run({"profile", example("template.docx"), "--out", out});
  ASSERT_EQ(r.status, 0) << r.payload;
  EXPECT_EQ(keys(r.payload), (Args{"ok", "cmd", "template", "out", "brief", "profile_text"}));
  // The text in the payload must be the bytes that were written to `--out`, so a caller can use
  // either one.
  EXPECT_EQ(r.payload["profile_text"], fileio::read_file(out));
  const Json& brief = r.payload["brief"];
  EXPECT_EQ(keys(brief), (Args{"heading_levels", "has_body", "levels", "annotation_count"}));
  EXPECT_EQ(brief["annotation_count"], 0);
  // Looks for these four levels without fixing the full list, so further levels in the template do
  // not fail the test.
  for (const char* level : {"1", "2", "3", "body"})
    EXPECT_NE(std::find(brief["levels"].begin(), brief["levels"].end(), level), brief["levels"].end()) << level;
}

TEST(ProfileCommand, RefusedAndFailedInputs) {
  testsupport::TempDir dir;
  const std::string tpl = example("template.docx");
  // The case where `--out` names the template runs on a copy, so that a failure of that check
  // would overwrite the copy and not the bundled example.
  const std::string copy = (dir / "模板.docx").string();
  fileio::write_file_atomic(copy, fileio::read_file(tpl));
  // The first case has two faults, no `--out` and a missing template; the expected message shows
  // that the option is checked first. The missing output directory is found only when the file is
  // written, hence status 1 with the name of the exception type.
  const struct { const char* name; Args argv; int status; std::string error_start; } CASES[] = {
      {"no --out, missing template", {"profile", "nope.docx"}, 2, "--out is required"},
      {"missing template", {"profile", "nope.docx", "--out", (dir / "p.json").string()}, 2, "not found: nope.docx"},
      {"directory as template", {"profile", dir.path().string(), "--out", (dir / "p.json").string()}, 2,
       "not a regular file: " + dir.path().string() + " (it is a folder)"},
      {"--out is the template", {"profile", copy, "--out", copy}, 2, "--out names the template"},
      {"--out in a missing directory", {"profile", tpl, "--out", (dir / "no" / "p.json").string()}, 1,
       "fileio::FileError: "},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    Result r = run(c.argv);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.payload["ok"], false);
    EXPECT_EQ(r.payload["error"].get<std::string>().rfind(c.error_start, 0), 0u) << r.payload["error"];
    // `traceback` must be there for status 1 and absent for status 2, so refusals stay free of it.
    EXPECT_EQ(r.payload.contains("traceback"), c.status == 1);
  }
  // Two refused cases name this path as `--out`; neither may leave a file there. The next line
  // checks likewise that the template copy kept its bytes.
  EXPECT_FALSE(std::filesystem::exists(dir / "p.json"));
  EXPECT_EQ(fileio::read_file(copy), fileio::read_file(tpl));
  EXPECT_EQ(run({"profile"}).err, "usage: profile <template.docx> --out p.json [--json-out f]\n");
}

TEST(SelfcheckCommand, KeysInOrderAndEveryProbeFailsSoft) {
  // An empty engine table, unlike the default runner, makes the engine probe fail on purpose.
  const engine::Runner without_engines{std::vector<engine::EngineEntry>{}};
  Result r = run({"selfcheck", "ignored"}, without_engines);
  // A failed probe is reported in its own field and changes neither the status nor `ok`. The extra
  // argument is accepted without effect on either.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(keys(r.payload), (Args{"ok", "cmd", "cxx_runtime", "platform", "executable", "argv0", "cwd", "frozen",
                                   "docx_boot", "docx_version", "docx_dir", "docx_templates_ok", "header_create",
                                   "engine_import", "missing_assets"}));
  EXPECT_EQ(r.payload["ok"], true);
  EXPECT_EQ(r.payload["platform"], "linux");
  EXPECT_EQ(keys(r.payload["docx_boot"]), (Args{"program_dirs", "templates_dir", "patched", "reasons", "templates_ok"}));
  const std::string engines = r.payload["engine_import"];
  EXPECT_NE(engines.find("engine format_checker is not part of this build"), std::string::npos) << engines;
}

}  // namespace
