// profile_members.cpp: tolerant readers of profile members (see detail.h).
#include "detail.h"

namespace format_profile::detail {

const Json& member(const Json& obj, const std::string& key) {
  static const Json NONE;
  const Json* v = js::find_member(obj, key);
  return v ? *v : NONE;
}

const Json& object_member(const Json& obj, const std::string& key) {
  static const Json EMPTY = Json::object();
  const Json& v = member(obj, key);
  return v.is_object() ? v : EMPTY;
}

}  // namespace format_profile::detail
