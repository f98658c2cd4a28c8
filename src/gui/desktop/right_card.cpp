// right_card.cpp: the step card: header with the step counter, the three-step timeline,
// the hidden progress bar, the status line and the back and next buttons. Built in the
// look of a pending wizard; the first redraw gives every later look.
#include "core/common/numbers.h"
#include "gui/desktop/tk_window.h"
#include "gui/model/palette.h"
#include "gui/model/wizard.h"
#include "gui/texts.h"

namespace gui::desktop {

namespace c = colour;
namespace t = text;

// Sections are packed top to bottom in the order they are made, so moving a block moves it on the
// card. Paths handed to keep() are how other methods reach these widgets: apply_results and
// fit_results fetch the panel and its buttons by those names.
void TkWindow::build_right(const std::string& parent) {
  const std::string card = this->card(parent, t::CARD_STEPS, "12 4");
  run({"label", card + ".hdr.counter", "-text", "1 / 3", "-bg", c::PANEL, "-fg", c::MUTED, "-font", "F_FOOT"});
  run({"pack", card + ".hdr.counter", "-side", "right"});
  keep("_step_counter", card + ".hdr.counter");

  build_timeline(card);

  // Packed and forgotten at once, the bar exists but takes no room. Tk drops the pack options on
  // forget, so whoever shows it again has to pass padding and position anew.
  run({"ttk::progressbar", card + ".progress", "-mode", "indeterminate"});
  run({"pack", card + ".progress", "-fill", "x", "-padx", "14", "-pady", "4 2"});
  run({"pack", "forget", card + ".progress"});
  keep("progress", card + ".progress");
  // Shown under the bar while a legacy document is converted.
  run({"ttk::button", card + ".cancel_conv", "-text", t::CANCEL_CONVERSION, "-style", "Small.Ghost.TButton",
       "-command", "::vyk::call _cancel_conversion"});
  // The button is created but not packed, so it stays invisible until something manages it.
  keep("cancel_conversion", card + ".cancel_conv");

  run({"frame", card + ".status", "-bg", c::PANEL});
  run({"pack", card + ".status", "-fill", "x"});
  run({"label", card + ".status.dot", "-text", t::DOT, "-bg", c::PANEL, "-fg", c::MUTED, "-font", "F_BODY"});
  // A short screen tightens the spacing, leaving room for the result panel.
  const std::string_view status_pady = compact_ ? "6 2" : "8 4";
  run({"pack", card + ".status.dot", "-side", "left", "-padx", "14 6", "-pady", status_pady});
  run({"label", card + ".status.lbl", "-bg", c::PANEL, "-fg", c::INK, "-font", "F_STAT"});
  run({"pack", card + ".status.lbl", "-side", "left", "-fill", "x", "-expand", "1", "-pady", status_pady});
  keep("status_dot", card + ".status.dot");
  keep("status_lbl", card + ".status.lbl");
  // The label follows status_var as a bound label would, its lines broken here.
  run({"trace", "add", "variable", "::status_var", "write", "::vyk::call _show_status"});
  run({"bind", card + ".status", "<Configure>", "::vyk::call _show_status"});
  // The trace fires on later writes, not for the value the variable already holds, so the first
  // text needs this direct call.
  show_status();

  // The result panel: what the last check and fix found, and whether they are saved.
  const std::string result = card + ".result";
  // Left unpacked while there are no results. apply_results later packs it before the parent of
  // _next_btn, which works because the button row is a sibling packed in this same card.
  run({"frame", result, "-bg", c::RESULT_BG, "-highlightthickness", "1", "-highlightbackground", c::LINE});
  // apply_results and fit_results rebuild the paths .l0, .l1 and so on from the index, so the
  // naming and RESULT_LINE_SLOTS must agree with them. Text, colour and grid place come from
  // apply_results.
  for (int i = 0; i < RESULT_LINE_SLOTS; ++i) {
    const std::string line = result + ".l" + num::format_int(i);
    run({"label", line, "-bg", c::RESULT_BG, "-font", "F_SMALL", "-justify", "left", "-anchor", "w"});
    // A shortened file name shows whole in a tip.
    run({"bind", line, "<Enter>", tcl::list({"::vyk::call", "_panel_tip", line})});
    run({"bind", line, "<Leave>", tcl::list({"::vyk::call", "_panel_tip", ""})});
  }
  run({"ttk::button", result + ".save", "-text", t::SAVE_REPORT, "-style", "Small.Ghost.TButton", "-command",
       "::vyk::call _save_held_report"});
  run({"ttk::button", result + ".folder", "-text", t::OPEN_OUTPUT_FOLDER, "-style", "Small.Ghost.TButton", "-command",
       "::vyk::call _open_output_folder"});
  // A new panel width changes the room for text, so the lines are broken again on each resize.
  run({"bind", result, "<Configure>", "::vyk::call _fit_results"});
  keep("result_panel", result);
  keep("result_save", result + ".save");
  keep("result_folder", result + ".folder");

  run({"frame", card + ".btns", "-bg", c::PANEL});
  run({"pack", card + ".btns", "-fill", "x", "-padx", "14", "-pady", compact_ ? "6 8" : "10 14"});
  run({"ttk::button", card + ".btns.prev", "-text", t::BTN_BACK, "-style", "TButton", "-command", "::vyk::call _go_prev"});
  run({"pack", card + ".btns.prev", "-side", "left"});
  run({"ttk::button", card + ".btns.next", "-text", t::BTN_NEXT_AT_BUILD, "-style", "Primary.TButton", "-command",
       "::vyk::call _run_step"});
  run({"pack", card + ".btns.next", "-side", "right"});
  keep("_prev_btn", card + ".btns.prev");
  keep("_next_btn", card + ".btns.next");

  // Packed last, so on a short card this label is the first to run out of room.
  run({"label", card + ".mark", "-text", t::SECTION_PROCESS, "-bg", c::PANEL, "-fg", c::SECTION_MARK, "-font", "F_FOOT"});
  run({"pack", card + ".mark", "-side", "bottom", "-pady", compact_ ? "0 4" : "0 8"});
}

void TkWindow::build_timeline(const std::string& parent) {
  const std::string tl = parent + ".tl";
  run({"frame", tl, "-bg", c::PANEL});
  run({"pack", tl, "-fill", "x", "-padx", "14", "-pady", "4 2"});
  // The three vectors run parallel, one entry per step; clearing them keeps a second build from
  // appending to paths of the first.
  step_circle_.clear();
  step_title_.clear();
  step_line_.clear();
  const std::size_t n = wizard::STEP_DEFS.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Paths count from 0 while the circle shows i + 1: the first step lives in .s0 and reads "1".
    const std::string row = tl + ".s" + num::format_int(static_cast<long long>(i));
    const std::string col = row + ".col", text = row + ".text";
    run({"frame", row, "-bg", c::PANEL});
    run({"pack", row, "-fill", "x", "-pady", "2"});
    run({"frame", col, "-bg", c::PANEL});
    run({"pack", col, "-side", "left", "-padx", "0 10"});
    run({"label", col + ".circle", "-text", num::format_int(static_cast<long long>(i + 1)), "-bg", c::WHITE, "-fg",
         c::PENDING_FG, "-font", "F_STAT", "-width", "2", "-height", "1", "-relief", "flat", "-highlightthickness",
         "1", "-highlightbackground", c::PENDING_RING});
    run({"pack", col + ".circle"});
    // The last step has no connector below it: with three steps, i = 2 fails 3 < 3 and the path
    // stays empty. It is still pushed, so indexes match, and users of step_line_ must skip empty
    // entries.
    std::string line;
    if (i + 1 < n) {
      line = col + ".line";
      // The height 22 is also what show_step_descriptions restores after shrinking the connector
      // to 8; change both together.
      run({"frame", line, "-width", "2", "-height", "22", "-bg", c::CONNECTOR});
      run({"pack", line});
    }
    step_circle_.push_back(col + ".circle");
    step_line_.push_back(line);
    run({"frame", text, "-bg", c::PANEL});
    run({"pack", text, "-side", "left", "-fill", "x", "-expand", "1"});
    run({"label", text + ".title", "-text", wizard::STEP_DEFS[i].title, "-bg", c::PANEL, "-fg", c::MUTED, "-font",
         "F_SUBTITLE"});
    run({"pack", text + ".title", "-anchor", "w"});
    // show_step_descriptions finds this label as ".desc" under the title's parent and packs it
    // again with the same anchor, so name and parent must stay.
    run({"label", text + ".desc", "-text", wizard::STEP_DEFS[i].desc, "-bg", c::PANEL, "-fg", c::MUTED, "-font",
         "F_SMALL"});
    run({"pack", text + ".desc", "-anchor", "w"});
    step_title_.push_back(text + ".title");
  }
  for (std::size_t i = 0; i < n; ++i) {
    keep("_step_circle." + num::format_int(static_cast<long long>(i)), step_circle_[i]);
    keep("_step_title." + num::format_int(static_cast<long long>(i)), step_title_[i]);
    if (!step_line_[i].empty()) keep("_step_line." + num::format_int(static_cast<long long>(i)), step_line_[i]);
  }
}

}  // namespace gui::desktop
