#include "gui/desktop/wrapping.h"

#include <map>
#include <unordered_map>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "gui/desktop/tcl_bridge.h"
#include "gui/model/wrap.h"

namespace gui::desktop {

namespace {

// A few pixels of slack: the sum of single characters' widths may fall short of the
// width the toolkit draws a whole line with.
constexpr int SLACK_PX = 3;

// Widths of single characters, per font as the toolkit resolves it at its current size.
std::unordered_map<char32_t, int>& widths_of(Tcl_Interp* interp, const std::string& font, std::string& actual) {
  static std::map<std::string, std::unordered_map<char32_t, int>> cache;
  if (!tcl::try_call(interp, {"font", "actual", font}, &actual)) actual = font;
  return cache[actual];
}

Measure measure_in(Tcl_Interp* interp, const std::string& font) {
  std::string actual;
  std::unordered_map<char32_t, int>* widths = &widths_of(interp, font, actual);
  return [interp, font, widths](std::string_view s) {
    int total = 0;
    for (std::size_t i = 0; i < s.size();) {
      const std::size_t start = i;
      const char32_t cp = uni::next_cp(s, i);
      auto it = widths->find(cp);
      if (it == widths->end()) {
        std::string px;
        tcl::try_call(interp, {"font", "measure", font, s.substr(start, i - start)}, &px);
        it = widths->emplace(cp, static_cast<int>(num::parse_int(px).value_or(0))).first;
      }
      total += it->second;
    }
    return total;
  };
}

// The texts the widgets were given, before any break.
std::map<std::string, std::string>& sources() {
  static std::map<std::string, std::string> texts;
  return texts;
}

int rewrap_cmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (objc == 3) rewrap(interp, tcl::text_of(objv[1]), static_cast<int>(num::parse_int(tcl::text_of(objv[2])).value_or(0)));
  return TCL_OK;
}

int forget_cmd(ClientData, Tcl_Interp*, int objc, Tcl_Obj* const objv[]) {
  if (objc == 2) sources().erase(tcl::text_of(objv[1]));
  return TCL_OK;
}

}  // namespace

void register_wrap_commands(Tcl_Interp* interp) {
  Tcl_CreateObjCommand(interp, "::vyk::rewrap", rewrap_cmd, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "::vyk::wrap_forget", forget_cmd, nullptr, nullptr);
}

std::string wrapped(Tcl_Interp* interp, std::string_view text, const std::string& font, int width_px) {
  if (width_px <= SLACK_PX) return std::string(text);
  return wrap_text(text, width_px - SLACK_PX, measure_in(interp, font));
}

void show_wrapped(Tcl_Interp* interp, const std::string& widget, std::string_view text, int width_px) {
  auto [it, fresh] = sources().insert_or_assign(widget, std::string(text));
  if (fresh) tcl::try_call(interp, {"bind", widget, "<Destroy>", "+" + tcl::list({"::vyk::wrap_forget", widget})});
  rewrap(interp, widget, width_px);
}

void rewrap(Tcl_Interp* interp, const std::string& widget, int width_px) {
  auto it = sources().find(widget);
  std::string exists;
  if (it == sources().end() || width_px <= 0 || !tcl::try_call(interp, {"winfo", "exists", widget}, &exists) ||
      exists != "1")
    return;
  const std::string font = tcl::call(interp, {widget, "cget", "-font"});
  const std::string lines = wrapped(interp, it->second, font, width_px);
  if (tcl::call(interp, {"winfo", "class", widget}) == "Text") {
    const std::string state = tcl::call(interp, {widget, "cget", "-state"});
    tcl::call(interp, {widget, "configure", "-state", "normal"});
    tcl::call(interp, {widget, "delete", "1.0", "end"});
    tcl::call(interp, {widget, "insert", "1.0", lines});
    tcl::call(interp, {widget, "configure", "-state", state});
    return;
  }
  // The toolkit's own wrapping stays at the full width as a guard: the lines made here
  // end a little short of it.
  if (tcl::call(interp, {widget, "cget", "-text"}) != lines) tcl::call(interp, {widget, "configure", "-text", lines});
  tcl::call(interp, {widget, "configure", "-wraplength", num::format_int(width_px)});
}

}  // namespace gui::desktop
