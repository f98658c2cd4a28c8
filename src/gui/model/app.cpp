/*
 * Holds the main window's state and turns the user's picks and the outcomes of steps into changes
 * of it. Wizard moves are computed by the functions in `wizard` from a snapshot made by
 * wizard_state, and adopt writes the outcome back and redraws. Actions that would lose unsaved
 * results go through confirm_discard before they change anything. A change of inputs also bumps
 * generation counters, by which a run still under way can be told to belong to earlier inputs.
 * Paths and the held fix result are shared with the worker under one mutex, which is released
 * before files are removed.
 */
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

// The log keeps its newest 200 messages: adding the 201st drops the oldest.
static constexpr std::size_t LOG_KEEP = 200;

// Only fills the card's data for the state without files; nothing is sent to the window here,
// since the widgets need not exist before finish_build.
App::App(Ui& ui, Engine& engine, AppEnv env) : ui_(ui), engine_(engine), env_(std::move(env)) {
  card_.thesis = thesis_marks("");
  card_.tpl = template_marks("");
  card_.manual = manual_bar_look(false);
  card_.profile_info = std::string(t::PROFILE_TEMPLATE);
}

void App::finish_build() {
  remove_stale_profiles();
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
  // The member pointer picks which of the shared strings to write, so all of them go through this
  // one lock.
  std::lock_guard lock(paths_mu_);
  this->*field = std::move(value);
}

// Returns a copy made under the lock, so the caller's text stays whole when the other thread
// replaces the member.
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

// Decides under the lock which directory has lost its owner, and deletes it after the lock is
// released, so that slow file work never blocks readers of the paths.
void App::set_fix_out(std::optional<FixOut> out) {
  std::string replaced;
  {
    std::lock_guard lock(paths_mu_);
    // A new result in the same work directory keeps that directory; otherwise the swap would
    // delete the files the new result points to.
    if (fix_out_ && (!out || fix_out_->work_dir != out->work_dir)) replaced = fix_out_->work_dir;
    fix_out_ = std::move(out);
  }
  // Nothing can reach a replaced result any more; its copy of the thesis goes with it.
  remove_fix_work_dir(replaced, env_.temp_dir);
}

