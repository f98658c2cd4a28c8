// conformance.cpp: the judgement of a paragraph against a requirement record. A
// paragraph is read as Word shows it: a body paragraph whose Normal style gives it the
// required font and indent, or a heading whose style gives it the required size, meets
// the record. The fixer's writers write what a record asks as direct formatting, which
// wins over every style, so a paragraph they have brought to a record meets it on the
// next reading; the tests here compare exactly what the writers write.
#include "core/docxutils/conformance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/docxutils/keywords.h"
#include "core/docxutils/names.h"
#include "core/docxutils/numbering.h"
#include "core/docxutils/punct.h"
#include "core/docxutils/units.h"
#include "core/docxutils/zones.h"

namespace docx {

// ---- Values of a requirement record ---------------------------------------------------

bool key_present(const level_spec& spec, std::string_view key) {
  const Json* v = js::find_member(spec, key);
  return v && !v->is_null();
}

bool key_set(const level_spec& spec, std::string_view key) {
  const Json* v = js::find_member(spec, key);
  return v && js::truthy(*v);
}

std::optional<double> read_num(const Json& v) {
  if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
  return js::number_value(v);
}

double _num(const Json& v, double dflt) { return read_num(v).value_or(dflt); }

long long whole(double v) {
  if (std::isnan(v)) return 0;
  constexpr double LIMIT = 9.2e18;  // inside the range of long long
  if (v >= LIMIT) return std::numeric_limits<long long>::max();
  if (v <= -LIMIT) return std::numeric_limits<long long>::min();
  return static_cast<long long>(std::trunc(v));
}

long long _lines_hundredths(const level_spec& spec, const char* key) {
  return num::round_half_even(_num(spec.at(key)) * HUNDREDTHS_PER_LINE);
}

std::string _align(const Json& val) {
  static const std::pair<const char*, const char*> TABLE[] = {
      {"center", "center"}, {"居中", "center"}, {"both", "both"}, {"两端", "both"}, {"justify", "both"},
      {"left", "left"},     {"左", "left"},     {"right", "right"}, {"右", "right"},
  };
  if (!val.is_string()) return "both";
  const std::string& s = val.get_ref<const std::string&>();
  for (const auto& [key, jc] : TABLE)
    if (s == key) return jc;
  return "both";
}

std::optional<LineSpacing> _line(const level_spec& spec) {
  const Json* rule = js::find_member(spec, "line_rule");
  const Json* val = js::find_member(spec, "line_val");
  std::optional<double> v = val ? read_num(*val) : std::nullopt;
  if (!v) return std::nullopt;
  const long long whole_v = whole(*v);
  const long long twips = whole(std::trunc(*v) * TWIPS_PER_PT);  // whole points only
  if (!rule || rule->is_null()) {
    // A bare value is an exact height in points, as the requirement language writes it.
    if (*v == 0) return std::nullopt;
    return LineSpacing{"exact", twips};
  }
  if (!rule->is_string()) return std::nullopt;
  const std::string& r = rule->get_ref<const std::string&>();
  if (r == "single") return LineSpacing{"auto", AUTO_LINE_SINGLE};
  // A height of nothing asks nothing: written, it would hide the line.
  if (*v == 0) return std::nullopt;
  if (r == "exact" || r == "atLeast") return LineSpacing{r, twips};
  if (r == "auto") return LineSpacing{"auto", whole_v};
  return std::nullopt;
}

std::string _eff_en(const level_spec& spec) {
  std::string en = js::text_of(spec, "en_font");
  if (!en.empty() && !is_cjk_font(en)) return en;
  return DEFAULT_EN_FONT;
}

// ---- What a run holds -------------------------------------------------------------------

namespace {

// CJK punctuation (U+3000..U+303F), the ideographs of Extension A and the unified block
// (U+3400..U+9FFF), and the full- and half-width forms (U+FF00..U+FFEF).
bool has_cjk_char(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t cp = uni::next_cp(text, pos);
    if ((cp >= 0x3000 && cp <= 0x303F) || (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF)) return true;
  }
  return false;
}

// Whether the text holds a character other than Unicode white space (what uni::strip keeps).
bool has_visible_char(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();)
    if (!uni::is_space(uni::next_cp(text, pos))) return true;
  return false;
}

// Calls `f` on each text of the run's own text (a w:t's text) until it returns true.
template <class F>
bool any_own_text(Element e, F&& f) {
  for (Element k : e.kids()) {
    if (k.is(W_R)) continue;  // a nested run speaks for itself
    if (k.is(W_T) && f(k.text())) return true;
    if (any_own_text(k, f)) return true;
  }
  return false;
}

void collect_own_text(Element e, std::string& out) {
  for (Element k : e.kids()) {
    if (k.is(W_R)) continue;
    if (k.is(W_T)) out += k.text();
    collect_own_text(k, out);
  }
}

// Fonts whose code points stand for pictograms or mathematical signs, not letters.
bool is_symbol_font(std::string_view name) {
  if (name.empty()) return false;
  static const char* const FRAGMENTS[] = {"wingdings", "webdings", "mt extra", "marlett",       "dingbats",
                                          "opensymbol", "bookshelf symbol", "ms outlook", "euclid symbol",
                                          "euclid extra", "mt symbol"};
  const std::string n = uni::lower(uni::strip(name));
  if (n == "symbol") return true;
  for (const char* f : FRAGMENTS)
    if (n.find(f) != std::string::npos) return true;
  return false;
}

}  // namespace

bool _run_has_cjk_text(Element run) {
  bool found = false;
  run.walk(W_T, [&](Element t) { found = found || has_cjk_char(t.text()); });
  return found;
}

std::string run_own_text(Element run) {
  std::string out;
  collect_own_text(run, out);
  return out;
}

Element owning_paragraph(Element e) {
  Element owner = e.parent();
  while (owner && !owner.is(W_P)) owner = owner.parent();
  return owner;
}

std::vector<Element> text_runs(Element p) {
  std::vector<Element> out;
  for (Element r : p.iter(W_R)) {
    if (r == p || r.child(W_COMMENT_REFERENCE) || owning_paragraph(r) != p) continue;
    if (!any_own_text(r, has_visible_char)) continue;
    out.push_back(r);
  }
  return out;
}

