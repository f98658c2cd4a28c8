// zones.cpp: the one reading of a thesis's zones. A heading, the first chapter and the
// reference heading are body-level paragraphs only: a table cell whose text begins with
// 参考文献, a text box, or a contents line ("参考文献……IV") never ends the body, and a
// numeric cell ("0.5") is never a heading.
#include "core/docxutils/zones.h"

#include <map>
#include <unordered_set>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/docxutils/headings.h"
#include "core/docxutils/keywords.h"
#include "core/docxutils/names.h"
#include "core/docxutils/numbering.h"
#include "core/docxutils/text_map.h"
#include "core/docxutils/toc.h"

namespace docx {

namespace {

// A hand-typed contents entry or title is short; a longer line is prose.
constexpr std::size_t MAX_ENTRY_CHARS = 60;
// Outline level 9 (w:outlineLvl 9) is body text.
constexpr int MAX_OUTLINE_LEVEL = 9;

Place place_of(const ParagraphRecord& rec) {
  for (Element a = rec.el.parent(); a; a = a.parent()) {
    if (a.is(W_TXBXCONTENT)) return Place::TextBox;
    if (a.is(W_TC) || a.is(W_TBL)) return Place::TableCell;
  }
  return rec.in_table ? Place::TableCell : Place::Body;
}

bool in_fallback(Element p) {
  for (Element a = p.parent(); a; a = a.parent())
    if (a.is(MC_FALLBACK)) return true;
  return false;
}

// A shading that shows: a fill other than none, auto or white.
bool visible_shading(Element shd) {
  if (!shd) return false;
  const std::string fill = uni::lower(shd.attr(W_FILL));
  const std::string val = uni::lower(shd.attr(W_VAL));
  if (!fill.empty() && fill != "auto" && fill != "ffffff") return true;
  return !val.empty() && val != "clear" && val != "nil";
}

// Calls `fn` for every element of paragraph `p` in document order that belongs to `p`
// itself, not to a paragraph nested inside it (a text box); returns whether it passed
// over such a nested paragraph.
template <class Fn>
bool each_own_element(Element e, Element p, Fn&& fn) {
  bool nested = false;
  for (Element k : e.kids()) {
    if (k.is(W_P) && !(k == p)) {
      nested = true;
      continue;
    }
    fn(k);
    nested = each_own_element(k, p, fn) || nested;
  }
  return nested;
}

// What a paragraph's own properties and place say, read while its elements are at hand
// (a long document's tree does not stay in cache from one pass over it to the next).
struct OwnProps {
  Place place = Place::Body;
  bool fallback = false;           // it stands under mc:Fallback
  bool shaded = false;             // its own w:shd shows
  bool math = false;               // it holds an equation (m:oMath) or an embedded object
  bool tabbed = false;             // a run of its own holds a tab
  bool page_break_before = false;  // its w:pageBreakBefore is on
  std::optional<int> outline;      // its w:outlineLvl as written
  std::optional<bool> numbered;    // its w:numPr/w:numId is set and not "0"; nullopt without one
};

// What one walk over each paragraph's own elements finds.
struct OwnScan {
  std::vector<bool> toc;                // a table-of-contents field holds the paragraph
  std::vector<bool> page_end;           // it holds a page break or a section's properties
  std::vector<std::optional<std::string>> own_text;  // set where a text box's paragraphs were left out
  std::vector<OwnProps> props;
};

OwnProps own_props(const ParagraphRecord& rec) {
  OwnProps o;
  o.place = place_of(rec);
  o.fallback = in_fallback(rec.el);
  const Element ppr = rec.el.child(W_PPR);
  if (!ppr) return o;
  o.shaded = visible_shading(ppr.child(W_SHD));
  o.page_break_before = toggle_on(ppr.child(W_PAGE_BREAK_BEFORE));
  if (Element lvl = ppr.child(W_OUTLINELVL)) {
    if (auto v = num::parse_int(lvl.attr(W_VAL))) o.outline = static_cast<int>(*v);
  }
  if (Element nid = ppr.child(W_NUMPR).child(W_NUMID)) {
    const std::string_view v = nid.attr(W_VAL);
    o.numbered = !v.empty() && v != "0";
  }
  return o;
}

// For each record, whether a table-of-contents field holds it: it holds the field's
// instruction (or the page references of its entries to "_Toc" bookmarks), lies between
// the begin and the end of such a field, or lies in a contents content control. A field
// that never ends marks only the paragraphs that hold its instruction, so a damaged
// field cannot swallow the rest of the document. The anchor paragraph of a text box
// gets its own text, without the box's.
OwnScan scan_own_elements(const std::vector<ParagraphRecord>& paras) {
  struct OpenField {
    std::string instruction;
    std::size_t begin_para;
  };
  OwnScan scan{std::vector<bool>(paras.size(), false), std::vector<bool>(paras.size(), false),
               std::vector<std::optional<std::string>>(paras.size()), std::vector<OwnProps>(paras.size())};
  std::vector<bool>& toc = scan.toc;
  std::vector<OpenField> open;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    scan.props[i] = own_props(paras[i]);
    Element p = paras[i].el;
    if (!p) continue;
    if (in_toc_content_control(p)) toc[i] = true;
    if (p.child(W_PPR).child(W_SECTPR)) scan.page_end[i] = true;
    const bool nested = each_own_element(p, p, [&](Element e) {
      if (e.is(W_T)) return;
      if (e.is(M_OMATH) || e.is(W_OBJECT)) scan.props[i].math = true;
      else if (e.is(W_BR) && e.attr(W_TYPE) == "page") scan.page_end[i] = true;
      else if (e.is(W_TAB) && e.parent().is(W_R)) scan.props[i].tabbed = true;
      if (e.is(W_FLDCHAR)) {
        const std::string_view type = e.attr(W_FLDCHARTYPE);
        if (type == "begin") {
          open.push_back({"", i});
        } else if (type == "end" && !open.empty()) {
          if (mentions_toc(open.back().instruction))
            for (std::size_t k = open.back().begin_para; k <= i; ++k) toc[k] = true;
          open.pop_back();
        }
      } else if (e.is(W_INSTRTEXT)) {
        if (mentions_toc(e.text())) toc[i] = true;
        if (!open.empty()) open.back().instruction += e.text();
      } else if (e.is(W_FLDSIMPLE)) {
        if (mentions_toc(e.attr(W_INSTR))) toc[i] = true;
      }
    });
    // Where no text box's paragraph was passed over the record's text is read instead:
    // only an anchor's own text is gathered, in a second walk over its few elements.
    if (nested) {
      std::string& own = scan.own_text[i].emplace();
      each_own_element(p, p, [&](Element e) {
        if (e.is(W_T)) own += e.text();
      });
    }
  }
  return scan;
}

// The title of a table of contents: 目录, 目次, Contents, Table of Contents.
bool is_contents_title(std::string_view stripped) {
  const std::string t = uni::lower(uni::remove_ws(stripped));
  return t == "目录" || t == "目次" || t == "contents" || t == "tableofcontents";
}

// The text that follows the last tab of `p` (a run's w:tab or a w:ptab), stripped;
// nullopt when `p` holds no tab. A contents entry puts its page number there.
std::optional<std::string> text_after_last_tab(Element p) {
  std::optional<std::string> after;
  for (Element e : p.iter()) {
    if ((e.is(W_TAB) && e.parent().is(W_R)) || e.is(W_PTAB)) after = std::string();
    else if (after && e.is(W_T)) *after += e.text();
  }
  if (after) *after = uni::strip(*after);
  return after;
}

// The title of a hand-typed contents entry, without its page number: the number (Arabic
// or Roman) that ends the line after dot leaders, or alone after the line's last tab.
// nullopt when the line does not end in a page number set apart that way.
std::optional<std::string> entry_title(Element p, std::string_view stripped) {
  static const rx::Regex LEADERS("^(.*?\\S)\\s*(?:[.．…·‥_—\\-]\\s*){2,}(?:\\d{1,4}|[IVXLCDMivxlcdm]{1,7})$");
  static const rx::Regex PAGE_NUMBER("^(?:\\d{1,4}|[IVXLCDMivxlcdm]{1,7})$");
  static const rx::Regex TRAILING_NUMBER("^(.*?\\S)\\s*(?:\\d{1,4}|[IVXLCDMivxlcdm]{1,7})$");
  static constexpr std::u32string_view ROMAN = U"IVXLCDMivxlcdm";
  // Both forms end in a page number ($ also before a final line break): a line whose
  // last character can be neither a digit nor a Roman numeral's letter is no entry.
  const char32_t last = uni::last_cp(stripped);
  if (last != '\n' && uni::surely_not_digit(last) && ROMAN.find(last) == std::u32string_view::npos) return std::nullopt;
  if (auto m = LEADERS.match(stripped)) return m->group(1);
  auto m = TRAILING_NUMBER.match(stripped);
  if (!m || !p) return std::nullopt;
  const std::optional<std::string> after = text_after_last_tab(p);
  if (!after || !PAGE_NUMBER.match(*after)) return std::nullopt;
  return uni::strip(stripped.substr(0, stripped.size() - after->size()));
}

// Whether a title names something a table of contents lists: a numbered heading, a
// structural page, the reference list or an appendix.
bool is_listable_title(std::string_view title) {
  const std::string t = uni::strip(title);
  if (t.empty() || uni::length(t) > MAX_ENTRY_CHARS) return false;
  return detect_heading(t).level || is_structural_title(t) || is_reference_heading(t) ||
         classify_structural_title(t).has_value();
}

// What a paragraph style gives through its basedOn chain (nearest style first), read
// once per style id.
struct StyleFacts {
  std::optional<int> outline;           // w:outlineLvl as written
  std::optional<std::string> num_id;    // w:numPr/w:numId
  std::optional<int> heading_level;     // heading_style_level
  bool page_break_before = false;
  bool contents = false;                // is_contents_style
  bool caption = false;                 // a caption style ("caption", "题注", "图表标题")
  bool code = false;                    // a code style ("代码", "Code", "源程序") or a monospace font
  bool shaded = false;                  // its paragraph shading shows (the styles' elements alive)
};

// Whether a style's name or id names a caption style or a code style.
bool names_caption_style(std::string_view name) {
  const std::string n = uni::lower(uni::remove_ws(name));
  return n == "caption" || n == "题注" || n.starts_with("图表标题") || n == "图题" || n == "表题";
}
bool names_code_style(std::string_view name) {
  const std::string n = uni::lower(uni::remove_ws(name));
  return n.find("代码") != std::string::npos || n.find("源程序") != std::string::npos ||
         n.find("程序清单") != std::string::npos || n.find("code") != std::string::npos ||
         n.find("源码") != std::string::npos || n.find("listing") != std::string::npos;
}

class StyleFactsCache {
 public:
  explicit StyleFactsCache(const StylesMap& styles) : styles_(styles) {}
  const StyleFacts& of(const std::optional<std::string>& sid) {
    static const StyleFacts NONE;
    if (!sid || sid->empty()) return NONE;
    // A long id the table lacks is neither copied nor hashed: its facts come from its
    // first characters alone, and the few answers they can give are kept instead.
    constexpr std::size_t LONG_ID_BYTES = 256;
    if (sid->size() > LONG_ID_BYTES && !styles_.find(*sid)) {
      const std::pair<std::optional<int>, bool> key{heading_style_level(sid, styles_), is_contents_style(sid, styles_)};
      auto [it, fresh] = unknown_.try_emplace(key);
      if (fresh) it->second = read(*sid);
      return it->second;
    }
    auto it = cache_.find(std::string_view(*sid));
    if (it == cache_.end()) it = cache_.emplace(*sid, read(*sid)).first;
    return it->second;
  }

