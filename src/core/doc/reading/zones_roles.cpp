// zones_roles.cpp: the roles the zone reading gives besides headings: captions, formulas,
// code, list items, and the passes that read a paragraph by its neighbours (a listing
// pasted as plain text, the labels of a figure's parts under its picture, a shaded blank
// line of a listing, a line that goes on after a formula) and the indents a paragraph
// types itself.
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/reading/typed_headings.h"
#include "core/doc/reading/zones_detail.h"

namespace docx::zones_detail {

namespace {

// Whether a stripped line opens with a typed bullet ("• state[] 前半部分…", "- 第一项").
bool opens_with_bullet(std::string_view t) {
  static constexpr std::u32string_view GLYPHS = U"•●○◦■□◆◇▪▫►▶➢➤✓✔❖・·";
  static constexpr std::u32string_view ASCII = U"-*+";
  std::size_t i = 0;
  if (t.empty()) return false;
  const char32_t first = uni::next_cp(t, i);
  if (GLYPHS.find(first) != std::u32string_view::npos) return i < t.size();
  // An ASCII mark is a bullet only with a blank after it: "-1.5" is a number.
  return ASCII.find(first) != std::u32string_view::npos && i < t.size() && uni::is_space(uni::next_cp(t, i));
}

// Whether a stripped line only closes, opens or elides a block of code: braces,
// brackets, parentheses, semicolons and ellipses ("}", "{ …", "};").
bool is_block_mark_line(std::string_view t) {
  static const std::u32string MARKS = U"{}[]();,…";
  if (t.empty()) return false;
  for (std::size_t i = 0; i < t.size();) {
    const char32_t cp = uni::next_cp(t, i);
    if (!uni::is_space(cp) && MARKS.find(cp) == std::u32string::npos) return false;
  }
  return true;
}

// Whether a stripped line ends as a statement, a block or an item of an initialiser does
// (";", "{", "}", ","), a comment after it aside, with no Chinese before the comment but
// in its string literals: a declaration "JMenuBar menuBar;", a member ".op_flags = f(w),"
// or a query "String sql = \"select * from 用户\";" inside a listing.
bool ends_like_statement(std::string_view t) {
  const std::string_view code = uni::strip_view(t.substr(0, t.find("//")));
  if (!(code.ends_with(';') || code.ends_with('{') || code.ends_with('}') || code.ends_with(','))) return false;
  return !has_cjk_outside_strings(code);
}

// Whether a stripped line is a line of a data literal: quoted strings or numbers, comma
// after comma, in or out of their brackets ("[\"Human machine interface\",", "\"The EPS user
// interface management system\",", "[(0, 1), (1, 1)]"), a quoted item among them or two
// items at least. A lone "[1]" or "(2)" numbers something.
bool is_data_literal_line(std::string_view t) {
  static const std::string ITEM = "(?:\"[^\"]*\"|'[^']*'|-?\\d+(?:\\.\\d+)?)";
  static const rx::Regex LITERAL("^[\\[({]*\\s*" + ITEM + "\\s*[\\])}]*(?:\\s*,\\s*[\\[({]*\\s*" + ITEM +
                                 "\\s*[\\])}]*)*\\s*[,;]?$");
  if (!LITERAL.match(t)) return false;
  return t.find_first_of("\"'") != std::string_view::npos || t.find(',') < t.find_last_not_of(" ,;");
}

// The lines a paragraph breaks by hand (w:br of no type or "textWrapping", w:cr), its
// tabs as tabs; one line for a paragraph without such a break. Runs under mc:Fallback are
// copies of their mc:Choice and are passed over.
std::vector<std::string> hand_broken_lines(Element p) {
  static const std::string W_CR = WR + "cr";
  std::vector<std::string> lines(1);
  const auto visit = [&](const auto& self, Element e) -> void {
    for (Element k : e.kids()) {
      if (k.is(MC_FALLBACK)) continue;
      if (k.is(W_T)) lines.back() += k.text();
      else if (k.is(W_TAB)) lines.back() += '\t';
      else if (k.is(W_CR) || (k.is(W_BR) && (k.attr(W_TYPE).empty() || k.attr(W_TYPE) == "textWrapping"))) lines.emplace_back();
      else if (!k.is(W_PPR) && !k.is(W_TXBXCONTENT)) self(self, k);
    }
  };
  visit(visit, p);
  return lines;
}

// Whether a line draws a diagram in text: box-drawing characters ("├─", "│", "└──").
bool draws_in_text(std::string_view line) {
  for (std::size_t i = 0; i < line.size();) {
    const char32_t cp = uni::next_cp(line, i);
    if (cp >= 0x2500 && cp <= 0x257F) return true;
  }
  return false;
}

// Whether a paragraph whose lines are broken by hand is a listing set in one paragraph (a
// block of code, pseudo-code or a diagram drawn in text, pasted with its line breaks): two
// or more of its lines read as code or draw, and they make at least a third of its lines
// with text. A paragraph of sentences broken by hand stays prose.
bool listing_in_one_paragraph(Element p) {
  constexpr std::size_t MIN_CODE_LINES = 2;
  const std::vector<std::string> lines = hand_broken_lines(p);
  if (lines.size() < MIN_CODE_LINES) return false;
  std::size_t with_text = 0, code = 0;
  for (const std::string& line : lines) {
    const std::string_view t = uni::strip_view(line);
    if (t.empty()) continue;
    ++with_text;
    if (looks_like_code(line) || is_code_statement(t) || draws_in_text(t) || commented_data(t)) ++code;
  }
  return code >= MIN_CODE_LINES && code * 3 >= with_text;
}

// Whether a paragraph set in from the left as a block (set_in_from_left) is laid out
// line by line by hand: three or more lines, each shorter than a line of prose runs, none
// after the first ending as a sentence or a clause does, as a program prints its menu or
// its dialogue ("请输入操作编号：1", "最短路径长度为：10"). Its reader sees the lines as they
// were typed, not a paragraph of prose, and so they stay. Sentences broken by hand
// ("第一，提出了新的调度方法；") are prose.
bool laid_out_block(Element p) {
  constexpr std::size_t MIN_LINES = 3;
  constexpr std::size_t MAX_LINE_CHARS = 40;
  static constexpr std::u32string_view CLAUSE_ENDS = U"。；！？，、.;!?,";
  std::size_t with_text = 0;
  for (const std::string& line : hand_broken_lines(p)) {
    const std::string_view t = uni::strip_view(line);
    if (t.empty()) continue;
    if (uni::length(t) > MAX_LINE_CHARS) return false;
    if (with_text > 0 && CLAUSE_ENDS.find(uni::last_cp(t)) != std::u32string_view::npos) return false;
    ++with_text;
  }
  return with_text >= MIN_LINES;
}

// Whether a face is one code is pasted in from an editor or a web page beside the
// monospace ones: 微软雅黑 (Microsoft YaHei), which sets prose only in a few theses.
bool is_pasted_code_face(std::string_view name) {
  const std::string n = uni::lower(uni::remove_ws(name));
  return n == "微软雅黑" || n == "microsoftyahei" || n == "microsoftyaheiui";
}

// Whether a stripped line is a member of an object written out as data: a key, a colon
// and a quoted value, a bracketed list or the bracket that opens one ("taskTemplate:
// “BPMN”", "\"姓\": \"冯\",", "Templates: [templateID1,templateID2,等]", "\"students\": [").
// Its key is a name or a quoted string; a label before a sentence ("注意：…") is none.
bool is_member_line(std::string_view t) {
  static const rx::Regex MEMBER(
      "^(?:\"[^\"]+\"|[A-Za-z_][\\w-]*)\\s*[:：]\\s*(?:[\"“”'][^\"“”']*[\"“”']|\\[[^\\]]*\\]|\\{[^}]*\\}|[\\[{])\\s*[,，]?$");
  return MEMBER.match(t).has_value();
}

}  // namespace

bool commented_data(std::string_view line) {
  static const rx::Regex COMMENTED("^[^\\p{Han}]*[^\\s\\p{Han}][^\\p{Han}]*\\s(?://|#)\\s*\\S");
  return COMMENTED.test(line) && !line.starts_with("http");
}

CodeShape code_shape(std::string_view raw, std::string_view stripped) {
  const std::string_view t = without_line_number(stripped);
  if (looks_like_code(raw) || is_data_literal_line(t)) return CodeShape::Code;
  return is_block_mark_line(t) || ends_like_statement(t) || commented_data(t) || is_member_line(t) ? CodeShape::Mark
                                                                                                     : CodeShape::Other;
}

bool opens_with_list_mark(std::string_view t) {
  static const rx::Regex MARK("^(?:[（(]\\s*\\d{1,2}\\s*[)）]|\\d{1,2}\\s*[)）]|[①-⑳]|[a-zA-Z]\\s*[)）])");
  return MARK.test(t);
}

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
  // Shading, or the face code is pasted in, marks a line of code only where it reads as
  // code: prose is shaded and set in 微软雅黑 too.
  const bool code_look = own.shaded || style.shaded || is_pasted_code_face(prop(rec.rpr, "ascii")) ||
                         is_pasted_code_face(prop(rec.rpr, "eastAsia"));
  if ((monospace && (looks_like_code(rec.text) || !uni::has_cjk(t))) ||
      (code_look && (looks_like_code(rec.text) || is_code_statement(t))))
    return Role::Code;
  const bool levelled = z.outline_level || z.style_level || (label && label_level(label->label));
  if (!levelled && !z.word_numbered &&
      (is_code_statement(t) || listing_in_one_paragraph(rec.el) || (set_in_from_left(rec.el) && laid_out_block(rec.el))))
    return Role::Code;
  if (z.word_numbered && !levelled) return Role::ListItem;
  // A typed bullet, or a typed enumeration hung out before its lines, is an item of a
  // list, unless a style, an outline level or a typed number makes the line a heading.
  if (!levelled && !z.text_level && (opens_with_bullet(t) || (own.hanging && opens_with_list_mark(t))))
    return Role::ListItem;
  return Role::Prose;
}

