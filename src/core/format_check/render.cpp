// render.cpp: the older checker's template diagnosis report: findings numbered in order
// of severity, each with its category and the advice that fixes it.
#include "core/format_check/format_check.h"

#include <algorithm>

#include "core/common/numbers.h"

namespace format_check {

// Builds the report as a list of Markdown lines joined at the end: rank turns each severity into a
// sort key, with an unknown severity placed after 低, and _render numbers the findings in that
// order.
static int rank(const std::string& sev) {
  if (sev == "高") return 0;
  if (sev == "中") return 1;
  if (sev == "低") return 2;
  return 3;
}

std::string _render(std::vector<template_issue>& issues, const std::string& client_path) {
  // Only '/' separates folders here: "a/b.docx" is shown as "b.docx", and a path without one is
  // shown whole.
  const std::size_t slash = client_path.rfind('/');
  std::vector<std::string> lines = {"# 格式诊断报告（对照学校模板）", "",
                                    "论文：" + (slash == std::string::npos ? client_path : client_path.substr(slash + 1)),
                                    ""};
  if (issues.empty()) {
    lines.push_back("✅ 未发现明显格式规范问题。");
  } else {
    // Sorting comes before numbering, so the printed numbers follow severity; findings of equal
    // severity keep the caller's order.
    std::stable_sort(issues.begin(), issues.end(),
                     [](const template_issue& a, const template_issue& b) { return rank(a.sev) < rank(b.sev); });
    lines.push_back("共 " + num::format_int(static_cast<long long>(issues.size())) + " 项问题：");
    lines.push_back("");
    for (std::size_t i = 0; i < issues.size(); ++i) {
      const template_issue& f = issues[i];
      lines.push_back("**" + num::format_int(static_cast<long long>(i + 1)) + ". [" + f.sev + "] " + f.cat + "** — " +
                      f.msg);
      lines.push_back("   → 修正：" + f.fix);
      lines.push_back("");
    }
  }
  std::string text;
  // Newlines go only between lines.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += '\n';
    text += lines[i];
  }
  return text;
}

}  // namespace format_check
