// judgement.cpp: header blocks of a table (from vertical merges and short cell texts,
// never from shading) and the one judgement whether its borders already form a
// three-line table. The samples and the conversion's skip test both come from
// _analyze_table, so the profile builder and the fixer can never disagree.
#include <algorithm>
#include <set>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/names.h"
#include "core/three_line_table/detail.h"
#include "core/three_line_table/three_line_table.h"

namespace three_line {

using namespace docx;

std::string _row_vmerge_state(Element row) {
  bool any = false;
  for (Element tc : row.children(W_TC)) {
    Element vm = tc.child(W_TCPR).child(W_VMERGE);
    if (!vm) continue;
    if (vm.attr(W_VAL) == "restart") return "restart";
    any = true;  // every other value, a missing one included, continues a merge
  }
  return any ? "continue" : "";
}

bool _row_looks_header(Element row) {
  std::size_t longest = 0;
  bool any = false;
  for (Element tc : row.children(W_TC)) {
    const std::string text = uni::strip(para_text(tc));
    if (text.empty()) continue;
    any = true;
    longest = std::max(longest, uni::length(text));
  }
  return any && longest <= _HDR_CELL_MAXLEN;
}

std::vector<int> _header_line_rows(const std::vector<Element>& rows) {
  const int n = static_cast<int>(rows.size());
  // Each row's state and look, computed once.
  std::vector<std::string> state(rows.size());
  std::vector<char> looks(rows.size());
  for (int i = 0; i < n; ++i) {
    state[i] = _row_vmerge_state(rows[i]);
    looks[i] = _row_looks_header(rows[i]);
  }
  std::set<int> ends;
  for (int s = 0; s < n; ++s) {
    if (s > 0 && !(state[s] == "restart" && looks[s])) continue;
    int j = s + 1;
    while (j < n && state[j] == "continue" && looks[j]) ++j;
    if (j - 1 < n - 1) ends.insert(j - 1);  // a block that ends on the last row draws no rule
  }
  if (ends.empty()) return {0};
  return {ends.begin(), ends.end()};
}

namespace {

// One cell of a row as the page lays it out: its grid column, its span and its properties.
struct GridCell {
  int col = 0;
  int span = 1;
  Element tcPr;
  bool continues_merge = false;  // w:vMerge without "restart": the cell above goes on
};

std::vector<GridCell> grid_cells(Element row) {
  static const std::string W_GRID_SPAN = WR + "gridSpan";
  std::vector<GridCell> out;
  int col = 0;
  for (Element tcPr : _row_tc_prs(row)) {
    GridCell c;
    c.col = col;
    c.tcPr = tcPr;
    if (auto span = num::parse_int(tcPr.child(W_GRID_SPAN).attr(W_VAL)); span && *span > 1 && *span < 64)
      c.span = static_cast<int>(*span);
    const Element vm = tcPr.child(W_VMERGE);
    c.continues_merge = vm && vm.attr(W_VAL) != "restart";
    col += c.span;
    out.push_back(c);
  }
  return out;
}

// One side of a cell as the page shows it: the cell's own border for that side, else the
// table's border for the edge the side lies on (its outer edge, or the inside line between
// cells), through the row's exceptions, the table and its style.
struct SideReading {
  std::optional<Border> border;
  bool from_cell = false;
};

struct TableBorders {
  Element tblPr, style_box;
  SideReading side(const GridCell& c, Element row_box, std::string_view cell_side, std::string_view table_side) const {
    if (auto b = _read_border(c.tcPr.child(W_TCBORDERS), cell_side)) return {b, true};
    if (auto b = _read_border(row_box, table_side)) return {b, false};
    if (auto b = _read_border(tblPr.child(W_TBLBORDERS), table_side)) return {b, false};
    return {_read_border(style_box, table_side), false};
  }
};

// The line where two cells meet, each side read as the cell states it or else as the
// table's inside line: a switched-off side gives way to a drawn one facing it, as Word
// resolves two borders in conflict.
bool shared_edge_drawn(const SideReading& a, const SideReading& b) {
  return _border_visible(a.border) || _border_visible(b.border);
}

// The cell of `cells` that covers grid column `col`; nullptr when none does.
const GridCell* covering(const std::vector<GridCell>& cells, int col) {
  for (const GridCell& c : cells)
    if (col >= c.col && col < c.col + c.span) return &c;
  return nullptr;
}

// Whether a line shows under some cell of row r: above row r + 1, or the table's bottom
// edge under the last row. Under a header row (`header_rule`) a cell that states no bottom
// of its own takes the table's bottom border for its rule, as the table's border box
// reads for every cell that states none.
bool line_under_row(const TableBorders& tb, const std::vector<Element>& rows,
                    const std::vector<std::vector<GridCell>>& grid, std::size_t r, bool header_rule = false) {
  const Element box = _row_ex_box(rows[r]);
  const bool last = r + 1 == rows.size();
  for (const GridCell& c : grid[r]) {
    const SideReading own = tb.side(c, box, "bottom", last ? "bottom" : "insideH");
    const GridCell* below = last ? nullptr : covering(grid[r + 1], c.col);
    if (!below) {
      if (_border_visible(own.border)) return true;
      continue;
    }
    if (below->continues_merge) continue;  // one merged cell: no line inside it
    const SideReading under = tb.side(*below, _row_ex_box(rows[r + 1]), "top", "insideH");
    if (header_rule && !own.from_cell && _border_visible(tb.side(c, box, "bottom", "bottom").border)) return true;
    if (shared_edge_drawn(own, under)) return true;
  }
  return false;
}

// Whether some vertical line shows in the row: its outer left or right edge, or a line
// between two of its cells.
bool vertical_in_row(const TableBorders& tb, Element row, const std::vector<GridCell>& cells) {
  const Element box = _row_ex_box(row);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const bool first = i == 0, last = i + 1 == cells.size();
    if (first && _border_visible(tb.side(cells[i], box, "left", "left").border)) return true;
    const SideReading right = tb.side(cells[i], box, "right", last ? "right" : "insideV");
    if (last) {
      if (_border_visible(right.border)) return true;
      continue;
    }
    if (shared_edge_drawn(right, tb.side(cells[i + 1], box, "left", "insideV"))) return true;
  }
  return false;
}

}  // namespace

