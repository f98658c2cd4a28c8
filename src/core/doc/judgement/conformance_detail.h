// conformance_detail.h: what the judgement's files share: how a paragraph shows each
// property a requirement names (its fonts and sizes from its runs, its indents, spacing
// and line heights from its properties), each read as Word lays the paragraph out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/doc/judgement/conformance.h"
#include "core/doc/xml/names.h"

namespace docx::conformance_detail {

/// Whether the text holds a character other than Unicode white space (what uni::strip keeps).
bool has_visible_char(std::string_view text);

/// Calls `f` on each text of the run's own text (a w:t's text) until it returns true.
template <class F>
bool any_own_text(Element e, F&& f) {
  for (Element k : e.kids()) {
    if (k.is(W_R)) continue;  // a nested run speaks for itself
    if (k.is(W_T) && f(k.text())) return true;
    if (any_own_text(k, f)) return true;
  }
  return false;
}

std::optional<long long> int_prop(const PropDict& d, std::string_view key);

/// The Latin font slot of a dict as Word reads it: ascii when it is set, else hAnsi.
std::string latin_font(const PropDict& rpr);

/// The Latin font a run's letters and digits show: its ascii slot, each slot read from the
/// nearest level that names a font for it (effective_latin_fonts), so that a run naming
/// only hAnsi shows the ascii font its styles or the document defaults give; the hAnsi
/// slot where no level names an ascii font; "" when none names either.
std::string shown_latin_font(Element run, Element p, const StylesMap& styles);

/// Whether a measure (absent reads as `dflt`) lies more than `tol` away from `want`; a
/// value that is not a whole number does.
bool off_by_more(const PropDict& d, std::string_view key, long long want, long long tol, long long dflt);

/// The record's points as twips: cut to whole points first, as the writer does.
long long points_twips(const level_spec& spec, const char* key);

/// Line spacing as a reader sees it: no w:line is single spacing, no rule is "auto".
std::optional<LineSpacing> shown_line(const PropDict& ppr);

std::string line_text(const std::optional<LineSpacing>& l);

/// The alignment a reader sees: no w:jc is left alignment; "start" and "end" are the
/// left and right of left-to-right text.
std::string shown_alignment(const PropDict& ppr);

bool nonzero(const PropDict& d, std::string_view key);

/// Whether the first line is set in or out: a first-line or hanging indent that is not
/// zero, in characters or in twips.
bool has_first_line_indent(const PropDict& ppr);

/// The first-line indent in hundredths of a character: firstLineChars when it is set
/// and not zero, else firstLine in twips over the width of a character of the first text
/// run's size (a style written with twips only, as many theses carry, shows the same).
std::optional<double> first_line_hundredths(const PropDict& ppr, const PropDict& first_run);

/// Whether the first line hangs as Word lays it out from the shown properties (each unit
/// from its nearest level, shown_ppr): a hanging indent in characters, or one in twips
/// where no first line in characters that is not zero holds over it.
bool hangs(const PropDict& ppr);

/// An indent at one level in hundredths of a character of the first text run's size: its
/// value in characters when that is set and not zero, else its twips; 0 where the size is
/// unknown, nullopt where the level sets neither.
std::optional<double> indent_hundredths(std::string_view chars, std::string_view twips, const PropDict& first_run);

/// An indent in hundredths of a character as twips at the size of `first_run` (a character
/// is sz / 2 points, 10 twips per half-point), to the nearest twip with ties to even;
/// nullopt where that size is unknown or not positive.
std::optional<long long> hundredths_in_twips(double hundredths, const PropDict& first_run);

/// The hanging indent in hundredths of a character of the first text run's size; 0 when
/// none is set.
double hanging_hundredths(const PropDict& ppr, const PropDict& first_run);

/// An indent of one side in hundredths of a character of the first text run's size, read
/// from the tree (the paragraph's records keep the left beside a hanging indent alone, and
/// no right side): the paragraph's own w:ind, else its numbering level's, else its style
/// chain's; at one level the characters over the twips, the bidirectional name (w:start,
/// w:end) read as the side's. Zero when none is set or the size is unknown.
double side_hundredths(const ParaReading& para, const PropDict& first_run, bool left_side);

double left_hundredths(const ParaReading& para, const PropDict& first_run);

/// How far a centred first line stands off the centre of its line, in hundredths of a
/// character: its room runs from the left indent plus the first-line one (less a hanging
/// one) to the right indent, so its centre moves by half their difference.
double off_centre_hundredths(const ParaReading& para, const PropDict& ppr, const PropDict& first_run);

/// Whether the paragraph's first line opens with a tab: one comes in its runs before any
/// visible character.
bool opens_with_tab(Element p);

/// An indent as Word's paragraph dialog sets it: the left indent in characters (where the
/// first line starts, for a hanging one), then the special one, 首行缩进 or 悬挂缩进 by
/// `special`, in `unit`; "无缩进" when both are zero. Each part is rounded to a hundredth and
/// left out when zero: "左缩进3.5字符", "首行缩进2字符", "左缩进2字符，首行缩进2字符",
/// "悬挂缩进0.74厘米".
std::string indent_text(double left_chars, double special, bool hanging, std::string_view unit = "字符");

/// What the page shows of the paragraph's indent, in indent_text's terms: its left indent
/// (its own, its numbering's or its style's) and its first-line or hanging one, a hanging
/// one in centimetres where `in_cm`.
std::string shown_indent_text(const ParaReading& para, const PropDict& ppr, const PropDict& first_run,
                              bool in_cm = false);

/// What a run's own text holds that decides how the paragraph looks: Chinese characters
/// (the East Asian slot), Latin letters and digits (the Latin slot; the letters among
/// them apart), and every visible character; punctuation and blanks decide no font.
struct CharCounts {
  std::size_t ideographs = 0, latin = 0, letters = 0, visible = 0;
};

bool is_ideograph(char32_t cp);

/// Greek letters (θ, α) are the notation of formulas, set in whatever face holds them (宋体
/// or Symbol): they show no paragraph's Latin font.
bool is_latin_letter(char32_t cp);

CharCounts own_char_counts(Element r);

/// What a paragraph shows of one property, from its runs in order: the value most of its
/// deciding characters carry (the first met on a tie), and the longest stretch of each
/// value, runs that hold no deciding character left out; where no character decides (a
/// line of marks alone), the value most of its visible characters carry, when every
/// character shows the property (its size).
class ShownValue {
 public:
  void add(std::string value, std::size_t deciding, std::size_t visible = 0) {
    Tally& t = tally(std::move(value));
    t.deciding += deciding, t.visible += visible;
    if (deciding == 0) return;
    const std::size_t index = static_cast<std::size_t>(&t - tallies_.data());
    stretch_ = index == stretch_of_ ? stretch_ + deciding : deciding;
    stretch_of_ = index;
    t.longest = std::max(t.longest, stretch_);
  }
  const std::string* shown() const {
    for (const bool by_deciding : {true, false}) {
      const Tally* best = nullptr;
      for (const Tally& t : tallies_) {
        const std::size_t n = by_deciding ? t.deciding : t.visible;
        if (n > 0 && (!best || n > (by_deciding ? best->deciding : best->visible))) best = &t;
      }
      if (best) return &best->value;
    }
    return nullptr;
  }
  /// The value of the longest stretch of at least `min_chars` deciding characters whose
  /// value `accepted` refuses; nullptr when there is none.
  template <class Accept>
  const std::string* refused_stretch(std::size_t min_chars, Accept&& accepted) const {
    const Tally* best = nullptr;
    for (const Tally& t : tallies_)
      if (t.longest >= min_chars && !accepted(t.value) && (!best || t.longest > best->longest)) best = &t;
    return best ? &best->value : nullptr;
  }

