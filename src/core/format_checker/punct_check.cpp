// punct_check.cpp: half-width punctuation written directly against Chinese characters,
// counted over the body's prose before its reference list (whose entries use half-width
// marks by design) and quoted in up to five short excerpts. List numbers and names or
// notation in Latin letters ("connect()", "g(z)") keep their marks.
#include "core/format_checker/format_checker.h"

#include <algorithm>
#include <array>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"

namespace format_checker {

// Whether a byte is one of HALF_PUNCT. The marks are all ASCII, and an ASCII byte always
// decodes as itself (no longer sequence can hold it), so finding them needs no decoding.
static constexpr auto IS_HALF_PUNCT_BYTE = [] {
  std::array<bool, 256> table{};
  for (char32_t cp : HALF_PUNCT) table[cp] = true;
  return table;
}();

std::vector<check_issue> check_punct(const Paras& paras) { return check_punct(paras, zones_of(paras)); }

// Whether byte `b` starts a three-byte sequence (a lead byte and two continuation
// bytes), as every Chinese character is written.
static bool is_three_byte_char(std::string_view text, std::size_t b) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  return at(b) >= 0xE0 && at(b) < 0xF0 && b + 2 < text.size() && (at(b + 1) & 0xC0) == 0x80 &&
         (at(b + 2) & 0xC0) == 0x80;
}

// Whether the character that ends just before byte `b` is Chinese. A Chinese character
// takes three bytes and starts with a lead byte, which no other sequence can hold, so the
// text decodes to one there exactly when those three bytes decode to one.
static bool cjk_before(std::string_view text, std::size_t b) {
  if (b < 3) return false;
  std::size_t pos = b - 3;
  const char32_t cp = uni::next_cp(text, pos);
  return pos == b && is_cjk(cp);
}

// The excerpt quoted for the mark at byte `b`: up to eight characters before it, the mark
// and seven after, on one line.
static std::string excerpt_at(std::string_view text, std::size_t b) {
  std::size_t i = 0;  // the mark's code point index
  for (std::size_t pos = 0; pos < b; ++i) uni::next_cp(text, pos);
  const std::u32string t = uni::decode(text);
  const std::size_t from = i >= 8 ? i - 8 : 0;
  const std::size_t to = std::min(t.size(), i + 8);
  std::u32string excerpt = t.substr(from, to - from);
  std::replace(excerpt.begin(), excerpt.end(), U'\n', U' ');
  return uni::encode(excerpt);
}

// Byte ranges of `text` whose marks are no punctuation of the prose: a list number that
// opens the text ("1.", "(2)"), and a name or notation of Latin letters with its brackets
// ("connect()", "g(z)", "f(x,y)").
static std::vector<std::pair<std::size_t, std::size_t>> notation_spans(const std::string& text) {
  static const rx::Regex LIST_NUMBER("^\\s*(?:\\d{1,3}[.)]|\\(\\d{1,3}\\))");
  static const rx::Regex NOTATION("[A-Za-z_][A-Za-z0-9_.]*\\([A-Za-z0-9_ ,.+\\-*/^=]*\\)");
  std::vector<std::pair<std::size_t, std::size_t>> out;
  if (auto m = LIST_NUMBER.match(text)) out.emplace_back(m->byte_start(0), m->byte_end(0));
  if (text.find('(') == std::string::npos) return out;
  for (std::size_t from = 0;;) {
    auto m = NOTATION.search(text, uni::cp_index(text, from));
    if (!m) break;
    out.emplace_back(m->byte_start(0), m->byte_end(0));
    from = m->byte_end(0);
  }
  return out;
}

std::vector<check_issue> check_punct(const Paras& paras, const docx::DocZones& zones) {
  const std::optional<std::size_t> ref_start = zones.ref_start;
  long long count = 0;
  std::vector<std::string> examples;
  for (std::size_t idx = 0; idx < paras.size(); ++idx) {
    if (ref_start && idx >= *ref_start) break;
    // The body's prose and list items, in the body and its tables: a cover, a form, a
    // caption, code, a formula or a text box's label is no sentence of the thesis.
    const docx::ParaZone& zone = zones[idx];
    if (zone.matter != docx::Matter::Body || zone.place == docx::Place::TextBox || zone.contents) continue;
    if (zone.role != docx::Role::Prose && zone.role != docx::Role::ListItem) continue;
    const std::string& text = paras[idx].text;
    const auto spans = notation_spans(text);
    const auto in_notation = [&](std::size_t b) {
      return std::any_of(spans.begin(), spans.end(), [b](const auto& s) { return b >= s.first && b < s.second; });
    };
    for (std::size_t b = 0; b < text.size(); ++b) {
      if (is_three_byte_char(text, b)) {
        b += 2;  // its continuation bytes are never marks
        continue;
      }
      if (!IS_HALF_PUNCT_BYTE[static_cast<unsigned char>(text[b])] || in_notation(b)) continue;
      // Only the direct neighbours decide: a blank or a digit between keeps a mark legal.
      std::size_t after = b + 1;
      const bool right_cjk = after < text.size() && is_cjk(uni::next_cp(text, after));
      if (!right_cjk && !cjk_before(text, b)) continue;
      ++count;
      if (examples.size() < 5) examples.push_back(excerpt_at(text, b));
    }
  }
  if (count == 0) return {};
  std::string msg = "中文正文检测到 " + num::format_int(count) + " 处半角标点（应为全角 ，。；：！？（））。示例：";
  for (std::size_t i = 0; i < examples.size(); ++i) msg += (i ? " │ " : "") + examples[i];
  return {{"中", msg}};
}

}  // namespace format_checker
