// The checks against a school's format profile.
#include <gtest/gtest.h>

#include "checker_fixture.h"
#include "core/common/unicode.h"
#include "core/doc/xml/xml.h"
#include <deque>
#include "core/format_checker/format_checker.h"

using namespace format_checker;
using Issues = std::vector<check_issue>;

namespace {

// The trees the records' paragraphs live in, for the whole test binary.
std::deque<docx::XmlDoc>& kept_trees() {
  static std::deque<docx::XmlDoc> trees;
  return trees;
}

// A paragraph record with its paragraph: `ppr` (ppr_dict keys; null leaves an attribute
// out) as its own properties, one run of `font` (East Asian, Times New Roman for Latin
// text) and size `sz` holding `text`. The judgement reads the paragraph itself.
docx::ParagraphRecord rec(const std::string& text, const Json& ppr = Json::object(), const std::string& style = "",
                          const std::string& font = "宋体", const std::string& sz = "24") {
  const auto attr = [&](const char* key, const char* name) {
    const Json v = ppr.is_object() ? ppr.value(key, Json()) : Json();
    return v.is_string() ? std::string(" w:") + name + "=\"" + v.get<std::string>() + "\"" : std::string();
  };
  const std::string ind = attr("firstLineChars", "firstLineChars") + attr("firstLine", "firstLine") +
                          attr("hangingChars", "hangingChars") + attr("leftChars", "leftChars") +
                          attr("hanging", "hanging") + attr("left", "left");
  const std::string sp = attr("line", "line") + attr("lineRule", "lineRule") + attr("before", "before") +
                         attr("after", "after") + attr("beforeLines", "beforeLines") + attr("afterLines", "afterLines");
  const std::string jc = attr("jc", "val");
  const std::string outline = attr("outlineLvl", "val");
  std::string xml = "<w:p " + std::string(testsupport::WORD_NS_DECLS) + "><w:pPr>";
  if (!style.empty()) xml += "<w:pStyle w:val=\"" + style + "\"/>";
  if (!sp.empty()) xml += "<w:spacing" + sp + "/>";
  if (!ind.empty()) xml += "<w:ind" + ind + "/>";
  if (!jc.empty()) xml += "<w:jc" + jc + "/>";
  if (!outline.empty()) xml += "<w:outlineLvl" + outline + "/>";
  xml += "</w:pPr><w:r><w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:eastAsia=\"" + font +
         "\"/><w:sz w:val=\"" + sz + "\"/></w:rPr><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
  kept_trees().push_back(docx::XmlDoc::parse(xml));
  docx::ParagraphRecord r = docx::paragraphs(kept_trees().back().root()).front();
  if (!style.empty()) r.style = style;
  return r;
}

// A body paragraph written as the numeric profile below asks.
const Json GOOD_BODY_PPR = {{"firstLineChars", "200"}, {"firstLine", nullptr}, {"line", "400"}, {"before", "0"},
                            {"after", "0"},           {"lineRule", "exact"},  {"jc", "both"}};
// A chapter heading as level 1 of the profile asks, with the outline level that makes it
// a heading Word lists.
const Json GOOD_H1_PPR = {{"line", "240"},    {"before", "480"},  {"after", "360"},
                          {"lineRule", "auto"}, {"jc", "center"}, {"outlineLvl", "0"}};

Json numeric_profile() {
  return Json::parse(R"({
    "source": "模板.docx",
    "headingStyles": {"1": {"level": 1, "styleId": "a5", "name": "论文一级标题"}, "2": {"styleId": "a6"}},
    "levels": {
      "1": {"zh_font": "黑体", "sz": 32, "align": "center", "before_pt": 24, "after_pt": 18, "line_rule": "single"},
      "2": {},
      "body": {"zh_font": "宋体", "sz": 24, "indent_type": "first", "indent_chars": 2, "align": "both",
               "before_pt": 0, "after_pt": 0, "line_rule": "exact", "line_val": 20}
    },
    "spec": {"page": {"top_cm": 2.5, "bottom_cm": 2.5, "left_cm": 3.0, "right_cm": 3},
             "cats": {"h2": {"zh_font": "黑体", "sz": 28}}}
  })");
}

// The document's opening: cover and abstract, then the first chapter heading at index 2.
Paras thesis_with(std::vector<docx::ParagraphRecord> body) {
  Paras ps = {rec("封面 论文题目", {}, "", "宋体", "44"), rec("摘要", {}, "", "黑体", "32"),
              rec("第一章 绪论", GOOD_H1_PPR, "a5", "黑体", "32")};
  for (auto& r : body) ps.push_back(std::move(r));
  return ps;
}

stats with_margins(const Json& m) {
  stats st;
  st.margins = m;
  return st;
}

const Json GOOD_MARGINS = {{"top", "1417"}, {"bottom", "1417"}, {"left", "1701"}, {"right", "1701"}};

}  // namespace

TEST(TemplateChecks, CleanThesisHasNoFindings) {
  Paras ps = thesis_with({rec("本章介绍研究背景与意义，阐明问题来源。", GOOD_BODY_PPR),
                          rec("1.1 研究背景", {}, "a6", "黑体", "28"), rec("正文第二段。", GOOD_BODY_PPR)});
  EXPECT_EQ(template_driven_checks(ps, with_margins(GOOD_MARGINS), numeric_profile()), Issues{});
}

