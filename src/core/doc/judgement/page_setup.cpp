// page_setup.cpp: the required page margins and the sections they govern.
#include "core/doc/judgement/page_setup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/common/numbers.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/names.h"

namespace docx {

namespace {

// Nested lookups need no checks: a missing key, or a value that is not an object, yields one
// shared empty object. Otherwise the reference points into `obj`, which must outlive it.
const Json& map_or_empty(const Json& obj, const char* key) {
  static const Json EMPTY = Json::object();
  if (!obj.is_object()) return EMPTY;
  auto it = obj.find(key);
  return it != obj.end() && it->is_object() ? *it : EMPTY;
}

// Whether a section's page lies on its side: the school's margins are a portrait page's.
bool landscape(Element sect) {
  const Element size = sect.child(W_PGSZ);
  if (size.attr(WR + "orient") == "landscape") return true;
  // Without the orientation word the sizes decide; a square page, or one whose size does not read,
  // counts as upright.
  const auto w = num::parse_int(size.attr(WR + "w")), h = num::parse_int(size.attr(WR + "h"));
  return w && h && *w > *h;
}

}  // namespace

// Gives at most one requirement per side, in the order of MARGIN_SIDES: the centimetres asked
// under spec.page win over the profile's own page setup, and a side with neither is left out.
std::vector<RequiredMargin> required_margins(const Json& profile) {
  const Json& asked = map_or_empty(map_or_empty(profile, "spec"), "page");
  const Json& own = map_or_empty(profile, "page");
  const bool manual = profile.is_object() && profile.value("manual", Json(false)) == Json(true);
  std::vector<RequiredMargin> out;
  for (const MarginSide& side : MARGIN_SIDES) {
    RequiredMargin m;
    m.side = &side;
    if (auto it = asked.find(side.cm_key); it != asked.end() && (it->is_number() || it->is_string())) {
      // A margin of no width is no requirement (a comment or form that left it 0).
      if (const std::optional<long long> twips = _cm_to_twips(*it); twips && *twips > 0) {
        m.twips = *twips;
        const double cm = it->is_number() ? it->get<double>() : num::parse_float(it->get<std::string>()).value_or(0);
        m.shown = num::format_fixed(cm, 2) + "cm";
        m.authority = manual ? "手动填写" : "批注";
        out.push_back(std::move(m));
        continue;
      }
    }
    // Also reached when the asked value does not read or is not positive, so the template's own
    // margin still stands in for it.
    const std::optional<long long> twips = text_edge_twips(own, side);
    if (!twips || *twips <= 0) continue;
    m.twips = *twips;
    m.shown = margin_cm_text(*twips);
    // The gutter is already inside `twips`; it is kept apart as well: a left margin of 1440 with a
    // gutter of 284 gives twips 1724 and gutter 284.
    if (side.side == std::string_view("left")) m.gutter = gutter_twips(own);
    m.authority = "模板页面设置";
    out.push_back(std::move(m));
  }
  return out;
}

std::vector<Element> chapter_sections(Element root, const std::vector<Element>& chapter_text) {
  std::vector<Element> live = live_sections(root);
  if (live.empty()) return live;
  std::vector<bool> holds(live.size(), false);
  // The indices must follow the order of `live`, since they address `holds` directly.
  for (const std::size_t s : paragraph_sections(root, chapter_text)) holds[s] = true;
  std::vector<Element> out;
  for (std::size_t s = 0; s < live.size(); ++s)
    if (holds[s] && !landscape(live[s])) out.push_back(live[s]);
  // With no upright section holding chapter text, the last live section stands in, even a
  // landscape one, so the result is empty only when there are no live sections.
  if (out.empty()) out.push_back(live.back());
  return out;
}

long long gutter_twips(const Json& margins) {
  return std::max(0LL, num::parse_int(prop(margins, "gutter")).value_or(0));
}

std::optional<long long> text_edge_twips(const Json& margins, const MarginSide& side) {
  const std::optional<long long> margin = num::parse_int(prop(margins, side.side));
  // The gutter counts toward the left edge alone; an unreadable margin stays nullopt whatever the
  // gutter.
  if (!margin || side.side != std::string_view("left")) return margin;
  return *margin + gutter_twips(margins);
}

std::string text_edge_shown(long long edge_twips, long long gutter_twips) {
  const std::string edge = margin_cm_text(edge_twips);
  return gutter_twips > 0 ? edge + "（含装订线" + margin_cm_text(gutter_twips) + "）" : edge;
}

std::string text_edge_shown(const Json& margins, const MarginSide& side) {
  const std::optional<long long> edge = text_edge_twips(margins, side);
  if (!edge) return {};
  return text_edge_shown(*edge, side.side == std::string_view("left") ? gutter_twips(margins) : 0);
}

bool margin_departs(long long got, const RequiredMargin& want) {
  // A difference of exactly the tolerance still meets the requirement.
  return std::llabs(got - want.twips) > MARGIN_TOLERANCE_TWIPS;
}

std::vector<std::string> departing_edges(const std::vector<Json>& sections, const RequiredMargin& want) {
  std::vector<std::string> shown;
  for (const Json& margins : sections) {
    const std::optional<long long> got = text_edge_twips(margins, *want.side);
    if (!got || !margin_departs(*got, want)) continue;
    std::string text = text_edge_shown(margins, *want.side);
    // Duplicates are judged by the shown text, so edges a twip apart that round to the same
    // centimetres are listed once.
    if (std::find(shown.begin(), shown.end(), text) == shown.end()) shown.push_back(std::move(text));
  }
  return shown;
}

std::string margin_cm_text(long long twips) {
  return num::format_fixed(static_cast<double>(twips) / TWIPS_PER_INCH * CM_PER_INCH, 2) + "cm";
}

}  // namespace docx
