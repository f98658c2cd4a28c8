// xml.h: the element tree of one XML part. Elements have a braced name
// ("{namespace}local"), ordered attributes, text, tail and children; a parsed tree
// keeps the part's namespace declarations so that it can be written back with its
// own prefixes. Handles are small values; the tree owns its nodes, and node
// addresses stay stable while nodes are moved or inserted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace docx {

/// Malformed XML, a DOCTYPE, nesting too deep, or text that is not UTF-8.
struct XmlError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Node;
struct TreeStore;
class XmlDoc;

using NsDecl = std::pair<std::string, std::string>;  // prefix ("" for default), namespace

// ---- Storage. The handles below read it inline; only the docxutils xml files write it.
// Every byte lives in the tree's arena, so a node is trivially destructible and a tree
// is dropped whole. Names are interned: within one tree, equal names are one pointer.

/// Text, tail or attribute value: `size` bytes at `data`, of which `cap` may be
/// overwritten in place.
struct Str {
  char* data = nullptr;
  std::uint32_t size = 0;
  std::uint32_t cap = 0;
  std::string_view view() const { return {data, size}; }
};

struct AttrSlot {
  const std::string* name;
  Str value;
};

/// The text and tail of an element, kept apart since most elements have neither.
struct NodeText {
  Str text, tail;
};

struct Node {
  const std::string* name = nullptr;
  Node** kids = nullptr;
  AttrSlot* attrs = nullptr;
  NodeText* texts = nullptr;  // null while both are empty
  std::uint32_t kid_count = 0, kid_cap = 0;
  std::uint32_t attr_count = 0, attr_cap = 0;

  Node* parent() const { return (up_ & 1) ? nullptr : reinterpret_cast<Node*>(up_); }
  void set_parent(Node* p) { up_ = reinterpret_cast<std::uintptr_t>(p); }
  /// Detaches the node, which from now on names its tree itself.
  void set_owner(TreeStore* s) { up_ = reinterpret_cast<std::uintptr_t>(s) | 1; }
  /// The tree, from the top of the node's subtree.
  TreeStore* owner() const {
    const Node* n = this;
    while (!(n->up_ & 1)) n = reinterpret_cast<const Node*>(n->up_);
    return reinterpret_cast<TreeStore*>(n->up_ & ~std::uintptr_t{1});
  }

 private:
  // The parent; a node without one keeps its tree here instead, tagged in the low bit.
  std::uintptr_t up_ = 1;
};

/// Whether an interned name equals `q`. Passing a names.h constant matches by pointer;
/// other names differ at the end ("...main}p" against "...main}r"), so the last byte
/// is compared before the rest.
inline bool name_is(const std::string* n, std::string_view q) {
  if (n->size() != q.size()) return false;
  if (n->data() == q.data() || q.empty()) return true;
  return (*n)[q.size() - 1] == q.back() && std::memcmp(n->data(), q.data(), q.size() - 1) == 0;
}

inline const std::string NO_NAME;

// ---- Handles.

/// One attribute as read: its braced name and its value.
struct AttrRef {
  const std::string& name;
  std::string_view value;
};

/// The attributes of an element in their order; valid until the element is edited.
class AttrRange {
 public:
  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = AttrRef;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = AttrRef;
    iterator() = default;
    explicit iterator(const AttrSlot* p) : p_(p) {}
    AttrRef operator*() const { return {*p_->name, p_->value.view()}; }
    iterator& operator++() { ++p_; return *this; }
    iterator operator++(int) { iterator t = *this; ++p_; return t; }
    bool operator==(const iterator& o) const { return p_ == o.p_; }

   private:
    const AttrSlot* p_ = nullptr;
  };
  AttrRange() = default;
  AttrRange(const AttrSlot* b, std::size_t n) : b_(b), n_(n) {}
  iterator begin() const { return iterator(b_); }
  iterator end() const { return iterator(b_ + n_); }
  std::size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }

 private:
  const AttrSlot* b_ = nullptr;
  std::size_t n_ = 0;
};

class Element;

/// The direct children of an element, all or only those with one name; builds nothing.
/// Adding or removing children of that element while walking it is not allowed.
class KidRange {
 public:
  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Element;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Element;
    iterator() = default;
    iterator(Node* const* p, Node* const* end, std::string_view name, bool filtered)
        : p_(p), end_(end), name_(name), filtered_(filtered) {
      skip();
    }
    inline Element operator*() const;
    iterator& operator++() { ++p_; skip(); return *this; }
    iterator operator++(int) { iterator t = *this; ++*this; return t; }
    bool operator==(const iterator& o) const { return p_ == o.p_; }

