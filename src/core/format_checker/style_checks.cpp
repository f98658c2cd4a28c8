// style_checks.cpp: the six checks that judge a thesis from its statistics alone: heading
// styles, side and vertical table lines, mixed fonts, mixed sizes, missing first-line
// indents and asymmetric margins.
#include "core/format_checker/format_checker.h"

#include <algorithm>
#include <cmath>

#include "core/common/numbers.h"
#include "core/doc/records/records.h"
#include "core/format_checker/detail.h"

namespace format_checker {

static std::string n(long long v) { return num::format_int(v); }

// The most two opposite margins may differ by before they read as asymmetric, in cm.
static constexpr double MAX_MARGIN_GAP_CM = 1.0;
// Whether `gap` (of two rounded centimetre values) exceeds `limit`; a gap that is the
// limit but for the rounding of doubles does not.
static bool exceeds(double gap, double limit) { return gap > limit + 1e-9; }

std::vector<check_issue> check_heading_styles(const stats& st) {
  const long long tot = st.heading_builtin + st.heading_listed + st.heading_custom;
  if (tot <= 0 || st.heading_custom <= 0) return {};
  // The sentence says what the counts show: a contents made from the heading styles
  // misses the headings in other styles, and is no contents at all when most are.
  if (st.heading_custom * 2 > tot)
    return {{"中", "检测到 " + n(tot) + " 处文本层级标题，其中 " + n(st.heading_custom) + " 处使用「自定义样式」、仅 " +
                       n(st.heading_builtin) +
                       " 处使用 Word 内置标题样式 → 文档大概率无法直接自动生成目录，建议用一键修正套用标题样式。"}};
  std::string examples;
  for (std::size_t i = 0; i < st.heading_custom_examples.size(); ++i)
    examples += (i ? "、" : "") + std::string("「") + st.heading_custom_examples[i] + "」";
  return {{"中", "检测到 " + n(tot) + " 处文本层级标题，其中 " + n(st.heading_custom) +
                     " 处未使用 Word 内置标题样式（" + examples +
                     "），自动生成的目录会漏掉这些标题，建议用一键修正套用标题样式。"}};
}

// What names check_three_line's finding, after its count of tables.
constexpr std::string_view THREE_LINE_MARK = " 个表格含左右边线或竖线（非标准三线表特征，表 ";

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
  return {{"中", "共 " + n(static_cast<long long>(bad.size())) + std::string(THREE_LINE_MARK) + listed + more +
                     "）；三线表应仅含顶线/底线/栏目线三条横线，无左右边线、无竖线。"}};
}

bool is_three_line_finding(const check_issue& f) {
  return f.msg.starts_with("共 ") && f.msg.find(THREE_LINE_MARK) != std::string::npos;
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

std::vector<check_issue> check_sizes(const Counter& sz_c) { return check_sizes(sz_c, 0); }

std::vector<check_issue> check_sizes(const Counter& sz_c, long long heading_layers) {
  // The body's text is one layer and each level of headings another.
  const long long layers = std::max<long long>(3, 1 + heading_layers);
  if (static_cast<long long>(sz_c.size()) <= layers) return {};
  std::string listed;
  bool first = true;
  for (const auto& [sz, count] : sz_c.most_common(6)) {
    (void)count;
    // 五号 (21 half-points) shows as 10.5pt, as Word shows it.
    listed += (first ? "" : "、") + detail::size_entry(sz);
    first = false;
  }
  return {{"低", "字号种类较多（" + n(static_cast<long long>(sz_c.size())) + " 种：" + listed +
                     "），正文与标题应明显分层（如正文小四/12pt、一级标题小二/18pt）。"}};
}

std::vector<check_issue> check_indent(long long body_total, long long body_no_indent) {
  if (body_total >= 5 && body_no_indent == body_total)
    return {{"中", "正文段落（共 " + n(body_total) +
                       " 段）均未设置首行缩进，中文正文通常需首行缩进 2 字符。"}};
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
  // Without the school's template the margins it asks are unknown: a wide gap is a note
  // to compare them with its rule (a school may set 上 4.5 / 下 2.8), never a fault.
  // Schools give the header more room than the footer, or the other way round, by up to
  // a centimetre (上 2.5 / 下 2.0, 上 3.5 / 下 4.0); only a wider gap is asymmetric.
  if (top && bot && exceeds(std::fabs(*top - *bot), MAX_MARGIN_GAP_CM))
    out.push_back({"info", "页边距上下相差较大（上 " + num::format_float(*top) + "cm / 下 " + num::format_float(*bot) +
                               "cm），多数学校上下一致；请对照学校要求确认，学校另有规定的以学校为准。"});
  // Most schools ask for a binding side (the left) wider than the other by up to a
  // centimetre; a gutter is binding room of its own and no asymmetry.
  if (left && right && (*right - *left >= 0.5 || exceeds(*left - *right, MAX_MARGIN_GAP_CM)))
    out.push_back({"info", "页边距左右相差较大（左 " + num::format_float(*left) + "cm / 右 " + num::format_float(*right) +
                               "cm），通常左右一致，或装订侧（左）至多宽 1cm；请对照学校要求确认，学校另有规定的以学校为准。"});
  return out;
}

}  // namespace format_checker