 private:
  StyleFacts read(std::string_view sid) const {
    StyleFacts f;
    f.heading_level = heading_style_level(sid, styles_);
    f.contents = is_contents_style(sid, styles_);
    std::string_view cur = sid;
    for (const StyleRecord* st : styles_.chain(sid)) {
      if (!f.outline) f.outline = st->outline_level;
      if (!f.num_id) f.num_id = st->num_id;
      f.page_break_before = f.page_break_before || st->page_break_before;
      const std::string_view name = st->name ? std::string_view(*st->name) : cur;
      f.caption = f.caption || names_caption_style(name);
      f.code = f.code || names_code_style(name);
      f.shaded = f.shaded || visible_shading(st->el.child(W_PPR).child(W_SHD));
      cur = st->based_on ? std::string_view(*st->based_on) : std::string_view();
    }
    f.code = f.code || is_monospace_font(prop(_style_chain_rpr(sid, styles_), "ascii"));
    return f;
  }
  const StylesMap& styles_;
  TextMap<StyleFacts> cache_;  // looked up by view, without a copy of the id
  std::map<std::pair<std::optional<int>, bool>, StyleFacts> unknown_;
};

// Longest text, in bytes, that the contents tests look at: a contents entry is short.
constexpr std::size_t MAX_ENTRY_BYTES = 4 * MAX_ENTRY_CHARS;

// Lines of hand-typed tables of contents: a contents title and the entries after it
// (each listed once; the block ends at prose, at a repeated entry, which is the body's
// own heading, and at a new page), and anywhere an entry that ends in a page number.
void mark_typed_contents(const std::vector<ParagraphRecord>& paras, const std::vector<std::string_view>& texts,
                         const std::vector<bool>& residue, std::vector<ParaZone>& zones) {
  bool in_block = false;
  std::unordered_set<std::string> listed;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    const ParagraphRecord& rec = paras[i];
    ParaZone& z = zones[i];
    if (z.place != Place::Body) {
      in_block = false;
      continue;
    }
    const std::string_view t = texts[i];
    if (in_block && z.new_page && !t.empty()) in_block = false;
    if (t.empty()) continue;
    if (residue[i]) {
      // A leftover such as "第一章 绪论 1" or "第一章 绪论……1": its title, without the
      // leaders, is listed, so that the body's own heading, the same title without a
      // page number, ends the block even where no page break comes before it.
      static const rx::Regex PAGE_NUMBER_END("^(.*?\\S)\\s*\\d{1,3}$");
      z.contents = true;
      if (!in_block) continue;
      std::optional<std::string> title = entry_title(rec.el, t);
      if (!title)
        if (auto m = PAGE_NUMBER_END.match(t)) title = m->group(1);
      if (title) listed.insert(uni::remove_ws(*title));
      continue;
    }
    if (t.size() > MAX_ENTRY_BYTES) {
      in_block = false;
      continue;
    }
    if (is_contents_title(t)) {
      z.contents = true;
      in_block = true;
      listed.clear();
      continue;
    }
    const std::optional<std::string> title = entry_title(rec.el, t);
    if (title && is_listable_title(*title)) {
      z.contents = true;
      if (in_block) listed.insert(uni::remove_ws(*title));
      continue;
    }
    if (is_reference_toc_line(t)) {
      z.contents = true;
      continue;
    }
    if (!in_block) continue;
    const std::string key = uni::remove_ws(t);
    if (is_listable_title(t) && !_looks_like_body_despite_heading_style(t) && listed.insert(key).second) {
      z.contents = true;
      continue;
    }
    in_block = false;
  }
}

