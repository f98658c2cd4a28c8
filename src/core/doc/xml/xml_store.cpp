// Where a tree keeps its nodes, bytes and names. A parsed part is hundreds of thousands
// of small things; one malloc and one free each made them cost more than parsing, and
// comparing 60-byte names that differ only at the end made every lookup slow.
#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

#include "core/doc/xml/names.h"
#include "core/doc/xml/xml_detail.h"

namespace docx {

namespace {

// Blocks double from 4 KiB up to this, the size of one huge page. A part whose parse
// reaches it is large (a thesis's main part), and while it is parsed each block of that
// size is one huge page: filling it costs one page fault instead of 512, and on a virtual
// machine the faults were a sixth of the time taken to read and fix a large thesis. A
// parse fills its blocks; the blocks edits take later are not huge pages, since a tree's
// last block is mostly left unused and a huge page would hold all of it in memory.
constexpr std::size_t MAX_BLOCK_BYTES = std::size_t{2} << 20;

// A block of MAX_BLOCK_BYTES mapped on its own, aligned to its size and offered to the
// kernel as a huge page; null when nothing can be mapped. The offer is a hint: where it
// is refused, the block serves as it is. It is mapped, not taken from malloc, so that
// malloc's own blocks (which a long-lived program reuses without any fault) are never cut
// into, and it goes back to the system whole when the tree goes.
void* huge_page_block() {
  constexpr std::size_t SPAN = 2 * MAX_BLOCK_BYTES;  // room to find an aligned block in
  void* raw = mmap(nullptr, SPAN, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto from = reinterpret_cast<std::uintptr_t>(raw);
  const auto block = align_up(from, MAX_BLOCK_BYTES);
  if (block > from) munmap(raw, block - from);
  if (const std::size_t after = from + SPAN - (block + MAX_BLOCK_BYTES); after != 0)
    munmap(reinterpret_cast<void*>(block + MAX_BLOCK_BYTES), after);
  void* b = reinterpret_cast<void*>(block);
#ifdef MADV_HUGEPAGE
  madvise(b, MAX_BLOCK_BYTES, MADV_HUGEPAGE);
#endif
  return b;
}

using NameIndex = std::unordered_map<std::string_view, const std::string*>;

// Built once and never changed, so any thread may read it.
const NameIndex& known_names() {
  static const NameIndex index = [] {
    NameIndex m;
    for (const std::string* s : KNOWN_NAMES) m.emplace(*s, s);
    return m;
  }();
  return index;
}

// The same names by where their bytes are: a caller that passes a names.h constant (the
// usual case when a tree is built or edited) is answered without hashing the name's 60
// bytes. Only the address is trusted, and only with the length: a name built elsewhere
// from the same text has its own address and takes the hashed path.
using AddressIndex = std::unordered_map<const char*, const std::string*>;
const AddressIndex& known_addresses() {
  static const AddressIndex index = [] {
    AddressIndex m;
    for (const std::string* s : KNOWN_NAMES) m.emplace(s->data(), s);
    return m;
  }();
  return index;
}

std::uint32_t checked_size(std::size_t n) {
  if (n > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("XML text over 4 GiB");
  return static_cast<std::uint32_t>(n);
}

}  // namespace

// Arena

Arena::~Arena() {
  while (head_) {
    Block* prev = head_->prev;
    if (head_->mapped) munmap(head_, MAX_BLOCK_BYTES);
    else std::free(head_);
    head_ = prev;
  }
}

void Arena::prefer_huge_pages(bool on) {
  huge_pages_ = on;
  if (on || !in_huge_page_) return;
  in_huge_page_ = false;
#ifdef MADV_DONTNEED
  // The pages after the last allocation hold nothing yet: a reader that only reads the
  // tree never fills them, and a huge page would keep all of them in memory.
  static const auto PAGE = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto from = align_up(reinterpret_cast<std::uintptr_t>(top_), PAGE);
  const auto to = reinterpret_cast<std::uintptr_t>(end_);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
#endif
}

void* Arena::alloc_slow(std::size_t bytes, std::size_t align) {
  constexpr std::size_t HEADER = alignof(std::max_align_t);
  static_assert(HEADER >= sizeof(Block));
  const std::size_t need = bytes + align;
  if (need > next_block_ / 4) {
    // A large array gets a block of its own; the current block stays in use.
    auto* b = static_cast<Block*>(std::malloc(HEADER + need));
    if (!b) throw std::bad_alloc();
    reserved_ += HEADER + need;
    b->prev = head_;
    b->mapped = false;
    head_ = b;
    auto p = align_up(reinterpret_cast<std::uintptr_t>(b) + HEADER, align);
    return reinterpret_cast<void*>(p);
  }
  const bool huge = huge_pages_ && next_block_ == MAX_BLOCK_BYTES;
  auto* b = static_cast<Block*>(huge ? huge_page_block() : std::malloc(next_block_));
  if (!b) throw std::bad_alloc();
  in_huge_page_ = huge;
  b->mapped = huge;
  reserved_ += next_block_;
  b->prev = head_;
  head_ = b;
  top_ = reinterpret_cast<char*>(b) + HEADER;
  end_ = reinterpret_cast<char*>(b) + next_block_;
  next_block_ = std::min(next_block_ * 2, MAX_BLOCK_BYTES);
  return alloc(bytes, align);
}

// NameTable

const std::string* NameTable::intern(std::string_view braced) {
  const AddressIndex& by_address = known_addresses();
  if (auto it = by_address.find(braced.data()); it != by_address.end() && it->second->size() == braced.size())
    return it->second;
  const NameIndex& known = known_names();
  if (auto it = known.find(braced); it != known.end()) return it->second;
  if (auto it = index_.find(braced); it != index_.end()) return it->second;
  const std::string* s = &own_.emplace_back(braced);
  index_.emplace(*s, s);
  return s;
}

// TreeStore

void TreeStore::assign(Str& s, std::string_view v) {
  const std::uint32_t n = checked_size(v.size());
  if (n <= s.cap) {
    if (n) std::memmove(s.data, v.data(), n);  // `v` may be a piece of `s` itself
    s.size = n;
    return;
  }
  const std::uint32_t cap = std::max<std::uint32_t>(n, checked_size(2ull * s.cap));
  char* p = arena.alloc_array<char>(cap);
  std::memcpy(p, v.data(), n);
  s = Str{p, n, cap};
}

void TreeStore::append(Str& s, std::string_view v) {
  if (v.empty()) return;
  const std::uint32_t n = checked_size(std::size_t{s.size} + v.size());
  if (n > s.cap) {
    if (arena.grow_in_place(s.data, s.cap, n)) {
      s.cap = n;
    } else {
      const std::uint32_t cap = std::max<std::uint32_t>(n, checked_size(2ull * s.cap));
      char* p = arena.alloc_array<char>(cap);
      if (s.size) std::memcpy(p, s.data, s.size);
      s.data = p;
      s.cap = cap;
    }
  }
  std::memcpy(s.data + s.size, v.data(), v.size());
  s.size = n;
}

Str TreeStore::copy(std::string_view v) {
  if (v.empty()) return {};
  const std::uint32_t n = checked_size(v.size());
  char* p = arena.alloc_array<char>(n);
  std::memcpy(p, v.data(), n);
  return Str{p, n, n};
}

// NsDecls

std::size_t NsDecls::DeclHash::operator()(const Decl& d) const {
  const std::hash<std::string_view> h;
  return h(d.prefix) * 31 + h(d.ns);
}

bool NsDecls::DeclEq::operator()(const Decl& a, const Decl& b) const {
  ++owner->compared_;
  return a.prefix == b.prefix && a.ns == b.ns;
}

bool NsDecls::insert(std::string_view prefix, std::string_view ns) const {
  if (index_.find(Decl{prefix, ns}) != index_.end()) return false;
  const auto i = static_cast<std::uint32_t>(list_.size());
  list_.emplace_back(std::string(prefix), std::string(ns));
  index_.insert(i);
  if (prefixes_.find(prefix) == prefixes_.end()) prefixes_.insert(i);
  return true;
}

void NsDecls::settle() const {
  std::call_once(settled_, [this] {
    const auto noted = static_cast<std::size_t>(std::count(noted_.begin(), noted_.end(), '\0') / 2);
    list_.reserve(noted);
    index_.reserve(noted);
    prefixes_.reserve(noted);
    for (std::size_t at = 0; at < noted_.size();) {
      const std::size_t p_end = noted_.find('\0', at);
      const std::size_t n_end = noted_.find('\0', p_end + 1);
      const std::string_view all(noted_);
      insert(all.substr(at, p_end - at), all.substr(p_end + 1, n_end - p_end - 1));
      at = n_end + 1;
    }
  });
}

void NsDecls::note(std::string_view prefix, std::string_view ns) {
  noted_.append(prefix);
  noted_ += '\0';
  noted_.append(ns);
  noted_ += '\0';
}

bool NsDecls::add(std::string_view prefix, std::string_view ns) {
  settle();
  return insert(prefix, ns);
}

void NsDecls::reserve(std::size_t n) {
  settle();
  list_.reserve(n);
  index_.reserve(n);
  prefixes_.reserve(n);
}

bool NsDecls::contains(std::string_view prefix, std::string_view ns) const {
  settle();
  return index_.find(Decl{prefix, ns}) != index_.end();
}

bool NsDecls::has_prefix(std::string_view prefix) const {
  settle();
  return prefixes_.find(prefix) != prefixes_.end();
}

const std::vector<NsDecl>& NsDecls::list() const {
  settle();
  return list_;
}

std::size_t NsDecls::compared() const {
  settle();
  return compared_;
}

}  // namespace docx
