// para_identity.cpp: what a paragraph or a run holds: its text, its style id, whether
// it belongs to a table of contents, whether a run holds Chinese text or a picture, and
// which runs count as text runs.
#include "core/headings_fix/para_format.h"

#include "core/common/unicode.h"
#include "core/docxutils/headings.h"
#include "core/docxutils/names.h"
#include "core/headings_fix/detail.h"

namespace headings_fix {

using namespace docx;

std::string _text_of(Element p) { return para_text(p); }

std::optional<std::string_view> _cur_style_id(Element p) {
  const Element ps = p.child(W_PPR).child(W_PSTYLE);
  if (!ps.has_attr(W_VAL)) return std::nullopt;
  return ps.attr(W_VAL);
}

bool _is_toc_para(Element p, const StylesMap& styles, const StyleIdSet& heading_sids) {
  if (is_toc_residue(uni::strip(_text_of(p)))) return true;
  if (_is_toc_style(_cur_style_id(p), styles, heading_sids)) return true;
  return _para_has_toc_field(p);
}

// CJK punctuation (U+3000..U+303F), the ideographs of Extension A and the unified block
// (U+3400..U+9FFF), and the full- and half-width forms (U+FF00..U+FFEF).
static bool has_cjk_char(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t cp = uni::next_cp(text, pos);
    if ((cp >= 0x3000 && cp <= 0x303F) || (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF)) return true;
  }
  return false;
}

bool _run_has_cjk_text(Element run) {
  return detail::any_below(run, W_T, [](Element t) { return has_cjk_char(t.text()); });
}

bool _run_has_image(Element run) { return has_picture(run); }

namespace detail {

static void collect_own_text(Element e, std::string& out) {
  for (Element k : e.kids()) {
    if (k.is(W_R)) continue;  // a nested run speaks for itself
    if (k.is(W_T)) out += k.text();
    collect_own_text(k, out);
  }
}

std::string run_own_text(Element run) {
  std::string out;
  collect_own_text(run, out);
  return out;
}

}  // namespace detail

// Whether the text holds a character other than Unicode white space (what uni::strip
// keeps).
static bool has_visible_char(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();)
    if (!uni::is_space(uni::next_cp(text, pos))) return true;
  return false;
}

std::vector<Element> text_runs(Element p) {
  std::vector<Element> out;
  for (Element r : p.iter(W_R)) {
    if (r == p || r.child(W_COMMENT_REFERENCE) || detail::owning_paragraph(r) != p) continue;
    if (!detail::any_own_text(r, has_visible_char)) continue;
    out.push_back(r);
  }
  return out;
}

}  // namespace headings_fix
