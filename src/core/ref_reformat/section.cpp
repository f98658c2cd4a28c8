// section.cpp: the reference section of a thesis. One walk over the paragraph records
// finds the heading of the real list (table-of-contents lines passed over), cuts the
// list into entries with their continuation lines and stops where the back matter
// begins; the extraction and the write-back both use it.
#include "core/ref_reformat/ref_reformat.h"

#include <string>
#include <vector>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/docxutils/keywords.h"
#include "core/docxutils/names.h"
#include "core/docxutils/toc.h"

namespace ref_reformat {

namespace {

// A chapter or back-matter title is short; a longer paragraph that begins with one of
// these words is text.
constexpr std::size_t MAX_CHAPTER_TITLE_CHARS = 24;
// Back-matter titles such as "攻读博士学位期间取得的研究成果与发表的学术论文" run longer.
constexpr std::size_t MAX_BACK_MATTER_TITLE_CHARS = 40;

// The instruction of the table-of-contents field itself (" TOC \o "1-3" \h ").
bool is_toc_field(std::string_view instruction) {
  const std::vector<std::string> words = uni::split_ws(instruction);
  return !words.empty() && uni::lower(words.front()) == "toc";
}

// A heading style: an id holding "标题" and a digit, or an id or name that reads as a
// heading of some level ("Heading1", "heading 2", "标题 3", "论文一级标题").
bool is_heading_style(const std::optional<std::string>& sid, const docx::StylesMap& styles) {
  static const rx::Regex ID_WITH_LEVEL("标题\\s*\\d");
  static const rx::Regex HEADING_NAME("^(?:heading|标题)\\d|[一二三四五六七八九1-9]级标题", rx::IGNORECASE);
  if (!sid || sid->empty()) return false;
  if (ID_WITH_LEVEL.test(*sid)) return true;
  if (HEADING_NAME.test(uni::remove_ws(*sid))) return true;
  const docx::StyleRecord* rec = styles.find(*sid);
  return rec && rec->name && HEADING_NAME.test(uni::remove_ws(*rec->name));
}

// Calls `fn` for every element of paragraph `p` in document order that belongs to `p`
// itself, not to a paragraph nested inside it (a text box).
template <class Fn>
void each_own_element(docx::Element e, docx::Element p, Fn&& fn) {
  for (docx::Element k : e.children()) {
    if (k.is(docx::W_P) && !(k == p)) continue;
    fn(k);
    each_own_element(k, p, fn);
  }
}

bool in_toc_content_control(docx::Element p) {
  for (docx::Element a = p.parent(); a; a = a.parent()) {
    if (!a.is(docx::W_SDT)) continue;
    docx::Element gallery = a.child(docx::W_SDTPR).child(docx::W_DOCPARTOBJ).child(docx::W_DOCPARTGALLERY);
    if (uni::lower(gallery.attr(docx::W_VAL)).find("table of contents") != std::string::npos) return true;
  }
  return false;
}

// For each record, whether it belongs to a table of contents by its fields: it holds a
// table-of-contents instruction (the field itself, or the page references of its entries
// to "_Toc" bookmarks), lies between the begin and the end of such a field, or lies in a
// table-of-contents content control. A field that never ends marks only the paragraphs
// that hold its instruction, so a damaged field cannot swallow the rest of the document.
std::vector<bool> toc_field_paragraphs(const std::vector<docx::ParagraphRecord>& paras) {
  struct OpenField {
    std::string instruction;
    std::size_t begin_para;
  };
  std::vector<bool> toc(paras.size(), false);
  std::vector<OpenField> open;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    docx::Element p = paras[i].el;
    if (!p) continue;
    if (in_toc_content_control(p) || docx::_para_has_toc_field(p)) toc[i] = true;
    each_own_element(p, p, [&](docx::Element e) {
      if (e.is(docx::W_FLDCHAR)) {
        const std::string_view type = e.attr(docx::W_FLDCHARTYPE);
        if (type == "begin") {
          open.push_back({"", i});
        } else if (type == "end" && !open.empty()) {
          if (is_toc_field(open.back().instruction))
            for (std::size_t k = open.back().begin_para; k <= i; ++k) toc[k] = true;
          open.pop_back();
        }
      } else if (e.is(docx::W_INSTRTEXT)) {
        if (!open.empty()) open.back().instruction += e.text();
      } else if (e.is(docx::W_FLDSIMPLE)) {
        if (docx::mentions_toc(e.attr(docx::W_INSTR))) toc[i] = true;
      }
    });
  }
  return toc;
}

bool is_chapter_title(const std::string& flat) {
  static const rx::Regex CHAPTER_TITLE(
      "^(?:第?[0-9一二三四五六七八九十百]+[\\.、\\s]*)?"
      "(?:结论|致谢|附录|目录|摘要|abstract|conclusion|acknowledg|appendix|reference|bibliograph)",
      rx::IGNORECASE);
  return !flat.empty() && uni::length(flat) <= MAX_CHAPTER_TITLE_CHARS && CHAPTER_TITLE.match(flat);
}

// Back matter that follows a reference list and that the chapter-title rule does not
// know; without this rule such a page would be joined to the last entry and deleted
// by the write-back.
bool is_back_matter_title(const std::string& flat) {
  static const rx::Regex BACK_MATTER(
      "^(?:第?[0-9一二三四五六七八九十百]+[\\.、\\s]*)?(?:后记|作者简介|个人简历|攻读.{0,12}期间)");
  return !flat.empty() && uni::length(flat) <= MAX_BACK_MATTER_TITLE_CHARS && BACK_MATTER.match(flat);
}

bool ends_section(const docx::ParagraphRecord& rec, const docx::StylesMap& styles) {
  if (rec.in_table) return true;
  if (is_heading_style(rec.style, styles)) return true;
  const std::string flat = uni::remove_ws(uni::strip(rec.text));
  return is_chapter_title(flat) || is_back_matter_title(flat);
}

}  // namespace

std::vector<SectionEntry> walk_section(const std::vector<docx::ParagraphRecord>& paras,
                                       const docx::StylesMap& styles) {
  static const rx::Regex ENTRY("^\\[(\\d+)\\]\\s*(.*)", rx::DOTALL);
  const std::vector<bool> toc_field = toc_field_paragraphs(paras);

  std::vector<SectionEntry> out;
  std::size_t i = 0;
  for (; i < paras.size(); ++i) {
    const docx::ParagraphRecord& rec = paras[i];
    if (toc_field[i] || docx::_is_toc_style(rec.style, styles) || docx::is_reference_toc_line(rec.text)) continue;
    if (docx::is_reference_heading(rec.text)) break;
  }
  for (++i; i < paras.size(); ++i) {
    const docx::ParagraphRecord& rec = paras[i];
    if (ends_section(rec, styles)) break;
    const std::string stripped = uni::strip(rec.text);
    if (stripped.empty()) continue;
    if (auto m = ENTRY.match(stripped)) {
      if (auto n = num::digits_value(m->group(1))) {
        out.push_back({i, {}, {*n, uni::strip(m->group(2))}});
        continue;
      }
    }
    if (!out.empty()) {
      out.back().continuations.push_back(i);
      out.back().entry.raw += " " + stripped;
    }
  }
  return out;
}

std::vector<ref_entry> extract_refs(const std::vector<docx::ParagraphRecord>& paras, const docx::StylesMap& styles) {
  std::vector<ref_entry> out;
  for (SectionEntry& e : walk_section(paras, styles)) out.push_back(std::move(e.entry));
  return out;
}

}  // namespace ref_reformat
