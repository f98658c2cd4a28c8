// profile_dialogs.cpp: the two modal profile dialogs on Tk: the confirmation of a
// template profile and the manual entry form. Each opening builds a fresh toplevel with
// variables of its own; the dialog waits until its window is destroyed, then reads the
// variables (they outlive the window), hands them to the form logic and removes them.
// Closing a dialog from the window manager leaves it unconfirmed.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/common/numbers.h"
#include "gui/desktop/side_windows.h"
#include "gui/desktop/tk_window.h"
#include "gui/desktop/wrapping.h"
#include "gui/model/fonts.h"
#include "gui/model/form_tables.h"
#include "gui/model/manual_form.h"
#include "gui/model/palette.h"
#include "gui/model/profile_edits.h"
#include "gui/model/profile_summary.h"
#include "gui/texts.h"

namespace gui::desktop {

namespace c = colour;
namespace t = text;

namespace {

std::atomic<int> g_dialog_serial{0};
constexpr int SCREEN_CHROME_PX = 72;  // a task bar and the dialog's own title bar
constexpr long long SUMMARY_MAX_ROWS = 14;

// A Tcl list of the given texts.
template <class Range>
std::string list_of(const Range& items) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : " ") + tcl::list({std::string_view(item)});
  return out;
}

// "::vyk::apply_ref_state var form widgets ?trace args?": hides the widgets from the
// grid while the variable is true, puts them back otherwise, then lets the form's
// scroll region follow its new height.
int apply_ref_state_cmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (objc < 4) {
    tcl::set_result(interp, "usage: ::vyk::apply_ref_state var form widgets");
    return TCL_ERROR;
  }
  try {
    const std::string value = tcl::get_var(interp, tcl::text_of(objv[1]));
    const bool hide = value == "1" || value == "true";
    for (const std::string& w : tcl::split_list(interp, tcl::text_of(objv[3])))
      tcl::call(interp, {"grid", hide ? "remove" : "configure", w});
    tcl::call(interp, {"event", "generate", tcl::text_of(objv[2]), "<Configure>"});
    return TCL_OK;
  } catch (const std::exception& e) {
    tcl::set_result(interp, e.what());
    return TCL_ERROR;
  }
}

// "::vyk::see canvas form widget": scrolls the canvas that shows `form` just enough that
// `widget` (inside the form) is whole in view; Tab reaching a row below the visible part
// brings it up.
int see_cmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (objc != 4) {
    tcl::set_result(interp, "usage: ::vyk::see canvas form widget");
    return TCL_ERROR;
  }
  const std::string canvas = tcl::text_of(objv[1]), form = tcl::text_of(objv[2]), widget = tcl::text_of(objv[3]);
  auto px = [&](std::initializer_list<std::string_view> words) {
    std::string out;
    return tcl::try_call(interp, words, &out) ? num::parse_int(out).value_or(0) : 0;
  };
  const long long form_h = px({"winfo", "height", form}), view_h = px({"winfo", "height", canvas});
  if (form_h <= 0 || view_h <= 0 || form_h <= view_h) return TCL_OK;
  const long long top = px({"winfo", "rooty", widget}) - px({"winfo", "rooty", form});
  const long long bottom = top + px({"winfo", "height", widget});
  std::string view;
  if (!tcl::try_call(interp, {canvas, "yview"}, &view)) return TCL_OK;
  const std::vector<std::string> parts = tcl::split_list(interp, view);
  const double first = parts.empty() ? 0.0 : num::parse_float(parts[0]).value_or(0.0);
  const long long shown_top = static_cast<long long>(first * static_cast<double>(form_h));
  long long want = shown_top;
  if (top < shown_top) want = std::max(0LL, top - 6);
  else if (bottom > shown_top + view_h) want = bottom - view_h + 6;
  if (want != shown_top)
    tcl::try_call(interp, {canvas, "yview", "moveto",
                           num::format_float(static_cast<double>(want) / static_cast<double>(form_h))});
  return TCL_OK;
}

// Every widget of the form that Tab can reach brings itself into view when it gets the focus.
void see_on_focus(Tcl_Interp* interp, const std::string& canvas, const std::string& form) {
  for (const std::string& child : tcl::split_list(interp, tcl::call(interp, {"winfo", "children", form}))) {
    const std::string cls = tcl::call(interp, {"winfo", "class", child});
    if (cls == "Label" || cls == "Frame") continue;
    tcl::call(interp, {"bind", child, "<FocusIn>", "+" + tcl::list({"::vyk::see", canvas, form, child})});
  }
}

