// caption_pass.cpp: captions and notes of tables and figures take the profile's
// requirement of their category, in the body zone only; footnote paragraphs take the
// "footnote" requirement in their own part, which is replaced only when one changed.
#include <algorithm>

#include "core/common/unicode.h"
#include "core/doc/judgement/conformance.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/fix_run.h"
#include "core/headings_fix/picture_pass.h"

namespace headings_fix::run {

namespace {

constexpr std::size_t CAPTION_EXCERPT = 50;
constexpr double CAPTION_CONF = 0.9;
const std::string FOOTNOTES_PART = "word/footnotes.xml";

}  // namespace

const Json* caption_requirement(const FixRun& r, std::size_t idx) {
  if (!r.has_profile() || r.zones.passed_over(idx)) return nullptr;
  const Element p = r.zones.paras_list[idx];
  auto tgt = r.cap_targets.find(p);
  if (tgt == r.cap_targets.end()) return nullptr;
  const Json* spec = r.requirement(tgt->second.category);
  if (!spec || !r.zones.in_body(idx)) return nullptr;
  return caption_takes_requirement(p, tgt->second) ? spec : nullptr;
}

ParaSet captions_keeping_indent(const FixRun& r) {
  return _steady_figure_captions(r.zones.paras_list, r.cap_targets, r.styles_map,
                                 [&](std::size_t idx, const CapTarget&) { return caption_requirement(r, idx); });
}

void caption_pass(FixRun& r) {
  const auto& paras = r.zones.paras_list;
  for (std::size_t idx = 0; idx < paras.size(); ++idx) {
    const Json* spec = caption_requirement(r, idx);
    if (!spec) continue;
    Element p = paras[idx];
    rewrite_to(r, p, uni::strip(_text_of(p)), *spec, r.cap_targets.at(p).kind.c_str(), CAPTION_EXCERPT, CAPTION_CONF);
  }
}

void footnote_pass(FixRun& r) {
  if (!r.has_profile()) return;
  const Json* spec = r.requirement("footnote");
  if (!spec || !r.doc.pkg.has(FOOTNOTES_PART)) return;
  // Footnotes are a courtesy: whatever goes wrong here leaves the input's part as it was.
  try {
    auto part = docx::read_part(r.doc.pkg, FOOTNOTES_PART);
    if (!part) return;
    int changed = 0;
    for (Element p : part->root().iter(docx::W_P)) {
      const auto sid = _cur_style_id(p);
      if (sid == "FootnoteTextSeparator" || sid == "FootnoteContinuationSeparator") continue;
      if (_para_needs_fix(p, *spec, r.styles_map) && !_has_image(p)) {
        _format_runs(p, *spec);
        _set_para_format(p, *spec);
        ++changed;
      }
    }
    if (changed > 0) r.replacements.put(FOOTNOTES_PART, docx::to_doc_xml(part->root()));
  } catch (const std::exception&) {
  }
}

}  // namespace headings_fix::run