// The margins are the school's (the template's comments, the values typed by hand, else
// the template's own page setup of its chapters) within 0.1 cm, side by side, in the
// sections that hold the chapters: a cover section of its own is none of them.
TEST(TemplateChecks, MarginsWithinATenthOfACentimetre) {
  const struct { const char* name; Json margins; Json profile; Issues want; } CASES[] = {
      {"57 twips pass", {{"top", "1474"}}, {{"spec", {{"page", {{"top_cm", 2.5}}}}}}, {}},
      {"58 twips are reported", {{"top", "1475"}}, {{"spec", {{"page", {{"top_cm", 2.5}}}}}},
       {{"中", "页边距上边应为 2.50cm（批注），当前约 2.60cm，不符。"}}},
      {"desktop text", {{"right", "1440"}}, {{"spec", {{"page", {{"right_cm", "3"}}}}}},
       {{"中", "页边距右边应为 3.00cm（批注），当前约 2.54cm，不符。"}}},
      {"typed by hand", {{"left", "1440"}}, {{"manual", true}, {"spec", {{"page", {{"left_cm", 3.0}}}}}},
       {{"中", "页边距左边应为 3.00cm（手动填写），当前约 2.54cm，不符。"}}},
      {"the template's own page setup", {{"top", "1440"}, {"left", "1800"}, {"right", "1800"}},
       {{"page", {{"top", "1440"}, {"left", "1247"}, {"right", "1800"}}}},
       {{"中", "页边距左边应为 2.20cm（模板页面设置），当前约 3.17cm，不符。"}}},
      {"the comments over the page setup", {{"top", "1701"}},
       {{"page", {{"top", "1701"}}}, {"spec", {{"page", {{"top_cm", 2.5}}}}}},
       {{"中", "页边距上边应为 2.50cm（批注），当前约 3.00cm，不符。"}}},
      {"order top bottom left right", {{"right", "1"}, {"bottom", "1"}}, {{"spec", {{"page", {{"right_cm", 3}, {"bottom_cm", 2}}}}}},
       {{"中", "页边距下边应为 2.00cm（批注），当前约 0.00cm，不符。"},
        {"中", "页边距右边应为 3.00cm（批注），当前约 0.00cm，不符。"}}},
      // A gutter is margin to the reader: the text starts after both, in the template and
      // in the thesis alike.
      {"the template's gutter counts with its left margin", {{"left", "1800"}, {"gutter", "0"}},
       {{"page", {{"left", "1134"}, {"gutter", "284"}}}},
       {{"中", "页边距左边应为 2.50cm（模板页面设置，含装订线0.50cm），当前约 3.17cm，不符。"}}},
      {"the same text edge without a gutter passes", {{"left", "1418"}}, {{"page", {{"left", "1134"}, {"gutter", "284"}}}},
       {}},
      {"the thesis's gutter counts with its left margin", {{"left", "1644"}, {"gutter", "57"}},
       {{"page", {{"left", "1701"}, {"gutter", "0"}}}}, {}},
      {"a gutter shown where the text edge departs", {{"left", "1247"}, {"gutter", "57"}},
       {{"spec", {{"page", {{"left_cm", 3}}}}}},
       {{"中", "页边距左边应为 3.00cm（批注），当前约 2.30cm（含装订线0.10cm），不符。"}}},
      {"requirement that is no number", {{"top", "1"}}, {{"spec", {{"page", {{"top_cm", "abc"}}}}}}, {}},
      {"requirement null", {{"top", "1"}}, {{"spec", {{"page", {{"top_cm", nullptr}}}}}}, {}},
      {"side missing from the document", Json::object(), {{"spec", {{"page", {{"top_cm", 2.5}}}}}}, {}},
      {"document value unreadable", {{"top", "abc"}, {"left", ""}}, {{"spec", {{"page", {{"top_cm", 2.5}, {"left_cm", 3}}}}}}, {}},
      {"header and footer not judged", {{"header", "1"}}, {{"spec", {{"page", {{"header_cm", 1.5}}}}}}, {}},
      {"no requirement at all", {{"top", "1"}}, Json::object(), {}},
      {"spec page null", {{"top", "1"}}, {{"spec", {{"page", nullptr}}}}, {}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(template_driven_checks({}, with_margins(c.margins), c.profile), c.want);
  }
  // The sections of the chapters, each departing value named once: not the cover's own.
  stats st = with_margins({{"left", "1800"}});
  st.chapter_margins = {Json{{"left", "1440"}}, Json{{"left", "1800"}}, Json{{"left", "1440"}}};
  const Json profile = {{"page", {{"left", "1800"}}}};
  EXPECT_EQ(template_driven_checks({}, st, profile),
            (Issues{{"中", "页边距左边应为 3.17cm（模板页面设置），当前约 2.54cm，不符。"}}));
  st.chapter_margins = {Json{{"left", "1800"}}};
  EXPECT_EQ(template_driven_checks({}, st, profile), Issues{});
}

// Only the sections that hold the chapters' text are held to the school's margins: a
// cover, an abstract and a contents page of sample entries (「第一章 绪论…………×」) before
// them, and a form or a declaration at the end in a section of its own, after the
// reference list or with none before it, keep their own margins unreported. A last
// section that goes on with a chapter is one of the chapters'.
TEST(TemplateChecks, MarginsOnlyInTheSectionsOfTheChapters) {
  using checkerfix::para;
  const auto closes = [](const std::string& top, const std::string& side) {
    return "<w:p><w:pPr>" + checkerfix::sect(top, top, side, side) + "</w:pPr></w:p>";
  };
  const std::string PROSE = "本章介绍研究背景与意义，阐明问题的来源和本文的工作。";
  const std::string FRONT = para("毕业设计（论文）") + para("题目：论文题目") + closes("1134", "1701") + para("摘  要") +
                            para("本文研究论文格式的检查方法，提出一种新的做法。") + para("第一章 绪论…………………………×") +
                            para("第二章 方法…………………………×") + closes("1134", "1701");
  const std::string CHAPTERS = para("第一章 绪论") + para(PROSE) + para("第二章 方法") + para(PROSE);
  const std::string REFERENCES = para("参考文献") + para("[1] 张三. 论文格式研究[J]. 学报, 2020, 1(2): 3-4.");
  const std::string FORM =
      para("本科毕业设计（论文）中期进展情况检查表") + checkerfix::table("", "学生姓名") + para("注：可根据长度加页。");
  const std::string GRADES = para("毕业设计（论文）成绩评定表") + checkerfix::table("", "指导教师评语") +
                             para("指导教师签名：          日期：    年  月  日");
  const std::string DECLARATION =
      para("学位论文原创性声明") +
      para("本人郑重声明：所呈交的论文是本人在导师的指导下独立进行研究所取得的成果。除文中已经注明引用的内容外，本论文不含任何其他个人或集体已经发表或撰写过的作品成果。") +
      para("作者签名：          日期：    年  月  日");
  const Json profile = {{"page", {{"top", "1247"}, {"bottom", "1247"}, {"left", "1247"}, {"right", "1247"}}}};
  const Issues OFF_TOP_BOTTOM = {{"中", "页边距上边应为 2.20cm（模板页面设置），当前约 2.54cm，不符。"},
                                 {"中", "页边距下边应为 2.20cm（模板页面设置），当前约 2.54cm，不符。"}};
  // The chapters' section ends after `chapters`; `closing` fills the last section.
  const struct { const char* name; std::string chapters_top, chapters, closing; Issues want; } CASES[] = {
      {"the chapters at the school's margins, a form after the references", "1247", CHAPTERS + REFERENCES, FORM, {}},
      {"the chapters off them", "1440", CHAPTERS + REFERENCES, FORM, OFF_TOP_BOTTOM},
      {"a form with no reference list before it", "1247", CHAPTERS, FORM, {}},
      {"a grade form with no reference list before it", "1247", CHAPTERS, GRADES, {}},
      {"a declaration with no reference list before it", "1247", CHAPTERS, DECLARATION, {}},
      {"a declaration, then the references", "1247", CHAPTERS, DECLARATION + closes("1021", "850") + REFERENCES, {}},
      {"the chapters off them, a declaration at the end", "1440", CHAPTERS, DECLARATION, OFF_TOP_BOTTOM},
      {"the last section goes on with the chapters", "1247", CHAPTERS, para("第三章 结论") + para(PROSE),
       {{"中", "页边距上边应为 2.20cm（模板页面设置），当前约 1.80cm，不符。"},
        {"中", "页边距下边应为 2.20cm（模板页面设置），当前约 1.80cm，不符。"},
        {"中", "页边距左边应为 2.20cm（模板页面设置），当前约 1.50cm，不符。"},
        {"中", "页边距右边应为 2.20cm（模板页面设置），当前约 1.50cm，不符。"}}},
      {"a last section of prose under a form's title and a chapter heading", "1247", CHAPTERS,
       para("实验数据记录表") + para("第三章 结论") + para(PROSE),
       {{"中", "页边距上边应为 2.20cm（模板页面设置），当前约 1.80cm，不符。"},
        {"中", "页边距下边应为 2.20cm（模板页面设置），当前约 1.80cm，不符。"},
        {"中", "页边距左边应为 2.20cm（模板页面设置），当前约 1.50cm，不符。"},
        {"中", "页边距右边应为 2.20cm（模板页面设置），当前约 1.50cm，不符。"}}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    checkerfix::Thesis t(FRONT + c.chapters + closes(c.chapters_top, "1247") + c.closing +
                         checkerfix::sect("1021", "1021", "850", "850"));
    Issues margins;
    for (const check_issue& i : t.template_checks(profile))
      if (i.msg.starts_with("页边距")) margins.push_back(i);
    EXPECT_EQ(margins, c.want);
  }
}

// The Chinese font shows only on Chinese text: an English heading or paragraph, whatever
// East Asian font it names, is not reported for it; its size still is.
TEST(TemplateChecks, ChineseFontOnlyOnChineseText) {
  Paras ps = {rec("封面 论文题目", {}, "", "宋体", "44"), rec("摘要", {}, "", "黑体", "32"),
              rec("CHAPTER 1  Introduction", GOOD_H1_PPR, "a5", "宋体", "32"),
              rec("The focus of this project is to learn.", GOOD_BODY_PPR, "", "Calibri", "21"),
              rec("本段正文（English）。", GOOD_BODY_PPR, "", "Calibri", "24")};
  EXPECT_EQ(template_driven_checks(ps, stats{}, numeric_profile()),
            (Issues{{"低", "正文「The focus of this projec…」字号应为 12pt（模板样式），实为 10.5pt。"},
                    {"低", "正文「本段正文（English）。…」中文字体应为 宋体（模板样式），实为 Calibri。"}}));
}

TEST(TemplateChecks, BodyProperties) {
  // Each property as the paragraph shows it against the requirement, by the judgement the
  // fix repairs: a value the paragraph writes that does not read is a fault the fix
  // rewrites, an indent in twips is an indent, and a fifth of a character either way is
  // the indent asked.
  const std::string ex = "正文「本段正文。…」";
  const struct { const char* name; Json ppr_changes; std::string font, sz; Issues want; } CASES[] = {
      {"font through the style chain", {}, "楷体", "24", {{"低", ex + "中文字体应为 宋体（模板样式），实为 楷体。"}}},
      {"size", {}, "宋体", "21", {{"低", ex + "字号应为 12pt（模板样式），实为 10.5pt。"}}},
      {"size unreadable", {}, "宋体", "12pt", {{"低", ex + "字号应为 12pt（模板样式），实为 未设置。"}}},
      {"indent 220 passes", {{"firstLineChars", "220"}}, "宋体", "24", {}},
      {"indent 221 reported", {{"firstLineChars", "221"}}, "宋体", "24",
       {{"中", ex + "缩进应为 首行缩进2字符（模板样式），实为 首行缩进2.21字符。"}}},
      {"indent 150 reported", {{"firstLineChars", "150"}}, "宋体", "24",
       {{"中", ex + "缩进应为 首行缩进2字符（模板样式），实为 首行缩进1.5字符。"}}},
      {"indent not set", {{"firstLineChars", nullptr}}, "宋体", "24", {{"中", ex + "缩进应为 首行缩进2字符（模板样式），实为 无缩进。"}}},
      {"indent in twips is an indent", {{"firstLineChars", nullptr}, {"firstLine", "480"}}, "宋体", "24", {}},
      {"indent of 0 twips is none", {{"firstLineChars", nullptr}, {"firstLine", "0"}}, "宋体", "24",
       {{"中", ex + "缩进应为 首行缩进2字符（模板样式），实为 无缩进。"}}},
      // WPS writes the indent it shows in twips beside firstLineChars 0, and Word lays it out so.
      {"zero characters beside an indent in twips", {{"firstLineChars", "0"}, {"firstLine", "500"}}, "宋体", "24", {}},
      {"zero characters and zero twips", {{"firstLineChars", "0"}, {"firstLine", "0"}}, "宋体", "24",
       {{"中", ex + "缩进应为 首行缩进2字符（模板样式），实为 无缩进。"}}},
      {"alignment as shown", {{"jc", "start"}}, "宋体", "24", {{"低", ex + "对齐方式应为 两端对齐（模板样式），实为 左对齐。"}}},
      {"before 20 twips pass", {{"before", "20"}}, "宋体", "24", {}},
      {"before 21 twips reported", {{"before", "21"}}, "宋体", "24", {{"低", ex + "间距应为 段前0磅（模板样式），实为 段前1.05磅。"}}},
      {"after", {{"after", "300"}}, "宋体", "24", {{"低", ex + "间距应为 段后0磅（模板样式），实为 段后15磅。"}}},
      {"line without rule counts as auto", {{"lineRule", nullptr}}, "宋体", "24",
       {{"低", ex + "行距应为 固定值20磅（模板样式），实为 1.66667倍行距。"}}},
      {"line differs", {{"line", "360"}}, "宋体", "24", {{"低", ex + "行距应为 固定值20磅（模板样式），实为 固定值18磅。"}}},
      {"all in order", {{"jc", "left"}, {"firstLineChars", "0"}, {"after", "240"}}, "黑体", "28",
       {{"低", ex + "中文字体应为 宋体（模板样式），实为 黑体。"},
        {"低", ex + "字号应为 12pt（模板样式），实为 14pt。"},
        {"中", ex + "缩进应为 首行缩进2字符（模板样式），实为 无缩进。"},
        {"低", ex + "对齐方式应为 两端对齐（模板样式），实为 左对齐。"},
        {"低", ex + "间距应为 段后0磅（模板样式），实为 段后12磅。"}}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    Json ppr = GOOD_BODY_PPR;
    if (c.ppr_changes.is_object()) ppr.update(c.ppr_changes);
    Paras ps = thesis_with({rec("本段正文。", ppr, "", c.font, c.sz)});
    EXPECT_EQ(template_driven_checks(ps, stats{}, numeric_profile()), c.want);
  }
}

TEST(TemplateChecks, HeadingsUseTheLevelLookupAndTheSchoolStyle) {
  Json profile = numeric_profile();
  Paras ps = thesis_with({rec("1.1 研究背景", {}, "Heading2", "宋体", "28"), rec("1.2 研究现状", {}, "27", "黑体", "28"),
                          rec("1.3 研究方法", {}, "27", "宋体", "28"), rec("1.4 研究内容", {}, "", "黑体", "28"),
                          rec("正文。", GOOD_BODY_PPR)});
  Json h1 = GOOD_H1_PPR;
  h1["before"] = "300";
  ps[2] = rec("第一章 绪论", h1, "a5", "黑体", "32");
  EXPECT_EQ(template_driven_checks(ps, stats{}, profile),
            (Issues{{"低", "一级标题「第一章 绪论」间距应为 段前24磅（模板样式），实为 段前15磅。"},
                    // Heading2 is a built-in heading of the level: the school's style under
                    // another id, judged by its formatting.
                    {"低", "二级标题「1.1 研究背景」中文字体应为 黑体（模板样式），实为 宋体。"},
                    // A heading in a style of its own that shows its level's format is right
                    // (1.2); one that does not lacks the school's style too (1.3), and so does
                    // one dressed by hand in the default paragraph style (1.4).
                    {"中", "标题「1.3 研究方法」未使用学校指定样式（应为 `a6`），当前样式 27。"},
                    {"低", "二级标题「1.3 研究方法」中文字体应为 黑体（模板样式），实为 宋体。"},
                    {"中", "标题「1.4 研究内容」未使用学校指定样式（应为 `a6`），当前样式 正文。"}}));
  profile["headingStyles"]["1"].erase("styleId");
  profile["headingStyles"]["2"] = {{"name", "标题 2"}};
  ps[4].style = "Heading2";
  EXPECT_EQ(template_driven_checks(ps, stats{}, profile),
            (Issues{{"低", "一级标题「第一章 绪论」间距应为 段前24磅（模板样式），实为 段前15磅。"},
                    {"低", "二级标题「1.1 研究背景」中文字体应为 黑体（模板样式），实为 宋体。"},
                    // Without the school's style id a heading Word does not list (in a
                    // style of no heading level, or in none) takes the heading style of its
                    // level, as the fix gives it.
                    {"中", "标题「1.3 研究方法」未使用标题样式（应为 标题 2），无法列入导航与目录。"},
                    {"低", "二级标题「1.3 研究方法」中文字体应为 黑体（模板样式），实为 宋体。"},
                    {"中", "标题「1.4 研究内容」未使用标题样式（应为 标题 2），无法列入导航与目录。"}}));
}

TEST(TemplateChecks, WhichParagraphsAreJudged) {
  Json profile = {{"levels", {{"body", {{"zh_font", "宋体"}}}, {"1", {{"zh_font", "黑体"}}},
                              {"2", {{"zh_font", "黑体"}}}, {"3", {{"zh_font", "黑体"}}}}}};
  const auto bad = [](const std::string& t) { return rec(t, {}, "", "楷体"); };
  docx::ParagraphRecord in_table = bad("表格里的文字");
  in_table.in_table = true;
  const std::string long_caption = "表1-1 显示了" + std::string(60, 'x');
  Paras ps = {bad("第一章 绪论 1"),         // TOC leftover (and far from the chapter below)
              bad("封面文字"),              // before the first chapter
              bad("摘要文字"),
              bad("目录文字"),
              bad("第一章 绪论"),           // first_chap: judged as a heading
              bad("1.研究方法如下"),        // a typed lone number the chapters do not go on with: a list item
              bad("2.1 国内研究现状。"),    // a dotted number stays a heading
              bad("（正文内容：小四号宋体，行距1.25倍）"),  // a note to the student left from the template
              bad("[此处键入正文]"),        // the word processor's placeholder
              bad("1.1.1.1 细节"),          // level 4: not judged
              in_table,                     // in a table
              bad("结论与展望"),            // structural title
              bad("表1-1 结果"),            // caption
              bad(long_caption),            // longer than 60: body text
              bad("注：数据来源于调查"),    // note line
              bad("续表 2"),                // continued table
              bad("表名：宋体五号，居中，位于表上"),  // a template's note that states a format
              bad("图与下文空一行"),        // ... or where the text stands
              bad("系统界面的标题采用黑体三号，正文采用宋体。"),  // a sentence naming a font: body text
              bad(""),                      // empty
              bad("第二章 方法"),           // two chapter lines close together: a typed contents
              bad("正文"),
              bad("第三章 实验"),
              bad("参考文献"),              // the reference heading and what follows
              bad("[1] 张三")};
  Issues got = template_driven_checks(ps, stats{}, profile);
  std::vector<std::string> quoted;
  for (const auto& i : got)
    if (i.msg.find("中文字体") != std::string::npos) quoted.push_back(i.msg.substr(0, i.msg.find("中文字体")));
  EXPECT_EQ(quoted, (std::vector<std::string>{"一级标题「第一章 绪论」",
                                              "二级标题「2.1 国内研究现状。」", "正文「" + uni::left(long_caption, 24) + "…」",
                                              "正文「系统界面的标题采用黑体三号，正文采用宋体。…」", "正文「正文…」"}));
}

TEST(TemplateChecks, NothingIsJudgedWithoutAChapterHeading) {
  Json profile = {{"levels", {{"body", {{"zh_font", "宋体"}}}}}, {"spec", {{"page", {{"top_cm", 2.5}}}}}};
  Paras ps = {rec("正文一", {}, "", "楷体"), rec("1.1 背景", {}, "", "楷体")};
  EXPECT_EQ(template_driven_checks(ps, with_margins({{"top", "1701"}}), profile),
            (Issues{{"中", "页边距上边应为 2.50cm（批注），当前约 3.00cm，不符。"}}));
}

// A chapter line that reads as a sentence opens no body: what stands before the first
// real chapter is not judged, as the fix does not touch it.
TEST(TemplateChecks, FirstChapterThatReadsLikeBodyIsNotJudged) {
  Json profile = {{"levels", {{"body", {{"zh_font", "宋体"}}}, {"1", {{"zh_font", "黑体"}}}}}};
  Paras ps = {rec("第一章 本文通过问卷数据得出结论。", {}, "", "楷体"), rec("正文", {}, "", "楷体")};
  EXPECT_EQ(template_driven_checks(ps, stats{}, profile), Issues{});
  ps.push_back(rec("第一章 绪论", {}, "", "楷体"));
  ps.push_back(rec("正文二", {}, "", "楷体"));
  EXPECT_EQ(template_driven_checks(ps, stats{}, profile),
            (Issues{{"中", "标题「第一章 绪论」未使用标题样式（应为 标题 1），无法列入导航与目录。"},
                    {"低", "一级标题「第一章 绪论」中文字体应为 黑体（模板样式），实为 楷体。"},
                    {"低", "正文「正文二…」中文字体应为 宋体（模板样式），实为 楷体。"}}));
}

TEST(TemplateChecks, LineSpacingRules) {
  const std::string ex = "正文「本段正文。…」行距应为 ";
  const struct { const char* name; Json req; Json ppr; Issues want; } CASES[] = {
      {"exact 20 met", {{"line_rule", "exact"}, {"line_val", 20}}, {{"line", "400"}, {"lineRule", "exact"}}, {}},
      {"exact 20.5 asks for 400", {{"line_rule", "exact"}, {"line_val", 20.5}}, {{"line", "400"}, {"lineRule", "exact"}},
       {}},
      {"atLeast", {{"line_rule", "atLeast"}, {"line_val", 12}}, {{"line", "240"}, {"lineRule", "exact"}},
       {{"低", ex + "最小值12磅（模板样式），实为 固定值12磅。"}}},
      // Well above the text's own line, exactly and at least the same height look alike.
      {"exactly 25 for at least 25, at 12 pt", {{"line_rule", "atLeast"}, {"line_val", 25}},
       {{"line", "500"}, {"lineRule", "exact"}}, {}},
      {"at least 25 for exactly 25, at 12 pt", {{"line_rule", "exact"}, {"line_val", 25}},
       {{"line", "500"}, {"lineRule", "atLeast"}}, {}},
      {"exactly 15 for at least 15, at 12 pt", {{"line_rule", "atLeast"}, {"line_val", 15}},
       {{"line", "300"}, {"lineRule", "exact"}}, {{"低", ex + "最小值15磅（模板样式），实为 固定值15磅。"}}},
      {"auto 360 without a rule", {{"line_rule", "auto"}, {"line_val", 360}}, {{"line", "360"}}, {}},
      {"single asks for 240 auto", {{"line_rule", "single"}, {"line_val", 1}}, {{"line", "360"}, {"lineRule", "auto"}},
       {{"低", ex + "单倍行距（模板样式），实为 1.5倍行距。"}}},
      {"single without a value is not judged", {{"line_rule", "single"}}, {{"line", "360"}}, {}},
      {"unknown rule asks nothing", {{"line_rule", "multiple"}, {"line_val", 1.5}},
       {{"line", "360"}, {"lineRule", "auto"}}, {}},
      {"unreadable value leaves it unjudged", {{"line_rule", "exact"}, {"line_val", "x"}}, {{"line", "1"}}, {}},
      {"desktop text value", {{"line_rule", "exact"}, {"line_val", "20"}}, {{"line", "400"}, {"lineRule", "exact"}}, {}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    Json profile = {{"levels", {{"body", c.req}}}};
    Paras ps = thesis_with({rec("本段正文。", c.ppr)});
    EXPECT_EQ(template_driven_checks(ps, stats{}, profile), c.want);
  }
}

// The same requirements as numbers, as texts written back by the desktop's confirmation,
// and as the desktop's manual form writes them: the same findings.
TEST(TemplateChecks, NumericDesktopAndManualProfilesAgree) {
  Json desktop = numeric_profile();
  Json& body = desktop["levels"]["body"];
  for (const char* k : {"sz", "indent_chars", "before_pt", "after_pt", "line_val"}) body[k] = js::text_of(body, k);
  desktop["spec"]["page"] = {{"top_cm", "2.5"}, {"top", "1417"}};
  Json manual = Json::parse(R"({"source": "手动填写格式", "manual": true, "comment_count": 0,
    "headingStyles": {"1": {"styleId": "a5"}},
    "levels": {"body": {"zh_font": "宋体", "sz": 24, "indent_chars": 2, "before_pt": 0, "after_pt": 0,
                        "line_rule": "exact", "line_val": 20, "align": "both"}},
    "spec": {"page": {"top_cm": 2.5}}})");
  Json ppr = GOOD_BODY_PPR;
  ppr["firstLineChars"] = "100";
  ppr["before"] = "261";
  ppr["line"] = "360";
  Paras ps = thesis_with({rec("正文段落。", ppr, "", "宋体", "21")});
  const Issues want = {{"中", "页边距上边应为 2.50cm（批注），当前约 3.00cm，不符。"},
                       {"低", "正文「正文段落。…」字号应为 12pt（模板样式），实为 10.5pt。"},
                       {"中", "正文「正文段落。…」缩进应为 首行缩进2字符（模板样式），实为 首行缩进1字符。"},
                       {"低", "正文「正文段落。…」间距应为 段前0磅（模板样式），实为 段前13.05磅。"},
                       {"低", "正文「正文段落。…」行距应为 固定值20磅（模板样式），实为 固定值18磅。"}};
  const stats st = with_margins({{"top", "1701"}});
  EXPECT_EQ(template_driven_checks(ps, st, numeric_profile()), want);
  EXPECT_EQ(template_driven_checks(ps, st, desktop), want);
  // The same findings, each naming the values typed by hand as its authority.
  Issues typed = want;
  for (check_issue& i : typed)
    for (const std::string from : {"（批注）", "（模板样式）"})
      if (const std::size_t at = i.msg.find(from); at != std::string::npos) i.msg.replace(at, from.size(), "（手动填写）");
  EXPECT_EQ(template_driven_checks(ps, st, manual), typed);
}

// Space before and after against a requirement of 12 pt: one point of tolerance either way,
// and a paragraph that states no spacing shows none.
TEST(TemplateChecks, SpacingEdges) {
  const std::string ex = "正文「本段正文。…」";
  const Issues none_shown = {{"低", ex + "间距应为 段前12磅（模板样式），实为 段前0磅。"},
                             {"低", ex + "间距应为 段后12磅（模板样式），实为 段后0磅。"}};
  const struct { const char* name; Json ppr; Issues want; } CASES[] = {
      {"260 twips pass", {{"before", "260"}, {"after", "220"}}, {}},
      {"261 twips are reported", {{"before", "261"}, {"after", "219"}},
       {{"低", ex + "间距应为 段前12磅（模板样式），实为 段前13.05磅。"}, {"低", ex + "间距应为 段后12磅（模板样式），实为 段后10.95磅。"}}},
      {"no value of its own", {{"before", nullptr}, {"after", nullptr}}, none_shown},
      {"absent", Json::object(), none_shown},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    Json profile = {{"levels", {{"body", {{"before_pt", 12}, {"after_pt", 12}}}}}};
    EXPECT_EQ(template_driven_checks(thesis_with({rec("本段正文。", c.ppr)}), stats{}, profile), c.want);
  }
}

// Spacing in lines holds over the points beside it, in the paragraph as in the profile:
// a paragraph laid out in lines misses points asked only where every height its lines
// may show misses them (a line's height depends on the page's grid: 12 pt, 15.6 pt), and
// one asked lines shows the lines it states (none reads as 0).
TEST(TemplateChecks, SpacingInLines) {
  const std::string ex = "正文「本段正文。…」";
  const Json in_lines = {{"before_lines", 0.5}, {"after_lines", 1}};
  const Json in_points = {{"before_pt", 12}, {"after_pt", 12}};
  const struct { const char* name; Json want; Json ppr; Issues issues; } CASES[] = {
      {"lines agree beside stale points", in_lines,
       {{"beforeLines", "50"}, {"before", "40"}, {"afterLines", "100"}, {"after", "0"}}, {}},
      {"lines within 0.05 pass", in_lines, {{"beforeLines", "55"}, {"afterLines", "95"}}, {}},
      {"lines that differ", in_lines, {{"beforeLines", "100"}, {"afterLines", "50"}},
       {{"低", ex + "间距应为 段前0.5行（模板样式），实为 段前1行。"}, {"低", ex + "间距应为 段后1行（模板样式），实为 段后0.5行。"}}},
      {"lines asked, points given", in_lines, {{"before", "240"}, {"after", "0"}},
       {{"低", ex + "间距应为 段前0.5行（模板样式），实为 段前12磅。"}, {"低", ex + "间距应为 段后1行（模板样式），实为 段后0磅。"}}},
      {"points asked, lines laid out", in_points, {{"beforeLines", "100"}, {"before", "0"}, {"afterLines", "100"}}, {}},
      {"points asked, half a line shows 6 or 7.8 pt", in_points, {{"beforeLines", "50"}, {"before", "0"}, {"afterLines", "100"}},
       {{"低", ex + "间距应为 段前12磅（模板样式），实为 段前0.5行。"}}},
      {"points asked, 0 lines leave the points", in_points, {{"beforeLines", "0"}, {"before", "0"}, {"after", "240"}},
       {{"低", ex + "间距应为 段前12磅（模板样式），实为 段前0磅。"}}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    Json profile = {{"levels", {{"body", c.want}}}};
    EXPECT_EQ(template_driven_checks(thesis_with({rec("本段正文。", c.ppr)}), stats{}, profile), c.issues);
  }
}

// Requirements that are zero, null or empty leave their property open, whatever the
// paragraph holds.
TEST(TemplateChecks, EmptyRequirementsAreNotJudged) {
  const Json ppr = {{"firstLineChars", nullptr}, {"firstLine", nullptr}, {"line", "360"}, {"jc", "left"}};
  const Json requirements[] = {
      {{"indent_chars", 0}, {"sz", 0}, {"line_rule", "exact"}, {"line_val", 0}, {"zh_font", ""}, {"align", ""}},
      {{"indent_chars", nullptr}, {"sz", nullptr}, {"line_rule", nullptr}, {"line_val", nullptr}, {"zh_font", nullptr}},
      {{"zh_font", Json::array()}, {"align", Json::object()}, {"sz", Json::array()}},
  };
  for (const Json& body : requirements) {
    SCOPED_TRACE(body.dump());
    Paras ps = thesis_with({rec("本段正文。", ppr, "", "楷体", "21")});
    EXPECT_EQ(template_driven_checks(ps, stats{}, {{"levels", {{"body", body}}}}), Issues{});
  }
}

// A profile of odd shape or with unreadable numbers leaves properties unjudged (a body
// without a usable requirement is judged by the generic rules); the run ends with the
// findings it could make.
TEST(TemplateChecks, OddProfilesLeavePropertiesUnjudged) {
  // The body meets the generic rules, which judge it where the profile states no usable
  // body requirement; its spacing before is no rule's.
  Paras ps = thesis_with({rec("本段正文。", {{"before", "9999"}, {"firstLineChars", "200"}, {"line", "360"}}, "", "宋体")});
  const Json profiles[] = {
      Json::array(),
      Json("profile"),
      {{"levels", Json::array()}, {"spec", "x"}, {"headingStyles", "a5"}},
      {{"levels", {{"body", "宋体"}}}, {"spec", {{"cats", {{"body", 3}}}, {"page", Json::array()}}}},
      {{"levels", {{"body", {{"before_pt", "abc"}, {"indent_chars", "两"}, {"sz", "小四"}, {"line_rule", "exact"},
                             {"line_val", "x"}}}}}},
      {{"headingStyles", {{"1", "a5"}}}, {"spec", {{"page", {{"top_cm", "abc"}}}}}},
  };
  for (const Json& profile : profiles) {
    SCOPED_TRACE(profile.dump());
    EXPECT_EQ(template_driven_checks(ps, with_margins({{"top", "1"}}), profile), Issues{});
  }
}

TEST(TemplateChecks, Helpers) {
  const struct { Json sz; const char* want; } SIZES[] = {
      {21, "10.5pt"}, {24, "12pt"}, {"32", "16pt"}, {nullptr, "未设置"}, {"", "未设置"},
      {"abc", "abc"}, {"10.5", "10.5"}, {24.7, "12pt"}, {2000001, "1e+06pt"},
  };
  for (const auto& c : SIZES) EXPECT_EQ(_sz_disp(c.sz), c.want) << c.sz.dump();

  using W = std::optional<want_line>;
  EXPECT_EQ(_want_line({{"line_rule", "exact"}, {"line_val", 20}}), (W{{400, "exact"}}));
  EXPECT_EQ(_want_line({{"line_rule", "atLeast"}, {"line_val", "18"}}), (W{{360, "atLeast"}}));
  EXPECT_EQ(_want_line({{"line_rule", "auto"}, {"line_val", 360}}), (W{{360, "auto"}}));
  EXPECT_EQ(_want_line({{"line_rule", "single"}}), (W{{240, "auto"}}));
  EXPECT_EQ(_want_line({{"line_rule", "exact"}}), (W{want_line{}}));
  EXPECT_EQ(_want_line({{"line_rule", "exact"}, {"line_val", "abc"}}), std::nullopt);
  EXPECT_EQ(_want_line(Json::object()), (W{want_line{}}));

  Json profile = {{"levels", {{"1", Json::object()}, {"body", {{"sz", 24}}}}},
                  {"spec", {{"cats", {{"h1", {{"sz", 32}}}, {"body", {{"sz", 21}}}}}}}};
  EXPECT_EQ(_eff_level_spec(profile, "1", "h1"), (Json{{"sz", 32}}));
  EXPECT_EQ(_eff_level_spec(profile, "body", "body"), (Json{{"sz", 24}}));
  EXPECT_EQ(_eff_level_spec(profile, "2", "h2"), Json::object());
  EXPECT_EQ(_eff_level_spec(Json::object(), "1", "h1"), Json::object());

  const struct { std::string text; bool want; } CAPTIONS[] = {
      {"表1-1 结果", true}, {"  图 2 流程", true}, {"Table 3 Data", true}, {"fig.4 curve", true},
      {"续表 2", true}, {"注：数据来源于调查", true}, {"Source: survey", true}, {"资料来源: 年鉴", true},
      {"表1-1 显示了" + std::string(52, 'x'), true}, {"表1-1 显示了" + std::string(53, 'x'), false},
      {"", false}, {"结果如表1-1", false}, {"Tablet 3", false}, {"图\u30003", true},
      {"表１-１ 结果", true},
  };
  for (const auto& c : CAPTIONS) EXPECT_EQ(_is_caption_para(c.text), c.want) << c.text;
}

// On a line that is not full, justified and left-aligned text look the same: a heading or
// a short paragraph set "both" meets "left" and the other way round, an English heading
// that fits its line of 五号 or of 小四 included; a paragraph that fills its lines does not
// (forty characters of 12 pt), the same forty in 6 pt do. The line is the body section's
// text width less the indents.
TEST(TemplateChecks, OneLineParagraphsAlignAlike) {
  Json profile = {{"levels", {{"body", {{"align", "both"}}}, {"2", {{"align", "left"}}}}}};
  stats st;
  st.text_width_twips = 8306;  // A4 less 3.17 cm on each side: 14.65 cm, 34 characters of 12 pt
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "研";
  Paras ps = thesis_with({rec("1.1 研究背景", {{"jc", "both"}}, "a6", "黑体", "28"),
                          rec("1.2 Construction of a ball of cell population with a regulatable specific size",
                              {{"jc", "both"}}, "a6", "宋体", "21"),
                          // At 12 pt its proportional Latin letters, lower case most of them, still fit.
                          rec("1.3 Construction of a ball of cell population with a regulatable specific size",
                              {{"jc", "both"}}, "a6", "宋体", "24"),
                          rec("短句。", {{"jc", "left"}}),
                          rec(forty, {{"jc", "left"}}), rec(forty, {{"jc", "left"}, {"firstLineChars", "200"}}, "", "宋体", "12")});
  EXPECT_EQ(template_driven_checks(ps, st, profile),
            (Issues{{"中", "标题「1.1 研究背景」未使用标题样式（应为 标题 2），无法列入导航与目录。"},
                    {"中", "标题「1.2 Construction of a ba」未使用标题样式（应为 标题 2），无法列入导航与目录。"},
                    {"中", "标题「1.3 Construction of a ba」未使用标题样式（应为 标题 2），无法列入导航与目录。"},
                    {"低", "正文「" + uni::left(forty, 24) + "…」对齐方式应为 两端对齐（模板样式），实为 左对齐。"}}));
  // Without the body's line width nothing is known to fit on one line.
  EXPECT_EQ(template_driven_checks(ps, stats{}, profile).size(), 9u);
}

// Bold where the requirement asks it of a heading, as the fix writes it: a heading none of
// whose text shows bold (its own runs, its character style, its paragraph style) is
// reported; body text is never judged for bold.
TEST(TemplateChecks, HeadingBoldWhereTheRequirementAsksIt) {
  const std::string styles =
      checkerfix::style("paragraph", "Normal", "Normal", "", true) +
      checkerfix::style("paragraph", "H2Bold", "论文二级标题", "<w:basedOn w:val=\"Normal\"/><w:rPr><w:b/></w:rPr>") +
      checkerfix::style("character", "Strong", "Strong", "<w:rPr><w:b/></w:rPr>");
  const std::string body = checkerfix::para("第一章 绪论", "", "<w:b/>") + checkerfix::para("1.1 研究背景") +
                           checkerfix::para("1.2 研究现状", "", "", "H2Bold") +
                           "<w:p><w:r><w:rPr><w:rStyle w:val=\"Strong\"/></w:rPr><w:t>1.3 研究内容</w:t></w:r></w:p>" +
                           checkerfix::para("1.4 研究方法", "", "<w:b w:val=\"0\"/>", "H2Bold") +
                           checkerfix::para("正文不加粗。");
  checkerfix::Thesis t(body, styles);
  const Json profile = {{"levels", {{"1", {{"bold", true}}}, {"2", {{"bold", true}}}, {"body", {{"bold", true}}}}}};
  const docx::StylesMap map = docx::load_styles(t.doc.pkg.path());
  EXPECT_EQ(template_driven_checks(t.paras, t.st, profile, zones_of(t.paras), map),
            (Issues{{"中", "标题「第一章 绪论」未使用标题样式（应为 标题 1），无法列入导航与目录。"},
                    {"中", "标题「1.1 研究背景」未使用标题样式（应为 标题 2），无法列入导航与目录。"},
                    {"低", "二级标题「1.1 研究背景」应加粗（模板样式），实为未加粗。"},
                    {"中", "标题「1.2 研究现状」未使用标题样式（应为 标题 2），无法列入导航与目录。"},
                    {"中", "标题「1.3 研究内容」未使用标题样式（应为 标题 2），无法列入导航与目录。"},
                    {"中", "标题「1.4 研究方法」未使用标题样式（应为 标题 2），无法列入导航与目录。"},
                    {"低", "二级标题「1.4 研究方法」应加粗（模板样式），实为未加粗。"}}));
}

// A Chinese font's Chinese and Latin names name one font: 宋体 is SimSun.
TEST(TemplateChecks, FontNamesOfOneFontAgree) {
  Json profile = {{"levels", {{"body", {{"zh_font", "SimSun"}}}, {"1", {{"zh_font", "黑体"}}}}}};
  Paras ps = {rec("第一章 绪论", {}, "", "SimHei"), rec("正文一。", {}, "", "宋体"), rec("正文二。", {}, "", "simsun"),
              rec("正文三。", {}, "", "楷体")};
  EXPECT_EQ(template_driven_checks(ps, stats{}, profile),
            (Issues{{"中", "标题「第一章 绪论」未使用标题样式（应为 标题 1），无法列入导航与目录。"},
                    {"低", "正文「正文三。…」中文字体应为 SimSun（模板样式），实为 楷体。"}}));
}

// A heading or a line of the body in the middle of its line, as it shows or as the
// requirement sets it, is asked no first-line indent, whatever the requirement says: the indent would push it off the
// middle. One at the left is asked the indent; one the requirement sets at the left will
// stand there, and is asked it too.
TEST(TemplateChecks, ACentredHeadingOrBodyLineIsAskedNoIndent) {
  const std::string CENTRE = R"(<w:jc w:val="center"/>)";
  const struct { const char* name; std::string ppr; const char* align; bool asked; } CASES[] = {
      {"shown centred", CENTRE, nullptr, false},
      {"asked centred", "", "center", false},
      {"shown centred, asked centred", CENTRE, "center", false},
      {"at the left", "", nullptr, true},
      {"shown centred, asked at the left", CENTRE, "left", true},
  };
  // A short result set on a line of its own in the middle of the body ("306127·C" between
  // two sentences) is judged the same way by the body's requirement where the width of its
  // line is unknown (ACentredDisplayLineIsNoProseOutOfLine reads it on its page).
  const struct { const char* kind; const char* level; const char* message; } KINDS[] = {
      {"heading", "1", "一级标题「第一章 绪论」"}, {"body line", "body", "正文「306127·C"}};
  for (const auto& k : KINDS)
    for (const auto& c : CASES) {
      SCOPED_TRACE(std::string(k.kind) + ", " + c.name);
      const bool heading = std::string(k.level) == "1";
      const std::string body = checkerfix::para("正文内容，写得长一些，前面缩进两个字符。", R"(<w:ind w:firstLineChars="200"/>)");
      checkerfix::Thesis t(heading ? checkerfix::para("第一章 绪论", c.ppr) + body
                                   : checkerfix::para("第一章 绪论") + body + checkerfix::para("306127·C", c.ppr) + body);
      Json asked = {{"indent_type", "first"}, {"indent_chars", 2}};
      if (c.align) asked["align"] = c.align;
      const Json profile = {{"levels", {{k.level, asked}}}};
      const docx::StylesMap map = docx::load_styles(t.doc.pkg.path());
      bool indent_asked = false;
      for (const check_issue& i : template_driven_checks(t.paras, t.st, profile, zones_of(t.paras), map))
        indent_asked = indent_asked || (i.msg.find(k.message) != std::string::npos && i.msg.find("缩进应为") != std::string::npos);
      EXPECT_EQ(indent_asked, c.asked);
    }
  // What the record forbids, or a hanging indent, stays asked of a centred title.
  for (const char* type : {"none", "hanging"}) {
    const Json spec = {{"indent_type", type}, {"indent_chars", 2}, {"align", "center"}};
    EXPECT_EQ(centred_title_requirement(spec, true), spec) << type;
  }
  EXPECT_EQ(centred_title_requirement({{"indent_chars", 0}, {"align", "center"}}, true),
            (Json{{"indent_chars", 0}, {"align", "center"}}));
}

// A centred line of the body is judged by what its reader sees: one that stands on one
// line and reads as no sentence (a vector, a formula, an example) is a display line that
// keeps its centring and takes no indent, where a centred sentence, or a centred line too
// long for one line, is prose set out of line. The check and the fix read it alike
// (FormatTarget::requirement).
TEST(TemplateChecks, ACentredDisplayLineIsNoProseOutOfLine) {
  const std::string CENTRE = R"(<w:jc w:val="center"/>)";
  const std::string PROSE = checkerfix::para("正文内容，写得长一些，前面缩进两个字符。", R"(<w:ind w:firstLineChars="200"/>)");
  const std::string LONG_VECTOR = "文档1：[" + [] { std::string v; for (int i = 0; i < 40; ++i) v += "2,1,0,"; return v; }() + "1]";
  const struct { const char* name; std::string text, ppr; bool asked; } CASES[] = {
      {"a word vector", "文档1：[2,1,1,1,1,1,0,0,0,0,0]", CENTRE, false},
      {"a formula", "E = mc^2", CENTRE, false},
      {"a centred sentence", "本文提出的方法在三个数据集上均取得了最好的结果。", CENTRE, true},
      {"a centred clause without its full stop", "本文提出的方法，在三个数据集上均有效", CENTRE, true},
      {"a vector too long for one line", LONG_VECTOR, CENTRE, true},
      {"a vector at the margin", "文档1：[2,1,1,1,1,1,0,0,0,0,0]", "", true},
  };
  // 小四 on an A4 page with Word's default margins: lines of 8306 twips, some 34 characters.
  const std::string NORMAL = R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/>)"
                             R"(<w:rPr><w:sz w:val="24"/></w:rPr></w:style>)";
  const std::string A4 = R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>)"
                         R"(<w:pgMar w:top="1440" w:bottom="1440" w:left="1800" w:right="1800"/></w:sectPr>)";
  const Json profile = {{"levels", {{"body", {{"align", "both"}, {"indent_type", "first"}, {"indent_chars", 2}}}}}};
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    checkerfix::Thesis t(checkerfix::para("第一章 绪论") + PROSE + checkerfix::para(c.text, c.ppr) + PROSE + A4, NORMAL);
    const docx::StylesMap map = docx::load_styles(t.doc.pkg.path());
    const std::string quoted = "正文「" + uni::left(c.text, 8);
    bool align_asked = false, indent_asked = false;
    for (const check_issue& i : template_driven_checks(t.paras, t.st, profile, zones_of(t.paras), map)) {
      if (i.msg.find(quoted) == std::string::npos) continue;
      align_asked = align_asked || i.msg.find("对齐方式应为") != std::string::npos;
      indent_asked = indent_asked || i.msg.find("缩进应为") != std::string::npos;
    }
    EXPECT_EQ(indent_asked, c.asked);
    EXPECT_EQ(align_asked, c.asked && !c.ppr.empty()) << "justified and at the left look alike on one line";
  }
}

// A heading stands where its level asks: a centred one whose indents move its line's
// centre more than half a character off the page's, and one indented (first line or left)
// where the level asks 顶格, are findings, generic and against a profile. The counter-cases
// stay clean: centred without an indent, equal left and right indents, an indent of less
// than a character on a centred title, a 顶格 heading at the margin, and a hanging
// number line that starts at the margin.
TEST(TemplateChecks, AHeadingOffItsPlaceIsAFinding) {
  const std::string CENTRE = R"(<w:jc w:val="center"/>)";
  const std::string BODY = checkerfix::para("正文内容，写得长一些，前面缩进两个字符。", R"(<w:ind w:firstLineChars="200"/>)");
  const Json AT_MARGIN = {{"levels", {{"2", {{"indent_type", "first"}, {"indent_chars", 0}}}}}};
  const struct { const char* name; std::string chapter, section; Json profile; std::vector<std::string> want; } CASES[] = {
      {"centred, pushed by its first line", CENTRE + R"(<w:ind w:firstLineChars="200"/>)", "", Json(),
       {"一级标题「第一章 绪论」缩进应为 无缩进（通用规范），实为 首行缩进2字符，偏离居中1字符。"}},
      {"centred, pushed by its left indent", CENTRE + R"(<w:ind w:leftChars="300"/>)", "", Json(),
       {"一级标题「第一章 绪论」缩进应为 无缩进（通用规范），实为 左缩进3字符，偏离居中1.5字符。"}},
      {"centred without an indent", CENTRE, "", Json(), {}},
      {"centred between equal indents", CENTRE + R"(<w:ind w:leftChars="200" w:rightChars="200"/>)", "", Json(), {}},
      {"centred, less than a character in", CENTRE + R"(<w:ind w:firstLineChars="80"/>)", "", Json(), {}},
      {"顶格 asked, a first-line indent", "", R"(<w:ind w:firstLineChars="200"/>)", AT_MARGIN,
       {"二级标题「1.1 研究背景」缩进应为 无缩进（模板样式），实为 首行缩进2字符。"}},
      {"顶格 asked, a left indent", "", R"(<w:ind w:leftChars="200"/>)", AT_MARGIN,
       {"二级标题「1.1 研究背景」缩进应为 无缩进（模板样式），实为 左缩进2字符。"}},
      {"顶格 asked, at the margin", "", "", AT_MARGIN, {}},
      {"顶格 asked, a number hanging from the margin", "", R"(<w:ind w:left="0" w:hanging="0"/>)", AT_MARGIN, {}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    checkerfix::Thesis t(checkerfix::para("第一章 绪论", c.chapter) + BODY + checkerfix::para("1.1 研究背景", c.section) + BODY);
    const docx::StylesMap map = docx::load_styles(t.doc.pkg.path());
    const Issues got = c.profile.is_null() ? generic_format_checks(t.paras, t.st, zones_of(t.paras), map)
                                           : template_driven_checks(t.paras, t.st, c.profile, zones_of(t.paras), map);
    std::vector<std::string> position;
    for (const check_issue& i : got)
      if (i.msg.find("缩进应为") != std::string::npos && i.msg.find("标题") != std::string::npos) position.push_back(i.msg);
    EXPECT_EQ(position, c.want);
  }
}

// Each finding names where its requirement came from as the profile records it: the
// template's comments, its text stating the format in words, its sample paragraphs or its
// styles, or the user who corrected the value; never 「批注」 where no comment gave it. A
// centred title asked to stand without an indent is asked so by its alignment. A profile
// that records no authority (an older one) names the comments where they hold the value,
// else the styles.
TEST(TemplateChecks, EachFindingNamesItsRequirementsAuthority) {
  const std::string CENTRE = R"(<w:jc w:val="center"/>)";
  // A centred chapter title (listed in the contents by its outline level) over a
  // first-line indent of two characters, and a body line at 10.5pt where 12pt is asked.
  const std::string CHAPTER =
      checkerfix::para("第一章 绪论", CENTRE + R"(<w:ind w:firstLineChars="200"/><w:outlineLvl w:val="0"/>)");
  const std::string BODY = checkerfix::para("正文内容，写得长一些，前面缩进两个字符。", R"(<w:ind w:firstLineChars="200"/>)",
                                            R"(<w:sz w:val="21"/>)");
  const Json LEVELS = {{"1", {{"align", "center"}, {"indent_type", "first"}, {"indent_chars", 2}}},
                       {"body", {{"sz", 24}, {"indent_type", "first"}, {"indent_chars", 2}}}};
  const auto named = [](const char* align, const char* size) {
    return Json{{"1", {{"align", align}, {"indent_type", "模板样式"}, {"indent_chars", "模板样式"}}},
                {"body", {{"sz", size}, {"indent_type", "模板样例"}, {"indent_chars", "模板样例"}}}};
  };
  const struct { const char* name; Json authority; int comments; Json cats; const char* title, *size; } CASES[] = {
      {"the text and the samples", named("模板文字", "模板样例"), 0, Json::object(), "模板文字", "模板样例"},
      {"the samples and the text", named("模板样例", "模板文字"), 0, Json::object(), "模板样例", "模板文字"},
      {"a comment", named("批注", "批注"), 2, {{"h1", {{"align", "center"}}}, {"body", {{"sz", 24}}}}, "批注", "批注"},
      {"no comment, whatever the profile's categories hold", named("模板样式", "模板文字"), 0,
       {{"body", {{"sz", 24}}}}, "模板样式", "模板文字"},
      {"a value the user corrected", named("模板样式", "手动填写"), 0, Json::object(), "模板样式", "手动填写"},
      {"an older profile, with comments", Json(), 2, {{"body", {{"sz", 24}}}}, "模板样式", "批注"},
      {"an older profile, without comments", Json(), 0, Json::object(), "模板样式", "模板样式"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    checkerfix::Thesis t(CHAPTER + BODY);
    Json profile = {{"source", "模板.docx"}, {"comment_count", c.comments}, {"levels", LEVELS}, {"spec", {{"cats", c.cats}}}};
    if (!c.authority.is_null()) profile["authority"] = c.authority;
    const docx::StylesMap map = docx::load_styles(t.doc.pkg.path());
    std::vector<std::string> got;
    for (const check_issue& i : template_driven_checks(t.paras, t.st, profile, zones_of(t.paras), map)) got.push_back(i.msg);
    EXPECT_EQ(got, (std::vector<std::string>{
                       std::string("一级标题「第一章 绪论」缩进应为 无缩进（") + c.title + "），实为 首行缩进2字符，偏离居中1字符。",
                       std::string("正文「正文内容，写得长一些，前面缩进两个字符。…」字号应为 12pt（") + c.size + "），实为 10.5pt。"}));
  }
}