// Enter presses `ok` (a focused button presses itself first); Escape and the window's
// close button end the dialog as `close_script` says.
void dialog_keys(Tcl_Interp* interp, const std::string& top, const std::string& ok, const std::string& close_script) {
  if (!ok.empty())
    for (const char* key : {"<Return>", "<KP_Enter>"}) tcl::call(interp, {"bind", top, key, tcl::list({ok, "invoke"})});
  tcl::call(interp, {"bind", top, "<Escape>", close_script});
  tcl::call(interp, {"wm", "protocol", top, "WM_DELETE_WINDOW", close_script});
}

}  // namespace

// A dialog's toplevel over the main window, moved by (dx, dy) from its inside corner.
std::string TkWindow::dialog_top(const std::string& top, std::string_view title, int w, int h, int dx, int dy) {
  run({"toplevel", top, "-bg", c::PAPER});
  run({"wm", "title", top, title});
  run({"wm", "transient", top, "."});
  const int x = num::parse_int(run({"winfo", "rootx", "."})).value_or(0) + dx;
  const int y = num::parse_int(run({"winfo", "rooty", "."})).value_or(0) + dy;
  // Never larger than the screen's work area and never over its edge, so the button
  // bar at the bottom stays reachable; the form above it scrolls.
  const fonts::Placement p = fonts::fit_to_screen(
      fonts::geo(w, h, cur_scale_), x, y, static_cast<int>(num::parse_int(run({"winfo", "screenwidth", top})).value_or(w)),
      static_cast<int>(num::parse_int(run({"winfo", "screenheight", top})).value_or(h)), SCREEN_CHROME_PX);
  run({"wm", "geometry", top,
       num::format_int(p.w) + "x" + num::format_int(p.h) + "+" + num::format_int(p.x) + "+" + num::format_int(p.y)});
  dialog_w_ = p.w;
  return top;
}

// The scrolling form inside `body`: a canvas holding the form frame, its scroll bar and
// the wheel on canvas and form; the view goes to the top 10 ms after the build.
std::string TkWindow::scroll_form(const std::string& body) {
  const std::string canvas = body + ".canvas", bar = body + ".vbar", form = canvas + ".form";
  run({"canvas", canvas, "-bg", c::PAPER, "-highlightthickness", "0"});
  run({"ttk::scrollbar", bar, "-orient", "vertical", "-command", tcl::list({canvas, "yview"})});
  run({"frame", form, "-bg", c::PAPER});
  run({canvas, "create", "window", "0", "0", "-window", form, "-anchor", "nw"});
  run({"bind", form, "<Configure>", tcl::list({"::vyk::page_sync", canvas})});
  run({canvas, "configure", "-yscrollcommand", tcl::list({bar, "set"})});
  run({"pack", canvas, "-side", "left", "-fill", "both", "-expand", "1"});
  run({"pack", bar, "-side", "right", "-fill", "y"});
  bind_wheel(interp_, canvas, canvas);
  bind_wheel(interp_, form, canvas);
  Tcl_CreateObjCommand(interp_, "::vyk::see", see_cmd, nullptr, nullptr);
  run({"after", "10", tcl::list({"catch", tcl::list({canvas, "yview", "moveto", "0"})})});
  return form;
}

// Waits until `top` is gone; a grab that cannot be set (another grab holds) is not fatal.
// The dialog takes the keyboard focus, so that Tab starts in its first field.
void TkWindow::wait_dialog(const std::string& field, const std::string& top) {
  tcl::try_call(interp_, {"grab", "set", top});
  tcl::try_call(interp_, {"focus", "-force", top});
  keep(field, top);
  run({"tkwait", "window", top});
}

// ---- profile confirmation ----------------------------------------------------------

static long long comment_count(const Json& profile) {
  const Json* n = js::find_member(profile, "comment_count");
  if (!n) return 0;
  if (n->is_number()) return static_cast<long long>(std::trunc(n->get<double>()));
  if (n->is_string()) return num::parse_int(n->get_ref<const std::string&>()).value_or(0);
  return 0;
}

