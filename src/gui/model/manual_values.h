// manual_values.h: the manual form's texts as profile values: a number, a line-spacing
// rule with its value, an alignment code. nullopt always means "not stated": the key is
// then left out and the paragraph's style decides.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gui::manual {

/// A decimal number (surrounding white space, sign, any decimal digits, exponent);
/// nullopt for none, units, commas, several numbers, and for inf, nan, hex and "_".
std::optional<double> m_num(std::optional<std::string_view> x);

struct LineSpacing {
  std::optional<std::string> rule;  // "single", "auto", "exact", "atLeast"
  std::optional<double> value;      // 240ths of a line for single/auto, points otherwise
  bool operator==(const LineSpacing&) const = default;
};
/// The form's line-spacing choice (prefix test, untrimmed) and typed value.
LineSpacing m_line(std::optional<std::string_view> rule, std::optional<std::string_view> val);

/// The code of an alignment word of the form, or nullopt.
std::optional<std::string> m_align(std::optional<std::string_view> word);

}  // namespace gui::manual
