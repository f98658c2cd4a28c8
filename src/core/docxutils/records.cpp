#include "core/docxutils/records.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/docxutils/names.h"
#include "core/docxutils/numbering.h"
#include "core/docxutils/package.h"

namespace docx {

const StyleRecord* StylesMap::find(std::string_view id) const {
  if (id.size() > longest_id_bytes_) return nullptr;
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : &items_[it->second].second;
}

std::vector<const StyleRecord*> StylesMap::chain(std::string_view id) const {
  std::vector<const StyleRecord*> out;
  std::unordered_set<const StyleRecord*> seen;  // one record per id: a record met again is an id met again
  for (const StyleRecord* rec = id.empty() ? nullptr : find(id); rec && seen.insert(rec).second;) {
    out.push_back(rec);
    rec = rec->based_on && !rec->based_on->empty() ? find(*rec->based_on) : nullptr;
  }
  return out;
}

void StylesMap::put(std::optional<std::string> id, StyleRecord rec) {
  if (!default_para_ && id && rec.is_default && rec.type == "paragraph") default_para_ = *id;
  if (id) {
    longest_id_bytes_ = std::max(longest_id_bytes_, id->size());
    auto [it, fresh] = index_.try_emplace(*id, items_.size());
    if (!fresh) { items_[it->second].second = std::move(rec); return; }
  } else {
    for (auto& [k, v] : items_)
      if (!k) { v = std::move(rec); return; }
  }
  items_.emplace_back(std::move(id), std::move(rec));
}

namespace {

// The entries of one dict as they are read, put into the dict at its final size at the end.
struct DictEntries {
  PropDict::Entry items[std::size(PropDict::KEYS)];
  std::size_t count = 0;

  // The attribute `name` of `e` under `key`: its text, or null when `e` does not write it.
  void attr(std::string_view key, Element e, std::string_view name) {
    items[count++] = e.has_attr(name) ? PropDict::Entry{key, PropDict::Kind::text, e.attr(name)}
                                      : PropDict::Entry{key, PropDict::Kind::null_value, {}};
  }
  void text(std::string_view key, std::string_view v) { items[count++] = {key, PropDict::Kind::text, v}; }
  void flag(std::string_view key, bool on) { items[count++] = {key, on ? PropDict::Kind::on : PropDict::Kind::off, {}}; }

