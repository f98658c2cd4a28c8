// Ending the captured runs still under way, as a closing window does: the program and
// everything it started are gone when the call returns.
#include "core/common/subprocess.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "core/common/tempdir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(KillCapturedRuns, EndsTheRunsUnderWayWithWhatTheyStarted) {
  proc::kill_captured_runs();  // nothing under way: returns at once
  const fs::path dir = fileio::make_temp_dir("vyk_kill_runs_");
  const fs::path pid_file = dir / "child.pid";
  const auto started = std::chrono::steady_clock::now();
  auto run = std::async(std::launch::async, [&] {
    return proc::run_captured({"/bin/sh", "-c", "sleep 30 & echo $! > \"$0\"; wait", pid_file.string()}, 60s);
  });
  for (int i = 0; i < 500 && !fs::exists(pid_file); ++i) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(fs::exists(pid_file));
  std::this_thread::sleep_for(50ms);  // the pid written whole
  pid_t child = 0;
  std::ifstream(pid_file) >> child;
  ASSERT_GT(child, 0);

  proc::kill_captured_runs();
  EXPECT_NE(kill(child, 0), 0) << "the program's own child is gone too";
  const proc::Captured c = run.get();
  EXPECT_EQ(c.exit_status, -SIGKILL);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);
  fs::remove_all(dir);
}

}  // namespace

namespace {

// The program gets the caller's environment with the given variables in place of theirs.
TEST(RunCaptured, GivesTheProgramTheVariablesAsked) {
  setenv("VYK_SUBPROCESS_KEPT", "kept", 1);
  setenv("VYK_SUBPROCESS_SET", "before", 1);
  const proc::Captured c = proc::run_captured(
      {"/bin/sh", "-c", "printf '%s %s %s' \"$VYK_SUBPROCESS_KEPT\" \"$VYK_SUBPROCESS_SET\" \"$VYK_SUBPROCESS_NEW\""}, 10s,
      {"VYK_SUBPROCESS_SET=after", "VYK_SUBPROCESS_NEW=new"});
  EXPECT_EQ(c.out, "kept after new");
  EXPECT_STREQ(std::getenv("VYK_SUBPROCESS_SET"), "before") << "the caller's own stays";
}

}  // namespace
