// reference_pass.cpp: the reference heading and entries take the profile's requirements
// (each entry's hanging indent chosen by the digits of its number; a centred heading gains
// no indent); then the hanging
// indents that an old release left on the back matter after the list are cleared, the
// lists there (the author's publications), its headings and the structural pages' text
// (formatted by their own requirements) keeping theirs. The list ends at a title of the back matter.
#include <algorithm>

#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/xml/names.h"
#include "core/format_checker/fix_reading.h"
#include "core/headings_fix/fix_run.h"

namespace headings_fix::run {

namespace {

constexpr std::size_t REF_EXCERPT = 50;
constexpr double REF_CONF = 0.95;
constexpr double CLEANUP_CONF = 0.9;
// An entry of a list after the references (the author's own publications, "[1] …", or a
// list Word numbers): its hanging indent is the list's own, not one an old release left.
bool is_list_entry(std::string_view t, const docx::ParaZone& z) {
  static const rx::Regex BRACKETED("^[\\[［【]\\s*\\d+\\s*[\\]］】]");
  return z.word_numbered || BRACKETED.match(t).has_value();
}

}  // namespace

void reference_pass(FixRun& r) {
  if (!r.has_profile() || !r.zones.ref_start) return;
  const Json* heading_spec = r.requirement("reference_heading");
  const Json* ref_spec = r.requirement("reference");
  const auto& paras = r.zones.paras_list;
  const std::size_t start = *r.zones.ref_start;

  // Step 1: the heading and the entries, up to the first paragraph that ends the list.
  const format_checker::reference_list list =
      format_checker::reference_targets(r.zones, r.styles_map, r.heading_sids, heading_spec, ref_spec);
  for (const format_checker::reference_target& target : list.targets) {
    Element p = paras[target.idx];
    const std::string t = uni::strip(_text_of(p));
    const bool title = target.kind == format_checker::reference_target::Kind::Title;
    rewrite_to(r, p, t, target.spec, title ? "reference_heading" : "reference", REF_EXCERPT, REF_CONF);
    if (target.indent_left)
      push_hint(r, p, "merged_entries_note", uni::left(t, REF_EXCERPT), "原缩进保留", "未修改缩进（文献待分段）",
                "此段含两条及以上编号文献，按条目设置悬挂缩进会使后一条像前一条的续行一样缩进。已保留原缩进，"
                "请将每条文献单独成段，再按要求设置悬挂缩进。");
  }

  // Step 2: where the back matter begins, by a looser test.
  std::optional<std::size_t> ref_end;
  for (std::size_t i = start + 1; i < paras.size(); ++i) {
    Element p = paras[i];
    if (r.zones.passed_over(i)) continue;
    const std::string t = uni::strip(_text_of(p));
    if (t.empty()) continue;
    if (docx::is_structural_title(t) || format_checker::has_back_matter_word(uni::remove_ws(t)) ||
        format_checker::titles_back_matter(t) || format_checker::is_numbered_appendix(t)) {
      ref_end = i;
      break;
    }
  }
  if (!ref_end) return;

  // Step 3: clear the old hanging indents after the list. It starts no earlier than the
  // end of the entries of step 1, so the indents step 1 has just written stay.
  for (std::size_t i = std::max(*ref_end, list.end); i < paras.size(); ++i) {
    Element p = paras[i];
    if (r.zones.passed_over(i)) continue;
    // A structural page's text has the indent its page's requirement gave it just now.
    if (r.structural_text.count(p)) continue;
    Element ind = p.child(docx::W_PPR).child(docx::W_IND);
    if (!ind || !ind.has_attr(docx::WR + "hanging")) continue;
    if (is_list_entry(uni::strip(_text_of(p)), r.zones.shared[i])) continue;
    // A title of the back matter (附录一 in a heading style, its number switched off and
    // its line set by a hanging indent of its own) is a heading, never a leftover entry.
    if (r.zones.shared[i].outline_level || r.zones.shared[i].style_level) continue;
    ind.remove();
    change_record c;
    c.kind = "reference";
    c.text = uni::left(uni::strip(_text_of(p)), REF_EXCERPT);
    c.old = "悬挂缩进（v1.3.4遗留）";
    c.new_ = "已清除悬挂缩进";
    c.new_name = c.new_;
    c.conf = CLEANUP_CONF;
    c._para = p;
    r.changes.push_back(std::move(c));
  }
}

}  // namespace headings_fix::run