bool is_symbol_run(Element run) {
  static const std::string W_SYM = WR + "sym", W_CS = WR + "cs";
  static const std::string* const SLOTS[] = {&W_ASCII, &W_HANSI, &W_CS, &W_EASTASIA};
  if (run.child(W_SYM)) return true;
  Element rf = run.child(W_RPR).child(W_RFONTS);
  if (!rf) return false;
  for (const std::string* slot : SLOTS)
    if (is_symbol_font(rf.attr(*slot))) return true;
  return false;
}

bool is_code_run(Element run) {
  const Element fonts = run.child(W_RPR).child(W_RFONTS);
  return is_monospace_font(fonts.attr(W_ASCII)) || is_monospace_font(fonts.attr(W_HANSI));
}

bool is_shifted_run(Element run) {
  static const std::string W_VERT_ALIGN = WR + "vertAlign", W_POSITION = WR + "position";
  const Element rpr = run.child(W_RPR);
  const std::string_view vert = rpr.child(W_VERT_ALIGN).attr(W_VAL);
  if (vert == "superscript" || vert == "subscript") return true;
  const std::string_view position = rpr.child(W_POSITION).attr(W_VAL);
  return !position.empty() && position != "0";
}

// ---- A paragraph as its reader sees it ----------------------------------------------------

EffectiveFormat::EffectiveFormat(Element p, const StylesMap& styles)
    : styles_(styles), under_(style_defaults(own_style_id(p), styles)), own_ppr_(_ppr_to_dict(p.child(W_PPR))) {
  ppr_ = shown_ppr(own_ppr_, numbering_indent(p, own_style_id(p), styles), under_.ppr);
}

PropDict EffectiveFormat::run(Element r) const {
  const Element rpr = r.child(W_RPR);
  const PropDict own = _rpr_to_dict(rpr);
  return effective_run_rpr(own, rpr.child(W_RSTYLE).attr_opt(W_VAL), under_.rpr, styles_);
}

ParaReading::ParaReading(Element p, const StylesMap& styles)
    : p_(p), styles_(styles), eff_(p, styles), runs_(text_runs(p)) {
  run_props_.resize(runs_.size());
}

const PropDict& ParaReading::run_props(std::size_t i) const {
  if (!run_props_[i]) run_props_[i] = eff_.run(runs_[i]);
  return *run_props_[i];
}

// ---- The judgement --------------------------------------------------------------------------

std::string alignment_text(std::string_view jc) {
  if (jc == "center") return "居中";
  if (jc == "both") return "两端对齐";
  if (jc == "right") return "右对齐";
  if (jc == "left") return "左对齐";
  return std::string(jc);
}

