// records.h: the plain records through which engines read a document: run and
// paragraph properties (rpr_dict, ppr_dict), the styles table (styles_map), one
// record per paragraph, the page margins and the borders tables declare themselves.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/common/json.h"
#include "core/doc/records/props.h"
#include "core/doc/records/theme.h"
#include "core/doc/xml/names.h"
#include "core/doc/xml/text_map.h"
#include "core/doc/xml/xml.h"

namespace docx {

/// Whether an on/off property element (w:b) turns its property on: present, and its
/// w:val (if any) is not "false", "0" or "off" as written. False for an empty handle.
bool toggle_on(Element e);
/// Whether an on/off attribute (w:default of a style, w:beforeAutospacing of a spacing) is
/// on: "1", "true" or "on" as written. False where it is absent.
bool on_off_attr(Element e, std::string_view name);
/// The paragraph's own style id (its w:pStyle's w:val); nullopt where it names none.
std::optional<std::string_view> own_style_id(Element p);
/// Whether the run (or any element: a paragraph) holds a picture (w:drawing or w:pict at
/// any depth).
bool has_picture(Element run);
/// Whether every picture the paragraph holds floats beside its text: drawings anchored to
/// it and none set in its line, no text box, VML shape or embedded object. Its text is a
/// sentence of the body, formatted as any other.
bool pictures_float_beside_text(Element p);
/// Whether the paragraph's text wraps round a floating drawing anchored in it whose place
/// down the page is measured from the paragraph or one of its lines (text set in front of
/// or behind it, or a drawing placed at its simple position, does not count). The drawing
/// keeps its distance whatever the text does: a change that moves the paragraph's lines
/// (a size, a line height, a font) moves text under it, away from where it was set.
bool text_wraps_round_drawing_placed_from_it(Element p);
/// Whether `f` holds for an element below `e` (not `e` itself), paragraph and run
/// properties (w:pPr, w:rPr) passed over: they hold formatting only, and many children.
template <class F>
bool any_in_content(Element e, F&& f) {
  for (Element k : e.kids()) {
    if (k.is(W_RPR) || k.is(W_PPR)) continue;
    if (f(k) || any_in_content(k, f)) return true;
  }
  return false;
}

/// The theme attributes of one level's Latin slots (w:rFonts w:hAnsiTheme, w:asciiTheme)
/// as written; "" where the level names no font through the theme.
struct LatinThemes {
  std::string h_ansi, ascii;
};
/// Those of an w:rPr element.
LatinThemes latin_themes(Element rpr);

struct StyleRecord {
  std::optional<std::string> name;
  std::optional<std::string> based_on;
  PropDict rpr;
  PropDict ppr;
  LatinThemes latin_themes;              // of its w:rPr, which rpr does not hold
  std::string type;                      // w:type as written ("paragraph", "table", ...); "" when absent
  bool is_default = false;               // w:default is on: the default style of its type
  std::optional<int> outline_level;      // w:pPr/w:outlineLvl as written (0 is level 1)
  std::optional<std::string> num_id;     // w:pPr/w:numPr/w:numId; "0" switches numbering off
  std::optional<int> num_ilvl;           // w:pPr/w:numPr/w:ilvl
  bool page_break_before = false;        // w:pPr/w:pageBreakBefore is on
  Element el;                            // the w:style element, while its tree lives
};

/// Style identifier -> record, in the part's order (a repeated identifier keeps its
/// first place and its last record). A style without an identifier has key nullopt.
class StylesMap {
 public:
  /// The record of `id`; nullptr when the table has none. An id longer than every id of
  /// the table is answered without reading it, so a reference of any length costs little.
  const StyleRecord* find(std::string_view id) const;
  /// The records of the basedOn chain from `id`, nearest first: it ends at an empty id,
  /// at an id the table lacks, and at a style met before (a cycle).
  std::vector<const StyleRecord*> chain(std::string_view id) const;
  void put(std::optional<std::string> id, StyleRecord rec);
  const std::vector<std::pair<std::optional<std::string>, StyleRecord>>& items() const { return items_; }
  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }
  /// Empties every record's `el`, for a map that outlives the styles tree it was read from.
  void forget_elements();