std::optional<int> outline_of(const ParagraphRecord& rec, const OwnProps& own, const std::string& base_style,
                              StyleFactsCache& facts) {
  std::optional<int> raw = own.outline;
  if (!raw) raw = (rec.style && !rec.style->empty() ? facts.of(rec.style) : facts.of(base_style)).outline;
  if (!raw || *raw < 0 || *raw >= MAX_OUTLINE_LEVEL) return std::nullopt;
  return *raw + 1;
}

bool numbered_by_word(const ParagraphRecord& rec, const OwnProps& own, StyleFactsCache& facts) {
  if (own.numbered) return *own.numbered;
  const std::optional<std::string>& num_id = facts.of(rec.style).num_id;
  return num_id && !num_id->empty() && *num_id != "0";
}

// The heading level a Word numbering label gives: 第…章 is a chapter, a number of two to
// four parts ("2.1", "2.1.3.") its count of parts. A lone number ("1.", "(1)") numbers a
// list, never a heading.
std::optional<int> label_level(std::string_view label) {
  static const rx::Regex CHAPTER("^第\\s*[\\d一二三四五六七八九十百]+\\s*章$");
  static const rx::Regex DOTTED("^\\d+(?:\\.\\d+){1,3}\\.?$");
  const std::string t = uni::strip(label);
  if (CHAPTER.match(t)) return 1;
  if (!DOTTED.match(t)) return std::nullopt;
  int parts = 1;
  for (std::size_t i = 0; i + 1 < t.size(); ++i)
    if (t[i] == '.') ++parts;
  return parts;
}

