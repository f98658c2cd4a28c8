#include "gui/model/result_panel.h"

#include <filesystem>

#include "core/common/numbers.h"
#include "core/format_checker/report.h"
#include "gui/model/card.h"
#include "gui/model/palette.h"
#include "gui/texts.h"

namespace gui {

namespace t = text;

IssueCounts issue_counts(const std::string& markdown) {
  const format_checker::report_counts c = format_checker::read_report_counts(markdown);
  return {c.issues, c.high, c.mid, c.low};
}

std::string counts_text(const IssueCounts& c) {
  if (!c.issues) return std::string(t::COUNTS_UNKNOWN);
  if (*c.issues == 0) return std::string(t::COUNTS_NONE);
  const std::string total = num::format_int(*c.issues);
  if (!c.high || !c.mid || !c.low) return t::fill(t::COUNTS_TOTAL, {total});
  return t::fill(t::COUNTS_BY_SEVERITY,
                 {total, num::format_int(*c.high), num::format_int(*c.mid), num::format_int(*c.low)});
}

// A saved file's name on one line of the panel, also at 1024 pixels beside its button:
// a long one loses its middle (the line's tip holds the whole path).
static constexpr std::size_t NAME_KEEP_CPS = 12;
static std::string file_name(const std::string& path) {
  return middle_ellipsis(std::filesystem::path(path).filename().string(), NAME_KEEP_CPS);
}

// A saved file's line: its name shortened, the whole path in the tip.
static PanelLine saved_line(std::string_view text, const std::string& path, const std::string& fg) {
  return {t::fill(text, {file_name(path)}), fg, path};
}

// What a fix did and what it leaves to the student, where its counts say.
static std::optional<std::string> fix_work_text(const ResultFacts& fix) {
  std::string left;
  if (fix.counts.issues)
    left = *fix.counts.issues == 0 ? std::string(t::FIX_NOTHING_LEFT)
                                   : t::fill(t::FIX_LEFT_BY_HAND, {num::format_int(*fix.counts.issues)});
  if (!fix.changes) return left.empty() ? std::nullopt : std::optional<std::string>(left);
  const std::string made = t::fill(t::FIX_CHANGES, {num::format_int(*fix.changes)});
  return left.empty() ? made : made + "；" + left;
}

ResultView result_view(const std::optional<ResultFacts>& check, const std::optional<ResultFacts>& fix) {
  ResultView v;
  const std::string ink(colour::INK), ok(colour::OKC), pending(colour::NOTE_FG);
  if (check) {
    v.lines.push_back({t::fill(t::RESULT_CHECK, {rules_name(check->rules), counts_text(check->counts)}), ink});
    if (check->saved_to) v.lines.push_back(saved_line(t::REPORT_SAVED_AT, *check->saved_to, ok));
    else v.lines.push_back({std::string(t::REPORT_NOT_SAVED), pending});
    v.save_caption = check->saved_to ? t::SAVE_REPORT_AGAIN : t::SAVE_REPORT;
    v.save_line = static_cast<int>(v.lines.size()) - 1;
    if (check->saved_to) {
      v.folder = *check->saved_to;
      v.folder_line = 0;
    }
  }
  if (fix) {
    // The fix names its rules only where they are not those the check line names.
    const std::string counts = counts_text(fix->counts);
    v.lines.push_back({check && check->rules == fix->rules ? t::fill(t::RESULT_FIX_SAME_RULES, {counts})
                                                            : t::fill(t::RESULT_FIX, {rules_name(fix->rules), counts}),
                       ink});
    if (const auto work = fix_work_text(*fix)) v.lines.push_back({*work, ink});
    if (fix->saved_to) {
      v.lines.push_back(saved_line(t::FIX_EXPORTED_AT, *fix->saved_to, ok));
      v.folder = *fix->saved_to;
      v.folder_line = static_cast<int>(v.lines.size()) - 1;
    } else {
      v.lines.push_back({std::string(t::FIX_NOT_EXPORTED), pending});
    }
  }
  return v;
}

}  // namespace gui
