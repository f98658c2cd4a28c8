// manual_form.h: the manual entry form: its rows (sections and fields, each field with
// its value key, control kind and hint) and the collection of a confirmed form into
// form values (key -> trimmed text, or true for a ticked box).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/json.h"

namespace gui::manual {

/// One row; a section row has only its label.
struct FormRow {
  std::string label;
  std::optional<std::string> key, kind, hint;
  bool is_section() const { return !key.has_value(); }
};

/// The 70 rows of the form, built on first use and constant afterwards.
const std::vector<FormRow>& manual_form();

/// The key of the reference default switch.
inline constexpr std::string_view REF_DEFAULT_KEY = "ref_use_default";
/// The Latin font every category takes unless it names its own.
inline constexpr std::string_view GLOBAL_EN_FONT_KEY = "global_en_font";
inline constexpr std::string_view DEFAULT_EN_FONT = "Times New Roman";

/// Whether row i (0-based) belongs to the reference details that the default switch hides.
std::vector<bool> ref_detail_rows();

/// How a control's value is taken: "bool", "combo_edit", "combo" or "text".
std::string_view value_tag(std::string_view kind);

/// One control of a confirmed form as the dialog reads it: its key, value tag and value
/// ("1"/"0" for a box).
struct Control {
  std::string key, tag, value;
};

/// The form values of a confirmed form: trimmed non-empty texts, true for ticked boxes;
/// while the reference default box is ticked, no key starting "ref_t_" or "ref_i_".
Json collect_values(const std::vector<Control>& controls);

/// The dialog's starting values: `init` with an empty or missing "global_en_font" set
/// to "Times New Roman" (a copy; `init` is not changed).
Json dialog_start_values(const Json& init);

}  // namespace gui::manual