// The role of a paragraph with text, before headings are known (role_of leaves Prose
// where the heading reading may still make it a heading).
Role role_of(const ParaZone& z, std::string_view t, const ParagraphRecord& rec, const OwnProps& own,
             const StyleFacts& style, const std::optional<WordNumber>& label) {
  constexpr std::size_t MAX_STYLED_CAPTION_CHARS = 100;
  if (z.contents) return Role::Contents;
  const bool labelled = label && is_caption_label(label->label);
  if (labelled || is_caption_text(t) ||
      (style.caption && uni::length(t) <= MAX_STYLED_CAPTION_CHARS && !t.ends_with("。")))
    return Role::Caption;
  if (is_formula_text(t) || (own.math && !uni::has_cjk(t))) return Role::Formula;
  const bool monospace = style.code || is_monospace_font(prop(rec.rpr, "ascii"));
  if ((monospace && (looks_like_code(rec.text) || !uni::has_cjk(t))) || ((own.shaded || style.shaded) && looks_like_code(rec.text)))
    return Role::Code;
  if (z.word_numbered && !z.outline_level && !z.style_level && !(label && label_level(label->label))) return Role::ListItem;
  return Role::Prose;
}

// Whether a stripped line only closes, opens or elides a block of code: braces,
// brackets, parentheses, semicolons and ellipses ("}", "{ …", "};").
bool is_block_mark_line(std::string_view t) {
  static const std::u32string MARKS = U"{}[]();…";
  if (t.empty()) return false;
  for (std::size_t i = 0; i < t.size();) {
    const char32_t cp = uni::next_cp(t, i);
    if (!uni::is_space(cp) && MARKS.find(cp) == std::u32string::npos) return false;
  }
  return true;
}

