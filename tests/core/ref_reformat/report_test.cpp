// report_test.cpp: the Markdown reference report.
#include <gtest/gtest.h>

#include <string>

#include "core/common/unicode.h"
#include "core/ref_reformat/ref_reformat.h"

namespace rr = ref_reformat;

// Compares whole Markdown reports built from hand-made results, so the renderer is tested apart
// from the parser. Each entry gives a flag line with its number and confidence, the old text, the
// new text and, when there is one, the warning; outcomes passed as a second argument add a line on
// what the copy holds. A blank line stands before each entry and none after the last.
TEST(Render, LinesOfEachEntry) {
  const std::vector<rr::ref_result> results = {
      {2, "某文献, 2018.", "[2] 某文献, 2018.", 65, rr::WARN_UNPARSED},
      {10, "王五. 文[C]//集, 2019.", "[10] 王五. 文[C]// 集, 2019.", 100, std::nullopt},
  };
  EXPECT_EQ(rr::_render(results),
            "# 参考文献重排报告（GB/T 7714）\n"
            "\n"
            "⚠ [2] (置信度 0.65)\n"
            "   原：某文献, 2018.\n"
            "   新：[2] 某文献, 2018.\n"
            "   提示：此条格式解析不确定，已做基本标点/空格归一，请人工核对（已挂 Word 批注，提示文字不写入正文）\n"
            "\n"
            "✅ [10] (置信度 1.0)\n"
            "   原：王五. 文[C]//集, 2019.\n"
            "   新：[10] 王五. 文[C]// 集, 2019.\n");
  // No entries still give a report: the title line alone, without a blank line under it.
  EXPECT_EQ(rr::_render({}), "# 参考文献重排报告（GB/T 7714）\n");
}

// Each entry says what the copy holds of it; one left for a reason is flagged even
// without a warning of its own, and says why.
TEST(Render, WhatTheCopyHolds) {
  const rr::ref_result in_form = {1, "甲. 文[J]. 刊, 2019.", "[1] 甲. 文[J]. 刊, 2019.", 100, std::nullopt};
  const rr::ref_result changed = {2, "乙 .文[J]. 刊, 2019.", "[2] 乙. 文[J]. 刊, 2019.", 100, std::nullopt};
  // Outcomes pair with results by position. The same result is passed twice with different
  // outcomes, which proves that the outcome, not the text, turns the flag to a warning.
  const std::string report =
      rr::_render({in_form, changed, changed}, {{rr::entry_outcome::InForm, ""},
                                                {rr::entry_outcome::Rewritten, ""},
                                                {rr::entry_outcome::Left, rr::LEFT_LINKED}});
  EXPECT_EQ(report,
            "# 参考文献重排报告（GB/T 7714）\n"
            "\n"
            "✅ [1] (置信度 1.0)\n"
            "   原：甲. 文[J]. 刊, 2019.\n"
            "   新：[1] 甲. 文[J]. 刊, 2019.\n"
            "   副本：已合规范，原样保留\n"
            "\n"
            "✅ [2] (置信度 1.0)\n"
            "   原：乙 .文[J]. 刊, 2019.\n"
            "   新：[2] 乙. 文[J]. 刊, 2019.\n"
            "   副本：已写入新文，挂 Word 批注\n"
            "\n"
            "⚠ [2] (置信度 1.0)\n"
            "   原：乙 .文[J]. 刊, 2019.\n"
            "   新：[2] 乙. 文[J]. 刊, 2019.\n"
            "   副本：原样保留（" + rr::LEFT_LINKED + "），挂 Word 批注说明\n");
}

TEST(Render, ExcerptsCountCharacters) {
  std::string old_text;
  // Alternates one-byte and three-byte characters: 80 characters take 160 bytes. A limit of 70
  // counted in bytes would cut the new text inside a "文".
  for (int i = 0; i < 80; ++i) old_text += (i % 2 ? "文" : "a");
  const std::string new_text = "[1] " + old_text;
  const std::string report = rr::_render({{1, old_text, new_text, 50, rr::WARN_UNPARSED}});
  // The line break right after the excerpt matters: it fails if more than 60 characters are shown
  // or if anything is appended to the cut.
  EXPECT_NE(report.find("   原：" + uni::left(old_text, 60) + "\n"), std::string::npos);
  EXPECT_NE(report.find("   新：" + uni::left(new_text, 70) + "\n"), std::string::npos);
}

// The score is held in hundredths and shown without a trailing zero, but one decimal stays: 50
// gives "0.5" and 100 gives "1.0".
TEST(Render, ConfidenceForms) {
  const struct {
    int conf;
    const char* text;
  } CASES[] = {{50, "0.5"}, {65, "0.65"}, {75, "0.75"}, {80, "0.8"}, {90, "0.9"}, {100, "1.0"}};
  for (const auto& c : CASES) EXPECT_EQ(rr::format_confidence(c.conf), c.text);
}
