// report.cpp: the Markdown check report and its JSON form, built from one diagnosis.
// The counts line and the severity line are read back by the program's command line
// for its metrics, so their wording must not change.
#include "core/format_checker/report.h"

#include <exception>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/format_checker/detail.h"
#include "core/format_profile/format_profile.h"

namespace format_checker {

static std::string itoa(long long n) { return num::format_int(n); }

// Twips are 1/1440 inch, so dividing by 1440 gives inches and 2.54 turns them into centimetres,
// rounded to two places: 1440 becomes 2.54, and 1417 (2.4994…) becomes 2.5.
std::string _cm_text(std::string_view twips) {
  const std::optional<long long> n = num::parse_int(twips);
  if (!n) return std::string(twips);  // shown as the thesis holds it
  const double cm = num::round_to(static_cast<double>(*n) / 1440.0 * 2.54, 2);
  return num::format_float(cm) + "cm";
}

// A first-line indent as the statistics count it (the paragraph's own firstLineChars,
// else its firstLine in twips, "420tw", else "None") in the user's terms: "首行缩进 2 字符",
// "首行缩进 0.74cm".
static std::string first_line_entry(const std::string& k) {
  if (k == "None") return "无首行缩进";
  // A key that ends in "tw" but holds no integer before it falls out of this branch and is handled
  // with the character counts below.
  if (k.ends_with("tw"))
    if (const std::optional<long long> tw = num::parse_int(std::string_view(k).substr(0, k.size() - 2)))
      return *tw == 0 ? std::string("首行缩进 0") : "首行缩进 " + _cm_text(num::format_int(*tw));
  // Without the suffix the number is in hundredths of a character, so "200" reads as 2 characters
  // and "150" as 1.5. A key that is no integer is shown as it stands after the label.
  const std::optional<long long> n = num::parse_int(k);
  if (!n) return "首行缩进 " + k;
  if (*n == 0) return "首行缩进 0";
  return "首行缩进 " + num::format_g(static_cast<double>(*n) / 100.0) + " 字符";
}

// The Chinese name of a page_margins key.
static std::string margin_label(std::string_view key) {
  static const std::pair<std::string_view, std::string_view> LABELS[] = {
      {"top", "上"}, {"bottom", "下"}, {"left", "左"}, {"right", "右"}, {"header", "页眉"}, {"footer", "页脚"}, {"gutter", "装订线"}};
  for (const auto& [k, label] : LABELS)
    if (k == key) return std::string(label);
  // A key that the table lacks is still printed, under its own name, so an unexpected margin is
  // not dropped from the report.
  return std::string(key);
}

static std::string base_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // Without a slash the whole path is the name; "a/b.docx" gives "b.docx".
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A finding's line: its icon and its severity in the user's words ("info" is a 提示).
static std::string finding_line(const check_issue& f) {
  const std::string label = f.severity == "info" ? "提示" : f.severity;
  // The icon is looked up by the raw severity, not by the label, so sev_icon receives "info" and
  // never 提示.
  return "- " + std::string(sev_icon(f.severity)) + " **[" + label + "]** " + f.msg;
}

// The match is exact. A severity other than the one asked for adds nothing, so a finding marked
// "info" is in none of the three figures on the severity line.
static long long count_severity(const std::vector<check_issue>& issues, std::string_view sev) {
  long long n = 0;
  for (const check_issue& f : issues)
    if (f.severity == sev) ++n;
  return n;
}

// Appends one of four banners to `lines`: no profile, requirements typed by hand, a template with
// comments, or a template without them. The cases are tested in that order and each of the first
// three returns, so a hand-typed profile is never described by its comment count.
static void add_banner(std::vector<std::string>& lines, const Json& profile) {
  if (!profile_present(profile)) {
    lines.push_back("> ⚠️ 本报告为【通用规范体检】——未提供学校/单位格式模板，仅按学术通用红线检查。");
    lines.push_back("> 学校特有的**精确数值**（如上边距必须 2.5cm、正文必须宋体小四、行距固定 20 磅、指定标题字号）");
    lines.push_back("> 需【上传模板】做\"模板驱动诊断\"才能逐项核对，否则可能漏报。建议补传模板复检。");
    return;
  }
  // The summary block is a courtesy: a profile it cannot describe still gets its report.
  try {
    // The block is complete before anything is appended, so a throw while it is being built leaves
    // `lines` as it was and the banner follows directly. It goes in as one entry even where it
    // spans several lines; the blank entry after it keeps it apart from the quoted banner.
    std::string block = uni::rstrip(format_profile::profile_summary_block(profile));
    lines.push_back(std::move(block));
    lines.push_back("");
  } catch (...) {
  }
  // The banner names where the requirements came from: the template's comments where it
  // holds any, the values typed by hand, or the template's own styles, page setup and text.
  if (profile.value("manual", Json(false)) == Json(true)) {
    lines.push_back("> ✅ 本报告为【模板驱动诊断】——依据您手动填写的格式要求逐项核对。");
    lines.push_back("> 以下\"与要求不符\"项即为需整改点；未列出的维度表示已符合要求。");
    return;
  }
  // The count is kept and compared as text, since it is only printed. An empty one becomes "0" and
  // so selects the banner for a template without comments.
  std::string count = js::text_of(profile, "comment_count");
  if (count.empty()) count = "0";
  const std::string source = js::text_of(profile, "source");
  if (count != "0") {
    lines.push_back("> ✅ 本报告为【模板驱动诊断】——依据您上传的学校模板**批注**中的权威规范逐项核对");
    lines.push_back("> （模板 `" + source + "` 共提取批注 " + count + " 条；用户要求以批注写明为准，批注未写明的取自模板的文字说明、样例段落与样式）。");
    lines.push_back("> 以下\"与模板不符\"项即为需整改点；未列出的维度表示已符合模板要求。");
    return;
  }
  lines.push_back("> ✅ 本报告为【模板驱动诊断】——依据您上传的学校模板逐项核对");
  lines.push_back("> （模板 `" + source + "` 未含批注：要求取自模板的文字说明、样例段落、样式与页面设置）。");
  lines.push_back("> 以下\"与模板不符\"项即为需整改点；未列出的维度表示已符合模板要求。");
}

// Joins up to `n` of the counter's most common entries as "name×count", with `entry` turning each
// key into its display text: two fonts counted 12 and 3 times read "`宋体`×12、`黑体`×3". It is a
// template so that lambdas and plain functions can both be passed.
template <typename Entry>
static std::string joined_top(const Counter& c, std::size_t n, std::string_view sep, Entry entry) {
  std::string out;
  for (const auto& [key, count] : c.most_common(n)) {
    if (!out.empty()) out += sep;
    out += entry(key) + "×" + itoa(count);
  }
  return out;
}

// Missing data is treated in two ways: fonts and margins get a line saying that nothing was
// extracted, while the size and indent lines are simply left out.
static void add_statistics(std::vector<std::string>& lines, const stats& st) {
  if (!st.font_c.empty())
    lines.push_back("- 中文字体分布：" + joined_top(st.font_c, 8, "、", [](const std::string& k) { return "`" + k + "`"; }));
  else
    lines.push_back("- 中文字体：未提取到显式设置（可能继承自样式默认值）。");
  if (!st.sz_c.empty()) lines.push_back("- 字号分布：" + joined_top(st.sz_c, 8, "、", detail::size_entry));
  if (!st.firstline_c.empty())
    lines.push_back("- 首行缩进：" + joined_top(st.firstline_c, 6, "、", first_line_entry));
  if (st.margins.is_object() && !st.margins.empty()) {
    std::string entries;
    for (auto it = st.margins.begin(); it != st.margins.end(); ++it) {
      if (!entries.empty()) entries += " ｜ ";
      // A margin may be stored as a string or as another JSON value; both become text and are read
      // as twips. The temporary string lives until this statement ends, which is long enough for
      // the view _cm_text takes.
      entries += margin_label(it.key()) + " " + _cm_text(it->is_string() ? it->get<std::string>() : detail::json_text(*it));
    }
    lines.push_back("- 页边距：" + entries);
  } else {
    lines.push_back("- 页边距：未提取到。");
  }
  lines.push_back("- 标题样式：Word 内置标题样式 **" + itoa(st.heading_builtin) + "** 处 / 自定义样式 **" +
                  itoa(st.heading_custom) + "** 处（影响一键出目录）");
}

// Reads back the figures check_report wrote. The two lines are searched for separately, because a
// report without findings has no severity line; a group of fields whose line is not found keeps
// its initial values.
report_counts read_report_counts(std::string_view markdown) {
  // The groups follow the order in which check_report prints the figures, so moving a figure there
  // breaks this pattern. The lazy gaps skip what stands between them, such as the 可选 before 表格 and
  // the whole image count.
  static const rx::Regex COUNTS(R"(正文段落：\*\*(\d+)\*\*.*?表格：\*\*(\d+)\*\*.*?检出问题：\*\*(\d+)\*\*)", rx::DOTALL);
  static const rx::Regex SEVERITY(R"(高危\s*\*\*(\d+)\*\*.*?中危\s*\*\*(\d+)\*\*.*?低危\s*\*\*(\d+)\*\*)", rx::DOTALL);
  report_counts c;
  const std::string text(markdown);
  if (auto m = COUNTS.search(text)) {
    c.paragraphs = num::digits_value(m->group(1));
    c.tables = num::digits_value(m->group(2));
    c.issues = num::digits_value(m->group(3));
  }
  if (auto m = SEVERITY.search(text)) {
    c.high = num::digits_value(m->group(1));
    c.mid = num::digits_value(m->group(2));
    c.low = num::digits_value(m->group(3));
  }
  return c;
}

// Collects the report as a list of lines and joins them at the end. Section one shows
// `all_issues`, split by _split_issues into what the fix handles and what is left to the user;
// section three shows `struct_issues`, and the total counts `all_issues` alone.
std::string check_report(const std::string& path, const Json& profile, const diagnosis& d) {
  const std::vector<check_issue>& all = d.all_issues;
  const auto [auto_items, manual_items] = _split_issues(all);
  std::vector<std::string> lines;

  lines.push_back("# 论文格式校验报告：" + base_name(path));
  lines.push_back("");
  add_banner(lines, profile);
  lines.push_back("");
  lines.push_back("- 正文段落：**" + itoa(d.st.para_count) + "** ｜ 可选表格：**" +
                  itoa(static_cast<long long>(d.st.tables.size())) + "** ｜ 图片：**" + itoa(d.st.media) +
                  "** ｜ 检出问题：**" + itoa(static_cast<long long>(all.size())) + "**");
  // The three figures can add up to less than the total above, since that counts findings of other
  // severities too.
  if (!all.empty())
    lines.push_back("- 严重程度分布：🔴高危 **" + itoa(count_severity(all, "高")) + "** · 🟡中危 **" +
                    itoa(count_severity(all, "中")) + "** · 🟢低危 **" + itoa(count_severity(all, "低")) + "**");
  lines.push_back("");
  lines.push_back("## 一、问题清单（按严重度）");
  lines.push_back("");
  lines.push_back(
      "> 本工具自动处理：标题样式、正文格式、题注、半角标点、页边距、参考文献重排（GB/T "
      "7714）、表格三线化（一键修正会把含框线/竖线的表格转为学术三线表）；暂不自动处理：结构页（封面/声明/目录/附录），"
      "需对照模板手动调整。");
  lines.push_back("");
  lines.push_back("### （一）本工具可自动修正（一键修正会处理；仅做检查时尚未改动，请先执行一键修正）");
  lines.push_back("");
  for (const check_issue& f : auto_items) lines.push_back(finding_line(f));
  if (auto_items.empty()) lines.push_back("✅ 无（相关维度已符合模板要求）。");
  lines.push_back("");
  lines.push_back("### （二）需手动处理（本工具暂不自动修正，建议对照模板）");
  lines.push_back("");
  for (const check_issue& f : manual_items) lines.push_back(finding_line(f));
  if (manual_items.empty()) lines.push_back("✅ 无。");
  lines.push_back("");
  lines.push_back("## 二、当前格式画像（统计，供参考/复检）");
  lines.push_back("");
  add_statistics(lines, d.st);
  lines.push_back("");
  lines.push_back("## 三、结构页检查（只读诊断，不自动修改）");
  lines.push_back("");
  // An empty list prints no "✅ 无" line here, unlike the two lists above; the note below then
  // stands alone.
  for (const check_issue& f : d.struct_issues) lines.push_back(finding_line(f));
  lines.push_back("");
  // With the school's records for the abstracts' and the acknowledgements' titles and
  // text, the fix brings those to them: what they fail stands under （一）.
  if (states_page_formats(profile))
    lines.push_back("> 📌 结构页（封面/声明/目录）各校差异大，建议对照学校模板手动确认，技能暂不自动修正；摘要、致谢的标题与正文"
                    "及附录标题已按学校模板核对，不符之处列在（一），由一键修正处理。");
  else
    lines.push_back("> 📌 结构页（封面/摘要/声明/目录）各校差异大，建议对照学校模板手动确认，技能暂不自动修正。");
  lines.push_back("");
  lines.push_back("---");
  lines.push_back("> 报告由 Quillon · 格式校验脚本生成（仅诊断不修改文档）。");
  if (all.empty()) {
    lines.push_back("> ✨ 格式已达标，无需修正。");
  } else {
    // The two closing notes are independent: each appears only if its own list has entries, and a
    // report may carry both.
    if (!manual_items.empty())
      lines.push_back(
          "> 💡 （二）\"需手动处理\"项为结构页（封面/声明/目录/附录）等本工具暂不自动修正的类别，可对照学校模板手动调整。");
    if (!auto_items.empty())
      lines.push_back(
          "> ℹ️ （一）\"可自动修正\"项（标题样式、正文格式、题注、半角标点、页边距、参考文献重排）已在一键修正中处理；"
          "若仍列出，说明本次未覆盖，可再次修正或反馈。");
  }

  // Newlines go between entries only, so the returned text does not end with one.
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += '\n';
    text += lines[i];
  }
  return text;
}

