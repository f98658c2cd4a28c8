// heading_styles.cpp: for each heading level 1 to 3, the paragraph style that the
// template's own headings use, with its definition, so that the fixer can give thesis
// headings exactly that style. Table-of-contents lines, which often outnumber the real
// headings, never count; a level whose most used style is no heading style (headings
// written in Normal with direct formatting) gets no entry, since putting a body style on
// headings would spoil the body text. Headings whose numbers Word generates (automatic
// list numbering, so the text holds no number) count at their outline level; a level
// without numbered headings takes the heading style its headings are set in.
#include "format_profile.h"

#include <array>

#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/package/package.h"
#include "core/doc/reading/typed_headings.h"
#include "core/doc/reading/zones.h"
#include "core/doc/xml/names.h"

namespace format_profile {

bool _is_heading_style_id(std::string_view sid, const docx::StyleRecord* info) {
  static const rx::Regex HEADING_NAME("heading|标题", rx::IGNORECASE);
  // A style of its own name that gives its paragraphs an outline level ("章", "节") makes
  // headings to Word as heading 1 does; level 10 (w:val 9) is body text.
  constexpr int DEEPEST_OUTLINE_LEVEL = 8;
  if (info && info->outline_level && *info->outline_level >= 0 && *info->outline_level <= DEEPEST_OUTLINE_LEVEL)
    return true;
  std::string name = info ? info->name.value_or("") : "";
  if (HEADING_NAME.test(name)) return true;
  return sid == "Heading1" || sid == "Heading2" || sid == "Heading3";
}

/// Whether a style is one for the appendix's headings ("附录标题 3", "Appendix Heading 2"):
/// it takes a level of the appendix, never the body's.
static bool is_appendix_style(std::string_view sid, const docx::StyleRecord* info) {
  static const rx::Regex APPENDIX("附录|appendix", rx::IGNORECASE);
  return APPENDIX.test(sid) || (info && APPENDIX.test(info->name.value_or("")));
}

std::optional<std::string> _defined_heading_style(int n, const docx::StylesMap& styles,
                                                  const std::map<std::string, int>& used) {
  std::optional<std::string> first;
  for (const auto& [id, info] : styles.items()) {
    if (!id || (!info.type.empty() && info.type != "paragraph") || docx::is_contents_style(id, styles)) continue;
    if (is_appendix_style(*id, &info)) continue;
    if (!_is_heading_style_id(*id, &info) || _style_level(id, info.name) != n) continue;
    // A style the template's own paragraphs take is the one its author set the level in;
    // Word's built-in definition ahead of it in the table may be one nothing uses.
    if (const auto it = used.find(*id); it != used.end() && it->second > 0) return id;
    if (!first) first = id;
  }
  return first;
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

/// Whether a style name or id marks a table-of-contents style. Wider than the zones'
/// contents styles (docx::is_contents_style): this count takes "toc" anywhere in a name,
/// since a style it wrongly drops only loses a vote, while a contents style that votes
/// can take a heading level from the real headings.
static bool is_toc_style(std::string_view sid, const std::string& name) {
  std::string lname = uni::lower(name), lsid = uni::lower(sid);
  return lname.find("toc") != std::string::npos || name.find("目录") != std::string::npos ||
         lsid.rfind("toc", 0) == 0 || lsid.rfind("contents", 0) == 0;
}

Json _heading_style_map(docx::Element styles_root, const docx::StylesMap& styles, docx::Element root) {
  // The styles of the numbered headings; those of headings only their heading style makes
  // ("Chapter 1  Background" in Heading 1) count for a level without numbered ones, styled
  // or not (a template that sets its chapters in Normal keeps heading 1 for other titles).
  std::array<Counter, 3> counter, by_style;
  std::array<bool, 3> numbered = {false, false, false}, seen = {false, false, false};
  const std::vector<docx::ParagraphRecord> paras = docx::paragraphs(root);
  const docx::DocZones zones = docx::read_zones(paras, styles);
  for (std::size_t i = 0; i < paras.size(); ++i) {
    // Only body-level paragraphs vote: the cells of a table style ("0.5", "2.52") and
    // the contents' lines would outvote the real headings.
    if (!zones[i].body_level()) continue;
    const std::string text = uni::strip(paras[i].text);
    if (zones[i].toc_residue) continue;
    // The text's number, or the number Word generates at the paragraph's outline level: a
    // level its style alone gives says nothing of which style the template's numbered
    // headings take.
    const std::optional<int> level = zones[i].heading_level;
    if (!level || *level < 1 || *level > 3) continue;
    if (zones[i].role == docx::Role::Heading) seen[*level - 1] = true;
    if (!zones[i].heading_by_style && zones[i].role == docx::Role::Heading) numbered[*level - 1] = true;
    const std::string sid = paras[i].style.value_or("");
    if (sid.empty()) continue;  // an unstyled paragraph is not counted as Normal
    const docx::StyleRecord* info = styles.find(sid);
    std::string name = info ? info->name.value_or("") : "";
    if (is_toc_style(sid, name) || is_appendix_style(sid, info)) continue;
    if (zones[i].heading_by_style) {
      if (zones[i].role == docx::Role::Heading && _is_heading_style_id(sid, info)) by_style[*level - 1].add(sid);
      continue;
    }
    // A numbered sentence in a body style (a note such as "1、正文用宋体小四号。") is no
    // heading sample; a paragraph in a heading style is the template's own sample of
    // that style, however long its title.
    if (!_is_heading_style_id(sid, info) && docx::_looks_like_body_despite_heading_style(text)) continue;
    counter[*level - 1].add(sid);
  }

  std::array<std::optional<std::string>, 3> chosen;
  for (int level = 1; level <= 3; ++level) {
    const Counter& votes = numbered[level - 1] || !counter[level - 1].counts.empty() ? counter[level - 1] : by_style[level - 1];
    const std::string* sid = votes.top();
    // Only the most used style is tested: trying the runner-up would put a style that
    // the template's headings mostly do not use on every thesis heading.
    if (sid && _is_heading_style_id(*sid, styles.find(*sid))) chosen[level - 1] = *sid;
  }
  // A template that sets its headings in its own heading styles and shows no heading of
  // the level below (a skeleton of chapters and sections) keeps the heading style it
  // defines for that level.
  const std::map<std::string, int> used = _body_style_usage(root, styles.base_paragraph_style());
  for (int level = 2; level <= 3; ++level)
    if (!chosen[level - 1] && !seen[level - 1] && chosen[level - 2] &&
        chosen[level - 2] == _defined_heading_style(level - 1, styles, used))
      chosen[level - 1] = _defined_heading_style(level, styles, used);

  Json out = Json::object();
  for (int level = 1; level <= 3; ++level) {
    if (!chosen[level - 1]) continue;
    const std::string* sid = &*chosen[level - 1];
    const docx::StyleRecord* info = styles.find(*sid);
    std::string name = info ? info->name.value_or("") : "";
    std::string font, size;
    if (info) {
      // The Chinese font the style states itself; a Latin font alone states none.
      font = docx::east_asia_slot(info->rpr, styles.theme);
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
