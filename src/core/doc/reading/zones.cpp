// zones.cpp: the one reading of a thesis's zones. A heading, the first chapter and the
// reference heading are body-level paragraphs only: a table cell whose text begins with
// 参考文献, a text box, or a contents line ("参考文献……IV") never ends the body, and a
// numeric cell ("0.5") is never a heading. The walk reads each paragraph's place, its
// contents marks and its role, then the passes that read a paragraph by its neighbours
// (zones_contents.cpp, zones_headings.cpp, zones_roles.cpp), then the thesis's parts.
#include "core/doc/reading/zones.h"

#include <algorithm>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/reading/typed_headings.h"
#include "core/doc/reading/zones_detail.h"
#include "core/doc/records/numbering.h"
#include "core/doc/xml/names.h"

namespace docx {

using namespace zones_detail;

long long zones_detail::body_size_half_points(const StylesMap& styles) {
  constexpr long long WORD_DEFAULT_HALF_POINTS = 21;
  return num::parse_int(prop(style_defaults(std::nullopt, styles).rpr, "sz")).value_or(WORD_DEFAULT_HALF_POINTS);
}

std::optional<long long> zones_detail::first_run_half_points(const ParagraphRecord& rec, const StylesMap& styles) {
  std::string_view sz = prop(rec.rpr, "sz");
  PropDict inherited;
  if (sz.empty()) {
    inherited = style_defaults(rec.style, styles).rpr;
    sz = prop(inherited, "sz");
  }
  return num::parse_int(sz);
}

bool zones_detail::set_larger_than_body(const ParagraphRecord& rec, long long body_half_points, const StylesMap& styles) {
  constexpr long long ONE_POINT = 2;
  const std::optional<long long> size = first_run_half_points(rec, styles);
  return size && *size >= body_half_points + ONE_POINT;
}

bool zones_detail::set_bold(const ParagraphRecord& rec, const StylesMap& styles) {
  if (const std::optional<bool> own = prop_bold(rec.rpr)) return *own;
  return prop_bold(style_defaults(rec.style, styles).rpr).value_or(false);
}

namespace {

// Outline level 9 (w:outlineLvl 9) is body text.
constexpr int MAX_OUTLINE_LEVEL = 9;

// An outline level as written (0 to 8) as a heading level (1 to 9).
std::optional<int> heading_outline(std::optional<int> raw) {
  if (!raw || *raw < 0 || *raw >= MAX_OUTLINE_LEVEL) return std::nullopt;
  return *raw + 1;
}

bool numbered_by_word(const ParagraphRecord& rec, const OwnProps& own, StyleFactsCache& facts) {
  if (own.numbered) return *own.numbered;
  const std::optional<std::string>& num_id = facts.of(rec.style).num_id;
  return num_id && !num_id->empty() && *num_id != "0";
}

// Front matter before the first chapter, back matter from the reference heading or the
// first appendix or acknowledgements title after it.
void mark_matter(const std::vector<std::string_view>& texts, DocZones& dz) {
  if (!dz.first_chap) {
    dz.back_start = dz.ref_start;
  } else {
    for (std::size_t i = *dz.first_chap + 1; i < dz.size() && !dz.back_start; ++i) {
      const ParaZone& z = dz[i];
      if (dz.ref_start == i) dz.back_start = i;
      if (!z.body_level() || texts[i].empty() || z.role == Role::Heading) continue;
      const std::optional<std::string> kind = classify_structural_title(texts[i]);
      if (kind == "ack" || kind == "appendix") dz.back_start = i;
    }
  }
  for (std::size_t i = 0; i < dz.size(); ++i) {
    ParaZone& z = dz.paras[i];
    if (dz.first_chap && i < *dz.first_chap) z.matter = Matter::Front;
    else if (dz.back_start && i >= *dz.back_start) z.matter = Matter::Back;
  }
}

// A reference list whose title the keywords miss ("5.已查阅的主要参考文献", or 「附录」
// over the entries) is still seen by its entries: three or more body-level lines in a row
// (blank lines aside) that open with the numbers [1], [2], [3] … in order, typed or shown
// by Word's numbering, right under a short line that does not end as a sentence, its
// title. Without such a title line the list is left unread: its first entry is no heading.
std::optional<std::size_t> reference_title_by_entries(const std::vector<std::string_view>& texts, const DocZones& dz) {
  constexpr int MIN_ENTRIES = 3;
  constexpr std::size_t LONGEST_TITLE_CHARS = 28;
  static const rx::Regex ENTRY_NUMBER("^[\\[［【]\\s*(\\d{1,3})\\s*[\\]］】]");
  const auto number = [&](std::size_t i) -> std::optional<int> {
    if (!dz[i].body_level() || dz[i].contents || dz[i].role == Role::Copy) return std::nullopt;
    auto m = ENTRY_NUMBER.match(dz[i].word_label);
    if (!m) m = ENTRY_NUMBER.match(texts[i]);
    if (!m) return std::nullopt;
    return std::stoi(m->group(1));
  };
  constexpr int MAX_LINES_OF_AN_ENTRY = 3;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (number(i) != 1) continue;
    int next = 2, lines = 1;
    for (std::size_t k = i + 1; k < texts.size() && next <= MIN_ENTRIES; ++k) {
      if (texts[k].empty()) continue;
      const std::optional<int> n = number(k);
      if (n == next) {
        ++next;
        lines = 1;
      } else if (n || !dz[k].body_level() || ++lines > MAX_LINES_OF_AN_ENTRY) {
        break;  // another number, or more lines than an entry wraps onto by hand
      }
    }
    if (next <= MIN_ENTRIES) continue;
    std::size_t t = i;
    while (t > 0 && texts[t - 1].empty()) --t;
    if (t == 0) continue;
    const std::string_view title = texts[t - 1];
    const ParaZone& z = dz[t - 1];
    if (!z.body_level() || z.contents || z.role == Role::Caption || z.role == Role::Code ||
        uni::length(title) > LONGEST_TITLE_CHARS || ends_as_sentence(title))
      continue;
    return t - 1;
  }
  return std::nullopt;
}

}  // namespace

