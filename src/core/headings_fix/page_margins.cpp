// page_margins.cpp: sets the page margins of the thesis's chapters to the school's
// requirement (docx::required_margins) in the sections that hold them
// (docx::chapter_sections), where a side departs from it (docx::margin_departs): the
// judgement the check reports. The sections of the cover and front pages, and those after
// the chapters that hold only the back matter or a form, are never modified.
#include "core/headings_fix/para_format.h"

#include <algorithm>

#include "core/common/numbers.h"
#include "core/doc/judgement/page_setup.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/names.h"

namespace headings_fix {

using namespace docx;

namespace {

// A member that must be a map when it is there; nullptr when it is absent (or, with
// `falsy_is_absent`, null or empty).
const Json* map_member(const Json& obj, const char* key, bool falsy_is_absent) {
  auto it = obj.find(key);
  if (it == obj.end() || (falsy_is_absent && !js::truthy(*it))) return nullptr;
  if (!it->is_object()) throw MarginError(std::string("profile: \"") + key + "\" is not a map");
  return &*it;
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

MarginResult _fix_sect_margins(Element root, const Json& profile, const std::vector<Element>& chapter_text) {
  if (profile.is_null()) return {};
  if (!profile.is_object()) throw MarginError("profile is not a map");
  if (const Json* spec = map_member(profile, "spec", false)) map_member(*spec, "page", true);
  const std::vector<RequiredMargin> required = required_margins(profile);
  if (required.empty()) return {};

  const std::vector<Element> sections = chapter_sections(root, chapter_text);
  if (sections.empty()) return {};

  // Every side of every section is read and checked before any is written, so that a
  // bad value in the document leaves the sections as they were.
  std::vector<std::vector<Planned>> plans;
  for (const Element sect : sections) {
    const Element pgmar = sect.child(W_PGMAR);
    const Json margins = section_margins(sect);
    std::vector<Planned>& plan = plans.emplace_back();
    for (const RequiredMargin& want : required) {
      const MarginSide& side = *want.side;
      std::string old_shown = "（默认）";
      // The text edge goes where the school's is: on the left the section's own gutter
      // stays, and the margin takes what is left of the edge.
      const long long gutter = side.side == std::string_view("left") ? gutter_twips(margins) : 0;
      if (auto cur_text = pgmar.attr_opt(WR + side.side)) {
        if (!num::parse_int(*cur_text))
          throw MarginError(std::string("page margin ") + side.side + " \"" + *cur_text + "\" is not a whole number of twips");
        if (!margin_departs(*text_edge_twips(margins, side), want)) continue;
        old_shown = text_edge_shown(margins, side);
      }
      if (want.twips - gutter <= 0) continue;  // a gutter as wide as the edge: left as it is
      plan.push_back({&side, want.twips - gutter, std::move(old_shown), text_edge_shown(want.twips, gutter)});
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
