// report_save.cpp: a finished check's report, held by the window and saved where the
// user chooses. Saving is optional: whatever the user answers, the check step ends done
// and the wizard moves on; a report not saved stays in the window, which says so and
// offers to save it later. Only a written report brings the result dialog.
#include <filesystem>

#include "core/common/unicode.h"
#include "gui/model/app.h"
#include "gui/model/palette.h"
#include "gui/model/results.h"
#include "gui/model/window_utils.h"
#include "gui/texts.h"

namespace gui {

namespace fs = std::filesystem;
namespace t = text;

std::optional<std::string> App::ask_target(
    const SaveDialog& d, const std::vector<ReadFile>& inputs,
    const std::function<std::vector<std::string>(const std::string&)>& targets_of) {
  for (;;) {
    const std::string path = ui_.ask_save_file(d);
    if (path.empty()) return std::nullopt;
    const std::vector<std::string> targets = targets_of(path);
    if (const auto refusal = refused_target(inputs, targets)) {
      ui_.show_box(BoxIcon::Error, t::TARGET_REFUSED_TITLE, *refusal);
      continue;
    }
    std::vector<std::string> existing;
    for (const std::string& target : targets) {
      std::error_code ec;
      if (fs::exists(fs::symlink_status(target, ec))) existing.push_back(target);
    }
    if (!existing.empty() && !ui_.ask_yes_no(t::OVERWRITE_TITLE, overwrite_question(existing))) continue;
    return path;
  }
}

std::optional<std::string> App::save_report_file() {
  if (!held_report_) return std::nullopt;
  const HeldReport report = *held_report_;
  const std::string thesis = report.inputs.empty() ? uni::strip(thesis_path()) : report.inputs.front().path;
  const SaveProposal proposal =
      save_proposal(thesis, t::REPORT_FALLBACK_NAME, t::fill(t::REPORT_SUFFIX, {rules_name(report.rules)}));
  const std::optional<std::string> path = ask_target(
      {std::string(t::SAVE_REPORT_TITLE), proposal.file, proposal.dir, std::string(t::DOCX_EXT),
       std::string(t::FILETYPE_WORD), std::string(t::FILETYPE_DOCX_PATTERN)},
      report.inputs, [](const std::string& p) { return std::vector<std::string>{p}; });
  if (!path) {
    debug(std::string(t::DEBUG_NO_SAVE_TARGET));
    return std::nullopt;
  }
  try {
    engine_.md_to_docx(report.markdown, *path);  // through a temporary file: a failure keeps the old one
  } catch (const std::exception& e) {
    ui_.show_box(BoxIcon::Error, t::SAVE_FAILED_TITLE, explained(t::SAVE_FAILED_LEAD, e.what()));
    return std::nullopt;
  }
  if (held_report_ && held_report_->markdown == report.markdown) held_report_->saved_to = *path;
  return path;
}

void App::save_check_report(std::string report, int idx, std::vector<ReadFile> inputs, std::optional<Rules> rules) {
  const std::string thesis = uni::strip(thesis_path());
  if (inputs.empty() && !thesis.empty()) inputs.push_back({thesis, t::INPUT_THESIS});
  IssueCounts counts = issue_counts(report);
  held_report_ = HeldReport{std::move(report), rules.value_or(rules_in_force()), std::move(inputs), counts, {}};
  // While the dialog is open no step may start: the wizard's buttons say so.
  asking_ = true;
  refresh_wizard();
  const std::optional<std::string> saved = save_report_file();
  asking_ = false;
  on_step_done(idx, "check");
  if (!saved) set_status(t::STATUS_REPORT_NOT_SAVED, colour::NOTE_FG);
  else show_check_done(*saved);
}

void App::save_held_report() {
  if (!held_report_ || running_ || asking_) return;
  asking_ = true;
  refresh_wizard();
  const std::optional<std::string> saved = save_report_file();
  asking_ = false;
  refresh_wizard();
  if (!saved) return;
  // The status line said the report was not saved: it says otherwise now.
  bool said_unsaved;
  {
    std::lock_guard lock(msgs_mu_);
    said_unsaved = last_status_.text == t::STATUS_REPORT_NOT_SAVED;
  }
  if (said_unsaved) set_status(t::STATUS_REPORT_SAVED, colour::OKC);
  show_check_done(*saved);
}

}  // namespace gui
