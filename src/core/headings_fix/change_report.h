// change_report.h: what a fix run reports (its result record) and the two reports made
// from it: the Markdown change list printed by the fixer and the content of the Word
// change report, with the type labels both give a change record.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/format_checker/format_checker.h"
#include "core/headings_fix/change_record.h"

namespace headings_fix {

using format_checker::check_issue;

/// Records at or above this confidence are applied changes; the rest are reported apart.
/// Every recorded change is in the document either way.
constexpr double APPLIED_MIN_CONF = 0.8;
/// Records at or above this confidence read "高" in both reports, the rest "低（建议复核）".
constexpr double HIGH_CONF = 0.9;

/// The style summary of a run.
struct style_info {
  std::vector<std::string> used_styles;  // injected template styleIds, ascending; empty in generic mode
  bool template_exact = false;           // template mode
  bool has_outline = false;              // an injected definition carries an outline level
  std::string tmpl_name;                 // template file name, "学校模板", or "通用标题样式"
  long long already_ok = 0;              // headings found already conforming
  long long comment_count = 0;           // comments added
};

/// The result of one fix run.
struct fix_result {
  std::vector<change_record> applied;   // conf >= APPLIED_MIN_CONF, in pass order
  std::vector<change_record> low_conf;  // the others, in pass order
  long long skipped_residue = 0;        // table-of-contents leftovers passed over
  style_info sinfo;
  int tl_count = 0;                     // tables converted to three-line form
};

/// Label of a heading level: 0 "正文", 1 "一级", 2 "二级", 3 "三级", anything else "标题".
std::string _lvl(int level);
/// The reports' type label of a record: by kind, else _lvl of its level.
std::string _type_label(const change_record& r);

/// The Markdown change list: lines joined by "\n", no line feed after the last. `dst`
/// serves only for its file name.
std::string _render(const std::vector<change_record>& applied, const std::vector<change_record>& low_conf,
                    long long skipped_residue, const style_info& sinfo, const std::string& dst,
                    const std::vector<check_issue>& manual_items = {});

/// The number of changes the heading of a change list states ("共 N 条记录、M 处" gives
/// M); nullopt where it states none.
std::optional<long long> read_change_count(std::string_view markdown);

/// The content of the Word change report.
struct change_report_content {
  std::string title;
  std::vector<std::string> summary;
  std::vector<std::pair<std::string, int>> columns;  // header text, width in twips
  std::vector<std::vector<std::string>> rows;
};
/// Builds the content: summary lines, six columns, one row per record and one
/// "待手动处理" row per manual item.
change_report_content change_report(const std::vector<change_record>& applied,
                                    const std::vector<change_record>& low_conf, long long skipped_residue,
                                    const style_info& sinfo, const std::vector<check_issue>& manual_items = {});
/// Builds the content and writes the Word change report at `dst_docx`. Throws what the
/// writer throws (fileio::FileError, docx::PackageError). `version` is the program's build,
/// named in the report's properties (write_change_report).
std::filesystem::path _build_change_docx(const std::vector<change_record>& applied,
                                         const std::vector<change_record>& low_conf, long long skipped_residue,
                                         const style_info& sinfo, const std::filesystem::path& dst_docx,
                                         std::string_view version, const std::vector<check_issue>& manual_items = {});

}  // namespace headings_fix
