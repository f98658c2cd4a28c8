/*
 * Turns a row's state into ready-made text and colour strings, returned by value. Both file rows
 * go through marks(), where an empty name alone means that nothing is chosen; template_marks()
 * then changes part of that result for a template set aside.
 */
#include "gui/model/card.h"

#include "core/common/unicode.h"
#include "gui/model/palette.h"
#include "gui/texts.h"

namespace gui {

namespace c = colour;
namespace t = text;

static FileMarks marks(const std::string& file_name, std::string_view desc, std::string_view none,
                       std::string_view chosen) {
  const std::string muted(c::MUTED), ink(c::INK);
  if (file_name.empty())
    return {std::string(desc), muted, false, std::string(t::MARK_NOT_CHOSEN), muted, std::string(none), muted};
  return {file_name, ink, true, std::string(t::MARK_CHOSEN), std::string(c::OKC), std::string(chosen), ink};
}

std::string middle_ellipsis(std::string_view text, std::size_t keep_cps) {
  const std::size_t n = uni::length(text);
  if (n <= keep_cps) return std::string(text);
  // An odd count gives its extra code point to the head: for 10 code points and keep_cps 5, the
  // first 3 and the last 2 stay. The ellipsis is not counted, so a cut text comes out longer than
  // keep_cps.
  const std::size_t tail = keep_cps / 2, head = keep_cps - tail;
  return uni::left(text, head) + std::string(t::ELLIPSIS) + uni::slice(text, n - tail);
}

FileMarks thesis_marks(const std::string& file_name) {
  return marks(file_name, t::THESIS_DESC, t::THESIS_NONE, t::THESIS_CHOSEN);
}

FileMarks template_marks(const std::string& file_name, bool set_aside) {
  FileMarks m = marks(file_name, t::TEMPLATE_DESC, t::TEMPLATE_NONE, t::TEMPLATE_CHOSEN);
  // Without a file the flag has no effect, so an empty row still reads as not chosen.
  if (set_aside && !file_name.empty()) {
    m.dot = t::MARK_SET_ASIDE;
    m.label = t::TEMPLATE_SET_ASIDE;
    m.dot_fg = m.label_fg = c::NOTE_FG;
  }
  return m;
}

ManualBarLook manual_bar_look(bool filled) {
  if (filled)
    return {std::string(t::MANUAL_BTN_FILLED), std::string(c::MANUAL_FILLED_BG), std::string(c::MANUAL_FILLED_FG),
            std::string(c::MANUAL_FILLED_ACTIVE_BG), std::string(c::MANUAL_FILLED_FG),
            std::string(t::MANUAL_STATUS_FILLED)};
  return {std::string(t::MANUAL_BTN_EMPTY), std::string(c::MANUAL_EMPTY_BG), std::string(c::MANUAL_EMPTY_FG),
          std::string(c::MANUAL_EMPTY_ACTIVE_BG), std::string(c::MANUAL_EMPTY_FG), ""};
}

}  // namespace gui
