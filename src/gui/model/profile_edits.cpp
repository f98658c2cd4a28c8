#include "gui/model/profile_edits.h"

#include <algorithm>
#include <cmath>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/doc/judgement/conformance.h"
#include "core/format_profile/format_profile.h"
#include "gui/texts.h"

namespace gui::confirm {

std::string stored_text(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return v.dump();
  if (v.is_number_float()) return num::format_float(v.get<double>());
  return v.dump();
}

static bool is_template_margin(const KeyPath& path) {
  if (path.size() != 2 || path[0] != "page") return false;
  return path[1] == "top" || path[1] == "bottom" || path[1] == "left" || path[1] == "right";
}

// A line spacing of rule "auto" or "single" counts 240ths of a line, not points: it is
// shown and entered in lines.
static constexpr double LINE_240THS = 240.0;

static bool holds_value(const Json* v) {
  return v && !v->is_null() && !(v->is_string() && v->get_ref<const std::string&>().empty());
}

Json record_spacing(const Json& rec) {
  Json out = Json::object();
  if (!rec.is_object()) return out;
  const Json* line_val = js::find_member(rec, "line_val");
  const Json* rule = js::find_member(rec, "line_rule");
  if (holds_value(line_val)) {
    if (rule) out["line_rule"] = *rule;
    out["line_val"] = *line_val;
    return out;
  }
  const Json* line = js::find_member(rec, "line");
  if (!holds_value(line)) return out;
  // The style's raw w:line, read by the style's own w:lineRule as a style definition is
  // read into a requirement (240ths of a line, or twentieths of a point). A record kept
  // without that rule is read by the rule beside it, else as Word reads a line that states
  // none: in 240ths of a line.
  const Json* own_rule = js::find_member(rec, "lineRule");
  std::string raw_rule = own_rule && own_rule->is_string() ? own_rule->get<std::string>() : "";
  if (!own_rule && rule && rule->is_string()) raw_rule = rule->get<std::string>() == "single" ? "auto" : rule->get<std::string>();
  const Json ppr = {{"line", stored_text(*line)}, {"lineRule", raw_rule}};
  const Json read = format_profile::_style_spec(Json::object(), ppr);
  if (!read.contains("line_val")) {
    out["line_val"] = *line;  // a height that reads as no number, as it stands
    return out;
  }
  out["line_rule"] = read.at("line_rule");
  out["line_val"] = read.at("line_val");
  return out;
}

std::optional<std::string> spacing_text(const Json& rec) {
  const Json spacing = record_spacing(rec);
  if (docx::_line(spacing)) return docx::asked_text(docx::FormatProp::LineSpacing, spacing);
  return std::nullopt;
}

// The record that holds the value a spacing path names: the path without its last key.
static const Json& spacing_record(const Json& profile, KeyPath path) {
  static const Json NONE = Json::object();
  path.pop_back();
  const Json* rec = path.empty() ? &profile : deep_get(profile, path);
  return rec ? *rec : NONE;
}
static std::string rule_at(const Json& profile, const KeyPath& path) {
  const Json spacing = record_spacing(spacing_record(profile, path));
  const Json* rule = js::find_member(spacing, "line_rule");
  return rule && rule->is_string() ? rule->get<std::string>() : "";
}
static bool is_multiple_rule(const Json& profile, const KeyPath& path) {
  const std::string rule = rule_at(profile, path);
  return rule == "auto" || rule == "single";
}


// The candidate that supplies a row's value, or nullptr.
static const KeyPath* supplying(const Json& profile, const std::vector<KeyPath>& candidates) {
  for (const KeyPath& path : candidates)
    if (holds_value(deep_get(profile, path))) return &path;
  return nullptr;
}

static bool is_spacing(const KeyPath& path) { return path.back() == "line_val" || path == KeyPath{"body", "line"}; }

bool spacing_in_lines(const Json& profile, const std::vector<KeyPath>& candidates) {
  const KeyPath* path = supplying(profile, candidates);
  return path && is_spacing(*path) && is_multiple_rule(profile, *path);
}

bool spacing_at_least(const Json& profile, const std::vector<KeyPath>& candidates) {
  const KeyPath* path = supplying(profile, candidates);
  return path && is_spacing(*path) && rule_at(profile, *path) == "atLeast";
}

std::string row_label(const Json& profile, const form::EditField& field) {
  std::string label(field.label);
  static constexpr std::string_view POINTS = "(磅)";
  const std::size_t at = label.find(POINTS);
  if (at == std::string::npos) return label;
  if (spacing_in_lines(profile, field.candidates)) label.replace(at, POINTS.size(), std::string(text::UNIT_LINES));
  else if (spacing_at_least(profile, field.candidates)) label.replace(at, POINTS.size(), std::string(text::UNIT_AT_LEAST));
  return label;
}

std::string field_value(const Json& profile, const std::vector<KeyPath>& candidates) {
  const KeyPath* found = supplying(profile, candidates);
  if (!found) return "";
  const KeyPath& path = *found;
  const std::string s = stored_text(*deep_get(profile, path));
  const std::optional<double> n = num::parse_float(s);
  if (!n) return s;
  if (path.back() == "sz") return num::format_number(std::trunc(*n) / 2.0);
  if (is_template_margin(path)) return num::format_fixed(*n / form::TWIPS_PER_CM, 2);
  if (is_spacing(path)) {
    // The spacing as its record states it: lines for a multiple, points for a height.
    const Json spacing = record_spacing(spacing_record(profile, path));
    const std::string shown = stored_text(spacing.value("line_val", Json(s)));
    const std::optional<double> value = num::parse_float(shown);
    return value && is_multiple_rule(profile, path) ? num::format_number(*value / LINE_240THS) : shown;
  }
  return s;
}

// Small size names first, so that "小四号" is read as 小四 and not as 四号.
static constexpr std::array<std::string_view, 8> SMALL_PROBES = {"小初", "小一", "小二", "小三",
                                                                 "小四", "小五", "小六", "小七"};

std::optional<double> cn_size_to_pt(std::optional<std::string_view> text) {
  const std::string t = uni::strip(text.value_or(""));
  if (t.empty()) return std::nullopt;
  if (auto n = num::parse_float(t)) return n;
  if (auto pt = form::size_points(t)) return pt;
  for (std::string_view probe : SMALL_PROBES)
    if (t.find(probe) != std::string::npos) return form::size_points(probe);
  for (const form::SizeName& s : form::CN_SIZE_PT)
    if (t.find(s.name) != std::string::npos) return s.points;
  return std::nullopt;
}

// A number as the fixer can read it back (it keeps only digits, "." and "-"): the text
// as typed when it is plain ASCII decimal, else the plain decimal of its value.
static std::string number_text(const std::string& typed, double value) {
  const bool plain = std::all_of(typed.begin(), typed.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+';
  });
  return plain ? typed : num::format_number(value);
}

