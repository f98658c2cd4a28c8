// para_identity.cpp: what a paragraph or a run holds: its text, its style id, whether
// it belongs to a table of contents, whether its style makes it a heading, whether a run
// holds a picture, an on/off paragraph property through its style chain.
#include "core/headings_fix/para_format.h"

#include "core/common/unicode.h"
#include "core/doc/reading/typed_headings.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/detail.h"
#include "core/headings_fix/passes.h"

namespace headings_fix {

using namespace docx;

std::string _text_of(Element p) { return para_text(p); }

std::optional<std::string_view> _cur_style_id(Element p) { return docx::own_style_id(p); }

bool _is_toc_para(Element p, const StylesMap& styles, const StyleIdSet& heading_sids) {
  if (is_toc_residue(uni::strip(_text_of(p)))) return true;
  if (_is_toc_style(_cur_style_id(p), styles, heading_sids)) return true;
  return _para_has_toc_field(p);
}

bool _run_has_image(Element run) { return has_picture(run); }

bool _is_heading_para(Element p, const StylesMap& styles_map, const StyleIdSet& heading_sids) {
  const std::optional<std::string_view> sid = _cur_style_id(p);
  if (!sid || sid->empty()) return false;
  if (heading_sids.count(*sid)) return true;
  const StyleRecord* rec = styles_map.find(*sid);
  const std::string name = rec && rec->name ? *rec->name : std::string();
  if (uni::lower(name).find("heading") != std::string::npos || name.find("标题") != std::string::npos) return true;
  return *sid == "Heading1" || *sid == "Heading2" || *sid == "Heading3";
}

}  // namespace headings_fix
