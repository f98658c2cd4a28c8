// libFuzzer entry: one profile file through the profile reader, the check, the fix and
// the older checker.
#include <cstdint>

#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::verdict("profile", [&] {
    return fuzz::profile_fault({reinterpret_cast<const char*>(data), size}, fuzz::scratch_dir("profile"));
  });
}