static Json issue_list(const std::vector<check_issue>& issues) {
  // Starting from an explicit array makes an empty list come out as [] rather than null.
  Json list = Json::array();
  for (const check_issue& f : issues) list.push_back(Json{{"severity", f.severity}, {"msg", f.msg}});
  return list;
}

static Json counter_map(const Counter& c) {
  // The explicit object gives {} for an empty counter. All entries are kept here, while the
  // Markdown statistics show only the most common.
  Json m = Json::object();
  for (const auto& [key, count] : c.items()) m[key] = count;
  return m;
}

// A member of an object, null when absent (or when the holder is no object).
static Json member_or_null(const Json& obj, const char* key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  // Returns a copy, and null for a missing key. As null is itself accepted as `obj`, lookups can
  // be chained without checks between them.
  return it == obj.end() ? Json() : *it;
}

// Gives the same diagnosis as check_report in machine-readable form. The path is kept whole here,
// and the margins stay in their stored units instead of centimetres.
Json check_json_result(const std::string& path, const Json& profile, const diagnosis& d) {
  const stats& st = d.st;
  Json j = Json::object();
  j["file"] = path;
  j["table_count"] = st.tables.size();
  j["image_count"] = st.media;
  j["para_count"] = st.para_count;
  j["margins"] = st.margins;
  j["heading_builtin"] = st.heading_builtin;
  j["heading_custom"] = st.heading_custom;
  j["font_count"] = counter_map(st.font_c);
  j["sz_count"] = counter_map(st.sz_c);
  j["template_driven"] = !profile.is_null();
  j["issues"] = issue_list(d.all_issues);
  j["issue_count"] = d.all_issues.size();
  Json sev = Json::object();
  // A severity not seen before starts from 0, and one that does not occur gets no key: 中, 中, 低
  // give {"中": 2, "低": 1}.
  for (const check_issue& f : d.all_issues) sev[f.severity] = sev.value(f.severity, 0) + 1;
  j["severity_counts"] = sev;
  j["structural_pages"] = issue_list(d.struct_issues);
  if (profile_present(profile)) {
    j["spec_comment_count"] = member_or_null(profile, "comment_count");
    const Json hs = member_or_null(profile, "headingStyles");
    Json levels = Json::object();
    // All three levels are written whatever the profile holds: if headingStyles or one of its
    // levels is missing, `e` is null and font, size and outline become null too, so a reader can
    // rely on the keys.
    for (const char* k : {"1", "2", "3"}) {
      const Json e = member_or_null(hs, k);
      levels[k] = Json{{"font", member_or_null(e, "font")},
                       {"size", member_or_null(e, "size")},
                       {"outline", member_or_null(e, "outline_level")}};
    }
    j["spec_headings"] = levels;
  }
  return j;
}

}  // namespace format_checker
