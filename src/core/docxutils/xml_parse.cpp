// Parsing XML parts into element trees with expat in namespace mode. No DOCTYPE is
// accepted, so no entity of any kind is ever declared or resolved.
#include <expat.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/common/unicode.h"
#include "core/docxutils/xml.h"
#include "core/docxutils/xml_detail.h"

namespace docx {

namespace {

constexpr char NS_SEP = '}';
// Bytes handed to expat at a time: its own copy of the input stays this small.
constexpr std::size_t CHUNK_BYTES = 256 * 1024;

// The names a parse meets, by expat's spelling ("uri}local" or "local"). A part uses a
// few hundred names hundreds of thousands of times; this answers almost all of them
// without hashing the whole name, and a miss only costs a lookup in the tree's table.
class NameCache {
 public:
  explicit NameCache(NameTable& table) : table_(table) {}

  const std::string* get(const XML_Char* raw) {
    const std::size_t len = std::strlen(raw);
    Slot& s = slots_[slot_of(raw, len)];
    if (s.name && s.raw_len == len && std::memcmp(s.name->data() + s.braced, raw, len) == 0) return s.name;
    std::string_view r(raw, len);
    s.braced = r.find(NS_SEP) != std::string_view::npos;
    if (s.braced) {
      scratch_.assign(1, '{');
      scratch_.append(r);
      r = scratch_;
    }
    s.name = table_.intern(r);
    s.raw_len = len;
    return s.name;
  }

 private:
  static constexpr int SLOT_BITS = 9;
  static constexpr std::size_t SLOTS = std::size_t{1} << SLOT_BITS;
  struct Slot {
    const std::string* name = nullptr;
    std::size_t raw_len = 0;
    bool braced = false;
  };
  // From the length and the last 16 bytes, where names that share a namespace differ.
  static std::size_t slot_of(const char* p, std::size_t len) {
    std::uint64_t a = 0, b = 0;
    if (len >= 16) {
      std::memcpy(&a, p + len - 8, 8);
      std::memcpy(&b, p + len - 16, 8);
    } else {
      for (std::size_t i = 0; i < len; ++i) a = (a << 8) ^ static_cast<unsigned char>(p[i]);
    }
    // A product's top bits depend on every bit of its factors.
    const std::uint64_t h = (a ^ len) * 0x9E3779B97F4A7C15ull + (b ^ (a >> 32)) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::size_t>(h >> (64 - SLOT_BITS));
  }

  NameTable& table_;
  std::string scratch_;
  Slot slots_[SLOTS];
};

struct ParseState {
  XML_Parser parser = nullptr;
  TreeStore* store = nullptr;
  NameCache* names = nullptr;
  std::vector<Node*> stack;
  // The children met so far of each open element, by depth; an element's list is
  // copied into the arena at its end, in exactly its size.
  std::vector<std::vector<Node*>> open_kids;
  std::string error;
  bool keep_decls = true;
};

void stop(ParseState* st, const std::string& why) {
  if (st->error.empty()) st->error = why;
  XML_StopParser(st->parser, XML_FALSE);
}

void XMLCALL on_start(void* ud, const XML_Char* name, const XML_Char** atts) {
  auto* st = static_cast<ParseState*>(ud);
  const std::size_t depth = st->stack.size();
  if (static_cast<int>(depth) >= XmlDoc::MAX_DEPTH) {
    stop(st, "elements nested deeper than " + std::to_string(XmlDoc::MAX_DEPTH));
    return;
  }
  TreeStore* store = st->store;
  Node* n = store->make(st->names->get(name));
  std::uint32_t count = 0;
  while (atts[2 * count]) ++count;
  if (count) {
    n->attrs = store->arena.alloc_array<AttrSlot>(count);
    n->attr_count = n->attr_cap = count;
    for (std::uint32_t i = 0; i < count; ++i)
      n->attrs[i] = AttrSlot{st->names->get(atts[2 * i]), store->copy(atts[2 * i + 1])};
  }
  if (depth == 0) {
    if (store->root && store->root != n) {
      stop(st, "more than one root element");
      return;
    }
    store->root = n;
  } else {
    n->set_parent(st->stack.back());
    st->open_kids[depth - 1].push_back(n);
  }
  st->stack.push_back(n);
  if (st->open_kids.size() <= depth) st->open_kids.resize(depth + 1);
}

void XMLCALL on_end(void* ud, const XML_Char*) {
  auto* st = static_cast<ParseState*>(ud);
  if (st->stack.empty()) return;
  Node* n = st->stack.back();
  std::vector<Node*>& kids = st->open_kids[st->stack.size() - 1];
  if (!kids.empty()) {
    n->kid_count = n->kid_cap = static_cast<std::uint32_t>(kids.size());
    n->kids = st->store->arena.alloc_array<Node*>(kids.size());
    std::copy(kids.begin(), kids.end(), n->kids);
    kids.clear();
  }
  st->stack.pop_back();
}

// Character data may come in several pieces for one text or tail.
void XMLCALL on_text(void* ud, const XML_Char* s, int len) {
  auto* st = static_cast<ParseState*>(ud);
  if (st->stack.empty()) return;  // white space outside the root
  const std::vector<Node*>& kids = st->open_kids[st->stack.size() - 1];
  TreeStore* store = st->store;
  Str& into = kids.empty() ? store->texts_of(st->stack.back()).text : store->texts_of(kids.back()).tail;
  store->append(into, std::string_view(s, static_cast<std::size_t>(len)));
}

void XMLCALL on_ns(void* ud, const XML_Char* prefix, const XML_Char* uri) {
  auto* st = static_cast<ParseState*>(ud);
  if (!st->keep_decls) return;
  std::string p = prefix ? prefix : "";
  std::string u = uri ? uri : "";
  if (u.empty()) return;  // an undeclaration keeps nothing to write back
  for (const auto& [dp, du] : st->store->decls)
    if (dp == p && du == u) return;
  st->store->decls.emplace_back(std::move(p), std::move(u));
}

void XMLCALL on_doctype(void* ud, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  stop(static_cast<ParseState*>(ud), "a DOCTYPE is not allowed in a document part");
}

void XMLCALL on_entity(void* ud, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                       const XML_Char*, const XML_Char*) {
  stop(static_cast<ParseState*>(ud), "entity declarations are not allowed");
}

constexpr const char* NOT_UTF8 = "the part is not valid UTF-8";

// Whether a stretch of a part is UTF-8 without a NUL byte (which never occurs in UTF-8
// XML; it marks UTF-16 text without a byte-order mark).
bool is_clean_utf8(std::string_view piece) {
  return uni::is_valid_utf8(piece) && piece.find('\0') == std::string_view::npos;
}

// The end of the piece of `bytes` that starts at `at`: CHUNK_BYTES long, moved back to
// the start of a character. Valid UTF-8 is valid piece by piece, and text that is not
// is not valid in some piece.
std::size_t piece_end(std::string_view bytes, std::size_t at) {
  std::size_t end = at + std::min(CHUNK_BYTES, bytes.size() - at);
  for (int back = 0; back < 3 && end < bytes.size() && end > at + 1 &&
                     (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80;
       ++back)
    --end;
  return end;
}

// Parses `bytes` into `store`; the root of what was parsed is returned.
Node* parse_into(TreeStore* store, std::string_view bytes, bool keep_decls) {
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
      static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF)
    bytes.remove_prefix(3);
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    if (!is_clean_utf8(bytes)) throw XmlError(NOT_UTF8);
    throw XmlError("the part is too large");
  }

