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
/// The message for a desktop library that is missing or damaged: one line that says so,
/// then the loader's own error for each place tried.
std::string library_error_message(const std::vector<std::string>& loader_errors);
/// Whether a loader error says that a Tk or Tcl library the desktop needs is missing.
bool is_toolkit_missing(const std::string& loader_error);

/// Loads the library and runs the window with the process arguments; returns its exit
/// status. When Tk or Tcl is missing: the toolkit-missing message on `err`, and 1; when
/// the library or its entry cannot be loaded otherwise: library_error_message, and 1.
int run(const std::vector<std::filesystem::path>& candidates, int argc, char** argv, std::ostream& err);

}  // namespace desktop
