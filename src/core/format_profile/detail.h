// detail.h: small readers of profile members shared by the files of this folder.
#pragma once

#include <string>

#include "core/common/json.h"

namespace format_profile::detail {

/// A member of an object; null when `obj` is no object or lacks the key.
const Json& member(const Json& obj, const std::string& key);
/// A member that is an object; an empty object otherwise.
const Json& object_member(const Json& obj, const std::string& key);

}  // namespace format_profile::detail
