// hooks.h: what a test build adds to the window: commands that name widgets and dump
// the state, and a Tcl script (VYK_GUI_TEST_SCRIPT) sourced once the window exists.
// Without VYK_TEST_HOOKS both functions do nothing.
#pragma once

#include <tcl.h>

namespace gui {
class App;
namespace desktop {
class TkWindow;

void start_test_hooks(Tcl_Interp* interp, TkWindow& window, App& app);
/// The exit status a test script asked for (0 otherwise).
int test_exit_code(Tcl_Interp* interp);

}  // namespace desktop
}  // namespace gui
