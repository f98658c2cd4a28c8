// tempdir.h: a new directory, private to the user (mode 0700), in the system's temporary
// directory, for work files that a program run creates and later removes.
#pragma once

#include <filesystem>
#include <string_view>

namespace fileio {

/// Creates "<tmp>/<prefix>XXXXXX" with random characters; throws fileio::FileError on failure.
std::filesystem::path make_temp_dir(std::string_view prefix);

}  // namespace fileio
