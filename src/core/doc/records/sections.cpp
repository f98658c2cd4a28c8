// sections.cpp: the sections of a document: their margins, the live ones (a tracked
// change's old properties left out), and which section holds each paragraph.
#include "core/doc/records/records.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/package/package.h"
#include "core/doc/records/numbering.h"
#include "core/doc/xml/names.h"

namespace docx {

Json section_margins(Element sect) {
  static const std::pair<const char*, std::string> SIDES[] = {
      {"top", WR + "top"},       {"bottom", WR + "bottom"}, {"left", WR + "left"},     {"right", WR + "right"},
      {"header", WR + "header"}, {"footer", WR + "footer"}, {"gutter", WR + "gutter"}};
  Json m = Json::object();
  Element pg = sect.child(W_PGMAR);
  if (!pg) return m;
  for (const auto& [key, name] : SIDES)
    if (auto v = pg.attr_opt(name)) m[key] = std::move(*v);
  return m;
}

Json margins(Element root) { return section_margins(root.find(W_SECTPR)); }

static bool in_tracked_change(Element s) {
  static const std::string SECT_PR_CHANGE = WR + "sectPrChange";
  for (Element a = s.parent(); a; a = a.parent())
    if (a.is(SECT_PR_CHANGE)) return true;
  return false;
}

std::vector<Element> live_sections(Element root) {
  std::vector<Element> out;
  for (Element s : root.iter(W_SECTPR))
    if (!in_tracked_change(s)) out.push_back(s);
  return out;
}

std::vector<std::size_t> paragraph_sections(Element root, const std::vector<Element>& paras) {
  std::vector<std::size_t> out(paras.size(), 0);
  std::size_t next = 0, section = 0;
  // A paragraph is met before the properties its own w:pPr holds, which close its section.
  root.walk({}, [&](Element e) {
    if (next < paras.size() && e == paras[next]) out[next++] = section;
    else if (e.is(W_SECTPR) && !in_tracked_change(e)) ++section;
  });
  const std::size_t count = live_sections(root).size();
  if (count > 0)
    for (std::size_t& s : out) s = std::min(s, count - 1);
  return out;
}

std::vector<std::size_t> paragraph_sections(Element root, const std::vector<ParagraphRecord>& paras) {
  std::vector<Element> els;
  els.reserve(paras.size());
  for (const ParagraphRecord& r : paras) els.push_back(r.el);
  return paragraph_sections(root, els);
}

// The last element in document order below `e` (itself included) that `accept` takes. The
// walk runs from the end, so it stops among the last few elements of a document.
template <class Accept>
static Element last_in_order(Element e, Accept&& accept) {
  for (std::size_t i = e.child_count(); i-- > 0;)
    if (Element found = last_in_order(e.child_at(i), accept)) return found;
  return accept(e) ? e : Element{};
}

Element body_section(Element root) {
  if (!root) return {};
  return last_in_order(root, [](Element s) { return s.is(W_SECTPR) && !in_tracked_change(s); });
}

Json body_margins(Element root) { return section_margins(body_section(root)); }

}  // namespace docx