// Copies both directory names under the lock and removes them outside it. The fix still being
// written has its own name, since it is not yet the held result.
void App::remove_temp_copies() {
  std::string held, writing;
  {
    std::lock_guard lock(paths_mu_);
    if (fix_out_) held = fix_out_->work_dir;
    writing = fix_in_progress_;
  }
  remove_fix_work_dir(held, env_.temp_dir);
  remove_fix_work_dir(writing, env_.temp_dir);
  // A conversion still under way would write its copy of the thesis after the clean-up.
  engine_.stop_conversions();
  engine_.cleanup_conv_dirs();
  engine_.drop_converted();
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

// The text is copied because the posted call may run after the caller's views have ended.
// `last_status_` changes at once, ahead of the widget, so it holds the newest status even while
// the post is waiting.
void App::set_status(std::string_view text, std::string_view colour) {
  wizard::StatusText s{std::string(text), std::string(colour)};
  {
    std::lock_guard lock(msgs_mu_);
    last_status_ = s;
  }
  ui_.post([this, s] { ui_.apply_status(s); });
}

// ---- pickers and the format source ----------------------------------------------

static std::string file_name(const std::string& path) { return fs::path(path).filename().string(); }

// A picked file is taken only when the program can read it: its type by name or, under
// any other name, a Word document by its content, then a first look at its content; what
// is wrong goes to the user in Chinese.
static bool usable_pick(Ui& ui, Engine& engine, const std::string& path, Picker picker) {
  std::optional<std::string> refusal = refused_type(path, picker);
  if (refusal && engine.is_word_content(uni::strip(path))) refusal.reset();
  if (!refusal) {
    const std::string technical = engine.probe_document(uni::strip(path));
    // An empty answer from the probe means the document could be read. A recognised fault brings
    // its own message; any other gets the general lead with the file's name, followed by the
    // technical text.
    if (!technical.empty()) {
      const NamedFile file{path, picker == Picker::Thesis ? t::NOUN_THESIS : t::NOUN_TEMPLATE};
      refusal = document_fault(technical, {file});
      if (!refusal) refusal = explained(t::fill(t::FILE_UNREADABLE_LEAD, {file.noun, file_name(path)}), technical);
    }
  }
  if (!refusal) return true;
  ui.show_box(BoxIcon::Error, t::FILE_REFUSED_TITLE, *refusal);
  return false;
}

void App::pick_input() {
  const std::string path =
      ui_.ask_open_file({std::string(t::PICK_THESIS), std::string(t::FILETYPE_WORD), std::string(t::FILETYPE_WORD_PATTERNS)});
  if (path.empty() || !usable_pick(ui_, engine_, path, Picker::Thesis)) return;
  // Picking the same path again only refreshes the card: results and the converted copy stay, and
  // no question is asked.
  const bool other_thesis = path != thesis_path();
  // A check or fix of the earlier thesis must never be saved under this one's name.
  if (other_thesis && !confirm_discard(t::ACTION_OTHER_THESIS, true)) return;
  set_path(&App::thesis_path_, path);
  card_.thesis = thesis_marks(file_name(path));
  ui_.apply_card(card_);
  if (other_thesis) {
    // `false` keeps the format source: the profile has nothing to do with which thesis is checked,
    // so step 1 need not be done again.
    drop_results(false);
    engine_.drop_converted();  // the earlier thesis's converted copy is of no further use
  }
}

void App::pick_template() {
  const std::string path = ui_.ask_open_file(
      {std::string(t::PICK_TEMPLATE), std::string(t::FILETYPE_TEMPLATE), std::string(t::FILETYPE_TEMPLATE_PATTERNS)});
  if (path.empty() || !usable_pick(ui_, engine_, path, Picker::Template)) return;
  // Picking the same template again keeps its profile and the results, but clears both flags
  // below, so requirements set aside earlier are taken up again.
  const bool other_template = path != template_path();
  // A profile built from another school's template must not judge this one.
  if (other_template && !confirm_discard(t::ACTION_OTHER_TEMPLATE, true)) return;
  set_path(&App::template_path_, path);
  profile_abandoned_ = false;
  profile_confirmed_ = false;
  if (other_template) {
    set_path(&App::profile_path_, "");
    drop_results(true);
  }
  update_profile_box();
  refresh_wizard();
}

// "清除" beside the loaded requirements drops them with their source, so that no later
// step builds them again: the template (and its profile file), or the manual profile.
void App::clear_profile() {
  if (!confirm_discard(t::ACTION_CLEAR_PROFILE, true)) return;
  // The files are removed while the paths still name them; the lines below blank those paths.
  remove_own_profile(uni::strip(profile_path()), env_.temp_dir);
  if (input_mode() == "manual") {
    remove_own_profile(uni::strip(manual_profile_path()), env_.temp_dir);
    manual_filled_ = false;
    set_path(&App::manual_profile_path_, "");
  } else {
    set_path(&App::template_path_, "");
  }
  set_path(&App::profile_path_, "");
  profile_confirmed_ = false;
  profile_abandoned_ = false;
  drop_results(true);
  refresh_manual_status();
  update_profile_box();
  refresh_wizard();
}

void App::set_input_mode() {
  const std::string mode = input_mode();
  // The source already in use, chosen again, changes nothing the results were made from.
  if (mode == last_input_mode_) return;
  // Results made under the other source do not belong to what step 1 will now use.
  if (!confirm_discard(t::ACTION_SWITCH_SOURCE, true)) {
    // The switch already shows the new mode when this runs, so a refusal has to put back both the
    // widget's variable and its mirror.
    ui_.set_input_mode_var(last_input_mode_);
    mirror_input_mode(last_input_mode_);
    return;
  }
  drop_results(true);
  apply_input_mode();
}

// Also called by reset_wizard with the mode unchanged, so it must work without a real switch.
// `last_input_mode_` is updated here and not earlier, because set_input_mode needs the old value
// to undo a refused switch.
void App::apply_input_mode() {
  const std::string mode = input_mode();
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
  // Runs first so that the three-line choice and the box below follow the same profile path.
  sync_three_line_default();
  // A template whose requirements were set aside says so until they are taken up again.
  const std::string tpl = template_path();
  card_.tpl = template_marks(file_name(tpl), profile_abandoned_ && !uni::strip(tpl).empty());
  const std::string p = uni::strip(profile_path());
  // The path alone is not enough: a profile file that has since vanished hides the box.
  if (names_regular_file(p)) {
    card_.profile_info = std::string(input_mode() == "manual" && manual_filled_ ? t::PROFILE_MANUAL : t::PROFILE_TEMPLATE);
    card_.profile_shown = true;
  } else {
    card_.profile_shown = false;
  }
  ui_.apply_card(card_);
}

// Once the user has touched the choice, no profile changes it until reset_wizard clears the mark.
// Before that the default is on, and a profile overrides it only with a value that is present and
// not null: {"tables": {"threeLine": false}} turns it off. A file that cannot be read leaves it on
// and adds a line to the log.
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
  s.asking = asking_;
  s.input_mode = input_mode();
  s.manual_filled = manual_filled_;
  s.template_path = template_path();
  return s;
}

