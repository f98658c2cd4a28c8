// zones_listings.cpp: the lines of a listing set in its own font or style that do not read
// as code by themselves: a comment line in Chinese ("简略观察数据", "## 1) 通过describe()来熟悉
// 数据的相关统计量" in HTML Preformatted) between the listing's statements. Its reader sees
// it in the listing's block, set as the listing is.
#include "core/docxutils/zones_detail.h"

namespace docx::zones_detail {

namespace {

// Whether the record is set as code: a code style (by name or by its monospace font) or
// a monospace font of its own.
bool set_as_code(const Reading& r, std::size_t i) {
  return r.facts.of(r.paras[i].style).code || is_monospace_font(prop(r.paras[i].rpr, "ascii"));
}

// The nearest record with text before (`step` -1) or after (+1) record `i` in the body;
// nullopt where there is none or a table or a text box comes first.
std::optional<std::size_t> neighbour(const Reading& r, std::size_t i, int step) {
  for (std::size_t k = i;;) {
    if ((step < 0 && k == 0) || (step > 0 && k + 1 >= r.zones.size())) return std::nullopt;
    k = step < 0 ? k - 1 : k + 1;
    if (r.zones[k].place != Place::Body) return std::nullopt;
    if (!r.texts[k].empty()) return k;
  }
}

}  // namespace

// A prose line set as code, next to a line of code set so too, is a line of that listing.
// A sentence in a code style among pictures or prose stays prose ("下图是本系统的总功能模块图：").
void mark_listing_comments(const Reading& r) {
  for (std::size_t i = 0; i < r.zones.size(); ++i) {
    ParaZone& z = r.zones[i];
    if (z.place != Place::Body || z.contents || z.role != Role::Prose || !set_as_code(r, i)) continue;
    const auto code_beside = [&](std::optional<std::size_t> k) {
      return k && r.zones[*k].role == Role::Code && set_as_code(r, *k);
    };
    if (!code_beside(neighbour(r, i, -1)) && !code_beside(neighbour(r, i, +1))) continue;
    z.role = Role::Code;
    z.heading_level.reset();
    z.reads_as_body = false;
  }
}

}  // namespace docx::zones_detail
