// subprocess.h: running another program directly (never through a shell) as the leader of
// its own process group: with both output streams captured and a time limit that kills the
// whole group, or with the caller's streams and no limit. Also the PATH lookup of a program.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace proc {

/// The program could not be started (missing, not executable, no resources).
struct SpawnError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
/// The program ran past its time limit; its whole process group has been killed.
struct TimeoutError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// What a finished run left: exit status (minus the signal number when a signal ended it)
/// and the bytes of both streams.
struct Captured {
  int exit_status = 0;
  std::string out;
  std::string err;
};

/// Runs argv[0] (a path, not searched on PATH) with `argv`, standard input from /dev/null,
/// both output streams drained while it runs. The run ends when the program itself exits;
/// descendants that keep its pipes open do not hold the caller. Past `limit` the program's
/// process group is killed and TimeoutError thrown. Throws SpawnError when it cannot start.
/// `env`: variables ("NAME=value") the program gets in place of, or besides, the caller's.
Captured run_captured(const std::vector<std::string>& argv, std::chrono::milliseconds limit,
                      const std::vector<std::string>& env = {});

/// Kills the process group of every run_captured still waiting for its program and waits
/// (at most about two seconds) until those groups are gone, so that nothing they would
/// still write appears afterwards. For a process about to end. Never fails.
void kill_captured_runs() noexcept;

/// Runs argv[0] (a path) with the caller's streams and working directory and waits for it.
/// Returns its exit status as run_captured does. Throws SpawnError when it cannot start.
int run_and_wait(const std::vector<std::string>& argv);

/// The first executable regular file called `name` in the directories of `search_path`
/// (":"-separated, empty entries skipped), as "<dir>/<name>"; nullopt when there is none.
std::optional<std::filesystem::path> find_on_path(std::string_view name, std::string_view search_path);

/// The value of PATH, or "" when it is unset.
std::string env_path();

}  // namespace proc
