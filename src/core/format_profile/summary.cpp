// summary.cpp: the Markdown block that heads every check and fix report and tells the
// user what was taken from the school template. When the profile holds nothing usable,
// or the template had no comments, a warning says so, so that a silent fall-back to the
// generic rules does not mislead. Profiles that the desktop rewrote may carry numbers as
// texts ("24", "20.5"); they are read like numbers.
//
// The block shows what the run applies, since its findings follow below it: a size whose
// `sz` the user corrected shows the corrected size rather than the name it was read with,
// and a margin the run requires (the comment's or the user's, in centimetres) stands over
// the template's own section margin.
#include "format_profile.h"

#include <algorithm>
#include <array>

#include "core/common/numbers.h"
#include "core/doc/judgement/conformance.h"
#include "core/doc/judgement/page_setup.h"
#include "core/doc/judgement/requirements.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/records/units.h"
#include "detail.h"

namespace format_profile {

using detail::member;
using detail::object_member;
using js::truthy;

static const char* const DASH = "—";
static const char* const SEP = " ｜ ";
/// Display sizes above this are half-points (24 -> 12), at most it points.
constexpr double HALF_POINT_THRESHOLD = 20.0;
constexpr double TWIPS_PER_CM = 567.0;

/// A value as plain text: texts as they are, integers without a point, decimals shortest.
static std::string display(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return num::format_int(v.get<long long>());
  if (v.is_number()) return num::format_float(v.get<double>());
  if (v.is_boolean()) return v.get<bool>() ? "是" : "否";
  if (v.is_null()) return "";
  return v.dump();
}

/// A value that reads as a plain decimal number (a number, or a text holding only one).
static std::optional<double> plain_number(const Json& v) {
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return num::parse_float(v.get_ref<const std::string&>());
  return std::nullopt;
}

std::string _pt(const Json& value) {
  auto v = plain_number(value);
  if (!v) return display(value);  // a size name (小四) or a text with a unit (15pt)
  if (*v > HALF_POINT_THRESHOLD) {
    std::string s = num::format_fixed(*v / 2, 1);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  return num::format_g(*v);
}

std::string _cm(const Json& value) {
  if (value.is_null()) return DASH;
  auto v = plain_number(value);
  if (!v) return display(value);
  return num::format_fixed(*v / TWIPS_PER_CM, 2) + "cm";
}

/// The first given value among the members, or null.
static const Json& first_given(std::initializer_list<std::pair<const Json*, const char*>> members) {
  static const Json NONE;
  for (const auto& [obj, key] : members) {
    const Json& v = member(*obj, key);
    if (truthy(v)) return v;
  }
  return NONE;
}

static std::string join(const std::vector<std::string>& parts, const std::string& sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? sep : "") + parts[i];
  return out;
}

static std::string latin_font(const Json& spec) {
  const Json& en = member(spec, "en_font");
  if (truthy(en)) return "英文字体 " + display(en);
  return "英文字体 " + docx::DEFAULT_EN_FONT + "（默认，模板未指定）";
}

/// A levels entry as the run applies it: a size name that a correction of `sz` left
/// behind is passed over, so the size shown is the one applied.
static Json applied_level(const Json& levels, const std::string& key) {
  Json rec = object_member(levels, key);
  if (docx::size_name_outdated(rec)) rec.erase("size");
  return rec;
}

/// The margins line: each side as the run requires it when a requirement reads as a
/// number (that is the margin the check compares and the fix sets), else the template's
/// section margin, which the check and the fix hold the thesis to and the line says so,
/// else, where the template's chapter sections set the side differently (page_section ->
/// sides_differ), a dash and a note that nothing checks it; no line when none of these
/// holds anything.
static std::optional<std::string> margins_line(const Json& profile) {
  const Json& page = object_member(profile, "page");
  const Json& required = object_member(object_member(profile, "spec"), "page");
  const Json& where = object_member(profile, "page_section");
  const Json& sides_differ = member(where, "sides_differ");
  std::vector<std::string> parts, unchecked, differ;
  bool any_required = false;
  for (const docx::MarginSide& s : docx::MARGIN_SIDES) {
    const std::optional<double> cm = js::number_value(member(required, s.cm_key));
    any_required = any_required || cm.has_value();
    if (!cm && !member(page, s.side).is_null()) unchecked.push_back(s.label);
    if (!cm && sides_differ.is_array() &&
        std::find(sides_differ.begin(), sides_differ.end(), Json(s.side)) != sides_differ.end())
      differ.push_back(s.label);
    parts.push_back(std::string(s.label) + " " + (cm ? num::format_fixed(*cm, 2) + "cm" : _cm(member(page, s.side))));
  }
  if (page.empty() && !any_required && differ.empty()) return std::nullopt;
  // A gutter Word adds to the left margin: the left side's text starts after both.
  if (!js::number_value(member(required, "left_cm")) && docx::gutter_twips(page) > 0)
    parts.push_back("装订线 " + _cm(member(page, "gutter")) + "（左边距另加）");
  std::string line = "- 页边距：" + join(parts, SEP);
  // Which of the template's sections its own margins come from, where it has several, and
  // that the check and the fix hold the thesis to them where no comment asks for others.
  std::vector<std::string> notes;
  const std::optional<double> at = js::number_value(member(where, "section"));
  const std::optional<double> count = js::number_value(member(where, "sections"));
  if (!unchecked.empty() && at && count && *count > 1) {
    const Json& holds = member(where, "holds");
    const char* what = holds == "first_chapter" ? "第一章所在节" : holds == "body_text" ? "正文所在节" : "首节";
    notes.push_back("模板第 " + num::format_g(*at) + " 节，共 " + num::format_g(*count) + " 节：" + what);
  }
  if (!unchecked.empty())
    notes.push_back((any_required || !differ.empty() ? join(unchecked, "、") + "边为" : std::string()) +
                    "模板页面设置，模板未以批注另提要求，检查与修正以此为准");
  if (!differ.empty()) notes.push_back(join(differ, "、") + "边模板各章所在节不一，不作检查与修正");
  if (!notes.empty()) line += "（" + join(notes, "；") + "）";
  return line;
}

/// The authority the profile names for a value of a requirement key ("（批注）",
/// "（模板文字）", "（模板样例）", "（模板样式）"), the first of `value_keys` it names; "" where
/// the profile names none (a manual or an older profile).
static std::string authority_note(const Json& profile, const std::string& key,
                                  std::initializer_list<const char*> value_keys) {
  const Json& by = object_member(object_member(profile, "authority"), key);
  for (const char* k : value_keys)
    if (const Json& a = member(by, k); a.is_string() && !a.get_ref<const std::string&>().empty())
      return "（" + a.get<std::string>() + "）";
  return "";
}

/// A headingStyles entry as a record; a bare style id counts as {"styleId": id}.
static Json heading_entry(const Json& hs, const std::string& key) {
  const Json& v = member(hs, key);
  if (v.is_string()) return Json{{"styleId", v}};
  return v.is_object() ? v : Json::object();
}

std::string profile_summary_block(const Json& profile) {
  if (!profile.is_object() || profile.empty())
    return "⚠️ **未使用学校模板画像**：本次按【通用规范】处理。\n"
           "> 如需按学校模板驱动，请在第①步选择学校模板并重新提取。\n";

  const Json& hs = object_member(profile, "headingStyles");
  const Json& levels = object_member(profile, "levels");
  const Json& count = member(profile, "comment_count");
  std::vector<std::string> lines;

  const Json& source = member(profile, "source");
  lines.push_back("### 学校模板画像摘要（来源：`" + (truthy(source) ? display(source) : "（未知）") + "`）");
  lines.push_back("> 批注 " + (count.is_null() ? std::string("0") : display(count)) + " 条 ｜ 标题样式 " +
                  std::to_string(hs.size()) + " 级 ｜ 分级格式要素 " + std::to_string(levels.size()) + " 组");

  static const std::array<std::pair<const char*, const char*>, 3> LEVEL_NAMES = {
      {{"1", "一级标题"}, {"2", "二级标题"}, {"3", "三级标题"}}};
  for (const auto& [key, level_name] : LEVEL_NAMES) {
    const Json h = heading_entry(hs, key);
    const Json ls = applied_level(levels, key);
    std::vector<std::string> parts;
    const Json& sid = member(h, "styleId");
    parts.push_back(truthy(sid) ? "样式 `" + display(sid) + "`" : "样式（未提取）");
    const Json& zh = first_given({{&ls, "zh_font"}, {&ls, "font"}, {&h, "font"}});
    parts.push_back("中文字体 " + (truthy(zh) ? display(zh) + authority_note(profile, key, {"zh_font", "font"}) : DASH));
    parts.push_back(latin_font(ls) + (truthy(member(ls, "en_font")) ? authority_note(profile, key, {"en_font"}) : ""));
    const Json& size = first_given({{&ls, "size"}, {&ls, "sz"}, {&h, "size"}});
    parts.push_back("字号 " + (truthy(size) ? _pt(size) + authority_note(profile, key, {"size", "sz"}) : DASH));
    const Json& align = member(ls, "align");
    // The alignment in the user's terms: "center" is 居中, "both" 两端对齐.
    if (truthy(align))
      parts.push_back("对齐 " + docx::alignment_text(docx::_align(align)) + authority_note(profile, key, {"align"}));
    lines.push_back(std::string("- ") + level_name + "：" + join(parts, SEP));
  }

  const Json b = applied_level(levels, "body");
  {
    // A value the profile leaves unstated shows a dash, and why where the profile says so
    // (the template contradicts its own style).
    const auto unstated = [&](std::initializer_list<const char*> value_keys) {
      return DASH + authority_note(profile, "body", value_keys);
    };
    std::vector<std::string> parts;
    const Json& zh = first_given({{&b, "zh_font"}, {&b, "font"}});
    parts.push_back("中文字体 " + (truthy(zh) ? display(zh) + authority_note(profile, "body", {"zh_font", "font"}) : unstated({"zh_font"})));
    const bool en_unsettled = !truthy(member(b, "en_font")) && !authority_note(profile, "body", {"en_font"}).empty();
    parts.push_back(en_unsettled ? "英文字体 " + unstated({"en_font"})
                                 : latin_font(b) + (truthy(member(b, "en_font")) ? authority_note(profile, "body", {"en_font"}) : ""));
    const Json& size = first_given({{&b, "size"}, {&b, "sz"}});
    parts.push_back("字号 " + (truthy(size) ? _pt(size) + authority_note(profile, "body", {"size", "sz"}) : unstated({"sz"})));
    const Json& indent = first_given({{&b, "indent_chars"}, {&b, "firstLineChars"}});
    parts.push_back("首行缩进 " + (truthy(indent) ? display(indent) + authority_note(profile, "body", {"indent_chars"}) : unstated({"indent_chars"})));
    // The spacing in the user's terms, as the findings name it ("1.5倍行距", "固定值20磅");
    // a value that reads as no spacing, as it stands.
    const Json& line = first_given({{&b, "line_val"}, {&b, "line"}});
    const std::string line_shown = docx::_line(b) ? docx::asked_text(docx::FormatProp::LineSpacing, b) : display(line);
    parts.push_back("行距 " + (truthy(line) ? line_shown + authority_note(profile, "body", {"line_val"}) : unstated({"line_val"})));
    lines.push_back("- 正文：" + join(parts, SEP));
  }

  if (std::optional<std::string> margins = margins_line(profile)) lines.push_back(*margins);

  const Json& refs = member(profile, "refExample");
  const std::size_t ref_count = refs.is_array() ? refs.size() : 0;
  const bool ref_extracted = ref_count > 0 || truthy(member(levels, "reference")) ||
                             truthy(member(member(profile, "spec"), "reference"));
  lines.push_back(std::string("- 参考文献格式：") +
                  (ref_extracted ? "已提取（" + std::to_string(ref_count) + " 条例）" : "未提取"));

  // A count that does not read as a number is left unjudged: no warning on a guess.
  const std::optional<double> n_comments = count.is_null() ? std::optional<double>(0) : js::number_value(count);
  if (hs.empty() && levels.empty()) {
    lines.push_back("");
    lines.push_back("⚠️ **该模板未提取到格式要求**（无标准标题样式，且批注未写明要求）。");
    lines.push_back("> 本次修正/检查将退化为【通用规范】，可能无法满足学校精确要求。");
    lines.push_back("> 建议：① 确认模板是 Word 文档且内含标题样式或批注；② 换用学校官方模板文件重试。");
  } else if (truthy(member(profile, "manual"))) {
    // The user's own values: no template stands behind them to warn about.
    lines.push_back("");
    lines.push_back("ℹ️ 本画像为**手动填写**：以上要素为您自己填写的格式要求，未从学校模板提取。");
  } else if (n_comments && *n_comments == 0) {
    lines.push_back("");
    // Where the profile names each value's authority, the warning says where they came from.
    lines.push_back(object_member(profile, "authority").empty()
                        ? "⚠️ 该模板**未检测到批注**：以下要素来自模板样式定义，可能与学校要求有出入。"
                        : "⚠️ 该模板**未检测到批注**：以上要素来自模板的文字说明、样例段落与样式定义（各项后注明依据），可能与学校要求有出入。");
    lines.push_back("> 学校批注是最权威的格式要求；如学校有含批注的官方模板，请更换后重新提取。");
  }
  return join(lines, "\n") + "\n";
}

}  // namespace format_profile
