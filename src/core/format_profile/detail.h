// detail.h: small readers of profile members and run properties shared by the files of this folder.
#pragma once

#include <string>
#include <vector>

#include "core/common/json.h"
#include "core/docxutils/records.h"

namespace format_profile::detail {

/// A member of an object; null when `obj` is no object or lacks the key.
const Json& member(const Json& obj, const std::string& key);
/// A member that is an object; an empty object otherwise.
const Json& object_member(const Json& obj, const std::string& key);

/// The groups of requirement keys that state one property each: a paragraph that states
/// one key of a group states the property, and a requirement that gives one gives the
/// whole group.
inline const std::vector<std::vector<const char*>> PROPERTY_GROUPS = {
    {"zh_font"}, {"en_font"}, {"sz", "size"}, {"bold"}, {"align"},
    {"indent_type", "indent_chars", "hanging_chars", "hanging_cm"},
    {"line_rule", "line_val"}, {"before_pt", "before_lines"}, {"after_pt", "after_lines"}};
/// The keys of the style form in the order it states them.
inline const std::vector<const char*> STYLE_FORM_KEYS = {
    "zh_font", "en_font", "sz", "size", "bold", "align", "indent_type", "hanging_chars", "hanging_cm", "indent_chars",
    "line_rule", "line_val", "before_lines", "before_pt", "after_lines", "after_pt"};

/// Run properties (JSON form) with their Latin slots as the reader sees them: `fonts`
/// resolved through the theme, which the properties do not hold; a slot no level names
/// is left out.
inline Json with_latin_fonts(Json rpr, const docx::LatinFonts& fonts) {
  if (!rpr.is_object()) rpr = Json::object();
  for (const auto& [key, font] : {std::pair{"hAnsi", &fonts.h_ansi}, std::pair{"ascii", &fonts.ascii}}) {
    if (font->empty()) rpr.erase(key);
    else rpr[key] = *font;
  }
  return rpr;
}

}  // namespace format_profile::detail