ConfirmAnswer TkWindow::profile_confirm_dialog(const Json& profile) {
  const std::string id = num::format_int(++g_dialog_serial);
  const std::string top = dialog_top(".confirm_dlg" + id, t::CONFIRM_TITLE, 620, 620, 90, 30);
  const std::string ok_var = "::vyk::c" + id + "_ok", var_prefix = "::vyk::c" + id + "_row";
  const std::string abandon_var = "::vyk::c" + id + "_abandon";
  tcl::set_var(interp_, ok_var, "0");
  tcl::set_var(interp_, abandon_var, "0");

  run({"label", top + ".head", "-text", t::CONFIRM_HEADING, "-bg", c::PAPER, "-fg", c::INK, "-font", "F_DIALOG_TITLE"});
  run({"pack", top + ".head", "-pady", "14 2"});
  run({"label", top + ".sub", "-text", t::CONFIRM_SUBHEADING, "-bg", c::PAPER, "-fg", c::MUTED, "-font", "F_SMALL"});
  run({"pack", top + ".sub", "-pady", "0 6"});

  const long long n = comment_count(profile);
  const bool found = n > 0;
  const std::string note = top + ".note";
  const std::string_view bg = found ? "#eef4ea" : "#fbeae8", border = found ? "#b9cdaa" : "#e0b4ae",
                         fg = found ? "#3f6b35" : "#9e3b30";
  run({"frame", note, "-bg", bg, "-highlightthickness", "1", "-highlightbackground", border, "-highlightcolor", border});
  run({"pack", note, "-fill", "x", "-padx", "16", "-pady", "0 6"});
  run({"label", note + ".text", "-bg", bg, "-fg", fg, "-font", "F_SMALL", "-justify", "left", "-anchor", "w"});
  run({"pack", note + ".text", "-fill", "x", "-padx", "10", "-pady", "6"});
  // The note's lines follow the dialog's width, which a small screen makes narrower.
  const int dialog_w = dialog_w_;
  show_wrapped(interp_, note + ".text",
               found ? t::fill(t::CONFIRM_NOTE_COMMENTS, {num::format_int(n)}) : std::string(t::CONFIRM_NOTE_NONE),
               std::min(560, dialog_w - 64));
  auto_wrap(interp_, note + ".text", note, 10, 4);

  const std::string sum = top + ".sum", sum_txt = sum + ".txt";
  run({"frame", sum, "-bg", c::PANEL, "-highlightthickness", "1", "-highlightbackground", c::LINE});
  run({"pack", sum, "-fill", "x", "-padx", "16", "-pady", "3"});
  // Tall enough for every line of the summary (up to a limit), with a scroll bar for
  // lines that wrap or go beyond it.
  const std::vector<std::string> lines = profile_summary(profile);
  const long long sum_rows = std::clamp<long long>(static_cast<long long>(lines.size()), 3, SUMMARY_MAX_ROWS);
  run({"text", sum_txt, "-height", num::format_int(sum_rows), "-wrap", "word", "-bg", "#fbf8f1", "-fg", c::INK, "-font",
       "F_SMALL", "-relief", "flat", "-padx", "10", "-pady", "6", "-yscrollcommand", tcl::list({sum + ".bar", "set"})});
  run({"ttk::scrollbar", sum + ".bar", "-orient", "vertical", "-command", tcl::list({sum_txt, "yview"})});
  std::string summary;
  for (const std::string& line : lines) summary += (summary.empty() ? "" : "\n") + line;
  run({sum_txt, "configure", "-state", "disabled"});
  show_wrapped(interp_, sum_txt, summary, std::min(560, dialog_w - 80));
  auto_wrap(interp_, sum_txt, sum_txt, 10, 6);
  run({"pack", sum + ".bar", "-side", "right", "-fill", "y"});
  run({"pack", sum_txt, "-fill", "x"});
  // Lines wrap once the dialog has its width: the height then follows the lines shown.
  tcl::try_call(interp_, {"update", "idletasks"});
  std::string shown_rows;
  if (tcl::try_call(interp_, {sum_txt, "count", "-displaylines", "1.0", "end"}, &shown_rows))
    run({sum_txt, "configure", "-height",
         num::format_int(std::clamp<long long>(num::parse_int(shown_rows).value_or(sum_rows), 3, SUMMARY_MAX_ROWS))});

  run({"label", top + ".hint", "-text", t::CONFIRM_HINT, "-bg", c::PAPER, "-fg", c::ACCENT, "-font", "F_SMALL"});
  run({"pack", top + ".hint", "-anchor", "w", "-padx", "18", "-pady", "8 2"});

  const std::string area = top + ".body";
  run({"frame", area, "-bg", c::PAPER});
  run({"pack", area, "-fill", "both", "-expand", "1", "-padx", "18 0", "-pady", "3"});
  const std::string form = scroll_form(area);

  const auto& fields = form::edit_fields();
  std::vector<confirm::Row> rows;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const form::EditField& f = fields[i];
    const std::string row = num::format_int(static_cast<long long>(i));
    const std::string var = var_prefix + row, label = form + ".l" + row, widget = form + ".w" + row;
    run({"label", label, "-text", confirm::row_label(profile, f), "-bg", c::PAPER, "-fg", c::INK, "-font", "F_SMALL"});
    run({"grid", label, "-row", row, "-column", "0", "-sticky", "e", "-padx", "0 10", "-pady", "3"});
    const std::string cur = confirm::field_value(profile, f.candidates);
    if (f.kind == form::FieldKind::Align) {
      auto word = form::align_display(cur);
      tcl::set_var(interp_, var, word ? *word : cur);
      std::vector<std::string_view> words;
      for (auto [code, w] : form::ALIGN_DISPLAY) words.push_back(w);
      run({"ttk::combobox", widget, "-textvariable", var, "-width", "20", "-font", "F_SMALL", "-values",
           list_of(words), "-state", "readonly"});
    } else if (f.kind == form::FieldKind::Ref) {
      tcl::set_var(interp_, var, cur.empty() ? t::CONFIRM_REF_MISSING : t::CONFIRM_REF_FOUND);
      run({"entry", widget, "-textvariable", var, "-width", "28", "-font", "F_SMALL", "-relief", "flat", "-bd", "0",
           "-bg", c::PAPER, "-disabledbackground", c::PAPER, "-state", "disabled", "-disabledforeground",
           cur.empty() ? c::MUTED : c::OKC});
    } else {
      tcl::set_var(interp_, var, cur);
      run({"entry", widget, "-textvariable", var, "-width", "22", "-font", "F_SMALL", "-relief", "solid", "-bd", "1"});
    }
    run({"grid", widget, "-row", row, "-column", "1", "-sticky", "w", "-pady", "3"});
    rows.push_back({f.candidates, "", f.kind, tcl::get_var(interp_, var), confirm::spacing_in_lines(profile, f.candidates),
                    confirm::spacing_at_least(profile, f.candidates)});
  }
  bind_wheel_tree(interp_, form, area + ".canvas");
  see_on_focus(interp_, area + ".canvas", form);

  // The button bar keeps its place at the bottom; the form takes the height left.
  const std::string btns = top + ".btns";
  run({"frame", btns, "-bg", c::PAPER});
  run({"pack", btns, "-side", "bottom", "-fill", "x", "-pady", "10"});
  run({"pack", "forget", area});
  run({"pack", area, "-fill", "both", "-expand", "1", "-padx", "18 0", "-pady", "3"});
  run({"ttk::button", btns + ".ok", "-text", t::CONFIRM_OK, "-style", "Primary.TButton", "-command",
       tcl::list({"set", ok_var, "1"}) + "; " + tcl::list({"destroy", top})});
  run({"pack", btns + ".ok", "-side", "left", "-padx", "6"});
  run({"ttk::button", btns + ".abandon", "-text", t::CONFIRM_ABANDON, "-command",
       tcl::list({"set", abandon_var, "1"}) + "; " + tcl::list({"destroy", top})});
  run({"pack", btns + ".abandon", "-side", "left", "-padx", "6"});
  // Enter confirms; Escape and the close button leave without either answer.
  dialog_keys(interp_, top, btns + ".ok", tcl::list({"destroy", top}));

  wait_dialog("_confirm_dlg", top);
  ConfirmAnswer answer;
  if (tcl::get_var(interp_, ok_var) == "1") {
    for (std::size_t i = 0; i < rows.size(); ++i)
      rows[i].text = tcl::get_var(interp_, var_prefix + num::format_int(static_cast<long long>(i)));
    answer = {true, confirm::build_edits(rows)};
  } else {
    answer.closed = tcl::get_var(interp_, abandon_var) != "1";
  }
  for (std::size_t i = 0; i < rows.size(); ++i)
    tcl::try_call(interp_, {"unset", "-nocomplain", var_prefix + num::format_int(static_cast<long long>(i))});
  for (const std::string& v : {ok_var, abandon_var}) tcl::try_call(interp_, {"unset", "-nocomplain", v});
  return answer;
}

