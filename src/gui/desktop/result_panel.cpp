// result_panel.cpp: the step card's result panel on Tk: up to four lines (what the check
// and the fix found, and whether each result is saved) and the button that saves a held
// check report. It stands between the status line and the wizard buttons while it has
// lines, and its lines break with the card's width.
#include <algorithm>

#include "core/common/numbers.h"
#include "gui/desktop/tk_window.h"
#include "gui/desktop/wrapping.h"
#include "gui/model/result_panel.h"

namespace gui::desktop {

static constexpr int LINE_SLOTS = RESULT_LINE_SLOTS;
static constexpr int INNER_PADX_PX = 10;

void TkWindow::apply_results(const ResultView& v) {
  const std::string panel = widget("result_panel"), save = widget("result_save"), folder = widget("result_folder");
  if (panel.empty()) return;
  panel_tips_.clear();
  show_step_descriptions(v.lines.empty());
  if (v.lines.empty()) {
    if (shown(panel)) run({"pack", "forget", panel});
    keep_focus_usable();
    return;
  }
  // Rows of lines; the save button stands beside the line of the report's state, so the
  // panel takes no more height than its lines.
  for (const std::string& child : tcl::split_list(interp_, run({"grid", "slaves", panel}))) run({"grid", "forget", child});
  run({"grid", "columnconfigure", panel, "0", "-weight", "1"});
  const int n = std::min(LINE_SLOTS, static_cast<int>(v.lines.size()));
  for (int i = 0; i < n; ++i) {
    const std::string lbl = panel + ".l" + num::format_int(i);
    const PanelLine& line = v.lines[static_cast<std::size_t>(i)];
    run({lbl, "configure", "-fg", line.fg});
    show_wrapped(interp_, lbl, line.text, 300);
    if (!line.tip.empty()) panel_tips_[lbl] = line.tip;
    // A line without a button takes the buttons' column too.
    const bool beside = i == v.save_line || (!v.folder.empty() && i == v.folder_line);
    run({"grid", lbl, "-row", num::format_int(i), "-column", "0", "-columnspan", beside ? "1" : "2",
         "-sticky", "w", "-padx", num::format_int(INNER_PADX_PX) + " 4", "-pady", i == 0 ? "4 0" : (i == n - 1 ? "0 4" : "0")});
  }
  if (!v.save_caption.empty() && v.save_line >= 0 && v.save_line < n) {
    run({save, "configure", "-text", v.save_caption, "-state", v.save_enabled ? "normal" : "disabled"});
    run({"grid", save, "-row", num::format_int(v.save_line), "-column", "1", "-sticky", "e", "-padx", "4 6", "-pady", "1"});
  }
  if (!v.folder.empty() && v.folder_line >= 0 && v.folder_line < n) {
    run({folder, "configure", "-state", v.save_enabled ? "normal" : "disabled"});
    run({"grid", folder, "-row", num::format_int(v.folder_line), "-column", "1", "-sticky", "e", "-padx", "4 6", "-pady",
         "1"});
  }
  if (!shown(panel)) {
    const std::string btns = run({"winfo", "parent", widget("_next_btn")});
    run({"pack", panel, "-fill", "x", "-padx", "14", "-pady", "2 0", "-before", btns});
  }
  fit_results();
  keep_focus_usable();
}

// On a short screen the timeline's descriptions (and the length of its connectors) give
// their room to the result panel while it is shown, so that the wizard's buttons and the
// card's label stay whole.
void TkWindow::show_step_descriptions(bool panel_hidden) {
  const bool show = panel_hidden || !compact_;
  for (const std::string& title : step_title_) {
    const std::string desc = run({"winfo", "parent", title}) + ".desc";
    const bool mapped = run({"winfo", "manager", desc}) == "pack";
    if (show && !mapped) run({"pack", desc, "-anchor", "w"});
    else if (!show && mapped) run({"pack", "forget", desc});
  }
  for (const std::string& line : step_line_)
    if (!line.empty()) run({line, "configure", "-height", show ? "22" : "8"});
}

void TkWindow::fit_results() {
  const std::string panel = widget("result_panel"), save = widget("result_save");
  std::string width;
  if (panel.empty() || !tcl::try_call(interp_, {"winfo", "width", panel}, &width)) return;
  long long w = num::parse_int(width).value_or(0);
  // Not laid out yet: the card's width tells what the panel will get.
  if (w <= 80) w = num::parse_int(run({"winfo", "width", run({"winfo", "parent", panel})})).value_or(0) - 28;
  auto width_of = [&](const std::string& b) {
    return run({"winfo", "manager", b}) == "grid" ? num::parse_int(run({"winfo", "reqwidth", b})).value_or(0) + 10 : 0;
  };
  const long long save_w = width_of(save), folder_w = width_of(widget("result_folder"));
  for (int i = 0; i < LINE_SLOTS; ++i) {
    const std::string lbl = panel + ".l" + num::format_int(i);
    const std::string row = run({"grid", "slaves", panel, "-row", num::format_int(i)});
    const long long beside = row.find(save) != std::string::npos                      ? save_w
                             : row.find(widget("result_folder")) != std::string::npos ? folder_w
                                                                                       : 0;
    const long long room = w - 2 * INNER_PADX_PX - 6 - beside;
    if (room > 80) rewrap(interp_, lbl, static_cast<int>(room));
  }
}

}  // namespace gui::desktop
