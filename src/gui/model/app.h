// app.h: the main window's logic: its inputs, the wizard's state, the file pickers, the
// format-source switch and the handlers of a finished or failed step. It talks to the
// toolkit only through `Ui` and to the engines only through `Engine`, so it runs the
// same under a test's fakes as in the window.
//
// Threads: the step worker shares the flags (atomics) and the paths (under a mutex) with
// the window's thread; every other member is touched on the window's thread only. No
// lock is held while `Ui` is called, since a modal box runs posted work meanwhile.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/common/json.h"
#include "gui/model/card.h"
#include "gui/model/document_faults.h"
#include "gui/model/launcher.h"
#include "gui/model/ports.h"
#include "gui/model/result_panel.h"
#include "gui/model/results.h"
#include "gui/model/rules.h"
#include "gui/model/wizard.h"

namespace gui {

/// The results of a desktop fix, read by the export.
struct FixOut {
  std::string fixed;                         // the fixed thesis (always present)
  std::optional<std::string> check_report;   // Word check report of the fixed thesis
  std::optional<std::string> change_report;  // Word change report
  std::string work_dir;                      // the fix work directory holding all three
  std::vector<ReadFile> inputs{};            // every file the fix read, the thesis first
  Rules rules = Rules::Generic;              // what the fix followed
  IssueCounts recheck{};                     // what the check of the fixed thesis found
  std::optional<long long> changes{};        // the changes the fix made, as its list states
  bool operator==(const FixOut&) const = default;
};

/// Thrown on the worker when the user stopped the step before it ran (the confirmation
/// closed, a conversion cancelled): the step ends with `status` and nothing else.
struct StepWithdrawn {
  std::string_view status;
};

/// A finished check's report, held until the next check or other inputs, so that a save
/// the user cancelled can be made later.
struct HeldReport {
  std::string markdown;
  Rules rules = Rules::Generic;
  std::vector<ReadFile> inputs;  // the files the check read, none of which it may replace
  IssueCounts counts;
  std::optional<std::string> saved_to;
};

struct AppEnv {
  std::string temp_dir;  // where the fix-error log, the profiles and fix work directories lie
  std::string version;   // shown by the idle status bar
  std::string help_hint; // closes a failed fix's box
  std::string own_host{};  // the maker's web domain: the only host a download page may be on
};

class App {
 public:
  App(Ui& ui, Engine& engine, AppEnv env);

  /// The end of construction, once the widgets exist: the profile box, the first redraw,
  /// the idle bar, the remembered manual configuration and a redraw after it.
  void finish_build();

  // Input pickers and format-source switch.
  void pick_input();
  void pick_template();
  void clear_profile();
  void set_input_mode();
  void refresh_manual_status();

  // Wizard.
  void refresh_wizard();
  void set_bar(std::string_view state, std::string_view hint = {});
  void on_step_done(int idx, std::string_view mode);
  void on_step_error(int idx, std::string_view mode, std::string_view err);
  /// A step the user stopped before it ran: the wizard stays where it was.
  void on_step_withdrawn(std::string_view status);
  void go_prev();
  void reset_wizard();
  /// The next button: checks the inputs and starts the current step on a worker thread.
  void run_step();
  /// Posts the start (true) or the end (false) of the running look; either thread.
  void set_running(bool running);

  /// The cancel button of a conversion under way: ends it; the step then stops.
  void cancel_conversion();
  /// The document the engines read for `path` (see Engine::normalize_input); a conversion
  /// shows its own status and cancel button while it runs, then the status line goes back
  /// to what it said. Throws StepWithdrawn when the user cancelled it. Worker thread.
  std::pair<std::string, std::string> normalized(const std::string& path);

