// format_checker.h: the format checks of a thesis: findings and their severities, the one
// statistics pass, the generic checks that need no template, and the checks against a
// school's format profile. Every check is a pure function of what it is handed; none
// changes the records, the tree or the profile, and none throws on document content.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/common/json.h"
#include "core/doc/judgement/conformance.h"
#include "core/doc/reading/zones.h"
#include "core/doc/records/records.h"

namespace docx {
class Package;
}

namespace format_checker {

using Paras = std::vector<docx::ParagraphRecord>;

// ---------------------------------------------------------------------------------------
// Findings

/// One finding: a severity ("高", "中", "低" or "info") and a Chinese message. A message
/// that names a paragraph quotes an excerpt of it between 「 and 」; the check report merges
/// findings that differ only inside those marks. `by_hand` marks a finding of a kind that
/// no fix repairs, whatever its message says: the diagnosis sets it (see _diagnose).
struct check_issue {
  std::string severity;
  std::string msg;
  bool by_hand = false;
  /// The fix repairs it, whatever words its message holds (an appendix's title is named).
  bool by_fix = false;
  bool operator==(const check_issue&) const = default;
};

/// Sort rank of each severity; a severity not listed ranks 3.
inline constexpr std::pair<std::string_view, int> SEV_ORDER[] = {{"高", 0}, {"中", 1}, {"低", 2}, {"info", 3}};
/// The mark written in front of a finding of each severity.
inline constexpr std::pair<std::string_view, std::string_view> SEV_ICON[] = {
    {"高", "\U0001F534"}, {"中", "\U0001F7E1"}, {"低", "\U0001F7E2"}, {"info", "\u2139\uFE0F"}};

/// Rank of a severity in SEV_ORDER, 3 for any other word.
int sev_rank(std::string_view severity);
/// Icon of a severity in SEV_ICON, "" for any other word.
std::string_view sev_icon(std::string_view severity);

// ---------------------------------------------------------------------------------------
// Constants the checks share

/// Fewest distinct sibling numbers under one parent before a gap among them is reported.
inline constexpr int GAP_MIN_SIBLINGS = 3;
/// Most missing sibling numbers that are still reported.
inline constexpr int GAP_MAX_MISSING = 2;
/// Widest range of sibling numbers (last - first + 1) that is still examined.
inline constexpr int GAP_MAX_SPAN = 30;
/// A chapter-like line: 第, a numeral, then 章, 篇, 编 or 节 (matched at the start).
inline constexpr std::string_view CHAP_CAND = docx::CHAPTER_LIKE;
/// Greatest distance, in paragraph records, between two chapter-like lines of one cluster.
inline constexpr std::size_t K_CLUSTER = docx::CHAPTER_CLUSTER_REACH;
/// The eight half-width marks that must not stand next to Chinese text.
inline constexpr std::u32string_view HALF_PUNCT = U",.;:!?()";
/// Start of a table or figure caption, a continued table (续表) included; case-insensitive.
inline constexpr std::string_view _CAPTION_PARA_RE =
    "^\\s*(?:续\\s*)?(?:表\\s*\\d|Table\\s+\\d|Tab\\.?\\s*\\d|图\\s*\\d|Figure\\s+\\d|Fig\\.?\\s*\\d)";
/// Start of a source or note line under a table or figure; case-insensitive.
inline constexpr std::string_view _CAPTION_NOTE_RE = "^\\s*(?:资料来源|数据来源|来源|注|Source|Note)\\s*[:：]";

/// `CJK` of the checks: one Chinese character, U+3400 to U+9FFF (narrower than uni::is_cjk).
inline bool is_cjk(char32_t cp) { return cp >= 0x3400 && cp <= 0x9FFF; }

// ---------------------------------------------------------------------------------------
// Rules that several checks share

/// Index of the reference-list heading, or nullopt: the first body-level paragraph whose
/// stripped text is a reference heading (docx::DocZones::ref_start). A table cell, a text
/// box or a line of the table of contents never ends the body. Reads the zones without a
/// styles table; the checks below take the zones the driver read once.
std::optional<std::size_t> find_ref_start(const Paras& paras);
/// The zones of records that come without a styles table (no contents styles known).
docx::DocZones zones_of(const Paras& paras);
/// Where the body opens for the checks: the first chapter (DocZones::first_chap), else
/// the first heading of the body, so that a cover, title page or form before unnumbered
/// chapters is not read as the body's text; nullopt when the thesis shows neither.
std::optional<std::size_t> body_opens_at(const docx::DocZones& zones);
/// Whether paragraph `i` belongs to the body's text and headings: body matter from where
/// the body opens (body_opens_at; everywhere when it never does).
bool in_body_matter(const docx::DocZones& zones, std::size_t i, std::optional<std::size_t> body_open);
/// Numbers in decimal joined by "、" (3, 5, 7 -> "3、5、7").
std::string _fmt_nums(const std::vector<long long>& nums);
/// Indexes of the chapter-like lines (CHAP_CAND) that have another one at most K_CLUSTER
/// records away: a table of contents typed as plain paragraphs, never chapter headings.
/// They are the zone reading's (docx::ParaZone::chapter_cluster) of `zones`, or of the
/// records read without styles: lines it reads as other table-of-contents material, a
/// heading its style or outline level makes and a sentence that opens with a chapter
/// ("第二章为……，") are no candidates.
std::set<std::size_t> _demoted_chapter_indices(const Paras& paras, const docx::DocZones* zones = nullptr);

// ---------------------------------------------------------------------------------------
// Document statistics

/// A multiset of texts that remembers the order in which its keys were first counted.
class Counter {
 public:
  void add(const std::string& key, long long n = 1);
  /// Count of a key, 0 when it was never counted.
  long long count(const std::string& key) const;
  /// Number of distinct keys.
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  /// Keys with their counts in first-counted order.
  const std::vector<std::pair<std::string, long long>>& items() const { return items_; }
  /// The `n` most common keys: descending count, equal counts in first-counted order.
  std::vector<std::pair<std::string, long long>> most_common(std::size_t n) const;

