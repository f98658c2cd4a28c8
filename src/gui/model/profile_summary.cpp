/*
 * Turns a format profile into short lines of text for display: the margins, the body text, the
 * headings, then further items such as the abstract or footnotes. For each line profile_summary
 * looks in several places of the profile and hands the first suitable record to a builder. The
 * builders collect phrases in a vector, sharing font_parts and size_part, and join makes one text
 * of them. The lookups return references and pointers into the profile, which is only read. A
 * record that is absent gives no line, and a profile that gives none at all gets one fixed line,
 * so the result is never empty.
 */
#include "gui/model/profile_summary.h"

#include <array>
#include <cmath>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "gui/model/form_tables.h"
#include "gui/model/profile_edits.h"
#include "gui/texts.h"

namespace gui {

namespace t = text;

namespace {

// Lives at namespace scope because map_at returns a reference to it; lookups can then be chained
// without null checks.
const Json EMPTY = Json::object();

// A member that is an object, else the empty object.
const Json& map_at(const Json& obj, std::string_view key) {
  const Json* v = js::find_member(obj, key);
  return v && v->is_object() ? *v : EMPTY;
}

// A member that counts as given (not null, false, 0, "", [] or {}), else nullptr.
const Json* given(const Json& obj, std::string_view key) {
  const Json* v = js::find_member(obj, key);
  return v && js::truthy(*v) ? v : nullptr;
}

// The first candidate that is a given object.
const Json* first_record(std::initializer_list<const Json*> candidates) {
  // An empty object is passed over too, so it does not hide a filled record further down the list.
  for (const Json* c : candidates)
    if (c && c->is_object() && js::truthy(*c)) return c;
  return nullptr;
}

// Accepts numeric text as well as JSON numbers, since apply_edits stores the values a user enters
// as text.
std::optional<double> number(const Json& v) {
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return num::parse_float(v.get_ref<const std::string&>());
  return std::nullopt;
}

std::string fill1(std::string_view format, const std::string& value) { return t::fill(format, {value}); }

std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : std::string(t::SUM_JOIN)) + p;
  return out;
}

// zh_font wins over font, and neither gives no phrase. The en_font phrase is added in either case,
// with a default wording, so parts is never empty afterwards.
void font_parts(const Json& rec, std::string_view zh_format, std::vector<std::string>& parts) {
  const Json* zh = given(rec, "zh_font");
  if (!zh) zh = given(rec, "font");
  if (zh) parts.push_back(fill1(zh_format, confirm::stored_text(*zh)));
  const Json* en = given(rec, "en_font");
  parts.push_back(fill1(t::SUM_EN_FONT, en ? confirm::stored_text(*en) : std::string(t::SUM_EN_DEFAULT)));
}

// A stored size is shown as it stands and sz is then ignored; an sz that reads as no number adds
// nothing.
void size_part(const Json& rec, std::vector<std::string>& parts) {
  if (const Json* size = given(rec, "size")) {
    parts.push_back(fill1(t::SUM_SIZE, confirm::stored_text(*size)));
  } else if (const Json* sz = given(rec, "sz")) {
    // Half-points as the points they are: 21 is 10.5 (五号), never 10.
    if (auto n = number(*sz)) parts.push_back(fill1(t::SUM_SIZE, num::format_number(std::trunc(*n) / 2.0)));
  }
}

// The margins the check and the fix use are those the template's comments ask for
// (spec -> page). The template's own page setup is shown only as such: nothing applies it.
std::optional<std::string> margin_line(const Json& profile, const Json& spec) {
  const Json* page = &map_at(spec, "page");
  // The top margin decides for the whole page: without one under spec, all four sides come from
  // the profile's own page, and the two sources are never mixed.
  const bool own_setup = !given(*page, "top_cm") && !given(*page, "top");
  if (own_setup) page = &map_at(profile, "page");
  // Unlike given, this accepts 0, so a side with a zero margin is shown as a value and not as
  // missing.
  auto present = [&](const char* key) {
    const Json* v = js::find_member(*page, key);
    return v && !v->is_null() ? v : nullptr;
  };
  static constexpr std::array<std::array<const char*, 2>, 4> SIDES = {
      {{"top_cm", "top"}, {"bottom_cm", "bottom"}, {"left_cm", "left"}, {"right_cm", "right"}}};
  std::vector<std::string> values;
  if (present("top_cm")) {
    for (auto side : SIDES) {
      const Json* v = present(side[0]);
      values.push_back(v ? confirm::stored_text(*v) : std::string(t::SUM_MARGIN_MISSING));
    }
  } else if (present("top")) {
    for (auto side : SIDES) {
      const Json* v = present(side[1]);
      // One side that is absent or unreadable replaces the whole line with a general wording.
      // Otherwise 1440 twips, one inch, is shown as 2.54.
      const std::optional<double> twips = v ? number(*v) : std::nullopt;
      if (!twips) return std::string(t::SUM_MARGINS_FOUND);
      values.push_back(num::format_fixed(*twips / form::TWIPS_PER_CM, 2));
    }
  } else {
    return std::nullopt;
  }
  // Both loops push four values in the order of SIDES, which the indexes and the two formats rely
  // on.
  return t::fill(own_setup ? t::SUM_MARGINS_NOT_REQUIRED : t::SUM_MARGINS, {values[0], values[1], values[2], values[3]});
}

