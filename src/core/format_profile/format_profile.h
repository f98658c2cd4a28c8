// format_profile.h: the format profile of a school template (its heading and body
// styles, the requirements its Word comments state, its structural pages, margins, table
// form and reference examples) as one JSON document; the summary block that heads every
// check and fix report; and the profile builder's command line.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/json.h"
#include "core/doc/judgement/requirements.h"
#include "core/doc/judgement/template_comments.h"
#include "core/doc/reading/zones.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/xml.h"

namespace format_profile {

using docx::level_spec;
/// Run or paragraph properties as a JSON object, under the keys of docx::PropDict.
using PropDict = Json;

// ---- Requirement records from styles and paragraphs -------------------------------

/// Requirement record (style form) of run and paragraph properties: the Chinese font
/// (East Asian slot only), the Latin font, half-point size, bold, alignment, one indent
/// (a first-line indent in whole characters, to the nearest, as the page shows it; a
/// firstLineChars of 0 gives way to a firstLine beside it), line spacing, and the
/// spacing before and after: `before_lines`/`after_lines` in lines (a real number,
/// hundredths / 100) where a lines value holds (docx::spacing_of), else
/// `before_pt`/`after_pt` in whole points. Keys whose source is missing or does not
/// convert are left out.
level_spec _style_spec(const PropDict& rpr, const PropDict& ppr);
/// The same for one styles-table entry; {} for nullptr.
level_spec _style_spec(const docx::StyleRecord* info);
/// Requirement record of style `sid` as its paragraphs show it: each property from the
/// style, else its basedOn chain, else the document defaults, the Chinese font through
/// the theme where the East Asian slot names one; {} for a style the table lacks.
level_spec _effective_style_spec(const std::string& sid, const docx::StylesMap& styles);

/// What paragraph `p` sets itself: (run map from its first run that sets anything,
/// paragraph map from its own w:pPr). Values are non-empty texts, `bold` a boolean.
std::pair<PropDict, PropDict> _para_direct_fmt(docx::Element p);

/// Requirement record of a real paragraph: what its paragraph style shows (the default
/// paragraph style without a reference; inherited values included) overlaid entry by
/// entry by its direct formatting.
level_spec _para_xml_spec(docx::Element p, const docx::StylesMap* styles = nullptr);

/// `base` with every non-null entry of `override` written over it (null counts as {});
/// an override's spacing in points also removes the base's spacing in lines on that side.
level_spec _merge_specs(const Json& base, const Json& override);

/// Heading level named by a style id or name ("Heading2", "标题 3"): the id is tried
/// first; nullopt when neither names one.
std::optional<int> _style_level(const std::optional<std::string>& sid, const std::optional<std::string>& name);

// ---- Sample paragraphs -------------------------------------------------------------

/// The template's own paragraphs that show its body text and its headings: indices into
/// the paragraph records, in document order.
struct TemplateSamples {
  /// Prose of the sample thesis's body (from _sample_start on, before the references):
  /// no heading, no paragraph in a heading style or at an outline level, no structural
  /// title, no note to the student (_is_instruction_note), no typed contents entry, no
  /// table cell, text box, caption or list, no label of fewer than four characters;
  /// placeholders (_is_placeholder_text) included.
  std::vector<std::size_t> body;
  /// The headings of levels 1, 2 and 3 as a reader sees them, structural titles and typed
  /// contents entries aside. Where some of a level's headings stand in a heading style, at
  /// an outline level or in Word's numbering, a line whose only claim to the level is its
  /// typed number ("1. 轻量级" in the body style) is none of them.
  std::array<std::vector<std::size_t>, 3> heading;
};
TemplateSamples _template_samples(const std::vector<docx::ParagraphRecord>& paras, const docx::DocZones& zones);
/// Where the template's body begins: its first chapter heading (DocZones::first_chap),
/// else its first heading of level 1 that is no structural title; nullopt without one.
std::optional<std::size_t> _body_start(const std::vector<docx::ParagraphRecord>& paras, const docx::DocZones& zones);
/// Requirement record (style form) of what a reader sees on paragraph `p`: its own
/// paragraph properties over its style's chain over the document defaults, and the
/// properties of its first run of text (not raised or lowered) the same way.
level_spec _shown_spec(docx::Element p, const docx::StylesMap& styles);
/// The record the samples agree on: per property (docx keys grouped as one property
/// each) the form most of them show, by count of paragraphs, then by their weight
/// (`weights` by the same index, 1 where missing), then the first shown; among forms as
/// many paragraphs show, the one `preferred` (the style's own values) states wins. A
/// property they mostly leave open stays open. {} for no sample.
level_spec _agreed_spec(const std::vector<level_spec>& shown, const std::vector<std::size_t>& weights = {},
                        const level_spec& preferred = Json::object());
/// The template's own prose outside its sample thesis's chapters and reference list (an
/// abstract's or a declaration's sentences): body-level paragraphs of at least ten
/// characters, neither centred nor set to the right, that are no heading, title, keywords
/// line, note to the student, placeholder or typed contents entry.
std::vector<std::size_t> _prose_outside_chapters(const std::vector<docx::ParagraphRecord>& paras,
                                                const docx::DocZones& zones, const docx::StylesMap& styles);
/// Record `spec` of `samples` without its Chinese font where none of them shows Chinese
/// text and that font is the theme's East Asian one their style falls back to: an English
/// title ("References" in heading 1) or a list of English entries names no Chinese font.
level_spec _without_unshown_zh_font(level_spec spec, const std::vector<docx::Element>& samples,
                                    const docx::StylesMap& styles);
/// Record `spec` of the body's `samples` without its Latin font where none of them holds a
/// Latin letter, and neither their runs nor a style under them other than the default
/// paragraph style names a Latin font: the font the default style's Latin slot holds is
/// none the template shows (WPS writes Calibri there), and only the template's rules in
/// words or comments name one.
level_spec _without_unshown_en_font(level_spec spec, const std::vector<docx::Element>& samples,
                                    const docx::StylesMap& styles);
/// _agreed_spec of the samples at `samples` (indices into `paras`), each weighted by the
/// characters of its own text (at most 200), with `style_values` (what the level's style
/// shows) preferred among equals; the Latin font as the samples holding Latin letters
/// show it, the Chinese font as those holding Chinese show it, where any does. A
/// placeholder sample (_is_placeholder_text) shows the paragraph's layout (alignment,
/// indents, spacing) and nothing of its characters. The samples of a `heading` level that
/// hold no Chinese ask no Chinese font their style takes from the theme.
level_spec _samples_spec(const std::vector<std::size_t>& samples, const std::vector<docx::ParagraphRecord>& paras,
                         const docx::StylesMap& styles, bool heading = false,
                         const level_spec& style_values = Json::object());

// ---- What a template's pages hold besides samples ------------------------------------

/// The notes in brackets a text carries: the stripped texts inside （…） and (…), in order.
std::vector<std::string> _bracket_notes(std::string_view text);
/// Whether a stripped line is an entry of a contents list typed by hand: a leader of dots
/// or ellipses before its page number or the placeholder for it ("第一章 ☆☆☆……………×").
bool _is_typed_contents_entry(std::string_view stripped);
/// Whether a stripped text is a placeholder to type over: its notes in brackets aside,
/// mostly placeholder marks (×, ☆, □ and the like; at least three).
bool _is_placeholder_text(std::string_view stripped);
/// Whether a paragraph is a note to the student rather than a sample: its whole text in
/// brackets, opening with 注： (说明：, 提示：), set in a box, opening in a note's colour
/// (_opens_as_hint), or stating a format as a note does (_states_format). The check and
/// the profile read the notes alike through it.
bool _is_instruction_note(docx::Element p, std::string_view stripped);
/// Whether a stripped line, its notes in brackets aside, names a format in the
/// requirement language ("表名：宋体五号，居中，位于表上", "图中用字为五号。"): no sample of
/// the body's, whatever else it is. A placeholder line never does (its note speaks of it).
bool _names_format(std::string_view stripped);
/// Whether a stripped line states a format as a note to the student does: it names one
/// (_names_format) or where the text stands ("图与下文空一行", "半角空格两个"), in clauses
/// as short as a note, ending no sentence and leading in to nothing. A sentence of prose
/// that names a font in passing states none.
bool _states_format(std::string_view stripped);
/// Whether a stripped line is an article of a regulation ("第一条 …", "第十二条").
bool _is_regulation_article(std::string_view stripped);
/// Where the template's sample thesis begins: _body_start, or, in a template that opens
/// with a regulation or writing guide set out in articles, the first chapter heading
/// after its last article (nullopt when none follows: the template holds its rules alone).
std::optional<std::size_t> _sample_start(const std::vector<docx::ParagraphRecord>& paras, const docx::DocZones& zones);

/// Where the sample thesis that opens at `start` ends: its reference list's title, its
/// acknowledgements or appendix, whichever comes first (the contents page's lines for them
/// aside); the number of paragraphs without one.
std::size_t _sample_end(const std::vector<docx::ParagraphRecord>& paras, const docx::DocZones& zones, std::size_t start);

// ---- Requirements the template's text states -------------------------------------------

/// The requirements the template's own sample thesis states in words, in the requirement
/// language of its comments (parse_comment_spec): a note in brackets on a heading
/// ("1.1☆☆☆（四号、黑体、顶格）") or on the line right under it, one on a body line that
/// names the body ("正文（小四号、宋体、1.25倍行距）") and one that ends a line of the body's
/// prose ("……的讲解。（小四号、宋体，行距1.25倍）"); keyed "h1", "h2", "h3" and
/// "body", the first statement of a property holding. Contents lines never state one.
Json _text_requirements(const std::vector<docx::ParagraphRecord>& paras, const docx::DocZones& zones);
/// Whether a note, or the words before it on its line, names the body text ("正文",
/// "正文内容：小四号宋体").
bool _names_body(std::string_view note, std::string_view before = {});

// ---- Body style choice -------------------------------------------------------------

/// The paragraph style most body samples of the template use (TemplateSamples::body).
/// Among equal counts a style other than the default paragraph style wins, then the first
/// counted. nullopt when the template has no body sample in a paragraph style it defines.
std::optional<std::string> _body_text_style(const std::vector<docx::ParagraphRecord>& paras,
                                            const docx::DocZones& zones, const TemplateSamples& samples,
                                            const docx::StylesMap& styles);

/// Style id -> number of paragraphs under `root` that use it; a paragraph without a
/// style counts for `default_sid`, the default paragraph style ("Normal" unless the styles
/// part marks another: localised templates give it ids such as "a" or "1").
std::map<std::string, int> _body_style_usage(docx::Element root, const std::string& default_sid = "Normal");
/// Whether the style id or the name is a whole body-style name (not a prefix hit).
bool _is_exact_body_name(const std::optional<std::string>& sid, const std::optional<std::string>& name);
/// The body style among the candidate style records (`styleId`, `name`, ...): a whole
/// name (or the default paragraph style `default_sid`) beats a prefix hit, then the most
/// used wins, then the earliest. nullptr when empty.
const Json* _pick_body_style(const std::vector<Json>& cands, docx::Element root,
                             const std::string& default_sid = "Normal");

// ---- Structural-page requirements ---------------------------------------------------

/// Whether a run of the paragraph's own text carries a direct colour other than black,
/// white, auto or a grey the page shows black (the template author's notes to the
/// student). A callout's text box anchored in the paragraph speaks of it and leaves it a
/// sample.
bool _is_hint_para(docx::Element p);
/// The text that closes the paragraph's own text in a note's colour (as _is_hint_para
/// reads colours), from its last run of text back to the first plain one, tabs as blanks,
/// stripped: "期刊请写明页码" in red after a reference entry; "" when its last run is plain.
std::string _closing_hint_text(docx::Element p);
/// Whether the paragraph's text opens in a note's colour (its first run of text, as
/// _is_hint_para reads colours): a note to the student, where a heading that only ends
/// with a coloured note on its format ("第一章  绪论（居中、三号、黑体）") is the sample.
bool _opens_as_hint(docx::Element p);
/// Fills the structural-page title and body categories and the reference categories of
/// `cats` that are still empty, from the template's own body-level paragraphs (lines of
/// the table of contents, table cells and text boxes never serve), each as its reader
/// sees it (_shown_spec); a page's body sample lies before the next heading. A sample
/// paragraph in the body style `body_sid` (the default paragraph style when not given)
/// takes the comments' "body" record where it states nothing itself (_under_body_rule);
/// the English abstract's title takes the comments' "abstract_title" record when they
/// give one and none of its own. A title that opens a page inside a paragraph
/// ("不标页码<page break>ABSTRACT") is read from that page's part. A page's body sample
/// takes what the notes in brackets on its own line state in words (the requirement
/// language of the comments) over what it shows, and `stated_in_words`, when given,
/// receives those statements by category; a line wholly in brackets that names no body
/// speaks of the title above it and is no sample. A title takes the same way what its
/// note after it on its line and those lines right under it state.
void _extract_structural_dual_specs(docx::Element root, Json& cats, const docx::StylesMap* styles = nullptr,
                                    const std::optional<std::string>& body_sid = std::nullopt,
                                    Json* stated_in_words = nullptr);
/// A sample paragraph's record `sample` with every property that the school's body
/// requirement `body_rule` gives differently and that `p` does not state itself
/// (_para_direct_fmt) taken from the requirement: the body comment corrects the body
/// style the sample shows.
level_spec _under_body_rule(docx::Element p, level_spec sample, const Json& body_rule);

// ---- Template heading styles ----------------------------------------------------------

/// Whether a style is a real heading style: its name says heading/标题, or its id is
/// Heading1..Heading3. `info` may be nullptr.
bool _is_heading_style_id(std::string_view sid, const docx::StyleRecord* info);
/// The paragraph style the template defines for heading level `n` ("heading 3", "标题 3",
/// "Heading3"), contents and appendix styles aside: the first in the styles part that a
/// paragraph of the template takes (`used`: style id -> paragraphs, _body_style_usage),
/// else the first.
std::optional<std::string> _defined_heading_style(int n, const docx::StylesMap& styles,
                                                  const std::map<std::string, int>& used = {});
/// Level key -> {level, styleId, name, font, size, xml} of the style that the template's
/// own headings of levels 1 to 3 use most (table-of-contents lines and appendix styles
/// never count); a level the template shows no heading of, below a level set in the
/// template's own heading style of that level, takes _defined_heading_style.
/// `styles_root` is the parsed styles part that `styles` was read from (empty handle: none).
Json _heading_style_map(docx::Element styles_root, const docx::StylesMap& styles, docx::Element root);

// ---- Requirement section ---------------------------------------------------------------

/// The profile's `spec` section from the comment requirements bundle.
Json _build_spec(const docx::comment_specs& specs);

// ---- Extraction ----------------------------------------------------------------------

/// The format profile of the template at `path`. Throws docx::PackageError or
/// docx::XmlError when the template cannot be read; only the table step is forgiving.
Json extract(const std::filesystem::path& path);

/// The profile as the builder writes it: UTF-8, indent 2, no final line feed.
std::string profile_text(const Json& profile);

// ---- Summary block -------------------------------------------------------------------

/// The Markdown block that heads the check and fix reports: what was taken from the
/// school template, with a warning when nothing or no comment was found. Ends with one
/// line feed. Members of the wrong shape are read as empty; it never throws.
std::string profile_summary_block(const Json& profile);
/// A font size for display: half-points above 20 are halved; other texts unchanged.
std::string _pt(const Json& value);
/// A margin in twips as centimetres ("3.00cm"); texts that are no number unchanged.
std::string _cm(const Json& value);

// ---- Command line ----------------------------------------------------------------------

/// `format-profile 模板.docx [-o profile.json]`; args[0] is the program name. Returns the
/// exit status: 0 done, 1 usage, 2 the template could not be read or the file not written.
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace format_profile
