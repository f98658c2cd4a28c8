// samples.cpp: the template's own paragraphs that show its body text and its headings, and
// the requirement record they agree on. A school's template shows its rules on sample
// paragraphs as often as in its styles: the body written in 小四 over a 五号 Normal, a
// heading set in 黑体 by hand. What a reader of the template sees on those paragraphs (their
// direct formatting over their style's chain over the document defaults) is the body and
// the heading of each level; per property the value most samples show wins, so that one
// odd paragraph (a note typed in 10 pt) does not decide.
#include "format_profile.h"

#include <algorithm>

#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/judgement/conformance.h"
#include "core/doc/judgement/punct.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/xml/names.h"
#include "detail.h"

namespace format_profile {

namespace {

/// Whether the run's own text holds a visible character (a text box inside it speaks for
/// itself).
bool has_own_text(docx::Element r) {
  for (docx::Element k : r.kids())
    if (k.is(docx::W_T) && !uni::strip(k.text()).empty()) return true;
  return false;
}

/// Whether the run is raised or lowered (a citation mark, an index): it shows no size of
/// the text around it.
bool is_shifted(docx::Element r) {
  const std::string_view v = r.child(docx::W_RPR).child(docx::WR + "vertAlign").attr(docx::W_VAL);
  return v == "superscript" || v == "subscript";
}

/// The text of the run's own text elements.
std::string run_text(docx::Element r) {
  std::string t;
  for (docx::Element k : r.children(docx::W_T)) t += k.text();
  return t;
}

/// Calls `fn` on the runs of the paragraph's own text, nested paragraphs (text boxes) left out.
template <class Fn>
void each_own_run(docx::Element e, Fn&& fn) {
  for (docx::Element k : e.kids()) {
    if (k.is(docx::W_P) || k.is(docx::W_PPR)) continue;
    if (k.is(docx::W_R)) fn(k);
    else each_own_run(k, fn);
  }
}

/// Whether the text holds nothing but a heading's number: digits, Chinese numerals, 第,
/// 章, 节, dots and white space ("第二章 ", "2  ", "1.1").
bool number_only(std::string_view t) {
  static const std::u32string NUMBER_CHARS = U"0123456789〇零一二三四五六七八九十百第章节.．、 \t\u3000";
  for (std::size_t i = 0; i < t.size();)
    if (NUMBER_CHARS.find(uni::next_cp(t, i)) == std::u32string::npos) return false;
  return true;
}

/// The run whose format the paragraph's text shows: the first run of its own text (nested
/// paragraphs, text boxes, left out) that is neither raised nor lowered, passing over runs
/// that hold only the heading's number ahead of its title ("第二章 " set apart from a bold
/// title); an empty handle when there is none.
docx::Element first_text_run(docx::Element p) {
  docx::Element first, titled;
  each_own_run(p, [&](docx::Element r) {
    if (titled || !has_own_text(r) || is_shifted(r)) return;
    if (!first) first = r;
    if (!number_only(run_text(r))) titled = r;
  });
  return titled ? titled : first;
}

/// Whether the text holds a Latin letter: a heading's digits and marks alone show no
/// Latin font a school asks.
bool has_latin_letter(std::string_view t) {
  for (std::size_t i = 0; i < t.size();) {
    const char32_t c = uni::next_cp(t, i);
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) return true;
  }
  return false;
}

/// Whether the text holds a letter or a CJK character: a line of dots or dashes to fill
/// in shows no text.
bool has_word(std::string_view t) { return has_latin_letter(t) || uni::has_cjk(t); }

/// The first run of the paragraph's own text (text boxes left out, raised or lowered
/// runs passed over) whose text `shows` accepts; an empty handle when there is none.
template <class Pred>
docx::Element first_run_showing(docx::Element p, Pred&& shows) {
  docx::Element found;
  each_own_run(p, [&](docx::Element r) {
    if (!found && !is_shifted(r) && shows(run_text(r))) found = r;
  });
  return found;
}

/// Whether the paragraph's own text shows Latin letters, and whether it shows Chinese.
bool shows_latin(docx::Element p) { return static_cast<bool>(first_run_showing(p, has_latin_letter)); }
bool shows_chinese(docx::Element p) {
  return static_cast<bool>(first_run_showing(p, [](const std::string& t) { return uni::has_cjk(t); }));
}

/// Whether a body-level paragraph reads as a heading of the body: by number, Word's
/// numbering, outline level or heading style, unless it reads as a sentence.
bool reads_as_heading(const docx::ParaZone& z) {
  return (z.heading_level || z.style_level || z.outline_level) && !z.reads_as_body;
}

/// Whether a colour value reads as the text's own black (or the white of a hidden
/// marker): auto, black, white, or a grey so dark the page shows it black (text pasted
/// from a web page keeps its 222222).
bool reads_as_plain(std::string_view value) {
  constexpr long DARKEST_NOTE_COMPONENT = 0x40;
  const std::string v = uni::lower(value);
  if (v == "auto" || v == "000000" || v == "00000000" || v == "ffffff") return true;
  if (v.size() != 6 || v.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
  for (std::size_t i = 0; i < 6; i += 2)
    if (std::stol(v.substr(i, 2), nullptr, 16) > DARKEST_NOTE_COMPONENT) return false;
  return true;
}

/// The record's keys in the order the style form gives them.
// Whether the record's Chinese font is one of the theme's East Asian fonts: the one a
// style that names none falls back to.
bool zh_font_from_theme(const level_spec& spec, const docx::StylesMap& styles) {
  const std::string zh = js::text_of(spec, "zh_font");
  return !zh.empty() && (zh == styles.theme.major_east_asia || zh == styles.theme.minor_east_asia);
}

level_spec in_form_order(const level_spec& spec) {
  level_spec ordered = Json::object();
  for (const char* k : detail::STYLE_FORM_KEYS)
    if (spec.contains(k)) ordered[k] = spec.at(k);
  return ordered;
}

}  // namespace

bool _is_hint_para(docx::Element p) {
  bool found = false;
  each_own_run(p, [&](docx::Element r) {
    const docx::Element color = r.child(docx::W_RPR).child(docx::WR + "color");
    if (color && has_own_text(r) && !reads_as_plain(color.attr(docx::W_VAL))) found = true;
  });
  return found;
}

std::string _closing_hint_text(docx::Element p) {
  // The runs of text from the last one back while each is in a note's colour; runs of
  // blanks alone belong to whatever they stand beside.
  std::vector<docx::Element> runs;
  each_own_run(p, [&](docx::Element r) { runs.push_back(r); });
  std::string note;
  for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
    std::string t;
    for (docx::Element k : it->kids())
      if (k.is(docx::W_T)) t += k.text();
      else if (k.is(docx::W_TAB)) t += ' ';
    if (uni::strip(t).empty()) {
      note = t + note;
      continue;
    }
    const docx::Element color = it->child(docx::W_RPR).child(docx::WR + "color");
    if (!color || reads_as_plain(color.attr(docx::W_VAL))) break;
    note = t + note;
  }
  return uni::strip(note);
}

