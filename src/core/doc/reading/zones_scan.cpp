// zones_scan.cpp: what the zone reading learns from each paragraph's own elements in one
// walk (its place, contents fields, page breaks, equations, tabs, its own outline level,
// numbering and indent) and from its style's chain, read once per style.
#include <algorithm>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/reading/typed_headings.h"
#include "core/doc/reading/zones_detail.h"
#include "core/doc/records/toc.h"
#include "core/doc/xml/names.h"

namespace docx {

namespace zones_detail {

namespace {

const std::string W_HANGING = WR + "hanging";
const std::string W_HANGING_CHARS = WR + "hangingChars";

Place place_of(const ParagraphRecord& rec) {
  for (Element a = rec.el.parent(); a; a = a.parent()) {
    if (a.is(W_TXBXCONTENT)) return Place::TextBox;
    if (a.is(W_TC) || a.is(W_TBL)) return Place::TableCell;
  }
  return rec.in_table ? Place::TableCell : Place::Body;
}

bool in_fallback(Element p) {
  for (Element a = p.parent(); a; a = a.parent())
    if (a.is(MC_FALLBACK)) return true;
  return false;
}

// A shading that shows: a fill other than none, auto or white.
bool visible_shading(Element shd) {
  if (!shd) return false;
  const std::string fill = uni::lower(shd.attr(W_FILL));
  const std::string val = uni::lower(shd.attr(W_VAL));
  if (!fill.empty() && fill != "auto" && fill != "ffffff") return true;
  return !val.empty() && val != "clear" && val != "nil";
}

// Whether an indent attribute holds a number above zero.
bool above_zero(std::string_view v) {
  const std::optional<long long> n = num::parse_int(v);
  return n && *n > 0;
}

OwnProps own_props(const ParagraphRecord& rec) {
  OwnProps o;
  o.place = place_of(rec);
  o.fallback = in_fallback(rec.el);
  const Element ppr = rec.el.child(W_PPR);
  if (!ppr) return o;
  o.shaded = visible_shading(ppr.child(W_SHD));
  o.page_break_before = toggle_on(ppr.child(W_PAGE_BREAK_BEFORE));
  const Element ind = ppr.child(W_IND);
  o.hanging = above_zero(ind.attr(W_HANGING)) || above_zero(ind.attr(W_HANGING_CHARS));
  if (Element lvl = ppr.child(W_OUTLINELVL)) {
    if (auto v = num::parse_int(lvl.attr(W_VAL))) o.outline = static_cast<int>(*v);
  }
  if (Element nid = ppr.child(W_NUMPR).child(W_NUMID)) {
    const std::string_view v = nid.attr(W_VAL);
    o.numbered = !v.empty() && v != "0";
  }
  return o;
}

// Whether a style's name or id names a caption style or a code style.
bool names_caption_style(std::string_view name) {
  const std::string n = uni::lower(uni::remove_ws(name));
  return n == "caption" || n == "题注" || n.starts_with("图表标题") || n == "图题" || n == "表题" || n == "图注" ||
         n == "图名" || n == "表名" || n == "子图标题";
}
bool names_code_style(std::string_view name) {
  const std::string n = uni::lower(uni::remove_ws(name));
  return n.find("代码") != std::string::npos || n.find("源程序") != std::string::npos ||
         n.find("程序清单") != std::string::npos || n.find("code") != std::string::npos ||
         n.find("源码") != std::string::npos || n.find("listing") != std::string::npos ||
         n.find("preformatted") != std::string::npos || n.find("预设格式") != std::string::npos;
}

}  // namespace

// For each record, whether a table-of-contents field holds it: it holds the field's
// instruction (or the page references of its entries to "_Toc" bookmarks), lies between
// the begin and the end of such a field, or lies in a contents content control. A field
// that never ends marks only the paragraphs that hold its instruction, so a damaged
// field cannot swallow the rest of the document. The anchor paragraph of a text box
// gets its own text, without the box's.
OwnScan scan_own_elements(const std::vector<ParagraphRecord>& paras) {
  struct OpenField {
    std::string instruction;
    std::size_t begin_para;
  };
  OwnScan scan{std::vector<bool>(paras.size(), false), std::vector<bool>(paras.size(), false),
               std::vector<std::optional<std::string>>(paras.size()), std::vector<OwnProps>(paras.size())};
  std::vector<bool>& toc = scan.toc;
  std::vector<OpenField> open;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    scan.props[i] = own_props(paras[i]);
    Element p = paras[i].el;
    if (!p) continue;
    if (in_toc_content_control(p)) toc[i] = true;
    if (p.child(W_PPR).child(W_SECTPR)) scan.page_end[i] = true;
    bool text_seen = false;
    const bool nested = each_own_element(p, p, [&](Element e) {
      if (e.is(W_T)) {
        text_seen = text_seen || !uni::strip_view(e.text()).empty();
        return;
      }
      if (e.is(M_OMATH) || e.is(W_OBJECT)) scan.props[i].math = true;
      else if (e.is(W_BR) && e.attr(W_TYPE) == "page") scan.page_end[i] = true;
      else if (e.is(W_TAB) && e.parent().is(W_R)) {
        scan.props[i].tabbed = true;
        if (!text_seen) scan.props[i].opens_with_tab = true;
      }
      if (e.is(W_FLDCHAR)) {
        const std::string_view type = e.attr(W_FLDCHARTYPE);
        if (type == "begin") {
          open.push_back({"", i});
        } else if (type == "end" && !open.empty()) {
          if (mentions_toc(open.back().instruction))
            for (std::size_t k = open.back().begin_para; k <= i; ++k) toc[k] = true;
          open.pop_back();
        }
      } else if (e.is(W_INSTRTEXT)) {
        if (mentions_toc(e.text())) toc[i] = true;
        if (!open.empty()) open.back().instruction += e.text();
      } else if (e.is(W_FLDSIMPLE)) {
        if (mentions_toc(e.attr(W_INSTR))) toc[i] = true;
      }
    });
    // Where no text box's paragraph was passed over the record's text is read instead:
    // only an anchor's own text is gathered, in a second walk over its few elements.
    if (nested) {
      std::string& own = scan.own_text[i].emplace();
      each_own_element(p, p, [&](Element e) {
        if (e.is(W_T)) own += e.text();
      });
    }
  }
  return scan;
}

const StyleFacts& StyleFactsCache::of(const std::optional<std::string>& sid) {
  static const StyleFacts NONE;
  if (!sid || sid->empty()) return NONE;
  // A long id the table lacks is neither copied nor hashed: its facts come from its
  // first characters alone, and the few answers they can give are kept instead.
  constexpr std::size_t LONG_ID_BYTES = 256;
  if (sid->size() > LONG_ID_BYTES && !styles_.find(*sid)) {
    const std::pair<std::optional<int>, bool> key{heading_style_level(sid, styles_), is_contents_style(sid, styles_)};
    auto [it, fresh] = unknown_.try_emplace(key);
    if (fresh) it->second = read(*sid);
    return it->second;
  }
  auto it = cache_.find(std::string_view(*sid));
  if (it == cache_.end()) it = cache_.emplace(*sid, read(*sid)).first;
  return it->second;
}

StyleFacts StyleFactsCache::read(std::string_view sid) const {
  StyleFacts f;
  f.heading_level = heading_style_level(sid, styles_);
  f.contents = is_contents_style(sid, styles_);
  std::string_view cur = sid;
  for (const StyleRecord* st : styles_.chain(sid)) {
    if (!f.outline) f.outline = st->outline_level;
    if (!f.num_id) f.num_id = st->num_id;
    f.page_break_before = f.page_break_before || st->page_break_before;
    const std::string_view name = st->name ? std::string_view(*st->name) : cur;
    f.caption = f.caption || names_caption_style(name);
    f.code = f.code || names_code_style(name);
    f.shaded = f.shaded || visible_shading(st->el.child(W_PPR).child(W_SHD));
    cur = st->based_on ? std::string_view(*st->based_on) : std::string_view();
  }
  f.code = f.code || is_monospace_font(prop(_style_chain_rpr(sid, styles_), "ascii"));
  f.centred = prop(style_defaults(sid, styles_).ppr, "jc") == "center";
  return f;
}

}  // namespace zones_detail

