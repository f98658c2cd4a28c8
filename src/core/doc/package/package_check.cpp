// package_check.cpp: the one test of a package that every reader of a thesis makes when it
// opens it. A fix copies every entry and rewrites or reads whole the parts named here; a
// check that let a damaged one pass would report on a document the fix then refuses.
#include "core/doc/package/comments_part.h"
#include "core/doc/package/package.h"

namespace docx {

void check_package(const Package& pkg) {
  pkg.verify_entries();
  for (const std::string& part :
       {CONTENT_TYPES_PART, DOCUMENT_RELS_PART, std::string("word/styles.xml"), std::string("word/numbering.xml")})
    (void)read_part(pkg, part);
  // Finding the comments part through the relationships and content types parses it.
  (void)comments_part_name(pkg);
}

}  // namespace docx
