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
#include "core/doc/judgement/conformance.h"
#include "core/doc/judgement/requirements.h"
#include "core/doc/records/records.h"
#include "core/doc/records/toc.h"
#include "core/doc/records/units.h"
#include "core/doc/xml/xml.h"

namespace headings_fix {

using docx::Element;
using docx::level_spec;
using docx::_cm_to_twips;

/// Style ids of the profile's heading styles (`heading_sids`).
using StyleIdSet = std::set<std::string, std::less<>>;

// Units, the values of a requirement record, the runs a judgement reads and the judgement
// itself are the shared ones (docxutils/conformance.h), which the check uses too.
using docx::AUTO_LINE_SINGLE;
using docx::HUNDREDTHS_PER_CHAR;
using docx::HUNDREDTHS_PER_LINE;
using docx::TWIPS_PER_CHAR;
using docx::TWIPS_PER_CM_HANGING;
using docx::TWIPS_PER_PT;
using docx::key_present;
using docx::key_set;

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
using docx::_run_has_cjk_text;
/// Whether the run holds a picture (w:drawing or w:pict at any depth).
bool _run_has_image(Element run);
using docx::text_runs;

// ---- Values of a requirement record ---------------------------------------------

using docx::read_num;
using docx::_num;
/// _num in C's "%g" form, then `suffix` ("2字符" with suffix "字符" -> "2字符").
std::string _num_str(const Json& v, std::string_view suffix = "", double dflt = 0);
using docx::_lines_hundredths;
using docx::_align;
using docx::LineSpacing;
using docx::_line;
using docx::_eff_en;

// ---- Writers ------------------------------------------------------------------------

/// Brings the paragraph's w:pPr to the record: style (when given), alignment, indentation,
/// spacing and line spacing, page break before. What the record states is written; what
/// it leaves out stays, unless `style_val` gives the paragraph another style: its direct
/// alignment, spacing and indent then go, so that the style shows. A direct indent also
/// goes where the record gives or forbids one. New children go to their schema place.
/// An indent in characters is written with its twips beside it, at the size the record
/// sets, else at `char_twips` (the width of one of the paragraph's characters), else at
/// 12 pt: Word reads the characters, other readers the twips.
void _set_para_format(Element p, const level_spec& spec, const std::optional<std::string>& style_val = std::nullopt,
                      std::optional<long long> char_twips = std::nullopt);
/// Sets the paragraph's style reference and nothing else.
void _set_style(Element p, std::string_view style_val);
/// What a paragraph that takes another style keeps of its look: all of it, or its runs'
/// look alone (the new style then shows its alignment, spacing and indent), or its runs'
/// look with its own paragraph format as it stands (a style whose definition is replaced
/// under the same id: what the paragraph states itself stays, the rest is the new one's).
enum class KeptLook { All, Runs, RunsOnly };
/// Gives the paragraph another style and keeps its look: where the new style would show
/// another alignment, indent, spacing, page break before, or another font, size, weight
/// or colour on a text run, the paragraph or the run states what it showed before. Its
/// outline level and numbering are the new style's. `styles` is what the paragraph shows
/// now; `styles_after`, when given, the styles the new style id resolves in once the
/// copy is written (a school's definition placed over the thesis's).
void _set_style_keeping_look(Element p, std::string_view style_val, const docx::StylesMap& styles,
                             KeptLook kept = KeptLook::All, const docx::StylesMap* styles_after = nullptr);
/// The indent a paragraph shows (its first line and its left side), read before a change
/// that may move it (its numbering stated on the paragraph, where its style gave it: the
/// level's indent then lies over the style's). `restore` makes the paragraph's own w:ind
/// show it again where the paragraph now shows another; the right side stays.
class ShownIndent {
 public:
  ShownIndent(Element p, const docx::StylesMap& styles);
  void restore(Element p, const docx::StylesMap& styles) const;

 private:
  docx::PropDict ppr_;
  double left_ = 0;
  std::optional<long long> left_twips_;
};
/// Hands every run of `p` itself except comment-reference runs to _set_run_rpr; the runs of
/// a text box anchored in `p` belong to the box's paragraphs. A size the record sets goes
/// to the paragraph mark (w:pPr/w:rPr) too: Word draws the paragraph's number in it.
void _format_runs(Element p, const level_spec& spec);
/// Brings the run's fonts, bold and size (w:rFonts, w:b, w:bCs, w:sz, w:szCs) to the
/// record and keeps every other run property. What the record names is written (the
/// Latin slots take _eff_en when it names a Latin font); what it leaves out of the five
/// stays as the run had it; the run's own bold stays unless the record speaks of bold.
/// Picture runs, and records that set none of zh_font, en_font, bold and sz, leave
/// the run unchanged.
void _set_run_rpr(Element run, const level_spec& spec);
/// Writes the part of `spec` that the paragraph read as `before` fails (`faults`, from
/// docx::format_faults of that reading), runs first, and keeps the rest of its look: an
/// indent stated in twips alone, right or not asked, is restated in characters where the
/// size of the text changes, so that it keeps its width to the eye (two characters stay
/// two), and a size that outgrows the cells of a character grid leaves the grid
/// (_keep_off_char_grid).
void _write_faults(const docx::ParaReading& before, const std::vector<docx::FormatFault>& faults,
                   const level_spec& spec);
/// Where the paragraph read as `before` lies on its section's character grid and a size of
/// `half_points` would take more of the grid's cells per character than its text took,
/// the paragraph stops snapping to the grid (w:snapToGrid w:val="0"): its characters keep
/// their own width instead of two cells each.
void _keep_off_char_grid(const docx::ParaReading& before, long long half_points);
/// Puts a detached run-property element into `rpr` at its schema place (after children
/// of equal rank; unknown names and other namespaces last).
void _insert_rpr_child(Element rpr, Element child);

// ---- Needs-fix tests --------------------------------------------------------------

using docx::USUAL_LINE_KEY;
using docx::INDENT_TOLERANCE_KEY;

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

/// Sets the top, bottom, left and right margins of every live portrait section that holds
/// a paragraph of `chapter_text` (docx::chapter_text; none: the last section alone), to
/// the profile's required margins (docx::required_margins). One change
/// for each side, its old display that of every section changed ("2.54cm、3.00cm").
/// Section properties recorded inside a tracked change are never edited. Throws
/// MarginError (see there) before anything is written.
MarginResult _fix_sect_margins(Element root, const Json& profile, const std::vector<Element>& chapter_text = {});

// ---- Before and after texts -------------------------------------------------------

/// What the record asks for: "字体宋体 / 字号小四 / 首行缩进2字符 / 固定值20磅", or
/// "（同模板）" when none of these applies.
std::string _fmt_summary(const level_spec& spec);
/// The "before" and "after" texts of a rewrite that brings the properties of `faults` to
/// `spec`: each as the reader saw it and as it is asked ("字号10.5pt / 无缩进" and
/// "字号小四（12pt） / 首行缩进2字符").
struct ChangeTexts {
  std::string was, now;
};
ChangeTexts _change_texts(const std::vector<docx::FormatFault>& faults, const level_spec& spec);
/// The paragraph's formatting as its reader sees it (as _para_needs_fix reads it): the
/// first text run's East Asian font and size, and whether the first line is indented
/// ("字体黑体 / 字号16pt / 无缩进"); never empty.
std::string _current_fmt(Element p, const docx::StylesMap& styles);

}  // namespace headings_fix
