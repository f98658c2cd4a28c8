// libFuzzer entry: one XML part through parse, write and parse again.
#include <cstdint>

#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::verdict("xml_part", [&] { return fuzz::xml_part_fault({reinterpret_cast<const char*>(data), size}); });
}
