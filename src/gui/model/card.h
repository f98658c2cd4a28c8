// card.h: the file card's look as a value: the two file rows' texts and colours, which
// input row the format source shows, the manual-entry bar's look and the profile box.
#pragma once

#include <string>
#include <string_view>

namespace gui {

struct FileMarks {
  std::string name, name_fg;  // description line: file name once chosen
  bool name_is_file = false;  // a file name is cut in its middle to fit; a description wraps
  std::string dot, dot_fg;    // "○" / "✓"
  std::string label, label_fg;
  bool operator==(const FileMarks&) const = default;
};

struct ManualBarLook {
  std::string button, bg, fg, active_bg, active_fg, status;
  bool operator==(const ManualBarLook&) const = default;
};

struct CardView {
  FileMarks thesis, tpl;
  bool manual_shown = false;  // manual-entry bar instead of the template row
  ManualBarLook manual;
  bool profile_shown = false;
  std::string profile_info;
};

/// `text` cut to `keep_cps` code points by taking out its middle: the start and the end
/// (where a file name keeps its extension) stay, joined by "…". Unchanged when it fits.
std::string middle_ellipsis(std::string_view text, std::size_t keep_cps);

/// Marks of a file row before a choice (empty name) and after one.
FileMarks thesis_marks(const std::string& file_name);
/// `set_aside`: the user gave up the template's requirements in the confirmation.
FileMarks template_marks(const std::string& file_name, bool set_aside = false);
ManualBarLook manual_bar_look(bool filled);

}  // namespace gui
