// detail.h: the conversion-directory registry shared by the conversion and the clean-up.
#pragma once

#include <filesystem>

namespace convert::detail {

/// Records a conversion directory for the next clean-up.
void track_conv_dir(const std::filesystem::path& dir);

}  // namespace convert::detail
