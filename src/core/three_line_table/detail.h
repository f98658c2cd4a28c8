// detail.h: the border model, the header blocks and the tree-editing steps shared by
// the files of the three-line table engine (and its tests); nothing else includes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/doc/xml/xml.h"

namespace three_line {

using docx::Element;

// Widths in eighths of a point of the rules the conversion writes.
constexpr int _THICK_SZ = 12;  // top and bottom rule, 1.5 pt
constexpr int _THIN_SZ = 6;    // header rule, 0.75 pt
// The most characters a non-empty cell text may have in a row that looks like a header.
constexpr std::size_t _HDR_CELL_MAXLEN = 12;

// Children of w:tblPr / w:tcPr that follow the border box in schema order; a new box
// goes before the first of them present. The change records and cell revision marks,
// which the schema puts later still, are listed last so that a new box never lands
// after them either.
inline const std::vector<std::string> _TBLPR_AFTER_BORDERS = {"shd",       "tblLayout",  "tblCellMar",    "tblLook",
                                                              "tblCaption", "tblDescription", "tblPrChange"};
inline const std::vector<std::string> _TCPR_AFTER_BORDERS = {
    "shd",   "noWrap",  "tcMar",   "textDirection", "tcFitText", "vAlign",    "hideMark",
    "headers", "cellIns", "cellDel", "cellMerge",     "tcPrChange"};
// Order of the children of a border box the conversion wrote to; others go last.
inline const std::vector<std::string> _TBL_BORDER_ORDER = {"top", "start", "left",    "bottom",
                                                           "end", "right", "insideH", "insideV"};
inline const std::vector<std::string> _TCPR_BORDER_ORDER = {"top",   "start",   "left",    "bottom", "end",
                                                            "right", "insideH", "insideV", "tl2br",  "tr2bl"};
inline const std::vector<std::string> _DIAGONAL_SIDES = {"tl2br", "tr2bl"};

/// The WordprocessingML name of a local name.
std::string _q(std::string_view local);

/// How one border box defines one side: the line style as written and the width in
/// eighths of a point.
struct Border {
  std::string val;
  long long sz = 0;
  bool operator==(const Border&) const = default;
};

// ---- border model ----
/// The side as `box` defines it; nullopt when box is empty or has no such child.
/// A missing or empty w:val reads "single"; a w:sz that is not an integer reads 0.
std::optional<Border> _read_border(Element box, std::string_view side);
/// Drawn: present and its val, lower-cased, is neither "nil" nor "none".
bool _border_visible(const std::optional<Border>& border);
/// The w:tblBorders of the table style that tblPr's w:tblStyle names; empty when none.
Element _table_style_borders(Element styles, Element tblPr);
/// The w:tblBorders inside the row's w:tblPrEx; empty when none.
Element _row_ex_box(Element row);
/// The side as the cell sees it: cell box, then row box, then table box, then style box;
/// the first level that defines the side wins, drawn or not.
std::optional<Border> _effective_border(Element tblPr, Element style_box, Element tcPr, std::string_view side,
                                        Element row_box = {});
/// One entry per direct w:tc of the row: its w:tcPr, or an empty handle.
std::vector<Element> _row_tc_prs(Element row);

// ---- header blocks ----
/// "restart", "continue" or "" for a row that takes no part in a vertical merge.
std::string _row_vmerge_state(Element row);
/// At least one non-empty cell text, the longest at most _HDR_CELL_MAXLEN characters.
bool _row_looks_header(Element row);
/// 0-based rows under which the header rule goes: the last rows of the header blocks
/// that end before the last row, else {0}. Never empty.
std::vector<int> _header_line_rows(const std::vector<Element>& rows);

// ---- conversion ----
/// The first child named `tag` (local name), or a new one inserted before the first
/// child named in `after_tags`, else last.
Element _ordered_child(Element parent, std::string_view tag, const std::vector<std::string>& after_tags);
/// Writes one side afresh (val, and for a drawn style sz, space "0", color "auto") and
/// sorts the box.
void _write_border(Element box, std::string_view side, std::string_view val, int sz);
/// Stable sort of a border box's children into schema order; unknown names last.
void _sort_border_box(Element box);
/// The first paragraph that is a direct child of one of the row's cells; empty when none.
Element _row_anchor_p(Element row);

}  // namespace three_line