bool _opens_as_hint(docx::Element p) {
  const docx::Element color = first_text_run(p).child(docx::W_RPR).child(docx::WR + "color");
  return color && !reads_as_plain(color.attr(docx::W_VAL));
}

level_spec _shown_spec(docx::Element p, const docx::StylesMap& styles) {
  const std::optional<std::string> sid = p.child(docx::W_PPR).child(docx::W_PSTYLE).attr_opt(docx::W_VAL);
  const docx::StyleDefaults under = docx::style_defaults(sid, styles);
  // The first run of text shows the characters' format: a title's note in brackets after
  // it, or a citation mark, is no part of what the sample shows.
  const docx::Element rpr = first_text_run(p).child(docx::W_RPR);
  const docx::PropDict run =
      docx::effective_run_rpr(docx::_rpr_to_dict(rpr), rpr.child(docx::W_RSTYLE).attr_opt(docx::W_VAL), under.rpr, styles);
  const docx::PropDict par = docx::props_over(docx::_ppr_to_dict(p.child(docx::W_PPR)), under.ppr);
  level_spec out = _style_spec(detail::with_latin_fonts(run.to_json(), docx::effective_latin_fonts(rpr, sid, styles)),
                               par.to_json());
  // The Latin font is the one the Latin letters show, which Word sets in the ascii slot:
  // a number typed in 黑体 before a title, or a Chinese run's hAnsi, shows none.
  if (const docx::Element latin = first_run_showing(p, has_latin_letter)) {
    const docx::LatinFonts fonts = docx::effective_latin_fonts(latin.child(docx::W_RPR), sid, styles);
    out.erase("en_font");
    if (auto en = docx::normalize_en_font(fonts.shown()); en && !en->empty())
      out["en_font"] = *en;
  }
  return in_form_order(out);
}