   private:
    void skip() {
      if (filtered_)
        while (p_ != end_ && !name_is((*p_)->name, name_)) ++p_;
    }
    Node* const* p_ = nullptr;
    Node* const* end_ = nullptr;
    std::string_view name_;
    bool filtered_ = false;
  };
  KidRange() = default;
  KidRange(Node* const* b, std::size_t n) : b_(b), e_(b + n) {}
  KidRange(Node* const* b, std::size_t n, std::string_view name) : b_(b), e_(b + n), name_(name), filtered_(true) {}
  iterator begin() const { return iterator(b_, e_, name_, filtered_); }
  iterator end() const { return iterator(e_, e_, name_, false); }
  bool empty() const { return begin() == end(); }

 private:
  Node* const* b_ = nullptr;
  Node* const* e_ = nullptr;
  std::string_view name_;
  bool filtered_ = false;
};

/// A handle to one element; empty when a lookup found nothing. Reading through an
/// empty handle gives "" or an empty list; editing through one is a programming error.
class Element {
 public:
  Element() = default;
  explicit Element(Node* n) : n_(n) {}
  explicit operator bool() const { return n_ != nullptr; }
  bool operator==(const Element& o) const { return n_ == o.n_; }
  Node* node() const { return n_; }

  /// "{namespace}local", or "" for an empty handle.
  const std::string& name() const { return n_ ? *n_->name : NO_NAME; }
  std::string_view local() const;
  std::string_view ns() const;
  bool is(std::string_view braced_name) const { return n_ && name_is(n_->name, braced_name); }

  /// Attribute text; "" when missing (use has_attr/attr_opt to tell missing from empty).
  std::string_view attr(std::string_view name) const {
    const AttrSlot* a = find_attr(name);
    return a ? a->value.view() : std::string_view();
  }
  std::optional<std::string> attr_opt(std::string_view name) const;
  bool has_attr(std::string_view name) const { return find_attr(name) != nullptr; }
  AttrRange attrs() const { return n_ ? AttrRange(n_->attrs, n_->attr_count) : AttrRange(); }
  /// Sets (or adds at the end) an attribute; returns this handle for chaining.
  Element set(std::string_view name, std::string_view value) const;
  /// Makes room for `n` attributes in all, so that adding up to that many grows nothing:
  /// a writer that knows how many it sets leaves no outgrown room behind.
  void reserve_attrs(std::size_t n) const;
  void remove_attr(std::string_view name) const;

  /// Valid until the element's text (tail) is set again.
  std::string_view text() const { return n_ && n_->texts ? n_->texts->text.view() : std::string_view(); }
  std::string_view tail() const { return n_ && n_->texts ? n_->texts->tail.view() : std::string_view(); }
  void set_text(std::string_view t) const;
  /// As set_text, in room of exactly the text's size where it does not fit in place: for
  /// a text rewritten once, where the room set_text keeps for growth would stay unused.
  void set_text_exact(std::string_view t) const;
  void set_tail(std::string_view t) const;

  Element parent() const { return Element(n_ ? n_->parent() : nullptr); }
  /// First direct child with that name (empty handle when none).
  Element child(std::string_view name) const {
    if (n_)
      for (std::uint32_t i = 0; i < n_->kid_count; ++i)
        if (name_is(n_->kids[i]->name, name)) return Element(n_->kids[i]);
    return {};
  }
  std::vector<Element> children() const;
  std::vector<Element> children(std::string_view name) const;
  /// The direct children, all or by name, without building a list.
  KidRange kids() const { return n_ ? KidRange(n_->kids, n_->kid_count) : KidRange(); }
  KidRange kids(std::string_view name) const {
    return n_ ? KidRange(n_->kids, n_->kid_count, name) : KidRange(nullptr, 0, name);
  }
  std::size_t child_count() const { return n_ ? n_->kid_count : 0; }
  Element child_at(std::size_t i) const {
    return (n_ && i < n_->kid_count) ? Element(n_->kids[i]) : Element();
  }
  /// Position among the parent's children (npos without a parent).
  std::size_t index() const;
  /// This element and all its descendants in document order; `name` "" takes every element.
  std::vector<Element> iter(std::string_view name = {}) const;
  /// Calls f(Element) for what iter(name) would list, in the same order, without building
  /// the list. `f` may edit attributes and text, not add, move or remove elements.
  template <class F>
  void walk(std::string_view name, F&& f) const {
    if (n_) walk_from(n_, name, f);
  }
  /// First descendant (not this element) with that name, depth first.
  Element find(std::string_view name) const;
  /// Whether any descendant has that name.
  bool contains(std::string_view name) const { return static_cast<bool>(find(name)); }
  /// Whether `other` lies in this element's subtree (itself included).
  bool is_ancestor_of(Element other) const;

