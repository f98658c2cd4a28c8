/*
 * Turns the flat form values into a nested profile. Each group of keys is read through a Section,
 * which adds a key to its record only when the text can be understood, and a record that stays
 * empty is left out, except for the reference level, which is written in every case. The Latin
 * font of the whole form is read first, because it fills in for each section that names none.
 */
#include "gui/model/manual_profile.h"

#include <cmath>

#include "core/common/numbers.h"
#include "core/common/sha1.h"
#include "gui/model/form_tables.h"
#include "gui/model/manual_form.h"
#include "gui/model/manual_values.h"
#include "gui/texts.h"

namespace gui::manual {

// Size names are tried before numbers: "小四" is 12 points and gives 24, while "10.5" gives 21. The
// entered text is kept beside the result.
std::optional<std::pair<long long, std::string>> m_sz(std::optional<std::string_view> text) {
  if (!text || text->empty()) return std::nullopt;
  std::optional<double> points = form::size_points(*text);
  if (!points) points = m_num(text);
  if (!points) return std::nullopt;
  // Truncation drops what is finer than half a point: 10.3 gives 20, and 0.3 gives 0, which counts
  // as not stated.
  const auto half_points = static_cast<long long>(std::trunc(*points * 2));
  if (half_points == 0) return std::nullopt;
  return std::pair{half_points, std::string(*text)};
}

namespace {

// Reads one section of the form values (keys prefix + field) into a requirement record.
class Section {
 public:
  // Keeps a reference, so `values` must outlive the section.
  Section(const Json& values, std::string prefix) : values_(values), prefix_(std::move(prefix)) {}

  // A missing key, a non-string and an empty string all read as not stated. The view points into
  // `values` and holds only while that string is unchanged.
  std::optional<std::string_view> text(std::string_view field) const {
    const Json* v = js::find_member(values_, prefix_ + std::string(field));
    if (!v || !v->is_string() || v->get_ref<const std::string&>().empty()) return std::nullopt;
    return std::string_view(v->get_ref<const std::string&>());
  }
  bool ticked(std::string_view field) const {
    const Json* v = js::find_member(values_, prefix_ + std::string(field));
    return v && js::truthy(*v);
  }

  // The section's own Latin font wins over the global one. When a global font is set, the record
  // is never empty after this call.
  void fonts(Json& rec, std::optional<std::string_view> global_en) const {
    if (auto zh = text("zh_font")) rec["zh_font"] = *zh;
    if (auto en = text("en_font")) rec["en_font"] = *en;
    else if (global_en) rec["en_font"] = *global_en;
  }
  void size(Json& rec) const {
    if (auto s = m_sz(text("size"))) {
      rec["sz"] = s->first;
      rec["size"] = s->second;
    }
  }
  void align(Json& rec) const {
    if (auto code = m_align(text("align"))) rec["align"] = *code;
  }
  void line(Json& rec) const {
    const LineSpacing ls = m_line(text("line_type"), text("line_val"));
    // A fixed or minimum spacing without a readable number yields neither part, so no half-stated
    // rule is written.
    if (!ls.rule || !ls.value) return;
    // "1.5倍行距" becomes "auto" with the integer 360; "固定值(磅)" with "20" becomes "exact" with the
    // decimal 20.
    rec["line_rule"] = *ls.rule;
    // Single, 1.5 and double spacing are whole 240ths of a line; typed points stay decimals.
    if (*ls.rule == "single" || *ls.rule == "auto") rec["line_val"] = static_cast<long long>(*ls.value);
    else rec["line_val"] = *ls.value;
  }
  /// A record of fonts and size, and line spacing when `with_line`.
  Json fonts_size(std::optional<std::string_view> global_en, bool with_line) const {
    Json rec = Json::object();
    fonts(rec, global_en);
    size(rec);
    if (with_line) line(rec);
    return rec;
  }
  void number(Json& rec, std::string_view field, const char* key) const {
    if (auto n = m_num(text(field))) rec[key] = *n;
  }