// Whether a stripped line ends as a statement or a block does (";", "{", "}"), a comment
// after it aside, with no Chinese before the comment: a declaration "JMenuBar menuBar;"
// or a call followed by "// why" inside a listing.
bool ends_like_statement(std::string_view t) {
  const std::string_view code = uni::strip_view(t.substr(0, t.find("//")));
  return (code.ends_with(';') || code.ends_with('{') || code.ends_with('}')) && !uni::has_cjk(code);
}

// Code pasted as plain text takes the body's font and no shading, yet its reader sees a
// listing: a run of body lines that each read as code, only mark a block ("}") or end as
// a statement, blank lines between them included, is one when at least two of its lines
// read as code. A single line that reads as code among sentences stays prose. Lines
// copied with their line numbers ("1 import os") read as headings by their numbers
// alone; in a listing they are code, and no heading.
void mark_plain_listings(const std::vector<ParagraphRecord>& paras, const std::vector<std::string_view>& texts,
                         std::vector<ParaZone>& zones) {
  constexpr std::size_t MIN_CODE_LINES = 2;
  enum class Line { Other, Blank, Mark, Code };
  const auto line = [&](std::size_t i) {
    const ParaZone& z = zones[i];
    if (z.place != Place::Body || z.contents) return Line::Other;
    if (z.role == Role::Empty) return Line::Blank;
    if (z.role == Role::Code) return Line::Code;
    if (z.role == Role::Heading && !z.outline_level && !z.style_level && !z.word_numbered)
      return looks_like_code(paras[i].text) ? Line::Code : Line::Other;
    if (z.role != Role::Prose && z.role != Role::ListItem) return Line::Other;
    if (looks_like_code(paras[i].text)) return Line::Code;
    const std::string_view t = without_line_number(texts[i]);
    return is_block_mark_line(t) || ends_like_statement(t) ? Line::Mark : Line::Other;
  };
  // The blank lines between a listing's lines belong to it too; a picture's line does not.
  const auto joins = [&](std::size_t k) {
    const Role r = zones[k].role;
    return r == Role::Prose || r == Role::ListItem || r == Role::Heading ||
           (r == Role::Empty && !has_picture(paras[k].el));
  };
  for (std::size_t i = 0; i < zones.size();) {
    std::size_t last = i, code_lines = 0;
    for (std::size_t j = i; j < zones.size(); ++j) {
      const Line l = line(j);
      if (l == Line::Other || (l == Line::Blank && j == i)) break;
      if (l == Line::Blank) continue;
      last = j;
      if (l == Line::Code) ++code_lines;
    }
    if (code_lines >= MIN_CODE_LINES)
      for (std::size_t k = i; k <= last; ++k)
        if (joins(k)) {
          zones[k].role = Role::Code;
          zones[k].heading_level.reset();
        }
    i = last + 1;
  }
}

