// The checker's command line: usage, the report and JSON of three theses compared with
// expected files, the report file, and the errors of arguments and profile files.
// Set VYK_UPDATE_EXPECTED=1 to rewrite the expected files after a deliberate change.
#include <gtest/gtest.h>

#include <sstream>

#include "checker_fixture.h"
#include "core/common/fileio.h"
#include "core/format_checker/report.h"
#include "engine_run.h"
#include "kept_file.h"

using checkerfix::para;
namespace fs = std::filesystem;
using testsupport::EngineRun;

namespace {

EngineRun run(std::vector<std::string> args) {
  return testsupport::run_engine(format_checker::main, "format-checker", std::move(args));
}

// A small thesis with nothing to report.
std::string minimal_body() {
  return para("本文研究论文格式的自动检查。", R"(<w:ind w:firstLineChars="200"/>)");
}

// A small thesis with the usual faults: a missing chapter, a skipped section number,
// mixed fonts and sizes, no indents, half-width punctuation (one in the declaration),
// unequal margins, a table with vertical lines and no caption, a gap in the references.
std::string faulty_body() {
  const std::string song = R"(<w:rFonts w:eastAsia="宋体"/><w:sz w:val="24"/>)";
  std::string b;
  for (const char* t : {"某某大学", "硕士学位论文", "论文题目：基于规则的论文格式检查", "作者姓名：张三", "指导教师：李四",
                        "二〇二四年六月"})
    b += para(t, "", R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="32"/>)");
  b += para("学位论文原创性声明", "", R"(<w:rFonts w:eastAsia="黑体"/>)");
  b += para("本人郑重声明,所呈交的学位论文是本人在导师指导下独立完成的研究成果。", "", song);
  b += para("摘要", "", R"(<w:rFonts w:eastAsia="黑体"/>)");
  b += para("本文针对学位论文格式检查费时费力的问题，提出一种基于规则的自动检查方法。", "", song);
  b += para("关键词：格式检查；学位论文", "", song);
  b += para("第一章 绪论", "", R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="32"/>)", "Heading1");
  b += para("1.1 研究背景", "", R"(<w:rFonts w:eastAsia="楷体"/><w:sz w:val="28"/>)");
  b += para("论文格式规范繁多,人工检查容易遗漏。", "", song);
  b += para("1.2 研究现状", "", R"(<w:rFonts w:eastAsia="楷体"/><w:sz w:val="28"/>)");
  b += para("已有工具多依赖模板比对(见表1)。", "", R"(<w:rFonts w:eastAsia="仿宋"/><w:sz w:val="21"/>)");
  b += para("1.4 本文结构", "", R"(<w:rFonts w:eastAsia="楷体"/><w:sz w:val="28"/>)");
  b += checkerfix::table(R"(<w:top w:val="single"/><w:bottom w:val="single"/><w:insideV w:val="single"/>)");
  b += para("第三章 方法", "", R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="32"/>)", "Heading1");
  b += para("方法分为三步。", "", song);
  b += para("参考文献", "", R"(<w:rFonts w:eastAsia="黑体"/>)");
  b += para("[1] 张三. 论文写作研究[J]. 学报, 2020, 3(2): 1-9.");
  b += para("[2] 李四. 格式规范[M]. 北京: 出版社.");
  b += para("[4] 王五. 排版研究[J]. 学刊, 2019.");
  b += para("致谢");
  b += checkerfix::sect("1440", "1800", "1800", "1440");
  return b;
}

// A school profile as the profile builder writes it, shortened.
const char* const PROFILE = R"({
  "source": "示例模板.docx",
  "headings": {"1": {"styleId": "Heading1", "font": "黑体", "size": "32"}},
  "headingStyles": {
    "1": {"level": 1, "styleId": "Heading1", "name": "heading 1", "font": "黑体", "size": "32", "outline_level": 0},
    "2": "Heading2"
  },
  "body": {"styleId": "Normal", "font": "宋体", "size": "24"},
  "levels": {
    "1": {"zh_font": "黑体", "sz": 32, "bold": true, "align": "center"},
    "2": {"zh_font": "黑体", "sz": 28, "align": "left"},
    "body": {"zh_font": "宋体", "sz": 24, "indent_type": "first", "indent_chars": 2}
  },
  "page": {"top": "1417", "bottom": "1417", "left": "1701", "right": "1701"},
  "tables": {"threeLine": true},
  "spec": {"page": {"top_cm": 2.5, "bottom_cm": 2.5, "left_cm": 3.0, "right_cm": 3.0}, "cats": {}},
  "comment_count": 4
})";

fs::path expected_dir() { return testsupport::source_dir() / "tests/core/format_checker/expected"; }

// Compares with an expected file; the temporary folder is left out of the text first.
void expect_file(const std::string& name, std::string text, const fs::path& tmp) {
  const std::string prefix = tmp.string() + "/";
  for (std::size_t at; (at = text.find(prefix)) != std::string::npos;) text.erase(at, prefix.size());
  testsupport::expect_kept_file(expected_dir() / name, text);
}

}  // namespace

