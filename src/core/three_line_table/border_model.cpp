// border_model.cpp: the effective border of one side of one cell, resolved across the
// four levels where WordprocessingML can define it (cell, row exceptions, table, table
// style), and the loading of the styles part those table styles live in.
#include "core/three_line_table/three_line_table.h"

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/doc/package/package.h"
#include "core/doc/xml/names.h"
#include "core/three_line_table/detail.h"

namespace three_line {

using namespace docx;

std::string _q(std::string_view local) { return WR + std::string(local); }

styles_root _load_styles_root(const std::filesystem::path& src_path) {
  styles_root out;
  try {
    Package pkg = Package::open(src_path);
    std::optional<std::string> data = pkg.read("word/styles.xml");
    if (!data) return out;
    out.doc.emplace(XmlDoc::parse(*data));
  } catch (const std::exception&) {
    // An unreadable styles part only removes the style level from every table.
    out.doc.reset();
  }
  return out;
}

std::optional<Border> _read_border(Element box, std::string_view side) {
  if (!box) return std::nullopt;
  Element b = box.child(_q(side));
  if (!b) return std::nullopt;
  Border out;
  std::string_view sz = b.attr(W_SZ);
  if (!sz.empty()) out.sz = num::parse_int(sz).value_or(0);
  std::string_view val = b.attr(W_VAL);
  out.val = val.empty() ? "single" : std::string(val);
  return out;
}

bool _border_visible(const std::optional<Border>& border) {
  if (!border) return false;
  const std::string v = uni::lower(border->val);
  return v != "nil" && v != "none";
}

Element _table_style_borders(Element styles, Element tblPr) {
  if (!styles || !tblPr) return {};
  std::string_view id = tblPr.child(W_TBLSTYLE).attr(W_VAL);
  if (id.empty()) return {};
  for (Element st : styles.children(W_STYLE)) {
    if (st.attr(W_STYLEID) != id) continue;
    // A matching style without table properties is passed over; a later one may have them.
    if (Element pr = st.child(W_TBLPR)) return pr.child(W_TBLBORDERS);
  }
  return {};
}

Element _row_ex_box(Element row) { return row.child(W_TBLPREX).child(W_TBLBORDERS); }

std::optional<Border> _effective_border(Element tblPr, Element style_box, Element tcPr, std::string_view side,
                                        Element row_box) {
  if (tcPr)
    if (auto b = _read_border(tcPr.child(W_TCBORDERS), side)) return b;
  if (auto b = _read_border(row_box, side)) return b;
  if (tblPr)
    if (auto b = _read_border(tblPr.child(W_TBLBORDERS), side)) return b;
  return _read_border(style_box, side);
}

std::vector<Element> _row_tc_prs(Element row) {
  std::vector<Element> out;
  for (Element tc : row.children(W_TC)) out.push_back(tc.child(W_TCPR));
  return out;
}

}  // namespace three_line
