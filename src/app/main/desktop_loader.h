// desktop_loader.h: the desktop window lives in a shared library loaded at run time, so
// that the command line works on a machine without the window toolkit.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace desktop {

/// The desktop library's file name and its entry point.
inline constexpr const char* LIBRARY_FILE = "libvyk_gui.so";
inline constexpr const char* ENTRY_SYMBOL = "vyk_gui_main";

/// Where the library is looked for, in order: beside the executable, then in
/// <exe dir>/../lib/vyk.
std::vector<std::filesystem::path> library_candidates(const std::filesystem::path& exe_dir);

/// The four-line message shown when the toolkit cannot be loaded.
std::string toolkit_missing_message();

/// Loads the library and runs the window with the process arguments; returns its exit
/// status. When the library or its entry cannot be loaded: the toolkit-missing message
/// on `err`, and 1.
int run(const std::vector<std::filesystem::path>& candidates, int argc, char** argv, std::ostream& err);

}  // namespace desktop
