// side_windows.cpp: the scrolling page, the site link, re-wrapping labels, and the About
// and Help windows built from them. Neither window is modal or single: every call opens
// one more, which the user closes with the window manager.
#include "gui/desktop/side_windows.h"

#include "app/buildinfo/buildinfo.h"
#include "core/common/numbers.h"
#include "gui/desktop/tcl_bridge.h"
#include "gui/desktop/wrapping.h"
#include "gui/model/results.h"
#include "gui/model/settings.h"
#include "gui/model/window_utils.h"
#include "gui/texts.h"

namespace gui::desktop {

namespace c = colour;
namespace t = text;

// The page canvas takes this as its -yscrollincrement, so one "unit" in page_wheel_cmd is 20
// pixels: a result of 3 steps moves the page by 60.
static constexpr int WHEEL_INCREMENT_PX = 20;
static constexpr std::string_view HELP_ITEM_FONT = "KaiTi 12 bold";  // fixed: follows no scaling

// Text that does not parse as a number counts as 0, so a handler never has to deal with a failed
// conversion.
static int arg_int(Tcl_Obj* obj) {
  return static_cast<int>(num::parse_int(tcl::text_of(obj)).value_or(0));
}

// ::vyk::page_sync canvas: the scroll region becomes the bounding box of the page as it
// now stands. A canvas already gone (its window closed early) is left alone.
static void page_sync(Tcl_Interp* interp, const std::string& cv) {
  // Both tests are needed: the command itself can fail, and when it succeeds it answers "0" for a
  // path that no longer exists. The delayed calls set up in scroll_frame can meet either case.
  std::string exists;
  if (!tcl::try_call(interp, {"winfo", "exists", cv}, &exists) || exists != "1") return;
  // Pending geometry work has to be finished first, or bbox would still report the size from
  // before the latest change.
  tcl::try_call(interp, {"update", "idletasks"});
  std::string box;
  // The four numbers of the box travel as one word, which is the form -scrollregion expects.
  if (tcl::try_call(interp, {cv, "bbox", "all"}, &box)) tcl::try_call(interp, {cv, "configure", "-scrollregion", box});
}

// Like the other handlers here, it ignores a wrong number of arguments and uses try_call
// throughout, so a binding or timer that fires late raises no background error.
static int page_sync_cmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (objc >= 2) page_sync(interp, tcl::text_of(objv[1]));
  return TCL_OK;
}

// ::vyk::page_fit canvas item width: the inner frame takes the canvas's width.
static int page_fit_cmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (objc != 4) return TCL_OK;
  const std::string cv = tcl::text_of(objv[1]);
  // The new width also resizes the inner frame, which fires that frame's own <Configure>: the
  // labels hooked on by auto_wrap break their lines again and page_sync runs once more for the
  // changed height.
  tcl::try_call(interp, {cv, "itemconfigure", tcl::text_of(objv[2]), "-width", tcl::text_of(objv[3])});
  page_sync(interp, cv);
  return TCL_OK;
}

// ::vyk::page_wheel canvas button delta: one wheel event scrolls the page once; the
// break keeps the window's own binding from scrolling it again.
static int page_wheel_cmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (objc != 4) return TCL_BREAK;
  const std::string cv = tcl::text_of(objv[1]);
  std::string box;
  // The region is refreshed before scrolling because the canvas stops at its edges; a stale one
  // would cut the page short or let it run past the end.
  if (tcl::try_call(interp, {cv, "bbox", "all"}, &box)) tcl::try_call(interp, {cv, "configure", "-scrollregion", box});
  // Only one of the two values carries the movement: the <MouseWheel> binding passes button 0 and
  // the real delta, while the button bindings pass 4 or 5 and delta 0.
  const int steps = wheel_steps_event(arg_int(objv[2]), tcl::text_of(objv[3]));
  if (steps != 0) tcl::try_call(interp, {cv, "yview", "scroll", num::format_int(steps), "units"});
  return TCL_BREAK;
}

// ::vyk::fit label padx extra width: the label's lines broken again for the container's
// new width.
static int fit_cmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (objc != 5) return TCL_OK;
  // The width comes last in the command because the binding appends %w, but it is the first
  // argument of fit_wrap. When fit_wrap gives no value, the label keeps its present lines.
  if (auto w = fit_wrap(arg_int(objv[4]), arg_int(objv[2]), arg_int(objv[3]))) rewrap(interp, tcl::text_of(objv[1]), *w);
  return TCL_OK;
}

