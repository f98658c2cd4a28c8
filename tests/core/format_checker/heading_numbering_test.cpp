// Missing chapters, headings out of their parent, skipped and repeated sub-heading numbers.
#include <gtest/gtest.h>

#include "checker_fixture.h"
#include "core/format_checker/format_checker.h"

using namespace format_checker;
using checkerfix::texts;

using Issues = std::vector<check_issue>;

TEST(HeadingNumbering, Chapters) {
  const struct { const char* name; std::vector<std::string> paras; Issues want; } CASES[] = {
      {"one missing", {"第一章 绪论", "第二章 方法", "第三章 实验", "第五章 结论"},
       {{"高", "缺少第4章标题（检测到章节跨度 1–5 但有缺）"}}},
      {"only chapter two", {"第二章 方法"}, {{"高", "缺少第1章标题（检测到章节跨度 1–2 但有缺）"}}},
      {"two missing, ascending", {"第四章 结论", "第一章 绪论"},
       {{"高", "缺少第2章标题（检测到章节跨度 1–4 但有缺）"}, {"高", "缺少第3章标题（检测到章节跨度 1–4 但有缺）"}}},
      {"three missing", {"第一章 绪论", "第五章 结论"},
       {{"中", "章节编号疑似不连续：1–5 中缺 3 章（2、3、4等），请人工核对目录。"}}},
      {"only chapter nine", {"第九章 结论"},
       {{"中", "章节编号疑似不连续：1–9 中缺 8 章（1、2、3、4、5等），请人工核对目录。"}}},
      {"repeated line counts once", {"第一章 绪论", "第二章 方法", "第一章 绪论", "第二章 方法"}, {}},
      {"mixed numerals", {"第一章 绪论", "第2章 方法"}, {}},
      {"eleven", {"第十一章 展望"},
       {{"中", "章节编号疑似不连续：1–11 中缺 10 章（1、2、3、4、5等），请人工核对目录。"}}},
      {"no chapter lines",
       {"第 1 章 绪论", "第１章 绪论", "第1节 背景", "第一百章 结论", "第二章\t绪论 3"}, {}},
      {"chapter zero only", {"第0章 引言"}, {}},
      {"leading zeros", {"第01章 绪论", "第002章 方法"}, {}},
      {"after white space", {"\u3000第一章 绪论", " 第三章 结论"},
       {{"高", "缺少第2章标题（检测到章节跨度 1–3 但有缺）"}}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(check_headings(texts(c.paras)), c.want);
  }
}

// A hostile thesis: chapter numbers far beyond any integer type are compared as digit
// strings, and the findings read like those of an ordinary gap.
TEST(HeadingNumbering, HugeChapterNumbersFinishWithOrdinaryMessages) {
  EXPECT_EQ(check_headings(texts({"第一章 绪论", "第99999999999章 附录"})),
            (Issues{{"中", "章节编号疑似不连续：1–99999999999 中缺 99999999997 章（2、3、4、5、6等），请人工核对目录。"}}));
  const std::string big(30, '9');
  EXPECT_EQ(check_headings(texts({"第1章 绪论", "第2章 方法", "第" + big + "章 附录"})),
            (Issues{{"中", "章节编号疑似不连续：1–" + big + " 中缺 " + std::string(29, '9') + "6" +
                               " 章（3、4、5、6、7等），请人工核对目录。"}}));
}

TEST(HeadingNumbering, SiblingGaps) {
  const struct { const char* name; std::vector<std::string> paras; Issues want; } CASES[] = {
      {"one gap", {"1.1 背景", "1.2 现状", "1.4 内容"},
       {{"低", "编号疑似跳号：1 下从 1.1 到 1.4，未见 1.3（若该层本就如此请忽略）。"}}},
      {"two gaps at level three", {"2.1.1 模型", "2.1.2 数据", "2.1.5 结果"},
       {{"低", "编号疑似跳号：2.1 下从 2.1.1 到 2.1.5，未见 2.1.3、2.1.4（若该层本就如此请忽略）。"}}},
      {"two siblings are too few", {"1.1 背景", "1.3 内容"}, {}},
      {"three missing are too many", {"1.1 背景", "1.2 现状", "1.6 内容"}, {}},
      {"span above thirty", {"1.1 背景", "1.2 现状", "1.40 内容"}, {}},
      {"span thirty, too many missing", {"1.1 a", "1.2 b", "1.4 c", "1.30 d"}, {}},
      {"missing first sibling not reported", {"1.2 a", "1.3 b", "1.5 c"},
       {{"低", "编号疑似跳号：1 下从 1.2 到 1.5，未见 1.4（若该层本就如此请忽略）。"}}},
      {"repeats count once", {"1.1 a", "1.2 b", "1.1 a", "1.2 b"}, {}},
      {"single numbers never examined", {"1 绪论", "2 方法", "4 结论"}, {}},
      {"separators", {"1.1、研究背景", "1.2．研究现状", "1.4\u3000研究内容"},
       {{"低", "编号疑似跳号：1 下从 1.1 到 1.4，未见 1.3（若该层本就如此请忽略）。"}}},
      // A number may stand close against its title ("2.2浏览器端").
      {"a number close against its title", {"1.1研究背景", "1.2.3研究", "1.3 a", "1.5 b"},
       {{"中", "标题「1.2.3研究」的编号与上级标题 1.1 不符（应以 1.1. 开头），请核对编号。"},
        {"低", "编号疑似跳号：1 下从 1.1 到 1.5，未见 1.2、1.4（若该层本就如此请忽略）。"}}},
      {"level four", {"1.2.3.4.5 a", "1.2.3.1 b", "1.2.3.2 c"},
       {{"低", "编号疑似跳号：1.2.3 下从 1.2.3.1 到 1.2.3.4，未见 1.2.3.3（若该层本就如此请忽略）。"}}},
      {"four digits and long decimals are skipped", {"2019年 数据", "3.14159 圆周率", "3.1 a", "3.3 b"}, {}},
      {"a sentence opening with a decimal counts under its parent", {"3.1 a", "3.5 亿元的投资", "3.2 b", "3.4 c"},
       {{"低", "编号疑似跳号：3 下从 3.1 到 3.5，未见 3.3（若该层本就如此请忽略）。"}}},
      {"parents in order of first appearance", {"2.1.1 a", "2.1.2 b", "2.1.4 c", "1.1 a", "1.2 b", "1.4 c"},
       {{"低", "编号疑似跳号：2.1 下从 2.1.1 到 2.1.4，未见 2.1.3（若该层本就如此请忽略）。"},
        {"低", "编号疑似跳号：1 下从 1.1 到 1.4，未见 1.3（若该层本就如此请忽略）。"}}},
      {"full-width digits", {"１.１ a", "１.２ b", "１.４ c"},
       {{"低", "编号疑似跳号：1 下从 1.1 到 1.4，未见 1.3（若该层本就如此请忽略）。"}}},
      {"toc residue is not counted", {"1.1 a", "1.2 b", "1.3 实验 12", "1.4 c"},
       {{"低", "编号疑似跳号：1 下从 1.1 到 1.4，未见 1.3（若该层本就如此请忽略）。"}}},
      {"Arabic-Indic digits", {"١.١ a", "١.٢ b", "١.٤ c"},
       {{"低", "编号疑似跳号：1 下从 1.1 到 1.4，未见 1.3（若该层本就如此请忽略）。"}}},
      {"stripped first", {"\u30001.1 a", " 1.2 b", "\u00a01.4 c"},
       {{"低", "编号疑似跳号：1 下从 1.1 到 1.4，未见 1.3（若该层本就如此请忽略）。"}}},
      {"no number before the digits", {"（1.1）a", "〇.2 b", "A1.3 c", "1.1 a", "1.2 b"}, {}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(check_headings(texts(c.paras)), c.want);
  }
}

// Chapters numbered 1, 2, … (GB/T 7713) are first-level headings by their style or
// outline level whose texts open with a lone number; they count as a sequence only from 1
// with three numbers or more and at most two missing, and not beside 第N章 lines.
// An outline level as a paragraph states it (0 is the first level).
static std::string outline(int lvl) { return "<w:outlineLvl w:val=\"" + std::to_string(lvl) + "\"/>"; }

// A document of paragraphs, each a text with its paragraph properties.
static docx::XmlDoc doc_of(const std::vector<std::pair<std::string, std::string>>& lines) {
  std::string body;
  for (const auto& [text, ppr] : lines) body += checkerfix::para(text, ppr);
  return docx::XmlDoc::parse(testsupport::document_xml(body));
}

TEST(HeadingNumbering, ChaptersNumberedWithLoneNumbers) {
  const std::string h1 = outline(0), h2 = outline(1);
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> lines;
    Issues want;
  } CASES[] = {
      {"chapter three missing",
       {{"1 绪论", h1}, {"1.1 背景", h2}, {"2 方法", h1}, {"4 实验", h1}, {"5 结论", h1}},
       {{"高", "缺少第3章标题（检测到章节跨度 1–5 但有缺）"}}},
      {"two missing", {{"1 绪论", h1}, {"2 方法", h1}, {"5 结论", h1}},
       {{"高", "缺少第3章标题（检测到章节跨度 1–5 但有缺）"}, {"高", "缺少第4章标题（检测到章节跨度 1–5 但有缺）"}}},
      {"unbroken", {{"1 绪论", h1}, {"2 方法", h1}, {"3 结论", h1}}, {}},
      {"after an introduction numbered 0", {{"0 引言", h1}, {"1 方法", h1}, {"2 实验", h1}, {"4 结论", h1}},
       {{"高", "缺少第3章标题（检测到章节跨度 1–4 但有缺）"}}},
      {"lines without a heading level", {{"1 绪论", ""}, {"2 方法", ""}, {"4 结论", ""}}, {}},
      {"second-level headings", {{"1 绪论", h2}, {"2 方法", h2}, {"4 结论", h2}}, {}},
      {"two numbers are too few", {{"1 绪论", h1}, {"3 结论", h1}}, {}},
      {"not from one", {{"2 方法", h1}, {"3 实验", h1}, {"5 结论", h1}}, {}},
      {"three missing read as stray numbers", {{"1 绪论", h1}, {"2 方法", h1}, {"6 结论", h1}}, {}},
      {"a date line", {{"16 June 2010", h1}}, {}},
      {"beside 第N章 lines", {{"第一章 绪论", h1}, {"第二章 方法", h1}, {"1 a", h1}, {"2 b", h1}, {"4 c", h1}}, {}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const docx::XmlDoc doc = doc_of(c.lines);
    EXPECT_EQ(check_headings(docx::paragraphs(doc.root())), c.want);
  }
}

TEST(HeadingNumbering, ChapterFindingsComeBeforeSiblingFindings) {
  Issues got = check_headings(texts({"第一章 绪论", "1.1 a", "1.2 b", "1.4 c", "第三章 结论"}));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].severity, "高");
  EXPECT_EQ(got[1].severity, "低");
}

