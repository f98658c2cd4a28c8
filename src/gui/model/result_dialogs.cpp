// result_dialogs.cpp: what the window says once results are on disk, the folder and
// download-page openers, and the desktop shortcut, which outside the packaged Windows
// program only tells the user how to make one.
#include <filesystem>

#include "app/update/update.h"
#include "gui/model/app.h"
#include "gui/model/results.h"
#include "gui/texts.h"

namespace gui {

namespace fs = std::filesystem;
namespace t = text;

static std::vector<ModalButton> result_buttons() {
  return {{"open", std::string(t::BTN_OPEN_FOLDER)}, {"ok", std::string(t::BTN_DONE)}};
}

void App::show_check_done(const std::string& out_md) {
  const Rules rules = held_report_ ? held_report_->rules : Rules::Template;
  if (ui_.modal(t::CHECK_DONE_TITLE, t::fill(t::CHECK_DONE_BODY, {out_md, rules_followed(rules)}), result_buttons()) ==
      "open")
    open_folder(out_md);
}

void App::show_fix_done(const std::string& dst, const std::optional<std::string>& chk,
                        const std::optional<std::string>& rep) {
  if (ui_.modal(t::FIX_DONE_TITLE, fix_done_text(dst, chk, rep), result_buttons()) == "open") open_folder(dst);
}

void App::open_folder(const std::string& path) {
  std::error_code ec;
  fs::path full = fs::absolute(path, ec);
  if (ec) return;
  launcher_->open(full.parent_path().string());
}

void App::open_output_folder() {
  if (fix_exported_) open_folder(*fix_exported_);
  else if (held_report_ && held_report_->saved_to) open_folder(*held_report_->saved_to);
}

void App::offer_update(std::string_view latest, std::string_view url) {
  if (latest.empty()) return;
  try {
    if (!ui_.ask_yes_no(t::UPDATE_TITLE, t::fill(t::UPDATE_BODY, {latest, env_.version}))) return;
    // Only a download page on the maker's own site is ever opened.
    if (url.empty() || !update::version_is_ours(Json{{"download_url", std::string(url)}}, env_.own_host)) return;
    launcher_->open(url);
  } catch (const std::exception&) {
  }
}

bool App::create_desktop_shortcut(bool silent) {
  // Only the packaged Windows program makes a shell link; this program never is one, so
  // on every system it tells the user how to make the shortcut by hand.
  if (silent) return false;
  try {
    ui_.show_box(BoxIcon::Info, t::SHORTCUT_TITLE, t::SHORTCUT_MANUAL);
  } catch (const std::exception& e) {
    ui_.show_box(BoxIcon::Error, t::SHORTCUT_FAILED_TITLE, t::fill(t::SHORTCUT_FAILED_BODY, {e.what()}));
  }
  return false;
}

void App::maybe_auto_shortcut() {}

}  // namespace gui
