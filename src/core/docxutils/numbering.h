// numbering.h: what Word's own list numbering shows before each paragraph: the number of
// its level and the whole label its level text makes ("图3-1", "第二章", "2.1", "[5]").
// A thesis numbered by Word holds none of this in its text, so every reader that asks
// "what number does the reader see" asks here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/docxutils/records.h"
#include "core/docxutils/xml.h"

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
/// a number, a level or instance that is not defined). The numbering comes from the
/// paragraph's w:numPr, completed from its style's basedOn chain. Counted in document
/// order per numbering instance and level, from the level's start (or the instance's
/// start override); a deeper level starts again after each paragraph of a shallower one,
/// and a level not used yet shows its start. `numbering_root` empty: all nullopt.
/// `bullets`, where given, gets for each record whether Word shows a bullet before it: its
/// numbering is a defined level in bullet format with a glyph to show (read in the same
/// walk; all false without numbering).
std::vector<std::optional<WordNumber>> word_numbers(const std::vector<ParagraphRecord>& paras,
                                                   const StylesMap& styles, Element numbering_root,
                                                   std::vector<bool>* bullets = nullptr);

}  // namespace docx
