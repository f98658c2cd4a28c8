// run_writer.cpp: the fixer's only writer of run properties. It owns five of them
// (w:rFonts, w:b, w:bCs, w:sz, w:szCs): what the record states is written as direct
// formatting, the rest of the five is removed so that the style decides, and every
// other run property survives in its schema place. A record that names a Chinese font
// but no Latin one keeps the run's own Latin font slots.
#include "core/headings_fix/para_format.h"

#include <array>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/docxutils/names.h"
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

// Fonts whose code points stand for pictograms or mathematical signs, not letters.
static bool is_symbol_font(std::string_view name) {
  static const char* const FRAGMENTS[] = {"wingdings", "webdings", "mt extra", "marlett",       "dingbats",
                                          "opensymbol", "bookshelf symbol", "ms outlook", "euclid symbol",
                                          "euclid extra", "mt symbol"};
  const std::string n = uni::lower(uni::strip(name));
  if (n == "symbol") return true;
  for (const char* f : FRAGMENTS)
    if (n.find(f) != std::string::npos) return true;
  return false;
}

// The slots of w:rFonts that serve the Latin and complex-script text, named or by theme.
static const char* const LATIN_SLOTS[] = {"ascii", "hAnsi", "cs", "asciiTheme", "hAnsiTheme", "cstheme"};

namespace detail {

bool is_symbol_run(Element run) {
  if (run.child(WR + "sym")) return true;
  Element rf = run.child(W_RPR).child(W_RFONTS);
  for (const std::string& slot : {W_ASCII, W_HANSI, WR + "cs", W_EASTASIA})
    if (is_symbol_font(rf.attr(slot))) return true;
  return false;
}

}  // namespace detail

void _set_run_rpr(Element run, const level_spec& spec) {
  if (_run_has_image(run)) return;  // fonts or sizes in a picture run disturb its rendering
  const bool wants_fonts = key_set(spec, "zh_font") || key_set(spec, "en_font");
  const bool bold = key_set(spec, "bold");
  const bool size = key_set(spec, "sz");
  if (!wants_fonts && !bold && !size) return;
  const bool keep_fonts = wants_fonts && detail::is_symbol_run(run);  // its w:rFonts stays as it is
  const bool fonts = wants_fonts && !keep_fonts;

  Element old = run.child(W_RPR);
  std::optional<std::string> old_hint;
  std::vector<Element> keep;
  if (old) {
    old_hint = old.child(W_RFONTS).attr_opt(WR + "hint");
    for (Element k : old.children())
      if (!is_managed(k) || (keep_fonts && k.is(W_RFONTS))) keep.push_back(k);
  }

  Element rpr = run.insert(0, W_RPR);
  if (fonts) {
    Element rf = rpr.append(W_RFONTS);
    if (key_set(spec, "zh_font")) rf.set(W_EASTASIA, js::text_of(spec, "zh_font"));
    if (key_set(spec, "en_font")) {
      const std::string en = _eff_en(spec);
      rf.set(W_ASCII, en).set(W_HANSI, en).set(WR + "cs", en);
    } else if (old) {
      // A record that names no Latin font leaves the Latin text the font it shows.
      const Element old_fonts = old.child(W_RFONTS);
      for (const char* slot : LATIN_SLOTS)
        if (const std::optional<std::string> v = old_fonts.attr_opt(WR + slot)) rf.set(WR + slot, *v);
    }
    // The hint makes characters of ambiguous width (curly quotes, ellipsis) render in
    // the East Asian font; without it the new Latin fonts would take them over.
    std::string hint = old_hint ? *old_hint : (_run_has_cjk_text(run) ? "eastAsia" : "");
    if (!hint.empty()) rf.set(WR + "hint", hint);
  }
  if (bold) rpr.append(W_B);
  if (size) {
    const long long half_points = detail::whole(_num(spec.at("sz")));
    if (half_points > 0) {
      rpr.append(W_SZ).set(W_VAL, num::format_int(half_points));
      rpr.append(W_SZCS).set(W_VAL, num::format_int(half_points));
    }
  }
  for (Element k : keep) _insert_rpr_child(rpr, k);
  if (old) old.remove();
}

}  // namespace headings_fix