// Takes back only the four members a move can change; the mode, the paths and the other inputs
// stay as they are here. The members are written before the redraw, which reads them through
// wizard_state. The error box comes last because a modal box runs posted work meanwhile, and that
// work must find the new state complete.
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

void App::refresh_wizard() {
  ui_.apply_wizard(wizard::view(wizard_state()));
  refresh_results();
}

void App::refresh_results() {
  std::optional<ResultFacts> check, fix;
  if (held_report_) check = ResultFacts{held_report_->rules, held_report_->counts, held_report_->saved_to};
  const std::optional<FixOut> out = fix_out();
  // A held fix is shown only outside the "idle" phase, so a result the wizard has moved away from
  // does not appear.
  if (out && fix_phase_ != "idle") fix = ResultFacts{out->rules, out->recheck, fix_exported_, out->changes};
  ResultView v = result_view(check, fix);
  // Saving is off during a run and while a save dialog is open, so a second dialog cannot be
  // started from the panel.
  v.save_enabled = !running_ && !asking_;
  ui_.apply_results(v);
}

std::vector<std::string> App::unsaved_results(bool fix, bool report) const {
  std::vector<std::string> lost;
  // Only the phase "fixed" counts as unexported. The report counts as lost until it has a path it
  // was saved to.
  if (fix && fix_phase_ == "fixed" && fix_out()) lost.emplace_back(t::UNSAVED_FIX);
  if (report && held_report_ && !held_report_->saved_to) lost.emplace_back(t::UNSAVED_REPORT);
  return lost;
}

static std::string listed(const std::vector<std::string>& items) {
  std::string out;
  // The line break goes before every item but the first, so the list has no blank line at either
  // end.
  for (const std::string& item : items) out += (out.empty() ? "" : "\n") + t::fill(t::LIST_ITEM, {item});
  return out;
}

// Callers must ask before they change anything, since false means the user wants the present state
// kept.
bool App::confirm_discard(std::string_view action, bool report_too) {
  const std::vector<std::string> lost = unsaved_results(true, report_too);
  if (lost.empty()) return true;
  return ui_.ask_yes_no(t::DISCARD_TITLE, t::fill(t::DISCARD_BODY, {action, listed(lost)}));
}