 private:
  std::vector<std::pair<std::string, long long>> items_;
  std::unordered_map<std::string, std::size_t> index_;
};

/// The statistics of one thesis, filled by one pass and read by the generic checks and
/// the check report.
struct stats {
  Counter font_c;       // eastAsia font written directly on each run
  Counter sz_c;         // raw w:sz value written directly on each run (half-points)
  /// How many sizes of sz_c the headings' runs state, three at most: each level of
  /// headings may be a layer of the thesis's sizes.
  long long heading_size_layers = 0;
  Counter firstline_c;  // per paragraph: own firstLineChars ("200"), else firstLine in twips ("420tw"), else "None"
  long long heading_builtin = 0;  // numbered headings in a built-in heading style (by name or outline level)
  long long heading_listed = 0;   // numbered headings in a style the contents field names (TOC \t)
  std::set<std::string, std::less<>> contents_styles;  // the ids of those styles (docx::contents_field_styles)
  long long heading_custom = 0;   // numbered headings of levels 1-3 in any other style, or none
  std::vector<std::string> heading_custom_examples;  // the first three of those, 24 characters each
  long long body_total = 0;       // body paragraphs: no heading, before the references, outside tables, with a word
  long long body_no_indent = 0;   // the body paragraphs without a first-line indent of their own
  Json margins = Json::object();  // page_margins of the body's (last) section (raw twips texts)
  /// page_margins of each section that holds the chapters (docx::chapter_sections): the
  /// sections a school's margins govern, in document order.
  std::vector<Json> chapter_margins;
  /// Width of the body's lines: the body section's page width less its side margins and
  /// gutter, in twips; nullopt when the section states no page width.
  std::optional<long long> text_width_twips;
  std::vector<Json> tables;       // table_borders: own visible borders of each table
  /// For each table of `tables`, whether the body checks judge it: it stands in the body
  /// (not a cover or declaration form, not an appendix). Empty: every table is judged.
  std::vector<bool> table_judged;
  long long media = 0;            // package entries under "word/media/"
  long long para_count = 0;       // paragraph records handed in
};

/// One read-only pass over an opened thesis: `z` its package (only entry names are read),
/// `root` its parsed main document part, `paras` the records made from that root.
stats collect_stats(const docx::Package& z, docx::Element root, const Paras& paras);
/// The same with the zones and styles table the driver read: headings are the zones'
/// (docx::Role::Heading, Word's numbering included; built-in by their style's name or
/// outline level), fonts, sizes and body paragraphs are those of the body's prose
/// (docx::ParaZone::body_prose: no cover, form, caption, code, formula, list item, text
/// box or table cell), indents count as the reader sees them (eff_ppr), margins are the
/// body's section, table borders are the effective ones and only the body's tables are judged.
stats collect_stats(const docx::Package& z, docx::Element root, const Paras& paras, const docx::DocZones& zones,
                    const docx::StylesMap& styles);

// ---------------------------------------------------------------------------------------
// Generic checks, in the order the check report runs them

/// Missing chapters (第一章, 第二章, ...), headings whose numbers do not continue their
/// parent's (4.2.1 under 4.3), skipped numbers among numbered sub-headings and numbers
/// typed on more than one heading.
std::vector<check_issue> check_headings(const Paras& paras);
/// The same, reading body-level paragraphs only (no table cells, text boxes, contents).
std::vector<check_issue> check_headings(const Paras& paras, const docx::DocZones& zones);
/// Numbered headings that do not use a built-in "Heading" style: most of them (no
/// contents can be generated), or a few (named: a generated contents misses them).
std::vector<check_issue> check_heading_styles(const stats& st);
/// Tables whose own borders include side or inside vertical lines. With `judged` (one
/// flag per table), only the tables it marks are judged; the numbers stay the tables'
/// places among all tables.
std::vector<check_issue> check_three_line(const std::vector<Json>& tables, const std::vector<bool>& judged = {});
/// Whether a finding is check_three_line's.
bool is_three_line_finding(const check_issue& f);
/// Three or more East Asian fonts.
std::vector<check_issue> check_fonts(const Counter& font_c);
/// More than three font sizes.
std::vector<check_issue> check_sizes(const Counter& sz_c);
/// More sizes than the body's text and its `heading_layers` sizes of headings take (and
/// more than three): a thesis with three levels of headings shows four sizes by design.
std::vector<check_issue> check_sizes(const Counter& sz_c, long long heading_layers);
/// Body paragraphs without first-line indent.
std::vector<check_issue> check_indent(long long body_total, long long body_no_indent);
/// Notes ("info", to compare with the school's rule) on top and bottom margins more than a
/// centimetre apart, and a right margin half a centimetre wider than the left (binding)
/// one or a left one more than a centimetre wider. A gutter is binding room and never a
/// note.
std::vector<check_issue> check_margins(const Json& margins);
/// Half-width punctuation touching Chinese text in the body's prose before the reference
/// list and in the prose of the abstracts and the acknowledgements; list numbers, names
/// and formulas in Latin notation and file extensions keep their marks.
std::vector<check_issue> check_punct(const Paras& paras);
std::vector<check_issue> check_punct(const Paras& paras, const docx::DocZones& zones);
/// Gaps in the [n] numbering of the reference list, numbers printed on more than one
/// entry, and entries without a year (an entry's continuation lines are part of it). The
/// list ends where the reference reformatter's reading ends it (a chapter, the
/// acknowledgements, an appendix, the author's publications).
std::vector<check_issue> check_references(const Paras& paras);
std::vector<check_issue> check_references(const Paras& paras, const docx::DocZones& zones);
/// Whether a reference paragraph holds further entries after its first (「…, 2016. [8] 作者…」),
/// as check_references reads it: its reader sees two entries, the second set as a line of
/// the first, and only the author can split them.
bool holds_further_entries(const std::string& text);
/// Fewer 表X-X labels than tables.
std::vector<check_issue> check_captions(const Paras& paras, const std::vector<Json>& tables);
/// The same as a reader counts: the body's table captions, typed or shown by Word's
/// numbering, numbered after the chapter (表2-1) or through the thesis (表 3), in Chinese
/// or in English (a bilingual caption pair counts once), against the tables the body
/// checks judge (stats::table_judged).
std::vector<check_issue> check_captions(const Paras& paras, const stats& st, const docx::DocZones& zones);

// ---------------------------------------------------------------------------------------
// Template-driven checks

/// Page margins, heading styles and the font, size, alignment, spacing, line spacing and
/// first-line indent of each heading and body paragraph, against the format profile
/// (after normalize_heading_styles). Profile values that do not read as numbers, and
/// paragraph attributes that do not read as integers, leave that comparison out.
std::vector<check_issue> template_driven_checks(const Paras& paras, const stats& st, const Json& profile);
/// The same with the zones the driver read: headings are the zones' (Word-numbered ones
/// included), paragraph properties are compared as the reader sees them (eff_ppr when the
/// driver filled it), and a heading without a style of its own is reported against the
/// school's style.
std::vector<check_issue> template_driven_checks(const Paras& paras, const stats& st, const Json& profile,
                                                const docx::DocZones& zones);
/// The same with the styles table the records come through: every heading and body
/// paragraph is judged as its reader sees it (docx::format_faults, the judgement the fix
/// repairs), a body the profile states no requirement for by the generic rules. The
/// indices of the paragraphs with a finding of their format or heading style go to
/// `fixable`, in document order.
std::vector<check_issue> template_driven_checks(const Paras& paras, const stats& st, const Json& profile,
                                                const docx::DocZones& zones, const docx::StylesMap& styles,
                                                std::vector<std::size_t>* fixable = nullptr);
/// The format of the headings and body paragraphs by the generic rules: the body's prose
/// against docx::generic_body_requirement, a heading that does not stand apart from the
/// body against docx::generic_heading_look. A heading without a heading style is counted
/// by check_heading_styles; its index goes to `fixable` with those of the findings here.
std::vector<check_issue> generic_format_checks(const Paras& paras, const stats& st, const docx::DocZones& zones,
                                               const docx::StylesMap& styles,
                                               std::vector<std::size_t>* fixable = nullptr);
/// The findings of one paragraph's format against `spec` (nothing for an empty record):
/// one per property it fails, each message `quote` then what is asked (from `source`,
/// "模板" or "通用规范") and what the reader sees. Returns whether it found any.
bool format_findings(const docx::ParagraphRecord& p, const docx::StylesMap& styles, const Json& spec,
                     const std::string& quote, std::string_view source, std::vector<check_issue>& out);
/// The same, each fault's authority given by `source`.
bool format_findings(const docx::ParagraphRecord& p, const docx::StylesMap& styles, const Json& spec,
                     const std::string& quote, const std::function<std::string(docx::FormatProp)>& source,
                     std::vector<check_issue>& out);
/// Where a profile's requirement `spec` (of the level `level`: "1", "body") takes the value
/// of `prop` from, as the reports name it: the authority the profile's `authority` member
/// names for it ("批注", "模板文字", "模板样例", "模板样式"), "手动填写" for a profile typed
/// by hand or a value the user corrected; "通用规范" without a profile. A profile that
/// names none gives "批注" where the template's comments state the value, else "模板样式".
std::string requirement_authority(const Json& profile, const std::string& level, const Json& spec, docx::FormatProp prop);

/// How a paragraph's text measures against its line: its text in hundredths of an em,
/// the line less its indents in twips, and the size of its first text run.
struct LineFit {
  long long text_hundredths = 0;
  long long room_twips = 0;        // the line less its left indent
  long long first_line_twips = 0;  // the first-line indent the paragraph has
  long long half_points = 0;
};

/// What the format of a paragraph is judged as, by the check and by the fix that repairs
/// what the check finds: a heading of level 1 to 3, body text, or neither; or a heading
/// of level 1 to 3 by its typed number whose level the thesis leaves unsure
/// (ParaZone::level_unsure): the check names it for the author, and the fix leaves it as
/// it is with a hint.
struct FormatTarget {
  enum class Kind { None, Heading, Body, UnsureHeading };
  Kind kind = Kind::None;
  int level = 0;  // of a heading
  /// Body text whose first line it sets itself: blanks typed before its text, or a line
  /// that goes on after a formula. The body's first-line indent is not asked of it.
  bool own_first_line = false;
  /// Its text against its line; nullopt where the line's width or the text's size is unknown.
  std::optional<LineFit> fit;
  /// Shown in the middle of its line (its own format over its style's): a centred
  /// heading, or a centred line among the body's prose (a result set apart on its line).
  bool centred = false;
  /// A centred body line that reads as no sentence (a formula, an example, a vector set
  /// on a line of its own): where it stands on one line it is a display line, which keeps
  /// its place in the middle, not prose set out of line.
  bool display_line = false;
  /// Body text whose lines wrap round a floating drawing anchored in it and placed from
  /// the paragraph or its line (docx::text_wraps_round_drawing_placed_from_it): a change
  /// of its format moves the text under the drawing, which stays where it was set, so
  /// the check names what it fails for its author and the fix leaves it with a hint.
  bool wraps_placed_drawing = false;