 private:
  const Json& values_;
  std::string prefix_;
};

Json reference_default() {
  Json rec = Json::object();
  rec["style"] = "gb7714";
  rec["format"] = "sequential";
  return rec;
}

}  // namespace

Json build_manual_profile(const Json& values) {
  const Section global(values, "");
  const auto global_en = global.text(GLOBAL_EN_FONT_KEY);
  Json levels = Json::object();
  auto add = [&](const char* name, Json rec) {
    // Skipping empty records leaves the level absent instead of present with nothing in it.
    if (!rec.empty()) levels[name] = std::move(rec);
  };

  for (const char* digit : {"1", "2", "3"}) {
    const Section s(values, std::string(digit) + "_");
    Json rec = Json::object();
    s.fonts(rec, global_en);
    s.size(rec);
    s.align(rec);
    if (s.ticked("bold")) rec["bold"] = true;
    s.number(rec, "before", "before_pt");
    s.number(rec, "after", "after_pt");
    s.line(rec);
    add(digit, std::move(rec));
  }
  {
    const Section s(values, "body_");
    Json rec = Json::object();
    s.fonts(rec, global_en);
    s.size(rec);
    s.align(rec);
    s.line(rec);
    if (auto n = m_num(s.text("indent"))) {
      rec["indent_chars"] = *n;
      // The indent type is written only beside a readable indent.
      rec["indent_type"] = "first";
    }
    add("body", std::move(rec));
  }
  add("abstract_title", Section(values, "abs_t_").fonts_size(global_en, false));
  add("abstract", Section(values, "abs_").fonts_size(global_en, true));
  // The switch overrides reference fields still present in `values`, and no reference heading is
  // written then.
  if (global.ticked(REF_DEFAULT_KEY)) {
    levels["reference"] = reference_default();
  } else {
    add("reference_heading", Section(values, "ref_t_").fonts_size(global_en, false));
    const Section s(values, "ref_i_");
    Json rec = s.fonts_size(global_en, true);
    Json tiers = Json::array();
    // Tiers are independent: with only "ref_i_hanging_2" set to "2.5", the array holds the single
    // entry digits 2, chars 2.5.
    for (long long digits = 1; digits <= 3; ++digits) {
      if (auto chars = m_num(s.text("hanging_" + std::to_string(digits)))) {
        Json tier = Json::object();
        tier["digits"] = digits;
        tier["chars"] = *chars;
        tiers.push_back(std::move(tier));
      }
    }
    if (!tiers.empty()) {
      rec["hanging_tiers"] = std::move(tiers);
      rec["indent_type"] = "hanging";
    }
    // The test must come before style and format are added, or the record could not be empty. An
    // untouched section gives the same reference record as the ticked switch.
    if (rec.empty()) {
      rec = reference_default();
    } else {
      rec["style"] = "gb7714";
      rec["format"] = "sequential";
    }
    levels["reference"] = std::move(rec);
  }

  // Written whatever was filled in, for the same three levels as the heading sections above.
  Json heading_styles = Json::object();
  for (int n = 1; n <= 3; ++n) {
    Json style = Json::object();
    style["styleId"] = "Heading" + std::to_string(n);
    style["name"] = "标题 " + std::to_string(n);
    heading_styles[std::to_string(n)] = std::move(style);
  }

  Json page = Json::object();
  global.number(page, "page_top", "top_cm");
  global.number(page, "page_bottom", "bottom_cm");
  global.number(page, "page_left", "left_cm");
  global.number(page, "page_right", "right_cm");

  Json profile = Json::object();
  profile["source"] = text::MANUAL_SOURCE;
  profile["manual"] = true;
  profile["comment_count"] = 0;
  profile["headingStyles"] = std::move(heading_styles);
  profile["levels"] = std::move(levels);
  // Indexing creates "spec" on demand, so a profile without margins has no such key.
  if (!page.empty()) profile["spec"]["page"] = std::move(page);
  return profile;
}

// The whole object is hashed, so one added or changed member gives another name; the first 10 of
// the 40 hex digits are kept.
std::string manual_profile_file_name(const Json& values) {
  return "vyk_manual_profile_" + digest::sha1_hex(js::dump_line(values, true)).substr(0, 10) + ".json";
}

bool is_values_record(const Json& record) {
  if (!record.is_object()) return false;
  const Json* values = js::find_member(record, "values");
  // A record without "values" passes, so a caller must still check that the key is there.
  if (!values) return true;
  if (!values->is_object()) return false;
  for (const auto& [key, v] : values->items())
    if (!v.is_string() && v != Json(true)) return false;
  return true;
}

}  // namespace gui::manual
