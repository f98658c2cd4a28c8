#include "core/common/json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>
#include <stdexcept>

#include "core/common/fileio.h"
#include "core/common/numbers.h"
#include "core/common/unicode.h"

namespace js {

// Decimals are written in their shortest round-trip form (the library's own printer
// sometimes adds a digit); everything else is laid out as the library lays it out.
// One line (indent < 0) is compact unless `spaced`, which writes ", " and ": " instead.
struct Layout {
  int indent = 2;
  bool spaced = false;
  bool sorted = false;
};

// A string longer than this gets its room in the output before it is written.
static constexpr std::size_t LONG_TEXT_BYTES = 4096;

// A string as the library writes it (\u escapes for control characters only):
// well-formed UTF-8 goes out a stretch at a time between the escapes; anything else is
// left to the library, which replaces what does not decode.
static void write_string(std::string& out, const std::string& s) {
  if (!uni::is_valid_utf8(s)) {
    out += Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  // A long text (a report) gets its room at once instead of growing a stretch at a time.
  if (s.size() > LONG_TEXT_BYTES) out.reserve(out.size() + s.size() + s.size() / 8 + 2);
  out += '"';
  std::size_t kept = 0;  // start of the stretch not yet written
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(s, kept, i - kept);
    kept = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default: {
        char code[8];
        std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
        out += code;
      }
    }
  }
  out.append(s, kept, std::string::npos);
  out += '"';
}

static void write_value(std::string& out, const Json& j, const Layout& lay, int depth) {
  const int indent = lay.indent;
  const bool pretty = indent >= 0;
  const char* item_sep = pretty ? "," : lay.spaced ? ", " : ",";
  const char* key_sep = pretty || lay.spaced ? ": " : ":";
  auto newline = [&](int d) {
    out += '\n';
    out.append(static_cast<std::size_t>(indent * d), ' ');
  };
  switch (j.type()) {
    case Json::value_t::object: {
      if (j.empty()) { out += "{}"; return; }
      out += '{';
      std::vector<std::pair<const std::string*, const Json*>> members;
      for (auto it = j.begin(); it != j.end(); ++it) members.emplace_back(&it.key(), &it.value());
      // Byte order of UTF-8 keys is the order of their code points.
      if (lay.sorted) std::sort(members.begin(), members.end(), [](auto& a, auto& b) { return *a.first < *b.first; });
      bool first = true;
      for (auto [key, value] : members) {
        if (!first) out += item_sep;
        first = false;
        if (pretty) newline(depth + 1);
        write_string(out, *key);
        out += key_sep;
        write_value(out, *value, lay, depth + 1);
      }
      if (pretty) newline(depth);
      out += '}';
      return;
    }
    case Json::value_t::array: {
      if (j.empty()) { out += "[]"; return; }
      out += '[';
      bool first = true;
      for (const Json& v : j) {
        if (!first) out += item_sep;
        first = false;
        if (pretty) newline(depth + 1);
        write_value(out, v, lay, depth + 1);
      }
      if (pretty) newline(depth);
      out += ']';
      return;
    }
    case Json::value_t::number_float: {
      const double d = j.get<double>();
      out += std::isfinite(d) ? num::format_float(d) : "null";
      return;
    }
    case Json::value_t::string:
      write_string(out, j.get_ref<const std::string&>());
      return;
    default:
      out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

std::string dump(const Json& j, int indent) {
  std::string out;
  write_value(out, j, Layout{indent}, 0);
  return out;
}

std::string dump_line(const Json& j, bool sort_keys) {
  std::string out;
  write_value(out, j, Layout{-1, true, sort_keys}, 0);
  return out;
}

// The deepest nesting of arrays and objects in `text`, counted outside strings; a text
// that is no JSON counts as the parser will find it.
static int nesting_depth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

Json parse(std::string_view text) {
  if (nesting_depth(text) > MAX_JSON_DEPTH)
    throw std::runtime_error("invalid JSON: arrays and objects nest deeper than " + std::to_string(MAX_JSON_DEPTH) +
                             " levels");
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    throw std::runtime_error(std::string("invalid JSON: ") + e.what());
  }
}

Json read_file(const std::filesystem::path& path) {
  const std::string bytes = fileio::read_file(path, MAX_JSON_FILE_BYTES);
  if (bytes.starts_with("\xEF\xBB\xBF"))
    throw std::runtime_error("not a JSON file (it starts with a byte-order mark): " + path.string());
  if (!uni::is_valid_utf8(bytes)) throw std::runtime_error("not a UTF-8 text file: " + path.string());
  try {
    return parse(bytes);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path.string() + ": " + e.what());
  }
}

bool truthy(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return false;
    case Json::value_t::boolean: return v.get<bool>();
    case Json::value_t::number_integer: return v.get<long long>() != 0;
    case Json::value_t::number_unsigned: return v.get<unsigned long long>() != 0;
    case Json::value_t::number_float: return v.get<double>() != 0.0;
    case Json::value_t::string: return !v.get_ref<const std::string&>().empty();
    case Json::value_t::array:
    case Json::value_t::object: return !v.empty();
    default: return true;
  }
}

const Json* find_member(const Json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(std::string(key));
  return it == obj.end() ? nullptr : &*it;
}

std::string text_of(const Json& obj, std::string_view key) {
  const Json* v = find_member(obj, key);
  if (!v || v->is_null()) return {};
  if (v->is_string()) return v->get<std::string>();
  if (v->is_boolean()) return v->get<bool>() ? "true" : "false";
  if (v->is_number_integer()) return num::format_int(v->get<long long>());
  if (v->is_number()) return num::format_number(v->get<double>());
  return {};
}

bool is_set(const Json& obj, std::string_view key) {
  const Json* v = find_member(obj, key);
  if (!v || v->is_null()) return false;
  if (v->is_string()) return !v->get_ref<const std::string&>().empty();
  return true;
}

std::optional<double> number_value(const Json& v) {
  if (v.is_boolean()) return std::nullopt;
  if (v.is_number()) return v.get<double>();
  if (!v.is_string()) return std::nullopt;
  const std::string& s = v.get_ref<const std::string&>();
  std::string kept;
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = uni::next_cp(s, i);
    int d = uni::digit_value(cp);
    if (d >= 0) kept += static_cast<char>('0' + d);
    else if (cp == '.' || cp == '-') kept += static_cast<char>(cp);
  }
  return num::parse_float(kept);
}

std::optional<double> number_of(const Json& obj, std::string_view key) {
  const Json* v = find_member(obj, key);
  if (!v) return std::nullopt;
  return number_value(*v);
}

}  // namespace js