namespace {

std::optional<long long> int_prop(const PropDict& d, std::string_view key) {
  const std::string_view v = prop(d, key);
  if (v.empty()) return std::nullopt;
  return num::parse_int(v);
}

// The Latin font slot of a dict as Word reads it: ascii when it is set, else hAnsi.
std::string latin_font(const PropDict& rpr) {
  const std::string_view ascii = prop(rpr, "ascii");
  return std::string(!ascii.empty() ? ascii : prop(rpr, "hAnsi"));
}

// The Latin font of one level's w:rFonts: its ascii slot, by name or through the theme
// (the theme attribute wins, as in Word), else its hAnsi slot the same way; "" when the
// level names none.
std::string latin_slot(Element fonts, const ThemeFonts& theme) {
  static const std::string ASCII_THEME = WR + "asciiTheme", HANSI_THEME = WR + "hAnsiTheme";
  for (const auto& [theme_attr, name_attr] : {std::pair{&ASCII_THEME, &W_ASCII}, {&HANSI_THEME, &W_HANSI}}) {
    if (const std::string_view t = fonts.attr(*theme_attr); !t.empty())
      if (std::string font = theme.font(t); !font.empty()) return font;
    if (const std::string_view name = fonts.attr(*name_attr); !name.empty()) return std::string(name);
  }
  return "";
}

// The Latin font a run's text shows: the nearest level that names one, from the run's
// own properties through its character style's chain, its paragraph style's chain and
// the document defaults; "" when none does.
std::string shown_latin_font(Element run, Element p, const StylesMap& styles) {
  const auto from = [&](Element rpr) { return latin_slot(rpr.child(W_RFONTS), styles.theme); };
  const Element own = run.child(W_RPR);
  if (std::string f = from(own); !f.empty()) return f;
  if (const std::optional<std::string> rs = own.child(W_RSTYLE).attr_opt(W_VAL))
    for (const StyleRecord* st : styles.chain(*rs))
      if (std::string f = from(st->el.child(W_RPR)); !f.empty()) return f;
  const std::optional<std::string_view> sid = own_style_id(p);
  Element styles_root;
  for (const StyleRecord* st : styles.chain(sid ? *sid : styles.base_paragraph_style())) {
    styles_root = st->el.parent();
    if (std::string f = from(st->el.child(W_RPR)); !f.empty()) return f;
  }
  if (!styles_root && !styles.items().empty()) styles_root = styles.items().front().second.el.parent();
  return from(styles_root.child(W_DOCDEFAULTS).child(W_RPRDEFAULT).child(W_RPR));
}

// Whether a measure (absent reads as `dflt`) lies more than `tol` away from `want`; a
// value that is not a whole number does.
bool off_by_more(const PropDict& d, std::string_view key, long long want, long long tol, long long dflt) {
  const std::string_view text = prop(d, key);
  const std::optional<long long> v = text.empty() ? std::optional<long long>(dflt) : num::parse_int(text);
  return !v || std::fabs(static_cast<long double>(*v) - static_cast<long double>(want)) > tol;
}

// The record's points as twips: cut to whole points first, as the writer does.
long long points_twips(const level_spec& spec, const char* key) {
  return whole(std::trunc(_num(spec.at(key))) * TWIPS_PER_PT);
}

// Line spacing as a reader sees it: no w:line is single spacing, no rule is "auto".
std::optional<LineSpacing> shown_line(const PropDict& ppr) {
  const std::string_view text = prop(ppr, "line");
  const std::optional<long long> line = text.empty() ? std::optional<long long>(AUTO_LINE_SINGLE) : num::parse_int(text);
  if (!line) return std::nullopt;
  std::string rule(prop(ppr, "lineRule"));
  if (rule.empty()) rule = "auto";
  return LineSpacing{rule, *line};
}

std::string line_text(const std::optional<LineSpacing>& l) {
  if (!l) return "行距不明";
  if (l->rule == "auto") {
    if (l->line == AUTO_LINE_SINGLE) return "单倍行距";
    return num::format_g(static_cast<double>(l->line) / AUTO_LINE_SINGLE) + "倍行距";
  }
  const std::string pt = num::format_g(static_cast<double>(l->line) / TWIPS_PER_PT) + "磅";
  return (l->rule == "exact" ? "固定值" : "最小值") + pt;
}

// The alignment a reader sees: no w:jc is left alignment; "start" and "end" are the
// left and right of left-to-right text.
std::string shown_alignment(const PropDict& ppr) {
  const std::string_view jc = prop(ppr, "jc");
  if (jc.empty() || jc == "start") return "left";
  if (jc == "end") return "right";
  return std::string(jc);
}


bool nonzero(const PropDict& d, std::string_view key) {
  const std::string_view v = prop(d, key);
  if (v.empty()) return false;
  const std::optional<long long> n = num::parse_int(v);
  return !n || *n != 0;
}

// Whether the first line is set in or out: a first-line or hanging indent that is not
// zero, in characters or in twips.
bool has_first_line_indent(const PropDict& ppr) {
  return nonzero(ppr, "firstLineChars") || nonzero(ppr, "firstLine") || nonzero(ppr, "hangingChars") ||
         nonzero(ppr, "hanging");
}

// The first-line indent in hundredths of a character: firstLineChars when it is set
// and not zero, else firstLine in twips over the width of a character of the first text
// run's size (a style written with twips only, as many theses carry, shows the same).
std::optional<double> first_line_hundredths(const PropDict& ppr, const PropDict& first_run) {
  const std::optional<long long> chars = int_prop(ppr, "firstLineChars");
  if (chars && *chars != 0) return static_cast<double>(*chars);
  const std::optional<long long> twips = int_prop(ppr, "firstLine");
  if (!twips) return chars ? std::optional<double>(0.0) : std::nullopt;
  const std::optional<long long> half_points = int_prop(first_run, "sz");
  if (!half_points || *half_points <= 0) return std::nullopt;
  return twips_in_chars(*twips, half_points) * HUNDREDTHS_PER_CHAR;
}

// Whether the first line hangs as Word lays it out from the shown properties (each unit
// from its nearest level, shown_ppr): a hanging indent in characters, or one in twips
// where no first line in characters that is not zero holds over it.
bool hangs(const PropDict& ppr) {
  return nonzero(ppr, "hangingChars") || (!nonzero(ppr, "firstLineChars") && nonzero(ppr, "hanging"));
}

// An indent at one level in hundredths of a character of the first text run's size: its
// value in characters when that is set and not zero, else its twips; 0 where the size is
// unknown, nullopt where the level sets neither.
std::optional<double> indent_hundredths(std::string_view chars, std::string_view twips, const PropDict& first_run) {
  if (const std::optional<long long> n = num::parse_int(chars); n && *n != 0) return static_cast<double>(*n);
  const std::optional<long long> t = num::parse_int(twips);
  if (!t) return std::nullopt;
  const std::optional<long long> half_points = int_prop(first_run, "sz");
  if (!half_points || *half_points <= 0) return 0.0;
  return twips_in_chars(*t, half_points) * HUNDREDTHS_PER_CHAR;
}

// An indent in hundredths of a character as twips at the size of `first_run` (a character
// is sz / 2 points, 10 twips per half-point), to the nearest twip with ties to even;
// nullopt where that size is unknown or not positive.
std::optional<long long> hundredths_in_twips(double hundredths, const PropDict& first_run) {
  const std::optional<long long> half_points = int_prop(first_run, "sz");
  if (!half_points || *half_points <= 0) return std::nullopt;
  return num::round_half_even(hundredths * static_cast<double>(*half_points * 10) / HUNDREDTHS_PER_CHAR);
}

// The hanging indent in hundredths of a character of the first text run's size; 0 when
// none is set.
double hanging_hundredths(const PropDict& ppr, const PropDict& first_run) {
  return indent_hundredths(prop(ppr, "hangingChars"), prop(ppr, "hanging"), first_run).value_or(0);
}

// An indent of one side in hundredths of a character of the first text run's size, read
// from the tree (the paragraph's records keep the left beside a hanging indent alone, and
// no right side): the paragraph's own w:ind, else its numbering level's, else its style
// chain's; at one level the characters over the twips, the bidirectional name (w:start,
// w:end) read as the side's. Zero when none is set or the size is unknown.
double side_hundredths(const ParaReading& para, const PropDict& first_run, bool left_side) {
  static const std::string W_LEFT = WR + "left", W_START = WR + "start", W_LEFT_CHARS = WR + "leftChars",
                           W_START_CHARS = WR + "startChars", W_RIGHT = WR + "right", W_END = WR + "end",
                           W_RIGHT_CHARS = WR + "rightChars", W_END_CHARS = WR + "endChars";
  const std::string& twips_name = left_side ? W_LEFT : W_RIGHT;
  const std::string& bidi_name = left_side ? W_START : W_END;
  const std::string& chars_name = left_side ? W_LEFT_CHARS : W_RIGHT_CHARS;
  const std::string& bidi_chars = left_side ? W_START_CHARS : W_END_CHARS;
  const auto from = [&](Element ind) {
    const std::string_view chars = ind.has_attr(chars_name) ? ind.attr(chars_name) : ind.attr(bidi_chars);
    return indent_hundredths(chars, ind.has_attr(twips_name) ? ind.attr(twips_name) : ind.attr(bidi_name), first_run);
  };
  if (const std::optional<double> own = from(para.para().child(W_PPR).child(W_IND))) return *own;
  const std::optional<std::string_view> sid = own_style_id(para.para());
  if (left_side) {
    const PropDict numbered = numbering_indent(para.para(), sid, para.styles());
    if (const std::optional<double> v = indent_hundredths(prop(numbered, "leftChars"), prop(numbered, "left"), first_run))
      return *v;
  }
  for (const StyleRecord* st : para.styles().chain(sid ? *sid : para.styles().base_paragraph_style()))
    if (const std::optional<double> v = from(st->el.child(W_PPR).child(W_IND))) return *v;
  return 0;
}

double left_hundredths(const ParaReading& para, const PropDict& first_run) { return side_hundredths(para, first_run, true); }

// How far a centred first line stands off the centre of its line, in hundredths of a
// character: its room runs from the left indent plus the first-line one (less a hanging
// one) to the right indent, so its centre moves by half their difference.
double off_centre_hundredths(const ParaReading& para, const PropDict& ppr, const PropDict& first_run) {
  const double first = hangs(ppr) ? -hanging_hundredths(ppr, first_run) : first_line_hundredths(ppr, first_run).value_or(0);
  return (side_hundredths(para, first_run, true) + first - side_hundredths(para, first_run, false)) / 2;
}

// Whether the paragraph's first line opens with a tab: one comes in its runs before any
// visible character.
bool opens_with_tab(Element p) {
  for (Element r : p.iter(W_R)) {
    if (r == p || owning_paragraph(r) != p) continue;
    for (Element k : r.kids()) {
      if (k.is(W_TAB)) return true;
      if (k.is(W_T) && has_visible_char(k.text())) return false;
    }
  }
  return false;
}

std::string indent_text(const std::optional<double>& hundredths) {
  if (!hundredths || *hundredths == 0) return "无缩进";
  return "首行缩进" + num::format_g(std::round(*hundredths) / HUNDREDTHS_PER_CHAR) + "字符";
}

// What the page shows of the first line: a hanging indent, else the first-line indent
// in characters (indent_text).
std::string shown_first_line_text(const PropDict& ppr, const PropDict& first_run) {
  return hangs(ppr) ? "悬挂缩进" : indent_text(first_line_hundredths(ppr, first_run));
}

// What a run's own text holds that decides how the paragraph looks: Chinese characters
// (the East Asian slot), Latin letters and digits (the Latin slot; the letters among
// them apart), and every visible character; punctuation and blanks decide no font.
struct CharCounts {
  std::size_t ideographs = 0, latin = 0, letters = 0, visible = 0;
};

bool is_ideograph(char32_t cp) {
  return (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0x20000 && cp <= 0x3FFFF);
}

// Greek letters (θ, α) are the notation of formulas, set in whatever face holds them (宋体
// or Symbol): they show no paragraph's Latin font.
bool is_latin_letter(char32_t cp) {
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
  return cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7;
}

CharCounts own_char_counts(Element r) {
  CharCounts n;
  any_own_text(r, [&](std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
      const char32_t cp = uni::next_cp(text, pos);
      if (uni::is_space(cp)) continue;
      ++n.visible;
      if (is_ideograph(cp)) ++n.ideographs;
      else if (is_latin_letter(cp)) ++n.latin, ++n.letters;
      else if (cp >= '0' && cp <= '9') ++n.latin;
    }
    return false;
  });
  return n;
}

