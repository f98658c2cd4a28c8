// buildinfo.h: the program's version, shared by the command line and the desktop.
#pragma once

#include <string_view>

namespace buildinfo {

/// The running version: three decimal numbers joined by ".".
inline constexpr std::string_view APP_VERSION = "1.3.170";

}  // namespace buildinfo
