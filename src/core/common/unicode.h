// unicode.h: UTF-8 text as code points: length, slicing, iteration, white space,
// lower-casing and digit values. Every position and length here counts code points.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uni {

/// The multi-byte half of next_cp: `pos` is at a byte of 0x80 or above.
char32_t _next_cp_multibyte(std::string_view s, std::size_t& pos);

/// Decodes the code point that starts at byte `pos` and advances `pos` past it.
/// A malformed sequence yields U+FFFD and advances one byte. Every text walk calls it
/// once per character, so its ASCII case is inline.
inline char32_t next_cp(std::string_view s, std::size_t& pos) {
  const auto c = static_cast<unsigned char>(s[pos]);
  if (c < 0x80) {
    ++pos;
    return c;
  }
  return _next_cp_multibyte(s, pos);
}

/// The whole text as code points.
std::u32string decode(std::string_view s);
/// Code points back to UTF-8.
std::string encode(std::u32string_view cps);
void append_cp(std::string& out, char32_t cp);
std::string cp_to_utf8(char32_t cp);

/// Whether the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool is_valid_utf8(std::string_view s);

/// Whether `needle` occurs in `s`. A byte search that stays fast where the needle's
/// first byte is common (the lead byte of a CJK character is), unlike find's.
bool contains(std::string_view s, std::string_view needle);

/// Number of code points.
std::size_t length(std::string_view s);
/// Code points [start, start+count) (clamped); npos-like count takes the rest.
std::string slice(std::string_view s, std::size_t start, std::size_t count = std::string::npos);
/// The first `count` code points.
std::string left(std::string_view s, std::size_t count);
/// Byte offset of code point index `cp_index` (clamped to the end).
std::size_t byte_offset(std::string_view s, std::size_t cp_index);
/// Code point index of byte offset `byte_pos`.
std::size_t cp_index(std::string_view s, std::size_t byte_pos);

/// Unicode white space (White_Space property: U+3000, U+00A0, line breaks included).
bool is_space(char32_t cp);
/// Text without leading and trailing Unicode white space.
std::string strip(std::string_view s);
/// The same stretch as strip, as a view into `s`.
std::string_view strip_view(std::string_view s);
std::string lstrip(std::string_view s);
std::string rstrip(std::string_view s);
/// Splits at runs of Unicode white space, dropping empty pieces.
std::vector<std::string> split_ws(std::string_view s);
/// Removes every Unicode white space character.
std::string remove_ws(std::string_view s);
/// remove_ws(s) when that keeps at most `max_cps` code points, else nullopt. It stops
/// reading at the first code point past the limit: a test for a short name ("heading 1")
/// costs little on a name of any length.
std::optional<std::string> remove_ws_within(std::string_view s, std::size_t max_cps);

/// Unicode-aware lower-casing (full case mapping, root locale).
std::string lower(std::string_view s);

/// Decimal value (0-9) of any Unicode decimal digit, -1 for other characters.
int digit_value(char32_t cp);
bool is_digit(char32_t cp);
/// Whether `cp` is certainly no decimal digit in any Unicode version: ASCII other than
/// 0-9, CJK symbols and punctuation, the unified ideographs, full-width punctuation.
/// False for every other character, digit or not: a cheap test before a pattern whose
/// \d decides, which leaves all doubtful characters to the pattern.
bool surely_not_digit(char32_t cp);
/// The code point that starts the text, as next_cp reads it; 0 for the empty text.
char32_t first_cp(std::string_view s);
/// The code point that ends well-formed text; for malformed text, a character decoded
/// near its end. 0 for the empty text.
char32_t last_cp(std::string_view s);

/// CJK ideographs (the Han script's unified and compatibility blocks).
bool is_cjk(char32_t cp);
/// Whether any code point of the text is a CJK ideograph.
bool has_cjk(std::string_view s);
/// Whether a break between `before` and `after` falls inside a word: the ideographs that
/// meet there belong to one word of the Chinese dictionary ("…进行了数" and "值实验；…"
/// meet inside 数值). False unless an ideograph stands on both sides of the break.
bool splits_word(std::string_view before, std::string_view after);

/// Characters that XML 1.0 allows (#x9 | #xA | #xD | [#x20-#xD7FF] | [#xE000-#xFFFD] | [#x10000-#x10FFFF]).
bool is_xml_char(char32_t cp);
/// The text without the characters that XML 1.0 forbids.
std::string xml_safe(std::string_view s);

/// Whether `c` breaks a line of plain text: a line feed, a carriage return or a vertical tab.
inline bool is_line_break(char c) { return c == '\n' || c == '\r' || c == '\v'; }
/// The text on one line: each line break of it (is_line_break) as a space.
std::string on_one_line(std::string_view s);

}  // namespace uni
