// para_identity.cpp: what a paragraph or a run holds: its text, its style id, whether
// it belongs to a table of contents, whether a run holds Chinese text or a picture, and
// which runs count as text runs.
#include "core/headings_fix/para_format.h"

#include "core/common/regex.h"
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

bool _run_has_cjk_text(Element run) {
  static const rx::Regex CJK_TEXT(R"([\x{3000}-\x{303f}\x{3400}-\x{9fff}\x{ff00}-\x{ffef}])");
  return detail::any_below(run, W_T, [](Element t) { return !t.text().empty() && CJK_TEXT.test(t.text()); });
}

bool _run_has_image(Element run) { return has_picture(run); }

namespace detail {

static void collect_own_text(Element e, std::string& out) {
  for (Element k : e.children()) {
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

std::vector<Element> text_runs(Element p) {
  std::vector<Element> out;
  for (Element r : p.iter(W_R)) {
    if (r == p || r.child(W_COMMENT_REFERENCE)) continue;
    if (uni::strip(detail::run_own_text(r)).empty()) continue;
    out.push_back(r);
  }
  return out;
}

}  // namespace headings_fix
