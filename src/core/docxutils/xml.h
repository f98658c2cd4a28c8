// xml.h: the element tree of one XML part. Elements have a braced name
// ("{namespace}local"), ordered attributes, text, tail and children; a parsed tree
// keeps the part's namespace declarations so that it can be written back with its
// own prefixes. Handles are small values; the tree owns its nodes, and node
// addresses stay stable while nodes are moved or inserted.
#pragma once

#include <cstddef>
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

using Attr = std::pair<std::string, std::string>;          // braced name, value
using NsDecl = std::pair<std::string, std::string>;        // prefix ("" for default), namespace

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
  const std::string& name() const;
  std::string_view local() const;
  std::string_view ns() const;
  bool is(std::string_view braced_name) const { return n_ && name() == braced_name; }

  /// Attribute text; "" when missing (use has_attr/attr_opt to tell missing from empty).
  std::string_view attr(std::string_view name) const;
  std::optional<std::string> attr_opt(std::string_view name) const;
  bool has_attr(std::string_view name) const;
  const std::vector<Attr>& attrs() const;
  /// Sets (or adds at the end) an attribute; returns this handle for chaining.
  Element set(std::string_view name, std::string_view value) const;
  void remove_attr(std::string_view name) const;

  const std::string& text() const;
  const std::string& tail() const;
  void set_text(std::string_view t) const;
  void set_tail(std::string_view t) const;

  Element parent() const;
  /// First direct child with that name (empty handle when none).
  Element child(std::string_view name) const;
  std::vector<Element> children() const;
  std::vector<Element> children(std::string_view name) const;
  std::size_t child_count() const;
  Element child_at(std::size_t i) const;
  /// Position among the parent's children (npos without a parent).
  std::size_t index() const;
  /// This element and all its descendants in document order; `name` "" takes every element.
  std::vector<Element> iter(std::string_view name = {}) const;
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
  /// Removes every child.
  void clear_children() const;
  /// A deep copy, detached, owned by the document of `target`'s tree.
  Element clone_into(const XmlDoc& target) const;
  /// A deep copy in the same tree, detached.
  Element clone() const;

  /// The document that owns this element.
  TreeStore* store() const;

 private:
  Node* n_ = nullptr;
};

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
  explicit XmlDoc(std::unique_ptr<TreeStore> s);
  std::unique_ptr<TreeStore> s_;
};

/// The complete text of a part: the XML declaration, one line feed, then the tree.
std::string to_doc_xml(Element root);
/// A self-contained fragment: no declaration, and every namespace the element and its
/// descendants use declared on the element itself; the element's tail follows.
std::string to_fragment_xml(Element e);
/// Parses a fragment (one element, as to_fragment_xml writes) into `doc`'s tree,
/// detached. Throws XmlError.
Element parse_fragment_into(const XmlDoc& doc, std::string_view xml);

}  // namespace docx
