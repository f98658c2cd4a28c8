// The six checks that judge a thesis from its statistics alone.
#include <gtest/gtest.h>

#include "checker_fixture.h"
#include "core/format_checker/format_checker.h"

using namespace format_checker;
using Issues = std::vector<check_issue>;

TEST(StyleChecks, HeadingStyles) {
  stats st;
  st.heading_builtin = 12;
  EXPECT_EQ(check_heading_styles(st), Issues{});
  st.heading_builtin = 0;
  st.heading_custom = 3;
  EXPECT_EQ(check_heading_styles(st),
            (Issues{{"中", "检测到 3 处文本层级标题，其中 3 处使用「自定义样式」、仅 0 处使用 Word 内置标题样式 → "
                           "文档大概率无法直接自动生成目录，建议用一键修正套用标题样式。"}}));
  // When most headings are in heading styles, a contents can be generated: it misses the
  // few others, which the finding names.
  st.heading_builtin = 56;
  st.heading_custom = 1;
  st.heading_custom_examples = {"第五章 实验"};
  EXPECT_EQ(check_heading_styles(st),
            (Issues{{"中", "检测到 57 处文本层级标题，其中 1 处未使用 Word 内置标题样式（「第五章 实验」），"
                           "自动生成的目录会漏掉这些标题，建议用一键修正套用标题样式。"}}));
  st.heading_builtin = 2;
  st.heading_custom = 2;
  st.heading_custom_examples = {"1.1 背景", "1.2 现状"};
  EXPECT_EQ(check_heading_styles(st)[0].msg.find("其中 2 处未使用"), std::string("检测到 4 处文本层级标题，").size());
}

static std::vector<Json> tables_with_inside_v_at(std::size_t n, std::vector<std::size_t> bad) {
  std::vector<Json> out(n, Json{{"top", "single"}, {"bottom", "single"}, {"insideH", "single"}});
  for (std::size_t i : bad) out[i]["insideV"] = "single";
  return out;
}

TEST(StyleChecks, ThreeLine) {
  const std::string tail = "）；三线表应仅含顶线/底线/栏目线三条横线，无左右边线、无竖线。";
  EXPECT_EQ(check_three_line(tables_with_inside_v_at(5, {1, 4})),
            (Issues{{"中", "共 2 个表格含左右边线或竖线（非标准三线表特征，表 2、5" + tail}}));
  EXPECT_EQ(check_three_line(tables_with_inside_v_at(8, {0, 1, 2, 3, 4, 5, 6, 7})),
            (Issues{{"中", "共 8 个表格含左右边线或竖线（非标准三线表特征，表 1、2、3、4、5、6、7、8" + tail}}));
  EXPECT_EQ(check_three_line(tables_with_inside_v_at(9, {0, 1, 2, 3, 4, 5, 6, 7, 8})),
            (Issues{{"中", "共 9 个表格含左右边线或竖线（非标准三线表特征，表 1、2、3、4、5、6、7、8 等 9 个" + tail}}));
  EXPECT_EQ(check_three_line({Json{{"left", "single"}}, Json::object()}),
            (Issues{{"中", "共 1 个表格含左右边线或竖线（非标准三线表特征，表 1" + tail}}));
  EXPECT_EQ(check_three_line(tables_with_inside_v_at(3, {})), Issues{});
  EXPECT_EQ(check_three_line({Json::object(), Json::object()}), Issues{});
}

static Counter counter_of(const std::vector<std::pair<std::string, int>>& kv) {
  Counter c;
  for (const auto& [k, n] : kv) c.add(k, n);
  return c;
}

TEST(StyleChecks, Fonts) {
  EXPECT_EQ(check_fonts(counter_of({{"宋体", 9}, {"黑体", 2}})), Issues{});
  EXPECT_EQ(check_fonts(counter_of({{"宋体", 9}, {"黑体", 2}, {"楷体", 2}})),
            (Issues{{"中", "中文字体疑似随意混用：检测到 3 种（宋体(9)、黑体(2)、楷体(2)）。中文正文通常应统一（如正文宋体、"
                           "英文 Times New Roman），标题可用黑体。"}}));
  Issues seven = check_fonts(counter_of({{"A", 1}, {"B", 7}, {"C", 1}, {"D", 2}, {"E", 1}, {"F", 1}, {"G", 1}}));
  ASSERT_EQ(seven.size(), 1u);
  EXPECT_NE(seven[0].msg.find("检测到 7 种（B(7)、D(2)、A(1)、C(1)、E(1)、F(1)）"), std::string::npos) << seven[0].msg;
}

