// cli.cpp: the checker's command line,
// `format-checker 论文.docx [--profile p.json] [--json] [-o report.md]`. It only reads the
// thesis and the profile; the one file it writes is the report named by -o, written
// through a temporary file and renamed, and never over the thesis or the profile.
#include "core/format_checker/report.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>

#include "core/common/cli_args.h"
#include "core/common/fileio.h"
#include "core/common/profile_file.h"
#include "core/doc/reading/heading_styles.h"
#include "core/doc/records/handoff.h"

namespace format_checker {

static const char* const USAGE_LINES[] = {
    "",
    "文档格式自动校验脚本（纯标准库，零第三方依赖，复用 docxutils 单一真源）",
    "",
    "用法：",
    "  format-checker 论文.docx",
    "  format-checker 论文.docx --json        # 输出 JSON，便于平台展示/计费",
    "  format-checker 论文.docx -o report.md  # 报告写文件",
    "  format-checker 论文.docx --profile p.json  # 按学校格式画像核对",
    "",
    "【通用规范体检】——不依赖学校模板，按学术通用红线检查。",
    "  注意：通用检查只能覆盖\"各校普遍要求\"的规则（全角标点、标题层级、目录能力、",
    "  三线表、文献格式、字体/字号/缩进/页边距的明显异常）。学校特有的精确数值",
    "  （如上边距必须 2.5cm、正文必须宋体小四、行距固定 20 磅、指定标题字号）",
    "  需【上传模板】做\"模板驱动诊断\"才能逐项核对。无模板时本报告对\"学校特有",
    "  规则\"存在漏报可能，建议补传模板复检。",
    "",
    "检查维度（10 项）：",
    "  1. 章节标题层级与编号连续性（第N章 / 1.1 / 1.1.1 缺章、跳号）",
    "  2. 标题样式与\"一键出目录\"能力（内置 Heading vs 自定义样式）",
    "  3. 三线表规范（仅 顶/底/栏目 三条横线）",
    "  4. 中文字体分布（≥3 种疑似随意混用）",
    "  5. 字号分布（正文与标题是否明显分层）",
    "  6. 首行缩进（中文正文通常 2 字符 = firstLineChars 200）",
    "  7. 页边距（上下/左右对称）",
    "  8. 中文半角标点（排除参考文献区，降低误报）",
    "  9. 参考文献 [n] 连续性 + GB/T 7714 出版年",
    " 10. 图/表题编号与表格数匹配",
    "",
};

namespace {

/// An argument list the checker cannot run with.
struct ArgumentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace

// The element after the first occurrence of `opt`; nullopt when `opt` is not given.
static std::optional<std::string> option_value(const std::vector<std::string>& args, std::string_view opt) {
  auto it = std::find(args.begin(), args.end(), opt);
  if (it == args.end()) return std::nullopt;
  if (std::next(it) == args.end()) throw ArgumentError(std::string(opt) + " 后缺少文件路径");
  return *std::next(it);
}

Json load_profile(const std::string& path) {
  // The shape is refused where the fix refuses it: in the one reading of a profile file.
  Json profile = profile_file::read(path);
  if (!profile_present(profile)) return profile;
  docx::normalize_heading_styles(profile);
  return profile;
}

int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  docx::Handoff none;
  return main(args, out, err, none);
}

int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, docx::Handoff& handoff) {
  const bool help = args.size() >= 2 && cli_args::is_help_word(args[1]);
  if (args.size() < 2 || help) {
    for (const char* line : USAGE_LINES) out << line << "\n";
    return help ? 0 : 1;
  }
  const std::string& path = args[1];
  const bool json_mode = std::find(args.begin(), args.end(), "--json") != args.end();

  try {
    const std::optional<std::string> report_path = option_value(args, "-o");
    const std::optional<std::string> profile_path = option_value(args, "--profile");
    // JSON mode never writes the report file, so only a file that would be written is
    // compared with what the check reads.
    if (report_path && !json_mode && fileio::same_target(*report_path, path))
      throw ArgumentError("报告文件不能是论文本身: " + *report_path);
    if (report_path && !json_mode && profile_path && fileio::same_target(*report_path, *profile_path))
      throw ArgumentError("报告文件不能是格式画像本身: " + *report_path);

    Json profile = profile_path ? load_profile(*profile_path) : Json();
    // The fixer has just diagnosed the copy it wrote: a check of that copy reads its result.
    const std::shared_ptr<const diagnosis> kept = diagnose_kept(path, profile, handoff);
    const diagnosis& d = *kept;

    if (json_mode) {
      out << js::dump(check_json_result(path, profile, d)) << "\n";
      return 0;
    }
    const std::string text = check_report(path, profile, d);
    if (report_path) {
      fileio::write_file_atomic(*report_path, text);
      out << "已写入 " << *report_path << "\n";
    } else {
      out << text << "\n";
    }
    return 0;
  } catch (const std::exception& e) {
    err << "错误: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace format_checker
