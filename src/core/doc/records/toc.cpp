// toc.cpp: table-of-contents styles and field instructions.
#include "core/doc/records/toc.h"

#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/xml/names.h"

namespace docx {

bool mentions_toc(std::string_view s) {
  // Only the ASCII letters t, o, c upper-case to T, O, C.
  for (std::size_t i = 0; i + 3 <= s.size(); ++i) {
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    if (up(s[i]) == 'T' && up(s[i + 1]) == 'O' && up(s[i + 2]) == 'C') return true;
  }
  return false;
}

// Whether `text` holds `word` (lower-case ASCII) in any ASCII case: the test on the
// lower-cased text, since lower-casing no other character gives one of its letters.
static bool holds_in_any_case(std::string_view text, std::string_view word) {
  const auto low = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < word.size() && low(text[i + k]) == word[k]) ++k;
    if (k == word.size()) return true;
  }
  return false;
}

bool _is_toc_style(std::optional<std::string_view> sid, const StylesMap& styles,
                   const std::set<std::string, std::less<>>& heading_sids) {
  if (!sid || sid->empty()) return false;
  if (heading_sids.find(*sid) != heading_sids.end()) return false;
  const StyleRecord* rec = styles.find(*sid);
  if (!rec || !rec->name || rec->name->empty()) return false;
  const std::string& name = *rec->name;
  // Only a name that opens with a t can open with "toc" in any case.
  static const rx::Regex TOC_NAME(R"(^toc\b)", rx::IGNORECASE);
  if ((name[0] == 't' || name[0] == 'T') && TOC_NAME.test(name)) return true;
  if (name.find("目录") != std::string::npos) return true;
  return holds_in_any_case(name, "table of contents");
}

bool _para_has_toc_field(Element p) {
  return any_in_content(p, [](Element e) { return e.is(W_INSTRTEXT) && mentions_toc(e.text()); });
}

}  // namespace docx
