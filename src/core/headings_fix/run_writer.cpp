// run_writer.cpp: the fixer's only writer of run properties. It owns five of them
// (w:rFonts, w:b, w:bCs, w:sz, w:szCs): what the record states is written as direct
// formatting, and every other run property survives in its schema place. What the record
// leaves out of the five stays as the run had it (a record that names a Chinese font but
// no Latin one keeps the run's Latin font slots, one that says nothing of bold keeps the
// run's emphasis, one without a size keeps its size). A raised or lowered run keeps its
// own size. A size set
// on a paragraph's runs goes to its paragraph mark too, which Word's number takes.
#include "core/headings_fix/para_format.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/detail.h"

namespace headings_fix {

using namespace docx;

static bool is_managed(Element e) {
  static const std::array<std::string, 5> MANAGED_RPR = {W_RFONTS, W_B, W_BCS, W_SZ, W_SZCS};
  for (const auto& n : MANAGED_RPR)
    if (e.is(n)) return true;
  return false;
}

void _insert_rpr_child(Element rpr, Element child) { rpr.insert_ordered(child); }

// The slots of w:rFonts that serve the Latin and complex-script text, named or by theme.
static const char* const LATIN_SLOTS[] = {"ascii", "hAnsi", "cs", "asciiTheme", "hAnsiTheme", "cstheme"};

namespace {

// What a record asks of a run, read from the record once for all the runs it formats.
struct RunRequirement {
  bool wants_fonts, bold, size;
  bool says_bold;  // the record states bold, true or false
  std::optional<std::string> zh_font;  // the record's Chinese font, when it names one
  std::optional<std::string> en_font;  // _eff_en, when the record names a Latin font
  std::string half_points;             // w:sz and w:szCs; "" when the size is no positive number