// The handlers get no client data: each works only from the words its binding passes, so one
// registration serves any number of pages. It has to come before scroll_frame or auto_wrap, whose
// bindings and timers call these names.
void register_side_window_commands(Tcl_Interp* interp) {
  Tcl_CreateObjCommand(interp, "::vyk::page_sync", page_sync_cmd, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "::vyk::page_fit", page_fit_cmd, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "::vyk::page_wheel", page_wheel_cmd, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "::vyk::fit", fit_cmd, nullptr, nullptr);
  register_wrap_commands(interp);
}

std::string scroll_frame(Tcl_Interp* interp, const std::string& parent, std::string_view bg) {
  auto run = [interp](std::initializer_list<std::string_view> words) { return tcl::call(interp, words); };
  // The root's path is already a dot, so appending to it would give "..page_cv". With the empty
  // prefix the canvas is ".page_cv", and under ".about1" it is ".about1.page_cv".
  const std::string prefix = parent == "." ? "" : parent;
  const std::string cv = prefix + ".page_cv", sb = prefix + ".page_sb", inner = cv + ".inner";
  run({"canvas", cv, "-bg", bg, "-highlightthickness", "0", "-yscrollincrement", num::format_int(WHEEL_INCREMENT_PX)});
  run({"ttk::scrollbar", sb, "-orient", "vertical", "-style", "Vertical.TScrollbar", "-command",
       tcl::list({cv, "yview"})});
  run({"frame", inner, "-bg", bg});
  // The returned item id is what page_fit later needs to set the width. Anchoring the frame by its
  // top left corner at 0,0 makes the page start at the origin.
  const std::string item = run({cv, "create", "window", "0", "0", "-anchor", "nw", "-window", inner});
  // The two bindings cover opposite directions: a change of the content updates the scroll region,
  // and a change of the canvas updates the content's width. This one replaces any earlier
  // <Configure> script on the inner frame, so auto_wrap may only be used on it afterwards.
  run({"bind", inner, "<Configure>", tcl::list({"::vyk::page_sync", cv})});
  run({"bind", cv, "<Configure>", tcl::list({"::vyk::page_fit", cv, item, "%w"})});
  run({cv, "configure", "-yscrollcommand", tcl::list({sb, "set"})});
  run({"grid", cv, "-row", "0", "-column", "0", "-sticky", "nsew"});
  run({"grid", sb, "-row", "0", "-column", "1", "-sticky", "ns"});
  // Only the canvas's column has weight, so it takes all the extra width and the scroll bar keeps
  // its own.
  run({"grid", "rowconfigure", parent, "0", "-weight", "1"});
  run({"grid", "columnconfigure", parent, "0", "-weight", "1"});
  // Two later passes pick up layout that settles after the window first appears.
  for (const char* ms : {"150", "500"}) run({"after", ms, tcl::list({"::vyk::page_sync", cv})});
  // Bindings on a toplevel also apply to the widgets inside it, so when `parent` is a window the
  // wheel works over every label of the page. Over the canvas or the inner frame their own binding
  // runs first, and its break stops the window's.
  for (const std::string& w : {parent, cv, inner}) {
    run({"bind", w, "<MouseWheel>", tcl::list({"::vyk::page_wheel", cv, "0", "%D"})});
    // X11 reports the wheel as buttons 4 and 5, and such an event has no delta to pass on.
    run({"bind", w, "<Button-4>", tcl::list({"::vyk::page_wheel", cv, "4", "0"})});
    run({"bind", w, "<Button-5>", tcl::list({"::vyk::page_wheel", cv, "5", "0"})});
  }
  return inner;
}

// The ring is drawn in the background colour until the label has the focus, so it takes up its
// pixel without showing.
void keyboard_link(Tcl_Interp* interp, const std::string& label, std::string_view bg, const std::string& script) {
  // The ring takes the place of the label's own padding: the link keeps its height.
  tcl::call(interp, {label, "configure", "-takefocus", "1", "-highlightthickness", "1", "-highlightbackground", bg,
                     "-highlightcolor", c::INK, "-pady", "0"});
  tcl::call(interp, {"bind", label, "<Button-1>", script});
  // The keypad's Enter is a key of its own; <Return> alone would not catch it.
  for (const char* key : {"<Return>", "<KP_Enter>", "<space>"}) tcl::call(interp, {"bind", label, key, script});
}

