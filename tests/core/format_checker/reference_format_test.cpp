// The reference list's title and entries the check lists among what the fix repairs:
// each property of the school's requirement a paragraph fails, named by its excerpt; a
// list already right gives none, and the list ends at a title of the back matter.
#include <gtest/gtest.h>

#include "checker_fixture.h"
#include "core/format_checker/fix_reading.h"

using namespace format_checker;
using checkerfix::para;
using Issues = std::vector<check_issue>;

namespace {

const std::string RIGHT_ENTRY =
    R"(<w:ind w:leftChars="200" w:left="420" w:hangingChars="200" w:hanging="420"/><w:jc w:val="both"/>)";
const std::string TEN_HALF = R"(<w:sz w:val="21"/>)";
const std::string CENTRED_BOLD_TITLE = R"(<w:jc w:val="center"/>)";

Json profile() {
  return Json::parse(R"({"source": "学校模板.docx", "levels": {
      "reference_heading": {"align": "center", "bold": true},
      "reference": {"sz": 21, "align": "both", "indent_type": "hanging", "hanging_chars": 2.0}},
      "authority": {"reference": {"sz": "模板样例"}}})");
}

/// A thesis whose reference list holds `list` (title and entries), after one chapter.
std::string thesis_with(const std::string& list) {
  return para("第一章 绪论") + para("本章介绍研究背景与意义，说明全文的结构安排。") + list;
}

Issues references_of(const std::string& body, const Json& prof = profile()) {
  const checkerfix::Thesis t(body);
  return check_reference_format(fix_zones_of(t.doc.root(), t.styles, prof, docx::Element()), t.styles, prof);
}

}  // namespace

TEST(CheckReferenceFormat, AListAlreadyRightGivesNothing) {
  const std::string list = para("参考文献", CENTRED_BOLD_TITLE, "<w:b/>") +
                           para("[1] 张三. 论文格式研究[J]. 学报, 2020, 1(2): 3-4.", RIGHT_ENTRY, TEN_HALF) +
                           para("[2] 李四. 排版方法[M]. 北京: 出版社, 2019.", RIGHT_ENTRY, TEN_HALF);
  EXPECT_EQ(references_of(thesis_with(list)), Issues{});
  // Without a profile the fix formats no reference list, and the check counts none.
  EXPECT_EQ(references_of(thesis_with(para("参考文献") + para("[1] 张三. 论文[J]. 2020.")), Json()), Issues{});
}

TEST(CheckReferenceFormat, EachPropertyAnEntryOrTheTitleFailsIsAFinding) {
  const std::string list = para("参考文献") +
                           para("[1] 张三. 论文格式研究[J]. 学报, 2020, 1(2): 3-4.", "", TEN_HALF) +
                           para("[2] 李四. 排版方法[M]. 北京: 出版社, 2019.", R"(<w:jc w:val="both"/>)", R"(<w:sz w:val="28"/>)") +
                           para("[3] 王五. 已符合要求的条目[J]. 2018.", RIGHT_ENTRY, TEN_HALF);
  const Issues got = references_of(thesis_with(list));
  const Issues want = {
      {"低", "参考文献标题「参考文献」应加粗（模板样式），实为未加粗。"},
      {"低", "参考文献标题「参考文献」对齐方式应为 居中（模板样式），实为 左对齐。"},
      {"低", "参考文献条目「[1] 张三. 论文格式研究[J]. 学报, 2」缩进应为 悬挂缩进2字符（模板样式），实为 无缩进。"},
      {"低", "参考文献条目「[1] 张三. 论文格式研究[J]. 学报, 2」对齐方式应为 两端对齐（模板样式），实为 左对齐。"},
      {"低", "参考文献条目「[2] 李四. 排版方法[M]. 北京: 出版社」字号应为 10.5pt（模板样例），实为 14pt。"},
      {"低", "参考文献条目「[2] 李四. 排版方法[M]. 北京: 出版社」缩进应为 悬挂缩进2字符（模板样式），实为 无缩进。"},
  };
  EXPECT_EQ(got, want);
}

TEST(CheckReferenceFormat, TheListEndsAtATitleOfTheBackMatter) {
  // What follows 致谢 is the acknowledgements' text, and a list after 攻读……期间 is the
  // author's own: neither is a reference entry, whatever its format.
  const std::string list = para("参考文献", CENTRED_BOLD_TITLE, "<w:b/>") +
                           para("[1] 张三. 论文格式研究[J]. 学报, 2020.", RIGHT_ENTRY, TEN_HALF) +
                           para("致谢") + para("感谢导师的悉心指导。") + para("[1] 本人. 发表的论文[J]. 2021.");
  EXPECT_EQ(references_of(thesis_with(list)), Issues{});
  const headings_fix::para_zones zones = [&] {
    const checkerfix::Thesis t(thesis_with(list));
    return headings_fix::paragraph_zones(t.doc.root(), t.styles, {});
  }();
  EXPECT_EQ(zones.ref_start, std::optional<std::size_t>(2));
}

TEST(CheckReferenceFormat, AParagraphOfTwoEntriesIsAskedNoIndent) {
  // The entry's hanging indent would set the second entry in as a line of the first: the
  // fix leaves its indent for the author, and the check counts what else it fails.
  const std::string list =
      para("参考文献", CENTRED_BOLD_TITLE, "<w:b/>") +
      para("[1] 张三. 论文格式研究[J]. 学报, 2020. [2] 李四. 排版方法[M]. 北京: 出版社, 2019.", "", TEN_HALF);
  EXPECT_EQ(references_of(thesis_with(list)),
            (Issues{{"低", "参考文献条目「[1] 张三. 论文格式研究[J]. 学报, 2」对齐方式应为 两端对齐（模板样式），实为 左对齐。"}}));
}

