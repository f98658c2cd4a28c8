// fix_export.cpp: the only way a desktop fix reaches the user's disk. The fixed thesis
// goes where the user chooses, its change and check reports beside it; the program asks
// before it replaces any of them, naming each, and never writes over a file the fix read.
// Each copy lands whole or not at all. Then the fix work directory that the fix recorded
// is removed, and only that one.
#include "core/common/fileio.h"
#include "core/common/unicode.h"
#include "gui/model/app.h"
#include "gui/model/palette.h"
#include "gui/model/results.h"
#include "gui/model/window_utils.h"
#include "gui/texts.h"

namespace gui {

namespace t = text;

void App::export_fix() {
  const std::optional<FixOut> out = fix_out();
  if (!out || out->fixed.empty() || asking_) return;

  // Named after the thesis the fix was made from and the rules it followed.
  const std::string thesis = out->inputs.empty() ? uni::strip(thesis_path()) : out->inputs.front().path;
  std::vector<ReadFile> inputs = out->inputs;
  if (inputs.empty()) inputs.push_back({thesis, t::INPUT_THESIS});
  const SaveProposal proposal =
      save_proposal(thesis, t::EXPORT_FALLBACK_NAME, t::fill(t::EXPORT_SUFFIX, {rules_name(out->rules)}));
  auto targets_of = [&out](const std::string& chosen) {
    const ExportTargets to = export_targets(chosen);
    std::vector<std::string> files{to.fixed};
    if (out->change_report) files.push_back(to.change_report);
    if (out->check_report) files.push_back(to.check_report);
    return files;
  };
  asking_ = true;
  refresh_wizard();
  const std::optional<std::string> chosen =
      ask_target({std::string(t::EXPORT_TITLE), proposal.file, proposal.dir, std::string(t::DOCX_EXT),
                  std::string(t::FILETYPE_WORD), std::string(t::FILETYPE_DOCX_PATTERN)},
                 inputs, targets_of);
  asking_ = false;
  refresh_wizard();
  if (!chosen) {
    ui_.show_box(BoxIcon::Info, t::NOT_EXPORTED_TITLE, t::NOT_EXPORTED_BODY);
    return;
  }

  const ExportTargets to = export_targets(*chosen);
  std::optional<std::string> chk, rep;
  try {
    fileio::copy_file_atomic(out->fixed, to.fixed);
    if (out->change_report) {
      fileio::copy_file_atomic(*out->change_report, to.change_report);
      rep = to.change_report;
    }
    if (out->check_report) {
      fileio::copy_file_atomic(*out->check_report, to.check_report);
      chk = to.check_report;
    }
  } catch (const std::exception& e) {
    ui_.show_box(BoxIcon::Error, t::EXPORT_FAILED_TITLE, explained(t::EXPORT_FAILED_LEAD, e.what()) + env_.help_hint);
    return;
  }

  remove_fix_work_dir(out->work_dir, env_.temp_dir);
  fix_phase_ = "saved";
  fix_exported_ = to.fixed;
  set_status(t::STATUS_SAVED, colour::OKC);
  refresh_wizard();
  show_fix_done(to.fixed, chk, rep);
}

}  // namespace gui