std::vector<Edit> build_edits(const std::vector<Row>& rows) {
  std::vector<Edit> edits;
  for (const Row& row : rows) {
    if (row.kind == form::FieldKind::Ref || row.candidates.empty()) continue;
    const std::string text = uni::strip(row.text);
    if (text.empty() || text == row.initial) continue;
    const KeyPath& path = row.candidates.front();
    if (row.kind == form::FieldKind::Align) {
      auto code = form::align_code(text);
      edits.push_back({path, code ? std::string(*code) : text});
      continue;
    }
    const std::string& key = path.back();
    if (key == "sz") {
      auto pt = cn_size_to_pt(text);
      if (pt) edits.push_back({path, num::format_int(num::round_half_even(*pt * 2))});
      continue;
    }
    if (std::find(NUM_FIELDS.begin(), NUM_FIELDS.end(), key) != NUM_FIELDS.end()) {
      auto n = num::parse_float(text);
      if (!n) continue;
      KeyPath beside = path;
      if (key == "line_val" && row.in_lines) {
        edits.push_back({path, num::format_int(num::round_half_even(*n * LINE_240THS))});
        beside.back() = "line_rule", edits.push_back({beside, "auto"});
        continue;
      }
      edits.push_back({path, number_text(text, *n)});
      if (key == "indent_chars") beside.back() = "indent_type", edits.push_back({beside, "first"});
      if (key == "line_val") beside.back() = "line_rule", edits.push_back({beside, row.at_least ? "atLeast" : "exact"});
      continue;
    }
    edits.push_back({path, text});
  }
  return edits;
}

void apply_edits(Json& profile, const std::vector<Edit>& edits) {
  for (const Edit& e : edits) {
    deep_set(profile, e.path, e.value);
    // A level's value the user typed names the user as its authority, with the key that
    // names the same value another way (sz beside size, zh_font beside font).
    if (e.path.size() == 3 && e.path[0] == "levels") {
      const std::string& key = e.path[2];
      const std::string twin = key == "sz" ? "size" : key == "size" ? "sz" : key == "zh_font" ? "font" : key == "font" ? "zh_font" : "";
      for (const std::string& k : {key, twin})
        if (!k.empty()) deep_set(profile, {"authority", e.path[1], k}, "手动填写");
    }
    for (const form::MarginKey& m : form::MARGIN_TWIPS) {
      if (!std::equal(e.path.begin(), e.path.end(), m.cm_path.begin(), m.cm_path.end())) continue;
      if (auto n = num::parse_float(e.value))
        deep_set(profile, {"spec", "page", std::string(m.twips_key)},
                 num::format_int(static_cast<long long>(std::trunc(*n * form::TWIPS_PER_CM))));
    }
  }
}

}  // namespace gui::confirm
