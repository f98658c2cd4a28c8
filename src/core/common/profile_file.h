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

/// The profile at `path`, a JSON object ({} for the generic rules). Throws ProfileError.
Json read(const std::filesystem::path& path);

}  // namespace profile_file
