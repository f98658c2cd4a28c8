/*
 * Builds the main Tk window and carries traffic both ways between its widgets and App. Widget
 * scripts run "::vyk::call method args", which looks the method up in a table of lambdas and ends
 * in App or in this window; in return App hands over finished views, which the apply methods turn
 * into widget options. Widget paths are found by field name, so the views can be applied once the
 * widgets are built. Two Tcl variables are also copied into App by write traces. build must run
 * before a command is dispatched, because it sets app_ and fills the table.
 */
#include "gui/desktop/tk_window.h"

#include <iostream>

#include "core/common/numbers.h"
#include "gui/desktop/feedback_window.h"
#include "gui/desktop/side_windows.h"
#include "gui/desktop/wrapping.h"
#include "gui/model/card.h"
#include "gui/model/fonts.h"
#include "gui/model/palette.h"
#include "gui/model/settings.h"
#include "gui/model/wizard.h"
#include "gui/texts.h"

namespace gui::desktop {

namespace c = colour;
namespace t = text;

// Window size in build, for a 1366 x 768 screen: the width is min(1180, 1174) = 1174, the height
// min(880, max(675, 696)) = 696. On 1920 x 1080 both wanted sizes fit, giving 1180 x 880.
static constexpr int WANT_W_PX = 1180, WANT_H_PX = 880;
static constexpr double SCREEN_W_SHARE = 0.86, SCREEN_H_SHARE = 0.88;
static constexpr int MIN_W_PX = 1040, MIN_H_PX = 660;
static constexpr int SCREEN_CHROME_PX = 72;    // a task bar and the window's title bar
// Compared with the computed window height, not the screen's: an 800 px screen gives max(704, 728)
// = 728 and so the compact spacing, while 1080 px gives 880 and the normal one.
static constexpr int COMPACT_BELOW_PX = 760;

// The queue is held by reference and must outlive the window. app_ stays null until build, so
// methods that reach App cannot be used before it.
TkWindow::TkWindow(Tcl_Interp* interp, tcl::PostQueue& queue, Assets assets)
    : interp_(interp), queue_(queue), assets_(std::move(assets)) {}

// ---- commands from Tcl --------------------------------------------------------------

static int call_cmd(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  // The pointer is the `this` given to Tcl in register_commands, so the window must stay at its
  // address for as long as the command can be called.
  auto* win = static_cast<TkWindow*>(data);
  if (objc < 2) {
    tcl::set_result(interp, "usage: ::vyk::call method ?arg ...?");
    return TCL_ERROR;
  }
  // objv[0] is the command's own name and objv[1] the method, so the arguments start at 2. They
  // are copied into strings that belong to this call.
  std::vector<std::string> args;
  for (int i = 2; i < objc; ++i) args.emplace_back(tcl::text_of(objv[i]));
  // A C++ exception must not unwind through Tcl's C frames. Whatever a handler throws stops here
  // and becomes an ordinary Tcl error whose message is the exception's text.
  try {
    win->dispatch(tcl::text_of(objv[1]), args);
    return TCL_OK;
  } catch (const std::exception& e) {
    tcl::set_result(interp, e.what());
  } catch (...) {
    tcl::set_result(interp, "unknown error");
  }
  return TCL_ERROR;
}

// Background errors go to stderr; Tk's own dialog would show a user a raw trace.
static int bgerror_cmd(ClientData, Tcl_Interp*, int objc, Tcl_Obj* const objv[]) {
  std::cerr << "vyk: background error: " << (objc > 1 ? tcl::text_of(objv[1]) : "") << std::endl;
  return TCL_OK;
}

// Runs inside the write to the variable, so App's copy is up to date before the script that set it
// goes on. Tcl passes the name but not the value, hence the read. Returning null means success; a
// string here would make the write itself fail.
static char* mirror_trace(ClientData data, Tcl_Interp* interp, const char* name, const char*, int) {
  auto* app = static_cast<App*>(data);
  const std::string value = tcl::get_var(interp, name);
  // One handler serves both traced variables, so a name other than input_mode is taken for the
  // three-line switch. Tracing a third variable needs its own branch here. Just "1" counts as on.
  if (std::string_view(name) == "input_mode") app->mirror_input_mode(value);
  else app->mirror_three_line(value == "1");
  return nullptr;
}

// Throws rather than falling back to a default, so a bad step number from a script surfaces as a
// Tcl error through call_cmd instead of acting on the wrong step.
static int to_int(const std::string& s) {
  auto v = num::parse_int(s);
  if (!v) throw std::runtime_error("not a whole number: " + s);
  return static_cast<int>(*v);
}

// Needs app_ to be set already, since it is dereferenced below. Adding a command for scripts means
// adding an entry to the table; no further Tcl command is required.
void TkWindow::register_commands() {
  run({"namespace", "eval", "::vyk", ""});
  Tcl_CreateObjCommand(interp_, "::vyk::call", call_cmd, this, nullptr);
  Tcl_CreateObjCommand(interp_, "::vyk::bgerror", bgerror_cmd, nullptr, nullptr);
  run({"interp", "bgerror", "", "::vyk::bgerror"});
  register_wheel_commands(interp_);
  register_side_window_commands(interp_);

  // Capturing this reference captures the App object itself, not the local name, so the lambdas
  // stay valid after this function returns. App must live as long as the table is used.
  App& a = *app_;
  using Args = const std::vector<std::string>&;
  // A missing argument reads as an empty string, not as an error: "_set_bar x" calls set_bar("x",
  // "").
  auto arg = [](Args v, std::size_t i) { return i < v.size() ? v[i] : std::string(); };
  methods_ = {
      {"_pick_input", [&a](Args) { a.pick_input(); }},
      {"_pick_template", [&a](Args) { a.pick_template(); }},
      {"_clear_profile", [&a](Args) { a.clear_profile(); }},
      {"_set_input_mode", [&a](Args) { a.set_input_mode(); }},  // extra arguments ignored
      {"_refresh_manual_status", [&a](Args) { a.refresh_manual_status(); }},
      {"_refresh_wizard", [&a](Args) { a.refresh_wizard(); }},
      {"_set_bar", [&a, arg](Args v) { a.set_bar(arg(v, 0), arg(v, 1)); }},
      {"_set_status", [&a, arg](Args v) { a.set_status(arg(v, 0), arg(v, 1)); }},
      {"_on_step_done", [&a, arg](Args v) { a.on_step_done(to_int(arg(v, 0)), arg(v, 1)); }},
      {"_on_step_error", [&a, arg](Args v) { a.on_step_error(to_int(arg(v, 0)), arg(v, 1), arg(v, 2)); }},
      {"_go_prev", [&a](Args) { a.go_prev(); }},
      {"_reset_wizard", [&a](Args) { a.reset_wizard(); }},
      {"_run_step", [&a](Args) { a.run_step(); }},
      {"_export_fix", [&a](Args) { a.export_fix(); }},
      {"_update_profile_box", [&a](Args) { a.update_profile_box(); }},
      {"_on_three_line_toggle", [&a](Args) { a.on_three_line_toggle(); }},
      {"_set_profile_path", [&a, arg](Args v) { a.set_profile_path(arg(v, 0)); }},
      {"_on_resize", [this](Args) { on_resize(); }},
      {"_resize_tpl", [this](Args) { resize_note(); }},
      {"_fit_name", [this, arg](Args v) { fit_name(arg(v, 0)); }},
      {"_name_tip", [this, arg](Args v) { name_tip(arg(v, 0)); }},
      {"_panel_tip", [this, arg](Args v) { panel_tip(arg(v, 0)); }},
      {"_cancel_conversion", [&a](Args) { a.cancel_conversion(); }},
      {"_open_output_folder", [&a](Args) { a.open_output_folder(); }},
      {"_open_site", [this](Args) { open_site(); }},
      {"_feedback_dialog", [this](Args) { feedback_dialog(interp_); }},
      {"show_help", [this](Args) { show_help(interp_, "."); }},
      {"show_about", [this](Args) { show_about(interp_, "."); }},
      {"_save_check_report", [&a, arg](Args v) { a.save_check_report(arg(v, 0), to_int(arg(v, 1))); }},
      {"_show_check_done", [&a, arg](Args v) { a.show_check_done(arg(v, 0)); }},
      // An empty report path stands for a report that was not written.
      {"_show_fix_done", [&a, arg](Args v) {
         // Applied to the second and third words; the first is passed on as it comes, even when
         // empty.
         auto given = [](std::string s) { return s.empty() ? std::nullopt : std::optional<std::string>(s); };
         a.show_fix_done(arg(v, 0), given(arg(v, 1)), given(arg(v, 2)));
       }},
      {"_open_folder", [&a, arg](Args v) { a.open_folder(arg(v, 0)); }},
      {"_offer_update", [&a, arg](Args v) { a.offer_update(arg(v, 0), arg(v, 1)); }},
      {"_create_desktop_shortcut", [&a, arg](Args v) { a.create_desktop_shortcut(arg(v, 0) == "1"); }},
      {"_maybe_auto_shortcut", [&a](Args) { a.maybe_auto_shortcut(); }},
      {"_open_manual_dialog", [&a](Args) { a.open_manual_dialog(); }},
      {"_save_held_report", [&a](Args) { a.save_held_report(); }},
      {"_on_close", [this](Args) { on_close(); }},
      {"_show_status", [this](Args) { show_status(); }},
      {"_fit_results", [this](Args) { fit_results(); }},
  };
}

// An unknown name throws, and so does a failing handler; call_cmd turns both into Tcl errors,
// while a direct C++ caller must expect the exception.
void TkWindow::dispatch(const std::string& method, const std::vector<std::string>& args) {
  auto it = methods_.find(method);
  if (it == methods_.end()) throw std::runtime_error("no such method: " + method);
  it->second(args);
}

// Uses find, not the map's index operator, so asking for an unknown field does not add an empty
// entry to the map that widgets() exposes.
std::string TkWindow::widget(const std::string& field) const {
  auto it = fields_.find(field);
  return it == fields_.end() ? "" : it->second;
}

// ---- construction -------------------------------------------------------------------

void TkWindow::build(App& app) {
  // Comes first because register_commands binds its lambdas to *app_.
  app_ = &app;
  register_commands();
  run({"wm", "title", ".", t::WINDOW_TITLE});
  const int sw = to_int(run({"winfo", "screenwidth", "."}));
  const int sh = to_int(run({"winfo", "screenheight", "."}));
  // The product is cut to whole pixels: 1366 * 0.86 = 1174.76 becomes 1174.
  const int w = std::min(WANT_W_PX, static_cast<int>(sw * SCREEN_W_SHARE));
  // A short screen gives the window all but the room of a task bar and a title bar, and
  // the frame its compact spacing; the minimum size never exceeds the window itself.
  const int h = std::min(WANT_H_PX, std::max(static_cast<int>(sh * SCREEN_H_SHARE), sh - SCREEN_CHROME_PX));
  // Decided before build_widgets, because the widgets are built once and their spacing is chosen
  // then.
  compact_ = h < COMPACT_BELOW_PX;
  run({"wm", "geometry", ".", num::format_int(w) + "x" + num::format_int(h)});
  // Without the two min calls a small screen would get a minimum larger than the window: at a
  // width of 1000 the minimum is 1000, not 1040.
  run({"wm", "minsize", ".", num::format_int(std::min(MIN_W_PX, w)), num::format_int(std::min(MIN_H_PX, h))});
  icon_photo_ = apply_app_icon(interp_, assets_.icon, ".", true);
  if (icon_photo_) keep("_icon_photo", *icon_photo_);
  run({"bind", ".", "<Configure>", "::vyk::call _on_resize"});
  run({"wm", "protocol", ".", "WM_DELETE_WINDOW", "::vyk::call _on_close"});
  // Message boxes speak the window's language and font.
  run({"option", "add", "*Dialog.msg.font", "F_BODY", "userDefault"});
  // show_box has already broken its text at MESSAGE_WIDTH_PX. The 8 extra pixels keep Tk from
  // breaking those finished lines a second time.
  run({"option", "add", "*Dialog.msg.wrapLength", num::format_int(MESSAGE_WIDTH_PX + 8), "userDefault"});

  // Toolkit variables; the two the worker reads are mirrored into App by write traces.
  tcl::set_var(interp_, "status_var", t::STATUS_START);
  // These first values are written before the traces below exist, so they do not reach App's
  // mirrors; later writes do.
  tcl::set_var(interp_, "input_mode", "template");
  tcl::set_var(interp_, "three_line_var", "1");
  tcl::set_var(interp_, "profile_info_var", t::PROFILE_TEMPLATE);
  for (const char* v : {"input_mode", "three_line_var"})
    Tcl_TraceVar2(interp_, v, nullptr, TCL_GLOBAL_ONLY | TCL_TRACE_WRITES, mirror_trace, &app);

  register_app_styles(interp_);  // _build_style: the same values again
  bind_button_keys(interp_);
  build_widgets();
  app.finish_build();
  // The timer fires from the event loop, so the call cannot happen before build has returned to
  // it, and not earlier than 800 ms from here.
  run({"after", "800", "::vyk::call _maybe_auto_shortcut"});
}

// A binding on "." also fires for the widgets inside it, as Tk puts the toplevel in their binding
// tags. The width is therefore asked of "." itself rather than taken from the event, and this runs
// often during a layout. An unreadable width leaves the fonts alone.
void TkWindow::on_resize() {
  std::string width;
  if (!tcl::try_call(interp_, {"winfo", "width", "."}, &width)) return;
  auto px = num::parse_int(width);
  if (!px) return;
  // No factor means the fonts stay as they are. cur_scale_ takes apply_scale's answer, which is
  // the clamped factor and may differ from the one asked for.
  if (auto factor = fonts::rescale_for_width(last_scale_, static_cast<int>(*px)))
    cur_scale_ = apply_scale(interp_, *factor);
}

void TkWindow::open_site() { app_->launcher().open(setting::OFFICIAL_SITE); }

// Handling WM_DELETE_WINDOW replaces Tk's default of destroying the window, so it stays open
// whenever request_close answers false.
void TkWindow::on_close() {
  if (app_->request_close()) tcl::try_call(interp_, {"destroy", "."});
}

// ---- Ui -----------------------------------------------------------------------------

void TkWindow::show_box(BoxIcon icon, std::string_view title, std::string_view message) {
  // Returns once the user has answered. Tk keeps handling events meanwhile, so other callbacks may
  // run before this call ends. The text is measured in F_BODY, the same font the option database
  // gives the dialog.
  tcl::try_call(interp_, {"tk_messageBox", "-icon", icon == BoxIcon::Error ? "error" : "info", "-type", "ok",
                          "-title", title, "-message", wrapped(interp_, message, "F_BODY", MESSAGE_WIDTH_PX)});
}

// An empty result means either that the user cancelled or that the dialog failed; callers cannot
// tell the two apart.
std::string TkWindow::ask_open_file(const OpenDialog& d) {
  // Nested lists keep a type name or a pattern set with spaces in it together as one element.
  const std::string types = tcl::list({tcl::list({d.type_name, d.type_patterns}),
                                       tcl::list({t::FILETYPE_ALL, t::FILETYPE_ALL_PATTERNS})});
  std::string path;
  if (!tcl::try_call(interp_, {"tk_getOpenFile", "-title", d.title, "-filetypes", types}, &path)) return "";
  return path;
}

void TkWindow::apply_wizard(const wizard::View& v) {
  // Stops at the shorter of the view and the built circles. step_title_ and step_line_ are read
  // with the same index, so they must hold an entry per circle; a step without a connector has an
  // empty path.
  for (std::size_t i = 0; i < v.steps.size() && i < step_circle_.size(); ++i) {
    const wizard::StepView& s = v.steps[i];
    run({step_circle_[i], "configure", "-bg", s.circle_bg, "-fg", s.circle_fg, "-highlightbackground", s.ring,
         "-text", s.text});
    run({step_title_[i], "configure", "-fg", s.title_fg});
    if (s.line_bg && !step_line_[i].empty()) run({step_line_[i], "configure", "-bg", *s.line_bg});
  }
  run({widget("_step_counter"), "configure", "-text", v.counter});
  // _set_btn_text: caption and width always together, the rest passed on.
  auto set_btn = [this](const std::string& btn, const wizard::ButtonView& b) {
    const std::string width = num::format_int(b.width);
    // With no command in the view, the button keeps the -command it had before. Otherwise the call
    // is packed into one list word, because Tk stores -command as a single script.
    if (b.command.empty()) run({btn, "configure", "-text", b.caption, "-width", width, "-state", b.state});
    else
      run({btn, "configure", "-text", b.caption, "-width", width, "-state", b.state, "-command",
           tcl::list({"::vyk::call", b.command})});
  };
  set_btn(widget("_next_btn"), v.next);
  set_btn(widget("_prev_btn"), v.back);
  // Must follow both buttons' updates, since it judges the focused button by its new state.
  keep_focus_usable();
}

// A button's state as the keyboard sees it: ttk buttons by their state flags, classic
// ones by their -state option.
static bool usable_button(Tcl_Interp* interp, const std::string& w) {
  // A widget that no longer exists has no class, so it counts as unusable.
  std::string cls;
  if (!tcl::try_call(interp, {"winfo", "class", w}, &cls)) return false;
  std::string answer;
  if (cls == "TButton") return tcl::try_call(interp, {w, "instate", "!disabled"}, &answer) && answer == "1";
  if (cls == "Button") return tcl::try_call(interp, {w, "cget", "-state"}, &answer) && answer != "disabled";
  return true;  // not a button: nothing to judge
}

// Example: Next has the focus and is disabled, so the focus moves to the widget after it and both
// paths are stored. A later call that finds Next enabled and the focus still on that widget moves
// it back. If the user has gone elsewhere, the pair is dropped.
void TkWindow::keep_focus_usable() {
  std::string focus;
  tcl::try_call(interp_, {"focus"}, &focus);
  if (!parked_from_.empty()) {
    std::string exists;
    const bool still_there = tcl::try_call(interp_, {"winfo", "exists", parked_from_}, &exists) && exists == "1";
    // The order matters: still_there is tested before "winfo viewable", which raises an error for
    // a destroyed window.
    if (focus == parked_to_ && still_there && usable_button(interp_, parked_from_) &&
        run({"winfo", "viewable", parked_from_}) == "1") {
      run({"focus", parked_from_});
      parked_from_.clear();
      return;
    }
    // No focus in this program reads as an empty path and also counts as moved on. If the focus is
    // still where it was parked but the button is not ready, the pair is kept for the next call.
    if (focus != parked_to_) parked_from_.clear();  // the user has moved on
  }
  // With no focused widget there is nothing to rescue, and forcing a focus could pull it into this
  // window.
  if (focus.empty() || usable_button(interp_, focus)) return;
  std::string next;
  // tk_focusNext returns the widget it was given when there is no other candidate; then the focus
  // stays put.
  if (!tcl::try_call(interp_, {"tk_focusNext", focus}, &next) || next.empty() || next == focus) return;
  run({"focus", next});
  // One hop is remembered. If the focus was moved from A to B and B is disabled too, the pair
  // becomes B and C, and A is forgotten.
  parked_from_ = focus;
  parked_to_ = next;
}

// Bound to the widget classes, so one call covers buttons created later and in other windows of
// this interpreter. Invoking a disabled button does nothing.
void bind_button_keys(Tcl_Interp* interp) {
  // The class binding ends with break: a dialog's own Enter (its default button) then
  // does not act as well when another button has the focus.
  for (const char* cls : {"TButton", "Button"})
    for (const char* key : {"<Return>", "<KP_Enter>"}) tcl::call(interp, {"bind", cls, key, "%W invoke; break"});
}


void TkWindow::apply_bar(const wizard::BarView& v) {
  run({widget("bar_dot"), "configure", "-fg", v.colour});
  run({widget("bar_left"), "configure", "-text", v.left, "-fg", v.colour});
  run({widget("bar_right"), "configure", "-text", v.right});
}

void TkWindow::apply_status(const wizard::StatusText& s) {
  tcl::set_var(interp_, "status_var", s.text);  // its trace shows it
  run({widget("status_lbl"), "configure", "-fg", s.colour});
  run({widget("status_dot"), "configure", "-fg", s.colour});
}

// The status line shows status_var whoever sets it, broken for the room beside its dot.
void TkWindow::show_status() {
  const std::string lbl = widget("status_lbl"), row = run({"winfo", "parent", lbl});
  // The row's width less the dot and 24 px: 400 - 12 - 24 = 364. Before the first layout Tk
  // reports a width of 1, which makes the result negative.
  const long long room = num::parse_int(run({"winfo", "width", row})).value_or(0) -
                         num::parse_int(run({"winfo", "reqwidth", widget("status_dot")})).value_or(0) - 24;
  // A room of 80 px or less is taken as not laid out yet, and 360 is used. The text comes from the
  // variable, not the label, whose copy may already contain line breaks.
  show_wrapped(interp_, lbl, tcl::get_var(interp_, "status_var"), room > 80 ? static_cast<int>(room) : 360);
}

// App is not told separately: the write trace on the variable passes the new value on.
void TkWindow::set_three_line(bool on) { tcl::set_var(interp_, "three_line_var", on ? "1" : "0"); }

// Tells whether pack manages the widget, not whether it can be seen; a packed widget inside a
// hidden parent still counts as shown.
bool TkWindow::shown(const std::string& path) { return run({"winfo", "manager", path}) == "pack"; }

// Can be called repeatedly with the same view: frames are packed or forgotten just when their
// state differs.
void TkWindow::apply_card(const CardView& v) {
  auto marks = [this](const FileMarks& m, const char* name, const char* dot, const char* lbl) {
    run({widget(name), "configure", "-fg", m.name_fg});
    // Stored before set_name, because fitting the name depends on whether it is a file name to cut
    // or a description to wrap.
    name_is_file_[widget(name)] = m.name_is_file;
    set_name(widget(name), m.name);
    run({widget(dot), "configure", "-text", m.dot, "-fg", m.dot_fg});
    run({widget(lbl), "configure", "-text", m.label, "-fg", m.label_fg});
  };
  marks(v.thesis, "_thesis_name", "_thesis_dot", "_thesis_lbl");
  marks(v.tpl, "_template_name", "_tpl_dot", "_tpl_lbl");
  run({widget("_manual_btn"), "configure", "-text", v.manual.button, "-bg", v.manual.bg, "-fg", v.manual.fg,
       "-activebackground", v.manual.active_bg, "-activeforeground", v.manual.active_fg});
  run({widget("_manual_status"), "configure", "-text", v.manual.status});

  const std::string mode = widget("_mode_frame"), tpl = widget("_template_box"), manual = widget("_manual_frame"),
                    note = widget("_tpl_info"), box = widget("profile_box");
  if (v.manual_shown) {
    // The old frame goes before the new one is packed, so the two never share the space. The new
    // one is placed directly after the mode frame, which keeps it above a profile box that is
    // already packed.
    if (shown(tpl)) run({"pack", "forget", tpl});
    if (!shown(manual)) run({"pack", manual, "-after", mode, "-fill", "x", "-padx", "14", "-pady", "2 6"});
  } else {
    if (shown(manual)) run({"pack", "forget", manual});
    if (!shown(tpl)) run({"pack", tpl, "-after", mode, "-fill", "x", "-padx", "14", "-pady", "2 2"});
    // Packed after the template box, which must itself be packed by now, as pack rejects an -after
    // widget that is not.
    if (!shown(note)) run({"pack", note, "-after", tpl, "-fill", "x", "-padx", "14", "-pady", "4 2"});
  }

  tcl::set_var(interp_, "profile_info_var", v.profile_info);
  if (v.profile_shown && !shown(box)) {
    // Must follow the swap above, as it anchors the box to whichever input frame is packed now:
    // the manual form, else the template box, else the mode frame.
    const std::string after = shown(manual) ? manual : shown(tpl) ? tpl : mode;
    run({"pack", box, "-after", after, "-fill", "x", "-padx", "14", "-pady", "4 8"});
  } else if (!v.profile_shown && shown(box)) {
    run({"pack", "forget", box});
  }
}

}  // namespace gui::desktop
