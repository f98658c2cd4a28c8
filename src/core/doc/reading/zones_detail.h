// zones_detail.h: what the files of the zone reading share and nothing outside this
// folder includes: one walk's findings about each paragraph's own elements, the facts a
// paragraph style gives through its chain, and the passes read_zones runs in order.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/doc/reading/zones.h"
#include "core/doc/records/numbering.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/text_map.h"

namespace docx::zones_detail {

// A hand-typed contents entry or title is short; a longer line is prose.
constexpr std::size_t MAX_ENTRY_CHARS = 60;

// What a paragraph's own properties and place say, read while its elements are at hand
// (a long document's tree does not stay in cache from one pass over it to the next).
struct OwnProps {
  Place place = Place::Body;
  bool fallback = false;           // it stands under mc:Fallback
  bool shaded = false;             // its own w:shd shows
  bool math = false;               // it holds an equation (m:oMath) or an embedded object
  bool tabbed = false;             // a run of its own holds a tab
  bool opens_with_tab = false;     // a tab comes before any of its text
  bool page_break_before = false;  // its w:pageBreakBefore is on
  bool hanging = false;            // its own w:ind hangs its first line (w:hanging or w:hangingChars above 0)
  std::optional<int> outline;      // its w:outlineLvl as written
  std::optional<bool> numbered;    // its w:numPr/w:numId is set and not "0"; nullopt without one
};

// What one walk over each paragraph's own elements finds.
struct OwnScan {
  std::vector<bool> toc;                             // a table-of-contents field holds the paragraph
  std::vector<bool> page_end;                        // it holds a page break or a section's properties
  std::vector<std::optional<std::string>> own_text;  // set where a text box's paragraphs were left out
  std::vector<OwnProps> props;
};

OwnScan scan_own_elements(const std::vector<ParagraphRecord>& paras);

// What a paragraph style gives through its basedOn chain (nearest style first), read
// once per style id.
struct StyleFacts {
  std::optional<int> outline;         // w:outlineLvl as written
  std::optional<std::string> num_id;  // w:numPr/w:numId
  std::optional<int> heading_level;   // heading_style_level
  bool page_break_before = false;
  bool contents = false;  // is_contents_style
  bool caption = false;   // a caption style ("caption", "题注", "图注", "图表标题")
  bool code = false;      // a code style ("代码", "Code", "源程序", "HTML Preformatted") or a monospace font
  bool centred = false;   // its paragraphs are centred (w:jc "center" through the chain)
  bool shaded = false;    // its paragraph shading shows (the styles' elements alive)
};

class StyleFactsCache {
 public:
  explicit StyleFactsCache(const StylesMap& styles) : styles_(styles) {}
  const StyleFacts& of(const std::optional<std::string>& sid);

