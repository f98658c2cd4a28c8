// structural_pass.cpp: the pages outside the chapters. Which titles and lines of the
// abstracts, the acknowledgements and the appendix take the school's format is the
// check's reading (format_checker::structural_targets), so that the fix writes what the
// check lists; here each of them is brought to its record, a rewritten appendix title
// with a note on the appendix's body. A keywords line is never rewritten
// (its bold label and plain keywords share runs) and gets no record: a record changes
// something the reader sees, and the check lists nothing of that line.
#include "core/common/unicode.h"
#include "core/format_checker/format_checker.h"
#include "core/headings_fix/detail.h"
#include "core/headings_fix/fix_run.h"
#include "core/headings_fix/para_format.h"

namespace headings_fix::run {

namespace {

constexpr std::size_t STRUCT_EXCERPT = 50;
constexpr double STRUCT_CONF = 0.9;

change_record note(const char* kind, const std::string& text, Element p) {
  change_record c;
  c.kind = kind;
  c.text = uni::left(text, STRUCT_EXCERPT);
  c.conf = STRUCT_CONF;
  c._para = p;
  return c;
}

// A contents line ("摘　　要\t1", a field's entry, a contents style) names a page and
// is never its title nor its text.
bool is_toc_para(const FixRun& r, std::size_t i) {
  const Element p = r.zones.paras_list[i];
  return r.zones.contents[i] || _is_toc_style(_cur_style_id(p), r.styles_map) || _para_has_toc_field(p);
}

}  // namespace

void structural_pages_pass(FixRun& r) {
  if (!r.has_profile() || r.levels().empty()) return;
  const format_checker::StructuralScope scope{
      r.zones.records, r.zones.shared, r.styles_map, r.zones.first_chap, r.zones.ref_start,
      [&](std::size_t i) { return r.zones.passed_over(i) || is_toc_para(r, i); }, _has_image};
  const auto requirement = [&](std::string_view key) { return r.requirement(key); };
  for (const format_checker::StructuralTarget& t : format_checker::structural_targets(scope, requirement)) {
    const Element p = r.zones.paras_list[t.index];
    const std::string text = uni::strip(_text_of(p));
    if (!t.title) {
      rewrite_to(r, p, text, t.requirement, "structural", STRUCT_EXCERPT, STRUCT_CONF);
      r.structural_text.insert(p);
      continue;
    }
    const bool rewritten = rewrite_to(r, p, text, t.requirement, "structural_title", STRUCT_EXCERPT, STRUCT_CONF);
    // The note says that the title was brought to the school's format and that the
    // appendix's body is the author's to check: it goes with that change only.
    if (t.cat == "appendix" && rewritten) r.changes.push_back(note("appendix_note", text, p));
  }
}

}  // namespace headings_fix::run
