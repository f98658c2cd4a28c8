// Structural-page advice: cover, abstract and keywords, declaration, heading paragraphs,
// acknowledgements and appendix.
#include <gtest/gtest.h>

#include <algorithm>

#include "checker_fixture.h"
#include "core/common/unicode.h"
#include "core/format_checker/report.h"

using namespace format_checker;
using checkerfix::texts;
using Issues = std::vector<check_issue>;

static const check_issue NO_COVER{
    "info", "未在前30段检测到典型封面关键词（毕业论文/分类号/密级/UDC/学校代码等），若文档确实含封面请忽略此提示。"};
static const check_issue NO_ABSTRACT{"info", "未在前30段检测到「摘要/Abstract」标题。"};
static const check_issue NO_KEYWORDS{"低", "摘要区域未检测到「关键词/Key Words」标记，中文摘要通常需附3–5个关键词。"};
static const check_issue NO_DECLARATION{
    "低", "未检测到「原创性声明/学位论文版权使用授权书」，多数学校要求论文包含学术诚信声明页。"};
static const check_issue DECLARATION{"info", "检测到声明页（原创性声明/版权授权书）。"};
static const check_issue NO_HEADINGS{"低",
                                     "未检测到使用 Word 标题样式（标题 1/2/3）的段落，Word 可能无法自动生成目录。建议用一键修正"
                                     "套用标题样式。"};
static const check_issue ACK{"info", "检测到「致谢」页（修正工具可按学校模板套用其格式）。"};
static const check_issue NO_ACK{"低", "未检测到「致谢」页（部分学校要求论文含致谢，请按学校要求确认）。"};
static const check_issue APPENDIX{"info", "检测到「附录」页（修正工具可按学校模板套用其格式）。"};
static const check_issue NO_APPENDIX{"低", "未检测到「附录」页（若论文含附录，修正工具可按学校模板套用格式）。"};

static check_issue short_abstract(int n) {
  return {"低", "摘要正文较短（约 " + std::to_string(n) + " 字，<100字），多数学校要求中文摘要 300–500 字以上。"};
}
static check_issue abstract_ok(int n) { return {"info", "摘要区域检测到关键词，摘要正文约 " + std::to_string(n) + " 字。"}; }

// `n` Chinese characters.
static std::string han(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "研";
  return s;
}

static Issues run(const std::vector<std::string>& ts, long long builtin = 0, long long custom = 0) {
  stats st;
  st.heading_builtin = builtin;
  st.heading_custom = custom;
  return check_structural_pages(texts(ts), st);
}

// The abstract's findings: everything between the cover finding and the last four.
static Issues abstract_part(const Issues& all) { return Issues(all.begin() + 1, all.end() - 4); }

TEST(StructuralPages, EmptyDocumentGivesSixFindingsInOrder) {
  EXPECT_EQ(run({}), (Issues{NO_COVER, NO_ABSTRACT, NO_DECLARATION, NO_HEADINGS, NO_ACK, NO_APPENDIX}));
}

TEST(StructuralPages, WorkedExampleOfCoverAndAbstract) {
  const Issues got = run({"分类号：TP391", "密级：公开", "硕士学位论文", "基于规则的论文格式检查方法研究", "研究生姓名：",
                          "指导教师：", "二〇二四年六月", "摘 要", han(80), "关键词：格式；检查", "ABSTRACT",
                          std::string(60, 'x'), "Keywords: format; check", "目 录"});
  ASSERT_EQ(got.size(), 6u);
  // 研究生姓名： and 指导教师： are labels left blank: they name no author and no supervisor.
  EXPECT_EQ(got[0], (check_issue{"低", "封面区域可能缺少：学校/单位名、论文题目、作者姓名、导师姓名、专业/学科"
                                       "（结构页各校差异大，建议对照学校模板确认）。"}));
  // The Chinese abstract's characters: the English abstract after ABSTRACT and the
  // contents' title are no part of it, so its 80 characters make it short.
  EXPECT_EQ(got[1], short_abstract(80));
}

