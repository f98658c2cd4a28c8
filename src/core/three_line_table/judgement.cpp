// judgement.cpp: header blocks of a table (from vertical merges and short cell texts,
// never from shading) and the one judgement whether its borders already form a
// three-line table. The samples and the conversion's skip test both come from
// _analyze_table, so the profile builder and the fixer can never disagree.
#include <algorithm>
#include <set>

#include "core/common/unicode.h"
#include "core/docxutils/names.h"
#include "core/docxutils/records.h"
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

// Whether some cell of the row shows the side drawn.
bool row_shows(Element row, Element tblPr, Element style_box, std::string_view side) {
  const Element row_box = _row_ex_box(row);
  for (Element tcPr : _row_tc_prs(row))
    if (_border_visible(_effective_border(tblPr, style_box, tcPr, side, row_box))) return true;
  return false;
}

}  // namespace

std::optional<table_sample> _analyze_table(Element tbl, Element styles) {
  const Element tblPr = tbl.child(W_TBLPR);
  const std::vector<Element> rows = tbl.children(W_TR);
  if (rows.size() < 2) return std::nullopt;
  const Element style_box = _table_style_borders(styles, tblPr);

  table_sample s;
  s.rows = static_cast<int>(rows.size());
  s.cols = static_cast<int>(_row_tc_prs(rows.front()).size());
  s.has_top = row_shows(rows.front(), tblPr, style_box, "top");
  s.has_bottom = row_shows(rows.back(), tblPr, style_box, "bottom");
  for (Element row : rows) {
    const Element row_box = _row_ex_box(row);
    for (Element tcPr : _row_tc_prs(row)) {
      auto drawn = [&](std::string_view side) {
        return _border_visible(_effective_border(tblPr, style_box, tcPr, side, row_box));
      };
      if (drawn("left") || drawn("right") || drawn("insideV")) s.has_vertical = true;
      if (drawn("insideH")) s.has_inside_h = true;
    }
  }
  const std::vector<int> rule_rows = _header_line_rows(rows);
  s.has_header_line = true;
  for (int r : rule_rows) {
    if (!row_shows(rows[r], tblPr, style_box, "bottom")) s.has_header_line = false;
    s.header_rows.push_back(r + 1);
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
