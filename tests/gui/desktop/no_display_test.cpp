// `vyk` without a command and without a display: the desktop cannot start, so the
// program ends with status 1 and says why on standard error.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>

#include "core/common/subprocess.h"

TEST(DesktopStart, WithoutADisplayTheProgramExitsOneWithTheReason) {
  const char* display = getenv("DISPLAY");
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  const proc::Captured r = proc::run_captured({VYK_PROGRAM}, std::chrono::seconds(60));
  if (display) setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.err.find("the desktop window could not open"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}
