// xml_detail.h: where a tree keeps its nodes, bytes and names; shared by the parser,
// the tree and the serialiser.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/doc/xml/xml.h"

namespace docx {

/// `p` rounded up to a multiple of `align`, a power of two.
inline std::uintptr_t align_up(std::uintptr_t p, std::uintptr_t align) { return (p + align - 1) & ~(align - 1); }

/// Bump allocation in blocks, all freed together. Nothing allocated here is ever
/// destroyed, so only trivially destructible things live in it.
class Arena {
 public:
  Arena() = default;
  ~Arena();
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  void* alloc(std::size_t bytes, std::size_t align) {
    auto p = align_up(reinterpret_cast<std::uintptr_t>(top_), align);
    if (top_ && p + bytes <= reinterpret_cast<std::uintptr_t>(end_)) {
      top_ = reinterpret_cast<char*>(p + bytes);
      return reinterpret_cast<void*>(p);
    }
    return alloc_slow(bytes, align);
  }
  template <class T>
  T* alloc_array(std::size_t n) {
    return static_cast<T*>(alloc(n * sizeof(T), alignof(T)));
  }
  /// Room for one more item in `items`, which holds `count` in room for `cap`: when it is
  /// full, a new array of twice the room (at least `min_cap`) with the items copied over.
  /// The old array stays in the arena; doubling bounds what repeated additions leave.
  template <class T>
  void make_room(T*& items, std::uint32_t count, std::uint32_t& cap, std::uint32_t min_cap) {
    if (count < cap) return;
    const std::uint32_t grown = std::max(min_cap, cap * 2);
    T* more = alloc_array<T>(grown);
    std::copy(items, items + count, more);
    items = more;
    cap = grown;
  }
  /// Extends the latest allocation from `old_bytes` to `new_bytes` where it ends at the
  /// top of the current block and the block has room; false otherwise.
  bool grow_in_place(const void* p, std::size_t old_bytes, std::size_t new_bytes) {
    const char* c = static_cast<const char*>(p);
    if (!c || c + old_bytes != top_ || static_cast<std::size_t>(end_ - c) < new_bytes) return false;
    top_ = const_cast<char*>(c) + new_bytes;
    return true;
  }
  /// Whether blocks of the largest size are taken as huge pages from now on: while a
  /// part is parsed, which fills every block it takes. Turned off, the part of the current
  /// huge page not yet used is given back; what is allocated there later takes it again.
  void prefer_huge_pages(bool on);
  /// Bytes taken from the system so far.
  std::size_t reserved() const { return reserved_; }

 private:
  void* alloc_slow(std::size_t bytes, std::size_t align);
  struct Block {
    Block* prev;
    bool mapped;  // a huge page mapped on its own (else from malloc)
  };
  Block* head_ = nullptr;
  char* top_ = nullptr;
  char* end_ = nullptr;
  std::size_t next_block_ = 4096;
  std::size_t reserved_ = 0;
  bool huge_pages_ = false;
  bool in_huge_page_ = false;  // the current block is a huge page
};

/// The names of one tree. A names.h constant is its own interned form, shared by every
/// tree; any other name is kept by the tree, so reading many files grows nothing that
/// outlives them. Reading never adds a name, so readers on several threads are safe.
class NameTable {
 public:
  /// The one pointer this tree uses for `braced`, added when new.
  const std::string* intern(std::string_view braced);

 private:
  std::deque<std::string> own_;  // a deque keeps the strings where they are
  std::unordered_map<std::string_view, const std::string*> index_;
};

/// Namespace declarations in the order they came, each kept once, found by hash: a part
/// may declare a prefix of its own on every paragraph, and each declaration compared with
/// all earlier ones would take time growing with the square of their number.
class NsDecls {
 public:
  NsDecls() = default;
  NsDecls(const NsDecls&) = delete;  // the indexes point into this object
  NsDecls& operator=(const NsDecls&) = delete;

