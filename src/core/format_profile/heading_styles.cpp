// heading_styles.cpp: for each heading level 1 to 3, the paragraph style that the
// template's own headings use, with its definition, so that the fixer can give thesis
// headings exactly that style. Table-of-contents lines, which often outnumber the real
// headings, never count; a level whose most used style is no heading style (headings
// written in Normal with direct formatting) gets no entry, since putting a body style on
// headings would spoil the body text. Headings whose numbers Word generates (automatic
// list numbering, so the text holds no number) count at their outline level.
#include "format_profile.h"

#include <array>
#include <set>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/docxutils/headings.h"
#include "core/docxutils/names.h"
#include "core/docxutils/package.h"

namespace format_profile {

bool _is_heading_style_id(std::string_view sid, const docx::StyleRecord* info) {
  static const rx::Regex HEADING_NAME("heading|标题", rx::IGNORECASE);
  std::string name = info ? info->name.value_or("") : "";
  if (HEADING_NAME.test(name)) return true;
  return sid == "Heading1" || sid == "Heading2" || sid == "Heading3";
}

namespace {

/// Style id -> paragraphs counted, in the order each id was first counted.
struct Counter {
  std::vector<std::pair<std::string, int>> counts;
  void add(const std::string& sid) {
    for (auto& [k, n] : counts)
      if (k == sid) { ++n; return; }
    counts.emplace_back(sid, 1);
  }
  /// The most used id; the first counted among equals.
  const std::string* top() const {
    const std::pair<std::string, int>* best = nullptr;
    for (const auto& c : counts)
      if (!best || c.second > best->second) best = &c;
    return best ? &best->first : nullptr;
  }
};

}  // namespace

/// What a paragraph style says about automatic numbering and outline level.
struct StyleOutline {
  std::optional<std::string> based_on;
  std::optional<std::string> num_id;   // w:numPr/w:numId; "0" switches numbering off
  std::optional<std::string> outline;  // w:outlineLvl, 0-based
};
using OutlineTable = std::map<std::string, StyleOutline>;

/// Reads numbering and outline level of the paragraph properties `ppr` into `out`.
static void read_outline(docx::Element ppr, StyleOutline& out) {
  if (docx::Element id = ppr.child(docx::W_NUMPR).child(docx::W_NUMID))
    out.num_id = std::string(id.attr(docx::W_VAL));
  if (docx::Element lvl = ppr.child(docx::W_OUTLINELVL)) out.outline = std::string(lvl.attr(docx::W_VAL));
}

/// Numbering and outline level of every style of the styles part; empty without one.
static OutlineTable outline_table(docx::Element styles_root) {
  OutlineTable table;
  for (docx::Element st : styles_root.children(docx::W_STYLE)) {
    StyleOutline o;
    if (docx::Element b = st.child(docx::W_BASEDON)) o.based_on = std::string(b.attr(docx::W_VAL));
    read_outline(st.child(docx::W_PPR), o);
    table[std::string(st.attr(docx::W_STYLEID))] = std::move(o);
  }
  return table;
}

/// Heading level of a paragraph that Word numbers itself: numbered (by the paragraph or
/// its style chain, numId 0 meaning "not numbered") and with an outline level (the
/// paragraph's own, else the nearest in its style chain). nullopt otherwise.
static std::optional<int> generated_number_level(docx::Element p, const std::string& sid, const OutlineTable& table) {
  StyleOutline own;
  read_outline(p.child(docx::W_PPR), own);
  std::optional<std::string> num_id = own.num_id, outline = own.outline;
  std::set<std::string> seen;
  for (std::optional<std::string> cur = sid; cur && !seen.count(*cur) && (!num_id || !outline);) {
    seen.insert(*cur);
    auto it = table.find(*cur);
    if (it == table.end()) break;
    if (!num_id) num_id = it->second.num_id;
    if (!outline) outline = it->second.outline;
    cur = it->second.based_on;
  }
  if (!num_id || num_id->empty() || *num_id == "0" || !outline) return std::nullopt;
  auto lvl = num::parse_int(*outline);
  if (!lvl || *lvl < 0 || *lvl > 8) return std::nullopt;
  return static_cast<int>(*lvl) + 1;
}

/// Whether a style name or id marks a table-of-contents style.
static bool is_toc_style(std::string_view sid, const std::string& name) {
  std::string lname = uni::lower(name), lsid = uni::lower(sid);
  return lname.find("toc") != std::string::npos || name.find("目录") != std::string::npos ||
         lsid.rfind("toc", 0) == 0 || lsid.rfind("contents", 0) == 0;
}

Json _heading_style_map(docx::Element styles_root, const docx::StylesMap& styles, docx::Element root) {
  std::array<Counter, 3> counter;
  std::optional<OutlineTable> outlines;  // read once, when a heading without number needs it
  for (docx::Element p : root.iter(docx::W_P)) {
    std::string text = uni::strip(docx::para_text(p));
    if (docx::is_toc_residue(text)) continue;
    std::string sid(p.child(docx::W_PPR).child(docx::W_PSTYLE).attr(docx::W_VAL));
    if (sid.empty()) continue;  // an unstyled paragraph is not counted as Normal
    auto level = docx::detect_heading(text).level;
    if (!level && !text.empty()) {
      if (!outlines) outlines = outline_table(styles_root);
      level = generated_number_level(p, sid, *outlines);
    }
    if (!level || *level < 1 || *level > 3) continue;
    if (docx::_looks_like_body_despite_heading_style(text)) continue;
    const docx::StyleRecord* info = styles.find(sid);
    std::string name = info ? info->name.value_or("") : "";
    if (is_toc_style(sid, name)) continue;
    counter[*level - 1].add(sid);
  }

  Json out = Json::object();
  for (int level = 1; level <= 3; ++level) {
    const std::string* sid = counter[level - 1].top();
    if (!sid) continue;
    const docx::StyleRecord* info = styles.find(*sid);
    // Only the most used style is tested: trying the runner-up would put a style that
    // the template's headings mostly do not use on every thesis heading.
    if (!_is_heading_style_id(*sid, info)) continue;
    std::string name = info ? info->name.value_or("") : "";
    std::string font, size;
    if (info) {
      std::string_view east = docx::prop(info->rpr, "eastAsia"), ascii = docx::prop(info->rpr, "ascii");
      font = std::string(!east.empty() ? east : ascii);
      size = std::string(docx::prop(info->rpr, "sz"));
    }
    Json rec = Json::object();
    rec["level"] = level;
    rec["styleId"] = *sid;
    rec["name"] = name.empty() ? *sid : name;
    rec["font"] = font;
    rec["size"] = size;
    rec["xml"] = docx::style_xml(styles_root, *sid);
    out[std::to_string(level)] = std::move(rec);
  }
  return out;
}

}  // namespace format_profile
