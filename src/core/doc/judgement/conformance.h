// conformance.h: whether a paragraph meets a requirement record (`level_spec`) as its
// reader sees it, and which of the record's properties it fails: the one judgement that
// the check reports and the fix repairs, so that the fix changes exactly what the check
// lists. A paragraph is read as Word shows it: its own formatting over its style's chain
// over the document defaults, each text run's over its character style's. Also how the
// values of a record read in WordprocessingML units, and the records of the generic rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/json.h"
#include "core/doc/judgement/requirements.h"
#include "core/doc/records/props.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/xml.h"

namespace docx {

constexpr long long TWIPS_PER_PT = 20;
constexpr long long TWIPS_PER_CHAR = 240;         // first-line indent given in twips
constexpr long long HUNDREDTHS_PER_CHAR = 100;    // firstLineChars, leftChars, hangingChars
constexpr long long TWIPS_PER_CM_HANGING = 567;   // hanging indents by length
constexpr long long AUTO_LINE_SINGLE = 240;       // automatic line spacing, 240ths of a line
constexpr long long HUNDREDTHS_PER_LINE = 100;    // spacing in lines: beforeLines, afterLines

// ---- Values of a requirement record ---------------------------------------------------

/// Present: the record holds the key with a non-null value (0, false and "" included).
bool key_present(const level_spec& spec, std::string_view key);
/// Set: present, and not false, not a numeric zero, not "" and not an empty list or
/// map (the text "0" is set): js::truthy of the value.
bool key_set(const level_spec& spec, std::string_view key);
/// A number read tolerantly: numbers as they are (true 1, false 0); texts keep only
/// decimal digits (any script), "." and "-" ("2字符" 2, "20磅" 20, "1,5" 15); nullopt
/// for null or what then does not read ("", "2-3", "1.2.3").
std::optional<double> read_num(const Json& v);
/// read_num, or `dflt`.
double _num(const Json& v, double dflt = 0);
/// The value cut toward zero to a whole number, clamped to the integer range (NaN 0).
long long whole(double v);
/// The spacing a record asks in lines (`before_lines`, `after_lines`: lines) as the
/// hundredths of a line that w:beforeLines and w:afterLines hold, to the nearest (ties
/// to even).
long long _lines_hundredths(const level_spec& spec, const char* key);
/// w:jc value of an alignment word: "center", "both", "left" or "right" ("both" for
/// any word not in the table; keys are exact).
std::string _align(const Json& val);
/// A w:jc value in the user's terms: "center" 居中, "both" 两端对齐, "left" 左对齐,
/// "right" 右对齐; any other value as it stands.
std::string alignment_text(std::string_view jc);
/// Line spacing in WordprocessingML terms: w:lineRule and w:line.
struct LineSpacing {
  std::string rule;  // "exact", "atLeast" or "auto"
  long long line = 0;
  bool operator==(const LineSpacing&) const = default;
};
/// The line spacing a record asks for; nullopt when it asks for none (no value, an
/// unknown rule, "single" without a value).
std::optional<LineSpacing> _line(const level_spec& spec);
/// The record's Latin font, or DEFAULT_EN_FONT when it names none or a Chinese one.
/// A null record counts as empty.
std::string _eff_en(const level_spec& spec);

// ---- What a run holds -------------------------------------------------------------------

/// Whether a w:t of the run holds CJK punctuation, an ideograph or a full-width form.
bool _run_has_cjk_text(Element run);
/// The text a run holds itself: its w:t texts, without those of runs nested in it.
std::string run_own_text(Element run);
/// The paragraph that holds `e` itself: its nearest enclosing w:p, so that a run of a
/// text box anchored in a paragraph belongs to the box's own paragraph. Empty when none.
Element owning_paragraph(Element e);
/// The runs a judgement looks at, in document order: every w:r of `p` itself (not of a
/// paragraph of a text box anchored in it) that has no w:commentReference child and
/// whose own text, stripped, is not empty. A run's own text leaves out the text of runs
/// nested in it (a text box in a picture run): those are text runs of their own.
std::vector<Element> text_runs(Element p);
/// A run set in a symbol font (a w:sym character, or Symbol, Wingdings, Webdings, MT
/// Extra and the like in a font slot): writing a text font into its slots would change
/// the glyphs the author chose, so its fonts are neither written nor judged.
bool is_symbol_run(Element run);
/// Whether a run is code set inline in a sentence: its own properties name a monospace
/// font for its Latin text ("Consolas", "Courier New"). The face is the author's marking of
/// code, so it is neither judged nor written over as the body's Latin font.
bool is_code_run(Element run);
/// Whether a run is raised or lowered by its own properties (a superscript citation
/// "[12]", the 2 of a hand-set "CO2"): its size is its own, smaller than the line's.
bool is_shifted_run(Element run);

// ---- A paragraph as its reader sees it ----------------------------------------------------

/// A paragraph's formatting as its reader sees it, read from the tree as it stands: its
/// own properties over its numbering level's indent over its style's chain over the
/// document defaults (effective_ppr's reading), and each run's own properties over its
/// character style over that.
class EffectiveFormat {
 public:
  EffectiveFormat(Element p, const StylesMap& styles);
  const PropDict& ppr() const { return ppr_; }
  /// The paragraph's own properties (_ppr_to_dict of its w:pPr), under which ppr() lies.
  const PropDict& own_ppr() const { return own_ppr_; }
  PropDict run(Element r) const;

