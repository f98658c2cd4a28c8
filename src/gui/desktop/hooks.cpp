#include "gui/desktop/hooks.h"

#include <cstdlib>
#include <iostream>

#include "core/common/numbers.h"
#include "gui/desktop/tk_window.h"

namespace gui::desktop {

#ifdef VYK_TEST_HOOKS

namespace {
struct Hooked {
  TkWindow* window;
  App* app;
};

int widget_cmd(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  auto* h = static_cast<Hooked*>(data);
  const std::string path = objc == 2 ? h->window->widget(Tcl_GetString(objv[1])) : "";
  if (path.empty()) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj("usage: ::vyk::widget field (a named widget)", -1));
    return TCL_ERROR;
  }
  Tcl_SetObjResult(interp, Tcl_NewStringObj(path.c_str(), -1));
  return TCL_OK;
}

int dump_cmd(ClientData data, Tcl_Interp* interp, int, Tcl_Obj* const[]) {
  auto* h = static_cast<Hooked*>(data);
  Json j = h->app->dump();
  j["cur_scale"] = h->window->cur_scale();
  Json log = Json::array();
  for (const std::string& m : h->app->messages()) log.push_back(m);
  j["log"] = log;
  const std::string line = js::dump(j, -1);
  Tcl_SetObjResult(interp, Tcl_NewStringObj(line.c_str(), static_cast<int>(line.size())));
  return TCL_OK;
}
}  // namespace

void start_test_hooks(Tcl_Interp* interp, TkWindow& window, App& app) {
  static Hooked hooked{&window, &app};
  Tcl_CreateObjCommand(interp, "::vyk::widget", widget_cmd, &hooked, nullptr);
  Tcl_CreateObjCommand(interp, "::vyk::dump", dump_cmd, &hooked, nullptr);
  const char* script = std::getenv("VYK_GUI_TEST_SCRIPT");
  if (!script || !*script) return;
  if (!tcl::try_call(interp, {"source", script})) {
    std::cerr << "vyk: test script failed: " << tcl::get_var(interp, "errorInfo") << std::endl;
    tcl::set_var(interp, "::vyk::exit_code", "1");
    tcl::try_call(interp, {"destroy", "."});
  }
}

int test_exit_code(Tcl_Interp* interp) {
  return static_cast<int>(num::parse_int(tcl::get_var(interp, "::vyk::exit_code")).value_or(0));
}

#else

void start_test_hooks(Tcl_Interp*, TkWindow&, App&) {}
int test_exit_code(Tcl_Interp*) { return 0; }

#endif

}  // namespace gui::desktop
