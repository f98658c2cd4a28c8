#include "core/common/unicode.h"

#include <unicode/uchar.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

namespace uni {

char32_t next_cp(std::string_view s, std::size_t& pos) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  unsigned char c = p[pos];
  if (c < 0x80) { ++pos; return c; }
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

std::u32string decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) out.push_back(next_cp(s, i));
  return out;
}

void append_cp(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string cp_to_utf8(char32_t cp) {
  std::string s;
  append_cp(s, cp);
  return s;
}

std::string encode(std::u32string_view cps) {
  std::string out;
  out.reserve(cps.size());
  for (char32_t cp : cps) append_cp(out, cp);
  return out;
}

bool is_valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t before = i;
    char32_t cp = next_cp(s, i);
    if (cp == 0xFFFD) {
      // A literal U+FFFD is three bytes EF BF BD; anything else was malformed.
      if (i - before != 3) return false;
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
  for (std::size_t k = 0; k < cp_index && pos < s.size(); ++k) next_cp(s, pos);
  return pos;
}

std::size_t cp_index(std::string_view s, std::size_t byte_pos) {
  return length(s.substr(0, std::min(byte_pos, s.size())));
}

std::string slice(std::string_view s, std::size_t start, std::size_t count) {
  const std::size_t b = byte_offset(s, start);
  if (count == std::string::npos) return std::string(s.substr(b));
  std::size_t e = b;
  for (std::size_t k = 0; k < count && e < s.size(); ++k) next_cp(s, e);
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
    if (!is_space(next_cp(s, j))) break;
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
    const char32_t cp = next_cp(s, next);
    if (next != end) break;
    if (!is_space(cp)) return end;
    end = start;
  }
  if (end == 0) return 0;
  std::size_t last = 0;
  for (std::size_t i = 0; i < end;) {
    char32_t cp = next_cp(s, i);
    if (!is_space(cp)) last = i;
  }
  return last;
}

std::string rstrip(std::string_view s) { return std::string(s.substr(0, content_end(s))); }

std::string strip(std::string_view s) {
  const std::size_t start = content_start(s);
  return std::string(s.substr(start, content_end(s.substr(start))));
}

std::vector<std::string> split_ws(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t start = i;
    char32_t cp = next_cp(s, i);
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

std::string remove_ws(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t start = i;
    if (!is_space(next_cp(s, i))) out.append(s.substr(start, i - start));
  }
  return out;
}

// Whether every character is ASCII or lies in a block without case (CJK punctuation, kana,
// ideographs, Yi, the general punctuation, full-width punctuation): lower-casing such a
// text changes only its ASCII capitals, which spares the round trip through UTF-16.
static bool is_caseless(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t before = i;
    const char32_t cp = next_cp(s, i);
    if (cp < 0x80) continue;
    if (cp == 0xFFFD && i - before != 3) return false;  // malformed: let the full path decide
    const bool caseless = (cp >= 0x2000 && cp <= 0x206F) || (cp >= 0x3000 && cp < 0xA4D0) ||
                          (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFF20) ||
                          (cp >= 0xFF3B && cp <= 0xFF40) || (cp >= 0xFF5B && cp <= 0xFFEF);
    if (!caseless) return false;
  }
  return true;
}

std::string lower(std::string_view s) {
  bool ascii = true;
  for (unsigned char c : s) if (c >= 0x80) { ascii = false; break; }
  if (ascii || is_caseless(s)) {
    std::string out(s);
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

bool is_cjk(char32_t cp) {
  if (cp < 0x2E80) return false;
  UErrorCode err = U_ZERO_ERROR;
  return uscript_getScript(static_cast<UChar32>(cp), &err) == USCRIPT_HAN && U_SUCCESS(err) &&
         u_isalpha(static_cast<UChar32>(cp));
}

bool has_cjk(std::string_view s) {
  for (std::size_t i = 0; i < s.size();)
    if (is_cjk(next_cp(s, i))) return true;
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
    char32_t cp = next_cp(s, i);
    if (cp == 0xFFFD && i - start != 3) continue;  // malformed byte
    if (is_xml_char(cp)) out.append(s.substr(start, i - start));
  }
  return out;
}

}  // namespace uni
