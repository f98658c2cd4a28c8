// fix_zones.cpp: the fixer's paragraph zones. One scan finds the first chapter-numbered
// heading and the first reference heading, neither of which may read as body text; when
// no chapter heading exists, a second scan takes the first substantial paragraph outside
// tables that is no structural title.
#include "core/headings_fix/fix_zones.h"

#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/docxutils/headings.h"
#include "core/docxutils/keywords.h"
#include "core/docxutils/names.h"

namespace headings_fix {

namespace {

constexpr std::size_t FALLBACK_MIN_CHARS = 20;

bool numbered_like_chapter(std::string_view t) {
  static const rx::Regex CHAPTER_KW("^第[一二三四五六七八九十百千\\d]+[章篇编]");
  static const rx::Regex MULTI_NUM("^\\d+\\.\\d+");
  static const rx::Regex SINGLE_NUM("^\\d{1,3}[.\\s、：:（(\\t]");
  static const rx::Regex CN_ORD("^[一二三四五六七八九十百千]+、");
  return CHAPTER_KW.match(t) || MULTI_NUM.match(t) || SINGLE_NUM.match(t) || CN_ORD.match(t);
}

}  // namespace

bool is_toc_material(Element p, std::string_view stripped, const docx::StylesMap& styles,
                     const StyleIdSet& heading_sids) {
  // The contents' own line for the reference list would otherwise bound the body before
  // the first chapter and leave the fix nothing to do.
  return docx::is_toc_residue(stripped) || docx::is_reference_toc_line(stripped) ||
         _is_toc_style(_cur_style_id(p), styles, heading_sids) || _para_has_toc_field(p);
}

para_zones paragraph_zones(Element root, const docx::StylesMap& styles, const StyleIdSet& heading_sids) {
  para_zones z;
  z.paras_list = root.iter(docx::W_P);
  for (Element tbl : root.iter(docx::W_TBL))
    for (Element p : tbl.iter(docx::W_P)) z.tbl_ps.insert(p);

  std::vector<std::string> texts;
  texts.reserve(z.paras_list.size());
  for (Element p : z.paras_list) texts.push_back(uni::strip(_text_of(p)));

  for (std::size_t i = 0; i < z.paras_list.size(); ++i) {
    const std::string& t = texts[i];
    if (t.empty() || is_toc_material(z.paras_list[i], t, styles, heading_sids)) continue;
    if (!z.first_chap && docx::detect_heading(t).level == 1 && numbered_like_chapter(t) &&
        !docx::_looks_like_body_despite_heading_style(t))
      z.first_chap = i;
    if (!z.ref_start && docx::is_reference_heading(t) && !docx::_looks_like_body_despite_heading_style(t))
      z.ref_start = i;
  }

  if (!z.first_chap) {
    for (std::size_t j = 0; j < z.paras_list.size(); ++j) {
      const std::string& t = texts[j];
      if (z.in_table(z.paras_list[j]) || t.empty()) continue;
      if (is_toc_material(z.paras_list[j], t, styles, heading_sids) || docx::is_structural_title(t)) continue;
      if (docx::detect_heading(t).level || uni::length(t) >= FALLBACK_MIN_CHARS) {
        z.first_chap = j;
        break;
      }
    }
  }
  return z;
}

}  // namespace headings_fix
