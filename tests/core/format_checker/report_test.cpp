// The Markdown check report and its JSON form, built from hand-made diagnoses.
#include <gtest/gtest.h>

#include "checker_fixture.h"
#include "core/format_checker/report.h"

using namespace format_checker;

// Splits at every line feed and keeps what follows the last one, so text ending in a line feed
// yields a final empty element, and empty text yields one empty element. Tests that look at the
// last line of a report rely on this.
static std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t nl = text.find('\n', start);
    out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) return out;
    start = nl + 1;
  }
}

// The lines of the statistics section.
static std::vector<std::string> statistics(const std::string& report) {
  std::vector<std::string> all = lines_of(report), out;
  auto it = std::find(all.begin(), all.end(), "## 二、当前格式画像（统计，供参考/复检）");
  // Steps over the heading and the line below it, then collects up to the next empty line, which
  // closes the section.
  for (it += 2; it != all.end() && !it->empty(); ++it) out.push_back(*it);
  return out;
}

// Compares whole lines: a stray space or a changed mark in the report makes the match fail, where
// a substring search would pass.
static bool has_line(const std::string& report, const std::string& line) {
  const auto all = lines_of(report);
  return std::find(all.begin(), all.end(), line) != all.end();
}

TEST(CheckReport, MarginsInCentimetres) {
  // There are 1440 twips to an inch of 2.54 cm, so 1701 gives 3.0004 and shows as 3.0cm: two
  // decimals, with trailing zeros dropped down to one. 1800 comes to 3.175 and is expected as
  // 3.17, so a change of rounding shows up here.
  const struct { const char* twips; const char* want; } CASES[] = {
      {"1440", "2.54cm"}, {"1800", "3.17cm"}, {"1701", "3.0cm"}, {"851", "1.5cm"},
      {"992", "1.75cm"},  {"0", "0.0cm"},     {"-1440", "-2.54cm"},
      {"1440.5", "1440.5"},  // not a whole number: shown as found
      {"abc", "abc"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.twips);
    EXPECT_EQ(_cm_text(c.twips), c.want);
  }
}

