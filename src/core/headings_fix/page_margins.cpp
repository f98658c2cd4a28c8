// page_margins.cpp: sets the page margins of the thesis's body to the template's
// requirement: the last section, and every portrait section from the first chapter's on
// (a chapter of its own, a page of its own header). Earlier sections belong to the cover
// and front pages, which are never modified.
#include "core/headings_fix/para_format.h"

#include <algorithm>

#include "core/common/numbers.h"
#include "core/docxutils/names.h"

namespace headings_fix {

using namespace docx;

namespace {

std::string cm_shown(double cm) { return num::format_fixed(cm, 2) + "cm"; }

double twips_to_cm(long long twips) { return static_cast<double>(twips) / 1440.0 * 2.54; }

// A member that must be a map when it is there; nullptr when it is absent (or, with
// `falsy_is_absent`, null or empty).
const Json* map_member(const Json& obj, const char* key, bool falsy_is_absent) {
  auto it = obj.find(key);
  if (it == obj.end() || (falsy_is_absent && !js::truthy(*it))) return nullptr;
  if (!it->is_object()) throw MarginError(std::string("profile: \"") + key + "\" is not a map");
  return &*it;
}

// Whether a section's page lies on its side (a wide table's pages): the school's
// margins are a portrait page's.
bool landscape(Element sect) {
  const Element size = sect.child(WR + "pgSz");
  if (size.attr(WR + "orient") == "landscape") return true;
  const auto w = num::parse_int(size.attr(WR + "w")), h = num::parse_int(size.attr(WR + "h"));
  return w && h && *w > *h;
}

// The sections the margins apply to: the last one, which governs the end of the body,
// and every portrait one whose pages hold the body, from the section of `body_start` on.
// Sections before it (the cover, the front pages) are never modified.
std::vector<Element> body_sections(Element root, Element body_start) {
  std::vector<Element> live = live_sections(root);
  if (live.empty()) return live;
  std::vector<Element> out;
  if (body_start) {
    // A section's properties close it: those after the body's first paragraph, in
    // document order, are the body's sections.
    bool in_body = false;
    std::size_t next = 0;
    root.walk({}, [&](Element e) {
      if (e == body_start) in_body = true;
      if (next < live.size() && e == live[next]) {
        if (in_body && next + 1 < live.size() && !landscape(e)) out.push_back(e);
        ++next;
      }
    });
  }
  out.push_back(live.back());
  return out;
}

struct Planned {
  const MarginSide* side;
  long long twips;
  std::string old_shown, new_shown;
};

}  // namespace

const std::pair<const char*, const char*> NEW_PGMAR_DEFAULTS[] = {
    {"top", "1440"}, {"right", "1800"}, {"bottom", "1440"}, {"left", "1800"},
    {"header", "851"}, {"footer", "992"}, {"gutter", "0"}};

MarginResult _fix_sect_margins(Element root, const Json& profile, Element body_start) {
  if (profile.is_null()) return {};
  if (!profile.is_object()) throw MarginError("profile is not a map");
  const Json* spec = map_member(profile, "spec", true);
  if (!spec) return {};
  const Json* page = map_member(*spec, "page", true);
  if (!page) return {};

  const std::vector<Element> sections = body_sections(root, body_start);
  if (sections.empty()) return {};

  // Every side of every section is read and checked before any is written, so that a
  // bad value in the document leaves the sections as they were.
  std::vector<std::vector<Planned>> plans;
  for (const Element sect : sections) {
    const Element pgmar = sect.child(W_PGMAR);
    std::vector<Planned>& plan = plans.emplace_back();
    for (const MarginSide& side : MARGIN_SIDES) {
      auto it = page->find(side.cm_key);
      if (it == page->end()) continue;
      const std::optional<long long> want = _cm_to_twips(*it);
      if (!want) continue;
      const double want_cm = it->is_number() ? it->get<double>() : num::parse_float(it->get<std::string>()).value_or(0);
      std::string old_shown = "（默认）";
      if (auto cur_text = pgmar.attr_opt(WR + side.side)) {
        const std::optional<long long> cur = num::parse_int(*cur_text);
        if (!cur)
          throw MarginError(std::string("page margin ") + side.side + " \"" + *cur_text + "\" is not a whole number of twips");
        if (*cur == *want) continue;
        old_shown = cm_shown(twips_to_cm(*cur));
      }
      plan.push_back({&side, *want, std::move(old_shown), cm_shown(want_cm)});
    }
  }

  // One change for each side: what it was in the sections that changed, in their order.
  MarginResult res;
  for (const MarginSide& side : MARGIN_SIDES) {
    std::vector<std::string> olds;
    std::string new_shown;
    for (std::size_t k = 0; k < sections.size(); ++k)
      for (const Planned& pl : plans[k]) {
        if (pl.side != &side) continue;
        Element pgmar = sections[k].child(W_PGMAR);
        if (!pgmar) {
          // The schema requires all seven attributes of w:pgMar; a new one starts from
          // the word processor's own defaults, which the section had implicitly until now.
          pgmar = sections[k].ensure(W_PGMAR);  // after w:pgSz, where the schema puts it
          for (const auto& [attr, twips] : NEW_PGMAR_DEFAULTS) pgmar.set(WR + attr, twips);
        }
        pgmar.set(WR + side.side, num::format_int(pl.twips));
        if (std::find(olds.begin(), olds.end(), pl.old_shown) == olds.end()) olds.push_back(pl.old_shown);
        new_shown = pl.new_shown;
      }
    if (olds.empty()) continue;
    std::string old_shown;
    for (const std::string& o : olds) old_shown += (old_shown.empty() ? "" : "、") + o;
    res.entries.push_back({side.label, old_shown, new_shown});
  }
  res.changed = !res.entries.empty();
  return res;
}

}  // namespace headings_fix
