// kept_apart.cpp: paragraphs that a reader never takes for headings or prose, whatever
// their style's outline level or their place in the body: a text box's own lines (a
// flowchart label, a note set in 9 pt), a code listing (every text run in a monospace
// font) and a caption in a caption style (its number often drawn by Word, so its text
// holds no 图/表 label), and a shaded blank line of such a block. The heading, body and punctuation passes leave them as they are.
#include "core/common/unicode.h"
#include "core/docxutils/names.h"
#include "core/headings_fix/detail.h"
#include "core/headings_fix/para_format.h"

namespace headings_fix::detail {

using namespace docx;

namespace {

// Fonts code is set in: a line in any of them is a line of code.
constexpr std::string_view MONOSPACE_FONTS[] = {"consolas",         "couriernew",      "courier",
                                                "lucidaconsole",    "menlo",           "monaco",
                                                "sourcecodepro",    "dejavusansmono",  "jetbrainsmono",
                                                "firacode",         "firamono",        "ubuntumono",
                                                "liberationmono",   "cascadiacode",    "cascadiamono",
                                                "robotomono",       "sfmono",          "andalemono",
                                                "notosansmono",     "inconsolata",     "nsimsun-mono"};

bool is_monospace(std::string_view font) {
  const std::string f = uni::lower(uni::remove_ws(font));
  for (std::string_view m : MONOSPACE_FONTS)
    if (f == m) return true;
  return false;
}

// The style the paragraph takes: its own reference, else the default paragraph style.
std::optional<std::string> style_of(Element p, const StylesMap& styles) {
  std::optional<std::string> sid = _cur_style_id(p);
  if (!sid || sid->empty()) sid = styles.base_paragraph_style();
  return sid;
}

}  // namespace

bool is_code_line(Element p, const StylesMap& styles) {
  const PropDict chain = _style_chain_rpr(style_of(p, styles), styles);
  const std::string_view style_font = prop(chain, "ascii");
  bool any = false;
  for (Element r : p.children(W_R)) {
    if (uni::strip(run_own_text(r)).empty()) continue;
    const std::string_view own = r.child(W_RPR).child(W_RFONTS).attr(W_ASCII);
    if (!is_monospace(own.empty() ? style_font : own)) return false;
    any = true;
  }
  return any;
}

bool is_caption_style(Element p, const StylesMap& styles) {
  const std::optional<std::string> sid = _cur_style_id(p);
  if (!sid || sid->empty()) return false;
  const StyleRecord* st = styles.find(*sid);
  // No name of more characters than "caption", white space aside, is one of these.
  const std::optional<std::string> name = uni::remove_ws_within(st && st->name ? *st->name : *sid, 7);
  if (!name) return false;
  const std::string folded = uni::lower(*name);
  return folded == "caption" || folded == "题注" || folded == "图表标题";
}

// A blank line with a shading of its own: a line of a shaded block (the empty line of a
// code listing), whose line height and indent belong to the block.
bool is_shaded_blank(Element p) {
  const std::string_view fill = p.child(W_PPR).child(WR + "shd").attr(WR + "fill");
  return !fill.empty() && fill != "auto" && fill != "FFFFFF" && uni::strip(_text_of(p)).empty();
}

bool kept_apart(Element p, const ParaZone& zone, const StylesMap& styles) {
  return zone.place == Place::TextBox || is_code_line(p, styles) || is_caption_style(p, styles) ||
         is_shaded_blank(p);
}

}  // namespace headings_fix::detail
