// Closing the window while the office suite converts a legacy thesis: the conversion is
// ended first, so neither it nor the converted copy of the thesis outlives the window.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "core/common/fileio.h"
#include "core/common/subprocess.h"
#include "core/common/tempdir.h"
#include "docx_fixture.h"
#include "office.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(CloseDuringConversion, LeavesNoConversionAndNoCopyBehind) {
  if (!proc::find_on_path("xvfb-run", proc::env_path())) GTEST_SKIP() << "xvfb-run missing";
  if (!proc::find_on_path("soffice", proc::env_path())) GTEST_SKIP() << "no office suite to convert with";
  const fs::path dir = fileio::make_temp_dir("vyk_close_conv_");
  const fs::path listing = dir / "left.txt";
  // A real legacy document: only a compound file is converted.
  fs::copy_file(testsupport::source_dir() / "examples" / "thesis.docx", dir / "论文.docx");
  ASSERT_TRUE(testsupport::libreoffice_convert({dir / "论文.docx"}, "doc", dir / "legacy"));
  setenv("VYK_LEGACY_DOC", (dir / "legacy" / "论文.doc").c_str(), 1);
  setenv("VYK_GUI_TMP_LIST", listing.c_str(), 1);
  setenv("VYK_FAKE_ENGINE", "real", 1);
  const proc::Captured r =
      proc::run_captured({"/bin/bash", VYK_RUN_XVFB, VYK_GUI_HARNESS, VYK_SCENARIO, VYK_GUI_SHOTS}, 180s);
  unsetenv("VYK_GUI_TMP_LIST");
  unsetenv("VYK_LEGACY_DOC");
  unsetenv("VYK_FAKE_ENGINE");
  EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.out, m, std::regex("converting: (\\S+)"))) << r.out;
  const std::string conv_dir = m[1];
  const std::string left = fileio::read_file(listing);
  // The thesis itself stays; nothing of the conversion (its directory, the suite's own
  // temporary files) does.
  EXPECT_EQ(left, "论文.doc\n") << "left in the temporary directory:\n" << left;
  // No process of the conversion runs on.
  const proc::Captured still = proc::run_captured({"/usr/bin/pgrep", "-f", "--", conv_dir}, 10s);
  EXPECT_NE(still.exit_status, 0) << still.out;
  fs::remove_all(dir);
}

}  // namespace
