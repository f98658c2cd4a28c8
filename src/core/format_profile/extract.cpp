// extract.cpp: the format profile of one template, in a fixed order of steps: styles,
// document, heading styles and body candidates, body style, margins, the table verdict,
// reference examples, comment requirements, structural pages, the requirement section,
// the heading styles the template's headings use with their comment overrides, the
// merged requirements per level, and the back-fill of the style records.
#include "format_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/judgement/conformance.h"
#include "core/doc/judgement/page_setup.h"
#include "core/doc/judgement/punct.h"
#include "core/doc/package/package.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/reading/zones.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/names.h"
#include "core/ref_reformat/ref_reformat.h"
#include "core/three_line_table/three_line_table.h"
#include "detail.h"

namespace format_profile {

using js::truthy;
using detail::member;
using detail::ValueAuthority;

static const char* const NOTE_THREE_LINE = "模板含三线表样例（判定为三线表规范）";
static const char* const NOTE_BOXED = "模板含框线/竖线表格样例（非标准三线表）";
static const char* const NOTE_NO_SAMPLE = "模板未检测到数据表样例（无法判定三线表规范）";

constexpr std::size_t MAX_REFERENCE_EXAMPLES = 8;

/// The raw fields of a style's own definition (nothing inherited). Its font is the
/// Chinese font it states itself: a Latin font alone states none. Its line height keeps
/// the rule it is counted by ("" where the style states none: Word's auto, in lines).
static Json style_record(const std::string& sid, const std::string& name, const docx::StyleRecord& info,
                         const docx::ThemeFonts& theme) {
  Json rec = Json::object();
  rec["styleId"] = sid;
  rec["name"] = name;
  rec["font"] = docx::east_asia_slot(info.rpr, theme);
  rec["size"] = std::string(docx::prop(info.rpr, "sz"));
  rec["firstLineChars"] = std::string(docx::prop(info.ppr, "firstLineChars"));
  rec["line"] = std::string(docx::prop(info.ppr, "line"));
  rec["lineRule"] = std::string(docx::prop(info.ppr, "lineRule"));
  return rec;
}

/// Whether a sampled table shows how the school rules its data tables: a layout grid of
/// pictures or formulas, or a box of one column (an algorithm or a note set out in a
/// table, ruled above and below alone), has no row of column headings and is no sample.
static bool is_data_table_sample(const three_line::table_sample& s, docx::Element tbl) {
  return s.cols >= 2 && !docx::is_layout_table(tbl);
}

/// The table verdict, from the template's data tables: one three-line sample decides
/// for true; tables with drawn vertical or inner lines and none three-line give false;
/// otherwise no verdict.
static std::pair<Json, const char*> table_verdict(docx::Element styles_root, docx::Element root) {
  std::vector<three_line::table_sample> samples;
  try {
    samples = three_line::sample_table_lines(root, styles_root);
  } catch (...) {
    // A table the sampler cannot judge must not cost the whole profile.
    samples.clear();
  }
  // A sample's index counts every table below the root, as this walk does.
  const std::vector<docx::Element> tables = root.iter(docx::W_TBL);
  std::erase_if(samples, [&](const three_line::table_sample& s) {
    return !s.index || *s.index < 1 || static_cast<std::size_t>(*s.index) > tables.size() ||
           !is_data_table_sample(s, tables[static_cast<std::size_t>(*s.index) - 1]);
  });
  bool any_lines = false;
  for (const auto& s : samples) {
    if (s.three_line) return {true, NOTE_THREE_LINE};
    any_lines = any_lines || s.has_vertical || s.has_inside_h;
  }
  if (any_lines) return {false, NOTE_BOXED};
  return {nullptr, NOTE_NO_SAMPLE};
}

/// A typed reference entry's text as its reader sees it: its own text (a callout anchored
/// in it left out) with each tab the blank it shows ("[1]<tab>Cresci G" is "[1] Cresci G"),
/// without a note to the student typed in a note's colour after the entry's closing stop
/// ("…131-134．期刊请写明页码" in red). A stretch of the entry itself marked in colour (its
/// [J], its pages) is no such note: the text before it ends no entry.
static std::string typed_entry_text(docx::Element p) {
  static const rx::Regex CLOSING_STOP(R"([.．。]$)");
  std::string text = uni::strip(docx::text_across_tabs(p));
  const std::string note = _closing_hint_text(p);
  if (note.empty() || note.size() >= text.size() || !text.ends_with(note)) return text;
  const std::string entry = uni::strip(text.substr(0, text.size() - note.size()));
  return CLOSING_STOP.test(entry) ? entry : text;
}

/// The entries of the template's reference list as its reader sees them, numbered typed
/// (typed_entry_text) or by Word's own list numbering ("[n] " then the entry), empty
/// entries left out (a list of bare numbers to fill in shows no reference).
static Json reference_examples(const docx::Package& pkg, const std::vector<docx::ParagraphRecord>& paras) {
  Json out = Json::array();
  for (const ref_reformat::SectionEntry& e : ref_reformat::walk_document(pkg, paras)) {
    if (uni::strip(e.entry.raw).empty()) continue;
    std::string line = e.word_numbered ? "[" + std::to_string(e.entry.num) + "] " + uni::strip(e.entry.raw)
                                       : typed_entry_text(paras[e.para].el);
    out.push_back(std::move(line));
    if (out.size() == MAX_REFERENCE_EXAMPLES) break;
  }
  return out;
}

/// Takes out of `page` (the margins of section `at` of `sections`, where the template's
/// chapters are read) each side that a later section holding its chapters
/// (docx::chapter_sections; a regulation set out before the sample thesis is none of
/// them) sets otherwise by more than a reader tells apart, or leaves unset: a template
/// whose chapter 1 sits on 2.50/3.54 cm and chapter 2 on 3.17/3.17 cm gives no sure margin
/// for those sides, so neither the check nor the fix holds a thesis to either. Returns
/// the sides taken out.
static Json drop_sides_chapters_differ(Json& page, const std::vector<docx::Element>& sections, std::size_t at,
                                       docx::Element root, const std::vector<docx::ParagraphRecord>& paras,
                                       const docx::DocZones& zones) {
  Json differ = Json::array();
  const std::vector<docx::Element> text = docx::chapter_text(root, paras, zones);
  if (text.empty()) return differ;
  std::vector<docx::Element> chapters;
  for (const docx::Element sect : docx::chapter_sections(root, text))
    if (std::find(sections.begin() + static_cast<std::ptrdiff_t>(at), sections.end(), sect) != sections.end())
      chapters.push_back(sect);
  for (const docx::MarginSide& side : docx::MARGIN_SIDES) {
    const std::optional<long long> own = num::parse_int(docx::prop(page, side.side));
    if (!own) continue;
    const bool differs = std::any_of(chapters.begin(), chapters.end(), [&](docx::Element sect) {
      const std::optional<long long> got = num::parse_int(docx::prop(docx::section_margins(sect), side.side));
      return !got || std::llabs(*got - *own) > docx::MARGIN_TOLERANCE_TWIPS;
    });
    if (!differs) continue;
    page.erase(side.side);
    differ.push_back(side.side);
  }
  return differ;
}

/// The margins of the section that holds the template's chapters, and which section that
/// is: the sample thesis's first heading's (_sample_start, past a regulation set out before
/// it), else the one that holds most of the body's prose, else the first (a cover or a
/// regulation page says nothing of the body's page).
static std::pair<Json, Json> chapters_page(docx::Element root, const std::vector<docx::ParagraphRecord>& paras,
                                           const docx::DocZones& zones) {
  const std::vector<docx::Element> sections = docx::live_sections(root);
  if (sections.empty()) return {Json::object(), nullptr};
  const std::vector<std::size_t> of = docx::paragraph_sections(root, paras);
  std::size_t at = 0;
  const char* holds = "first_section";
  if (const std::optional<std::size_t> start = _sample_start(paras, zones)) {
    at = of[*start];
    holds = "first_chapter";
  } else {
    std::vector<std::size_t> count(sections.size(), 0);
    for (std::size_t i = 0; i < paras.size(); ++i)
      if (zones[i].body_prose() && !uni::strip(paras[i].text).empty()) ++count[of[i]];
    const auto most = std::max_element(count.begin(), count.end());
    if (*most > 0) {
      at = static_cast<std::size_t>(most - count.begin());
      holds = "body_text";
    }
  }
  Json where = Json::object();
  where["section"] = at + 1;
  where["sections"] = sections.size();
  where["holds"] = holds;
  Json page = docx::section_margins(sections[at]);
  const Json differ = drop_sides_chapters_differ(page, sections, at, root, paras, zones);
  if (!differ.empty()) where["sides_differ"] = differ;
  return {std::move(page), std::move(where)};
}

/// Whether a Latin font is one the word processor wrote in place of the school's, never a
/// requirement: the font Word gives formulas, and the stand-ins a Linux office suite puts
/// for fonts it lacks. A heading level that shows one takes the body's Latin font.
static bool is_stand_in_font(std::string_view font) {
  static const std::string_view STAND_INS[] = {"Cambria Math", "DejaVu Sans", "DejaVu Serif", "Liberation Sans",
                                               "Liberation Serif"};
  return std::find(std::begin(STAND_INS), std::end(STAND_INS), font) != std::end(STAND_INS);
}

/// Keeps of the first-line indents the level's samples show (SHOWN_FIRST_LINES_KEY) only
/// those that stand where `rule` (the text's or a comment's) asks the indent: its characters
/// at the level's size. An indent the rule asks outranks the twips the samples show, but a
/// sample that shows the asked indent itself (firstLineChars 200 of 小四: 480 twips) is the
/// rule's own.
static void keep_shown_first_lines_asked(Json& level, const Json& rule) {
  constexpr double FEW_TWIPS = 15;  // less than a tenth of a character of 五号
  if (!rule.is_object() || !(rule.contains("indent_chars") || rule.contains("indent_type"))) return;
  if (!level.contains(docx::SHOWN_FIRST_LINES_KEY)) return;
  const Json& chars = member(rule, "indent_chars");
  const Json& half_points = member(level, "sz");
  Json kept = Json::array();
  if (js::text_of(rule, "indent_type") != "none" && chars.is_number() && half_points.is_number()) {
    const double asked = chars.get<double>() * half_points.get<double>() * 10;
    for (const Json& t : level.at(docx::SHOWN_FIRST_LINES_KEY))
      if (t.is_number() && std::abs(t.get<double>() - asked) <= FEW_TWIPS) kept.push_back(t);
  }
  if (kept.empty()) level.erase(docx::SHOWN_FIRST_LINES_KEY);
  else level[docx::SHOWN_FIRST_LINES_KEY] = std::move(kept);
}

/// Where the template holds no body text in its chapters, the body style's values are
/// all it says of the body, and its own prose elsewhere (an abstract's or a declaration's
/// sentences, `prose_shows` as at least two of them agree on it) may say otherwise: a
/// Normal of 五号 under an abstract and declarations typed in 小四. Each property of the
/// body record `level` that the style alone gave (neither the text, `stated`, nor a comment,
/// `asked`, gives it) and that the prose shows differently is removed, so that neither the
/// check nor the fix holds a thesis to it. Returns the keys removed.
static std::vector<std::string> drop_style_values_prose_contradicts(Json& level, const Json& stated, const Json& asked,
                                                                    const Json& prose_shows) {
  using detail::property_part;
  std::vector<std::string> dropped;
  for (const auto& keys : detail::PROPERTY_GROUPS) {
    const Json own = property_part(level, keys), shown = property_part(prose_shows, keys);
    if (own.empty() || shown.empty() || own == shown || !property_part(stated, keys).empty() ||
        !property_part(asked, keys).empty())
      continue;
    for (auto it = own.begin(); it != own.end(); ++it) dropped.push_back(it.key());
    for (const char* k : keys) level.erase(k);
    if (keys.front() == std::string_view("indent_type")) level.erase(docx::SHOWN_FIRST_LINES_KEY);
  }
  return dropped;
}

/// Adds every non-null pair of `spec` whose key the record does not hold yet.
static void back_fill(Json& target, const Json& spec) {
  if (!target.is_object() || !spec.is_object()) return;
  for (auto it = spec.begin(); it != spec.end(); ++it)
    if (!it->is_null() && !target.contains(it.key())) target[it.key()] = *it;
}

Json extract(const std::filesystem::path& path) {
  static const rx::Regex HEADING_NAME(R"(标题\s*\d)");

  // The styles part is parsed once, before the document as always, and every step that
  // needs it reads this tree.
  const std::optional<docx::XmlDoc> styles_doc = docx::read_part(docx::Package::open(path), "word/styles.xml");
  const docx::Element styles_root = styles_doc ? styles_doc->root() : docx::Element{};
  docx::LoadedDocx loaded = docx::load(path);
  docx::StylesMap styles = docx::package_styles(loaded.pkg, styles_root);
  const docx::Element root = loaded.root();

  // The default paragraph style is the body candidate whatever its id or name.
  const std::string default_sid = styles.base_paragraph_style();
  Json headings = Json::object();
  std::vector<Json> body_cands;
  for (const auto& [id, info] : styles.items()) {
    const std::string sid = id.value_or("");
    const std::string nm = info.name.value_or("");
    // A table-of-contents style ("TOC 标题1") names a heading level but styles contents lines.
    if (docx::is_contents_style(id, styles)) continue;
    if (sid == "Heading1" || sid == "Heading2" || sid == "Heading3" || HEADING_NAME.test(nm)) {
      auto level = _style_level(id, nm);
      if (level && *level >= 1 && *level <= 3) {
        // A heading is a paragraph: the character style Word links to a heading style
        // ("标题 1 字符") stands for the paragraph style it links to.
        const std::string linked(info.el.child(docx::WR + "link").attr(docx::W_VAL));
        const docx::StyleRecord* para_style = info.type == "character" ? styles.find(linked) : nullptr;
        if (para_style && para_style->type != "character")
          headings[std::to_string(*level)] = style_record(linked, para_style->name.value_or(""), *para_style, styles.theme);
        else if (info.type != "character")
          headings[std::to_string(*level)] = style_record(sid, nm, info, styles.theme);
      }
    }
    if (docx::is_body_style_name(sid) || docx::is_body_style_name(nm) || (id && *id == default_sid))
      body_cands.push_back(style_record(sid, nm, info, styles.theme));
  }

  // The template's own body and heading paragraphs, as its reader sees them.
  const std::vector<docx::ParagraphRecord> paras = docx::paragraphs(root);
  const std::optional<docx::XmlDoc> numbering_doc = docx::read_part_or_none(loaded.pkg, "word/numbering.xml");
  const docx::DocZones zones = docx::read_zones(paras, styles, numbering_doc ? numbering_doc->root() : docx::Element{});
  const TemplateSamples samples = _template_samples(paras, zones);

  // The style the template's body paragraphs use, whatever its name; the candidates by
  // name only for a template without body paragraphs.
  Json body = nullptr;
  if (const std::optional<std::string> used = _body_text_style(paras, zones, samples, styles)) {
    if (const docx::StyleRecord* info = styles.find(*used)) body = style_record(*used, info->name.value_or(""), *info, styles.theme);
  }
  if (body.is_null())
    if (const Json* picked = _pick_body_style(body_cands, root, default_sid)) body = *picked;

  auto [page, page_section] = chapters_page(root, paras, zones);
  auto [three_line, note] = table_verdict(styles_root, root);
  Json ref_example = reference_examples(loaded.pkg, paras);

  docx::comment_specs cspecs = docx::extract_comment_specs(docx::comments(path));
  if (!cspecs.is_object()) cspecs = Json::object();
  if (!cspecs["cats"].is_object()) cspecs["cats"] = Json::object();
  const Json comment_cats = cspecs["cats"];  // before the structural pages fill the rest
  std::string body_sid = body.is_object() ? body.value("styleId", "") : "";
  if (body_sid.empty()) body_sid = default_sid;
  Json structural_text = Json::object();  // what the structural pages' text states in words
  _extract_structural_dual_specs(root, cspecs["cats"], &styles, body_sid, &structural_text);

  Json spec = _build_spec(cspecs);
  const Json& cats = spec["cats"];

  Json hs = _heading_style_map(styles_root, styles, root);
  for (int n = 1; n <= 3; ++n) {
    const std::string key = std::to_string(n);
    if (!hs.contains(key)) continue;
    const Json& cspec = member(cats, "h" + key);
    if (!truthy(cspec) || !cspec.is_object()) continue;
    Json& rec = hs[key];
    if (truthy(member(cspec, "size"))) {
      rec["size"] = member(cspec, "size");
      rec["from_comment"] = true;
    }
    if (truthy(member(cspec, "zh_font"))) {
      rec["font"] = member(cspec, "zh_font");
      rec["from_comment"] = true;
    }
    if (!member(cspec, "outline_level").is_null()) {
      rec["outline_level"] = member(cspec, "outline_level");
      rec["outline_from_comment"] = true;
    }
  }

  // Each level as the template's own samples show it (the level's style preferred where
  // they are evenly split), under what its text states in words, under its comments.
  const Json text_reqs = _text_requirements(paras, zones);
  ValueAuthority authority;
  const auto level_of = [&](const std::string& key, const std::string& cat, const Json& style_base, bool from_samples,
                            const Json& sampled) {
    const Json& stated = member(text_reqs, cat);
    const Json& asked = member(cats, cat);
    Json level = _merge_specs(_merge_specs(from_samples ? sampled : style_base, stated), asked);
    for (const Json* rule : {&stated, &asked}) keep_shown_first_lines_asked(level, *rule);
    authority.note(key, level, asked, stated, from_samples);
    return level;
  };
  const level_spec body_style = _effective_style_spec(body_sid, styles);
  std::vector<docx::Element> body_samples;
  for (const std::size_t i : samples.body) body_samples.push_back(paras[i].el);
  const level_spec body_shown =
      samples.body.empty() ? Json::object()
                           : _without_unshown_en_font(_samples_spec(samples.body, paras, styles, false, body_style),
                                                      body_samples, styles);
  level_spec body_level = level_of("body", "body", body_style, !samples.body.empty(), body_shown);
  // Without body samples, the style's values are unsure where the template's own prose
  // elsewhere, two paragraphs at least, shows otherwise.
  constexpr std::size_t FEWEST_CONTRADICTING = 2;
  if (const std::vector<std::size_t> prose =
          samples.body.empty() ? _prose_outside_chapters(paras, zones, styles) : std::vector<std::size_t>{};
      prose.size() >= FEWEST_CONTRADICTING) {
    const std::vector<std::string> dropped = drop_style_values_prose_contradicts(
        body_level, member(text_reqs, "body"), member(cats, "body"), _samples_spec(prose, paras, styles, false, body_style));
    if (!dropped.empty()) {
      authority.note("body", body_level, member(cats, "body"), member(text_reqs, "body"), false);
      authority.unsettled("body", dropped);
    }
  }
  // Each level as the template's own headings of that level show it; without one, as the
  // style its headings use, else as the style the template defines for that level.
  Json levels = Json::object();
  const std::map<std::string, int> style_usage = _body_style_usage(root, default_sid);
  for (int n = 1; n <= 3; ++n) {
    const std::string key = std::to_string(n);
    Json style_base = Json::object();
    if (hs.contains(key)) style_base = _effective_style_spec(hs[key].value("styleId", ""), styles);
    else if (const std::optional<std::string> sid = _defined_heading_style(n, styles, style_usage))
      style_base = _effective_style_spec(*sid, styles);
    const bool sampled = !samples.heading[n - 1].empty();
    Json base = sampled ? _samples_spec(samples.heading[n - 1], paras, styles, true, style_base) : style_base;
    if (is_stand_in_font(js::text_of(base, "en_font"))) {
      if (body_level.contains("en_font")) base["en_font"] = body_level.at("en_font");
      else base.erase("en_font");
    }
    levels[key] = level_of(key, "h" + key, base, sampled, base);
  }
  levels["body"] = body_level;
  for (auto it = cats.begin(); it != cats.end(); ++it) {
    const std::string& k = it.key();
    if (k == "body" || k == "1" || k == "2" || k == "3") continue;
    levels[k] = *it;
    authority.note(k, *it, member(comment_cats, k), member(structural_text, k), true);
  }

  for (auto it = levels.begin(); it != levels.end(); ++it) {
    if (it.key() == "body") {
      back_fill(body, *it);
      continue;
    }
    if (headings.contains(it.key())) back_fill(headings[it.key()], *it);
    if (hs.contains(it.key())) back_fill(hs[it.key()], *it);
  }

  Json tables = Json::object();
  tables["threeLine"] = three_line;
  tables["note"] = note;

  Json prof = Json::object();
  prof["source"] = path.filename().string();
  prof["headings"] = std::move(headings);
  prof["headingStyles"] = std::move(hs);
  prof["body"] = std::move(body);
  prof["levels"] = std::move(levels);
  prof["page"] = std::move(page);
  prof["tables"] = std::move(tables);
  prof["refExample"] = std::move(ref_example);
  prof["spec"] = spec;
  prof["comment_count"] = spec["comment_count"];
  prof["page_section"] = std::move(page_section);
  prof["authority"] = authority.take();
  return prof;
}

std::string profile_text(const Json& profile) { return js::dump(profile, 2); }

}  // namespace format_profile
