// text_map.h: a map keyed by std::string that is looked up by std::string_view, so a
// lookup by a view of a tree's text or of a longer string builds no string.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace docx {

/// Hashes a std::string and a std::string_view alike.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <class V>
using TextMap = std::unordered_map<std::string, V, TextHash, std::equal_to<>>;

}  // namespace docx
