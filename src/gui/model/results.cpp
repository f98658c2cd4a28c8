/*
 * Works out the names and texts that surround saving a result and deletes the program's own
 * temporary files, keeping no state between calls. Target paths come from the thesis or the chosen
 * file by swapping its ending; the same paths can then be tested against the files a run read and
 * listed in the overwrite question. Both removals check name, parent directory and file type
 * before deleting anything.
 */
#include "gui/model/results.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "core/common/fileio.h"
#include "core/common/unicode.h"
#include "gui/model/settings.h"
#include "gui/model/window_utils.h"
#include "gui/texts.h"

namespace gui {

namespace fs = std::filesystem;
namespace t = text;

// With suffix "_x.docx", "/a/b.docx" gives file "b_x.docx" and directory "/a"; a bare "b.docx"
// gives an empty directory.
SaveProposal save_proposal(std::string_view thesis_path, std::string_view fallback, std::string_view suffix) {
  std::string source = uni::strip(thesis_path);
  if (source.empty()) source = fallback;
  const fs::path base(base_no_ext(source));
  return {base.filename().string() + std::string(suffix), base.parent_path().string()};
}

ExportTargets export_targets(const std::string& chosen) {
  const std::string base = base_no_ext(chosen);
  return {chosen, base + std::string(t::CHANGE_REPORT_SUFFIX), base + std::string(t::CHECK_REPORT_SUFFIX)};
}

std::string fix_done_text(const std::string& dst, const std::optional<std::string>& chk,
                          const std::optional<std::string>& rep) {
  const std::string_view missing = t::FIX_DONE_NOT_MADE;
  std::string text(t::FIX_DONE_HEADING);
  text += "\n" + t::fill(t::FIX_DONE_FIXED, {dst});
  text += "\n" + t::fill(t::FIX_DONE_CHANGES, {rep ? std::string_view(*rep) : missing});
  text += "\n" + t::fill(t::FIX_DONE_CHECK, {chk ? std::string_view(*chk) : missing});
  text += "\n" + std::string(t::FIX_DONE_CLOSING);
  return text;
}

// Targets are tried in order and the first clash is the one reported, so later clashes show only
// on another call.
std::optional<std::string> refused_target(const std::vector<ReadFile>& inputs, const std::vector<std::string>& targets) {
  for (const std::string& target : targets)
    for (const ReadFile& input : inputs) {
      // A blank path names no file, so there is nothing to compare.
      if (uni::strip(input.path).empty()) continue;
      if (fileio::same_file(input.path, target))
        return t::fill(t::TARGET_IS_INPUT, {fs::path(target).filename().string(), input.what});
    }
  return std::nullopt;
}

std::string overwrite_question(const std::vector<std::string>& existing) {
  if (existing.empty()) return "";
  std::string names;
  for (const std::string& f : existing)
    names += (names.empty() ? "" : "\n") + t::fill(t::LIST_ITEM, {fs::path(f).filename().string()});
  // The folder comes from the first entry alone, so the caller must pass files of one folder.
  const std::string dir = fs::path(existing.front()).parent_path().string();
  return t::fill(existing.size() == 1 ? t::OVERWRITE_ONE_BODY : t::OVERWRITE_BODY, {names, dir});
}

void remove_fix_work_dir(const std::string& dir, const std::string& temp_dir) {
  if (dir.empty()) return;
  const fs::path p(dir);
  const std::string name = p.filename().string();
  // The bare prefix with nothing after it is refused too.
  if (name.rfind(t::FIX_DIR_PREFIX, 0) != 0 || name.size() == t::FIX_DIR_PREFIX.size()) return;
  if (!fileio::same_file(p.parent_path(), temp_dir)) return;
  std::error_code ec;
  // symlink_status does not follow links, so a link bearing a matching name is left alone instead
  // of being treated as a directory.
  if (!fs::is_directory(fs::symlink_status(p, ec))) return;
  fs::remove_all(p, ec);
}

bool is_own_profile(const std::string& path, const std::string& temp_dir) {
  if (path.empty()) return false;
  const fs::path p(path);
  const std::string name = p.filename().string();
  constexpr std::string_view MANUAL_PREFIX = "vyk_manual_profile_";
  const bool named = (name.starts_with(t::PROFILE_FILE_PREFIX) || name.starts_with(MANUAL_PREFIX)) &&
                     name.ends_with(t::PROFILE_FILE_SUFFIX);
  return named && fileio::same_file(p.parent_path(), temp_dir);
}

void remove_own_profile(const std::string& path, const std::string& temp_dir) {
  if (!is_own_profile(path, temp_dir)) return;
  std::error_code ec;
  if (fs::is_regular_file(fs::symlink_status(path, ec))) fs::remove(path, ec);
}

std::string desktop_dir() {
  const char* home = std::getenv("HOME");
  std::string dir = home ? home : "";
  if (dir.empty()) {
    // The user database is asked only when HOME is unset or empty; if it has no answer either, the
    // result is the relative path "Desktop".
    if (const passwd* pw = getpwuid(getuid())) dir = pw->pw_dir ? pw->pw_dir : "";
  }
  return (fs::path(dir) / "Desktop").string();
}

std::string desktop_shortcut_path() {
  return (fs::path(desktop_dir()) / (std::string(setting::APP_SHORTCUT_NAME) + ".lnk")).string();
}

bool desktop_shortcut_exists() {
  std::error_code ec;
  return fs::is_regular_file(desktop_shortcut_path(), ec);
}

// 600 wide with padding 20 and extra 30 gives 530; a result of exactly 80 already counts as too
// narrow.
std::optional<int> fit_wrap(int width_px, int padx_px, int extra_px) {
  const int w = width_px - 2 * padx_px - extra_px;
  if (w > 80) return w;
  return std::nullopt;
}

std::string host_of(std::string_view address) {
  const std::size_t scheme = address.find("://");
  if (scheme != std::string_view::npos) address.remove_prefix(scheme + 3);
  const std::size_t end = address.find_first_of("/?#:");
  return std::string(address.substr(0, end));
}

}  // namespace gui