// What a paragraph shows of one property, from its runs in order: the value most of its
// deciding characters carry (the first met on a tie), and the longest stretch of each
// value, runs that hold no deciding character left out; where no character decides (a
// line of marks alone), the value most of its visible characters carry, when every
// character shows the property (its size).
class ShownValue {
 public:
  void add(std::string value, std::size_t deciding, std::size_t visible = 0) {
    Tally& t = tally(std::move(value));
    t.deciding += deciding, t.visible += visible;
    if (deciding == 0) return;
    const std::size_t index = static_cast<std::size_t>(&t - tallies_.data());
    stretch_ = index == stretch_of_ ? stretch_ + deciding : deciding;
    stretch_of_ = index;
    t.longest = std::max(t.longest, stretch_);
  }
  const std::string* shown() const {
    for (const bool by_deciding : {true, false}) {
      const Tally* best = nullptr;
      for (const Tally& t : tallies_) {
        const std::size_t n = by_deciding ? t.deciding : t.visible;
        if (n > 0 && (!best || n > (by_deciding ? best->deciding : best->visible))) best = &t;
      }
      if (best) return &best->value;
    }
    return nullptr;
  }
  /// The value of the longest stretch of at least `min_chars` deciding characters whose
  /// value `accepted` refuses; nullptr when there is none.
  template <class Accept>
  const std::string* refused_stretch(std::size_t min_chars, Accept&& accepted) const {
    const Tally* best = nullptr;
    for (const Tally& t : tallies_)
      if (t.longest >= min_chars && !accepted(t.value) && (!best || t.longest > best->longest)) best = &t;
    return best ? &best->value : nullptr;
  }

 private:
  struct Tally {
    std::string value;
    std::size_t deciding = 0, visible = 0, longest = 0;
  };
  Tally& tally(std::string value) {
    for (Tally& t : tallies_)
      if (t.value == value) return t;
    tallies_.push_back({std::move(value)});
    return tallies_.back();
  }
  std::vector<Tally> tallies_;
  std::size_t stretch_of_ = static_cast<std::size_t>(-1), stretch_ = 0;
};

// A word of this many deciding characters in another size or font shows as one; fewer (a
// number, a unit, a lowered letter) are not told apart from the line around them.
constexpr std::size_t WORD_CHARS = 4;

// The value a paragraph is judged by: what most of its text shows, else a word's worth
// that shows otherwise than `accepted` allows; nullptr when it meets the requirement.
template <class Accept>
const std::string* refused_value(const ShownValue& shown, Accept&& accepted) {
  const std::string* most = shown.shown();
  if (!most) return nullptr;
  if (!accepted(*most)) return most;
  return shown.refused_stretch(WORD_CHARS, accepted);
}

// Whether a run sets a formula inline: its character style is one for formulas (公式,
// equation, formula, math in its name or id); its letters are a notation's.
bool is_inline_formula_run(Element r, const StylesMap& styles) {
  const auto formula_name = [](std::string_view name) {
    const std::string n = uni::lower(name);
    for (const char* part : {"公式", "equation", "formula", "math"})
      if (n.find(part) != std::string::npos) return true;
    return false;
  };
  const std::optional<std::string> rs = r.child(W_RPR).child(W_RSTYLE).attr_opt(W_VAL);
  if (!rs) return false;
  if (formula_name(*rs)) return true;
  for (const StyleRecord* st : styles.chain(*rs))
    if (st->name && formula_name(*st->name)) return true;
  return false;
}

// Whether the record asks `key` with a number: present, and a number or a text that
// reads as one. A value that does not read ("小四" under sz, "abc") asks nothing, so the
// property is not judged, nor written.
bool asks_number(const level_spec& spec, std::string_view key) {
  const Json* v = js::find_member(spec, key);
  return v && !v->is_null() && read_num(*v).has_value();
}