// A text box's anchor paragraph: its record's text holds the box's line, a contents
// leftover, which is no sibling of the headings around it.
TEST(HeadingNumbering, LeftoversInATextBoxAreSkippedThroughTheAnchorsText) {
  const std::string box = "<w:p><w:r><w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\"><v:textbox>"
                          "<w:txbxContent>" + checkerfix::para("1.3 实验 12") + "</w:txbxContent></v:textbox></v:shape>"
                          "</w:pict></w:r></w:p>";
  const docx::XmlDoc doc = docx::XmlDoc::parse(
      testsupport::document_xml(checkerfix::para("1.1 a") + checkerfix::para("1.2 b") + box + checkerfix::para("1.4 c")));
  const Paras paras = docx::paragraphs(doc.root());
  ASSERT_EQ(paras.size(), 5u);
  EXPECT_EQ(check_headings(paras),
            (Issues{{"低", "编号疑似跳号：1 下从 1.1 到 1.4，未见 1.3（若该层本就如此请忽略）。"}}));
}

// A note to the student boxed in a text box anchored before a chapter's number (「正文开始
// 标注页眉…」 pointing at 「第一章」) is none of the title: the chapter is there.
TEST(HeadingNumbering, ATextBoxBeforeAChaptersNumberLeavesItsNumber) {
  const auto boxed = [](const std::string& note, const std::string& title) {
    return "<w:p><w:r><w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\"><v:textbox><w:txbxContent>" +
           checkerfix::para(note) + "</w:txbxContent></v:textbox></v:shape></w:pict></w:r><w:r><w:t>" + title +
           "</w:t></w:r></w:p>";
  };
  const docx::XmlDoc doc = docx::XmlDoc::parse(testsupport::document_xml(
      boxed("正文开始标注页眉，宋体五号居中", "第一章  绪论") + checkerfix::para("第二章 方法")));
  EXPECT_EQ(check_headings(docx::paragraphs(doc.root())), Issues{});
}

