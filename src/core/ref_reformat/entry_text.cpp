// entry_text.cpp: the text of a paragraph as the reader of a reference list sees it. A
// line break, a carriage return or a tab inside an entry separates two words, so each
// reads as one space; text in a text box or another paragraph nested inside the entry
// is not the entry's own and is left out, so that it is neither doubled nor removed.
#include "core/ref_reformat/detail.h"

#include <string>

#include "core/common/regex.h"
#include "core/doc/xml/names.h"

namespace ref_reformat::detail {

namespace {

const std::string W_CR = docx::WR + "cr";

bool is_run_break(docx::Element e) {
  return (e.is(docx::W_BR) || e.is(W_CR) || e.is(docx::W_TAB)) && e.parent().is(docx::W_R);
}

// The paragraph's own text, a tab read as a space and a line break or carriage return
// as `line_break`.
std::string own_lines(docx::Element p, char line_break) {
  std::string out;
  each_own_element(p, [&](docx::Element e) {
    if (e.is(docx::W_T))
      out += e.text();
    else if (is_run_break(e))
      out += e.is(docx::W_TAB) ? ' ' : line_break;
  });
  return out;
}

}  // namespace

std::string entry_text(docx::Element p) { return own_lines(p, ' '); }

std::string entry_text(const docx::ParagraphRecord& rec) { return rec.el ? entry_text(rec.el) : rec.text; }

bool holds_further_entries(docx::Element p) {
  static const rx::Regex ENTRY_AFTER_BREAK("\\n\\s*\\[\\d+\\]");
  return ENTRY_AFTER_BREAK.test(own_lines(p, '\n'));
}

}  // namespace ref_reformat::detail
