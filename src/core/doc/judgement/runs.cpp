// runs.cpp: what a run holds (its own text, Chinese text, a symbol font, code, a raised or
// lowered position), which runs of a paragraph hold its text, and a paragraph's formatting
// as its reader sees it (EffectiveFormat, ParaReading).
#include "core/doc/judgement/conformance.h"

#include "core/common/unicode.h"
#include "core/doc/judgement/conformance_detail.h"
#include "core/doc/reading/zones.h"
#include "core/doc/records/numbering.h"
#include "core/doc/xml/names.h"

namespace docx {

using conformance_detail::any_own_text;
using conformance_detail::has_visible_char;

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

// Gathers the text below `e` in document order. It stops at a nested run, such as one in a text
// box, whose text belongs to that run, so nothing is counted twice.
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
  // "symbol" must be the whole name. As a fragment it would also catch text fonts such as "Segoe
  // UI Symbol".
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

// The search starts at the parent, so a paragraph passed in yields the paragraph around it, not
// itself. The result is an empty Element when none encloses it.
Element owning_paragraph(Element e) {
  Element owner = e.parent();
  while (owner && !owner.is(W_P)) owner = owner.parent();
  return owner;
}

std::vector<Element> text_runs(Element p) {
  std::vector<Element> out;
  for (Element r : p.iter(W_R)) {
    // The walk also reaches the runs of paragraphs nested in `p`, as in a text box. Those have
    // another owner and are left out, as is the run that carries a comment's mark.
    if (r == p || r.child(W_COMMENT_REFERENCE) || owning_paragraph(r) != p) continue;
    // Runs holding only white space are dropped too, so the first run returned is one with visible
    // text.
    if (!any_own_text(r, has_visible_char)) continue;
    out.push_back(r);
  }
  return out;
}

// One symbol font in any of the four slots is enough. Only fonts written on the run itself are
// read, so a symbol font that comes from a style does not count here.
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

// Only the two Latin slots of the run's own fonts decide; a monospace East Asian font does not
// make a run code.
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
  // A position of "0" states the normal baseline, so it counts as unshifted just like a missing
  // one.
  return !position.empty() && position != "0";
}

bool conformance_detail::has_visible_char(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();)
    if (!uni::is_space(uni::next_cp(text, pos))) return true;
  return false;
}

// ---- A paragraph as its reader sees it ----------------------------------------------------

EffectiveFormat::EffectiveFormat(Element p, const StylesMap& styles)
    : styles_(styles), under_(style_defaults(own_style_id(p), styles)), own_ppr_(_ppr_to_dict(p.child(W_PPR))) {
  // Three layers go into the shown properties: the paragraph's own, the indent its numbering
  // gives, and its style's. The own dictionary is kept apart in `own_ppr_`.
  ppr_ = shown_ppr(own_ppr_, shown_numbering_indent(p, own_style_id(p), styles), under_.ppr);
}

// The paragraph's style defaults were resolved once in the constructor and are reused for each
// run; only the run's own properties and its character style are read here.
PropDict EffectiveFormat::run(Element r) const {
  const Element rpr = r.child(W_RPR);
  const PropDict own = _rpr_to_dict(rpr);
  return effective_run_rpr(own, rpr.child(W_RSTYLE).attr_opt(W_VAL), under_.rpr, styles_);
}

ParaReading::ParaReading(Element p, const StylesMap& styles)
    : p_(p), styles_(styles), eff_(p, styles), runs_(text_runs(p)) {
  // One empty slot per run, index for index with `runs_`; run_props fills a slot on first use.
  run_props_.resize(runs_.size());
}

// `i` must be below the number of runs. The result is a reference into the cache, so it lives no
// longer than this reading.
const PropDict& ParaReading::run_props(std::size_t i) const {
  if (!run_props_[i]) run_props_[i] = eff_.run(runs_[i]);
  return *run_props_[i];
}

}  // namespace docx
