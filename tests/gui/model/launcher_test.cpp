// The system launcher: "xdg-open" from PATH with the target as its one argument, no
// shell between them, and targets that could pass for options or carry control
// characters refused before anything starts.
#include "gui/model/launcher.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/common/fileio.h"
#include "core/common/tempdir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A leading dash is refused because xdg-open could read it as an option. A tab, a newline and 0x7f
// are refused as raw characters, but the percent-encoded newline in the mailto target is plain
// text and passes.
TEST(Launcher, RefusesOptionLikeAndControlCharacterTargets) {
  const struct {
    const char* target;
    bool ok;
  } CASES[] = {
      {"/home/u/论文", true},   {"https://www.example.invalid/", true}, {"mailto:a@b.cn?body=%0A", true},
      {"", false},              {"-x", false},                         {"--help", false},
      {"a\nb", false},          {"a\tb", false},                       {"a\x7f", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(gui::is_launchable(c.target), c.ok);
  }
}

TEST(Launcher, StartsXdgOpenWithTheTargetAsOneWord) {
  const fs::path dir = fileio::make_temp_dir("vyk_launcher_test_");
  const fs::path log = dir / "log";
  {
    std::ofstream script(dir / "xdg-open");
    script << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >>'" << log.string() << "'\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  // The value is copied because a later setenv may invalidate the pointer getenv returned.
  const std::string old_path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (dir.string() + ":" + old_path).c_str(), 1);

  gui::XdgLauncher launcher;
  EXPECT_TRUE(launcher.open("/a b/$(touch x); 'c'"));
  EXPECT_FALSE(launcher.open("-n"));
  // The opener runs on its own after open returns, so the log is awaited for up to 100 * 20 ms.
  // The file appears before printf has written to it, hence the further pause.
  for (int i = 0; i < 100 && !fs::exists(log); ++i) std::this_thread::sleep_for(20ms);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(fileio::read_file(log), "1|/a b/$(touch x); 'c'\n");
  EXPECT_FALSE(fs::exists(fs::current_path() / "x"));

  // PATH now holds only the temporary directory, so a real xdg-open on the machine cannot be found
  // once the script is removed.
  setenv("PATH", dir.c_str(), 1);
  fs::remove(dir / "xdg-open");
  EXPECT_FALSE(launcher.open("/tmp")) << "no opener: a quiet false";
  setenv("PATH", old_path.c_str(), 1);
  fs::remove_all(dir);
}

}  // namespace
