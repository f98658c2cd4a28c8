// ref_tiers.cpp: the hanging indent of one reference entry when the school gives one
// width per digit count of the entry number, and the keywords line that holds its label
// and its keywords together.
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/reading/keywords.h"
#include "core/headings_fix/passes.h"

namespace headings_fix {

std::optional<int> _ref_number_digits(std::string_view text) {
  static const rx::Regex REF_NUM(R"(^\s*[\[（(]?\s*(\d{1,4})\s*[\]）)]?\s*[\.、,，]?\s*)");
  std::optional<rx::Match> m = REF_NUM.match(uni::lstrip(text));
  if (!m) return std::nullopt;
  return static_cast<int>(uni::length(m->group(1)));
}

level_spec _ref_entry_spec_for_text(std::string_view text, const level_spec& base_spec) {
  const Json* tiers = js::find_member(base_spec, "hanging_tiers");
  if (!tiers || !tiers->is_array() || tiers->empty()) return base_spec;

  const Json* chosen = &tiers->front();
  if (std::optional<int> digits = _ref_number_digits(text)) {
    chosen = &tiers->back();
    for (const Json& tier : *tiers) {
      std::optional<double> d = tier.is_object() && tier.contains("digits") ? js::number_value(tier["digits"])
                                                                            : std::nullopt;
      if (d && *d == *digits) {
        chosen = &tier;
        break;
      }
    }
  }

  level_spec spec = base_spec;
  spec.erase("hanging_cm");
  spec.erase("hanging_chars");
  const Json* chars = js::find_member(*chosen, "chars");
  if (chars && !chars->is_null()) {
    spec["hanging_chars"] = *chars;
  } else {
    const Json* cm = js::find_member(*chosen, "cm");
    spec["hanging_cm"] = cm ? *cm : Json();
  }
  return spec;
}

bool _is_keywords_line(std::string_view text) { return docx::is_keywords_line(text); }

}  // namespace headings_fix
