// zones.h: a thesis read as its reader reads it: where each paragraph stands (body,
// table cell, text box), which paragraphs are table-of-contents material, which are
// headings and of which level, what each paragraph is to its reader (its role: prose,
// heading, caption, code, list item, formula), which part of the thesis holds it (front
// matter, body, back matter), where the first chapter and the reference list begin.
// One walk over the paragraph records; every engine that asks these questions asks here,
// so that the checker, the profile builder, the reference reformatter and the fixer agree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/doc/reading/typed_headings.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/xml.h"

namespace docx {

/// Where a paragraph stands. A text box inside a table cell is a text box.
enum class Place : std::uint8_t { Body, TableCell, TextBox };

/// What a paragraph is to its reader. Exactly one role per paragraph, decided in this
/// order: a copy, then empty, contents, caption, heading, formula, code, list item, prose.
enum class Role : std::uint8_t {
  /// Under mc:Fallback: a copy of content already read from its mc:Choice; never read again.
  Copy,
  /// No text of its own (a text box's anchor holds its box's text, not its own), unless
  /// it is a blank line of a shaded code listing or holds an equation.
  Empty,
  /// Table-of-contents material (ParaZone::contents).
  Contents,
  /// A figure or table caption: a label 图/表/Figure/Table typed or shown by Word's
  /// numbering, a continued table (续表), a caption style, or a short source or note line;
  /// a longer line that opens with a label and stands as a caption (centred, or against
  /// its picture or table), a short line that numbers its figure or table without the
  /// label against it ("5-1 所有表"), a note centred under a figure's caption, a caption's
  /// second line typed as a paragraph of its own (centred in the caption's size, below the
  /// prose's), and a line marked with an asterisk set below the prose's size under a table.
  /// Never a heading, whatever its style's outline level.
  Caption,
  /// A heading: a body-level paragraph with a heading level that does not read as body text.
  /// Its heading style or outline level makes it one whatever its typed number looks like.
  Heading,
  /// A formula, or a formula's number alone ("（1-1）"); a line that holds an equation
  /// (Word's own or an embedded object) and no text.
  Formula,
  /// A line of a code listing: a code style, a monospace font, or shading over code-shaped
  /// text; a line of a run pasted as plain text of which two or more lines read as code,
  /// and the blank lines between them; a line that reads as code on its own
  /// (is_code_statement); a line in the listing's font or style beside one of its code
  /// lines; a short label typed between two commands ("显示数据库列表") or a noun and a
  /// colon over code ("私有变量:"); a comment under the lead-in that opens a listing; two
  /// or more lines set in from the left that are no sentences and name things as code does
  /// (an example block of paths or identifiers); and a blank line shaded like the listing
  /// next to it.
  Code,
  /// An item of a list: one that Word numbers (or bullets) at a level that is no heading's
  /// (or a sentence it numbers that only an outline level of its own would make a heading),
  /// a line that opens with a typed bullet ("• …"), a typed enumeration ("（1）…") whose
  /// first line hangs out before the rest, a short typed enumeration that stands in a list
  /// (beside another item, after a line that leads in with a colon, or as a label among
  /// its items' explanations: "（1）系统性"), one whose number goes on with the list's
  /// items before it in its section ("（4）…" after "（3）"), a sentence or a term and its
  /// gloss after a lone typed number among such lines ("1.对商家管理系统进行调研。"), the first
  /// items of such a list however long, a paragraph whose text starts where the text of
  /// an item Word numbers before it stands (and the next ones that start there, past a
  /// figure set among them where they keep the list's style), and a line
  /// whose only claim to a chapter is a typed lone number that does not go on with the
  /// thesis's chapters ("1、社区划分" in 第四章). Never body prose: the fix leaves its format.
  ListItem,
  /// Everything else: sentences of text, cover lines, form cells (before the first chapter
  /// they are front matter, which the body checks and the fix leave alone).
  Prose,
};

/// Which part of the thesis holds a paragraph. The front matter (cover, title page,
/// declaration and authorisation forms, abstracts, contents) runs up to the first chapter
/// heading; the back matter (references, appendices, acknowledgements) begins at the first
/// of those titles after it. Without a first chapter everything up to the back matter is body.
enum class Matter : std::uint8_t { Front, Body, Back };

/// How a reader sees one paragraph.
struct ParaZone {
  Place place = Place::Body;
  /// Table-of-contents material: a contents style, inside a contents field or content
  /// control, or a line of a hand-typed table of contents (its title included).
  bool contents = false;
  /// Level of the number the text opens with (detect_heading, or 1 for a chapter named in
  /// English: "Chapter 2", "CHAPTER TWO"); nullopt for no number and for
  /// table-of-contents leftovers (is_toc_residue).
  std::optional<int> text_level;
  /// is_toc_residue of the paragraph's whole text (ParagraphRecord::text) stripped, for
  /// readers that skip such leftovers among the records' texts.
  bool toc_residue = false;
  /// Outline level 1 to 9: the paragraph's own w:outlineLvl, else its style chain's.
  std::optional<int> outline_level;
  /// Level of a heading style in the paragraph's style chain ("heading 2", "标题 2",
  /// "Heading2"); nullopt when no style of the chain is a numbered heading style.
  std::optional<int> style_level;
  /// Word numbers the paragraph itself (w:numPr in the paragraph or its style chain,
  /// numId not "0"), an empty paragraph too: the number the reader sees is not in the text.
  bool word_numbered = false;
  /// What Word shows before it is a bullet (word_label stays "": a bullet is no number).
  bool word_bullet = false;
  /// The text, stripped, reads as a sentence of body text although it has a heading
  /// level. Where a style, an outline level or Word's numbering gives the level, only a
  /// sentence's end (。！？；, or . ! ? ; in English) or a length beyond any title's makes it
  /// text ("1.神经网络" in a heading style is a heading); where only its typed number does,
  /// is_chapter_sentence decides (English titles measured as English). False without a
  /// heading level.
  bool reads_as_body = false;
  /// The heading level a reader sees, for body-level paragraphs with text only: the level
  /// Word's numbering prints ("第1章" 1, "1.1" 2), else, where no style says another, the
  /// typed number's, else the paragraph's own outline level, else its style's outline level
  /// or heading-style level, else the typed number's. So a heading style's level holds
  /// whatever number is typed in it ("2.1 …" in heading 3 is a third level), and a dotted
  /// or chapter number decides a paragraph without a heading style even where it carries
  /// an outline level of its own (a lone "9." there takes the outline level). A body
  /// heading that only its dotted number makes one stands where the author's styled
  /// headings of that depth in its chapter stand ("3.4" in no style beside "3.1"-"3.3" in
  /// heading 3 is a third level), unless that puts it at its parent's level or above
  /// (level_unsure). nullopt for everything else (captions, code, formulas and contents
  /// included). reads_as_body is not applied here.
  std::optional<int> heading_level;
  /// heading_level comes from the paragraph's outline level or heading style alone: its
  /// text holds no number this reading knows ("研究背景", "（一）研究背景", "1．1 研究背景")
  /// and Word numbers it not, yet its reader sees a heading and Word lists it as one. A
  /// structural title ("致谢") is never one, and such a heading opens the body only in a
  /// thesis whose chapters carry no number (DocZones::first_chap).
  bool heading_by_style = false;
  /// A heading that only its typed number makes one, whose level the thesis's own
  /// signals leave unsure: its number's depth, or the level the author's styled headings
  /// of that depth in its chapter stand at, would set it at its parent heading's level or
  /// above it ("4.1.1" under a "4.1" in heading 3, "1.1" under a "第1章" in heading 2).
  /// heading_level keeps its number's level; neither the check nor the fix judges or
  /// restyles it as a heading (the check names it, the fix leaves a hint on it).
  bool level_unsure = false;
  /// A chapter-like line ("第二章 方法") within three records of another, outside the
  /// contents, in no heading style and no sentence: a table of contents typed as plain
  /// lines or a list of the chapters. Its role stays what its text makes it; the checks
  /// and the fix never judge or format it as a heading or as body text, and it opens
  /// the body only where no other numbered chapter does.
  bool chapter_cluster = false;
  /// The paragraph's text opens with an indent it types itself (ideographic spaces, two
  /// blanks or a tab): its reader sees that indent, and no first-line indent is missing.
  bool typed_indent = false;
  /// The line goes on with a sentence a display formula, a table or a page break cut
  /// ("其中，x 为……", "式中：", "可以作为……", "则……" or a lower-case line after a formula; after a table or a page
  /// break also a line whose prose before ends no sentence and is more than a lone word), or one
  /// the author broke by hand
  /// (after a comma, inside a word, or at the margin under a paragraph set in that stops on a
  /// word with no mark): it takes no first-line indent of its own.
  bool continues_formula = false;
  /// A short line set flush at the margin over the prose it titles, with no mark of a
  /// sentence or a clause ("视图层（View）" over its explanation, set in): a label or a minor
  /// title whose role is not sure. Neither a heading nor the body's prose: the checks and
  /// the fix leave it as it is.
  bool flush_label = false;
  /// The paragraph opens a new page: the paragraph before it ends with a page or section
  /// break, or it breaks the page before itself (its own w:pageBreakBefore or its style's).
  /// A text box's lines do not flow with the pages and never do.
  bool new_page = false;
  /// What the reader sees the paragraph as.
  Role role = Role::Empty;
  /// Which part of the thesis holds it.
  Matter matter = Matter::Body;
  /// The label Word's numbering shows before it ("图3-1", "2.1", "[5]"); "" without one
  /// (or when read_zones was given no numbering part).
  std::string word_label;

