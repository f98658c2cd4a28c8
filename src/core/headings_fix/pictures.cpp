// pictures.cpp: the picture pass. A floating picture that stands alone on its line
// becomes inline so that it flows with the text, unless it already shows as a picture
// line (text above and below only, centred, at its paragraph): the reader sees nothing
// wrong there, and the check reports nothing; nor does one that lies over the blank
// lines its author left for it. Drawings wider than the text of their own section (a
// cover's narrow section says nothing of the body's) shrink to its width with their
// aspect ratio, but for a text box, whose text would wrap anew rather than shrink; picture
// paragraphs without text get the format of a picture line. Shapes, groups of shapes,
// drawings beside text and several drawings sharing a paragraph stay floating: their
// places are the layout (a flowchart of separate boxes would collapse into one row, a
// picture anchored in a sentence would split it). A drawing whose size does not read is
// left as it is; the others still go through, and every changed paragraph is reported.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/doc/judgement/page_setup.h"
#include "core/doc/judgement/punct.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/detail.h"
#include "core/headings_fix/passes.h"
#include "core/headings_fix/picture_pass.h"

namespace headings_fix {

using namespace docx;

namespace {

const std::string WP_ANCHOR = WPR + "anchor";
const std::string WP_INLINE = WPR + "inline";
const std::string WP_EXTENT = WPR + "extent";
const std::string WP_EFFECT_EXTENT = WPR + "effectExtent";
const std::string A_GRAPHIC = AR + "graphic";
const std::string WPSR = "{http://schemas.microsoft.com/office/word/2010/wordprocessingShape}";
constexpr long long DEFAULT_MARGIN_TWIPS = 1800;

// A page value in twips, as EMU; ImageError when it is not a whole number.
long long twips_attr_emu(Element e, std::string_view name) {
  std::string_view v = e.attr(name);
  std::optional<long long> tw = num::parse_int(v);
  if (!tw) throw ImageError("page value " + std::string(name.substr(name.find('}') + 1)) + " \"" + std::string(v) +
                            "\" is not a whole number of twips");
  return *tw * EMU_PER_TWIP;
}

// A profile margin in centimetres as EMU; nullopt when it is not given (absent, 0, "").
std::optional<long long> profile_margin_emu(const Json& page, const char* key) {
  const Json* v = js::find_member(page, key);
  if (!v || !js::truthy(*v)) return std::nullopt;
  std::optional<double> cm = v->is_number() ? std::optional<double>(v->get<double>())
                             : v->is_string() ? num::parse_float(v->get<std::string>())
                                              : std::nullopt;
  if (!cm || !std::isfinite(*cm)) throw ImageError(std::string("profile margin ") + key + " is not a number");
  return num::round_half_even(*cm * EMU_PER_CM);
}

// The left and right margins the profile requires as EMU, as the margin pass applies them
// (docx::required_margins): spec.page left_cm, right_cm, else the template's own page
// setup; each nullopt when the profile requires none. A picture is fitted to the text
// width the page will have, so that a second fix finds it fitting.
std::pair<std::optional<long long>, std::optional<long long>> profile_side_margins(const Json& profile) {
  if (!profile.is_object() || profile.empty()) return {};
  std::optional<long long> left, right;
  const Json* spec = js::find_member(profile, "spec");
  const Json* page = spec ? js::find_member(*spec, "page") : nullptr;
  if (page && page->is_object()) {
    left = profile_margin_emu(*page, "left_cm");
    right = profile_margin_emu(*page, "right_cm");
  }
  for (const docx::RequiredMargin& m : docx::required_margins(profile)) {
    const std::string_view side = m.side->side;
    if (side == "left" && !left) left = m.twips * EMU_PER_TWIP;
    if (side == "right" && !right) right = m.twips * EMU_PER_TWIP;
  }
  return {left, right};
}

// A page value in twips as EMU, `absent_twips` when the attribute is missing or empty.
long long twips_or(Element e, std::string_view name, long long absent_twips) {
  return e && !e.attr(name).empty() ? twips_attr_emu(e, name) : absent_twips * EMU_PER_TWIP;
}

// The width of one column of `text_emu` as the section's w:cols divides it: equal columns
// share what their spaces leave; columns of their own widths give the widest of them.
long long column_width_emu(Element cols, long long text_emu) {
  long long widest = 0;
  for (Element col : cols.children(WR + "col")) widest = std::max(widest, twips_or(col, WR + "w", 0));
  if (cols.attr(WR + "equalWidth") == "0" && widest > 0) return std::min(widest, text_emu);
  const long long num = num::parse_int(cols.attr(WR + "num")).value_or(1);
  if (num <= 1) return text_emu;
  constexpr long long DEFAULT_COLUMN_SPACE_TWIPS = 720;
  const long long space = twips_or(cols, WR + "space", DEFAULT_COLUMN_SPACE_TWIPS);
  const long long each = (text_emu - (num - 1) * space) / num;
  return each > 0 ? each : text_emu;
}

// Whether the element lies in a text box: the box lays out what it holds.
bool in_text_box(Element e) {
  for (Element a = e.parent(); a; a = a.parent())
    if (a.is(W_TXBXCONTENT)) return true;
  return false;
}

// The graphics of paragraph `p` itself: its drawings and VML pictures, without the
// copies under mc:Fallback and without those of paragraphs nested in a text box.
std::vector<Element> own_graphics(Element p) {
  std::vector<Element> out;
  for (Element e : p.iter()) {
    if (!e.is(W_DRAWING) && !e.is(W_PICT)) continue;
    if (detail::in_fallback(e)) continue;
    if (detail::owning_paragraph(e) == p) out.push_back(e);
  }
  return out;
}

// Whether a drawing holds a picture (pic:pic), not a shape, a group, a chart or a canvas.
bool is_picture_drawing(Element drawing) {
  for (Element k : drawing.children())
    if (k.is(WP_ANCHOR) || k.is(WP_INLINE))
      for (Element gd : k.child(A_GRAPHIC).children(AR + "graphicData"))
        if (gd.child(PICR + "pic")) return true;
  return false;
}

// Whether the drawing's frame (wp:inline or wp:anchor) holds a text box: a shape that
// lays out text of its own. Its text does not shrink with it: narrowed, the box would
// wrap its lines anew, and its height, shrunk with it, would cut off what no longer fits.
bool holds_text_box(Element container) {
  for (Element gd : container.child(A_GRAPHIC).children(AR + "graphicData"))
    for (Element shape : gd.children(WPSR + "wsp"))
      if (shape.child(WPSR + "txbx")) return true;
  return false;
}

// The text of the anchor's only child of tag `name`; "" when it is missing.
std::string_view child_text(Element anchor, const std::string& name) {
  for (Element k : anchor.child(name).children())
    if (k.is(WPR + "posOffset") || k.is(WPR + "align")) return k.text();
  return "";
}

// Whether a floating drawing already lays out as a picture line: the text wraps above
// and below it only (never beside it, over or under it), it is centred across the text
// column and it stands at the top of its own paragraph, where an inline picture would be.
bool shows_as_picture_line(Element drawing) {
  Element anchor = drawing.child(WP_ANCHOR);
  if (!anchor || !anchor.child(WPR + "wrapTopAndBottom") || anchor.attr("simplePos") == "1") return false;
  Element h = anchor.child(WPR + "positionH");
  const std::string_view h_from = h.attr("relativeFrom");
  if ((h_from != "column" && h_from != "margin") || !h.child(WPR + "align") || child_text(anchor, WPR + "positionH") != "center")
    return false;
  Element v = anchor.child(WPR + "positionV");
  const std::string_view v_from = v.attr("relativeFrom");
  if (v_from != "paragraph" && v_from != "line") return false;
  const std::string_view v_at = child_text(anchor, WPR + "positionV");
  return v.child(WPR + "align") ? v_at == "top" : num::parse_int(v_at) == std::optional<long long>(0);
}

// Whether a floating drawing lies over blank lines: the author made its room with the
// empty paragraphs after its own, which sit beside or under it. Made inline, it would
// push them below itself and open a gap of as many lines under the picture; it keeps
// floating, and the page stays as it was. Text wrapped above and below only never sits
// under the drawing, so its blank lines stand below it either way.
bool lies_over_blank_lines(Element p, Element drawing) {
  const Element anchor = drawing.child(WP_ANCHOR);
  if (!anchor || anchor.child(WPR + "wrapTopAndBottom")) return false;
  const Element next = p.parent().child_at(p.index() + 1);
  return next.is(W_P) && uni::strip(_text_of(next)).empty() && !_has_image(next);
}

// The text width of each section in force (live_sections), read before anything changes.
std::vector<long long> section_widths_emu(Element root, const Json& profile, long long fallback_emu) {
  std::vector<long long> out;
  for (Element sect : live_sections(root)) out.push_back(_section_text_width_emu(sect, profile, fallback_emu));
  return out;
}

}  // namespace

long long _text_area_width_emu(Element root, const Json& profile) {
  std::optional<long long> pg_w;
  auto [left, right] = profile_side_margins(profile);
  for (Element sect : root.iter(W_SECTPR)) {
    Element sz = sect.child(W_PGSZ);
    if (sz && !pg_w && !sz.attr(WR + "w").empty()) pg_w = twips_attr_emu(sz, WR + "w");
    if (Element mar = sect.child(W_PGMAR)) {
      if (!left && !mar.attr(WR + "left").empty()) left = twips_attr_emu(mar, WR + "left") + twips_or(mar, WR + "gutter", 0);
      if (!right && !mar.attr(WR + "right").empty()) right = twips_attr_emu(mar, WR + "right");
    }
    if (pg_w && left && right) break;
  }
  if (!pg_w) return _DEFAULT_TEXT_WIDTH_EMU;
  const long long l = left.value_or(DEFAULT_MARGIN_TWIPS * EMU_PER_TWIP);
  const long long r = right.value_or(DEFAULT_MARGIN_TWIPS * EMU_PER_TWIP);
  return std::max(*pg_w - l - r, _DEFAULT_TEXT_WIDTH_EMU / 2);
}

long long _section_text_width_emu(Element sect, const Json& profile, long long fallback_emu) {
  const Element size = sect.child(W_PGSZ);
  if (!size || size.attr(WR + "w").empty()) return fallback_emu;
  const Element mar = sect.child(W_PGMAR);
  const auto [profile_left, profile_right] = profile_side_margins(profile);
  // Where the text starts on the left: the school's edge holds the gutter already.
  const long long left =
      profile_left.value_or(twips_or(mar, WR + "left", DEFAULT_MARGIN_TWIPS) + twips_or(mar, WR + "gutter", 0));
  const long long right = profile_right.value_or(twips_or(mar, WR + "right", DEFAULT_MARGIN_TWIPS));
  const long long text = std::max(twips_attr_emu(size, WR + "w") - left - right, _DEFAULT_TEXT_WIDTH_EMU / 2);
  return column_width_emu(sect.child(WR + "cols"), text);
}

bool _convert_anchor_to_inline(Element drawing_el) {
  Element anchor = drawing_el.child(WP_ANCHOR);
  if (!anchor) return false;
  static const std::string KEEP[] = {WP_EXTENT, WP_EFFECT_EXTENT, WPR + "docPr", WPR + "cNvGraphicFramePr", A_GRAPHIC};
  Element inl = drawing_el.append(WP_INLINE);
  inl.set("distT", "0").set("distB", "0").set("distL", "0").set("distR", "0");
  for (Element k : anchor.children())
    if (std::find(std::begin(KEEP), std::end(KEEP), k.name()) != std::end(KEEP)) inl.append(k);
  anchor.remove();  // position, wrapping and every attribute of the anchor go with it
  return true;
}

bool _scale_oversized_drawing(Element drawing_el, long long max_width_emu, Element container) {
  if (!container) {
    for (Element k : drawing_el.children())
      if (k.is(WP_INLINE) || k.is(WP_ANCHOR)) {
        container = k;
        break;
      }
  }
  if (!container || holds_text_box(container)) return false;
  Element extent = container.child(WP_EXTENT);
  std::optional<long long> cx = num::parse_int(extent.attr("cx"));
  std::optional<long long> cy = num::parse_int(extent.attr("cy"));
  if (!extent || !cx || !cy) return false;  // a size that does not read is left alone
  // A picture that reaches less than a millimetre into the margin shows no wider than the
  // text: scaling it would change nothing the reader sees.
  constexpr long long UNSEEN_OVERFLOW_EMU = 36000;
  if (*cx <= max_width_emu + UNSEEN_OVERFLOW_EMU || *cx <= 0) return false;

  const double scale = static_cast<double>(max_width_emu) / static_cast<double>(*cx);
  const std::string new_cx = num::format_int(max_width_emu);
  const std::string new_cy = num::format_int(static_cast<long long>(std::trunc(static_cast<double>(*cy) * scale)));
  extent.set("cx", new_cx).set("cy", new_cy);
  if (Element eff = container.child(WP_EFFECT_EXTENT)) eff.set("l", "0").set("t", "0").set("r", "0").set("b", "0");
  for (Element gd : container.child(A_GRAPHIC).children(AR + "graphicData"))
    for (Element pic : gd.children(PICR + "pic"))
      for (Element sppr : pic.children(PICR + "spPr"))
        for (Element xfrm : sppr.children(AR + "xfrm"))
          for (Element ext : xfrm.children(AR + "ext")) ext.set("cx", new_cx).set("cy", new_cy);
  return true;
}

std::vector<change_record> _normalize_images(Element root, const Json& profile, const ParaSet& skip_paras,
                                             const StylesMap* styles, const std::vector<Element>* paras,
                                             const ParaSet* steady_captions) {
  reg_ns();
  // A picture fits the text of the section it stands in: a cover's narrow section says
  // nothing of the body's width.
  const long long doc_w = _text_area_width_emu(root, profile);
  const std::vector<long long> widths = section_widths_emu(root, profile, doc_w);
  std::vector<change_record> changes;
  std::vector<Element> own_paras;
  const std::vector<Element>& all = detail::paragraphs_of(root, paras, own_paras);
  const std::vector<std::size_t> section_of = paragraph_sections(root, all);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Element p = all[i];
    if (skip_paras.count(p) || detail::in_fallback(p) || in_text_box(p) || !_has_image(p)) continue;
    const long long max_w = widths.empty() ? doc_w : widths[section_of[i]];
    const std::vector<Element> graphics = own_graphics(p);
    // Only a picture alone on a line without text comes inline.
    const bool alone = graphics.size() == 1 && uni::strip(_text_of(p)).empty();
    std::vector<std::string> details;
    for (Element drawing : graphics) {
      if (!drawing.is(W_DRAWING)) continue;
      if (alone && is_picture_drawing(drawing) && !shows_as_picture_line(drawing) && !lies_over_blank_lines(p, drawing) &&
          _convert_anchor_to_inline(drawing))
        details.emplace_back(TO_INLINE);
      if (_scale_oversized_drawing(drawing, max_w)) details.emplace_back(SCALED_TO_TEXT);
    }
    if (_normalize_image_para_format(p, styles, max_w, steady_captions)) details.emplace_back(PICTURE_LINE_FORMAT);
    if (details.empty()) continue;

    std::string joined;
    for (const std::string& d : details) joined += (joined.empty() ? "" : " / ") + d;
    change_record rec;
    rec.kind = "image";
    rec.text = detail::excerpt(own_text(p), 40);
    if (rec.text.empty()) rec.text = "（图片段落）";
    rec.old = "原始图片格式";
    rec.new_ = joined;
    rec.new_name = joined;
    rec.conf = 0.9;
    rec._para = p;
    changes.push_back(std::move(rec));
  }
  return changes;
}

