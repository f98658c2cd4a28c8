// extract.cpp: the format profile of one template, in a fixed order of steps: styles,
// document, heading styles and body candidates, body style, margins, the table verdict,
// reference examples, comment requirements, structural pages, the requirement section,
// the heading styles the template's headings use with their comment overrides, the
// merged requirements per level, and the back-fill of the style records.
#include "format_profile.h"

#include "detail.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/docxutils/keywords.h"
#include "core/docxutils/names.h"
#include "core/docxutils/package.h"
#include "core/docxutils/zones.h"
#include "core/three_line_table/three_line_table.h"

namespace format_profile {

using js::truthy;
using detail::member;

static const char* const NOTE_THREE_LINE = "模板含三线表样例（判定为三线表规范）";
static const char* const NOTE_BOXED = "模板含框线/竖线表格样例（非标准三线表）";
static const char* const NOTE_NO_SAMPLE = "模板未检测到数据表样例（无法判定三线表规范）";

/// Paragraphs from the reference heading on that are searched for example entries.
constexpr std::size_t REFERENCE_WINDOW_PARAS = 60;
constexpr std::size_t MAX_REFERENCE_EXAMPLES = 8;

/// The six raw fields of a style's own definition (nothing inherited). Its font is the
/// Chinese font it states itself: a Latin font alone states none.
static Json style_record(const std::string& sid, const std::string& name, const docx::StyleRecord& info,
                         const docx::ThemeFonts& theme) {
  Json rec = Json::object();
  rec["styleId"] = sid;
  rec["name"] = name;
  rec["font"] = docx::east_asia_slot(info.rpr, theme);
  rec["size"] = std::string(docx::prop(info.rpr, "sz"));
  rec["firstLineChars"] = std::string(docx::prop(info.ppr, "firstLineChars"));
  rec["line"] = std::string(docx::prop(info.ppr, "line"));
  return rec;
}

/// The table verdict: one three-line sample decides for true; tables with drawn
/// vertical or inner lines and none three-line give false; otherwise no verdict.
static std::pair<Json, const char*> table_verdict(docx::Element styles_root, docx::Element root) {
  std::vector<three_line::table_sample> samples;
  try {
    samples = three_line::sample_table_lines(root, styles_root);
  } catch (...) {
    // A table the sampler cannot judge must not cost the whole profile.
    samples.clear();
  }
  bool any_lines = false;
  for (const auto& s : samples) {
    if (s.three_line) return {true, NOTE_THREE_LINE};
    any_lines = any_lines || s.has_vertical || s.has_inside_h;
  }
  if (any_lines) return {false, NOTE_BOXED};
  return {nullptr, NOTE_NO_SAMPLE};
}

/// Splits at every line boundary that a text may hold (line feed, carriage return with
/// or without line feed, vertical tab, form feed, file/group/record separators, next
/// line, line and paragraph separators).
static std::vector<std::string> split_lines(std::string_view s) {
  std::vector<std::string> lines;
  std::string cur;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t start = i;
    char32_t cp = uni::next_cp(s, i);
    switch (cp) {
      case U'\r':
        if (i < s.size() && s[i] == '\n') ++i;
        [[fallthrough]];
      case U'\n': case 0x0B: case 0x0C: case 0x1C: case 0x1D: case 0x1E: case 0x85: case 0x2028: case 0x2029:
        lines.push_back(std::move(cur));
        cur.clear();
        break;
      default:
        cur.append(s.substr(start, i - start));
    }
  }
  if (!cur.empty()) lines.push_back(std::move(cur));
  return lines;
}

/// Lines opening with "[n]" within the paragraphs from the reference list's heading on,
/// as the zones read it.
static Json reference_examples(docx::Element root, const docx::StylesMap& styles) {
  static const rx::Regex ENTRY(R"(\[\d+\])");
  const std::vector<docx::ParagraphRecord> paras = docx::paragraphs(root);
  Json out = Json::array();
  const std::optional<std::size_t> start = docx::read_zones(paras, styles).ref_start;
  if (!start) return out;
  std::string window;
  for (std::size_t i = *start; i < paras.size() && i < *start + REFERENCE_WINDOW_PARAS; ++i) {
    if (i > *start) window += '\n';
    window += paras[i].text;
  }
  for (const std::string& line : split_lines(window)) {
    std::string t = uni::strip(line);
    if (!ENTRY.match(t)) continue;
    out.push_back(t);
    if (out.size() == MAX_REFERENCE_EXAMPLES) break;
  }
  return out;
}

/// Adds every non-null pair of `spec` whose key the record does not hold yet.
static void back_fill(Json& target, const Json& spec) {
  if (!target.is_object() || !spec.is_object()) return;
  for (auto it = spec.begin(); it != spec.end(); ++it)
    if (!it->is_null() && !target.contains(it.key())) target[it.key()] = *it;
}

