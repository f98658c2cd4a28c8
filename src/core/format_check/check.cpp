// check.cpp: the comparisons of a thesis with the template values of a format profile:
// headings without a heading style, styled headings whose own size or East Asian font
// differs from the template's heading style, body text in another size, other page
// margins, and tables with vertical lines where the template's tables are three-line.
// Values are compared as the raw attribute texts the thesis and the profile hold.
#include "core/format_check/format_check.h"

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/judgement/page_setup.h"
#include "core/doc/package/package.h"
#include "core/doc/reading/typed_headings.h"
#include "core/doc/records/records.h"
#include "core/three_line_table/three_line_table.h"

namespace format_check {

std::string _lvl_name(int lvl) {
  switch (lvl) {
    case 1: return "一级标题";
    case 2: return "二级标题";
    case 3: return "三级标题";
    default: return "标题";
  }
}

// A member that should hold an object; anything else reads as the empty object.
static const Json& object_member(const Json& obj, const std::string& key) {
  static const Json empty = Json::object();
  if (!obj.is_object()) return empty;
  auto it = obj.find(key);
  return it != obj.end() && it->is_object() ? *it : empty;
}

static const Json& member(const Json& obj, const std::string& key) {
  static const Json null_json;
  if (!obj.is_object()) return null_json;
  auto it = obj.find(key);
  return it == obj.end() ? null_json : *it;
}

// A profile value differs from the thesis's attribute text unless it is that same text;
// a number written into the profile by hand therefore always differs.
static bool differs(const Json& tpl, std::string_view found) {
  return !(tpl.is_string() && tpl.get_ref<const std::string&>() == found);
}

static bool is_heading_styled(const std::optional<std::string>& style) {
  static const rx::Regex zh_heading(R"(标题\s*\d)");
  if (!style) return false;
  return *style == "Heading1" || *style == "Heading2" || *style == "Heading3" || zh_heading.test(*style);
}

static void check_headings(const std::vector<docx::ParagraphRecord>& paras, const docx::DocZones& zones,
                           const Json& heading_specs, std::vector<template_issue>& out) {
  for (std::size_t i = 0; i < paras.size(); ++i) {
    // Table cells, text boxes and contents lines are never headings.
    if (!zones[i].body_level()) continue;
    const docx::ParagraphRecord& p = paras[i];
    const std::string txt = uni::strip(p.text);
    const docx::heading_info h = docx::detect_heading(txt);
    if (!h.level) continue;
    // The reading of the whole thesis decides: a body sentence that opens with a number
    // (「12.5%的样本来自问卷调查…。」) is no heading.
    if (zones[i].role != docx::Role::Heading || zones[i].reads_as_body) continue;
    const int lvl = *h.level;
    if (!is_heading_styled(p.style)) {
      std::string msg = "疑似" + _lvl_name(lvl) + "未套标题样式：「" + uni::left(txt, 24) + "」";
      if (h.confidence < 0.9)
        msg += "（置信度 " + num::format_int(static_cast<long long>(h.confidence * 100)) + "%）";
      out.push_back({"高", "标题层级", std::move(msg),
                     "一键修正自动套用「标题 " + num::format_int(lvl) + "」样式，使 Word 可一键生成目录"});
      continue;
    }
    const Json& spec = member(heading_specs, num::format_int(lvl));
    if (!js::truthy(spec) || !spec.is_object()) continue;
    // Only what the heading's first run sets itself is compared; style values are the template's.
    const std::string_view sz = docx::prop(p.rpr, "sz");
    const std::string_view font = docx::prop(p.rpr, "eastAsia");
    std::vector<std::string> mism;
    if (js::truthy(member(spec, "size")) && !sz.empty() && differs(member(spec, "size"), sz))
      mism.push_back("字号 " + std::string(sz) + "≠模板 " + js::text_of(spec, "size"));
    if (js::truthy(member(spec, "font")) && !font.empty() && differs(member(spec, "font"), font))
      mism.push_back("中文字体 " + std::string(font) + "≠模板 " + js::text_of(spec, "font"));
    if (mism.empty()) continue;
    std::string msg = _lvl_name(lvl) + "「" + uni::left(txt, 20) + "」与模板不符：";
    for (std::size_t i = 0; i < mism.size(); ++i) msg += (i ? "；" : "") + mism[i];
    out.push_back({"中", "标题样式", std::move(msg), "按模板标题样式修正字体/字号"});
  }
}

// At most this many body paragraphs are reported: one wrong size is usually everywhere.
static constexpr int MAX_BODY_FINDINGS = 3;

static void check_body(const std::vector<docx::ParagraphRecord>& paras, const Json& body_spec,
                       std::vector<template_issue>& out) {
  const Json& want = member(body_spec, "size");
  if (!js::truthy(want) && !js::truthy(member(body_spec, "font"))) return;
  int sampled = 0;
  for (const docx::ParagraphRecord& p : paras) {
    if (p.style && !p.style->empty() && *p.style != "Normal") continue;
    if (uni::strip(p.text).empty()) continue;
    const std::string_view sz = docx::prop(p.rpr, "sz");
    if (sz.empty()) continue;
    if (js::truthy(want) && differs(want, sz)) {
      out.push_back({"中", "正文", "正文段落字号 " + std::string(sz) + "≠模板 " + js::text_of(body_spec, "size"),
                     "按模板正文样式批量修正"});
      ++sampled;
    }
    if (sampled >= MAX_BODY_FINDINGS) break;
  }
}

// The margins of the sections that hold the chapters against the template's (the check's
// and the fix's judgement, docx::margin_departs), in centimetres.
static void check_margins(docx::Element root, const Json& tpl_pg, const std::vector<docx::Element>& chapter_text,
                          std::vector<template_issue>& out) {
  Json page_only = Json::object();
  page_only["page"] = tpl_pg;
  std::vector<Json> sections;
  for (const docx::Element sect : docx::chapter_sections(root, chapter_text)) sections.push_back(docx::section_margins(sect));
  for (const docx::RequiredMargin& want : docx::required_margins(page_only)) {
    const std::vector<std::string> departing = docx::departing_edges(sections, want);
    if (departing.empty()) continue;
    const std::string& found = departing.front();
    out.push_back({"中", "页边距", std::string("页边距") + want.side->label + "边：实际 " + found + " ≠ 模板 " + want.shown,
                   "按模板页边距调整"});
  }
}

static void check_tables(const std::filesystem::path& client_path, docx::Element root, const Json& tpl_tbl,
                         std::vector<template_issue>& out) {
  const Json& three_line = member(tpl_tbl, "threeLine");
  if (!(three_line.is_boolean() && three_line.get<bool>())) return;
  std::vector<three_line::table_sample> samples;
  // The table comparison is a bonus: a styles part or table it cannot read costs only it.
  try {
    const three_line::styles_root styles = three_line::_load_styles_root(client_path);
    samples = three_line::sample_table_lines(root, styles.root());
  } catch (...) {
    samples.clear();
  }
  for (const three_line::table_sample& s : samples) {
    if (!s.has_vertical) continue;
    out.push_back({"中", "表格", "表 " + num::format_int(s.index.value_or(0)) + " 含竖线/左右边线，非标准三线表",
                   "按三线表规范（仅顶/底/栏目线，无竖线）重设边框"});
  }
}

std::vector<template_issue> check(const std::filesystem::path& client_path, const Json& profile) {
  const docx::LoadedDocx doc = docx::load(client_path);
  const docx::Element root = doc.root();
  const std::vector<docx::ParagraphRecord> paras = docx::paragraphs(root);
  const std::optional<docx::XmlDoc> styles_doc = docx::styles_part_or_none(doc.pkg);
  const docx::StylesMap styles = styles_doc ? docx::styles_from_root(styles_doc->root()) : docx::StylesMap{};
  const docx::DocZones zones = docx::read_zones(paras, styles);

  std::vector<template_issue> out;
  check_headings(paras, zones, object_member(profile, "headings"), out);
  check_body(paras, object_member(profile, "body"), out);
  check_margins(root, object_member(profile, "page"), docx::chapter_text(root, paras, zones), out);
  check_tables(client_path, root, object_member(profile, "tables"), out);
  for (template_issue& f : _check_refs(paras, zones)) out.push_back(std::move(f));
  return out;
}

}  // namespace format_check