  /// A paragraph that can be a heading or the reference heading: in the body, not
  /// table-of-contents material.
  bool body_level() const { return place == Place::Body && !contents; }
  /// A first-level heading by its number, typed or Word's: one that opens the body
  /// before any heading its style alone makes.
  bool numbered_chapter() const { return role == Role::Heading && heading_level == 1 && !heading_by_style; }
  bool in_table() const { return place == Place::TableCell; }
  /// Set apart from the body's prose and from headings, whatever its style's outline level
  /// or its place in the body: a text box's line, a line of code, a caption, a formula or
  /// its number. The passes that format, number or punctuate the body leave it as it is.
  bool set_apart() const {
    return place == Place::TextBox || role == Role::Code || role == Role::Caption || role == Role::Formula;
  }
  /// Prose of the body: the paragraphs whose fonts, sizes, indents, alignment and
  /// punctuation the body checks judge (body matter, body level, role Prose, no label).
  bool body_prose() const { return matter == Matter::Body && body_level() && role == Role::Prose && !flush_label; }
  /// Its first line is set as its reader sees it, not by the body's first-line indent:
  /// an indent it types, a line that goes on after a formula.
  bool keeps_own_first_line() const { return typed_indent || continues_formula; }
};

/// The zones of one document: one ParaZone per paragraph record, in the same order.
struct DocZones {
  std::vector<ParaZone> paras;
  /// The reference-list heading: the first body-level paragraph whose text is a
  /// reference heading and not the contents' own line for it; without one, the short
  /// line over three or more entries numbered [1], [2], [3], typed or by Word's numbering.
  std::optional<std::size_t> ref_start;
  /// Where the body opens: the first real chapter heading. That is the first heading of
  /// level 1 with a number (typed or Word's, numbered_chapter) that does not read as body
  /// text (a line of a list of chapters only where no other one is) and is no front-matter
  /// title (「摘 要」 in a heading 1 Word numbers with an empty number), unless a heading of
  /// the same level without a number comes before it after the last page of the front
  /// matter (a contents line or a front-matter title: 摘要, Abstract, 目录, 符号说明, a
  /// declaration; is_front_matter_title): "引言" in heading 1 before "第1章". In a thesis
  /// whose chapters carry no number of level 1, it is the first heading of the body's top
  /// level after the front matter, front-matter titles and headings numbered as sections
  /// ("1.1") excepted: "绪论" in heading 1, or "1 引言" in the heading 2 of a thesis that
  /// sets its own title in heading 1. A numbered line between an abstract's title and its
  /// keywords line ("1、研究背景与问题" under 中文摘要) is the abstract's and opens nothing; where
  /// no chapter opens the body after the front matter's page titles, the first heading
  /// after them does, whatever its level.
  std::optional<std::size_t> first_chap;
  /// The first paragraph of the back matter: the reference heading, an appendix or the
  /// acknowledgements, whichever comes first after the first chapter.
  std::optional<std::size_t> back_start;
  /// The style id of a paragraph without a style reference (StylesMap::base_paragraph_style).
  std::string base_style = "Normal";