std::string site_label(Tcl_Interp* interp, const std::string& path, std::string_view text, std::string_view bg) {
  tcl::call(interp, {"label", path, "-text", text, "-bg", bg, "-fg", c::SITE_LINK, "-font", "F_SMALL", "-cursor",
                     "hand2"});
  keyboard_link(interp, path, bg, "::vyk::call _open_site");
  // <Enter> is the pointer moving onto the label, not the key. Keyboard focus leaves the text
  // colour alone and shows only through the ring.
  tcl::call(interp, {"bind", path, "<Enter>", tcl::list({path, "configure", "-fg", c::SITE_LINK_HOVER})});
  tcl::call(interp, {"bind", path, "<Leave>", tcl::list({path, "configure", "-fg", c::SITE_LINK})});
  return path;
}

std::string auto_wrap(Tcl_Interp* interp, const std::string& lbl, const std::string& container, int padx,
                      int extra) {
  // The leading "+" makes Tk append the script. Without it each label would replace the one
  // before, and the first would also remove scroll_frame's page_sync from the inner frame. The
  // script is a fixed list with only %w filled in by Tk at each resize.
  tcl::call(interp, {"bind", container, "<Configure>",
                     "+" + tcl::list({"::vyk::fit", lbl, num::format_int(padx), num::format_int(extra), "%w"})});
  return lbl;
}

namespace {

// A new side window: title, paper background, initial and minimum size, resizable.
std::string side_window(Tcl_Interp* interp, const std::string& parent, std::string_view name, std::string_view title,
                        std::string_view size, std::string_view min_w, std::string_view min_h) {
  // About and Help share this counter, and it never goes back, so a path is not used twice even
  // after a window closes: under "." the first calls might give ".about1", ".help2", ".about3".
  static int serial = 0;
  const std::string w = (parent == "." ? "" : parent) + "." + std::string(name) + num::format_int(++serial);
  tcl::call(interp, {"toplevel", w, "-bg", c::PAPER});
  tcl::call(interp, {"wm", "title", w, title});
  tcl::call(interp, {"wm", "geometry", w, size});
  tcl::call(interp, {"wm", "resizable", w, "1", "1"});
  tcl::call(interp, {"wm", "minsize", w, min_w, min_h});
  // Bound on the toplevel, so Escape works whichever widget inside has the focus.
  tcl::call(interp, {"bind", w, "<Escape>", tcl::list({"destroy", w})});
  return w;
}

// Builds the widgets of one page, each named after its position.
struct Page {
  // `path` is the inner frame from scroll_frame. The number only keeps names unique (".b1",
  // ".b2"); the order on screen comes from the order of packing.
  Tcl_Interp* interp;
  std::string path;
  int n = 0;
  std::string next() { return path + ".b" + num::format_int(++n); }
  void rule(std::string_view padx, std::string_view pady) {
    const std::string r = next();
    tcl::call(interp, {"frame", r, "-height", "1", "-bg", c::LINE});
    tcl::call(interp, {"pack", r, "-fill", "x", "-padx", padx, "-pady", pady});
  }
};

}  // namespace

std::string show_about(Tcl_Interp* interp, const std::string& parent) {
  const std::string w = side_window(interp, parent, "about", t::ABOUT_TITLE, "565x680", "520", "560");
  Page page{interp, scroll_frame(interp, w)};
  // Must equal the "44" in the labels' -padx below. The wrap width is the page's width less this
  // margin on both sides, so a 550 pixel page leaves 462 for the text.
  constexpr int PADX = 44;
  auto plain = [&](std::string_view text, std::string_view fg, std::string_view font, std::string_view pady) {
    const std::string l = page.next();
    tcl::call(interp, {"label", l, "-text", text, "-bg", c::PAPER, "-fg", fg, "-font", font});
    tcl::call(interp, {"pack", l, "-padx", "44", "-pady", pady});
  };
  // With `nowrap` the text is set once and does not follow the window's width; the tagline uses
  // this.
  auto wlbl = [&](std::string_view text, std::string_view fg, std::string_view font, std::string_view pady,
                  bool nowrap = false) {
    const std::string l = page.next();
    tcl::call(interp, {"label", l, "-text", text, "-bg", c::PAPER, "-fg", fg, "-font", font, "-justify", "center"});
    if (!nowrap) {
      // auto_wrap expects a label already shown through show_wrapped, so the order matters. 420 is
      // the starting width, which holds until the page's first <Configure>.
      show_wrapped(interp, l, text, 420);
      auto_wrap(interp, l, page.path, PADX);
    }
    tcl::call(interp, {"pack", l, "-padx", "44", "-pady", pady});
  };
  plain(t::HEADER_TITLE, c::INK, "F_TITLE", "24 2");
  plain(t::fill(t::ABOUT_VERSION, {buildinfo::APP_VERSION}), c::MUTED, "F_SUBTITLE", "0 12");
  page.rule("44", "0 14");
  wlbl(t::ABOUT_TAGLINE, c::INK, "F_HDR", "0 8", true);
  wlbl(t::ABOUT_DESC, c::BODY, "F_BODY", "0 14");
  page.rule("44", "0 14");
  const std::string link = site_label(interp, page.next(), setting::OFFICIAL_SITE_TEXT);
  tcl::call(interp, {"pack", link, "-padx", "44", "-pady", "0 6"});
  page.rule("44", "0 14");
  wlbl(t::ABOUT_HEADING, c::ACCENT, "F_HDR", "0 8");
  wlbl(t::ABOUT_NOTE_SAFETY, c::BODY, "F_SMALL", "0 4");
  wlbl(t::ABOUT_NOTE_TEMPLATE, c::BODY, "F_SMALL", "0 12");
  return w;
}

