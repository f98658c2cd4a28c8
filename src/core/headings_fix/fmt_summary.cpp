// fmt_summary.cpp: the short "before" and "after" texts that the change list shows for a
// paragraph whose format the fixer changed: what a record asks and what a paragraph
// shows, and, for a rewrite, each property it failed as it was and as it is now.
#include "core/headings_fix/para_format.h"

#include "core/common/numbers.h"
#include "core/doc/judgement/requirements.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/detail.h"

namespace headings_fix {

using namespace docx;

static std::string join_parts(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& s : parts) {
    if (!out.empty()) out += " / ";
    out += s;
  }
  return out;
}

std::string _fmt_summary(const level_spec& spec) {
  std::vector<std::string> parts;
  if (key_set(spec, "zh_font")) parts.push_back("字体" + js::text_of(spec, "zh_font"));
  // A size name that a correction of `sz` left behind is not the size written.
  if (docx::size_name_outdated(spec)) {
    if (std::optional<double> half_points = js::number_value(spec.at("sz")))
      parts.push_back("字号" + num::format_g(*half_points / 2) + "pt");
  } else if (key_set(spec, "size")) {
    parts.push_back("字号" + js::text_of(spec, "size"));
  }
  if (spec.is_object() && spec.value("indent_type", Json()) == "first") {
    const Json ic = spec.value("indent_chars", Json());
    parts.push_back("首行缩进" + _num_str(ic, "字符"));
  }
  if (spec.is_object() && spec.value("line_rule", Json()) == "exact" && key_set(spec, "line_val"))
    parts.push_back("固定值" + _num_str(spec.at("line_val"), "磅"));
  return parts.empty() ? "（同模板）" : join_parts(parts);
}

std::string _current_fmt(Element p, const docx::StylesMap& styles) {
  return detail::current_fmt(detail::ParaReading(p, styles));
}

std::string detail::current_fmt(const ParaReading& para) {
  // What the reader saw before the change: the effective formatting, so that a body
  // paragraph that its Normal style indents is not described as "无缩进".
  const detail::EffectiveFormat& eff = para.format();
  std::optional<std::string> font;
  std::optional<long long> half_points;
  for (std::size_t i = 0; i < para.runs().size(); ++i) {
    const PropDict& rp = para.run_props(i);
    if (!font && !prop(rp, "eastAsia").empty()) font = std::string(prop(rp, "eastAsia"));
    // A size that is not a whole number of half-points ("10.5") is no size to show; a
    // later run may give one.
    if (!half_points && !prop(rp, "sz").empty()) half_points = num::parse_int(prop(rp, "sz"));
    if (font && half_points) break;
  }
  std::vector<std::string> parts;
  if (font) parts.push_back("字体" + *font);
  if (half_points) parts.push_back("字号" + num::format_g(static_cast<double>(*half_points) / 2) + "pt");
  auto set_nonzero = [&](std::string_view key) {
    const std::string_view v = prop(eff.ppr(), key);
    return !v.empty() && v != "0";
  };
  parts.push_back(set_nonzero("firstLineChars") || set_nonzero("firstLine") ? "有缩进" : "无缩进");
  return join_parts(parts);
}

ChangeTexts _change_texts(const std::vector<docx::FormatFault>& faults, const level_spec& spec) {
  // Each property with its name where the value alone does not say it.
  const auto label = [](docx::FormatProp prop) -> std::string {
    switch (prop) {
      case docx::FormatProp::EastAsianFont: return "中文字体";
      case docx::FormatProp::LatinFont: return "西文字体";
      case docx::FormatProp::Size: return "字号";
      default: return "";
    }
  };
  std::vector<std::string> was, now;
  for (const docx::FormatFault& f : faults) {
    was.push_back(label(f.prop) + f.seen);
    now.push_back(label(f.prop) + docx::asked_text(f.prop, spec));
  }
  return {join_parts(was), join_parts(now)};
}

}  // namespace headings_fix
