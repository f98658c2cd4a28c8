// profile_file.h: a format profile file read the one way the check, the fix and the
// older checker take it: whole, bounded in size and nesting (json.h), a JSON object at the
// top, or refused with a reason a student can act on.
#pragma once

#include <filesystem>
#include <stdexcept>

#include "core/common/json.h"

namespace profile_file {

/// A profile the program cannot use: the file cannot be read, is too large, is no JSON
/// (or nests too deep), or its top level or one of its sections has a shape no reader
/// takes. Engines that refuse a profile's inner shape derive their own error from it.
struct ProfileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Refuses a profile whose shape no reader takes, the same for the check, the fix and
/// every other reader: the top level is no map; `headingStyles` is no map, has a key that
/// is no integer or an entry given that is neither a record nor a style name; `levels`, `spec`,
/// `spec.page`, `spec.cats` or `tables` is no map, or a member of `levels` or `spec.cats` is
/// no record; `source` is no text. A section or an entry given as an empty value (null,
/// false, 0, "", [], {}) reads as absent. The reason follows `prefix` ("格式画像的"). Throws ProfileError.
void check_shape(const Json& profile, const std::string& prefix = "格式画像的");

/// The profile at `path`, a JSON object ({} for the generic rules), whose shape passed
/// check_shape. Throws ProfileError, naming the file.
Json read(const std::filesystem::path& path);

}  // namespace profile_file