std::string show_help(Tcl_Interp* interp, const std::string& parent) {
  const std::string w = side_window(interp, parent, "help", t::HELP_TITLE, "805x680", "680", "560");
  Page page{interp, scroll_frame(interp, w)};
  // Has to match the "40" used for -padx in this window, for the same reason as in show_about.
  constexpr int PADX = 40;
  // The label comes back unpacked, so `item` can give the heading and the body different spacing.
  auto albl = [&](std::string_view text, std::string_view fg, std::string_view font) {
    const std::string l = page.next();
    tcl::call(interp, {"label", l, "-bg", c::PAPER, "-fg", fg, "-font", font, "-justify", "left", "-anchor", "w"});
    show_wrapped(interp, l, text, 660);
    return auto_wrap(interp, l, page.path, PADX);
  };
  auto section = [&](std::string_view title) {
    const std::string h = page.next();
    tcl::call(interp, {"label", h, "-text", title, "-bg", c::PAPER, "-fg", c::ACCENT, "-font", "F_HDR", "-anchor", "w"});
    tcl::call(interp, {"pack", h, "-fill", "x", "-padx", "40", "-pady", "14 4"});
    page.rule("40", "0 4");
  };
  auto item = [&](std::string_view title, std::string_view body) {
    tcl::call(interp, {"pack", albl(title, c::INK, HELP_ITEM_FONT), "-fill", "x", "-padx", "40", "-pady", "8 1"});
    tcl::call(interp, {"pack", albl(body, c::BODY, "F_SUBTITLE"), "-fill", "x", "-padx", "40", "-pady", "0 4"});
  };

  const std::string title = page.next();
  tcl::call(interp, {"label", title, "-text", t::HELP_HEADING, "-bg", c::PAPER, "-fg", c::INK, "-font", "F_TITLE"});
  tcl::call(interp, {"pack", title, "-padx", "40", "-pady", "22 4"});
  const std::string lead = page.next();
  // Without a wrap width this label breaks only where its text has line breaks of its own.
  tcl::call(interp, {"label", lead, "-text", t::HELP_LEAD, "-bg", c::PAPER, "-fg", c::BODY, "-font", "F_BODY",
                     "-justify", "center"});
  tcl::call(interp, {"pack", lead, "-padx", "40", "-pady", "0 12"});
  page.rule("40", "0 8");

  section(t::HELP_SECTION_USE);
  for (const t::HelpItem& step : t::HELP_STEPS) item(step.title, step.body);
  section(t::HELP_SECTION_FAQ);
  int number = 0;
  for (const t::HelpItem& q : t::HELP_QUESTIONS) {
    // Questions are numbered from 1 in the order of the table. Their answers go through t::fill
    // for the contact name, while the step texts above are shown as they stand.
    const std::string title_text = t::fill(t::HELP_QUESTION_TITLE, {num::format_int(++number), q.title});
    item(title_text, t::fill(q.body, {setting::WECHAT_NAME}));
  }

  const std::string caption = t::fill(t::HELP_SITE_LINK, {host_of(setting::OFFICIAL_SITE)});
  const std::string link = site_label(interp, page.next(), caption);
  tcl::call(interp, {"pack", link, "-padx", "40", "-pady", "8 0"});
  // The empty label keeps some blank space below the link when the page is scrolled to its end.
  const std::string closing = page.next();
  tcl::call(interp, {"label", closing, "-bg", c::PAPER});
  tcl::call(interp, {"pack", closing, "-pady", "0 18"});
  return w;
}

}  // namespace gui::desktop
