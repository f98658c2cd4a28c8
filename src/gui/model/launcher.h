// launcher.h: how the desktop hands a folder, a web address or a "mailto:" link to the
// user's desktop: the `Launcher` port, and the system's form of it, which starts
// "xdg-open" with the target as its one argument (no shell) and does not wait for it.
#pragma once

#include <string_view>

namespace gui {

class Launcher {
 public:
  virtual ~Launcher() = default;
  /// Hands `target` to the desktop; false when it was refused or could not be started.
  /// Never throws; nothing is shown to the user either way.
  virtual bool open(std::string_view target) = 0;
};

/// Whether `target` may be handed to the opener: not empty, not starting with "-" (it
/// would be read as an option) and free of control characters.
bool is_launchable(std::string_view target);

/// Starts "xdg-open <target>" found on PATH. The child is reaped by a detached thread,
/// so no zombie stays and SIGCHLD keeps its default handling.
class XdgLauncher : public Launcher {
 public:
  bool open(std::string_view target) override;
};

/// The process's one system launcher.
Launcher& system_launcher();

}  // namespace gui
