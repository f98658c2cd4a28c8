// heading_body_pass.cpp: the central pass. One walk over the paragraphs outside tables:
// contents leftovers are counted and left alone; the headings of the heading zone, as
// the shared zone reading reads them and at its level, take their level's style and
// requirement; body paragraphs of the body zone are brought to the body requirement (a
// heading style on body text is demoted to "Normal" first); list items keep their
// format; short small-type lines beside tables and pictures are only flagged.
#include <algorithm>

#include "core/common/unicode.h"
#include "core/doc/judgement/punct.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/reading/typed_headings.h"
#include "core/doc/records/numbering.h"
#include "core/doc/xml/names.h"
#include "core/format_checker/format_checker.h"
#include "core/headings_fix/detail.h"
#include "core/headings_fix/fix_run.h"

namespace headings_fix::run {

bool style_numbers(const FixRun& r, std::string_view sid) {
  for (const docx::StyleRecord* st : r.styles_map.chain(sid))
    if (st->num_id) return r.defined_num_ids.count(*st->num_id) != 0;
  return false;
}

namespace {

constexpr std::size_t HEADING_EXCERPT = 60;
constexpr std::size_t BODY_EXCERPT = 50;
constexpr double BODY_CONF = 1.0;

/// The requirement of a heading of level `lv` with a school's styles: the profile's
/// record for the level, else what the template's definition of the style states.
std::optional<level_spec> heading_requirement(const FixRun& r, int lv, const std::string& target_raw) {
  level_spec h = r.lvl_spec(std::to_string(lv), "h" + std::to_string(lv));
  if (!h.empty()) return h;
  for (const auto& [sid, xml] : r.need_defs)
    if (sid == target_raw && !xml.empty()) return _style_xml_to_hspec(xml);
  return std::nullopt;
}

/// A school's definition placed under the heading's own style id shows the heading
/// otherwise in the copy where nothing asks it: the face the template's theme gives its
/// Chinese text (a thesis's 黑体 heading 2 turned 等线 Light). Its runs state the look they
/// showed, so that its text changes only where the requirement asks and the record tells;
/// its alignment, spacing and indent are the school's where it states none itself.
void keep_look_over_placed_style(FixRun& r, Element p) {
  const std::optional<std::string> cur(_cur_style_id(p));
  if (!r.styles_after_doc || !cur || cur->empty()) return;
  _set_style_keeping_look(p, *cur, r.styles_map, KeptLook::RunsOnly, &r.styles_shown());
}

/// Confidence of a heading found by Word's numbering or by its style alone (its style or
/// outline level), as that of a heading found by a chapter number in its text.
constexpr double STRUCTURE_LEVEL_CONF = 0.9;

/// The confidence of a heading at the level the zone reading gives it: its typed number's
/// where that number gives the level (a tab between number and title read as a blank),
/// else that of a heading found by its structure.
double heading_confidence(const docx::ParaZone& z, Element p, const std::string& txt) {
  if (!z.text_level || z.text_level != z.heading_level) return STRUCTURE_LEVEL_CONF;
  docx::heading_info h = docx::detect_heading(txt);
  if (!h.level) h = docx::detect_heading_across_tabs(p);
  return h.level ? h.confidence : STRUCTURE_LEVEL_CONF;
}

/// Whether the paragraph's own style already makes it a heading of level `lv`: its
/// chain's outline level (where the paragraph sets none itself) or its heading style
/// name says so. Such a style is the thesis's own heading style of that level.
bool style_gives_level(const FixRun& r, Element p, std::size_t idx, int lv) {
  const docx::ParaZone& z = r.zones.shared[idx];
  if (z.style_level == lv) return true;
  return !p.child(docx::W_PPR).child(docx::W_OUTLINELVL) && z.outline_level == lv;
}

/// The numbering a paragraph's style gives it (the nearest numId of its chain, with that
/// style's level); nullopt when the paragraph numbers itself or its style does not.
struct StyleNumbering {
  std::string num_id;
  int ilvl = 0;
  bool operator==(const StyleNumbering&) const = default;
};
std::optional<StyleNumbering> numbering_from_style(const FixRun& r, Element p) {
  if (p.child(docx::W_PPR).child(docx::W_NUMPR)) return std::nullopt;
  const std::optional<std::string_view> sid = _cur_style_id(p);
  for (const docx::StyleRecord* st : r.styles_map.chain(sid ? *sid : r.styles_map.base_paragraph_style()))
    if (st->num_id) return StyleNumbering{*st->num_id, st->num_ilvl.value_or(0)};
  return std::nullopt;
}

/// Whether a heading's requirement asks an indent of its own (a first-line or hanging one,
/// or none).
bool asks_indent(const std::optional<level_spec>& spec) {
  if (!spec || !spec->is_object()) return false;
  for (const char* key : {"indent_type", "indent_chars", "hanging_cm", "hanging_chars"})
    if (spec->contains(key) && !(*spec)[key].is_null()) return true;
  return false;
}

/// The indent a heading states itself (its w:ind, as written), kept across a change of
/// style. A heading Word numbers sets its text and number over its numbering level's
/// indent this way: where it takes another style and the requirement asks no indent of
/// it, the level's indent would show through once its own went with the old style.
class OwnIndent {
 public:
  OwnIndent(Element p, bool keep) {
    if (!keep) return;
    for (const auto& a : p.child(docx::W_PPR).child(docx::W_IND).attrs()) attrs_.emplace_back(a.name, std::string(a.value));
  }
  /// States the kept indent again where the list the paragraph shows (read in `styles`, as
  /// the copy will hold them) lays its level's indent under it; whether it did.
  bool restore_over_list(Element p, const docx::StylesMap& styles) const {
    return !docx::numbering_indent(p, _cur_style_id(p), styles).empty() && restore(p);
  }

