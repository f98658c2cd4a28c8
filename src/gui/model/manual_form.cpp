/*
 * Builds the form once as a flat list of rows, in which a section row opens a group and the field
 * rows after it belong to that group. A field's key starts with its section's prefix, and
 * collection relies on those prefixes to drop the reference details. A confirmed form comes in as
 * controls and leaves as a JSON object holding only what was filled in.
 */
#include "gui/model/manual_form.h"

#include <utility>

#include "core/common/unicode.h"

namespace gui::manual {

namespace {

// `kind` picks the control and also ends the value key, so one list must not hold the same kind
// twice.
struct Field {
  const char* kind;
  const char* label;
  const char* hint;
};

constexpr Field ZH{"zh_font", "中文字体", "中文如 黑体"};
constexpr Field ZH_BODY{"zh_font", "中文字体", "中文如 宋体"};
constexpr Field EN{"en_font", "英文字体", "英文如 Times New Roman"};
constexpr Field SIZE_BIG{"size", "字号", "如 小二"};
constexpr Field SIZE_SMALL{"size", "字号", "如 小四"};
constexpr Field ALIGN{"align", "对齐方式", ""};
constexpr Field LINE_TYPE{"line_type", "行距类型", ""};
constexpr Field LINE_VAL{"line_val", "行距值", "固定/最小值时填磅"};

// These lists are filled during start-up, so manual_form() must not be called from another file's
// static initialiser.
const std::vector<Field> HEADING = {ZH, EN, SIZE_BIG, ALIGN, {"bold", "加粗", "是否加粗"},
                                    {"before", "段前间距", "单位：磅"}, {"after", "段后间距", "单位：磅"},
                                    LINE_TYPE, LINE_VAL};
const std::vector<Field> BODY = {ZH_BODY, EN, SIZE_SMALL, ALIGN, LINE_TYPE, LINE_VAL,
                                 {"indent", "首行缩进", "单位：字符"}};
const std::vector<Field> TEXT_BLOCK = {ZH_BODY, EN, SIZE_SMALL, LINE_TYPE, LINE_VAL};

using Names = std::pair<const char*, const char*>;

std::vector<FormRow> build_manual_form() {
  std::vector<FormRow> rows;
  auto sec = [&](std::string title) { rows.push_back({std::move(title), {}, {}, {}}); };
  auto row = [&](std::string label, std::string key, std::string kind, std::string hint) {
    rows.push_back({std::move(label), std::move(key), std::move(kind), std::move(hint)});
  };
  // Prefix "1_" with kind "zh_font" gives the key "1_zh_font".
  auto fields = [&](const std::string& prefix, const std::vector<Field>& list) {
    for (const Field& f : list) row(f.label, prefix + f.kind, f.kind, f.hint);
  };
  sec("全局默认（留空=通用规范）");
  row("英文字体（默认 Times New Roman）", std::string(GLOBAL_EN_FONT_KEY), "en_font",
      "所有类目的英文/拉丁字体默认取值；某类目单独填了则覆盖此项");
  for (auto [digit, title] : {Names{"1", "① 一级标题"}, Names{"2", "② 二级标题"}, Names{"3", "③ 三级标题"}}) {
    sec(title);
    fields(std::string(digit) + "_", HEADING);
  }
  sec("正文");
  fields("body_", BODY);
  sec("摘要·标题");
  fields("abs_t_", {ZH, EN, SIZE_BIG});
  sec("摘要·正文");
  fields("abs_", TEXT_BLOCK);
  sec("参考文献（引用格式默认 GB/T 7714 顺序编码制）");
  row("引用默认格式（GB/T 7714）", std::string(REF_DEFAULT_KEY), "ref_default", "勾选则下方参考文献项无需填写");
  sec("参考文献·标题");
  fields("ref_t_", {ZH, EN, SIZE_SMALL});
  sec("参考文献·条目");
  fields("ref_i_", TEXT_BLOCK);
  for (auto [n, label] : {Names{"1", "1-9 条·悬挂缩进"}, Names{"2", "10-99 条·悬挂缩进"}, Names{"3", "100-999 条·悬挂缩进"}})
    row(label, std::string("ref_i_hanging_") + n, "num", "单位：字符");
  sec("页面边距（留空用通用规范 2.5 厘米）");
  for (auto [side, label] : {Names{"top", "上"}, Names{"bottom", "下"}, Names{"left", "左"}, Names{"right", "右"}})
    row(label, std::string("page_") + side, "num", "厘米");
  return rows;
}

}  // namespace

const std::vector<FormRow>& manual_form() {
  static const std::vector<FormRow> FORM = build_manual_form();
  return FORM;
}

// With the present rows this marks indices 52 to 64, from the reference title section to the last
// hanging indent.
std::vector<bool> ref_detail_rows() {
  const auto& form = manual_form();
  std::vector<bool> in(form.size(), false);
  bool inside = false;
  for (std::size_t i = 0; i < form.size(); ++i) {
    if (form[i].is_section()) {
      // The range hangs on the wording of two section titles, so rewording either must be matched
      // here. The flag changes before it is stored: the opening title is inside, the margin title
      // is not.
      if (form[i].label.find("参考文献·标题") != std::string::npos) inside = true;
      else if (form[i].label.find("页面边距") != std::string::npos) inside = false;
    }
    in[i] = inside;
  }
  return in;
}

// Kinds not named here, such as "num", "before" or "line_val", fall through to plain text.
std::string_view value_tag(std::string_view kind) {
  if (kind == "ref_default" || kind == "bold") return "bool";
  if (kind == "zh_font" || kind == "en_font") return "combo_edit";
  if (kind == "size" || kind == "align" || kind == "line_type") return "combo";
  return "text";
}

static bool is_ticked(std::string_view v) { return v == "1" || v == "true"; }

Json collect_values(const std::vector<Control>& controls) {
  bool ref_default = false;
  // A first pass finds the switch, so its place among the controls does not matter.
  for (const Control& c : controls)
    if (c.key == REF_DEFAULT_KEY) ref_default = is_ticked(c.value);
  Json values = Json::object();
  for (const Control& c : controls) {
    if (ref_default && (c.key.starts_with("ref_t_") || c.key.starts_with("ref_i_"))) continue;
    if (c.tag == "bool") {
      // An unticked box leaves no key at all, so a missing key means off.
      if (is_ticked(c.value)) values[c.key] = true;
      continue;
    }
    // Alignment and line-spacing words are later matched without trimming, so stray spaces must go
    // here.
    std::string text = uni::strip(c.value);
    if (!text.empty()) values[c.key] = std::move(text);
  }
  return values;
}

Json dialog_start_values(const Json& init) {
  // An `init` that is no object starts an empty form.
  Json start = init.is_object() ? init : Json::object();
  const Json* en = js::find_member(start, GLOBAL_EN_FONT_KEY);
  if (!en || !js::truthy(*en)) start[std::string(GLOBAL_EN_FONT_KEY)] = DEFAULT_EN_FONT;
  return start;
}

}  // namespace gui::manual
