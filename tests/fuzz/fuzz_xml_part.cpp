// libFuzzer entry: one XML part through parse, write and parse again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    if (auto fault = fuzz::xml_part_fault({reinterpret_cast<const char*>(data), size})) {
      std::fprintf(stderr, "xml_part fault: %s\n", fault->c_str());
      std::abort();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "xml_part: unexpected exception: %s\n", e.what());
    std::abort();
  }
  return 0;
}
