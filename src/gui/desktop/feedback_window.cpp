/*
 * Shows the feedback form as a Tk window and sends what the user typed. register_feedback_commands
 * has to run before the submit button is pressed, because the button calls the Tcl command created
 * there. Form and command share only the window path: it keys the Tcl variables for the address
 * and the status line, and leads to the message widget. On submit the texts go to
 * feedback::deliver, and the outcome returns through the status variable to the label bound to it.
 * feedback_dialog returns once the window is up and does not wait for it to close.
 */
#include "gui/desktop/feedback_window.h"

#include "app/buildinfo/buildinfo.h"
#include "core/common/numbers.h"
#include "gui/desktop/tcl_bridge.h"
#include "gui/model/launcher.h"
#include "gui/model/palette.h"
#include "gui/texts.h"

namespace gui::desktop {

namespace c = colour;
namespace t = text;

namespace {

// What the submit command needs besides the window path. The launcher is borrowed and must outlive
// every use of the command.
struct Submitter {
  feedback::Settings settings;
  Launcher* launcher;
};

// Array elements keyed by window path, so two forms never share an address or a status.
std::string email_var(const std::string& w) { return "::vyk::feedback_email(" + w + ")"; }
std::string status_var(const std::string& w) { return "::vyk::feedback_status(" + w + ")"; }

int submit_cmd(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (objc != 2) {
    tcl::set_result(interp, "usage: ::vyk::feedback_submit window");
    return TCL_ERROR;
  }
  const auto* s = static_cast<Submitter*>(data);
  const std::string w = tcl::text_of(objv[1]);
  try {
    // Cleared first, so that an exception below does not leave the previous outcome standing.
    tcl::set_var(interp, status_var(w), "");
    const std::string email = tcl::get_var(interp, email_var(w));
    const std::string message = tcl::call(interp, {w + ".inner.msg", "get", "1.0", "end"});
    const auto [status, detail] = feedback::deliver(s->settings, *s->launcher, email, message, buildinfo::APP_VERSION);
    const feedback::StatusLook look = feedback::status_look(status);
    tcl::set_var(interp, status_var(w), look.text);
    tcl::call(interp, {w + ".inner.status", "configure", "-fg", look.colour});
    // Leaves the success text readable for a second. After any other status the form stays open
    // with its input, so the user can try again.
    if (status == "sent") tcl::call(interp, {"after", "1000", tcl::list({"destroy", w})});
    return TCL_OK;
  } catch (const std::exception& e) {
    tcl::set_result(interp, e.what());
    return TCL_ERROR;
  }
}

}  // namespace

void register_feedback_commands(Tcl_Interp* interp, feedback::Settings settings, Launcher& launcher) {
  // Tcl keeps the bare pointer for as long as the command exists, hence static storage. A second
  // registration replaces the settings and launcher for every interpreter registered before.
  static Submitter submitter;
  submitter = Submitter{std::move(settings), &launcher};
  Tcl_CreateObjCommand(interp, "::vyk::feedback_submit", submit_cmd, &submitter, nullptr);
}

std::string feedback_dialog(Tcl_Interp* interp) {
  static int serial = 0;
  auto run = [interp](std::initializer_list<std::string_view> words) { return tcl::call(interp, words); };
  // The serial gives each form a fresh path, .feedback1, then .feedback2, so an open form never
  // clashes with a new one.
  const std::string w = ".feedback" + num::format_int(++serial), in = w + ".inner";
  run({"toplevel", w, "-bg", c::PAPER});
  run({"wm", "title", w, t::FEEDBACK_TITLE});
  run({"wm", "transient", w, "."});
  tcl::set_var(interp, email_var(w), "");
  tcl::set_var(interp, status_var(w), "");

  run({"frame", in, "-bg", c::PAPER});
  run({"pack", in, "-fill", "both", "-expand", "1", "-padx", "22", "-pady", "18"});
  run({"label", in + ".intro", "-text", t::FEEDBACK_INTRO, "-font", "F_SMALL", "-fg", c::MUTED, "-bg", c::PAPER,
       "-justify", "left", "-wraplength", "420"});
  run({"pack", in + ".intro", "-fill", "x"});
  auto caption = [&](const std::string& path, std::string_view text) {
    run({"label", path, "-text", text, "-font", "F_SMALL", "-fg", c::INK, "-bg", c::PAPER});
    run({"pack", path, "-anchor", "w", "-fill", "x", "-pady", "14 4"});
  };
  caption(in + ".email_cap", t::FEEDBACK_EMAIL_CAPTION);
  run({"entry", in + ".email", "-textvariable", email_var(w), "-font", "F_SMALL", "-width", "46", "-relief", "solid",
       "-bd", "1"});
  run({"pack", in + ".email", "-fill", "x"});
  caption(in + ".msg_cap", t::FEEDBACK_MESSAGE_CAPTION);
  // A text widget has no -textvariable, so submit_cmd reads it by the path .inner.msg; the names
  // must change together.
  run({"text", in + ".msg", "-font", "F_SMALL", "-fg", c::INK, "-bg", c::PAPER, "-width", "46", "-height", "7",
       "-relief", "solid", "-bd", "1", "-wrap", "word"});
  run({"pack", in + ".msg", "-fill", "x"});
  run({"label", in + ".privacy", "-text", t::FEEDBACK_PRIVACY, "-font", "F_FOOT", "-fg", c::MUTED, "-bg", c::PAPER,
       "-justify", "left", "-wraplength", "420"});
  run({"pack", in + ".privacy", "-fill", "x", "-pady", "10 0"});
  // The error colour is only the starting value; submit_cmd sets the one that fits each status.
  run({"label", in + ".status", "-textvariable", status_var(w), "-font", "F_FOOT", "-fg", c::ERRC, "-bg", c::PAPER,
       "-justify", "left", "-wraplength", "420"});
  run({"pack", in + ".status", "-anchor", "w", "-fill", "x", "-pady", "6 0"});
  run({"frame", in + ".buttons", "-bg", c::PAPER});
  run({"pack", in + ".buttons", "-fill", "x", "-pady", "14 0"});
  // tcl::list builds the callback so that Tcl parses it back into exactly these words.
  run({"button", in + ".buttons.submit", "-text", t::FEEDBACK_SUBMIT, "-font", "F_SMALL", "-fg", c::PAPER, "-bg",
       c::ACCENT, "-relief", "flat", "-padx", "18", "-pady", "6", "-command", tcl::list({"::vyk::feedback_submit", w})});
  run({"pack", in + ".buttons.submit", "-side", "left"});
  run({"button", in + ".buttons.cancel", "-text", t::FEEDBACK_CANCEL, "-font", "F_SMALL", "-fg", c::MUTED, "-bg",
       c::PAPER, "-relief", "flat", "-padx", "14", "-pady", "6", "-command", tcl::list({"destroy", w})});
  run({"pack", in + ".buttons.cancel", "-side", "left", "-padx", "10 0"});
  run({"bind", w, "<Escape>", tcl::list({"destroy", w})});  // as the cancel button
  // A grab fails on a window that is not yet on screen, so this waits for it. Events are handled
  // meanwhile, so the window may already be gone afterwards; try_call lets both steps fail
  // quietly.
  tcl::try_call(interp, {"tkwait", "visibility", w});
  tcl::try_call(interp, {"grab", "set", w});  // a refused grab leaves the window usable
  return w;
}

}  // namespace gui::desktop
