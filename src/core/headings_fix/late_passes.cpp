// late_passes.cpp: the passes after the reference list: page margins (with a profile),
// punctuation and automatic numbering in the body, and the three-line tables (on request
// or when the profile's template has them).
#include "core/common/unicode.h"
#include "core/doc/judgement/punct.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/detail.h"
#include "core/headings_fix/fix_run.h"
#include "core/three_line_table/three_line_table.h"

namespace headings_fix::run {

namespace {

constexpr double MARGIN_CONF = 1.0;
constexpr double TABLE_CONF = 1.0;

std::string join_rows(const std::vector<int>& rows) {
  std::string s;
  for (std::size_t i = 0; i < rows.size(); ++i) s += (i ? "、" : "") + std::to_string(rows[i]);
  return s;
}

// Where a converted table's comment goes: the paragraph the converter names (the first of
// the header rule's row) when it holds text, else the table's first paragraph that does;
// none for a table without text, whose change the reports still list. A comment on an
// empty cell would mark a place the reader sees nothing at.
Element table_comment_anchor(Element anchor) {
  if (!anchor || !uni::strip(docx::own_text(anchor)).empty()) return anchor;
  Element tbl = anchor.parent();
  while (tbl && !tbl.is(docx::W_TBL)) tbl = tbl.parent();
  Element found;
  detail::any_below(tbl, docx::W_P, [&](Element p) {
    if (uni::strip(docx::own_text(p)).empty()) return false;
    found = p;
    return true;
  });
  return found;
}

}  // namespace

void late_passes(FixRun& r) {
  if (r.has_profile())
    guarded(r, "[页边距处理跳过] ", "the margin pass", [&] {
      const auto& z = r.zones;
      const MarginResult m = _fix_sect_margins(r.root(), r.profile, docx::chapter_text(r.root(), z.records, z.shared));
      for (const MarginChange& e : m.entries) {
        change_record c;
        c.kind = "margin";
        c.text = e.side + "边距";
        c.old = e.old_shown;
        c.new_ = e.new_shown;
        c.new_name = e.new_shown;
        c.conf = MARGIN_CONF;
        r.changes.push_back(std::move(c));
      }
    });

  const auto& z = r.zones;
  _punctuation_pass(r.root(), r.styles_map, &z.shared, r.changes, &z.paras_list);
  r.add(_remove_numbering_pass(r.root(), z.first_chap, z.ref_start, z.tbl_ps, r.cap_targets, r.styles_map,
                               r.heading_sids, &z.shared, r.numbering ? r.numbering->root() : docx::Element(),
                               &z.paras_list));

  if (!converts_tables(r.opts, r.profile)) return;
  guarded(r, "[三线表转换跳过] ", "the three-line table pass", [&] {
    const three_line::styles_root sroot = three_line::_load_styles_root(r.src);
    // Only the tables of the thesis proper: the cover's fill-in form is a layout table
    // whose underlines are the lines to write on.
    ParaSet body_paras;
    for (std::size_t i = 0; i < z.paras_list.size(); ++i)
      if (z.in_body(i)) body_paras.insert(z.paras_list[i]);
    auto in_body = [&](docx::Element tbl) { return body_paras.count(tbl.find(docx::W_P)) != 0; };
    auto [count, converted] = three_line::apply_three_line_tables(r.root(), sroot.root(), in_body);
    r.tl_count = count;
    std::vector<change_record> records;
    for (const auto& t : converted) {
      // The converter numbers header rows from 1 already.
      std::vector<int> rows = t.header_rows.empty() ? std::vector<int>{1} : t.header_rows;
      change_record c;
      c.kind = "table";
      c.conf = TABLE_CONF;
      c._para = table_comment_anchor(t.anchor);
      c.old = "含框线/竖线（非标准三线表）";
      c.new_ = "三线表（顶/底线+表头栏目线）";
      c.new_name = c.new_;
      c.text = "表" + std::to_string(t.index) + "（" + std::to_string(t.rows) + "行×" + std::to_string(t.cols) +
               "列），栏目线加在第" + join_rows(rows) + "行下方";
      c.header_rows = std::move(rows);
      records.push_back(std::move(c));
    }
    r.add(std::move(records));
  });
}

}  // namespace headings_fix::run

namespace headings_fix {

bool converts_tables(const fix_options& options, const Json& profile) {
  if (options.three_line) return *options.three_line;
  if (!profile.is_object() || profile.empty()) return false;
  const Json* tables = js::find_member(profile, "tables");
  if (!tables || !js::truthy(*tables)) return false;
  if (!tables->is_object()) throw ProfileError("格式画像的 tables 不是 JSON 对象");
  const Json* three = js::find_member(*tables, "threeLine");
  return three && js::truthy(*three);
}

}  // namespace headings_fix