TEST(CheckerCli, UsageForTooFewArguments) {
  const EngineRun r = run({});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  std::vector<std::string> lines;
  std::istringstream in(r.out);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 28u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[4], "  format-checker 论文.docx");
  EXPECT_EQ(lines[7], "  format-checker 论文.docx --profile p.json  # 按学校格式画像核对");
  EXPECT_EQ(lines[13], "  需【上传模板】做\"模板驱动诊断\"才能逐项核对。无模板时本报告对\"学校特有");
  EXPECT_EQ(lines[26], " 10. 图/表题编号与表格数匹配");
  EXPECT_EQ(lines[27], "");
  EXPECT_TRUE(r.out.ends_with("\n\n"));
  // Asked for, the usage is the answer: status 0, "--help" is no thesis.
  for (const char* word : {"--help", "-h"}) {
    const EngineRun help = run({word});
    EXPECT_EQ(help.status, 0) << word;
    EXPECT_EQ(help.out, r.out) << word;
    EXPECT_EQ(help.err, "") << word;
  }
}

TEST(CheckerCli, ReportsCompareWithExpectedFiles) {
  testsupport::TempDir dir;
  const std::string minimal = testsupport::docx_with_body(dir / "minimal.docx", minimal_body()).string();
  const std::string faulty = testsupport::docx_with_body(dir / "faulty.docx", faulty_body()).string();
  const std::string profile = (dir / "profile.json").string();
  fileio::write_file_atomic(profile, PROFILE);

  const struct { const char* name; std::vector<std::string> args; } CASES[] = {
      {"minimal", {minimal}},
      {"faulty", {faulty}},
      {"faulty_profile", {faulty, "--profile", profile}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const EngineRun md = run(c.args);
    EXPECT_EQ(md.status, 0) << md.err;
    expect_file(std::string(c.name) + ".md", md.out, dir.path());

    std::vector<std::string> json_args = c.args;
    json_args.push_back("--json");
    const EngineRun js = run(json_args);
    EXPECT_EQ(js.status, 0) << js.err;
    expect_file(std::string(c.name) + ".json", js.out, dir.path());

    // The summary line and the JSON count the same findings.
    const Json j = Json::parse(js.out);
    EXPECT_NE(md.out.find("检出问题：**" + std::to_string(j["issue_count"].get<int>()) + "**"), std::string::npos);
  }
}

TEST(CheckerCli, ReportFile) {
  testsupport::TempDir dir;
  const std::string thesis = testsupport::docx_with_body(dir / "t.docx", minimal_body()).string();
  const std::string report = (dir / "report.md").string();
  const EngineRun printed = run({thesis});

  // The file holds what standard output shows, without its final line feed.
  const EngineRun written = run({thesis, "-o", report, "-o", "ignored.md"});
  EXPECT_EQ(written.status, 0);
  EXPECT_EQ(written.out, "已写入 " + report + "\n");
  EXPECT_EQ(fileio::read_file(report) + "\n", printed.out);
  EXPECT_FALSE(fs::exists("ignored.md"));

  // --json wins: the object is printed and no file is written.
  fs::remove(report);
  const EngineRun json = run({thesis, "-o", report, "--json"});
  EXPECT_EQ(json.status, 0);
  EXPECT_TRUE(json.out.starts_with("{\n"));
  EXPECT_FALSE(fs::exists(report));

  // The thesis is never overwritten by its report.
  const std::string before = fileio::read_file(thesis);
  const EngineRun refused = run({thesis, "-o", (dir / "." / "t.docx").string()});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("论文本身"), std::string::npos);
  EXPECT_EQ(fileio::read_file(thesis), before);
}

