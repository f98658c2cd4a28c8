/*
 * Fills the %s marks in one left-to-right pass, so a %s inside an argument is copied, not
 * expanded.
 */
#include "gui/texts.h"

namespace gui::text {

std::string fill(std::string_view format, std::initializer_list<std::string_view> args) {
  std::string out;
  auto arg = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    // Once the arguments run out, further marks stay as written.
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && arg != args.end()) {
      out += *arg++;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

}  // namespace gui::text
