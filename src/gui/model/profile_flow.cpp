// profile_flow.cpp: the profile a check or fix uses and the manual one. A template
// profile is confirmed once, the user's corrections written into its file; a manual
// profile is built from the form on the window's thread, written whole to a temporary
// file and only then published, so a worker reading the path sees a complete file.
#include <filesystem>

#include "core/common/fileio.h"
#include "gui/model/app.h"
#include "gui/model/manual_config.h"
#include "gui/model/manual_profile.h"
#include "gui/model/profile_edits.h"
#include "gui/model/window_utils.h"
#include "gui/texts.h"

namespace gui {

namespace fs = std::filesystem;
namespace t = text;

std::optional<std::string> App::confirm_profile_if_needed() {
  const std::string manual = manual_profile_path();
  if (input_mode() == "manual" && manual_filled_ && !manual.empty()) return manual;
  const std::optional<std::string> p = ensure_profile_ready();
  if (!p || !names_regular_file(*p) || profile_confirmed_) return p;
  Json profile;
  try {
    profile = js::read_file(*p);
  } catch (const std::exception&) {
    return p;  // used unconfirmed; the confirmation is due again next time
  }
  const ConfirmAnswer answer = ask_profile_confirm(profile);
  // Closed without an answer: back to where the user was, the profile still unconfirmed.
  if (answer.closed) throw StepWithdrawn{t::STATUS_CONFIRM_CLOSED};
  if (!answer.ok) {
    profile_abandoned_ = true;
    return std::nullopt;
  }
  profile_abandoned_ = false;
  if (!answer.edits.empty()) {
    // A failed rewrite ends the step with its error and leaves the profile unconfirmed,
    // so the corrections are asked for again rather than silently lost.
    if (!profile.is_object()) throw std::runtime_error("format profile is not a JSON object: " + *p);
    confirm::apply_edits(profile, answer.edits);
    fileio::write_file_atomic(*p, js::dump(profile));
  }
  profile_confirmed_ = true;
  return p;
}

void App::save_manual_config(const Json& values) {
  try {
    manual::save_manual_config(values);
  } catch (const std::exception& e) {
    debug(std::string(t::LOG_MANUAL_SAVE_FAILED) + e.what());
  }
}

void App::open_manual_dialog() {
  ManualAnswer answer = ui_.manual_profile_dialog(manual_form_values_, manual_remember_);
  if (!answer.ok) return;
  Json values = answer.values.is_object() ? std::move(answer.values) : Json::object();
  bool remember = false;
  if (auto it = values.find("_remember"); it != values.end()) {
    remember = it->is_boolean() && it->get<bool>();
    values.erase(it);
  }
  // The same requirements confirmed again leave the results made from them.
  const bool changed = !manual_filled_ || values != manual_form_values_;
  if (changed && !confirm_discard(t::ACTION_NEW_MANUAL, true)) return;
  manual_form_values_ = values;
  manual_remember_ = remember;
  if (changed) drop_results(true);  // the steps' results came from the earlier requirements
  if (remember) save_manual_config(values);
  else manual::delete_manual_config();
  const Json profile = manual::build_manual_profile(values);
  try {
    const std::string path = (fs::path(env_.temp_dir) / manual::manual_profile_file_name(values)).string();
    fileio::write_file_atomic(path, js::dump(profile));
    set_path(&App::manual_profile_path_, path);
    manual_filled_ = true;
    ui_.post([this, path] { set_profile_path(path); });
    profile_confirmed_ = true;
    ui_.post([this] { update_profile_box(); });
    ui_.post([this] { refresh_wizard(); });
    ui_.post([this] { refresh_manual_status(); });
  } catch (const std::exception& e) {
    debug(std::string(t::LOG_MANUAL_BUILD_FAILED) + e.what());
    ui_.show_box(BoxIcon::Error, t::MANUAL_BUILD_FAILED_TITLE, t::fill(t::MANUAL_BUILD_FAILED, {e.what()}));
  }
}

void App::restore_manual_config() {
  const std::optional<Json> content = manual::load_manual_config();
  if (!content || !js::truthy(*content)) return;
  // Valid JSON of another shape was not written by this program: nothing is remembered.
  if (!manual::is_values_record(*content)) {
    debug(std::string(t::LOG_MANUAL_AUTOLOAD_FAILED) + "unexpected content in " + manual::manual_config_path());
    return;
  }
  const Json* values = js::find_member(*content, "values");
  manual_form_values_ = values ? *values : Json::object();
  manual_remember_ = true;
  ui_.set_input_mode_var("manual");
  mirror_input_mode("manual");
  apply_input_mode();
  const Json profile = manual::build_manual_profile(manual_form_values_);
  try {
    const std::string path = (fs::path(env_.temp_dir) / t::MANUAL_AUTOLOAD_FILE).string();
    fileio::write_file_atomic(path, js::dump(profile));
    set_path(&App::manual_profile_path_, path);
    manual_filled_ = true;
    set_profile_path(path);
    profile_confirmed_ = true;
  } catch (const std::exception& e) {
    debug(std::string(t::LOG_MANUAL_AUTOLOAD_FAILED) + e.what());
  }
  update_profile_box();
  refresh_wizard();
  refresh_manual_status();
}

}  // namespace gui