  NameCache names(store->names);
  ParseState st;
  st.store = store;
  st.names = &names;
  st.keep_decls = keep_decls;
  Node* saved_root = store->root;
  store->root = nullptr;
  const XML_Char sep[] = {NS_SEP, 0};
  st.parser = XML_ParserCreate_MM("UTF-8", nullptr, sep);
  if (!st.parser) throw XmlError("out of memory creating the XML parser");
  XML_SetUserData(st.parser, &st);
  XML_SetElementHandler(st.parser, on_start, on_end);
  XML_SetCharacterDataHandler(st.parser, on_text);
  XML_SetStartNamespaceDeclHandler(st.parser, on_ns);
  XML_SetStartDoctypeDeclHandler(st.parser, on_doctype);
  XML_SetEntityDeclHandler(st.parser, on_entity);
  XML_SetParamEntityParsing(st.parser, XML_PARAM_ENTITY_PARSING_NEVER);

  // Each piece is checked just before expat reads it, while it is in cache. The whole part
  // is checked before any XML error is given: text that is not UTF-8 is reported as such.
  XML_Status ok = XML_STATUS_OK;
  bool clean = true;
  std::size_t at = 0;
  for (bool first = true; first || at < bytes.size(); first = false) {
    const std::size_t end = piece_end(bytes, at);
    const std::string_view piece = bytes.substr(at, end - at);
    at = end;
    if (!is_clean_utf8(piece)) {
      clean = false;
      break;
    }
    ok = XML_Parse(st.parser, piece.data(), static_cast<int>(piece.size()), at == bytes.size() ? XML_TRUE : XML_FALSE);
    if (ok != XML_STATUS_OK || at == bytes.size()) break;
  }
  while (clean && at < bytes.size()) {
    const std::size_t end = piece_end(bytes, at);
    clean = is_clean_utf8(bytes.substr(at, end - at));
    at = end;
  }
  std::string err;
  if (!st.error.empty()) {
    err = st.error;
  } else if (ok != XML_STATUS_OK) {
    err = std::string(XML_ErrorString(XML_GetErrorCode(st.parser))) + " at line " +
          std::to_string(XML_GetCurrentLineNumber(st.parser)) + ", column " +
          std::to_string(XML_GetCurrentColumnNumber(st.parser));
  }
  XML_ParserFree(st.parser);
  Node* root = store->root;
  store->root = saved_root;
  if (!clean) throw XmlError(NOT_UTF8);
  if (!err.empty()) throw XmlError("malformed XML: " + err);
  if (!root) throw XmlError("malformed XML: no root element");
  return root;
}

}  // namespace

XmlDoc XmlDoc::parse(std::string_view bytes) {
  auto store = std::make_unique<TreeStore>();
  Node* root = parse_into(store.get(), bytes, true);
  store->root = root;
  return XmlDoc(std::move(store));
}

Element parse_fragment_into(const XmlDoc& doc, std::string_view xml) {
  return Element(parse_into(doc.root().store(), xml, false));
}

}  // namespace docx
