// picture_para.cpp: the paragraph format of a stand-alone picture line: centred, no
// exact line height (which would clip the picture), no first-line indent. A paragraph
// that also carries text keeps its format: a heading with a picture is the heading
// pass's to format.
#include "core/common/unicode.h"
#include "core/docxutils/names.h"
#include "core/headings_fix/passes.h"

namespace headings_fix {

using namespace docx;

bool _normalize_image_para_format(Element p) {
  if (!uni::strip(_text_of(p)).empty()) return false;
  bool changed = false;
  Element ppr = p.child(W_PPR);
  if (!ppr) ppr = p.insert(0, W_PPR);

  Element jc = ppr.child(W_JC);
  if (!jc) {
    ppr.ensure(W_JC).set(W_VAL, "center");
    changed = true;
  } else if (jc.attr_opt(W_VAL) != std::optional<std::string>("center")) {
    jc.set(W_VAL, "center");
    changed = true;
  }

  Element sp = ppr.child(W_SPACING);
  if (sp && sp.attr_opt(WR + "lineRule") == std::optional<std::string>("exact")) {
    sp.set(WR + "lineRule", "auto").set(WR + "line", "240");
    changed = true;
  }

  Element ind = ppr.child(W_IND);
  if (!ind) return changed;
  for (const std::string& name : {WR + "firstLine", WR + "firstLineChars"}) {
    if (ind.has_attr(name)) {
      ind.remove_attr(name);
      changed = true;
    }
  }
  bool has_w_attr = false;
  for (const auto& [name, value] : ind.attrs())
    if (name.rfind(WR, 0) == 0) has_w_attr = true;
  if (!has_w_attr) {
    ind.remove();
    changed = true;
  }
  return changed;
}

}  // namespace headings_fix
