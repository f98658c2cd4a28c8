// stats.cpp: the one statistics pass over a thesis: fonts and sizes written on runs,
// first-line indents, numbered headings by kind of style, body paragraphs without an
// indent, the body section's margins, the tables' borders and the media files. Headings
// and body paragraphs are counted as a reader sees them: table cells, text boxes and
// contents lines are neither, and an indent that comes from a style is an indent.
#include "core/format_checker/format_checker.h"

#include "core/docxutils/names.h"
#include "core/docxutils/package.h"

namespace format_checker {

// Only formatting written on the runs themselves counts: styles, document defaults and
// theme fonts are left out, so the counts show what the author typed over the styles.
static void count_run_formatting(docx::Element r, stats& st) {
  docx::Element rpr = r.child(docx::W_RPR);
  if (!rpr) return;
  std::string_view font = rpr.child(docx::W_RFONTS).attr(docx::W_EASTASIA);
  if (!font.empty()) st.font_c.add(std::string(font));
  std::string_view sz = rpr.child(docx::W_SZ).attr(docx::W_VAL);
  if (!sz.empty()) st.sz_c.add(std::string(sz));
}

// The paragraph's own first-line indent: firstLineChars when non-empty, else firstLine
// (any text, "0" included, is an indent), else none.
static std::optional<std::string> own_first_line(const docx::PropDict& ppr) {
  std::string_view chars = docx::prop(ppr, "firstLineChars");
  if (!chars.empty()) return std::string(chars);
  const std::optional<docx::PropDict::Entry> line = ppr.find("firstLine");
  if (line && line->kind == docx::PropDict::Kind::text) return std::string(line->text);
  return std::nullopt;
}

static bool is_builtin_heading_style(const std::optional<std::string>& st) {
  return st && st->starts_with("Heading");
}

stats collect_stats(const docx::Package& z, docx::Element root, const Paras& paras) {
  const docx::StylesMap no_styles;
  return collect_stats(z, root, paras, zones_of(paras), no_styles);
}

stats collect_stats(const docx::Package& z, docx::Element root, const Paras& paras, const docx::DocZones& zones,
                    const docx::StylesMap& styles) {
  stats st;
  // One walk over the tree for the runs' formatting and the tables' borders.
  root.walk({}, [&](docx::Element e) {
    if (e.is(docx::W_R)) count_run_formatting(e, st);
    else if (e.is(docx::W_TBL)) st.tables.push_back(docx::table_borders(e, styles));
  });

  for (std::size_t idx = 0; idx < paras.size(); ++idx) {
    const docx::ParagraphRecord& p = paras[idx];
    const docx::ParaZone& zone = zones[idx];
    const std::optional<std::string> fl = own_first_line(p.eff_ppr.empty() ? p.ppr : p.eff_ppr);
    st.firstline_c.add(fl ? *fl : std::string("None"));

    const std::optional<int> lvl = zone.heading_level;
    const bool builtin = is_builtin_heading_style(p.style);
    const bool is_heading = lvl.has_value() || builtin;
    // Headings are body-level paragraphs: numeric table cells and contents entries are none.
    if (lvl) ++(builtin ? st.heading_builtin : st.heading_custom);
    if (!is_heading && !zones.in_references(idx) && zone.body_level()) {
      ++st.body_total;
      if (!fl) ++st.body_no_indent;
    }
  }

  st.margins = docx::body_margins(root);
  for (const docx::EntryInfo& e : z.entries())
    if (e.name.starts_with("word/media/") && !e.name.ends_with("/")) ++st.media;
  st.para_count = static_cast<long long>(paras.size());
  return st;
}

}  // namespace format_checker
