/*
 * Vets a target and starts xdg-open with it; success means only that the child was started,
 * because its exit status is collected by a detached thread and dropped.
 */
#include "gui/model/launcher.h"

#include <spawn.h>
#include <cerrno>
#include <sys/wait.h>

#include <string>
#include <system_error>
#include <thread>

extern char** environ;

namespace gui {

bool is_launchable(std::string_view target) {
  if (target.empty() || target.front() == '-') return false;
  // Unsigned, so UTF-8 bytes from 0x80 up pass; a signed char would make them negative and refuse
  // them.
  for (unsigned char c : target)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

bool XdgLauncher::open(std::string_view target) {
  if (!is_launchable(target)) return false;
  std::string program = "xdg-open", arg(target);
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  try {
    std::thread([pid] {
      int status = 0;
      // A signal can interrupt the wait, so it is retried.
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread to reap it: the child stays a zombie until the program ends.
  }
  return true;
}

Launcher& system_launcher() {
  static XdgLauncher launcher;
  return launcher;
}

}  // namespace gui