TEST(CheckerCli, ArgumentAndProfileErrors) {
  testsupport::TempDir dir;
  const std::string thesis = testsupport::docx_with_body(dir / "t.docx", minimal_body()).string();
  auto profile = [&](const std::string& name, const std::string& bytes) {
    fileio::write_file_atomic(dir / name, bytes);
    return (dir / name).string();
  };
  const struct { const char* name; std::vector<std::string> args; const char* says; } CASES[] = {
      {"-o without a path", {thesis, "-o"}, "-o"},
      {"--profile without a path", {thesis, "--json", "--profile"}, "--profile"},
      {"missing profile", {thesis, "--profile", (dir / "none.json").string()}, "none.json"},
      {"byte-order mark", {thesis, "--profile", profile("bom.json", "\xEF\xBB\xBF{}")}, "byte-order mark"},
      {"invalid JSON", {thesis, "--profile", profile("bad.json", "{\"source\": ")}, "bad.json"},
      {"a list", {thesis, "--profile", profile("list.json", "[1]")}, "顶层不是 JSON 对象"},
      {"headingStyles a list", {thesis, "--profile", profile("hs.json", R"({"headingStyles": [1]})")}, "headingStyles"},
      {"a level that is a number", {thesis, "--json", "--profile", profile("lv.json", R"({"headingStyles": {"1": 5}})")},
       "headingStyles.1"},
      {"not a thesis", {profile("t.txt", "text"), "--profile", profile("ok.json", "{}")}, "t.txt"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const EngineRun r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST(CheckerCli, NullAndEmptyProfiles) {
  testsupport::TempDir dir;
  const std::string thesis = testsupport::docx_with_body(dir / "t.docx", minimal_body()).string();
  fileio::write_file_atomic(dir / "empty.json", "{}");
  const Json empty = Json::parse(run({thesis, "--json", "--profile", (dir / "empty.json").string()}).out);
  EXPECT_EQ(empty["template_driven"], true);
  EXPECT_FALSE(empty.contains("spec_headings"));
  EXPECT_EQ(run({thesis, "--profile", (dir / "empty.json").string()}).out, run({thesis}).out);

  // A profile file that holds no object holds no requirement: it is refused, as the fix
  // refuses it, rather than read as the generic rules.
  for (const char* value : {"null", "[]", "false", "0", R"("")"}) {
    SCOPED_TRACE(value);
    fileio::write_file_atomic(dir / "falsy.json", value);
    const EngineRun r = run({thesis, "--profile", (dir / "falsy.json").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("顶层不是 JSON 对象"), std::string::npos) << r.err;
  }

  // Empty heading-style members read as missing: every level of spec_headings is null.
  const Json no_level = {{"font", nullptr}, {"size", nullptr}, {"outline", nullptr}};
  for (const char* members : {R"("headingStyles": [])", R"("headingStyles": false)",
                              R"("headingStyles": {"1": false, "2": [], "3": {}})"}) {
    SCOPED_TRACE(members);
    fileio::write_file_atomic(dir / "hs.json", std::string(R"({"source": "模板.docx", )") + members + "}");
    const EngineRun r = run({thesis, "--json", "--profile", (dir / "hs.json").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json j = Json::parse(r.out);
    for (const char* level : {"1", "2", "3"}) EXPECT_EQ(j["spec_headings"][level], no_level) << level;
  }
}

TEST(CheckerCli, FirstElementIsTheThesisEvenWhenItLooksLikeAnOption) {
  testsupport::TempDir dir;
  const fs::path cwd = fs::current_path();
  fs::current_path(dir.path());
  testsupport::docx_with_body(dir / "--json", minimal_body());
  const EngineRun r = run({"--json"});
  fs::current_path(cwd);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Json::parse(r.out)["file"], "--json");
}

// The profile after the desktop's confirmation corrected the first level's size to 小二
// and the top margin to 3 cm: the summary above the findings shows the values that the
// findings demand, not the size name and the section margin the template had.
TEST(CheckerCli, SummaryShowsTheCorrectedValues) {
  testsupport::TempDir dir;
  const std::string faulty = testsupport::docx_with_body(dir / "faulty.docx", faulty_body()).string();
  Json profile = Json::parse(PROFILE);
  profile["levels"]["1"]["size"] = "三号";
  profile["levels"]["1"]["sz"] = "36";
  profile["spec"]["page"]["top_cm"] = "3.0";
  profile["spec"]["page"]["top"] = "1701";
  fileio::write_file_atomic(dir / "corrected.json", profile.dump());

  const EngineRun r = run({faulty, "--profile", (dir / "corrected.json").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::size_t level_line = r.out.find("- 一级标题：样式 `Heading1` ｜ 中文字体 黑体 ｜ 英文字体 Times New Roman（默认，模板未指定） ｜ 字号 18 ｜ 对齐 居中\n");
  const std::size_t margins_line = r.out.find("- 页边距：上 3.00cm ｜ 下 2.50cm ｜ 左 3.00cm ｜ 右 3.00cm\n");
  const std::size_t size_finding = r.out.find("字号应为 18pt（模板样式）");
  const std::size_t margin_finding = r.out.find("页边距上边应为 3.00cm（批注）");
  EXPECT_NE(level_line, std::string::npos) << r.out;
  EXPECT_NE(margins_line, std::string::npos) << r.out;
  ASSERT_NE(size_finding, std::string::npos) << r.out;
  ASSERT_NE(margin_finding, std::string::npos) << r.out;
  EXPECT_LT(margins_line, size_finding);
  EXPECT_EQ(r.out.find("三号"), std::string::npos) << "the size name the correction replaced";

  // The same margin typed into the desktop's manual form is the user's, not a comment's.
  profile["manual"] = true;
  fileio::write_file_atomic(dir / "manual.json", profile.dump());
  const EngineRun m = run({faulty, "--profile", (dir / "manual.json").string()});
  ASSERT_EQ(m.status, 0) << m.err;
  EXPECT_NE(m.out.find("页边距上边应为 3.00cm（手动填写），当前约"), std::string::npos) << m.out;
  EXPECT_EQ(m.out.find("（批注）"), std::string::npos) << m.out;
}
