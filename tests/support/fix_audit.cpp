// fix_audit.cpp: reads a thesis and its fixed copy side by side, paragraph by paragraph, as
// their reader sees them, and names the harms the fix did.
#include "fix_audit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/doc/judgement/conformance.h"
#include "core/doc/judgement/punct.h"
#include "core/doc/package/package.h"
#include "core/doc/reading/zones.h"
#include "core/doc/records/comments.h"
#include "core/doc/records/numbering.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/names.h"

namespace fs = std::filesystem;
using docx::Element;

namespace testsupport {

namespace {

const std::string W_BEFORE = docx::WR + "before", W_AFTER = docx::WR + "after", W_LINE = docx::WR + "line",
                  W_LINE_RULE = docx::WR + "lineRule", W_BEFORE_LINES = docx::WR + "beforeLines",
                  W_AFTER_LINES = docx::WR + "afterLines", W_FIRST_LINE = docx::WR + "firstLine",
                  W_FIRST_LINE_CHARS = docx::WR + "firstLineChars", W_HANGING = docx::WR + "hanging",
                  W_HANGING_CHARS = docx::WR + "hangingChars", W_LEFT = docx::WR + "left",
                  W_LEFT_CHARS = docx::WR + "leftChars", W_START = docx::WR + "start",
                  W_START_CHARS = docx::WR + "startChars", W_EXTENT_CX = "cx", W_EXTENT_CY = "cy";
const std::string WP_NS = "{http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing}";
const std::string WP_INLINE = WP_NS + "inline", WP_ANCHOR = WP_NS + "anchor", WP_EXTENT = WP_NS + "extent";

long long int_or(std::string_view v, long long dflt) {
  const std::optional<long long> n = num::parse_int(v);
  return n ? *n : dflt;
}

/// One document read for the audit: its package, main tree, styles and zones.
struct Side {
  docx::LoadedDocx doc;
  std::shared_ptr<const docx::StyledParagraphs> read;
  std::optional<docx::XmlDoc> numbering;
  docx::DocZones zones;
  Element defaults_ppr;
  long long grid_pitch = 0;  // the body section's line grid (twips); 0 without one
  double char_cell = 0;      // the body section's character grid cell (half-points); 0 without one