bool line_asked(const level_spec& spec) { return key_set(spec, "line_rule") || key_set(spec, "line_val"); }

// Whether the spacing before (or after) differs from what the record asks: in lines
// when it asks lines (which hold over points, as the writer writes them), else in
// points; an absent value reads as zero. Spacing the paragraph gives in lines is what
// Word lays out, whatever points stand beside it: a record in points is not compared
// with it, since a line's height depends on the page's grid.
bool spacing_off(const PropDict& ppr, const level_spec& spec, bool before) {
  const char* lines_key = before ? "before_lines" : "after_lines";
  const char* pt_key = before ? "before_pt" : "after_pt";
  if (asks_number(spec, lines_key))
    return off_by_more(ppr, before ? "beforeLines" : "afterLines", _lines_hundredths(spec, lines_key), 5, 0);
  if (!asks_number(spec, pt_key)) return false;
  const std::optional<ParaSpacing> got = spacing_of(ppr, before);
  if (got && got->in_lines) return false;
  return off_by_more(ppr, before ? "before" : "after", points_twips(spec, pt_key), 20, 0);
}

std::string spacing_text(const PropDict& ppr, bool before) {
  const std::optional<ParaSpacing> got = spacing_of(ppr, before);
  const std::string side = before ? "段前" : "段后";
  const std::string_view written = prop(ppr, before ? "before" : "after");
  if (!got && !written.empty() && !num::parse_int(written)) return side + "不明";
  if (!got) return side + "0磅";
  if (got->in_lines) return side + num::format_g(static_cast<double>(got->amount) / HUNDREDTHS_PER_LINE) + "行";
  return side + num::format_g(static_cast<double>(got->amount) / TWIPS_PER_PT) + "磅";
}

// Whether the record forbids an indent: indent_type "none", or the number 0 (not the
// text "0") as indent_chars.
bool forbids_indent(const level_spec& spec) {
  if (!spec.is_object()) return false;
  if (spec.value("indent_type", Json()) == "none") return true;
  const Json ic = spec.value("indent_chars", Json());
  return ic.is_number() && ic.get<double>() == 0.0;
}

std::string size_text(std::optional<long long> half_points) {
  if (!half_points) return "未设置";
  return num::format_g(static_cast<double>(*half_points) / 2) + "pt";
}

constexpr double DEFAULT_INDENT_TOLERANCE = 20;  // hundredths of a character

// The height of a single line of text of `half_points`, in twips: Chinese fonts draw about
// 1.3 times their size.
constexpr long long single_line_twips(long long half_points) { return half_points * 10 * 13 / 10; }

// Exactly and at least the same height look the same where that height is well above the
// text's own line (half as much again as its size): only a line holding something taller,
// a picture or a formula, tells them apart, and the fix must not clip nor stretch those.
// On a paragraph of one line of text, a height above the text's own line is enough.
bool fixed_lines_alike(const LineSpacing& want, const std::optional<LineSpacing>& shown, const PropDict& first_run,
                       bool one_line) {
  if (!shown || shown->line != want.line) return false;
  const bool fixed_pair = (want.rule == "exact" && shown->rule == "atLeast") || (want.rule == "atLeast" && shown->rule == "exact");
  const std::optional<long long> half_points = int_prop(first_run, "sz");
  if (!fixed_pair || !half_points || *half_points <= 0) return false;
  return want.line * 2 >= *half_points * 10 * 3 || (one_line && want.line > single_line_twips(*half_points));
}

// The line pitch of the document grid a paragraph's lines snap to, in twips: that of the
// body's section when it lays a grid of lines, and the paragraph or its style does not
// turn snapping off; nullopt otherwise.
std::optional<long long> snapped_line_pitch(const ParaReading& para) {
  static const std::string W_LINE_PITCH = WR + "linePitch";
  if (!para_toggle(para.para(), para.styles(), W_SNAP_TO_GRID).value_or(true)) return std::nullopt;
  Element root = para.para();
  while (root.parent()) root = root.parent();
  const Element grid = body_section(root).child(W_DOC_GRID);
  const std::string_view type = grid.attr(W_TYPE);
  if (type != "lines" && type != "linesAndChars" && type != "snapToChars") return std::nullopt;
  const std::optional<long long> pitch = num::parse_int(grid.attr(W_LINE_PITCH));
  if (!pitch || *pitch <= 0) return std::nullopt;
  return pitch;
}

// Whether lines spaced in multiples of a line, snapped to the document grid, stand at least
// as far apart as 1.25 lines of their text: a single line takes whole grid lines, one more
// once the text's line reaches them, and a multiple spaces that, so single spacing of 小四
// on the usual grid of 312 twips stands two grid lines apart, wider than 1.25 lines would
// without the grid. Spacing beyond 1.5 lines stays too wide.
bool grid_lines_usual(const ParaReading& para, const std::optional<LineSpacing>& shown, const PropDict& first_run) {
  if (!shown || shown->rule != "auto" || shown->line <= 0 || shown->line > 360) return false;
  const std::optional<long long> half_points = int_prop(first_run, "sz");
  if (!half_points || *half_points <= 0) return false;
  const std::optional<long long> pitch = snapped_line_pitch(para);
  if (!pitch) return false;
  const long long text_line = single_line_twips(*half_points);
  const long long single = (text_line / *pitch + 1) * *pitch;
  return single * shown->line * 100 >= text_line * 125 * AUTO_LINE_SINGLE;
}

// Whether the words of a paragraph are held together by no-break spaces, one join in four
// or more (text pasted from a web page): justified, the spaces left stretch into wide gaps
// around the long unbreakable stretches, so set left it shows as a reader of a justified
// body expects, and it is not asked to be justified.
bool words_held_together(const ParaReading& para) {
  constexpr std::size_t FEW = 3;  // a name or a number held by a no-break space or two
  std::size_t spaces = 0, held = 0;
  for (const char32_t cp : uni::decode(own_text(para.para()))) {
    if (cp == U' ') ++spaces;
    else if (cp == U'\u00A0') ++held;
  }
  return held >= FEW && held * 3 >= spaces;
}

