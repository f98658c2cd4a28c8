// conversion.cpp: turns tables into three-line tables in place: a thick top and bottom
// rule on the table, a thin rule under each header block, and every other row and cell
// border cleared (cell diagonals kept). Tables the judgement already accepts, tables
// without w:tblPr and tables of fewer than two rows are left exactly as they are.
#include <algorithm>

#include "core/common/numbers.h"
#include "core/doc/reading/zones.h"
#include "core/doc/xml/names.h"
#include "core/three_line_table/detail.h"
#include "core/three_line_table/three_line_table.h"

namespace three_line {

using namespace docx;

static bool named_one_of(Element e, const std::vector<std::string>& locals) {
  if (e.ns() != W) return false;
  return std::find(locals.begin(), locals.end(), e.local()) != locals.end();
}

Element _ordered_child(Element parent, std::string_view tag, const std::vector<std::string>& after_tags) {
  const std::string name = _q(tag);
  if (Element c = parent.child(name)) return c;
  for (Element k : parent.children())
    if (named_one_of(k, after_tags)) return parent.insert_before(k, name);
  return parent.append(name);
}

void _sort_border_box(Element box) {
  const std::vector<std::string>& order = box.is(W_TCBORDERS) ? _TCPR_BORDER_ORDER : _TBL_BORDER_ORDER;
  auto rank = [&](Element e) -> std::size_t {
    if (e.ns() != W) return 999;
    auto it = std::find(order.begin(), order.end(), e.local());
    return it == order.end() ? 999 : static_cast<std::size_t>(it - order.begin());
  };
  std::vector<Element> kids = box.children();
  std::stable_sort(kids.begin(), kids.end(), [&](Element a, Element b) { return rank(a) < rank(b); });
  for (Element k : kids) box.append(k);  // re-appending in sorted order moves each to the end
}

void _write_border(Element box, std::string_view side, std::string_view val, int sz) {
  const std::string name = _q(side);
  if (Element old = box.child(name)) old.remove();
  Element b = box.append(name);
  b.set(W_VAL, val);
  if (val != "nil" && val != "none") {
    b.set(W_SZ, num::format_int(sz));
    b.set(WR + "space", "0");
    b.set(WR + "color", "auto");
  }
  _sort_border_box(box);
}

Element _row_anchor_p(Element row) {
  for (Element tc : row.children(W_TC))
    if (Element p = tc.child(W_P)) return p;
  return {};
}

namespace {

// Row exception boxes go; a w:tblPrEx left without children goes with them.
void clear_row_exceptions(const std::vector<Element>& rows) {
  for (Element row : rows) {
    Element ex = row.child(W_TBLPREX);
    if (!ex) continue;
    if (Element box = ex.child(W_TBLBORDERS)) box.remove();
    if (ex.child_count() == 0) ex.remove();
  }
}

// Cell boxes go, except that the diagonals of a cell stay in a box of their own.
void clear_cell_borders(const std::vector<Element>& rows) {
  for (Element row : rows) {
    for (Element tc : row.children(W_TC)) {
      Element box = tc.child(W_TCPR).child(W_TCBORDERS);
      if (!box) continue;
      bool has_diagonal = false;
      for (Element k : box.children())
        if (named_one_of(k, _DIAGONAL_SIDES)) has_diagonal = true;
      if (!has_diagonal) {
        box.remove();
        continue;
      }
      for (Element k : box.children())
        if (!named_one_of(k, _DIAGONAL_SIDES)) k.remove();
      _sort_border_box(box);
    }
  }
}

}  // namespace

std::pair<int, std::vector<converted_table>> apply_three_line_tables(Element root, Element styles,
                                                                     const std::function<bool(Element)>& in_scope) {
  reg_ns();
  int count = 0;
  std::vector<converted_table> done;
  for (Element tbl : root.iter(W_TBL)) {
    const Element tblPr = tbl.child(W_TBLPR);
    if (!tblPr || (in_scope && !in_scope(tbl))) continue;
    const std::vector<Element> rows = tbl.children(W_TR);
    if (rows.size() < 2) continue;
    // A grid of sub-figures or a formula beside its number is a layout, not a data table.
    if (docx::is_layout_table(tbl) || _table_is_three_line(tbl, styles)) continue;
    // A table whose first, last or header-rule row has no cell of its own (its cells
    // wrapped in content controls) never passes the judgement; once converted, it is
    // rewritten to the same markup, which must not be reported as a change again.
    const std::string before = to_fragment_xml(tbl);

    Element box = _ordered_child(tblPr, "tblBorders", _TBLPR_AFTER_BORDERS);
    _write_border(box, "top", "single", _THICK_SZ);
    _write_border(box, "bottom", "single", _THICK_SZ);
    for (const char* side : {"left", "right", "insideH", "insideV"}) _write_border(box, side, "nil", 0);

    clear_row_exceptions(rows);
    clear_cell_borders(rows);

    // Header blocks are read from merges and texts only, so the border edits above
    // cannot move them.
    const std::vector<int> rule_rows = _header_line_rows(rows);
    for (int r : rule_rows) {
      for (Element tc : rows[r].children(W_TC)) {
        Element tcPr = tc.child(W_TCPR);
        if (!tcPr) tcPr = tc.insert(0, W_TCPR);
        _write_border(_ordered_child(tcPr, "tcBorders", _TCPR_AFTER_BORDERS), "bottom", "single", _THIN_SZ);
      }
    }

    if (to_fragment_xml(tbl) == before) continue;
    ++count;
    converted_table rec;
    rec.index = static_cast<int>(done.size()) + 1;
    rec.rows = static_cast<int>(rows.size());
    rec.cols = static_cast<int>(rows.front().children(W_TC).size());
    for (int r : rule_rows) rec.header_rows.push_back(r + 1);
    rec.anchor = _row_anchor_p(rows[rule_rows.front()]);
    done.push_back(std::move(rec));
  }
  return {count, std::move(done)};
}

}  // namespace three_line
