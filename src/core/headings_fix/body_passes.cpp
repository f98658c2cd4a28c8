// body_passes.cpp: the two late passes over the body: half-width punctuation in Chinese
// prose becomes full-width, in the paragraphs the shared punctuation rule names (the
// check counts as fixable the marks of those paragraphs), and a paragraph's own automatic
// numbering is removed where it is not a heading. Both leave tables, pictures, contents
// material, structural titles and captions alone; the numbering pass knows a heading by
// its style only. It
// removes only a stray w:numPr, one whose numbering instance the numbering part does not
// define: Word draws no number for it. A list Word numbers keeps its numbers, since the
// reader sees them and they are nowhere in the text.
#include <cassert>

#include "core/common/unicode.h"
#include "core/doc/judgement/punct.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/reading/typed_headings.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/detail.h"
#include "core/headings_fix/passes.h"

namespace headings_fix {

using namespace docx;

// Table-of-contents material: leftover text, a contents field, a contents style, or what
// the zone reading takes for contents (a contents content control, a typed contents list).
static bool is_contents_material(Element p, std::string_view t, const StylesMap& styles_map,
                                 const StyleIdSet& heading_sids, const ParaZone& zone) {
  if (is_toc_residue(t) || _para_has_toc_field(p)) return true;
  return _is_toc_style(_cur_style_id(p), styles_map, heading_sids) || zone.contents;
}

namespace {

struct Candidate {
  std::size_t idx;
  Element p;
  std::string text;  // stripped
};

// Calls fn(idx, p, zones) for every paragraph of the tree in document order, with the
// zone reading of the tree: the caller's, or one read here.
template <class Fn>
void each_zoned_paragraph(Element root, const StylesMap& styles_map, const DocZones* zones,
                          const std::vector<Element>* given, Fn&& fn) {
  std::vector<Element> own_paras;
  const std::vector<Element>& paras = detail::paragraphs_of(root, given, own_paras);
  std::optional<DocZones> own;
  const DocZones& z = detail::zones_of(root, styles_map, zones, own);
  assert(z.size() == paras.size() && "the zone reading follows the paragraphs of this tree");
  for (std::size_t idx = 0; idx < paras.size(); ++idx) fn(idx, paras[idx], z);
}

// The body-zone paragraphs the numbering pass may change, with their index and stripped text:
// a numbering of their own, not in a table, no picture, no fallback copy, no caption, some
// text, neither contents material nor a structural title.
std::vector<Candidate> body_candidates(Element root, ParaIndex first_chap, ParaIndex ref_start, const ParaSet& tbl_ps,
                                       const CapTargets& cap_targets, const StylesMap& styles_map,
                                       const StyleIdSet& heading_sids, const DocZones* zones,
                                       const std::vector<Element>* paras) {
  std::vector<Candidate> out;
  each_zoned_paragraph(root, styles_map, zones, paras, [&](std::size_t idx, Element p, const DocZones& z) {
    // Most paragraphs number nothing themselves: their text is never read.
    if (!p.child(W_PPR).child(W_NUMPR)) return;
    const ParaZone& zone = z[idx];
    if (tbl_ps.count(p) || _has_image(p) || detail::in_fallback(p)) return;
    std::string t = uni::strip(_text_of(p));
    // An empty line shows no number Word could draw for it: nothing to take away, and a
    // comment there would mark a line the reader sees nothing on.
    if (t.empty() || is_contents_material(p, t, styles_map, heading_sids, zone) || is_structural_title(t)) return;
    if (!detail::in_body_zone(idx, first_chap, ref_start) || cap_targets.count(p)) return;
    // A text box's lines, code and captions keep their numbering.
    if (zone.set_apart()) return;
    out.push_back({idx, p, std::move(t)});
  });
  return out;
}

}  // namespace

std::vector<change_record> _punctuation_pass(Element root, const StylesMap& styles_map, const DocZones* zones) {
  std::vector<change_record> changes;
  _punctuation_pass(root, styles_map, zones, changes);
  return changes;
}

void _punctuation_pass(Element root, const StylesMap& styles_map, const DocZones* zones,
                       std::vector<change_record>& changes, const std::vector<Element>* paras) {
  // The paragraphs changed, then their records made in place at the end of `changes`: a
  // record is large, and a list of them that grows one at a time moves every record made
  // so far at each step.
  struct Changed {
    std::size_t idx;
    Element p;
    punct_counts counts;
    std::string excerpt;  // read as the paragraph stands once changed, before any later one is
  };
  std::vector<Changed> changed;
  each_zoned_paragraph(root, styles_map, zones, paras, [&](std::size_t idx, Element p, const DocZones& z) {
    // The check counts as fixable the marks of exactly these paragraphs.
    if (!punct_fix_applies(z, idx, p)) return;
    punct_counts counts = replace_punct_in_paragraph(p);
    if (!counts.empty()) changed.push_back({idx, p, std::move(counts), detail::excerpt(_text_of(p), 40)});
  });
  const std::size_t first = changes.size();
  changes.resize(first + changed.size());
  for (std::size_t i = 0; i < changed.size(); ++i) {
    Changed& c = changed[i];
    change_record& rec = changes[first + i];
    rec.kind = "punctuation";
    rec.text = std::move(c.excerpt);
    rec.old = "半角标点";
    rec.new_ = punct_counts_summary(c.counts);
    rec.new_name = rec.new_;
    rec.conf = 0.9;
    rec.count = punct_total(c.counts);
    rec.counts = std::move(c.counts);
    rec.para_index = static_cast<long long>(c.idx);
    rec._para = c.p;
  }
}

std::vector<change_record> _remove_numbering_pass(Element root, ParaIndex first_chap, ParaIndex ref_start,
                                                  const ParaSet& tbl_ps, const CapTargets& cap_targets,
                                                  const StylesMap& styles_map, const StyleIdSet& heading_sids,
                                                  const DocZones* zones, Element numbering_root,
                                                  const std::vector<Element>* paras) {
  std::vector<change_record> changes;
  const detail::NumIds defined = detail::defined_num_ids(numbering_root);
  for (const Candidate& c : body_candidates(root, first_chap, ref_start, tbl_ps, cap_targets, styles_map,
                                            heading_sids, zones, paras)) {
    if (_is_heading_para(c.p, styles_map, heading_sids)) continue;  // a heading by its style keeps its number
    Element numpr = c.p.child(W_PPR).child(W_NUMPR);
    if (!numpr) continue;
    // numId 0 switches numbering off (often against a numbered style): removing it
    // would bring the style's number back.
    if (numpr.child(W_NUMID).attr(W_VAL) == "0") continue;
    // Word draws the number of a defined instance: removing it would take the number
    // the reader sees out of the thesis.
    if (defined.count(numpr.child(W_NUMID).attr(W_VAL))) continue;
    numpr.remove();

    change_record rec;
    rec.kind = "numbering";
    rec.text = uni::left(c.text, 40);
    rec.old = "自动编号(numPr)";
    rec.new_ = "自动编号已转为正文";
    rec.new_name = "自动编号已转为正文";
    rec.conf = 0.95;
    rec._para = c.p;
    changes.push_back(std::move(rec));
  }
  return changes;
}

}  // namespace headings_fix