  explicit Side(const fs::path& path) : doc(docx::load(path)) {
    static const std::string W_DOC_GRID = docx::WR + "docGrid", W_LINE_PITCH = docx::WR + "linePitch";
    const Element grid = docx::body_section(doc.root()).child(W_DOC_GRID);
    const std::string_view type = grid.attr(docx::W_TYPE);
    if (type == "lines" || type == "linesAndChars" || type == "snapToChars") grid_pitch = int_or(grid.attr(W_LINE_PITCH), 0);
    read = docx::styled_paragraphs(doc.pkg, doc.root());
    if (type == "linesAndChars" || type == "snapToChars") {
      // One cell: the Normal size and w:charSpace (4096ths of a point) over it.
      static const std::string W_CHAR_SPACE = docx::WR + "charSpace";
      const docx::StyleDefaults normal = docx::style_defaults(styles().base_paragraph_style(), styles());
      char_cell = static_cast<double>(int_or(docx::prop(normal.rpr, "sz"), 20)) +
                  static_cast<double>(int_or(grid.attr(W_CHAR_SPACE), 0)) / 2048.0;
    }
    numbering = docx::read_part_or_none(doc.pkg, "word/numbering.xml");
    zones = docx::read_zones(read->paras, read->styles, numbering ? numbering->root() : Element());
    if (read->styles_doc)
      defaults_ppr = read->styles_doc->root().child(docx::W_DOCDEFAULTS).child(docx::W_PPRDEFAULT).child(docx::W_PPR);
  }
  const docx::StylesMap& styles() const { return read->styles; }
  std::string style_of(Element p) const {
    const std::string_view sid = p.child(docx::W_PPR).child(docx::W_PSTYLE).attr(docx::W_VAL);
    return sid.empty() ? styles().base_paragraph_style() : std::string(sid);
  }
  /// The paragraph-property elements a paragraph's format comes through, nearest first:
  /// its own, its style chain's, the document defaults'.
  std::vector<Element> ppr_levels(Element p) const {
    std::vector<Element> out{p.child(docx::W_PPR)};
    for (const docx::StyleRecord* st : styles().chain(style_of(p))) out.push_back(st->el.child(docx::W_PPR));
    out.push_back(defaults_ppr);
    return out;
  }
  /// The colour a run shows: the nearest w:color of its own properties, its character
  /// style's chain, its paragraph's style chain and the document defaults.
  std::string colour_of(Element p, Element run) const {
    static const std::string W_COLOR = docx::WR + "color", W_THEME_COLOR = docx::WR + "themeColor";
    const Element rpr = run.child(docx::W_RPR);
    std::vector<Element> levels{rpr};
    if (const std::string_view cs = rpr.child(docx::W_RSTYLE).attr(docx::W_VAL); !cs.empty())
      for (const docx::StyleRecord* st : styles().chain(cs)) levels.push_back(st->el.child(docx::W_RPR));
    for (const docx::StyleRecord* st : styles().chain(style_of(p))) levels.push_back(st->el.child(docx::W_RPR));
    if (read->styles_doc)
      levels.push_back(read->styles_doc->root().child(docx::W_DOCDEFAULTS).child(docx::W_RPRDEFAULT).child(docx::W_RPR));
    for (Element level : levels)
      if (const Element c = level.child(W_COLOR)) {
        const std::string_view theme = c.attr(W_THEME_COLOR);
        return std::string(theme.empty() ? c.attr(docx::W_VAL) : theme);
      }
    return "auto";
  }
};

/// Whether a text run shows a colour after that it did not show before, other than the
/// black of body text (a school's heading style may take a thesis's blue away).
bool brings_colour(const ParaLook& before, const ParaLook& after) {
  if (before.colours.size() != after.colours.size()) return false;
  for (std::size_t i = 0; i < after.colours.size(); ++i) {
    const std::string& c = after.colours[i];
    if (c != before.colours[i] && c != "auto" && c != "000000" && c != "text1") return true;
  }
  return false;
}

/// Calls `f` on the elements below `p` that are its own (not those of a paragraph nested
/// in a text box, nor the copy under an mc:Fallback), in document order.
template <class F>
void own_walk(Element e, F&& f) {
  for (Element k : e.kids()) {
    if (k.is(docx::W_P) || k.is(docx::MC_FALLBACK)) continue;
    f(k);
    own_walk(k, f);
  }
}


/// Twips as hundredths of a character of `half_points` (10 twips per half-point).
long long twips_to_hundredths(long long twips, long long half_points) {
  if (half_points <= 0) half_points = 21;
  return static_cast<long long>(std::llround(static_cast<double>(twips) * 100.0 / static_cast<double>(half_points * 10)));
}

std::string nearest_attr(const std::vector<Element>& levels, const std::string& element, const std::string& attr) {
  for (Element ppr : levels) {
    const Element e = ppr.child(element);
    if (e.has_attr(attr)) return std::string(e.attr(attr));
  }
  return "";
}

bool is_text_run(Element r) {
  if (r.child(docx::W_COMMENT_REFERENCE)) return false;
  bool text = false;
  for (Element t : r.kids(docx::W_T))
    if (!t.text().empty()) text = true;
  return text;
}

std::string run_text(Element r) {
  std::string out;
  for (Element t : r.kids(docx::W_T)) out += t.text();
  return out;
}

// Whether a run's text holds a Latin letter, digit or mark (Basic Latin to Latin
// Extended-B, spaces aside): what its Latin font is seen on.
bool shows_latin(const std::string& text) {
  const std::u32string cps = uni::decode(text);
  return std::any_of(cps.begin(), cps.end(), [](char32_t c) { return c > U' ' && c < 0x250; });
}

// Whether a paragraph whose format comes through `levels` (nearest first) snaps to the
// page's grid: the nearest w:snapToGrid says, on where none does.
bool snaps_to_grid(const std::vector<Element>& levels) {
  static const std::string W_SNAP = docx::WR + "snapToGrid";
  for (Element ppr : levels)
    if (const Element snap = ppr.child(W_SNAP)) return docx::toggle_on(snap);
  return true;
}

// The height of a paragraph on an A4 page with the usual margins (a text 8500 twips wide):
// its lines, each as high as its line spacing makes it (a single line about 1.5 times its
// size, as LibreOffice lays out Chinese text, or the page's grid line where the page has
// a line grid the paragraph snaps to),
// and its spacing before and after.
long long estimated_height(const ParaLook& l, const std::vector<Element>& levels, long long grid_pitch) {
  constexpr double TEXT_WIDTH_TWIPS = 8500, SINGLE_LINE = 1.5;
  const double size_twips = static_cast<double>(l.size_half_points ? l.size_half_points : 21) * 10;
  double width = 0;  // in characters of the paragraph's size: Latin letters half as wide
  for (std::size_t pos = 0; pos < l.text.size();) width += uni::is_cjk(uni::next_cp(l.text, pos)) ? 1.0 : 0.5;
  const double lines = std::max(1.0, std::ceil(width * size_twips / TEXT_WIDTH_TWIPS));
  const long long line = int_or(nearest_attr(levels, docx::W_SPACING, W_LINE), 240);
  std::string rule = nearest_attr(levels, docx::W_SPACING, W_LINE_RULE);
  const bool snaps = grid_pitch > 0 && snaps_to_grid(levels);
  const double single = snaps ? std::max(static_cast<double>(grid_pitch), SINGLE_LINE * size_twips) : SINGLE_LINE * size_twips;
  double line_twips = single * static_cast<double>(line) / 240.0;
  if (rule == "exact") line_twips = static_cast<double>(line);
  else if (rule == "atLeast") line_twips = std::max(static_cast<double>(line), SINGLE_LINE * size_twips);
  const auto space = [&](const std::string& lines_attr, const std::string& points_attr) {
    const long long in_lines = int_or(nearest_attr(levels, docx::W_SPACING, lines_attr), 0);
    if (in_lines) return static_cast<double>(in_lines) / 100.0 * SINGLE_LINE * size_twips;
    return static_cast<double>(int_or(nearest_attr(levels, docx::W_SPACING, points_attr), 0));
  };
  return static_cast<long long>(lines * line_twips + space(W_BEFORE_LINES, W_BEFORE) + space(W_AFTER_LINES, W_AFTER));
}

// An extent in EMU as millimetres to a tenth; the text itself when it does not read.
std::string emu_mm(std::string_view emu) {
  constexpr double EMU_PER_MM = 36000;
  const std::optional<long long> n = num::parse_int(emu);
  if (!n) return std::string(emu);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(*n) / EMU_PER_MM);
  return buf;
}

ParaLook look_of(const Side& s, Element p) {
  ParaLook l;
  l.text = docx::own_text(p);
  const std::vector<Element> levels = s.ppr_levels(p);

  // Text runs first: a character's width (the indent's unit) is that of the text's size.
  const docx::StyleDefaults under = docx::style_defaults(s.style_of(p), s.styles());
  std::size_t longest = 0;
  own_walk(p, [&](Element e) {
    if (e.is(docx::W_R) && is_text_run(e)) {
      const Element rpr = e.child(docx::W_RPR);
      const docx::PropDict rp = docx::effective_run_rpr(docx::_rpr_to_dict(rpr), rpr.child(docx::W_RSTYLE).attr_opt(docx::W_VAL),
                                                        under.rpr, s.styles());
      // The Latin font shows only on Latin text, in the slot Word sets it from (theme
      // references read); a run of Chinese text shows none.
      const std::string text = run_text(e);
      const std::string latin = shows_latin(text) ? docx::effective_latin_fonts(rpr, s.style_of(p), s.styles()).shown() : "-";
      const std::optional<bool> bold = docx::prop_bold(rp);
      l.runs.push_back(std::string(docx::prop(rp, "eastAsia")) + "|" + latin + "|" + std::string(docx::prop(rp, "sz")) +
                       "|" + (bold && *bold ? "b" : ""));
      l.colours.push_back(s.colour_of(p, e));
      const std::size_t n = uni::length(text);
      if (n > longest) {
        longest = n;
        l.size_half_points = int_or(docx::prop(rp, "sz"), 20);
      }
    }
    if (e.is(docx::W_DRAWING)) {
      const Element inl = e.child(WP_INLINE), anc = e.child(WP_ANCHOR);
      const Element ext = (inl ? inl : anc).child(WP_EXTENT);
      l.drawings.push_back(std::string(inl ? "inline " : "floating ") + emu_mm(ext.attr(W_EXTENT_CX)) + "x" +
                           emu_mm(ext.attr(W_EXTENT_CY)) + "mm");
    }
    if (e.is(docx::W_PICT)) l.drawings.push_back("pict");
  });
  const long long char_sz = l.size_half_points ? l.size_half_points : 21;

  std::string jc = nearest_attr(levels, docx::W_JC, docx::W_VAL);
  if (jc.empty() || jc == "start") jc = "left";
  if (jc == "end") jc = "right";
  l.align = jc;

  // The indent as Word lays it out: the first line in characters and in twips are two
  // properties, each from the nearest level that states it (a hanging indent or a
  // first-line one, which exclude each other at one level): the paragraph's own, its
  // numbering level's, its style chain's. One in characters that is not zero holds over
  // the one in twips. The left indent is read the same way, attribute by attribute.
  const docx::PropDict numbered = docx::numbering_indent(p, docx::own_style_id(p), s.styles());
  const Element own_ind = levels.front().child(docx::W_IND);
  const auto from_levels = [&](const std::string& hang, const std::string& first, const char* hang_key,
                               const char* first_key) -> long long {
    if (own_ind.has_attr(hang)) return -int_or(own_ind.attr(hang), 0);
    if (own_ind.has_attr(first)) return int_or(own_ind.attr(first), 0);
    if (docx::prop_set(numbered, hang_key)) return -int_or(docx::prop(numbered, hang_key), 0);
    if (docx::prop_set(numbered, first_key)) return int_or(docx::prop(numbered, first_key), 0);
    for (std::size_t i = 1; i < levels.size(); ++i) {
      const Element ind = levels[i].child(docx::W_IND);
      if (ind.has_attr(hang)) return -int_or(ind.attr(hang), 0);
      if (ind.has_attr(first)) return int_or(ind.attr(first), 0);
    }
    return 0;
  };
  const long long first_chars = from_levels(W_HANGING_CHARS, W_FIRST_LINE_CHARS, "hangingChars", "firstLineChars");
  l.first_line = first_chars ? first_chars
                             : twips_to_hundredths(from_levels(W_HANGING, W_FIRST_LINE, "hanging", "firstLine"), char_sz);
  // A left indent and its start form are one property: the nearest level stating either.
  const auto left_attr = [&](const std::string& left, const std::string& start, const char* key) -> long long {
    for (const std::string* a : {&left, &start})
      if (own_ind.has_attr(*a)) return int_or(own_ind.attr(*a), 0);
    if (docx::prop_set(numbered, key)) return int_or(docx::prop(numbered, key), 0);
    for (std::size_t i = 1; i < levels.size(); ++i)
      for (const std::string* a : {&left, &start})
        if (const Element ind = levels[i].child(docx::W_IND); ind.has_attr(*a)) return int_or(ind.attr(*a), 0);
    return 0;
  };
  const long long left_chars = left_attr(W_LEFT_CHARS, W_START_CHARS, "leftChars");
  const long long left_twips = left_attr(W_LEFT, W_START, "left");
  l.left = left_chars ? left_chars : twips_to_hundredths(left_twips, char_sz);

  const auto spacing = [&](const std::string& lines, const std::string& points) {
    const std::string in_lines = nearest_attr(levels, docx::W_SPACING, lines);
    if (!in_lines.empty() && int_or(in_lines, 0) != 0) return in_lines + "L";
    const std::string pt = nearest_attr(levels, docx::W_SPACING, points);
    return pt.empty() ? std::string("0") : pt;
  };
  std::string rule = nearest_attr(levels, docx::W_SPACING, W_LINE_RULE);
  if (rule.empty()) rule = "auto";
  std::string line = nearest_attr(levels, docx::W_SPACING, W_LINE);
  if (line.empty()) line = "240";
  l.spacing = "before " + spacing(W_BEFORE_LINES, W_BEFORE) + ", after " + spacing(W_AFTER_LINES, W_AFTER) + ", line " +
              line + " " + rule;

  l.height_twips = estimated_height(l, levels, s.grid_pitch);
  if (s.char_cell > 0 && l.size_half_points > 0 && snaps_to_grid(levels))
    l.grid_cells = static_cast<long long>(std::ceil(static_cast<double>(l.size_half_points) / s.char_cell - 1e-9));
  for (Element ppr : levels)
    if (const Element pb = ppr.child(docx::W_PAGE_BREAK_BEFORE)) {
      l.page_break_before = docx::toggle_on(pb);
      break;
    }
  return l;
}

const char* role_name(docx::Role r) {
  switch (r) {
    case docx::Role::Copy: return "Copy";
    case docx::Role::Empty: return "Empty";
    case docx::Role::Contents: return "Contents";
    case docx::Role::Caption: return "Caption";
    case docx::Role::Heading: return "Heading";
    case docx::Role::Formula: return "Formula";
    case docx::Role::Code: return "Code";
    case docx::Role::ListItem: return "ListItem";
    case docx::Role::Prose: return "Prose";
  }
  return "?";
}

/// The tool's comments of the copy: id -> (text, whether a hint).
struct ToolComments {
  std::map<std::string, std::pair<std::string, bool>> by_id;
};

ToolComments tool_comments(const docx::Package& pkg) {
  ToolComments out;
  std::optional<docx::XmlDoc> part;
  try {
    part = docx::read_part_or_none(pkg, docx::comments_part_name(pkg));
  } catch (const std::exception&) {
  }
  if (!part) return out;
  for (Element c : part->root().children(docx::W_COMMENT)) {
    const std::string author(c.attr(docx::W_AUTHOR));
    const bool ours = author == docx::DEFAULT_COMMENT_AUTHOR || author.rfind(docx::DEFAULT_COMMENT_AUTHOR + "·", 0) == 0;
    if (!ours) continue;
    std::string text;
    for (Element t : c.iter(docx::W_T)) text += t.text();
    out.by_id[std::string(c.attr(docx::W_ID))] = {text, author == docx::HINT_COMMENT_AUTHOR};
  }
  return out;
}

/// The requirement a paragraph answers to, by what the tool's comment says it did.
Json requirement_for(const Json& profile, const std::vector<std::string>& comments, const ParaLook& after,
                     std::optional<int> level_read) {
  const Json levels = profile.is_object() ? profile.value("levels", Json::object()) : Json::object();
  const auto level = [&](const std::string& key) {
    if (levels.is_object() && levels.contains(key) && levels[key].is_object()) return levels[key];
    return Json::object();
  };
  const bool generic = !profile.is_object() || profile.empty();
  for (const std::string& c : comments) {
    if (c.rfind("正文格式", 0) == 0) {
      Json body = level("body");
      if (body.empty() && generic) body = Json{{"sz", 24}, {"align", "both"}};
      return body;
    }
    if (c.rfind("标题样式", 0) == 0 && level_read) return level(std::to_string(*level_read));
    // A structural page's title or text (an abstract, the acknowledgements): the page's
    // record that asks the size it now has.
    if (c == "格式修正：按模板调整")
      for (const char* cat : {"abstract_title", "abstract", "en_abstract_title", "en_abstract", "ack_title", "ack",
                              "appendix_title"}) {
        const Json l = level(cat);
        const Json* sz = js::find_member(l, "sz");
        const std::optional<double> v = sz ? js::number_value(*sz) : std::nullopt;
        if (v && static_cast<long long>(*v) == after.size_half_points) return l;
      }
    if (c.rfind("参考文献条目", 0) == 0) return level("reference");
    if (c.rfind("参考文献标题", 0) == 0) return level("reference_heading");
  }
  // A heading the fix left uncommented shows its style's look: where the school's
  // definition replaced the thesis's style of that level, its level's record.
  if (level_read && after.heading) return level(std::to_string(*level_read));
  return Json::object();
}

std::string shown_align(const Json& v) {
  const std::string a = v.is_string() ? v.get<std::string>() : "";
  if (a == "center" || a == "居中") return "center";
  if (a == "left" || a == "左") return "left";
  if (a == "right" || a == "右") return "right";
  return "both";
}

bool asks_size(const Json& req, long long half_points) {
  if (!req.is_object() || !req.contains("sz")) return false;
  const std::optional<double> v = js::number_value(req["sz"]);
  return v && static_cast<long long>(*v) == half_points;
}

bool has_math_or_object(Element p) {
  bool found = false;
  own_walk(p, [&](Element e) { found = found || e.is(docx::M_OMATH) || e.is(docx::W_OBJECT); });
  return found;
}

/// Whether the element is content a comment's range must not hold: a drawing only on a
/// line with text, where the range wraps text (on a picture's line it wraps the picture).
bool breaks_anchor(Element e, bool picture_line) {
  if (e.is(docx::W_BR)) {
    const std::string_view t = e.attr(docx::W_TYPE);
    return t == "page" || t == "column";
  }
  return e.is(docx::W_FLDCHAR) || (!picture_line && (e.is(docx::W_DRAWING) || e.is(docx::W_PICT) || e.is(docx::W_OBJECT)));
}

}  // namespace