  // Step worker and stages (worker thread).
  /// The body of one step's worker: the stage, then the hand-back (see steps.cpp).
  void worker(int idx, std::string mode, std::string src, std::optional<std::string> dst);
  void do_profile(const std::string& src);
  std::string do_check(const std::string& src, const std::string& docx_path);
  bool do_fix(const std::string& src, const std::string& docx_path, const std::optional<std::string>& dst);
  /// The main thread's handling of a finished check: holds the report, offers to save it,
  /// then completes the step. `inputs`: the files the check read, none of which the
  /// report may replace; `rules`: what it followed (nullopt: as the inputs now say).
  void save_check_report(std::string report, int idx, std::vector<ReadFile> inputs = {},
                         std::optional<Rules> rules = std::nullopt);
  /// The result panel's button: saves the held report where the user chooses.
  void save_held_report();
  /// The window's close button: true when the window may close, after asking the user
  /// whenever a step runs or a result would be lost.
  bool request_close();
  /// The rules a step started now would follow.
  Rules rules_in_force() const;

  // Template profile (worker thread).
  /// Builds the template profile of `src` into "vyk_profile_<sha1[:10]>.json" and makes
  /// it the current profile; nullopt when the builder gave no usable profile.
  std::optional<std::string> extract_profile(const std::string& src);
  /// The profile file a step is to use; nullopt for the generic rules.
  std::optional<std::string> ensure_profile_ready();
  /// The profile a check or fix uses after the user's confirmation; nullopt for none.
  std::optional<std::string> confirm_profile_if_needed();
  /// Shows the profile confirmation on the window's thread and waits for its answer.
  /// Worker thread only: on the window's thread it answers (false, {}) at once.
  ConfirmAnswer ask_profile_confirm(const Json& profile);

  /// The last fix's results, nullopt before a fix or after a reset. Any thread.
  std::optional<FixOut> fix_out() const;
  /// Replaces the held fix result; the work directory of the one replaced is removed.
  void set_fix_out(std::optional<FixOut> out);
  /// Removes the desktop's temporary copies of the thesis: the held fix result, a fix
  /// still being written and the conversion directories, a conversion under way ended
  /// first. When the window closes.
  void remove_temp_copies();

  // Results and side actions (window's thread; see results.h).
  /// Exports a held fix result where the user chooses, then shows where it went.
  void export_fix();
  void show_check_done(const std::string& out_md);
  void show_fix_done(const std::string& dst, const std::optional<std::string>& chk,
                     const std::optional<std::string>& rep);
  /// Opens the folder holding `path` in the file manager; failures are silent.
  void open_folder(const std::string& path);
  /// The result panel's button: opens the folder the last saved result went to.
  void open_output_folder();
  /// Removes this program's own template and manual profiles in the temporary directory
  /// that are older than this launch and not in use: earlier launches left them.
  void remove_stale_profiles();
  /// Asks whether to open the download page of version `latest`; nothing for an empty one.
  void offer_update(std::string_view latest, std::string_view url);
  /// Outside the packaged Windows program: tells the user how to make one by hand (unless
  /// `silent`) and returns false. Creates nothing.
  bool create_desktop_shortcut(bool silent = false);
  void maybe_auto_shortcut();
  void set_launcher(Launcher& launcher) { launcher_ = &launcher; }
  Launcher& launcher() const { return *launcher_; }
  // Manual entry and the remembered manual configuration (window's thread).
  /// The manual-entry button: the dialog, then the remembered file and the manual profile.
  void open_manual_dialog();
  /// At start: switches to manual input with the remembered values, if any.
  void restore_manual_config();
  /// Remembers the values; a failure only goes to the log.
  void save_manual_config(const Json& values);

  // Profile box and three-line choice.
  void update_profile_box();
  void sync_three_line_default();
  void on_three_line_toggle();

  void set_status(std::string_view text, std::string_view colour);
  void debug(std::string text);

  // Mirrors of the toolkit variables, written by their traces.
  void mirror_input_mode(std::string mode);
  void mirror_three_line(bool on);

  // Thread-safe reads of the shared inputs.
  std::string thesis_path() const;
  std::string template_path() const;
  std::string profile_path() const;
  std::string manual_profile_path() const;
  std::string input_mode() const;
  bool three_line() const { return three_line_.load(); }
  bool running() const { return running_.load(); }
  /// Step workers alive (running or waiting for the confirmation).
  static int live_workers();
  /// The profile in use; empty = the generic rules. Any thread.
  void set_profile_path(std::string path);