// ---- manual entry ------------------------------------------------------------------

ManualAnswer TkWindow::manual_profile_dialog(const Json& init_values, bool remember) {
  Tcl_CreateObjCommand(interp_, "::vyk::apply_ref_state", apply_ref_state_cmd, nullptr, nullptr);
  const Json init = manual::dialog_start_values(init_values);
  const std::string id = num::format_int(++g_dialog_serial);
  const std::string top = dialog_top(".manual_dlg" + id, t::MANUAL_TITLE, 960, 780, 40, 20);
  const std::string prefix = "::vyk::m" + id + "_", ok_var = prefix + "ok", rem_var = prefix + "remember";
  tcl::set_var(interp_, ok_var, "0");
  tcl::set_var(interp_, rem_var, remember ? "1" : "0");

  run({"label", top + ".head", "-text", t::MANUAL_HEADING, "-bg", c::PAPER, "-fg", c::INK, "-font", "F_DIALOG_TITLE"});
  run({"pack", top + ".head", "-pady", "12 2"});
  run({"label", top + ".sub", "-text", t::MANUAL_SUBHEADING, "-bg", c::PAPER, "-fg", c::MUTED, "-font", "F_SMALL"});
  run({"pack", top + ".sub", "-pady", "0 4"});
  const std::string body = top + ".body";
  run({"frame", body, "-bg", c::PAPER});
  run({"pack", body, "-fill", "both", "-expand", "1", "-padx", "16", "-pady", "2"});
  const std::string form = scroll_form(body);
  run({"grid", "columnconfigure", form, "2", "-minsize", "200"});

  struct Var {
    std::string key, tag, name;
  };
  std::vector<Var> vars;
  std::vector<std::string> ref_detail;
  std::string ref_var;
  const auto& rows = manual::manual_form();
  const std::vector<bool> in_ref = manual::ref_detail_rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const manual::FormRow& r = rows[i];
    const std::string row = num::format_int(static_cast<long long>(i));
    if (r.is_section()) {
      const std::string band = form + ".s" + row;
      run({"label", band, "-text", r.label, "-bg", "#eef1ea", "-fg", "#3f5a35", "-font", "F_SMALL_B", "-anchor", "w"});
      run({"grid", band, "-row", row, "-column", "0", "-columnspan", "3", "-sticky", "ew", "-padx", "4", "-pady", "8 3"});
      if (in_ref[i]) ref_detail.push_back(band);
      continue;
    }
    const std::string label = form + ".l" + row, control = form + ".c" + row, hint = form + ".h" + row;
    const std::string var = prefix + "v" + row, tag(manual::value_tag(*r.kind));
    run({"label", label, "-text", r.label, "-bg", c::PAPER, "-fg", c::INK, "-font", "F_SMALL"});
    run({"grid", label, "-row", row, "-column", "0", "-sticky", "e", "-padx", "0 8", "-pady", "3"});
    const Json* cur = js::find_member(init, *r.key);
    if (tag == "bool") {
      const bool ticked = cur && (*cur == Json(true) || (cur->is_string() && !cur->get_ref<const std::string&>().empty()));
      tcl::set_var(interp_, var, ticked ? "1" : "0");
    } else {
      tcl::set_var(interp_, var, cur && !cur->is_null() ? confirm::stored_text(*cur) : "");
    }
    const std::string& kind = *r.kind;
    if (kind == "ref_default") {
      run({"checkbutton", control, "-text", t::MANUAL_REF_DEFAULT, "-variable", var, "-bg", c::PAPER,
           "-activebackground", c::PAPER});
      ref_var = var;
    } else if (kind == "bold") {
      run({"checkbutton", control, "-variable", var, "-bg", c::PAPER, "-activebackground", c::PAPER});
    } else if (tag == "combo_edit") {
      const std::string values =
          kind == "zh_font" ? list_of(form::MANUAL_ZH_FONTS) : list_of(form::MANUAL_EN_FONTS);
      run({"ttk::combobox", control, "-textvariable", var, "-width", "20", "-font", "F_SMALL", "-values", values});
    } else if (tag == "combo") {
      const std::string values = kind == "size"    ? list_of(form::manual_sizes())
                                 : kind == "align" ? list_of(form::MANUAL_ALIGNS)
                                                   : list_of(form::MANUAL_LINE_TYPES);
      run({"ttk::combobox", control, "-textvariable", var, "-width", "12", "-font", "F_SMALL", "-values", values,
           "-state", "readonly"});
    } else {
      run({"entry", control, "-textvariable", var, "-width", "12", "-font", "F_SMALL", "-relief", "solid", "-bd", "1"});
    }
    run({"grid", control, "-row", row, "-column", "1", "-sticky", "w", "-pady", "3"});
    vars.push_back({*r.key, tag, var});
    if (kind == "ref_default") continue;
    if (!r.hint->empty()) {
      run({"label", hint, "-bg", c::PAPER, "-fg", "#9a9486", "-font", "F_FOOT", "-justify", "left"});
      show_wrapped(interp_, hint, *r.hint, 200);
      run({"grid", hint, "-row", row, "-column", "2", "-sticky", "w", "-padx", "6 0", "-pady", "3"});
    }
    if (in_ref[i]) {
      ref_detail.push_back(label);
      ref_detail.push_back(control);
      if (!r.hint->empty()) ref_detail.push_back(hint);
    }
  }
  bind_wheel_tree(interp_, form, body + ".canvas");
  see_on_focus(interp_, body + ".canvas", form);
  if (!ref_var.empty() && !ref_detail.empty()) {
    const std::string apply = tcl::list({"::vyk::apply_ref_state", ref_var, form, list_of(ref_detail)});
    run({"trace", "add", "variable", ref_var, "write", apply});
    run({"::vyk::apply_ref_state", ref_var, form, list_of(ref_detail)});
  }

  // Packed before the form: a short dialog gives up form height, never its buttons.
  const std::string bar = top + ".btns";
  run({"frame", bar, "-bg", c::PAPER});
  run({"pack", bar, "-side", "bottom", "-fill", "x", "-pady", "10", "-padx", "16", "-before", body});
  run({"checkbutton", bar + ".remember", "-text", t::MANUAL_REMEMBER, "-variable", rem_var, "-bg", c::PAPER,
       "-activebackground", c::PAPER, "-font", "F_SMALL"});
  run({"pack", bar + ".remember", "-side", "left", "-padx", "4"});
  run({"ttk::button", bar + ".ok", "-text", t::MANUAL_OK, "-style", "Primary.TButton", "-command",
       tcl::list({"set", ok_var, "1"}) + "; " + tcl::list({"destroy", top})});
  run({"pack", bar + ".ok", "-side", "right", "-padx", "6"});
  run({"ttk::button", bar + ".cancel", "-text", t::MANUAL_CANCEL, "-command", tcl::list({"destroy", top})});
  run({"pack", bar + ".cancel", "-side", "right", "-padx", "6"});
  // Escape cancels, as the cancel button does; Enter stays with the fields.
  dialog_keys(interp_, top, "", tcl::list({"destroy", top}));

  wait_dialog("_manual_dlg", top);
  ManualAnswer answer;
  if (tcl::get_var(interp_, ok_var) == "1") {
    std::vector<manual::Control> controls;
    for (const Var& v : vars) controls.push_back({v.key, v.tag, tcl::get_var(interp_, v.name)});
    answer.ok = true;
    answer.values = manual::collect_values(controls);
    answer.values["_remember"] = tcl::get_var(interp_, rem_var) == "1";
  }
  for (const Var& v : vars) tcl::try_call(interp_, {"unset", "-nocomplain", v.name});
  for (const std::string& v : {ok_var, rem_var}) tcl::try_call(interp_, {"unset", "-nocomplain", v});
  return answer;
}

void TkWindow::set_input_mode_var(std::string_view mode) { tcl::set_var(interp_, "input_mode", mode); }

}  // namespace gui::desktop
