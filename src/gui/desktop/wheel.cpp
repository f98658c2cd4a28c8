// wheel.cpp: mouse-wheel scrolling for the scrollable forms and windows. Linux delivers
// both "<MouseWheel>" (with a delta) and X11 buttons 4 and 5 (without one); both are
// bound, and the one conversion in model/window_utils decides the step count.
#include <stdexcept>

#include "core/common/numbers.h"
#include "gui/desktop/tk_window.h"
#include "gui/model/window_utils.h"

namespace gui::desktop {

// ::vyk::scroll canvas button delta: scrolls by the steps of one wheel event.
static int scroll_cmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (objc != 4) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj("usage: ::vyk::scroll canvas button delta", -1));
    return TCL_ERROR;
  }
  const int button = static_cast<int>(num::parse_int(Tcl_GetString(objv[2])).value_or(0));
  const int steps = wheel_steps_event(button, Tcl_GetString(objv[3]));
  if (steps == 0) return TCL_OK;
  tcl::try_call(interp, {Tcl_GetString(objv[1]), "yview", "scroll", num::format_int(steps), "units"});
  return TCL_OK;
}

static int bind_wheel_cmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (objc != 3) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj("usage: ::vyk::bind_wheel widget canvas", -1));
    return TCL_ERROR;
  }
  try {
    bind_wheel(interp, Tcl_GetString(objv[1]), Tcl_GetString(objv[2]));
    return TCL_OK;
  } catch (const std::exception& e) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj(e.what(), -1));
    return TCL_ERROR;
  }
}

void register_wheel_commands(Tcl_Interp* interp) {
  Tcl_CreateObjCommand(interp, "::vyk::scroll", scroll_cmd, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "::vyk::bind_wheel", bind_wheel_cmd, nullptr, nullptr);
}

void bind_wheel(Tcl_Interp* interp, const std::string& widget, const std::string& canvas) {
  // %D and %b are filled in by Tk when the event fires; the canvas path travels as a word.
  tcl::call(interp, {"bind", widget, "<MouseWheel>", tcl::list({"::vyk::scroll", canvas, "0", "%D"})});
  tcl::call(interp, {"bind", widget, "<Button-4>", tcl::list({"::vyk::scroll", canvas, "4", "0"})});
  tcl::call(interp, {"bind", widget, "<Button-5>", tcl::list({"::vyk::scroll", canvas, "5", "0"})});
}

}  // namespace gui::desktop
