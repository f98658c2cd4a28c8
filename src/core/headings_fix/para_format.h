// para_format.h: the fixer's paragraph tools: what a paragraph or a run holds, how the
// values of a requirement record (`level_spec`) read in WordprocessingML units, the
// writers that bring a paragraph and its runs to a record, the needs-fix tests of body
// paragraphs and headings, the page margins of the last section, and the before/after
// texts of the change list. Centimetres to twips is docx::_cm_to_twips (units.h).
#pragma once

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/json.h"
#include "core/docxutils/records.h"
#include "core/docxutils/requirements.h"
#include "core/docxutils/toc.h"
#include "core/docxutils/units.h"
#include "core/docxutils/xml.h"

namespace headings_fix {

using docx::Element;
using docx::level_spec;
using docx::_cm_to_twips;

/// Style ids of the profile's heading styles (`heading_sids`).
using StyleIdSet = std::set<std::string, std::less<>>;

constexpr long long TWIPS_PER_PT = 20;
constexpr long long TWIPS_PER_CHAR = 240;         // first-line indent given in twips
constexpr long long HUNDREDTHS_PER_CHAR = 100;    // firstLineChars, leftChars, hangingChars
constexpr long long TWIPS_PER_CM_HANGING = 567;   // hanging indents by length
constexpr long long AUTO_LINE_SINGLE = 240;       // automatic line spacing, 240ths of a line
constexpr long long HUNDREDTHS_PER_LINE = 100;    // spacing in lines: beforeLines, afterLines

// ---- Keys of a requirement record -------------------------------------------------

/// Present: the record holds the key with a non-null value (0, false and "" included).
bool key_present(const level_spec& spec, std::string_view key);
/// Set: present, and not false, not a numeric zero, not "" and not an empty list or
/// map (the text "0" is set): js::truthy of the value.
bool key_set(const level_spec& spec, std::string_view key);

// ---- What a paragraph or a run holds ----------------------------------------------

/// Texts of every w:t below `p`, joined, not stripped (text boxes included).
std::string _text_of(Element p);
/// w:val of the paragraph's own w:pPr/w:pStyle; nullopt when any step is missing. A view
/// into the tree: valid while the paragraph's style reference is not set again.
std::optional<std::string_view> _cur_style_id(Element p);
/// Table-of-contents style (by name; a heading style of the profile never is one) and
/// table-of-contents field instruction in the paragraph: docx (toc.h).
using docx::_is_toc_style;
using docx::_para_has_toc_field;
/// TOC leftover text, a TOC style, or a TOC field.
bool _is_toc_para(Element p, const docx::StylesMap& styles, const StyleIdSet& heading_sids);
/// Whether a w:t of the run holds CJK punctuation, an ideograph or a full-width form.
bool _run_has_cjk_text(Element run);
/// Whether the run holds a picture (w:drawing or w:pict at any depth).
bool _run_has_image(Element run);
/// The runs the needs-fix tests look at, in document order: every w:r below `p` that
/// has no w:commentReference child and whose own text, stripped, is not empty. A run's
/// own text leaves out the text of runs nested in it (a text box in a picture run):
/// those are text runs of their own.
std::vector<Element> text_runs(Element p);

// ---- Values of a requirement record ---------------------------------------------

/// A number read tolerantly: numbers as they are (true 1, false 0); texts keep only
/// decimal digits (any script), "." and "-" ("2字符" 2, "20磅" 20, "1,5" 15); nullopt
/// for null or what then does not read ("", "2-3", "1.2.3").
std::optional<double> read_num(const Json& v);
/// read_num, or `dflt`.
double _num(const Json& v, double dflt = 0);
/// _num in C's "%g" form, then `suffix` ("2字符" with suffix "字符" -> "2字符").
std::string _num_str(const Json& v, std::string_view suffix = "", double dflt = 0);
/// The spacing a record asks in lines (`before_lines`, `after_lines`: lines) as the
/// hundredths of a line that w:beforeLines and w:afterLines hold, to the nearest (ties
/// to even): what the writer writes and the needs-fix test compares.
long long _lines_hundredths(const level_spec& spec, const char* key);
/// w:jc value of an alignment word: "center", "both", "left" or "right" ("both" for
/// any word not in the table; keys are exact).
std::string _align(const Json& val);

/// Line spacing in WordprocessingML terms: w:lineRule and w:line.
struct LineSpacing {
  std::string rule;  // "exact", "atLeast" or "auto"
  long long line;    // twips for exact/atLeast, 240ths of a line for auto
  bool operator==(const LineSpacing&) const = default;
};
/// The line spacing a record asks for; nullopt when it asks for none (no value, an
/// unknown rule, "single" without a value).
std::optional<LineSpacing> _line(const level_spec& spec);
/// The record's Latin font, or DEFAULT_EN_FONT when it names none or a Chinese one.
/// A null record counts as empty.
std::string _eff_en(const level_spec& spec);

// ---- Writers ------------------------------------------------------------------------

/// Brings the paragraph's w:pPr to the record: style (when given), alignment, indentation,
/// spacing and line spacing, page break before. What the record states is written; what
/// it leaves out stays, unless `style_val` gives the paragraph another style: its direct
/// alignment, spacing and indent then go, so that the style shows. A direct indent also
/// goes where the record gives or forbids one. New children go to their schema place.
void _set_para_format(Element p, const level_spec& spec,
                      const std::optional<std::string>& style_val = std::nullopt);
/// Sets the paragraph's style reference and nothing else.
void _set_style(Element p, std::string_view style_val);
/// Gives the paragraph another style and keeps its look: where the new style would show
/// another alignment, indent, spacing, page break before, or another font, size or weight
/// on a text run, the paragraph or the run states what it showed before. Its outline
/// level and numbering are the new style's.
void _set_style_keeping_look(Element p, std::string_view style_val, const docx::StylesMap& styles);
/// Hands every run below `p` except comment-reference runs to _set_run_rpr.
void _format_runs(Element p, const level_spec& spec, bool back_to_style = false);
/// Brings the run's fonts, bold and size (w:rFonts, w:b, w:bCs, w:sz, w:szCs) to the
/// record and keeps every other run property. What the record names is written (the
/// Latin slots take _eff_en when it names a Latin font); what it leaves out of the five
/// stays as the run had it, or, with `back_to_style` (its paragraph takes another style),
/// goes so that the style decides; the run's own bold stays unless the record speaks of
/// bold. Picture runs, and records that set none of zh_font, en_font, bold and sz, leave
/// the run unchanged.
void _set_run_rpr(Element run, const level_spec& spec, bool back_to_style = false);
/// Puts a detached run-property element into `rpr` at its schema place (after children
/// of equal rank; unknown names and other namespaces last).
void _insert_rpr_child(Element rpr, Element child);

// ---- Needs-fix tests --------------------------------------------------------------

/// Keys of a requirement the generic rules make, never a profile's: the line spacing a
/// body is usually set in (1.25 to 1.5 lines, exactly or at least 18 to 24 pt) meets it,
/// whatever line spacing the record writes; and a first-line indent within this many
/// hundredths of a character of the one asked meets it.
inline constexpr const char* USUAL_LINE_KEY = "_usual_line_spacing";
inline constexpr const char* INDENT_TOLERANCE_KEY = "_indent_tolerance";

/// Whether a body-like paragraph must be rewritten to `spec`: some requirement the
/// record states is not met by the paragraph as its reader sees it (its own and its
/// text runs' formatting over its style's chain over the document defaults). Fonts are
/// judged slot by slot where the record names one: the Chinese font on Chinese text, the
/// record's Latin font (_eff_en) on Latin text. A value that does not read as a whole number counts as not conforming.
bool _para_needs_fix(Element p, const level_spec& spec, const docx::StylesMap& styles);
/// The style id to give a heading of level `lvl`: `target` when the document defines
/// it, else the document's own heading style of that level found by its name, else
/// `target`.
std::optional<std::string> _resolve_heading_style(const std::optional<std::string>& target,
                                                  const docx::StylesMap& styles, int lvl);
/// Whether a heading must be restyled and rewritten: its style differs from `target`,
/// or its formatting as its reader sees it does not meet `hspec` (the tests of
/// _para_needs_fix).
bool _heading_needs_fix(Element p, const level_spec& hspec, const std::optional<std::string>& target,
                        const docx::StylesMap& styles);

// ---- Page margins -----------------------------------------------------------------

/// A current margin that is not a whole number of twips, or a profile whose `spec` or
/// `page` is not a map. Nothing has been changed when it is thrown.
struct MarginError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct MarginChange {
  std::string side;       // "上", "下", "左", "右"
  std::string old_shown;  // "2.54cm", or "（默认）" when the side was not set
  std::string new_shown;  // "2.50cm"
  bool operator==(const MarginChange&) const = default;
};

struct MarginResult {
  bool changed = false;
  std::vector<MarginChange> entries;  // top, bottom, left, right; only the changed sides
};

/// Sets the top, bottom, left and right margins of the live last section, and of every
/// live portrait section that ends after `body_start` (the first chapter's paragraph;
/// none: the last section alone), to the profile's spec.page (centimetres). One change
/// for each side, its old display that of every section changed ("2.54cm、3.00cm").
/// Section properties recorded inside a tracked change are never edited. Throws
/// MarginError (see there) before anything is written.
MarginResult _fix_sect_margins(Element root, const Json& profile, Element body_start = Element());

// ---- Before and after texts -------------------------------------------------------

/// What the record asks for: "字体宋体 / 字号小四 / 首行缩进2字符 / 固定值20磅", or
/// "（同模板）" when none of these applies.
std::string _fmt_summary(const level_spec& spec);
/// The paragraph's formatting as its reader sees it (as _para_needs_fix reads it): the
/// first text run's East Asian font and size, and whether the first line is indented
/// ("字体黑体 / 字号16pt / 无缩进"); never empty.
std::string _current_fmt(Element p, const docx::StylesMap& styles);

}  // namespace headings_fix
