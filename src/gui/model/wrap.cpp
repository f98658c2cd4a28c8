#include "gui/model/wrap.h"

#include "core/common/unicode.h"
#include "gui/model/fonts.h"

namespace gui {

namespace {

// Punctuation that never opens a line, and punctuation that never ends one.
constexpr std::u32string_view CLOSING = U"，。、；：？！）】》」』〉〕～％·…—”’,.;:?!)]}%";
constexpr std::u32string_view OPENING = U"（【《「『〈〔“‘([{";

bool in(std::u32string_view set, char32_t cp) { return set.find(cp) != std::u32string_view::npos; }

// A piece no line break may cut: a Chinese character with the punctuation that clings to
// it, or a Latin word. `space_before`: a space stood before it, where a break may fall.
struct Piece {
  std::string text;
  bool space_before = false;
};

std::vector<Piece> pieces_of(std::string_view para) {
  std::vector<Piece> out;
  std::string opening;    // opening punctuation waiting for what it opens
  bool space = false;     // a space since the last piece
  bool in_word = false;   // the last character was part of a Latin word
  for (std::size_t i = 0; i < para.size();) {
    const char32_t cp = uni::next_cp(para, i);
    const std::string ch = uni::cp_to_utf8(cp);
    if (uni::is_space(cp)) {
      space = true;
      in_word = false;
      continue;
    }
    if (in(OPENING, cp)) {
      if (opening.empty()) out.push_back({"", space}), space = false;
      opening += ch;
      in_word = false;
      continue;
    }
    const bool wide = fonts::is_wide(cp);
    if (!opening.empty()) {
      out.back().text = opening + ch;
      opening.clear();
      in_word = !wide;
      continue;
    }
    if (!wide && in_word && !space) {
      out.back().text += ch;
      continue;
    }
    if (in(CLOSING, cp) && !out.empty() && !space) {
      out.back().text += ch;
      in_word = false;
      continue;
    }
    out.push_back({ch, space});
    space = false;
    in_word = !wide;
  }
  if (!opening.empty()) out.back().text = opening;
  return out;
}

// A piece wider than the whole room, cut into the longest runs that fit.
void cut_into(const std::string& text, int width_px, const Measure& measure, std::vector<std::string>& lines,
              std::string& line) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    uni::next_cp(text, i);
    const std::string ch = text.substr(start, i - start);
    if (!line.empty() && measure(line + ch) > width_px) {
      lines.push_back(line);
      line.clear();
    }
    line += ch;
  }
}

void wrap_paragraph(std::string_view para, int width_px, const Measure& measure, std::vector<std::string>& lines) {
  std::string line;
  for (const Piece& p : pieces_of(para)) {
    const std::string candidate = line.empty() ? p.text : line + (p.space_before ? " " : "") + p.text;
    if (measure(candidate) <= width_px) {
      line = candidate;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
    if (measure(p.text) <= width_px) line = p.text;
    else cut_into(p.text, width_px, measure, lines, line);
  }
  lines.push_back(line);
}

}  // namespace

std::vector<std::string> wrap_lines(std::string_view text, int width_px, const Measure& measure) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    wrap_paragraph(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), width_px,
                   measure, lines);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

std::string wrap_text(std::string_view text, int width_px, const Measure& measure) {
  std::string out;
  const std::vector<std::string> lines = wrap_lines(text, width_px, measure);
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}

}  // namespace gui
