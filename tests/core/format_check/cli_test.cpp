// The older checker's report and command line.
#include <gtest/gtest.h>


#include "core/common/fileio.h"
#include "core/format_check/format_check.h"
#include "docx_fixture.h"
#include "engine_run.h"

using format_check::template_issue;
namespace fs = std::filesystem;
using testsupport::EngineRun;

namespace {

// Hands the checker's own main to the shared helper, so the tests see its exit status and both
// output streams as a caller of the command would.
EngineRun run(std::vector<std::string> args) {
  return testsupport::run_engine(format_check::main, "format-check", std::move(args));
}

// Gives the paragraph no style at all, so a heading text passed here is an unstyled heading to the
// checker.
std::string para(const std::string& text, const std::string& rpr = "") {
  return "<w:p><w:r>" + (rpr.empty() ? "" : "<w:rPr>" + rpr + "</w:rPr>") + "<w:t>" + text + "</w:t></w:r></w:p>";
}

}  // namespace

TEST(FormatCheckRender, WithoutFindingsFiveLines) {
  std::vector<template_issue> none;
  // Only the file name is taken from the path. This form has no line break at its end, while a
  // report with findings ends in one; the expected outputs below depend on that.
  EXPECT_EQ(format_check::_render(none, "/x/论文.docx"),
            "# 格式诊断报告（对照学校模板）\n\n论文：论文.docx\n\n✅ 未发现明显格式规范问题。");
}

TEST(FormatCheckRender, NumberedBySeverityKeepingCheckOrder) {
  // The severities arrive as low, middle, high, middle. The two middle ones must keep their order,
  // b1 before b2, so the sort has to be stable.
  std::vector<template_issue> issues = {{"低", "参考文献", "c", "f3"},
                                        {"中", "正文", "b1", "f2"},
                                        {"高", "标题层级", "a", "f1"},
                                        {"中", "页边距", "b2", "f4"}};
  EXPECT_EQ(format_check::_render(issues, "t.docx"),
            "# 格式诊断报告（对照学校模板）\n\n论文：t.docx\n\n共 4 项问题：\n\n"
            "**1. [高] 标题层级** — a\n   → 修正：f1\n\n"
            "**2. [中] 正文** — b1\n   → 修正：f2\n\n"
            "**3. [中] 页边距** — b2\n   → 修正：f4\n\n"
            "**4. [低] 参考文献** — c\n   → 修正：f3\n");
  EXPECT_EQ(issues[0].sev, "高");  // the caller's list is in report order
  EXPECT_EQ(issues[2].msg, "b2");
}

TEST(FormatCheckCli, ReportForAThesisWithItsProfile) {
  testsupport::TempDir dir;
  // Each part causes one finding: a heading without a style, a run of size 21 against 24, and a
  // list that goes from [1] to [3].
  const std::string thesis =
      testsupport::docx_with_body(dir / "t.docx", para("一、研究背景") + para("正文内容。", R"(<w:sz w:val="21"/>)") +
                                                      para("参考文献") + para("[1] 甲[J]. 2020") + para("[3] 乙[M]. 2021"))
          .string();
  const std::string profile = (dir / "p.json").string();
  // The empty page object and the table rule add nothing here, as there is no margin to compare
  // and the thesis has no table.
  fileio::write_file_atomic(profile, R"({"body": {"size": "24"}, "page": {}, "tables": {"threeLine": true}})");
  const std::string report = (dir / "r.md").string();

  const EngineRun r = run({thesis, profile, "-o", report});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string text = fileio::read_file(report);
  // The file holds the bare report. The screen shows the same text, then a blank line and the
  // notice with the path, so the two differ only by what follows the report.
  EXPECT_EQ(r.out, text + "\n\n已写出报告 -> " + report + "\n");
  EXPECT_EQ(text,
            "# 格式诊断报告（对照学校模板）\n\n论文：t.docx\n\n共 3 项问题：\n\n"
            "**1. [高] 标题层级** — 疑似一级标题未套标题样式：「一、研究背景」（置信度 85%）\n"
            "   → 修正：一键修正自动套用「标题 1」样式，使 Word 可一键生成目录\n\n"
            "**2. [中] 正文** — 正文段落字号 21≠模板 24\n   → 修正：按模板正文样式批量修正\n\n"
            "**3. [中] 参考文献** — 参考文献编号不连续，缺 [2]\n   → 修正：参考文献重排并补连续编号\n");

  // Without -o the report alone is printed.
  EXPECT_EQ(run({thesis, profile}).out, text + "\n");
}

