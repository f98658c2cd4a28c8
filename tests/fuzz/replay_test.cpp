// Replays the inputs that once made a harness fail (tests/fuzz/regressions/<harness>/),
// so every normal test run checks them again without a fuzzer, and shows the faults
// that fuzzing found with inputs built here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/common/fileio.h"
#include "core/common/regex.h"
#include "docx_fixture.h"
#include "harness.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> kept_inputs(const std::string& harness) {
  std::vector<fs::path> files;
  const fs::path dir = testsupport::source_dir() / "tests/fuzz/regressions" / harness;
  if (fs::is_directory(dir))
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

TEST(FuzzReplay, KeptXmlPartInputsHold) {
  const auto files = kept_inputs("xml_part");
  ASSERT_FALSE(files.empty());
  for (const auto& f : files) {
    SCOPED_TRACE(f.filename().string());
    EXPECT_EQ(fuzz::xml_part_fault(fileio::read_file(f)), std::nullopt);
  }
}

namespace {

// Every kept input of a harness that writes its input into a scratch folder holds.
template <class Fault>
void expect_kept_inputs_hold(const std::string& harness, Fault fault) {
  const auto files = kept_inputs(harness);
  ASSERT_FALSE(files.empty());
  testsupport::TempDir dir;
  for (const auto& f : files) {
    SCOPED_TRACE(f.filename().string());
    EXPECT_EQ(fault(fileio::read_file(f), dir.path()), std::nullopt);
  }
}

}  // namespace

TEST(FuzzReplay, KeptPackageInputsHold) { expect_kept_inputs_hold("package", fuzz::package_fault); }

TEST(FuzzReplay, KeptProfileInputsHold) { expect_kept_inputs_hold("profile", fuzz::profile_fault); }

TEST(FuzzReplay, LongReferenceTailWithManySpacesIsWalkedInLinearWork) {
  // A reference list whose last entry runs on into a long text of short words (an
  // appendix of foreign-language text after the list): the reference walk joins it into
  // one entry, and white-space collapsing meets one match per word. Every pass of every
  // engine over it must check the text once, not once per match.
  testsupport::TempDir dir;
  const auto checked_for = [&](int word_count, std::size_t& text_bytes) {
    std::string words;
    for (int i = 0; i < word_count; ++i) words += "word ";
    text_bytes = words.size();
    const fs::path src = testsupport::docx_with_body(
        dir / ("src" + std::to_string(word_count) + ".docx"),
        "<w:p><w:r><w:t>参考文献</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>[1] 张三. 论文题目[J]. 学报, 2020, 3(2): 1-9.</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>外文资料原文</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>" + words + "</w:t></w:r></w:p>");
    const auto before = rx::utf_checked_bytes();
    EXPECT_EQ(fuzz::package_fault(fileio::read_file(src), dir.path()), std::nullopt);
    return rx::utf_checked_bytes() - before;
  };
  std::size_t bytes = 0, twice_bytes = 0;
  const auto once = checked_for(40'000, bytes);
  const auto twice = checked_for(80'000, twice_bytes);
  // Some hundred passes over the text at most; one check per match would be 40 000.
  EXPECT_LT(once, 200 * bytes);
  // Twice the text, twice the work: a check per match would make it four times.
  EXPECT_LT(static_cast<double>(twice), 2.5 * static_cast<double>(once)) << once << " then " << twice;
}
