// body.cpp: the texts of a submission: the e-mail check, the ASCII JSON body and the
// mailto link.
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/common/url.h"
#include "app/update/update.h"
#include "gui/feedback/feedback.h"
#include "gui/texts.h"

namespace gui::feedback {

bool is_valid_email(std::string_view email) {
  static const rx::Regex SHAPE(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)");
  if (email.empty() || email.find('@') == std::string_view::npos) return false;
  return SHAPE.fullmatch(email).has_value();
}

static void append_u(std::string& out, unsigned unit) {
  static const char HEX[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += HEX[(unit >> shift) & 0xF];
}

// A JSON string of pure ASCII: printable ASCII as it is, the short escapes, \u for the rest.
static std::string ascii_json_string(std::string_view s) {
  std::string out = "\"";
  for (std::size_t pos = 0; pos < s.size();) {
    const char32_t cp = uni::next_cp(s, pos);
    // Each `continue` goes on with the loop, past the range tests below; next_cp has already moved
    // `pos`.
    switch (cp) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '\b': out += "\\b"; continue;
      case '\f': out += "\\f"; continue;
      default: break;
    }
    if (cp >= 0x20 && cp <= 0x7E) {
      out += static_cast<char>(cp);
    } else if (cp > 0xFFFF) {
      // U+1F600 leaves v = 0xF600: the high half is 0xD800 + 0x3D = 0xD83D, the low half 0xDC00 +
      // 0x200 = 0xDE00.
      const unsigned v = static_cast<unsigned>(cp) - 0x10000;
      append_u(out, 0xD800 + (v >> 10));
      append_u(out, 0xDC00 + (v & 0x3FF));
    } else {
      append_u(out, static_cast<unsigned>(cp));
    }
  }
  return out + "\"";
}

std::string request_body(std::string_view email, std::string_view message, std::string_view version) {
  return "{\"email\": " + ascii_json_string(email) + ", \"message\": " + ascii_json_string(message) +
         ", \"app\": " + ascii_json_string(update::DEFAULT_PRODUCT) + ", \"version\": " + ascii_json_string(version) +
         "}";
}

std::string mailto_link(std::string_view to, std::string_view email, std::string_view message) {
  const std::string body = email.empty() ? std::string(message) : text::fill(text::FEEDBACK_MAIL_FROM, {email, message});
  // `to` goes in as it is, so it must already be fit for a link.
  return "mailto:" + std::string(to) + "?subject=" + url::percent_encode(text::FEEDBACK_MAIL_SUBJECT) +
         "&body=" + url::percent_encode(body);
}

}  // namespace gui::feedback