bool in_toc_content_control(Element p) {
  for (Element a = p.parent(); a; a = a.parent()) {
    if (!a.is(W_SDT)) continue;
    Element gallery = a.child(W_SDTPR).child(W_DOCPARTOBJ).child(W_DOCPARTGALLERY);
    if (uni::lower(gallery.attr(W_VAL)).find("table of contents") != std::string::npos) return true;
  }
  return false;
}

bool is_contents_style(std::optional<std::string_view> sid, const StylesMap& styles) {
  if (!sid || sid->empty()) return false;
  if (_is_toc_style(sid, styles)) return true;
  // The id's first characters decide: no more of it is lower-cased than the longest
  // prefix looked for ("contents").
  const std::string id = uni::lower(uni::left(*sid, 8));
  return id.starts_with("toc") || id.starts_with("contents");
}

// The level a heading style's name or id names ("heading 1", "标题 9", "Heading1").
static std::optional<int> named_heading_level(std::string_view name) {
  static const rx::Regex HEADING_NAME("^(?:heading|标题)([1-9])$");
  // No name of more characters than "heading1", white space aside, can match.
  const std::optional<std::string> compact = uni::remove_ws_within(name, 8);
  if (!compact) return std::nullopt;
  if (auto m = HEADING_NAME.match(uni::lower(*compact))) return static_cast<int>(cn2int(m->group(1)));
  return std::nullopt;
}

std::optional<int> heading_style_level(std::optional<std::string_view> sid, const StylesMap& styles) {
  if (!sid || sid->empty()) return std::nullopt;
  // Each style of the chain by its id, then by its name; an id the table lacks by itself.
  std::string_view id = *sid;
  const std::vector<const StyleRecord*> chain = styles.chain(id);
  if (chain.empty()) return named_heading_level(id);
  for (const StyleRecord* st : chain) {
    if (auto level = named_heading_level(id)) return level;
    if (auto level = named_heading_level(st->name ? std::string_view(*st->name) : std::string_view())) return level;
    id = st->based_on ? std::string_view(*st->based_on) : std::string_view();
  }
  // The chain ended at an id the table lacks, or at a style met before.
  return id.empty() || styles.find(id) ? std::nullopt : named_heading_level(id);
}

}  // namespace docx