TEST(CheckReport, StatisticsBlock) {
  diagnosis d;
  // With nothing counted, the font and margin lines say so, while the size and first-line indent
  // lines are left out altogether.
  EXPECT_EQ(statistics(check_report("t.docx", Json(), d)),
            (std::vector<std::string>{"- 中文字体：未提取到显式设置（可能继承自样式默认值）。", "- 页边距：未提取到。",
                                      "- 标题样式：Word 内置标题样式 **0** 处 / 自定义样式 **0** 处（影响一键出目录）"}));

  // Nine fonts: the eight most used, a tie at the eighth place going to the first met.
  for (const char* f : {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬"}) d.st.font_c.add(f);
  // Lifts 壬 from last met to first with 1 + 2 = 3 uses. The other eight tie at one use for seven
  // places, so 辛, the last of them met, drops out.
  d.st.font_c.add("壬", 2);
  // Sizes are in half-points, so 21 shows as 10.5pt; x2 is no number and is shown as found. The
  // order is by count, not by size.
  for (auto [sz, n] : {std::pair{"24", 5}, {"21", 7}, {"x2", 1}}) d.st.sz_c.add(sz, n);
  // Two equal counts keep the order in which they were added. 200 is in hundredths of a character,
  // hence 2 字符.
  d.st.firstline_c.add("None", 3);
  d.st.firstline_c.add("200", 3);
  // The value that already has a unit passes through unchanged, the absent right margin is
  // skipped, and a gutter of zero is still printed.
  d.st.margins = Json{{"top", "1440"}, {"bottom", "1800"}, {"left", "2.5cm"}, {"gutter", "0"}};
  d.st.heading_builtin = 4;
  d.st.heading_custom = 2;
  EXPECT_EQ(statistics(check_report("t.docx", Json(), d)),
            (std::vector<std::string>{
                "- 中文字体分布：`壬`×3、`甲`×1、`乙`×1、`丙`×1、`丁`×1、`戊`×1、`己`×1、`庚`×1",
                "- 字号分布：10.5pt×7、12pt×5、x2×1",
                "- 首行缩进：无首行缩进×3、首行缩进 2 字符×3",
                "- 页边距：上 2.54cm ｜ 下 3.17cm ｜ 左 2.5cm ｜ 装订线 0.0cm",
                "- 标题样式：Word 内置标题样式 **4** 处 / 自定义样式 **2** 处（影响一键出目录）"}));
}

TEST(CheckReport, SummaryLinesAndSections) {
  diagnosis d;
  d.st.para_count = 186;
  d.st.tables.resize(4);
  d.st.media = 2;
  // The mix of messages matters: it has to bring out both the manual and the automatic closing
  // note checked at the end.
  d.all_issues = {{"高", "缺少第2章标题"}, {"中", "a"}, {"中", "封面「甲」"}, {"低", "b"}};
  const std::string r = check_report("dir/sub/论文.docx", Json(), d);
  // The title keeps only the file name of the path; the JSON form keeps the path as given.
  EXPECT_EQ(lines_of(r)[0], "# 论文格式校验报告：论文.docx");
  EXPECT_TRUE(has_line(r, "- 正文段落：**186** ｜ 可选表格：**4** ｜ 图片：**2** ｜ 检出问题：**4**"));
  EXPECT_TRUE(has_line(r, "- 严重程度分布：🔴高危 **1** · 🟡中危 **2** · 🟢低危 **1**"));
  EXPECT_TRUE(has_line(r, "- 🟡 **[中]** 封面「甲」"));
  // No structural findings: the section heading, two empty lines, the note.
  const auto all = lines_of(r);
  auto it = std::find(all.begin(), all.end(), "## 三、结构页检查（只读诊断，不自动修改）");
  // The checks below read at offsets from this heading, so the test must stop here if it is
  // absent.
  ASSERT_NE(it, all.end());
  EXPECT_EQ(*(it + 1), "");
  EXPECT_EQ(*(it + 2), "");
  EXPECT_TRUE((it + 3)->starts_with("> 📌 "));
  // Both closing notes, manual first; no line feed at the end.
  EXPECT_TRUE(all[all.size() - 2].starts_with("> 💡 "));
  EXPECT_TRUE(all.back().starts_with("> ℹ️ "));
  EXPECT_NE(r.back(), '\n');
}

TEST(CheckReport, ClosingNotes) {
  // The last two cases share one severity, so it is the wording of the message that decides
  // between the manual and the automatic note.
  const struct { const char* name; std::vector<check_issue> issues; const char* last; const char* before; } CASES[] = {
      {"no findings", {}, "> ✨ 格式已达标，无需修正。", "> 报告由 Quillon · 格式校验脚本生成（仅诊断不修改文档）。"},
      {"automatic only", {{"中", "a"}}, "> ℹ️ ", "> 报告由 "},
      {"manual only", {{"中", "附录"}}, "> 💡 ", "> 报告由 "},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    diagnosis d;
    d.all_issues = c.issues;
    const auto all = lines_of(check_report("t.docx", Json(), d));
    EXPECT_TRUE(all.back().starts_with(c.last)) << all.back();
    // With a single closing note, the line just before it is the one naming the report's
    // generator.
    EXPECT_TRUE(all[all.size() - 2].starts_with(c.before)) << all[all.size() - 2];
  }
  diagnosis d;
  const std::string r = check_report("t.docx", Json(), d);
  EXPECT_TRUE(has_line(r, "- 正文段落：**0** ｜ 可选表格：**0** ｜ 图片：**0** ｜ 检出问题：**0**"));
  // Without findings the severity line is omitted, not printed with zeros.
  EXPECT_EQ(r.find("严重程度分布"), std::string::npos);
  EXPECT_TRUE(has_line(r, "✅ 无（相关维度已符合模板要求）。"));
  EXPECT_TRUE(has_line(r, "✅ 无。"));
}

TEST(CheckReport, BannerFollowsTheProfile) {
  diagnosis d;
  const std::string generic = "> ⚠️ 本报告为【通用规范体检】——未提供学校/单位格式模板，仅按学术通用红线检查。";
  EXPECT_TRUE(has_line(check_report("t.docx", Json(), d), generic));
  // An empty profile counts as no profile for the banner, although the JSON form reports the same
  // value as template-driven.
  EXPECT_TRUE(has_line(check_report("t.docx", Json::object(), d), generic));

  // One key is enough to leave the generic banner, even if its value is an empty object.
  const std::string r = check_report("t.docx", Json{{"headingStyles", Json::object()}}, d);
  EXPECT_FALSE(has_line(r, generic));
  // Missing source and comment count: two backticks side by side, and no comment named
  // as the authority.
  EXPECT_TRUE(has_line(r, "> （模板 `` 未含批注：要求取自模板的文字说明、样例段落、样式与页面设置）。"));
  EXPECT_TRUE(has_line(r, "> 以下\"与模板不符\"项即为需整改点；未列出的维度表示已符合模板要求。"));
  EXPECT_EQ(r.find("批注**"), std::string::npos);

  const std::string named = check_report("t.docx", Json{{"source", "模板.docx"}, {"comment_count", 12}}, d);
  EXPECT_TRUE(has_line(named, "> （模板 `模板.docx` 共提取批注 12 条；用户要求以批注写明为准，批注未写明的取自模板的文字说明、样例段落与样式）。"));
  // Values typed by hand are the user's own.
  const std::string manual = check_report("t.docx", Json{{"manual", true}, {"source", "手动"}}, d);
  // The manual flag selects this wording even though a source is given as well.
  EXPECT_TRUE(has_line(manual, "> ✅ 本报告为【模板驱动诊断】——依据您手动填写的格式要求逐项核对。"));
  // The profile summary block stands between the title and the banner, trimmed.
  const auto all = lines_of(named);
  // Fixed positions show the trimming: exactly one empty line follows the title, and the block's
  // first line has text.
  EXPECT_EQ(all[1], "");
  EXPECT_NE(all[2], "");
  EXPECT_FALSE(all[2].starts_with("> ✅"));
}

TEST(CheckJsonResult, MembersInOrder) {
  diagnosis d;
  d.st.tables.resize(2);
  d.st.media = 1;
  d.st.para_count = 9;
  d.st.margins = Json{{"top", "1440"}};
  d.st.font_c.add("宋体", 3);
  d.st.sz_c.add("24", 2);
  d.all_issues = {{"中", "a"}, {"低", "b"}, {"低", "c"}};
  // A structural finding has its own list; its info severity must not turn up in the severity
  // counts below.
  d.struct_issues = {{"info", "s"}};

  Json j = check_json_result("x/t.docx", Json(), d);
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  // The order of the keys is part of the expectation. With a null profile, no member starting with
  // spec_ appears.
  EXPECT_EQ(keys, (std::vector<std::string>{"file", "table_count", "image_count", "para_count", "margins",
                                            "heading_builtin", "heading_custom", "font_count", "sz_count",
                                            "template_driven", "issues", "issue_count", "severity_counts",
                                            "structural_pages"}));
  EXPECT_EQ(j["file"], "x/t.docx");
  // Only severities that occur are listed, so 高 has no zero entry.
  EXPECT_EQ(j["severity_counts"].dump(), R"({"中":1,"低":2})");
  EXPECT_EQ(j["issues"][1].dump(), R"({"severity":"低","msg":"b"})");
  EXPECT_EQ(j["template_driven"], false);

  // An empty map is supplied but not present.
  j = check_json_result("t.docx", Json::object(), diagnosis{});
  EXPECT_EQ(j["template_driven"], true);
  EXPECT_FALSE(j.contains("spec_comment_count"));
  EXPECT_EQ(j["severity_counts"], Json::object());

  // Level 1 has a style but no font, size or outline, and level 3 is missing entirely. Both come
  // out with three nulls, since levels 1 to 3 are written whatever the profile holds; outline is
  // filled from outline_level.
  const Json profile = {{"headingStyles", {{"1", {{"styleId", "Heading1"}}}, {"2", {{"font", "黑体"}, {"size", "30"}, {"outline_level", 1}}}}}};
  j = check_json_result("t.docx", profile, diagnosis{});
  EXPECT_TRUE(j["spec_comment_count"].is_null());
  EXPECT_EQ(j["spec_headings"].dump(),
            R"({"1":{"font":null,"size":null,"outline":null},"2":{"font":"黑体","size":"30","outline":1},)"
            R"("3":{"font":null,"size":null,"outline":null}})");
}
