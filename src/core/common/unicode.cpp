#include "core/common/unicode.h"

#include <algorithm>

#include <cstdint>
#include <cstring>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

namespace uni {

// The multi-byte half of next_cp, inline for the loops of this file.
static inline char32_t decode_multibyte(std::string_view s, std::size_t& pos) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  unsigned char c = p[pos];
  if (c < 0x80) { ++pos; return c; }
  // The three-byte form first, that of every Chinese character; whatever it does not
  // take, the general reading below decides from the start.
  if ((c & 0xF0) == 0xE0 && pos + 2 < n) {
    const unsigned char b1 = p[pos + 1], b2 = p[pos + 2];
    if ((b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80) {
      const char32_t cp = (static_cast<char32_t>(c & 0x0F) << 12) | (static_cast<char32_t>(b1 & 0x3F) << 6) |
                          static_cast<char32_t>(b2 & 0x3F);
      if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
        pos += 3;
        return cp;
      }
    }
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; min = 0x80; }
  else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; min = 0x800; }
  else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; min = 0x10000; }
  else { ++pos; return 0xFFFD; }
  for (int i = 1; i <= extra; ++i) {
    if (pos + i >= n) { ++pos; return 0xFFFD; }
    unsigned char cc = p[pos + i];
    if ((cc & 0xC0) != 0x80) { ++pos; return 0xFFFD; }
    cp = (cp << 6) | (cc & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++pos; return 0xFFFD; }
  pos += extra + 1;
  return cp;
}

char32_t _next_cp_multibyte(std::string_view s, std::size_t& pos) { return decode_multibyte(s, pos); }

// next_cp, wholly inline for the loops of this file.
static inline char32_t step(std::string_view s, std::size_t& pos) {
  const auto c = static_cast<unsigned char>(s[pos]);
  if (c < 0x80) {
    ++pos;
    return c;
  }
  return decode_multibyte(s, pos);
}

std::u32string decode(std::string_view s) {
  std::u32string out(s.size(), U'\0');
  std::size_t k = 0;
  for (std::size_t i = 0; i < s.size();) out[k++] = step(s, i);
  out.resize(k);
  return out;
}