const char* harm_name(Harm h) {
  switch (h) {
    case Harm::RecordOnEmpty: return "RecordOnEmpty";
    case Harm::BreakInComment: return "BreakInComment";
    case Harm::HeadingLost: return "HeadingLost";
    case Harm::HeadingIndented: return "HeadingIndented";
    case Harm::CentredLost: return "CentredLost";
    case Harm::SizeDropped: return "SizeDropped";
    case Harm::CodeChanged: return "CodeChanged";
    case Harm::RecordChangesNothing: return "RecordChangesNothing";
    case Harm::TypedIndentDoubled: return "TypedIndentDoubled";
    case Harm::ColourChanged: return "ColourChanged";
    case Harm::GridSpread: return "GridSpread";
  }
  return "?";
}

std::string ParaLook::describe() const {
  std::string out = "align " + align + ", first " + num::format_int(first_line) + ", left " + num::format_int(left) +
                    ", " + spacing + (page_break_before ? ", page break before" : "");
  if (heading) out += ", heading " + num::format_int(*heading);
  out += ", runs";
  std::vector<std::string> distinct;
  for (const std::string& r : runs)
    if (std::find(distinct.begin(), distinct.end(), r) == distinct.end()) distinct.push_back(r);
  for (std::size_t i = 0; i < distinct.size() && i < 3; ++i) out += " [" + distinct[i] + "]";
  for (const std::string& d : drawings) out += " {" + d + "}";
  std::vector<std::string> shades;
  for (const std::string& c : colours)
    if (c != "auto" && std::find(shades.begin(), shades.end(), c) == shades.end()) shades.push_back(c);
  for (const std::string& c : shades) out += " colour " + c;
  return out;
}

