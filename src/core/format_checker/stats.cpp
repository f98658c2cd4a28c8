// stats.cpp: the one statistics pass over a thesis: fonts and sizes written on runs,
// first-line indents, numbered headings by kind of style, body paragraphs without an
// indent, the body section's margins, the tables' borders and the media files. Headings
// and body paragraphs are counted as a reader sees them: table cells, text boxes,
// contents lines, captions, code, formulas, list items and the pages around the body are
// neither, and an indent that comes from a style is an indent.
#include "core/format_checker/format_checker.h"

#include <algorithm>
#include <set>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/doc/judgement/page_setup.h"
#include "core/doc/package/package.h"
#include "core/doc/reading/contents_field.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/xml/names.h"
#include "core/format_checker/detail.h"

namespace format_checker {

// Headings in no heading style a finding quotes, and the characters of each.
static constexpr std::size_t MAX_HEADING_EXAMPLES = 3;
static constexpr std::size_t EXCERPT_CHARS = 24;
// The most characters of a run whose own size reads as notation.
static constexpr std::size_t MAX_NOTATION_CHARS = 2;
// The most levels of headings whose sizes are layers of the thesis's sizes.
static constexpr std::size_t MAX_HEADING_LAYERS = 3;
// The deepest level Word's contents lists unless told otherwise.
static constexpr int MAX_CONTENTS_LEVEL = 3;

namespace {

// What a run's own text holds: Chinese, and how many characters other than white space
// (counted up to three, all the size rule asks).
struct RunText {
  bool cjk = false;
  std::size_t chars = 0;
};

}  // namespace

static RunText read_run_text(docx::Element r) {
  RunText out;
  for (docx::Element t : r.kids(docx::W_T)) {
    const std::string_view text = t.text();
    for (std::size_t i = 0; i < text.size() && !out.cjk;) {
      const char32_t cp = uni::next_cp(text, i);
      out.cjk = uni::is_cjk(cp);
      if (!uni::is_space(cp) && out.chars <= MAX_NOTATION_CHARS) ++out.chars;
    }
  }
  return out;
}

// Whether a run's size is a size of the text: a run raised or lowered, or one of one or two
// Latin letters or digits set apart in size (「Tf-Idf」 with its f in 8 pt), is notation, a
// sub- or superscript, whatever its size.
static bool sized_as_text(docx::Element rpr, const RunText& text) {
  static const std::string W_VERT_ALIGN = docx::WR + "vertAlign", W_POSITION = docx::WR + "position";
  const std::string_view vert = rpr.child(W_VERT_ALIGN).attr(docx::W_VAL);
  const std::string_view position = rpr.child(W_POSITION).attr(docx::W_VAL);
  if (vert == "superscript" || vert == "subscript" || (!position.empty() && position != "0")) return false;
  return text.cjk || text.chars > MAX_NOTATION_CHARS;
}

// A font counted under the name first met for its face: 宋体 and SimSun are one font.
static void count_font(Counter& c, std::string_view font) {
  for (const auto& [name, n] : c.items())
    if (docx::same_font(name, font)) return c.add(name);
  c.add(std::string(font));
}

// Only formatting written on the runs themselves counts: styles, document defaults and
// theme fonts are left out, so the counts show what the author typed over the styles. An
// East Asian font counts where it shows, on a run of Chinese text (an English run's slot
// is invisible), and a size where it is the text's.
// Returns the run's size when it was counted.
static std::optional<std::string> count_run_formatting(docx::Element r, stats& st) {
  docx::Element rpr = r.child(docx::W_RPR);
  if (!rpr) return std::nullopt;
  std::string_view font = rpr.child(docx::W_RFONTS).attr(docx::W_EASTASIA);
  std::string_view sz = rpr.child(docx::W_SZ).attr(docx::W_VAL);
  if (font.empty() && sz.empty()) return std::nullopt;
  const RunText text = read_run_text(r);
  if (!font.empty() && text.cjk) count_font(st.font_c, font);
  if (sz.empty() || !sized_as_text(rpr, text)) return std::nullopt;
  st.sz_c.add(std::string(sz));
  return std::string(sz);
}

// The paragraph's own first-line indent: firstLineChars when non-empty, else firstLine
// (any text, "0" included, is an indent), else none.
static std::optional<std::string> own_first_line(const docx::PropDict& ppr) {
  std::string_view chars = docx::prop(ppr, "firstLineChars");
  if (!chars.empty()) return std::string(chars);
  const std::optional<docx::PropDict::Entry> line = ppr.find("firstLine");
  if (line && line->kind == docx::PropDict::Kind::text) return std::string(line->text) + "tw";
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

std::optional<long long> text_width_of(docx::Element sect) {
  const std::optional<long long> page = num::parse_int(sect.child(docx::W_PGSZ).attr(docx::WR + "w"));
  if (!page) return std::nullopt;
  const docx::Element mar = sect.child(docx::W_PGMAR);
  long long width = *page;
  for (const char* side : {"left", "right", "gutter"}) width -= num::parse_int(mar.attr(docx::WR + side)).value_or(0);
  return width > 0 ? std::optional<long long>(width) : std::nullopt;
}

stats collect_stats(const docx::Package& z, docx::Element root, const Paras& paras) {
  const docx::StylesMap no_styles;
  return collect_stats(z, root, paras, zones_of(paras), no_styles);
}

stats collect_stats(const docx::Package& z, docx::Element root, const Paras& paras, const docx::DocZones& zones,
                    const docx::StylesMap& styles) {
  stats st;
  std::vector<docx::Element> tables;
  root.walk(docx::W_TBL, [&](docx::Element tbl) {
    st.tables.push_back(docx::table_borders(tbl, styles));
    tables.push_back(tbl);
  });
  st.table_judged = detail::judged_tables(tables, paras, zones);

  const std::optional<std::size_t> body_open = body_opens_at(zones);
  st.contents_styles = docx::contents_field_styles(root, styles);
  std::set<std::string> heading_sizes;
  for (std::size_t idx = 0; idx < paras.size(); ++idx) {
    const docx::ParagraphRecord& p = paras[idx];
    const docx::ParaZone& zone = zones[idx];
    const std::optional<std::string> fl = own_first_line(p.eff_ppr.empty() ? p.ppr : p.eff_ppr);
    st.firstline_c.add(fl ? *fl : std::string("None"));

    // The thesis's own headings: a manual pasted into an appendix brings chapters of its own.
    if (zone.role == docx::Role::Heading && zone.matter == docx::Matter::Body) {
      if (in_builtin_heading_style(zone)) {
        ++st.heading_builtin;
      } else if (p.style && st.contents_styles.contains(*p.style)) {
        ++st.heading_listed;  // the contents field lists its style: it is in the contents
      } else if (zone.heading_level <= MAX_CONTENTS_LEVEL && !zone.level_unsure) {
        // A contents lists three levels: a fourth-level heading is missing from it in any
        // style. A heading whose level is unsure is named on its own, and no fix styles it.
        ++st.heading_custom;
        if (st.heading_custom_examples.size() < MAX_HEADING_EXAMPLES)
          st.heading_custom_examples.push_back(uni::left(uni::strip(p.text), EXCERPT_CHARS));
      }
    }
    // The body's text and headings show what the author typed over the styles: a cover's
    // display title, a form, a caption or a code listing would count fonts and sizes the
    // body does not have.
    const bool body_text = in_body_matter(zones, idx, body_open) && zone.body_level();
    if (body_text && (zone.role == docx::Role::Prose || zone.role == docx::Role::Heading)) {
      each_own_run(p.el, p.el, [&](docx::Element r) {
        const std::optional<std::string> sz = count_run_formatting(r, st);
        if (sz && zone.role == docx::Role::Heading) heading_sizes.insert(*sz);
      });
    }
    // A line of marks alone (a rule typed across the page, 「---」) is no paragraph of prose.
    if (!zone.body_prose() || !in_body_matter(zones, idx, body_open) || detail::holds_no_word(p.text)) continue;
    ++st.body_total;
    // An indent typed with blanks or a tab, or a line that goes on after a formula, shows
    // the indent its reader sees.
    if (!fl && !zone.keeps_own_first_line()) ++st.body_no_indent;
  }

  st.heading_size_layers = static_cast<long long>(std::min<std::size_t>(heading_sizes.size(), MAX_HEADING_LAYERS));
  st.margins = docx::body_margins(root);
  for (const docx::Element sect : docx::chapter_sections(root, docx::chapter_text(root, paras, zones)))
    st.chapter_margins.push_back(docx::section_margins(sect));
  st.text_width_twips = text_width_of(docx::body_section(root));
  for (const docx::EntryInfo& e : z.entries())
    if (e.name.starts_with("word/media/") && !e.name.ends_with("/")) ++st.media;
  st.para_count = static_cast<long long>(paras.size());
  return st;
}

}  // namespace format_checker
