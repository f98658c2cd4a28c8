// detail.h: small readers of profile members and run properties shared by the files of this folder.
#pragma once

#include <string>
#include <vector>

#include "core/common/json.h"
#include "core/doc/judgement/conformance.h"
#include "core/doc/records/records.h"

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
/// The keys of `keys` (one property's group) that the record states, with their values;
/// {} where it states none of them or is no object.
inline Json property_part(const Json& rec, const std::vector<const char*>& keys) {
  Json part = Json::object();
  if (!rec.is_object()) return part;
  for (const char* k : keys)
    if (rec.contains(k) && !rec.at(k).is_null()) part[k] = rec.at(k);
  return part;
}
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

/// The authorities a profile value comes from, highest first, as the reports name them:
/// a Word comment, the template's text stating it in words, the template's own sample
/// paragraphs, its style definitions.
inline constexpr const char* BY_COMMENT = "批注";
inline constexpr const char* BY_TEXT = "模板文字";
inline constexpr const char* BY_SAMPLES = "模板样例";
inline constexpr const char* BY_STYLE = "模板样式";
/// Not an authority: a value the style alone gave and the template's own prose contradicts,
/// which the profile therefore does not state.
inline constexpr const char* UNSETTLED = "模板样式与模板正文外的段落不一，不作要求";

/// The profile's `authority` member as extraction fills it: requirement key → value key →
/// the authority that gave it.
class ValueAuthority {
 public:
  /// Notes the authority of every value of `level`: a key `asked` (the comments) holds is
  /// the comment's, one `stated` (the text) holds the text's, any other the samples' or,
  /// without samples, the style's.
  void note(const std::string& key, const Json& level, const Json& asked, const Json& stated, bool from_samples) {
    Json by = Json::object();
    for (auto it = level.begin(); it != level.end(); ++it) {
      if (it.key() == docx::SHOWN_FIRST_LINES_KEY) continue;
      const auto holds = [&](const Json& rule) { return rule.is_object() && rule.contains(it.key()) && !rule.at(it.key()).is_null(); };
      by[it.key()] = holds(asked) ? BY_COMMENT : holds(stated) ? BY_TEXT : from_samples ? BY_SAMPLES : BY_STYLE;
    }
    map_[key] = std::move(by);
  }
  /// Marks the keys of `key` that the profile leaves unstated because the template
  /// contradicts itself on them (UNSETTLED).
  void unsettled(const std::string& key, const std::vector<std::string>& value_keys) {
    for (const std::string& k : value_keys) map_[key][k] = UNSETTLED;
  }
  /// The member, the heading levels and the body first as in `levels`.
  Json take() {
    Json out = Json::object();
    for (const char* k : {"1", "2", "3", "body"})
      if (map_.contains(k)) out[k] = std::move(map_[k]);
    for (auto it = map_.begin(); it != map_.end(); ++it)
      if (!out.contains(it.key())) out[it.key()] = std::move(*it);
    return out;
  }

 private:
  Json map_ = Json::object();
};

}  // namespace format_profile::detail