std::string text_across_tabs(Element p) {
  std::string spaced;
  each_own_element(p, p, [&](Element e) {
    if (e.is(W_T)) spaced += e.text();
    else if (e.is(W_TAB) && e.parent().is(W_R)) spaced += ' ';
  });
  return spaced;
}

heading_info detect_heading_across_tabs(Element p) { return detect_heading(uni::strip(text_across_tabs(p))); }

std::optional<std::size_t> pick_reference_heading(const std::vector<std::size_t>& candidates,
                                                  const std::vector<std::string_view>& texts, const DocZones& dz) {
  const auto subsection = [](const ParaZone& z) {
    return z.heading_level.value_or(0) >= 2 || z.outline_level.value_or(0) >= 2 || z.style_level.value_or(0) >= 2;
  };
  for (const std::size_t i : candidates)
    if (is_reference_title(texts[i]) && !subsection(dz[i]) && dz[i].role != Role::ListItem) return i;
  if (candidates.empty()) return std::nullopt;
  return candidates.front();
}

DocZones read_zones(const std::vector<ParagraphRecord>& paras, const StylesMap& styles, Element numbering_root) {
  DocZones dz;
  dz.paras.resize(paras.size());
  dz.base_style = styles.base_paragraph_style();
  StyleFactsCache facts(styles);
  const OwnScan scan = scan_own_elements(paras);
  std::vector<bool> bullets;
  const std::vector<std::optional<WordNumber>> labels = word_numbers(paras, styles, numbering_root, &bullets);
  std::vector<std::string_view> texts(paras.size());  // stripped, a text box's anchor without the box
  std::vector<bool> residue(paras.size(), false);
  const Reading reading{paras, texts, labels, scan, facts, dz.paras};
  const long long body_size = body_size_half_points(styles);
  bool page_ended = false;  // the last paragraph that flows with the pages ended one
  for (std::size_t i = 0; i < paras.size(); ++i) {
    const ParagraphRecord& rec = paras[i];
    ParaZone& z = dz.paras[i];
    z.place = scan.props[i].place;
    if (z.place != Place::TextBox) {
      z.new_page = page_ended || scan.props[i].page_break_before || facts.of(rec.style).page_break_before;
      page_ended = scan.page_end[i];
    }
    z.contents = scan.toc[i] || facts.of(rec.style).contents;
    texts[i] = uni::strip_view(scan.own_text[i] ? *scan.own_text[i] : rec.text);
    residue[i] = !texts[i].empty() && is_toc_residue(texts[i]);
    z.toc_residue = scan.own_text[i] ? is_toc_residue(uni::strip_view(rec.text)) : residue[i];
    if (labels[i]) z.word_label = labels[i]->label;
    z.word_bullet = bullets[i];
  }
  mark_typed_contents(reading, residue);

  for (std::size_t i = 0; i < paras.size(); ++i) {
    const ParagraphRecord& rec = paras[i];
    ParaZone& z = dz.paras[i];
    const std::string_view t = texts[i];
    if (scan.props[i].fallback) {
      z.role = Role::Copy;
      continue;
    }
    z.word_numbered = numbered_by_word(rec, scan.props[i], facts);
    if (t.empty()) {
      // A display equation holds no text of the body's: a line of it alone is a formula.
      if (scan.props[i].math) z.role = Role::Formula;
      continue;
    }
    const StyleFacts& style = facts.of(rec.style);
    HeadingFacts f;
    if (!residue[i]) {
      f.text_level = detect_heading(t).level;
      f.text_names_level = f.text_level > 1 || (f.text_level && t.starts_with("第"));
      if (!f.text_level) f.text_names_level = (f.text_level = english_chapter_level(t)).has_value();
      if (!f.text_level && scan.props[i].tabbed && !scan.own_text[i]) f.text_level = detect_heading_across_tabs(rec.el).level;
      // A number close against its title ("1绪论", "4.评价与选择") is a chapter's where the
      // line is set larger than the body text, as a title is.
      if ((!f.text_level || f.text_level == 1) && opens_with_close_number(t) &&
          set_larger_than_body(rec, body_size, styles)) {
        f.text_level = 1;
        f.set_as_title = true;
      }
    }
    z.text_level = f.text_level;
    f.own_outline = heading_outline(scan.props[i].outline);
    f.style_outline = heading_outline((rec.style && !rec.style->empty() ? style : facts.of(dz.base_style)).outline);
    f.style_level = style.heading_level;
    f.word_numbered = z.word_numbered;
    z.outline_level = scan.props[i].outline ? f.own_outline : f.style_outline;
    z.style_level = style.heading_level;
    z.role = role_of(z, t, rec, scan.props[i], style, labels[i]);
    // Captions, code (numbered listing lines: "1. import numpy as np") and formulas
    // are never headings, whatever number opens them.
    if (z.role == Role::Caption || z.role == Role::Code || z.role == Role::Formula || !z.body_level()) continue;
    if (labels[i]) f.label_level = label_level(labels[i]->label);
    const HeadingReading h = read_heading(t, f);
    z.heading_level = h.level;
    z.heading_by_style = h.by_style && h.level;
    z.reads_as_body = h.level && h.reads_as_body;
    if (z.heading_level && !z.reads_as_body) z.role = Role::Heading;
    // A sentence Word numbers in a list ("1. 自xxx大小。本文中实xxx的调整。") that only an
    // outline level would make a heading is an item of that list: its number shows, and
    // its indents and run-in label are the list's, not the body's.
    else if (z.reads_as_body && z.word_numbered && !z.style_level && !f.text_level && labels[i] &&
             !labels[i]->label.empty() && !z.word_bullet)
      z.role = Role::ListItem;
  }
  mark_chapter_clusters(reading);
  mark_typed_list_heads(reading);
  mark_word_numbered_chapters(reading, styles);

  std::vector<std::size_t> references;  // the body-level paragraphs that open with a reference keyword
  for (std::size_t i = 0; i < paras.size(); ++i)
    if (dz[i].body_level() && dz[i].role != Role::Copy && !texts[i].empty() && is_reference_heading(texts[i]) &&
        !is_reference_toc_line(texts[i]) && dz[i].role != Role::Caption && dz[i].role != Role::Code &&
        dz[i].role != Role::Formula)
      references.push_back(i);
  dz.ref_start = pick_reference_heading(references, texts, dz);
  if (!dz.ref_start) dz.ref_start = reference_title_by_entries(texts, dz);
  mark_plain_listings(reading);
  mark_listing_comments(reading);
  mark_listing_labels(reading);
  mark_style_notes(reading);
  mark_example_blocks(reading);
  mark_table_listings(reading);
  mark_long_captions(reading, styles);
  mark_figure_notes(reading, styles);
  mark_subfigure_labels(reading);
  dz.first_chap = body_opening(reading, dz.ref_start);
  mark_typed_list_items(reading);
  mark_list_continuations(reading, styles);
  mark_listing_blanks(reading);
  mark_own_indents(reading);
  mark_cut_sentences(reading);
  mark_matter(texts, dz);
  read_typed_levels(reading);
  mark_unstyled_titles(reading, styles, dz.first_chap);
  mark_flush_labels(reading, styles);
  return dz;
}

