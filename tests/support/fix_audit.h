// fix_audit.h: what a fix did to a thesis as its reader sees it. For each paragraph of the
// input and of the fixed copy (the fix adds and removes none), its look in both (text,
// paragraph format through its style chain, each text run's fonts, size and weight, its
// drawings), the tool's comments on it in the copy, and the harms the fix did there: a
// record on an empty line, a break inside a comment's range, a heading lost or indented, a
// centred line no longer centred, text shrunk with no rule asking it, code reformatted, a
// record that changes nothing, a typed indent doubled.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/common/json.h"

namespace testsupport {

/// What a reader sees of one paragraph.
struct ParaLook {
  std::string text;             // its own text (a text box it anchors speaks for itself)
  std::string align;            // the shown alignment: "left" when none is stated
  long long first_line = 0;     // first-line indent in hundredths of a character; hanging < 0
  long long left = 0;           // left indent in hundredths of a character
  std::string spacing;          // before, after and line spacing as Word lays them out
  bool page_break_before = false;
  std::vector<std::string> runs;      // per text run: East Asian font, Latin font, size, bold
  std::vector<std::string> colours;   // per text run: the colour it shows ("auto" where none is set)
  std::vector<std::string> drawings;  // per drawing: inline or floating, and its extent in mm
  std::optional<int> heading;   // outline level (1-9) or heading-style level, when it has one
  long long size_half_points = 0;  // size of its longest text run (0 without text)
  /// Cells of the body section's character grid each character of that size takes; 0 where
  /// the paragraph does not snap to such a grid.
  long long grid_cells = 0;
  /// The height the paragraph takes on the page, estimated from its text's length, size,
  /// line spacing and spacing before and after (twips): what a change of them moves.
  long long height_twips = 0;
  bool operator==(const ParaLook&) const = default;
  /// One line for a message.
  std::string describe() const;
};

/// A harm the fix did to one paragraph.
enum class Harm {
  RecordOnEmpty,         // a change comment on a line without text, picture or formula
  BreakInComment,        // a page or column break, a field mark, a drawing on a line with
                         // text or a section break's paragraph mark inside the range of
                         // the tool's comment
  HeadingLost,           // a heading by style or outline level that is no heading in the copy
  HeadingIndented,       // a heading, or a short line centred before and after outside the
                         // body's prose, that gains a first-line or left indent
  CentredLost,           // a short centred line that is no longer centred
  SizeDropped,           // text 1.5 pt or more smaller, with no requirement asking that size
  CodeChanged,           // a line of code whose look changed
  RecordChangesNothing,  // a change comment, or a note without one (other than the question
                         // whether a small line is a caption, or which level a heading of
                         // unsure level is), on a paragraph that looks the
                         // same before and after; a picture record whose picture lines
                         // (the lines without text its comment speaks for) look the same
  TypedIndentDoubled,    // typed spaces that indent the line, and now an indent besides
  ColourChanged,         // text shown in a colour other than black it did not show before
                         // (no requirement asks one: a stock style's accent blue)
  GridSpread,            // characters that take more cells of the page's character grid
                         // than before (each in two: the lines spread over twice the pages)
};
/// The harm's name, for messages ("RecordOnEmpty").
const char* harm_name(Harm h);

/// A picture's line that a picture record's comment speaks for: the line itself, which
/// the comment marks (comment_anchor).
struct PictureLine {
  std::size_t index = 0;
  ParaLook before, after;
};

/// One paragraph of the audit.
struct AuditPara {
  std::size_t index = 0;  // place among all paragraphs, in document order
  ParaLook before, after;
  std::string role;       // the reading's role of it in the input ("Prose", "Heading", ...)
  std::vector<std::string> comments;  // texts of the tool's comments on it in the copy
  /// The picture lines its picture records speak for (the changed ones, where any changed):
  /// what those records are judged and shown on.
  std::vector<PictureLine> pictures;
  std::vector<Harm> harms;
};

/// The audit of one fix.
struct FixAudit {
  /// The input and the copy have the same paragraphs (by count); without that, nothing else
  /// is read.
  bool aligned = false;
  std::vector<AuditPara> paras;  // those with a comment of the tool or a harm
  std::size_t para_count = 0;
  /// The paragraphs carrying a change comment of the tool (hints aside), by index.
  std::vector<std::size_t> recorded;
  /// The estimated height the copy's paragraphs take less the input's (twips): the pages a
  /// changed size or spacing explains.
  long long height_change_twips = 0;
  std::size_t count(Harm h) const;
  /// Each harmed paragraph on a line: index, harm names, role, looks before and after (for
  /// a paragraph whose only change comments are picture records, its picture lines' looks,
  /// each after a line "picture: #index").
  std::string describe_harms(std::size_t limit = 40) const;
  /// `count` of the commented paragraphs, spread evenly over them, the same way.
  std::string describe_sample(std::size_t count) const;
};

/// Audits the copy `fixed` that a fix made of `input` with `profile` (null or {} for the
/// generic rules): the requirements a size drop or an alignment change may answer are the
/// profile's (or the generic body's 小四).
FixAudit audit_fix(const std::filesystem::path& input, const std::filesystem::path& fixed, const Json& profile);

}  // namespace testsupport
