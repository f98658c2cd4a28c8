// run.h: the desktop's start. `vyk` loads this library at run time and calls
// vyk_gui_main; the test harness calls run_desktop with its own engine.
#pragma once

#include "gui/model/ports.h"

namespace gui::desktop {

/// Builds and runs the desktop window with `engine` until it closes, then ends the
/// process (flushed, without tearing down the interpreter another thread may still post
/// to). Returns only when the toolkit cannot start: the exit status, after a message on
/// standard error.
int run_desktop(int argc, char** argv, Engine& engine);

}  // namespace gui::desktop

extern "C" int vyk_gui_main(int argc, char** argv);
