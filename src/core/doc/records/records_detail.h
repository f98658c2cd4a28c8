// records_detail.h: what the records' files share: the entries of a property dict as they
// are read, put into the dict at its final size.
#pragma once

#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>

#include "core/doc/records/props.h"
#include "core/doc/xml/xml.h"

namespace docx::records_detail {

/// The entries of one dict as they are read, put into the dict at its final size at the end.
struct DictEntries {
  PropDict::Entry items[std::size(PropDict::KEYS)];
  std::size_t count = 0;

  /// The attribute `name` of `e` under `key`: its text, or null when `e` does not write it.
  void attr(std::string_view key, Element e, std::string_view name) {
    items[count++] = e.has_attr(name) ? PropDict::Entry{key, PropDict::Kind::text, e.attr(name)}
                                      : PropDict::Entry{key, PropDict::Kind::null_value, {}};
  }
  void text(std::string_view key, std::string_view v) { items[count++] = {key, PropDict::Kind::text, v}; }
  void flag(std::string_view key, bool on) { items[count++] = {key, on ? PropDict::Kind::on : PropDict::Kind::off, {}}; }

  PropDict dict(PropPool* pool = nullptr) const {
    const std::span<const PropDict::Entry> entries(items, count);
    return pool ? pool->get(entries) : PropDict::of(entries);
  }
};

}  // namespace docx::records_detail
