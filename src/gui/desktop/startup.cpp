// startup.cpp: what the desktop start sets up on the hidden root before any widget
// exists: the named UI fonts, the ttk styles and the window icon.
#include <sys/utsname.h>

#include <filesystem>
#include <set>

#include "core/common/numbers.h"
#include "gui/desktop/tk_window.h"
#include "gui/model/fonts.h"
#include "gui/model/palette.h"
#include "gui/model/settings.h"

namespace gui::desktop {

namespace c = colour;

Assets assets_beside(const std::string& program_dir) {
  Assets a;
  a.here = (std::filesystem::path(program_dir) / "vyk_app").string();
  const auto dir = std::filesystem::path(a.here) / "assets";
  a.icon = (dir / "icon.png").string();
  a.icon_ico = (dir / "icon.ico").string();
  a.qrcode = (dir / setting::QRCODE_FILE).string();
  return a;
}

void init_fonts(Tcl_Interp* interp) {
  std::set<std::string> installed;
  for (std::string& f : tcl::split_list(interp, tcl::call(interp, {"font", "families"}))) installed.insert(std::move(f));
  struct utsname u {};
  const std::string sysname = uname(&u) == 0 ? u.sysname : "";
  for (const fonts::FontSpec& f : fonts::FONT_BASE) {
    const std::string family = fonts::resolve_family(f.family, installed, sysname);
    const std::string size = num::format_int(f.size_pt);
    if (f.bold) tcl::call(interp, {"font", "create", f.name, "-family", family, "-size", size, "-weight", "bold"});
    else tcl::call(interp, {"font", "create", f.name, "-family", family, "-size", size});
  }
}

double apply_scale(Tcl_Interp* interp, double factor) {
  const double clamped = fonts::clamp_scale(factor);
  for (const fonts::FontSpec& f : fonts::FONT_BASE)
    tcl::call(interp, {"font", "configure", f.name, "-size", num::format_int(fonts::scaled_size(f.size_pt, clamped))});
  return clamped;
}

void register_app_styles(Tcl_Interp* interp) {
  tcl::try_call(interp, {"ttk::style", "theme", "use", "clam"});  // any other theme still takes the styles
  auto style = [&](std::initializer_list<std::string_view> words) {
    std::vector<std::string> all{"ttk::style"};
    all.insert(all.end(), words.begin(), words.end());
    tcl::call(interp, all);
  };
  using tcl::list;
  // Every style draws its focus ring in a colour that shows on its own face.
  style({"configure", "TButton", "-font", "F_BODY", "-padding", "12 6", "-background", c::BUTTON_BG, "-foreground", c::INK,
         "-focuscolor", c::INK, "-focusthickness", "1"});
  // A disabled button greys its caption too: a dark caption on the pale face read as usable.
  style({"map", "TButton", "-background", list({"active", c::BUTTON_ACTIVE_BG, "disabled", c::BUTTON_DISABLED_BG}),
         "-foreground", list({"disabled", c::BUTTON_DISABLED_FG})});
  style({"configure", "Primary.TButton", "-font", "F_BTN", "-padding", "12 10", "-background", c::CINNABAR,
         "-foreground", c::PRIMARY_FG, "-focuscolor", c::PRIMARY_FG, "-focusthickness", "2"});
  style({"map", "Primary.TButton", "-background", list({"active", c::CINNABAR_D, "disabled", c::PRIMARY_DISABLED_BG}),
         "-foreground", list({"disabled", c::PRIMARY_DISABLED_FG})});
  style({"configure", "Ghost.TButton", "-font", "F_SMALL", "-padding", "8 5", "-background", c::PANEL,
         "-foreground", c::ACCENT, "-focuscolor", c::ACCENT, "-focusthickness", "1"});
  style({"map", "Ghost.TButton", "-background", list({"active", c::GHOST_ACTIVE_BG, "disabled", c::GHOST_DISABLED_BG}),
         "-foreground", list({"disabled", c::GHOST_DISABLED_FG})});
  // The result panel's button beside a line of text: the ghost look, no taller than the line.
  style({"configure", "Small.Ghost.TButton", "-padding", "6 1"});
  style({"configure", "Vertical.TScrollbar", "-background", c::SCROLL_BG, "-troughcolor", c::PAPER, "-bordercolor",
         c::PAPER, "-arrowcolor", c::ACCENT, "-arrowsize", "10", "-gripcount", "0", "-width", "9"});
  style({"map", "Vertical.TScrollbar", "-background", list({"active", c::SCROLL_ACTIVE_BG, "pressed", c::ACCENT})});
}

std::optional<std::string> apply_app_icon(Tcl_Interp* interp, const std::string& icon, const std::string& win,
                                          bool as_default) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(icon, ec)) return std::nullopt;
  std::string photo;
  if (!tcl::try_call(interp, {"image", "create", "photo", "-file", icon}, &photo)) return std::nullopt;
  if (!tcl::try_call(interp, {"wm", "iconphoto", win, photo})) return std::nullopt;
  if (as_default) tcl::try_call(interp, {"wm", "iconphoto", win, "-default", photo});
  return photo;  // the photo lives in the interpreter as long as the window
}

}  // namespace gui::desktop
