// The step card's result panel: the counts a check report states, and the lines for a
// held check and fix.
#include "gui/model/result_panel.h"

#include <gtest/gtest.h>

namespace {

using namespace gui;

TEST(IssueCounts, ReadFromTheReportsSummaryLines) {
  const struct {
    const char* report;
    IssueCounts counts;
    const char* text;
  } CASES[] = {
      {"- 正文段落：**120** ｜ 可选表格：**3** ｜ 图片：**2** ｜ 检出问题：**12**\n"
       "- 严重程度分布：🔴高危 **3** · 🟡中危 **5** · 🟢低危 **4**",
       {12, 3, 5, 4}, "问题 12 项（高 3 · 中 5 · 低 4）"},
      {"- 正文段落：**80** ｜ 可选表格：**0** ｜ 图片：**0** ｜ 检出问题：**0**", {0, {}, {}, {}}, "未检出格式问题"},
      {"# 检查报告", {}, "已完成"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(issue_counts(c.report), c.counts);
    EXPECT_EQ(counts_text(c.counts), c.text);
  }
}

TEST(ResultView, SaysWhatEachResultFoundAndWhetherItIsSaved) {
  const ResultFacts check{Rules::Generic, {2, 0, 1, 1}, std::nullopt};
  const ResultFacts fix{Rules::Generic, {1, 0, 0, 1}, "/o/张三的本科毕业论文终稿_已修正_通用规范.docx"};
  EXPECT_TRUE(result_view(std::nullopt, std::nullopt).lines.empty());
  const ResultView v = result_view(check, fix);
  EXPECT_EQ(v.lines, (std::vector<PanelLine>{{"格式检查（通用规范）：问题 2 项（高 0 · 中 1 · 低 1）", "#222222"},
                                             {"报告尚未保存", "#7a4e0e"},
                                             {"修正后复检：问题 1 项（高 0 · 中 0 · 低 1）", "#222222"},
                                             {"其余 1 项需您对照检查报告手动处理", "#222222"},
                                             {"修正后论文已导出：张三的本科毕…范.docx", "#5f7d5c",
                                              "/o/张三的本科毕业论文终稿_已修正_通用规范.docx"}}));
  EXPECT_EQ(v.save_caption, "保存报告…");
  // The way back to the output: beside the export line, opening the exported file's folder.
  EXPECT_EQ(v.folder, "/o/张三的本科毕业论文终稿_已修正_通用规范.docx");
  EXPECT_EQ(v.folder_line, 4);
  const ResultView fix_only = result_view(std::nullopt, fix);
  EXPECT_EQ(fix_only.save_caption, "") << "no report held: no button";
  EXPECT_EQ(fix_only.lines[0].text, "修正后复检（通用规范）：问题 1 项（高 0 · 中 0 · 低 1）");
}

// After a fix: how many changes it made and what is left for the student, as far as the
// change list and the recheck say; a saved report alone leads back to its own folder.
TEST(ResultView, AFixSaysWhatItChangedAndWhatIsLeftByHand) {
  const struct {
    const char* name;
    IssueCounts recheck;
    std::optional<long long> changes;
    std::optional<std::string> line;  // the line after the recheck, none when nothing is known
  } CASES[] = {
      {"both known", {3, 1, 1, 1}, 27, "已自动修改 27 处；其余 3 项需您对照检查报告手动处理"},
      {"nothing left", {0, {}, {}, {}}, 5, "已自动修改 5 处；复检未发现需手动处理的问题"},
      {"no recheck counts", {}, 5, "已自动修改 5 处"},
      {"no change count", {2, 0, 1, 1}, std::nullopt, "其余 2 项需您对照检查报告手动处理"},
      {"neither", {}, std::nullopt, std::nullopt},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const ResultView v = result_view(std::nullopt, ResultFacts{Rules::Template, c.recheck, std::nullopt, c.changes});
    ASSERT_EQ(v.lines.size(), c.line ? 3u : 2u);
    if (c.line) EXPECT_EQ(v.lines[1], (PanelLine{*c.line, "#222222"}));
    EXPECT_EQ(v.lines.back(), (PanelLine{"修正后论文尚未导出", "#7a4e0e"}));
    EXPECT_EQ(v.folder, "") << "nothing saved: no folder to open";
  }
  const ResultView saved = result_view(ResultFacts{Rules::Template, {}, "/报告/张三_格式检查报告_学校模板.docx"}, std::nullopt);
  EXPECT_EQ(saved.lines[1].tip, "/报告/张三_格式检查报告_学校模板.docx");
  EXPECT_EQ(saved.folder, "/报告/张三_格式检查报告_学校模板.docx");
  EXPECT_EQ(saved.folder_line, 0);
  EXPECT_EQ(saved.save_line, 1);
}

}  // namespace