// Whether a single-spaced paragraph's lines take their height from the formula objects set
// inline in them (MathType equations), about one to a line: they stand as far apart as the
// formulas need, and a larger spacing would open them wider than the body around them.
bool lines_set_by_formulas(const ParaReading& para, const std::optional<LineSpacing>& shown) {
  constexpr std::size_t CHARS_PER_LINE = 40;  // a line of 小四 on a page of A4
  if (!shown || shown->rule != "auto" || shown->line > AUTO_LINE_SINGLE) return false;
  std::size_t formulas = 0;
  para.para().walk(W_OBJECT, [&](Element e) { formulas += owning_paragraph(e) == para.para() ? 1 : 0; });
  if (formulas == 0) return false;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < para.runs().size(); ++i) chars += own_char_counts(para.runs()[i]).visible;
  return formulas * CHARS_PER_LINE >= chars;
}

}  // namespace

namespace {

// The properties of the paragraph's first text run, else of its mark's text.
PropDict first_run_props(const ParaReading& para) {
  return para.runs().empty() ? para.format().run(Element{}) : para.run_props(0);
}

}  // namespace

std::optional<double> first_line_in_twips(const ParaReading& para) {
  const EffectiveFormat& eff = para.format();
  const PropDict& first = eff.ppr();
  if (nonzero(first, "firstLineChars") || hangs(first) || !nonzero(first, "firstLine"))
    return std::nullopt;
  return first_line_hundredths(first, first_run_props(para));
}

std::optional<long long> shown_first_line_twips(const ParaReading& para) {
  const PropDict& first = para.format().ppr();
  if (hangs(first)) return std::nullopt;
  const PropDict first_run = first_run_props(para);
  if (const std::optional<long long> chars = int_prop(first, "firstLineChars"); chars && *chars != 0)
    return hundredths_in_twips(static_cast<double>(*chars), first_run);
  return int_prop(first, "firstLine");
}

double shown_left_hundredths(const ParaReading& para) {
  return left_hundredths(para, first_run_props(para));
}

namespace {

// Whether the paragraph's first line stands where one of the template's own paragraphs
// of its level stands (SHOWN_FIRST_LINES_KEY): within a few twips of it. `have` is where
// the first line starts, in twips, where the caller knows it better than the indents say.
bool template_first_line(const ParaReading& para, const level_spec& spec, std::optional<long long> have) {
  constexpr long long FEW_TWIPS = 15;  // less than a tenth of a character of 五号
  const Json* shown = js::find_member(spec, SHOWN_FIRST_LINES_KEY);
  if (!shown || !shown->is_array()) return false;
  if (!have) have = shown_first_line_twips(para);
  if (!have || *have == 0) return false;
  for (const Json& v : *shown)
    if (const std::optional<double> twips = read_num(v); twips && std::fabs(*twips - static_cast<double>(*have)) <= FEW_TWIPS)
      return true;
  return false;
}

}  // namespace