// Builds one question from up to two parts, the running step and the list of unsaved results, with
// a blank line between them. With neither, the window closes without a question.
bool App::request_close() {
  std::string body;
  if (running_) body = t::CLOSE_RUNNING;
  const std::vector<std::string> lost = unsaved_results(true, true);
  if (!lost.empty()) body += (body.empty() ? "" : "\n\n") + t::fill(t::CLOSE_UNSAVED, {listed(lost)});
  if (body.empty()) return true;
  return ui_.ask_yes_no(t::CLOSE_TITLE, body + "\n\n" + std::string(t::CLOSE_ASK));
}

// The manual rules need both manual mode and the very path of the manual profile, compared as
// given; any other non-blank profile counts as the template's.
Rules App::rules_of(const std::string& profile) const {
  if (uni::strip(profile).empty()) return Rules::Generic;
  if (input_mode() == "manual" && profile == manual_profile_path()) return Rules::Manual;
  return Rules::Template;
}

// The order decides: a filled manual form wins over requirements set aside, and those win over any
// profile file still on disk.
Rules App::rules_in_force() const {
  if (input_mode() == "manual" && manual_filled_) return Rules::Manual;
  if (profile_abandoned_) return Rules::Generic;
  const std::string p = uni::strip(profile_path());
  if (names_regular_file(p)) return rules_of(p);
  // A template whose profile is not built yet already counts as template rules, since the step
  // would build it.
  return names_regular_file(uni::strip(template_path())) ? Rules::Template : Rules::Generic;
}

std::vector<NamedFile> App::named_inputs() const {
  std::vector<NamedFile> files{{uni::strip(thesis_path()), t::NOUN_THESIS}, {uni::strip(template_path()), t::NOUN_TEMPLATE}};
  // Without blank paths, a failure can be tied only to a file the user really chose.
  std::erase_if(files, [](const NamedFile& f) { return f.path.empty(); });
  return files;
}

void App::set_bar(std::string_view state, std::string_view hint) {
  ui_.apply_bar(wizard::bar_view(state, hint, env_.version));
}

void App::on_step_done(int idx, std::string_view mode) {
  // An index outside the steps is ignored, leaving the wizard as it was.
  if (idx < 0 || idx >= wizard::STEP_COUNT) return;
  adopt(wizard::step_done(wizard_state(), idx, mode));
}

void App::on_step_error(int /*idx: the current step is the one that ran*/, std::string_view mode,
                        std::string_view err) {
  // The box names the log only when a log was written to send.
  std::string log = (fs::path(env_.temp_dir) / t::FIX_ERROR_LOG).string();
  if (!names_regular_file(log)) log.clear();
  const wizard::FailureContext ctx{log, env_.help_hint, document_fault(err, named_inputs())};
  adopt(wizard::step_error(wizard_state(), mode, err, ctx));
}

void App::on_step_withdrawn(std::string_view status) { adopt(wizard::withdrawn(wizard_state(), status)); }

void App::go_prev() {
  const wizard::State before = wizard_state();
  const wizard::Outcome o = wizard::go_prev(before);
  // An outcome without a redraw means there is nowhere to go back to, so nothing is asked or
  // dropped.
  if (!o.redraw) return;
  // Back from a finished fix the export is out of reach; the next fix makes a new one.
  const bool drops_fix = before.fix_phase != o.state.fix_phase;
  // `false` leaves the check report out of the question, because going back does not drop it.
  if (drops_fix && !confirm_discard(t::ACTION_BACK, false)) return;
  if (drops_fix) {
    set_fix_out(std::nullopt);
    fix_exported_.reset();
  }
  // Leaving the step takes up requirements that were set aside. The box is updated after the flag
  // is cleared, since it shows that flag. A move that only ends the fix phase skips this.
  if (o.state.step_index != before.step_index) {
    profile_abandoned_ = false;
    update_profile_box();
  }
  adopt(o);
}

