// profile_members.cpp: tolerant readers of profile members (see detail.h).
#include "detail.h"

namespace format_profile::detail {

const Json& member(const Json& obj, const std::string& key) {
  static const Json NONE;
  if (!obj.is_object()) return NONE;
  auto it = obj.find(key);
  return it == obj.end() ? NONE : *it;
}

const Json& object_member(const Json& obj, const std::string& key) {
  static const Json EMPTY = Json::object();
  const Json& v = member(obj, key);
  return v.is_object() ? v : EMPTY;
}

}  // namespace format_profile::detail