// A person's or the programme's field counts where its value is filled in: after the label
// on its line, or on the next line of a form (its next cell), which is no label and no date.
TEST(StructuralPages, CoverFieldsLeftBlankAreMissing) {
  const std::string complete = "封面要素（学校/题目/作者/导师/专业/日期）基本齐全。";
  const struct { const char* name; std::vector<std::string> paras; std::string want; } CASES[] = {
      {"values after the labels", {"学位论文", "某某大学", "题目：甲", "姓 名：张三", "导 师：李四", "专 业：计算机", "2024年6月"},
       complete},
      {"values in the next cells", {"学位论文", "某某大学", "题目：甲", "学生姓名", "张三", "指导教师", "李四", "专业",
                                    "数据科学与大数据技术", "2024年6月"},
       complete},
      {"a template's blank labels", {"硕士学位论文", "某某大学", "题目：甲", "学    号：", "姓    名：______", "专    业：",
                                     "导    师：", "学    院：", "2016年 11月 30 日"},
       "封面区域可能缺少：作者姓名、导师姓名、专业/学科（结构页各校差异大，建议对照学校模板确认）。"},
      // Another label after the value (the supervisor's title) leaves the field filled in;
      // left blank, both labels name no one.
      {"a value before another label", {"学位论文", "某某大学", "题目：甲", "学生姓名：  张三", "专业：计算机",
                                        "导师姓名：      刘钊远  职称：", "起止时间：2019年11月至2020年6月"},
       complete},
      {"two labels left blank", {"学位论文", "某某大学", "题目：甲", "学生姓名：  张三", "专业：计算机",
                                 "导师姓名：        职称：", "起止时间：2019年11月至2020年6月"},
       "封面区域可能缺少：导师姓名（结构页各校差异大，建议对照学校模板确认）。"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const check_issue got = run(c.paras)[0];
    EXPECT_EQ(got.msg, c.want);
  }
}

TEST(StructuralPages, Cover) {
  const struct { const char* name; std::vector<std::string> paras; check_issue want; } CASES[] = {
      {"all fields", {"某某大学", "学位论文", "论文题目：甲", "作者：乙", "导师：丙", "专业：丁", "2024年6月"},
       {"info", "封面要素（学校/题目/作者/导师/专业/日期）基本齐全。"}},
      {"fields found outside the marked text: 作者 in an abstract sentence", 
       {"UDC", "学院", "题名", "本文作者认为", "指导老师", "学科", "日期"},
       {"info", "封面要素（学校/题目/作者/导师/专业/日期）基本齐全。"}},
      {"only the mark", {"密级"}, {"低", "封面区域可能缺少：学校/单位名、论文题目、作者姓名、导师姓名、专业/学科、日期（结构页各校差异大，建议对照学校模板确认）。"}},
      {"mark after the window", std::vector<std::string>(30, ""), NO_COVER},
      {"lower-case udc is no mark", {"udc 大学"}, NO_COVER},
      // A course paper's cover names no degree: its filled-in labels make it a cover.
      {"a course paper's form", {"论文题目：最小二乘法的应用", "学生姓名：陈某", "学生学号：2021", "学生班级：计智2101",
                                 "任课教师：池某", "提交日期：2023年6月7日", "计算机科学与技术学院"},
       {"info", "封面要素（学校/题目/作者/导师/专业/日期）基本齐全。"}},
      {"two labels make no cover", {"姓名：陈某", "学号：2021"}, NO_COVER},
      {"a course report is a cover", {"课程设计报告", "姓名：陈某"},
       {"低", "封面区域可能缺少：学校/单位名、论文题目、导师姓名、专业/学科、日期（结构页各校差异大，建议对照学校模板确认）。"}},
      // An English cover names its fields in English, its title and author without labels.
      {"an English cover", {"本科毕业论文", "The Influence Of Globalization On Local Culture", "By LIANG Wei",
                            "School of Foreign Languages", "Major: English", "Supervisor: Prof. WANG", "June 2024"},
       {"info", "封面要素（学校/题目/作者/导师/专业/日期）基本齐全。"}},
      {"the student named as 学生", {"本科毕业设计（论文）", "题目：某某", "学院：信息学院", "专业：计算机", "学生：袁某",
                                      "指导教师：杨某", "2016年6月"},
       {"info", "封面要素（学校/题目/作者/导师/专业/日期）基本齐全。"}},
      {"an English cover's labels", {"THESIS", "Subject : Synthetic Morphogenesis", "Student Name : Chen",
                                    "School : Life Science", "Major : Biology", "Advisor : Zhong", "Date: 2019 / 5"},
       {"info", "封面要素（学校/题目/作者/导师/专业/日期）基本齐全。"}},
      {"a department stands for the major", {"学位论文", "题目：某某", "院系：计算机学院", "姓名：王某", "导师：张某",
                                              "日期：二〇一七年五月"},
       {"info", "封面要素（学校/题目/作者/导师/专业/日期）基本齐全。"}},
      // A group's course paper names its authors as its members.
      {"a group's members are its authors", {"本科生课程论文", "题目：某某", "任课教师：周某", "学院：公共管理学院",
                                             "专业：信息管理", "小组成员：雷某、郭某", "2019年6月"},
       {"info", "封面要素（学校/题目/作者/导师/专业/日期）基本齐全。"}},
      {"a grade is no date", {"本科生课程论文", "题目：某某", "任课教师：周某", "学院：公共管理学院", "专业：信息管理",
                              "小组成员：雷某、郭某", "年    级：2016级"},
       {"低", "封面区域可能缺少：日期（结构页各校差异大，建议对照学校模板确认）。"}},
      {"members left blank name no author", {"本科生课程论文", "题目：某某", "任课教师：周某", "学院：公共管理学院",
                                             "专业：信息管理", "组员：", "2019年6月"},
       {"低", "封面区域可能缺少：作者姓名（结构页各校差异大，建议对照学校模板确认）。"}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.paras)[0], c.want);
  }
  // The 31st paragraph lies outside the window.
  std::vector<std::string> late(30, "");
  late.push_back("毕业论文");
  EXPECT_EQ(run(late)[0], NO_COVER);
  // A cover laid out in a table: each cell paragraph is a record and counts.
  checkerfix::Thesis t(checkerfix::table("", "学位论文") + checkerfix::para("二〇二四年"));
  EXPECT_EQ(check_structural_pages(t.paras, t.st)[0].severity, "低");
  // The school's name set as a picture at the top of the cover is its name; a picture
  // further down (a photograph on a later line) is not.
  const std::string picture = "<w:p><w:r><w:drawing/></w:r></w:p>";
  const std::string fields = checkerfix::para("题目：某某") + checkerfix::para("姓名：王某") +
                             checkerfix::para("导师：张某") + checkerfix::para("专业：计算机") +
                             checkerfix::para("二〇二四年六月");
  checkerfix::Thesis emblem(picture + checkerfix::para("本科毕业论文") + fields);
  EXPECT_EQ(check_structural_pages(emblem.paras, emblem.st)[0],
            (check_issue{"info", "封面要素（学校/题目/作者/导师/专业/日期）基本齐全。"}));
  checkerfix::Thesis below(checkerfix::para("本科毕业论文") + checkerfix::para("题目：某某") + picture + fields);
  EXPECT_EQ(check_structural_pages(below.paras, below.st)[0].msg.find("学校/单位名") != std::string::npos, true);
}

