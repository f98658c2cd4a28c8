// Chinese line breaking: where a line may end, with a measure of 10 px for a Chinese
// character and 5 px for anything else.
#include "gui/model/wrap.h"

#include <gtest/gtest.h>

#include "core/common/unicode.h"
#include "gui/model/fonts.h"

namespace {

using gui::wrap_lines;
using L = std::vector<std::string>;

// Tests wrap_lines with a made-up font, so that expected breaks can be worked out by hand: measure
// adds up fixed widths by code point, is handed to wrap_lines, and later checks the lines that
// come back. The first test pins exact breaks, the second holds general rules over a long
// paragraph at several widths.
int measure(std::string_view s) {
  int px = 0;
  // The loop header has no increment because next_cp moves i past the character it reads.
  for (std::size_t i = 0; i < s.size();) px += gui::fonts::is_wide(uni::next_cp(s, i)) ? 10 : 5;
  return px;
}

TEST(WrapLines, NoLineOpensWithClosingPunctuationOrEndsWithOpening) {
  const struct {
    const char* name;
    const char* text;
    // At 90, the nine characters before the full stop in "未选择保存位置本次。" would just fit, but the stop
    // would then open the next line, so "次" moves down with it.
    int width;
    L lines;
  } CASES[] = {
      {"fits", "未导出。", 100, L{"未导出。"}},
      {"a full stop goes down with the character before it", "未选择保存位置本次。", 90,
       L{"未选择保存位置本", "次。"}},
      {"a closing quote and a comma stay with their word", "请先选择“待处理论文”，再继续", 100,
       L{"请先选择“待处理论", "文”，再继续"}},
      {"a semicolon never opens a line", "仅正式版支持；可手动", 60, L{"仅正式版支", "持；可手动"}},
      {"an opening bracket goes with what follows", "文件（.docx）", 50, L{"文件", "（.docx）"}},
      {"a Latin word is never cut", "选择论文文件 Word 模板", 80, L{"选择论文文件", "Word 模板"}},
      {"Chinese fills the line up to a Latin word", "在主界面中先选择文件 .docx 格式", 120,
       L{"在主界面中先选择文件", ".docx 格式"}},
      {"own line breaks stay, empty lines too", "甲\n\n乙", 100, L{"甲", "", "乙"}},
      {"a word wider than the room is cut", "abcdefghij", 20, L{"abcd", "efgh", "ij"}},
      {"a space at the break is dropped", "Times New Roman", 40, L{"Times", "New", "Roman"}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrap_lines(c.text, c.width, measure), c.lines);
  }
}

TEST(WrapLines, EveryLineFitsAndNothingIsLost) {
  const std::string text =
      "仍在「文件选择」处，选择学校下发的格式要求文件（Word 模板或格式规范文档均可）。模板若带批注更佳：批注常写明具体要求，"
      "如「一级标题用黑体小二、居中」；软件以批注说明为先，故带批注者修正最贴近学校要求。";
  for (int width : {60, 95, 150, 333}) {
    SCOPED_TRACE(width);
    std::string joined;
    for (const std::string& line : wrap_lines(text, width, measure)) {
      EXPECT_LE(measure(line), width) << line;
      EXPECT_FALSE(std::u32string_view(U"，。、；：？！）」』”").find(uni::first_cp(line)) != std::u32string_view::npos)
          << line;
      joined += line;
    }
    // Whitespace is left out on both sides because a space at a break is dropped; the other
    // characters must come through in order.
    EXPECT_EQ(uni::remove_ws(joined), uni::remove_ws(text));
  }
}

}  // namespace
