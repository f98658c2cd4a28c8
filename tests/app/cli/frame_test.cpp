// Tests of the command-line frame: command words, option reading, the payload writer,
// the summary numbers of a check report and the default references path.
#include <gtest/gtest.h>

#include <sstream>

#include "app/cli/cli.h"
#include "app/engine/engine.h"
#include "core/common/fileio.h"
#include "docx_fixture.h"

namespace {

using Args = std::vector<std::string>;

// Checks the pieces around the commands one at a time: recognising a command word, reading an
// option, printing and saving the payload, and the small functions that derive summary numbers, a
// path or a profile digest. Most tests walk a table of inputs and expected values, with
// `SCOPED_TRACE` naming the failing row. Where a context is required, it gets a runner with an
// empty engine list and two string streams, so a test can compare stdout and stderr exactly. The
// `_emit` tests also use a scratch directory, because the payload goes both to stdout and to a
// file.
TEST(WantsCli, OnlyAnExactCommandWordInFirstPlace) {
  const struct { const char* name; Args argv; bool want; } CASES[] = {
      {"empty", {}, false},
      {"check", {"check"}, true},
      {"selfcheck with options", {"selfcheck", "--json-out", "x"}, true},
      {"capitals", {"CHECK", "a.docx"}, false},
      {"option before the word", {"--json-out", "f", "check"}, false},
      {"a document path", {"论文.docx"}, false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cli::wants_cli(c.argv), c.want);
  }
}

TEST(Opt, ValueAfterTheFirstOccurrence) {
  // `want` is optional because two results must stay apart: an option that is absent or has
  // nothing after it gives no value, while one followed by an empty argument gives an empty
  // string. The element after the option is taken as it is, so in `--json-out --profile p` the
  // value is `--profile`.
  const struct { const char* name; Args argv; const char* opt; std::optional<std::string> want; } CASES[] = {
      {"absent", {"a.docx"}, "--profile", std::nullopt},
      {"last element", {"a.docx", "--profile"}, "--profile", std::nullopt},
      {"value that looks like an option", {"a", "--json-out", "--profile", "p"}, "--json-out", "--profile"},
      {"repeated: first wins", {"a", "--profile", "one", "--profile", "two"}, "--profile", "one"},
      {"empty value", {"a", "--profile", ""}, "--profile", ""},
      {"joined form is no option", {"a", "--profile=p.json"}, "--profile", std::nullopt},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cli::_opt(c.argv, c.opt), c.want);
  }
}

TEST(Run, UnknownWordPrintsNothingAndReturnsTwo) {
  // An empty engine list is enough, as the word is turned down without needing an engine.
  const engine::Runner runner{std::vector<engine::EngineEntry>{}};
  std::ostringstream out, err;
  EXPECT_EQ(cli::run({"verify", "x"}, {runner, out, err}), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "unknown command: verify (available: check, fix, profile, selfcheck)\n");
}

TEST(Emit, FileHoldsTheSameTextWithoutTheFinalLineEnd) {
  testsupport::TempDir dir;
  const engine::Runner runner{std::vector<engine::EngineEntry>{}};
  std::ostringstream out, err;
  Json p = cli::payload(true, "check");
  p["report"] = "# 报告\n- “引号” \"q\" \\ \t";
  const std::string path = (dir / "p.json").string();
  cli::_emit(p, path, {runner, out, err});
  // Stdout ends with a newline that the file lacks; apart from that the two are identical.
  EXPECT_EQ(out.str(), fileio::read_file(path) + "\n");
  // Fixes the layout: two-space indent, with "ok" ahead of "cmd" as they were inserted.
  EXPECT_NE(out.str().find("\"ok\": true,\n  \"cmd\": \"check\""), std::string::npos);
  EXPECT_NE(out.str().find("# 报告\\n- “引号” \\\"q\\\" \\\\ \\t"), std::string::npos);
  EXPECT_EQ(err.str(), "");
}

TEST(Emit, UnwritableFileFailsTheRunAndStdoutStillGetsThePayload) {
  testsupport::TempDir dir;
  const engine::Runner runner{std::vector<engine::EngineEntry>{}};
  std::ostringstream out, err;
  // The parent directory does not exist, so the write fails with the system's "No such file or
  // directory".
  const std::string path = (dir / "missing" / "p.json").string();
  EXPECT_EQ(cli::_emit(cli::payload(true, "selfcheck"), path, {runner, out, err}), 1);
  const std::string reason = "cannot write " + path + ": No such file or directory";
  EXPECT_EQ(err.str(), reason + "\n");
  // The payload went in with "ok" true; the failed write turns it to false and adds the reason
  // before stdout is written, so the printed result agrees with exit code 1.
  EXPECT_EQ(out.str(), "{\n  \"ok\": false,\n  \"cmd\": \"selfcheck\",\n  \"error\": \"" + reason + "\"\n}\n");

  // A run that had failed keeps its code and its error; the file's reason goes beside it.
  std::ostringstream out2, err2;
  Json failed = cli::payload(false, "check");
  failed["error"] = "not found: x.docx";
  // The last argument is the status the run already has. It comes back as 2 and is not replaced by
  // the 1 that a failed write gives a successful run.
  EXPECT_EQ(cli::_emit(failed, path, {runner, out2, err2}, 2), 2);
  const Json p = Json::parse(out2.str());
  EXPECT_EQ(p["error"], "not found: x.docx");
  EXPECT_EQ(p["json_out_error"], reason);
}

