// result_panel.h: the step card's result panel as a value: what the last check found
// and whether its report is saved, what the recheck of a fix found and whether the fixed
// thesis is exported, and the button that saves a held report. Pure.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/model/rules.h"

namespace gui {

/// The counts a check report's summary states; nullopt where it states none.
struct IssueCounts {
  std::optional<long long> issues, high, mid, low;
  bool operator==(const IssueCounts&) const = default;
};
IssueCounts issue_counts(const std::string& markdown);
/// "检出问题 12 项（高 3 · 中 5 · 低 4）", "未检出格式问题", or "已完成" without counts.
std::string counts_text(const IssueCounts& c);

/// A result the window holds: the rules it followed, what it found, and the file it was
/// saved or exported to, if any.
struct ResultFacts {
  Rules rules = Rules::Generic;
  IssueCounts counts;
  std::optional<std::string> saved_to;
  std::optional<long long> changes{};  // a fix: the changes it made, where its list says
};

struct PanelLine {
  std::string text, fg;
  std::string tip{};  // the whole text of a shortened name, shown on hover ("" none)
  bool operator==(const PanelLine&) const = default;
};
struct ResultView {
  std::vector<PanelLine> lines;  // empty: the panel is hidden
  std::string save_caption;      // "" : no save button
  int save_line = -1;            // the line the button stands beside (the report's state)
  bool save_enabled = true;      // off while a step runs or a save dialog is open
  std::string folder{};          // the last saved result, whose folder the button opens ("" none)
  int folder_line = -1;          // the line its button stands beside
  bool operator==(const ResultView&) const = default;
};

/// The panel for a held check report and a held fix (either may be absent).
ResultView result_view(const std::optional<ResultFacts>& check, const std::optional<ResultFacts>& fix);

}  // namespace gui