 private:
  /// States the kept indent again where the paragraph no longer states one of its own
  /// (the right side the change of style keeps is part of the kept indent); whether it did.
  bool restore(Element p) const {
    if (attrs_.empty()) return false;
    Element ind = p.child(docx::W_PPR).child(docx::W_IND);
    if (ind) {
      for (const auto& a : ind.attrs())
        if (std::find(attrs_.begin(), attrs_.end(), std::pair{std::string(a.name), std::string(a.value)}) == attrs_.end())
          return false;
    } else {
      ind = p.child(docx::W_PPR).ensure(docx::W_IND);
    }
    for (const auto& [name, value] : attrs_) ind.set(name, value);
    return true;
  }

  std::vector<std::pair<std::string, std::string>> attrs_;
};

/// A heading that takes another style keeps the number Word drew for it: where its old
/// style numbered it and the new one numbers it otherwise, the paragraph states its old
/// numbering itself (a section "一、1" would become "节 I01" of another list). It keeps
/// the indent it showed before the list went onto it too (read in `styles`, as the copy
/// will hold them): a list the paragraph names lays its level's indent over the style's,
/// where the style's own indent hid it. A heading that set its own indent over its level
/// (`own`) states that one again over whichever list it shows, once.
void keep_style_number(Element p, const std::optional<StyleNumbering>& was, const std::optional<StyleNumbering>& now,
                       const docx::StylesMap& styles, const OwnIndent* own = nullptr) {
  if (!was || was == now) {
    if (own) own->restore_over_list(p, styles);
    return;
  }
  const ShownIndent indent(p, styles);
  Element numpr = p.child(docx::W_PPR).ensure(docx::W_NUMPR);
  numpr.ensure(docx::W_ILVL).set(docx::W_VAL, std::to_string(was->ilvl));
  numpr.ensure(docx::W_NUMID).set(docx::W_VAL, was->num_id);
  if (own && own->restore_over_list(p, styles)) return;
  indent.restore(p, styles);
}

/// A heading style that Word numbers would put its number in front of a heading found by
/// the number typed in its text ("1. 1 绪论"): such a heading switches the numbering off.
void keep_typed_number_alone(const FixRun& r, Element p, std::size_t idx, const std::string& sid) {
  if (!r.zones.shared[idx].word_numbered && style_numbers(r, sid))
    p.child(docx::W_PPR).ensure(docx::W_NUMPR).ensure(docx::W_NUMID).set(docx::W_VAL, "0");
}

/// The display name of a style: its name in the thesis, else its id.
std::string style_display(const FixRun& r, const std::string& sid) {
  const docx::StyleRecord* st = r.styles_map.find(sid);
  return st && st->name && !st->name->empty() ? *st->name : sid;
}

/// Brings the properties of `spec` that `p` fails to the record, and nothing else.
void write_faulty_part(Element p, const level_spec& spec, const docx::StylesMap& styles) {
  const detail::ParaReading before(p, styles);
  _write_faults(before, docx::format_faults(before, spec), spec);
}

/// A heading of a level the school gives no style of its own, or any heading in generic
/// mode. It must be a heading: in a style that gives it its level, so that Word lists it
/// in the navigation and the contents; one that is not takes the heading style of its
/// level and keeps the look it had, since nothing asks another. Its look meets the level's
/// requirement when the profile states one; the generic rules name no heading's size,
/// alignment or spacing and ask only that it be set apart from the body text (bold, a
/// 黑体-like font or a larger size), else it takes 黑体 for its Chinese text. A heading
/// in its own heading style that meets all this is right as it stands.
void heading_without_school_style(FixRun& r, Element p, std::size_t idx, const std::string& txt, int lv,
                                  double conf, const std::string& target_raw,
                                  const format_checker::FormatTarget& judged) {
  const docx::ParaZone& z = r.zones.shared[idx];
  const std::optional<std::string> cur(_cur_style_id(p));
  // Without a profile, a heading in a style the thesis's own contents field lists is in
  // the contents as it stands, as the check reads it: it keeps its style.
  const bool in_contents = !r.has_profile() && cur && r.contents_styles.contains(*cur);
  const bool listed = z.style_level || z.outline_level || in_contents;
  // The generic rules ask a heading that does not look like one for the generic look, and
  // every heading for its position (centred on its line, or at the margin).
  const bool looks = r.template_exact || detail::looks_like_heading(detail::ParaReading(p, r.styles_map));
  const level_spec record = r.has_profile() ? r.lvl_spec(std::to_string(lv), "h" + std::to_string(lv)) : Json::object();
  const level_spec req =
      judged.heading_requirement(!record.empty() ? record : looks ? Json::object() : docx::generic_heading_look());
  const bool look_ok = !record.empty() ? !_para_needs_fix(p, req, r.styles_map)
                                       : looks && (req.empty() || !_para_needs_fix(p, req, r.styles_map));
  if (listed && look_ok) {
    ++r.already_ok;
    return;
  }
  const level_spec& look = !req.empty() ? req : docx::generic_heading_look();
  change_record c;
  c.kind = "heading";
  c.text = uni::left(txt, HEADING_EXCERPT);
  c.level = lv;
  c.conf = conf;
  // Already a heading in its own style: only what its look fails is brought to the rule.
  if (listed) {
    rewrite_to(r, detail::ParaReading(p, r.styles_map), look, std::move(c));
    return;
  }
  const std::string target = _resolve_heading_style(target_raw, r.styles_map, lv).value_or(target_raw);
  c.old = cur && !cur->empty() ? style_display(r, *cur) : "（无/自定义样式）";
  c._para = p;
  const std::optional<StyleNumbering> numbered = numbering_from_style(r, p);
  _set_style_keeping_look(p, target, r.styles_map, KeptLook::All, &r.styles_shown());
  keep_style_number(p, numbered, numbering_from_style(r, p), r.styles_shown());
  keep_typed_number_alone(r, p, idx, target);
  if (!look_ok) write_faulty_part(p, look, r.styles_map);
  if (!r.styles_map.find(target)) r.undefined_heading_styles.emplace(target, lv);
  c.new_ = target;
  auto d = r.disp.find(lv);
  c.new_name = d != r.disp.end() && !d->second.second.empty() ? d->second.second : target;
  r.changes.push_back(std::move(c));
}

void heading_branch(FixRun& r, Element p, std::size_t idx, const std::string& txt,
                    const format_checker::FormatTarget& judged, double conf) {
  const int lv = judged.level;
  // A level the requirements give no style (a fourth level where the school names three)
  // keeps the style and look it has: a deeper level's style would move the heading up a
  // level in the outline and the contents.
  auto raw = r.style_for.find(lv);
  const std::string target_raw = raw != r.style_for.end() ? raw->second : "";
  if (target_raw.empty()) return;
  if (!r.template_exact || !r.school_levels.count(lv)) {
    heading_without_school_style(r, p, idx, txt, lv, conf, target_raw, judged);
    return;
  }
  // A copy: the paragraph's style reference may be set below, and the change names it.
  const std::optional<std::string> cur(_cur_style_id(p));
  const bool own_level = cur && !cur->empty() && style_gives_level(r, p, idx, lv);
  const std::string target = _resolve_heading_style(target_raw, r.styles_map, lv).value_or(target_raw);
  std::optional<level_spec> hspec = heading_requirement(r, lv, target_raw);
  if (hspec) hspec = judged.heading_requirement(*hspec);
  // A heading in a style of its own (its level's, or any but the body's) that shows what
  // the school asks is right as it stands: moving it to the school's style id would
  // change nothing the reader sees, and the check reports no style for it. This also
  // keeps a second fix from moving the headings to the definitions the first fix added
  // beside the thesis's own styles.
  const bool own_style = own_level || (cur && !cur->empty() && *cur != r.zones.shared.base_style);
  if (own_style && hspec && !hspec->empty() && !_para_needs_fix(p, *hspec, r.styles_map)) {
    keep_look_over_placed_style(r, p);
    ++r.already_ok;
    return;
  }

  const bool restyled = cur != target;
  const std::optional<StyleNumbering> numbered = numbering_from_style(r, p);
  const OwnIndent own_indent(p, restyled && !asks_indent(hspec));
  if (hspec && !hspec->empty()) {
    if (!_heading_needs_fix(p, *hspec, target, r.styles_map)) {
      keep_look_over_placed_style(r, p);
      ++r.already_ok;
      return;
    }
    if (!restyled) {
      // A heading that keeps its style gets what it fails, and nothing else.
      keep_look_over_placed_style(r, p);
      change_record c;
      c.kind = "heading";
      c.text = uni::left(txt, HEADING_EXCERPT);
      c.level = lv;
      c.conf = conf;
      rewrite_to(r, detail::ParaReading(p, r.styles_map), *hspec, std::move(c));
      return;
    }
    // A heading that takes another style keeps the face, size and colour it showed where
    // the requirement is silent (the thesis's 黑体 style swapped for a school's heading
    // style that names no Chinese font); its alignment, spacing and indent are the new
    // style's where the requirement is silent.
    if (key_set(*hspec, "sz")) _keep_off_char_grid(detail::ParaReading(p, r.styles_map), detail::whole(_num(hspec->at("sz"))));
    _set_style_keeping_look(p, target, r.styles_map, KeptLook::Runs, &r.styles_shown());
    const std::optional<long long> char_twips = docx::char_twips(detail::ParaReading(p, r.styles_map));
    _format_runs(p, *hspec);
    _set_para_format(p, *hspec, std::nullopt, char_twips);
  } else {
    if (cur == target) {
      ++r.already_ok;
      return;
    }
    _set_style(p, target);
    _set_para_format(p, Json::object(), target);
  }
  keep_style_number(p, numbered, numbering_from_style(r, p), r.styles_shown(), &own_indent);
  keep_typed_number_alone(r, p, idx, target);
  // A style the thesis does not define would show the heading as body text: finishing
  // defines it, unless a template definition goes in under that id.
  const bool injected = std::any_of(r.need_defs.begin(), r.need_defs.end(), [&](const auto& d) { return d.first == target; });
  if (!r.styles_map.find(target) && !injected) r.undefined_heading_styles.emplace(target, lv);
  change_record c;
  c.kind = "heading";
  c.text = uni::left(txt, HEADING_EXCERPT);
  c.level = lv;
  c.old = cur && !cur->empty() ? style_display(r, *cur) : "（无/自定义样式）";
  c.new_ = target;
  auto d = r.disp.find(lv);
  c.new_name = d != r.disp.end() && !d->second.second.empty() ? d->second.second : target;
  c.conf = conf;
  c._para = p;
  r.changes.push_back(std::move(c));
}

/// The body requirement in the two forms the body paragraphs take: the same for every
/// paragraph, so worked out once per run.
struct BodySpecs {
  level_spec para;  // r.body_spec
  level_spec list;  // docx::without_indent(r.body_spec)

