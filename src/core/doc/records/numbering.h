// numbering.h: what Word's own list numbering shows before each paragraph: the number of
// its level and the whole label its level text makes ("图3-1", "第二章", "2.1", "[5]").
// A thesis numbered by Word holds none of this in its text, so every reader that asks
// "what number does the reader see" asks here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/doc/records/records.h"
#include "core/doc/xml/xml.h"

namespace docx {

/// The number Word shows before one paragraph.
struct WordNumber {
  long long value = 0;  // the counter of the paragraph's own level
  int ilvl = 0;         // its level, 0 to 8
  /// The level text with every %n replaced by the counter of level n in its level's
  /// format ("图%1-%2" -> "图3-1"); "" for a level without a level text.
  std::string label;
  bool operator==(const WordNumber&) const = default;
};

/// For each record, what Word's list numbering shows before it, or nullopt when it shows
/// nothing (no numbering, numbering switched off with numId 0, a bullet, a level without
/// a number, a level or instance that is not defined, an empty paragraph that only ends
/// its section). The numbering comes from the
/// paragraph's w:numPr, completed from its style's basedOn chain, its level from the
/// instance's w:lvlOverride/w:lvl where it gives one, else its abstract numbering's.
/// Counted in document order per list (an abstract numbering: the instances that take it
/// share its counters) and level, from the level's start; an instance's start override
/// starts its level again at the instance's first paragraph at that level only. A deeper
/// level starts again after each paragraph of a shallower one (w:lvlRestart names which,
/// 0 none), and a shallower level not used yet stands at its start once a deeper level's
/// label shows it (its next paragraph shows the number after it). `numbering_root` empty:
/// all nullopt.
/// `bullets`, where given, gets for each record whether Word shows a bullet before it: its
/// numbering is a defined level in bullet format with a glyph to show (read in the same
/// walk; all false without numbering).
std::vector<std::optional<WordNumber>> word_numbers(const std::vector<ParagraphRecord>& paras,
                                                   const StylesMap& styles, Element numbering_root,
                                                   std::vector<bool>* bullets = nullptr);

/// Fills `styles.numbering_indents` from the numbering part's root: for each numbering
/// instance and level, the w:ind of the level (its instance's w:lvlOverride/w:lvl where
/// that gives one, else its abstract numbering's), w:start and w:startChars read as left
/// and leftChars. An empty root leaves the table empty.
void read_numbering_indents(Element numbering_root, StylesMap& styles);
/// The indent Word's numbering gives the paragraph `p` of style `style` (its own w:numPr,
/// completed from its style's chain, as word_numbers reads it): that of the level it
/// shows, from StylesMap::numbering_indents; empty where it has no numbering or its level
/// sets no indent.
PropDict numbering_indent(Element p, std::optional<std::string_view> style, const StylesMap& styles);
/// What of numbering_indent shows on the page. A list the paragraph names itself (its
/// w:numPr holds a w:numId) lays its level's indent over the paragraph's style; a list
/// its style names lies under that style's own indent: each part the style chain states
/// (left, leftChars, the first line in twips, the first line in characters) hides the
/// level's (a heading style numbered by its list and set at the margin by its own left
/// indent stands at the margin).
PropDict shown_numbering_indent(Element p, std::optional<std::string_view> style, const StylesMap& styles);

}  // namespace docx