  /// Whether the paragraph stands on one line at the size `spec` asks (else at its own):
  /// justified and left alignment look alike there.
  bool one_line(const Json& spec) const;
  /// `spec` as this paragraph is judged by it (docx::ONE_LINE_KEY set where it stands on
  /// one line; a centred heading or body line as centred_title_requirement reads it: the
  /// body's first-line indent is for prose that starts at the margin; a display line on
  /// one line is asked neither an alignment nor an indent); an empty record stays empty.
  Json requirement(const Json& spec) const;
  /// `record` (a heading level's record, or the generic look; may be empty) as a heading
  /// is judged by it: requirement(record), with its position: where it is asked centred
  /// (or shown centred where the record names no alignment) docx::CENTRED_KEY, where the
  /// record asks no indent (顶格) docx::HEADING_POSITION_KEY. Empty for a heading that
  /// stands where it should whatever its look, and for anything but a heading.
  Json heading_requirement(const Json& record) const;
};

/// Why a heading whose level is unsure (FormatTarget::Kind::UnsureHeading) is left for
/// its author: the check's finding and the fix's hint on it both say so.
inline constexpr std::string_view UNSURE_LEVEL_REASON = "按编号层级会与上级标题同级或更高，无法确定应为几级标题";
/// Why body text that wraps round a drawing placed from it (FormatTarget::wraps_placed_drawing)
/// is left for its author: the check's finding and the fix's hint on it both say so.
inline constexpr std::string_view PLACED_DRAWING_REASON =
    "的文字环绕本段中随段落定位的浮动图片，改动字号、行距或字体会使图片落入文字中间、与题注分开";

/// Whether a paragraph shows in the middle of its line: its own alignment over its
/// style chain's.
bool shows_centred(docx::Element p, const docx::StylesMap& styles);
/// `spec` for a title that stands in the middle of its line, as the record sets it or,
/// where the record names no alignment, as `shown_centred` says it shows: it asks no
/// first-line indent, whatever the record says, for an indent would push the title off
/// the middle. An indent the record forbids, or a hanging one, stays asked.
Json centred_title_requirement(Json spec, bool shown_centred);

/// The paragraphs whose format is judged, read once from the zones: from the first
/// chapter heading (the first numbered one) to the reference heading, body-level
/// paragraphs with text that are no contents material and no line of a typed contents
/// (the chapter-cluster rule). A heading is one of level 1 to 3 that does not read as
/// body text (one whose level is unsure is an UnsureHeading); body text is the body's
/// prose after the first chapter heading (no caption
/// line, structural title or picture paragraph). Nothing is judged without a first
/// chapter heading. `styles`: those the paragraphs are read through; `text_width`: the
/// width of the body's lines in twips (text_width_of), without which no paragraph is
/// known to stand on one line.
class FormatScope {
 public:
  FormatScope(const Paras& paras, const docx::DocZones& zones, const docx::StylesMap& styles,
              std::optional<long long> text_width);
  FormatTarget at(std::size_t idx) const;
  const std::optional<std::size_t>& first_chapter() const { return first_chap_; }

