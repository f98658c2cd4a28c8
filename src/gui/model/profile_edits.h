// profile_edits.h: the profile confirmation's logic without the dialog: the text a row
// shows for a template profile, the reading of an entered size, the corrections a
// confirmed form makes, and writing them into the profile.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/json.h"
#include "gui/model/form_tables.h"
#include "gui/model/ports.h"

namespace gui::confirm {

/// Last keys of the paths whose entries must read as numbers.
inline constexpr std::array<std::string_view, 9> NUM_FIELDS = {
    "indent_chars", "line_val", "top_cm", "bottom_cm", "left_cm", "right_cm", "before_pt", "after_pt", "hanging_cm"};

/// A stored value as text: texts unchanged, whole numbers in digits, fractions in the
/// shortest form that keeps ".0" ("2.5", "3.0"), anything else as its JSON text.
std::string stored_text(const Json& v);

/// The line spacing a profile record states, as a requirement holds it (`line_rule` and
/// `line_val`: 240ths of a line for "auto", points for "exact" and "atLeast"): its
/// line_val and the line_rule beside it; without a line_val, the template style's raw
/// line height (`line`) by the rule the style gives it (`lineRule`; a record that keeps
/// none, by its line_rule, else as Word reads a line without a rule: in lines). A raw
/// height that reads as no number is kept as line_val; {} where the record states none.
Json record_spacing(const Json& rec);
/// The record's line spacing as the findings name it ("1.5倍行距", "固定值20磅", "最小值25磅");
/// nullopt where it reads as none. Every text of the desktop that names a spacing says it so.
std::optional<std::string> spacing_text(const Json& rec);

/// The text a row shows: the first candidate holding a value other than null or "",
/// half-points shown as the points they are (21 as "10.5"), template margins in twips
/// as centimetres ("%.2f"); a line spacing as its record states it (record_spacing), in
/// lines where it counts lines ("1.5") and in points where it is a height; "" when no
/// candidate holds a value.
std::string field_value(const Json& profile, const std::vector<KeyPath>& candidates);

/// Whether the line spacing a row shows is counted in lines rather than points: the
/// record of the candidate that holds its value states the rule "auto" or "single"
/// (record_spacing).
bool spacing_in_lines(const Json& profile, const std::vector<KeyPath>& candidates);
/// Whether the line spacing a row shows is a least height in points: the record of the
/// candidate that holds its value states the rule "atLeast".
bool spacing_at_least(const Json& profile, const std::vector<KeyPath>& candidates);
/// The row's label in the unit its value is shown in ("正文行距(倍)" for lines,
/// "正文行距(最小值，磅)" for a least height).
std::string row_label(const Json& profile, const form::EditField& field);

/// Points of an entered size: a decimal number or a Chinese size name ("小四号" is
/// "小四"); nullopt for an empty text, "12pt", "小七" and anything else.
std::optional<double> cn_size_to_pt(std::optional<std::string_view> text);

/// One row of the confirmation form as the dialog hands it over.
struct Row {
  std::vector<KeyPath> candidates;
  std::string text;     // what the row holds now
  form::FieldKind kind;
  std::string initial;    // what it showed when the dialog opened
  bool in_lines = false;  // a line spacing shown and entered in lines, not points
  bool at_least = false;  // a line spacing in points that is a least height, not an exact one
};

/// The corrections of a confirmed form, in row order. A row left empty or unchanged, a
/// reference row, a size naming no size and a non-number in a number row give none. A
/// line spacing in points is written exact, or at least where the row shows a least height;
/// one in lines as 240ths of a line, "auto".
std::vector<Edit> build_edits(const std::vector<Row>& rows);

/// Stores the edits in the profile; a margin in centimetres is mirrored in whole twips
/// beside it under spec -> page. New keys go last in their object.
void apply_edits(Json& profile, const std::vector<Edit>& edits);

}  // namespace gui::confirm
