// fixture.h: paragraphs of the fixer's tests built from XML, and a compact, readable
// form of the properties the writers leave behind.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "core/common/json.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/names.h"
#include "core/doc/xml/xml.h"
#include "docx_fixture.h"

namespace fixture {

/// A main document part whose body is `body_xml` (prefixes as Word writes them).
inline docx::XmlDoc doc(const std::string& body_xml) {
  return docx::XmlDoc::parse(testsupport::document_xml(body_xml));
}

/// The first w:p of the body.
inline docx::Element first_p(const docx::XmlDoc& d) { return d.root().child(docx::W_BODY).child(docx::W_P); }

/// A JSON record from text; tests write records as JSON literals.
inline Json spec(const char* json) { return js::parse(json); }

/// Local name of an element or attribute, with a prefix for names outside WordprocessingML.
inline std::string short_name(std::string_view braced) {
  if (braced.rfind(docx::WR, 0) == 0) return std::string(braced.substr(docx::WR.size()));
  auto close = braced.find('}');
  if (close == std::string_view::npos) return std::string(braced);
  return "other:" + std::string(braced.substr(close + 1));
}

/// The children of `e`, one word each: "jc(val=center) ind(left=420,hanging=420)".
/// Nested children are not shown.
inline std::string kids(docx::Element e) {
  std::string out;
  for (docx::Element k : e.children()) {
    if (!out.empty()) out += ' ';
    out += short_name(k.name());
    if (!k.attrs().empty()) {
      out += '(';
      bool first = true;
      for (const auto& [n, v] : k.attrs()) {
        if (!first) out += ',';
        first = false;
        out += short_name(n) + "=";
        out += v;
      }
      out += ')';
    }
  }
  return out;
}

/// How many times `what` occurs in `s` (overlaps included).
inline std::size_t count_of(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

/// Comments LibreOffice read from a converted document: the annotations of an .odt's
/// content.xml (not their range ends).
inline std::size_t annotations_in(const std::string& odt_content_xml) {
  return count_of(odt_content_xml, "<office:annotation>") + count_of(odt_content_xml, "<office:annotation ");
}

/// A styles table of (id, name) rows and nothing else.
inline docx::StylesMap styles_named(std::initializer_list<std::pair<const char*, std::optional<std::string>>> rows) {
  docx::StylesMap m;
  for (const auto& [id, name] : rows) {
    docx::StyleRecord r;
    r.name = name;
    m.put(std::string(id), r);
  }
  return m;
}

}  // namespace fixture
