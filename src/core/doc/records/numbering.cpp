// numbering.cpp: the numbers and labels of Word's list numbering, counted the way Word
// counts them while it lays out the document.
#include "core/doc/records/numbering.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/common/numbers.h"
#include "core/doc/xml/names.h"

namespace docx {

namespace {

const std::string W_NUM = WR + "num";
const std::string W_ABSTRACTNUM = WR + "abstractNum";
const std::string W_ABSTRACTNUMID = WR + "abstractNumId";
const std::string W_LVL = WR + "lvl";
const std::string W_START = WR + "start";
const std::string W_NUMFMT = WR + "numFmt";
const std::string W_LVLTEXT = WR + "lvlText";
const std::string W_LVLOVERRIDE = WR + "lvlOverride";
const std::string W_STARTOVERRIDE = WR + "startOverride";
const std::string W_ISLGL = WR + "isLgl";
const std::string W_LVLRESTART = WR + "lvlRestart";

// Word numbers nine levels, 0 to 8.
constexpr std::size_t LEVELS = 9;

// A w:numPr as written: either part may be missing.
struct NumRef {
  std::optional<std::string> num_id;
  std::optional<long long> ilvl;
};

// The numbering of paragraph `p` of style `style`: its own w:numPr, completed from its
// style's chain.
NumRef paragraph_num_ref(Element p, std::optional<std::string_view> style, const StylesMap& styles) {
  Element np = p.child(W_PPR).child(W_NUMPR);
  NumRef r;
  if (Element id = np.child(W_NUMID)) r.num_id = std::string(id.attr(W_VAL));
  if (Element lv = np.child(W_ILVL)) r.ilvl = num::parse_int(lv.attr(W_VAL));
  std::set<std::string, std::less<>> seen;
  for (std::optional<std::string_view> cur = style; (!r.num_id || !r.ilvl) && cur && seen.emplace(*cur).second;) {
    const StyleRecord* st = styles.find(*cur);
    if (!st) break;
    if (!r.num_id) r.num_id = st->num_id;
    if (!r.ilvl && st->num_ilvl) r.ilvl = *st->num_ilvl;
    cur = st->based_on;
  }
  return r;
}

NumRef paragraph_num_ref(const ParagraphRecord& rec, const StylesMap& styles) {
  return paragraph_num_ref(rec.el, rec.style ? std::optional<std::string_view>(*rec.style) : std::nullopt, styles);
}

// The indent attributes of a numbering level's w:ind, each as written; a hanging indent
// hides the first-line one of its own unit, as Word reads a w:ind that holds both.
PropDict level_indent(Element ind) {
  static const std::pair<const char*, std::string> KEYS[] = {
      {"hangingChars", WR + "hangingChars"}, {"leftChars", WR + "leftChars"}, {"hanging", WR + "hanging"},
      {"left", WR + "left"}, {"firstLineChars", WR + "firstLineChars"}, {"firstLine", WR + "firstLine"}};
  static const std::pair<const char*, std::string> START_KEYS[] = {{"leftChars", WR + "startChars"},
                                                                   {"left", WR + "start"}};
  PropDict out;
  for (const auto& [key, name] : KEYS) {
    const std::string_view k = key;
    if ((k == "firstLine" && out.contains("hanging")) || (k == "firstLineChars" && out.contains("hangingChars"))) continue;
    if (const std::string_view v = ind.attr(name); !v.empty()) out.put_text(key, v);
  }
  for (const auto& [key, name] : START_KEYS)
    if (const std::string_view v = ind.attr(name); !v.empty() && !out.contains(key)) out.put_text(key, v);
  return out;
}

// One level of a numbering instance: its first number (the standard's default is 0), its
// format, its level text, and whether it shows a number at all (a bullet or "none" does not).
struct Level {
  long long start = 0;
  // The instance's w:startOverride gives `start`: the instance's first paragraph at this
  // level starts it again there, whatever its list counted before.
  bool start_overridden = false;
  // The deepest shallower level whose paragraphs start this one again (w:lvlRestart, one-based;
  // by default the level just above it); -1 when none does.
  long long restarts_after = -1;
  bool numbered = false;
  std::string format;
  std::optional<std::string> text;
  bool legal = false;  // w:isLgl: every number of its label in decimal ("1.1" under "第一章")
};

// The numbering instances and abstract numberings of a document, by id.
struct Definitions {
  std::map<std::string, Element, std::less<>> nums, abstracts;

