// The statistics pass over a small thesis.
#include <gtest/gtest.h>

#include "checker_fixture.h"
#include "core/format_checker/format_checker.h"

using namespace format_checker;
using checkerfix::para;
using checkerfix::Thesis;
using V = std::vector<std::pair<std::string, long long>>;

TEST(Stats, RunFormattingCountsOnlyWhatRunsState) {
  Thesis t(para("甲", "", R"(<w:rFonts w:ascii="Arial" w:hAnsi="Arial"/><w:sz w:val="24"/>)") +
           "<w:p><w:r><w:rPr><w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"\"/></w:rPr><w:t>乙</w:t></w:r>"
           "<w:r><w:rPr><w:rFonts w:eastAsia=\"宋体\"/><w:szCs w:val=\"28\"/></w:rPr><w:t>丙</w:t></w:r>"
           "<w:r><w:t>丁</w:t></w:r></w:p>" +
           checkerfix::table("", "表") + para("戊", "", R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="32"/>)"));
  EXPECT_EQ(t.st.font_c.items(), (V{{"宋体", 2}, {"黑体", 1}}));
  EXPECT_EQ(t.st.sz_c.items(), (V{{"24", 1}, {"32", 1}}));
}

// One face is one font whatever name a run gives it: 宋体 and SimSun, 黑体 and SimHei.
TEST(Stats, AFontCountsOnceUnderEachOfItsNames) {
  const auto run = [](const char* font) {
    return para("中文", "", std::string(R"(<w:rFonts w:eastAsia=")") + font + R"("/>)");
  };
  Thesis t(run("SimSun") + run("宋体") + run("SimHei") + run("黑体") + run("楷体"));
  EXPECT_EQ(t.st.font_c.items(), (V{{"SimSun", 2}, {"SimHei", 2}, {"楷体", 1}}));
}

TEST(Stats, ParagraphCounts) {
  const std::string body =
      para("封面") + "<w:p/>" +                                                          // front matter: neither
      para("第一章 绪论", "", "", "Heading1") +                                           // builtin
      para("正文甲", R"(<w:ind w:firstLineChars="200" w:firstLine="420"/>)") +           // "200"
      para("正文乙", R"(<w:ind w:firstLine="480"/>)") +                                  // "480tw"
      para("正文丙", R"(<w:ind w:firstLineChars="0"/>)") +                               // indented by 0
      "<w:p/>" +                                                                          // empty: no body text
      para("1.1 背景", "", "", "a5") +                                                     // custom
      para("1.2 现状") +                                                                   // custom, no style
      para("正文丁") +                                                                     // body, no indent
      para("第二章 方法", "", "", "heading1") +                                           // builtin in any case
      checkerfix::table("", "2.1 表内标题") +                                             // a cell: no heading
      para("参考文献") + para("[1] 张三. 论文. 2020") + para("2.2 条目像标题") +          // back matter: uncounted
      para("致谢", "", "", "Heading1");
  Thesis t(body + checkerfix::sect("1701", "1440", "1800", "1800"));
  EXPECT_EQ(t.st.heading_builtin, 2);
  EXPECT_EQ(t.st.heading_custom, 2);
  EXPECT_EQ(t.st.body_total, 4);
  EXPECT_EQ(t.st.body_no_indent, 1);
  EXPECT_EQ(t.st.para_count, 17);
  EXPECT_EQ(t.st.firstline_c.items(), (V{{"None", 14}, {"200", 1}, {"480tw", 1}, {"0", 1}}));
  EXPECT_EQ(t.st.margins, (Json{{"top", "1701"}, {"bottom", "1440"}, {"left", "1800"}, {"right", "1800"}}));
  ASSERT_EQ(t.st.tables.size(), 1u);
  EXPECT_EQ(t.st.tables[0], Json::object());
}

// Each table, in document order, is judged by the part that holds its first paragraph: a
// form of the front matter and an appendix's table are not. A table nested at the very
// start of another's first cell shares that first paragraph. A grid of sub-figures lays
// them out and holds no data.
TEST(Stats, TablesAreJudgedByThePartThatHoldsThem) {
  const std::string nested =
      "<w:tbl><w:tr><w:tc>" + checkerfix::table("", "内表") + para("外表甲") + "</w:tc><w:tc>" + para("外表乙") +
      "</w:tc></w:tr></w:tbl>";
  const std::string tables_only_cells = "<w:tbl><w:tr><w:tc></w:tc></w:tr></w:tbl>";
  const std::string figures = "<w:tbl><w:tr><w:tc><w:p><w:r><w:drawing/></w:r></w:p></w:tc></w:tr><w:tr><w:tc>" +
                              para("(a) 镉含量空间分布") + "</w:tc></w:tr></w:tbl>";
  Thesis t(para("封面") + checkerfix::table("", "表单") + para("第一章 绪论") + para("正文。") + nested +
           checkerfix::table("", "正文表") + tables_only_cells + figures + para("参考文献") +
           para("[1] 张三. 论文. 2020") + checkerfix::table("", "文献后表"));
  ASSERT_EQ(t.st.tables.size(), 7u);
  // The empty one-cell table is a frame, not a table of data.
  EXPECT_EQ(t.st.table_judged, (std::vector<bool>{false, true, true, true, false, false, false}));
}

// Tables that hold no data a three-line rule or a 表 caption speaks of: a frame of one cell
// around a note, an algorithm set out in a table (captioned 算法N in its first line), a
// listing with its line numbers in a column, and, where the body opens without a numbered
// chapter, a cover laid out in a table before the first heading.
TEST(Stats, FramesAlgorithmsAndListingsAreNoDataTables) {
  const auto rows = [](std::vector<std::pair<std::string, std::string>> cells) {
    std::string t = "<w:tbl>";
    for (const auto& [a, b] : cells)
      t += "<w:tr><w:tc>" + para(a) + "</w:tc><w:tc>" + para(b) + "</w:tc></w:tr>";
    return t + "</w:tbl>";
  };
  const std::string frame = "<w:tbl><w:tr><w:tc>" + para("numpy：数值计算库") + para("pandas：数据处理库") +
                            "</w:tc></w:tr></w:tbl>";
  const std::string algorithm = rows({{"算法1 AHP权重计算", ""}, {"输入：判断矩阵", "输出：权重"}});
  const std::string listing = rows({{"1", "{"}, {"2", "\"email\": \"a@b.c\","}, {"3", "}"}});
  const std::string data = rows({{"参数", "取值"}, {"学习率", "0.01"}});
  Thesis t(rows({{"题 目", "某某研究"}, {"姓 名", "张三"}}) + para("绪论", "", "", "Heading1") + para("正文。") + frame +
           algorithm + listing + data);
  EXPECT_EQ(t.st.table_judged, (std::vector<bool>{false, false, false, false, true}));
}

// A single row of boxes that the caption under it names a figure draws a figure (a data
// frame's fields): no three-line rule or 表 caption speaks of it. A row followed by text, a
// row under a picture's caption, and rows of data captioned 图 by mistake stay tables.
TEST(Stats, ARowOfBoxesCaptionedAsAFigureIsAFigure) {
  const auto row = [](std::vector<std::string> cells, int rows = 1) {
    std::string t = "<w:tbl>";
    for (int r = 0; r < rows; ++r) {
      t += "<w:tr>";
      for (const std::string& c : cells) t += "<w:tc>" + para(c) + "</w:tc>";
      t += "</w:tr>";
    }
    return t + "</w:tbl>";
  };
  const std::string frame = row({"帧头1(0xAA)", "帧长度", "数据域", "校验字"});
  const std::string picture = "<w:p><w:r><w:drawing/></w:r></w:p>";
  Thesis t(para("第一章 绪论", "", "", "Heading1") + para("底层帧结构如下图所示：") + frame + "<w:p/>" +
           para("图3.4 底层数据帧格式", R"(<w:jc w:val="center"/>)") + para("其后的正文。") + frame + para("其后的正文。") +
           frame + picture + para("图3.5 测量装置", R"(<w:jc w:val="center"/>)") +
           row({"选项", "比例"}, 3) + para("图九 目的地排序", R"(<w:jc w:val="center"/>)"));
  EXPECT_EQ(t.st.table_judged, (std::vector<bool>{false, true, true, true}));
}

// A line of marks alone (a Markdown rule 「---」, a row of stars) is no paragraph of prose:
// the indent statistics count the paragraphs that hold a word, a lone number among them.
TEST(Stats, ALineOfMarksIsNoParagraphOfProse) {
  const std::string indent = R"(<w:ind w:firstLineChars="200"/>)";
  Thesis t(para("第一章 绪论", "", "", "Heading1") + para("正文甲。") + para("---") + para("******") +
           para("正文乙。", indent) + para("2"));
  EXPECT_EQ(t.st.body_total, 3);
  EXPECT_EQ(t.st.body_no_indent, 2);
}

// Nor is the note an author leaves where a section's text is still to come ("todo" under
// 本章小结, a rule of slashes ending in TODO): a sentence that names a to-do list is prose.
TEST(Stats, ANoteThatTheTextIsToComeIsNoParagraphOfProse) {
  Thesis t(para("第一章 绪论", "", "", "Heading1") + para("todo") + para("//////////////////////TODO") + para("TBD.") +
           para("Todo应用记录每天的待办事项。") + para("todolist"));
  EXPECT_EQ(t.st.body_total, 2);
  EXPECT_EQ(t.st.body_no_indent, 2);
}

TEST(Stats, WithoutReferenceHeadingEverythingOutsideTablesIsBody) {
  Thesis t(para("甲") + para("乙", R"(<w:ind w:firstLineChars="200"/>)") + checkerfix::table(""));
  EXPECT_EQ(t.st.body_total, 2);
  EXPECT_EQ(t.st.body_no_indent, 1);
  EXPECT_EQ(t.st.media, 0);
  EXPECT_TRUE(t.st.margins.empty());
}

TEST(Stats, MediaCountsFilesUnderTheMediaFolderOnly) {
  testsupport::DocxParts parts = Thesis::parts_of(para("甲"), "");
  parts.extra["word/media/"] = "";
  parts.extra["word/media/image1.png"] = "png";
  parts.extra["word/embeddings/oleObject1.bin"] = "ole";
  parts.extra["word/Media/image2.png"] = "png";
  Thesis t(parts);
  EXPECT_EQ(t.st.media, 1);
}

// What the reader sees: an East Asian font shows on Chinese text only (an English run's
// slot is invisible), a letter or two set apart in size is a sub- or superscript, and the
// sizes of the headings are layers of their own.
TEST(Stats, FontsAndSizesAsTheReaderSeesThem) {
  const std::string body =
      para("第一章 绪论", "", R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="32"/>)", "Heading1") +
      para("1.1 背景", "", R"(<w:sz w:val="28"/>)", "Heading2") +
      "<w:p><w:r><w:rPr><w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"24\"/></w:rPr><w:t>正文Tf-Id</w:t></w:r>"
      "<w:r><w:rPr><w:rFonts w:eastAsia=\"Calibri\"/><w:sz w:val=\"16\"/></w:rPr><w:t>f</w:t></w:r>"
      "<w:r><w:rPr><w:rFonts w:eastAsia=\"Calibri\"/><w:vertAlign w:val=\"superscript\"/><w:sz w:val=\"18\"/></w:rPr>"
      "<w:t>[12]</w:t></w:r>"
      "<w:r><w:rPr><w:rFonts w:eastAsia=\"Calibri\"/><w:sz w:val=\"24\"/></w:rPr><w:t>English words</w:t></w:r></w:p>";
  Thesis t(body);
  EXPECT_EQ(t.st.font_c.items(), (V{{"黑体", 1}, {"宋体", 1}}));
  EXPECT_EQ(t.st.sz_c.items(), (V{{"32", 1}, {"28", 1}, {"24", 2}}));
  EXPECT_EQ(t.st.heading_size_layers, 2);
}

// A heading outside Word's heading styles is named in the finding, and one of the fourth
// level, which no contents of three levels lists, is not counted against the styles.
TEST(Stats, HeadingsOutsideHeadingStylesAreNamed) {
  Thesis t(para("第一章 绪论", "", "", "Heading1") + para("1.1 背景") + para("1.1.1 细节") + para("1.1.1.1 更细"));
  EXPECT_EQ(t.st.heading_builtin, 1);
  EXPECT_EQ(t.st.heading_custom, 2);
  EXPECT_EQ(t.st.heading_custom_examples, (std::vector<std::string>{"1.1 背景", "1.1.1 细节"}));
}
