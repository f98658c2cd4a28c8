// char_grid.cpp: text that outgrows the cells of its section's character grid. A section
// that lays its text on a character grid (w:docGrid of type "linesAndChars" or
// "snapToChars") gives every character a whole number of cells, each as wide as the
// thesis's Normal size plus the grid's w:charSpace: a size raised past one cell (小四 on
// a grid of 五号 cells) would set each character in two cells and spread the lines over
// about twice the pages. Such a paragraph stops snapping to the grid (Word's "如果定义了
// 文档网格，则对齐到网格" off, w:snapToGrid w:val="0"), and its text takes its own width.
#include <cmath>

#include "core/common/numbers.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/detail.h"
#include "core/headings_fix/para_format.h"

namespace headings_fix {

using namespace docx;

namespace {

const std::string W_CHAR_SPACE = WR + "charSpace";

/// Word's size where neither the Normal style nor the document defaults state one.
constexpr long long WORD_DEFAULT_HALF_POINTS = 20;
/// w:charSpace counts 4096ths of a point; a half-point is 2048 of them.
constexpr double CHAR_SPACE_PER_HALF_POINT = 2048.0;

/// The section properties that close the section holding `p`: those of the first
/// paragraph at the body's level from `p`'s own on, else the body's last ones.
Element section_of(Element p) {
  Element top = p;
  while (top.parent() && !top.parent().is(W_BODY)) top = top.parent();
  const Element body = top.parent();
  if (!body) return Element();
  for (std::size_t i = top.index(); i < body.child_count(); ++i) {
    const Element e = body.child_at(i);
    if (e.is(W_P))
      if (Element s = e.child(W_PPR).child(W_SECTPR)) return s;
  }
  return body.child(W_SECTPR);
}

/// The size of the thesis's Normal text (half-points), which the grid's cells are made of.
long long normal_half_points(const StylesMap& styles) {
  for (const StyleRecord* st : styles.chain(styles.base_paragraph_style()))
    if (const std::optional<long long> sz = detail::attr_int(st->el.child(W_RPR).child(W_SZ), W_VAL)) return *sz;
  if (const std::optional<long long> sz = num::parse_int(prop(styles.doc_rpr, "sz"))) return *sz;
  return WORD_DEFAULT_HALF_POINTS;
}

/// Whether the paragraph snaps to the grid: its own w:snapToGrid, else its style chain's;
/// on where none says.
bool snaps_to_grid(Element p, const StylesMap& styles) {
  return docx::para_toggle(p, styles, W_SNAP_TO_GRID).value_or(true);
}

/// The width of one cell of the character grid of the section holding `p` (half-points);
/// nullopt where the section sets no character grid.
std::optional<double> char_grid_cell(Element p, const StylesMap& styles) {
  const Element grid = section_of(p).child(W_DOC_GRID);
  const std::string_view type = grid.attr(W_TYPE);
  if (type != "linesAndChars" && type != "snapToChars") return std::nullopt;
  const double extra = static_cast<double>(detail::attr_int(grid, W_CHAR_SPACE).value_or(0)) / CHAR_SPACE_PER_HALF_POINT;
  const double cell = static_cast<double>(normal_half_points(styles)) + extra;
  if (cell <= 0) return std::nullopt;
  return cell;
}

}  // namespace

void _keep_off_char_grid(const ParaReading& before, long long half_points) {
  if (half_points <= 0 || before.runs().empty()) return;
  const Element p = before.para();
  const std::optional<double> cell = char_grid_cell(p, before.styles());
  if (!cell || !snaps_to_grid(p, before.styles())) return;
  const auto cells = [&](long long hp) { return std::ceil(static_cast<double>(hp) / *cell - 1e-9); };
  bool spreads = false;
  for (std::size_t i = 0; i < before.runs().size() && !spreads; ++i) {
    const long long was = num::parse_int(prop(before.run_props(i), "sz")).value_or(WORD_DEFAULT_HALF_POINTS);
    spreads = cells(half_points) > cells(was);
  }
  if (!spreads) return;
  Element ppr = p.ensure(W_PPR);
  Element snap = ppr.child(W_SNAP_TO_GRID);
  if (!snap) {
    snap = ppr.append(W_SNAP_TO_GRID);
    ppr.insert_ordered(snap);
  }
  snap.set(W_VAL, "0");
}

}  // namespace headings_fix