  /// New child element at the end / at position `i` / just before `ref`.
  Element append(std::string_view name) const;
  Element insert(std::size_t i, std::string_view name) const;
  Element insert_before(Element ref, std::string_view name) const;
  /// Moves an existing element (detaching it from wherever it was) to here.
  void append(Element e) const;
  void insert(std::size_t i, Element e) const;
  void insert_before(Element ref, Element e) const;
  /// First child with that name, or a new one inserted at its place in the schema's
  /// sequence for this element (appended where the order is unknown).
  Element ensure(std::string_view name) const;
  /// Inserts `e` among the children at its place in the schema's sequence.
  void insert_ordered(Element e) const;
  /// Detaches this element (with its tail) from its parent.
  void remove() const;
  /// Detaches every one of `elements` from its parent, each parent's children moved once
  /// for all of them: removing thousands of one parent's children one at a time would
  /// move the children after each once per removal.
  static void remove_all(const std::vector<Element>& elements);
  /// Removes every child.
  void clear_children() const;
  /// A deep copy, detached, owned by the document of `target`'s tree.
  Element clone_into(const XmlDoc& target) const;
  /// A deep copy in the same tree, detached.
  Element clone() const;

  /// The document that owns this element.
  TreeStore* store() const { return n_ ? n_->owner() : nullptr; }

 private:
  const AttrSlot* find_attr(std::string_view name) const {
    if (n_)
      for (std::uint32_t i = 0; i < n_->attr_count; ++i)
        if (name_is(n_->attrs[i].name, name)) return &n_->attrs[i];
    return nullptr;
  }
  template <class F>
  static void walk_from(Node* n, std::string_view name, F& f) {
    if (name.empty() || name_is(n->name, name)) f(Element(n));
    for (std::uint32_t i = 0; i < n->kid_count; ++i) walk_from(n->kids[i], name, f);
  }

  Node* n_ = nullptr;
};

inline Element KidRange::iterator::operator*() const { return Element(*p_); }

/// One parsed or built XML part. Movable, not copyable.
class XmlDoc {
 public:
  /// An empty tree whose root has the given braced name.
  explicit XmlDoc(std::string_view root_name);
  ~XmlDoc();
  XmlDoc(XmlDoc&&) noexcept;
  XmlDoc& operator=(XmlDoc&&) noexcept;
  XmlDoc(const XmlDoc&) = delete;
  XmlDoc& operator=(const XmlDoc&) = delete;

  /// Parses UTF-8 bytes (a leading byte-order mark is accepted). Throws XmlError on
  /// malformed XML, invalid UTF-8, any DOCTYPE, or nesting deeper than MAX_DEPTH.
  static XmlDoc parse(std::string_view bytes);
  static constexpr int MAX_DEPTH = 512;

  Element root() const;
  /// A new detached element owned by this tree.
  Element create(std::string_view name) const;
  /// The namespace declarations of the parsed part, in the part's order.
  const std::vector<NsDecl>& ns_decls() const;
  /// Adds a declaration that the written part must carry (prefix "" for default).
  void declare(std::string_view prefix, std::string_view ns);

 private:
  friend class XmlStreamParser;
  explicit XmlDoc(std::unique_ptr<TreeStore> s);
  std::unique_ptr<TreeStore> s_;
};

class PartReader;

/// The room a parse leaves after an element's text, for an edit that lengthens the text in
/// place later: the bytes to add, as a function of the text. Null leaves none.
using TextRoom = std::size_t (*)(std::string_view text);

/// Parses a part handed over in pieces of any size (as an inflater gives them), with the
/// checks and errors of XmlDoc::parse. With `room`, each element's text is given that
/// much room after it.
class XmlStreamParser {
 public:
  explicit XmlStreamParser(TextRoom room = nullptr);
  ~XmlStreamParser();
  XmlStreamParser(const XmlStreamParser&) = delete;
  XmlStreamParser& operator=(const XmlStreamParser&) = delete;

  void feed(std::string_view piece);
  /// The tree of everything fed; throws XmlError. Call it once.
  XmlDoc finish();
  /// The bytes the XML reader has read so far, those of a token read again counted again:
  /// at most a small multiple of the bytes fed, whatever the sizes of pieces and tokens.
  std::uint64_t scanned_bytes() const;

 private:
  std::unique_ptr<TreeStore> store_;
  std::unique_ptr<PartReader> reader_;
  std::uint64_t scanned_ = 0;  // kept once the reader is gone
};

/// The complete text of a part: the XML declaration, one line feed, then the tree.
std::string to_doc_xml(Element root);
/// The text to_doc_xml gives, handed to `piece` a stretch of some tens of kilobytes at a
/// time: a part of megabytes never stands whole.
void write_doc_xml(Element root, const std::function<void(std::string_view)>& piece);
/// A self-contained fragment: no declaration, and every namespace the element and its
/// descendants use declared on the element itself; the element's tail follows.
std::string to_fragment_xml(Element e);
/// Appends `s` as the writers above write an element's text (`attr` false) or an
/// attribute value between its quotes (`attr` true): with the same references, and the
/// characters XML forbids dropped. For text that joins a part they write.
void append_escaped(std::string& out, std::string_view s, bool attr);
/// Parses a fragment (one element, as to_fragment_xml writes) into `doc`'s tree,
/// detached. Throws XmlError.
Element parse_fragment_into(const XmlDoc& doc, std::string_view xml);

}  // namespace docx
