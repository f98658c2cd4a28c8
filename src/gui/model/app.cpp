#include "gui/model/app.h"

#include <filesystem>

#include "core/common/unicode.h"
#include "gui/model/palette.h"
#include "gui/model/results.h"
#include "gui/model/window_utils.h"
#include "gui/texts.h"

namespace gui {

namespace fs = std::filesystem;
namespace t = text;

static constexpr std::size_t LOG_KEEP = 200;

App::App(Ui& ui, Engine& engine, AppEnv env) : ui_(ui), engine_(engine), env_(std::move(env)) {
  card_.thesis = thesis_marks("");
  card_.tpl = template_marks("");
  card_.manual = manual_bar_look(false);
  card_.profile_info = std::string(t::PROFILE_TEMPLATE);
}

void App::finish_build() {
  ui_.apply_card(card_);
  update_profile_box();
  refresh_wizard();
  set_bar("idle");
  // The window is redrawn after the restore, so it never opens with captions of the
  // unrestored state.
  restore_manual_config();
  refresh_manual_status();
  refresh_wizard();
}

// ---- shared inputs --------------------------------------------------------------

void App::set_path(std::string App::*field, std::string value) {
  std::lock_guard lock(paths_mu_);
  this->*field = std::move(value);
}

std::string App::get_path(const std::string App::*field) const {
  std::lock_guard lock(paths_mu_);
  return this->*field;
}

std::string App::thesis_path() const { return get_path(&App::thesis_path_); }
std::string App::template_path() const { return get_path(&App::template_path_); }
std::string App::profile_path() const { return get_path(&App::profile_path_); }
std::string App::manual_profile_path() const { return get_path(&App::manual_profile_path_); }
std::string App::input_mode() const { return get_path(&App::input_mode_); }

void App::set_profile_path(std::string path) { set_path(&App::profile_path_, std::move(path)); }

std::optional<FixOut> App::fix_out() const {
  std::lock_guard lock(paths_mu_);
  return fix_out_;
}

void App::set_fix_out(std::optional<FixOut> out) {
  std::string replaced;
  {
    std::lock_guard lock(paths_mu_);
    if (fix_out_ && (!out || fix_out_->work_dir != out->work_dir)) replaced = fix_out_->work_dir;
    fix_out_ = std::move(out);
  }
  // Nothing can reach a replaced result any more; its copy of the thesis goes with it.
  remove_fix_work_dir(replaced, env_.temp_dir);
}

void App::remove_temp_copies() {
  std::string held, writing;
  {
    std::lock_guard lock(paths_mu_);
    if (fix_out_) held = fix_out_->work_dir;
    writing = fix_in_progress_;
  }
  remove_fix_work_dir(held, env_.temp_dir);
  remove_fix_work_dir(writing, env_.temp_dir);
  engine_.cleanup_conv_dirs();
}

void App::mirror_input_mode(std::string mode) { set_path(&App::input_mode_, std::move(mode)); }
void App::mirror_three_line(bool on) { three_line_ = on; }

void App::debug(std::string text) {
  std::lock_guard lock(msgs_mu_);
  msgs_.push_back(std::move(text));
  if (msgs_.size() > LOG_KEEP) msgs_.erase(msgs_.begin(), msgs_.end() - LOG_KEEP);
}

std::vector<std::string> App::messages() const {
  std::lock_guard lock(msgs_mu_);
  return msgs_;
}

void App::set_status(std::string_view text, std::string_view colour) {
  wizard::StatusText s{std::string(text), std::string(colour)};
  ui_.post([this, s] { ui_.apply_status(s); });
}

// ---- pickers and the format source ----------------------------------------------

static std::string file_name(const std::string& path) { return fs::path(path).filename().string(); }

void App::pick_input() {
  const std::string path = ui_.ask_open_file(t::PICK_THESIS);
  if (path.empty()) return;
  const bool other_thesis = path != thesis_path();
  set_path(&App::thesis_path_, path);
  card_.thesis = thesis_marks(file_name(path));
  ui_.apply_card(card_);
  // A check or fix of the earlier thesis must never be saved under this one's name.
  if (other_thesis) drop_results(false);
}

void App::pick_template() {
  const std::string path = ui_.ask_open_file(t::PICK_TEMPLATE);
  if (path.empty()) return;
  const bool other_template = path != template_path();
  set_path(&App::template_path_, path);
  card_.tpl = template_marks(file_name(path));
  ui_.apply_card(card_);
  profile_abandoned_ = false;
  profile_confirmed_ = false;
  // A profile built from another school's template must not judge this one.
  if (other_template) {
    set_path(&App::profile_path_, "");
    update_profile_box();
    drop_results(true);
  }
  refresh_wizard();
}

void App::clear_profile() {
  set_path(&App::profile_path_, "");
  update_profile_box();
}

void App::set_input_mode() {
  const std::string mode = input_mode();
  // Results made under the other source (or from the profile the template branch
  // drops) do not belong to what step 1 will now use.
  if (mode != last_input_mode_ || mode != "manual") drop_results(true);
  last_input_mode_ = mode;
  if (mode == "manual") {
    card_.manual_shown = true;
  } else {
    card_.manual_shown = false;
    manual_filled_ = false;
    set_path(&App::manual_profile_path_, "");
    set_path(&App::profile_path_, "");
  }
  ui_.apply_card(card_);
  refresh_manual_status();
  refresh_wizard();
  // The box never claims a profile the switch has just dropped.
  update_profile_box();
}

void App::refresh_manual_status() {
  card_.manual = manual_bar_look(manual_filled_);
  ui_.apply_card(card_);
}

// ---- profile box and three-line choice --------------------------------------------

void App::update_profile_box() {
  sync_three_line_default();
  const std::string p = uni::strip(profile_path());
  if (names_regular_file(p)) {
    card_.profile_info = std::string(input_mode() == "manual" && manual_filled_ ? t::PROFILE_MANUAL : t::PROFILE_TEMPLATE);
    card_.profile_shown = true;
  } else {
    card_.profile_shown = false;
  }
  ui_.apply_card(card_);
}

void App::sync_three_line_default() {
  if (three_line_touched_) return;
  bool on = true;
  const std::string p = uni::strip(profile_path());
  if (names_regular_file(p)) {
    try {
      const Json profile = js::read_file(p);
      const Json* tables = js::find_member(profile, "tables");
      const Json* value = tables ? js::find_member(*tables, "threeLine") : nullptr;
      if (value && !value->is_null()) on = js::truthy(*value);
    } catch (const std::exception& e) {
      debug(std::string("[三线表默认读取失败] ") + e.what());
    }
  }
  three_line_ = on;
  ui_.set_three_line(on);
}

void App::on_three_line_toggle() { three_line_touched_ = true; }

// ---- wizard -----------------------------------------------------------------------

wizard::State App::wizard_state() const {
  wizard::State s;
  s.step_index = step_index_;
  s.fix_phase = fix_phase_;
  s.errored = errored_;
  s.running = running_;
  s.input_mode = input_mode();
  s.manual_filled = manual_filled_;
  s.template_path = template_path();
  return s;
}

void App::adopt(const wizard::Outcome& o) {
  step_index_ = o.state.step_index;
  fix_phase_ = o.state.fix_phase;
  errored_ = o.state.errored;
  running_ = o.state.running;
  if (o.status) set_status(o.status->text, o.status->colour);
  if (o.bar) set_bar(*o.bar, o.bar_hint);
  if (o.redraw) refresh_wizard();
  if (o.error_box) ui_.show_box(BoxIcon::Error, o.error_box->title, o.error_box->message);
}

void App::refresh_wizard() { ui_.apply_wizard(wizard::view(wizard_state())); }

void App::set_bar(std::string_view state, std::string_view hint) {
  ui_.apply_bar(wizard::bar_view(state, hint, env_.version));
}

void App::on_step_done(int idx, std::string_view mode) {
  if (idx < 0 || idx >= wizard::STEP_COUNT) return;
  adopt(wizard::step_done(wizard_state(), idx, mode));
}

void App::on_step_error(int /*idx: the current step is the one that ran*/, std::string_view mode,
                        std::string_view err) {
  // The box names the log only when a log was written to send.
  std::string log = (fs::path(env_.temp_dir) / t::FIX_ERROR_LOG).string();
  if (!names_regular_file(log)) log.clear();
  const wizard::FailureContext ctx{log, env_.help_hint};
  adopt(wizard::step_error(wizard_state(), mode, err, ctx));
}

void App::go_prev() {
  const wizard::State before = wizard_state();
  const wizard::Outcome o = wizard::go_prev(before);
  if (!o.redraw) return;
  if (o.state.step_index != before.step_index) profile_abandoned_ = false;
  // Back from a finished fix the export is out of reach; the next fix makes a new one.
  if (before.fix_phase != o.state.fix_phase) set_fix_out(std::nullopt);
  adopt(o);
}

void App::drop_results(bool to_start) {
  ++inputs_gen_;
  if (to_start) ++source_gen_;
  set_fix_out(std::nullopt);
  check_report_saved_.reset();
  fix_saved_.clear();
  const int step = to_start ? 0 : std::min(step_index_, 1);
  if (step == step_index_ && fix_phase_ == "idle" && !errored_) return;
  step_index_ = step;
  fix_phase_ = "idle";
  errored_ = false;
  if (!running_) {
    set_status(t::STATUS_START, colour::MUTED);
    set_bar("idle");
  }
  refresh_wizard();
}

void App::discard_stale_run(const std::string& mode, bool source_changed) {
  if (mode == "fix") set_fix_out(std::nullopt);
  // A profile built from a template the user has since replaced is not this source's.
  if (mode == "profile" && source_changed) set_profile_path("");
  ui_.post([this] {
    update_profile_box();
    set_status(t::STATUS_START, colour::MUTED);
    set_bar("idle");
    refresh_wizard();
  });
}

std::vector<std::string> App::files_read(const std::string& src, const std::string& docx_path,
                                         const std::string& profile) const {
  std::vector<std::string> files{src, docx_path, profile, template_path(), manual_profile_path()};
  std::erase_if(files, [](const std::string& f) { return uni::strip(f).empty(); });
  return files;
}

void App::reset_wizard() {
  const wizard::Outcome o = wizard::reset(wizard_state());
  profile_confirmed_ = false;
  profile_abandoned_ = false;
  check_report_saved_.reset();
  fix_saved_.clear();
  set_fix_out(std::nullopt);
  set_path(&App::thesis_path_, "");
  set_path(&App::template_path_, "");
  set_path(&App::profile_path_, "");
  set_path(&App::manual_profile_path_, "");
  manual_filled_ = false;
  three_line_touched_ = false;
  three_line_ = true;
  ui_.set_three_line(true);
  ++inputs_gen_;
  ++source_gen_;
  step_index_ = o.state.step_index;
  fix_phase_ = o.state.fix_phase;
  errored_ = false;
  set_input_mode();
  card_.thesis = thesis_marks("");
  card_.tpl = template_marks("");
  ui_.apply_card(card_);
  update_profile_box();
  adopt(o);
}

Json App::dump() const {
  Json j = Json::object();
  j["step_index"] = step_index_;
  j["fix_phase"] = fix_phase_;
  j["errored"] = errored_.load();
  j["running"] = running_.load();
  j["input_mode"] = input_mode();
  j["manual_filled"] = manual_filled_.load();
  j["thesis_path"] = thesis_path();
  j["template_path"] = template_path();
  j["profile_path"] = profile_path();
  j["manual_profile_path"] = manual_profile_path();
  j["profile_confirmed"] = profile_confirmed_.load();
  j["profile_abandoned"] = profile_abandoned_.load();
  j["three_line"] = three_line_.load();
  j["three_line_touched"] = three_line_touched_.load();
  j["profile_box_shown"] = card_.profile_shown;
  j["manual_form_values"] = manual_form_values_;
  j["manual_remember"] = manual_remember_;
  j["manual_shown"] = card_.manual_shown;
  const auto out = fix_out();
  j["fix_work_dir"] = out ? out->work_dir : "";
  return j;
}

}  // namespace gui
