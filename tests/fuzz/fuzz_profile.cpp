// libFuzzer entry: one profile file through the profile reader, the check, the fix and
// the older checker.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "harness.h"

namespace {

// One scratch folder per fuzzing process, under the system temp dir, removed at exit.
const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("vyk_fuzz_profile_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratch(), ec);
    });
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::verdict("profile",
                       [&] { return fuzz::profile_fault({reinterpret_cast<const char*>(data), size}, scratch()); });
}
