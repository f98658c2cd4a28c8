// body_zone.cpp: how the late passes walk the thesis: every paragraph with its index,
// the body zone between the first chapter and the reference list, and the copies of
// content under mc:Fallback that a walk must not visit a second time.
#include "core/common/unicode.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/detail.h"

namespace headings_fix::detail {

using namespace docx;

std::vector<Element> all_paragraphs(Element root) { return root.iter(W_P); }

bool in_fallback(Element e) {
  static const std::string MC_FALLBACK = "{" + MC_NS + "}Fallback";
  for (Element a = e.parent(); a; a = a.parent())
    if (a.is(MC_FALLBACK)) return true;
  return false;
}

bool in_body_zone(std::size_t idx, std::optional<std::size_t> first_chap, std::optional<std::size_t> ref_start) {
  if (!first_chap || idx <= *first_chap) return false;
  return !ref_start || idx < *ref_start;
}

const std::vector<Element>& paragraphs_of(Element root, const std::vector<Element>* given, std::vector<Element>& own) {
  if (given) return *given;
  own = all_paragraphs(root);
  return own;
}

const DocZones& zones_of(Element root, const StylesMap& styles, const DocZones* given, std::optional<DocZones>& own) {
  if (given) return *given;
  own.emplace(read_zones(paragraphs(root), styles));
  return *own;
}

NumIds defined_num_ids(Element numbering_root) {
  NumIds ids;
  for (Element n : numbering_root.children(WR + "num")) ids.emplace(n.attr(W_NUMID));
  return ids;
}

std::string excerpt(std::string_view text, std::size_t n) { return uni::left(uni::strip(text), n); }

}  // namespace headings_fix::detail
