// needs_fix.cpp: whether a paragraph must be rewritten to its requirement record: when
// the shared judgement (docxutils/conformance.h) finds a property of the record it
// fails, as its reader sees it. The check reports the same judgement, so the fix changes
// what the check lists and nothing else; the writers write what the record asks as direct
// formatting, which wins over every style, so a paragraph they have brought to a record
// passes on the next fix.
#include "core/headings_fix/para_format.h"

#include "core/headings_fix/detail.h"

namespace headings_fix {

namespace detail {

bool para_needs_fix(const ParaReading& para, const level_spec& spec) { return !docx::format_faults(para, spec).empty(); }

}  // namespace detail

bool _para_needs_fix(Element p, const level_spec& spec, const docx::StylesMap& styles) {
  return detail::para_needs_fix(detail::ParaReading(p, styles), spec);
}

bool _heading_needs_fix(Element p, const level_spec& hspec, const std::optional<std::string>& target,
                        const docx::StylesMap& styles) {
  if (_cur_style_id(p) != target) return true;
  return _para_needs_fix(p, hspec, styles);
}

}  // namespace headings_fix
