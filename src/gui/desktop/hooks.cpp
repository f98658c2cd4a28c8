/*
 * Gives a test script a way to look into the running window: Tcl commands turn a field name into a
 * widget path, return the state with its messages, and list the start texts. start_test_hooks
 * registers them and then sources the script, before the caller enters the event loop. A script
 * leaves its result in the Tcl variable ::vyk::exit_code, which test_exit_code reads once that
 * loop has ended. Without VYK_TEST_HOOKS the same two functions are empty stubs, so callers need
 * no condition of their own.
 */
#include "gui/desktop/hooks.h"

#include <cstdlib>
#include <iostream>

#include "core/common/numbers.h"
#include "gui/desktop/tk_window.h"
#include "gui/texts.h"

namespace gui::desktop {

#ifdef VYK_TEST_HOOKS

namespace {
struct Hooked {
  TkWindow* window;
  App* app;
};

int widget_cmd(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  auto* h = static_cast<Hooked*>(data);
  // A wrong argument count also yields an empty path, so both mistakes end in the one usage error
  // below.
  const std::string path = objc == 2 ? h->window->widget(tcl::text_of(objv[1])) : "";
  if (path.empty()) {
    tcl::set_result(interp, "usage: ::vyk::widget field (a named widget)");
    return TCL_ERROR;
  }
  tcl::set_result(interp, path);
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
  tcl::set_result(interp, line);
  return TCL_OK;
}
// The texts a fresh window shows, by widget field, straight from texts.h: a scenario
// compares each widget's text with them byte for byte.
int texts_cmd(ClientData, Tcl_Interp* interp, int, Tcl_Obj* const[]) {
  namespace t = gui::text;
  const std::pair<const char*, std::string_view> FRESH[] = {
      {"header_title", t::HEADER_TITLE},   {"header_subtitle", t::HEADER_SUBTITLE},
      {"_thesis_name", t::THESIS_DESC},    {"_template_name", t::TEMPLATE_DESC},
      {"_thesis_dot", t::MARK_NOT_CHOSEN}, {"_thesis_lbl", t::THESIS_NONE},
      {"_tpl_dot", t::MARK_NOT_CHOSEN},    {"_tpl_lbl", t::TEMPLATE_NONE},
      {"_manual_btn", t::MANUAL_BTN_EMPTY}, {"_three_line_chk", t::THREE_LINE},
      {"_mode_template", t::SOURCE_TEMPLATE}, {"_mode_manual", t::SOURCE_MANUAL},
      {"_step_title.0", t::STEP1_TITLE},   {"_step_title.1", t::STEP2_TITLE},
      {"_step_title.2", t::STEP3_TITLE},   {"_next_btn", t::NEXT_GENERIC},
      {"_prev_btn", t::BTN_BACK},          {"bar_right", t::BAR_IDLE_RIGHT},
  };
  Tcl_Obj* dict = Tcl_NewDictObj();
  for (auto [field, text] : FRESH)
    Tcl_DictObjPut(interp, dict, tcl::new_obj(field),
                   tcl::new_obj(text));
  Tcl_SetObjResult(interp, dict);
  return TCL_OK;
}
}  // namespace

void start_test_hooks(Tcl_Interp* interp, TkWindow& window, App& app) {
  // Static because the commands keep this address as their client data long after the function has
  // returned.
  static Hooked hooked{&window, &app};
  Tcl_CreateObjCommand(interp, "::vyk::widget", widget_cmd, &hooked, nullptr);
  Tcl_CreateObjCommand(interp, "::vyk::dump", dump_cmd, &hooked, nullptr);
  Tcl_CreateObjCommand(interp, "::vyk::texts", texts_cmd, nullptr, nullptr);
  const char* script = std::getenv("VYK_GUI_TEST_SCRIPT");
  if (!script || !*script) return;
  if (!tcl::try_call(interp, {"source", script})) {
    std::cerr << "vyk: test script failed: " << tcl::get_var(interp, "errorInfo") << std::endl;
    // Set before the window is destroyed: losing "." ends the event loop, and the exit status is
    // read from this variable right after.
    tcl::set_var(interp, "::vyk::exit_code", "1");
    tcl::try_call(interp, {"destroy", "."});
  }
}

int test_exit_code(Tcl_Interp* interp) {
  // Text that is no number counts as status 0.
  return static_cast<int>(num::parse_int(tcl::get_var(interp, "::vyk::exit_code")).value_or(0));
}

#else

void start_test_hooks(Tcl_Interp*, TkWindow&, App&) {}
int test_exit_code(Tcl_Interp*) { return 0; }

#endif

}  // namespace gui::desktop
