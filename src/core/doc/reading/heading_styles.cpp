// heading_styles.cpp: the record form of a profile's "headingStyles" entries.
#include "core/doc/reading/heading_styles.h"

namespace docx {

Json& normalize_heading_styles(Json& profile) {
  if (!profile.is_object()) return profile;
  auto it = profile.find("headingStyles");
  if (it == profile.end() || !it->is_object()) return profile;

  bool any_string = false;
  Json normalised = Json::object();
  for (const auto& [key, value] : it->items()) {
    if (value.is_string()) {
      normalised[key] = Json{{"styleId", value}};
      any_string = true;
    } else {
      normalised[key] = value;
    }
  }
  // A profile already in record form is left exactly as it is.
  if (any_string) *it = std::move(normalised);
  return profile;
}

}  // namespace docx
