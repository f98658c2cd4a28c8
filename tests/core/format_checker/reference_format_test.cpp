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
