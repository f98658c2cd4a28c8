// wheel.cpp: mouse-wheel scrolling for the scrollable forms and windows. Linux delivers
// both "<MouseWheel>" (with a delta) and X11 buttons 4 and 5 (without one); both are
// bound, and the one conversion in model/window_utils decides the step count.
#include <stdexcept>

#include "core/common/numbers.h"
#include "gui/desktop/tk_window.h"
#include "gui/model/window_utils.h"

namespace gui::desktop {

// ::vyk::scroll canvas button delta: scrolls by the steps of one wheel event. The break
// keeps the widget's own wheel binding from acting too: a list box under the pointer
// would otherwise change its choice while the form scrolls.
static int scroll_cmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (objc != 4) {
    tcl::set_result(interp, "usage: ::vyk::scroll canvas button delta");
    return TCL_ERROR;
  }
  const int button = static_cast<int>(num::parse_int(tcl::text_of(objv[2])).value_or(0));
  const int steps = wheel_steps_event(button, tcl::text_of(objv[3]));
  if (steps != 0) tcl::try_call(interp, {tcl::text_of(objv[1]), "yview", "scroll", num::format_int(steps), "units"});
  return TCL_BREAK;
}

static int bind_wheel_cmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (objc != 3) {
    tcl::set_result(interp, "usage: ::vyk::bind_wheel widget canvas");
    return TCL_ERROR;
  }
  try {
    bind_wheel(interp, tcl::text_of(objv[1]), tcl::text_of(objv[2]));
    return TCL_OK;
  } catch (const std::exception& e) {
    tcl::set_result(interp, e.what());
    return TCL_ERROR;
  }
}

void register_wheel_commands(Tcl_Interp* interp) {
  Tcl_CreateObjCommand(interp, "::vyk::scroll", scroll_cmd, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "::vyk::bind_wheel", bind_wheel_cmd, nullptr, nullptr);
}

void bind_wheel_tree(Tcl_Interp* interp, const std::string& top, const std::string& canvas) {
  std::vector<std::string> todo{top};
  while (!todo.empty()) {
    const std::string w = todo.back();
    todo.pop_back();
    bind_wheel(interp, w, canvas);
    for (std::string& child : tcl::split_list(interp, tcl::call(interp, {"winfo", "children", w})))
      todo.push_back(std::move(child));
  }
}

void bind_wheel(Tcl_Interp* interp, const std::string& widget, const std::string& canvas) {
  // %D and %b are filled in by Tk when the event fires; the canvas path travels as a word.
  tcl::call(interp, {"bind", widget, "<MouseWheel>", tcl::list({"::vyk::scroll", canvas, "0", "%D"})});
  tcl::call(interp, {"bind", widget, "<Button-4>", tcl::list({"::vyk::scroll", canvas, "4", "0"})});
  tcl::call(interp, {"bind", widget, "<Button-5>", tcl::list({"::vyk::scroll", canvas, "5", "0"})});
}

}  // namespace gui::desktop