  /// The id of the paragraph style marked default (w:type "paragraph", w:default on),
  /// the first such style; nullopt when none is marked.
  const std::optional<std::string>& default_paragraph_style() const { return default_para_; }
  /// The style a paragraph without a style reference takes: the default paragraph
  /// style, else "Normal" (localised templates give it ids such as "a" or "1").
  std::string base_paragraph_style() const { return default_para_.value_or("Normal"); }
  /// Document defaults (w:docDefaults): run and paragraph properties under every style.
  PropDict doc_rpr;
  PropDict doc_ppr;
  LatinThemes doc_latin_themes;
  /// The fonts of the package's theme, which rFonts' theme attributes name; the reader
  /// that has the package fills them (load_styles does), empty otherwise.
  ThemeFonts theme;
  /// The indent each level of Word's numbering sets (w:lvl/w:pPr/w:ind), by numbering
  /// instance id and level: the keys left, leftChars, hanging, hangingChars, firstLine and
  /// firstLineChars, each as its level writes it. The reader that has the package fills
  /// them (package_styles does, read_numbering_indents), empty otherwise.
  std::map<std::pair<std::string, int>, PropDict, std::less<>> numbering_indents;

 private:
  std::vector<std::pair<std::optional<std::string>, StyleRecord>> items_;
  TextMap<std::size_t> index_;  // looked up by view, without a copy of the id
  std::size_t longest_id_bytes_ = 0;
  std::optional<std::string> default_para_;
};

struct ParagraphRecord {
  Element el;  // the w:p element
  std::string text;
  std::optional<std::string> style;
  PropDict rpr;
  PropDict ppr;
  bool in_table = false;
  std::string eff_sz;    // set by effective_text_props
  std::string eff_font;  // set by effective_text_props
  PropDict eff_ppr;      // set by effective_text_props: see effective_ppr
};

/// The dicts of a w:rPr and of a w:pPr, made through `pool` when there is one.
PropDict _rpr_to_dict(Element rpr, PropPool* pool = nullptr);
PropDict _ppr_to_dict(Element ppr, PropPool* pool = nullptr);

/// Styles table of the package at `path`, with its theme's fonts; empty when it has no
/// styles part.
/// Throws PackageError/XmlError when the package or the part cannot be read.
StylesMap load_styles(const std::filesystem::path& path);
/// The styles table of an already parsed styles part root.
StylesMap styles_from_root(Element styles_root);
class Package;
/// The styles table of `pkg`'s parsed styles part root (empty for an empty handle), with
/// the fonts of the package's theme, through which styles and defaults may name fonts.
StylesMap package_styles(const Package& pkg, Element styles_root);
/// The parsed styles part of `pkg`; nullopt when the package has none or it cannot be
/// read, for readers to whom styles only add what comes from styles.
std::optional<XmlDoc> styles_part_or_none(const Package& pkg);
/// The parsed part `name` of `pkg` ("word/numbering.xml"); nullopt when the package has
/// none or it cannot be read, for readers to whom the part only adds.
std::optional<XmlDoc> read_part_or_none(const Package& pkg, std::string_view name);

/// Run properties merged along the basedOn chain (nearest style wins; cycles end).
PropDict _style_chain_rpr(std::optional<std::string_view> style_id, const StylesMap& styles);
/// The font the East Asian slot of one level's run properties names: its eastAsiaTheme
/// through the theme, else its eastAsia; "" when the level states no East Asian font.
std::string east_asia_slot(const PropDict& rpr, const ThemeFonts& theme);
/// The East Asian (Chinese) font a reader sees: the run's own slot, else the nearest
/// style of the chain from `style_id` that states one, else the document defaults'; ""
/// when none states one. The Latin slot (ascii, hAnsi) never stands in for it.
std::string effective_east_asia_font(const PropDict& run_rpr, const std::optional<std::string>& style_id,
                                     const StylesMap& styles);
/// The Latin fonts a reader sees on a run, slot by slot: each slot (hAnsi, ascii) from the
/// nearest level that names a font for it, through the theme (which Word reads before the
/// name beside it) or by name: the run's own `run_rpr` (a w:rPr element, empty for none),
/// its character style's chain, the chain of `para_style` (the base paragraph style for
/// an empty or missing id), the document defaults. "" for a slot no level names.
struct LatinFonts {
  std::string h_ansi, ascii;
  /// The font Latin letters and digits show: ascii, else hAnsi where no level names ascii.
  const std::string& shown() const { return !ascii.empty() ? ascii : h_ansi; }
};
LatinFonts effective_latin_fonts(Element run_rpr, const std::optional<std::string>& para_style,
                                 const StylesMap& styles);
