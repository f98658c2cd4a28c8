// fake_engines.h: engines for command tests that record their argument lists and act
// on plain files: the fixer copies its input, the reformatter writes its output only
// when the input mentions "REFS", the checker prints a fixed summary.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/engine/engine.h"
#include "core/common/fileio.h"

namespace fakes {

// Follows the line format that `check` reads its metrics from. The numbers agree with each other:
// 0 high + 1 mid + 1 low = 2 issues.
inline const char* const CHECK_REPORT =
    "# 论文格式校验报告\n- 正文段落：**3** ｜ 可选表格：**1** ｜ 图片：**0** ｜ 检出问题：**2**\n"
    "- 严重程度分布：🔴高危 **0** · 🟡中危 **1** · 🟢低危 **1**\n";

// The lists grow by one argument list per call, failed calls included. A nonzero status makes that
// engine print an error and return the status without doing its work.
struct Calls {
  std::vector<std::vector<std::string>> fixer, reformatter, checker;
  int fixer_status = 0;
  int reformatter_status = 0;
  int checker_status = 0;
};

// Each recording engine holds its own share of `calls`, so the object outlives the table, and a
// status the test sets later takes effect at the next call.
inline std::vector<engine::EngineEntry> engines(std::shared_ptr<Calls> calls) {
  return {
      {"format_checker",
       [calls](const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
         calls->checker.push_back(a);
         if (calls->checker_status) return err << "错误: 检查失败\n", calls->checker_status;
         out << CHECK_REPORT;
         return 0;
       }},
      {"headings_fix",
       [calls](const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
         calls->fixer.push_back(a);
         // `a[0]` is the program name, so the input is `a[1]` and the output `a[2]`. The failure
         // is recorded but no output is written.
         if (calls->fixer_status) return err << "错误: 无法打开 " << a[1] << "\n", calls->fixer_status;
         fileio::write_file_atomic(a[2], fileio::read_file(a[1]));
         out << "## 修改清单\n- 改了 1 处\n";
         return 0;
       }},
      {"ref_reformat",
       [calls](const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
         calls->reformatter.push_back(a);
         if (calls->reformatter_status) return err << "错误: 重排失败\n", calls->reformatter_status;
         const std::string text = fileio::read_file(a[1]);
         // Success without an output file: the caller must look for the file and not rely on the
         // status.
         if (text.find("REFS") == std::string::npos) return out << "未检测到参考文献区。\n", 0;
         // The output path is `a[3]` because an option stands before it in `a[2]`.
         fileio::write_file_atomic(a[3], text + " reformatted");
         out << "## 参考文献\n";
         return 0;
       }},
      {"format_profile",
       [](const std::vector<std::string>&, std::ostream& out, std::ostream&) {
         out << "{\n  \"headingStyles\": {}\n}\n";
         return 0;
       }},
  };
}

}  // namespace fakes
