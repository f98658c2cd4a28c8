// json.h: the project's JSON type (insertion-ordered, its members found by key in
// constant time) and its one writer: UTF-8 with non-ASCII kept, indent 2, whole decimals
// keeping ".0".
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <optional>
#include <string_view>

#include "core/common/json_index.h"

/// Objects keep their members in the order they were written or read, and find them by
/// key in constant time (json_index.h).
using Json = nlohmann::basic_json<js::indexed_map>;

namespace js {

/// Indented text (indent 2, non-ASCII as itself); invalid UTF-8 is replaced, never thrown.
std::string dump(const Json& j, int indent = 2);
/// One line with ", " between items and ": " after keys, non-ASCII as itself; keys in
/// code-point order when `sort_keys`, else in the object's order.
std::string dump_line(const Json& j, bool sort_keys = false);
/// How deep arrays and objects may nest in a text the program reads. Every reader of a
/// value walks it by recursion, so a value nested without end would exhaust the stack;
/// what the program writes nests a few levels.
inline constexpr int MAX_JSON_DEPTH = 64;
/// How large a JSON file the program reads may be; its profiles and settings are a few
/// kilobytes.
inline constexpr std::uintmax_t MAX_JSON_FILE_BYTES = 16u << 20;

/// Parses text; throws std::runtime_error with the parser's message when it is not JSON,
/// and when arrays and objects nest deeper than MAX_JSON_DEPTH.
Json parse(std::string_view text);

/// A JSON file read whole as UTF-8. Throws fileio::FileError when it cannot be read or
/// is larger than MAX_JSON_FILE_BYTES, and std::runtime_error naming the file when it
/// starts with a byte-order mark, is not UTF-8 or is not JSON (as parse takes it): a
/// settings file is never half understood.
Json read_file(const std::filesystem::path& path);

/// Whether a value counts as given: not null, false, zero, "", [] or {}.
bool truthy(const Json& v);

/// A member of an object; nullptr when `obj` is no object or lacks the key.
const Json* find_member(const Json& obj, std::string_view key);

/// Text of a member: "" when the member is absent, null or not a string/number/bool.
/// Numbers are printed as a person writes them ("12", "0.6"); bools "true"/"false".
std::string text_of(const Json& obj, std::string_view key);
/// Whether the member is present, not null and not the empty text.
bool is_set(const Json& obj, std::string_view key);
/// A member as a number, tolerant of texts with units ("20磅", "2字符", "24"): keeps digits,
/// "." and "-". nullopt when absent or unreadable.
std::optional<double> number_of(const Json& obj, std::string_view key);
/// Same reading for one value.
std::optional<double> number_value(const Json& v);

}  // namespace js
