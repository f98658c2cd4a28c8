// stats.cpp: the one statistics pass over a thesis: fonts and sizes written on runs,
// first-line indents, numbered headings by kind of style, body paragraphs without an
// indent, the first section's margins, the tables' own borders and the media files.
#include "core/format_checker/format_checker.h"

#include "core/common/unicode.h"
#include "core/docxutils/headings.h"
#include "core/docxutils/names.h"
#include "core/docxutils/package.h"

namespace format_checker {

// Only formatting written on the runs themselves counts: styles, document defaults and
// theme fonts are left out, so the counts show what the author typed over the styles.
static void count_run_formatting(docx::Element root, stats& st) {
  for (docx::Element r : root.iter(docx::W_R)) {
    docx::Element rpr = r.child(docx::W_RPR);
    if (!rpr) continue;
    std::string_view font = rpr.child(docx::W_RFONTS).attr(docx::W_EASTASIA);
    if (!font.empty()) st.font_c.add(std::string(font));
    std::string_view sz = rpr.child(docx::W_SZ).attr(docx::W_VAL);
    if (!sz.empty()) st.sz_c.add(std::string(sz));
  }
}

// The paragraph's own first-line indent: firstLineChars when non-empty, else firstLine
// (any text, "0" included, is an indent), else none.
static std::optional<std::string> own_first_line(const docx::PropDict& ppr) {
  std::string_view chars = docx::prop(ppr, "firstLineChars");
  if (!chars.empty()) return std::string(chars);
  if (ppr.is_object()) {
    auto it = ppr.find("firstLine");
    if (it != ppr.end() && it->is_string()) return it->get<std::string>();
  }
  return std::nullopt;
}

static bool is_builtin_heading_style(const std::optional<std::string>& st) {
  return st && st->starts_with("Heading");
}

stats collect_stats(const docx::Package& z, docx::Element root, const Paras& paras) {
  stats st;
  count_run_formatting(root, st);

  const std::optional<std::size_t> ref_start = find_ref_start(paras);
  for (std::size_t idx = 0; idx < paras.size(); ++idx) {
    const docx::ParagraphRecord& p = paras[idx];
    const std::optional<std::string> fl = own_first_line(p.ppr);
    st.firstline_c.add(fl ? *fl : std::string("None"));

    const std::optional<int> lvl = docx::detect_heading(uni::strip(p.text)).level;
    const bool builtin = is_builtin_heading_style(p.style);
    const bool is_heading = lvl.has_value() || builtin;
    const bool in_ref = ref_start && idx >= *ref_start;
    // Numbered lines count wherever they stand (tables, reference list, contents).
    if (lvl) ++(builtin ? st.heading_builtin : st.heading_custom);
    if (!is_heading && !in_ref && !p.in_table) {
      ++st.body_total;
      if (!fl) ++st.body_no_indent;
    }
  }

  st.margins = docx::margins(root);
  st.tables = docx::tables(root);
  for (const docx::EntryInfo& e : z.entries())
    if (e.name.starts_with("word/media/") && !e.name.ends_with("/")) ++st.media;
  st.para_count = static_cast<long long>(paras.size());
  return st;
}

}  // namespace format_checker
