// frame.cpp: the main window's frame: top links, header, rule, the two-column body,
// footer and status bar. Built once; later only the status bar's texts change.
#include "gui/desktop/side_windows.h"
#include "gui/desktop/tk_window.h"
#include "gui/model/palette.h"
#include "gui/model/settings.h"
#include "gui/texts.h"

namespace gui::desktop {

namespace c = colour;
namespace t = text;

static constexpr std::string_view LINK_FONT = "KaiTi 13";  // fixed: links keep their size
static constexpr std::string_view SEPARATOR_FONT = "{Microsoft YaHei} 12";
// Narrow enough that both columns fit a 1024-pixel screen.
static constexpr std::string_view COLUMN_MIN_PX = "400";

void TkWindow::build_widgets() {
  run({".", "configure", "-bg", c::PAPER});

  // A link label: "<Button-1>" runs the method on press, as Enter and space do once Tab
  // has reached it; hover changes the colour.
  auto link = [this](const std::string& path, std::string_view text, std::string_view method) {
    run({"label", path, "-text", text, "-bg", c::PAPER, "-fg", c::ACCENT, "-font", LINK_FONT, "-cursor", "hand2"});
    keyboard_link(interp_, path, c::PAPER, tcl::list({"::vyk::call", method}));
    run({"bind", path, "<Enter>", tcl::list({path, "configure", "-fg", c::LINK_HOVER})});
    run({"bind", path, "<Leave>", tcl::list({path, "configure", "-fg", c::ACCENT})});
    return path;
  };
  auto separator = [this](const std::string& path) {
    run({"label", path, "-text", t::LINK_SEPARATOR, "-bg", c::PAPER, "-fg", c::LINK_SEPARATOR, "-font", SEPARATOR_FONT});
    run({"pack", path, "-side", "right", "-padx", "0 8"});
  };

  run({"frame", ".top", "-bg", c::PAPER});
  run({"pack", ".top", "-fill", "x", "-padx", "20", "-pady", compact_ ? "4 0" : "10 0"});
  run({"label", ".top.fill", "-text", "", "-bg", c::PAPER});
  run({"pack", ".top.fill", "-side", "left", "-expand", "1"});
  run({"pack", link(".top.feedback", t::LINK_FEEDBACK, "_feedback_dialog"), "-side", "right"});
  separator(".top.sep1");
  run({"pack", link(".top.help", t::LINK_HELP, "show_help"), "-side", "right"});
  separator(".top.sep2");
  run({"pack", link(".top.about", t::LINK_ABOUT, "show_about"), "-side", "right", "-padx", "0 8"});
  // Tab meets the links as they read, left to right (the traversal follows the stacking order).
  run({"lower", ".top.help"});
  run({"lower", ".top.about"});
  keep("link_about", ".top.about");
  keep("link_help", ".top.help");
  keep("link_feedback", ".top.feedback");

  run({"frame", ".hdr", "-bg", c::PAPER});
  run({"pack", ".hdr", "-fill", "x", "-padx", "20", "-pady", compact_ ? "4 4" : "16 8"});
  run({"label", ".hdr.title", "-text", t::HEADER_TITLE, "-bg", c::PAPER, "-fg", c::INK, "-font", "F_TITLE"});
  run({"pack", ".hdr.title", "-anchor", "center"});
  run({"label", ".hdr.sub", "-text", t::HEADER_SUBTITLE, "-bg", c::PAPER, "-fg", c::SUBTITLE, "-font", "F_SUBTITLE"});
  run({"pack", ".hdr.sub", "-anchor", "center", "-pady", compact_ ? "2 0" : "5 0"});
  keep("header_title", ".hdr.title");
  keep("header_subtitle", ".hdr.sub");

  run({"frame", ".rule", "-bg", c::CINNABAR, "-height", "2"});
  run({"pack", ".rule", "-fill", "x", "-padx", "20"});

  run({"frame", ".body", "-bg", c::PAPER});
  run({"pack", ".body", "-fill", "both", "-expand", "1", "-padx", "20", "-pady", compact_ ? "6" : "14"});
  run({"grid", "columnconfigure", ".body", "0", "-weight", "1", "-uniform", "half", "-minsize", COLUMN_MIN_PX});
  run({"grid", "columnconfigure", ".body", "1", "-weight", "1", "-uniform", "half", "-minsize", COLUMN_MIN_PX});
  run({"grid", "rowconfigure", ".body", "0", "-weight", "1"});
  run({"frame", ".body.left", "-bg", c::PAPER});
  run({"grid", ".body.left", "-row", "0", "-column", "0", "-sticky", "nsew", "-padx", "0 12"});
  run({"frame", ".body.right", "-bg", c::PAPER});
  run({"grid", ".body.right", "-row", "0", "-column", "1", "-sticky", "nsew"});
  build_left(".body.left");
  build_right(".body.right");

  run({"frame", ".foot", "-bg", c::PAPER});
  // The footer and the status bar are packed before the body, so on a short screen the
  // body gives up height first and these two stay in view.
  run({"pack", ".foot", "-side", "bottom", "-fill", "x", "-pady", compact_ ? "0 6" : "0 18", "-before", ".body"});
  run({"label", ".foot.note", "-text", t::FOOTER_NOTE, "-bg", c::PAPER, "-fg", c::MUTED, "-font", "F_FOOT"});
  run({"pack", ".foot.note"});
  run({"frame", ".foot.row", "-bg", c::PAPER});
  run({"pack", ".foot.row", "-pady", "3 0"});
  // The site link: the build's caption, opened with the system's browser launcher.
  const std::string site = site_label(interp_, ".foot.row.site", setting::OFFICIAL_SITE_TEXT);
  run({"pack", site, "-side", "left", "-padx", "6 0"});
  keep("site_link", site);

  run({"frame", ".hair", "-bg", c::LINE, "-height", "1"});
  run({"pack", ".hair", "-fill", "x", "-side", "bottom", "-padx", "20", "-before", ".body"});
  run({"frame", ".bar", "-bg", c::PANEL});
  run({"pack", ".bar", "-side", "bottom", "-fill", "x", "-padx", "20", "-pady", compact_ ? "3 3" : "6 6", "-before", ".body"});
  run({"label", ".bar.dot", "-text", t::DOT, "-bg", c::PANEL, "-fg", c::OKC, "-font", "F_FOOT"});
  run({"pack", ".bar.dot", "-side", "left", "-padx", "0 6"});
  run({"label", ".bar.left", "-text", t::BAR_LEFT_AT_BUILD, "-bg", c::PANEL, "-fg", c::MUTED, "-font", "F_FOOT"});
  run({"pack", ".bar.left", "-side", "left"});
  run({"label", ".bar.right", "-text", t::BAR_IDLE_RIGHT, "-bg", c::PANEL, "-fg", c::MUTED, "-font", "F_FOOT"});
  run({"pack", ".bar.right", "-side", "right"});
  keep("bar_dot", ".bar.dot");
  keep("bar_left", ".bar.left");
  keep("bar_right", ".bar.right");
}

std::string TkWindow::card(const std::string& parent, std::string_view title, std::string_view header_pady) {
  const std::string card = parent + ".card", hdr = card + ".hdr";
  // The border never turns into a focus ring: the card itself takes no focus.
  run({"frame", card, "-bg", c::PANEL, "-highlightthickness", "1", "-highlightbackground", c::LINE, "-highlightcolor",
       c::LINE});
  run({"pack", card, "-fill", "both", "-expand", "1"});
  run({"frame", hdr, "-bg", c::PANEL});
  run({"pack", hdr, "-fill", "x", "-padx", "14", "-pady", header_pady});
  accent_bar(hdr + ".accent");
  run({"label", hdr + ".title", "-text", title, "-bg", c::PANEL, "-fg", c::INK, "-font", "F_CARD_HDR"});
  run({"pack", hdr + ".title", "-side", "left"});
  return card;
}

void TkWindow::accent_bar(const std::string& path) {
  run({"frame", path, "-bg", c::ACCENT, "-width", "4", "-height", "15"});
  run({"pack", path, "-side", "left", "-padx", "0 7"});
}

}  // namespace gui::desktop
