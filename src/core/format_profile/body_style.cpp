// body_style.cpp: the style of the template's body text. First the paragraph style that
// most body paragraphs of the template use, by the zone reading: schools often write
// their body in a style of their own (论文正文, 正文内容), and Normal then styles only the
// cover and the notes. Only a template without body paragraphs falls back to the
// body-style candidates by name. Word's built-in sheet holds Body Text 2, Body Text 3
// Char and the like after Normal; their names begin with a body-style name, so among the
// candidates a prefix hit must never outrank a whole name, or an 8 pt auxiliary style
// would become the profile's body.
#include "format_profile.h"

#include <algorithm>
#include <set>

#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/reading/zones.h"
#include "core/doc/xml/names.h"

namespace format_profile {

/// Stripped, lower-cased, without any white space.
static std::string reduce_name(std::string_view s) { return uni::remove_ws(uni::lower(uni::strip(s))); }

/// The body-style names reduced the same way ("body text" and "bodytext" fall together).
static const std::set<std::string>& body_exact() {
  static const std::set<std::string> names = [] {
    std::set<std::string> out;
    for (const std::string& n : docx::BODY_STYLE_NAMES) out.insert(reduce_name(n));
    return out;
  }();
  return names;
}

std::map<std::string, int> _body_style_usage(docx::Element root, const std::string& default_sid) {
  std::map<std::string, int> use;
  for (docx::Element p : root.iter(docx::W_P)) {
    std::string sid = default_sid;
    std::string_view v = p.child(docx::W_PPR).child(docx::W_PSTYLE).attr(docx::W_VAL);
    if (!v.empty()) sid = std::string(v);
    ++use[sid];
  }
  return use;
}

bool _is_exact_body_name(const std::optional<std::string>& sid, const std::optional<std::string>& name) {
  for (const auto* v : {&sid, &name}) {
    std::string r = reduce_name(v->value_or(""));
    if (!r.empty() && body_exact().count(r)) return true;
  }
  return false;
}

/// A text member of a candidate record, nullopt when absent or not text.
static std::optional<std::string> text_member(const Json& rec, const char* key) {
  if (!rec.is_object()) return std::nullopt;
  auto it = rec.find(key);
  if (it == rec.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

/// Whether a style of the chain of `sid` is a caption style by name ("caption", "题注").
static bool is_caption_style(const std::string& sid, const docx::StylesMap& styles) {
  static const rx::Regex CAPTION("caption|题注", rx::IGNORECASE);
  const docx::StyleRecord* st = styles.find(sid);
  return CAPTION.test(sid) || (st && CAPTION.test(st->name.value_or("")));
}

std::optional<std::string> _body_text_style(const std::vector<docx::ParagraphRecord>& paras,
                                            const docx::DocZones& zones, const TemplateSamples& samples,
                                            const docx::StylesMap& styles) {
  std::vector<std::pair<std::string, int>> counts;  // in the order first counted
  for (std::size_t i : samples.body) {
    const std::string sid = paras[i].style && !paras[i].style->empty() ? *paras[i].style : zones.base_style;
    // Only a paragraph style the table defines can be the profile's body style.
    const docx::StyleRecord* st = styles.find(sid);
    if (!st || (!st->type.empty() && st->type != "paragraph") || is_caption_style(sid, styles)) continue;
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == sid; });
    if (it == counts.end()) counts.emplace_back(sid, 1);
    else ++it->second;
  }
  // The most used; among equals a style of the template's own before the default
  // paragraph style, then the first counted.
  const std::pair<std::string, int>* best = nullptr;
  for (const auto& c : counts) {
    if (!best || c.second > best->second ||
        (c.second == best->second && best->first == zones.base_style && c.first != zones.base_style))
      best = &c;
  }
  if (!best) return std::nullopt;
  return best->first;
}

const Json* _pick_body_style(const std::vector<Json>& cands, docx::Element root, const std::string& default_sid) {
  if (cands.empty()) return nullptr;
  const std::map<std::string, int> use = _body_style_usage(root, default_sid);
  auto rank = [&](const Json& c) {
    auto sid = text_member(c, "styleId");
    int exact = (sid == default_sid || _is_exact_body_name(sid, text_member(c, "name"))) ? 1 : 0;
    int usage = 0;
    if (sid)
      if (auto it = use.find(*sid); it != use.end()) usage = it->second;
    return std::pair<int, int>(exact, usage);
  };
  const Json* best = &cands.front();
  auto best_rank = rank(*best);
  for (std::size_t i = 1; i < cands.size(); ++i) {
    auto r = rank(cands[i]);
    if (r > best_rank) {  // strictly greater: ties keep the earlier style
      best = &cands[i];
      best_rank = r;
    }
  }
  return best;
}

}  // namespace format_profile
