// ref_reformat.h: the reference reformatter. It finds a thesis's reference list, cuts
// every entry into author, title, type, source and year with a confidence score,
// rewrites it after GB/T 7714 (punctuation and spaces only, never content), prints a
// Markdown report and writes a copy of the thesis in which every rewritten or doubtful
// entry carries one hint comment.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/doc/package/package.h"
#include "core/doc/records/handoff.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/xml.h"

namespace ref_reformat {

/// The module's own version text.
inline const std::string VERSION = "1.3.8";

/// Comment text of an entry that was rewritten without a warning.
inline const std::string _CLEAN_NOTE =
    "此条已按 GB/T 7714 规范化标点与空格，文献内容未改动（如需逐处对照见修改明细）";
/// Warning of a rewritten entry that names no year (the engine never supplies one).
inline const std::string WARN_NO_YEAR = "此条缺出版年份，请人工核对补全（引擎不编造年份）";
/// Warning of an entry that could not be cut into author, title and type.
inline const std::string WARN_UNPARSED = "此条格式解析不确定，已做基本标点/空格归一，请人工核对";

/// Why an entry that asked for a rewrite is left as it is: it holds tracked revisions,
/// or a link, field or content control of it could not stay around its own words.
inline const std::string LEFT_REVISED = "此条含修订标记，请先接受或拒绝修订";
inline const std::string LEFT_LINKED = "此条的超链接、域或内容控件无法随新文留在原来的文字上";

/// The write-back cannot pair the entries it finds with the rewritten results.
struct RefReformatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// ---- Reference section -------------------------------------------------------------

/// One entry of the list: the number between the brackets that open its paragraph
/// (any Unicode decimal digits, leading zeros gone) and the rest of its text, with each
/// continuation paragraph joined by one space.
struct ref_entry {
  long long num = 0;
  std::string raw;
  bool operator==(const ref_entry&) const = default;
};

/// Where one entry lies among the paragraph records: its entry paragraph and the
/// continuation paragraphs joined into it (indexes into the records). A paragraph that
/// Word's list numbering numbers shows its number without typing it: `word_numbered`.
struct SectionEntry {
  std::size_t para = 0;
  std::vector<std::size_t> continuations;
  ref_entry entry;
  bool word_numbered = false;
};

/// The one walk over the reference section, shared by the extraction and the write-back
/// so that the entries rewritten are exactly the paragraphs written back. Table cells
/// and lines of a table of contents (a table-of-contents style named in `styles`, a
/// paragraph inside or holding a table-of-contents field, a reference keyword followed
/// by a page number) are passed over while the heading is looked for. The section ends
/// at a table paragraph, a chapter or back-matter title, or a paragraph in a heading
/// style that is not a sub-list title followed by entries. An entry is a paragraph that
/// opens with "[n]" or that Word numbers (`word_numbers`, one per record, may be empty);
/// a later line joins it only when it reads as its rest; sub-list titles and any other
/// line stay their own paragraphs.
std::vector<SectionEntry> walk_section(const std::vector<docx::ParagraphRecord>& paras,
                                       const docx::StylesMap& styles = {},
                                       const std::vector<std::optional<long long>>& word_numbers = {});

/// Whether a paragraph's text ends the reference list by its words alone: a short chapter
/// title (致谢, 附录A, 结论与展望, Appendix) or a back-matter title (后记,
/// 攻读……期间取得的成果, 原创性声明, Publications, …). walk_section also ends the list at a
/// table, a heading and a longer chapter title.
bool ends_reference_list(std::string_view text);
/// Whether `line`, a paragraph without a number of its own after an entry whose text so
/// far is `entry`, reads as the rest of that entry (walk_section joins it then): the entry
/// is unfinished, or the line holds what only a reference holds (a year, a type marker,
/// "//", an address); never the next reference with its number left out.
bool continues_entry(std::string_view entry, std::string_view line);
/// Whether a line carries what only a reference holds (a year, a type marker, "//", an
/// address) and is no longer than one reference: an entry's text or its rest, where a
/// report or a note under the list carries none.
bool holds_reference_marks(std::string_view line);

/// For each record, the number that Word's own list numbering shows before it, or
/// nullopt when it shows none (no numbering, numbering switched off with numId 0, a
/// bullet, a level without a number). The numbering comes from the paragraph's w:numPr,
/// completed from its style's basedOn chain; `numbering_root` empty: all nullopt.
std::vector<std::optional<long long>> word_list_numbers(const std::vector<docx::ParagraphRecord>& paras,
                                                        const docx::StylesMap& styles, docx::Element numbering_root);

/// The section of a loaded document, with the styles and Word numbering of its package.
std::vector<SectionEntry> walk_document(const docx::LoadedDocx& doc, const std::vector<docx::ParagraphRecord>& paras);
/// The same, `paras` being the records of the main part of `pkg`.
std::vector<SectionEntry> walk_document(const docx::Package& pkg, const std::vector<docx::ParagraphRecord>& paras);

/// The entries of the reference section in document order; empty when there is none.
std::vector<ref_entry> extract_refs(const std::vector<docx::ParagraphRecord>& paras,
                                    const docx::StylesMap& styles = {},
                                    const std::vector<std::optional<long long>>& word_numbers = {});

// ---- Entry parser ------------------------------------------------------------------

/// A parsed entry; each field "" when the parser did not find it.
struct ref_fields {
  std::string author;  // normalised by _clean_author
  std::string title;
  std::string type;    // the type code with its carrier suffixes: "J", "C", "EB/OL"
  std::string source;  // everything after the type marker, normalised by _clean
  std::string year;    // the first year after the marker (anywhere when there is none)
  std::string joiner;  // "//" when the marker is followed by "//"
  bool operator==(const ref_fields&) const = default;
};

/// Confidence in hundredths: 50, 65, 75, 80, 90 or 100.
using confidence = int;

/// Cuts one entry text (without its number) at its GB/T 7714 type marker. Never fails.
std::pair<ref_fields, confidence> parse_ref(std::string_view raw);
/// White space collapsed to single spaces, periods right after a separator removed,
/// trimmed. The final period stays.
std::string _clean(std::string_view text);
/// _clean, then no space before a comma or semicolon and one space after where any was.
std::string _clean_author(std::string_view author);

// ---- GB/T 7714 rewrite -------------------------------------------------------------

/// One rewritten entry. `old_text` is the entry's raw text without its number; `new_text`
/// is the complete new text, "[" num "] " included.
struct ref_result {
  long long num = 0;
  std::string old_text;
  std::string new_text;
  confidence conf = 50;
  std::optional<std::string> warn;
  bool operator==(const ref_result&) const = default;
};

/// Every entry brought to the GB/T 7714 pattern, or only normalised with a warning when
/// it cannot be cut into author, title and type. Same length and order as `refs`.
std::vector<ref_result> reformat(const std::vector<ref_entry>& refs);
/// The normalised text of an entry that is not rewritten: _clean, then one space after a
/// period that runs into a letter or digit, except inside URLs, DOIs and numbers.
std::string _fallback_normalize(std::string_view raw);

// ---- Write-back --------------------------------------------------------------------

/// What the rewrite reads of a thesis before it edits it: the entries of its reference
/// list, the records of their paragraphs (each entry's and its continuations', which the
/// entries' indices point into) and their rewrite. The records point into the tree they
/// were read from.
struct ListReading {
  std::vector<docx::ParagraphRecord> paras;
  std::vector<SectionEntry> entries;
  std::vector<ref_result> results;
};
/// That reading of `root`, the main part of `pkg`.
ListReading read_list(const docx::Package& pkg, docx::Element root);
/// The same from `paras`, the records of that main part (docx::paragraphs).
ListReading read_list(const docx::Package& pkg, const std::vector<docx::ParagraphRecord>& paras);
/// A reader (docx::Handoff::read_copies_with) that makes that reading of a copy while it
/// is written, for a rewrite of the copy that follows; `main` takes it from the handoff.
docx::Reader list_reader();

/// Writes `dst`: a copy of `src` whose entries changed or flagged by `results` carry
/// their new text and one hint comment each (ids after the source's largest). Throws
/// docx::PackageError / docx::XmlError / fileio::FileError at the package boundary, and
/// RefReformatError when the entries found do not match `results` in number.
void _replace_in_docx(const std::filesystem::path& src, const std::filesystem::path& dst,
                      const std::vector<ref_result>& results);
/// The edits of that copy made on `doc`, the package at `src` already loaded, whose
/// `paras` records gave `entries` (walk_document): its tree is edited in place, and the
/// parts to write over the package (the main part from the tree, the comments) go into
/// `repl`. Returns how many entries it rewrote or commented: with none, the tree is as it
/// was.
std::size_t _rewrite_entries(docx::LoadedDocx& doc, const std::vector<docx::ParagraphRecord>& paras,
                             const std::vector<SectionEntry>& entries, const std::filesystem::path& src,
                             const std::vector<ref_result>& results, docx::Replacements& repl);
/// Puts `text` into paragraph `p`. Its old text and `text` are lined up on the letters,
/// digits and ideographs they share, and each stretch of the old text between two things
/// the writer put there (a link, a field's characters or result, a content control, a
/// bookmark, a comment's range, a tab, a note reference) takes its own part of `text`
/// where it stood; nothing but text elements (and runs they leave empty) goes. Where the
/// two do not line up, the first plain run takes all of `text`, unless a link or field
/// would lose its words: then `p` is left as it is and the result is false. Nested
/// paragraphs (text boxes) keep their text.
bool _set_para_text(docx::Element p, std::string_view text);

/// What the copy holds of one entry.
struct entry_outcome {
  enum Kind {
    InForm,     // in form and without a warning: untouched
    Rewritten,  // its new text written, with a hint comment
    Left,       // asked for a rewrite and left as it is, for `reason`, with a hint comment
  };
  Kind kind = InForm;
  std::string reason;
  bool operator==(const entry_outcome&) const = default;
};
/// What the write-back (_rewrite_entries) does with each entry; reads the tree only.
/// Throws RefReformatError when the entries do not match `results` in number.
std::vector<entry_outcome> plan_entries(const std::vector<docx::ParagraphRecord>& paras,
                                        const std::vector<SectionEntry>& entries,
                                        const std::vector<ref_result>& results);

// ---- Report and command line -------------------------------------------------------

/// Confidence as the report prints it: "0.5", "0.65", "1.0".
std::string format_confidence(confidence conf);
/// The Markdown report of the results; ends with "\n". With `outcomes` (one per result),
/// each entry says what the copy holds of it.
std::string _render(const std::vector<ref_result>& results, const std::vector<entry_outcome>& outcomes = {});

/// The command line: args[0] is the program name, args[1] the input document, "-o"
/// anywhere later names the output. Returns 0 on success (also when the document has no
/// reference section), 1 after printing the usage line when the input is missing, and 2
/// after a message on `err` when the run fails (bad arguments, an unreadable input, an
/// output that cannot be written). The report goes to `out`.
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
/// The same, reading the input through `handoff` and leaving in it the written copy (or
/// the input, when nothing is written) with its tree.
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, docx::Handoff& handoff);

}  // namespace ref_reformat
