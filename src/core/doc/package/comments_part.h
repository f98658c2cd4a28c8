// comments_part.h: where a package keeps its comments: the part the document's comments
// relationship names, where the content types let it be one, else the first free name.
// Every reader finds it when it opens a package (check_package), the comments writer
// stores its comments there.
#pragma once

#include <optional>
#include <string>

#include "core/doc/package/package.h"
#include "core/doc/xml/xml.h"

namespace docx {

/// Entry name of the comments part when the document has no comments relationship.
inline const std::string COMMENTS_PART = "word/comments.xml";

/// Entry name of the comments part that the relationships part `rels_root` points at
/// (resolved against the "word/" folder); "" when it has no usable comments relationship.
std::string comments_part_target(Element rels_root);

/// Entry name of the source package's comments part: the target of its comments
/// relationship when that part can be the comments part (the content types give it no
/// other type, and it is still missing or a w:comments), else the first of
/// COMMENTS_PART, "word/comments1.xml", "word/comments2.xml", ... that can. Throws
/// PackageError/XmlError when the document's relationships part, the content types or a
/// part looked at exists but cannot be read.
std::string comments_part_name(const Package& z);

/// A part as an earlier writer of this run left it in `pending`, else as the source has
/// it; nullopt when neither has it. A pending text that does not parse is passed over:
/// the source's part takes its place, and the writer replaces the bad text.
std::optional<XmlDoc> read_current(const Package& z, const Replacements* pending, const std::string& name);

/// The comments part as the package (with `pending`, as an earlier writer of this run left
/// it) gives it: its entry name and its tree, none while the part is still to be made.
struct FoundComments {
  std::string name;
  std::optional<XmlDoc> doc;
};

/// The comments part, given the document's relationships and the content types as they
/// stand (comments_part_name says which part it is).
FoundComments find_comments(const Package& z, const Replacements* pending, const std::optional<XmlDoc>& rels,
                            const std::optional<XmlDoc>& types);
/// The same, reading the relationships and the content types from `z` and `pending`.
FoundComments find_comments(const Package& z, const Replacements* pending);

}  // namespace docx
