// json_index.h: the members of a JSON object in their written order, found by key in
// constant time. nlohmann's ordered map searches its members from the front for every
// lookup and every insertion, so an object of n members costs n² to read and n for each
// look-up; this map keeps the same order and adds an index by key once an object has
// enough members for a search to cost more than the index.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/ordered_map.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace js {

/// From this many members on, an object keeps an index of its keys.
inline constexpr std::size_t INDEXED_FROM_MEMBERS = 16;

// Members stay in the base's vector in order, while an optional hash map gives the position of
// each key. Look-ups, insertions and erasures by key go through position(), which asks the index
// when there is one and scans otherwise. While index_ is set it must match the vector exactly; the
// base class's own methods for adding or removing members know nothing of it, so changes have to
// go through the methods here. Keys are unique: inserting a key again leaves its first value in
// place.
template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
struct indexed_map : nlohmann::ordered_map<Key, T, IgnoredLess, Allocator> {
  using Base = nlohmann::ordered_map<Key, T, IgnoredLess, Allocator>;
  using Container = typename Base::Container;
  using iterator = typename Base::iterator;
  using const_iterator = typename Base::const_iterator;
  using size_type = typename Base::size_type;
  using value_type = typename Base::value_type;
  using key_type = Key;
  using mapped_type = T;

  indexed_map() = default;
  explicit indexed_map(const Allocator& alloc) : Base(alloc) {}
  template <class It>
  indexed_map(It first, It last, const Allocator& alloc = Allocator()) : Base(alloc) {
    insert(first, last);
  }
  indexed_map(std::initializer_list<value_type> init, const Allocator& alloc = Allocator()) : Base(alloc) {
    insert(init.begin(), init.end());
  }
  // The index owns its key strings and holds plain positions, not pointers, so a copy of it fits
  // the copied members without a rebuild.
  indexed_map(const indexed_map& other) : Base(other), index_(other.index_ ? std::make_unique<Index>(*other.index_) : nullptr) {}
  // Moving the base part leaves other.index_ untouched, so the next initializer can still take it.
  indexed_map(indexed_map&& other) noexcept : Base(std::move(other)), index_(std::move(other.index_)) {}
  indexed_map& operator=(const indexed_map& other) {
    if (this != &other) {
      Base::operator=(other);
      index_ = other.index_ ? std::make_unique<Index>(*other.index_) : nullptr;
    }
    return *this;
  }
  indexed_map& operator=(indexed_map&& other) noexcept {
    Base::operator=(std::move(other));
    index_ = std::move(other.index_);
    return *this;
  }

  template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
  iterator find(const K& key) {
    // position() gives size() for a missing key, which makes this end().
    return this->begin() + static_cast<std::ptrdiff_t>(position(key));
  }
  template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
  const_iterator find(const K& key) const {
    return this->begin() + static_cast<std::ptrdiff_t>(position(key));
  }
  template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
  size_type count(const K& key) const {
    return position(key) == this->size() ? 0 : 1;
  }
  template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
  T& at(const K& key) {
    const auto it = find(key);
    // A missing key is refused here and adds no member, unlike the non-const operator[].
    if (it == this->end()) throw std::out_of_range("key not found");
    return it->second;
  }
  template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
  const T& at(const K& key) const {
    const auto it = find(key);
    if (it == this->end()) throw std::out_of_range("key not found");
    return it->second;
  }

  template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
  std::pair<iterator, bool> emplace(K&& key, T&& value) {
    // A key already there keeps its value: `value` is not moved from, and false tells the caller
    // that nothing was added.
    if (const size_type at = position(key); at != this->size()) return {this->begin() + static_cast<std::ptrdiff_t>(at), false};
    Container::emplace_back(std::forward<K>(key), std::move(value));
    // The key is read back from the stored member because the forward above may have emptied
    // `key`. The 16th member finds no index yet, so reindex() takes in all 16 at once; the 17th is
    // then added alone, at position 16.
    if (index_) index_->emplace(this->back().first, this->size() - 1);
    else if (this->size() >= INDEXED_FROM_MEMBERS) reindex();
    return {std::prev(this->end()), true};
  }
  template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
  T& operator[](K&& key) {
    // A missing key gets a default-constructed value at the end; for a key already there that
    // temporary is dropped.
    return emplace(std::forward<K>(key), T{}).first->second;
  }
  template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
  const T& operator[](const K& key) const {
    return at(key);
  }
  // Only the value is moved; the key, const inside the pair, is copied.
  std::pair<iterator, bool> insert(value_type&& value) { return emplace(value.first, std::move(value.second)); }
  std::pair<iterator, bool> insert(const value_type& value) { return emplace(value.first, T(value.second)); }
  template <class It, std::enable_if_t<!std::is_convertible_v<It, std::string_view>, int> = 0>
  void insert(It first, It last) {
    for (; first != last; ++first) insert(*first);
  }

  template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
  size_type erase(const K& key) {
    const size_type at = position(key);
    if (at == this->size()) return 0;
    erase(this->begin() + static_cast<std::ptrdiff_t>(at));
    return 1;
  }
  iterator erase(iterator pos) { return erase(pos, std::next(pos)); }
  iterator erase(iterator first, iterator last) {
    // `next` outlives the rebuild, which reads the vector without changing it. Erasing one of 16
    // members leaves 15, and reindex() then drops the index.
    const iterator next = Base::erase(first, last);
    if (index_) reindex();  // the members after the gap moved forward
    return next;
  }
  void clear() noexcept {
    Base::clear();
    index_.reset();
  }

 private:
  // Together with std::equal_to<>, is_transparent lets find() take a string_view, so a look-up
  // builds no std::string.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using Index = std::unordered_map<std::string, size_type, Hash, std::equal_to<>>;

  // Where the member `key` stands; size() when there is none.
  template <class K>
  size_type position(const K& key) const {
    const std::string_view k(key);
    if (index_) {
      const auto it = index_->find(k);
      // The index's answer is final, with no scan after a miss, so a stale index would hide
      // members.
      return it == index_->end() ? this->size() : it->second;
    }
    for (size_type i = 0; i < this->size(); ++i)
      if (std::string_view(Container::operator[](i).first) == k) return i;
    return this->size();
  }

  void reindex() {
    if (this->size() < INDEXED_FROM_MEMBERS) {
      index_.reset();
      return;
    }
    // Rebuilding costs time in proportion to the members, so each erasure from an indexed object
    // does too.
    auto index = std::make_unique<Index>();
    index->reserve(this->size());
    for (size_type i = 0; i < this->size(); ++i) index->emplace(Container::operator[](i).first, i);
    index_ = std::move(index);
  }

  // Null while the object has fewer than INDEXED_FROM_MEMBERS members.
  std::unique_ptr<Index> index_;
};

}  // namespace js
