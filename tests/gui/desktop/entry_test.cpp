// The program loads the desktop library at run time by file name and entry symbol.
// Without a display the entry reports why on standard error and returns 1.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(DesktopEntry, LoadsByPathAndFailsCleanlyWithoutADisplay) {
  void* lib = dlopen(VYK_GUI_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  using Entry = int (*)(int, char**);
  auto entry = reinterpret_cast<Entry>(dlsym(lib, "vyk_gui_main"));
  ASSERT_NE(entry, nullptr) << dlerror();

  unsetenv("DISPLAY");
  char name[] = "vyk";
  char* argv[] = {name, nullptr};
  testing::internal::CaptureStderr();
  const int status = entry(1, argv);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find("the desktop window could not open"), std::string::npos) << err;
}

}  // namespace