  PropDict dict(PropPool* pool = nullptr) const {
    const std::span<const PropDict::Entry> entries(items, count);
    return pool ? pool->get(entries) : PropDict::of(entries);
  }
};

}  // namespace

// The run properties of `rpr`, made through `pool` when there is one.
static PropDict rpr_dict(Element rpr, PropPool* pool) {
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
  if (const Element b = rpr.child(W_B)) d.flag("bold", toggle_on(b));
  return d.dict(pool);
}

PropDict _rpr_to_dict(Element rpr) { return rpr_dict(rpr, nullptr); }

LatinThemes latin_themes(Element rpr) {
  static const std::string H_ANSI_THEME = WR + "hAnsiTheme", ASCII_THEME = WR + "asciiTheme";
  const Element f = rpr.child(W_RFONTS);
  return {std::string(f.attr(H_ANSI_THEME)), std::string(f.attr(ASCII_THEME))};
}

// The paragraph properties of `ppr`, made through `pool` when there is one.
static PropDict ppr_dict(Element ppr, PropPool* pool) {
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

PropDict _ppr_to_dict(Element ppr) { return ppr_dict(ppr, nullptr); }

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
    r.latin_themes = latin_themes(st.child(W_RPR));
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
  m.doc_latin_themes = latin_themes(defaults.child(W_RPRDEFAULT).child(W_RPR));
  m.doc_ppr = _ppr_to_dict(defaults.child(W_PPRDEFAULT).child(W_PPR));
  return m;
}

std::optional<XmlDoc> read_part_or_none(const Package& pkg, std::string_view name) {
  try {
    return read_part(pkg, name);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<XmlDoc> styles_part_or_none(const Package& pkg) { return read_part_or_none(pkg, "word/styles.xml"); }

void StylesMap::forget_elements() {
  for (auto& item : items_) item.second.el = Element{};
}

StylesMap package_styles(const Package& pkg, Element styles_root) {
  StylesMap styles = styles_root ? styles_from_root(styles_root) : StylesMap{};
  styles.theme = read_theme_fonts(pkg);
  if (const std::optional<XmlDoc> numbering = read_part_or_none(pkg, "word/numbering.xml"))
    read_numbering_indents(numbering->root(), styles);
  return styles;
}

StylesMap load_styles(const std::filesystem::path& path) {
  Package pkg = Package::open(path);
  auto doc = read_part(pkg, "word/styles.xml");
  if (!doc) return {};
  StylesMap styles = package_styles(pkg, doc->root());
  styles.forget_elements();  // the tree goes with this function
  return styles;
}

// Copies into `out` every key of `d` that is set and that `out` does not hold yet, or
// holds as null.
static void fill_unset(PropDict& out, const PropDict& d) {
  for (const PropDict::Entry& e : d) {
    if (!e.is_set()) continue;
    const std::optional<PropDict::Entry> o = out.find(e.key);
    if (!o) out.put(e);
    else if (o->kind == PropDict::Kind::null_value) out.set(e);
  }
}

// The properties (`which` of each style) a style chain gives: each key from the nearest
// style that sets it, in the order the styles are met (cycles end).
static PropDict chain_props(std::string_view start, const StylesMap& styles, PropDict StyleRecord::*which) {
  PropDict out;
  for (const StyleRecord* rec : styles.chain(start)) fill_unset(out, rec->*which);
  return out;
}

PropDict _style_chain_rpr(std::optional<std::string_view> style_id, const StylesMap& styles) {
  return chain_props(style_id ? std::string_view(*style_id) : std::string_view(), styles, &StyleRecord::rpr);
}

std::string east_asia_slot(const PropDict& rpr, const ThemeFonts& theme) {
  if (const std::string_view t = prop(rpr, "eastAsiaTheme"); !t.empty())
    if (std::string font = theme.font(t); !font.empty()) return font;
  return std::string(prop(rpr, "eastAsia"));
}

// The East Asian font the chain from `start` and the document defaults state: the slot
// is one property, so the nearest level that states it decides, by name or by theme.
static std::string chain_east_asia(std::string_view start, const StylesMap& styles) {
  for (const StyleRecord* rec : styles.chain(start))
      if (std::string font = east_asia_slot(rec->rpr, styles.theme); !font.empty()) return font;
  return east_asia_slot(styles.doc_rpr, styles.theme);
}

std::string effective_east_asia_font(const PropDict& run_rpr, const std::optional<std::string>& style_id,
                                     const StylesMap& styles) {
  if (std::string own = east_asia_slot(run_rpr, styles.theme); !own.empty()) return own;
  return chain_east_asia(style_id ? std::string_view(*style_id) : std::string_view(), styles);
}

// `rpr` with its East Asian slot replaced by `font` (left out when empty), and no
// eastAsiaTheme: a reader of the result sees the font by name.
static PropDict with_east_asia(const PropDict& rpr, std::string_view font) {
  PropDict out;
  for (const PropDict::Entry& e : rpr)
    if (e.key != "eastAsiaTheme" && e.key != "eastAsia") out.put(e);
  if (!font.empty()) out.put_text("eastAsia", font);
  return out;
}

// The run properties the chain from `start` gives over the document defaults, the East
// Asian slot resolved (chain_east_asia).
static PropDict resolved_chain_rpr(std::string_view start, const StylesMap& styles) {
  PropDict chain = chain_props(start, styles, &StyleRecord::rpr);
  fill_unset(chain, styles.doc_rpr);
  return with_east_asia(chain, chain_east_asia(start, styles));
}

// One level's font for a Latin slot: through its theme attribute when the theme names
// one, else by name; "" when the level names none.
static std::string latin_slot(std::string_view theme_attr, std::string_view name, const ThemeFonts& theme) {
  if (!theme_attr.empty())
    if (std::string font = theme.font(theme_attr); !font.empty()) return font;
  return std::string(name);
}

LatinFonts effective_latin_fonts(Element run_rpr, const std::optional<std::string>& para_style,
                                 const StylesMap& styles) {
  struct Level {
    const PropDict* rpr;
    const LatinThemes* themes;
  };
  const PropDict own = _rpr_to_dict(run_rpr);
  const LatinThemes own_themes = latin_themes(run_rpr);
  std::vector<Level> levels = {{&own, &own_themes}};
  const std::string_view run_style = run_rpr.child(W_RSTYLE).attr(W_VAL);
  if (!run_style.empty())
    for (const StyleRecord* rec : styles.chain(run_style)) levels.push_back({&rec->rpr, &rec->latin_themes});
  const std::string base = styles.base_paragraph_style();
  for (const StyleRecord* rec : styles.chain(para_style && !para_style->empty() ? *para_style : base))
    levels.push_back({&rec->rpr, &rec->latin_themes});
  levels.push_back({&styles.doc_rpr, &styles.doc_latin_themes});
  LatinFonts out;
  for (const Level& l : levels) {
    if (out.h_ansi.empty()) out.h_ansi = latin_slot(l.themes->h_ansi, prop(*l.rpr, "hAnsi"), styles.theme);
    if (out.ascii.empty()) out.ascii = latin_slot(l.themes->ascii, prop(*l.rpr, "ascii"), styles.theme);
  }
  return out;
}

PropDict effective_style_rpr(const std::optional<std::string>& style_id, const StylesMap& styles) {
  return resolved_chain_rpr(style_id ? std::string_view(*style_id) : std::string_view(), styles);
}

PropDict effective_run_rpr(const PropDict& own, const std::optional<std::string>& run_style,
                           const PropDict& para_rpr, const StylesMap& styles) {
  const PropDict char_rpr = char_style_rpr(run_style, styles);
  PropDict merged = props_over(own, props_over(char_rpr, para_rpr));
  // Named fonts fall through the levels as every other key does; only a level that names
  // its font through the theme needs the slot read level by level.
  if (!own.contains("eastAsiaTheme") && !char_rpr.contains("eastAsiaTheme")) return merged;
  std::string font = east_asia_slot(own, styles.theme);
  if (font.empty() && run_style && !run_style->empty())
    for (const StyleRecord* rec : styles.chain(*run_style))
      if (font = east_asia_slot(rec->rpr, styles.theme); !font.empty()) break;
  if (font.empty()) font = std::string(prop(para_rpr, "eastAsia"));
  return with_east_asia(merged, font);
}

// The id a paragraph's style chain starts at; `base` holds base_paragraph_style.
static std::string_view chain_start(const ParagraphRecord& p, const std::string& base) {
  return p.style && !p.style->empty() ? std::string_view(*p.style) : std::string_view(base);
}

// The paragraph properties a style chain gives, the document defaults under them: each
// key from the nearest level that sets it, in the order the levels are met.
static PropDict chain_ppr(std::string_view start, const StylesMap& styles) {
  PropDict out = chain_props(start, styles, &StyleRecord::ppr);
  fill_unset(out, styles.doc_ppr);
  return out;
}

// The paragraph's own set keys, then those of its chain that it leaves unset: the keys
// and values effective_ppr gives, in its order. `chain` holds set values only.
static PropDict own_over_chain(const PropDict& own, const PropDict& chain, PropPool* pool = nullptr) {
  DictEntries d;
  for (const PropDict::Entry& e : own)
    if (e.is_set()) d.items[d.count++] = e;
  for (const PropDict::Entry& e : chain)
    if (e.is_set() && !prop_set(own, e.key)) d.items[d.count++] = e;
  return d.dict(pool);
}

PropDict indent_over_chain(const PropDict& indent, const PropDict& chain, PropPool* pool) {
  if (indent.empty()) return chain;
  const auto sets = [&](std::string_view a, std::string_view b) { return prop_set(indent, a) || prop_set(indent, b); };
  const bool twips = sets("firstLine", "hanging"), chars = sets("firstLineChars", "hangingChars");
  const auto hidden = [&](std::string_view key) {
    if (key == "firstLine" || key == "hanging") return twips;
    if (key == "firstLineChars" || key == "hangingChars") return chars;
    return (key == "left" || key == "leftChars") && prop_set(indent, key);
  };
  DictEntries d;
  for (const PropDict::Entry& e : indent)
    if (e.is_set()) d.items[d.count++] = e;
  for (const PropDict::Entry& e : chain)
    if (e.is_set() && !hidden(e.key) && !prop_set(indent, e.key)) d.items[d.count++] = e;
  return d.dict(pool);
}

PropDict shown_ppr(const PropDict& own, const PropDict& indent, const PropDict& chain, PropPool* pool) {
  return indent_over_chain(own, indent_over_chain(indent, chain, pool), pool);
}

// What a reader sees of a record's properties over what its style chain gives it.
static PropDict shown_record_ppr(const ParagraphRecord& p, const PropDict& chain, const StylesMap& styles,
                                 PropPool* pool = nullptr) {
  const std::optional<std::string_view> style = p.style ? std::optional<std::string_view>(*p.style) : std::nullopt;
  return shown_ppr(p.ppr, numbering_indent(p.el, style, styles), chain, pool);
}

PropDict effective_ppr(const ParagraphRecord& p, const StylesMap& styles) {
  const std::string base = styles.base_paragraph_style();
  return shown_record_ppr(p, chain_ppr(chain_start(p, base), styles), styles);
}

PropDict effective_style_ppr(const std::optional<std::string>& style_id, const StylesMap& styles) {
  return chain_ppr(style_id ? std::string_view(*style_id) : std::string_view(), styles);
}

// The run properties a paragraph style chain gives, the document defaults under them.
static PropDict chain_rpr(std::string_view start, const StylesMap& styles) {
  PropDict rpr = chain_props(start, styles, &StyleRecord::rpr);
  fill_unset(rpr, styles.doc_rpr);
  return rpr;
}

StyleDefaults style_defaults(std::optional<std::string_view> para_style, const StylesMap& styles) {
  const std::string base = styles.base_paragraph_style();
  const std::string_view start = para_style && !para_style->empty() ? std::string_view(*para_style) : base;
  return {resolved_chain_rpr(start, styles), chain_ppr(start, styles)};
}

PropDict props_over(const PropDict& own, const PropDict& under) { return own_over_chain(own, under); }

namespace {

// What a style chain gives every paragraph that starts it, read once per chain.
struct ChainProps {
  PropDict ppr;          // chain_ppr
  std::string sz;        // sz of the chain's run properties over the document defaults
  std::string font;      // the East Asian font they state (chain_east_asia)
};

}  // namespace

void effective_text_props(std::vector<ParagraphRecord>& paras, const StylesMap& styles) {
  // Chain start -> what it gives. An id the table lacks starts an empty chain, as the
  // empty id does: they share its entry, so no id is copied or hashed beyond the table's.
  std::unordered_map<std::string_view, ChainProps> chains;
  PropPool pool;
  const std::string base = styles.base_paragraph_style();
  for (auto& p : paras) {
    std::string_view start = chain_start(p, base);
    if (!styles.find(start)) start = {};
    auto it = chains.find(start);
    if (it == chains.end()) {
      const PropDict rpr = chain_rpr(start, styles);
      ChainProps c{chain_ppr(start, styles), std::string(prop(rpr, "sz")), chain_east_asia(start, styles)};
      it = chains.emplace(start, std::move(c)).first;
    }
    const ChainProps& chain = it->second;
    p.eff_ppr = shown_record_ppr(p, chain.ppr, styles, &pool);
    const std::string_view own_sz = prop(p.rpr, "sz");
    p.eff_sz = own_sz.empty() ? chain.sz : std::string(own_sz);
    std::string own_font = east_asia_slot(p.rpr, styles.theme);
    p.eff_font = own_font.empty() ? chain.font : std::move(own_font);
  }
}

bool toggle_on(Element e) {
  if (!e) return false;
  auto v = e.attr_opt(W_VAL);
  return !v || (*v != "false" && *v != "0" && *v != "off");
}

std::optional<std::string_view> own_style_id(Element p) {
  const Element ps = p.child(W_PPR).child(W_PSTYLE);
  if (!ps.has_attr(W_VAL)) return std::nullopt;
  return ps.attr(W_VAL);
}

std::optional<bool> para_toggle(Element p, const StylesMap& styles, std::string_view name) {
  if (Element own = p.child(W_PPR).child(name)) return toggle_on(own);
  const std::optional<std::string_view> sid = own_style_id(p);
  for (const StyleRecord* st : styles.chain(sid ? *sid : styles.base_paragraph_style()))
    if (Element e = st->el.child(W_PPR).child(name)) return toggle_on(e);
  return std::nullopt;
}

std::string chinese_style_name(std::string_view name) {
  static const rx::Regex NUMBERED{"^(heading|toc)\\s*([1-9])$", rx::IGNORECASE};
  const std::string low = uni::lower(name);
  if (low == "normal") return "正文";
  if (low == "title") return "标题";
  if (low == "list paragraph") return "列表段落";
  if (low == "caption") return "题注";
  if (auto m = NUMBERED.match(name)) return (uni::lower(m->group(1)) == "toc" ? "目录 " : "标题 ") + m->group(2);
  return std::string(name);
}

std::string para_text(Element e) {
  std::string out;
  e.walk(W_T, [&](Element t) { out += t.text(); });
  return out;
}

bool has_picture(Element run) { return run.contains(W_DRAWING) || run.contains(W_PICT); }

bool pictures_float_beside_text(Element p) {
  static const std::string WP_ANCHOR = WPR + "anchor";
  static const std::string WP_INLINE = WPR + "inline";
  bool floating = false, in_line = false;
  p.walk(W_DRAWING, [&](Element d) {
    floating = floating || d.child(WP_ANCHOR);
    in_line = in_line || d.child(WP_INLINE);
  });
  return floating && !in_line && !p.contains(W_TXBXCONTENT) && !p.contains(W_PICT) && !p.contains(W_OBJECT);
}

namespace {

// Visits `e` and every element below it in document order: `enter` before the element's
// descendants, `leave` after them.
template <class Enter, class Leave>
void enter_and_leave(Element e, Enter& enter, Leave& leave) {
  enter(e);
  for (Element k : e.kids()) enter_and_leave(k, enter, leave);
  leave(e);
}

// The one walk that makes the records. A paragraph inside another (in a text box) makes
// its own record and lends its text and runs to every paragraph around it as well. What
// stands under mc:Fallback is a copy of the mc:Choice before it, for readers that do not
// know the choice: its paragraphs make records of their own, but lend nothing to the
// paragraphs around the copy, whose reader sees the text once.
struct RecordWalk {
  struct Open {
    std::size_t record;    // index in `out`
    bool has_run = false;  // its first run without a picture is found
  };
  std::vector<ParagraphRecord> out;
  std::vector<Open> open;  // the paragraphs around the element being visited, outermost first
  // The text of each open paragraph so far, by depth; a record takes its text at the
  // paragraph's end in exactly its size (records live for the whole run).
  std::vector<std::string> texts;
  int tables = 0;          // the tables around it
  // For each mc:Fallback around the element, how many paragraphs were open when it began:
  // those lie outside the copy and take nothing from it.
  std::vector<std::size_t> fallback_floors;
  PropPool pool;

  std::size_t floor() const { return fallback_floors.empty() ? 0 : fallback_floors.back(); }

  void enter(Element e) {
    if (e.is(W_P)) open_paragraph(e);
    else if (e.is(W_T)) for (std::size_t d = floor(); d < open.size(); ++d) texts[d] += e.text();
    else if (e.is(W_R)) first_run(e);
    else if (e.is(W_TBL)) ++tables;
    else if (e.is(MC_FALLBACK)) fallback_floors.push_back(open.size());
  }

  void leave(Element e) {
    if (e.is(W_P)) {
      std::string& text = texts[open.size() - 1];
      out[open.back().record].text.assign(text);
      text.clear();
      open.pop_back();
    } else if (e.is(W_TBL)) {
      --tables;
    } else if (e.is(MC_FALLBACK)) {
      fallback_floors.pop_back();
    }
  }

  void open_paragraph(Element p) {
    open.push_back({out.size()});
    if (texts.size() < open.size()) texts.emplace_back();
    ParagraphRecord& r = out.emplace_back();
    r.el = p;
    if (Element ppr = p.child(W_PPR)) {
      if (Element ps = ppr.child(W_PSTYLE)) r.style = ps.attr_opt(W_VAL);
      r.ppr = ppr_dict(ppr, &pool);
    }
    r.in_table = tables > 0;
  }

  // A run gives its properties to the paragraphs around it that have no first run yet,
  // unless it holds a picture.
  void first_run(Element run) {
    const auto from = open.begin() + static_cast<std::ptrdiff_t>(floor());
    if (std::all_of(from, open.end(), [](const Open& o) { return o.has_run; })) return;
    if (has_picture(run)) return;
    PropDict rpr = rpr_dict(run.child(W_RPR), &pool);
    Open* last = nullptr;  // the last one takes `rpr` itself, the others a copy
    for (auto it = from; it != open.end(); ++it) {
      Open& o = *it;
      if (o.has_run) continue;
      if (last) out[last->record].rpr = rpr;
      last = &o;
      o.has_run = true;
    }
    out[last->record].rpr = std::move(rpr);
  }
};

}  // namespace

std::vector<ParagraphRecord> paragraphs(Element root) {
  RecordWalk walk;
  if (!root) return {};
  // Room for the paragraphs of the body and of its tables and content controls: the list
  // is then never grown through copies of every record made so far. Those of text boxes
  // are few and not counted.
  std::size_t expected = 0;
  for (Element k : root.child(W_BODY).kids()) {
    if (k.is(W_P)) ++expected;
    else k.walk(W_P, [&](Element) { ++expected; });
  }
  walk.out.reserve(expected);
  auto enter = [&](Element e) { walk.enter(e); };
  auto leave = [&](Element e) { walk.leave(e); };
  enter_and_leave(root, enter, leave);
  return std::move(walk.out);
}

std::shared_ptr<const StyledParagraphs> styled_paragraphs(const Package& pkg, Element root) {
  auto out = std::make_shared<StyledParagraphs>();
  out->paras = paragraphs(root);
  out->styles_doc = styles_part_or_none(pkg);
  out->styles = package_styles(pkg, out->styles_doc ? out->styles_doc->root() : Element());
  effective_text_props(out->paras, out->styles);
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
  j["rpr"] = r.rpr.to_json();
  j["pPr"] = r.ppr.to_json();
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
    rec["rPr"] = r.rpr.to_json();
    rec["pPr"] = r.ppr.to_json();
    j[id ? *id : std::string("null")] = rec;
  }
  return j;
}

Json section_margins(Element sect) {
  static const std::pair<const char*, std::string> SIDES[] = {
      {"top", WR + "top"},       {"bottom", WR + "bottom"}, {"left", WR + "left"},     {"right", WR + "right"},
      {"header", WR + "header"}, {"footer", WR + "footer"}, {"gutter", WR + "gutter"}};
  Json m = Json::object();
  Element pg = sect.child(W_PGMAR);
  if (!pg) return m;
  for (const auto& [key, name] : SIDES)
    if (auto v = pg.attr_opt(name)) m[key] = std::move(*v);
  return m;
}

Json margins(Element root) { return section_margins(root.find(W_SECTPR)); }

static bool in_tracked_change(Element s) {
  static const std::string SECT_PR_CHANGE = WR + "sectPrChange";
  for (Element a = s.parent(); a; a = a.parent())
    if (a.is(SECT_PR_CHANGE)) return true;
  return false;
}

std::vector<Element> live_sections(Element root) {
  std::vector<Element> out;
  for (Element s : root.iter(W_SECTPR))
    if (!in_tracked_change(s)) out.push_back(s);
  return out;
}

std::vector<std::size_t> paragraph_sections(Element root, const std::vector<Element>& paras) {
  std::vector<std::size_t> out(paras.size(), 0);
  std::size_t next = 0, section = 0;
  // A paragraph is met before the properties its own w:pPr holds, which close its section.
  root.walk({}, [&](Element e) {
    if (next < paras.size() && e == paras[next]) out[next++] = section;
    else if (e.is(W_SECTPR) && !in_tracked_change(e)) ++section;
  });
  const std::size_t count = live_sections(root).size();
  if (count > 0)
    for (std::size_t& s : out) s = std::min(s, count - 1);
  return out;
}

std::vector<std::size_t> paragraph_sections(Element root, const std::vector<ParagraphRecord>& paras) {
  std::vector<Element> els;
  els.reserve(paras.size());
  for (const ParagraphRecord& r : paras) els.push_back(r.el);
  return paragraph_sections(root, els);
}

// The last element in document order below `e` (itself included) that `accept` takes. The
// walk runs from the end, so it stops among the last few elements of a document.
template <class Accept>
static Element last_in_order(Element e, Accept&& accept) {
  for (std::size_t i = e.child_count(); i-- > 0;)
    if (Element found = last_in_order(e.child_at(i), accept)) return found;
  return accept(e) ? e : Element{};
}

Element body_section(Element root) {
  if (!root) return {};
  return last_in_order(root, [](Element s) { return s.is(W_SECTPR) && !in_tracked_change(s); });
}

Json body_margins(Element root) { return section_margins(body_section(root)); }

// Each edge: its name in table_borders and the element that states it.
static const std::pair<const char*, std::string> BORDER_EDGES[] = {
    {"top", WR + "top"},       {"left", WR + "left"},       {"bottom", WR + "bottom"},
    {"right", WR + "right"},   {"insideH", WR + "insideH"}, {"insideV", WR + "insideV"}};

static bool visible_border(std::string_view val) {
  const std::string lv = uni::lower(val);
  return !val.empty() && lv != "none" && lv != "nil";
}

std::vector<Json> tables(Element root) {
  std::vector<Json> out;
  for (Element tbl : root.iter(W_TBL)) {
    Json m = Json::object();
    Element borders = tbl.child(W_TBLPR).child(W_TBLBORDERS);
    for (const auto& [edge, name] : BORDER_EDGES) {
      std::string_view v = borders.child(name).attr(W_VAL);
      if (visible_border(v)) m[edge] = std::string(v);
    }
    out.push_back(std::move(m));
  }
  return out;
}

namespace {

// A cell's own border on one side: its value as written, nullopt when the cell leaves
// the side to the table. Word writes start/end for left/right in newer files.
std::optional<std::string> cell_side(Element tc, const std::string& side, const std::string& alias) {
  const Element borders = tc.child(W_TCPR).child(W_TCBORDERS);
  Element b = borders.child(side);
  if (!b) b = borders.child(alias);
  if (!b) return std::nullopt;
  return std::string(b.attr(W_VAL));
}

// The cells of each row of `tbl` (its own rows, not a nested table's).
std::vector<std::vector<Element>> cell_grid(Element tbl) {
  std::vector<std::vector<Element>> rows;
  for (Element tr : tbl.children(W_TR)) {
    std::vector<Element>& row = rows.emplace_back();
    for (Element tc : tr.children(W_TC)) row.push_back(tc);
    if (row.empty()) rows.pop_back();
  }
  return rows;
}

// Applies the cells' own borders to the table's edges: an edge is shown where any of
// its cells shows it, by its own border or by the table's where the cell says nothing;
// cells that all switch it off (nil, none) take it away.
void apply_cell_borders(Element tbl, Json& m) {
  static const std::string TOP = WR + "top", BOTTOM = WR + "bottom", LEFT = WR + "left", RIGHT = WR + "right",
                           START = WR + "start", END = WR + "end";
  const auto rows = cell_grid(tbl);
  if (rows.empty()) return;
  bool any_cell_border = false;
  for (const auto& row : rows)
    for (Element tc : row) any_cell_border = any_cell_border || tc.child(W_TCPR).child(W_TCBORDERS);
  if (!any_cell_border) return;

  // Each edge: the cell sides that lie on it.
  struct Side { Element tc; const std::string* name; const std::string* alias; };
  const auto edge_sides = [&](std::string_view edge) {
    std::vector<Side> out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const auto& row = rows[r];
      if (edge == "top" && r == 0) for (Element tc : row) out.push_back({tc, &TOP, &TOP});
      if (edge == "bottom" && r + 1 == rows.size()) for (Element tc : row) out.push_back({tc, &BOTTOM, &BOTTOM});
      if (edge == "left") out.push_back({row.front(), &LEFT, &START});
      if (edge == "right") out.push_back({row.back(), &RIGHT, &END});
      if (edge == "insideH" && r > 0) for (Element tc : row) out.push_back({tc, &TOP, &TOP});
      if (edge == "insideV")
        for (std::size_t c = 0; c + 1 < row.size(); ++c) out.push_back({row[c], &RIGHT, &END});
    }
    return out;
  };
  for (const auto& [edge, name] : BORDER_EDGES) {
    (void)name;
    const std::vector<Side> sides = edge_sides(edge);
    if (sides.empty()) continue;
    const bool table_shows = m.contains(edge);
    std::optional<std::string> shown;
    for (const Side& s : sides) {
      const std::optional<std::string> own = cell_side(s.tc, *s.name, *s.alias);
      if (own ? visible_border(*own) : table_shows) {
        shown = own ? *own : std::string(prop(m, edge));
        break;
      }
    }
    if (shown) m[edge] = *shown;
    else m.erase(edge);
  }
}

}  // namespace

Json table_borders(Element tbl, const StylesMap& styles) {
  const Element tbl_pr = tbl.child(W_TBLPR);
  // The border elements that decide each edge: the table's own, then its style chain's.
  std::vector<Element> levels{tbl_pr.child(W_TBLBORDERS)};
  for (const StyleRecord* st : styles.chain(tbl_pr.child(W_TBLSTYLE).attr(W_VAL)))
    levels.push_back(st->el.child(W_TBLPR).child(W_TBLBORDERS));
  Json m = Json::object();
  for (const auto& [edge, name] : BORDER_EDGES) {
    for (Element b : levels) {
      Element e = b.child(name);
      if (!e) continue;
      if (visible_border(e.attr(W_VAL))) m[edge] = std::string(e.attr(W_VAL));
      break;
    }
  }
  // Last, the cells' own borders, which a reader sees over the table's.
  apply_cell_borders(tbl, m);
  return m;
}

std::vector<Json> tables(Element root, const StylesMap& styles) {
  std::vector<Json> out;
  root.walk(W_TBL, [&](Element tbl) { out.push_back(table_borders(tbl, styles)); });
  return out;
}

}  // namespace docx