// Code pasted as plain text takes the body's font and no shading, yet its reader sees a
// listing: a run of body lines that each read as code (a data literal's lines among
// them), only mark a block ("}"), end as a statement, carry a comment after their code or
// name a member of an object written out as data, blank lines between them included, is
// one when at least two of its lines read as code. A single line that reads as code among
// sentences stays prose. Lines copied with their line numbers ("1 import os") read as
// headings by their numbers alone; in a listing they are code, and no heading.
void mark_plain_listings(const Reading& r) {
  constexpr std::size_t MIN_CODE_LINES = 2;
  std::vector<ParaZone>& zones = r.zones;
  enum class Line { Other, Blank, Mark, Code };
  const auto line = [&](std::size_t i) {
    const ParaZone& z = zones[i];
    if (z.place != Place::Body || z.contents) return Line::Other;
    if (z.role == Role::Empty) return Line::Blank;
    if (z.role == Role::Code) return Line::Code;
    if (z.role == Role::Heading && !z.outline_level && !z.style_level && !z.word_numbered)
      return looks_like_code(r.paras[i].text) ? Line::Code : Line::Other;
    if (z.role != Role::Prose && z.role != Role::ListItem) return Line::Other;
    switch (code_shape(r.paras[i].text, r.texts[i])) {
      case CodeShape::Code: return Line::Code;
      case CodeShape::Mark: return Line::Mark;
      case CodeShape::Other: return Line::Other;
    }
    return Line::Other;
  };
  // The blank lines between a listing's lines belong to it too; a picture's line does not.
  const auto joins = [&](std::size_t k) {
    const Role role = zones[k].role;
    return role == Role::Prose || role == Role::ListItem || role == Role::Heading ||
           (role == Role::Empty && !has_picture(r.paras[k].el));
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
// to the figure as its caption does, even in a caption-like style that gives them an
// outline level.
void mark_subfigure_labels(const Reading& r) {
  static const rx::Regex LABEL("^[(（]?[a-zA-Z][)）]");
  constexpr std::size_t MAX_LABEL_CHARS = 60;
  std::vector<ParaZone>& zones = r.zones;
  bool after_figure = false;
  for (std::size_t i = 0; i < zones.size(); ++i) {
    ParaZone& z = zones[i];
    if (z.place == Place::TextBox || z.role == Role::Copy) continue;
    if (z.place != Place::Body) {
      after_figure = false;
      continue;
    }
    const std::string_view t = r.texts[i];
    if (t.empty()) {
      after_figure = after_figure || has_picture(r.paras[i].el);
      continue;
    }
    const bool may_be_label = z.role == Role::Prose || z.role == Role::ListItem ||
                              (z.role == Role::Heading && z.heading_by_style);
    const bool label = after_figure && may_be_label && uni::length(t) <= MAX_LABEL_CHARS && !t.ends_with("。") &&
                       LABEL.match(t);
    if (label) {
      z.role = Role::Caption;
      z.heading_level.reset();
      z.heading_by_style = false;
    }
    after_figure = label || (after_figure && z.role == Role::Caption);  // labels under the caption too
  }
}

// A blank line shaded like the listing it stands in (the empty line between two blocks of
// code) is a line of that listing: its reader sees the shaded band go on. A run of such
// lines next to a code line, before or after it, takes the code role.
void mark_listing_blanks(const Reading& r) {
  std::vector<ParaZone>& zones = r.zones;
  const auto shaded_blank = [&](std::size_t i) {
    return zones[i].role == Role::Empty && !r.scan.props[i].fallback &&
           (r.scan.props[i].shaded || r.facts.of(r.paras[i].style).shaded);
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

// An indent the paragraph types itself (ideographic or no-break spaces, two blanks or a
// tab before its text: opens_with_typed_indent) is its indent; a line that goes on after a display formula ("其中，x 为……")
// continues the formula's sentence and takes no indent of its own.
void mark_own_indents(const Reading& r) {
  static const rx::Regex CONTINUATION("^(?:其中|式中|这里|where\\b)", rx::IGNORECASE);
  std::vector<ParaZone>& zones = r.zones;
  std::optional<Role> before;  // the role of the last body paragraph with something on it
  for (std::size_t i = 0; i < zones.size(); ++i) {
    ParaZone& z = zones[i];
    if (z.place != Place::Body || z.role == Role::Copy) continue;
    if (z.role == Role::Empty) continue;
    if (!r.texts[i].empty()) {
      const std::string_view raw = r.scan.own_text[i] ? std::string_view(*r.scan.own_text[i]) : r.paras[i].text;
      z.typed_indent = opens_with_typed_indent(raw) || raw.starts_with("\t") || r.scan.props[i].opens_with_tab;
      z.continues_formula = before == Role::Formula && CONTINUATION.test(r.texts[i]);
    }
    before = z.role;
  }
}

}  // namespace docx::zones_detail