std::vector<FormatFault> format_faults(const ParaReading& para, const level_spec& spec) {
  const StylesMap& styles = para.styles();
  std::vector<FormatFault> faults;
  const auto fail = [&](FormatProp prop, std::string seen) {
    for (const FormatFault& f : faults)
      if (f.prop == prop) return;
    faults.push_back({prop, std::move(seen)});
  };
  const EffectiveFormat& eff = para.format();
  const std::vector<Element>& runs = para.runs();
  const std::string want_en = _eff_en(spec);
  const bool want_zh = key_set(spec, "zh_font");
  const std::string zh_font = want_zh ? js::text_of(spec, "zh_font") : std::string();
  const bool want_sz = key_set(spec, "sz") && asks_number(spec, "sz");
  // Fonts are judged only where the record names one, each slot on its own: a record
  // that names the Chinese font alone asks nothing of the Latin text, whose font the run
  // writer then keeps.
  const bool want_en_font = key_set(spec, "en_font");
  const bool want_bold = key_set(spec, "bold");
  const long long want_half_points = want_sz ? whole(_num(spec.at("sz"))) : 0;
  // Each property is what most of the paragraph's text shows: a lone mark, a lowered
  // letter or a short word set otherwise is no paragraph in another size or font.
  ShownValue east_asian, latin, size;
  bool any_bold = false;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Element r = runs[i];
    const PropDict& rp = para.run_props(i);
    if (const std::optional<bool> b = prop_bold(rp); b && *b) any_bold = true;
    // A raised or lowered run's size and face, and a formula's, are a notation's.
    if (is_shifted_run(r) || is_inline_formula_run(r, styles)) continue;
    const CharCounts n = own_char_counts(r);
    // A font slot shows only on the characters it serves: the East Asian font on Chinese
    // characters, the Latin font on Latin letters and digits, but digits set in a Chinese
    // font (a number typed amid Chinese text, 324米) read as the text around them and show
    // no Latin font; code set in a monospace face is deliberate.
    if ((want_zh || want_en_font) && !is_symbol_run(r) && !is_code_run(r)) {
      if (want_zh) east_asian.add(std::string(prop(rp, "eastAsia")), n.ideographs);
      if (want_en_font) {
        std::string font = shown_latin_font(r, para.para(), styles);
        if (font.empty()) font = latin_font(rp);  // styles read without their elements
        const std::size_t deciding = is_cjk_font(font) ? n.letters : n.latin;
        latin.add(std::move(font), deciding);
      }
    }
    if (want_sz) size.add(std::string(prop(rp, "sz")), n.ideographs + n.latin, n.visible);
  }
  if (const std::string* zh = refused_value(east_asian, [&](const std::string& f) { return same_font(f, zh_font); }))
    fail(FormatProp::EastAsianFont, zh->empty() ? "未设置" : *zh);
  if (const std::string* en = refused_value(latin, [&](const std::string& f) { return same_font(f, want_en); }))
    fail(FormatProp::LatinFont, en->empty() ? "未设置" : *en);
  const auto right_size = [&](const std::string& sz) { return num::parse_int(sz) == want_half_points; };
  if (const std::string* sz = refused_value(size, right_size))
    fail(FormatProp::Size, size_text(num::parse_int(*sz)));  // nullopt where none is set
  if (want_bold && !any_bold) fail(FormatProp::Bold, "未加粗");

  const PropDict& ppr = eff.ppr();
  // A record that asks a hanging indent is written with it alone (the writer's rule), so
  // its first-line and no-indent asks are not tested: the paragraph would need a fix again
  // after every fix.
  const bool hanging_form = key_present(spec, "hanging_cm") || key_present(spec, "hanging_chars");
  const bool no_indent = forbids_indent(spec) && !hanging_form;
  const PropDict first_run = first_run_props(para);
  // A first line the author opens with a tab is set by that tab, as one opened by typed
  // blanks is: an indent written beneath it would only push the tab to the next stop.
  const bool own_first_line = opens_with_tab(para.para());
  const bool one_line = js::truthy(spec.value(ONE_LINE_KEY, Json()));
  if (key_set(spec, "indent_chars") && asks_number(spec, "indent_chars") && !no_indent && !hanging_form &&
      !own_first_line) {
    const double want = _num(spec.at("indent_chars")) * HUNDREDTHS_PER_CHAR;
    std::optional<double> have = first_line_hundredths(ppr, first_run);
    // On a single line the reader sees where its first character stands: a left indent
    // sets it in as far as a first-line indent would, and a hanging line (a Word-numbered
    // heading) starts its number at the left indent less the hanging one.
    bool hanging = hangs(ppr);
    std::optional<long long> start_twips;
    if (const double left = one_line ? left_hundredths(para, first_run) : 0; one_line && hanging) {
      have = left - hanging_hundredths(ppr, first_run);
      hanging = false;
      start_twips = hundredths_in_twips(*have, first_run);
    } else if (left != 0) {
      have = have.value_or(0) + left;
    }
    const double tolerance = _num(spec.value(INDENT_TOLERANCE_KEY, Json()), DEFAULT_INDENT_TOLERANCE);
    if ((!have || std::fabs(*have - want) > tolerance || hanging) && !template_first_line(para, spec, start_twips))
      fail(FormatProp::Indent, hanging ? "悬挂缩进" : indent_text(have));
  }
  if (no_indent && !own_first_line && has_first_line_indent(ppr)) fail(FormatProp::NoIndent, shown_first_line_text(ppr, first_run));
  // A line Word numbers is laid out by its number's own alignment, tab and suffix as
  // much as by its indents: where it stands is no sure reading, and it is left alone.
  const bool word_numbered = !numbering_indent(para.para(), own_style_id(para.para()), styles).empty();
  // A heading asked to stand at the margin (顶格) that a left indent of its own sets in
  // by more than half a character is indented too.
  if (no_indent && !own_first_line && !word_numbered && js::truthy(spec.value(HEADING_POSITION_KEY, Json()))) {
    const double start = left_hundredths(para, first_run) - (hangs(ppr) ? hanging_hundredths(ppr, first_run) : 0);
    // (a hanging line starts at the left indent less the hanging one)
    if (start > HALF_CHAR_HUNDREDTHS) fail(FormatProp::NoIndent, "左缩进" + num::format_g(std::round(start) / HUNDREDTHS_PER_CHAR) + "字符");
  }
  // A centred heading stands where the reader expects it only when its indents leave the
  // centre of its line where the page's is: more than half a character off is a fault.
  if (js::truthy(spec.value(CENTRED_KEY, Json())) && !hanging_form && !own_first_line && !word_numbered) {
    const double off = off_centre_hundredths(para, ppr, first_run);
    if (std::fabs(off) > HALF_CHAR_HUNDREDTHS) {
      const std::optional<double> first = first_line_hundredths(ppr, first_run);
      fail(FormatProp::NoIndent, (first && *first != 0 && !hangs(ppr) ? shown_first_line_text(ppr, first_run)
                                                                       : "左缩进" + num::format_g(std::round(left_hundredths(para, first_run)) / HUNDREDTHS_PER_CHAR) + "字符") +
                                     "，偏离居中" + num::format_g(std::round(std::fabs(off)) / HUNDREDTHS_PER_CHAR) + "字符");
    }
  }

  // Word reads a hanging indent in characters over one in twips: where the paragraph
  // has one and the record asks for it, that is the test.
  const bool chars_win = asks_number(spec, "hanging_chars") && !prop(ppr, "hangingChars").empty();
  if (asks_number(spec, "hanging_cm") && !chars_win) {
    const long long want = num::round_half_even(_num(spec.at("hanging_cm")) * TWIPS_PER_CM_HANGING);
    if (off_by_more(ppr, "hanging", want, 10, 0) || off_by_more(ppr, "left", want, 10, 0))
      fail(FormatProp::Hanging, "悬挂" + num::format_g(static_cast<double>(int_prop(ppr, "hanging").value_or(0)) /
                                                        TWIPS_PER_CM_HANGING) + "厘米");
  }
  if (asks_number(spec, "hanging_chars")) {
    const long long want = num::round_half_even(_num(spec.at("hanging_chars")) * HUNDREDTHS_PER_CHAR);
    if (off_by_more(ppr, "hangingChars", want, 10, 0) || off_by_more(ppr, "leftChars", want, 10, 0))
      fail(FormatProp::Hanging, "悬挂" + num::format_g(static_cast<double>(int_prop(ppr, "hangingChars").value_or(0)) /
                                                        HUNDREDTHS_PER_CHAR) + "字符");
  }

  if (key_set(spec, "align")) {
    const std::string want = _align(spec.at("align")), got = shown_alignment(ppr);
    const bool left_alike = (want == "both" && got == "left") || (want == "left" && got == "both");
    if (want != got && !(left_alike && (one_line || words_held_together(para))))
      fail(FormatProp::Alignment, alignment_text(got));
  }

  if (spacing_off(ppr, spec, true)) fail(FormatProp::SpacingBefore, spacing_text(ppr, true));
  if (spacing_off(ppr, spec, false)) fail(FormatProp::SpacingAfter, spacing_text(ppr, false));
  if (line_asked(spec)) {
    const std::optional<LineSpacing> shown = shown_line(ppr);
    if (js::truthy(spec.value(USUAL_LINE_KEY, Json()))) {
      if (!usual_line_spacing(ppr) && !grid_lines_usual(para, shown, first_run) && !lines_set_by_formulas(para, shown))
        fail(FormatProp::LineSpacing, line_text(shown));
    } else if (auto want = _line(spec); want && shown != want && !fixed_lines_alike(*want, shown, first_run, one_line)) {
      fail(FormatProp::LineSpacing, line_text(shown));
    }
  }
  std::sort(faults.begin(), faults.end(),
            [](const FormatFault& a, const FormatFault& b) { return static_cast<int>(a.prop) < static_cast<int>(b.prop); });
  return faults;
}