  /// The state as one JSON object (tests and diagnostics).
  Json dump() const;
  std::vector<std::string> messages() const;
  wizard::State wizard_state() const;

 private:
  void adopt(const wizard::Outcome& o);
  /// The format-source switch as the card shows it: the input rows and, in template
  /// mode, the manual profile discarded.
  void apply_input_mode();
  /// The results that would be lost (the unexported fix, the unsaved check report), in
  /// the user's words; empty when none.
  std::vector<std::string> unsaved_results(bool fix, bool report) const;
  /// Asks before `action` drops the unexported fix (and, with `report_too`, the unsaved
  /// check report); true to go on. Asks nothing when nothing would be lost.
  bool confirm_discard(std::string_view action, bool report_too);
  void refresh_results();
  /// Asks where to save (the program's own overwrite question, refusing any file the
  /// run read) until the user picks a usable place; nullopt when the dialog is cancelled.
  /// `targets_of` gives every file a save to a chosen path writes.
  std::optional<std::string> ask_target(const SaveDialog& d, const std::vector<ReadFile>& inputs,
                                        const std::function<std::vector<std::string>(const std::string&)>& targets_of);
  /// Saves the held report through the dialogs; the path written, or nullopt.
  std::optional<std::string> save_report_file();
  /// The inputs changed: the steps' results, made from the earlier ones, are dropped.
  /// `to_start`: the format source changed, so step 1's profile goes too.
  void drop_results(bool to_start);
  /// The end of a run whose inputs changed while it ran: its results are thrown away.
  void discard_stale_run(const std::string& mode, bool source_changed);
  std::vector<ReadFile> files_read(const std::string& src, const std::string& docx_path,
                                   const std::string& profile) const;
  /// What a run that used `profile` followed.
  Rules rules_of(const std::string& profile) const;
  /// The thesis and the template as a failure may name them.
  std::vector<NamedFile> named_inputs() const;
  void set_path(std::string App::*field, std::string value);
  std::string get_path(const std::string App::*field) const;

  Ui& ui_;
  Engine& engine_;
  AppEnv env_;

  mutable std::mutex paths_mu_;
  std::string thesis_path_, template_path_, profile_path_, manual_profile_path_, input_mode_ = "template";

  std::atomic<bool> three_line_{true};
  std::atomic<bool> three_line_touched_{false};
  std::atomic<bool> running_{false};
  std::atomic<bool> profile_confirmed_{false};
  std::atomic<bool> profile_abandoned_{false};
  std::atomic<bool> manual_filled_{false};
  std::atomic<bool> errored_{false};
  // Bumped whenever the inputs change; a run whose start value differs at its end
  // belongs to inputs that are gone. `source_gen_` counts the template and format source.
  std::atomic<unsigned> inputs_gen_{0}, source_gen_{0};
  std::atomic<unsigned> run_inputs_gen_{0}, run_source_gen_{0};
  std::string last_input_mode_ = "template";  // window's thread: the mode before a switch
  std::string fix_in_progress_;               // under paths_mu_: a fix directory being written

  int step_index_ = 0;
  std::string fix_phase_ = "idle";
  std::optional<HeldReport> held_report_;
  std::optional<std::string> fix_exported_;  // where the held fix result went
  bool asking_ = false;                      // a save dialog of a result is open
  Json manual_form_values_ = Json::object();
  bool manual_remember_ = false;
  mutable std::mutex msgs_mu_;
  std::vector<std::string> msgs_;  // in-memory log, never shown
  wizard::StatusText last_status_;  // under msgs_mu_: the status line as last set
  std::atomic<bool> converting_{false}, conversion_cancelled_{false};
  const std::filesystem::file_time_type launched_ = std::filesystem::file_time_type::clock::now();
  std::optional<FixOut> fix_out_;  // under paths_mu_
  const std::thread::id window_thread_ = std::this_thread::get_id();
  CardView card_;
  Launcher* launcher_ = &system_launcher();
};

}  // namespace gui
