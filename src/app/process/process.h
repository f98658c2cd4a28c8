// process.h: what the running program knows about itself: the argument list it was
// started with, the path of its executable and the working directory. Nothing here fails.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace proc {

/// Remembers the process's argument list (called once by the program's own main).
void set_args(std::vector<std::string> args);
/// The argument list as remembered; empty when set_args was never called.
const std::vector<std::string>& args();
/// The path of the running executable (/proc/self/exe), "" when unknown.
std::filesystem::path executable_path();
/// The directory of the running executable, "" when unknown.
std::filesystem::path executable_dir();
/// The current working directory; "" when it cannot be determined (removed, say).
std::filesystem::path current_dir();
/// `p` made absolute against the working directory and normalised lexically
/// ("." and ".." collapsed, links not resolved); "" when that fails.
std::filesystem::path absolute_normal(const std::filesystem::path& p);

}  // namespace proc
