// three_line_table.h: judges tables against the academic three-line form (a top rule, a
// bottom rule, a rule under each header block, no vertical and no inner horizontal
// lines) and converts tables to it in place. The samples and the conversion's skip test
// come from one judgement, so a table counted as three-line is one the conversion leaves
// alone, and converting twice changes nothing the second time.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/common/json.h"
#include "core/doc/xml/xml.h"

namespace three_line {

/// The judged borders of one table (at least two rows).
struct table_sample {
  int rows = 0;                  // direct w:tr children
  int cols = 0;                  // direct w:tc children of the first row (a spanning cell counts once)
  bool has_top = false;          // some cell of the first row shows a drawn top
  bool has_bottom = false;       // some cell of the last row shows a drawn bottom
  bool has_header_line = false;  // every header-rule row has a cell with a drawn bottom
  std::vector<int> header_rows;  // header-rule rows counted from 1, ascending, never empty
  bool has_vertical = false;     // some cell shows a drawn left, right or insideV
  bool has_inside_h = false;     // some cell shows a drawn insideH
  bool three_line = false;       // top, bottom and header rules, no vertical, no insideH
  std::optional<int> index;      // 1-based among all tables; set by sample_table_lines only
};

/// The keys of a sample in their fixed order (`index` last, only when set).
Json to_json(const table_sample& s);

/// One table that the conversion changed.
struct converted_table {
  int index = 0;                 // 1-based among the tables converted by this call
  int rows = 0;
  int cols = 0;
  std::vector<int> header_rows;  // header-rule rows counted from 1, ascending, never empty
  docx::Element anchor;          // first paragraph of the first header-rule row; empty when none
};

/// The parsed styles part of a package, or absent. `root()` is an empty handle when
/// absent; every function below takes that handle as "no table styles".
struct styles_root {
  std::optional<docx::XmlDoc> doc;
  docx::Element root() const { return doc ? doc->root() : docx::Element{}; }
};

/// Loads "word/styles.xml" of the package at `src_path`. Any failure (missing file, not a
/// ZIP archive, no styles part, not UTF-8, malformed XML) gives an absent styles_root.
styles_root _load_styles_root(const std::filesystem::path& src_path);

/// The judgement of one table: its sample without `index`, or nullopt when it has fewer
/// than two rows. `styles` is the styles root (empty handle: no style borders).
std::optional<table_sample> _analyze_table(docx::Element tbl, docx::Element styles);
/// True when the table is judged and its sample says three-line.
bool _table_is_three_line(docx::Element tbl, docx::Element styles);

/// One sample per judged w:tbl below `root` (root included), in document order; `index`
/// counts every table, judged or not.
std::vector<table_sample> sample_table_lines(docx::Element root, docx::Element styles = {});

/// Converts every table below `root` that has w:tblPr, at least two rows and is not yet
/// three-line: thick top and bottom rules, a thin rule under each header block, every
/// other row and cell border cleared. Returns (count, records), count == records.size();
/// a table that the edit leaves exactly as it was is neither counted nor recorded.
/// `in_scope`, when given, names the tables that may be converted (a caller keeps the
/// cover's fill-in form, a layout table, out of it); the others are left as they are.
std::pair<int, std::vector<converted_table>> apply_three_line_tables(
    docx::Element root, docx::Element styles = {}, const std::function<bool(docx::Element)>& in_scope = {});

}  // namespace three_line
