// style_chain.cpp: what a paragraph or a run shows through its style's chain: its own
// properties over its style's basedOn chain over the document defaults, the East Asian and
// Latin font slots through the theme, and the indent of its numbering level in between.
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
  return shown_ppr(p.ppr, shown_numbering_indent(p.el, style, styles), chain, pool);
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

}  // namespace docx