  explicit BodySpecs(const level_spec& body) : para(body), list(docx::without_indent(body)) {}
};

/// Body text whose lines wrap round a drawing placed from it keeps its format: only a
/// hint asks its author to set it and look at the picture's place.
void placed_drawing_hint(FixRun& r, Element p, const std::string& txt) {
  push_hint(r, p, "placed_drawing_note", uni::left(txt, BODY_EXCERPT), "原格式保留", "未修改（浮动图片版面待确认）",
            "此段" + std::string(format_checker::PLACED_DRAWING_REASON) +
                "。已保留原格式，请按正文要求手动调整后核对图片与题注的位置。");
}

void body_branch(FixRun& r, BodySpecs& body, Element p, std::size_t idx, const std::string& txt,
                 const format_checker::FormatTarget& judged) {
  // An empty line (a section break's carrier, a spacer) shows no text to format: giving it
  // an indent or a line height would only move the pages, and its comment would tell of
  // a fault the reader cannot see.
  if (txt.empty()) return;
  const docx::ParaZone& zone = r.zones.shared[idx];
  // Body text in a heading style, as the zone reading reads it; a style only the
  // profile names a heading style is read by the text alone.
  const bool misstyled = _is_heading_para(p, r.styles_map, r.heading_sids) &&
                         (zone.heading_level ? zone.reads_as_body : docx::_looks_like_body_despite_heading_style(txt));
  // The thesis's own default paragraph style: WPS numbers it "1", Chinese Word "a", and
  // a style id the thesis does not define would show as no style at all.
  if (misstyled) _set_style(p, r.styles_map.base_paragraph_style());
  // A caption found by its place beside a table or picture takes the caption's
  // requirement, not the body's.
  if (r.body_spec.empty() || r.cap_targets.count(p)) return;

  if (r.suspected_small.count(p)) {
    const long long psz = _para_font_size_half_pt(p).value_or(0);
    const Json* bsz = js::find_member(r.body_spec, "sz");
    const long long body_pt = static_cast<long long>(bsz ? _num(*bsz, 0) : 0) / 2;
    const long long small_pt = psz / 2;
    change_record c;
    c.kind = "suspected_caption";
    c.text = uni::left(txt, BODY_EXCERPT);
    c.old = psz ? "原格式保留（字号" + std::to_string(small_pt) + "pt）" : "原格式保留";
    c.new_ = "未修改（疑似题注/来源说明）";
    c.new_name = "疑似题注/来源说明，已保留原格式";
    c.conf = HINT_CONF;
    c._para = p;
    c.note = "此段字号（" + std::to_string(small_pt) + "pt）小于正文（" + std::to_string(body_pt) +
             "pt），且紧邻表格或图片，可能是题注或数据来源说明。已保留原格式，请确认是否需要按题注/来源说明格式调整。";
    r.changes.push_back(std::move(c));
    return;
  }

  // A line Word numbers keeps the hanging indent its number hangs in: the body's
  // first-line indent would push the number into the text. A line that types its own
  // indent, or goes on after a formula, has the indent its reader sees.
  const level_spec spec = judged.requirement(judged.own_first_line ? body.list : body.para);
  change_record c;
  c.kind = "body";
  c.text = uni::left(txt, BODY_EXCERPT);
  c.conf = BODY_CONF;
  if (misstyled) c.note = "原套标题样式，文本特征为正文，已降级";
  if (judged.wraps_placed_drawing) {
    if (!docx::format_faults(detail::ParaReading(p, r.styles_map), spec).empty()) placed_drawing_hint(r, p, txt);
    if (!misstyled) return;
  } else if (rewrite_to(r, detail::ParaReading(p, r.styles_map), spec, c) || !misstyled) {
    return;
  }
  // Only its heading style was wrong: the demotion is the change.
  c.old = "标题样式";
  c.new_ = r.styles_map.base_paragraph_style();
  c.new_name = c.new_;
  c._para = p;
  r.changes.push_back(std::move(c));
}

/// A heading whose level the thesis leaves unsure keeps its style and look: only a hint
/// asks its author to settle it.
void unsure_level_hint(FixRun& r, Element p, const std::string& txt) {
  push_hint(r, p, "heading_level_note", uni::left(txt, HEADING_EXCERPT), "原样保留", "未修改（标题层级待确认）",
            "标题层级待确认：此标题" + std::string(format_checker::UNSURE_LEVEL_REASON) +
                "，已保留原样，请核对编号后手动设置标题样式。");
}

}  // namespace

void heading_body_pass(FixRun& r) {
  const auto& paras = r.zones.paras_list;
  BodySpecs body(r.body_spec);
  // The paragraphs the check judges as headings and body text, read the same way: the fix
  // changes what the check finds and nothing else.
  const format_checker::FormatScope scope(r.zones.records, r.zones.shared, r.styles_map,
                                          format_checker::text_width_of(docx::body_section(r.root())));
  for (std::size_t idx = 0; idx < paras.size(); ++idx) {
    Element p = paras[idx];
    if (r.zones.passed_over(idx)) continue;
    // Contents lines are never headings nor body text: the shared reading's contents
    // blocks count with the leftovers, styles and fields, and so do the lines of a list
    // of chapters typed as plain paragraphs.
    if (r.zones.contents[idx] || r.zones.shared[idx].chapter_cluster) {
      ++r.skipped_residue;
      continue;
    }
    const format_checker::FormatTarget target = scope.at(idx);
    if (target.kind == format_checker::FormatTarget::Kind::None) continue;
    // A text box anchored in the paragraph (a callout beside a heading) holds paragraphs
    // of its own: its lines are not the paragraph's text.
    const std::string txt = uni::strip(docx::own_text(p));
    if (target.kind == format_checker::FormatTarget::Kind::UnsureHeading)
      unsure_level_hint(r, p, txt);
    else if (target.kind == format_checker::FormatTarget::Kind::Heading)
      heading_branch(r, p, idx, txt, target, heading_confidence(r.zones.shared[idx], p, txt));
    else
      body_branch(r, body, p, idx, txt, target);
  }
}

}  // namespace headings_fix::run
