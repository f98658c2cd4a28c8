// props.h: PropDict, the run and paragraph properties a record keeps (rpr_dict,
// ppr_dict and what style chains make of them). A dict holds a fixed set of keys, each at
// most once, in the order they were put. Its entries live in one string that copies of
// the dict share, and a PropPool lets equal dicts share it too: the records of a long
// document hold tens of thousands of dicts and only a few hundred different ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/common/json.h"

namespace docx {

class PropDict {
 public:
  /// A value: text, null (the element is written, the attribute is not) or, for `bold`
  /// only, false/true.
  enum class Kind : std::uint8_t { null_value, text, off, on };
  struct Entry {
    std::string_view key;
    Kind kind = Kind::null_value;
    std::string_view text;  // of a text value
    /// Set: neither null nor "".
    bool is_set() const { return kind != Kind::null_value && !(kind == Kind::text && text.empty()); }
  };

  /// The keys a dict can hold: the run keys, then the paragraph keys.
  static constexpr std::string_view KEYS[] = {
      "ascii",          "eastAsia",  "hAnsi", "eastAsiaTheme", "sz",     "bold",  "hangingChars", "leftChars",
      "hanging",        "left",      "firstLineChars", "firstLine", "line", "before", "after", "lineRule", "jc",
      "beforeLines",    "afterLines"};

  class iterator {
   public:
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    explicit iterator(const char* at) : at_(at) {}
    Entry operator*() const;
    iterator& operator++();
    iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const iterator& o) const { return at_ == o.at_; }

   private:
    const char* at_ = nullptr;
  };
  iterator begin() const { return iterator(bytes().data()); }
  iterator end() const { return iterator(bytes().data() + bytes().size()); }
  bool empty() const { return bytes().empty(); }

  /// A dict of `entries` in their order; each key must be one of KEYS, at most once.
  static PropDict of(std::span<const Entry> entries);

  /// The entry of `key`; nullopt when the dict does not hold it.
  std::optional<Entry> find(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key).has_value(); }

  /// Adds `key` at the end. The key must be one of KEYS and not held yet.
  void put(const Entry& e);
  void put_text(std::string_view key, std::string_view text) { put({key, Kind::text, text}); }
  void put_null(std::string_view key) { put({key, Kind::null_value, {}}); }
  void put_bool(std::string_view key, bool on) { put({key, on ? Kind::on : Kind::off, {}}); }
  /// Writes `e`'s value over the value `e.key` holds, in its place; adds it when absent.
  void set(const Entry& e);
  void set_text(std::string_view key, std::string_view text) { set({key, Kind::text, text}); }

  /// The JSON object of the dict, keys in order: text, null, or true/false.
  Json to_json() const;
  std::string dump() const { return to_json().dump(); }
  /// A dict from a JSON object whose keys are KEYS and whose values are text, null or
  /// true/false (null gives the empty dict); throws std::invalid_argument on anything else.
  static PropDict from_json(const Json& j);

  bool operator==(const PropDict& o) const { return bytes() == o.bytes(); }

 private:
  friend class PropPool;
  // Entry layout: key index, kind, length (one byte, or LONG and four bytes), text.
  static constexpr std::size_t LONG = 0xFF;
  static void encode(std::string& out, const Entry& e);
  const std::string& bytes() const;
  std::shared_ptr<const std::string> bytes_;  // null for the empty dict
};

/// Makes dicts so that equal ones share their storage.
class PropPool {
 public:
  PropDict get(std::span<const PropDict::Entry> entries);

 private:
  std::unordered_map<std::string_view, PropDict> by_bytes_;  // keys view the dicts' own bytes
  std::string scratch_;
};

/// Text of a property; "" when absent, null or not text.
std::string_view prop(const PropDict& d, std::string_view key);
/// Whether a property is set (present, not null, not "").
bool prop_set(const PropDict& d, std::string_view key);
/// `bold`: true, false, or nullopt when absent or not a flag.
std::optional<bool> prop_bold(const PropDict& d);
/// Text of a property of a dict kept as a JSON object; "" when absent, null or not text.
std::string_view prop(const Json& d, std::string_view key);

}  // namespace docx