  explicit Definitions(Element numbering_root) {
    for (Element n : numbering_root.children(W_NUM)) nums.emplace(n.attr(W_NUMID), n);
    for (Element a : numbering_root.children(W_ABSTRACTNUM)) abstracts.emplace(a.attr(W_ABSTRACTNUMID), a);
  }

  static Element find(const std::map<std::string, Element, std::less<>>& m, std::string_view id) {
    auto it = m.find(id);
    return it == m.end() ? Element() : it->second;
  }

  // The w:lvl element of level `ilvl` in the abstract numbering instance `num` takes
  // (the last of that level where several stand); empty when none is defined.
  Element abstract_level(Element num, long long ilvl) const {
    Element lvl;
    for (Element l : find(abstracts, num.child(W_ABSTRACTNUMID).attr(W_VAL)).children(W_LVL))
      if (num::parse_int(l.attr(W_ILVL)) == ilvl) lvl = l;
    return lvl;
  }

  // The w:lvl element of level `ilvl` that instance `num` shows: its w:lvlOverride's own
  // w:lvl where it gives one, else its abstract numbering's; empty when none is defined.
  Element level_element(Element num, long long ilvl) const {
    for (Element o : num.children(W_LVLOVERRIDE))
      if (num::parse_int(o.attr(W_ILVL)) == ilvl)
        if (Element l = o.child(W_LVL)) return l;
    return abstract_level(num, ilvl);
  }

  // The level `ilvl` of numbering instance `num_id` (its w:lvlOverride's own w:lvl where it
  // gives one); nullopt when none is defined.
  std::optional<Level> level_of(const std::string& num_id, long long ilvl) const {
    Element num = find(nums, num_id);
    const Element lvl = level_element(num, ilvl);
    if (!lvl) return std::nullopt;
    Level out;
    out.format = std::string(lvl.child(W_NUMFMT).attr(W_VAL));
    out.numbered = out.format != "bullet" && out.format != "none";
    out.start = num::parse_int(lvl.child(W_START).attr(W_VAL)).value_or(0);
    out.restarts_after = ilvl - 1;
    if (Element r = lvl.child(W_LVLRESTART))
      if (auto after = num::parse_int(r.attr(W_VAL))) out.restarts_after = std::min(*after, ilvl) - 1;
    if (Element t = lvl.child(W_LVLTEXT)) out.text = std::string(t.attr(W_VAL));
    out.legal = toggle_on(lvl.child(W_ISLGL));
    for (Element o : num.children(W_LVLOVERRIDE))
      if (num::parse_int(o.attr(W_ILVL)) == ilvl)
        if (auto st = num::parse_int(o.child(W_STARTOVERRIDE).attr(W_VAL))) {
          out.start = *st;
          out.start_overridden = true;
        }
    return out;
  }

