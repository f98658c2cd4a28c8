// report_save.cpp: a finished check's report, saved where the user chooses. Saving is
// optional: whatever the user answers, the check step ends done and the wizard moves on;
// only a written report brings the result dialog.
#include <filesystem>

#include "core/common/unicode.h"
#include "gui/model/app.h"
#include "gui/model/results.h"
#include "gui/model/window_utils.h"
#include "gui/texts.h"

namespace gui {

namespace t = text;

void App::save_check_report(std::string report, int idx, std::vector<std::string> inputs) {
  const std::string thesis = uni::strip(thesis_path());
  const SaveProposal proposal = save_proposal(thesis, t::REPORT_FALLBACK_NAME, t::REPORT_SUFFIX);
  std::string path = ui_.ask_save_file({std::string(t::SAVE_REPORT_TITLE), proposal.file, proposal.dir,
                                        std::string(t::DOCX_EXT), std::string(t::FILETYPE_WORD),
                                        std::string(t::FILETYPE_DOCX_PATTERN)});
  bool saved = false;
  if (path.empty()) {
    debug(std::string(t::DEBUG_NO_SAVE_TARGET));
  } else {
    if (check_report_saved_) {
      const std::string last = std::filesystem::path(*check_report_saved_).filename().string();
      if (!ui_.ask_yes_no(t::SAVED_BEFORE_TITLE, t::fill(t::SAVED_BEFORE_BODY, {last}))) path.clear();
    }
    if (!path.empty()) {
      try {
        inputs.push_back(thesis);
        refuse_inputs_as_target(inputs, {path});
        engine_.md_to_docx(report, path);  // through a temporary file: a failure keeps the old one
        check_report_saved_ = path;
        saved = true;
      } catch (const std::exception& e) {
        ui_.show_box(BoxIcon::Error, t::SAVE_FAILED_TITLE, explained(t::SAVE_FAILED_LEAD, e.what()));
      }
    }
  }
  on_step_done(idx, "check");
  if (saved) show_check_done(path);
}

}  // namespace gui
