// style_import.cpp: carries the school's heading style definitions from the profile into
// the fixed thesis: which style each level gets, the outline level that lets Word build
// a table of contents, the indent a requirement forbids, the styles part with the
// definitions in place of the thesis's own, and the requirement a definition declares.
// A definition is used only when it is a w:style of the id it is filed under: anything
// else would put a style of another name, or no style at all, under that id.
#include <algorithm>
#include <climits>
#include <ostream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/common/numbers.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/detail.h"
#include "core/headings_fix/passes.h"

namespace headings_fix {

using namespace docx;

static const std::string SKIP_LINE = "[样式定义注入跳过] ";

std::string detail::definition_text(Element root) {
  std::string out = to_doc_xml(root);
  const std::size_t end_of_decl = out.find("?>\n");
  return end_of_decl == std::string::npos ? out : out.substr(end_of_decl + 3);
}

using detail::definition_text;

StyleLevelMap _style_map_from_profile(const Json& profile) {
  StyleLevelMap out;
  const Json* hs = js::find_member(profile, "headingStyles");
  if (!hs || !hs->is_object()) return out;
  for (const auto& [key, entry] : hs->items()) {
    std::optional<long long> lvl = num::parse_int(key);
    if (!lvl || *lvl < INT_MIN || *lvl > INT_MAX)
      throw std::invalid_argument("headingStyles key \"" + key + "\" is not a level number");
    const std::string sid = js::text_of(entry, "styleId");
    if (!sid.empty()) out[static_cast<int>(*lvl)] = sid;
  }
  return out;
}

std::optional<level_spec> _style_xml_to_hspec(std::string_view xml_str) {
  if (xml_str.empty()) return std::nullopt;
  std::optional<XmlDoc> doc;
  try {
    doc.emplace(XmlDoc::parse(xml_str));
  } catch (const XmlError&) {
    return std::nullopt;
  }
  Element el = doc->root();
  level_spec spec = Json::object();
  Element rpr = el.child(W_RPR);
  Element fonts = rpr.child(W_RFONTS);
  if (!fonts.attr(W_EASTASIA).empty()) spec["zh_font"] = std::string(fonts.attr(W_EASTASIA));
  // Only the first non-empty Latin slot is read; a Chinese name there is no Latin font.
  std::string_view latin = !fonts.attr(W_ASCII).empty() ? fonts.attr(W_ASCII) : fonts.attr(W_HANSI);
  if (std::optional<std::string> en = normalize_en_font(latin)) spec["en_font"] = *en;
  if (std::optional<long long> sz = num::parse_int(rpr.child(W_SZ).attr(W_VAL))) spec["sz"] = *sz;
  if (toggle_on(rpr.child(W_B))) spec["bold"] = true;
  std::string_view jc = el.child(W_PPR).child(W_JC).attr(W_VAL);
  if (!jc.empty()) spec["align"] = _align(Json(std::string(jc)));
  if (spec.empty()) return std::nullopt;
  return spec;
}

std::string inject_outline(std::string_view xml_snippet, int level) {
  reg_ns();
  XmlDoc doc = XmlDoc::parse(xml_snippet);
  Element el = doc.root();
  // The profile counts outline levels from 1 (0 is body text); Word counts from 0 and
  // writes body text as 9. Other values have no meaning in either count.
  if (level < 0 || level > 9) return definition_text(el);
  Element ppr = el.ensure(W_PPR);
  for (Element old : ppr.children(W_OUTLINELVL)) old.remove();
  Element lvl = doc.create(W_OUTLINELVL);
  lvl.set(W_VAL, num::format_int(level == 0 ? 9 : level - 1));
  ppr.insert_ordered(lvl);
  return definition_text(el);
}

std::string _remove_indent_from_style_xml(std::string_view xml_snippet) {
  reg_ns();
  XmlDoc doc = XmlDoc::parse(xml_snippet);
  Element el = doc.root();
  // Written as a zero indent: without a w:ind of its own the style would inherit the
  // indent of its base style (a Normal indented by two characters).
  Element ind = el.ensure(W_PPR).ensure(W_IND);
  for (const char* a : {"hanging", "hangingChars"}) ind.remove_attr(WR + a);
  ind.set(WR + "firstLineChars", "0").set(WR + "firstLine", "0");
  return definition_text(el);
}

bool usable_style_def(std::string_view xml, std::string_view style_id, std::string* why) {
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  try {
    XmlDoc doc = XmlDoc::parse(xml);
    if (!doc.root().is(W_STYLE)) return fail("definition of " + std::string(style_id) + " is not a w:style");
    if (doc.root().attr(W_STYLEID) != style_id)
      return fail("definition filed under " + std::string(style_id) + " has styleId \"" +
                  std::string(doc.root().attr(W_STYLEID)) + "\"");
  } catch (const XmlError& e) {
    return fail("definition of " + std::string(style_id) + " does not parse: " + e.what());
  }
  return true;
}

// Whether the level's requirement forbids an indent: indent_type "none", or the number 0
// (not the text "0") as indent_chars.
static bool forbids_indent(const Json& profile, const Json& level) {
  const Json* levels = js::find_member(profile, "levels");
  std::string key = level.is_number_integer() ? num::format_int(level.get<long long>())
                    : level.is_string()       ? level.get<std::string>()
                                              : std::string();
  if (!levels || key.empty()) return false;
  const Json* req = js::find_member(*levels, key);
  if (!req || !req->is_object()) return false;
  const Json* it = js::find_member(*req, "indent_type");
  if (it && it->is_string() && *it == "none") return true;
  const Json* ic = js::find_member(*req, "indent_chars");
  return ic && ic->is_number() && ic->get<double>() == 0.0;
}

NeedDefs _build_need_defs(const Json& profile, std::ostream& err) {
  NeedDefs out;
  std::unordered_map<std::string, std::size_t> placed;  // style id -> its place in `out`
  const Json* hs = js::find_member(profile, "headingStyles");
  if (!hs || !hs->is_object()) return out;
  for (const auto& [key, entry] : hs->items()) {
    if (!entry.is_object()) continue;
    const Json* sid_v = js::find_member(entry, "styleId");
    const Json* xml_v = js::find_member(entry, "xml");
    if (!sid_v || !xml_v || !js::truthy(*sid_v) || !js::truthy(*xml_v)) continue;
    if (!sid_v->is_string() || !xml_v->is_string()) continue;
    const std::string& sid = sid_v->get_ref<const std::string&>();
    std::string text = xml_v->get<std::string>();
    std::string why;
    if (!usable_style_def(text, sid, &why)) {
      err << SKIP_LINE << why << "\n";
      continue;
    }
    if (const Json* ol = js::find_member(entry, "outline_level"); ol && !ol->is_null()) {
      if (std::optional<double> v = js::number_value(*ol)) text = inject_outline(text, static_cast<int>(*v));
    }
    if (forbids_indent(profile, entry.value("level", Json()))) text = _remove_indent_from_style_xml(text);
    if (auto same = placed.find(sid); same != placed.end()) {
      out[same->second].second = std::move(text);
    } else {
      placed.emplace(sid, out.size());
      out.emplace_back(sid, std::move(text));
    }
  }
  return out;
}

XmlDoc _styles_with_defs(const Package& src, const NeedDefs& need_defs, std::ostream& err) {
  reg_ns();
  std::optional<std::string> bytes = src.read("word/styles.xml");
  if (!bytes) throw StyleInjectError("no word/styles.xml in " + src.path().string());
  XmlDoc styles = XmlDoc::parse(*bytes);
  Element root = styles.root();

  std::vector<XmlDoc> defs;
  for (const auto& [sid, text] : need_defs) {
    if (text.empty()) continue;
    std::string why;
    if (!usable_style_def(text, sid, &why)) {
      err << SKIP_LINE << why << "\n";
      continue;
    }
    defs.push_back(XmlDoc::parse(text));
  }
  // Every style of an injected id goes, so that no second definition of it survives.
  std::unordered_set<std::string_view> injected;
  for (const XmlDoc& d : defs) injected.insert(d.root().attr(W_STYLEID));
  for (Element st : root.children(W_STYLE))
    if (injected.count(st.attr(W_STYLEID))) st.remove();
  // Prefixes the definition declared (an mc:Ignorable list may name them) are declared on
  // the styles part too, unless the part uses the prefix or the namespace otherwise. The
  // part's prefixes and namespaces are looked up by hash: a part may declare thousands.
  std::unordered_set<std::string> prefixes, namespaces;
  for (const auto& [p, u] : styles.ns_decls()) {
    prefixes.insert(p);
    namespaces.insert(u);
  }
  for (const XmlDoc& d : defs) {
    root.append(d.root().clone_into(styles));
    for (const auto& [prefix, ns] : d.ns_decls()) {
      if (prefixes.count(prefix) || namespaces.count(ns) || prefix.empty()) continue;
      styles.declare(prefix, ns);
      prefixes.insert(prefix);
      namespaces.insert(ns);
    }
  }
  return styles;
}

std::string _inject_style_defs(const Package& src, const NeedDefs& need_defs, std::ostream& err) {
  return to_doc_xml(_styles_with_defs(src, need_defs, err).root());
}

std::string _inject_style_defs(const std::filesystem::path& src, const NeedDefs& need_defs, std::ostream& err) {
  return _inject_style_defs(Package::open(src), need_defs, err);
}

}  // namespace headings_fix