/// Run properties of a style as its paragraphs show them: each key from the style, else
/// the nearest style of its basedOn chain, else the document defaults; the East Asian
/// slot resolved (eastAsia holds effective_east_asia_font, eastAsiaTheme is left out).
PropDict effective_style_rpr(const std::optional<std::string>& style_id, const StylesMap& styles);
/// Paragraph properties of a style the same way: the style, its chain, the defaults.
PropDict effective_style_ppr(const std::optional<std::string>& style_id, const StylesMap& styles);
/// What a paragraph style's chain gives its paragraphs and their runs, the document
/// defaults under it: each key from the nearest level that sets it, the East Asian slot
/// of `rpr` resolved as effective_style_rpr resolves it. An empty or missing id takes the
/// base paragraph style (base_paragraph_style).
struct StyleDefaults {
  PropDict rpr;
  PropDict ppr;
};
StyleDefaults style_defaults(std::optional<std::string_view> para_style, const StylesMap& styles);
/// The paragraph's on/off property `name` (w:pageBreakBefore, w:snapToGrid): its own,
/// else that of the nearest style of its chain that states it; nullopt where none does.
std::optional<bool> para_toggle(Element p, const StylesMap& styles, std::string_view name);
/// The set keys of `own`, then those of `under` that `own` leaves unset: how a reader
/// sees properties written over inherited ones (a run's reading; shown_ppr a paragraph's).
PropDict props_over(const PropDict& own, const PropDict& under);
/// `chain` (what the style chain gives a paragraph) with the numbering level's `indent`
/// over it, each attribute on its own: a level that sets the first line in twips
/// (firstLine or hanging) hides both of the chain's, one that sets it in characters
/// (firstLineChars or hangingChars) both of those, and left and leftChars each their own.
/// Word lays a numbered paragraph out this way, its own w:ind over the result in the same
/// way (shown_ppr). Made through `pool` when there is one.
PropDict indent_over_chain(const PropDict& indent, const PropDict& chain, PropPool* pool = nullptr);
/// The paragraph properties a reader sees: its `own` over its numbering level's `indent`
/// over its style `chain`, each unit of the first line (twips, characters) from the
/// nearest of the three that states it (indent_over_chain at each step): an own first
/// line in twips hides a hanging indent in twips beneath it, not one in characters.
PropDict shown_ppr(const PropDict& own, const PropDict& indent, const PropDict& chain, PropPool* pool = nullptr);
/// A run's properties as its reader sees them: `own` over the chain of its character
/// style `run_style` over `para_rpr` (StyleDefaults::rpr of its paragraph). The East
/// Asian slot is one property: the nearest level that names a font, by name or through
/// the theme, decides, and the result holds it by name (no eastAsiaTheme).
PropDict effective_run_rpr(const PropDict& own, const std::optional<std::string>& run_style,
                           const PropDict& para_rpr, const StylesMap& styles);
