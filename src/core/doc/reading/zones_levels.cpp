// zones_levels.cpp: the level of a heading that only its typed number makes one, read
// from the thesis's own signals. Where the author's styled headings show that a dotted
// number's depth sits at another level in a chapter ("3.1", "3.2" in heading 3), the
// unstyled lines of that depth under the same chapter stand there too ("3.4" in no
// style is a third level beside them, not a second). Where its level would put it at
// its parent's level or above it ("4.1.1" under a "4.1" in heading 3), the reader cannot
// tell which level the author meant: the line keeps its number's level and is marked
// level_unsure.
#include <map>
#include <set>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/doc/reading/zones_detail.h"

namespace docx::zones_detail {

namespace {

// The chapter a dotted heading number names ("3" of "3.4结构荷载情况"); nullopt for any
// other text.
std::optional<long long> dotted_chapter(std::string_view t) {
  static const rx::Regex DOTTED("^(\\d{1,3})\\.\\d");
  const auto m = DOTTED.match(t);
  return m ? num::parse_int(m->group(1)) : std::nullopt;
}

bool body_heading(const ParaZone& z) {
  return z.role == Role::Heading && !z.reads_as_body && z.heading_level && z.matter == Matter::Body && z.body_level();
}

// A heading whose level comes from its style or outline level, not from Word's numbering.
bool styled(const ParaZone& z) { return (z.style_level || z.outline_level) && !z.word_numbered; }

// A heading that only its typed number makes one, at that number's level.
bool typed_only(const ParaZone& z) {
  return !z.style_level && !z.outline_level && !z.word_numbered && z.text_level && z.heading_level == z.text_level;
}

}  // namespace

void read_typed_levels(const Reading& r) {
  std::vector<ParaZone>& zones = r.zones;
  // The levels the author's styled headings of each chapter and depth stand at.
  std::map<std::pair<long long, int>, std::set<int>> shown;
  for (std::size_t i = 0; i < zones.size(); ++i) {
    const ParaZone& z = zones[i];
    if (!body_heading(z) || !styled(z) || !z.text_level) continue;
    if (const std::optional<long long> chapter = dotted_chapter(r.texts[i]))
      shown[{*chapter, *z.text_level}].insert(*z.heading_level);
  }
  for (std::size_t i = 0; i < zones.size(); ++i) {
    ParaZone& z = zones[i];
    if (!body_heading(z) || !typed_only(z)) continue;
    const std::optional<long long> chapter = dotted_chapter(r.texts[i]);
    if (!chapter) continue;
    const int depth = *z.text_level;
    int level = depth;
    if (const auto it = shown.find({*chapter, depth}); it != shown.end() && it->second.size() == 1)
      level = *it->second.begin();
    // Its parent: the nearest heading above it of a smaller number's depth, or the chapter.
    std::optional<int> parent;
    for (std::size_t j = i; j-- > 0 && zones[j].matter == Matter::Body;) {
      const ParaZone& above = zones[j];
      if (!body_heading(above) || (above.heading_level != 1 && !(above.text_level && above.text_level < depth))) continue;
      parent = above.heading_level;
      break;
    }
    if (parent && level <= *parent) z.level_unsure = true;
    else z.heading_level = level;
  }
}

}  // namespace docx::zones_detail