std::string body_line(const Json& body) {
  std::vector<std::string> parts;
  font_parts(body, t::SUM_FONT, parts);
  size_part(body, parts);
  const Json* indent = given(body, "indent_chars");
  if (!indent) indent = given(body, "firstLineChars");
  if (indent) parts.push_back(fill1(t::SUM_INDENT, confirm::stored_text(*indent)));
  // The spacing as the findings name it (1.5倍行距, 固定值20磅, 最小值25磅), the template
  // style's raw line height by its own rule where the record asks none; a value that
  // reads as no spacing, as stored.
  const Json spacing = confirm::record_spacing(body);
  // A raw line of 360 with lineRule "auto" is named as 360 / 240 = 1.5 lines. A raw line that is
  // no number is kept by record_spacing as line_val and reaches the second branch.
  if (std::optional<std::string> named = confirm::spacing_text(body)) {
    parts.push_back(fill1(t::SUM_LINE_SPACING, *named));
  } else if (const Json* value = given(spacing, "line_val")) {
    parts.push_back(fill1(t::SUM_LINE, confirm::stored_text(*value)));
  }
  return fill1(t::SUM_BODY, join(parts));
}

std::string heading_line(std::string_view name, const Json& lv) {
  std::vector<std::string> parts;
  font_parts(lv, t::SUM_FONT, parts);
  size_part(lv, parts);
  if (const Json* align = given(lv, "align")) {
    const std::string code = confirm::stored_text(*align);
    // A code without a display word is shown as stored.
    auto word = form::align_display(code);
    parts.push_back(fill1(t::SUM_ALIGN, word ? std::string(*word) : code));
  }
  if (given(lv, "bold")) parts.emplace_back(t::SUM_BOLD);
  return t::fill(t::SUM_ITEM, {name, join(parts)});
}

}  // namespace

std::vector<std::string> profile_summary(const Json& profile) {
  std::vector<std::string> lines;
  const Json& spec = map_at(profile, "spec");
  const Json& levels = map_at(profile, "levels");

  if (auto m = margin_line(profile, spec)) lines.push_back(*m);

  // The chosen record is used whole: a font missing in levels is not filled in from spec.
  if (const Json* body = first_record({js::find_member(levels, "body"), js::find_member(spec, "body"),
                                       js::find_member(profile, "body")}))
    lines.push_back(body_line(*body));

  // spec names the headings h1 to h3, while levels and headings use the bare digit.
  static constexpr std::array<std::array<const char*, 3>, 3> LEVELS = {
      {{"h1", "1", "一级标题"}, {"h2", "2", "二级标题"}, {"h3", "3", "三级标题"}}};
  const Json& headings = map_at(profile, "headings");
  for (auto [key, level, name] : LEVELS)
    if (const Json* lv = first_record({js::find_member(levels, level), js::find_member(spec, key),
                                       js::find_member(headings, level)}))
      lines.push_back(heading_line(name, *lv));

  static constexpr std::array<std::array<const char*, 2>, 8> ITEMS = {
      {{"abstract", "摘要"}, {"keywords", "关键词"}, {"toc", "目录"}, {"reference", "参考文献"},
       {"title", "论文题目"}, {"table", "表格"}, {"figure", "插图"}, {"footnote", "脚注"}}};
  for (auto [key, name] : ITEMS) {
    const Json* v = given(levels, key);
    if (!v) v = js::find_member(spec, key);
    if (!v) continue;
    if (v->is_object() && !v->empty()) {
      std::vector<std::string> parts;
      font_parts(*v, t::SUM_ZH_FONT, parts);
      lines.push_back(t::fill(t::SUM_ITEM, {name, join(parts)}));
    } else if (v->is_string()) {
      // Trimming comes before the test, so a text of blanks gives no line; the cut at 40 keeps a
      // long requirement short.
      const std::string text = uni::strip(v->get_ref<const std::string&>());
      if (!text.empty()) lines.push_back(t::fill(t::SUM_ITEM, {name, uni::left(text, 40)}));
    }
  }

  if (lines.empty()) lines.emplace_back(t::SUM_NOTHING);
  return lines;
}

}  // namespace gui