TEST(FormatCheckCli, EmptyProfileMembersCompareNothing) {
  testsupport::TempDir dir;
  // A styled heading and a body paragraph whose sizes no template value matches.
  const std::string heading =
      R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr><w:r><w:rPr><w:sz w:val="99"/></w:rPr>)"
      R"(<w:t>第一章 绪论</w:t></w:r></w:p>)";
  const std::string thesis =
      testsupport::docx_with_body(dir / "t.docx", heading + para("正文。", R"(<w:sz w:val="1"/>)")).string();
  const std::string profile = (dir / "p.json").string();
  // Every value here has the wrong type for its member but is empty, false or zero, and such
  // values count as absent. A non-empty value of a wrong type is an error instead, as the cases
  // [1] and "Heading1" in the next test show.
  fileio::write_file_atomic(profile, R"({"headings": {"1": "", "2": false}, "body": "", "page": [], "tables": 0})");
  const EngineRun r = run({thesis, profile});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "# 格式诊断报告（对照学校模板）\n\n论文：t.docx\n\n✅ 未发现明显格式规范问题。\n");
}

TEST(FormatCheckCli, UsageAndErrors) {
  testsupport::TempDir dir;
  const std::string thesis = testsupport::docx_with_body(dir / "t.docx", para("正文。")).string();
  // Writes a profile and returns its path, so that each faulty one can be made right inside the
  // table of cases.
  auto file = [&](const std::string& name, const std::string& bytes) {
    fileio::write_file_atomic(dir / name, bytes);
    return (dir / name).string();
  };
  const std::string ok = file("ok.json", "{}");

  // One path is too few: the usage goes to standard output and the status is 1. A request for help
  // prints the same text but succeeds.
  const EngineRun usage = run({thesis});
  EXPECT_EQ(usage.status, 1);
  EXPECT_EQ(usage.out, "用法: format-check 客户论文.docx profile.json [-o 报告.md]\n");
  // In the second form a real file follows -h, which shows that help wins over the remaining
  // arguments.
  for (const std::vector<std::string>& help : {std::vector<std::string>{"--help"}, {"-h", ok}}) {
    const EngineRun r = run(help);
    EXPECT_EQ(r.status, 0) << help[0] << " is no thesis";
    EXPECT_EQ(r.out, usage.out);
    EXPECT_EQ(r.err, "");
  }

  // Each case names a fragment that the error must contain: the option, the file or the profile
  // member at fault. Nested members are given by path, as in headings.1.
  const struct { const char* name; std::vector<std::string> args; const char* says; } CASES[] = {
      {"-o last", {thesis, ok, "-o"}, "-o"},
      {"-o naming the thesis", {thesis, ok, "-o", thesis}, "论文本身"},
      {"missing profile", {thesis, (dir / "none.json").string()}, "none.json"},
      {"byte-order mark", {thesis, file("bom.json", "\xEF\xBB\xBF{}")}, "byte-order mark"},
      {"invalid JSON", {thesis, file("bad.json", "{")}, "bad.json"},
      {"top level a list", {thesis, file("list.json", "[]")}, "顶层不是 JSON 对象"},
      {"page a list", {thesis, file("page.json", R"({"page": [1]})")}, "page"},
      {"heading record a text", {thesis, file("h.json", R"({"headings": {"1": "Heading1"}})")}, "headings.1"},
      {"not a thesis", {file("t.txt", "text"), ok}, "t.txt"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const EngineRun r = run(c.args);
    EXPECT_EQ(r.status, 1);
    // Errors go to the error stream alone, so a caller who redirects the output never gets half a
    // report.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // A .docx is a zip archive, which begins with "PK". If the case that gives the thesis as its own
  // output had written the report there, the file would start with "#".
  EXPECT_EQ(fileio::read_file(thesis).substr(0, 2), "PK");  // never overwritten
}
