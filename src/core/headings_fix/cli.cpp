// cli.cpp: the fixer's command line: fixes the input into the output, prints the change
// list (after the profile's summary block when a profile is given) and, on request,
// writes the Word change report.
#include <algorithm>
#include <exception>

#include "core/common/cli_args.h"
#include "core/common/fileio.h"
#include "core/common/json.h"
#include "core/common/profile_file.h"
#include "core/format_checker/report.h"
#include "core/format_profile/format_profile.h"
#include "core/headings_fix/detail.h"
#include "core/headings_fix/headings_fix.h"

namespace headings_fix {

namespace {

const std::string USAGE =
    "用法: headings-fix 输入.docx 输出.docx [--profile 模板画像.json] [--report 修改明细.docx [--report-version 版本]] "
    "[--no-comments] [--three-line | --no-three-line]";

bool has_flag(const std::vector<std::string>& args, std::string_view flag) {
  return std::find(args.begin(), args.end(), flag) != args.end();
}

/// The value after the first `flag`; nullopt without the flag. A flag at the end of the
/// list is an error.
std::optional<std::string> option_value(const std::vector<std::string>& args, std::string_view flag) {
  auto it = std::find(args.begin(), args.end(), flag);
  if (it == args.end()) return std::nullopt;
  if (it + 1 == args.end()) throw std::invalid_argument(std::string(flag) + " 之后缺少路径");
  return *(it + 1);
}

std::string three_line_section(int tl_count) {
  return "\n\n## 表格三线化（已自动修正，共 " + std::to_string(tl_count) +
         " 张）\n"
         "> 已将含框线 / 竖线的数据表转为学术三线表：仅保留顶线、底线与表头栏目线，去除全部竖线与内部横线。\n"
         "> 单行 / 1×1 布局表（如摘要框）不视为数据表，未改动；已是三线表的表跳过（幂等）。\n";
}

}  // namespace

int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  docx::Handoff handoff;
  return main(args, out, err, handoff);
}

int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, docx::Handoff& handoff) {
  const bool help = args.size() >= 2 && cli_args::is_help_word(args[1]);
  if (args.size() < 3 || help) {
    out << USAGE << "\n";
    return help ? 0 : 1;
  }
  const std::string src = args[1];
  const std::string dst = args[2];
  try {
    fix_options opts;
    opts.add_comments = !has_flag(args, "--no-comments");
    if (has_flag(args, "--three-line")) opts.three_line = true;
    else if (has_flag(args, "--no-three-line")) opts.three_line = false;
    const std::optional<std::string> profile_path = option_value(args, "--profile");
    const std::optional<std::string> report_path = option_value(args, "--report");
    const std::string report_version = option_value(args, "--report-version").value_or("");
    // Both outputs are written after what the run reads: naming the profile there would
    // replace it, and the report is written after the fixed copy, so naming the input or
    // the output there would replace the thesis or its fix with the report.
    if (profile_path && fileio::same_target(dst, *profile_path)) {
      err << "headings-fix: 输出文件不能是格式画像本身：" << dst << "\n";
      return 2;
    }
    if (report_path && (fileio::same_target(*report_path, src) || fileio::same_target(*report_path, dst) ||
                        (profile_path && fileio::same_target(*report_path, *profile_path)))) {
      err << "headings-fix: 修改明细报告不能与输入、输出或格式画像文件相同：" << *report_path << "\n";
      return 2;
    }
    Json profile;
    if (profile_path) profile = profile_file::read(*profile_path);

    fix_result res = fix(src, dst, profile, opts, err, &handoff);

    std::vector<check_issue> manual_items;
    try {
      // The diagnosis stays beside the written copy: a check of the copy that follows reads it.
      manual_items = format_checker::collect_manual_items(dst, profile, handoff, converts_tables(opts, profile));
    } catch (const std::exception&) {
      manual_items.clear();
    }
    std::string report = _render(res.applied, res.low_conf, res.skipped_residue, res.sinfo, dst, manual_items);
    if (res.tl_count != 0) report += three_line_section(res.tl_count);
    if (format_checker::profile_present(profile)) {
      try {
        report = format_profile::profile_summary_block(profile) + report;
      } catch (const std::exception&) {
      }
    }
    // A thesis fixed throughout has thousands of records: unless the Word report is still
    // to be made from them, they go before the change list is printed.
    const bool word_report = report_path && !report_path->empty();
    if (!word_report) res = fix_result();
    report += '\n';  // one write: the report is taken whole, not grown into
    out << report;
    if (word_report) {
      _build_change_docx(res.applied, res.low_conf, res.skipped_residue, res.sinfo, *report_path, report_version,
                         manual_items);
      out << "\n[已生成修改明细报告] " << *report_path << "\n";
    }
    return 0;
  } catch (const std::exception& e) {
    err << "headings-fix: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace headings_fix
