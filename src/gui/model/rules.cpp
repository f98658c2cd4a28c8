/*
 * Turns a rule set into its display text, with the generic wording for any value that is neither
 * Template nor Manual.
 */
#include "gui/model/rules.h"

#include "gui/texts.h"

namespace gui {

std::string_view rules_name(Rules r) {
  switch (r) {
    case Rules::Template:
      return text::RULES_TEMPLATE;
    case Rules::Manual:
      return text::RULES_MANUAL;
    case Rules::Generic:
      break;
  }
  return text::RULES_GENERIC;
}

std::string_view rules_followed(Rules r) { return r == Rules::Template ? text::FOLLOWS_TEMPLATE : rules_name(r); }

}  // namespace gui
