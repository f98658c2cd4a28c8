// conformance.cpp: the judgement of a paragraph against a requirement record. A
// paragraph is read as Word shows it: a body paragraph whose Normal style gives it the
// required font and indent, or a heading whose style gives it the required size, meets
// the record. The fixer's writers write what a record asks as direct formatting, which
// wins over every style, so a paragraph they have brought to a record meets it on the
// next reading; the tests here compare exactly what the writers write. The records of the
// generic rules, and whether a paragraph looks like a heading by them, close the file.
#include "core/doc/judgement/conformance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/doc/judgement/conformance_detail.h"
#include "core/doc/judgement/punct.h"
#include "core/doc/judgement/requirements.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/reading/zones.h"
#include "core/doc/records/numbering.h"
#include "core/doc/records/units.h"
#include "core/doc/xml/names.h"

namespace docx {

using namespace conformance_detail;

namespace {

// The properties of the paragraph's first text run, else of its mark's text.
PropDict first_run_props(const ParaReading& para) {
  return para.runs().empty() ? para.format().run(Element{}) : para.run_props(0);
}

// The index of the first run of a note on the paragraph's format that closes it, the
// number of runs without one: 「第一章  XXXX（三号黑体，加粗，居中）」 types its note for the
// student in the body's small face beside the title it speaks of, and the note shows
// nothing of the title's own characters. The note opens a run of its own and states a
// format in the words of a comment; a line that is nothing but the note keeps it.
std::size_t closing_format_note_run(const std::vector<Element>& runs) {
  std::vector<std::size_t> starts;  // each run's first byte in `text`
  std::string text;
  for (const Element r : runs) {
    starts.push_back(text.size());
    text += run_own_text(r);
  }
  const std::string_view shown = uni::strip_view(text);
  std::size_t open = std::string_view::npos;
  if (shown.ends_with("）")) open = shown.rfind("（");
  else if (shown.ends_with(")")) open = shown.rfind('(');
  if (open == std::string_view::npos || uni::strip_view(shown.substr(0, open)).empty()) return runs.size();
  const std::size_t inner = open + (shown[open] == '(' ? 1 : std::string_view("（").size());
  const std::size_t close = shown.ends_with(")") ? shown.size() - 1 : shown.size() - std::string_view("）").size();
  if (inner >= close || parse_comment_spec(shown.substr(inner, close - inner)).empty()) return runs.size();
  const auto at = std::find(starts.begin(), starts.end(), open + static_cast<std::size_t>(shown.data() - text.data()));
  return at == starts.end() ? runs.size() : static_cast<std::size_t>(at - starts.begin());
}

}  // namespace

std::optional<double> first_line_in_twips(const ParaReading& para) {
  const EffectiveFormat& eff = para.format();
  const PropDict& first = eff.ppr();
  if (nonzero(first, "firstLineChars") || hangs(first) || !nonzero(first, "firstLine"))
    return std::nullopt;
  return first_line_hundredths(first, first_run_props(para));
}

std::optional<long long> char_twips(const ParaReading& para) {
  return hundredths_in_twips(static_cast<double>(HUNDREDTHS_PER_CHAR), first_run_props(para));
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

std::optional<long long> shown_left_twips(const ParaReading& para) {
  const PropDict first_run = first_run_props(para);
  return hundredths_in_twips(left_hundredths(para, first_run), first_run);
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
  const std::size_t note_run = closing_format_note_run(runs);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Element r = runs[i];
    const PropDict& rp = para.run_props(i);
    if (const std::optional<bool> b = prop_bold(rp); b && *b) any_bold = true;
    if (i >= note_run) continue;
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
      fail(FormatProp::Indent, shown_indent_text(para, ppr, first_run));
  }
  // A line Word numbers is laid out by its number's own alignment, tab and suffix as
  // much as by its indents: where it stands is no sure reading, and it is left alone.
  const bool word_numbered = !numbering_indent(para.para(), own_style_id(para.para()), styles).empty();
  // A hanging indent that starts the first line at the margin (a Word-numbered heading's
  // number hangs so, its text wrapping under the text after the number), on a line of
  // its own or under Word's numbering, sets nothing in.
  const auto hangs_from_margin = [&] {
    if (!hangs(ppr) || !(one_line || word_numbered)) return false;
    return left_hundredths(para, first_run) - hanging_hundredths(ppr, first_run) <= HALF_CHAR_HUNDREDTHS;
  };
  if (no_indent && !own_first_line && has_first_line_indent(ppr) && !hangs_from_margin())
    fail(FormatProp::NoIndent, shown_indent_text(para, ppr, first_run));
  // A heading asked to stand at the margin (顶格) that a left indent of its own sets in
  // by more than half a character is indented too.
  if (no_indent && !own_first_line && !word_numbered && js::truthy(spec.value(HEADING_POSITION_KEY, Json()))) {
    const double start = left_hundredths(para, first_run) - (hangs(ppr) ? hanging_hundredths(ppr, first_run) : 0);
    // (a hanging line starts at the left indent less the hanging one)
    if (start > HALF_CHAR_HUNDREDTHS) fail(FormatProp::NoIndent, shown_indent_text(para, ppr, first_run));
  }
  // A centred heading stands where the reader expects it only when its indents leave the
  // centre of its line where the page's is: more than half a character off is a fault.
  if (js::truthy(spec.value(CENTRED_KEY, Json())) && !hanging_form && !own_first_line && !word_numbered) {
    const double off = off_centre_hundredths(para, ppr, first_run);
    if (std::fabs(off) > HALF_CHAR_HUNDREDTHS)
      fail(FormatProp::NoIndent, shown_indent_text(para, ppr, first_run) + "，偏离居中" +
                                     num::format_g(std::round(std::fabs(off)) / HUNDREDTHS_PER_CHAR) + "字符");
  }

  // Word reads a hanging indent in characters over one in twips: where the paragraph
  // has one and the record asks for it, that is the test.
  const bool chars_win = asks_number(spec, "hanging_chars") && !prop(ppr, "hangingChars").empty();
  if (asks_number(spec, "hanging_cm") && !chars_win) {
    const long long want = num::round_half_even(_num(spec.at("hanging_cm")) * TWIPS_PER_CM_HANGING);
    // A hang the paragraph types in characters is what Word shows, whatever twips its style
    // or its list level gives beneath it: it is measured in the twips its characters make.
    const bool in_chars = nonzero(ppr, "hangingChars");
    const auto off = [&](std::optional<long long> have) { return !have || std::llabs(*have - want) > 10; };
    const bool hang_off = in_chars ? off(hundredths_in_twips(hanging_hundredths(ppr, first_run), first_run))
                                   : off_by_more(ppr, "hanging", want, 10, 0);
    const bool left_off = in_chars ? off(shown_left_twips(para)) : off_by_more(ppr, "left", want, 10, 0);
    if (hang_off || left_off) fail(FormatProp::Hanging, shown_indent_text(para, ppr, first_run, true));
  }
  if (asks_number(spec, "hanging_chars")) {
    // Measured as the page shows it and as the finding words it: the hang and the left
    // indent in characters of the entry's own size, whether typed in characters or twips.
    const double want = std::round(_num(spec.at("hanging_chars")) * HUNDREDTHS_PER_CHAR);
    const auto off = [&](double have) { return std::fabs(have - want) > 10; };
    if (!hangs(ppr) || off(hanging_hundredths(ppr, first_run)) || off(left_hundredths(para, first_run)))
      fail(FormatProp::Hanging, shown_indent_text(para, ppr, first_run));
  }

  if (key_set(spec, "align")) {
    const std::string want = _align(spec.at("align")), got = shown_alignment(ppr);
    const bool left_alike = (want == "both" && got == "left") || (want == "left" && got == "both");
    if (want != got && !(left_alike && (one_line || words_held_together(para))))
      fail(FormatProp::Alignment, alignment_text(got));
  }

  // The grid is read from the body's section, a walk of the whole document: only for
  // spacing the paragraph gives in lines.
  const auto in_lines = [&](bool before) {
    const std::optional<ParaSpacing> s = spacing_of(ppr, before);
    return s && s->in_lines;
  };
  const std::optional<long long> grid_pitch = in_lines(true) || in_lines(false) ? grid_line_pitch(para) : std::nullopt;
  if (spacing_off(ppr, spec, true, grid_pitch)) fail(FormatProp::SpacingBefore, spacing_text(ppr, true));
  if (spacing_off(ppr, spec, false, grid_pitch)) fail(FormatProp::SpacingAfter, spacing_text(ppr, false));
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
    case FormatProp::Indent: return indent_text(0, _num(spec.at("indent_chars")), false);
    case FormatProp::NoIndent: return indent_text(0, 0, false);
    case FormatProp::Hanging:
      if (key_present(spec, "hanging_chars")) return indent_text(0, _num(spec.at("hanging_chars")), true);
      return indent_text(0, _num(spec.value("hanging_cm", Json())), true, "厘米");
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
