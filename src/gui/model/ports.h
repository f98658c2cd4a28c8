// ports.h: what the desktop's logic needs from the outside, as two interfaces.
// `Ui` is the toolkit (posting work to the window's thread, boxes, file dialogs,
// applying a view); `Engine` is the engine wrapper. The toolkit side and tests each
// provide their own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/json.h"

namespace gui {

namespace wizard {
struct View;
struct BarView;
struct StatusText;
}  // namespace wizard
struct CardView;
struct ResultView;

enum class BoxIcon { Info, Error };

/// The settings of one open-file dialog: its title and the file type it offers first
/// ("所有文件" follows it).
struct OpenDialog {
  std::string title, type_name, type_patterns;
};

/// The settings of one save-file dialog; an empty `initial_dir` leaves the toolkit's own.
/// The dialog itself never asks before replacing a file: the program asks its own question.
struct SaveDialog {
  std::string title, initial_file, initial_dir, default_ext, type_name, type_pattern;
};

/// A button of the generic modal: the key it answers and its caption; "ok" is primary.
struct ModalButton {
  std::string key, label;
};

/// One correction from the profile confirmation: a key path into the profile and the
/// text to write there.
struct Edit {
  std::vector<std::string> path;
  std::string value;
  bool operator==(const Edit&) const = default;
};

/// The answer of the profile confirmation: ok only when the user confirmed; the edits
/// are empty unless confirmed with changes. `closed`: neither button was pressed (the
/// window's close button, Escape): the step does not run.
struct ConfirmAnswer {
  bool ok = false;
  std::vector<Edit> edits;
  bool closed = false;
  bool operator==(const ConfirmAnswer&) const = default;
};

/// The answer of the manual entry dialog: ok only when confirmed; the values then carry
/// "_remember", the state of "记住此手动配置".
struct ManualAnswer {
  bool ok = false;
  Json values = Json::object();
};

class Ui {
 public:
  virtual ~Ui() = default;
  /// Runs `fn` on the window's thread after everything posted before it; callable from
  /// any thread. Dropped once the window has closed.
  virtual void post(std::function<void()> fn) = 0;
  /// A modal message box; returns when the user closed it.
  virtual void show_box(BoxIcon icon, std::string_view title, std::string_view message) = 0;
  /// The open-file dialog for documents; "" when the user cancelled.
  virtual std::string ask_open_file(const OpenDialog& d) = 0;
  virtual void apply_wizard(const wizard::View& v) = 0;
  virtual void apply_bar(const wizard::BarView& v) = 0;
  virtual void apply_status(const wizard::StatusText& s) = 0;
  virtual void apply_card(const CardView& v) = 0;
  /// Sets the three-line check box's variable.
  virtual void set_three_line(bool on) = 0;

  // The running look of a step. A toolkit without these shows no progress.
  /// true: show and start the progress bar, disable the next button; false: stop and
  /// hide the bar, enable the next button.
  virtual void apply_progress(bool /*running*/) {}
  /// Draws circle `idx` (white, accent ring and number idx + 1) and its title in INK.
  virtual void show_running_step(int /*idx*/) {}
  /// Shows (true) or hides the cancel button of a conversion under way.
  virtual void show_conversion(bool /*on*/) {}
  /// The modal profile confirmation dialog over `profile`; returns once it is closed.
  /// Closing it from the window manager answers `closed`. Without a dialog: abandoned.
  virtual ConfirmAnswer profile_confirm_dialog(const Json& /*profile*/) { return {}; }

  // Results. A toolkit without these dialogs answers as a user who cancels.
  /// The save-file dialog; "" when the user cancelled.
  virtual std::string ask_save_file(const SaveDialog& /*d*/) { return ""; }
  /// A yes/no question box; true for yes.
  virtual bool ask_yes_no(std::string_view /*title*/, std::string_view /*message*/) { return false; }
  /// The generic modal: `text` above a row of buttons; the key of the pressed button,
  /// nullopt when the window was closed another way.
  virtual std::optional<std::string> modal(std::string_view /*title*/, std::string_view /*text*/,
                                           const std::vector<ModalButton>& /*buttons*/) {
    return std::nullopt;
  }
  /// The modal manual entry dialog starting from `init` with the remember box at
  /// `remember`; returns once it is closed. Without a dialog: cancelled.
  virtual ManualAnswer manual_profile_dialog(const Json& /*init*/, bool /*remember*/) { return {}; }
  /// Sets the format-source variable ("template" or "manual"), whose trace mirrors it.
  virtual void set_input_mode_var(std::string_view /*mode*/) {}
  /// Shows the step card's result panel (hidden when it has no lines).
  virtual void apply_results(const ResultView& /*v*/) {}
};

/// The engine wrapper's calls, as the desktop steps use them. Each throws
/// std::runtime_error with a user-facing message when it cannot do its job.
class Engine {
 public:
  virtual ~Engine() = default;
  /// (path of a .docx to process, note); legacy formats are converted first, once for
  /// each file as it stands (its path, size and change time): later calls give the copy
  /// made then, until `drop_converted`.
  virtual std::pair<std::string, std::string> normalize_input(const std::string& path) = 0;
  /// The profile JSON text built from a template.
  virtual std::string run_build_profile(const std::string& template_path) = 0;
  /// The Markdown check report.
  virtual std::string run_check(const std::string& docx, const std::string& profile) = 0;
  /// The Markdown change list of a fix.
  virtual std::string run_fix_headings(const std::string& in, const std::string& out, const std::string& profile,
                                       bool three_line, const std::string& report) = 0;
  virtual std::string run_reformat_refs(const std::string& in, const std::string& out) = 0;
  virtual void md_to_docx(const std::string& markdown, const std::string& out) = 0;
  /// Removes the conversion directories; never throws.
  virtual void cleanup_conv_dirs() noexcept = 0;
  /// What a first look at a picked document finds wrong, in the engines' words ("" when
  /// nothing): a .docx that is no readable package, say. Legacy formats are looked at
  /// only when converted. Never throws.
  virtual std::string probe_document(const std::string& /*path*/) noexcept { return ""; }
  /// Ends the conversions still under way, so that none writes after the window closed
  /// or the user cancelled.
  virtual void stop_conversions() noexcept {}
  /// Whether `normalize_input` of `path` would run a conversion now (a legacy document
  /// not converted before). Never throws.
  virtual bool will_convert(const std::string& /*path*/) noexcept { return false; }
  /// Whether the file holds a Word document by its content (a legacy compound file or a
  /// Word package), whatever its name. Never throws.
  virtual bool is_word_content(const std::string& /*path*/) noexcept { return false; }
  /// Removes the converted copies kept for later steps (another thesis, the window
  /// closing). Never throws.
  virtual void drop_converted() noexcept {}
};

}  // namespace gui
