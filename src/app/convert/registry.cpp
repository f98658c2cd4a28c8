// registry.cpp: the process-wide list of conversion directories. A converted document stays
// readable until the next clean-up, which removes every directory listed, newest first.
#include "app/convert/convert.h"
#include "app/convert/detail.h"

#include <mutex>

namespace convert {

namespace {

struct Registry {
  std::mutex lock;
  std::vector<std::filesystem::path> dirs;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void detail::track_conv_dir(const std::filesystem::path& dir) {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  r.dirs.push_back(dir);
}

std::vector<std::filesystem::path> conv_dirs() {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  return r.dirs;
}

void release_conv_dir(const std::filesystem::path& dir) {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  std::erase(r.dirs, dir);
}

void cleanup_conv_dirs() {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  while (!r.dirs.empty()) {
    std::error_code ignored;  // gone already, in use, permission refused: it leaves the list anyway
    std::filesystem::remove_all(r.dirs.back(), ignored);
    r.dirs.pop_back();
  }
}

}  // namespace convert