// Writes the bytes of `cp` at `w` and returns how many; no bound or validity check, so
// that append_cp and encode write the same bytes for any value.
static std::size_t put_cp(char* w, char32_t cp) {
  if (cp < 0x80) {
    w[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    w[0] = static_cast<char>(0xC0 | (cp >> 6));
    w[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    w[0] = static_cast<char>(0xE0 | (cp >> 12));
    w[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    w[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  w[0] = static_cast<char>(0xF0 | (cp >> 18));
  w[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  w[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  w[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

static std::size_t cp_bytes(char32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

void append_cp(std::string& out, char32_t cp) {
  char buf[4];
  out.append(buf, put_cp(buf, cp));
}

std::string cp_to_utf8(char32_t cp) {
  std::string s;
  append_cp(s, cp);
  return s;
}

std::string encode(std::u32string_view cps) {
  std::size_t bytes = 0;
  for (char32_t cp : cps) bytes += cp_bytes(cp);
  std::string out(bytes, '\0');
  char* w = out.data();
  for (char32_t cp : cps) w += put_cp(w, cp);
  return out;
}

// Well-formed UTF-8 as RFC 3629 defines it, read without decoding: ASCII eight bytes at
// a time (markup is mostly ASCII), and each longer form with the bounds of its lead byte
// (E0 and F0 exclude overlong forms, ED the surrogates, F4 what lies past U+10FFFF).
bool contains(std::string_view s, std::string_view needle) {
  return needle.empty() || memmem(s.data(), s.size(), needle.data(), needle.size()) != nullptr;
}

bool is_valid_utf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  auto is_cont = [p](std::size_t k) { return (p[k] & 0xC0) == 0x80; };
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      for (std::uint64_t w; i + 8 <= n; i += 8) {
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ULL) break;
      }
      continue;
    }
    if (c >= 0xE0 && c <= 0xEF) {
      if (i + 2 >= n || !is_cont(i + 1) || !is_cont(i + 2)) return false;
      if ((c == 0xE0 && p[i + 1] < 0xA0) || (c == 0xED && p[i + 1] >= 0xA0)) return false;
      i += 3;
    } else if (c >= 0xC2 && c <= 0xDF) {
      if (i + 1 >= n || !is_cont(i + 1)) return false;
      i += 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      if (i + 3 >= n || !is_cont(i + 1) || !is_cont(i + 2) || !is_cont(i + 3)) return false;
      if ((c == 0xF0 && p[i + 1] < 0x90) || (c == 0xF4 && p[i + 1] >= 0x90)) return false;
      i += 4;
    } else {
      return false;  // a continuation byte, C0, C1 (overlong) or F5..FF
    }
  }
  return true;
}

std::size_t length(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::size_t byte_offset(std::string_view s, std::size_t cp_index) {
  std::size_t pos = 0;
  for (std::size_t k = 0; k < cp_index && pos < s.size(); ++k) step(s, pos);
  return pos;
}

std::size_t cp_index(std::string_view s, std::size_t byte_pos) {
  return length(s.substr(0, std::min(byte_pos, s.size())));
}

std::string slice(std::string_view s, std::size_t start, std::size_t count) {
  const std::size_t b = byte_offset(s, start);
  if (count == std::string::npos) return std::string(s.substr(b));
  std::size_t e = b;
  for (std::size_t k = 0; k < count && e < s.size(); ++k) step(s, e);
  return std::string(s.substr(b, e - b));
}

std::string left(std::string_view s, std::size_t count) { return slice(s, 0, count); }

// The White_Space property, spelled out: it is a closed set that Unicode has kept stable,
// and the text walks ask it for every character of a document.
bool is_space(char32_t cp) {
  if (cp < 0x80) return cp == 0x20 || (cp >= 0x09 && cp <= 0x0D);
  switch (cp) {
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

static std::size_t content_start(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t j = i;
    if (!is_space(step(s, j))) break;
    i = j;
  }
  return i;
}

std::string lstrip(std::string_view s) { return std::string(s.substr(content_start(s))); }

// Byte just past the last non-space code point, found from the end. Malformed UTF-8 is
// decoded forwards, as everywhere else, since a backward step could split it otherwise.
static std::size_t content_end(std::string_view s) {
  std::size_t end = s.size();
  while (end > 0) {
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    std::size_t next = start;
    const char32_t cp = step(s, next);
    if (next != end) break;
    if (!is_space(cp)) return end;
    end = start;
  }
  if (end == 0) return 0;
  std::size_t last = 0;
  for (std::size_t i = 0; i < end;) {
    char32_t cp = step(s, i);
    if (!is_space(cp)) last = i;
  }
  return last;
}

std::string rstrip(std::string_view s) { return std::string(s.substr(0, content_end(s))); }

std::string_view strip_view(std::string_view s) {
  const std::size_t start = content_start(s);
  return s.substr(start, content_end(s.substr(start)));
}

std::string strip(std::string_view s) { return std::string(strip_view(s)); }

std::vector<std::string> split_ws(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t start = i;
    char32_t cp = step(s, i);
    if (is_space(cp)) {
      if (!cur.empty()) out.push_back(std::move(cur));
      cur.clear();
    } else {
      cur.append(s.substr(start, i - start));
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

// Byte offset of the first white-space character of `s`, or npos. White space in UTF-8
// begins with an ASCII byte or with C2, E1, E2 or E3, never with a continuation byte, and
// next_cp never consumes a byte that is not a continuation byte as part of another
// character, so wherever these bytes occur, even in malformed text, next_cp decodes a
// white-space character there: a byte search finds exactly what a decoding walk finds.
static std::size_t find_space(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      if (c == 0x20 || (c >= 0x09 && c <= 0x0D)) return i;
      continue;
    }
    if (c < 0xC2 || c > 0xE3) continue;
    const unsigned char b1 = i + 1 < n ? p[i + 1] : 0;
    const unsigned char b2 = i + 2 < n ? p[i + 2] : 0;
    switch (c) {
      case 0xC2:  // U+0085, U+00A0
        if (b1 == 0x85 || b1 == 0xA0) return i;
        break;
      case 0xE1:  // U+1680
        if (b1 == 0x9A && b2 == 0x80) return i;
        break;
      case 0xE2:  // U+2000..U+200A, U+2028, U+2029, U+202F; U+205F
        if (b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF)) return i;
        if (b1 == 0x81 && b2 == 0x9F) return i;
        break;
      case 0xE3:  // U+3000
        if (b1 == 0x80 && b2 == 0x80) return i;
        break;
      default:
        break;
    }
  }
  return std::string_view::npos;
}

std::string remove_ws(std::string_view s) {
  std::size_t at = find_space(s);
  if (at == std::string_view::npos) return std::string(s);
  std::string out;
  out.reserve(s.size());
  while (at != std::string_view::npos) {
    out.append(s.substr(0, at));
    step(s, at);  // past the white-space character
    s.remove_prefix(at);
    at = find_space(s);
  }
  out.append(s);
  return out;
}

std::optional<std::string> remove_ws_within(std::string_view s, std::size_t max_cps) {
  std::string out;
  std::size_t kept = 0;
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t start = pos;
    if (is_space(next_cp(s, pos))) continue;
    if (++kept > max_cps) return std::nullopt;
    out.append(s.substr(start, pos - start));
  }
  return out;
}

// Whether every character is ASCII or lies in a block without case (CJK punctuation, kana,
// ideographs, Yi, the general punctuation, full-width punctuation): lower-casing such a
// text changes only its ASCII capitals, which spares the round trip through UTF-16.
// `has_capital` tells whether there is any.
static bool is_caseless(std::string_view s, bool& has_capital) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  has_capital = false;
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      has_capital = has_capital || (c >= 'A' && c <= 'Z');
      ++i;
      continue;
    }
    // Lead bytes E3..E9 and two continuation bytes: U+3000..U+9FFF, all without case.
    if (c >= 0xE3 && c <= 0xE9 && i + 2 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80) {
      i += 3;
      continue;
    }
    const std::size_t before = i;
    const char32_t cp = decode_multibyte(s, i);
    if (cp == 0xFFFD && i - before != 3) return false;  // malformed: let the full path decide
    const bool caseless = (cp >= 0x2000 && cp <= 0x206F) || (cp >= 0x3000 && cp < 0xA4D0) ||
                          (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFF20) ||
                          (cp >= 0xFF3B && cp <= 0xFF40) || (cp >= 0xFF5B && cp <= 0xFFEF);
    if (!caseless) return false;
  }
  return true;
}

std::string lower(std::string_view s) {
  bool has_capital = false;
  if (is_caseless(s, has_capital)) {
    std::string out(s);
    if (has_capital)
      for (char& c : out) if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  }
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
  u.toLower(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

int digit_value(char32_t cp) {
  if (cp >= '0' && cp <= '9') return static_cast<int>(cp - '0');
  if (cp < 0x80) return -1;
  if (u_charType(static_cast<UChar32>(cp)) != U_DECIMAL_DIGIT_NUMBER) return -1;
  return u_charDigitValue(static_cast<UChar32>(cp));
}

bool is_digit(char32_t cp) { return digit_value(cp) >= 0; }

bool surely_not_digit(char32_t cp) {
  if (cp < 0x80) return cp < '0' || cp > '9';
  return (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xFF01 && cp <= 0xFF0F) ||
         (cp >= 0xFF1A && cp <= 0xFF20);
}

char32_t first_cp(std::string_view s) {
  std::size_t pos = 0;
  return s.empty() ? 0 : next_cp(s, pos);
}

char32_t last_cp(std::string_view s) {
  if (s.empty()) return 0;
  std::size_t start = s.size() - 1;
  while (start > 0 && s.size() - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
  return step(s, start);
}

bool is_cjk(char32_t cp) {
  if (cp < 0x2E80) return false;
  UErrorCode err = U_ZERO_ERROR;
  return uscript_getScript(static_cast<UChar32>(cp), &err) == USCRIPT_HAN && U_SUCCESS(err) &&
         u_isalpha(static_cast<UChar32>(cp));
}

bool has_cjk(std::string_view s) {
  for (std::size_t i = 0; i < s.size();)
    if (is_cjk(step(s, i))) return true;
  return false;
}

bool is_xml_char(char32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
         (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

std::string xml_safe(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t start = i;
    char32_t cp = step(s, i);
    if (cp == 0xFFFD && i - start != 3) continue;  // malformed byte
    if (is_xml_char(cp)) out.append(s.substr(start, i - start));
  }
  return out;
}

std::string on_one_line(std::string_view s) {
  std::string out(s);
  std::replace_if(out.begin(), out.end(), is_line_break, ' ');
  return out;
}

bool splits_word(std::string_view before, std::string_view after) {
  // The words that can span the break are short: a few characters on each side decide.
  constexpr std::size_t REACH = 6;
  if (!is_cjk(last_cp(before)) || !is_cjk(first_cp(after))) return false;
  const std::size_t n = length(before);
  const icu::UnicodeString left_side = icu::UnicodeString::fromUTF8(slice(before, n > REACH ? n - REACH : 0));
  const icu::UnicodeString right_side = icu::UnicodeString::fromUTF8(left(after, REACH));
  // A break iterator keeps the text it walks: one per thread.
  thread_local const std::unique_ptr<icu::BreakIterator> words = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createWordInstance(icu::Locale::getChinese(), status));
    return U_SUCCESS(status) ? std::move(it) : nullptr;
  }();
  if (!words) return false;
  const int32_t junction = left_side.length();
  words->setText(left_side + right_side);
  if (words->isBoundary(junction)) return false;
  const int32_t start = words->preceding(junction);
  const int32_t end = words->following(junction);
  // The word across the break only glues what each side reads as pieces of its own: the
  // tail of "…研究了可" and the head of "变信息…" make 可变, while "…查询页面" followed by
  // "对这个…" ends on a whole word that a reading of 面对 across the break would split.
  words->setText(left_side);
  if (!words->isBoundary(start)) return false;
  words->setText(right_side);
  return words->isBoundary(end - junction);
}

}  // namespace uni