// The labels of a figure's parts under its picture ("(a) 原始图像　(b) 处理后", "a) …"):
// short lines, no sentences, that open with a letter in parentheses, right after the
// picture's line (blank lines and its caption aside) or after another such label, belong
// to the figure as its caption does.
void mark_subfigure_labels(const std::vector<ParagraphRecord>& paras, const std::vector<std::string_view>& texts,
                           std::vector<ParaZone>& zones) {
  static const rx::Regex LABEL("^[(（]?[a-zA-Z][)）]");
  constexpr std::size_t MAX_LABEL_CHARS = 60;
  bool after_figure = false;
  for (std::size_t i = 0; i < zones.size(); ++i) {
    ParaZone& z = zones[i];
    if (z.place == Place::TextBox || z.role == Role::Copy) continue;
    if (z.place != Place::Body) {
      after_figure = false;
      continue;
    }
    if (texts[i].empty()) {
      after_figure = after_figure || has_picture(paras[i].el);
      continue;
    }
    const bool label = after_figure && (z.role == Role::Prose || z.role == Role::ListItem) &&
                       uni::length(texts[i]) <= MAX_LABEL_CHARS && !texts[i].ends_with("。") && LABEL.match(texts[i]);
    if (label) z.role = Role::Caption;
    after_figure = label || (after_figure && z.role == Role::Caption);  // labels under the caption too
  }
}

// A blank line shaded like the listing it stands in (the empty line between two blocks of
// code) is a line of that listing: its reader sees the shaded band go on. A run of such
// lines next to a code line, before or after it, takes the code role.
void mark_listing_blanks(const OwnScan& scan, const std::vector<ParagraphRecord>& paras, StyleFactsCache& facts,
                         std::vector<ParaZone>& zones) {
  const auto shaded_blank = [&](std::size_t i) {
    return zones[i].role == Role::Empty && !scan.props[i].fallback &&
           (scan.props[i].shaded || facts.of(paras[i].style).shaded);
  };
  for (std::size_t i = 0; i < zones.size();) {
    if (!shaded_blank(i)) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < zones.size() && shaded_blank(end)) ++end;
    const bool after_code = i > 0 && zones[i - 1].role == Role::Code;
    const bool before_code = end < zones.size() && zones[end].role == Role::Code;
    if (after_code || before_code)
      for (std::size_t k = i; k < end; ++k) zones[k].role = Role::Code;
    i = end;
  }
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

bool in_toc_content_control(Element p) {
  for (Element a = p.parent(); a; a = a.parent()) {
    if (!a.is(W_SDT)) continue;
    Element gallery = a.child(W_SDTPR).child(W_DOCPARTOBJ).child(W_DOCPARTGALLERY);
    if (uni::lower(gallery.attr(W_VAL)).find("table of contents") != std::string::npos) return true;
  }
  return false;
}

bool is_contents_style(std::optional<std::string_view> sid, const StylesMap& styles) {
  if (!sid || sid->empty()) return false;
  if (_is_toc_style(sid, styles)) return true;
  // The id's first characters decide: no more of it is lower-cased than the longest
  // prefix looked for ("contents").
  const std::string id = uni::lower(uni::left(*sid, 8));
  return id.starts_with("toc") || id.starts_with("contents");
}