 private:
  const StylesMap& styles_;
  StyleDefaults under_;
  PropDict own_ppr_;
  PropDict ppr_;
};

/// A paragraph read once for a judgement and its texts: its effective formatting, its
/// text runs and each one's effective run properties (read at first use). Valid while
/// the paragraph is not edited.
class ParaReading {
 public:
  ParaReading(Element p, const StylesMap& styles);
  Element para() const { return p_; }
  const StylesMap& styles() const { return styles_; }
  const EffectiveFormat& format() const { return eff_; }
  const std::vector<Element>& runs() const { return runs_; }
  /// format().run(runs()[i]).
  const PropDict& run_props(std::size_t i) const;

 private:
  Element p_;
  const StylesMap& styles_;
  EffectiveFormat eff_;
  std::vector<Element> runs_;
  mutable std::vector<std::optional<PropDict>> run_props_;
};

// ---- The judgement --------------------------------------------------------------------------

/// A property of a requirement record that a paragraph fails.
enum class FormatProp {
  EastAsianFont,  // a text run's Chinese text is in another font
  LatinFont,      // a text run's Latin text is in another font
  Size,           // a text run (not raised or lowered) is of another size
  Bold,           // bold is asked and no text run is bold
  Indent,         // the first-line indent differs from the one asked, or there is none
  NoIndent,       // no indent is asked and the first line is set in or out
  Hanging,        // the hanging indent differs from the one asked
  Alignment,
  SpacingBefore,
  SpacingAfter,
  LineSpacing,
};

/// One property failed, with what the reader sees of it, in the user's terms ("仿宋",
/// "10.5pt", "无缩进", "单倍行距").
struct FormatFault {
  FormatProp prop;
  std::string seen;
  bool operator==(const FormatFault&) const = default;
};

/// Keys of a requirement the generic rules make, never a profile's: the line spacing a
/// body is usually set in (1.25 to 1.5 lines, exactly or at least 18 to 25 pt) meets it,
/// whatever line spacing the record writes; and a first-line indent within this many
/// hundredths of a character of the one asked meets it.
inline constexpr const char* USUAL_LINE_KEY = "_usual_line_spacing";
inline constexpr const char* INDENT_TOLERANCE_KEY = "_indent_tolerance";
/// Key the check and the fix set on a paragraph that stands on one line: justified and
/// left alignment look alike there, so either meets a record that asks the other.
inline constexpr const char* ONE_LINE_KEY = "_one_line";
/// Key the check and the fix set on a heading's requirement where the heading is asked or
/// shown centred: an indent (first-line, left, or a right one against them) that moves
/// its line's centre more than half a character off the page's fails as NoIndent, since
/// the reader sees the heading off centre.
inline constexpr const char* CENTRED_KEY = "_centred";
/// Key the check and the fix set on a heading's requirement: where the record asks no
/// indent (顶格), a left indent of more than half a character fails too (NoIndent).
inline constexpr const char* HEADING_POSITION_KEY = "_heading";
/// Half a character, in hundredths: how far a heading may stand off its place unseen.
inline constexpr double HALF_CHAR_HUNDREDTHS = 50;
/// Key of a profile's record: the first-line indents, in twips, the template's own
/// paragraphs of the level show (a school that sets its headings 0.75 cm in writes 425
/// twips, whatever characters that makes at their size). An indent within a few twips
/// of one of them is the template's own and meets the record.
inline constexpr const char* SHOWN_FIRST_LINES_KEY = "first_line_twips";

/// The properties of `spec` the paragraph fails, in the order of FormatProp, each once;
/// empty when it meets the record. Fonts are judged slot by slot where the record names
/// one (the Chinese font on Chinese text, the Latin font on Latin letters and digits,
/// digits set in a Chinese font showing none; a font under its other name is the same
/// font); a value that does not read as a whole number counts as failing.
std::vector<FormatFault> format_faults(const ParaReading& para, const level_spec& spec);
/// The first-line indent of a paragraph that states it in twips alone (w:firstLine, no
/// character count), in hundredths of a character of its first text run's size: an indent
/// that spans fewer or more characters once that size changes. nullopt for any other.
std::optional<double> first_line_in_twips(const ParaReading& para);
/// The width of one character of the paragraph's first text run, in twips (a character
/// is as wide as its type is high); nullopt where its size is unknown.
std::optional<long long> char_twips(const ParaReading& para);
/// The first-line indent a paragraph shows, in twips: its characters (firstLineChars, not
/// zero) at its first text run's size, else its w:firstLine; nullopt where it sets none
/// or a hanging indent, or the size of its characters is unknown.
std::optional<long long> shown_first_line_twips(const ParaReading& para);
/// The left indent a paragraph shows, its own w:ind over its numbering level's over its
/// style chain's, in hundredths
/// of a character of its first text run's size; 0 where none is set.
double shown_left_hundredths(const ParaReading& para);
/// The same left indent in twips, at its first text run's size; nullopt where that size is
/// unknown.
std::optional<long long> shown_left_twips(const ParaReading& para);
/// The part of `spec` that names the properties of `faults`: what a writer writes so that
/// the paragraph meets the record and keeps everything else.
level_spec faulty_part(const level_spec& spec, const std::vector<FormatFault>& faults);
/// What `spec` asks of a property, in the user's terms ("黑体", "12pt", "首行缩进2字符",
/// "1.5倍行距", "固定值20磅", "居中").
std::string asked_text(FormatProp prop, const level_spec& spec);

/// Whether the line spacing a paragraph shows is one a body is usually set in.
bool usual_line_spacing(const PropDict& ppr);

// ---- The generic rules ----------------------------------------------------------------------

/// The body requirement of the generic rules: 宋体 with Times New Roman for Latin text,
/// 小四, two characters of first-line indent (a quarter of a character either way is two
/// characters to the eye: 420 twips at 小四), a usual line spacing (1.5 lines where it is
/// not one). They name no alignment, and the thesis's own Normal style is no rule.
level_spec generic_body_requirement();
/// What the generic rules give a heading that does not look like one: 黑体.
const level_spec& generic_heading_look();
/// Whether a paragraph is set apart from body text as a heading is: the text run that
/// holds most of its text is bold or set larger than 小四, or the one that holds most of
/// its Chinese text is in a 黑体-like font (黑体, 微软雅黑, 等线, 方正小标宋 and the like).
bool looks_like_heading(const ParaReading& para);

}  // namespace docx