Json extract(const std::filesystem::path& path) {
  static const rx::Regex HEADING_NAME(R"(标题\s*\d)");

  // The styles part is parsed once, before the document as always, and every step that
  // needs it reads this tree.
  const std::optional<docx::XmlDoc> styles_doc = docx::read_part(docx::Package::open(path), "word/styles.xml");
  const docx::Element styles_root = styles_doc ? styles_doc->root() : docx::Element{};
  docx::LoadedDocx loaded = docx::load(path);
  docx::StylesMap styles = docx::package_styles(loaded.pkg, styles_root);
  const docx::Element root = loaded.root();

  // The default paragraph style is the body candidate whatever its id or name.
  const std::string default_sid = styles.base_paragraph_style();
  Json headings = Json::object();
  std::vector<Json> body_cands;
  for (const auto& [id, info] : styles.items()) {
    const std::string sid = id.value_or("");
    const std::string nm = info.name.value_or("");
    // A table-of-contents style ("TOC 标题1") names a heading level but styles contents lines.
    if (docx::is_contents_style(id, styles)) continue;
    if (sid == "Heading1" || sid == "Heading2" || sid == "Heading3" || HEADING_NAME.test(nm)) {
      auto level = _style_level(id, nm);
      if (level && *level >= 1 && *level <= 3) headings[std::to_string(*level)] = style_record(sid, nm, info, styles.theme);
    }
    if (docx::is_body_style_name(sid) || docx::is_body_style_name(nm) || (id && *id == default_sid))
      body_cands.push_back(style_record(sid, nm, info, styles.theme));
  }

  // The style the template's body paragraphs use, whatever its name; the candidates by
  // name only for a template without body paragraphs.
  Json body = nullptr;
  if (const std::optional<std::string> used = _body_text_style(root, styles)) {
    if (const docx::StyleRecord* info = styles.find(*used)) body = style_record(*used, info->name.value_or(""), *info, styles.theme);
  }
  if (body.is_null())
    if (const Json* picked = _pick_body_style(body_cands, root, default_sid)) body = *picked;

  Json page = docx::margins(root);
  auto [three_line, note] = table_verdict(styles_root, root);
  Json ref_example = reference_examples(root, styles);

  docx::comment_specs cspecs = docx::extract_comment_specs(docx::comments(path));
  if (!cspecs.is_object()) cspecs = Json::object();
  if (!cspecs["cats"].is_object()) cspecs["cats"] = Json::object();
  std::string body_sid = body.is_object() ? body.value("styleId", "") : "";
  if (body_sid.empty()) body_sid = default_sid;
  _extract_structural_dual_specs(root, cspecs["cats"], &styles, body_sid);

  Json spec = _build_spec(cspecs);
  const Json& cats = spec["cats"];

  Json hs = _heading_style_map(styles_root, styles, root);
  for (int n = 1; n <= 3; ++n) {
    const std::string key = std::to_string(n);
    if (!hs.contains(key)) continue;
    const Json& cspec = member(cats, "h" + key);
    if (!truthy(cspec) || !cspec.is_object()) continue;
    Json& rec = hs[key];
    if (truthy(member(cspec, "size"))) {
      rec["size"] = member(cspec, "size");
      rec["from_comment"] = true;
    }
    if (truthy(member(cspec, "zh_font"))) {
      rec["font"] = member(cspec, "zh_font");
      rec["from_comment"] = true;
    }
    if (!member(cspec, "outline_level").is_null()) {
      rec["outline_level"] = member(cspec, "outline_level");
      rec["outline_from_comment"] = true;
    }
  }

  Json levels = Json::object();
  for (int n = 1; n <= 3; ++n) {
    const std::string key = std::to_string(n);
    Json base = Json::object();
    if (hs.contains(key)) base = _effective_style_spec(hs[key].value("styleId", ""), styles);
    levels[key] = _merge_specs(base, member(cats, "h" + key));
  }
  levels["body"] = _merge_specs(_effective_style_spec(body_sid, styles), member(cats, "body"));
  for (auto it = cats.begin(); it != cats.end(); ++it) {
    const std::string& k = it.key();
    if (k == "body" || k == "1" || k == "2" || k == "3") continue;
    levels[k] = *it;
  }

  for (auto it = levels.begin(); it != levels.end(); ++it) {
    if (it.key() == "body") {
      back_fill(body, *it);
      continue;
    }
    if (headings.contains(it.key())) back_fill(headings[it.key()], *it);
    if (hs.contains(it.key())) back_fill(hs[it.key()], *it);
  }

  Json tables = Json::object();
  tables["threeLine"] = three_line;
  tables["note"] = note;

  Json prof = Json::object();
  prof["source"] = path.filename().string();
  prof["headings"] = std::move(headings);
  prof["headingStyles"] = std::move(hs);
  prof["body"] = std::move(body);
  prof["levels"] = std::move(levels);
  prof["page"] = std::move(page);
  prof["tables"] = std::move(tables);
  prof["refExample"] = std::move(ref_example);
  prof["spec"] = spec;
  prof["comment_count"] = spec["comment_count"];
  return prof;
}

std::string profile_text(const Json& profile) { return js::dump(profile, 2); }

}  // namespace format_profile