// The level a heading style's name or id names ("heading 1", "标题 9", "Heading1").
static std::optional<int> named_heading_level(std::string_view name) {
  static const rx::Regex HEADING_NAME("^(?:heading|标题)([1-9])$");
  // No name of more characters than "heading1", white space aside, can match.
  const std::optional<std::string> compact = uni::remove_ws_within(name, 8);
  if (!compact) return std::nullopt;
  if (auto m = HEADING_NAME.match(uni::lower(*compact))) return static_cast<int>(cn2int(m->group(1)));
  return std::nullopt;
}

std::optional<int> heading_style_level(std::optional<std::string_view> sid, const StylesMap& styles) {
  if (!sid || sid->empty()) return std::nullopt;
  // Each style of the chain by its id, then by its name; an id the table lacks by itself.
  std::string_view id = *sid;
  const std::vector<const StyleRecord*> chain = styles.chain(id);
  if (chain.empty()) return named_heading_level(id);
  for (const StyleRecord* st : chain) {
    if (auto level = named_heading_level(id)) return level;
    if (auto level = named_heading_level(st->name ? std::string_view(*st->name) : std::string_view())) return level;
    id = st->based_on ? std::string_view(*st->based_on) : std::string_view();
  }
  // The chain ended at an id the table lacks, or at a style met before.
  return id.empty() || styles.find(id) ? std::nullopt : named_heading_level(id);
}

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
  const std::vector<std::optional<WordNumber>> labels = word_numbers(paras, styles, numbering_root);
  std::vector<std::string_view> texts(paras.size());  // stripped, a text box's anchor without the box
  std::vector<bool> residue(paras.size(), false);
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
  }
  mark_typed_contents(paras, texts, residue, dz.paras);

  std::vector<std::size_t> references;  // the body-level paragraphs that open with a reference keyword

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
    if (!residue[i]) z.text_level = detect_heading(t).level;
    if (!residue[i] && !z.text_level && scan.props[i].tabbed && !scan.own_text[i])
      z.text_level = detect_heading_across_tabs(rec.el).level;
    z.outline_level = outline_of(rec, scan.props[i], dz.base_style, facts);
    z.style_level = style.heading_level;
    if (z.text_level || z.word_numbered || z.style_level) z.reads_as_body = _looks_like_body_despite_heading_style(t);
    z.role = role_of(z, t, rec, scan.props[i], style, labels[i]);
    // Captions, code (numbered listing lines: "1. import numpy as np") and formulas
    // are never headings, whatever number opens them.
    if (z.role == Role::Caption || z.role == Role::Code || z.role == Role::Formula || !z.body_level()) continue;
    if (z.text_level) z.heading_level = z.text_level;
    else if (z.word_numbered) z.heading_level = z.outline_level ? z.outline_level : z.style_level;
    if (!z.heading_level && labels[i]) z.heading_level = label_level(labels[i]->label);
    // A heading its style makes: reads_as_body is read above for a heading style only, so
    // for an outline level alone the text is asked here.
    if (!z.heading_level && (z.outline_level || z.style_level) && !is_structural_title(t) &&
        !(z.style_level ? z.reads_as_body : _looks_like_body_despite_heading_style(t))) {
      z.heading_level = z.outline_level ? z.outline_level : z.style_level;
      z.heading_by_style = true;
    }
    if (z.heading_level && !z.reads_as_body && z.role != Role::Contents) z.role = Role::Heading;

    if (is_reference_heading(t) && !is_reference_toc_line(t)) references.push_back(i);
  }
  dz.ref_start = pick_reference_heading(references, texts, dz);
  mark_plain_listings(paras, texts, dz.paras);
  mark_subfigure_labels(paras, texts, dz.paras);
  for (std::size_t i = 0; i < dz.size() && !dz.first_chap; ++i)
    if (dz[i].numbered_chapter() && !dz[i].reads_as_body) dz.first_chap = i;
  mark_listing_blanks(scan, paras, facts, dz.paras);
  mark_matter(texts, dz);
  return dz;
}

}  // namespace docx
