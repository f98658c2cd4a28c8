// form_tables.h: the fixed tables the two profile dialogs share: the editable rows of
// the confirmation dialog, alignment words and codes, Chinese size names, margin keys,
// and the choice lists of the manual form. Constant for the life of the process.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/model/window_utils.h"

namespace gui::form {

enum class FieldKind { Text, Align, Ref };

struct EditField {
  std::string_view label;
  std::vector<KeyPath> candidates;  // first one holding a value is shown; edits go to the first
  FieldKind kind;
};

/// The 26 editable rows of the profile confirmation dialog, in display order.
const std::vector<EditField>& edit_fields();

/// Alignment code to display word, in display order.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 4> ALIGN_DISPLAY = {{
    {"center", "居中"}, {"left", "左对齐"}, {"right", "右对齐"}, {"both", "两端对齐"}}};
/// The code of a display word (whole-text match), or nullopt.
std::optional<std::string_view> align_code(std::string_view word);
/// The display word of a code, or nullopt.
std::optional<std::string_view> align_display(std::string_view code);

struct SizeName {
  std::string_view name;
  double points;
};
inline constexpr std::array<SizeName, 16> CN_SIZE_PT = {{
    {"初号", 42}, {"小初", 36}, {"一号", 26}, {"小一", 24}, {"二号", 22}, {"小二", 18},
    {"三号", 16}, {"小三", 15}, {"四号", 14}, {"小四", 12}, {"五号", 10.5}, {"小五", 9},
    {"六号", 7.5}, {"小六", 6.5}, {"七号", 5.5}, {"八号", 5}}};
/// Points of an exact size name, or nullopt ("小七" has none).
std::optional<double> size_points(std::string_view name);

/// Twips per centimetre of the confirmation dialog's margins (not 1440 / 2.54).
inline constexpr double TWIPS_PER_CM = 567.0;

struct MarginKey {
  std::array<std::string_view, 3> cm_path;  // spec -> page -> top_cm
  std::string_view twips_key;               // written beside it under spec -> page
};
inline constexpr std::array<MarginKey, 4> MARGIN_TWIPS = {{
    {{"spec", "page", "top_cm"}, "top"},
    {{"spec", "page", "bottom_cm"}, "bottom"},
    {{"spec", "page", "left_cm"}, "left"},
    {{"spec", "page", "right_cm"}, "right"}}};

inline constexpr std::array<std::string_view, 5> MANUAL_ZH_FONTS = {"宋体", "黑体", "仿宋", "楷体", "微软雅黑"};
inline constexpr std::array<std::string_view, 3> MANUAL_EN_FONTS = {"Times New Roman", "Arial", "Calibri"};
/// The names of CN_SIZE_PT in its order.
std::array<std::string_view, 16> manual_sizes();
inline constexpr std::array<std::string_view, 4> MANUAL_ALIGNS = {"居中", "左对齐", "右对齐", "两端对齐"};
inline constexpr std::array<std::string_view, 5> MANUAL_LINE_TYPES = {"单倍行距", "1.5倍行距", "2倍行距",
                                                                     "固定值(磅)", "最小值(磅)"};

}  // namespace gui::form
