// section.cpp: the reference section of a thesis. One walk over the paragraph records
// finds the heading of the real list (table cells and table-of-contents lines passed
// over), cuts the list into entries, each with the lines that read as its rest, passes
// over sub-list titles and stops where the back matter begins; the extraction and the
// write-back both use it. A line is joined to an entry only when it reads as the rest of
// that entry: whatever else lies in the list stays its own paragraph, untouched.
#include "core/ref_reformat/ref_reformat.h"

#include <string>
#include <vector>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/docxutils/keywords.h"
#include "core/docxutils/names.h"
#include "core/docxutils/toc.h"
#include "core/ref_reformat/detail.h"

namespace ref_reformat {

namespace {

// The instruction of the table-of-contents field itself (" TOC \o "1-3" \h ").
bool is_toc_field(std::string_view instruction) {
  const std::vector<std::string> words = uni::split_ws(instruction);
  return !words.empty() && uni::lower(words.front()) == "toc";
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
    detail::each_own_element(p, [&](docx::Element e) {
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

}  // namespace

namespace {

// The records of the list as the walk reads them.
struct ListLines {
  const std::vector<docx::ParagraphRecord>& paras;
  const std::vector<std::optional<long long>>& numbers;

  std::string text(std::size_t i) const { return uni::strip(detail::entry_text(paras[i])); }
  bool word_numbered(std::size_t i) const { return i < numbers.size() && numbers[i]; }

  // The number typed at the start of an entry ("[12]", "[０７]") and the text after it.
  static std::optional<std::pair<long long, std::string>> typed_entry(const std::string& text) {
    static const rx::Regex ENTRY("^\\[(\\d+)\\]\\s*(.*)", rx::DOTALL);
    if (auto m = ENTRY.match(text))
      if (auto n = num::digits_value(m->group(1))) return std::make_pair(*n, uni::strip(m->group(2)));
    return std::nullopt;
  }

  // Whether the next line with text after `i`, past other sub-list titles, is an entry.
  bool entries_follow(std::size_t i) const {
    for (std::size_t j = i + 1; j < paras.size() && !paras[j].in_table; ++j) {
      const std::string t = text(j);
      if (t.empty() || detail::is_sublist_title(uni::remove_ws(t))) continue;
      return word_numbered(j) || typed_entry(t).has_value();
    }
    return false;
  }
};

// Whether `line` reads as the rest of the entry whose text so far is `entry`: the entry
// is unfinished, or the line holds what only a reference holds.
bool continues(const std::string& entry, const std::string& line) {
  return !detail::is_finished_entry(entry) || detail::reads_as_entry_tail(line);
}

}  // namespace

std::vector<SectionEntry> walk_section(const std::vector<docx::ParagraphRecord>& paras, const docx::StylesMap& styles,
                                       const std::vector<std::optional<long long>>& word_numbers) {
  const ListLines lines{paras, word_numbers};
  const std::vector<bool> toc_field = toc_field_paragraphs(paras);

  std::vector<SectionEntry> out;
  std::size_t i = 0;
  for (; i < paras.size(); ++i) {
    const docx::ParagraphRecord& rec = paras[i];
    if (rec.in_table || toc_field[i] || docx::_is_toc_style(rec.style, styles) ||
        docx::is_reference_toc_line(rec.text))
      continue;
    if (docx::is_reference_heading(rec.text)) break;
  }
  bool open = false;  // whether the last entry may still take a continuation line
  for (++i; i < paras.size(); ++i) {
    const docx::ParagraphRecord& rec = paras[i];
    if (rec.in_table) break;
    const std::string text = lines.text(i);
    const std::string flat = uni::remove_ws(text);
    if (detail::is_chapter_title(flat) || detail::is_back_matter_title(flat)) break;
    const bool sublist_title = detail::is_sublist_title(flat);
    if (detail::is_heading_style(rec.style, styles)) {
      if (!sublist_title || !lines.entries_follow(i)) break;
      open = false;
      continue;
    }
    if (text.empty()) continue;
    if (auto typed = ListLines::typed_entry(text)) {
      out.push_back({i, {}, {typed->first, typed->second}, false});
      open = true;
    } else if (lines.word_numbered(i)) {
      out.push_back({i, {}, {*word_numbers[i], text}, true});
      open = true;
    } else if (!sublist_title && open && continues(out.back().entry.raw, text)) {
      out.back().continuations.push_back(i);
      out.back().entry.raw += " " + text;
    } else {
      open = false;
    }
  }
  return out;
}

std::vector<ref_entry> extract_refs(const std::vector<docx::ParagraphRecord>& paras, const docx::StylesMap& styles,
                                    const std::vector<std::optional<long long>>& word_numbers) {
  std::vector<ref_entry> out;
  for (SectionEntry& e : walk_section(paras, styles, word_numbers)) out.push_back(std::move(e.entry));
  return out;
}

}  // namespace ref_reformat