// The counters go up first, so that a run ending from here on is seen as stale. `source_gen_`
// moves only with the format source, which lets a run whose thesis alone changed keep its profile.
void App::drop_results(bool to_start) {
  ++inputs_gen_;
  if (to_start) ++source_gen_;
  set_fix_out(std::nullopt);
  held_report_.reset();
  fix_exported_.reset();
  // A new thesis goes back at most to step index 1: from 2 to 1, while 0 stays 0. A new format
  // source goes back to 0.
  const int step = to_start ? 0 : std::min(step_index_, 1);
  // The wizard is already where it should be, so only the result panel needs redrawing and the
  // status line keeps its text.
  if (step == step_index_ && fix_phase_ == "idle" && !errored_) {
    refresh_results();
    return;
  }
  step_index_ = step;
  fix_phase_ = "idle";
  errored_ = false;
  // During a run the status line and bar belong to that run; discard_stale_run resets them when it
  // ends.
  if (!running_) {
    set_status(t::STATUS_START, colour::MUTED);
    set_bar("idle");
  }
  refresh_wizard();
}

// The fix result and the profile path are guarded by the mutex and change at once. The card and
// the wizard belong to the window's thread, so their redraw is posted; the posted work uses this
// object, which must still exist then.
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

std::vector<ReadFile> App::files_read(const std::string& src, const std::string& docx_path,
                                      const std::string& profile) const {
  // The thesis stays first, as FixOut::inputs requires. In manual mode the same profile can be
  // listed twice, and duplicates are kept.
  std::vector<ReadFile> files{{src, t::INPUT_THESIS},
                              {docx_path, t::INPUT_CONVERTED},
                              {profile, t::INPUT_PROFILE},
                              {template_path(), t::INPUT_TEMPLATE},
                              {manual_profile_path(), t::INPUT_PROFILE}};
  std::erase_if(files, [](const ReadFile& f) { return uni::strip(f.path).empty(); });
  return files;
}

void App::reset_wizard() {
  if (!confirm_discard(t::ACTION_AGAIN, true)) return;
  // The outcome is worked out from the state before the clearing and adopted at the very end, when
  // the paths, flags and card already agree with it.
  const wizard::Outcome o = wizard::reset(wizard_state());
  profile_confirmed_ = false;
  profile_abandoned_ = false;
  held_report_.reset();
  fix_exported_.reset();
  set_fix_out(std::nullopt);
  set_path(&App::thesis_path_, "");
  set_path(&App::template_path_, "");
  set_path(&App::profile_path_, "");
  set_path(&App::manual_profile_path_, "");
  engine_.drop_converted();
  manual_filled_ = false;
  three_line_touched_ = false;
  three_line_ = true;
  ui_.set_three_line(true);
  // Both counters move, so a run that started before the reset cannot bring its results back.
  ++inputs_gen_;
  ++source_gen_;
  // Set ahead of adopt because apply_input_mode and update_profile_box come first, and the former
  // redraws the wizard.
  step_index_ = o.state.step_index;
  fix_phase_ = o.state.fix_phase;
  errored_ = false;
  // The chosen format source itself survives a reset; only its contents are cleared.
  apply_input_mode();
  // Reaches the window through update_profile_box, which applies the whole card.
  card_.thesis = thesis_marks("");
  update_profile_box();
  adopt(o);
}

// Call it on the window's thread: the card, the held report and the step are read without a lock.
// Each path is read under its own lock, so a worker may change one between two reads. A missing
// optional value appears as "".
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
  j["fix_exported"] = fix_exported_.value_or("");
  j["report_held"] = held_report_.has_value();
  j["report_saved_to"] = held_report_ ? held_report_->saved_to.value_or("") : "";
  j["asking"] = asking_;
  j["rules"] = std::string(rules_name(rules_in_force()));
  return j;
}

}  // namespace gui
