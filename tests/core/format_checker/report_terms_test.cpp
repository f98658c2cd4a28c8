// The check reports speak the user's terms: every kept report of the corpus runs (the
// golden tests keep each corpus document's report, generic and against its school's
// profile, equal to what the check writes now) is scanned line by line for English words
// and raw property names where a Chinese term exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/common/fileio.h"
#include "docx_fixture.h"
#include "report_terms.h"

namespace fs = std::filesystem;

TEST(ReportTerms, TheScanFindsRawTermsAndLeavesQuotesAndNames) {
  using testsupport::foreign_terms;
  const struct { const char* line; std::vector<std::string> want; } CASES[] = {
      {"- 二级标题「1.1 Background」对齐方式应为 居中（模板样式），实为 两端对齐。", {}},
      {"- 正文「Sql(structured query lan…」西文字体应为 Times New Roman（通用规范），实为 宋体：共 20 处", {}},
      {"- 中文字体分布：`DejaVu Sans`×3、`宋体`×2", {}},
      {"- 字号分布：12pt×857、10.5pt×3 ｜ 页边距：上 2.54cm", {}},
      {"> 报告由 Quillon · 格式校验脚本生成；论文：R-ustc-wgan.docx，参照 GB/T 7714 与 Word 标题样式。", {}},
      {"- 一级标题 L1：样式 `Heading1` ｜ 中文字体 等线 Light ｜ 英文字体 Times New Roman ｜ 对齐 center", {"L1", "center"}},
      {"- 首行缩进：firstLineChars=200×75", {"firstLineChars=200×75"}},
      {"批注 0 条 ｜ 标题样式 3 级 ｜ per-level 要素 8 组", {"per", "level"}},
      {"建议用 headings-fix 套 Heading 样式", {"headings", "fix", "Heading"}},
      {"[页边距处理跳过] page margin top \"x\" is not a whole number of twips", {"page", "margin", "top", "is", "not", "whole", "number", "of", "twips"}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(foreign_terms(c.line), c.want);
  }
}

TEST(ReportTerms, EveryKeptCheckReportSpeaksTheUsersTerms) {
  const fs::path kept = testsupport::source_dir() / "tests/core/format_checker/expected";
  std::vector<std::string> offending;
  std::size_t reports = 0;
  for (const auto& e : fs::recursive_directory_iterator(kept)) {
    if (!e.is_regular_file() || e.path().extension() != ".md") continue;
    ++reports;
    for (const std::string& line : testsupport::lines_with_foreign_terms(fileio::read_file(e.path())))
      offending.push_back(e.path().filename().string() + ": " + line);
  }
  EXPECT_GT(reports, 0u);
  std::string first;
  for (std::size_t i = 0; i < offending.size() && i < 30; ++i) first += offending[i] + "\n";
  EXPECT_TRUE(offending.empty()) << offending.size() << " lines, the first:\n" << first;
}
