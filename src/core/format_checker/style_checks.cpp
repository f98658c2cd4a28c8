// style_checks.cpp: the six checks that judge a thesis from its statistics alone: heading
// styles, side and vertical table lines, mixed fonts, mixed sizes, missing first-line
// indents and asymmetric margins.
#include "core/format_checker/format_checker.h"

#include <cmath>

#include "core/common/numbers.h"
#include "core/docxutils/records.h"
#include "core/format_checker/detail.h"

namespace format_checker {

static std::string n(long long v) { return num::format_int(v); }

std::vector<check_issue> check_heading_styles(const stats& st) {
  const long long tot = st.heading_builtin + st.heading_custom;
  if (tot <= 0 || st.heading_custom <= 0) return {};
  return {{"中", "检测到 " + n(tot) + " 处文本层级标题，其中 " + n(st.heading_custom) + " 处使用「自定义样式」、仅 " +
                     n(st.heading_builtin) +
                     " 处使用 Word 内置 Heading 样式 → 文档大概率无法直接自动生成目录，建议用 headings-fix 套标题样式。"}};
}

std::vector<check_issue> check_three_line(const std::vector<Json>& tables, const std::vector<bool>& judged) {
  // Only lines a three-line table certainly forbids count; a missing header rule is not
  // reported, since schools differ and borders often come from a table style.
  static const char* const FORBIDDEN[] = {"left", "right", "insideV"};
  std::vector<long long> bad;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const Json& borders = tables[i];
    if (i < judged.size() && !judged[i]) continue;
    if (!borders.is_object() || borders.empty()) continue;
    for (const char* edge : FORBIDDEN)
      if (borders.contains(edge)) {
        bad.push_back(static_cast<long long>(i) + 1);
        break;
      }
  }
  if (bad.empty()) return {};
  std::string listed;
  for (std::size_t i = 0; i < bad.size() && i < 8; ++i) listed += (i ? "、" : "") + n(bad[i]);
  std::string more = bad.size() > 8 ? " 等 " + n(static_cast<long long>(bad.size())) + " 个" : "";
  return {{"中", "共 " + n(static_cast<long long>(bad.size())) + " 个表格含左右边线或竖线（非标准三线表特征，表 " + listed +
                     more + "）；三线表应仅含顶线/底线/栏目线三条横线，无左右边线、无竖线。"}};
}

std::vector<check_issue> check_fonts(const Counter& font_c) {
  if (font_c.size() < 3) return {};
  std::string listed;
  bool first = true;
  for (const auto& [font, count] : font_c.most_common(6)) {
    listed += (first ? "" : "、") + font + "(" + n(count) + ")";
    first = false;
  }
  return {{"中", "中文字体疑似随意混用：检测到 " + n(static_cast<long long>(font_c.size())) + " 种（" + listed +
                     "）。中文正文通常应统一（如正文宋体、英文 Times New Roman），标题可用黑体。"}};
}

std::vector<check_issue> check_sizes(const Counter& sz_c) {
  if (sz_c.size() <= 3) return {};
  std::string listed;
  bool first = true;
  for (const auto& [sz, count] : sz_c.most_common(6)) {
    (void)count;
    // A value that is no whole number of half-points (a hand-edited "12pt") is shown as
    // written rather than ending the check run.
    std::optional<long long> half_points = num::parse_int(sz);
    listed += (first ? "" : "、") + (half_points ? n(num::floor_div(*half_points, 2)) + "pt" : sz);
    first = false;
  }
  return {{"低", "字号种类较多（" + n(static_cast<long long>(sz_c.size())) + " 种：" + listed +
                     "），正文与标题应明显分层（如正文小四/12pt、一级标题小二/18pt）。"}};
}

std::vector<check_issue> check_indent(long long body_total, long long body_no_indent) {
  if (body_total >= 5 && body_no_indent == body_total)
    return {{"中", "正文段落（共 " + n(body_total) +
                       " 段）均未设置首行缩进，中文正文通常需首行缩进 2 字符（firstLineChars=200）。"}};
  if (body_total >= 10 && static_cast<double>(body_no_indent) > static_cast<double>(body_total) * 0.9)
    return {{"中", "绝大多数正文段落（" + n(body_no_indent) + "/" + n(body_total) +
                       "）未设置首行缩进，中文正文通常需首行缩进 2 字符。"}};
  return {};
}

// A margin in centimetres, or nothing when the side is missing or not a whole number.
static std::optional<double> margin_cm(const Json& margins, std::string_view side) {
  std::string_view text = docx::prop(margins, side);
  if (text.empty()) return std::nullopt;
  std::optional<long long> twips = num::parse_int(text);
  if (!twips) return std::nullopt;
  return detail::twips_to_cm2(*twips);
}

std::vector<check_issue> check_margins(const Json& margins) {
  std::vector<check_issue> out;
  if (!margins.is_object() || margins.empty()) return out;
  auto top = margin_cm(margins, "top"), bot = margin_cm(margins, "bottom");
  auto left = margin_cm(margins, "left"), right = margin_cm(margins, "right");
  if (top && bot && std::fabs(*top - *bot) >= 0.5)
    out.push_back({"中", "页边距上下不对称（上 " + num::format_float(*top) + "cm / 下 " + num::format_float(*bot) +
                             "cm），多数学校要求上下一致（常见 2.5–3cm）。"});
  if (left && right && std::fabs(*left - *right) >= 0.5)
    out.push_back({"中", "页边距左右不对称（左 " + num::format_float(*left) + "cm / 右 " + num::format_float(*right) +
                             "cm），通常要求左右一致。"});
  return out;
}

}  // namespace format_checker
