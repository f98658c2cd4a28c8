// Parsing XML parts into element trees with expat in namespace mode. No DOCTYPE is
// accepted, so no entity of any kind is ever declared or resolved.
#include <expat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/common/unicode.h"
#include "core/doc/xml/xml.h"
#include "core/doc/xml/xml_detail.h"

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
  TextRoom text_room = nullptr;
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

// Gives the text of `n`, just read, the room the parse was asked to leave. The text is the
// arena's latest allocation unless children followed it; then it gets none.
void leave_room(TreeStore* store, Node* n, TextRoom room) {
  if (!n->texts || n->texts->text.size == 0) return;
  Str& text = n->texts->text;
  const std::size_t want = text.size + room(text.view());
  if (want > text.cap && want <= UINT32_MAX && store->arena.grow_in_place(text.data, text.cap, want))
    text.cap = static_cast<std::uint32_t>(want);
}

void XMLCALL on_end(void* ud, const XML_Char*) {
  auto* st = static_cast<ParseState*>(ud);
  if (st->stack.empty()) return;
  Node* n = st->stack.back();
  if (st->text_room) leave_room(st->store, n, st->text_room);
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
  if (!uri || !*uri) return;  // an undeclaration keeps nothing to write back
  st->store->decls.note(prefix ? prefix : "", uri);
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

// The bytes of the character a byte starts: 1 for ASCII and for bytes that start none.
std::size_t char_bytes(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

// The length of `data` without a character its end cuts short.
std::size_t whole_chars(std::string_view data) {
  for (std::size_t back = 1; back <= 3 && back <= data.size(); ++back) {
    const auto c = static_cast<unsigned char>(data[data.size() - back]);
    if ((c & 0xC0) == 0x80) continue;
    return char_bytes(c) > back ? data.size() - back : data.size();
  }
  return data.size();
}

}  // namespace

// One part read into a store from pieces of any size, as an inflater gives them. Each
// piece is checked for UTF-8 just before expat reads it, while it is in cache; the rest of
// the part is still checked after an XML fault, since text that is not UTF-8 is reported
// as such before any fault in it.
class PartReader {
 public:
  PartReader(TreeStore* store, bool keep_decls, TextRoom room = nullptr)
      : store_(store), names_(store->names), saved_root_(store->root) {
    st_.store = store;
    st_.names = &names_;
    st_.keep_decls = keep_decls;
    st_.text_room = room;
    const XML_Char sep[] = {NS_SEP, 0};
    st_.parser = XML_ParserCreate_MM("UTF-8", nullptr, sep);
    if (!st_.parser) throw XmlError("out of memory creating the XML parser");
    store->root = nullptr;
    // A part read whole fills its blocks whole: they may be huge pages (see Arena).
    store->arena.prefer_huge_pages(keep_decls);
    XML_SetUserData(st_.parser, &st_);
    XML_SetElementHandler(st_.parser, on_start, on_end);
    XML_SetCharacterDataHandler(st_.parser, on_text);
    XML_SetStartNamespaceDeclHandler(st_.parser, on_ns);
    XML_SetStartDoctypeDeclHandler(st_.parser, on_doctype);
    XML_SetEntityDeclHandler(st_.parser, on_entity);
    XML_SetParamEntityParsing(st_.parser, XML_PARAM_ENTITY_PARSING_NEVER);
  }
  ~PartReader() {
    XML_ParserFree(st_.parser);
    store_->arena.prefer_huge_pages(false);
    store_->root = saved_root_;
  }
  PartReader(const PartReader&) = delete;
  PartReader& operator=(const PartReader&) = delete;

  void feed(std::string_view data) {
    if (!clean_) return;
    if (!cut_.empty()) {
      // The character the last piece cut short takes the bytes it still lacks.
      const std::size_t lacks = char_bytes(static_cast<unsigned char>(cut_[0])) - cut_.size();
      const std::size_t add = std::min(lacks, data.size());
      cut_.append(data.substr(0, add));
      data.remove_prefix(add);
      if (add < lacks) return;
      const std::string whole = std::move(cut_);
      cut_.clear();
      take(whole);
    }
    const std::size_t end = whole_chars(data);
    for (std::size_t at = 0; at < end && clean_;) {
      const std::string_view slice = data.substr(at, std::min(CHUNK_BYTES, end - at));
      const std::size_t n = at + slice.size() < end ? std::max<std::size_t>(whole_chars(slice), 1) : slice.size();
      take(data.substr(at, n));
      at += n;
    }
    cut_.assign(data.substr(end));
  }

  std::uint64_t scanned_bytes() const { return scanned_; }

  // The root of the part; throws XmlError.
  Node* finish() {
    if (!cut_.empty()) clean_ = false;  // the part ends inside a character
    if (clean_ && ok_ == XML_STATUS_OK && !held_.empty()) parse(held_);
    if (clean_ && ok_ == XML_STATUS_OK) {
      scanned_ += unfinished_;
      ok_ = XML_Parse(st_.parser, "", 0, XML_TRUE);
    }
    if (!clean_) throw XmlError(NOT_UTF8);
    if (!st_.error.empty()) throw XmlError("malformed XML: " + st_.error);
    if (ok_ != XML_STATUS_OK)
      throw XmlError("malformed XML: " + std::string(XML_ErrorString(XML_GetErrorCode(st_.parser))) + " at line " +
                     std::to_string(XML_GetCurrentLineNumber(st_.parser)) + ", column " +
                     std::to_string(XML_GetCurrentColumnNumber(st_.parser)));
    if (!store_->root) throw XmlError("malformed XML: no root element");
    return store_->root;
  }

 private:
  // Whole characters: checked, then read by expat unless it has given up.
  void take(std::string_view chars) {
    if (at_start_ && !chars.empty()) {
      at_start_ = false;
      if (chars.starts_with("\xEF\xBB\xBF")) chars.remove_prefix(3);  // a byte-order mark
    }
    if (!is_clean_utf8(chars)) {
      clean_ = false;
      return;
    }
    if (ok_ != XML_STATUS_OK) return;
    // Expat reads a token that a piece left unfinished again from its start with the next
    // piece; a token longer than a piece (a 40 MB attribute value) would be read once per
    // piece, in time growing with the square of its length. So it is handed nothing until
    // at least as many new bytes have come as it holds unfinished: each call at least
    // doubles what the token has, and every byte is read a bounded number of times.
    if (held_.size() + chars.size() < unfinished_) {
      held_.append(chars);
      return;
    }
    if (held_.empty()) {
      parse(chars);
    } else {
      held_.append(chars);
      parse(held_);
      held_.clear();
    }
  }

  void parse(std::string_view chars) {
    scanned_ += unfinished_ + chars.size();
    ok_ = XML_Parse(st_.parser, chars.data(), static_cast<int>(chars.size()), XML_FALSE);
    fed_ += chars.size();
    // Outside a handler, the current byte is where expat stopped: the start of the token
    // it could not finish yet.
    const XML_Index stopped = XML_GetCurrentByteIndex(st_.parser);
    unfinished_ = stopped >= 0 && static_cast<std::uint64_t>(stopped) <= fed_ ? fed_ - static_cast<std::uint64_t>(stopped) : 0;
  }

  TreeStore* store_;
  NameCache names_;
  Node* saved_root_;
  ParseState st_;
  std::string cut_;  // the start of a character the last piece cut short
  std::string held_;  // checked bytes waiting until expat can make progress with them
  std::uint64_t fed_ = 0;         // bytes handed to expat
  std::uint64_t unfinished_ = 0;  // of those, the bytes of the token it could not finish
  std::uint64_t scanned_ = 0;     // bytes expat has read, a token read again counted again
  bool at_start_ = true;
  bool clean_ = true;
  XML_Status ok_ = XML_STATUS_OK;
};

namespace {

// Parses `bytes` into `store`; the root of what was parsed is returned.
Node* parse_into(TreeStore* store, std::string_view bytes, bool keep_decls) {
  const std::string_view body = bytes.substr(bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0);
  if (body.size() > static_cast<std::size_t>(INT32_MAX)) {
    if (!is_clean_utf8(body)) throw XmlError(NOT_UTF8);
    throw XmlError("the part is too large");
  }
  PartReader reader(store, keep_decls);
  reader.feed(bytes);
  return reader.finish();
}

}  // namespace

XmlStreamParser::XmlStreamParser(TextRoom room)
    : store_(std::make_unique<TreeStore>()), reader_(std::make_unique<PartReader>(store_.get(), true, room)) {}

XmlStreamParser::~XmlStreamParser() = default;

void XmlStreamParser::feed(std::string_view piece) { reader_->feed(piece); }

std::uint64_t XmlStreamParser::scanned_bytes() const { return reader_ ? reader_->scanned_bytes() : scanned_; }

XmlDoc XmlStreamParser::finish() {
  Node* root = reader_->finish();
  scanned_ = reader_->scanned_bytes();
  reader_.reset();
  store_->root = root;
  return XmlDoc(std::move(store_));
}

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