level_spec _agreed_spec(const std::vector<level_spec>& shown, const std::vector<std::size_t>& weights,
                        const level_spec& preferred) {
  level_spec out = Json::object();
  if (shown.empty()) return out;
  auto weight = [&](std::size_t i) { return i < weights.size() ? weights[i] : std::size_t{1}; };
  struct Vote {
    Json part;
    std::size_t paragraphs = 0, weight = 0;
  };
  for (const auto& keys : detail::PROPERTY_GROUPS) {
    // The property as each sample shows it (its keys of the group; {} where it shows none).
    std::vector<Vote> votes;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      Json part = detail::property_part(shown[i], keys);
      auto it = std::find_if(votes.begin(), votes.end(), [&](const Vote& v) { return v.part == part; });
      if (it == votes.end()) it = votes.insert(votes.end(), Vote{std::move(part)});
      ++it->paragraphs;
      it->weight += weight(i);
    }
    // Most paragraphs win; among as many, the value the style states itself holds (one
    // sample's own spacing does not overrule it), then the greater weight, then the first shown.
    const Json style_part = detail::property_part(preferred, keys);
    const auto outranks = [&](const Vote& a, const Vote& b) {
      if (a.paragraphs != b.paragraphs) return a.paragraphs > b.paragraphs;
      const bool a_style = !style_part.empty() && a.part == style_part, b_style = !style_part.empty() && b.part == style_part;
      if (a_style != b_style) return a_style;
      return a.weight > b.weight;
    };
    const Vote* best = &votes.front();
    for (const Vote& v : votes)
      if (outranks(v, *best)) best = &v;
    for (auto it = best->part.begin(); it != best->part.end(); ++it) out[it.key()] = *it;
  }
  return in_form_order(out);
}

std::optional<std::size_t> _body_start(const std::vector<docx::ParagraphRecord>& paras, const docx::DocZones& zones) {
  if (zones.first_chap) return zones.first_chap;
  // A template whose chapters carry no number ("Chapter 1 Background" in Heading 1) opens
  // its body at its first heading of level 1 all the same.
  for (std::size_t i = 0; i < paras.size() && i < zones.size(); ++i)
    if (zones[i].role == docx::Role::Heading && zones[i].heading_level == 1 && zones[i].matter == docx::Matter::Body &&
        !docx::is_structural_title(uni::strip(docx::own_text(paras[i].el))))
      return i;
  return std::nullopt;
}

TemplateSamples _template_samples(const std::vector<docx::ParagraphRecord>& paras, const docx::DocZones& zones) {
  static const rx::Regex SENTENCE_END(R"([。！？；.!?;]$)");
  TemplateSamples out;
  // A template without a chapter has no body to sample: its prose is a cover's.
  const std::optional<std::size_t> start = _sample_start(paras, zones);
  if (!start) return out;
  const std::size_t end = _sample_end(paras, zones, *start);
  for (std::size_t i = *start; i < end; ++i) {
    const docx::ParaZone& z = zones[i];
    // The body of the thesis only: the cover, forms, abstracts and the back matter show
    // other rules; a table cell, a text box, a caption or a list is no body paragraph.
    if (z.matter == docx::Matter::Front || !z.body_level()) continue;
    // Its own text: a callout's text box anchored in it says nothing of its format.
    const std::string t = uni::strip(docx::own_text(paras[i].el));
    if (!has_word(t) && !_is_placeholder_text(t)) continue;  // a line of dots to fill in
    // The author's notes to the student and the contents page's sample entries.
    if (_is_instruction_note(paras[i].el, t) || _is_typed_contents_entry(t)) continue;
    if (docx::is_structural_title(t) || docx::classify_structural_title(t)) continue;
    if (z.role == docx::Role::Heading) {
      // A sentence that opens with a chapter's name ("第二章介绍了……。") describes the
      // thesis; it shows no heading.
      if (z.heading_level && *z.heading_level >= 1 && *z.heading_level <= 3 && !SENTENCE_END.test(t))
        out.heading[*z.heading_level - 1].push_back(i);
      continue;
    }
    // A paragraph in a heading style or at an outline level is a heading to its reader,
    // however it reads: never the body's sample.
    if (z.role != docx::Role::Prose || reads_as_heading(z) || z.style_level || z.outline_level) continue;
    // A word or two ("小字", "默认") is a label, no line of the body's prose; a line that
    // names a format in the requirement language ("图中用字为五号。") shows no sample of it.
    constexpr std::size_t FEWEST_BODY_CHARS = 4;
    if (uni::length(t) < FEWEST_BODY_CHARS || _names_format(t)) continue;
    out.body.push_back(i);
  }
  // A level the template sets in a heading style (or numbers by Word) shows its headings
  // there: a line that only types a lone number ("1. 轻量级") is an item of a list.
  static const rx::Regex LONE_NUMBER(R"(^[0-9０-９]+\s*[.．、](?![0-9０-９]))");
  const auto set_as_heading = [&](std::size_t i) {
    return zones[i].style_level || zones[i].outline_level || zones[i].word_numbered;
  };
  for (auto& level : out.heading)
    if (std::any_of(level.begin(), level.end(), set_as_heading))
      std::erase_if(level, [&](std::size_t i) {
        return !set_as_heading(i) && LONE_NUMBER.test(uni::strip(docx::own_text(paras[i].el)));
      });
  return out;
}