 private:
  struct Tally {
    std::string value;
    std::size_t deciding = 0, visible = 0, longest = 0;
  };
  Tally& tally(std::string value) {
    for (Tally& t : tallies_)
      if (t.value == value) return t;
    tallies_.push_back({std::move(value)});
    return tallies_.back();
  }
  std::vector<Tally> tallies_;
  std::size_t stretch_of_ = static_cast<std::size_t>(-1), stretch_ = 0;
};

/// A word of this many deciding characters in another size or font shows as one; fewer (a
/// number, a unit, a lowered letter) are not told apart from the line around them.
constexpr std::size_t WORD_CHARS = 4;

/// The value a paragraph is judged by: what most of its text shows, else a word's worth
/// that shows otherwise than `accepted` allows; nullptr when it meets the requirement.
template <class Accept>
const std::string* refused_value(const ShownValue& shown, Accept&& accepted) {
  const std::string* most = shown.shown();
  if (!most) return nullptr;
  if (!accepted(*most)) return most;
  return shown.refused_stretch(WORD_CHARS, accepted);
}

/// Whether a run sets a formula inline: its character style is one for formulas (公式,
/// equation, formula, math in its name or id); its letters are a notation's.
bool is_inline_formula_run(Element r, const StylesMap& styles);

/// Whether the record asks `key` with a number: present, and a number or a text that
/// reads as one. A value that does not read ("小四" under sz, "abc") asks nothing, so the
/// property is not judged, nor written.
bool asks_number(const level_spec& spec, std::string_view key);

bool line_asked(const level_spec& spec);

/// Whether the spacing before (or after) differs from what the record asks: in lines
/// when it asks lines (which hold over points, as the writer writes them), else in
/// points; an absent value reads as zero. Spacing the paragraph gives in lines is what
/// Word lays out, whatever points stand beside it, and a line's height depends on the
/// page's grid: against a record in points it is off only where every height it may show
/// misses (lines of 12 pt, of the section's grid `grid_pitch_twips` or of Word's usual
/// grid of 312 twips, or the points Word wrote beside it).
bool spacing_off(const PropDict& ppr, const level_spec& spec, bool before,
                 std::optional<long long> grid_pitch_twips = std::nullopt);

/// The line pitch of the body's section's document grid, in twips, whatever its type:
/// nullopt without one.
std::optional<long long> grid_line_pitch(const ParaReading& para);

std::string spacing_text(const PropDict& ppr, bool before);

/// Whether the record forbids an indent: indent_type "none", or the number 0 (not the
/// text "0") as indent_chars.
bool forbids_indent(const level_spec& spec);

std::string size_text(std::optional<long long> half_points);

constexpr double DEFAULT_INDENT_TOLERANCE = 20;  // hundredths of a character

// The height of a single line of text of `half_points`, in twips: Chinese fonts draw about
// 1.3 times their size.
constexpr long long single_line_twips(long long half_points) { return half_points * 10 * 13 / 10; }

/// Exactly and at least the same height look the same where that height is well above the
/// text's own line (half as much again as its size): only a line holding something taller,
/// a picture or a formula, tells them apart, and the fix must not clip nor stretch those.
/// On a paragraph of one line of text, a height above the text's own line is enough.
bool fixed_lines_alike(const LineSpacing& want, const std::optional<LineSpacing>& shown, const PropDict& first_run,
                       bool one_line);

/// The line pitch of the document grid a paragraph's lines snap to, in twips: that of the
/// body's section when it lays a grid of lines, and the paragraph or its style does not
/// turn snapping off; nullopt otherwise.
std::optional<long long> snapped_line_pitch(const ParaReading& para);

/// Whether lines spaced in multiples of a line, snapped to the document grid, stand at least
/// as far apart as 1.25 lines of their text: a single line takes whole grid lines, one more
/// once the text's line reaches them, and a multiple spaces that, so single spacing of 小四
/// on the usual grid of 312 twips stands two grid lines apart, wider than 1.25 lines would
/// without the grid. Spacing beyond 1.5 lines stays too wide.
bool grid_lines_usual(const ParaReading& para, const std::optional<LineSpacing>& shown, const PropDict& first_run);

/// Whether the words of a paragraph are held together by no-break spaces, one join in four
/// or more (text pasted from a web page): justified, the spaces left stretch into wide gaps
/// around the long unbreakable stretches, so set left it shows as a reader of a justified
/// body expects, and it is not asked to be justified.
bool words_held_together(const ParaReading& para);

/// Whether a single-spaced paragraph's lines take their height from the formula objects set
/// inline in them (MathType equations), about one to a line: they stand as far apart as the
/// formulas need, and a larger spacing would open them wider than the body around them.
bool lines_set_by_formulas(const ParaReading& para, const std::optional<LineSpacing>& shown);

}  // namespace docx::conformance_detail
