// word_numbers.cpp: the numbers that Word's own list numbering shows before reference
// entries. A reference list numbered by Word holds no typed "[n]"; each such paragraph is
// an entry of its own, and this is the number its reader sees (docx::word_numbers).
#include "core/ref_reformat/ref_reformat.h"

#include "core/doc/package/package.h"
#include "core/doc/records/numbering.h"

namespace ref_reformat {

std::vector<std::optional<long long>> word_list_numbers(const std::vector<docx::ParagraphRecord>& paras,
                                                        const docx::StylesMap& styles, docx::Element numbering_root) {
  std::vector<std::optional<long long>> out;
  out.reserve(paras.size());
  for (const std::optional<docx::WordNumber>& n : docx::word_numbers(paras, styles, numbering_root))
    out.push_back(n ? std::optional<long long>(n->value) : std::nullopt);
  return out;
}

std::vector<SectionEntry> walk_document(const docx::LoadedDocx& doc, const std::vector<docx::ParagraphRecord>& paras) {
  return walk_document(doc.pkg, paras);
}

std::vector<SectionEntry> walk_document(const docx::Package& pkg, const std::vector<docx::ParagraphRecord>& paras) {
  const auto styles_part = docx::read_part(pkg, "word/styles.xml");
  const auto numbering_part = docx::read_part(pkg, "word/numbering.xml");
  const docx::StylesMap styles = styles_part ? docx::styles_from_root(styles_part->root()) : docx::StylesMap{};
  return walk_section(paras, styles,
                      word_list_numbers(paras, styles, numbering_part ? numbering_part->root() : docx::Element()));
}

}  // namespace ref_reformat
