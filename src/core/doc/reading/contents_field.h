// contents_field.h: the styles a thesis's own contents field lists by name beside the
// heading styles. A heading in one of them is in the contents Word builds from that
// field, though no outline level shows it in the navigation pane.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "core/doc/records/records.h"
#include "core/doc/xml/xml.h"

namespace docx {

/// The ids of the styles whose names a contents field's \t switch gives with their level
/// (TOC \o "1-3" \t "论文章,1,论文节,2,论文小节,3"; some locales separate with ';').
/// Empty when the document has no such field.
std::set<std::string, std::less<>> contents_field_styles(Element root, const StylesMap& styles);

}  // namespace docx
