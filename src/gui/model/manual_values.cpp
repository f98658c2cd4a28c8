#include "gui/model/manual_values.h"

#include "core/common/numbers.h"
#include "gui/model/form_tables.h"

namespace gui::manual {

// The shared reader already refuses what must not become a profile value: inf and nan
// (no digit), hex and digit separators (not decimal), and overflow to infinity.
std::optional<double> m_num(std::optional<std::string_view> x) {
  if (!x) return std::nullopt;
  return num::parse_float(*x);
}

LineSpacing m_line(std::optional<std::string_view> rule, std::optional<std::string_view> val) {
  if (!rule || rule->empty()) return {};
  if (rule->starts_with("单倍")) return {"single", 240};
  if (rule->starts_with("1.5")) return {"auto", 360};
  if (rule->starts_with("2倍")) return {"auto", 480};
  const bool exact = rule->starts_with("固定");
  if (exact || rule->starts_with("最小")) {
    auto points = m_num(val);
    if (!points) return {};
    return {exact ? "exact" : "atLeast", *points};
  }
  return {};
}

std::optional<std::string> m_align(std::optional<std::string_view> word) {
  if (!word) return std::nullopt;
  if (auto code = form::align_code(*word)) return std::string(*code);
  return std::nullopt;
}

}  // namespace gui::manual
