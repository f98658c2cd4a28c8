// contents_field.cpp: reads the style list of a contents field's \t switch.
#include "core/doc/reading/contents_field.h"

#include <cstddef>
#include <string_view>

#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/xml/names.h"

namespace docx {

// Joins each paragraph's instruction text before matching, since a field's instruction may be
// split over several runs. In a paragraph with the word TOC, the first quoted \t list is cut at
// commas and semicolons, and the items at even positions are kept as names: "A,1,B,2" gives A and
// B. Names from all paragraphs are pooled, then turned into style ids through the styles map.
std::set<std::string, std::less<>> contents_field_styles(Element root, const StylesMap& styles) {
  static const rx::Regex TOC_FIELD("\\bTOC\\b");
  static const rx::Regex STYLE_SWITCH("\\\\t\\s*\"([^\"]*)\"");
  std::set<std::string, std::less<>> names;
  root.walk(W_P, [&](Element p) {
    std::string instr;
    p.walk(W_INSTRTEXT, [&](Element t) { instr += t.text(); });
    if (instr.empty() || !TOC_FIELD.test(instr)) return;
    const auto m = STYLE_SWITCH.search(instr, 0);
    if (!m) return;
    const std::string list = m->group(1);
    std::size_t item = 0;
    for (std::size_t from = 0; from <= list.size(); ++item) {
      std::size_t to = list.find_first_of(",;", from);
      if (to == std::string::npos) to = list.size();
      if (item % 2 == 0) names.insert(uni::strip(std::string_view(list).substr(from, to - from)));
      from = to + 1;
    }
  });
  std::set<std::string, std::less<>> ids;
  if (names.empty()) return ids;
  // The comparison is exact, case included; entries lacking an id or a name are passed over, and a
  // listed name with no matching style adds nothing.
  for (const auto& [id, rec] : styles.items())
    if (id && rec.name && names.contains(*rec.name)) ids.insert(*id);
  return ids;
}

}  // namespace docx