  /// Adds the declaration unless it is there already; true when added.
  bool add(std::string_view prefix, std::string_view ns);
  /// A declaration as a parser meets it: only noted, and added in its turn when the
  /// declarations are first asked about, so that a tree that is only read never builds
  /// the indexes. Only the parse that builds the tree notes, before anyone asks.
  void note(std::string_view prefix, std::string_view ns);
  /// Room for `n` declarations in all, added without growing the indexes again.
  void reserve(std::size_t n);
  bool contains(std::string_view prefix, std::string_view ns) const;
  bool has_prefix(std::string_view prefix) const;
  const std::vector<NsDecl>& list() const;
  /// Keys compared by the lookups so far: the work they took, which tests bound.
  std::size_t compared() const;

 private:
  // The indexes hold positions in list_, hashed and compared by what is there, and are
  // searched with a declaration or a prefix that is not copied first.
  struct Decl {
    std::string_view prefix, ns;
  };
  struct DeclHash {
    const NsDecls* owner;
    using is_transparent = void;
    std::size_t operator()(const Decl& d) const;
    std::size_t operator()(std::uint32_t i) const { return (*this)(owner->at(i)); }
  };
  struct DeclEq {
    const NsDecls* owner;
    using is_transparent = void;
    bool operator()(const Decl& a, const Decl& b) const;
    bool operator()(const Decl& a, std::uint32_t b) const { return (*this)(a, owner->at(b)); }
    bool operator()(std::uint32_t a, const Decl& b) const { return (*this)(owner->at(a), b); }
    bool operator()(std::uint32_t a, std::uint32_t b) const { return (*this)(owner->at(a), owner->at(b)); }
  };
  struct PrefixHash {
    const NsDecls* owner;
    using is_transparent = void;
    std::size_t operator()(std::string_view p) const { return std::hash<std::string_view>()(p); }
    std::size_t operator()(std::uint32_t i) const { return (*this)(owner->at(i).prefix); }
  };
  struct PrefixEq {
    const NsDecls* owner;
    using is_transparent = void;
    bool operator()(std::string_view a, std::uint32_t b) const { return a == owner->at(b).prefix; }
    bool operator()(std::uint32_t a, std::string_view b) const { return owner->at(a).prefix == b; }
    bool operator()(std::uint32_t a, std::uint32_t b) const { return owner->at(a).prefix == owner->at(b).prefix; }
  };
  Decl at(std::uint32_t i) const { return {list_[i].first, list_[i].second}; }
  bool insert(std::string_view prefix, std::string_view ns) const;
  // Adds what was noted; once, whichever reader comes first.
  void settle() const;

  // Filled from `noted_` on the first question, which may come through a const tree.
  mutable std::vector<NsDecl> list_;
  mutable std::size_t compared_ = 0;
  mutable std::unordered_set<std::uint32_t, DeclHash, DeclEq> index_{0, DeclHash{this}, DeclEq{this}};
  mutable std::unordered_set<std::uint32_t, PrefixHash, PrefixEq> prefixes_{0, PrefixHash{this}, PrefixEq{this}};
  std::string noted_;  // prefix, NUL, namespace, NUL, for each declaration noted
  mutable std::once_flag settled_;
};

struct TreeStore {
  Arena arena;
  NameTable names;
  Node* root = nullptr;
  NsDecls decls;

  Node* make(const std::string* interned_name) {
    Node* n = new (arena.alloc(sizeof(Node), alignof(Node))) Node;
    n->name = interned_name;
    n->set_owner(this);
    return n;
  }
  /// The node's text and tail, made empty on first use.
  NodeText& texts_of(Node* n) {
    if (!n->texts) n->texts = new (arena.alloc(sizeof(NodeText), alignof(NodeText))) NodeText;
    return *n->texts;
  }
  Node* make(std::string_view name) { return make(names.intern(name)); }
  /// Replaces `s` with `v`, in place when it fits, else in new room of at least twice
  /// the old, so that repeated edits of one element grow its room geometrically.
  void assign(Str& s, std::string_view v);
  /// Adds `v` at the end of `s` (text that arrives in pieces).
  void append(Str& s, std::string_view v);
  /// A copy of `v` in exactly its size.
  Str copy(std::string_view v);
};

/// Rank of a child element in its parent's schema sequence; -1 when unknown.
int schema_rank(std::string_view parent, std::string_view child);

}  // namespace docx
