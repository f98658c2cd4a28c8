// structural_format.cpp: which paragraphs of the pages outside the chapters (the
// abstracts and their keywords titles in the front matter, the acknowledgements and the
// appendix after the reference heading) take a school's format, and by which of its
// records: a page's title by the title's record, the text of an abstract or of the
// acknowledgements by the page's own. The check names what these paragraphs fail and the
// fix writes it, both from this one reading, so that the report's fixable list is what
// the fix changes.
#include "core/format_checker/format_checker.h"

#include <algorithm>
#include <map>

#include "core/common/unicode.h"
#include "core/doc/judgement/conformance.h"
#include "core/doc/judgement/requirements.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/reading/typed_headings.h"
#include "core/doc/records/props.h"
#include "core/doc/records/toc.h"
#include "core/format_checker/detail.h"
#include "core/format_profile/format_profile.h"

namespace format_checker {

namespace {

const char* const PAGE_CATS[] = {"abstract", "keywords", "en_abstract", "en_keywords", "ack", "appendix"};

struct PageTitle {
  std::size_t index;
  std::string cat;
  const Json* text_spec;  // the page's own record; null where the profile states none
};

// A line the page shows at its right or in its middle (the name and date under the
// acknowledgements, a signature line) is a form line, not the page's text: it keeps its look.
bool is_form_line(docx::Element p, const docx::StylesMap& styles) {
  const docx::EffectiveFormat format(p, styles);  // the properties `jc` views live in it
  const std::string_view jc = docx::prop(format.ppr(), "jc");
  return jc == "center" || jc == "right" || jc == "end";
}

bool is_front_page(std::string_view cat) { return cat != "ack" && cat != "appendix"; }

// The titles of the pages the profile states a record for, the title's or the page's
// own, in document order: the front pages' before the first chapter, the back pages'
// after the reference heading.
std::vector<PageTitle> page_titles(const StructuralScope& s, const StructuralRequirement& requirement) {
  std::map<std::string, const Json*, std::less<>> text_specs;
  for (const char* cat : PAGE_CATS) text_specs[cat] = requirement(cat);
  bool seen_en_abstract = false;
  std::vector<PageTitle> titles;
  // Whether a page break stands between paragraph `from` and paragraph `to` (`to` opens a
  // new page included).
  const auto new_page_between = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from + 1; k <= to; ++k)
      if (s.zones[k].new_page) return true;
    return false;
  };
  for (std::size_t i = 0; i < s.paras.size(); ++i) {
    if (s.left_out(i) || s.zones[i].set_apart()) continue;
    const std::string t = uni::strip(s.paras[i].text);
    if (t.empty()) continue;
    const auto cat = docx::classify_structural_title(t, seen_en_abstract);
    if (!cat) continue;
    if (*cat == "en_abstract") seen_en_abstract = true;
    const Json* text_spec = text_specs[*cat];
    if (!text_spec && !requirement(*cat + "_title")) continue;
    if (is_front_page(*cat) ? s.first_chap && i >= *s.first_chap : s.ref_start && i <= *s.ref_start) continue;
    // A page has one title: a line that names the same page under it, on its page (「附录1：」
    // under 「附录」, a template's 「Acknowledgement」 over its sample text), is a label of
    // the page's, set as the page sets it.
    const auto same = std::find_if(titles.rbegin(), titles.rend(), [&](const PageTitle& t) { return t.cat == *cat; });
    if (same != titles.rend() && !new_page_between(same->index, i)) continue;
    titles.push_back({i, *cat, text_spec});
  }
  return titles;
}

// What a page's title is asked. A title its author set in its place by hand, with tabs
// or blanks typed before it (to a centre tab stop: 「⇥⇥致谢」), shows where it was set:
// centred by its alignment it would stand off the middle by what it types, so its
// alignment and indent stay as they are.
Json title_requirement(const StructuralScope& s, std::size_t i, const Json& spec) {
  const std::string_view text = s.paras[i].text;
  const bool typed_place = s.zones[i].typed_indent || text.starts_with('\t');
  if (!typed_place) return centred_title_requirement(spec, shows_centred(s.paras[i].el, s.styles));
  Json out = docx::without_indent(spec);
  out.erase("align");
  return out;
}

