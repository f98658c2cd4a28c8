// page_margins.cpp: sets the page margins of the thesis's last section to the
// template's requirement. Only the last section changes: it governs the body, while
// earlier sections belong to the cover and front pages, which are never modified.
#include "core/headings_fix/para_format.h"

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

// The section properties in force: a w:sectPr inside w:sectPrChange only records
// what a tracked change replaced.
std::vector<Element> live_sections(Element root) {
  std::vector<Element> out;
  for (Element s : root.iter(W_SECTPR)) {
    bool tracked = false;
    for (Element a = s.parent(); a; a = a.parent())
      if (a.is(WR + "sectPrChange")) { tracked = true; break; }
    if (!tracked) out.push_back(s);
  }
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

MarginResult _fix_sect_margins(Element root, const Json& profile) {
  if (profile.is_null()) return {};
  if (!profile.is_object()) throw MarginError("profile is not a map");
  const Json* spec = map_member(profile, "spec", false);
  if (!spec) return {};
  const Json* page = map_member(*spec, "page", true);
  if (!page) return {};

  const std::vector<Element> sections = live_sections(root);
  if (sections.empty()) return {};
  const Element sect = sections.back();
  Element pgmar = sect.child(W_PGMAR);

  // Every side is read and checked before any is written, so that a bad value in the
  // document leaves the section as it was.
  std::vector<Planned> plan;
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

  MarginResult res;
  if (plan.empty()) return res;
  if (!pgmar) {
    // The schema requires all seven attributes of w:pgMar; a new one starts from the
    // word processor's own defaults, which the section had implicitly until now.
    pgmar = sect.ensure(W_PGMAR);  // after w:pgSz, where the schema puts it
    for (const auto& [attr, twips] : NEW_PGMAR_DEFAULTS) pgmar.set(WR + attr, twips);
  }
  for (const Planned& pl : plan) {
    pgmar.set(WR + pl.side->side, num::format_int(pl.twips));
    res.entries.push_back({pl.side->label, pl.old_shown, pl.new_shown});
  }
  res.changed = true;
  return res;
}

}  // namespace headings_fix