namespace {

// Whether a line titles a page that may close a thesis without being one of its chapters:
// a declaration or authorisation (or another front-matter page), a reference list, the
// acknowledgements, an appendix, or a form named by what it is (成绩评定表, 任务书,
// 指导教师评语, 答辩记录). A line that carries a chapter's or a section's number is a chapter's;
// a caption ("表5-3 实验结果汇总表"), a list item or code is no title.
bool closing_page_title(std::string_view stripped, const ParaZone& z) {
  constexpr std::size_t MAX_FORM_TITLE_CHARS = 30;
  static constexpr std::string_view FORM_ENDINGS[] = {"表", "书", "评语", "记录"};
  if ((z.role != Role::Prose && z.role != Role::Heading) || z.text_level || !z.word_label.empty()) return false;
  if (stripped.empty()) return false;
  if (is_front_matter_title(stripped) || is_reference_title(stripped)) return true;
  const std::optional<std::string> kind = classify_structural_title(stripped);
  if (kind == "ack" || kind == "appendix") return true;
  if (uni::length(stripped) > MAX_FORM_TITLE_CHARS || ends_as_sentence(stripped)) return false;
  return std::any_of(std::begin(FORM_ENDINGS), std::end(FORM_ENDINGS),
                     [&](std::string_view e) { return stripped.ends_with(e); });
}

// Whether the body lines of one section (indices in document order) are a form's or the
// back matter's rather than a chapter's: they open with such a page's title and every
// heading among them is one too (a declaration's sentences are the form's), or they hold
// no heading and no body prose at all.
bool holds_closing_pages(const std::vector<ParagraphRecord>& paras, const DocZones& zones,
                         const std::size_t* first, const std::size_t* last) {
  const auto title = [&](std::size_t i) { return closing_page_title(uni::strip(paras[i].text), zones[i]); };
  const auto heading = [&](std::size_t i) { return zones[i].role == Role::Heading; };
  if (title(*first))
    return std::none_of(first + 1, last, [&](std::size_t i) { return heading(i) && !title(i); });
  return std::none_of(first, last, [&](std::size_t i) { return heading(i) || zones[i].body_prose(); });
}

}  // namespace

std::vector<Element> chapter_text(Element root, const std::vector<ParagraphRecord>& paras, const DocZones& zones) {
  std::vector<std::size_t> lines;
  if (!zones.first_chap) return {};
  for (std::size_t i = 0; i < paras.size() && i < zones.size(); ++i) {
    const ParaZone& z = zones[i];
    if (z.matter == Matter::Body && z.body_level() && z.role != Role::Empty && z.role != Role::Contents)
      lines.push_back(i);
  }
  // The sections at the end whose lines are a form's or the back matter's (a declaration
  // or a 成绩评定表 in a section of its own, with no reference list before it) hold none of
  // the chapters' text.
  const std::vector<std::size_t> section = paragraph_sections(root, paras);
  std::size_t end = lines.size();
  while (end > 0) {
    std::size_t begin = end - 1;
    while (begin > 0 && section[lines[begin - 1]] == section[lines[end - 1]]) --begin;
    if (!holds_closing_pages(paras, zones, lines.data() + begin, lines.data() + end)) break;
    end = begin;
  }
  std::vector<Element> out;
  for (std::size_t k = 0; k < end; ++k) out.push_back(paras[lines[k]].el);
  return out;
}

}  // namespace docx