  std::size_t size() const { return paras.size(); }
  const ParaZone& operator[](std::size_t i) const { return paras[i]; }
  /// Whether index `i` lies after the reference heading or is it.
  bool in_references(std::size_t i) const { return ref_start && i >= *ref_start; }
};

/// The paragraphs that hold the chapters' text, in document order: those of the body
/// matter at body level with anything to read but a contents line (headings, prose,
/// lists, captions, formulas, code); none without a first chapter. `paras` are the records
/// of paragraphs(root). The lines of the sections at the end that hold only a form or the
/// back matter are none of them: a section whose lines open with the title of such a page
/// (a declaration, 成绩评定表, 任务书, 指导教师评语, an appendix) and hold no other heading, or
/// hold no heading and no body prose at all. The sections that hold them are the
/// chapters' (chapter_sections).
std::vector<Element> chapter_text(Element root, const std::vector<ParagraphRecord>& paras, const DocZones& zones);

/// Reads the zones of `paras` (the records of paragraphs(root), with their elements
/// alive) against the styles table of the same package and, when given, the root of its
/// numbering part (word/numbering.xml): without it, Word's labels stay unknown.
DocZones read_zones(const std::vector<ParagraphRecord>& paras, const StylesMap& styles,
                    Element numbering_root = {});

/// Whether a label opens like a caption's: 图, 表, Figure, Fig., Table or Tab. (续 in front
/// and an opening bracket allowed) and then a number ("图3-1", "（续表2-1）", "Figure 4").
bool is_caption_label(std::string_view label);
/// Whether a text, stripped, is a caption line: at most 60 characters, and a caption
/// label not ending as a sentence (。), a continued-table line (续表), or a source or note
/// line ("注：", "资料来源：").
bool is_caption_text(std::string_view text);
/// A formula's number standing alone: 「（1-1）」, "(3)", "(2.4)".
bool is_formula_number(std::string_view text);
/// A formula line: a formula number alone, an equation without Chinese that ends with one,
/// or a short calculation of figures, operators and units ("15.6-7=8.6m").
bool is_formula_text(std::string_view text);
/// Whether a table lays out pictures, drawings or equations (a grid of sub-figures, a
/// formula beside its number) instead of holding data: it is no table a caption 表
/// names, nor one the three-line rule speaks of. A table of text whose small inline
/// pictures stand in one column (a bar beside each share of a survey's answers) holds data.
bool is_layout_table(Element tbl);
/// Whether a font name names a monospace font: Consolas, Courier New, a family with a word
/// that is or ends in "Mono" ("DejaVu Sans Mono"); never "Monotype Corsiva".
bool is_monospace_font(std::string_view name);
/// The paragraph's own text (a text box's lines left out) with each tab of its runs read
/// as the blank its reader sees: 「4.7<tab>2032年……」 is "4.7 2032年……".
std::string text_across_tabs(Element p);
/// detect_heading of the paragraph's own text with each tab of its runs read as the blank
/// its reader sees: a title whose number and words a tab sets apart ("1<tab>绪论")
/// reads as the heading it is.
heading_info detect_heading_across_tabs(Element p);
/// The line after the number a listing copied with its line numbers opens it with
/// ("12  for i in range(n):" → "for i in range(n):"); the line itself without one.
std::string_view without_line_number(std::string_view text);
/// The line after the typed mark that lists it ("（1）private int count;" → "private int
/// count;"); the line itself without one.
std::string_view without_list_mark(std::string_view text);
/// Whether a line reads as program code, a line number or a list mark opening it aside: a keyword or
/// comment opening, a four-blank indent, a directory tree's box-drawing mark, or mostly Latin
/// text that ends like a statement and holds a call or assignment.
bool looks_like_code(std::string_view text);
/// Whether a line of code holds Chinese outside its string literals ("String sql = \"select *
/// from 用户\";" holds none).
bool has_cjk_outside_strings(std::string_view code);
/// Whether a line reads as code even on its own among sentences: a database prompt
/// ("mysql> show tables;"), an SQL command ("create table 表名 (字段设定列表)", after a short
/// label "增加："), a style declaration ("width:100%;"), a shell command after the root prompt
/// ("#scrapy crawl douban") or a variable exported, a sentence of a device's serial
/// protocol with its checksum ("$GPGLL,3114.1234,N,…,A*17"), or a line that reads as code,
/// holds no Chinese but in its strings and ends as a statement ("marker.setMap();").
/// A typed list mark before it aside; never a line that ends as a sentence.
bool is_code_statement(std::string_view text);
/// Whether a line opens with blanks typed to indent it: one or more ideographic or
/// no-break spaces, or two or more ordinary ones, before its first character.
bool opens_with_typed_indent(std::string_view text);

/// Whether the style is a table-of-contents style: by name ("toc 1", "TOC 标题1",
/// "目录 2", "Table of Contents") or by id ("TOC1", "Contents 2").
bool is_contents_style(std::optional<std::string_view> sid, const StylesMap& styles);
/// Level of the numbered heading style in the chain of `sid` ("heading 1" .. "heading 9",
/// "标题 1" .. "标题 9", ids "Heading1" ..), nearest style first; nullopt otherwise.
std::optional<int> heading_style_level(std::optional<std::string_view> sid, const StylesMap& styles);
/// The reference-list heading among `candidates`: indices into `dz` in document order of
/// body-level paragraphs whose stripped texts (`texts`, by the same index) open with a
/// reference keyword. The first that reads as the list's title (is_reference_title, and
/// neither a subsection heading nor an item of a list Word numbers) wins over the ones
/// before it: a section "1.5.2 参考文献" of the body, a line "参考文献格式" or a sentence
/// "参考文献[3]提出……" is not the list. Without such a title the first candidate is
/// taken; nullopt when there is none.
std::optional<std::size_t> pick_reference_heading(const std::vector<std::size_t>& candidates,
                                                  const std::vector<std::string_view>& texts, const DocZones& dz);
/// Whether the element lies in a table-of-contents content control (a w:sdt whose
/// docPartGallery names a table of contents).
bool in_toc_content_control(Element p);

/// The chapter-like lines: a stripped text that opens with 第, a numeral and 章, 篇, 编 or 节.
inline constexpr std::string_view CHAPTER_LIKE = "^第[一二三四五六七八九十百千\\d]+[章篇编节]";
/// Chapter-like lines this many records apart or closer list the chapters.
inline constexpr std::size_t CHAPTER_CLUSTER_REACH = 3;
/// For each stripped text, whether it is a chapter-like line (CHAPTER_LIKE) among the
/// `candidate`s with another one at most CHAPTER_CLUSTER_REACH records away. Positions
/// count every record, empty ones and table cells included.
std::vector<bool> chapter_cluster(const std::vector<std::string_view>& stripped, const std::vector<bool>& candidate);
/// Whether a stripped line that opens with a heading number reads as a sentence: the
/// shared test (_looks_like_body_despite_heading_style), or, after 第N章 or 第N节, a
/// full-width comma or a sentence's end ("第二章为相关技术，……", "第六章总结全文并展望未来。").
bool is_chapter_sentence(std::string_view stripped);
/// Whether a stripped title names a page of the front matter: an abstract or its
/// keywords (Chinese or English, "Summary"), a table of contents, a declaration or
/// authorisation, a list of symbols, abbreviations, figures or tables ("插图", "表格").
bool is_front_matter_title(std::string_view stripped);
/// Whether a stripped title is an abstract's: 摘要 or Abstract, or a title that names the
/// abstract's language or kind (中文摘要, 英文摘要, 内容提要).
bool is_abstract_title(std::string_view stripped);

}  // namespace docx
