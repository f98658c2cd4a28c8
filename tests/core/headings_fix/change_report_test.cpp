// The Markdown change list and the Word change report content: the lines and rows both
// reports make from the records, the counts by kind and the confidence words.
#include "core/headings_fix/change_report.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace headings_fix {
namespace {

change_record rec(std::string kind, double conf, int level = 0, std::string old = "旧", std::string nw = "新",
                  std::string name = "", std::string text = "段落") {
  change_record r;
  r.kind = std::move(kind);
  r.conf = conf;
  r.level = level;
  r.old = std::move(old);
  // Copied and not moved, because the next line still reads `nw`.
  r.new_ = nw;
  // With no name given, new_name repeats new_, and the report then shows the value once. When they
  // differ, a row that is not a heading reads new_（new_name）, as the suspected caption below does.
  r.new_name = name.empty() ? nw : name;
  r.text = std::move(text);
  return r;
}

// template_exact keeps its default here, which selects the wording for the generic style instead
// of that for a school template.
style_info generic() {
  style_info s;
  s.tmpl_name = "通用标题样式";
  return s;
}

// Empty lines are kept, and a trailing line feed yields one more empty string: "a\n" gives {"a",
// ""}. That is how comparing whole lists also detects a line feed at the end.
std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    auto nl = s.find('\n', start);
    out.push_back(s.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

TEST(ChangeList, EmptyGenericRunHasTheFixedLinesAndNoTrailingLineFeed) {
  const std::string md = _render({}, {}, 0, generic(), "/out/dir/论文_已修正.docx");
  // Fifteen lines: the folder is cut from the output path, the hints on possible causes stand in
  // for the changes, and the table head is printed even though no row follows it.
  const std::vector<std::string> want = {
      "# 标题样式套用报告",
      "",
      "模式：【通用标题样式】（通用标题样式）",
      "已写出新文档：论文_已修正.docx",
      "",
      "## 逐条修改清单（共 0 条记录、0 处：标题 0 / 正文 0 / 页边距 0）",
      "> 另有 0 处标题经核对已符合通用标题样式，无需改动。",
      "⚠ 未检测到需要修正的段落（修改清单为空）。",
      "  可能原因：① 论文已符合学校模板格式，确实无需改动；",
      "  ② 未能识别论文的章标题/正文区（标题无编号或写法特殊，已尝试兜底处理）；",
      "  ③ 学校模板画像为空（未提取到明确的格式要求）。",
      "  若确认论文需要修正，请把本报告连同论文文件发给客服定位。",
      "",
      "| # | 类型 | 修改前 | 修改后 | 内容摘要 | 置信度 |",
      "|---|------|--------|--------|----------|--------|"};
  EXPECT_EQ(lines_of(md), want);
}

TEST(ChangeList, TemplateModeOutlineLinesAndStyleIds) {
  style_info s;
  s.template_exact = true;
  s.tmpl_name = "学校.docx";
  s.used_styles = {"a1", "b2"};
  s.has_outline = true;
  // Backslashes count as separators too, so a Windows path is also cut to its file name.
  auto l = lines_of(_render({}, {}, 0, s, "C:\\x\\out.docx"));
  EXPECT_EQ(l[2], "模式：【按学校模板真实样式】（学校.docx）");
  EXPECT_EQ(l[3], "已写出新文档：out.docx（Word 现可一键插入目录）");
  EXPECT_EQ(l[4], "套用的模板样式：`a1`, `b2`");

  s.has_outline = false;
  s.used_styles.clear();
  l = lines_of(_render({}, {}, 0, s, "out.docx"));
  EXPECT_EQ(l[3], "已写出新文档：out.docx");
  // The warning takes the place at index 4 where the style ids stood before, since the list of
  // used styles is now empty.
  EXPECT_TRUE(l[4].starts_with("⚠ 提示：所套用的学校标题样式未含 Word 大纲级别，"));
  EXPECT_EQ(l[5], "");  // no style-id line for an empty list
}

TEST(ChangeList, CountsRowsConfidenceAndSections) {
  // One record that stands for three corrected marks, which separates counting records from
  // counting places.
  change_record punct = rec("punctuation", 0.9, 0, "半角标点", "半角逗号→全角逗号 ×3");
  punct.count = 3;
  punct.para_index = 12;
  change_record other_with_index = rec("body", 1.0);
  other_with_index.para_index = 4;
  // The confidences lie on both sides of the limit: 0.85 is reported as low, 0.9 as high. The last
  // heading has level 4, beyond the levels with a label of their own, and an empty old value that
  // must give an empty cell.
  const std::vector<change_record> applied = {
      rec("heading", 0.85, 1, "（无/自定义样式）", "Heading1", "标题1", "一、绪论"), punct, rec("table_note", 0.9),
      rec("figure_caption", 0.9), other_with_index, rec("heading", 0.95, 4, "", "Heading3")};
  const std::vector<change_record> low = {rec("suspected_caption", 0.6, 0, "原格式保留", "未修改（疑似题注/来源说明）",
                                              "疑似题注/来源说明，已保留原格式")};
  style_info s = generic();
  s.comment_count = 7;
  s.already_ok = 2;
  const auto l = lines_of(_render(applied, low, 3, s, "o.docx", {{"中", "封面缺少学号"}, {"低", "附录格式"}}));
  // The total takes each record once: six applied and one low make 7, although the punctuation
  // figure shows its count of 3. The suspected caption is in the total but in none of the groups,
  // even though its row is labelled 正文.
  EXPECT_EQ(l[5], "## 逐条修改清单（共 7 条记录、7 处：标题 2 / 正文 1 / 题注 2 / 标点修正 3 / 页边距 0）");
  EXPECT_EQ(l[6], "> 另有 2 处标题经核对已符合通用标题样式，无需改动。");
  EXPECT_EQ(l[7], "> 已在文档中添加 7 条 Word 批注，说明每处修改（可在 Word 中「删除所有批注」清理）。");
  // A style is named as Word's style list shows it, by its name alone.
  EXPECT_EQ(l[11], "| 1 | 一级 | （无/自定义样式） | 标题1 | 一、绪论 | 低（建议复核） |");
  EXPECT_EQ(l[12], "| 2 | 标点修正 | 半角标点 | 半角逗号→全角逗号 ×3 | [第12段] 段落 | 高 |");
  EXPECT_EQ(l[13], "| 3 | 表/图注 | 旧 | 新 | 段落 | 高 |");
  EXPECT_EQ(l[14], "| 4 | 题注 | 旧 | 新 | 段落 | 高 |");
  EXPECT_EQ(l[15], "| 5 | 正文 | 旧 | 新 | 段落 | 高 |");  // para_index only prefixes punctuation
  // The style id Heading3 is shown as 标题 3, the name a reader finds in Word.
  EXPECT_EQ(l[16], "| 6 | 标题 |  | 标题 3 | 段落 | 高 |");
  // Low-confidence records follow the applied ones and continue their numbering.
  EXPECT_EQ(l[17], "| 7 | 正文 | 原格式保留 | 未修改（疑似题注/来源说明）（疑似题注/来源说明，已保留原格式） | 段落 | 低（建议复核） |");
  EXPECT_EQ(l[19], "## 已跳过 3 处目录域/书签残留（脏数据，未套样式）");
  EXPECT_EQ(l[21], "## 待手动处理（本工具暂不自动修正，共 2 项）");
  EXPECT_EQ(l.back(), "- **[低]** 附录格式");
  // Pins the length, so that an extra line between the checked ones is noticed as well.
  EXPECT_EQ(l.size(), 27u);
}

TEST(ChangeList, TypeLabels) {
  // The level matters for headings: 2 gives 二级 and 3 gives 三级. Kinds without a label fall back on
  // it too: an empty kind at level 7 is 标题, while keywords_note at level 0 is 正文.
  const struct {
    const char* kind;
    int level;
    const char* want;
  } CASES[] = {{"margin", 0, "页边距"},           {"image", 0, "图片"},
               {"reference", 0, "参考文献条目"},   {"reference_heading", 0, "参考文献标题"},
               {"numbering", 0, "自动编号转正文"}, {"footnote", 0, "脚注"},
               {"structural_title", 0, "结构页标题"}, {"structural", 0, "结构页正文"},
               {"table", 0, "表格三线化"},         {"heading", 2, "二级"},
               {"heading", 3, "三级"},             {"keywords_note", 0, "正文"},
               {"", 7, "标题"}};
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(_type_label(rec(c.kind, 1.0, c.level)), c.want);
  }
}

TEST(ChangeReport, SummaryLinesTotalsAndRows) {
  change_record punct = rec("punctuation", 0.9);
  punct.count = 3;
  punct.para_index = 12;
  const std::vector<change_record> applied = {rec("heading", 0.95, 1), punct, rec("image", 0.9), rec("numbering", 0.95),
                                              rec("margin", 1.0, 0, "2.54cm", "2.50cm", "", "上边距")};
  style_info s = generic();
  const auto c = change_report(applied, {}, 0, s, {{"中", "封面缺少学号"}, {"低", "附录"}});
  EXPECT_EQ(c.title, "论文格式修改明细（标题与正文）");
  ASSERT_EQ(c.summary.size(), 5u);
  EXPECT_EQ(c.summary[0], "修改模式：通用标题样式（通用标题样式）");
  // Unlike the Markdown list, this total adds up places: 1 heading, 1 image, 1 numbering, 3
  // punctuation and 1 margin make 7 from 5 records. Headings, body and margins are named even at
  // zero, whereas captions, which have no record here, are left out. The closing phrases on
  // images, numbering and punctuation match the kinds present.
  EXPECT_EQ(c.summary[1],
            "共修改 7 处（5 条记录：标题 1 处 / 正文 0 处 / 图片 1 处 / 自动编号转正文 1 处 / 标点修正 3 处 / 页边距 1 处）："
            "按「通用标题样式」的要求统一字体、字号、首行缩进、行距与页边距"
            "，并归一化图片布局（浮动→内嵌/超宽缩放/居中/去固定行距），并将正文自动编号转为普通文本"
            "，并自动修正中文半角标点（半角逗号/分号/冒号/问号/感叹号/括号→全角）");
  EXPECT_EQ(c.summary[2], "另有 0 处标题经核对已符合通用标题样式，无需改动。");
  EXPECT_EQ(c.summary[3], "已跳过目录域/书签残留 0 处（脏数据，未改动，不影响正文）");
  EXPECT_EQ(c.summary[4],
            "另有 2 项本工具暂不自动修正（结构页等），已列于表格末尾「待手动处理」行，需对照学校模板手动调整。");
  ASSERT_EQ(c.columns.size(), 6u);
  EXPECT_EQ(c.columns[4], (std::pair<std::string, int>{"内容摘要", 2260}));
  // Five applied records plus the two items left for manual work.
  ASSERT_EQ(c.rows.size(), 7u);
  EXPECT_EQ(c.rows[1], (std::vector<std::string>{"2", "标点修正", "旧", "新", "[第12段] 段落", "高"}));
  // Manual items continue the numbering and put their severity in the confidence column.
  EXPECT_EQ(c.rows[5], (std::vector<std::string>{"6", "待手动处理", "—", "需对照模板手动处理", "封面缺少学号", "中"}));
}

TEST(ChangeReport, TemplateModeStyleAndOutlineLines) {
  style_info s;
  s.template_exact = true;
  s.tmpl_name = "A.docx";
  s.used_styles = {"X1"};
  s.comment_count = 2;
  auto c = change_report({}, {}, 0, s);
  // Two more than in the generic run above: the styles, comment count and outline lines are added,
  // and the line on manual items drops out.
  ASSERT_EQ(c.summary.size(), 7u);
  EXPECT_EQ(c.summary[1], "套用样式：「X1」");
  // With no records the sentence ends after the counts and makes no claim about what was unified.
  EXPECT_EQ(c.summary[2], "共修改 0 处（0 条记录：标题 0 处 / 正文 0 处 / 页边距 0 处）");
  EXPECT_EQ(c.summary[5], "已在文档中添加 2 条 Word 批注，说明每处修改；可在 Word 中「审阅→删除→删除所有批注」一键清理。");
  EXPECT_TRUE(c.summary[6].starts_with("⚠ 提示："));
  s.has_outline = true;
  c = change_report({}, {}, 0, s);
  EXPECT_EQ(c.summary.back(), "✅ 所套样式含 Word 大纲级别，Word 可据此一键生成目录。");
  EXPECT_TRUE(c.rows.empty());
}

// A listing pasted into one paragraph keeps its hand line breaks and may hold bars: its row
// stays one row of the table, its bars text.
TEST(ChangeList, AnExcerptWithLineBreaksAndBarsStaysOneRow) {
  const std::string md =
      _render({rec("body", 0.9, 0, "旧", "新", "", "F1. 查询：输入编号\nF2. 最短路径 | 高")}, {}, 0, generic(), "o.docx");
  const auto l = lines_of(md);
  // Found by its row number and not by a fixed index, so the lines above the table may change.
  const auto row = std::find_if(l.begin(), l.end(), [](const std::string& x) { return x.starts_with("| 1 |"); });
  ASSERT_NE(row, l.end()) << md;
  // The line break became a space and the bar was escaped with a backslash, which keeps Markdown
  // from opening another cell.
  EXPECT_EQ(*row, "| 1 | 正文 | 旧 | 新 | F1. 查询：输入编号 F2. 最短路径 \\| 高 | 高 |");
  EXPECT_EQ(std::find_if(l.begin(), l.end(), [](const std::string& x) { return x.starts_with("F2."); }), l.end());
}

// The desktop reads the number of changes back from the list the fixer prints.
TEST(ChangeList, ItsChangeCountReadsBack) {
  change_record punct = rec("punctuation", 0.9);
  punct.count = 3;
  // Renders and reads back in one go, so a change to the wording of the count line that the reader
  // cannot follow fails here.
  const std::string md = _render({rec("heading", 0.95, 1), punct}, {}, 0, generic(), "o.docx");
  EXPECT_EQ(read_change_count(md), 2) << "the list counts each record once";
  EXPECT_EQ(read_change_count(_render({}, {}, 0, generic(), "o.docx")), 0);
  // Text without a count line gives no value instead of 0, which would mean that nothing needed
  // changing.
  EXPECT_EQ(read_change_count("# 修改清单"), std::nullopt);
}

}  // namespace
}  // namespace headings_fix