std::optional<table_sample> _analyze_table(Element tbl, Element styles) {
  const Element tblPr = tbl.child(W_TBLPR);
  const std::vector<Element> rows = tbl.children(W_TR);
  if (rows.size() < 2) return std::nullopt;
  const TableBorders tb{tblPr, _table_style_borders(styles, tblPr)};
  std::vector<std::vector<GridCell>> grid;
  for (Element row : rows) grid.push_back(grid_cells(row));

  table_sample s;
  s.rows = static_cast<int>(rows.size());
  s.cols = static_cast<int>(grid.front().size());
  const Element first_box = _row_ex_box(rows.front());
  for (const GridCell& c : grid.front())
    if (_border_visible(tb.side(c, first_box, "top", "top").border)) s.has_top = true;
  s.has_bottom = line_under_row(tb, rows, grid, rows.size() - 1);
  const std::vector<int> rule_rows = _header_line_rows(rows);
  s.has_header_line = true;
  for (int r : rule_rows) {
    if (!line_under_row(tb, rows, grid, static_cast<std::size_t>(r), true)) s.has_header_line = false;
    s.header_rows.push_back(r + 1);
  }
  // The lines the page shows, from table, row and cell borders together: a table's inner
  // or vertical line counts only where no cell's own border hides it, and a header rule is
  // no inner line.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (vertical_in_row(tb, rows[r], grid[r])) s.has_vertical = true;
    const bool rule = std::find(rule_rows.begin(), rule_rows.end(), static_cast<int>(r)) != rule_rows.end();
    if (r + 1 < rows.size() && !rule && line_under_row(tb, rows, grid, r)) s.has_inside_h = true;
  }
  s.three_line = s.has_top && s.has_bottom && s.has_header_line && !s.has_vertical && !s.has_inside_h;
  return s;
}

bool _table_is_three_line(Element tbl, Element styles) {
  const std::optional<table_sample> s = _analyze_table(tbl, styles);
  return s && s->three_line;
}

std::vector<table_sample> sample_table_lines(Element root, Element styles) {
  reg_ns();
  std::vector<table_sample> out;
  int number = 0;
  for (Element tbl : root.iter(W_TBL)) {
    ++number;  // every table takes a number, judged or not
    if (std::optional<table_sample> s = _analyze_table(tbl, styles)) {
      s->index = number;
      out.push_back(std::move(*s));
    }
  }
  return out;
}

Json to_json(const table_sample& s) {
  Json j = Json::object();
  j["rows"] = s.rows;
  j["cols"] = s.cols;
  j["has_top"] = s.has_top;
  j["has_bottom"] = s.has_bottom;
  j["has_header_line"] = s.has_header_line;
  j["header_rows"] = s.header_rows;
  j["has_vertical"] = s.has_vertical;
  j["has_inside_h"] = s.has_inside_h;
  j["three_line"] = s.three_line;
  if (s.index) j["index"] = *s.index;
  return j;
}

}  // namespace three_line