std::vector<std::size_t> _prose_outside_chapters(const std::vector<docx::ParagraphRecord>& paras,
                                                const docx::DocZones& zones, const docx::StylesMap& styles) {
  // A declaration, an abstract or a preface is written in sentences; a cover's, a form's
  // or a signature's line is short, centred or set to the right.
  constexpr std::size_t FEWEST_PROSE_CHARS = 10;
  const std::optional<std::size_t> start = _sample_start(paras, zones);
  const std::size_t end = start ? _sample_end(paras, zones, *start) : 0;
  std::vector<std::size_t> out;
  bool in_reference_list = false;
  for (std::size_t i = 0; i < paras.size() && i < zones.size(); ++i) {
    const docx::ParaZone& z = zones[i];
    // The reference list runs from its title to the next part's first-level heading.
    if (zones.ref_start == i) in_reference_list = true;
    else if (z.heading_level == 1 || z.style_level == 1 || z.outline_level == 1) in_reference_list = false;
    if ((start && i >= *start && i < end) || in_reference_list) continue;
    if (!z.body_level() || z.role != docx::Role::Prose || reads_as_heading(z) || z.style_level || z.outline_level)
      continue;
    const std::string t = uni::strip(docx::own_text(paras[i].el));
    if (uni::length(t) < FEWEST_PROSE_CHARS || !has_word(t) || _is_placeholder_text(t)) continue;
    if (_is_instruction_note(paras[i].el, t) || _is_typed_contents_entry(t) || _names_format(t)) continue;
    if (docx::is_structural_title(t) || docx::classify_structural_title(t) || docx::is_keywords_line(t)) continue;
    const std::string align = _shown_spec(paras[i].el, styles).value("align", "");
    if (align == "center" || align == "right") continue;
    out.push_back(i);
  }
  return out;
}

level_spec _without_unshown_zh_font(level_spec spec, const std::vector<docx::Element>& samples,
                                    const docx::StylesMap& styles) {
  // A font the samples name themselves is the template's choice, whatever the theme holds.
  const auto names_east_asian_font = [](docx::Element p) {
    bool named = false;
    p.walk(docx::W_R, [&](docx::Element r) {
      named = named || !r.child(docx::W_RPR).child(docx::W_RFONTS).attr(docx::WR + "eastAsia").empty();
    });
    return named;
  };
  if (std::none_of(samples.begin(), samples.end(), shows_chinese) &&
      std::none_of(samples.begin(), samples.end(), names_east_asian_font) && zh_font_from_theme(spec, styles))
    spec.erase("zh_font");
  return spec;
}

level_spec _without_unshown_en_font(level_spec spec, const std::vector<docx::Element>& samples,
                                    const docx::StylesMap& styles) {
  const auto names_latin = [](const docx::PropDict& rpr) {
    return docx::normalize_en_font(docx::prop(rpr, "ascii")).has_value() ||
           docx::normalize_en_font(docx::prop(rpr, "hAnsi")).has_value();
  };
  // A Latin font the samples' runs, or a style of the school's own under them, name is
  // the template's choice, though their text holds no Latin letter; the default paragraph
  // style's is the word processor's, and a Chinese font in the Latin slot names none.
  const auto names_latin_font = [&](docx::Element p) {
    bool named = false;
    p.walk(docx::W_R, [&](docx::Element r) {
      named = named || names_latin(docx::_rpr_to_dict(r.child(docx::W_RPR)));
    });
    const std::string_view sid = p.child(docx::W_PPR).child(docx::W_PSTYLE).attr(docx::W_VAL);
    for (const docx::StyleRecord* st : sid.empty() ? std::vector<const docx::StyleRecord*>{} : styles.chain(sid)) {
      if (st->is_default) break;
      named = named || names_latin(st->rpr);
    }
    return named;
  };
  if (std::none_of(samples.begin(), samples.end(), shows_latin) &&
      std::none_of(samples.begin(), samples.end(), names_latin_font))
    spec.erase("en_font");
  return spec;
}

