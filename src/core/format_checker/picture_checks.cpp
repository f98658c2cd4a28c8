// picture_checks.cpp: the pictures the fix will change, each named where its reader
// finds it (its caption). What the picture pass changes is read by running that pass on
// a copy of the tree: the check lists exactly what the fix will do, and nothing the fix
// leaves (a picture line that already shows right, a cover's drawing, an equation object).
#include <exception>
#include <unordered_map>

#include "core/common/unicode.h"
#include "core/doc/records/comments.h"
#include "core/format_checker/fix_reading.h"
#include "core/format_checker/report.h"
#include "core/headings_fix/picture_pass.h"

namespace format_checker {

namespace {

constexpr std::size_t QUOTE_CHARS = 24;

// "图片「图2-1 系统结构」": the picture by the line its reader finds it by (its own text, else
// the caption beside it); "图片" when none has text.
std::string picture_quote(docx::Element p) {
  const std::string text = uni::strip(docx::own_text(docx::text_line_beside(p)));
  return text.empty() ? "图片" : "图片「" + uni::left(text, QUOTE_CHARS) + "」";
}

}  // namespace

std::vector<check_issue> check_pictures(const headings_fix::para_zones& zones, const docx::StylesMap& styles,
                                        const Json& profile, docx::Element root) {
  // The pass leaves the front matter alone, and every line read as an equation: an
  // equation object is laid out by its line's tab stops.
  const auto& paras = zones.paras_list;
  std::unordered_map<docx::Element, std::size_t, headings_fix::ElementHash> index;
  headings_fix::ParaSet skip;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    index.emplace(paras[i], i);
    if ((zones.first_chap && i <= *zones.first_chap) || zones.shared[i].role == docx::Role::Formula) skip.insert(paras[i]);
  }
  // A figure caption the caption pass formats without an indent takes its picture's
  // indent away with it; one it leaves keeps the picture's beside it. The pass formats
  // the body's captions only, by the school's requirement of their kind.
  const Json* levels = profile_present(profile) && profile.is_object() ? js::find_member(profile, "levels") : nullptr;
  const auto caption_requirement = [&](docx::Element p, const headings_fix::CapTarget& tgt) -> const Json* {
    const Json* spec = levels && levels->is_object() ? js::find_member(*levels, tgt.category) : nullptr;
    auto at = index.find(p);
    if (!spec || !js::truthy(*spec) || !spec->is_object() || at == index.end()) return nullptr;
    if (zones.passed_over(at->second) || !zones.in_body(at->second)) return nullptr;
    return headings_fix::caption_takes_requirement(p, tgt) ? spec : nullptr;
  };
  std::vector<headings_fix::picture_change> changes;
  try {
    changes = headings_fix::_planned_picture_changes(root, profile, skip, styles, caption_requirement);
  } catch (const std::exception&) {
    return {};  // a page width that does not read: the fix skips its picture pass too
  }
  std::vector<check_issue> out;
  for (const headings_fix::picture_change& c : changes) {
    const std::string quote = picture_quote(c.para);
    if (c.to_inline) out.push_back({"中", quote + "浮动于文字之上，应改为嵌入型（随文字排列）"});
    if (c.scaled) out.push_back({"中", quote + "超出版心宽度，应按原比例缩放到版心宽度"});
    if (c.line_format) out.push_back({"低", quote + "所在段落应居中、单倍行距、无首行缩进"});
  }
  return out;
}

}  // namespace format_checker