/// Run properties a character style's chain gives (rpr of its basedOn chain); empty for
/// an empty or missing id.
inline PropDict char_style_rpr(const std::optional<std::string>& run_style, const StylesMap& styles) {
  return run_style && !run_style->empty() ? _style_chain_rpr(run_style, styles) : PropDict{};
}
/// Fills eff_sz, eff_font (effective_east_asia_font of the first run) and eff_ppr of
/// every record. A record without a style takes the default paragraph style's chain
/// (base_paragraph_style).
void effective_text_props(std::vector<ParagraphRecord>& paras, const StylesMap& styles);
/// Paragraph properties as a reader sees them (shown_ppr): each key of the paragraph's own
/// ppr_dict when set, else the indent of its numbering level (indent_over_chain), else the nearest
/// style of its chain that sets it, else the document defaults. Keys follow ppr_dict; a
/// key no level sets is absent.
PropDict effective_ppr(const ParagraphRecord& p, const StylesMap& styles);
/// One record per w:p inside `root`, in document order.
std::vector<ParagraphRecord> paragraphs(Element root);
/// The paragraphs of a document as a check reads them: the records of its main part with
/// their effective text properties, kept with the styles table they come through and the
/// parsed styles part that table points into.
struct StyledParagraphs {
  std::optional<XmlDoc> styles_doc;
  StylesMap styles;
  std::vector<ParagraphRecord> paras;
};
/// That reading of `root`, the main part of `pkg`. A styles part that cannot be read
/// costs only what comes from styles (styles_part_or_none).
std::shared_ptr<const StyledParagraphs> styled_paragraphs(const Package& pkg, Element root);
/// Concatenated text of every w:t inside `e`.
std::string para_text(Element e);
/// The paragraph's own text: its w:t texts in order, without those of a paragraph nested
/// in it (a text box's lines are paragraphs of their own).
std::string own_text(Element p);
/// The text its reader reads on the paragraph's line: the record's text, without the
/// lines of a text box anchored in it (a boxed note before a chapter's number).
std::string line_text(const ParagraphRecord& p);
/// Calls `f` on each w:t element of the paragraph's own text, in order: a paragraph nested
/// in it (a text box's line) holds its own. Properties hold no text and are not entered.
template <typename F>
void each_own_text(Element e, F&& f) {
  for (Element k : e.kids()) {
    if (k.is(W_P) || k.is(W_RPR) || k.is(W_PPR)) continue;
    if (k.is(W_T)) f(k);
    else each_own_text(k, f);
  }
}
/// The w:style with that id as a self-contained XML fragment; "" when missing.
std::string style_xml(const std::filesystem::path& path, std::string_view sid);
/// The same, from the root of an already parsed styles part (empty handle: "").
std::string style_xml(Element styles_root, std::string_view sid);

/// A style's name as the Chinese Word shows it in its style list: its own built-in styles
/// by their Chinese names (Normal 正文, heading 2 标题 2, Title 标题, List Paragraph 列表段落,
/// caption 题注, toc 1 目录 1), any other name as it stands.
std::string chinese_style_name(std::string_view name);

/// The JSON form of a record, for reports and tests.
Json to_json(const ParagraphRecord& r);
Json to_json(const StylesMap& m);

/// page_margins: key -> attribute text of the first section's w:pgMar
/// (top, bottom, left, right, header, footer, gutter; only those present).
Json margins(Element root);
/// table_borders: one object per w:tbl (document order), edge -> visible w:val.
std::vector<Json> tables(Element root);

/// The section properties in force, in document order: a w:sectPr inside w:sectPrChange
/// only records what a tracked change replaced.
std::vector<Element> live_sections(Element root);
/// For each of `paras` (the records of paragraphs(root), in the same order), the index
/// into live_sections(root) of the section that holds it: a section's properties close
/// it, so a paragraph belongs to the first section whose w:sectPr follows it or is its
/// own. A paragraph after the last one (no final w:sectPr) takes the last index.
std::vector<std::size_t> paragraph_sections(Element root, const std::vector<ParagraphRecord>& paras);
/// The same for paragraph elements in document order (all_paragraphs(root) or part of it).
std::vector<std::size_t> paragraph_sections(Element root, const std::vector<Element>& paras);
/// page_margins of one section's properties; {} for an empty handle or no w:pgMar.
Json section_margins(Element sect);
/// The section properties that govern the body text: the last w:sectPr in force (one
/// inside w:sectPrChange only records a tracked change); empty handle when none.
Element body_section(Element root);
/// page_margins of the body's section (body_section): the cover's section, which comes
/// first in most theses, is not the one the body is printed with.
Json body_margins(Element root);
/// table_borders as a reader sees them: each edge from the table's own w:tblBorders
/// when it states that edge (none and nil included), else from its table style and the
/// style's basedOn chain (the styles' elements must be alive); then the cells' own
/// w:tcBorders over those: an edge shows where any cell on it shows a line (its own, or
/// the table's where the cell states none), and is gone where every cell switches it off.
/// An inside vertical line needs two cells of a row to lie between: a table of one
/// column has none.
std::vector<Json> tables(Element root, const StylesMap& styles);
/// The table_borders object of one w:tbl as tables(root, styles) reads it.
Json table_borders(Element tbl, const StylesMap& styles);

}  // namespace docx
