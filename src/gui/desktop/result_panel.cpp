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

static constexpr int LINE_SLOTS = 4;
static constexpr int INNER_PADX_PX = 10;

void TkWindow::apply_results(const ResultView& v) {
  const std::string panel = widget("result_panel"), save = widget("result_save");
  if (panel.empty()) return;
  if (v.lines.empty()) {
    if (shown(panel)) run({"pack", "forget", panel});
    return;
  }
  // Rows of lines; the save button stands beside the line of the report's state, so the
  // panel takes no more height than its lines.
  for (const std::string& child : tcl::split_list(interp_, run({"grid", "slaves", panel}))) run({"grid", "forget", child});
  run({"grid", "columnconfigure", panel, "0", "-weight", "1"});
  const int n = std::min(LINE_SLOTS, static_cast<int>(v.lines.size()));
  for (int i = 0; i < n; ++i) {
    const std::string lbl = panel + ".l" + num::format_int(i);
    run({lbl, "configure", "-fg", v.lines[static_cast<std::size_t>(i)].fg});
    show_wrapped(interp_, lbl, v.lines[static_cast<std::size_t>(i)].text, 300);
    // A line without the button takes the button's column too.
    run({"grid", lbl, "-row", num::format_int(i), "-column", "0", "-columnspan", i == v.save_line ? "1" : "2",
         "-sticky", "w", "-padx", num::format_int(INNER_PADX_PX) + " 4", "-pady", i == 0 ? "4 0" : (i == n - 1 ? "0 4" : "0")});
  }
  if (!v.save_caption.empty() && v.save_line >= 0 && v.save_line < n) {
    run({save, "configure", "-text", v.save_caption, "-state", v.save_enabled ? "normal" : "disabled"});
    run({"grid", save, "-row", num::format_int(v.save_line), "-column", "1", "-sticky", "e", "-padx", "4 6", "-pady", "1"});
  }
  if (!shown(panel)) {
    const std::string btns = run({"winfo", "parent", widget("_next_btn")});
    run({"pack", panel, "-fill", "x", "-padx", "14", "-pady", "2 0", "-before", btns});
  }
  fit_results();
}

void TkWindow::fit_results() {
  const std::string panel = widget("result_panel"), save = widget("result_save");
  std::string width;
  if (panel.empty() || !tcl::try_call(interp_, {"winfo", "width", panel}, &width)) return;
  long long w = num::parse_int(width).value_or(0);
  // Not laid out yet: the card's width tells what the panel will get.
  if (w <= 80) w = num::parse_int(run({"winfo", "width", run({"winfo", "parent", panel})})).value_or(0) - 28;
  const long long button = run({"winfo", "manager", save}) == "grid"
                               ? num::parse_int(run({"winfo", "reqwidth", save})).value_or(0) + 10
                               : 0;
  for (int i = 0; i < LINE_SLOTS; ++i) {
    const std::string lbl = panel + ".l" + num::format_int(i);
    const bool beside_button =
        button > 0 && run({"grid", "slaves", panel, "-row", num::format_int(i)}).find(save) != std::string::npos;
    const long long room = w - 2 * INNER_PADX_PX - 6 - (beside_button ? button : 0);
    if (room > 80) rewrap(interp_, lbl, static_cast<int>(room));
  }
}

}  // namespace gui::desktop