TEST(Emit, DirectoryAsTargetGivesTheSystemsReasonOnce) {
  testsupport::TempDir dir;
  const engine::Runner runner{std::vector<engine::EngineEntry>{}};
  std::ostringstream out, err;
  std::filesystem::create_directory(dir / "d");
  const std::string path = (dir / "d").string();
  cli::_emit(cli::payload(true, "selfcheck"), path, {runner, out, err});
  EXPECT_EQ(err.str(), "cannot write " + path + ": Is a directory\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir / "d"));
  // The scratch directory should hold just `d`; a temporary file left beside the target would make
  // the count 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
}

TEST(Metrics, SummaryLinesOfACheckReport) {
  // Expected value when nothing matches: the keys are still there, holding null rather than 0, so
  // "not found" differs from "none".
  const char* NULLS = R"({"paragraphs":null,"tables":null,"issues":null,"high":null,"mid":null,"low":null})";
  // The counts line is matched as a unit: with 74 outside asterisks, tables and issues are null
  // too, although their own numbers are well formed. The severity line is matched separately, so
  // either group can be filled while the other stays null. The three labels may be spread over
  // several lines, and a later repetition is ignored.
  const struct { const char* name; const char* md; const char* want; } CASES[] = {
      {"empty text", "", NULLS},
      {"both lines",
       "# t\n- 正文段落：**74** ｜ 可选表格：**2** ｜ 图片：**3** ｜ 检出问题：**11**\n"
       "- 严重程度分布：🔴高危 **1** · 🟡中危 **6** · 🟢低危 **4**\n",
       R"({"paragraphs":74,"tables":2,"issues":11,"high":1,"mid":6,"low":4})"},
      {"no findings: no severity line", "- 正文段落：**5** ｜ 可选表格：**0** ｜ 图片：**0** ｜ 检出问题：**0**",
       R"({"paragraphs":5,"tables":0,"issues":0,"high":null,"mid":null,"low":null})"},
      {"plain table label", "正文段落：**5** 表格：**7** 检出问题：**1**",
       R"({"paragraphs":5,"tables":7,"issues":1,"high":null,"mid":null,"low":null})"},
      {"severity line only", "高危**2**中危  **0**\n低危 **9**",
       R"({"paragraphs":null,"tables":null,"issues":null,"high":2,"mid":0,"low":9})"},
      {"labels over several lines", "正文段落：**1**\n\n表格：**2**\nx\n检出问题：**3**",
       R"({"paragraphs":1,"tables":2,"issues":3,"high":null,"mid":null,"low":null})"},
      {"a number not between asterisks", "正文段落：74 ｜ 表格：**2** ｜ 检出问题：**3**", NULLS},
      {"first match wins", "正文段落：**1** 表格：**2** 检出问题：**3** 正文段落：**9** 表格：**9** 检出问题：**9**",
       R"({"paragraphs":1,"tables":2,"issues":3,"high":null,"mid":null,"low":null})"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cli::_metrics(c.md), Json::parse(c.want));
    // Also pins the key order at its start, so that printed metrics begin with the paragraph
    // count.
    EXPECT_EQ(cli::_metrics(c.md).begin().key(), "paragraphs");
  }
}

TEST(DefaultRefsPath, ExtensionIsTheLastDotOfTheFileName) {
  // A dot in a directory name does not count, nor does one that begins the file name: `.hidden`
  // has no extension and gets `_refs.docx` appended whole. In `..x.docx` the last dot is the one
  // before `docx`, which leaves `..x` as the stem.
  const struct { const char* out; const char* want; } CASES[] = {
      {"out/修正.docx", "out/修正_refs.docx"},
      {"a.b.docx", "a.b_refs.docx"},
      {"noext", "noext_refs.docx"},
      {"dir.v2/noext", "dir.v2/noext_refs.docx"},
      {".hidden", ".hidden_refs.docx"},
      {"..x.docx", "..x_refs.docx"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(cli::default_refs_path(c.out), c.want);
  }
}

TEST(ProfileBrief, KeysSortedAndPresenceOfBody) {
  // An empty `body` object counts as no body, just like null. Level names are sorted as text,
  // which puts "body" after the digits. A null or missing map gives an empty list and missing
  // annotations give 0, but a profile that is not an object gives an empty object with none of
  // these keys.
  const struct { const char* name; const char* profile; const char* want; } CASES[] = {
      {"two heading levels", R"({"headingStyles":{"2":{},"1":{}},"body":{"font":"宋体"},"levels":{"body":{},"3":{},"1":{},"2":{}}})",
       R"({"heading_levels":["1","2"],"has_body":true,"levels":["1","2","3","body"],"annotation_count":0})"},
      {"null body, empty maps", R"({"headingStyles":{},"body":null,"levels":null})",
       R"({"heading_levels":[],"has_body":false,"levels":[],"annotation_count":0})"},
      {"annotations counted", R"({"annotations":[1,2,3],"body":{}})",
       R"({"heading_levels":[],"has_body":false,"levels":[],"annotation_count":3})"},
      {"not an object", R"([1,2])", R"({})"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cli::profile_brief(Json::parse(c.profile)), Json::parse(c.want));
  }
}

}  // namespace
