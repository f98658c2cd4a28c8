// tk_window.h: the main window on the Tk toolkit. It builds the widgets once, keeps
// their paths by field name, turns the logic's views into widget options, and routes
// the widgets' commands back to `App` through the one Tcl command "::vyk::call".
#pragma once

#include <tcl.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gui/desktop/tcl_bridge.h"
#include "gui/model/app.h"
#include "gui/model/ports.h"

namespace gui::desktop {

/// The asset paths, built from the directory beside the program.
struct Assets {
  std::string here;  // ".../vyk_app"
  std::string icon, icon_ico, qrcode;
};
Assets assets_beside(const std::string& program_dir);

// Start-up pieces, in the order the desktop start runs them on the hidden root.
void init_fonts(Tcl_Interp* interp);
/// Sets every UI font to its base size at the clamped factor; returns the clamped factor.
double apply_scale(Tcl_Interp* interp, double factor);
void register_app_styles(Tcl_Interp* interp);
/// Gives `win` the icon photo (and every later toplevel with `as_default`); the photo's
/// name, or nullopt when the file is absent or unusable. Never throws.
std::optional<std::string> apply_app_icon(Tcl_Interp* interp, const std::string& icon, const std::string& win,
                                          bool as_default);

/// Makes mouse-wheel turns over `widget` scroll `canvas` vertically: "<MouseWheel>"
/// and the X11 buttons 4 and 5 alike, by `wheel_steps_event` units. Registers the Tcl
/// command "::vyk::bind_wheel widget canvas" doing the same for scripts.
void bind_wheel(Tcl_Interp* interp, const std::string& widget, const std::string& canvas);
void register_wheel_commands(Tcl_Interp* interp);
/// `bind_wheel` for `top` and every widget inside it, so the wheel scrolls `canvas`
/// wherever the pointer is over them.
void bind_wheel_tree(Tcl_Interp* interp, const std::string& top, const std::string& canvas);

/// The result panel's line labels: two for the check, three for the fix.
inline constexpr int RESULT_LINE_SLOTS = 5;

/// Keys as a desktop program has them, for every window: Enter presses the focused
/// button (ttk and classic alike).
void bind_button_keys(Tcl_Interp* interp);

class TkWindow : public Ui {
 public:
  TkWindow(Tcl_Interp* interp, tcl::PostQueue& queue, Assets assets);

  /// Constructs the window around `app`: title, geometry, icon, bindings, widgets.
  void build(App& app);

  /// Path of a named widget field ("_next_btn"), or "" when there is none.
  std::string widget(const std::string& field) const;
  const std::map<std::string, std::string>& widgets() const { return fields_; }
  /// Runs an App method by name with Tcl words as arguments.
  void dispatch(const std::string& method, const std::vector<std::string>& args);
  double cur_scale() const { return cur_scale_; }

  // Ui
  void post(std::function<void()> fn) override { queue_.post(std::move(fn)); }
  void show_box(BoxIcon icon, std::string_view title, std::string_view message) override;
  std::string ask_open_file(const OpenDialog& d) override;
  void apply_wizard(const wizard::View& v) override;
  void apply_bar(const wizard::BarView& v) override;
  void apply_status(const wizard::StatusText& s) override;
  void apply_card(const CardView& v) override;
  void set_three_line(bool on) override;
  void apply_progress(bool running) override;
  void show_running_step(int idx) override;
  void show_conversion(bool on) override;
  std::string ask_save_file(const SaveDialog& d) override;
  bool ask_yes_no(std::string_view title, std::string_view message) override;
  std::optional<std::string> modal(std::string_view title, std::string_view text,
                                   const std::vector<ModalButton>& buttons) override;
  /// The App the window was built around (after `build`).
  App& app() { return *app_; }
  ConfirmAnswer profile_confirm_dialog(const Json& profile) override;
  ManualAnswer manual_profile_dialog(const Json& init, bool remember) override;
  void set_input_mode_var(std::string_view mode) override;
  void apply_results(const ResultView& v) override;

 private:
  // Widget building, one file per card.
  void build_widgets();
  /// A bordered card filling `parent` with a header (accent bar and title) at
  /// card + ".hdr"; returns the card's path.
  std::string card(const std::string& parent, std::string_view title, std::string_view header_pady);
  /// The small accent bar that opens a heading row, packed at the left.
  void accent_bar(const std::string& path);
  void build_left(const std::string& parent);
  std::pair<std::string, std::string> file_row(const std::string& parent, const std::string& name,
                                               std::string_view icon, std::string_view title,
                                               std::string_view mark, std::string_view mark_colour,
                                               std::string_view desc, std::string_view cmd);
  void build_right(const std::string& parent);
  void build_timeline(const std::string& parent);
  void resize_note();
  /// Shows `name` in the file row's name label, shortened to fit (see fit_name).
  void set_name(const std::string& label, const std::string& name);
  void fit_name(const std::string& label);
  void name_tip(const std::string& label);
  /// The tip of a result panel line holding a shortened name; "" hides it.
  void panel_tip(const std::string& label);
  /// Shows `text` in the one tip window beside the pointer.
  void show_tip(const std::string& text);
  /// Moves the keyboard focus off a button that has just been disabled, and back to it
  /// once it is usable again while the focus is still where it was moved.
  void keep_focus_usable();
  /// The status line and the result panel, broken again for their current width.
  void show_status();
  void fit_results();
  void show_step_descriptions(bool panel_hidden);
  /// The window's close button: closes once the logic agrees.
  void on_close();
  void on_resize();
  void open_site();
  void register_commands();
  // The profile dialogs' shared parts.
  std::string dialog_top(const std::string& top, std::string_view title, int w, int h, int dx, int dy);
  std::string scroll_form(const std::string& body);
  void wait_dialog(const std::string& field, const std::string& top);

  std::string run(std::initializer_list<std::string_view> words) { return tcl::call(interp_, words); }
  bool shown(const std::string& path);
  void keep(const std::string& field, const std::string& path) { fields_[field] = path; }

  Tcl_Interp* interp_;
  tcl::PostQueue& queue_;
  Assets assets_;
  App* app_ = nullptr;
  std::map<std::string, std::string> fields_;
  std::map<std::string, std::string> full_names_;  // file rows' name labels: the whole name
  std::map<std::string, bool> name_is_file_;       // ... a file name (cut) or a description (wrapped)
  std::map<std::string, std::string> panel_tips_;  // result panel lines: the whole text of a cut name
  std::string parked_from_, parked_to_;            // the focus moved off a disabled button, and where to
  std::map<std::string, std::function<void(const std::vector<std::string>&)>> methods_;
  std::vector<std::string> step_circle_, step_title_, step_line_;  // "" for no connector
  std::optional<double> last_scale_;
  double cur_scale_ = 1.0;
  bool compact_ = false;  // a short screen: the frame's spacing is tightened
  int dialog_w_ = 0;      // the width the last profile dialog was given
  std::optional<std::string> icon_photo_;
};

}  // namespace gui::desktop