// A heading's number continues its parent's: 4.2.1 under 4.3, or 2.1 under 第三章, is
// reported with its parent. A chapter counts as a parent where its style or outline level
// makes it one (a sentence 「第六章总结全文。」 in the body does not); a heading whose number
// is not read as its reader sees it, or a numbered line read as a sentence, leaves its
// level unknown; a tab between a number and its title is a blank.
TEST(HeadingNumbering, NumbersContinueTheirParents) {
  const std::string h1 = outline(0), h2 = outline(1), h3 = outline(2);
  const std::string s3 = "<w:pStyle w:val=\"Heading3\"/>";
  const auto off = [](const std::string& heading, const std::string& parent) {
    return check_issue{"中", "标题「" + heading + "」的编号与上级标题 " + parent + " 不符（应以 " + parent +
                                 ". 开头），请核对编号。"};
  };
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> lines;
    Issues want;
  } CASES[] = {
      {"subsections of 4.3 numbered 4.2.x",
       {{"第四章 实验", h1}, {"4.1 数据", h2}, {"4.2 方法", h2}, {"4.3 结果", h2}, {"4.2.1 精度", h3}, {"4.2.2 速度", h3}},
       {off("4.2.1 精度", "4.3"), off("4.2.2 速度", "4.3")}},
      {"a section under the wrong chapter", {{"第三章 方法", h1}, {"2.1 模型", h2}}, {off("2.1 模型", "3")}},
      {"numbered as they should be", {{"第二章 方法", h1}, {"2.1 模型", h2}, {"2.1.1 结构", h3}, {"2.2 训练", h2}}, {}},
      {"a chapter sentence is no parent", {{"第一章 绪论", h1}, {"1.3 结构", h2}, {"第六章总结全文。", ""},
                                           {"1.4 本章小结", h2}}, {}},
      {"a number run into the title leaves its level unknown",
       {{"第四章 实验", h1}, {"4.6 对比", h2}, {"4.72032年预测", h2}, {"4.7.1 对象", h3}}, {}},
      {"a numbered sentence leaves its level unknown",
       {{"第八章 要求", h1}, {"8.1 总则", h2}, {"8.1.4 范围", h3}, {"8.1.9.本项要求如下，包括以下内容：", ""},
        {"8.1.9.3 细则", outline(3)}}, {}},
      {"a dotted number before Latin letters", {{"第二章 理论", h1}, {"2.3EWM熵权法", h2}, {"2.3.1 信息熵", h3}}, {}},
      // Sections set in heading 3 under a chapter in heading 1, the typed one beside them
      // at their level: the parent is the heading above, whatever depth its number has.
      {"sections in heading 3 under a chapter of another number",
       {{"2 基本知识", h1}, {"3.1 概况", s3}, {"3.2 说明", s3}, {"3.4 荷载", ""}, {"4 分析", h1}, {"4.1 设计", s3}},
       {off("3.1 概况", "2"), off("3.2 说明", "2"), off("3.4 荷载", "2")}},
      {"sections in heading 3 under their own chapter", {{"3 方法", h1}, {"3.1 a", s3}, {"3.2 b", ""}}, {}},
      {"a subsection straight under its chapter", {{"第三章 方法", h1}, {"3.1.1 a", h3}, {"2.1.1 b", h3}},
       {off("2.1.1 b", "3")}},
      // 4.1.1 in no style under a 4.1 in heading 3 would stand beside it: its level is
      // unsure and another finding names it, so neither it nor its misnumbered twin under
      // 4.2 is reported here.
      {"headings of an unsure level", {{"第四章 计算", h1}, {"4.1 概念", s3}, {"4.1.1 法规", ""}, {"4.2 分析", s3},
                                        {"4.1.1 地震波", ""}, {"4.3 结论", s3}}, {}},
  };
  // The chapters missing from these short fixtures are reported too; only the parents matter here.
  const auto parents = [](const Issues& all) {
    Issues out;
    for (const check_issue& f : all)
      if (f.msg.find("上级标题") != std::string::npos) out.push_back(f);
    return out;
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const docx::XmlDoc doc = doc_of(c.lines);
    EXPECT_EQ(parents(check_headings(docx::paragraphs(doc.root()))), c.want);
  }
  // 「4.7<tab>2032年预测」 reads "4.7 2032年预测": 4.7 is there, and 4.7.1 under it.
  const docx::XmlDoc tabbed = docx::XmlDoc::parse(testsupport::document_xml(
      checkerfix::para("第一章 绪论", h1) + checkerfix::para("第二章 方法", h1) + checkerfix::para("第三章 实验", h1) +
      checkerfix::para("第四章 应用", h1) + checkerfix::para("4.5 数据", h2) + checkerfix::para("4.6 对比", h2) +
      "<w:p><w:pPr>" + h2 + "</w:pPr><w:r><w:t>4.7</w:t></w:r><w:r><w:tab/><w:t>2032年预测</w:t></w:r></w:p>" +
      checkerfix::para("4.7.1 对象", h3) + checkerfix::para("4.8 结论", h2)));
  EXPECT_EQ(check_headings(docx::paragraphs(tabbed.root())), Issues{});
}

