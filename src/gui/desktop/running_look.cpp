// running_look.cpp: the look of a running step: the progress bar under the timeline and
// the disabled next button, and the running step's circle.
#include "core/common/numbers.h"
#include "gui/desktop/tk_window.h"
#include "gui/model/palette.h"

namespace gui::desktop {

namespace c = colour;

void TkWindow::apply_progress(bool running) {
  const std::string bar = widget("progress"), next = widget("_next_btn");
  if (running) {
    // Packed again it becomes the step card's last packed widget.
    run({"pack", bar, "-fill", "x", "-padx", "14", "-pady", "4 2"});
    run({bar, "start", "12"});
    run({next, "configure", "-state", "disabled"});
    keep_focus_usable();
  } else {
    // The wizard's redraw that follows gives the next button its state.
    run({bar, "stop"});
    run({"pack", "forget", bar});
  }
}

void TkWindow::show_conversion(bool on) {
  const std::string cancel = widget("cancel_conversion");
  if (cancel.empty()) return;
  if (on && !shown(cancel)) {
    const std::string bar = widget("progress");
    run({"pack", cancel, "-anchor", "e", "-padx", "14", "-pady", "2 2", "-after", bar});
  } else if (!on && shown(cancel)) {
    run({"pack", "forget", cancel});
  }
  keep_focus_usable();
}

void TkWindow::show_running_step(int idx) {
  if (idx < 0 || static_cast<std::size_t>(idx) >= step_circle_.size()) return;
  run({step_circle_[idx], "configure", "-bg", "#ffffff", "-fg", c::ACCENT, "-highlightbackground", c::ACCENT, "-text",
       num::format_int(idx + 1)});
  run({step_title_[idx], "configure", "-fg", c::INK});
}

}  // namespace gui::desktop