 private:
  const Paras& paras_;
  const docx::DocZones& zones_;
  const docx::StylesMap& styles_;
  std::optional<long long> text_width_;
  std::optional<std::size_t> first_chap_;
  std::set<std::size_t> demoted_;
};

/// One reading of the pages outside the chapters: the paragraphs with their zones, the
/// styles they read through, where the body opens (first_chap) and the reference heading
/// (ref_start), and which paragraphs belong to no page (`left_out`: in a table, a second
/// copy of a text box's content, contents material) or hold a picture (`has_picture`).
struct StructuralScope {
  const Paras& paras;
  const docx::DocZones& zones;
  const docx::StylesMap& styles;
  std::optional<std::size_t> first_chap, ref_start;
  std::function<bool(std::size_t)> left_out;
  std::function<bool(docx::Element)> has_picture;
};
/// The school's record under a requirement category ("abstract", "ack_title"); null
/// where the profile states none.
using StructuralRequirement = std::function<const Json*(std::string_view)>;

/// A paragraph of a page outside the chapters that takes the school's format: the title
/// of a page (by the title's record, centred_title_requirement) or a line of the text of
/// an abstract or of the acknowledgements (by the page's record, without its first-line
/// indent where the line types its own).
struct StructuralTarget {
  std::size_t index;
  std::string cat;  // the page's requirement category ("abstract", "en_abstract", "ack", …)
  bool title = false;
  Json requirement;
};
/// The paragraphs the school's format is asked of on those pages, in document order. A
/// page is found by its title (docx::classify_structural_title) where the profile states
/// the title's record or the page's: the abstracts and keywords before the first chapter,
/// the acknowledgements and the appendix after the reference heading. A title is judged
/// by its record where there is one; the text of an abstract or of the acknowledgements,
/// where the page has a record, runs from its title to the next page's (the front pages'
/// never past the first chapter) and ends early with its page, at a heading, a reference
/// heading, another title or a keywords line; a line set centred or at the right there (a
/// signature, a date) is no part of it. The keywords' and the appendix's bodies are never
/// judged.
std::vector<StructuralTarget> structural_targets(const StructuralScope& scope, const StructuralRequirement& requirement);
/// Whether the profile's `levels` state a record for the title or the text of one of
/// those pages: the fix then brings them to the school's format.
bool states_page_formats(const Json& profile);
/// The findings of those paragraphs of a thesis (records `paras`, their `zones`, read
/// through `styles`) against the profile's `levels` records: one per property a title or a
/// line fails, which the fix repairs (check_issue::by_fix), each message naming the page's
/// title or text ("摘要标题「摘 要」", "致谢正文「……」"). None without a profile.
std::vector<check_issue> structural_format_findings(const Paras& paras, const docx::DocZones& zones,
                                                    const docx::StylesMap& styles, const Json& profile);

/// The body requirement the check judges and the fix writes: the profile's body record
/// (`record`, as _eff_level_spec reads it) without bold, which body text is never judged
/// for; the generic rules' (docx::generic_body_requirement) where the profile states none.
Json body_requirement(Json record);
/// The width of a section's lines in twips: its page width less the side margins and the
/// gutter; nullopt when it states no page width that reads as a number.
std::optional<long long> text_width_of(docx::Element sect);

/// Requirement record of a profile key ("1", "2", "3", "body"): the non-empty `levels`
/// entry, else `spec` → `cats` → `cat_key`, else the empty object.
Json _eff_level_spec(const Json& profile, std::string_view key, std::string_view cat_key);

/// The line spacing a requirement asks of w:spacing: line value and rule, both unset for a
/// rule that is not known (or a known rule without a value).
struct want_line {
  std::optional<long long> line;
  std::optional<std::string> rule;
  bool operator==(const want_line&) const = default;
};
/// nullopt when the rule is exact, atLeast or auto and its `line_val` does not read as a number.
std::optional<want_line> _want_line(const Json& cs);

/// A half-point size as a reader sees it: 24 -> "12pt", 21 -> "10.5pt"; "未设置" for null or
/// ""; any other value as its own text.
std::string _sz_disp(const Json& sz);

/// A short caption ("表1-1 …", "Figure 2", "续表 2") or a source or note line ("注：…"),
/// at most 60 characters once stripped.
bool _is_caption_para(std::string_view text);

}  // namespace format_checker
