// para_xml.h: the one-run paragraphs that the reformatter's tests build their small
// documents from.
#pragma once

#include <string>

namespace ref_reformat_test {

/// A paragraph of one run holding `text`, in style `style` when one is given.
inline std::string P(const std::string& text, const std::string& style = "") {
  std::string ppr = style.empty() ? "" : "<w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr>";
  return "<w:p>" + ppr + "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

}  // namespace ref_reformat_test