// A number typed on two headings of one parent, set alike, is reported once for the
// parent, its repeated numbers ascending with their counts; only numbers typed on
// headings count, and a line met twice counts once.
TEST(HeadingNumbering, RepeatedNumbers) {
  const std::string h1 = outline(0), h2 = outline(1), h3 = outline(2);
  const std::string s2 = "<w:pStyle w:val=\"Heading2\"/>", s3 = "<w:pStyle w:val=\"Heading3\"/>";
  const auto repeated = [](const std::string& what) { return check_issue{"中", "标题编号重复：" + what + "，请核对编号。"}; };
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> lines;
    Issues want;
  } CASES[] = {
      {"a section typed twice", {{"第二章 问题", h1}, {"2.1 a", h2}, {"2.2 b", h2}, {"2.3 c", h2}, {"2.3 d", h2}, {"2.4 e", h2}},
       {repeated("2 下 2.3 出现 2 次")}},
      {"in a thesis without styles", {{"4.2 特点", ""}, {"4.2.1 紧缩性", ""}, {"4.2.1 参与度高", ""}, {"4.2.3 目的地", ""}},
       {repeated("4.2 下 4.2.1 出现 2 次")}},
      {"several numbers of one parent", {{"1.2 b", h2}, {"1.1 a", h2}, {"1.2 c", h2}, {"1.1 d", h2}, {"1.1 e", h2}},
       {repeated("1 下 1.1 出现 3 次、1.2 出现 2 次")}},
      {"parents in order of first appearance",
       {{"2.3.2 a", h3}, {"2.3.2 b", h3}, {"2.2.2 c", h3}, {"2.2.2 d", h3}},
       {repeated("2.3 下 2.3.2 出现 2 次"), repeated("2.2 下 2.2.2 出现 2 次")}},
      {"a stop after the number", {{"4.3. Training", h2}, {"4.3. Testing", h2}}, {repeated("4 下 4.3 出现 2 次")}},
      {"in one heading style", {{"第二章 方法", h1}, {"2.1 a", s2}, {"2.1 b", s2}}, {repeated("2 下 2.1 出现 2 次")}},
      // The sections a chapter should hold, typed as the example of an outline in body
      // text under the writing rules' own 1.1 in heading 2.
      {"a line set otherwise repeats a heading's number",
       {{"第一章 选题", h1}, {"1.1 论文选题注意事项", s2}, {"1.2 课题来源", s2}, {"1.1课题研究背景", ""}, {"1.2课题研究意义", ""}},
       {}},
      {"one number under two parents is no repeat", {{"1.1 a", h2}, {"2.1 a", h2}, {"1.1.1 a", h3}, {"2.1.1 a", h3}}, {}},
      {"a sentence opening with the number",
       {{"2.5 结论", h2}, {"2.5倍的增长说明，新方法在各个数据集上都优于基线方法，且更稳定。", ""}}, {}},
      // A typed contents without page numbers repeats each heading: the same line twice.
      {"the same heading twice", {{"2.1 a", h2}, {"2.2 b", h2}, {"2.1 a", h2}, {"2.2 b", h2}}, {}},
      {"a number run into a year is not read as a repeat", {{"第五章 应用", h1}, {"5.1 a", h2}, {"5.1.12032年预测", h3}}, {}},
      {"headings of an unsure level", {{"第四章 计算", h1}, {"4.1 概念", s3}, {"4.1.1 法规", ""}, {"4.2 分析", s3},
                                        {"4.1.1 地震波", ""}}, {}},
  };
  const auto repeats = [](const Issues& all) {
    Issues out;
    for (const check_issue& f : all)
      if (f.msg.starts_with("标题编号重复")) out.push_back(f);
    return out;
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const docx::XmlDoc doc = doc_of(c.lines);
    EXPECT_EQ(repeats(check_headings(docx::paragraphs(doc.root()))), c.want);
  }
  // Word's own number is left out: "2.3" that Word shows before 模型 beside a typed "2.3".
  const docx::XmlDoc doc = doc_of({{"第二章 方法", h1}, {"模型", h2}, {"2.3 数据", h2}});
  const Paras paras = docx::paragraphs(doc.root());
  docx::DocZones zones = zones_of(paras);
  ASSERT_EQ(zones.paras[1].heading_level, 2);
  zones.paras[1].word_numbered = true;
  zones.paras[1].word_label = "2.3";
  EXPECT_EQ(repeats(check_headings(paras, zones)), Issues{});
  const docx::XmlDoc typed = doc_of({{"第二章 方法", h1}, {"2.3 模型", h2}, {"2.3 数据", h2}});
  EXPECT_EQ(repeats(check_headings(docx::paragraphs(typed.root()))), Issues{repeated("2 下 2.3 出现 2 次")});
}
