// results.h: the pure parts of where the desktop's results go and what it says about
// them: the proposal of the save dialogs, the targets of an export, the text of the fix
// result dialog, the desktop shortcut's place and the wrap length of a re-wrapping label.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gui {

/// What a save dialog proposes for a thesis: the file name and its start directory
/// ("" when the thesis path has no directory part).
struct SaveProposal {
  std::string file, dir;
  bool operator==(const SaveProposal&) const = default;
};

/// The trimmed thesis path (or `fallback` when that is empty) without its extension
/// gives the start directory and, with `suffix`, the proposed file name.
SaveProposal save_proposal(std::string_view thesis_path, std::string_view fallback, std::string_view suffix);

/// Where an export puts its three files, from the path chosen for the fixed thesis.
struct ExportTargets {
  std::string fixed, change_report, check_report;
};
ExportTargets export_targets(const std::string& chosen);

/// The five lines of the fix result dialog joined by "\n"; a report that was not written
/// is named as not generated.
std::string fix_done_text(const std::string& dst, const std::optional<std::string>& chk,
                          const std::optional<std::string>& rep);

/// A file a run read, and what the window calls it should a save name it.
struct ReadFile {
  std::string path;
  std::string_view what;  // text::INPUT_THESIS, INPUT_CONVERTED, INPUT_TEMPLATE, INPUT_PROFILE
  bool operator==(const ReadFile&) const = default;
};

/// The refusal, naming the target and what it is, when a target names one of the files
/// a run read, also through another path: no result ever replaces what it was made
/// from. nullopt when every target is a file of its own.
std::optional<std::string> refused_target(const std::vector<ReadFile>& inputs, const std::vector<std::string>& targets);

/// The program's own question before a save replaces `existing` (files of one folder):
/// every one of them by name, then the folder; "" when there are none.
std::string overwrite_question(const std::vector<std::string>& existing);

/// Removes `dir` with its content when it is a fix work directory ("vyk_fix_…" directly
/// in `temp_dir`); anything else is left alone. Errors are ignored.
void remove_fix_work_dir(const std::string& dir, const std::string& temp_dir);

/// Whether `path` names one of this program's own profile files directly in `temp_dir`:
/// "vyk_profile_….json" (a template's) or "vyk_manual_profile_….json".
bool is_own_profile(const std::string& path, const std::string& temp_dir);
/// Removes `path` when it is such a profile and a regular file; anything else is left
/// alone. Errors are ignored.
void remove_own_profile(const std::string& path, const std::string& temp_dir);

/// "Desktop" in the user's home directory, whether or not it exists.
std::string desktop_dir();
/// The desktop folder joined with the shortcut's name and ".lnk".
std::string desktop_shortcut_path();
bool desktop_shortcut_exists();

/// The wrap length for a container `width_px` wide: width − 2 × padx − extra, when that
/// is more than 80; nullopt (keep the last one) otherwise.
std::optional<int> fit_wrap(int width_px, int padx_px, int extra_px);

/// The host name of an https or http address ("https://www.a.b/x" -> "www.a.b").
std::string host_of(std::string_view address);

}  // namespace gui
