// dialogs.cpp: the toolkit's forms of the result dialogs: the save-file dialog, the
// yes/no question and the generic modal. The modal is a transient window with the grab;
// its caller waits in a nested event loop (tkwait) until the window is gone.
#include "core/common/numbers.h"
#include "gui/desktop/tk_window.h"
#include "gui/desktop/wrapping.h"
#include "gui/model/palette.h"

namespace gui::desktop {

namespace c = colour;

std::string TkWindow::ask_save_file(const SaveDialog& d) {
  const std::string types = tcl::list({tcl::list({d.type_name, d.type_pattern})});
  // The program asks its own question before a file is replaced, naming every file.
  std::vector<std::string> words = {"tk_getSaveFile",    "-title",     d.title,        "-initialfile",
                                    d.initial_file,      "-defaultextension", d.default_ext, "-filetypes",
                                    types,               "-confirmoverwrite", "0"};
  if (!d.initial_dir.empty()) words.insert(words.end(), {"-initialdir", d.initial_dir});
  try {
    return tcl::call(interp_, words);
  } catch (const tcl::TclError&) {
    return "";
  }
}

bool TkWindow::ask_yes_no(std::string_view title, std::string_view message) {
  std::string answer;
  if (!tcl::try_call(interp_, {"tk_messageBox", "-icon", "question", "-type", "yesno", "-title", title, "-message",
                               wrapped(interp_, message, "F_BODY", MESSAGE_WIDTH_PX), "-parent", "."},
                     &answer))
    return false;
  return answer == "yes";
}

// ::vyk::modal_press window key: records the pressed button's key and closes the modal.
static int modal_press_cmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (objc != 3) {
    tcl::set_result(interp, "usage: ::vyk::modal_press window key");
    return TCL_ERROR;
  }
  Tcl_SetVar2Ex(interp, "::vyk::modal_choice", tcl::text_of(objv[1]).c_str(), objv[2], TCL_GLOBAL_ONLY);
  tcl::try_call(interp, {"destroy", tcl::text_of(objv[1])});
  return TCL_OK;
}

std::optional<std::string> TkWindow::modal(std::string_view title, std::string_view text,
                                           const std::vector<ModalButton>& buttons) {
  static int serial = 0;
  if (serial == 0) Tcl_CreateObjCommand(interp_, "::vyk::modal_press", modal_press_cmd, nullptr, nullptr);
  const std::string w = ".vyk_modal" + num::format_int(++serial);
  run({"toplevel", w, "-bg", c::PAPER});
  run({"wm", "title", w, title});
  run({"wm", "transient", w, "."});
  const long long x = num::parse_int(run({"winfo", "rootx", "."})).value_or(0) + 140;
  const long long y = num::parse_int(run({"winfo", "rooty", "."})).value_or(0) + 120;
  run({"wm", "geometry", w, "+" + num::format_int(x) + "+" + num::format_int(y)});
  run({"label", w + ".text", "-bg", c::PAPER, "-fg", c::BODY, "-font", "F_BODY", "-justify", "left"});
  show_wrapped(interp_, w + ".text", text, 480);
  run({"pack", w + ".text", "-padx", "24", "-pady", "20 14"});
  run({"frame", w + ".buttons", "-bg", c::PAPER});
  run({"pack", w + ".buttons", "-pady", "0 18"});
  int i = 0;
  std::string primary;
  for (const ModalButton& b : buttons) {
    const std::string btn = w + ".buttons.b" + num::format_int(i++);
    run({"ttk::button", btn, "-text", b.label, "-style", b.key == "ok" ? "Primary.TButton" : "TButton", "-command",
         tcl::list({"::vyk::modal_press", w, b.key})});
    run({"pack", btn, "-side", "left", "-padx", "6"});
    if (b.key == "ok") primary = btn;
  }
  // Enter presses the primary button, Escape closes the box as its close button does.
  if (!primary.empty()) {
    run({"bind", w, "<Return>", tcl::list({primary, "invoke"})});
    run({"bind", w, "<KP_Enter>", tcl::list({primary, "invoke"})});
  }
  run({"bind", w, "<Escape>", tcl::list({"destroy", w})});
  // The grab needs a window on screen; where the window manager refuses it the modal
  // still works, only without keeping the main window from input.
  tcl::try_call(interp_, {"tkwait", "visibility", w});
  tcl::try_call(interp_, {"grab", "set", w});
  tcl::try_call(interp_, {"focus", "-force", primary.empty() ? w : primary});
  tcl::try_call(interp_, {"tkwait", "window", w});
  std::string choice;
  if (!tcl::try_call(interp_, {"set", "::vyk::modal_choice(" + w + ")"}, &choice)) return std::nullopt;
  tcl::try_call(interp_, {"unset", "::vyk::modal_choice(" + w + ")"});
  return choice;
}

}  // namespace gui::desktop
