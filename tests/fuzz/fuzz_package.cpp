// libFuzzer entry: one package through load, check, profile and reference rewrite.
#include <cstdint>

#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::verdict("package", [&] {
    return fuzz::package_fault({reinterpret_cast<const char*>(data), size}, fuzz::scratch_dir("package"));
  });
}
