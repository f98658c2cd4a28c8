// The manual entry form's table and the collection of a confirmed form into values.
#include "gui/model/manual_form.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace gui::manual;

// A section row carries a label only, while every other row has a key, a kind and a hint, which
// may be empty text. The counts fit together as 70 rows - 11 sections = 59 keys; a key used twice
// would leave the set smaller, and two controls would then write to the same value.
TEST(ManualForm, SeventyRowsElevenSectionsDistinctKeys) {
  const auto& form = manual_form();
  ASSERT_EQ(form.size(), 70u);
  std::set<std::string> keys;
  int sections = 0;
  for (const FormRow& r : form) {
    if (r.is_section()) {
      ++sections;
      EXPECT_FALSE(r.kind || r.hint) << r.label;
      continue;
    }
    ASSERT_TRUE(r.kind && r.hint) << r.label;
    EXPECT_FALSE(r.key->empty());
    keys.insert(*r.key);
  }
  EXPECT_EQ(sections, 11);
  EXPECT_EQ(keys.size(), 59u);
  // Equal addresses show that each call returns the same table, so references to its rows stay
  // usable between calls.
  EXPECT_EQ(&form, &manual_form()) << "built once";
}

// Samples from the different groups pin label, key, kind and hint together. Labels such as 字号
// repeat across sections, so the key is what tells rows apart.
TEST(ManualForm, RowsAtTheirPlaces) {
  const auto& form = manual_form();
  struct Case {
    std::size_t row;  // 1-based, as the form is read
    const char *label, *key, *kind, *hint;
  } cases[] = {
      {2, "英文字体（默认 Times New Roman）", "global_en_font", "en_font", "所有类目的英文/拉丁字体默认取值；某类目单独填了则覆盖此项"},
      {8, "加粗", "1_bold", "bold", "是否加粗"},
      {16, "字号", "2_size", "size", "如 小二"},
      {32, "行距值", "3_line_val", "line_val", "固定/最小值时填磅"},
      {37, "对齐方式", "body_align", "align", ""},
      {40, "首行缩进", "body_indent", "indent", "单位：字符"},
      {44, "字号", "abs_t_size", "size", "如 小二"},
      {46, "中文字体", "abs_zh_font", "zh_font", "中文如 宋体"},
      {52, "引用默认格式（GB/T 7714）", "ref_use_default", "ref_default", "勾选则下方参考文献项无需填写"},
      {56, "字号", "ref_t_size", "size", "如 小四"},
      {61, "行距类型", "ref_i_line_type", "line_type", ""},
      {65, "100-999 条·悬挂缩进", "ref_i_hanging_3", "num", "单位：字符"},
      {70, "右", "page_right", "num", "厘米"},
  };
  for (const Case& c : cases) {
    const FormRow& r = form[c.row - 1];
    EXPECT_EQ(r.label, c.label) << c.row;
    EXPECT_EQ(r.key, c.key) << c.row;
    EXPECT_EQ(r.kind, c.kind) << c.row;
    EXPECT_EQ(r.hint, c.hint) << c.row;
  }
  // Section rows are listed by the same 1-based numbers, so row 66 here is form[65] in the next
  // check.
  for (std::size_t row : {1, 3, 13, 23, 33, 41, 45, 51, 53, 57, 66}) EXPECT_TRUE(form[row - 1].is_section()) << row;
  EXPECT_EQ(form[65].label, "页面边距（留空用通用规范 2.5 厘米）");
}

// The flags run parallel to the form and cover the 13 rows from 53 to 65, including the section
// row at 53. Row 52, the switch itself, stays outside the group. Adding a form row before them
// moves this range.
TEST(ManualForm, ReferenceDetailGroupIsRows53To65) {
  const auto in = ref_detail_rows();
  for (std::size_t row = 1; row <= 70; ++row) EXPECT_EQ(in[row - 1], row >= 53 && row <= 65) << row;
}

// Text is trimmed and left out when nothing remains, so "  黑体  " is kept as 黑体 and the blank
// indent disappears. An unchecked box is left out instead of being stored as false. Values are not
// checked here: 2厘米 passes through as typed. The output follows the order of the controls.
TEST(CollectValues, TrimsDropsEmptiesAndHonoursTheReferenceSwitch) {
  std::vector<Control> controls = {
      {"global_en_font", "combo_edit", "Times New Roman"},
      {"1_zh_font", "combo_edit", "  黑体  "},
      {"1_bold", "bool", "0"},
      {"2_bold", "bool", "1"},
      {"body_indent", "text", "   "},
      {"page_top", "text", "2厘米"},
      {"ref_use_default", "bool", "1"},
      {"ref_t_zh_font", "combo_edit", "黑体"},
      {"ref_i_hanging_1", "text", "2"},
  };
  EXPECT_EQ(collect_values(controls).dump(),
            R"({"global_en_font":"Times New Roman","1_zh_font":"黑体","2_bold":true,"page_top":"2厘米","ref_use_default":true})");
  // Index 6 is ref_use_default. Switching it off removes its own key and brings back the two
  // reference values that were held back while it was on.
  controls[6].value = "0";
  EXPECT_EQ(collect_values(controls).dump(),
            R"({"global_en_font":"Times New Roman","1_zh_font":"黑体","2_bold":true,"page_top":"2厘米","ref_t_zh_font":"黑体","ref_i_hanging_1":"2"})");
}

// An empty font counts the same as a missing one and gets the default, while Arial is kept. The
// caller's object must still hold its empty string afterwards.
TEST(DialogStartValues, DefaultsTheGlobalLatinFontOnACopy) {
  const Json empty_font = Json{{"global_en_font", ""}, {"1_size", "小二"}};
  EXPECT_EQ(dialog_start_values(empty_font).dump(), R"({"global_en_font":"Times New Roman","1_size":"小二"})");
  EXPECT_EQ(empty_font["global_en_font"], "");
  EXPECT_EQ(dialog_start_values(Json::object()).dump(), R"({"global_en_font":"Times New Roman"})");
  EXPECT_EQ(dialog_start_values(Json{{"global_en_font", "Arial"}})["global_en_font"], "Arial");
}

}  // namespace
