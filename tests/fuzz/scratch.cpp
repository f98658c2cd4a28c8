// scratch.cpp: the scratch folder a libFuzzer process writes its inputs into.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "harness.h"

namespace fuzz {

const std::filesystem::path& scratch_dir(const char* harness) {
  // One harness runs in a fuzzing process: the first name asked for is the folder's.
  static const std::filesystem::path dir = [harness] {
    auto d = std::filesystem::temp_directory_path() / ("vyk_fuzz_" + std::string(harness) + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratch_dir(""), ec);
    });
    return d;
  }();
  return dir;
}

}  // namespace fuzz
