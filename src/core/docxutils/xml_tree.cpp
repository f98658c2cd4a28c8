/*
 * Implements an element tree whose nodes are made by a TreeStore and edited through Element, a
 * light handle around a node pointer. Edits go through a const handle because they change the
 * node, not the handle. Placement ends in attach, which first unlinks the node from its old
 * parent, so a node sits in one child list at a time. Reads on an empty handle give empty results,
 * while most edits assert a node.
 */
#include "core/docxutils/xml.h"

#include <algorithm>
#include <cassert>
#include <climits>

#include "core/docxutils/xml_detail.h"

namespace docx {

namespace {
// Accessors that return references hand these out for an empty handle, so the reference outlives
// the call.
const std::string EMPTY;
const std::vector<Attr> NO_ATTRS;

// Unlinks the node but does not free it: its subtree stays intact and can be attached again.
void detach(Node* n) {
  if (!n->parent) return;
  auto& kids = n->parent->kids;
  kids.erase(std::find(kids.begin(), kids.end(), n));
  n->parent = nullptr;
}

void attach(Node* parent, std::size_t i, Node* n) {
  assert(n->owner == parent->owner && "an element moves only within its own tree");
  assert(n != parent && "an element cannot contain itself");
  detach(n);
  // Clamping comes after detach, which may have shortened this same list. It also turns the index
  // -1, the largest size_t, into "append".
  i = std::min(i, parent->kids.size());
  parent->kids.insert(parent->kids.begin() + static_cast<long>(i), n);
  n->parent = parent;
}

// The copy's top node has no parent, so the caller must attach it. Its nodes come from dst, which
// may differ from the source's store.
Node* copy_tree(const Node* src, TreeStore* dst) {
  Node* n = dst->make(src->name);
  n->attrs = src->attrs;
  n->text = src->text;
  n->tail = src->tail;
  for (const Node* k : src->kids) {
    Node* c = copy_tree(k, dst);
    c->parent = n;
    n->kids.push_back(c);
  }
  return n;
}

// Preorder, so matches come in document order, n itself included; an empty name matches every
// element.
void collect(Node* n, std::string_view name, std::vector<Element>& out) {
  if (name.empty() || n->name == name) out.emplace_back(n);
  for (Node* k : n->kids) collect(k, name, out);
}

// Depth first and without testing n itself: a match deep under the first child wins over the
// second child.
Node* find_desc(Node* n, std::string_view name) {
  for (Node* k : n->kids) {
    if (k->name == name) return k;
    if (Node* f = find_desc(k, name)) return f;
  }
  return nullptr;
}

int rank_of(std::string_view parent, std::string_view child) {
  int r = schema_rank(parent, child);
  return r < 0 ? INT_MAX : r;  // unknown names and other namespaces rank last
}
}  // namespace

const std::string& Element::name() const { return n_ ? n_->name : EMPTY; }

std::string_view Element::local() const {
  if (!n_) return {};
  std::string_view s = n_->name;
  auto p = s.find('}');
  // "{u}p" gives "p"; a name without a namespace comes back whole.
  return p == std::string_view::npos ? s : s.substr(p + 1);
}

std::string_view Element::ns() const {
  if (!n_ || n_->name.empty() || n_->name[0] != '{') return {};
  std::string_view s = n_->name;
  return s.substr(1, s.find('}') - 1);
}

// An absent attribute and an empty one look alike here; attr_opt tells them apart. The view points
// into the node, so changing or removing the attribute can invalidate it.
std::string_view Element::attr(std::string_view name) const {
  if (!n_) return {};
  for (const auto& [k, v] : n_->attrs)
    if (k == name) return v;
  return {};
}

std::optional<std::string> Element::attr_opt(std::string_view name) const {
  if (!n_) return std::nullopt;
  for (const auto& [k, v] : n_->attrs)
    if (k == name) return v;
  return std::nullopt;
}

bool Element::has_attr(std::string_view name) const { return attr_opt(name).has_value(); }

const std::vector<Attr>& Element::attrs() const { return n_ ? n_->attrs : NO_ATTRS; }

Element Element::set(std::string_view name, std::string_view value) const {
  assert(n_ && "set on an empty handle");
  for (auto& [k, v] : n_->attrs)
    if (k == name) { v = std::string(value); return *this; }
  n_->attrs.emplace_back(std::string(name), std::string(value));
  return *this;
}

void Element::remove_attr(std::string_view name) const {
  if (!n_) return;
  auto& a = n_->attrs;
  a.erase(std::remove_if(a.begin(), a.end(), [&](const Attr& x) { return x.first == name; }), a.end());
}

const std::string& Element::text() const { return n_ ? n_->text : EMPTY; }
const std::string& Element::tail() const { return n_ ? n_->tail : EMPTY; }
void Element::set_text(std::string_view t) const { assert(n_); n_->text = std::string(t); }
void Element::set_tail(std::string_view t) const { assert(n_); n_->tail = std::string(t); }

Element Element::parent() const { return Element(n_ ? n_->parent : nullptr); }

Element Element::child(std::string_view name) const {
  if (!n_) return {};
  for (Node* k : n_->kids)
    if (k->name == name) return Element(k);
  return {};
}

std::vector<Element> Element::children() const {
  std::vector<Element> out;
  if (n_) for (Node* k : n_->kids) out.emplace_back(k);
  return out;
}

std::vector<Element> Element::children(std::string_view name) const {
  std::vector<Element> out;
  if (n_) for (Node* k : n_->kids) if (k->name == name) out.emplace_back(k);
  return out;
}

std::size_t Element::child_count() const { return n_ ? n_->kids.size() : 0; }

Element Element::child_at(std::size_t i) const {
  return (n_ && i < n_->kids.size()) ? Element(n_->kids[i]) : Element();
}

std::size_t Element::index() const {
  if (!n_ || !n_->parent) return static_cast<std::size_t>(-1);
  const auto& kids = n_->parent->kids;
  return static_cast<std::size_t>(std::find(kids.begin(), kids.end(), n_) - kids.begin());
}

std::vector<Element> Element::iter(std::string_view name) const {
  std::vector<Element> out;
  if (n_) collect(n_, name, out);
  return out;
}

Element Element::find(std::string_view name) const { return Element(n_ ? find_desc(n_, name) : nullptr); }

// The walk starts at other itself, so an element counts as its own ancestor.
bool Element::is_ancestor_of(Element other) const {
  for (Node* p = other.n_; p; p = p->parent)
    if (p == n_) return n_ != nullptr;
  return false;
}

Element Element::append(std::string_view name) const { return insert(child_count(), name); }

Element Element::insert(std::size_t i, std::string_view name) const {
  assert(n_ && "insert on an empty handle");
  Node* k = n_->owner->make(name);
  attach(n_, i, k);
  return Element(k);
}

Element Element::insert_before(Element ref, std::string_view name) const {
  // A ref that is empty or not a child of this element means the end of the list.
  std::size_t i = ref && ref.parent() == *this ? ref.index() : child_count();
  return insert(i, name);
}

void Element::append(Element e) const { insert(static_cast<std::size_t>(-1), e); }

void Element::insert(std::size_t i, Element e) const {
  assert(n_ && e && "insert with an empty handle");
  if (e.n_->parent == n_) {
    // Moving within the same parent: the index refers to the list before removal.
    std::size_t old = e.index();
    detach(e.n_);
    // With children a, b, c, insert(2, a) detaches a, leaving b, c; index 2 becomes 1 and the
    // result is b, a, c.
    if (i != static_cast<std::size_t>(-1) && old < i) --i;
  }
  attach(n_, i, e.n_);
}

void Element::insert_before(Element ref, Element e) const {
  // Without this, detaching e would also detach ref, its index would be -1 and the element would
  // jump to the end.
  if (e == ref) return;
  if (!ref || ref.parent() != *this) { append(e); return; }
  // Detach first, so that ref.index() is read from the list e will enter.
  detach(e.n_);
  attach(n_, ref.index(), e.n_);
}

Element Element::ensure(std::string_view name) const {
  if (Element c = child(name)) return c;
  Element e(n_->owner->make(name));
  insert_ordered(e);
  return e;
}

// Places e before the first child of higher rank, hence after its equals: among ranks 1, 3, 3, 5 a
// new 3 goes to index 3. An unknown name ranks INT_MAX, which nothing exceeds, so it goes last.
void Element::insert_ordered(Element e) const {
  assert(n_ && e);
  detach(e.n_);
  const int r = rank_of(n_->name, e.n_->name);
  std::size_t i = 0;
  for (; i < n_->kids.size(); ++i)
    if (rank_of(n_->name, n_->kids[i]->name) > r) break;
  attach(n_, i, e.n_);
}

void Element::remove() const {
  if (n_) detach(n_);
}

void Element::clear_children() const {
  if (!n_) return;
  // A stale parent would make a later detach search a list that no longer holds the node.
  for (Node* k : n_->kids) k->parent = nullptr;
  n_->kids.clear();
}

// The target's store is reached through its root, so the target must have one. The copy is left
// unattached.
Element Element::clone_into(const XmlDoc& target) const {
  assert(n_);
  return Element(copy_tree(n_, target.root().n_->owner));
}

Element Element::clone() const {
  assert(n_);
  return Element(copy_tree(n_, n_->owner));
}

TreeStore* Element::store() const { return n_ ? n_->owner : nullptr; }

// XmlDoc

XmlDoc::XmlDoc(std::string_view root_name) : s_(std::make_unique<TreeStore>()) {
  s_->root = s_->make(root_name);
}
XmlDoc::XmlDoc(std::unique_ptr<TreeStore> s) : s_(std::move(s)) {}
// Defaulted here, where TreeStore is complete, as unique_ptr needs to delete it.
XmlDoc::~XmlDoc() = default;
XmlDoc::XmlDoc(XmlDoc&&) noexcept = default;
XmlDoc& XmlDoc::operator=(XmlDoc&&) noexcept = default;

Element XmlDoc::root() const { return Element(s_->root); }
// The new element has no parent until it is inserted somewhere in this document's tree.
Element XmlDoc::create(std::string_view name) const { return Element(s_->make(name)); }
const std::vector<NsDecl>& XmlDoc::ns_decls() const { return s_->decls; }
// The first declaration of a prefix wins; a later one is ignored even if its namespace differs.
void XmlDoc::declare(std::string_view prefix, std::string_view ns) {
  for (const auto& [p, u] : s_->decls)
    if (p == prefix) return;
  s_->decls.emplace_back(std::string(prefix), std::string(ns));
}

}  // namespace docx
