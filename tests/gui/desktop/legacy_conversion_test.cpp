// A legacy thesis in the window with the program's engines and LibreOffice, at 1366x768
// and 1024x768: the scenario gets a real .doc made here from the example thesis.
#include <gtest/gtest.h>

#include <chrono>

#include "core/common/fileio.h"
#include "core/common/subprocess.h"
#include "core/common/tempdir.h"
#include "docx_fixture.h"
#include "office.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the window harness under Xvfb once per screen size and passes when it exits with 0. The
// checks on the window itself lie in the Tcl scenario picked by screen width; the document path
// and engine choice reach the harness through environment variables.
class LegacyConversion : public ::testing::TestWithParam<const char*> {};

TEST_P(LegacyConversion, ConvertsOncePerThesisWithAWordAndACancel) {
  if (!proc::find_on_path("xvfb-run", proc::env_path())) GTEST_SKIP() << "xvfb-run missing";
  if (!proc::find_on_path("soffice", proc::env_path())) GTEST_SKIP() << "no office suite to convert with";
  const fs::path dir = fileio::make_temp_dir("vyk_legacy_conv_");
  fs::copy_file(testsupport::source_dir() / "examples" / "thesis.docx", dir / "论文.docx");
  ASSERT_TRUE(testsupport::libreoffice_convert({dir / "论文.docx"}, "doc", dir / "legacy"));
  setenv("VYK_LEGACY_DOC", (dir / "legacy" / "论文.doc").c_str(), 1);
  setenv("VYK_FAKE_ENGINE", "real", 1);
  const std::string screen = GetParam();
  // For "1366x768" the part before the x gives convert_once_1366.tcl; the screen argument below
  // adds the colour depth, 1366x768x24.
  const std::string scenario = std::string(VYK_SCENARIO_DIR) + "/convert_once_" + screen.substr(0, screen.find('x')) + ".tcl";
  const proc::Captured r = proc::run_captured(
      {"/bin/bash", VYK_RUN_XVFB, VYK_GUI_HARNESS, scenario, VYK_GUI_SHOTS, screen + "x24"}, 900s);
  // The variables belong to the whole test process, so they are removed before the next screen
  // size or test runs.
  unsetenv("VYK_LEGACY_DOC");
  unsetenv("VYK_FAKE_ENGINE");
  EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Screens, LegacyConversion, ::testing::Values("1366x768", "1024x768"),
                         [](const auto& info) { return std::string(info.param).substr(0, 4); });

}  // namespace
