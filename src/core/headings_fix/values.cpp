// values.cpp: the display of a requirement record's numbers, and an attribute read as a
// whole number. How the record's values read is the shared docx::conformance.
#include "core/headings_fix/para_format.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/common/numbers.h"
#include "core/doc/reading/keywords.h"
#include "core/headings_fix/detail.h"

namespace headings_fix {

std::string _num_str(const Json& v, std::string_view suffix, double dflt) {
  return num::format_g(_num(v, dflt)) + std::string(suffix);
}

namespace detail {

std::optional<long long> attr_int(docx::Element e, std::string_view name) {
  auto v = e.attr_opt(name);
  if (!v) return std::nullopt;
  return num::parse_int(*v);
}

}  // namespace detail

}  // namespace headings_fix