namespace {

/// A line of `text` in a text box anchored in a paragraph that reads `anchor_text`.
std::string boxed(const std::string& text, const std::string& anchor_text = "") {
  return "<w:p><w:r><w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\"><v:textbox><w:txbxContent>" +
         para(text, R"(<w:jc w:val="center"/>)", R"(<w:sz w:val="18"/>)") + "</w:txbxContent></v:textbox></v:shape></w:pict></w:r>" +
         (anchor_text.empty() ? "" : "<w:r><w:t>" + anchor_text + "</w:t></w:r>") + "</w:p>";
}

}  // namespace

TEST(CheckReferenceFormat, LinesOfTheListThatAreNoEntriesAreLeftAlone) {
  // Each line sits between right entries in 四号 without any indent: formatted as an entry,
  // it would give findings (and the fix would set it as one).
  const std::string WRONG = R"(<w:sz w:val="28"/>)";
  const struct { const char* name; std::string line; } CASES[] = {
      {"a note in a note's colour", para("按论文中参考文献出现的次序，用中括号的数字连续编号，首行缩进二个字", "",
                                          WRONG + R"(<w:color w:val="FF0000"/>)")},
      {"a note that states a format", para("三号黑体居中，上下各空一行", "", WRONG)},
      {"a note in brackets", para("（以上，如果需要两行的，第二行文字要位于序号的后边，与第一行文字对齐。）", "", WRONG)},
      {"a placeholder under its note", para("（小四号宋体，行距1.25倍）××××××××××××××××××××", "", WRONG)},
      {"a number with no entry after it", para("[3]", "", WRONG)},
      {"a text box's line", boxed("1.图书专著")},
  };
  const std::string entries = para("[1] 张三. 论文格式研究[J]. 学报, 2020.", RIGHT_ENTRY, TEN_HALF) +
                              para("[2] 李四. 排版方法[M]. 北京: 出版社, 2019.", RIGHT_ENTRY, TEN_HALF);
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const std::string list = para("参考文献", CENTRED_BOLD_TITLE, "<w:b/>") + entries + c.line +
                             para("[4] 王五. 文献著录规则[S]. 2015.", RIGHT_ENTRY, TEN_HALF);
    EXPECT_EQ(references_of(thesis_with(list)), Issues{});
  }
}

TEST(CheckReferenceFormat, ANumberedListEndsAtItsLastNumberedEntry) {
  const std::string numbered = para("参考文献", CENTRED_BOLD_TITLE, "<w:b/>") +
                               para("[1] 张三. 论文格式研究[J]. 学报, 2020.", RIGHT_ENTRY, TEN_HALF) +
                               para("[2] 李四. 排版方法[M]. 北京: 出版社, 2019.", RIGHT_ENTRY, TEN_HALF) +
                               para("[3] 王五. 文献著录规则[S]. 2015.", RIGHT_ENTRY, TEN_HALF) +
                               para("[4] 赵六. 数据库系统[M]. 上海: 出版社, 2018.", RIGHT_ENTRY, TEN_HALF);
  // A reference manager's proofing report after the entries is no entry of the list.
  const std::string report = para("校对报告", R"(<w:jc w:val="center"/>)") + para("当前文档包含的题录共52条") +
                             para("所有题录的数据正常");
  EXPECT_EQ(references_of(thesis_with(numbered + report)), Issues{});
  // An entry whose number was left out still reads as one by its year and type.
  EXPECT_EQ(references_of(thesis_with(numbered + para("丁. 无编号的条目[M]. 2018.", "", TEN_HALF))),
            (Issues{{"低", "参考文献条目「丁. 无编号的条目[M]. 2018.」缩进应为 悬挂缩进2字符（模板样式），实为 无缩进。"},
                    {"低", "参考文献条目「丁. 无编号的条目[M]. 2018.」对齐方式应为 两端对齐（模板样式），实为 左对齐。"}}));
  // Entries that carry no number are the list's entries all the same.
  const std::string by_author = para("参考文献", CENTRED_BOLD_TITLE, "<w:b/>") +
                                para("张三. 论文格式研究[J]. 学报, 2020.", RIGHT_ENTRY, TEN_HALF) +
                                para("李四. 排版方法[M]. 北京: 出版社, 2019.", "", TEN_HALF);
  EXPECT_EQ(references_of(thesis_with(by_author)),
            (Issues{{"低", "参考文献条目「李四. 排版方法[M]. 北京: 出版社, 20」缩进应为 悬挂缩进2字符（模板样式），实为 无缩进。"},
                    {"低", "参考文献条目「李四. 排版方法[M]. 北京: 出版社, 20」对齐方式应为 两端对齐（模板样式），实为 左对齐。"}}));
}

TEST(CheckReferenceFormat, ATitleThatAnchorsATextBoxStillEndsTheList) {
  // The box's note ("三号黑体居中") is no part of the title's own line: 致谢 ends the list,
  // and its text is no entry.
  const std::string list = para("参考文献", CENTRED_BOLD_TITLE, "<w:b/>") +
                           para("[1] 张三. 论文格式研究[J]. 学报, 2020.", RIGHT_ENTRY, TEN_HALF) +
                           boxed("三号黑体居中，上下各空一行", "致谢") + para("感谢导师的悉心指导。");
  EXPECT_EQ(references_of(thesis_with(list)), Issues{});
}
