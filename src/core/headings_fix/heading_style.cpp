// heading_style.cpp: turns the wanted heading style id into a style of the thesis. A
// template's ids are often not defined in the thesis, and a paragraph that names an
// undefined style shows as plain body text, so the thesis's own heading style of the
// level is reused when the wanted id is missing.
#include "core/headings_fix/para_format.h"

#include "core/common/numbers.h"
#include "core/common/unicode.h"

namespace headings_fix {

std::optional<std::string> _resolve_heading_style(const std::optional<std::string>& target,
                                                  const docx::StylesMap& styles, int lvl) {
  if (!target || target->empty()) return target;
  if (styles.find(*target)) return target;
  const std::string n = num::format_int(lvl);
  const std::string names[] = {"heading " + n, "标题 " + n, "heading" + n, "标题" + n, n + "级标题"};
  for (const auto& [id, rec] : styles.items()) {
    if (!id) continue;
    const std::string name = uni::lower(uni::strip(rec.name.value_or("")));
    if (name.empty() || name.find("toc") != std::string::npos || name.find("目录") != std::string::npos) continue;
    for (const auto& want : names)
      if (name == want) return id;
  }
  return target;
}

}  // namespace headings_fix
