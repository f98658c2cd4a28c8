// xml_tree.cpp: the element handle: names, attributes, texts and tails, children in
// order, and the edits that move, insert, order and remove elements.
#include "core/doc/xml/xml.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <unordered_set>

#include "core/doc/xml/xml_detail.h"

namespace docx {

namespace {

constexpr std::size_t NPOS = static_cast<std::size_t>(-1);

// Scans the parent's child array, so the cost grows with the number of siblings. `n` must have a
// parent: the pointer is used without a check.
std::size_t position_in_parent(const Node* n) {
  const Node* p = n->parent();
  return static_cast<std::size_t>(std::find(p->kids, p->kids + p->kid_count, n) - p->kids);
}

// Closes the gap in the parent's array by shifting later siblings left. The array keeps its
// capacity and nothing is freed, so handles to `n` and its subtree still work, and its tail goes
// with it because the tail is stored in the node. An element without a parent is left as it is,
// which lets callers detach first and then call attach, which detaches again.
void detach(Node* n) {
  Node* p = n->parent();
  if (!p) return;
  const std::size_t i = position_in_parent(n);
  std::copy(p->kids + i + 1, p->kids + p->kid_count, p->kids + i);
  --p->kid_count;
  // Puts the owner in place of the parent link: from here on the node counts as parentless but
  // still knows its tree.
  n->set_owner(p->owner());
}

void attach(Node* parent, std::size_t i, Node* n) {
  TreeStore* s = parent->owner();
  assert(n->owner() == s && "an element moves only within its own tree");
  assert(n != parent && "an element cannot contain itself");
  // Must come before the count is read and the index clamped: when `n` is already a child of
  // `parent`, this shortens the very array it is about to enter. `i` therefore refers to the list
  // without `n`.
  detach(n);
  s->arena.make_room(parent->kids, parent->kid_count, parent->kid_cap, 4);
  // An index past the end, NPOS included, means append.
  i = std::min<std::size_t>(i, parent->kid_count);
  // Source and destination overlap by all but one slot, so the copy runs from the back; a forward
  // copy would overwrite children not yet moved.
  std::copy_backward(parent->kids + i, parent->kids + parent->kid_count, parent->kids + parent->kid_count + 1);
  parent->kids[i] = n;
  ++parent->kid_count;
  n->set_parent(parent);
}

// Deep copy by recursion, one call per element. The copy of `src` comes back without a parent,
// owned by `dst`, with its tail included. Its arrays are allocated at exactly the source's counts,
// so the first attribute or child added later makes make_room allocate again.
Node* copy_tree(const Node* src, TreeStore* dst) {
  // Within one tree a name is already interned; another tree interns it again.
  const bool same_tree = src->owner() == dst;
  auto name_in_dst = [&](const std::string* name) { return same_tree ? name : dst->names.intern(*name); };
  Node* n = dst->make(name_in_dst(src->name));
  if (src->attr_count) {
    n->attrs = dst->arena.alloc_array<AttrSlot>(src->attr_count);
    n->attr_count = n->attr_cap = src->attr_count;
    for (std::uint32_t i = 0; i < src->attr_count; ++i)
      n->attrs[i] = AttrSlot{name_in_dst(src->attrs[i].name), dst->copy(src->attrs[i].value.view())};
  }
  if (src->texts) {
    NodeText& t = dst->texts_of(n);
    t.text = dst->copy(src->texts->text.view());
    t.tail = dst->copy(src->texts->tail.view());
  }
  if (src->kid_count) {
    n->kids = dst->arena.alloc_array<Node*>(src->kid_count);
    n->kid_count = n->kid_cap = src->kid_count;
    for (std::uint32_t i = 0; i < src->kid_count; ++i) {
      Node* c = copy_tree(src->kids[i], dst);
      c->set_parent(n);
      n->kids[i] = c;
    }
  }
  return n;
}

// Depth-first in document order: a child is tested before its own descendants, and those before
// its next sibling. `n` itself is not tested.
Node* find_desc(Node* n, std::string_view name) {
  for (std::uint32_t i = 0; i < n->kid_count; ++i) {
    Node* k = n->kids[i];
    if (name_is(k->name, name)) return k;
    if (Node* f = find_desc(k, name)) return f;
  }
  return nullptr;
}

int rank_of(std::string_view parent, std::string_view child) {
  int r = schema_rank(parent, child);
  return r < 0 ? INT_MAX : r;  // unknown names and other namespaces rank last
}
}  // namespace

std::string_view Element::local() const {
  if (!n_) return {};
  std::string_view s = *n_->name;
  auto p = s.find('}');
  return p == std::string_view::npos ? s : s.substr(p + 1);
}

// For "{urn:a}p" the closing brace is at 6, so this takes 5 characters from position 1: "urn:a". A
// name without a leading brace has no namespace and gives an empty view.
std::string_view Element::ns() const {
  if (!n_ || n_->name->empty() || (*n_->name)[0] != '{') return {};
  std::string_view s = *n_->name;
  return s.substr(1, s.find('}') - 1);
}

std::optional<std::string> Element::attr_opt(std::string_view name) const {
  if (const AttrSlot* a = find_attr(name)) return std::string(a->value.view());
  return std::nullopt;
}

Element Element::set(std::string_view name, std::string_view value) const {
  assert(n_ && "set on an empty handle");
  TreeStore* s = n_->owner();
  if (const AttrSlot* a = find_attr(name)) {
    // Overwrites the value where it lies when it fits its room, so a view taken of the old value
    // may change under its holder.
    s->assign(const_cast<AttrSlot*>(a)->value, value);
    return *this;
  }
  s->arena.make_room(n_->attrs, n_->attr_count, n_->attr_cap, 2);
  n_->attrs[n_->attr_count++] = AttrSlot{s->names.intern(name), s->copy(value)};
  return *this;
}

// Takes exactly `n` slots, where set() doubles from 2 as it fills. The old array stays in the
// arena until the tree goes, so reserving once before many set() calls avoids leaving several
// outgrown arrays behind.
void Element::reserve_attrs(std::size_t n) const {
  assert(n_ && "reserve_attrs on an empty handle");
  if (n <= n_->attr_cap) return;
  TreeStore* s = n_->owner();
  AttrSlot* more = s->arena.alloc_array<AttrSlot>(n);
  std::copy(n_->attrs, n_->attrs + n_->attr_count, more);
  n_->attrs = more;
  n_->attr_cap = static_cast<std::uint32_t>(n);
}

void Element::remove_attr(std::string_view name) const {
  if (!n_) return;
  AttrSlot* end = std::remove_if(n_->attrs, n_->attrs + n_->attr_count,
                                 [&](const AttrSlot& a) { return name_is(a.name, name); });
  n_->attr_count = static_cast<std::uint32_t>(end - n_->attrs);
}

void Element::set_text(std::string_view t) const {
  assert(n_);
  TreeStore* s = n_->owner();
  s->assign(s->texts_of(n_).text, t);
}

// Unlike set_text, text that does not fit gets room of exactly its size rather than at least twice
// the old, which saves arena space when no further growth is expected.
void Element::set_text_exact(std::string_view t) const {
  assert(n_);
  TreeStore* s = n_->owner();
  Str& text = s->texts_of(n_).text;
  if (t.size() <= text.cap) s->assign(text, t);
  else text = s->copy(t);
}

void Element::set_tail(std::string_view t) const {
  assert(n_);
  TreeStore* s = n_->owner();
  s->assign(s->texts_of(n_).tail, t);
}

std::vector<Element> Element::children() const {
  std::vector<Element> out;
  if (!n_) return out;
  out.reserve(n_->kid_count);
  for (std::uint32_t i = 0; i < n_->kid_count; ++i) out.emplace_back(n_->kids[i]);
  return out;
}

std::vector<Element> Element::children(std::string_view name) const {
  std::vector<Element> out;
  for (Element k : kids(name)) out.push_back(k);
  return out;
}

std::size_t Element::index() const {
  if (!n_ || !n_->parent()) return NPOS;
  return position_in_parent(n_);
}

std::vector<Element> Element::iter(std::string_view name) const {
  std::vector<Element> out;
  walk(name, [&](Element e) { out.push_back(e); });
  return out;
}

Element Element::find(std::string_view name) const { return Element(n_ ? find_desc(n_, name) : nullptr); }

// The walk starts at `other` itself, so an element counts as its own ancestor. An empty handle on
// either side gives false.
bool Element::is_ancestor_of(Element other) const {
  for (Node* p = other.n_; p; p = p->parent())
    if (p == n_) return n_ != nullptr;
  return false;
}

Element Element::append(std::string_view name) const { return insert(child_count(), name); }

Element Element::insert(std::size_t i, std::string_view name) const {
  assert(n_ && "insert on an empty handle");
  Node* k = n_->owner()->make(name);
  attach(n_, i, k);
  return Element(k);
}

Element Element::insert_before(Element ref, std::string_view name) const {
  std::size_t i = ref && ref.parent() == *this ? ref.index() : child_count();
  return insert(i, name);
}

void Element::append(Element e) const { insert(NPOS, e); }

void Element::insert(std::size_t i, Element e) const {
  assert(n_ && e && "insert with an empty handle");
  if (e.n_->parent() == n_) {
    // Moving within the same parent: the index refers to the list before removal.
    std::size_t old = e.index();
    detach(e.n_);
    // With children A B C, insert(2, A) means before C. Removing A from 0 moves C to 1, so `i`
    // drops to 1 and the result is B A C.
    if (i != NPOS && old < i) --i;
  }
  attach(n_, i, e.n_);
}

void Element::insert_before(Element ref, Element e) const {
  // Without this, detaching `e` would leave `ref` with no index and the element would end up last.
  if (e == ref) return;
  if (!ref || ref.parent() != *this) { append(e); return; }
  // Detached before ref.index() is read, so the index already allows for the gap when both share
  // this parent.
  detach(e.n_);
  attach(n_, ref.index(), e.n_);
}

Element Element::ensure(std::string_view name) const {
  if (Element c = child(name)) return c;
  Element e(n_->owner()->make(name));
  insert_ordered(e);
  return e;
}

// Places `e` before the first child of higher rank, thus after those of equal rank: among ranks 0,
// 2, 2, 5 a new 2 goes to index 3. A child of unknown rank goes last, since nothing exceeds
// INT_MAX. Existing children are not reordered.
void Element::insert_ordered(Element e) const {
  assert(n_ && e);
  detach(e.n_);
  const int r = rank_of(*n_->name, *e.n_->name);
  std::size_t i = 0;
  for (; i < n_->kid_count; ++i)
    if (rank_of(*n_->name, *n_->kids[i]->name) > r) break;
  attach(n_, i, e.n_);
}

void Element::remove() const {
  if (n_) detach(n_);
}

// Compacts each affected parent's array in one pass, where remove() on each element would search
// and shift the siblings every time. Empty handles, parentless elements and duplicates are
// skipped, and the remaining children keep their order.
void Element::remove_all(const std::vector<Element>& elements) {
  std::unordered_set<const Node*> gone;
  std::vector<Node*> parents;
  for (const Element& e : elements) {
    if (!e.n_ || !e.n_->parent() || !gone.insert(e.n_).second) continue;
    parents.push_back(e.n_->parent());
  }
  std::sort(parents.begin(), parents.end());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  for (Node* p : parents) {
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < p->kid_count; ++i) {
      Node* k = p->kids[i];
      if (gone.count(k)) k->set_owner(p->owner());
      else p->kids[kept++] = k;
    }
    p->kid_count = kept;
  }
}

