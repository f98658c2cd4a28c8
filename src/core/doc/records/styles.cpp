// styles.cpp: the styles table: every w:style of the styles part and the document
// defaults read into records, and the property dicts of a w:rPr and a w:pPr.
#include "core/doc/records/records.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/package/package.h"
#include "core/doc/records/numbering.h"
#include "core/doc/records/records_detail.h"
#include "core/doc/xml/names.h"

namespace docx {

using records_detail::DictEntries;

// The length check turns away an id longer than any stored one before the index is searched. The
// pointer returned reaches into items_, so don't hold it across a put, which can overwrite that
// record.
const StyleRecord* StylesMap::find(std::string_view id) const {
  if (id.size() > longest_id_bytes_) return nullptr;
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : &items_[it->second].second;
}

// Lists the style itself first, then its ancestors, nearest first, so a caller can stop at the
// first record that states a property. An empty or unknown id gives an empty list, and a parent id
// that isn't in the table ends the walk there.
std::vector<const StyleRecord*> StylesMap::chain(std::string_view id) const {
  std::vector<const StyleRecord*> out;
  std::unordered_set<const StyleRecord*> seen;  // one record per id: a record met again is an id met again
  // The insert fails on a record already listed, which ends a circular inheritance: A based on B
  // based on A gives A, B.
  for (const StyleRecord* rec = id.empty() ? nullptr : find(id); rec && seen.insert(rec).second;) {
    out.push_back(rec);
    rec = rec->based_on && !rec->based_on->empty() ? find(*rec->based_on) : nullptr;
  }
  return out;
}

// A repeated id replaces the earlier record but keeps its place in items_, so the last definition
// wins while the order stays that of first appearance. The default paragraph style goes the other
// way: the first one found stays.
void StylesMap::put(std::optional<std::string> id, StyleRecord rec) {
  if (!default_para_ && id && rec.is_default && rec.type == "paragraph") default_para_ = *id;
  if (id) {
    longest_id_bytes_ = std::max(longest_id_bytes_, id->size());
    // The index entry is made before the record is appended, with items_.size() as the position
    // the record is about to take. Nothing may be added to items_ between here and the
    // emplace_back below.
    auto [it, fresh] = index_.try_emplace(*id, items_.size());
    if (!fresh) { items_[it->second].second = std::move(rec); return; }
  } else {
    // Records without an id are not in index_, so the one slot they share is found by a scan.
    for (auto& [k, v] : items_)
      if (!k) { v = std::move(rec); return; }
  }
  items_.emplace_back(std::move(id), std::move(rec));
}


PropDict _rpr_to_dict(Element rpr, PropPool* pool) {
  if (!rpr) return {};
  static const std::string EAST_ASIA_THEME = WR + "eastAsiaTheme";
  DictEntries d;
  if (const Element f = rpr.child(W_RFONTS)) {
    d.attr("ascii", f, W_ASCII);
    d.attr("eastAsia", f, W_EASTASIA);
    d.attr("hAnsi", f, W_HANSI);
    // Only where written: the East Asian slot may name its font through the theme.
    if (const std::string_view t = f.attr(EAST_ASIA_THEME); !t.empty()) d.text("eastAsiaTheme", t);
  }
  if (const Element sz = rpr.child(W_SZ)) d.attr("sz", sz, W_VAL);
  // A missing w:b leaves the flag unset rather than off, since a style that says nothing about
  // bold must not override the one it is based on.
  if (const Element b = rpr.child(W_B)) d.flag("bold", toggle_on(b));
  return d.dict(pool);
}

// Needs no check for an empty handle: a missing w:rPr or w:rFonts reads as two empty texts. The
// order is hAnsi, then ascii.
LatinThemes latin_themes(Element rpr) {
  static const std::string H_ANSI_THEME = WR + "hAnsiTheme", ASCII_THEME = WR + "asciiTheme";
  const Element f = rpr.child(W_RFONTS);
  return {std::string(f.attr(H_ANSI_THEME)), std::string(f.attr(ASCII_THEME))};
}

PropDict _ppr_to_dict(Element ppr, PropPool* pool) {
  if (!ppr) return {};
  static const std::string HANGING_CHARS = WR + "hangingChars", LEFT_CHARS = WR + "leftChars",
                           HANGING = WR + "hanging", LEFT = WR + "left", FIRST_LINE_CHARS = WR + "firstLineChars",
                           FIRST_LINE = WR + "firstLine";
  static const std::pair<const char*, std::string> SPACING_KEYS[] = {
      {"line", WR + "line"}, {"before", WR + "before"}, {"after", WR + "after"}, {"lineRule", WR + "lineRule"}};
  static const std::pair<const char*, std::string> SPACING_LINES_KEYS[] = {{"beforeLines", WR + "beforeLines"},
                                                                           {"afterLines", WR + "afterLines"}};
  DictEntries d;
  if (const Element ind = ppr.child(W_IND)) {
    // Only one form of indent is recorded: hanging in characters, else hanging in twips, else
    // first line. The left indent is taken in the same unit as the hanging one, so
    // hangingChars="200" hanging="480" leftChars="200" left="480" keeps just hangingChars and
    // leftChars.
    if (const std::string_view hc = ind.attr(HANGING_CHARS); !hc.empty()) {
      d.text("hangingChars", hc);
      if (const std::string_view lc = ind.attr(LEFT_CHARS); !lc.empty()) d.text("leftChars", lc);
    } else if (const std::string_view h = ind.attr(HANGING); !h.empty()) {
      d.text("hanging", h);
      if (const std::string_view l = ind.attr(LEFT); !l.empty()) d.text("left", l);
    } else {
      d.attr("firstLineChars", ind, FIRST_LINE_CHARS);
      d.attr("firstLine", ind, FIRST_LINE);
    }
  }
  if (const Element sp = ppr.child(W_SPACING)) {
    for (const auto& [key, name] : SPACING_KEYS) d.attr(key, sp, name);
    // Spacing in hundredths of a line, only where written: Word lays it out in place
    // of the points beside it (see spacing_of).
    for (const auto& [key, name] : SPACING_LINES_KEYS)
      if (const std::string_view v = sp.attr(name); !v.empty()) d.text(key, v);
  }
  if (const Element jc = ppr.child(W_JC)) d.attr("jc", jc, W_VAL);
  return d.dict(pool);
}

// Each record keeps a handle into the tree under `root`, so the tree must outlive the map unless
// forget_elements is called.
StylesMap styles_from_root(Element root) {
  StylesMap m;
  for (Element st : root.children(W_STYLE)) {
    StyleRecord r;
    auto id = st.attr_opt(W_STYLEID);
    // The id stands in only when w:name is absent; a w:name without a value leaves the name unset.
    if (Element n = st.child(W_NAME)) r.name = n.attr_opt(W_VAL);
    else r.name = id ? *id : std::string();
    if (Element b = st.child(W_BASEDON)) r.based_on = b.attr_opt(W_VAL);
    r.rpr = _rpr_to_dict(st.child(W_RPR));
    r.latin_themes = latin_themes(st.child(W_RPR));
    const Element ppr = st.child(W_PPR);
    r.ppr = _ppr_to_dict(ppr);
    r.type = std::string(st.attr(W_TYPE));
    r.is_default = on_off_attr(st, W_DEFAULT);
    if (Element lvl = ppr.child(W_OUTLINELVL)) {
      // A level that doesn't parse leaves the field at its initial value.
      if (auto v = num::parse_int(lvl.attr(W_VAL))) r.outline_level = static_cast<int>(*v);
    }
    if (Element np = ppr.child(W_NUMPR)) {
      if (Element nid = np.child(W_NUMID)) r.num_id = std::string(nid.attr(W_VAL));
      if (auto v = num::parse_int(np.child(W_ILVL).attr(W_VAL))) r.num_ilvl = static_cast<int>(*v);
    }
    r.page_break_before = toggle_on(ppr.child(W_PAGE_BREAK_BEFORE));
    r.el = st;
    m.put(id, std::move(r));
  }
  // Without w:docDefaults the chained child calls yield empty handles, and the defaults come out
  // empty.
  const Element defaults = root.child(W_DOCDEFAULTS);
  m.doc_rpr = _rpr_to_dict(defaults.child(W_RPRDEFAULT).child(W_RPR));
  m.doc_latin_themes = latin_themes(defaults.child(W_RPRDEFAULT).child(W_RPR));
  m.doc_ppr = _ppr_to_dict(defaults.child(W_PPRDEFAULT).child(W_PPR));
  return m;
}

// A damaged part and an absent one look the same to the caller, so use this only where the part is
// optional.
std::optional<XmlDoc> read_part_or_none(const Package& pkg, std::string_view name) {
  try {
    return read_part(pkg, name);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<XmlDoc> styles_part_or_none(const Package& pkg) { return read_part_or_none(pkg, "word/styles.xml"); }

// Afterwards table_borders gets no borders from these styles, because it reads them through el.
void StylesMap::forget_elements() {
  for (auto& item : items_) item.second.el = Element{};
}

// Even an empty styles root gets the theme fonts and numbering. The numbering comes last because
// it is read into the finished map.
StylesMap package_styles(const Package& pkg, Element styles_root) {
  StylesMap styles = styles_root ? styles_from_root(styles_root) : StylesMap{};
  styles.theme = read_theme_fonts(pkg);
  if (const std::optional<XmlDoc> numbering = read_part_or_none(pkg, "word/numbering.xml"))
    read_numbering_indents(numbering->root(), styles);
  return styles;
}

StylesMap load_styles(const std::filesystem::path& path) {
  Package pkg = Package::open(path);
  // Read directly, so a failure on the styles part reaches the caller, unlike one on numbering or
  // theme.
  auto doc = read_part(pkg, "word/styles.xml");
  if (!doc) return {};
  StylesMap styles = package_styles(pkg, doc->root());
  styles.forget_elements();  // the tree goes with this function
  return styles;
}

}  // namespace docx