std::size_t FixAudit::count(Harm h) const {
  std::size_t n = 0;
  for (const AuditPara& p : paras) n += static_cast<std::size_t>(std::count(p.harms.begin(), p.harms.end(), h));
  return n;
}

static bool is_picture_comment(const std::string& c) { return c.rfind("图片处理", 0) == 0; }

static std::string describe_para(const AuditPara& p) {
  std::string out = "#" + num::format_int(static_cast<long long>(p.index)) + " " + p.role + " [" +
                    uni::left(uni::strip(p.before.text), 30) + "]";
  for (Harm h : p.harms) out += std::string(" ") + harm_name(h);
  out += "\n";
  // A paragraph whose only comments are picture records shows the picture lines they
  // speak for; one with records of its own shows itself first.
  const bool own_records = p.pictures.empty() || !std::all_of(p.comments.begin(), p.comments.end(), is_picture_comment);
  if (own_records) out += "    before: " + p.before.describe() + "\n    after:  " + p.after.describe() + "\n";
  for (const PictureLine& l : p.pictures)
    out += "    picture: #" + num::format_int(static_cast<long long>(l.index)) + "\n    before: " + l.before.describe() +
           "\n    after:  " + l.after.describe() + "\n";
  for (const std::string& c : p.comments) out += "    comment: " + uni::left(c, 60) + "\n";
  return out;
}

