// Writing element trees back as XML text. The prefixes w, wp, a and pic are fixed;
// every other namespace keeps the prefix its part declared, and every declaration
// of the parsed part is written again on the root, used or not, because consumers
// reject a part whose Ignorable list names an undeclared prefix.
#include <array>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "core/common/unicode.h"
#include "core/doc/xml/names.h"
#include "core/doc/xml/xml.h"
#include "core/doc/xml/xml_detail.h"

namespace docx {

namespace {

struct Fixed {
  const std::string* ns;
  const char* prefix;
};
// The output prefix table: w, wp, a, pic, in this order.
const Fixed FIXED[] = {{&W, "w"}, {&WP, "wp"}, {&A, "a"}, {&PIC, "pic"}};

// A part written a piece at a time goes out in pieces of about this size.
constexpr std::size_t PIECE_BYTES = 64 << 10;

const char DOC_XML_DECL[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

bool is_default_ns(std::string_view ns) { return ns == CT_NS || ns == REL_NS; }

std::string_view ns_of(std::string_view braced) {
  if (braced.empty() || braced[0] != '{') return {};
  return braced.substr(1, braced.find('}') - 1);
}
std::string_view local_of(std::string_view braced) {
  auto p = braced.find('}');
  return p == std::string_view::npos ? braced : braced.substr(p + 1);
}

// Whether the three bytes at `p` are one three-byte sequence of a character that XML 1.0
// allows, the form of every Chinese character: such a character is written as it stands.
bool is_plain_three_byte(const unsigned char* p) {
  if ((p[0] & 0xF0) != 0xE0 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80) return false;
  const char32_t cp = (static_cast<char32_t>(p[0] & 0x0F) << 12) | (static_cast<char32_t>(p[1] & 0x3F) << 6) |
                      static_cast<char32_t>(p[2] & 0x3F);
  return cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF) && cp < 0xFFFE;
}

// Counts the bytes a text takes without writing it: the writing code run over this
// instead of a string measures exactly what it would write.
struct ByteCount {
  std::size_t bytes = 0;
  void append(const char*, std::size_t n) { bytes += n; }
  ByteCount& operator+=(std::string_view s) {
    bytes += s.size();
    return *this;
  }
  ByteCount& operator+=(char) {
    ++bytes;
    return *this;
  }
};

template <class Out>
void escape_into(Out& out, std::string_view s, bool attr) {
  // Stretches that need no reference and drop nothing go out in one piece.
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  std::size_t kept = 0;  // start of the stretch not yet written
  const auto flush = [&](std::size_t end) {
    if (end > kept) out.append(s.data() + kept, end - kept);
  };
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t start = i;
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      const bool plain = c >= 0x20 ? c != '&' && c != '<' && c != '>' && !(attr && c == '"')
                                   : !attr && (c == '\n' || c == '\t');
      if (plain) continue;
      flush(start);
      kept = i;
      switch (c) {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        default: break;
      }
      // A reader turns a raw carriage return into a line feed everywhere, and a raw line
      // feed or tab in an attribute value into a space; as references they come back.
      if (c == '\r') { out += "&#13;"; continue; }
      if (attr) {
        if (c == '"') { out += "&quot;"; continue; }
        if (c == '\n') { out += "&#10;"; continue; }
        if (c == '\t') { out += "&#09;"; continue; }
      }
      continue;  // forbidden in XML 1.0
    }
    if (i + 3 <= s.size() && is_plain_three_byte(p + i)) {
      i += 3;
      continue;
    }
    char32_t cp = uni::next_cp(s, i);
    if ((cp == 0xFFFD && i - start != 3) || !uni::is_xml_char(cp)) {  // malformed byte, or forbidden
      flush(start);
      kept = i;
    }
  }
  flush(s.size());
}