 private:
  StyleFacts read(std::string_view sid) const;
  const StylesMap& styles_;
  TextMap<StyleFacts> cache_;  // looked up by view, without a copy of the id
  std::map<std::pair<std::optional<int>, bool>, StyleFacts> unknown_;
};

/// Calls `fn` for every element of paragraph `p` in document order that belongs to `p`
/// itself, not to a paragraph nested inside it (a text box); returns whether it passed
/// over such a nested paragraph.
template <class Fn>
bool each_own_element(Element e, Element p, Fn&& fn) {
  bool nested = false;
  for (Element k : e.kids()) {
    if (k.is(W_P) && !(k == p)) {
      nested = true;
      continue;
    }
    fn(k);
    nested = each_own_element(k, p, fn) || nested;
  }
  return nested;
}

/// What read_zones hands its passes: the records, their stripped texts (a text box's
/// anchor without the box), the numbers Word shows before them and the zones as read so far.
struct Reading {
  const std::vector<ParagraphRecord>& paras;
  const std::vector<std::string_view>& texts;
  const std::vector<std::optional<WordNumber>>& labels;
  const OwnScan& scan;
  StyleFactsCache& facts;
  std::vector<ParaZone>& zones;
};

/// The size of the body text in half-points: the base paragraph style's, else Word's 10.5 pt.
long long body_size_half_points(const StylesMap& styles);
/// The size of the paragraph's first run in half-points: its own, else its style chain's;
/// nullopt where neither names one.
std::optional<long long> first_run_half_points(const ParagraphRecord& rec, const StylesMap& styles);
/// Whether the paragraph's first run is set at least a point larger than the body text.
bool set_larger_than_body(const ParagraphRecord& rec, long long body_half_points, const StylesMap& styles);
/// Whether the paragraph's first run is bold: by its own properties, else by its style chain's.
bool set_bold(const ParagraphRecord& rec, const StylesMap& styles);

// Contents (zones_contents.cpp).
/// Marks the lines of hand-typed tables of contents (`residue`: is_toc_residue of each text).
void mark_typed_contents(const Reading& r, const std::vector<bool>& residue);
/// Marks the chapter-like lines that stand close together (ParaZone::chapter_cluster).
void mark_chapter_clusters(const Reading& r);

// Headings (zones_headings.cpp).
/// What the reading knows of a paragraph's heading before it weighs it.
struct HeadingFacts {
  std::optional<int> text_level;    // the typed number's level
  bool text_names_level = false;    // that number is dotted ("2.1") or names a chapter or section (第二章, 第一节)
  bool set_as_title = false;        // a number close against its title ("1绪论"), set larger than the body text
  std::optional<int> label_level;   // the level Word's numbering prints (label_level)
  std::optional<int> own_outline;   // the paragraph's own outline level, 1 to 9
  std::optional<int> style_outline; // its style chain's outline level, 1 to 9
  std::optional<int> style_level;   // its heading style's level
  bool word_numbered = false;
};
/// The level a reader sees, whether its style alone makes it, and whether the text reads
/// as body text all the same.
struct HeadingReading {
  std::optional<int> level;
  bool by_style = false;
  bool reads_as_body = false;
};
HeadingReading read_heading(std::string_view text, const HeadingFacts& f);
/// The level a Word numbering label prints: 第…章 and 一、 are chapters, a dotted number
/// its count of parts; nullopt for a lone number or a bullet.
std::optional<int> label_level(std::string_view label);
/// The level of a chapter named in English ("Chapter 2", "CHAPTER TWO", "First chapter"): 1.
std::optional<int> english_chapter_level(std::string_view text);
/// Whether a text opens with a lone number set close against a Chinese title ("1绪论",
/// "4.评价与选择"): a chapter's number when the line is set as a title.
bool opens_with_close_number(std::string_view text);
/// How a chapter's number is shown: 第N章 (or Chapter N), a lone number, a number and
/// 、 ("1、", as lists number), a number and a dot ("5. 设置激励方式", as lists number
/// too), or 一、.
enum class ChapterForm { Named, Digits, DigitsEnumerated, DigitsDotted, Numeral };
struct ChapterNumber {
  ChapterForm form;
  long long value;
};
/// The number of the chapter a shown number names ("第三章", "3", "三、", "Chapter 3");
/// nullopt when it names none.
std::optional<ChapterNumber> chapter_number(std::string_view shown);
/// Lines whose only claim to a chapter is a typed lone number ("1、社区划分", "一、基本概念")
/// in a thesis that shows its chapters otherwise become list items.
void mark_typed_list_heads(const Reading& r);
/// Lines Word numbers at a list's first level that are the thesis's chapters: set as
/// titles, their first sections typed with their numbers, their numbers going on with
/// the chapters around them, they become first-level headings (zones_word_chapters.cpp).
void mark_word_numbered_chapters(const Reading& r, const StylesMap& styles);
/// Headings that only their typed number makes one take the level the author's styled
/// headings of their chapter and depth show, or are marked level_unsure where that level
/// would not stand below their parent's (zones_levels.cpp).
void read_typed_levels(const Reading& r);
/// Where the body opens (DocZones::first_chap).
std::optional<std::size_t> body_opening(const Reading& r, std::optional<std::size_t> ref_start);

// Roles (zones_roles.cpp).
/// Whether a stripped line opens with a typed enumeration mark: "（1）", "(1)", "1)", "①",
/// "a)". A reference's "[1]" or a label such as "Keywords:" is none.
bool opens_with_list_mark(std::string_view t);
/// The role of a paragraph with text, before headings are known (Prose where the heading
/// reading may still make it a heading).
Role role_of(const ParaZone& z, std::string_view t, const ParagraphRecord& rec, const OwnProps& own,
             const StyleFacts& style, const std::optional<WordNumber>& label);
/// Whether a line of data or code carries a comment after it, no Chinese before the
/// comment: "1 2 3 0   // 食堂→行政楼，步行", "if not Exists: #判断是否存在文件夹".
bool commented_data(std::string_view line);
/// How a line reads to a listing's reader: as code (looks_like_code, a data literal's
/// line), as a mark of one that counts only among code (a block's bracket, a statement's
/// end, a commented line, a member of an object written out as data), or as neither.
/// `raw` is the line as typed, its indent kept; `stripped` the same without the blanks
/// at its ends.
enum class CodeShape { Other, Mark, Code };
CodeShape code_shape(std::string_view raw, std::string_view stripped);
void mark_plain_listings(const Reading& r);
void mark_subfigure_labels(const Reading& r);
void mark_listing_blanks(const Reading& r);
/// Sets typed_indent and continues_formula.
void mark_own_indents(const Reading& r);

// Captions (zones_captions.cpp).
/// Long captions that stand as captions (centred, or against their picture or table; one
/// that holds sentences centred right under its picture, set below the prose's size).
void mark_long_captions(const Reading& r, const StylesMap& styles);
/// The notes centred under a figure's caption, a caption's second line typed as a
/// paragraph of its own, and the note right under a table.
void mark_figure_notes(const Reading& r, const StylesMap& styles);

// Listings (zones_listings.cpp).
/// The lines in a listing's own font or style that stand among its code lines.
void mark_listing_comments(const Reading& r);
/// The short labels typed between a listing's commands or over the members they name.
void mark_listing_labels(const Reading& r);
/// The notes on style sheets typed among their declarations, and inline style attributes.
void mark_style_notes(const Reading& r);
/// The lines set in from the left as an example block: paths, file names, identifiers.
void mark_example_blocks(const Reading& r);
/// The lines of a listing boxed in a table of one column.
void mark_table_listings(const Reading& r);

// Lines read by the lines around them (zones_lines.cpp).
/// Whether a stripped text ends as a sentence or a lead-in does: 。！？；： and their
/// half-width forms.
bool ends_as_sentence(std::string_view t);
/// Whether a stripped text leads in to what follows it: it ends with a colon.
bool leads_in(std::string_view t);
/// Whether the paragraph's own w:ind sets it in from the left (left_of above zero) and
/// indents no first line of its own.
bool set_in_from_left(Element p);
/// Whether a stripped line opens with a typed enumeration: a list mark
/// (opens_with_list_mark) or a letter and a dot ("a.", "B．"; "e.g." aside).
bool opens_with_typed_enumeration(std::string_view t);
/// Typed enumerations that stand in a list become list items.
void mark_typed_list_items(const Reading& r);
/// Sets continues_formula on lines that go on with a sentence a formula, a table or a
/// page break cut.
void mark_cut_sentences(const Reading& r);
/// Short bold lines set larger than the body, between body paragraphs, become headings
/// one level below the heading before them.
void mark_unstyled_titles(const Reading& r, const StylesMap& styles, std::optional<std::size_t> first_chap);

// Lines read by where their text starts (zones_lists.cpp).
/// Where a paragraph's lines start, in twips from the margin, as the page shows its
/// indents: the first line (left plus the first-line indent, less a hanging one) and the
/// lines after it (the left indent: its own, else its numbering level's, else its style
/// chain's); characters count at its first run's size, the body's where that is unknown.
struct LineStarts {
  long long first = 0;
  long long rest = 0;
  long long char_twips = 0;  // the width of one of its characters
};
LineStarts line_starts(const ParagraphRecord& rec, const StylesMap& styles);
/// The left indent a w:ind states, in twips: its w:leftChars (else w:startChars) where set
/// and not zero, at `char_twips` a character, else its w:left (else w:start); nullopt
/// where it states neither (or `ind` is empty).
std::optional<long long> left_of(Element ind, long long char_twips);
/// The paragraphs whose text starts where an item Word numbers sets its text, after the
/// item, become list items.
void mark_list_continuations(const Reading& r, const StylesMap& styles);
/// Short lines set flush over the prose they title, their role not sure, are marked
/// (ParaZone::flush_label).
void mark_flush_labels(const Reading& r, const StylesMap& styles);

}  // namespace docx::zones_detail
