// fix_prepare.cpp: what the run prepares before the heading and body pass: the body
// requirement, the caption targets, the picture pass (which leaves the front matter and
// equations alone) and the small text beside tables and pictures.
#include "core/common/numbers.h"
#include "core/doc/reading/keywords.h"
#include "core/format_checker/format_checker.h"
#include "core/headings_fix/detail.h"
#include "core/headings_fix/fix_run.h"

namespace headings_fix::run {

void prepare(FixRun& r) {
  r.body_spec = format_checker::body_requirement(r.lvl_spec("body", "body"));

  r.cap_targets = _caption_targets(r.root());

  // The picture pass leaves the front matter alone, and every line the reading takes for
  // an equation: an equation set as an object (MathType, Word's Equation Editor) is laid
  // out by its line's tab stops, and is no picture.
  ParaSet kept;
  for (std::size_t i = 0; i < r.zones.paras_list.size(); ++i)
    if ((r.zones.first_chap && i <= *r.zones.first_chap) || r.zones.shared[i].role == docx::Role::Formula)
      kept.insert(r.zones.paras_list[i]);
  guarded(r, "[图片归一化跳过] ", "the picture pass", [&] {
    const ParaSet steady_captions = captions_keeping_indent(r);
    r.add(_normalize_images(r.root(), r.profile, kept, &r.styles_map, &r.zones.paras_list, &steady_captions));
  });

  const Json* sz = js::find_member(r.body_spec, "sz");
  r.suspected_small = _find_small_text_near_objects(r.root(), sz ? *sz : Json(), r.cap_targets, r.zones.first_chap,
                                                    r.zones.ref_start, r.zones.tbl_ps, r.styles_map, r.heading_sids,
                                                    &r.zones.shared, &r.zones.paras_list);
}

}  // namespace headings_fix::run