level_spec faulty_part(const level_spec& spec, const std::vector<FormatFault>& faults) {
  static const std::pair<FormatProp, std::vector<const char*>> KEYS[] = {
      {FormatProp::EastAsianFont, {"zh_font"}},
      {FormatProp::LatinFont, {"en_font"}},
      {FormatProp::Size, {"sz", "size"}},
      {FormatProp::Bold, {"bold"}},
      {FormatProp::Indent, {"indent_type", "indent_chars"}},
      {FormatProp::NoIndent, {"indent_type", "indent_chars"}},
      {FormatProp::Hanging, {"indent_type", "hanging_cm", "hanging_chars"}},
      {FormatProp::Alignment, {"align"}},
      {FormatProp::SpacingBefore, {"before_pt", "before_lines"}},
      {FormatProp::SpacingAfter, {"after_pt", "after_lines"}},
      {FormatProp::LineSpacing, {"line_rule", "line_val"}},
  };
  level_spec part = Json::object();
  for (const FormatFault& f : faults)
    for (const auto& [prop, keys] : KEYS)
      if (prop == f.prop)
        for (const char* k : keys)
          if (const Json* v = js::find_member(spec, k)) part[k] = *v;
  // An indent that fails where the record asks none (a centred heading set off centre by
  // its indent, whose record no longer names one) is written away as no indent.
  const bool no_indent_failed =
      std::any_of(faults.begin(), faults.end(), [](const FormatFault& f) { return f.prop == FormatProp::NoIndent; });
  if (no_indent_failed && !forbids_indent(part)) {
    part.erase("indent_chars");
    part["indent_type"] = "none";
  }
  for (const char* k : {CENTRED_KEY, HEADING_POSITION_KEY})
    if (no_indent_failed && js::truthy(spec.value(k, Json()))) part[k] = true;
  return part;
}

std::string asked_text(FormatProp prop, const level_spec& spec) {
  switch (prop) {
    case FormatProp::EastAsianFont: return js::text_of(spec, "zh_font");
    case FormatProp::LatinFont: return _eff_en(spec);
    case FormatProp::Size: {
      const std::string name = key_set(spec, "size") && !size_name_outdated(spec) ? js::text_of(spec, "size") : "";
      const std::string pt = size_text(whole(_num(spec.at("sz"))));
      return name.empty() ? pt : name + "（" + pt + "）";
    }
    case FormatProp::Bold: return "加粗";
    case FormatProp::Indent: return "首行缩进" + num::format_g(_num(spec.at("indent_chars"))) + "字符";
    case FormatProp::NoIndent: return "无缩进";
    case FormatProp::Hanging:
      if (key_present(spec, "hanging_chars")) return "悬挂" + num::format_g(_num(spec.at("hanging_chars"))) + "字符";
      return "悬挂" + num::format_g(_num(spec.value("hanging_cm", Json()))) + "厘米";
    case FormatProp::Alignment: return alignment_text(_align(spec.at("align")));
    case FormatProp::SpacingBefore:
    case FormatProp::SpacingAfter: {
      const bool before = prop == FormatProp::SpacingBefore;
      const std::string side = before ? "段前" : "段后";
      const char* lines_key = before ? "before_lines" : "after_lines";
      if (key_present(spec, lines_key)) return side + num::format_g(_num(spec.at(lines_key))) + "行";
      return side + num::format_g(std::trunc(_num(spec.value(before ? "before_pt" : "after_pt", Json())))) + "磅";
    }
    case FormatProp::LineSpacing: return line_text(_line(spec));
  }
  return "";
}

bool opens_with_typed_indent(std::string_view text) {
  std::size_t pos = 0, blanks = 0;
  bool wide = false;
  while (pos < text.size()) {
    const char32_t cp = uni::next_cp(text, pos);
    if (cp == U'\u3000' || cp == U'\u00A0') wide = true;
    else if (cp != U' ') return wide ? blanks >= 1 : blanks >= 2;
    ++blanks;
  }
  return false;  // blanks alone indent nothing
}

bool usual_line_spacing(const PropDict& ppr) {
  const std::optional<LineSpacing> l = shown_line(ppr);
  if (!l) return false;
  if (l->rule == "auto") return l->line >= 300 && l->line <= 360;
  return (l->rule == "exact" || l->rule == "atLeast") && l->line >= 18 * TWIPS_PER_PT && l->line <= 25 * TWIPS_PER_PT;
}

// ---- The generic rules ----------------------------------------------------------------------

level_spec generic_body_requirement() {
  return Json{{"zh_font", "宋体"},      {"en_font", DEFAULT_EN_FONT}, {"sz", 24},
              {"size", "小四"},         {"indent_chars", 2},          {"indent_type", "first"},
              {"line_rule", "auto"},    {"line_val", 360},            {USUAL_LINE_KEY, true},
              {INDENT_TOLERANCE_KEY, 25}};
}

const level_spec& generic_heading_look() {
  static const level_spec LOOK = Json{{"zh_font", "黑体"}};
  return LOOK;
}

namespace {

bool heading_font(std::string_view font) {
  const std::string f = uni::lower(font);
  for (const char* part : {"黑", "hei", "雅黑", "yahei", "等线", "dengxian", "标宋", "sans"})
    if (f.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace

bool looks_like_heading(const ParaReading& para) {
  constexpr long long BODY_HALF_POINTS = 24;  // 小四, the generic body size
  // The run that holds most of the text, and the one that holds most of the Chinese text
  // (a number "2.2.2" may be longer than the words after it).
  std::size_t longest = 0, longest_cjk = 0;
  std::optional<std::size_t> main_run, main_cjk;
  for (std::size_t i = 0; i < para.runs().size(); ++i) {
    const std::size_t n = uni::length(run_own_text(para.runs()[i]));
    if (n > longest) longest = n, main_run = i;
    if (n > longest_cjk && _run_has_cjk_text(para.runs()[i])) longest_cjk = n, main_cjk = i;
  }
  if (!main_run) return false;
  const PropDict& rp = para.run_props(*main_run);
  if (const std::optional<bool> b = prop_bold(rp); b && *b) return true;
  if (const std::optional<long long> sz = int_prop(rp, "sz"); sz && *sz > BODY_HALF_POINTS) return true;
  return main_cjk && heading_font(prop(para.run_props(*main_cjk), "eastAsia"));
}

}  // namespace docx
