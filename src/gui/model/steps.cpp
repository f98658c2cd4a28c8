// steps.cpp: the step runner and the step worker. The next button checks the inputs and
// starts the current step on a detached worker thread; the worker runs the stage and
// hands everything back to the window's thread through posts, in this order:
//
//   cleanup_conv_dirs, running = false, one outcome post (on_step_done,
//   save_check_report or on_step_error), a post of set_running(false)
//
// and set_running(false) posts the end of the running look one turn later. Removing the
// conversion directories and clearing `running` before the outcome means a step the
// user starts from the outcome's redraw never meets this run's leftovers. Posted calls
// carry copies of their values; the worker never calls the toolkit itself. A run whose
// inputs the user changed meanwhile (another thesis, template or format source) posts
// no outcome: its results belong to inputs that are gone, and are thrown away.
#include <atomic>
#include <filesystem>
#include <functional>
#include <system_error>
#include <thread>

#include "core/common/unicode.h"
#include "gui/model/app.h"
#include "gui/model/palette.h"
#include "gui/model/window_utils.h"
#include "gui/texts.h"

namespace gui {

namespace fs = std::filesystem;
namespace t = text;

namespace {

std::atomic<int> g_live_workers{0};

// Counted from before the thread starts until its body has returned.
struct LiveWorkerEnd {
  ~LiveWorkerEnd() { --g_live_workers; }
};

}  // namespace

int App::live_workers() { return g_live_workers.load(); }

void App::run_step() {
  if (running_) {
    ui_.show_box(BoxIcon::Info, t::BUSY_TITLE, t::BUSY_BODY);
    return;
  }
  if (step_index_ >= wizard::STEP_COUNT) {
    reset_wizard();
    return;
  }
  const int idx = step_index_;
  const std::string mode(wizard::STEP_DEFS[idx].mode);
  const std::string src = uni::strip(thesis_path());
  if (!names_regular_file(src)) {
    ui_.show_box(BoxIcon::Error, t::MISSING_INPUT_TITLE, t::MISSING_INPUT_BODY);
    return;
  }
  if (idx == 0 && input_mode() == "manual" && !manual_filled_) {
    ui_.show_box(BoxIcon::Info, t::MANUAL_FIRST_TITLE, t::MANUAL_FIRST_BODY);
    return;
  }

  errored_ = false;
  running_ = true;
  run_inputs_gen_ = inputs_gen_.load();
  run_source_gen_ = source_gen_.load();
  set_running(true);
  adopt(wizard::start_step(wizard_state(), rules_in_force()));  // status, bar with the step's title
  ui_.show_running_step(idx);
  ++g_live_workers;
  try {
    std::thread([this, idx, mode, src] {
      LiveWorkerEnd end;
      worker(idx, mode, src, std::nullopt);
    }).detach();
  } catch (const std::system_error& e) {
    --g_live_workers;
    // No thread: end the run here as a worker would, so the window leaves its running look.
    const std::string text = e.what();
    debug(std::string(t::DEBUG_ERROR) + text);
    running_ = false;
    ui_.post([this, idx, mode, text] { on_step_error(idx, mode, text); });
    ui_.post([this] { set_running(false); });
  }
}

void App::set_running(bool running) {
  // The end of the running look redraws the wizard: its buttons then follow the state
  // (a save dialog still open keeps them off).
  ui_.post([this, running] {
    ui_.apply_progress(running);
    if (!running) refresh_wizard();
  });
}

std::pair<std::string, std::string> App::normalized(const std::string& path) {
  if (!engine_.will_convert(path)) return engine_.normalize_input(path);
  wizard::StatusText before;
  {
    std::lock_guard lock(msgs_mu_);
    before = last_status_;
  }
  conversion_cancelled_ = false;
  converting_ = true;
  ui_.post([this] {
    ui_.apply_status({std::string(t::STATUS_CONVERTING), std::string(colour::RUN)});
    ui_.show_conversion(true);
  });
  // The cancel button goes on every path; the status line goes back unless the step ends.
  struct End {
    App& app;
    ~End() {
      app.converting_ = false;
      app.ui_.post([ui = &app.ui_] { ui->show_conversion(false); });
    }
  } end{*this};
  try {
    auto result = engine_.normalize_input(path);
    if (conversion_cancelled_) throw StepWithdrawn{t::STATUS_CONVERSION_CANCELLED};
    ui_.post([this, before] { ui_.apply_status(before); });
    return result;
  } catch (const std::exception&) {
    if (conversion_cancelled_) throw StepWithdrawn{t::STATUS_CONVERSION_CANCELLED};
    throw;
  }
}

void App::cancel_conversion() {
  if (!converting_) return;
  conversion_cancelled_ = true;
  engine_.stop_conversions();
}

void App::worker(int idx, std::string mode, std::string src, std::optional<std::string> dst) {
  const unsigned gen = run_inputs_gen_, source_gen = run_source_gen_;
  std::function<void()> outcome;
  try {
    if (mode == "profile") {
      do_profile(src);
      outcome = [this, idx, mode] { on_step_done(idx, mode); };
    } else {
      const auto [docx_path, note] = normalized(src);
      if (!note.empty()) debug(note);
      if (mode == "check" || mode == "fix") {
        const bool set_aside_before = profile_abandoned_;
        const std::optional<std::string> profile = confirm_profile_if_needed();
        if (!profile && !profile_path().empty()) set_profile_path("");
        if (profile_abandoned_ && !set_aside_before) {
          // Set aside just now: the window says that the generic rules follow, and the
          // card stops claiming the template's profile.
          const wizard::StatusText status{std::string(mode == "check" ? t::STATUS_SET_ASIDE_CHECK : t::STATUS_SET_ASIDE_FIX),
                                          std::string(colour::RUN)};
          ui_.post([this, status] {
            ui_.apply_status(status);
            update_profile_box();
          });
        }
        if (mode == "check") {
          std::string report = do_check(src, docx_path);
          const std::string used = profile_path();
          std::vector<ReadFile> read = files_read(src, docx_path, used);
          outcome = [this, report = std::move(report), idx, read = std::move(read), rules = rules_of(used)] {
            save_check_report(report, idx, read, rules);
          };
        } else {
          do_fix(src, docx_path, dst);
          outcome = [this, idx, mode] { on_step_done(idx, mode); };
        }
      }
    }
  } catch (const StepWithdrawn& w) {
    outcome = [this, status = w.status] { on_step_withdrawn(status); };
  } catch (const std::exception& e) {
    const std::string text = e.what();
    debug(std::string(t::DEBUG_ERROR) + text);
    outcome = [this, idx, mode, text] { on_step_error(idx, mode, text); };
  } catch (...) {
    debug(std::string(t::DEBUG_ERROR));
    outcome = [this, idx, mode] { on_step_error(idx, mode, ""); };
  }
  engine_.cleanup_conv_dirs();
  if (inputs_gen_ != gen) {
    discard_stale_run(mode, source_gen_ != source_gen);
    outcome = nullptr;
  }
  running_ = false;
  if (outcome) ui_.post(std::move(outcome));
  ui_.post([this] { set_running(false); });
}

}  // namespace gui
