// stats.cpp: the one statistics pass over a thesis: fonts and sizes written on runs,
// first-line indents, numbered headings by kind of style, body paragraphs without an
// indent, the body section's margins, the tables' borders and the media files. Headings
// and body paragraphs are counted as a reader sees them: table cells, text boxes,
// contents lines, captions, code, formulas, list items and the pages around the body are
// neither, and an indent that comes from a style is an indent.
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

// Calls `fn` for each run of paragraph `p` itself, not those of a paragraph nested in it
// (a text box's, which has its own record).
template <class Fn>
static void each_own_run(docx::Element e, docx::Element p, Fn&& fn) {
  for (docx::Element k : e.kids()) {
    if (k.is(docx::W_P) && !(k == p)) continue;
    if (k.is(docx::W_R)) fn(k);
    else each_own_run(k, p, fn);
  }
}

// Whether a built-in heading style gives the paragraph its level: a style named
// "heading 1-9" (any case and spacing, "标题 1" too) or a style with an outline level. WPS
// and localised Word give these styles numeric ids ("1", "21"), so the id says nothing.
static bool in_builtin_heading_style(const docx::ParaZone& zone) { return zone.style_level || zone.outline_level; }

namespace {

// The zone of a table's first paragraph. Tables are asked for in the order root.walk meets
// them, which is document order, and their first paragraphs come in the records' order:
// each is found from where the one before was, without an index of every record.
class TableZones {
 public:
  TableZones(const Paras& paras, const docx::DocZones& zones) : paras_(paras), zones_(zones) {}

  const docx::ParaZone* of(docx::Element tbl) {
    const docx::Element p = tbl.find(docx::W_P);
    if (!p) return nullptr;
    std::size_t i = find_from(next_, p);
    if (i == paras_.size()) i = find_from(0, p);
    if (i == paras_.size()) return nullptr;
    next_ = i;
    return i < zones_.size() ? &zones_[i] : nullptr;
  }

 private:
  std::size_t find_from(std::size_t i, docx::Element p) const {
    while (i < paras_.size() && !(paras_[i].el == p)) ++i;
    return i;
  }
  const Paras& paras_;
  const docx::DocZones& zones_;
  std::size_t next_ = 0;
};

}  // namespace

stats collect_stats(const docx::Package& z, docx::Element root, const Paras& paras) {
  const docx::StylesMap no_styles;
  return collect_stats(z, root, paras, zones_of(paras), no_styles);
}

stats collect_stats(const docx::Package& z, docx::Element root, const Paras& paras, const docx::DocZones& zones,
                    const docx::StylesMap& styles) {
  stats st;
  TableZones table_zones(paras, zones);
  root.walk(docx::W_TBL, [&](docx::Element tbl) {
    st.tables.push_back(docx::table_borders(tbl, styles));
    // A form in the front matter or an appendix's table is no table of the body, and a
    // grid that lays out pictures or a formula holds no data.
    const docx::ParaZone* zone = table_zones.of(tbl);
    st.table_judged.push_back((!zone || zone->matter == docx::Matter::Body) && !docx::is_layout_table(tbl));
  });

  for (std::size_t idx = 0; idx < paras.size(); ++idx) {
    const docx::ParagraphRecord& p = paras[idx];
    const docx::ParaZone& zone = zones[idx];
    const std::optional<std::string> fl = own_first_line(p.eff_ppr.empty() ? p.ppr : p.eff_ppr);
    st.firstline_c.add(fl ? *fl : std::string("None"));

    // The thesis's own headings: a manual pasted into an appendix brings chapters of its own.
    if (zone.role == docx::Role::Heading && zone.matter == docx::Matter::Body)
      ++(in_builtin_heading_style(zone) ? st.heading_builtin : st.heading_custom);
    // The body's text and headings show what the author typed over the styles: a cover's
    // display title, a form, a caption or a code listing would count fonts and sizes the
    // body does not have.
    const bool body_text = zone.matter == docx::Matter::Body && zone.body_level();
    if (body_text && (zone.role == docx::Role::Prose || zone.role == docx::Role::Heading))
      each_own_run(p.el, p.el, [&](docx::Element r) { count_run_formatting(r, st); });
    if (!zone.body_prose()) continue;
    ++st.body_total;
    // An indent typed with blanks or a tab, or a line that goes on after a formula, is
    // the indent its reader sees.
    if (!fl && !zone.typed_indent && !zone.continues_formula) ++st.body_no_indent;
  }

  st.margins = docx::body_margins(root);
  for (const docx::EntryInfo& e : z.entries())
    if (e.name.starts_with("word/media/") && !e.name.ends_with("/")) ++st.media;
  st.para_count = static_cast<long long>(paras.size());
  return st;
}

}  // namespace format_checker
