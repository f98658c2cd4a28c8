// Parsing XML parts into element trees with expat in namespace mode. No DOCTYPE is
// accepted, so no entity of any kind is ever declared or resolved.
#include <expat.h>

#include <string>

#include "core/common/unicode.h"
#include "core/docxutils/xml.h"
#include "core/docxutils/xml_detail.h"

namespace docx {

namespace {

constexpr char NS_SEP = '}';

struct ParseState {
  XML_Parser parser = nullptr;
  TreeStore* store = nullptr;
  std::vector<Node*> stack;
  Node* top_result = nullptr;  // the first element closed at depth 0
  std::string error;
  bool keep_decls = true;
};

// expat gives "uri}local" for namespaced names and "local" otherwise.
std::string braced(const XML_Char* n) {
  std::string s(n);
  if (s.find(NS_SEP) != std::string::npos) s.insert(s.begin(), '{');
  return s;
}

void stop(ParseState* st, const std::string& why) {
  if (st->error.empty()) st->error = why;
  XML_StopParser(st->parser, XML_FALSE);
}

void XMLCALL on_start(void* ud, const XML_Char* name, const XML_Char** atts) {
  auto* st = static_cast<ParseState*>(ud);
  if (static_cast<int>(st->stack.size()) >= XmlDoc::MAX_DEPTH) {
    stop(st, "elements nested deeper than " + std::to_string(XmlDoc::MAX_DEPTH));
    return;
  }
  Node* n = st->store->make(braced(name));
  for (int i = 0; atts[i]; i += 2) n->attrs.emplace_back(braced(atts[i]), atts[i + 1]);
  if (st->stack.empty()) {
    if (st->store->root && st->store->root != n) {
      stop(st, "more than one root element");
      return;
    }
    st->store->root = n;
  } else {
    Node* p = st->stack.back();
    n->parent = p;
    p->kids.push_back(n);
  }
  st->stack.push_back(n);
}

void XMLCALL on_end(void* ud, const XML_Char*) {
  auto* st = static_cast<ParseState*>(ud);
  if (!st->stack.empty()) st->stack.pop_back();
}

void XMLCALL on_text(void* ud, const XML_Char* s, int len) {
  auto* st = static_cast<ParseState*>(ud);
  if (st->stack.empty()) return;  // white space outside the root
  Node* cur = st->stack.back();
  if (cur->kids.empty()) cur->text.append(s, static_cast<std::size_t>(len));
  else cur->kids.back()->tail.append(s, static_cast<std::size_t>(len));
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

// Parses `bytes` into `store`; the root of what was parsed is returned.
Node* parse_into(TreeStore* store, std::string_view bytes, bool keep_decls) {
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
      static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF)
    bytes.remove_prefix(3);
  // A NUL byte never occurs in UTF-8 XML; it marks UTF-16 text without a byte-order mark.
  if (!uni::is_valid_utf8(bytes) || bytes.find('\0') != std::string_view::npos)
    throw XmlError("the part is not valid UTF-8");
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) throw XmlError("the part is too large");

  ParseState st;
  st.store = store;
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

  XML_Status ok = XML_Parse(st.parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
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