level_spec _samples_spec(const std::vector<std::size_t>& samples, const std::vector<docx::ParagraphRecord>& paras,
                         const docx::StylesMap& styles, bool heading, const level_spec& style_values) {
  // A paragraph votes by the length of its text among equal counts: the body's sentences
  // outweigh a short line to fill in ("正文内容", "(1) 单区模型").
  constexpr std::size_t MOST_CHARS_COUNTED = 200;
  static const char* const CHARACTER_KEYS[] = {"zh_font", "en_font", "sz", "size", "bold"};
  std::vector<level_spec> shown, worded, with_latin, with_chinese;
  std::vector<std::size_t> weights, worded_weights, latin_weights, chinese_weights;
  for (std::size_t i : samples) {
    const std::string text = uni::strip(docx::own_text(paras[i].el));
    shown.push_back(_shown_spec(paras[i].el, styles));
    weights.push_back(std::min(MOST_CHARS_COUNTED, uni::length(text)));
    // A placeholder shows where the paragraph stands, not what its words look like: the
    // marks are typed in whatever font and size the author had at hand.
    if (_is_placeholder_text(text)) continue;
    worded.push_back(shown.back());
    worded_weights.push_back(weights.back());
    if (shows_latin(paras[i].el)) {
      with_latin.push_back(shown.back());
      latin_weights.push_back(weights.back());
    }
    if (shows_chinese(paras[i].el)) {
      with_chinese.push_back(shown.back());
      chinese_weights.push_back(weights.back());
    }
  }
  level_spec out = _agreed_spec(shown, weights, style_values);
  const level_spec characters = _agreed_spec(worded, worded_weights, style_values);
  for (const char* k : CHARACTER_KEYS) {
    if (worded.empty()) break;
    if (characters.contains(k)) out[k] = characters.at(k);
    else out.erase(k);
  }
  // A font is what the text it serves shows: where samples hold Latin letters only they
  // vote on the Latin font (a number's digits show none), and where samples hold Chinese
  // only they vote on the Chinese font.
  const auto vote_of = [&](const char* key, const std::vector<level_spec>& voters, const std::vector<std::size_t>& w) {
    if (voters.empty()) return;
    const level_spec agreed = _agreed_spec(voters, w, style_values);
    if (agreed.contains(key)) out[key] = agreed.at(key);
    else out.erase(key);
  };
  vote_of("en_font", with_latin, latin_weights);
  vote_of("zh_font", with_chinese, chinese_weights);
  // English headings show no Chinese font: the theme's East Asian font their style falls
  // back to is no requirement the template names.
  if (heading && with_chinese.empty() && zh_font_from_theme(out, styles)) out.erase("zh_font");
  out = in_form_order(out);
  // The first-line indent as the samples show it, in twips, so that the check and the fix
  // measure it as the template typed it: the characters the record states count at the
  // paragraph's size, where the school may have set it at another (420 twips are two
  // characters of 五号 and 1.75 of 小四; 0.75 cm is one and a half of a 四号 heading). A
  // body sample counts where it shows the indent the record states.
  if (out.value("indent_type", "") == "first") {
    Json twips = Json::array();
    for (std::size_t n = 0; n < samples.size(); ++n) {
      const docx::ParaReading reading(paras[samples[n]].el, styles);
      // The body's: the samples that type their indent in twips and show the one the record states.
      if (!heading && (shown[n].value("indent_chars", Json()) != out.value("indent_chars", Json()) ||
                       !docx::first_line_in_twips(reading)))
        continue;
      const std::optional<long long> t = docx::shown_first_line_twips(reading);
      if (t && *t > 0 && std::find(twips.begin(), twips.end(), Json(*t)) == twips.end()) twips.push_back(*t);
    }
    std::sort(twips.begin(), twips.end());
    if (!twips.empty()) out[docx::SHOWN_FIRST_LINES_KEY] = std::move(twips);
  }
  return out;
}

}  // namespace format_profile
