// toc.h: whether a style or a paragraph belongs to a table of contents, read from the
// style's name and from the paragraph's field instructions.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/doc/records/records.h"
#include "core/doc/xml/xml.h"

namespace docx {

/// Whether a field instruction mentions TOC in any ASCII case (the TOC field, or
/// HYPERLINK/PAGEREF to a "_Toc" bookmark).
bool mentions_toc(std::string_view instruction);
/// Whether the style's name marks a table-of-contents style ("toc 1", "目录 2",
/// "Table of Contents"). A style of `heading_sids` never is one.
bool _is_toc_style(std::optional<std::string_view> sid, const StylesMap& styles,
                   const std::set<std::string, std::less<>>& heading_sids = {});
/// Whether a w:instrText of the paragraph mentions TOC.
bool _para_has_toc_field(Element p);

}  // namespace docx
