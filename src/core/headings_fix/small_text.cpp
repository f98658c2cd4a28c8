// small_text.cpp: short lines set in a smaller size right beside a table or a picture: a
// caption typed without its numbered label, or a note on the data's source, that the
// caption locator cannot recognise. Formatted as body text they would lose the size that
// marks them, so the fix leaves them as they are and asks the user to check them.
#include <algorithm>
#include <cassert>
#include <map>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/detail.h"
#include "core/headings_fix/passes.h"

namespace headings_fix {

using namespace docx;

constexpr std::ptrdiff_t MAX_FLOW_DISTANCE = 2;
constexpr std::size_t MAX_SMALL_TEXT_CHARS = 80;

std::optional<long long> _para_font_size_half_pt(Element p) {
  std::optional<long long> found;
  detail::any_below(p, W_R, [&](Element run) {
    found = num::parse_int(run.child(W_RPR).child(W_SZ).attr(W_VAL));
    return found.has_value();
  });
  return found;
}

namespace {

// The size the thesis sets its body text in, as its reader sees it: the size that holds
// the most characters of the body's prose (each paragraph's first size stated on a run,
// else its style's). nullopt where no paragraph of prose states or inherits one.
std::optional<long long> own_body_size(const std::vector<Element>& paras, const DocZones& z, const StylesMap& styles) {
  std::map<long long, std::size_t> chars;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    if (!z[i].body_prose()) continue;
    std::optional<long long> sz = _para_font_size_half_pt(paras[i]);
    if (!sz) sz = num::parse_int(prop(style_defaults(_cur_style_id(paras[i]), styles).rpr, "sz"));
    if (sz) chars[*sz] += uni::length(_text_of(paras[i]));
  }
  const auto most = std::max_element(chars.begin(), chars.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  if (most == chars.end()) return std::nullopt;
  return most->first;
}

}  // namespace

ParaSet _find_small_text_near_objects(Element root, const Json& body_sz_half_pt, const CapTargets& cap_targets,
                                      ParaIndex first_chap, ParaIndex ref_start, const ParaSet& tbl_ps,
                                      const StylesMap& styles_map, const StyleIdSet& /*heading_sids*/,
                                      const DocZones* zones, const std::vector<Element>* given) {
  ParaSet suspected;
  const std::optional<double> body_sz = read_num(body_sz_half_pt);
  if (!body_sz || *body_sz == 0) return suspected;

  const std::vector<FlowEntry> flow = _body_flow(root);
  std::vector<Element> own_paras;
  const std::vector<Element>& paras = detail::paragraphs_of(root, given, own_paras);
  std::optional<DocZones> own;
  const DocZones& z = detail::zones_of(root, styles_map, zones, own);
  assert(z.size() == paras.size() && "the zone reading follows the paragraphs of this tree");

  // Smaller than the body as the reader sees it: than the size asked and than the size the
  // thesis's own body text has. A line in the thesis's body size is body text, whatever
  // the requirement asks of the body.
  double smaller_than = *body_sz;
  if (const std::optional<long long> own_size = own_body_size(paras, z, styles_map))
    smaller_than = std::min(smaller_than, static_cast<double>(*own_size));

  std::vector<std::ptrdiff_t> obj_positions;
  for (std::size_t j = 0; j < flow.size(); ++j)
    if (flow[j].kind == "tbl" || (flow[j].kind == "p" && _has_image(flow[j].el)))
      obj_positions.push_back(static_cast<std::ptrdiff_t>(j));

  // The body's paragraphs come in the paragraphs' own order: each one's index is found
  // from where the one before it was.
  std::size_t idx = 0;
  for (std::size_t j = 0; j < flow.size(); ++j) {
    if (flow[j].kind != "p") continue;
    Element p = flow[j].el;
    while (idx < paras.size() && !(paras[idx] == p)) ++idx;
    assert(idx < paras.size() && "a paragraph of the body is one of the tree's paragraphs");
    if (idx == paras.size()) break;
    // The nearest object at or after j - 2 decides whether one lies within two positions;
    // most paragraphs lie near none, and the tests after this one read their text.
    const std::ptrdiff_t pos = static_cast<std::ptrdiff_t>(j);
    auto op = std::lower_bound(obj_positions.begin(), obj_positions.end(), pos - MAX_FLOW_DISTANCE);
    if (op == obj_positions.end() || *op > pos + MAX_FLOW_DISTANCE) continue;
    if (cap_targets.count(p)) continue;
    if ((first_chap && idx <= *first_chap) || (ref_start && idx >= *ref_start)) continue;
    if (tbl_ps.count(p) || _has_image(p)) continue;
    if (_is_toc_style(_cur_style_id(p), styles_map) || _para_has_toc_field(p) || z[idx].contents) continue;
    const std::string txt = uni::strip(_text_of(p));
    if (is_structural_title(txt)) continue;
    std::optional<long long> psz = _para_font_size_half_pt(p);
    if (!psz || static_cast<double>(*psz) >= smaller_than - 1) continue;
    if (uni::length(txt) > MAX_SMALL_TEXT_CHARS) continue;
    suspected.insert(p);
  }
  return suspected;
}

}  // namespace headings_fix