TEST(StyleChecks, Sizes) {
  EXPECT_EQ(check_sizes(counter_of({{"24", 5}, {"21", 3}, {"32", 1}})), Issues{});
  const std::string tail = "），正文与标题应明显分层（如正文小四/12pt、一级标题小二/18pt）。";
  EXPECT_EQ(check_sizes(counter_of({{"24", 5}, {"21", 3}, {"20", 2}, {"25", 1}})),
            (Issues{{"低", "字号种类较多（4 种：12pt、10.5pt、10pt、12.5pt" + tail}}));
  // A value that is no whole number is shown as written instead of ending the run.
  EXPECT_EQ(check_sizes(counter_of({{"24", 5}, {"12pt", 3}, {"21", 2}, {"-3", 1}})),
            (Issues{{"低", "字号种类较多（4 种：12pt、12pt、10.5pt、-1.5pt" + tail}}));
  // Each level of headings with a size of its own is a layer: body text and three levels
  // of headings are four sizes by design, a fifth is one too many.
  const Counter four = counter_of({{"24", 9}, {"32", 3}, {"30", 2}, {"28", 1}});
  EXPECT_EQ(check_sizes(four, 3), Issues{});
  EXPECT_EQ(check_sizes(four, 2).size(), 1u);
  EXPECT_EQ(check_sizes(counter_of({{"24", 9}, {"32", 3}, {"30", 2}, {"28", 1}, {"21", 1}}), 3).size(), 1u);
}

TEST(StyleChecks, Indent) {
  const std::string all_msg = " 段）均未设置首行缩进，中文正文通常需首行缩进 2 字符。";
  const struct { long long total, no_indent; Issues want; } CASES[] = {
      {4, 4, {}},
      {5, 5, {{"中", "正文段落（共 5" + all_msg}}},
      {10, 10, {{"中", "正文段落（共 10" + all_msg}}},
      {10, 9, {}},
      {20, 19, {{"中", "绝大多数正文段落（19/20）未设置首行缩进，中文正文通常需首行缩进 2 字符。"}}},
      {20, 18, {}},
      {0, 0, {}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(std::to_string(c.no_indent) + "/" + std::to_string(c.total));
    EXPECT_EQ(check_indent(c.total, c.no_indent), c.want);
  }
}

// Opposite margins may differ by up to a centimetre (a header or footer given more room, a
// binding side), and a gutter is binding room of its own: only a wider gap, or a right side
// wider than the binding side, is noted, as a note to compare with the school's rule.
TEST(StyleChecks, Margins) {
  const auto tb = [](const char* t, const char* b) {
    return "页边距上下相差较大（上 " + std::string(t) + "cm / 下 " + b + "cm），多数学校上下一致；请对照学校要求确认，学校另有规定的以学校为准。";
  };
  const auto lr = [](const char* l, const char* r) {
    return "页边距左右相差较大（左 " + std::string(l) + "cm / 右 " + r + "cm），通常左右一致，或装订侧（左）至多宽 1cm；请对照学校要求确认，学校另有规定的以学校为准。";
  };
  const struct { const char* name; Json margins; Issues want; } CASES[] = {
      {"0.46 apart", {{"top", "1701"}, {"bottom", "1440"}}, {}},
      {"3.0 and 2.5", {{"top", "1701"}, {"bottom", "1418"}}, {}},
      {"3.5 and 4.0 (SJTU)", {{"top", "1985"}, {"bottom", "2268"}}, {}},
      {"one centimetre apart", {{"top", "1701"}, {"bottom", "1134"}}, {}},
      {"3.0 and 1.5", {{"top", "1701"}, {"bottom", "851"}}, {{"info", tb("3.0", "1.5")}}},
      {"2.54 and 4.04", {{"top", "1440"}, {"bottom", "2291"}}, {{"info", tb("2.54", "4.04")}}},
      {"just below half after rounding", {{"top", "641"}, {"bottom", "357"}}, {}},
      {"binding side a centimetre wider", {{"left", "1701"}, {"right", "1134"}}, {}},
      {"binding side 0.8 wider", {{"left", "1701"}, {"right", "1247"}}, {}},
      {"binding side 1.24 wider", {{"left", "1701"}, {"right", "1000"}}, {{"info", lr("3.0", "1.76")}}},
      {"right side wider by half", {{"left", "1134"}, {"right", "1418"}}, {{"info", lr("2.0", "2.5")}}},
      {"right side a little wider", {{"left", "1800"}, {"right", "1826"}}, {}},
      {"a gutter is no finding", {{"left", "1588"}, {"right", "1588"}, {"gutter", "567"}}, {}},
      {"bottom with a unit judges only the sides",
       {{"top", "1701"}, {"bottom", "1418pt"}, {"left", "1701"}, {"right", "1000"}}, {{"info", lr("3.0", "1.76")}}},
      {"empty", Json::object(), {}},
      {"negative keeps its sign", {{"top", "-720"}, {"bottom", "1440"}}, {{"info", tb("-1.27", "2.54")}}},
      {"both pairs, top/bottom first",
       {{"top", "1701"}, {"bottom", "851"}, {"left", "1800"}, {"right", "1000"}},
       {{"info", tb("3.0", "1.5")}, {"info", lr("3.17", "1.76")}}},
      {"empty texts", {{"top", ""}, {"bottom", "1418"}}, {}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(check_margins(c.margins), c.want);
  }
}
