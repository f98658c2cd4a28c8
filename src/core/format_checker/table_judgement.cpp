// table_judgement.cpp: which tables of a thesis the body's table checks speak of: data
// tables of the body, not a form of the front matter (a cover laid out in a table before
// the body opens) or an appendix's table, a grid that
// lays out pictures or a formula, a frame of one cell around a note, a row of boxes
// captioned as a figure, an algorithm set out in a table, or a program listing in one.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/names.h"
#include "core/format_checker/detail.h"

namespace format_checker::detail {

namespace {

// The fewest rows of a listing that its line numbers tell.
constexpr std::size_t MIN_LISTING_ROWS = 3;

// Whether a table sets out an algorithm: its first line is the algorithm's label
// (「算法1 AHP权重计算」, "Algorithm 2"), which captions it in place of a 表 label.
bool is_algorithm_box(docx::Element tbl) {
  static const rx::Regex ALGORITHM_LABEL("^\\s*(?:算法|Algorithm)\\s*\\d", rx::IGNORECASE);
  return ALGORITHM_LABEL.match(docx::para_text(tbl.find(docx::W_P))).has_value();
}

// Whether a table is a frame: one cell that boxes a note, a list or a listing.
bool is_frame(docx::Element tbl) {
  const std::vector<docx::Element> rows = tbl.children(docx::W_TR);
  return rows.size() == 1 && rows[0].children(docx::W_TC).size() == 1;
}

// Whether a table is a figure drawn as one row of boxes (a data frame's fields: 「帧头1 |
// 帧长度 | 数据域 | 校验字」) that its caption under it names a figure (图3.4, Figure 2): no
// data stands under a header, and the fix's three-line pass leaves a single row as it is.
// `after` is the record after the table's last; blank lines between count for nothing,
// a picture between would be what the caption names.
bool is_boxed_figure(docx::Element tbl, const Paras& paras, const docx::DocZones& zones, std::size_t after) {
  static const rx::Regex FIGURE_LABEL("^\\s*(?:图|Fig(?:ure|\\.)?)\\s*\\d", rx::IGNORECASE);
  if (tbl.children(docx::W_TR).size() != 1) return false;
  std::size_t i = after;
  while (i < zones.size() && zones[i].role == docx::Role::Empty && !docx::has_picture(paras[i].el)) ++i;
  return i < zones.size() && zones[i].role == docx::Role::Caption &&
         FIGURE_LABEL.match(zones[i].word_label + paras[i].text).has_value();
}

bool inside(docx::Element e, docx::Element tbl) {
  for (docx::Element a = e.parent(); a; a = a.parent())
    if (a == tbl) return true;
  return false;
}

// The records of each table, asked for in document order: each table's first paragraph
// is looked for from where the one before was, without an index of every record.
class TableRecords {
 public:
  explicit TableRecords(const Paras& paras) : paras_(paras) {}

  // The index of the table's first record and the count of its records; nullopt when it
  // has none.
  std::optional<std::pair<std::size_t, std::size_t>> of(docx::Element tbl) {
    const docx::Element p = tbl.find(docx::W_P);
    if (!p) return std::nullopt;
    std::size_t i = find_from(next_, p);
    if (i == paras_.size()) i = find_from(0, p);
    if (i == paras_.size()) return std::nullopt;
    next_ = i;
    std::size_t n = 0;
    while (i + n < paras_.size() && (paras_[i + n].el == p || inside(paras_[i + n].el, tbl))) ++n;
    return std::make_pair(i, n);
  }

 private:
  std::size_t find_from(std::size_t i, docx::Element p) const {
    while (i < paras_.size() && !(paras_[i].el == p)) ++i;
    return i;
  }
  const Paras& paras_;
  std::size_t next_ = 0;
};

// Whether a table is a program listing with its line numbers in a column of their own:
// each row's first cell counts the rows, 1, 2, 3, … (a listing of JSON or XML reads as
// no code line by line, but its numbered rows show what it is).
bool is_numbered_listing(docx::Element tbl) {
  const std::vector<docx::Element> rows = tbl.children(docx::W_TR);
  if (rows.size() < MIN_LISTING_ROWS) return false;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const docx::Element first_cell = rows[r].child(docx::W_TC);
    if (uni::strip(docx::para_text(first_cell)) != num::format_int(static_cast<long long>(r) + 1)) return false;
  }
  return true;
}

// Whether most lines of a table with text are code: a listing set out in a table is no
// data table.
bool is_listing(const docx::DocZones& zones, std::size_t first, std::size_t count) {
  std::size_t code = 0, lines = 0;
  for (std::size_t i = first; i < first + count && i < zones.size(); ++i) {
    if (zones[i].role == docx::Role::Empty) continue;
    ++lines;
    if (zones[i].role == docx::Role::Code) ++code;
  }
  return lines > 0 && code * 2 >= lines;
}

}  // namespace

std::vector<bool> judged_tables(const std::vector<docx::Element>& tables, const Paras& paras,
                                const docx::DocZones& zones) {
  std::vector<bool> out;
  const std::optional<std::size_t> body_open = body_opens_at(zones);
  TableRecords records(paras);
  for (const docx::Element tbl : tables) {
    const auto at = records.of(tbl);
    const bool in_body = !at || in_body_matter(zones, at->first, body_open);
    out.push_back(in_body && !docx::is_layout_table(tbl) && !is_frame(tbl) &&
                  !is_algorithm_box(tbl) && !is_numbered_listing(tbl) &&
                  !(at && is_listing(zones, at->first, at->second)) &&
                  !(at && is_boxed_figure(tbl, paras, zones, at->first + at->second)));
  }
  return out;
}

}  // namespace format_checker::detail