  explicit RunRequirement(const level_spec& spec)
      : wants_fonts(key_set(spec, "zh_font") || key_set(spec, "en_font")),
        bold(key_set(spec, "bold")),
        size(key_set(spec, "sz")),
        says_bold(key_present(spec, "bold")) {
    if (key_set(spec, "zh_font")) zh_font = js::text_of(spec, "zh_font");
    if (key_set(spec, "en_font")) en_font = _eff_en(spec);
    if (size) {
      const long long hp = detail::whole(_num(spec.at("sz")));
      if (hp > 0) half_points = num::format_int(hp);
    }
  }
  bool asks_anything() const { return wants_fonts || bold || size; }
};

void set_run_rpr(Element run, const RunRequirement& want) {
  static const std::string W_HINT = WR + "hint", W_CS = WR + "cs";
  static const std::array<std::string, std::size(LATIN_SLOTS)> LATIN_SLOT_NAMES = [] {
    std::array<std::string, std::size(LATIN_SLOTS)> names;
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = WR + LATIN_SLOTS[i];
    return names;
  }();
  if (_run_has_image(run)) return;  // fonts or sizes in a picture run disturb its rendering
  // A symbol font or inline code keeps its w:rFonts as it is.
  const bool keep_fonts = want.wants_fonts && (detail::is_symbol_run(run) || docx::is_code_run(run));
  const bool fonts = want.wants_fonts && !keep_fonts;
  // A raised or lowered run keeps its own smaller size.
  const bool keep_size = detail::is_shifted_run(run);

  Element old = run.child(W_RPR);
  std::optional<std::string> old_hint;
  std::vector<Element> keep;
  if (old) {
    old_hint = old.child(W_RFONTS).attr_opt(W_HINT);
    for (Element k : old.kids()) {
      // Bold that the record does not speak of is the writer's emphasis ("（1）数据预处理。"),
      // which no requirement forbids: it stays.
      const bool own_bold = !want.says_bold && (k.is(W_B) || k.is(W_BCS));
      const bool own_size = (keep_size || want.half_points.empty()) && (k.is(W_SZ) || k.is(W_SZCS));
      const bool own_fonts = (keep_fonts || !want.wants_fonts) && k.is(W_RFONTS);
      if (!is_managed(k) || own_fonts || own_bold || own_size) keep.push_back(k);
    }
  }

  Element rpr = run.insert(0, W_RPR);
  if (fonts) {
    // The hint makes characters of ambiguous width (curly quotes, ellipsis) render in
    // the East Asian font; without it the new Latin fonts would take them over.
    const std::string hint = old_hint ? *old_hint : (_run_has_cjk_text(run) ? "eastAsia" : "");
    // A record that names no Latin font leaves the Latin text the font it shows.
    const Element old_fonts = old.child(W_RFONTS);
    std::size_t kept_slots = 0;
    if (!want.en_font)
      for (const std::string& slot : LATIN_SLOT_NAMES) kept_slots += old_fonts.has_attr(slot) ? 1 : 0;
    // One that names no Chinese font leaves the Chinese text its font.
    static const std::string W_EASTASIA_THEME = WR + "eastAsiaTheme";
    const bool keep_east_asia = !want.zh_font;
    Element rf = rpr.append(W_RFONTS);
    rf.reserve_attrs((want.zh_font ? 1 : 0) + (want.en_font ? 3 : kept_slots) + (hint.empty() ? 0 : 1) +
                     (keep_east_asia ? 2 : 0));
    if (want.zh_font) rf.set(W_EASTASIA, *want.zh_font);
    if (keep_east_asia)
      for (const std::string* slot : {&W_EASTASIA, &W_EASTASIA_THEME})
        if (old_fonts.has_attr(*slot)) rf.set(*slot, old_fonts.attr(*slot));
    if (want.en_font) {
      rf.set(W_ASCII, *want.en_font).set(W_HANSI, *want.en_font).set(W_CS, *want.en_font);
    } else {
      for (const std::string& slot : LATIN_SLOT_NAMES)
        if (old_fonts.has_attr(slot)) rf.set(slot, old_fonts.attr(slot));
    }
    if (!hint.empty()) rf.set(W_HINT, hint);
  }
  if (want.bold) rpr.append(W_B);
  if (!want.half_points.empty() && !keep_size) {
    for (const std::string* name : {&W_SZ, &W_SZCS}) {
      Element sz = rpr.append(*name);
      sz.reserve_attrs(1);
      sz.set(W_VAL, want.half_points);
    }
  }
  for (Element k : keep) _insert_rpr_child(rpr, k);
  if (old) old.remove();
}

}  // namespace

void _set_run_rpr(Element run, const level_spec& spec) {
  const RunRequirement want(spec);
  if (want.asks_anything()) set_run_rpr(run, want);
}

// The runs of the paragraph's own text: comment-reference runs never get run properties,
// so that a later fix does not take them for body text; the runs of a text box anchored in
// the paragraph are the box's paragraphs' own (a heading's fonts never reach a callout
// beside it).
static std::vector<Element> own_runs(Element p) {
  std::vector<Element> runs;
  for (Element r : p.iter(W_R))
    if (r != p && !r.child(W_COMMENT_REFERENCE) && detail::owning_paragraph(r) == p) runs.push_back(r);
  return runs;
}

// The blanks typed before a paragraph's first word ("    作用：…", its first line set in by
// hand): a blank is as wide as the Latin font it is set in, half a character in 宋体 and a
// quarter in Times New Roman, so a new Latin font on them would take back half of the indent
// its author typed. They keep their font: the runs that hold only such blanks, and the
// blanks that open a run of text, split off into a run of their own.
static std::vector<Element> leading_blank_runs(const std::vector<Element>& runs) {
  const auto blank = [](char32_t c) { return c == U' ' || c == U'\u00A0'; };
  std::vector<Element> out;
  for (Element r : runs) {
    const std::vector<Element> texts = r.children(W_T);
    for (Element k : r.kids())
      if (!k.is(W_RPR) && !k.is(W_T)) return out;  // a tab, a picture, a mark: the line has begun
    if (texts.empty()) continue;
    std::string text;
    for (Element t : texts) text += t.text();
    std::size_t prefix = 0;
    for (std::size_t at = 0; at < text.size() && blank(uni::next_cp(text, at));) prefix = at;
    if (prefix == text.size()) {
      if (!text.empty()) out.push_back(r);
      continue;
    }
    if (prefix > 0 && texts.size() == 1) {
      const Element head = r.clone();
      r.parent().insert_before(r, head);
      head.child(W_T).set_text(text.substr(0, prefix));
      head.child(W_T).set(XML_SPACE, "preserve");
      texts.front().set_text(text.substr(prefix));
      out.push_back(head);
    }
    return out;
  }
  return out;
}

void _format_runs(Element p, const level_spec& spec) {
  const RunRequirement want(spec);
  if (!want.asks_anything()) return;
  std::vector<Element> blanks;
  RunRequirement for_blanks = want;
  if (want.en_font) {
    blanks = leading_blank_runs(own_runs(p));
    for_blanks.en_font.reset();
  }
  for (Element r : own_runs(p))
    set_run_rpr(r, std::find(blanks.begin(), blanks.end(), r) != blanks.end() ? for_blanks : want);
  // Word draws the paragraph's list number in the paragraph mark's properties: the mark
  // takes the text's new size, so that a reference's "[12]" is not left at the old one.
  if (!want.half_points.empty()) {
    Element ppr = p.ensure(W_PPR);
    Element mark = ppr.child(W_RPR);
    if (!mark) {
      mark = ppr.append(W_RPR);
      ppr.insert_ordered(mark);
    }
    for (const std::string* name : {&W_SZ, &W_SZCS}) {
      Element sz = mark.child(*name);
      if (!sz) {
        sz = mark.append(*name);
        _insert_rpr_child(mark, sz);
      }
      sz.set(W_VAL, want.half_points);
    }
  }
}

}  // namespace headings_fix
