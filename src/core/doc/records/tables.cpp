// tables.cpp: the borders of a document's tables, each edge as its own properties, its
// style's and its cells' give it.
#include "core/doc/records/records.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/package/package.h"
#include "core/doc/records/numbering.h"
#include "core/doc/xml/names.h"

namespace docx {

// Each edge: its name in table_borders and the element that states it.
static const std::pair<const char*, std::string> BORDER_EDGES[] = {
    {"top", WR + "top"},       {"left", WR + "left"},       {"bottom", WR + "bottom"},
    {"right", WR + "right"},   {"insideH", WR + "insideH"}, {"insideV", WR + "insideV"}};

static bool visible_border(std::string_view val) {
  const std::string lv = uni::lower(val);
  return !val.empty() && lv != "none" && lv != "nil";
}

std::vector<Json> tables(Element root) {
  std::vector<Json> out;
  for (Element tbl : root.iter(W_TBL)) {
    Json m = Json::object();
    Element borders = tbl.child(W_TBLPR).child(W_TBLBORDERS);
    for (const auto& [edge, name] : BORDER_EDGES) {
      std::string_view v = borders.child(name).attr(W_VAL);
      if (visible_border(v)) m[edge] = std::string(v);
    }
    out.push_back(std::move(m));
  }
  return out;
}

namespace {

// A cell's own border on one side: its value as written, nullopt when the cell leaves
// the side to the table. Word writes start/end for left/right in newer files.
std::optional<std::string> cell_side(Element tc, const std::string& side, const std::string& alias) {
  const Element borders = tc.child(W_TCPR).child(W_TCBORDERS);
  Element b = borders.child(side);
  if (!b) b = borders.child(alias);
  if (!b) return std::nullopt;
  return std::string(b.attr(W_VAL));
}

// The cells of each row of `tbl` (its own rows, not a nested table's).
std::vector<std::vector<Element>> cell_grid(Element tbl) {
  std::vector<std::vector<Element>> rows;
  for (Element tr : tbl.children(W_TR)) {
    std::vector<Element>& row = rows.emplace_back();
    for (Element tc : tr.children(W_TC)) row.push_back(tc);
    if (row.empty()) rows.pop_back();
  }
  return rows;
}

// Applies the cells' own borders to the table's edges: an edge is shown where any of
// its cells shows it, by its own border or by the table's where the cell says nothing;
// cells that all switch it off (nil, none) take it away.
void apply_cell_borders(Element tbl, Json& m) {
  static const std::string TOP = WR + "top", BOTTOM = WR + "bottom", LEFT = WR + "left", RIGHT = WR + "right",
                           START = WR + "start", END = WR + "end";
  const auto rows = cell_grid(tbl);
  if (rows.empty()) return;
  bool any_cell_border = false;
  for (const auto& row : rows)
    for (Element tc : row) any_cell_border = any_cell_border || tc.child(W_TCPR).child(W_TCBORDERS);
  if (!any_cell_border) return;

  // Each edge: the cell sides that lie on it.
  struct Side { Element tc; const std::string* name; const std::string* alias; };
  const auto edge_sides = [&](std::string_view edge) {
    std::vector<Side> out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const auto& row = rows[r];
      if (edge == "top" && r == 0) for (Element tc : row) out.push_back({tc, &TOP, &TOP});
      if (edge == "bottom" && r + 1 == rows.size()) for (Element tc : row) out.push_back({tc, &BOTTOM, &BOTTOM});
      if (edge == "left") out.push_back({row.front(), &LEFT, &START});
      if (edge == "right") out.push_back({row.back(), &RIGHT, &END});
      if (edge == "insideH" && r > 0) for (Element tc : row) out.push_back({tc, &TOP, &TOP});
      if (edge == "insideV")
        for (std::size_t c = 0; c + 1 < row.size(); ++c) out.push_back({row[c], &RIGHT, &END});
    }
    return out;
  };
  for (const auto& [edge, name] : BORDER_EDGES) {
    (void)name;
    const std::vector<Side> sides = edge_sides(edge);
    if (sides.empty()) continue;
    const bool table_shows = m.contains(edge);
    std::optional<std::string> shown;
    for (const Side& s : sides) {
      const std::optional<std::string> own = cell_side(s.tc, *s.name, *s.alias);
      if (own ? visible_border(*own) : table_shows) {
        shown = own ? *own : std::string(prop(m, edge));
        break;
      }
    }
    if (shown) m[edge] = *shown;
    else m.erase(edge);
  }
}

}  // namespace

Json table_borders(Element tbl, const StylesMap& styles) {
  const Element tbl_pr = tbl.child(W_TBLPR);
  // The border elements that decide each edge: the table's own, then its style chain's.
  std::vector<Element> levels{tbl_pr.child(W_TBLBORDERS)};
  for (const StyleRecord* st : styles.chain(tbl_pr.child(W_TBLSTYLE).attr(W_VAL)))
    levels.push_back(st->el.child(W_TBLPR).child(W_TBLBORDERS));
  Json m = Json::object();
  for (const auto& [edge, name] : BORDER_EDGES) {
    for (Element b : levels) {
      Element e = b.child(name);
      if (!e) continue;
      if (visible_border(e.attr(W_VAL))) m[edge] = std::string(e.attr(W_VAL));
      break;
    }
  }
  // Last, the cells' own borders, which a reader sees over the table's.
  apply_cell_borders(tbl, m);
  // An inside vertical line runs between two cells of a row: a table of one column draws
  // none, whatever its style says.
  const auto rows = cell_grid(tbl);
  if (std::none_of(rows.begin(), rows.end(), [](const auto& row) { return row.size() > 1; })) m.erase("insideV");
  return m;
}

std::vector<Json> tables(Element root, const StylesMap& styles) {
  std::vector<Json> out;
  root.walk(W_TBL, [&](Element tbl) { out.push_back(table_borders(tbl, styles)); });
  return out;
}

}  // namespace docx
