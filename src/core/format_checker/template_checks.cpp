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

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/judgement/conformance.h"
#include "core/doc/judgement/page_setup.h"
#include "core/doc/judgement/punct.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/reading/typed_headings.h"
#include "core/doc/records/units.h"
#include "core/format_checker/detail.h"
#include "core/format_profile/format_profile.h"

namespace format_checker {

using detail::holds_no_word;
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

// A profile text (style id, name): "" for null or a missing member.
std::string profile_text(const Json& v) { return v.is_null() ? std::string() : json_text(v); }

// The margins the school requires (docx::required_margins), side by side, in the
// sections that hold the chapters: the judgement the fix applies (docx::margin_departs).
void margin_findings(const Json& profile, const stats& st, std::vector<check_issue>& out) {
  std::vector<Json> sections = st.chapter_margins;
  if (sections.empty()) sections.push_back(st.margins);
  for (const docx::RequiredMargin& want : docx::required_margins(profile)) {
    const std::vector<std::string> shown = docx::departing_edges(sections, want);
    if (shown.empty()) continue;
    std::string now;
    for (const std::string& t : shown) now += (now.empty() ? "" : "、") + t;
    const std::string gutter = want.gutter > 0 ? "，含装订线" + docx::margin_cm_text(want.gutter) : std::string();
    out.push_back({"中", std::string("页边距") + want.side->label + "边应为 " + want.shown + "（" + want.authority +
                             gutter + "），当前约 " + now + "，不符。"});
  }
}

// A style as the student finds it in Word's style list (docx::chinese_style_name), in
// backticks where its name is written in Latin letters.
std::string style_shown(const std::string& name) {
  const std::string shown = docx::chinese_style_name(name);
  const bool latin = std::any_of(shown.begin(), shown.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
  return latin ? "`" + shown + "`" : shown;
}

// The name of the style with id `sid`, else the id itself.
std::string style_name(const docx::StylesMap& styles, const std::string& sid) {
  const docx::StyleRecord* st = styles.find(sid);
  return st && st->name && !st->name->empty() ? *st->name : sid;
}

const char* fault_severity(docx::FormatProp prop) {
  return prop == docx::FormatProp::Indent || prop == docx::FormatProp::NoIndent ? "中" : "低";
}

// What a fault's message says of its property: "中文字体应为 宋体（模板），实为 楷体。".
std::string fault_message(const docx::FormatFault& f, const Json& spec, std::string_view source) {
  const std::string asked = docx::asked_text(f.prop, spec);
  const std::string from = "（" + std::string(source) + "）";
  switch (f.prop) {
    case docx::FormatProp::EastAsianFont: return "中文字体应为 " + asked + from + "，实为 " + f.seen + "。";
    case docx::FormatProp::LatinFont: return "西文字体应为 " + asked + from + "，实为 " + f.seen + "。";
    case docx::FormatProp::Size: return "字号应为 " + asked + from + "，实为 " + f.seen + "。";
    case docx::FormatProp::Bold: return "应加粗" + from + "，实为未加粗。";
    case docx::FormatProp::Indent:
    case docx::FormatProp::NoIndent:
    case docx::FormatProp::Hanging: return "缩进应为 " + asked + from + "，实为 " + f.seen + "。";
    case docx::FormatProp::Alignment: return "对齐方式应为 " + asked + from + "，实为 " + f.seen + "。";
    case docx::FormatProp::SpacingBefore:
    case docx::FormatProp::SpacingAfter: return "间距应为 " + asked + from + "，实为 " + f.seen + "。";
    case docx::FormatProp::LineSpacing: return "行距应为 " + asked + from + "，实为 " + f.seen + "。";
  }
  return "";
}

}  // namespace

bool format_findings(const docx::ParagraphRecord& p, const docx::StylesMap& styles, const Json& spec,
                     const std::string& quote, std::string_view source, std::vector<check_issue>& out) {
  return format_findings(p, styles, spec, quote, [&](docx::FormatProp) { return std::string(source); }, out);
}

bool format_findings(const docx::ParagraphRecord& p, const docx::StylesMap& styles, const Json& spec,
                     const std::string& quote, const std::function<std::string(docx::FormatProp)>& source,
                     std::vector<check_issue>& out) {
  if (!spec.is_object() || spec.empty()) return false;
  const std::vector<docx::FormatFault> faults = docx::format_faults(docx::ParaReading(p.el, styles), spec);
  for (const docx::FormatFault& f : faults)
    out.push_back({fault_severity(f.prop), quote + fault_message(f, spec, source(f.prop))});
  return !faults.empty();
}

std::string requirement_authority(const Json& profile, const std::string& level, const Json& spec, docx::FormatProp prop) {
  if (!js::truthy(profile)) return "通用规范";
  if (profile.value("manual", Json(false)) == Json(true)) return "手动填写";
  // The keys of the record that name the property. A centred heading asked to stand
  // without an indent is asked so by its alignment, which comes first.
  const Json part = docx::faulty_part(spec, {docx::FormatFault{prop, ""}});
  std::vector<std::string> keys;
  if (js::truthy(part.value(docx::CENTRED_KEY, Json()))) keys.emplace_back("align");
  for (const auto& kv : part.items()) keys.push_back(kv.key());
  // The profile names the authority of each value as it read it (the comments, the
  // template's text, its samples, its styles), or the user who corrected it on the
  // desktop's confirmation; a corrected key makes the requirement the user's.
  const Json& named = member(member(profile, "authority"), level);
  std::string first_named;
  for (const std::string& k : keys) {
    const Json& by = member(named, k);
    if (!by.is_string() || by.get_ref<const std::string&>().empty()) continue;
    if (by == Json("手动填写")) return "手动填写";
    if (first_named.empty()) first_named = by.get<std::string>();
  }
  if (!first_named.empty()) return first_named;
  // A profile that names no authority (an older one): a comment's category record
  // holding one of the keys gave it. The comments file a heading level under "h1", "h2",
  // …, the body as "body".
  const std::string cat_key = level == "body" ? level : "h" + level;
  const Json& comments = member(member(member(profile, "spec"), "cats"), cat_key);
  if (js::truthy(member(profile, "comment_count")) && comments.is_object())
    for (const auto& kv : part.items())
      if (comments.contains(kv.key())) return "批注";
  return "模板样式";
}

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

namespace {

// How wide the reader sees a character, in hundredths of an em: a Chinese character or
// a full-width form one em, a blank about a quarter; proportional Latin faces draw lower
// case letters less than half an em wide, capitals about two thirds, digits half and
// marks about a third; any other character half.
long long char_width_hundredths(char32_t cp) {
  if (cp >= 0x2E80 || (cp >= 0x1100 && cp <= 0x115F)) return 100;
  if (uni::is_space(cp)) return 30;
  if (cp >= 'a' && cp <= 'z') return 45;
  if (cp >= 'A' && cp <= 'Z') return 65;
  if (cp < 0x80 && !(cp >= '0' && cp <= '9')) return 35;
  return 50;
}

// How the paragraph's text measures against its line, as its reader sees it: its text
// (with the number Word shows before it) in ems, and the line less its indents at the
// size of its first text run. nullopt without the line's width or a text run's size.
std::optional<LineFit> line_fit(const docx::ParagraphRecord& p, const docx::ParaZone& zone, const docx::StylesMap& styles,
                                std::optional<long long> text_width) {
  if (!text_width || !p.el) return std::nullopt;
  const docx::ParaReading reading(p.el, styles);
  if (reading.runs().empty()) return std::nullopt;
  const docx::PropDict& ppr = reading.format().ppr();
  const std::optional<long long> half_points = num::parse_int(docx::prop(reading.run_props(0), "sz"));
  if (!half_points || *half_points <= 0) return std::nullopt;
  const long long em_twips = *half_points * 10;
  const auto chars_twips = [&](std::string_view key) { return num::parse_int(docx::prop(ppr, key)).value_or(0) * em_twips / 100; };
  LineFit fit;
  fit.half_points = *half_points;
  fit.room_twips = *text_width;
  fit.room_twips -= docx::prop(ppr, "leftChars").empty() ? num::parse_int(docx::prop(ppr, "left")).value_or(0) : chars_twips("leftChars");
  fit.first_line_twips = docx::prop(ppr, "firstLineChars").empty() ? num::parse_int(docx::prop(ppr, "firstLine")).value_or(0)
                                                                   : chars_twips("firstLineChars");
  long long hundredths = zone.word_label.empty() ? 0 : 100;  // the number's tab or blank
  for (const std::string_view text : {std::string_view(zone.word_label), uni::strip_view(p.text)})
    for (std::size_t i = 0; i < text.size();) hundredths += char_width_hundredths(uni::next_cp(text, i));
  fit.text_hundredths = hundredths;
  return fit;
}

// Whether a stripped line reads as a sentence or part of one: it holds a mark that ends or
// divides a Chinese sentence (。！？；，), or ends as a sentence or a lead-in does. A vector's
// or a formula's half-width commas are no such marks.
bool reads_as_sentence(std::string_view text) {
  static const rx::Regex SENTENCE("[。！？；，]|[.!?;:：]$");
  return SENTENCE.test(text);
}

// Whether a line is set as a title page sets its lines: short, centred, no sentence, and
// all its text at 小二 (18 pt) or larger ("电 子 科 技 大 学" at 22 pt, "实 验 报 告" at
// 26 pt on the cover of the next report bound in). No body prose is set so; whatever the
// line is, the body's format is not the reader's rule for it.
bool set_as_title_line(const docx::ParagraphRecord& p, const docx::StylesMap& styles, std::string_view text) {
  constexpr std::size_t LONGEST_TITLE_CHARS = 20;
  constexpr long long SMALLEST_TITLE_HALF_POINTS = 36;
  static constexpr std::u32string_view SENTENCE_ENDS = U"。！？；.!?;：:，,";
  if (!p.el || uni::length(text) > LONGEST_TITLE_CHARS || SENTENCE_ENDS.find(uni::last_cp(text)) != std::u32string_view::npos)
    return false;
  if (!shows_centred(p.el, styles)) return false;
  const docx::ParaReading reading(p.el, styles);
  if (reading.runs().empty()) return false;
  for (std::size_t i = 0; i < reading.runs().size(); ++i)
    if (num::parse_int(docx::prop(reading.run_props(i), "sz")).value_or(0) < SMALLEST_TITLE_HALF_POINTS) return false;
  return true;
}

}  // namespace

bool FormatTarget::one_line(const Json& spec) const {
  if (!fit) return false;
  // At the size the record asks, where it asks one: the size the paragraph has once right.
  // Justified and left look the same on a line that is not full, so a paragraph that may
  // stay within its line counts as one line; only one that surely fills it is told apart.
  const Json* sz = js::find_member(spec, "sz");
  const std::optional<double> asked = sz ? js::number_value(*sz) : std::nullopt;
  const double half_points = asked && *asked > 0 ? *asked : static_cast<double>(fit->half_points);
  // With the first-line indent the record asks, where it asks one in characters.
  const Json* chars = js::find_member(spec, "indent_chars");
  const std::optional<double> asked_chars = chars ? js::number_value(*chars) : std::nullopt;
  const double first_line = asked_chars ? *asked_chars * half_points * 10 : static_cast<double>(fit->first_line_twips);
  return fit->text_hundredths * half_points * 10 / 100 <= static_cast<double>(fit->room_twips) - first_line;
}

Json FormatTarget::requirement(const Json& spec) const {
  Json out = centred_title_requirement(spec, centred);
  if (!out.is_object() || out.empty() || !one_line(out)) return out;
  // A display line's place is the middle of its line whatever the body's alignment and
  // indent: the reader sees it set apart, not prose out of line.
  if (kind == Kind::Body && display_line)
    for (const char* k : {"align", "indent_type", "indent_chars", "hanging_cm", "hanging_chars", "hanging_tiers",
                          docx::SHOWN_FIRST_LINES_KEY})
      out.erase(k);
  out[docx::ONE_LINE_KEY] = true;
  return out;
}

Json FormatTarget::heading_requirement(const Json& record) const {
  if (kind != Kind::Heading) return Json::object();
  Json out = record.is_object() ? requirement(record) : Json::object();
  const Json* align = js::find_member(out, "align");
  const bool asked_centre = align && js::truthy(*align) ? docx::_align(*align) == "center" : centred;
  if (asked_centre) out[docx::CENTRED_KEY] = true;
  const Json type = out.value("indent_type", Json());
  const Json chars = out.value("indent_chars", Json());
  if (type == "none" || (chars.is_number() && chars.get<double>() == 0.0)) out[docx::HEADING_POSITION_KEY] = true;
  return out;
}

bool shows_centred(docx::Element p, const docx::StylesMap& styles) {
  return docx::prop(docx::EffectiveFormat(p, styles).ppr(), "jc") == "center";
}

Json centred_title_requirement(Json spec, bool shown_centred) {
  if (!spec.is_object()) return spec;
  const Json type = spec.value("indent_type", Json());
  const std::optional<double> chars = docx::read_num(spec.value("indent_chars", Json()));
  if (!chars || *chars <= 0 || type == "none" || type == "hanging") return spec;
  const Json* align = js::find_member(spec, "align");
  const bool centred = align && js::truthy(*align) ? docx::_align(*align) == "center" : shown_centred;
  if (centred) {
    spec.erase("indent_chars");
    spec.erase("indent_type");
  }
  return spec;
}

Json body_requirement(Json record) {
  if (!record.is_object() || record.empty()) return docx::generic_body_requirement();
  record.erase("bold");
  return record;
}

FormatScope::FormatScope(const Paras& paras, const docx::DocZones& zones, const docx::StylesMap& styles,
                         std::optional<long long> text_width)
    : paras_(paras), zones_(zones), styles_(styles), text_width_(text_width) {
  // The body opens where the zones open it: at a numbered chapter, or after the front
  // matter where chapters carry no number.
  first_chap_ = zones.first_chap;
  if (first_chap_) demoted_ = _demoted_chapter_indices(paras, &zones);
}

FormatTarget FormatScope::at(std::size_t idx) const {
  using Kind = FormatTarget::Kind;
  if (!first_chap_ || idx < *first_chap_ || idx >= paras_.size()) return {};
  if (zones_.in_references(idx)) return {};  // the reference list is judged by its own rules
  const docx::ParagraphRecord& p = paras_[idx];
  const docx::ParaZone& zone = zones_[idx];
  if (demoted_.count(idx) || !zone.body_level() || zone.toc_residue) return {};
  const std::string t = uni::strip(p.text);
  if (t.empty()) return {};
  const std::optional<int> lvl = zone.heading_level;
  // Text boxes, code, captions and formulas are neither headings, whatever their style's
  // outline level, nor prose.
  if (zone.set_apart()) return {};
  if (lvl && !zone.reads_as_body) {
    if (*lvl >= 1 && *lvl <= 3 && zone.level_unsure) return {Kind::UnsureHeading, *lvl};
    if (*lvl >= 1 && *lvl <= 3)
      return {Kind::Heading, *lvl, false, line_fit(p, zone, styles_, text_width_), shows_centred(p.el, styles_)};
    return {};  // a deeper heading keeps the look it has
  }
  // Body text is the body's prose: captions, code, formulas (a formula's number line is
  // not aligned as text), list items, a keywords line (its terms, no sentence: "关键词：
  // 论文摘要部分的关键词，……。" defines a field) and the pages after the body are not;
  // nor is a line that holds a picture, whose line height the picture needs, unless the
  // pictures float beside a sentence of the body.
  // A line Word numbers into a list it does not define shows no number, and reads as
  // prose; a list item that shows its number or bullet is the list's.
  const bool stray_number =
      zone.role == docx::Role::ListItem && zone.word_numbered && zone.word_label.empty() && !zone.word_bullet;
  const bool prose = zone.body_prose() || (stray_number && zone.matter == docx::Matter::Body && zone.body_level());
  // A line that types its own indent, or goes on after a formula, has the indent its
  // reader sees.
  const bool picture_line = docx::has_picture(p.el) && !(docx::pictures_float_beside_text(p.el) &&
                                                         docx::_looks_like_body_despite_heading_style(t));
  // A note to the student the template left in the text ("（正文内容：小四号宋体，行距1.25倍）",
  // a placeholder "[此处键入正文]", a boxed or coloured hint) is none of the prose, as it is
  // no sample of the template's.
  const bool keywords_line = docx::is_keywords_line(t) && !uni::contains(t, "。");
  if (idx > *first_chap_ && prose && !docx::is_structural_title(t) && !keywords_line && !_is_caption_para(t) &&
      !picture_line && !set_as_title_line(p, styles_, t) && !holds_no_word(t) &&
      !format_profile::_is_instruction_note(p.el, t)) {
    const bool centred = shows_centred(p.el, styles_);
    return {Kind::Body, 0, zone.keeps_own_first_line(), line_fit(p, zone, styles_, text_width_),
            centred, centred && !reads_as_sentence(t), docx::text_wraps_round_drawing_placed_from_it(p.el)};
  }
  return {};
}

namespace {

// The format of the headings and body paragraphs, with a profile (`profile` non-empty) or
// by the generic rules: each paragraph the check judges, against the requirement of its
// kind, by the judgement the fix repairs (docx::format_faults). The indices of the
// paragraphs with a finding go to `fixable`.
void judge_format(const Paras& paras, const stats& st, const docx::DocZones& zones, const docx::StylesMap& styles,
                  const Json& profile, std::vector<check_issue>& out, std::vector<std::size_t>* fixable) {
  const bool with_profile = js::truthy(profile);
  const FormatScope scope(paras, zones, styles, st.text_width_twips);
  if (!scope.first_chapter()) return;
  const Json& heading_styles = member(profile, "headingStyles");
  // With the school's heading styles a heading's look is the school's; without them the
  // generic rules ask for a heading's look (as the fix applies them).
  const bool school_styles = heading_styles.is_object() && !heading_styles.empty();
  // A profile that states no body requirement leaves the body to the generic rules.
  const Json school_body = with_profile ? _eff_level_spec(profile, "body", "body") : Json::object();
  const Json body_spec = body_requirement(school_body);
  const bool generic_body = school_body.empty();
  const Json body_without_indent = docx::without_indent(body_spec);
  static const char* const LEVEL_LABELS[] = {"一级标题", "二级标题", "三级标题"};
  static constexpr std::string_view GENERIC = "通用规范";

  for (std::size_t idx = *scope.first_chapter(); idx < paras.size(); ++idx) {
    const FormatTarget target = scope.at(idx);
    if (target.kind == FormatTarget::Kind::None) continue;
    const docx::ParagraphRecord& p = paras[idx];
    const docx::ParaZone& zone = zones[idx];
    const std::string excerpt = uni::left(uni::strip(docx::line_text(p)), 24);
    const std::size_t before = out.size();
    bool counted = false;  // by a finding that counts such paragraphs together
    // A heading whose level the thesis leaves unsure is the author's to settle: the fix
    // leaves it as it is.
    if (target.kind == FormatTarget::Kind::UnsureHeading) {
      out.push_back({"中",
                     "标题「" + excerpt + "」" + std::string(UNSURE_LEVEL_REASON) +
                         "，需手动核对编号后设置标题样式（一键修正不改动此处）。",
                     true});
      continue;
    }

    if (target.kind == FormatTarget::Kind::Heading) {
      const int lvl = target.level;
      const std::string key = num::format_int(lvl);
      const Json& hs = member(heading_styles, key);
      const std::string exp_sid = profile_text(member(hs, "styleId"));
      std::string exp_name = profile_text(member(hs, "name"));
      if (exp_name.empty()) exp_name = exp_sid;
      // A heading without a style reference has the default paragraph style: it too
      // lacks the school's heading style.
      const std::string cur = p.style && !p.style->empty() ? *p.style : zones.base_style;
      // A built-in heading style of the same level is the school's heading style under
      // another id (WPS numbers its ids); its formatting is judged below like any other.
      const bool builtin_of_level = zone.style_level == lvl || (zone.style_level == std::nullopt && zone.outline_level == lvl);
      // A heading Word lists in its navigation and contents: a style or an outline level
      // makes it one. Without a profile, a style the thesis's own contents field lists
      // puts it in the contents as well, as the statistics count it.
      const bool listed = zone.style_level || zone.outline_level ||
                          (!with_profile && p.style && st.contents_styles.contains(*p.style));
      const std::string quote = LEVEL_LABELS[lvl - 1] + std::string("「") + excerpt + "」";
      const Json cs = with_profile ? _eff_level_spec(profile, key, "h" + key) : Json::object();
      std::vector<check_issue> format;
      if (!cs.empty()) {
        const Json asked = target.heading_requirement(cs);
        format_findings(p, styles, asked, quote,
                        [&](docx::FormatProp prop) { return requirement_authority(profile, key, asked, prop); }, format);
      } else if (!school_styles) {
        // The generic rules ask a heading only to stand apart from the body text.
        const docx::ParaReading reading(p.el, styles);
        const Json look = docx::looks_like_heading(reading) ? Json::object() : docx::generic_heading_look();
        format_findings(p, styles, target.heading_requirement(look), quote, GENERIC, format);
      }
      // The style is the school's means to its headings' format: a heading in a style of
      // its own that shows the format its level requires is right, as the profile records
      // no comment that names the style itself. A heading dressed by hand in the body's
      // style is no heading to Word's contents, and where the level states no format the
      // style is all the school asks.
      const bool format_met = format.empty() && !cs.empty() && cur != zones.base_style;
      if (!exp_sid.empty() && exp_sid != cur && !builtin_of_level && !format_met)
        out.push_back({"中", "标题「" + excerpt + "」未使用学校指定样式（应为 " + style_shown(exp_name) + "），当前样式 " +
                                 style_shown(style_name(styles, cur)) + "。"});
      if (exp_sid.empty() && !listed) {
        // Without a school's style for its level the heading takes the heading style of
        // its level; the generic check counts such headings in one finding.
        if (with_profile)
          out.push_back({"中", "标题「" + excerpt + "」未使用标题样式（应为 标题 " + key + "），无法列入导航与目录。"});
        else
          counted = true;
      }
      for (check_issue& f : format) out.push_back(std::move(f));
    } else {
      const Json asked = target.requirement(target.own_first_line ? body_without_indent : body_spec);
      std::vector<check_issue> format;
      format_findings(p, styles, asked, "正文「" + excerpt + "…」",
                      [&](docx::FormatProp prop) {
                        return generic_body ? std::string(GENERIC) : requirement_authority(profile, "body", asked, prop);
                      },
                      format);
      // Its layout is the author's to redo: one finding for the paragraph, which the fix
      // leaves as it is.
      if (target.wraps_placed_drawing && !format.empty()) {
        out.push_back({"低",
                       "正文「" + excerpt + "…」" + std::string(PLACED_DRAWING_REASON) +
                           "，其格式与正文要求不符，需手动调整后核对图片位置（一键修正不改动此处）。",
                       true});
        continue;
      }
      for (check_issue& f : format) out.push_back(std::move(f));
    }
    if (fixable && (counted || out.size() > before)) fixable->push_back(idx);
  }
}

}  // namespace

std::vector<check_issue> template_driven_checks(const Paras& paras, const stats& st, const Json& profile,
                                                const docx::DocZones& zones) {
  const docx::StylesMap no_styles;
  return template_driven_checks(paras, st, profile, zones, no_styles);
}

std::vector<check_issue> template_driven_checks(const Paras& paras, const stats& st, const Json& profile,
                                                const docx::DocZones& zones, const docx::StylesMap& styles,
                                                std::vector<std::size_t>* fixable) {
  std::vector<check_issue> out;
  margin_findings(profile, st, out);
  judge_format(paras, st, zones, styles, profile, out, fixable);
  for (check_issue& f : structural_format_findings(paras, zones, styles, profile)) out.push_back(std::move(f));
  return out;
}

std::vector<check_issue> generic_format_checks(const Paras& paras, const stats& st, const docx::DocZones& zones,
                                               const docx::StylesMap& styles, std::vector<std::size_t>* fixable) {
  std::vector<check_issue> out;
  judge_format(paras, st, zones, styles, Json(), out, fixable);
  return out;
}

}  // namespace format_checker