std::string FixAudit::describe_harms(std::size_t limit) const {
  std::string out;
  std::size_t shown = 0;
  for (const AuditPara& p : paras) {
    if (p.harms.empty()) continue;
    if (shown++ == limit) {
      out += "...\n";
      break;
    }
    out += describe_para(p);
  }
  return out;
}

std::string FixAudit::describe_sample(std::size_t count) const {
  std::vector<const AuditPara*> commented;
  for (const AuditPara& p : paras)
    if (!p.comments.empty()) commented.push_back(&p);
  std::string out;
  if (commented.empty() || count == 0) return out;
  const std::size_t shown = std::min(count, commented.size());
  for (std::size_t k = 0; k < shown; ++k) out += describe_para(*commented[k * commented.size() / shown]);
  return out;
}

FixAudit audit_fix(const fs::path& input, const fs::path& fixed, const Json& profile) {
  FixAudit audit;
  const Side in(input), out(fixed);
  const auto& pin = in.read->paras;
  const auto& pout = out.read->paras;
  audit.para_count = pin.size();
  if (pin.size() != pout.size()) return audit;
  audit.aligned = true;
  const ToolComments tool = tool_comments(out.doc.pkg);

  std::vector<ParaLook> looks_in, looks_out;
  for (std::size_t i = 0; i < pin.size(); ++i) {
    looks_in.push_back(look_of(in, pin[i].el));
    looks_out.push_back(look_of(out, pout[i].el));
  }
  // The picture lines a comment on each paragraph speaks for: those whose comment it marks
  // (a picture's line holds its own).
  std::map<const void*, std::size_t> index_of;
  for (std::size_t i = 0; i < pout.size(); ++i) index_of[pout[i].el.node()] = i;
  std::map<std::size_t, std::vector<std::size_t>> picture_lines_of;
  for (std::size_t j = 0; j < pout.size(); ++j) {
    if (looks_in[j].drawings.empty() && looks_out[j].drawings.empty()) continue;
    const auto at = index_of.find(docx::comment_anchor(pout[j].el).node());
    if (at != index_of.end()) picture_lines_of[at->second].push_back(j);
  }

  std::set<std::string> open;  // the tool's comment ranges open at this point of the copy
  for (std::size_t i = 0; i < pin.size(); ++i) {
    AuditPara a;
    a.index = i;
    const Element p_in = pin[i].el, p_out = pout[i].el;
    const docx::ParaZone& zone = in.zones[i];
    a.role = role_name(zone.role);

    bool in_range_break = false;
    const bool picture_line = uni::strip(docx::own_text(p_out)).empty();
    std::vector<std::string> change_comments;
    own_walk(p_out, [&](Element e) {
      const std::string id(e.attr(docx::W_ID));
      if (e.is(docx::W_COMMENT_RANGE_START) && tool.by_id.count(id)) open.insert(id);
      else if (e.is(docx::W_COMMENT_RANGE_END)) open.erase(id);
      else if (!open.empty() && breaks_anchor(e, picture_line)) in_range_break = true;
      if (e.is(docx::W_COMMENT_REFERENCE)) {
        auto it = tool.by_id.find(id);
        if (it == tool.by_id.end()) return;
        a.comments.push_back(it->second.first);
        if (!it->second.second) change_comments.push_back(it->second.first);
      }
    });
    if (!open.empty() && p_out.child(docx::W_PPR).child(docx::W_SECTPR)) in_range_break = true;

    a.before = looks_in[i];
    a.after = looks_out[i];
    audit.height_change_twips += a.after.height_twips - a.before.height_twips;
    a.before.heading = zone.outline_level ? zone.outline_level : zone.style_level;
    const docx::ParaZone& zout = out.zones[i];
    a.after.heading = zout.outline_level ? zout.outline_level : zout.style_level;
    const ParaLook& b = a.before;
    const ParaLook& af = a.after;
    const std::string text = uni::strip(b.text);
    // A heading's requirement is that of the level the reading gives it (its number's, where
    // that differs from its style's).
    const Json req = requirement_for(profile, change_comments, af, zone.heading_level ? zone.heading_level : af.heading);
    // A converted table's comment, and a picture's, tell of a change to something other
    // than the paragraph's text.
    const auto commented = [&](const char* head) {
      return std::any_of(change_comments.begin(), change_comments.end(),
                         [&](const std::string& c) { return c.rfind(head, 0) == 0; });
    };
    // A picture record is judged on the picture lines it speaks for; the paragraph's own
    // records on the paragraph.
    if (commented("图片处理")) {
      for (std::size_t j : picture_lines_of[i])
        if (!(looks_in[j] == looks_out[j])) a.pictures.push_back({j, looks_in[j], looks_out[j]});
      if (a.pictures.empty()) {
        a.harms.push_back(Harm::RecordChangesNothing);
        for (std::size_t j : picture_lines_of[i]) a.pictures.push_back({j, looks_in[j], looks_out[j]});
      }
    }
    const bool own_record = std::any_of(change_comments.begin(), change_comments.end(), [](const std::string& c) {
      return !is_picture_comment(c) && c.rfind("表格三线化", 0) != 0;
    });

    if (!a.comments.empty() && text.empty() && b.drawings.empty() && !has_math_or_object(p_in))
      a.harms.push_back(Harm::RecordOnEmpty);
    if (in_range_break) a.harms.push_back(Harm::BreakInComment);
    if (b.heading && !af.heading && zone.body_level() && !text.empty() && !zone.reads_as_body)
      a.harms.push_back(Harm::HeadingLost);
    const bool asks_indent = req.is_object() && req.value("indent_type", "") == "first";
    // A short line centred before and after, a title or a result set apart among the
    // body's prose: whatever a requirement asks, an indent pushes it off the middle.
    const bool centred_title = b.align == "center" && af.align == "center" && !text.empty() && uni::length(text) <= 40;
    if (((zone.role == docx::Role::Heading && !asks_indent) || centred_title) &&
        (af.first_line > std::max(b.first_line, 0LL) + 50 || af.left > b.left + 50))
      a.harms.push_back(Harm::HeadingIndented);
    if (b.align == "center" && !text.empty() && uni::length(text) <= 40 && af.align != "center" &&
        !(req.is_object() && req.contains("align") && shown_align(req["align"]) == af.align))
      a.harms.push_back(Harm::CentredLost);
    if (af.size_half_points && b.size_half_points - af.size_half_points >= 3 && !asks_size(req, af.size_half_points))
      a.harms.push_back(Harm::SizeDropped);
    if (zone.role == docx::Role::Code && !(b == af)) a.harms.push_back(Harm::CodeChanged);
    if (own_record && b == af) a.harms.push_back(Harm::RecordChangesNothing);
    // A note stands with a change, or asks what the check asks too (whether a short small
    // line beside a table or picture is a caption: "此段…"; which level a heading of unsure
    // level is: "标题层级待确认…"); alone it changes nothing.
    const bool lone_note = change_comments.empty() && std::any_of(a.comments.begin(), a.comments.end(), [](const std::string& c) {
                             return c.rfind("此段", 0) != 0 && c.rfind("标题层级待确认", 0) != 0;
                           });
    if (lone_note && b == af) a.harms.push_back(Harm::RecordChangesNothing);
    if (docx::opens_with_typed_indent(b.text) && b.first_line <= 0 && af.first_line > 0 && docx::opens_with_typed_indent(af.text))
      a.harms.push_back(Harm::TypedIndentDoubled);
    if (brings_colour(b, af)) a.harms.push_back(Harm::ColourChanged);
    if (af.grid_cells > std::max(b.grid_cells, 1LL)) a.harms.push_back(Harm::GridSpread);

    if (!change_comments.empty()) audit.recorded.push_back(i);
    if (!a.comments.empty() || !a.harms.empty()) audit.paras.push_back(std::move(a));
  }
  return audit;
}

}  // namespace testsupport
