// passes.h: the working passes of the fix over the main document tree: the school's
// heading style definitions, caption and note paragraphs, hanging-indent tiers of
// reference entries, pictures, the Word comments that mark changes, punctuation and
// stray automatic numbering in the body, and small text beside tables and pictures.
// Every pass changes the tree in place and returns its change records; none writes
// the package.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/json.h"
#include "core/doc/package/package.h"
#include "core/doc/reading/zones.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/xml.h"
#include "core/headings_fix/change_record.h"
#include "core/headings_fix/para_format.h"

namespace headings_fix {

// ---- Template heading styles -------------------------------------------------------

/// Heading level -> styleId.
using StyleLevelMap = std::map<int, std::string>;

/// `need_defs`: styleId -> complete w:style definition text, in the profile's order.
using NeedDefs = std::vector<std::pair<std::string, std::string>>;

/// The levels the profile's `headingStyles` names, with their styleIds; entries without
/// a styleId are left out. Throws std::invalid_argument for a key that is not a
/// decimal integer text.
StyleLevelMap _style_map_from_profile(const Json& profile);

/// The requirement record a style definition declares itself (East Asian and Latin
/// font, whole size, bold on, alignment); nullopt for an empty or unreadable text and
/// for a definition that declares none of them.
std::optional<level_spec> _style_xml_to_hspec(std::string_view xml_str);

/// The definition with its outline level set: `level` counts as the profile does
/// (1 to 9, 0 for body text) and is written as Word counts (level - 1, body "9").
/// A level outside 0..9 leaves the outline as it was. Throws docx::XmlError when the
/// text does not parse. The result has no XML declaration and keeps every namespace
/// declaration of the input.
std::string inject_outline(std::string_view xml_snippet, int level);

/// The definition with a zero first-line indent (w:pPr/w:ind firstLineChars and
/// firstLine "0", no hanging indent; left and right indents kept). Throws XmlError.
std::string _remove_indent_from_style_xml(std::string_view xml_snippet);

/// Whether a definition can be used for `style_id`: it parses, its root is w:style and
/// its w:styleId equals `style_id`. On failure `why` says what is wrong.
bool usable_style_def(std::string_view xml, std::string_view style_id, std::string* why = nullptr);

/// `need_defs` from the profile's `headingStyles`: each record with a styleId and a
/// definition, its outline level injected when the record states one, its indent
/// removed when the level's requirement forbids one; a later record with the same
/// styleId replaces the earlier text in its place. A definition that is not usable
/// (see usable_style_def) is skipped with a "[样式定义注入跳过] " line on `err`.
NeedDefs _build_need_defs(const Json& profile, std::ostream& err);

/// One template heading definition to put into the thesis: its id in the template, its
/// text (as _build_need_defs made it), its heading level and that level's requirement.
struct TemplateStyleDef {
  std::string id;
  std::string xml;
  int level = 0;
  level_spec want = Json::object();
  /// The Chinese face the definition showed in the template, its theme resolved there
  /// (the profile's "font"); "" when not known.
  std::string east_asia_face;
};

/// `need_defs` as they go into the thesis, in the order of `defs`. Each goes in under its
/// own id when the thesis does not define it or defines the same heading there (same
/// name, or a heading of that level by outline or style name), else under the thesis's
/// paragraph style of the same name, else under a fresh id; `placed_as` maps each
/// template id to the id used. Each definition then stands on the thesis's styles
/// (basedOn: the replaced style's base, else the thesis's default paragraph style; next:
/// that default style; link: the replaced style's), drops
/// the template's numbering for the replaced style's own, names by face each font it named
/// through the template's theme that the thesis's theme would show as another face, states
/// its level's requirement itself (a forbidden indent as a zero one; a font it names
/// replaces the slot's theme attribute) and never becomes a default style. A
/// definition that does not parse is skipped with a "[样式定义注入跳过] " line on `err`.
/// `thesis_root` is the thesis's styles part (empty when it has none); `lists` the ids of
/// the lists its numbering part defines.
NeedDefs _place_style_defs(const std::vector<TemplateStyleDef>& defs, const docx::StylesMap& thesis,
                           docx::Element thesis_root, const std::set<std::string, std::less<>>& lists,
                           std::map<std::string, std::string>& placed_as, std::ostream& err);

/// The source package has no styles part, or it cannot be read.
struct StyleInjectError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The new text of "word/styles.xml": the source's styles part without any w:style
/// whose id is injected, then each usable definition of `need_defs` appended in order
/// (one that is not usable is skipped with a "[样式定义注入跳过] " line on `err`).
/// Throws StyleInjectError (no styles part) and docx::XmlError/PackageError.
std::string _inject_style_defs(const docx::Package& src, const NeedDefs& need_defs, std::ostream& err);
/// The same styles part as a tree, for a caller that adds to it before it is written.
docx::XmlDoc _styles_with_defs(const docx::Package& src, const NeedDefs& need_defs, std::ostream& err);
std::string _inject_style_defs(const std::filesystem::path& src, const NeedDefs& need_defs, std::ostream& err);

// ---- Captions and notes ------------------------------------------------------------

/// One direct child of w:body: kind "p", "tbl" or "other".
struct FlowEntry {
  std::string kind;
  docx::Element el;
};
/// The body flow: the direct children of w:body in order (empty without a w:body).
std::vector<FlowEntry> _body_flow(docx::Element root);

/// A picture paragraph: a w:drawing or w:pict inside, or any element whose local name
/// is "imagedata" or "shape". False for an empty handle.
bool _has_image(docx::Element p);

/// "表3-1", "Table 3", "Tab.3", "续表 3" at the start or after white space or "（"/"(".
bool _is_table_caption_text(std::string_view text);
/// "图2-1", "Figure 2", "Fig.2" in the same positions.
bool _is_figure_caption_text(std::string_view text);
/// The line after a table (`is_table`) or after a figure caption: an English label or a
/// continued-table line is a caption, a line with a note marker a note; else nullopt.
std::optional<CapTarget> _classify_after_caption(std::string_view text, bool is_table);

/// Captions before tables, captions after picture paragraphs, and the English labels,
/// continued-table lines and notes that follow them. Reads only.
CapTargets _caption_targets(docx::Element root);

// ---- Reference entries and keywords lines ------------------------------------------

/// Digit count (1 to 4) of the number that opens a reference entry ("[12]", "（12）",
/// "12."), or nullopt.
std::optional<int> _ref_number_digits(std::string_view text);
/// The reference requirement for one entry: `base_spec` itself without
/// `hanging_tiers`, else a copy with one hanging indent chosen by the entry's digits.
level_spec _ref_entry_spec_for_text(std::string_view text, const level_spec& base_spec);
/// "关键词：…" or "Keywords: …" (white space anywhere ignored) with something after it.
bool _is_keywords_line(std::string_view text);

// ---- Pictures ----------------------------------------------------------------------

/// A page width or margin (document or profile) that does not read as a number.
struct ImageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Width of the text area in EMU: page width less the side margins (the profile's
/// spec.page margins first, else the first section that states them, else 1800 twips),
/// at least half the default width; the default width when no page width is stated.
/// Throws ImageError.
long long _text_area_width_emu(docx::Element root, const Json& profile = Json());

/// Width in EMU of the text a paragraph of section `sect` is set in: the section's page
/// width less its side margins (the profile's spec.page margins first, else the
/// section's, else 1800 twips) and its gutter, at least half the default width; with
/// columns, the width of one column. `fallback_emu` when the section states no page width.
/// Throws ImageError.
long long _section_text_width_emu(docx::Element sect, const Json& profile, long long fallback_emu);

/// Turns the drawing's floating wp:anchor into a wp:inline; false when it has none.
bool _convert_anchor_to_inline(docx::Element drawing_el);

/// Scales the drawing down to `max_width_emu`, keeping its aspect ratio; false when it
/// fits, when it is a text box (its text would wrap anew, not shrink), or when its size
/// is missing or does not read (the drawing is left alone).
bool _scale_oversized_drawing(docx::Element drawing_el, long long max_width_emu,
                              docx::Element container = docx::Element());

/// Centres a picture paragraph without text, drops an exact line height (which clips
/// the picture to a strip) and a first-line indent; an explicit zero indent stays, since
/// without it the style's indent would move the picture off centre. With `styles`, an
/// exact line height or a first-line indent that the paragraph's style or the document
/// defaults give is overridden in the paragraph (single spacing, zero indent). A line
/// whose inline pictures fill `line_width_emu` (the text's width; 0 when unknown) to
/// within a hundredth, with no indent at its sides, keeps its alignment: it shows the same
/// at the left as centred. An exact line height no lower than the paragraph's pictures
/// (all inline) clips nothing and stays. With `styles` and `steady_captions` (the figure
/// captions whose indent the fix keeps), a centred line whose caption (the paragraph its
/// comment marks) is one of them, centred with the same first-line indent, keeps that
/// indent where its pictures fit beside it. True when it changed something.
bool _normalize_image_para_format(docx::Element p, const docx::StylesMap* styles = nullptr, long long line_width_emu = 0,
                                  const ParaSet* steady_captions = nullptr);

/// The picture pass: every picture paragraph outside `skip_paras` and outside text
/// boxes gets its over-wide drawings scaled and, without text, its paragraph format
/// normalised (`styles` as for _normalize_image_para_format); a floating picture (pic:pic)
/// that is the paragraph's only graphic, in a paragraph without text, becomes inline,
/// unless it already shows as a picture line (wrapped top and bottom, centred in the
/// column, at the top of its paragraph). Shapes, groups and drawings beside text or other
/// drawings stay floating. One "image"
/// record per changed paragraph. Content of an mc:Fallback is not visited (its
/// mc:Choice is). Throws ImageError before changing anything when the text width cannot
/// be read.
/// `paras`: all_paragraphs(root) when the caller has them, read here when not given;
/// `steady_captions` as for _normalize_image_para_format.
std::vector<change_record> _normalize_images(docx::Element root, const Json& profile = Json(),
                                             const ParaSet& skip_paras = {},
                                             const docx::StylesMap* styles = nullptr,
                                             const std::vector<docx::Element>* paras = nullptr,
                                             const ParaSet* steady_captions = nullptr);

// ---- Change comments ---------------------------------------------------------------

/// Whether the record only points at something for the author to check and changes
/// nothing in the thesis: the appendix note, a suspected caption, a heading of unsure level
/// or body text round a drawing placed from it left as it was.
bool _changes_nothing(const change_record& c);

/// The comment text of one record, by its kind.
std::string _comment_text_for_change(const change_record& c);

/// Texts of the source comments that paragraph `p` references; empty when it
/// references none or the source has no readable comments part.
std::set<std::string> _existing_comment_texts(const docx::Package& z, docx::Element p);

/// One comment per record that has a paragraph (hint kinds by the hint author, and not
/// repeated where the paragraph already carries that text); ids continue after the
/// source's largest. Stores the comments part in `replacements`; returns the count.
int _apply_comments(const docx::Package& z, docx::Element root, const std::vector<change_record>& changes,
                    docx::Replacements& replacements, const std::optional<std::string>& author = std::nullopt,
                    const Clock& clock = system_clock());

/// Removes the comments an earlier run of the tool left (author `author`, default
/// "Varnel", or that name followed by "·…") from the comments part and their range
/// markers and references from `root`, wherever they stand; those of `keep_ids` stay.
/// Returns the number of ids removed; 0 (and nothing touched) without such comments or
/// a readable part.
int _strip_our_comments(const docx::Package& z, docx::Element root, docx::Replacements& replacements,
                        const std::optional<std::string>& author = std::nullopt,
                        const std::set<std::string>& keep_ids = {});

/// Removes from `changes` the notes that change nothing (keywords and appendix notes,
/// suspected captions) whose paragraph already references a source comment of exactly
/// their comment text: an earlier fix gave them, and a fix again records nothing.
/// Returns the ids of those comments, for _strip_our_comments to keep.
std::set<std::string> _drop_notes_already_given(const docx::Package& z, std::vector<change_record>& changes);

// ---- Punctuation and numbering in the body ------------------------------------------

/// Whether the paragraph's style makes it a heading (one of `heading_sids`, a style
/// named with "heading" or "标题", or Heading1..3). Never looks at the text.
bool _is_heading_para(docx::Element p, const docx::StylesMap& styles_map, const StyleIdSet& heading_sids);

/// Half-width to full-width punctuation in the paragraphs docx::punct_fix_applies names
/// (the prose and list items of the body matter); one "punctuation" record per changed
/// paragraph. `zones`: the zone reading of the same tree (docx::read_zones), taken before
/// any pass changed it; read here when not given; `paras` likewise its paragraphs
/// (all_paragraphs).
std::vector<change_record> _punctuation_pass(docx::Element root, const docx::StylesMap& styles_map,
                                             const docx::DocZones* zones = nullptr);
/// The same, its records added at the end of `changes`.
void _punctuation_pass(docx::Element root, const docx::StylesMap& styles_map, const docx::DocZones* zones,
                       std::vector<change_record>& changes, const std::vector<docx::Element>* paras = nullptr);

/// Removes the paragraph's own stray w:numPr from body-zone paragraphs that are not
/// heading-styled: one whose numId the numbering part (`numbering_root`, empty for a
/// package without one) does not define, so that Word draws nothing for it. A numbering
/// Word draws stays (its number is what the reader sees), and so does numId "0", which
/// switches numbering off. One "numbering" record per changed paragraph. `zones`: the
/// zone reading of the same tree, read here when not given (and `paras` its paragraphs);
/// its table-of-contents material is passed over like a contents style or field.
std::vector<change_record> _remove_numbering_pass(docx::Element root, ParaIndex first_chap, ParaIndex ref_start,
                                                  const ParaSet& tbl_ps, const CapTargets& cap_targets,
                                                  const docx::StylesMap& styles_map,
                                                  const StyleIdSet& heading_sids,
                                                  const docx::DocZones* zones = nullptr,
                                                  docx::Element numbering_root = {},
                                                  const std::vector<docx::Element>* paras = nullptr);

// ---- Small text beside tables and pictures -----------------------------------------

/// The first whole w:sz of a run of the paragraph (direct formatting only), in
/// half-points; nullopt when no run states one.
std::optional<long long> _para_font_size_half_pt(docx::Element p);

/// Body-level paragraphs of the body zone within two flow positions of a table or a
/// picture paragraph, set explicitly at least 1 pt under the body size (the size asked,
/// and the size most of the thesis's own body prose has) and at most 80 characters long.
/// `body_sz_half_pt` may be a number or a text ("24"); null, 0 or unreadable gives the
/// empty set. `zones` and `paras` as for _remove_numbering_pass.
ParaSet _find_small_text_near_objects(docx::Element root, const Json& body_sz_half_pt,
                                      const CapTargets& cap_targets, ParaIndex first_chap, ParaIndex ref_start,
                                      const ParaSet& tbl_ps, const docx::StylesMap& styles_map,
                                      const StyleIdSet& heading_sids, const docx::DocZones* zones = nullptr,
                                      const std::vector<docx::Element>* paras = nullptr);

}  // namespace headings_fix
