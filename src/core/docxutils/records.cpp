#include "core/docxutils/records.h"

#include <exception>
#include <unordered_set>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/docxutils/names.h"
#include "core/docxutils/package.h"

namespace docx {

std::string_view prop(const PropDict& d, std::string_view key) {
  if (!d.is_object()) return {};
  auto it = d.find(std::string(key));
  if (it == d.end() || !it->is_string()) return {};
  return it->get_ref<const std::string&>();
}

bool prop_set(const PropDict& d, std::string_view key) {
  if (!d.is_object()) return false;
  auto it = d.find(std::string(key));
  if (it == d.end() || it->is_null()) return false;
  return !(it->is_string() && it->get_ref<const std::string&>().empty());
}

std::optional<bool> prop_bold(const PropDict& d) {
  if (!d.is_object()) return std::nullopt;
  auto it = d.find("bold");
  if (it == d.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

const StyleRecord* StylesMap::find(std::string_view id) const {
  auto it = index_.find(std::string(id));
  return it == index_.end() ? nullptr : &items_[it->second].second;
}

void StylesMap::put(std::optional<std::string> id, StyleRecord rec) {
  if (!default_para_ && id && rec.is_default && rec.type == "paragraph") default_para_ = *id;
  if (id) {
    auto [it, fresh] = index_.try_emplace(*id, items_.size());
    if (!fresh) { items_[it->second].second = std::move(rec); return; }
  } else {
    for (auto& [k, v] : items_)
      if (!k) { v = std::move(rec); return; }
  }
  items_.emplace_back(std::move(id), std::move(rec));
}

static Json attr_or_null(Element e, std::string_view name) {
  auto v = e.attr_opt(name);
  return v ? Json(*v) : Json(nullptr);
}

PropDict _rpr_to_dict(Element rpr) {
  PropDict d = PropDict::object();
  if (!rpr) return d;
  if (Element f = rpr.child(W_RFONTS)) {
    d["ascii"] = attr_or_null(f, W_ASCII);
    d["eastAsia"] = attr_or_null(f, W_EASTASIA);
    d["hAnsi"] = attr_or_null(f, W_HANSI);
  }
  if (Element sz = rpr.child(W_SZ)) d["sz"] = attr_or_null(sz, W_VAL);
  if (Element b = rpr.child(W_B)) d["bold"] = toggle_on(b);
  return d;
}

PropDict _ppr_to_dict(Element ppr) {
  PropDict d = PropDict::object();
  if (!ppr) return d;
  auto nonempty = [](Element e, const std::string& n) {
    auto v = e.attr_opt(n);
    return v && !v->empty();
  };
  if (Element ind = ppr.child(W_IND)) {
    const std::string hc = WR + "hangingChars", lc = WR + "leftChars", h = WR + "hanging", l = WR + "left";
    if (nonempty(ind, hc)) {
      d["hangingChars"] = std::string(ind.attr(hc));
      if (nonempty(ind, lc)) d["leftChars"] = std::string(ind.attr(lc));
    } else if (nonempty(ind, h)) {
      d["hanging"] = std::string(ind.attr(h));
      if (nonempty(ind, l)) d["left"] = std::string(ind.attr(l));
    } else {
      d["firstLineChars"] = attr_or_null(ind, WR + "firstLineChars");
      d["firstLine"] = attr_or_null(ind, WR + "firstLine");
    }
  }
  if (Element sp = ppr.child(W_SPACING)) {
    for (const char* k : {"line", "before", "after", "lineRule"}) d[k] = attr_or_null(sp, WR + k);
  }
  if (Element jc = ppr.child(W_JC)) d["jc"] = attr_or_null(jc, W_VAL);
  return d;
}

// w:default and w:pageBreakBefore are on/off values: "1", "true", "on" (or no value
// for the element form) turn them on.
static bool on_off_attr(Element e, const std::string& name) {
  const std::string_view v = e.attr(name);
  return v == "1" || v == "true" || v == "on";
}

StylesMap styles_from_root(Element root) {
  StylesMap m;
  for (Element st : root.children(W_STYLE)) {
    StyleRecord r;
    auto id = st.attr_opt(W_STYLEID);
    if (Element n = st.child(W_NAME)) r.name = n.attr_opt(W_VAL);
    else r.name = id ? *id : std::string();
    if (Element b = st.child(W_BASEDON)) r.based_on = b.attr_opt(W_VAL);
    r.rpr = _rpr_to_dict(st.child(W_RPR));
    const Element ppr = st.child(W_PPR);
    r.ppr = _ppr_to_dict(ppr);
    r.type = std::string(st.attr(W_TYPE));
    r.is_default = on_off_attr(st, W_DEFAULT);
    if (Element lvl = ppr.child(W_OUTLINELVL)) {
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
  const Element defaults = root.child(W_DOCDEFAULTS);
  m.doc_rpr = _rpr_to_dict(defaults.child(W_RPRDEFAULT).child(W_RPR));
  m.doc_ppr = _ppr_to_dict(defaults.child(W_PPRDEFAULT).child(W_PPR));
  return m;
}

std::optional<XmlDoc> styles_part_or_none(const Package& pkg) {
  try {
    return read_part(pkg, "word/styles.xml");
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void StylesMap::forget_elements() {
  for (auto& item : items_) item.second.el = Element{};
}

StylesMap load_styles(const std::filesystem::path& path) {
  Package pkg = Package::open(path);
  auto doc = read_part(pkg, "word/styles.xml");
  if (!doc) return {};
  StylesMap styles = styles_from_root(doc->root());
  styles.forget_elements();  // the tree goes with this function
  return styles;
}

PropDict _style_chain_rpr(const std::optional<std::string>& style_id, const StylesMap& styles) {
  PropDict out = PropDict::object();
  std::unordered_set<std::string> visited;
  std::optional<std::string> cur = style_id;
  while (cur && !cur->empty() && !visited.count(*cur)) {
    visited.insert(*cur);
    const StyleRecord* rec = styles.find(*cur);
    if (!rec) break;
    for (auto it = rec->rpr.begin(); it != rec->rpr.end(); ++it) {
      if (it->is_null() || (it->is_string() && it->get_ref<const std::string&>().empty())) continue;
      if (!out.contains(it.key())) out[it.key()] = *it;
    }
    cur = rec->based_on;
  }
  return out;
}

// Copies into `out` every key of `d` that is set and that `out` does not hold yet.
static void fill_unset(PropDict& out, const PropDict& d) {
  if (!d.is_object()) return;
  for (auto it = d.begin(); it != d.end(); ++it) {
    if (it->is_null() || (it->is_string() && it->get_ref<const std::string&>().empty())) continue;
    if (!out.contains(it.key()) || out[it.key()].is_null()) out[it.key()] = *it;
  }
}

static std::optional<std::string> chain_start(const ParagraphRecord& p, const StylesMap& styles) {
  const bool has_style = p.style && !p.style->empty();
  return has_style ? p.style : std::optional<std::string>(styles.base_paragraph_style());
}

PropDict effective_ppr(const ParagraphRecord& p, const StylesMap& styles) {
  PropDict out = PropDict::object();
  fill_unset(out, p.ppr);
  std::unordered_set<std::string> visited;
  for (std::optional<std::string> cur = chain_start(p, styles); cur && !cur->empty() && visited.insert(*cur).second;) {
    const StyleRecord* rec = styles.find(*cur);
    if (!rec) break;
    fill_unset(out, rec->ppr);
    cur = rec->based_on;
  }
  fill_unset(out, styles.doc_ppr);
  return out;
}

void effective_text_props(std::vector<ParagraphRecord>& paras, const StylesMap& styles) {
  for (auto& p : paras) {
    PropDict chain = _style_chain_rpr(chain_start(p, styles), styles);
    fill_unset(chain, styles.doc_rpr);
    p.eff_ppr = effective_ppr(p, styles);
    auto first = [](std::initializer_list<std::string_view> vals) {
      for (auto v : vals)
        if (!v.empty()) return std::string(v);
      return std::string();
    };
    p.eff_sz = first({prop(p.rpr, "sz"), prop(chain, "sz")});
    p.eff_font = first({prop(p.rpr, "eastAsia"), prop(chain, "eastAsia"), prop(chain, "ascii")});
  }
}

bool toggle_on(Element e) {
  if (!e) return false;
  auto v = e.attr_opt(W_VAL);
  return !v || (*v != "false" && *v != "0" && *v != "off");
}

static void collect_text(Node* n, std::string& out) {
  Element e(n);
  if (e.name() == W_T) out += e.text();
  for (Element k : e.children()) collect_text(k.node(), out);
}

std::string para_text(Element e) {
  std::string out;
  if (e) collect_text(e.node(), out);
  return out;
}

bool has_picture(Element run) { return run.contains(W_DRAWING) || run.contains(W_PICT); }

std::vector<ParagraphRecord> paragraphs(Element root) {
  std::unordered_set<Node*> in_tables;
  for (Element tbl : root.iter(W_TBL))
    for (Element p : tbl.iter(W_P)) in_tables.insert(p.node());

  std::vector<ParagraphRecord> out;
  for (Element p : root.iter(W_P)) {
    ParagraphRecord r;
    r.el = p;
    r.text = para_text(p);
    if (Element ppr = p.child(W_PPR)) {
      if (Element ps = ppr.child(W_PSTYLE)) r.style = ps.attr_opt(W_VAL);
      r.ppr = _ppr_to_dict(ppr);
    }
    for (Element run : p.iter(W_R)) {
      if (run == p || has_picture(run)) continue;
      r.rpr = _rpr_to_dict(run.child(W_RPR));
      break;
    }
    r.in_table = in_tables.count(p.node()) > 0;
    out.push_back(std::move(r));
  }
  return out;
}

std::string style_xml(const std::filesystem::path& path, std::string_view sid) {
  reg_ns();
  Package pkg = Package::open(path);
  auto doc = read_part(pkg, "word/styles.xml");
  if (!doc) return {};
  return style_xml(doc->root(), sid);
}

std::string style_xml(Element styles_root, std::string_view sid) {
  for (Element st : styles_root.children(W_STYLE))
    if (st.has_attr(W_STYLEID) && st.attr(W_STYLEID) == sid) return to_fragment_xml(st);
  return {};
}

Json to_json(const ParagraphRecord& r) {
  Json j = Json::object();
  j["text"] = r.text;
  j["style"] = r.style ? Json(*r.style) : Json(nullptr);
  j["rpr"] = r.rpr;
  j["pPr"] = r.ppr;
  j["in_table"] = r.in_table;
  j["eff_sz"] = r.eff_sz;
  j["eff_font"] = r.eff_font;
  return j;
}

Json to_json(const StylesMap& m) {
  Json j = Json::object();
  for (const auto& [id, r] : m.items()) {
    Json rec = Json::object();
    rec["name"] = r.name ? Json(*r.name) : Json(nullptr);
    rec["basedOn"] = r.based_on ? Json(*r.based_on) : Json(nullptr);
    rec["rPr"] = r.rpr;
    rec["pPr"] = r.ppr;
    j[id ? *id : std::string("null")] = rec;
  }
  return j;
}

static Json margins_of(Element sect) {
  Json m = Json::object();
  Element pg = sect.child(W_PGMAR);
  if (!pg) return m;
  for (const char* k : {"top", "bottom", "left", "right", "header", "footer", "gutter"})
    if (auto v = pg.attr_opt(WR + k)) m[k] = *v;
  return m;
}

Json margins(Element root) { return margins_of(root.find(W_SECTPR)); }

Element body_section(Element root) {
  Element last;
  for (Element s : root.iter(W_SECTPR)) {
    bool tracked = false;
    for (Element a = s.parent(); a && !tracked; a = a.parent()) tracked = a.is(WR + "sectPrChange");
    if (!tracked) last = s;
  }
  return last;
}

Json body_margins(Element root) { return margins_of(body_section(root)); }

static const char* const BORDER_EDGES[] = {"top", "left", "bottom", "right", "insideH", "insideV"};

static bool visible_border(std::string_view val) {
  const std::string lv = uni::lower(val);
  return !val.empty() && lv != "none" && lv != "nil";
}

std::vector<Json> tables(Element root) {
  std::vector<Json> out;
  for (Element tbl : root.iter(W_TBL)) {
    Json m = Json::object();
    Element borders = tbl.child(W_TBLPR).child(W_TBLBORDERS);
    for (const char* edge : BORDER_EDGES) {
      std::string_view v = borders.child(WR + edge).attr(W_VAL);
      if (visible_border(v)) m[edge] = std::string(v);
    }
    out.push_back(std::move(m));
  }
  return out;
}

std::vector<Json> tables(Element root, const StylesMap& styles) {
  std::vector<Json> out;
  for (Element tbl : root.iter(W_TBL)) {
    const Element tbl_pr = tbl.child(W_TBLPR);
    // The border elements that decide each edge: the table's own, then its style chain's.
    std::vector<Element> levels{tbl_pr.child(W_TBLBORDERS)};
    std::unordered_set<std::string> seen;
    for (std::optional<std::string> cur = std::string(tbl_pr.child(W_TBLSTYLE).attr(W_VAL));
         cur && !cur->empty() && seen.insert(*cur).second;) {
      const StyleRecord* st = styles.find(*cur);
      if (!st) break;
      levels.push_back(st->el.child(W_TBLPR).child(W_TBLBORDERS));
      cur = st->based_on;
    }
    Json m = Json::object();
    for (const char* edge : BORDER_EDGES) {
      for (Element b : levels) {
        Element e = b.child(WR + edge);
        if (!e) continue;
        if (visible_border(e.attr(W_VAL))) m[edge] = std::string(e.attr(W_VAL));
        break;
      }
    }
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace docx