std::vector<picture_change> _planned_picture_changes(Element root, const Json& profile, const ParaSet& skip,
                                                     const StylesMap& styles, const CaptionRequirementOf& requirement) {
  // The pass runs on a copy, so that what it will change is what it changes: no second
  // reading of its rules. A deep copy lists its paragraphs in the order of the original.
  XmlDoc scratch(root.name());
  const Element copy = root.clone_into(scratch);
  const std::vector<Element> originals = detail::all_paragraphs(root);
  const std::vector<Element> paras = detail::all_paragraphs(copy);
  std::unordered_map<Element, std::size_t, ElementHash> index;
  ParaSet skipped;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    index.emplace(paras[i], i);
    if (skip.count(originals[i])) skipped.insert(paras[i]);
  }
  const ParaSet steady = _steady_figure_captions(
      paras, _caption_targets(copy), styles,
      [&](std::size_t idx, const CapTarget& tgt) { return requirement(originals[idx], tgt); });
  std::vector<picture_change> out;
  for (const change_record& rec : _normalize_images(copy, profile, skipped, &styles, &paras, &steady)) {
    auto at = index.find(rec._para);
    if (at == index.end()) continue;
    const std::string_view did = rec.new_;
    out.push_back({originals[at->second], did.find(TO_INLINE) != did.npos, did.find(SCALED_TO_TEXT) != did.npos,
                   did.find(PICTURE_LINE_FORMAT) != did.npos});
  }
  return out;
}

}  // namespace headings_fix
