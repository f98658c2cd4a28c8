// comments.h: the one writer of Word comments. It makes sure the output package has a
// comments part registered in the content types and the document relationships, gives
// the ids that new comments take, and attaches one comment to one paragraph.
//
// Calling protocol for an engine that comments (once per output package):
//   CommentsPart part = ensure_comments_part(loaded.pkg, replacements);
//   CommentIds ids = new_comment_ids(loaded.pkg, &replacements, loaded.root());
//   for each comment: add_comment_marker(p, ids.next(), text, part);
//   store_comments_part(part, replacements);   // also when no comment was added
//   replacements.put("word/document.xml", to_doc_xml(loaded.root()));
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/clock.h"
#include "core/doc/package/comments_part.h"
#include "core/doc/package/package.h"
#include "core/doc/xml/xml.h"

namespace docx {

/// Author and initials of change comments. The removal of the tool's earlier comments
/// recognises them by an author equal to DEFAULT_COMMENT_AUTHOR or starting with it and "·".
inline const std::string DEFAULT_COMMENT_AUTHOR = "Varnel";
inline const std::string DEFAULT_COMMENT_INITIALS = "KWZP";
/// Author and initials of hint comments (notes, reference entries).
inline const std::string HINT_COMMENT_AUTHOR = "Varnel·提示";
inline const std::string HINT_COMMENT_INITIALS = "TS";


/// The comments part of the output package: the tree of the comments it already holds
/// (`root()` is its w:comments element), the entry name under which it must be stored
/// (the target of the document's comments relationship, else COMMENTS_PART; see
/// comments_part_name), and the new comments. A thesis fixed throughout gets tens of
/// thousands of comments, all of one shape: they are kept as the XML text that writing
/// them as children of the root would give, and store_comments_part writes them there.
struct CommentsPart {
  XmlDoc doc;
  std::string part_name;
  std::string added;  // the new w:comment elements, in the order they were added
  Element root() const { return doc.root(); }
  /// Room for `count` more comments of the usual length, taken before adding many: the
  /// text is not copied as it grows, and room never used is never touched.
  void reserve(std::size_t count) { added.reserve(added.size() + count * 256); }
};

/// Largest integer w:id among the w:comment children of the source package's comments
/// part (ids that are not integers are passed over); -1 when there is none. With
/// `pending`, the comments part already waiting in it counts too. Throws
/// PackageError/XmlError when a part exists but cannot be read.
long long max_comment_id(const Package& z, const Replacements* pending = nullptr);

/// The ids that new comments take, smallest first.
class CommentIds {
 public:
  /// Ids in use, in any order, repeats allowed.
  explicit CommentIds(std::vector<long long> used);
  /// The smallest non-negative id neither in use nor handed out before.
  long long next();

 private:
  std::vector<long long> used_;  // sorted
  std::size_t at_ = 0;           // the used ids before it are below next_
  long long next_ = 0;
};

/// The ids for new comments: those no w:comment of the source's comments part uses, nor
/// (with `pending`) one of the comments part waiting there, so that a second writer in
/// one run never reuses an id, even of a comment an earlier pass removed; nor a comment
/// marker under `document_root`; nor a footnote's or an endnote's id (LibreOffice shows
/// another note's text where a comment shares a note's id; a notes part that cannot be
/// read gives none). Throws PackageError/XmlError when a comments part exists but cannot
/// be read.
CommentIds new_comment_ids(const Package& z, const Replacements* pending = nullptr, Element document_root = {});

/// Makes sure the comments part is registered: the content-types Override and the
/// document relationship (smallest free "rIdN") are added when missing (a comments
/// relationship that leads to a part that cannot be the comments part, or outside the
/// package, is turned to the comments part), and both parts
/// are stored in `replacements` (read from `replacements` first when an earlier writer
/// put them there, else from the source package). Returns the comments part to extend:
/// the pending text in `replacements` when it parses, else the source's part, else an
/// empty w:comments. The comments part itself is not stored; use store_comments_part.
/// Throws PackageError/XmlError when a source part exists but cannot be read.
CommentsPart ensure_comments_part(const Package& z, Replacements& replacements);

/// Stores the comments part under its entry name: the comments it held, then the new
/// ones, whose text moves into the stored text (store a part once, when all are added).
void store_comments_part(CommentsPart& part, Replacements& replacements);

/// The paragraph a comment on `p` marks: `p` itself when it has text of its own or shows a
/// picture, an object or a formula (the comment then wraps it, as Word's does when a
/// picture is commented), else text_line_beside(p): a line showing nothing is never
/// commented.
Element comment_anchor(Element p);

/// `p` when it has text of its own, else (a picture's line) the nearest paragraph beside it
/// with text, within two on each side and the ones after first (its caption), with no
/// table or section end between; `p` when there is none.
Element text_line_beside(Element p);

/// Marks the text of paragraph `para` as commented: the range wraps its first stretch of
/// text runs (a page or column break, a field's marks, a drawing or an equation stays
/// outside it: LibreOffice drops a break inside a range), an earlier comment's range
/// inside it, with the reference run after the range end (in a content control just
/// after the range start); a paragraph without such text has the range wrap the child
/// that holds its first picture, object or formula, and one without either gets an empty
/// range after its properties. Adds to `part` the w:comment with one
/// paragraph, one run and one w:t holding `comment_text` (line feeds kept; characters
/// XML forbids dropped). The date is the clock's local time written
/// "YYYY-MM-DDTHH:MM:SSZ".
void add_comment_marker(Element para, long long comment_id, std::string_view comment_text, CommentsPart& part,
                        std::string_view author = DEFAULT_COMMENT_AUTHOR,
                        std::string_view initials = DEFAULT_COMMENT_INITIALS, const Clock& clock = system_clock());

/// add_comment_marker for many comments of one author on one comments part: the author
/// and initials are made safe once, the date text is written once for each second the
/// clock shows, a text equal to the one before is not made safe again, and the marks
/// are copies of marks made once for each tree. Several writers may add to one part;
/// the part, and the trees of the paragraphs a writer marks, outlive it.
class CommentWriter {
 public:
  CommentWriter(CommentsPart& part, std::string_view author = DEFAULT_COMMENT_AUTHOR,
                std::string_view initials = DEFAULT_COMMENT_INITIALS, Clock clock = system_clock());
  /// As add_comment_marker(para, comment_id, comment_text, ...) with this writer's part,
  /// author, initials and clock.
  void add(Element para, long long comment_id, std::string_view comment_text);

 private:
  CommentsPart* part_;
  std::string author_, initials_;  // as written in the part: safe, then escaped
  Clock clock_;
  std::optional<LocalTime> last_time_;
  std::string date_;
  std::string last_text_;
  bool text_empty_ = true;  // the safe form of last_text_ is empty
  std::string text_xml_;    // the safe form of last_text_, escaped
  // Detached marks in the tree of the last paragraph commented, copied for each comment.
  Element start_mark_, end_mark_, ref_run_;
  std::size_t model_id_size_ = 0;  // the length of the models' id
};

}  // namespace docx
