// fix_prepare.cpp: what the run prepares before the heading and body pass: the body
// requirement, the caption targets, the picture pass (which leaves the front matter
// alone) and the small text beside tables and pictures.
#include "core/common/numbers.h"
#include "core/docxutils/keywords.h"
#include "core/headings_fix/detail.h"
#include "core/headings_fix/fix_run.h"

namespace headings_fix::run {

namespace {

/// The body requirement of the generic rules: 宋体 with Times New Roman for Latin text,
/// 小四, two characters of first-line indent, 1.5 lines (unless the thesis's body style
/// sets its own line spacing).
level_spec generic_body() {
  return Json{{"zh_font", "宋体"},          {"en_font", docx::DEFAULT_EN_FONT}, {"sz", 24},
              {"size", "小四"},             {"indent_chars", 2},                {"indent_type", "first"},
              {"line_rule", "auto"},        {"line_val", 360}};
}

/// The generic rules set no school's line spacing: where the thesis's own body style
/// sets one, that is the body's line spacing (a thesis set in exact 20 pt is not wrong
/// by the generic rules, and rewriting it to 1.5 lines would move every page).
void take_thesis_line_spacing(level_spec& body, const docx::StylesMap& styles) {
  const docx::PropDict ppr = docx::style_defaults(std::nullopt, styles).ppr;
  const std::string_view line = docx::prop(ppr, "line");
  const std::optional<long long> value = num::parse_int(line);
  if (!value || *value <= 0) return;
  std::string rule(docx::prop(ppr, "lineRule"));
  if (rule.empty()) rule = "auto";
  if (rule == "auto") {
    body["line_rule"] = "auto";
    body["line_val"] = *value;  // 240ths of a line
  } else if ((rule == "exact" || rule == "atLeast") && *value % TWIPS_PER_PT == 0) {
    // A requirement states whole points; a height between them stays with the generic rule.
    body["line_rule"] = rule;
    body["line_val"] = *value / TWIPS_PER_PT;  // points
  }
}

}  // namespace

void prepare(FixRun& r) {
  r.body_spec = r.lvl_spec("body", "body");
  if (r.body_spec.empty()) {
    r.body_spec = generic_body();
    take_thesis_line_spacing(r.body_spec, r.styles_map);
  }

  r.cap_targets = _caption_targets(r.root());

  ParaSet cover;
  if (r.zones.first_chap)
    for (std::size_t i = 0; i <= *r.zones.first_chap && i < r.zones.paras_list.size(); ++i)
      cover.insert(r.zones.paras_list[i]);
  guarded(r, "[图片归一化跳过] ", "the picture pass", [&] {
    r.add(_normalize_images(r.root(), r.profile, cover, &r.styles_map, &r.zones.paras_list));
  });

  const Json* sz = js::find_member(r.body_spec, "sz");
  r.suspected_small = _find_small_text_near_objects(r.root(), sz ? *sz : Json(), r.cap_targets, r.zones.first_chap,
                                                    r.zones.ref_start, r.zones.tbl_ps, r.styles_map, r.heading_sids,
                                                    &r.zones.shared, &r.zones.paras_list);
}

}  // namespace headings_fix::run
