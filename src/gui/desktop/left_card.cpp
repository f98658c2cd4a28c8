// left_card.cpp: the file card: thesis row, format-source switch, template row, the
// manual-entry bar, the priority note, the two status lines, the profile box and the
// three-line switch. Widgets only: texts and visibility later come from CardView.
#include <algorithm>
#include <vector>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "gui/model/card.h"
#include "gui/desktop/tk_window.h"
#include "gui/desktop/wrapping.h"
#include "gui/model/palette.h"
#include "gui/texts.h"

namespace gui::desktop {

namespace c = colour;
namespace t = text;

static constexpr int NOTE_RADIUS_PX = 10;
// Used twice: as the label's side padding in build_left and, doubled, in the wrap width of
// resize_note. The two must agree or the text runs past its box.
static constexpr int NOTE_TEXT_PADX_PX = 14;

// The 24 numbers of a rounded rectangle drawn as a smoothed polygon.
static std::vector<int> round_pts(int x1, int y1, int x2, int y2, int r) {
  // Each corner gives three points: one r before it, the corner itself and one r after it,
  // clockwise from the top edge. Smoothing bends the line towards the corner point. With x2 = 398,
  // y1 = 1 and r = 10 the top right corner gives 388,1 then 398,1 then 398,11.
  return {x1 + r, y1, x2 - r, y1, x2, y1, x2, y1 + r, x2, y2 - r, x2, y2,
          x2 - r, y2, x1 + r, y2, x1, y2, x1, y2 - r, x1, y1 + r, x1, y1};
}

// Builds one bordered row of icon, title, mark, name line and choose button, and returns the paths
// of the box and of the name label. The name label starts with the description; set_name later
// replaces it. cmd is the method that the button calls through ::vyk::call.
std::pair<std::string, std::string> TkWindow::file_row(const std::string& parent, const std::string& name,
                                                       std::string_view icon, std::string_view title,
                                                       std::string_view mark, std::string_view mark_colour,
                                                       std::string_view desc, std::string_view cmd) {
  // Every path extends its parent's, so the thesis row's name label is
  // .body.left.card.thesis.row.text.name. fit_name relies on this nesting: it cuts off the last
  // part to find the frame whose width limits the text.
  const std::string box = parent + "." + name, row = box + ".row", text = row + ".text", line = text + ".line";
  run({"frame", box, "-bg", c::WHITE, "-highlightthickness", "1", "-highlightbackground", c::FILE_ROW_BORDER});
  run({"pack", box, "-fill", "x", "-padx", "14", "-pady", compact_ ? "3" : "6"});
  run({"frame", row, "-bg", c::WHITE});
  run({"pack", row, "-fill", "x", "-padx", "10", "-pady", compact_ ? "4" : "8"});
  run({"label", row + ".icon", "-text", icon, "-bg", c::WHITE, "-fg", c::CINNABAR, "-font", "F_ICON", "-padx", "7",
       "-pady", "4", "-highlightthickness", "1", "-highlightbackground", c::CINNABAR});
  run({"pack", row + ".icon", "-side", "left", "-padx", "0 8"});
  // The button is packed before the text, so a long name never squeezes it.
  run({"ttk::button", row + ".btn", "-text", t::CHOOSE, "-style", "Ghost.TButton", "-command",
       tcl::list({"::vyk::call", cmd})});
  run({"pack", row + ".btn", "-side", "right"});
  run({"frame", text, "-bg", c::WHITE});
  run({"pack", text, "-side", "left", "-fill", "x", "-expand", "1"});
  run({"frame", line, "-bg", c::WHITE});
  run({"pack", line, "-fill", "x"});
  run({"label", line + ".title", "-text", title, "-bg", c::WHITE, "-fg", c::INK, "-font", "F_SUBTITLE"});
  run({"pack", line + ".title", "-side", "left"});
  run({"label", line + ".mark", "-text", " " + std::string(mark), "-bg", c::WHITE, "-fg", mark_colour, "-font", "F_FOOT"});
  run({"pack", line + ".mark", "-side", "left"});
  run({"label", text + ".name", "-text", desc, "-bg", c::WHITE, "-fg", c::MUTED, "-font", "F_FOOT", "-justify", "left"});
  run({"pack", text + ".name", "-anchor", "w"});
  // Bound to the frame, not to the label: the frame's width is the room the row leaves, while the
  // label's width follows its own text.
  run({"bind", text, "<Configure>", tcl::list({"::vyk::call", "_fit_name", text + ".name"})});
  run({"bind", text + ".name", "<Enter>", tcl::list({"::vyk::call", "_name_tip", text + ".name"})});
  run({"bind", text + ".name", "<Leave>", tcl::list({"::vyk::call", "_name_tip", ""})});
  // The label may later show a shortened or wrapped form, so the full text is kept here for
  // fitting again and for the tip.
  full_names_[text + ".name"] = std::string(desc);
  return {box, text + ".name"};
}

// Builds the card from top to bottom, mostly in packing order, and registers the widgets that
// later code looks up by name. The manual-entry bar and the profile box are created but not packed
// here, so they stay invisible until they are packed elsewhere.
void TkWindow::build_left(const std::string& parent) {
  const std::string card = this->card(parent, t::CARD_FILES, "12 6");
  run({"label", card + ".hdr.badge", "-text", t::BADGE_OFFLINE, "-bg", c::OFFLINE_BADGE_BG, "-fg", c::ACCENT, "-font",
       "F_FOOT", "-padx", "8", "-pady", "2"});
  run({"pack", card + ".hdr.badge", "-side", "right"});

  auto [thesis_box, thesis_name] = file_row(card, "thesis", t::THESIS_ICON, t::THESIS_TITLE, t::MARK_REQUIRED,
                                            c::CINNABAR, t::THESIS_DESC, "_pick_input");
  keep("_thesis_box", thesis_box);
  keep("_thesis_name", thesis_name);

  const std::string mode = card + ".mode";
  run({"frame", mode, "-bg", c::PANEL});
  run({"pack", mode, "-fill", "x", "-padx", "14", "-pady", "8 0"});
  accent_bar(mode + ".accent");
  run({"label", mode + ".label", "-text", t::SOURCE_LABEL, "-bg", c::PANEL, "-fg", c::INK, "-font", "F_SMALL"});
  run({"pack", mode + ".label", "-side", "left"});
  for (auto [name, text, value, padx] : {std::tuple{".template", t::SOURCE_TEMPLATE, "template", "10 4"},
                                         std::tuple{".manual", t::SOURCE_MANUAL, "manual", "4 0"}}) {
    // Both buttons share the variable input_mode, which makes them exclusive. Tk sets the variable
    // before it runs the command, so _set_input_mode can read the new value, "template" or
    // "manual".
    run({"radiobutton", mode + name, "-text", text, "-variable", "input_mode", "-value", value, "-bg", c::PANEL,
         "-fg", c::ACCENT, "-font", "F_SMALL_B", "-activebackground", c::PANEL, "-command", "::vyk::call _set_input_mode"});
    run({"pack", mode + name, "-side", "left", "-padx", padx});
  }
  keep("_mode_frame", mode);
  keep("_mode_template", mode + ".template");
  keep("_mode_manual", mode + ".manual");

  auto [tpl_box, tpl_name] = file_row(card, "tpl", t::TEMPLATE_ICON, t::TEMPLATE_TITLE, t::MARK_OPTIONAL, c::MUTED,
                                      t::TEMPLATE_DESC, "_pick_template");
  keep("_template_box", tpl_box);
  keep("_template_name", tpl_name);

  const std::string manual = card + ".manualbar";
  run({"frame", manual, "-bg", c::NOTE_BG, "-highlightthickness", "1", "-highlightbackground", c::NOTE_BORDER});
  // The focus ring has the colour of the bar until the button gets the focus, then turns to INK.
  // Its 2 pixels are reserved from the start, so nothing moves when it appears.
  run({"button", manual + ".btn", "-text", t::MANUAL_BTN_EMPTY, "-bg", c::MANUAL_EMPTY_BG, "-fg", c::MANUAL_EMPTY_FG,
       "-relief", "flat", "-activebackground", c::MANUAL_EMPTY_ACTIVE_BG, "-activeforeground", c::MANUAL_EMPTY_FG,
       "-font", "F_SMALL", "-padx", "10", "-pady", "4", "-cursor", "hand2", "-highlightthickness", "2",
       "-highlightbackground", c::NOTE_BG, "-highlightcolor", c::INK, "-command", "::vyk::call _open_manual_dialog"});
  run({"pack", manual + ".btn", "-side", "left", "-padx", "10", "-pady", "8"});
  run({"label", manual + ".status", "-text", "", "-bg", c::NOTE_BG, "-fg", c::NOTE_FG, "-font", "F_SMALL"});
  run({"pack", manual + ".status", "-side", "left", "-padx", "0 10", "-pady", "8"});
  keep("_manual_frame", manual);
  keep("_manual_btn", manual + ".btn");
  keep("_manual_status", manual + ".status");

  // The priority note: a full-width label in a rounded box drawn on a canvas.
  const std::string note = card + ".note", body = note + ".body";
  run({"canvas", note, "-bg", c::PANEL, "-highlightthickness", "0"});
  run({"pack", note, "-fill", "x", "-padx", "14", "-pady", "4 2"});
  run({"frame", body, "-bg", c::NOTE_BG});
  run({"label", body + ".lbl", "-text", t::PRIORITY_NOTE, "-bg", c::NOTE_BG, "-fg", c::NOTE_FG, "-font", "F_SMALL_B",
       "-justify", "left", "-anchor", "w"});
  run({"pack", body + ".lbl", "-fill", "x", "-padx", num::format_int(NOTE_TEXT_PADX_PX), "-pady", "9 9"});
  // The coordinates are placeholders; resize_note sets the real ones once the width is known. What
  // is kept here and for the window below is a canvas item id, not a widget path.
  keep("_tpl_rect", run({note, "create", "polygon", "0", "0", "20", "20", "-smooth", "1", "-fill", c::NOTE_BG,
                         "-outline", c::NOTE_BORDER}));
  keep("_tpl_win", run({note, "create", "window", "1", "1", "-anchor", "nw", "-window", body}));
  // The canvas reports a new width, the body a new height, for instance after its text wraps
  // differently. Either one makes the box wrong, so both run resize_note.
  run({"bind", note, "<Configure>", "::vyk::call _resize_tpl"});
  run({"bind", body, "<Configure>", "::vyk::call _resize_tpl"});
  run({"after", "20", "::vyk::call _resize_tpl"});
  keep("_tpl_info", note);
  keep("tpl_body", body);

  auto status_line = [&](const std::string& row, std::string_view pady, std::string_view label) {
    run({"frame", row, "-bg", c::PANEL});
    run({"pack", row, "-fill", "x", "-padx", "14", "-pady", pady});
    run({"label", row + ".dot", "-text", t::MARK_NOT_CHOSEN, "-bg", c::PANEL, "-fg", c::MUTED, "-font", "F_FOOT"});
    run({"pack", row + ".dot", "-side", "left", "-padx", "0 6"});
    run({"label", row + ".lbl", "-text", label, "-bg", c::PANEL, "-fg", c::MUTED, "-font", "F_FOOT"});
    run({"pack", row + ".lbl", "-side", "left"});
  };
  status_line(card + ".trow", compact_ ? "4 1" : "10 1", t::THESIS_NONE);
  status_line(card + ".prow", compact_ ? "1 6" : "1 12", t::TEMPLATE_NONE);
  keep("_thesis_row", card + ".trow");
  keep("_thesis_dot", card + ".trow.dot");
  keep("_thesis_lbl", card + ".trow.lbl");
  keep("_tpl_row", card + ".prow");
  keep("_tpl_dot", card + ".prow.dot");
  keep("_tpl_lbl", card + ".prow.lbl");

  // The label inside follows the Tcl variable profile_info_var, so setting that variable is enough
  // to change the text.
  const std::string box = card + ".profile";
  run({"frame", box, "-bg", c::PROFILE_BOX_BG, "-highlightthickness", "1", "-highlightbackground", c::PROFILE_BOX_BORDER});
  run({"label", box + ".dot", "-text", t::DOT, "-bg", c::PROFILE_BOX_BG, "-fg", c::OKC, "-font", "F_FOOT"});
  run({"pack", box + ".dot", "-side", "left", "-padx", "10 4", "-pady", "6"});
  run({"label", box + ".info", "-textvariable", "profile_info_var", "-bg", c::PROFILE_BOX_BG, "-fg", c::PROFILE_BOX_FG,
       "-font", "F_FOOT"});
  run({"pack", box + ".info", "-side", "left", "-fill", "x", "-expand", "1"});
  run({"ttk::button", box + ".clear", "-text", t::CLEAR, "-width", "6", "-style", "Ghost.TButton", "-command",
       "::vyk::call _clear_profile"});
  run({"pack", box + ".clear", "-side", "right", "-padx", "8", "-pady", "3"});
  keep("profile_box", box);

  run({"checkbutton", card + ".three", "-text", t::THREE_LINE, "-variable", "three_line_var", "-command",
       "::vyk::call _on_three_line_toggle", "-bg", c::PANEL, "-fg", c::INK, "-font", "F_FOOT", "-activebackground",
       c::PANEL, "-selectcolor", c::PANEL, "-anchor", "w", "-justify", "left"});
  run({"pack", card + ".three", "-fill", "x", "-padx", "14", "-pady", "8 0"});
  keep("_three_line_chk", card + ".three");

  run({"label", card + ".mark", "-text", t::SECTION_SELECT, "-bg", c::PANEL, "-fg", c::SECTION_MARK, "-font", "F_FOOT"});
  run({"pack", card + ".mark", "-side", "bottom", "-pady", compact_ ? "0 4" : "0 8"});
}

// Stores the text first because fit_name reads it from full_names_. fit_name also reads
// name_is_file_ for this label, so that flag must be right before the call.
void TkWindow::set_name(const std::string& label, const std::string& name) {
  full_names_[label] = name;
  fit_name(label);
}

// A file name: the largest middle cut of it that fits the room its row leaves beside the
// button. A description: its lines broken for that room.
void TkWindow::fit_name(const std::string& label) {
  const std::string& full = full_names_[label];
  std::string width;
  // A failed call means the frame no longer exists, so there is nothing left to fit.
  if (!tcl::try_call(interp_, {"winfo", "width", label.substr(0, label.rfind('.'))}, &width)) return;
  const std::string font = run({label, "cget", "-font"});
  auto measure = [&](const std::string& s) {
    return num::parse_int(run({"font", "measure", font, "-displayof", label, s})).value_or(0);
  };
  // The label's own padding and border take their share of the room too.
  const long long frame = num::parse_int(width).value_or(0);
  // Each option counts for both sides: a padding of 1, a border of 2 and no highlight take 2 + 4 +
  // 0 = 6 pixels from the frame's width.
  long long edges = 0;
  for (const char* option : {"-padx", "-borderwidth", "-highlightthickness"})
    edges += 2 * num::parse_int(run({label, "cget", option})).value_or(0);
  const long long room = frame - edges;
  // A description is wrapped rather than cut. Tk reports a width of 1 before the first layout, and
  // 80 pixels or less is too little to wrap in; in both cases the text is shown as it is.
  if (!name_is_file_[label]) {
    if (frame > 1 && room > 80) show_wrapped(interp_, label, full, static_cast<int>(room));
    else if (run({label, "cget", "-text"}) != full) run({label, "configure", "-text", full});
    return;
  }
  // A file name stays on one line, so a wrap length left from a description must go.
  run({label, "configure", "-wraplength", "0"});
  // Before the first layout every text counts as fitting. The full name is shown then, and the
  // frame's Configure event fits it again at its real width.
  auto fits = [&](const std::string& s) { return frame <= 1 || measure(s) <= room; };
  std::string shown = full;
  if (!fits(full)) {
    // Binary search: the cut at lo fits or is taken to, the one at hi does not, and the loop ends
    // when they are neighbours. With a length of 40 and room for 23, mid runs 20, 30, 25, 22, 23,
    // 24 and lo ends at 23. If not even the shortest cut fits, lo stays 1 and that cut is shown
    // anyway.
    std::size_t lo = 1, hi = uni::length(full);  // middle_ellipsis(full, lo) is taken to fit
    while (lo + 1 < hi) {
      const std::size_t mid = (lo + hi) / 2;
      (fits(middle_ellipsis(full, mid)) ? lo : hi) = mid;
    }
    shown = middle_ellipsis(full, lo);
  }
  // Setting the text only when it differs avoids needless layout work, since this runs on each
  // resize of the row.
  if (run({label, "cget", "-text"}) != shown) run({label, "configure", "-text", shown});
}

// The whole name of a shortened file row in a tip beside the pointer; "" hides the tip.
void TkWindow::name_tip(const std::string& label) {
  // The old tip goes first, so moving from one row to another never leaves it standing when the
  // new row needs none.
  show_tip("");
  if (label.empty()) return;
  const std::string& full = full_names_[label];
  // A description has no tip, and neither has a file name that is already shown whole.
  if (!name_is_file_[label] || run({label, "cget", "-text"}) == full) return;
  show_tip(full);
}

void TkWindow::panel_tip(const std::string& label) {
  show_tip("");
  // Looked up with find, so a label without a tip adds no empty entry to the map.
  auto it = panel_tips_.find(label);
  if (!label.empty() && it != panel_tips_.end()) show_tip(it->second);
}

// "" only hides the tip.
void TkWindow::show_tip(const std::string& full) {
  // The one fixed path allows one tip at a time. The old window must be destroyed before a new one
  // can take the path; Tk accepts destroying a window that does not exist.
  static constexpr std::string_view TIP = ".vyk_tip";
  tcl::try_call(interp_, {"destroy", TIP});
  if (full.empty()) return;
  run({"toplevel", TIP, "-bg", c::LINE});
  // Keeps the window manager from giving the tip a title bar and a frame.
  run({"wm", "overrideredirect", TIP, "1"});
  run({"label", std::string(TIP) + ".l", "-text", full, "-bg", c::WHITE, "-fg", c::INK, "-font", "F_FOOT",
       "-padx", "6", "-pady", "3", "-wraplength", "480", "-justify", "left"});
  // The 1 pixel left free around the label lets the window's own background show as a thin border.
  run({"pack", std::string(TIP) + ".l", "-padx", "1", "-pady", "1"});
  // Beside the pointer, moved left where it would run past the screen's edge.
  const long long sw = num::parse_int(run({"winfo", "screenwidth", TIP})).value_or(0);
  const long long tip_w = num::parse_int(run({"winfo", "reqwidth", TIP})).value_or(0);
  const long long x = std::max(0LL, std::min(num::parse_int(run({"winfo", "pointerx", "."})).value_or(0) + 12, sw - tip_w));
  const long long y = num::parse_int(run({"winfo", "pointery", "."})).value_or(0) + 16;
  run({"wm", "geometry", TIP, "+" + num::format_int(x) + "+" + num::format_int(y)});
}

// Fits the note to the canvas width: first the width of the embedded frame, then the line breaks,
// then the height, which depends on both, and last the outline and the canvas itself. Setting the
// canvas height can raise Configure again; the sizes settle because the same width gives the same
// height.
void TkWindow::resize_note() {
  const std::string note = widget("_tpl_info"), body = widget("tpl_body");
  std::string width;
  if (!tcl::try_call(interp_, {"winfo", "width", note}, &width)) return;
  const long long w = num::parse_int(width).value_or(0);
  // Not laid out yet: the widths derived below would be zero or negative. A later Configure event
  // brings the real width.
  if (w <= 2) return;
  // For w = 400 the frame gets 396 pixels and the text 396 - 28 = 368. Below w = 112 the text
  // width stays at its floor of 80.
  run({note, "itemconfigure", widget("_tpl_win"), "-width", num::format_int(w - 4)});
  // The note breaks into lines inside its box on a narrow window instead of running past it.
  show_wrapped(interp_, body + ".lbl", t::PRIORITY_NOTE, static_cast<int>(std::max(80LL, w - 4 - 2 * NOTE_TEXT_PADX_PX)));
  // If the body's height changes only after this is read, its own Configure binding runs the
  // method again with the new height. For w = 400 and h = 50 the outline runs from 1,1 to 398,52
  // and the canvas becomes 54 high, which leaves room for the border below.
  const long long h = num::parse_int(run({"winfo", "reqheight", body})).value_or(0);
  std::vector<std::string> coords{note, "coords", widget("_tpl_rect")};
  for (int v : round_pts(1, 1, static_cast<int>(w - 2), static_cast<int>(h + 2), NOTE_RADIUS_PX))
    coords.push_back(num::format_int(v));
  tcl::call(interp_, coords);
  run({note, "configure", "-height", num::format_int(h + 4)});
}

}  // namespace gui::desktop