TEST(StructuralPages, AbstractTitleBodyAndKeywords) {
  const std::string kw = "关键词：格式；检查";
  std::vector<std::string> title_at_25(25, "");
  title_at_25.insert(title_at_25.end(), {"摘要", kw, han(50), han(50), "", han(100)});  // position 30 is outside
  std::vector<std::string> title_at_29(29, "");
  title_at_29.insert(title_at_29.end(), {"摘要", kw, han(200)});
  std::vector<std::string> title_at_30(30, "");
  title_at_30.insert(title_at_30.end(), {"摘要", kw});
  std::vector<std::string> fourteen_after = {"摘要"};
  for (int i = 0; i < 13; ++i) fourteen_after.push_back(han(7));
  fourteen_after.push_back(kw);      // the 14th text after the title still counts
  fourteen_after.push_back(han(50));  // the 15th does not
  std::vector<std::string> keywords_at_foot = {"摘要", han(100)};
  keywords_at_foot.insert(keywords_at_foot.end(), 20, "");
  std::vector<std::string> keywords_after_contents = keywords_at_foot;
  keywords_at_foot.push_back(kw);
  keywords_after_contents.insert(keywords_after_contents.end(), {"目 录", "第一章 绪论……1", "1.1 研究背景……2", kw});

  const struct { const char* name; std::vector<std::string> paras; Issues want; } CASES[] = {
      {"99 characters is short", {"摘要", han(99), kw}, {short_abstract(99)}},
      {"100 characters is not", {"摘要", han(100), kw}, {abstract_ok(100)}},
      {"white space inside the body never counts", {"摘要", han(50) + " \u3000\t" + han(49), kw}, {short_abstract(99)}},
      {"no keywords and long enough", {"摘要", han(120)}, {NO_KEYWORDS}},
      {"no keywords and short: keywords finding first", {"摘要", han(10)}, {NO_KEYWORDS, short_abstract(10)}},
      {"surrounding white space of the title does not matter", {"\u3000摘要 ", han(100), kw}, {abstract_ok(100)}},
      {"one ASCII space between the characters", {"摘 要", han(100), kw}, {abstract_ok(100)}},
      // Titles are spaced out to fill the line, with blanks or ideographic spaces.
      {"two spaces between the characters", {"摘  要", han(100), kw}, {abstract_ok(100)}},
      {"ideographic spaces between the characters", {"摘\u3000\u3000要", han(100), kw}, {abstract_ok(100)}},
      {"lower-case abstract is no title", {"abstract", han(100), kw}, {NO_ABSTRACT}},
      // The body may follow the title in its own paragraph; the colon after it is no text.
      {"the title's paragraph holds the body", {"摘要：" + han(150), kw}, {abstract_ok(150)}},
      {"a bracketed title", {"[摘要] " + han(120), "关键词：甲；乙"}, {abstract_ok(120)}},
      {"a title in lenticular brackets", {"【摘要】", han(110), kw}, {abstract_ok(110)}},
      {"内容提要 is a title", {"内 容 提 要", han(100), kw}, {abstract_ok(100)}},
      {"an English thesis's Summary is a title", {"Summary", std::string(100, 'a'), "Keywords: a; b"},
       {abstract_ok(100)}},
      {"keywords in the title's paragraph", {"摘要 关键词：甲", han(100)}, {abstract_ok(100)}},
      {"the first title wins", {"Abstract", "摘要", han(100), kw}, {abstract_ok(102)}},
      {"a keywords line does not end the body", {"摘要", han(60), kw, han(40)}, {abstract_ok(100)}},
      // A Chinese abstract ends at the English one's title; the English keywords line after
      // it still counts as the abstracts' keywords.
      {"the English abstract is no part of the Chinese", {"摘要", han(120), kw, "ABSTRACT", std::string(40, 'a')},
       {abstract_ok(120)}},
      {"so an 80-character abstract is short", {"摘要", han(80), kw, "ABSTRACT", std::string(400, 'a')},
       {short_abstract(80)}},
      {"keywords only after the English abstract", {"摘要", han(120), "Abstract", std::string(40, 'a'), "Keywords: a; b"},
       {abstract_ok(120)}},
      // The English label opens its line in any case; a sentence that names key words is none.
      {"KEYWORDS opens the keywords line", {"摘要", han(100), "KEYWORDS: a"}, {abstract_ok(100)}},
      {"Key words opens the keywords line", {"摘要", han(100), "Key words: a"}, {abstract_ok(100)}},
      {"key words in a sentence is no label", {"摘要", han(100), "key words are listed below."}, {NO_KEYWORDS}},
      {"an English abstract's Key words line is no body text", {"Abstract", std::string(100, 'a'), "Key words: a; b"},
       {abstract_ok(100)}},
      {"Keywords inside a longer line is", {"摘要", han(100), "English Keywords: a"}, {abstract_ok(100)}},
      {"关键字 is a label", {"摘要", han(100), "关键字：甲"}, {abstract_ok(100)}},
      {"title at 25 sees positions 26 to 29 only", title_at_25, {abstract_ok(100)}},
      {"title at 29 has an empty look-ahead", title_at_29, {NO_KEYWORDS, short_abstract(0)}},
      {"title at 30 is outside the window", title_at_30, {NO_ABSTRACT}},
      {"look-ahead of 14 texts", fourteen_after, {short_abstract(91)}},
      // The keywords line may stand at the foot of the page, below the blank lines that
      // fill it: it is looked for up to the contents, the body counted in the look-ahead.
      {"keywords at the foot of the page", keywords_at_foot, {abstract_ok(100)}},
      {"keywords after the contents are none", keywords_after_contents, {NO_KEYWORDS}},
      // The abstracts end where the contents begin, within the look-ahead or not.
      {"the contents end the abstract", {"摘要", han(100), kw, "目 录", "第一章 绪论……1", "1.1 研究背景……2"},
       {abstract_ok(100)}},
      {"an English contents title", {"Summary", std::string(100, 'a'), "Keywords: a; b", "table of Contents",
                                     "Chapter 1 : Introduction ------ 1"},
       {abstract_ok(100)}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(abstract_part(run(c.paras)), c.want);
  }
}

// A course paper or report carries no degree thesis's declaration: its absence is a note.
TEST(StructuralPages, ACoursePaperNeedsNoDeclaration) {
  EXPECT_EQ(run({"计算方法及实现期末论文", "论文题目：某某"})[2],
            (check_issue{"info", "未检测到声明页（课程论文、课程报告通常不要求原创性声明）。"}));
  std::vector<std::string> report = {"目录", "一、设计目的"};
  for (int i = 0; i < 30; ++i) report.push_back("");
  report.push_back("本次课程设计旨在巩固所学知识。");  // a report without a cover names itself in its body
  EXPECT_EQ(run(report)[2].severity, "info");
  EXPECT_EQ(run({"学位论文", "题目：某某"})[2], NO_DECLARATION);
}

// Where no chapter carries a number the reading knows, the front matter runs to the first
// heading of the body: an abstract behind a long cover is still found.
TEST(StructuralPages, FrontMatterRunsToTheFirstHeading) {
  std::vector<std::string> ts(35, "封面行");
  ts.insert(ts.end(), {"摘要", han(120), "关键词：甲；乙", "1.1 研究背景", "正文。"});
  EXPECT_EQ(abstract_part(run(ts)), (Issues{abstract_ok(120)}));
}

TEST(StructuralPages, Declaration) {
  EXPECT_EQ(run({"学位论文原创性声明"})[2], DECLARATION);
  EXPECT_EQ(run({"学术诚信声明"})[2], DECLARATION);
  EXPECT_EQ(run({"声明"})[2], NO_DECLARATION);
  for (const char* title : {"诚信声明", "诚信责任书", "独创性声明", "版权声明", "郑重声明", "声明书", "论文撰写人承诺书",
                            "独\u3000创\u3000性\u3000声\u3000明"}) {
    SCOPED_TRACE(title);
    EXPECT_EQ(run({title})[2], DECLARATION);
  }
  std::vector<std::string> late(30, "");
  late.push_back("原创性声明");
  EXPECT_EQ(run(late)[2], NO_DECLARATION);
}

// Only headings in a heading style are what Word builds its contents from: headings made
// by their numbers alone are counted by the heading-style check, not here.
TEST(StructuralPages, HeadingParagraphsCountThoseInHeadingStyles) {
  EXPECT_EQ(run({}, 0, 5)[3], NO_HEADINGS);
  EXPECT_EQ(run({}, 2, 1)[3], (check_issue{"info", "检测到 2 处使用标题样式的段落，Word 可据此生成目录。"}));
  EXPECT_EQ(run({}, 0, 0)[3], NO_HEADINGS);
}

TEST(StructuralPages, AcknowledgementsAndAppendixAnywhere) {
  const struct { const char* text; bool ack; bool appendix; } CASES[] = {
      {"致 谢", true, false},
      {"致谢：", true, false},
      {"ACKNOWLEDGEMENTS", true, false},
      {"Acknowledgments;", true, false},
      {"Acknowledgement", true, false},
      {"Acknowledgement :", true, false},
      {"致谢与声明", false, false},
      {"致谢……45", false, false},
      {"附录A", false, true},
      {"附录 1", false, true},
      {"附录一", false, true},
      {"附录十", false, true},
      {"APPENDIX", false, true},
      {"Appendices:", false, true},
      // An appendix is titled with its number and often its name.
      {"附录十一", false, true},
      {"附录A 调查问卷", false, true},
      {"Appendix A", false, true},
      {"Appendix.  Entire Algorithm Design Source Code", false, true},
      {"附录：见源程序电子代码", false, true},
      {"Appendix A lists the code.", false, false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> ts(40, "正文。");  // far beyond the 30-paragraph window
    ts.push_back(c.text);
    const Issues got = run(ts);
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[4], c.ack ? ACK : NO_ACK);
    EXPECT_EQ(got[5], c.appendix ? APPENDIX : NO_APPENDIX);
  }
}

// A chapter may carry its number before the page's title: 「6. 附录」 and 「第七章 致谢」 in
// heading 1 title those pages; a section 「4.4 附录」 belongs to its chapter.
TEST(StructuralPages, ANumberedChapterTitlesItsPage) {
  using checkerfix::para;
  const auto pages = [](const std::string& last) {
    checkerfix::Thesis t(para("1. 绪论", "", "", "Heading1") + para("正文。") + para("2. 方法", "", "", "Heading1") +
                         para("正文。") + last);
    const Issues got = check_structural_pages(t.paras, t.st);
    return std::make_pair(got[got.size() - 2], got.back());
  };
  EXPECT_EQ(pages(para("6. 附录", "", "", "Heading1") + para("源程序清单。")), std::make_pair(NO_ACK, APPENDIX));
  EXPECT_EQ(pages(para("第七章 致谢", "", "", "Heading1") + para("感谢导师。")), std::make_pair(ACK, NO_APPENDIX));
  EXPECT_EQ(pages(para("2.4 附录", "", "", "Heading2") + para("源程序清单。")), std::make_pair(NO_ACK, NO_APPENDIX));
}

TEST(StructuralPages, NeverAboveLow) {
  const std::vector<std::vector<std::string>> docs = {
      {}, {"摘要"}, {"学位论文", "摘要", han(300), "关键词：甲", "原创性声明", "致谢", "附录"}};
  for (const auto& d : docs) {
    const Issues got = run(d);
    EXPECT_TRUE(got.size() == 6 || got.size() == 7);
    for (const check_issue& f : got) EXPECT_TRUE(f.severity == "info" || f.severity == "低") << f.msg;
  }
}

// A quick test rules most texts out before they are normalised; these titles lie at its
// edges, and each must be judged as the full comparison judges it.
TEST(StructuralPages, TitlesAtTheEdgesOfTheQuickTest) {
  const struct { const char* name; const char* text; bool ack; bool appendix; } CASES[] = {
      {"full-width colons at both ends", "：致谢：", true, false},
      {"colons and semicolons of both widths trimmed", ";：附录；:", false, true},
      {"a colon inside is kept", "附：录", false, false},
      {"white space of every kind inside", "\u3000致\u00A0谢\t", true, false},
      {"spaced capitals", "A P P E N D I X", false, true},
      {"a line break inside", "Appen\ndices", false, true},
      {"upper-case letter after 附录", "附录B", false, true},
      {"Kelvin sign lower-cases to k", "AC\u212ANOWLEDGMENTS", true, false},
      {"Kelvin sign as the letter after 附录", "附录\u212A", false, true},
      {"full-width Appendix", "\uFF21\uFF50\uFF50\uFF45\uFF4E\uFF44\uFF49\uFF58", false, false},
      {"full-width letter after 附录", "附录\uFF21", false, false},
      {"full-width digit after 附录", "附录\uFF11", false, false},
      {"dotted capital I lower-cases with a combining dot", "APPEND\u0130X", false, false},
      {"a zero-width space is no white space", "致\u200B谢", false, false},
      {"a malformed byte", "致谢\xFF", false, false},
      {"empty text", "", false, false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> ts(40, "正文。");
    ts.push_back(c.text);
    const Issues got = run(ts);
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[4], c.ack ? ACK : NO_ACK);
    EXPECT_EQ(got[5], c.appendix ? APPENDIX : NO_APPENDIX);
  }
}

// The quick test may only rule out a character whose lower case holds a character that no
// title holds; checked for every code point against the lower-casing the titles go through.
TEST(StructuralPages, QuickTestRulesOutNoCharacterOfATitle) {
  const std::u32string TITLE_CHARS = uni::decode("致谢附录一二三四五六七八九十：；:;abcdefghijklmnopqrstuvwxyz0123456789");
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string one = uni::cp_to_utf8(cp);
    if (_may_be_page_title(one)) continue;
    const std::u32string lowered = uni::decode(uni::lower(one));
    const bool all_title_chars = !lowered.empty() && std::all_of(lowered.begin(), lowered.end(), [&](char32_t c) {
      return TITLE_CHARS.find(c) != std::u32string::npos;
    });
    ASSERT_FALSE(all_title_chars) << "U+" << std::hex << static_cast<unsigned>(cp);
  }
}
