// template_checks.cpp: a thesis measured against a school's format profile: the page
// margins it requires, the heading style of each level, and the font, size, bold (of
// headings), alignment, spacing, line spacing and first-line indent of every heading and
// body paragraph.
//
// Every property is compared as the reader sees it: fonts and sizes through the style
// chain (eff_font, eff_sz), alignment, spacing and indents as the paragraph states them or
// inherits them from its style chain and the document defaults (eff_ppr), since most theses
// take them from the Normal style; spacing in lines holds over the points beside it. A profile value that does not read as a number, and a
// paragraph attribute that does not read as an integer, leave that one comparison out.
#include "core/format_checker/format_checker.h"

#include <cmath>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/docxutils/headings.h"
#include "core/docxutils/keywords.h"
#include "core/docxutils/names.h"
#include "core/docxutils/units.h"
#include "core/format_checker/detail.h"

namespace format_checker {

using detail::json_text;
using detail::member;

namespace {

// The whole part of a number, nullopt when it is not finite or too large to matter.
std::optional<long long> whole_part(std::optional<double> v) {
  if (!v || !std::isfinite(*v) || std::fabs(*v) > 1e15) return std::nullopt;
  return static_cast<long long>(std::trunc(*v));
}

// A requirement number: a JSON number, or a text holding one ("20.5").
std::optional<double> requirement_number(const Json& v) {
  if (v.is_boolean()) return std::nullopt;
  std::optional<double> d = js::number_value(v);
  if (d && !std::isfinite(*d)) return std::nullopt;
  return d;
}

// Whether a paragraph property is stated: present and not null.
bool stated(const docx::PropDict& d, std::string_view key) {
  const std::optional<docx::PropDict::Entry> e = d.find(key);
  return e && e->kind != docx::PropDict::Kind::null_value;
}

// A property read as an integer, of a paragraph or of a JSON object (a page margin);
// nullopt when it is not stated as text or unreadable.
template <class Dict>
std::optional<long long> prop_int(const Dict& d, std::string_view key) {
  return num::parse_int(docx::prop(d, key));
}

// A profile text (style id, name): "" for null or a missing member.
std::string profile_text(const Json& v) { return v.is_null() ? std::string() : json_text(v); }

bool differs_by_more(long long got, double want, double tol) {
  return std::fabs(static_cast<double>(got) - want) > tol;
}

void margin_findings(const Json& profile, const stats& st, std::vector<check_issue>& out) {
  const Json& page = member(member(profile, "spec"), "page");
  if (!page.is_object() || page.empty()) return;
  const double tol = static_cast<double>(docx::_cm_to_twips(Json(0.12)).value_or(68));
  for (const docx::MarginSide& s : docx::MARGIN_SIDES) {
    auto it = page.find(s.cm_key);
    if (it == page.end()) continue;
    std::optional<double> cm = requirement_number(*it);
    std::optional<long long> want = cm ? docx::_cm_to_twips(Json(*cm)) : std::nullopt;
    std::optional<long long> got = prop_int(st.margins, s.side);
    if (!want || !got) continue;
    if (!differs_by_more(*got, static_cast<double>(*want), tol)) continue;
    out.push_back({"中", std::string("页边距") + s.label + "边应为 " + json_text(*it) + "cm（批注要求），当前约 " +
                             num::format_float(detail::twips_to_cm2(*got)) + "cm，不符。"});
  }
}

// The start of a paragraph's messages: "一级标题「excerpt" and "」", or "正文「excerpt" and "…」".
struct Quote {
  std::string head;
  std::string close;
};

// Line spacing: exact, with no tolerance. A paragraph without a line value of its own is
// reported, since it inherits whatever its style gives.
template <class Report>
void line_finding(const Json& cs, const docx::PropDict& ppr, const Report& report) {
  const Json& line_rule = member(cs, "line_rule");
  const Json& line_val = member(cs, "line_val");
  if (!js::truthy(line_rule) || !js::truthy(line_val)) return;
  std::optional<want_line> want = _want_line(cs);
  if (!want) return;
  std::string got_rule(docx::prop(ppr, "lineRule"));
  if (got_rule.empty()) got_rule = "auto";
  if (stated(ppr, "line")) {
    std::optional<long long> got_line = prop_int(ppr, "line");
    if (!got_line) return;
    if (want->line && *got_line == *want->line && want->rule && got_rule == *want->rule) return;
  }
  report("低", "行距应为 " + json_text(line_rule) + " " + json_text(line_val) + "（模板）。");
}

// How wide the reader sees a character, in hundredths of an em: a Chinese character or
// a full-width form one em, a blank about a quarter, any other character half (a Chinese
// font draws Latin letters and digits half an em wide; proportional fonts average about
// that or less).
long long char_width_hundredths(char32_t cp) {
  if (cp >= 0x2E80 || (cp >= 0x1100 && cp <= 0x115F)) return 100;
  if (uni::is_space(cp)) return 30;
  return 50;
}

// Whether the paragraph may stand on one line: its text (with the number Word shows
// before it) at its size is no wider than the line less its indents. Justified and
// left-aligned text look the same on a line that is not full, so only a paragraph that
// surely fills a line tells them apart for the reader.
bool fits_one_line(const docx::ParagraphRecord& p, const docx::ParaZone& zone, const docx::PropDict& ppr,
                   std::optional<long long> text_width) {
  const std::optional<long long> half_points = num::parse_int(p.eff_sz);
  if (!text_width || !half_points || *half_points <= 0) return false;
  const long long em_twips = *half_points * 10;
  const auto chars_twips = [&](std::string_view key) { return num::parse_int(docx::prop(ppr, key)).value_or(0) * em_twips / 100; };
  long long room = *text_width;
  room -= docx::prop(ppr, "leftChars").empty() ? num::parse_int(docx::prop(ppr, "left")).value_or(0) : chars_twips("leftChars");
  room -= docx::prop(ppr, "firstLineChars").empty() ? num::parse_int(docx::prop(ppr, "firstLine")).value_or(0)
                                                    : chars_twips("firstLineChars");
  long long hundredths = zone.word_label.empty() ? 0 : 100;  // the number's tab or blank
  for (const std::string_view text : {std::string_view(zone.word_label), uni::strip_view(p.text)})
    for (std::size_t i = 0; i < text.size();) hundredths += char_width_hundredths(uni::next_cp(text, i));
  return hundredths * em_twips / 100 <= room;
}

// Whether two alignments look alike on the paragraph: the same, or justified and left on
// a line that is not full.
bool same_alignment(std::string_view want, std::string_view got, bool one_line) {
  if (want == got) return true;
  const bool both_left = (want == "both" && got == "left") || (want == "left" && got == "both");
  return both_left && one_line;
}

// Whether a text run of the paragraph shows bold, as its reader sees it (the run's own
// properties over its character style and the paragraph's style chain).
bool shows_bold(const docx::ParagraphRecord& p, const docx::StylesMap& styles) {
  if (!p.el) return docx::prop_bold(p.rpr).value_or(false);
  const docx::PropDict para_rpr = docx::style_defaults(p.style, styles).rpr;
  bool bold = false;
  p.el.walk(docx::W_R, [&](docx::Element r) {
    bool has_text = false;
    for (docx::Element t : r.kids(docx::W_T)) has_text = has_text || !uni::strip_view(t.text()).empty();
    if (bold || !has_text) return;
    const docx::Element rpr = r.child(docx::W_RPR);
    const std::string_view run_style = rpr.child(docx::WR + "rStyle").attr(docx::W_VAL);
    const std::optional<std::string> rs = run_style.empty() ? std::nullopt : std::optional<std::string>(run_style);
    bold = docx::prop_bold(docx::effective_run_rpr(docx::_rpr_to_dict(rpr), rs, para_rpr, styles)).value_or(false);
  });
  return bold;
}

// What a paragraph is judged with besides its requirement: its zone, the width of the
// body's lines and the styles its runs take their bold from.
struct Judged {
  const docx::ParagraphRecord& p;
  const docx::ParaZone& zone;
  std::optional<long long> text_width;
  const docx::StylesMap& styles;
};

void property_findings(const Json& cs, const Judged& j, const Quote& q, bool body, std::vector<check_issue>& out) {
  const docx::ParagraphRecord& p = j.p;
  const auto report = [&](const char* sev, const std::string& rest) { out.push_back({sev, q.head + q.close + rest}); };
  // Records whose effective properties were not filled (the styles could not be read)
  // are judged by what they state themselves.
  const docx::PropDict& ppr = p.eff_ppr.empty() ? p.ppr : p.eff_ppr;

  // The Chinese font shows only on Chinese text: an English heading or paragraph keeps
  // whatever East Asian font it names, as the fix leaves it.
  const Json& zh_font = member(cs, "zh_font");
  const std::string efont = !p.eff_font.empty() ? p.eff_font : std::string(docx::prop(p.rpr, "eastAsia"));
  if (js::truthy(zh_font) && !efont.empty() && uni::has_cjk(p.text) && !docx::same_font(json_text(zh_font), efont))
    report("低", "中文字体应为 " + json_text(zh_font) + "（模板），实为 " + efont + "。");

  // Sizes are compared by value, so a requirement of 24.0 agrees with a paragraph's "24".
  const Json& sz = member(cs, "sz");
  const std::string esize = !p.eff_sz.empty() ? p.eff_sz : std::string(docx::prop(p.rpr, "sz"));
  if (js::truthy(sz) && !esize.empty()) {
    std::optional<double> want = requirement_number(sz);
    std::optional<long long> got = num::parse_int(esize);
    if (want && got && static_cast<double>(*got) != *want)
      report("低", "字号应为 " + _sz_disp(sz) + "（模板），实为 " + _sz_disp(Json(esize)) + "。");
  }

  // Bold where the requirement asks for it, as the fix writes it: a heading none of whose
  // text shows bold.
  if (!body && js::truthy(member(cs, "bold")) && !shows_bold(p, j.styles))
    report("低", "应加粗（模板），实为不加粗。");

  // An indent the paragraph types itself, or a line that goes on after a formula, has the
  // indent its reader sees.
  const bool judge_indent = body && !j.zone.typed_indent && !j.zone.continues_formula;
  const Json& indent_chars = member(cs, "indent_chars");
  if (judge_indent && js::truthy(indent_chars)) {
    if (std::optional<double> chars = requirement_number(indent_chars)) {
      const double want_chars = *chars * 100;
      // Word lays out an indent of zero characters by its twips (firstLine) beside it:
      // WPS writes firstLineChars 0 with the indent it shows in firstLine.
      const bool in_chars = stated(ppr, "firstLineChars") &&
                            !(prop_int(ppr, "firstLineChars") == 0LL && prop_int(ppr, "firstLine").value_or(0) != 0);
      if (!in_chars) {
        // An indent given only in twips (firstLine) is not compared.
        if (docx::prop(ppr, "firstLine").empty())
          report("中", "未设置首行缩进，模板要求首行缩进 " + json_text(indent_chars) + " 字符。");
      } else if (std::optional<long long> got = prop_int(ppr, "firstLineChars")) {
        if (differs_by_more(*got, want_chars, 20))
          report("中", "首行缩进应为 " + json_text(indent_chars) + " 字符，当前约 " +
                           num::format_int(num::floor_div(*got, 100)) + " 字符。");
      }
    }
  }

  const Json& align = member(cs, "align");
  const std::string_view jc = docx::prop(ppr, "jc");
  if (js::truthy(align) && !jc.empty() &&
      !same_alignment(json_text(align), jc, fits_one_line(p, j.zone, ppr, j.text_width)))
    report("低", "对齐方式应为 " + json_text(align) + "（模板），实为 " + std::string(jc) + "。");

  // Spacing as Word lays it out (docx::spacing_of): lines hold over the points beside
  // them. A requirement in lines is compared with a paragraph's lines and one in points
  // with its points; the two units are never compared, since the height of a line
  // depends on the page's grid.
  const auto spacing = [&](bool before, const char* what) {
    const std::optional<docx::ParaSpacing> got = docx::spacing_of(ppr, before);
    if (!got) return;
    const Json& want_lines = member(cs, before ? "before_lines" : "after_lines");
    if (!want_lines.is_null()) {
      std::optional<double> lines = requirement_number(want_lines);
      if (!lines || !got->in_lines || !differs_by_more(got->amount, *lines * 100, 5)) return;
      report("低", std::string(what) + "应为 " + json_text(want_lines) + " 行（模板），实为 " +
                       num::format_g(static_cast<double>(got->amount) / 100.0) + " 行。");
      return;
    }
    const Json& want_pt = member(cs, before ? "before_pt" : "after_pt");
    if (want_pt.is_null() || got->in_lines) return;
    std::optional<double> pt = requirement_number(want_pt);
    if (!pt || !differs_by_more(got->amount, *pt * 20, 20)) return;
    report("低", std::string(what) + "应为 " + json_text(want_pt) + " 磅（模板），实为 " +
                     num::format_int(num::floor_div(got->amount, 20)) + " 磅。");
  };
  spacing(true, "段前");
  spacing(false, "段后");

  line_finding(cs, ppr, report);
}

}  // namespace

Json _eff_level_spec(const Json& profile, std::string_view key, std::string_view cat_key) {
  const Json& lv = member(member(profile, "levels"), key);
  if (lv.is_object() && !lv.empty()) return lv;
  const Json& cat = member(member(member(profile, "spec"), "cats"), cat_key);
  if (cat.is_object() && !cat.empty()) return cat;
  return Json::object();
}

std::optional<want_line> _want_line(const Json& cs) {
  const Json& lr_json = member(cs, "line_rule");
  const std::string lr = lr_json.is_string() ? lr_json.get<std::string>() : std::string();
  const Json& val = member(cs, "line_val");
  const bool has_val = js::truthy(val);
  if ((lr == "exact" || lr == "atLeast" || lr == "auto") && has_val) {
    std::optional<long long> v = whole_part(requirement_number(val));
    if (!v) return std::nullopt;
    if (lr == "auto") return want_line{*v, "auto"};
    return want_line{*v * 20, lr};
  }
  if (lr == "single") return want_line{240, "auto"};
  return want_line{};
}

std::string _sz_disp(const Json& sz) {
  std::optional<long long> half_points;
  if (sz.is_number_integer()) half_points = sz.get<long long>();
  else if (sz.is_number_unsigned()) half_points = whole_part(static_cast<double>(sz.get<unsigned long long>()));
  else if (sz.is_number_float()) half_points = whole_part(sz.get<double>());
  else if (sz.is_string()) half_points = num::parse_int(sz.get_ref<const std::string&>());
  if (half_points) return num::format_g(static_cast<double>(*half_points) / 2.0) + "pt";
  if (sz.is_null() || (sz.is_string() && sz.get_ref<const std::string&>().empty())) return "未设置";
  return json_text(sz);
}

bool _is_caption_para(std::string_view text) {
  static const rx::Regex para_re{_CAPTION_PARA_RE, rx::IGNORECASE};
  static const rx::Regex note_re{_CAPTION_NOTE_RE, rx::IGNORECASE};
  // Prose often opens by naming a table (表1-1 显示了…); real captions rarely exceed 60 characters.
  const std::string t = uni::strip(text);
  if (t.empty() || uni::length(t) > 60) return false;
  return para_re.match(t) || note_re.match(t);
}

std::vector<check_issue> template_driven_checks(const Paras& paras, const stats& st, const Json& profile) {
  return template_driven_checks(paras, st, profile, zones_of(paras));
}

std::vector<check_issue> template_driven_checks(const Paras& paras, const stats& st, const Json& profile,
                                                const docx::DocZones& zones) {
  return template_driven_checks(paras, st, profile, zones, docx::StylesMap{});
}

std::vector<check_issue> template_driven_checks(const Paras& paras, const stats& st, const Json& profile,
                                                const docx::DocZones& zones, const docx::StylesMap& styles) {
  std::vector<check_issue> out;
  margin_findings(profile, st, out);

  // Headings are the zones': body-level paragraphs numbered in their text or by Word, or
  // made headings by their style; the body opens where the zones open it (at a numbered
  // chapter, or after the front matter where chapters carry no number), and the lines of
  // a list of chapters are neither headings nor body text.
  const std::optional<std::size_t> first_chap = zones.first_chap;
  if (!first_chap) return out;
  const Json& heading_styles = member(profile, "headingStyles");
  const Json body_spec = _eff_level_spec(profile, "body", "body");
  static const char* const LEVEL_LABELS[] = {"一级标题", "二级标题", "三级标题"};

  for (std::size_t idx = *first_chap; idx < paras.size(); ++idx) {
    if (zones.in_references(idx)) break;  // the reference list is never judged
    const docx::ParagraphRecord& p = paras[idx];
    const docx::ParaZone& zone = zones[idx];
    if (zone.chapter_cluster || !zone.body_level()) continue;
    const std::string t = uni::strip(p.text);
    if (t.empty() || zone.toc_residue) continue;
    const std::optional<int> lvl = zone.heading_level;
    const bool demoted_to_body = zone.reads_as_body;
    const std::string excerpt = uni::left(t, 24);

    if (lvl && *lvl >= 1 && *lvl <= 3 && !demoted_to_body) {
      const std::string key = num::format_int(*lvl);
      const Json& hs = member(heading_styles, key);
      const std::string exp_sid = profile_text(member(hs, "styleId"));
      std::string exp_name = profile_text(member(hs, "name"));
      if (exp_name.empty()) exp_name = exp_sid;
      // A heading without a style reference has the default paragraph style: it too
      // lacks the school's heading style.
      const std::string cur = p.style && !p.style->empty() ? *p.style : zones.base_style;
      // A built-in heading style of the same level is the school's heading style under
      // another id (WPS numbers its ids); its formatting is judged below like any other.
      const bool builtin_of_level = zone.style_level == *lvl || (zone.style_level == std::nullopt && zone.outline_level == *lvl);
      const Json cs = _eff_level_spec(profile, key, "h" + key);
      std::vector<check_issue> format;
      property_findings(cs, {p, zone, st.text_width_twips, styles},
                        {LEVEL_LABELS[*lvl - 1] + std::string("「") + excerpt, "」"}, false, format);
      // The style is the school's means to its headings' format: a heading in a style of
      // its own that shows the format its level requires is right, as the profile records
      // no comment that names the style itself. A heading dressed by hand in the body's
      // style is no heading to Word's contents, and where the level states no format the
      // style is all the school asks.
      const bool format_met = format.empty() && !cs.empty() && cur != zones.base_style;
      if (!exp_sid.empty() && exp_sid != cur && !builtin_of_level && !format_met)
        out.push_back({"中", "标题「" + excerpt + "」未使用学校指定样式（应为 " + exp_name + " / " + exp_sid +
                                 "），当前样式 " + cur + "。"});
      for (check_issue& f : format) out.push_back(std::move(f));
      continue;
    }
    // Body text is the body's prose: captions, code, formulas (a formula's number line
    // is not aligned as text), list items and the pages after the body are not.
    const bool in_body = idx > *first_chap && zone.body_prose();
    if (in_body && (!lvl || demoted_to_body) && !docx::is_structural_title(t) && !_is_caption_para(t)) {
      property_findings(body_spec, {p, zone, st.text_width_twips, styles}, {"正文「" + excerpt, "…」"}, true, out);
    }
  }
  return out;
}

}  // namespace format_checker
