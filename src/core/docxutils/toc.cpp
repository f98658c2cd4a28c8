// toc.cpp: table-of-contents styles and field instructions.
#include "core/docxutils/toc.h"

#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/docxutils/names.h"

namespace docx {

// Matches the three letters anywhere, even inside a longer word such as "stock". Writing the bound
// as i + 3 <= size keeps texts shorter than three bytes from wrapping the unsigned size.
bool mentions_toc(std::string_view s) {
  // Only the ASCII letters t, o, c upper-case to T, O, C.
  for (std::size_t i = 0; i + 3 <= s.size(); ++i) {
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    if (up(s[i]) == 'T' && up(s[i + 1]) == 'O' && up(s[i + 2]) == 'C') return true;
  }
  return false;
}

// Membership in `heading_sids` is tested first and overrides any matching name. After that the
// style's name decides, not its id, so an id without a record or name gives false.
bool _is_toc_style(std::optional<std::string_view> sid, const StylesMap& styles,
                   const std::set<std::string, std::less<>>& heading_sids) {
  if (!sid || sid->empty()) return false;
  if (heading_sids.find(*sid) != heading_sids.end()) return false;
  const StyleRecord* rec = styles.find(*sid);
  const std::string name = rec && rec->name ? *rec->name : std::string();
  if (name.empty()) return false;
  // The word boundary accepts "TOC 1" but not "tocsin".
  static const rx::Regex TOC_NAME(R"(^toc\b)", rx::IGNORECASE);
  if (TOC_NAME.test(name)) return true;
  if (name.find("目录") != std::string::npos) return true;
  return uni::lower(name).find("table of contents") != std::string::npos;
}

bool _para_has_toc_field(Element p) {
  for (Element it : p.iter(W_INSTRTEXT))
    if (mentions_toc(it.text())) return true;
  return false;
}

}  // namespace docx
