// stages.cpp: the three stage actions the step worker runs. They touch no widget: boxes
// and redraws are posted. The fix writes into a fresh private work directory
// ("vyk_fix_XXXXXX" in the temporary directory) that the export later removes.
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "core/common/fileio.h"
#include "core/common/unicode.h"
#include "core/headings_fix/change_report.h"
#include "gui/model/app.h"
#include "gui/model/results.h"
#include "gui/model/window_utils.h"
#include "gui/texts.h"

namespace gui {

namespace fs = std::filesystem;
namespace t = text;

void App::do_profile(const std::string& /*src: the requirements come from the school, not the thesis*/) {
  if (input_mode() == "manual") {
    const std::string manual = manual_profile_path();
    if (manual_filled_ && !manual.empty()) {
      set_profile_path(manual);
      profile_confirmed_ = true;
      ui_.post([this] { update_profile_box(); });
      ui_.post([this] { refresh_wizard(); });
    } else {
      ui_.post([this] { ui_.show_box(BoxIcon::Info, t::MANUAL_FIRST_TITLE, t::MANUAL_FIRST_BODY); });
    }
    return;
  }
  const std::string tpl = uni::strip(template_path());
  if (names_regular_file(tpl)) {
    const auto path = extract_profile(tpl);
    if (!path) {
      // Step 1 is not reported done with the school's requirements silently dropped.
      debug(std::string(t::PROFILE_EXTRACT_FAILED));
      throw std::runtime_error(std::string(t::PROFILE_EXTRACT_FAILED));
    }
    debug(std::string(t::PROFILE_SAVED) + *path);
    return;
  }
  set_profile_path("");
  profile_confirmed_ = true;
  ui_.post([this] { ui_.show_box(BoxIcon::Info, t::NO_TEMPLATE_TITLE, t::NO_TEMPLATE_BODY); });
  ui_.post([this] { update_profile_box(); });
}

std::string App::do_check(const std::string& /*src*/, const std::string& docx_path) {
  const std::string profile = ensure_profile_ready().value_or("");
  std::string report = engine_.run_check(docx_path, profile);
  debug(report);
  return report;
}

static std::string make_fix_dir(const std::string& temp_dir) {
  std::string tmpl = (fs::path(temp_dir) / (std::string(t::FIX_DIR_PREFIX) + "XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error(std::string(t::FIX_DIR_FAILED) + std::strerror(errno));
  return tmpl;
}

bool App::do_fix(const std::string& src, const std::string& docx_path, const std::optional<std::string>& dst) {
  // The work directory being written is known to the window, which removes it should it
  // close meanwhile; a fix that fails leaves no copy of the thesis behind.
  struct WorkDir {
    App& app;
    std::string dir;
    bool kept = false;
    void track(std::string d) {
      dir = std::move(d);
      std::lock_guard lock(app.paths_mu_);
      app.fix_in_progress_ = dir;
    }
    ~WorkDir() {
      if (dir.empty()) return;
      {
        std::lock_guard lock(app.paths_mu_);
        app.fix_in_progress_.clear();
      }
      if (!kept) remove_fix_work_dir(dir, app.env_.temp_dir);
    }
  } work{*this, {}};
  FixOut out;
  std::string change_report, check_report;
  if (dst) {
    out.fixed = *dst;
    const std::string base = base_no_ext(*dst);
    change_report = base + std::string(t::CHANGE_REPORT_SUFFIX);
    check_report = base + std::string(t::CHECK_REPORT_SUFFIX);
  } else {
    out.work_dir = make_fix_dir(env_.temp_dir);
    work.track(out.work_dir);
    // Named after the thesis as the user chose it, also when a converted copy is fixed.
    const fs::path stem = fs::path(out.work_dir) / fs::path(src).stem();
    out.fixed = stem.string() + std::string(t::FIXED_SUFFIX);
    change_report = stem.string() + std::string(t::CHANGE_REPORT_SUFFIX);
    check_report = stem.string() + std::string(t::CHECK_REPORT_SUFFIX);
  }
  const std::string profile = ensure_profile_ready().value_or("");
  out.inputs = files_read(src, docx_path, profile);
  out.rules = rules_of(profile);
  const bool three_line_on = three_line();
  std::string changes = engine_.run_fix_headings(docx_path, out.fixed, profile, three_line_on, change_report);
  out.changes = headings_fix::read_change_count(changes);

  try {
    const std::string rewritten = base_no_ext(out.fixed) + std::string(t::REF_REWRITE_SUFFIX);
    engine_.run_reformat_refs(out.fixed, rewritten);
    std::error_code ec;
    if (fs::exists(rewritten, ec)) {
      // Through the guarded rename every write takes: the rewritten copy replaces the
      // fixed one only while that is still the regular file this run wrote.
      fileio::move_into_place(rewritten, out.fixed);
      changes += t::REFS_NOTE;
    }
  } catch (const std::exception& e) {
    debug(std::string(t::DEBUG_REFS_SKIPPED) + e.what());
  }
  debug(changes);

  std::error_code ec;
  if (fs::exists(change_report, ec)) out.change_report = change_report;
  try {
    const std::string md = engine_.run_check(out.fixed, profile);
    engine_.md_to_docx(md, check_report);
    debug(md);
    out.check_report = check_report;
    out.recheck = issue_counts(md);
  } catch (const std::exception& e) {
    debug(std::string(t::DEBUG_CHECK_REPORT_SKIPPED) + e.what());
  }
  set_fix_out(std::move(out));
  work.kept = true;
  return true;
}

}  // namespace gui
