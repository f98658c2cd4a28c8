// process.cpp: the program's argument list, executable and working directory.
#include "app/process/process.h"

#include <system_error>

namespace proc {

// Keeps the argument list in one static object and asks the system for paths, turning a reported
// error into an empty path. absolute_normal builds on current_dir, as executable_dir does on
// executable_path.
static std::vector<std::string>& stored_args() {
  static std::vector<std::string> a;
  return a;
}

void set_args(std::vector<std::string> a) { stored_args() = std::move(a); }
const std::vector<std::string>& args() { return stored_args(); }

std::filesystem::path executable_path() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : p;
}

std::filesystem::path executable_dir() {
  auto p = executable_path();
  return p.empty() ? p : p.parent_path();
}

std::filesystem::path current_dir() {
  std::error_code ec;
  auto p = std::filesystem::current_path(ec);
  return ec ? std::filesystem::path() : p;
}

std::filesystem::path absolute_normal(const std::filesystem::path& p) {
  if (p.empty()) return {};
  std::filesystem::path abs = p;
  if (p.is_relative()) {
    auto cwd = current_dir();
    // Without a working directory a relative path cannot be made absolute, so the result is empty.
    if (cwd.empty()) return {};
    abs = cwd / p;
  }
  auto n = abs.lexically_normal();
  // "/a/b/" normalises to "/a/b/"; the directory itself is meant.
  if (n.has_filename() || n == n.root_path()) return n;
  // The trailing slash leaves an empty file name, so the parent of "/a/b/" is "/a/b".
  return n.parent_path();
}

}  // namespace proc