void Element::clear_children() const {
  if (!n_) return;
  TreeStore* s = n_->owner();
  for (std::uint32_t i = 0; i < n_->kid_count; ++i) n_->kids[i]->set_owner(s);
  n_->kid_count = 0;
}

// The way to bring an element into another tree, since attach asserts that both nodes share an
// owner. The copy is parentless until it is inserted.
Element Element::clone_into(const XmlDoc& target) const {
  assert(n_);
  return Element(copy_tree(n_, target.root().n_->owner()));
}

Element Element::clone() const {
  assert(n_);
  return Element(copy_tree(n_, n_->owner()));
}

// XmlDoc

XmlDoc::XmlDoc(std::string_view root_name) : s_(std::make_unique<TreeStore>()) {
  s_->root = s_->make(root_name);
}
XmlDoc::XmlDoc(std::unique_ptr<TreeStore> s) : s_(std::move(s)) {}
// Defaulted here because destroying the unique_ptr needs the full definition of TreeStore, which
// xml_detail.h supplies. A move hands over the store's pointer, so nodes stay at their addresses
// and existing handles keep working.
XmlDoc::~XmlDoc() = default;
XmlDoc::XmlDoc(XmlDoc&&) noexcept = default;
XmlDoc& XmlDoc::operator=(XmlDoc&&) noexcept = default;

Element XmlDoc::root() const { return Element(s_->root); }
Element XmlDoc::create(std::string_view name) const { return Element(s_->make(name)); }
const std::vector<NsDecl>& XmlDoc::ns_decls() const { return s_->decls.list(); }
void XmlDoc::declare(std::string_view prefix, std::string_view ns) {
  // The first declaration of a prefix wins; a later one with another namespace is ignored.
  if (!s_->decls.has_prefix(prefix)) s_->decls.add(prefix, ns);
}

}  // namespace docx
