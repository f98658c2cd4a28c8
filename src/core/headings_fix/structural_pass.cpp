// structural_pass.cpp: the pages outside the chapters. The titles of the abstracts
// (front matter) and of the acknowledgements and appendix (back matter) take their
// title requirement, a rewritten appendix title with a note on the appendix's body; the
// abstracts' and acknowledgements' text takes the page's requirement (a line that types
// its own indent, all of it but the indent) up to the next title or the first line that
// reads as a heading. A keywords line is never rewritten
// (its bold label and plain keywords share runs) and gets no record: a record changes
// something the reader sees, and the check lists nothing of that line.
#include "core/common/unicode.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/reading/typed_headings.h"
#include "core/format_checker/format_checker.h"
#include "core/headings_fix/detail.h"
#include "core/headings_fix/fix_run.h"
#include "core/headings_fix/para_format.h"

namespace headings_fix::run {

namespace {

constexpr std::size_t STRUCT_EXCERPT = 50;
constexpr double STRUCT_CONF = 0.9;
const char* const STRUCT_CATS[] = {"abstract", "keywords", "en_abstract", "en_keywords", "ack", "appendix"};

struct Title {
  std::size_t index;
  std::string cat;
  level_spec spec;
  Element p;
};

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

// A line the page shows at its right or in its middle (the name and date under the
// acknowledgements, a signature line) is a form line, not the page's text: it keeps its look.
bool is_form_line(Element p, const docx::StylesMap& styles) {
  const detail::EffectiveFormat format(p, styles);  // prop() views the dict it holds
  const std::string_view jc = prop(format.ppr(), "jc");
  return jc == "center" || jc == "right" || jc == "end";
}

}  // namespace

void structural_pages_pass(FixRun& r) {
  if (!r.has_profile() || r.levels().empty()) return;
  const auto& paras = r.zones.paras_list;
  const auto first_chap = r.zones.first_chap;
  const auto ref_start = r.zones.ref_start;

  std::map<std::string, level_spec> specs;
  for (const char* cat : STRUCT_CATS)
    if (const Json* s = r.requirement(cat)) specs[cat] = *s;

  if (specs.empty()) return;

  bool seen_en_abstract = false;
  std::vector<Title> titles;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    Element p = paras[i];
    if (r.zones.passed_over(i) || is_toc_para(r, i) || r.zones.shared[i].set_apart()) continue;
    const std::string t = uni::strip(_text_of(p));
    if (t.empty()) continue;
    const auto cat = docx::classify_structural_title(t, seen_en_abstract);
    if (!cat) continue;
    if (*cat == "en_abstract") seen_en_abstract = true;
    auto spec = specs.find(*cat);
    if (spec == specs.end()) continue;
    const bool back_matter = *cat == "ack" || *cat == "appendix";
    if (!back_matter && first_chap && i >= *first_chap) continue;
    if (back_matter && ref_start && i <= *ref_start) continue;
    titles.push_back({i, *cat, spec->second, p});
  }

  for (std::size_t k = 0; k < titles.size(); ++k) {
    const Title& t = titles[k];
    const std::string title_text = uni::strip(_text_of(t.p));
    const Json* tspec = r.requirement(t.cat + "_title");
    const bool rewritten = tspec && rewrite_to(r, t.p, title_text,
                     format_checker::centred_title_requirement(*tspec, format_checker::shows_centred(t.p, r.styles_map)),
                                               "structural_title", STRUCT_EXCERPT, STRUCT_CONF);
    // The note says that the title was brought to the school's format and that the
    // appendix's body is the author's to check: it goes with that change only.
    if (t.cat == "appendix") {
      if (rewritten) r.changes.push_back(note("appendix_note", title_text, t.p));
      continue;
    }
    if (t.cat == "keywords" || t.cat == "en_keywords") continue;

    const std::optional<std::size_t> next = k + 1 < titles.size() ? std::optional(titles[k + 1].index) : std::nullopt;
    std::size_t end = next ? *next : paras.size();
    if (t.cat != "ack") {
      if (!next && first_chap) end = *first_chap;
      if (first_chap && end > *first_chap) end = *first_chap;
    }
    bool page_ended = false;
    for (std::size_t j = t.index + 1; j < end; ++j) {
      Element cp = paras[j];
      const docx::ParaZone& z = r.zones.shared[j];
      // The page's text ends with its page: what follows a page or section break (the
      // English title above 「Abstract」) is another page's.
      page_ended = page_ended || z.new_page;
      if (r.zones.passed_over(j) || is_toc_para(r, j) || z.set_apart()) continue;
      const std::string ct = uni::strip(_text_of(cp));
      if (ct.empty() || _has_image(cp)) continue;
      // detect_heading gives levels 1 to 4 only; every level ends the page's text. So
      // does a title that its outline level or heading style makes one (「表格目录」 in
      // the style of 「摘要」), though its words name no page of its own; a sentence
      // that carries a stray outline level is still the page's text.
      const bool titled = (z.outline_level || z.style_level) && !docx::_looks_like_body_despite_heading_style(ct);
      if (page_ended || docx::detect_heading(ct).level || z.text_level || docx::is_reference_heading(ct) ||
          docx::classify_structural_title(ct) || _is_keywords_line(ct) || titled)
        break;
      if (is_form_line(cp, r.styles_map)) continue;
      // A line that types its own indent (blanks or a tab before its text) shows that
      // indent: the page's first-line indent would come on top of it.
      rewrite_to(r, cp, ct, z.typed_indent ? docx::without_indent(t.spec) : t.spec, "structural", STRUCT_EXCERPT,
                 STRUCT_CONF);
      r.structural_text.insert(cp);
    }
  }
}

}  // namespace headings_fix::run
