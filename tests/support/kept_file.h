// kept_file.h: a text compared with a file kept beside the tests; with the environment
// variable VYK_UPDATE_EXPECTED set, the kept file is rewritten instead (after a deliberate
// change of what an engine writes). Also the columns of a kept table's line.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/common/fileio.h"

namespace testsupport {

inline void expect_kept_file(const std::filesystem::path& file, const std::string& text) {
  if (std::getenv("VYK_UPDATE_EXPECTED")) {
    std::filesystem::create_directories(file.parent_path());
    fileio::write_file_atomic(file, text);
    return;
  }
  std::string want;
  ASSERT_NO_THROW(want = fileio::read_file(file)) << file;
  EXPECT_EQ(text, want) << "differs from " << file;
}

/// The tab-separated columns of one line of a kept table (an empty line is one empty column).
inline std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
    out.push_back(line.substr(from, tab - from));
  out.push_back(line.substr(from));
  return out;
}

}  // namespace testsupport