  // The list instance `num_id` counts in: its abstract numbering, whose counters every
  // instance that takes it shares; an instance naming none defined counts on its own.
  std::string list_of(const std::string& num_id) const {
    const std::string_view abstract = find(nums, num_id).child(W_ABSTRACTNUMID).attr(W_VAL);
    return abstracts.contains(abstract) ? std::string(abstract) : "num " + num_id;
  }
};

// A Chinese numeral as Word counts (一 .. 九十九); larger values in digits.
std::string chinese_counting(long long v) {
  static const char* const DIGITS[] = {"〇", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  if (v < 0 || v > 99) return num::format_int(v);
  if (v < 10) return DIGITS[v];
  std::string out = v >= 20 ? std::string(DIGITS[v / 10]) : std::string();
  out += "十";
  if (v % 10) out += DIGITS[v % 10];
  return out;
}

std::string roman(long long v) {
  static const std::pair<long long, const char*> PARTS[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"},
                                                            {100, "C"},  {90, "XC"},  {50, "L"},  {40, "XL"},
                                                            {10, "X"},   {9, "IX"},   {5, "V"},   {4, "IV"},
                                                            {1, "I"}};
  if (v <= 0 || v > 3999) return num::format_int(v);
  std::string out;
  for (const auto& [n, s] : PARTS)
    for (; v >= n; v -= n) out += s;
  return out;
}

std::string lower_ascii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A counter in a level's number format; formats not known here show in decimal.
std::string formatted(long long v, std::string_view format) {
  if (format.starts_with("chineseCounting") || format == "ideographTraditional" || format == "japaneseCounting" ||
      format == "taiwaneseCounting" || format == "ideographDigital")
    return chinese_counting(v);
  if (format == "upperRoman") return roman(v);
  if (format == "lowerRoman") return lower_ascii(roman(v));
  if ((format == "upperLetter" || format == "lowerLetter") && v >= 1) {
    const char base = format == "upperLetter" ? 'A' : 'a';
    return std::string(static_cast<std::size_t>((v - 1) / 26 + 1), static_cast<char>(base + (v - 1) % 26));
  }
  if (format == "decimalZero" && v >= 0 && v < 10) return "0" + num::format_int(v);
  return num::format_int(v);
}

// The counters of one list, one per level; nullopt before the level's first use and after
// it starts again.
using Counters = std::array<std::optional<long long>, LEVELS>;

// The level text of `level` with each %n filled from the counters, each in its own
// level's format unless `level` is legal (a level not used yet shows its start).
std::string label_of(const Definitions& defs, const std::string& num_id, const Level& level, const Counters& c) {
  if (!level.text) return {};
  const std::string& text = *level.text;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const auto at = static_cast<std::size_t>(text[i + 1] - '1');
      const std::optional<Level> other = defs.level_of(num_id, static_cast<long long>(at));
      const long long v = c[at] ? *c[at] : other ? other->start : 0;
      out += level.legal ? num::format_int(v) : formatted(v, other ? other->format : level.format);
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

// Whether the level text of `level` shows the counter of level `ilvl` (its %n).
bool shows_level(const Level& level, std::size_t ilvl) {
  return level.text && level.text->find('%' + std::to_string(ilvl + 1)) != std::string::npos;
}

// Calls `fn(i, num_id, ilvl, level)` for each record whose numbering, from its w:numPr
// or its style's chain, is a defined level.
template <class Fn>
void each_defined_level(const std::vector<ParagraphRecord>& paras, const StylesMap& styles, const Definitions& defs,
                        Fn&& fn) {
  for (std::size_t i = 0; i < paras.size(); ++i) {
    const NumRef ref = paragraph_num_ref(paras[i], styles);
    if (!ref.num_id || *ref.num_id == "0") continue;
    const long long ilvl = ref.ilvl.value_or(0);
    if (ilvl < 0 || ilvl >= static_cast<long long>(LEVELS)) continue;
    if (const auto level = defs.level_of(*ref.num_id, ilvl)) fn(i, *ref.num_id, ilvl, *level);
  }
}

// A paragraph that holds nothing but its section's end: Word shows it as the section
// break alone, without the number its style would give it, and counts no number for it
// (a heading style's empty paragraph ending the front matter takes no chapter's number).
bool ends_section_alone(const ParagraphRecord& p) {
  if (!p.el || !p.el.child(W_PPR).child(W_SECTPR)) return false;
  for (char c : p.text)
    if (c != ' ' && c != '\t') return false;
  return !p.el.find(W_DRAWING) && !p.el.find(W_PICT) && !p.el.find(W_OBJECT);
}

}  // namespace

void read_numbering_indents(Element numbering_root, StylesMap& styles) {
  if (!numbering_root) return;
  const Definitions defs(numbering_root);
  for (const auto& [num_id, num] : defs.nums)
    for (long long ilvl = 0; ilvl < static_cast<long long>(LEVELS); ++ilvl)
      if (const Element ind = defs.level_element(num, ilvl).child(W_PPR).child(W_IND))
        if (PropDict d = level_indent(ind); !d.empty())
          styles.numbering_indents.emplace(std::pair{num_id, static_cast<int>(ilvl)}, std::move(d));
}

PropDict numbering_indent(Element p, std::optional<std::string_view> style, const StylesMap& styles) {
  if (styles.numbering_indents.empty()) return {};
  const NumRef ref = paragraph_num_ref(p, style, styles);
  if (!ref.num_id || *ref.num_id == "0") return {};
  const auto it = styles.numbering_indents.find(std::pair{*ref.num_id, static_cast<int>(ref.ilvl.value_or(0))});
  return it == styles.numbering_indents.end() ? PropDict{} : it->second;
}

PropDict shown_numbering_indent(Element p, std::optional<std::string_view> style, const StylesMap& styles) {
  PropDict level = numbering_indent(p, style, styles);
  if (level.empty() || !style || p.child(W_PPR).child(W_NUMPR).child(W_NUMID)) return level;
  // Each key of a level's indent (level_indent) with the attributes that state its part.
  static const std::map<std::string, std::vector<std::string>, std::less<>> PART = {
      {"left", {WR + "left", WR + "start"}},
      {"leftChars", {WR + "leftChars", WR + "startChars"}},
      {"firstLine", {WR + "firstLine", WR + "hanging"}},
      {"hanging", {WR + "firstLine", WR + "hanging"}},
      {"firstLineChars", {WR + "firstLineChars", WR + "hangingChars"}},
      {"hangingChars", {WR + "firstLineChars", WR + "hangingChars"}}};
  const std::vector<const StyleRecord*> chain = styles.chain(*style);
  PropDict shown;
  for (const PropDict::Entry& e : level) {
    const auto part = PART.find(e.key);
    const bool style_states = part != PART.end() && std::any_of(chain.begin(), chain.end(), [&](const StyleRecord* st) {
      const Element ind = st->el.child(W_PPR).child(W_IND);
      return std::any_of(part->second.begin(), part->second.end(), [&](const std::string& n) { return ind.has_attr(n); });
    });
    if (!style_states) shown.put(e);
  }
  return shown;
}

std::vector<std::optional<WordNumber>> word_numbers(const std::vector<ParagraphRecord>& paras,
                                                   const StylesMap& styles, Element numbering_root,
                                                   std::vector<bool>* bullets) {
  std::vector<std::optional<WordNumber>> out(paras.size());
  if (bullets) bullets->assign(paras.size(), false);
  if (!numbering_root) return out;
  const Definitions defs(numbering_root);
  // Word counts per list, across every instance that takes it: an instance continues the
  // numbers another one showed, and its start override starts a level again only at its own
  // first paragraph at that level (an instance overriding every level, used once for one
  // section, leaves the chapter's number as it stands).
  std::map<std::string, Counters, std::less<>> lists;
  std::set<std::pair<std::string, long long>, std::less<>> overrides_done;
  each_defined_level(paras, styles, defs, [&](std::size_t i, const std::string& num_id, long long ilvl, const Level& level) {
    if (ends_section_alone(paras[i])) return;
    if (bullets) (*bullets)[i] = level.format == "bullet" && level.text && !level.text->empty();
    if (!level.numbered) return;
    Counters& c = lists[defs.list_of(num_id)];
    const auto at = static_cast<std::size_t>(ilvl);
    const bool override_now = level.start_overridden && overrides_done.emplace(num_id, ilvl).second;
    c[at] = c[at] && !override_now ? *c[at] + 1 : level.start;
    // A shallower level not used yet that the label shows stands at its start from here on:
    // the next paragraph at that level shows the number after it ("1.1" first, then "2").
    // One the label does not show stays unused (a table's "表1-1" before the chapter's first
    // figure leaves that figure "图1-1").
    for (std::size_t upper = 0; upper < at; ++upper)
      if (!c[upper] && shows_level(level, upper)) {
        c[upper] = defs.level_of(num_id, static_cast<long long>(upper)).value_or(Level{}).start;
        overrides_done.emplace(num_id, static_cast<long long>(upper));
      }
    for (std::size_t deeper = at + 1; deeper < LEVELS; ++deeper)
      if (const auto d = defs.level_of(num_id, static_cast<long long>(deeper)); !d || d->restarts_after >= ilvl)
        c[deeper].reset();
    out[i] = WordNumber{*c[at], static_cast<int>(ilvl), label_of(defs, num_id, level, c)};
  });
  return out;
}

}  // namespace docx
