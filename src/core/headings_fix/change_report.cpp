// change_report.cpp: the Markdown change list and the content of the Word change report.
// Both list the applied records first, then the low-confidence ones, count the same
// kinds and rate confidence at HIGH_CONF; the Word report counts a punctuation record by
// the marks it replaced, the Markdown list counts every record once.
#include "core/headings_fix/change_report.h"

#include <algorithm>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/records/records.h"

#include "core/headings_fix/report_docx.h"

namespace headings_fix {

namespace {

const std::string GENERIC_NAME = "通用标题样式";

/// The per-kind counts both reports show.
struct Counts {
  long long heading = 0, body = 0, margin = 0, image = 0, reference = 0, reference_heading = 0, numbering = 0,
            caption = 0, table = 0, punct = 0, changes = 0;
};

bool is_caption_kind(const std::string& k) {
  return k == "table_caption" || k == "figure_caption" || k == "table_note" || k == "figure_note";
}

std::vector<const change_record*> all_records(const std::vector<change_record>& applied,
                                              const std::vector<change_record>& low_conf) {
  std::vector<const change_record*> all;
  all.reserve(applied.size() + low_conf.size());
  for (const auto& r : applied) all.push_back(&r);
  for (const auto& r : low_conf) all.push_back(&r);
  return all;
}

Counts count(const std::vector<const change_record*>& all) {
  Counts c;
  for (const change_record* r : all) {
    const std::string& k = r->kind;
    if (k == "heading") ++c.heading;
    else if (k == "body") ++c.body;
    else if (k == "margin") ++c.margin;
    else if (k == "image") ++c.image;
    else if (k == "reference") ++c.reference;
    else if (k == "reference_heading") ++c.reference_heading;
    else if (k == "numbering") ++c.numbering;
    else if (k == "table") ++c.table;
    else if (is_caption_kind(k)) ++c.caption;
    if (k == "punctuation") c.punct += r->count.value_or(0);
    c.changes += r->count ? *r->count : 1;
  }
  return c;
}

/// The count pieces in their fixed order; `unit` follows every count (" 处" in the Word report).
std::vector<std::string> count_parts(const Counts& c, const std::string& unit) {
  std::vector<std::string> parts = {"标题 " + std::to_string(c.heading) + unit, "正文 " + std::to_string(c.body) + unit};
  const std::pair<const char*, long long> optional_parts[] = {
      {"图片 ", c.image},     {"参考文献标题 ", c.reference_heading}, {"参考文献条目 ", c.reference},
      {"题注 ", c.caption},   {"自动编号转正文 ", c.numbering},       {"标点修正 ", c.punct},
      {"三线表 ", c.table}};
  for (const auto& [word, n] : optional_parts)
    if (n != 0) parts.push_back(word + std::to_string(n) + unit);
  parts.push_back("页边距 " + std::to_string(c.margin) + unit);
  return parts;
}

/// The headings left as they were, measured against the school's styles only where the
/// run has a school's.
std::string already_ok_line(const style_info& si) {
  return "另有 " + std::to_string(si.already_ok) + " 处标题经核对已符合" +
         (si.template_exact ? "学校样式" : "通用标题样式") + "，无需改动。";
}

std::string join(const std::vector<std::string>& items, const std::string& sep) {
  std::size_t bytes = 0;
  for (const std::string& item : items) bytes += item.size() + sep.size();
  std::string out;
  out.reserve(bytes);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += sep;
    out += items[i];
  }
  return out;
}

// The "after" cell: the new value, and its display name after it when that differs.
// A style is named as Word's style list shows it (docx::chinese_style_name): a style id
// (Latin letters or digits) by the style's name alone where the record has one.
void append_after_text(std::string& out, const change_record& r) {
  const bool style_id = std::any_of(r.new_.begin(), r.new_.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
  if (r.new_name.empty() || r.new_name == r.new_ || style_id) {
    out += docx::chinese_style_name(r.new_name.empty() ? r.new_ : r.new_name);
    return;
  }
  out += r.new_;
  out += "（";
  out += r.new_name;
  out += "）";
}

// The excerpt cell; a punctuation record names its paragraph first.
void append_excerpt_cell(std::string& out, const change_record& r) {
  if (r.kind == "punctuation" && r.para_index) {
    out += "[第";
    out += std::to_string(*r.para_index);
    out += "段] ";
  }
  out += r.text;
}

// A cell of the Markdown list: one table row a record, so a hand line break of the
// paragraph shows as a space, and a bar it holds is written as text, not as a cell's end.
void append_markdown_cell(std::string& out, std::string_view cell) {
  for (const char ch : uni::on_one_line(cell)) {
    if (ch == '|') out += "\\|";
    else out += ch;
  }
}

std::string after_text(const change_record& r) {
  std::string out;
  append_after_text(out, r);
  return out;
}

std::string excerpt_cell(const change_record& r) {
  std::string out;
  append_excerpt_cell(out, r);
  return out;
}

// What a row holds besides its cells' texts: the bars, its number, its type and
// confidence words, the brackets around a display name, a punctuation record's paragraph.
constexpr std::size_t ROW_FRAME_BYTES = 96;

std::string conf_word(const change_record& r) { return r.conf >= HIGH_CONF ? "高" : "低（建议复核）"; }

std::string file_name(const std::string& path) {
  const auto cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::string _lvl(int level) {
  switch (level) {
    case 0: return "正文";
    case 1: return "一级";
    case 2: return "二级";
    case 3: return "三级";
    default: return "标题";
  }
}

std::string _type_label(const change_record& r) {
  static const std::pair<const char*, const char*> LABELS[] = {
      {"margin", "页边距"},          {"image", "图片"},
      {"punctuation", "标点修正"},   {"reference", "参考文献条目"},
      {"reference_heading", "参考文献标题"}, {"numbering", "自动编号转正文"},
      {"table_caption", "题注"},     {"figure_caption", "题注"},
      {"table_note", "表/图注"},     {"figure_note", "表/图注"},
      {"footnote", "脚注"},          {"structural_title", "结构页标题"},
      {"structural", "结构页正文"},  {"table", "表格三线化"},
      {"heading_level_note", "标题层级待确认"}, {"placed_drawing_note", "浮动图片版面待确认"},
      {"merged_entries_note", "参考文献待分段"}};
  for (const auto& [kind, label] : LABELS)
    if (r.kind == kind) return label;
  return _lvl(r.level);
}

std::string _render(const std::vector<change_record>& applied, const std::vector<change_record>& low_conf,
                    long long skipped_residue, const style_info& si, const std::string& dst,
                    const std::vector<check_issue>& manual_items) {
  const auto all = all_records(applied, low_conf);
  Counts c = count(all);
  // The list goes into one text as it is written, its lines apart by a line feed: a
  // thesis fixed throughout has tens of thousands of rows.
  std::string out;
  bool first = true;
  const auto line = [&](std::string_view text) {
    if (!first) out += '\n';
    first = false;
    out += text;
  };
  line("# 标题样式套用报告");
  line("");
  line(std::string("模式：") + (si.template_exact ? "【按学校模板真实样式】" : "【通用标题样式】") + "（" +
       si.tmpl_name + "）");
  if (si.has_outline) {
    line("已写出新文档：" + file_name(dst) + "（Word 现可一键插入目录）");
  } else {
    line("已写出新文档：" + file_name(dst));
    if (si.template_exact)
      line("⚠ 提示：所套用的学校标题样式未含 Word 大纲级别，Word 可能无法据此自动生成目录。"
           "如需一键出目录，请改用 Word 内置标题样式或手动建目录。");
  }
  if (si.template_exact && !si.used_styles.empty()) line("套用的模板样式：`" + join(si.used_styles, "`, `") + "`");
  line("");
  const std::string n = std::to_string(all.size());
  line("## 逐条修改清单（共 " + n + " 条记录、" + n + " 处：" + join(count_parts(c, ""), " / ") + "）");
  line("> " + already_ok_line(si));
  if (all.empty()) {
    line("⚠ 未检测到需要修正的段落（修改清单为空）。");
    line("  可能原因：① 论文已符合学校模板格式，确实无需改动；");
    line("  ② 未能识别论文的章标题/正文区（标题无编号或写法特殊，已尝试兜底处理）；");
    line("  ③ 学校模板画像为空（未提取到明确的格式要求）。");
    line("  若确认论文需要修正，请把本报告连同论文文件发给客服定位。");
  }
  if (si.comment_count != 0)
    line("> 已在文档中添加 " + std::to_string(si.comment_count) +
         " 条 Word 批注，说明每处修改（可在 Word 中「删除所有批注」清理）。");
  line("");
  line("| # | 类型 | 修改前 | 修改后 | 内容摘要 | 置信度 |");
  line("|---|------|--------|--------|----------|--------|");
  std::size_t row_bytes = 0;
  for (const change_record* r : all) row_bytes += ROW_FRAME_BYTES + r->old.size() + 2 * r->new_.size() + r->text.size();
  for (const check_issue& item : manual_items) row_bytes += ROW_FRAME_BYTES + item.msg.size();
  out.reserve(out.size() + row_bytes);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const change_record& r = *all[i];
    out += "\n| ";
    out += std::to_string(i + 1);
    out += " | ";
    out += _type_label(r);
    out += " | ";
    out += docx::chinese_style_name(r.old);
    out += " | ";
    append_after_text(out, r);
    out += " | ";
    append_markdown_cell(out, excerpt_cell(r));
    out += " | ";
    out += conf_word(r);
    out += " |";
  }
  if (skipped_residue != 0) {
    line("");
    line("## 已跳过 " + std::to_string(skipped_residue) + " 处目录域/书签残留（脏数据，未套样式）");
  }
  if (!manual_items.empty()) {
    line("");
    line("## 待手动处理（本工具暂不自动修正，共 " + std::to_string(manual_items.size()) + " 项）");
    line("");
    line("> 以下项本工具暂不自动修正，请对照学校模板手动调整；与「格式校验报告」的（二）需手动处理项一一对应。");
    line("");
    for (const auto& item : manual_items)
      line("- **[" + (item.severity == "info" ? std::string("提示") : item.severity) + "]** " + item.msg);
  }
  return out;
}

std::optional<long long> read_change_count(std::string_view markdown) {
  static const rx::Regex COUNT(R"(## 逐条修改清单（共 \d+ 条记录、(\d+) 处)");
  const std::string text(markdown);
  if (auto m = COUNT.search(text)) return num::digits_value(m->group(1));
  return std::nullopt;
}

change_report_content change_report(const std::vector<change_record>& applied,
                                    const std::vector<change_record>& low_conf, long long skipped_residue,
                                    const style_info& si, const std::vector<check_issue>& manual_items) {
  const auto all = all_records(applied, low_conf);
  const Counts c = count(all);
  change_report_content out;
  out.title = "论文格式修改明细（标题与正文）";
  const std::string mode = si.template_exact ? "按学校模板真实样式" : GENERIC_NAME;
  out.summary.push_back("修改模式：" + mode + "（" + si.tmpl_name + "）");
  if (si.template_exact && !si.used_styles.empty())
    out.summary.push_back("套用样式：「" + join(si.used_styles, "」「") + "」");
  // What was brought to the requirements, as the records show it: no margin is named
  // where none changed, and no authority the run did not read.
  std::vector<std::string> unified;
  if (c.heading != 0 || c.body != 0) unified.push_back("字体、字号、首行缩进、行距");
  if (c.margin != 0) unified.push_back("页边距");
  std::string total = "共修改 " + std::to_string(c.changes) + " 处（" + std::to_string(all.size()) + " 条记录：" +
                      join(count_parts(c, " 处"), " / ") + "）";
  if (!unified.empty()) total += "：按「" + si.tmpl_name + "」的要求统一" + join(unified, "与");
  if (c.image != 0) total += "，并归一化图片布局（浮动→内嵌/超宽缩放/居中/去固定行距）";
  if (c.numbering != 0) total += "，并将正文自动编号转为普通文本";
  if (c.punct != 0) total += "，并自动修正中文半角标点（半角逗号/分号/冒号/问号/感叹号/括号→全角）";
  out.summary.push_back(total);
  out.summary.push_back(already_ok_line(si));
  out.summary.push_back("已跳过目录域/书签残留 " + std::to_string(skipped_residue) + " 处（脏数据，未改动，不影响正文）");
  if (si.comment_count != 0)
    out.summary.push_back("已在文档中添加 " + std::to_string(si.comment_count) +
                          " 条 Word 批注，说明每处修改；可在 Word 中「审阅→删除→删除所有批注」一键清理。");
  if (si.has_outline)
    out.summary.push_back("✅ 所套样式含 Word 大纲级别，Word 可据此一键生成目录。");
  else if (si.template_exact)
    out.summary.push_back(
        "⚠ 提示：所套用的学校标题样式未含 Word 大纲级别，Word 可能无法据此自动生成目录；"
        "如需一键出目录请告知，我可改用「套样式+补大纲级别」方案。");
  if (!manual_items.empty())
    out.summary.push_back("另有 " + std::to_string(manual_items.size()) +
                          " 项本工具暂不自动修正（结构页等），已列于表格末尾「待手动处理」行，需对照学校模板手动调整。");
  out.columns = {{"序号", 700}, {"类型", 1000}, {"修改前", 2100}, {"修改后", 2100}, {"内容摘要", 2260}, {"置信度", 900}};
  for (std::size_t i = 0; i < all.size(); ++i) {
    const change_record& r = *all[i];
    out.rows.push_back(
        {std::to_string(i + 1), _type_label(r), docx::chinese_style_name(r.old), after_text(r), excerpt_cell(r), conf_word(r)});
  }
  std::size_t next = all.size() + 1;
  for (const auto& item : manual_items)
    out.rows.push_back({std::to_string(next++), "待手动处理", "—", "需对照模板手动处理", item.msg, item.severity});
  return out;
}

std::filesystem::path _build_change_docx(const std::vector<change_record>& applied,
                                         const std::vector<change_record>& low_conf, long long skipped_residue,
                                         const style_info& sinfo, const std::filesystem::path& dst_docx,
                                         std::string_view version, const std::vector<check_issue>& manual_items) {
  const change_report_content c = change_report(applied, low_conf, skipped_residue, sinfo, manual_items);
  write_change_report(dst_docx, c.title, c.summary, c.columns, c.rows, version);
  return dst_docx;
}

}  // namespace headings_fix