class Writer {
 public:
  Writer(const std::vector<NsDecl>& parsed, const Node* root, bool fragment) : fragment_(fragment) {
    // A default namespace declared anywhere is written on the root, which would pull
    // elements in no namespace into it; where such elements exist, names of that
    // namespace get a prefix instead.
    default_allowed_ = !has_unqualified_element(root);
    // A part may declare a prefix on every paragraph: room for all of them at once.
    std::unordered_set<std::string_view> seen_prefixes(parsed.size());
    by_ns_.reserve(parsed.size());
    used_prefixes_.reserve(parsed.size());
    if (!fragment) decls_.reserve(parsed.size());
    for (const auto& d : parsed) {
      if (is_reserved_clash(d) || !seen_prefixes.insert(d.first).second) continue;
      if (d.first.empty()) {
        if (!default_allowed_) continue;
        has_default_ = true;
        default_ns_ = d.second;
      } else if (!by_ns_.count(d.second)) {
        by_ns_[d.second] = d.first;
      }
      used_prefixes_.insert(d.first);
      if (!fragment) decls_.add(d.first, d.second);
    }
  }

  static bool has_unqualified_element(const Node* n) {
    if (n->name->empty() || (*n->name)[0] != '{') return true;
    for (std::uint32_t i = 0; i < n->kid_count; ++i)
      if (has_unqualified_element(n->kids[i])) return true;
    return false;
  }

  /// Appends the part to `out`; with `piece`, hands `out` over and empties it each time it
  /// holds a piece's worth, and once more at the end. The prefix of every name is settled
  /// before anything is written, so the declarations go on the root's start tag as it is
  /// written and the text is never moved once written. A ByteCount as `out` measures it.
  template <class Out>
  void write(Out& out, const Node* root, const std::function<void(std::string_view)>* piece) {
    root_ = root;
    if (!settled_) settle_names(root);
    settled_ = true;
    piece_ = piece;
    write_node(out, root);
    if constexpr (std::is_same_v<Out, std::string>)
      if (piece_ && !out.empty()) hand_over(out);
  }

 private:
  static bool is_reserved_clash(const NsDecl& d) {
    for (const auto& f : FIXED)
      if (d.first == f.prefix && d.second != *f.ns) return true;
    return d.first == "xml";
  }

  template <class Out>
  static void add_decl(Out& out, const std::string& p, const std::string& u) {
    out += p.empty() ? " xmlns=\"" : " xmlns:" + p + "=\"";
    escape_into(out, u, true);
    out += '"';
  }

  void need(std::string_view prefix, std::string_view ns) {
    if (decls_.add(prefix, ns)) used_prefixes_.insert(std::string(prefix));
  }

  // Writes the qualified name for a braced name, declaring what it needs.
  void qname(std::string& out, std::string_view braced, bool is_attr) {
    std::string_view ns = ns_of(braced);
    std::string_view local = local_of(braced);
    if (ns.empty()) { out += local; return; }
    if (ns == XML_NS) { out += "xml:"; out += local; return; }
    for (const auto& f : FIXED) {
      if (ns == *f.ns) {
        need(f.prefix, ns);
        out += f.prefix; out += ':'; out += local;
        return;
      }
    }
    if (!is_attr && is_default_ns(ns) && default_allowed_) {
      if (!has_default_ || default_ns_ == ns) {
        if (!has_default_) { has_default_ = true; default_ns_ = std::string(ns); need("", ns); }
        out += local;
        return;
      }
    }
    if (!is_attr && has_default_ && default_ns_ == ns) {
      if (fragment_) need("", ns);
      out += local;
      return;
    }
    auto it = by_ns_.find(std::string(ns));
    std::string prefix;
    if (it != by_ns_.end()) {
      prefix = it->second;
    } else {
      for (int k = 0;; ++k) {
        prefix = "ns" + std::to_string(k);
        if (!used_prefixes_.count(prefix)) break;
      }
      by_ns_[std::string(ns)] = prefix;
    }
    need(prefix, ns);
    out += prefix; out += ':'; out += local;
  }

  // The qualified name of an interned name. Once a name has been written, its prefix
  // and declaration are settled, so each name is worked out once per write. A part uses
  // a few dozen names over and over: each is found again in a slot picked by its pointer
  // before the map is asked.
  const std::string& qname_of(const std::string* braced, bool is_attr) {
    Recent& slot = (is_attr ? recent_attrs_ : recent_elements_)[slot_of(braced)];
    if (slot.name == braced) return *slot.qname;
    auto& known = is_attr ? attr_qnames_ : element_qnames_;
    auto it = known.find(braced);
    if (it == known.end()) {
      std::string q;
      qname(q, *braced, is_attr);
      it = known.emplace(braced, std::move(q)).first;
    }
    slot = {braced, &it->second};  // a map's entries stay where they are
    return it->second;
  }