// The lines of a page's text from its title up to `end`: it ends with its page, at a
// heading, a reference heading, another page's title or a keywords line.
void page_text(const StructuralScope& s, const PageTitle& title, std::size_t end, std::vector<StructuralTarget>& out) {
  bool page_ended = false;
  for (std::size_t j = title.index + 1; j < end; ++j) {
    const docx::ParaZone& z = s.zones[j];
    // What follows a page or section break (the English title above 「Abstract」) is
    // another page's.
    page_ended = page_ended || z.new_page;
    if (s.left_out(j) || z.set_apart()) continue;
    const std::string ct = uni::strip(s.paras[j].text);
    if (ct.empty() || s.has_picture(s.paras[j].el)) continue;
    // detect_heading gives levels 1 to 4 only; every level ends the page's text. So
    // does a title that its outline level or heading style makes one (「表格目录」 in
    // the style of 「摘要」), though its words name no page of its own; a sentence
    // that carries a stray outline level is still the page's text.
    const bool titled = (z.outline_level || z.style_level) && !docx::_looks_like_body_despite_heading_style(ct);
    if (page_ended || docx::detect_heading(ct).level || z.text_level || docx::is_reference_heading(ct) ||
        docx::classify_structural_title(ct) || docx::is_keywords_line(ct) || titled)
      break;
    // A note the template left in the text (「（正文内容）」, a boxed hint), a placeholder to
    // type over (「□□××××」) or a line of marks alone is no line of the author's, as it is
    // none of the body's prose.
    if (is_form_line(s.paras[j].el, s.styles) || format_profile::_is_instruction_note(s.paras[j].el, ct) ||
        format_profile::_is_placeholder_text(ct) || detail::holds_no_word(ct))
      continue;
    // A line that types its own indent (blanks or a tab before its text) shows that
    // indent: the page's first-line indent would come on top of it.
    out.push_back({j, title.cat, false, z.typed_indent ? docx::without_indent(*title.text_spec) : *title.text_spec});
  }
}

}  // namespace

std::vector<StructuralTarget> structural_targets(const StructuralScope& s, const StructuralRequirement& requirement) {
  std::vector<StructuralTarget> out;
  const std::vector<PageTitle> titles = page_titles(s, requirement);
  for (std::size_t k = 0; k < titles.size(); ++k) {
    const PageTitle& t = titles[k];
    if (const Json* tspec = requirement(t.cat + "_title"))
      out.push_back({t.index, t.cat, true, title_requirement(s, t.index, *tspec)});
    // The keywords' and the appendix's bodies keep their look: a keywords line's bold
    // label and plain terms share runs, an appendix holds tables, code and forms.
    if (!t.text_spec || t.cat == "keywords" || t.cat == "en_keywords" || t.cat == "appendix") continue;
    const std::optional<std::size_t> next = k + 1 < titles.size() ? std::optional(titles[k + 1].index) : std::nullopt;
    std::size_t end = next ? *next : s.paras.size();
    if (is_front_page(t.cat) && s.first_chap) {
      if (!next) end = *s.first_chap;
      end = std::min(end, *s.first_chap);
    }
    page_text(s, t, end, out);
  }
  return out;
}

bool states_page_formats(const Json& profile) {
  const Json& levels = detail::member(profile, "levels");
  for (const char* cat : PAGE_CATS)
    for (const std::string key : {std::string(cat), std::string(cat) + "_title"})
      if (const Json& r = detail::member(levels, key); r.is_object() && !r.empty()) return true;
  return false;
}

// How a finding names a page's title or a line of its text.
static std::string page_label(std::string_view cat, bool title) {
  static const std::pair<std::string_view, std::string_view> PAGES[] = {
      {"abstract", "摘要"},     {"keywords", "关键词"}, {"en_abstract", "英文摘要"}, {"en_keywords", "英文关键词"},
      {"ack", "致谢"},          {"appendix", "附录"}};
  std::string label;
  for (const auto& [c, name] : PAGES)
    if (c == cat) label = name;
  return label + (title ? "标题" : "正文");
}

std::vector<check_issue> structural_format_findings(const Paras& paras, const docx::DocZones& zones,
                                                    const docx::StylesMap& styles, const Json& profile) {
  const Json& levels = detail::member(profile, "levels");
  if (!levels.is_object() || levels.empty()) return {};
  // A paragraph in a table, a second copy of a text box's content or a contents line
  // (a contents style or field, a line of a typed contents, the contents' own line for
  // the reference list) belongs to no page.
  const auto left_out = [&](std::size_t i) {
    const docx::ParagraphRecord& p = paras[i];
    const std::string_view t = uni::strip_view(p.text);
    return p.in_table || zones[i].role == docx::Role::Copy || zones[i].contents || zones[i].toc_residue ||
           docx::is_reference_toc_line(t) || docx::_is_toc_style(p.style, styles) || docx::_para_has_toc_field(p.el);
  };
  const StructuralScope scope{paras, zones, styles, zones.first_chap, zones.ref_start, left_out,
                              [](docx::Element p) { return docx::has_picture(p); }};
  const auto requirement = [&](std::string_view key) -> const Json* {
    const Json& r = detail::member(levels, key);
    return r.is_object() && !r.empty() ? &r : nullptr;
  };
  std::vector<check_issue> out;
  for (const StructuralTarget& t : structural_targets(scope, requirement)) {
    const docx::ParagraphRecord& p = paras[t.index];
    const std::string excerpt = uni::left(uni::strip(docx::line_text(p)), 24);
    const std::string quote = page_label(t.cat, t.title) + "「" + excerpt + (t.title ? "」" : "…」");
    const std::string key = t.title ? t.cat + "_title" : t.cat;
    const std::size_t before = out.size();
    format_findings(p, styles, t.requirement, quote,
                    [&](docx::FormatProp prop) { return requirement_authority(profile, key, t.requirement, prop); }, out);
    for (std::size_t i = before; i < out.size(); ++i) out[i].by_fix = true;
  }
  return out;
}

}  // namespace format_checker
