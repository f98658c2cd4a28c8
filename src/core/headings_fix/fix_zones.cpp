// fix_zones.cpp: the fixer's paragraph zones on the shared zone reading. Where the body
// opens is the shared reading's (the first numbered chapter, or in a thesis whose
// chapters carry no number the first heading after the front matter); the reference
// heading is chosen as the shared reading chooses it (pick_reference_heading), among the
// body-level reference headings outside the contents that do not read as body text; when
// the thesis has no heading at all, the first substantial paragraph outside tables that
// is no structural title stands in.
#include "core/headings_fix/fix_zones.h"

#include "core/common/unicode.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/reading/typed_headings.h"
#include "core/doc/reading/zones.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/detail.h"

namespace headings_fix {

namespace {

constexpr std::size_t FALLBACK_MIN_CHARS = 20;

}  // namespace

bool is_toc_material(Element p, std::string_view stripped, const docx::StylesMap& styles,
                     const StyleIdSet& heading_sids) {
  // The contents' own line for the reference list would otherwise bound the body before
  // the first chapter and leave the fix nothing to do.
  return docx::is_toc_residue(stripped) || docx::is_reference_toc_line(stripped) ||
         _is_toc_style(_cur_style_id(p), styles, heading_sids) || _para_has_toc_field(p);
}

bool para_zones::in_body(std::size_t i) const { return detail::in_body_zone(i, first_chap, ref_start); }

StyleIdSet school_heading_sids(const Json& profile) {
  StyleIdSet out;
  const Json* hs = js::find_member(profile, "headingStyles");
  if (hs && hs->is_object())
    for (const auto& [key, rec] : hs->items()) {
      const Json* sid = js::find_member(rec, "styleId");
      if (sid && sid->is_string() && !sid->get_ref<const std::string&>().empty()) out.insert(sid->get<std::string>());
    }
  return out;
}

para_zones paragraph_zones(Element root, const docx::StylesMap& styles, const StyleIdSet& heading_sids,
                           Element numbering_root) {
  para_zones z;
  z.records = docx::paragraphs(root);
  z.shared = docx::read_zones(z.records, styles, numbering_root);
  const docx::DocZones& dz = z.shared;
  const std::size_t n = z.records.size();
  z.paras_list.reserve(n);
  z.contents.resize(n);
  z.fallback.resize(n);
  // A record is in a table when a w:tbl holds it, however deep (a text box in a cell).
  for (const docx::ParagraphRecord& rec : z.records)
    if (rec.in_table) z.tbl_ps.insert(rec.el);

  // Each text stripped, as a view into its record: the records stay where they are.
  std::vector<std::string_view> texts(n);
  for (std::size_t i = 0; i < n; ++i) {
    const docx::ParagraphRecord& rec = z.records[i];
    z.paras_list.push_back(rec.el);
    z.fallback[i] = detail::in_fallback(rec.el);
    texts[i] = uni::strip_view(rec.text);
    const bool profile_heading = rec.style && heading_sids.count(*rec.style);
    z.contents[i] = is_toc_material(rec.el, texts[i], styles, heading_sids) || (dz[i].contents && !profile_heading);
  }

  // The body opens where the shared reading opens it, numbered chapters or not.
  z.first_chap = dz.first_chap;
  std::vector<std::size_t> references;  // the body-level paragraphs that may head the references
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view t = texts[i];
    if (t.empty() || z.contents[i] || !dz[i].body_level()) continue;
    // Whether the text reads as body text is asked only of a paragraph that may head the
    // references: the question reads the whole text.
    if (docx::is_reference_heading(t) && !docx::_looks_like_body_despite_heading_style(t)) references.push_back(i);
  }
  z.ref_start = docx::pick_reference_heading(references, texts, dz);
  // A list the shared reading saw by its entries, under a title no keyword names.
  if (!z.ref_start && dz.ref_start && !docx::is_reference_heading(texts[*dz.ref_start]) && !z.contents[*dz.ref_start])
    z.ref_start = dz.ref_start;
  if (!z.first_chap) {
    for (std::size_t j = 0; j < n; ++j) {
      const std::string_view t = texts[j];
      // Table cells and text boxes never stand in for a chapter heading.
      if (dz[j].place != docx::Place::Body || t.empty() || z.contents[j] || docx::is_structural_title(t)) continue;
      if (docx::detect_heading(t).level || uni::length(t) >= FALLBACK_MIN_CHARS) {
        z.first_chap = j;
        break;
      }
    }
  }
  return z;
}

}  // namespace headings_fix