  struct Recent {
    const std::string* name = nullptr;
    const std::string* qname = nullptr;
  };
  static constexpr unsigned RECENT_BITS = 8;
  static std::size_t slot_of(const std::string* name) {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(name));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - RECENT_BITS));
  }

  // Works out the qualified names in the order write_node meets them: the declarations
  // they need, and the prefixes made up for namespaces the part never declared, come out
  // as writing alone would give them.
  void settle_names(const Node* n) {
    qname_of(n->name, false);
    for (std::uint32_t i = 0; i < n->attr_count; ++i) qname_of(n->attrs[i].name, true);
    for (std::uint32_t i = 0; i < n->kid_count; ++i) settle_names(n->kids[i]);
  }

  void hand_over(std::string& out) {
    (*piece_)(out);
    out.clear();
  }

  template <class Out>
  void write_node(Out& out, const Node* n) {
    // Iterative over children would avoid recursion, but depth is bounded by the
    // parser's limit and by the trees the engines build.
    const std::string& q = qname_of(n->name, false);
    out += '<';
    out += q;
    if (n == root_)
      for (const auto& [p, u] : decls_.list()) add_decl(out, p, u);
    for (std::uint32_t i = 0; i < n->attr_count; ++i) {
      out += ' ';
      out += qname_of(n->attrs[i].name, true);
      out += "=\"";
      escape_into(out, n->attrs[i].value.view(), true);
      out += '"';
    }
    const std::string_view text = n->texts ? n->texts->text.view() : std::string_view();
    if (text.empty() && n->kid_count == 0) {
      out += "/>";
    } else {
      out += '>';
      escape_into(out, text, false);
      for (std::uint32_t i = 0; i < n->kid_count; ++i) write_node(out, n->kids[i]);
      out += "</";
      out += q;
      out += '>';
    }
    if (n->texts && (n != root_ || fragment_)) escape_into(out, n->texts->tail.view(), false);
    if constexpr (std::is_same_v<Out, std::string>)
      if (piece_ && out.size() >= PIECE_BYTES) hand_over(out);
  }

  bool fragment_;
  const Node* root_ = nullptr;
  bool settled_ = false;
  const std::function<void(std::string_view)>* piece_ = nullptr;
  NsDecls decls_;
  std::unordered_map<std::string, std::string> by_ns_;
  std::unordered_set<std::string> used_prefixes_;
  std::unordered_map<const std::string*, std::string> element_qnames_, attr_qnames_;
  std::array<Recent, std::size_t{1} << RECENT_BITS> recent_elements_{}, recent_attrs_{};
  bool has_default_ = false;
  bool default_allowed_ = true;
  std::string default_ns_;
};

}  // namespace

std::string to_doc_xml(Element root) {
  reg_ns();
  const Node* n = root.node();
  Writer w(n->owner()->decls.list(), n, false);
  // Measured first and written into room of its size: a part of megabytes is neither
  // moved nor held twice while it grows.
  ByteCount size;
  w.write(size, n, nullptr);
  std::string out;
  out.reserve(sizeof DOC_XML_DECL - 1 + size.bytes);
  out += DOC_XML_DECL;
  w.write(out, n, nullptr);
  return out;
}

void append_escaped(std::string& out, std::string_view s, bool attr) { escape_into(out, s, attr); }

void write_doc_xml(Element root, const std::function<void(std::string_view)>& piece) {
  reg_ns();
  const Node* n = root.node();
  Writer w(n->owner()->decls.list(), n, false);
  std::string out = DOC_XML_DECL;
  out.reserve(PIECE_BYTES + (PIECE_BYTES >> 2));
  w.write(out, n, &piece);
}

std::string to_fragment_xml(Element e) {
  reg_ns();
  const Node* n = e.node();
  Writer w(n->owner()->decls.list(), n, true);
  std::string out;
  w.write(out, n, nullptr);
  return out;
}

}  // namespace docx
