// fixtures.h: small templates for the profile tests: paragraphs parsed from XML strings,
// styles and comments parts, and packages written into a scratch directory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/doc/records/records.h"
#include "core/doc/xml/names.h"
#include "core/doc/xml/xml.h"
#include "docx_fixture.h"
#include "styles_fixture.h"

namespace fpt {

inline const std::string W_NS = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

/// A parsed document part around `body`.
inline docx::XmlDoc parse_body(const std::string& body) {
  return docx::XmlDoc::parse(testsupport::document_xml(body));
}

/// The first w:p of a parsed part.
inline docx::Element first_para(const docx::XmlDoc& doc) { return doc.root().find(docx::W_P); }

/// `s` written `n` times over.
inline std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

/// A paragraph with optional style and one run of text (`rpr` inside w:rPr).
inline std::string para(const std::string& text, const std::string& style = "", const std::string& rpr = "",
                        const std::string& ppr_extra = "") {
  std::string out = "<w:p>";
  if (!style.empty() || !ppr_extra.empty()) {
    out += "<w:pPr>";
    if (!style.empty()) out += R"(<w:pStyle w:val=")" + style + R"("/>)";
    out += ppr_extra + "</w:pPr>";
  }
  out += "<w:r>";
  if (!rpr.empty()) out += "<w:rPr>" + rpr + "</w:rPr>";
  return out + "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

/// A paragraph style definition.
inline std::string style(const std::string& id, const std::string& name, const std::string& rpr = "",
                         const std::string& ppr = "", const std::string& type = "paragraph") {
  std::string out = R"(<w:style w:type=")" + type + R"(" w:styleId=")" + id + R"(">)";
  if (!name.empty()) out += R"(<w:name w:val=")" + name + R"("/>)";
  if (!ppr.empty()) out += "<w:pPr>" + ppr + "</w:pPr>";
  if (!rpr.empty()) out += "<w:rPr>" + rpr + "</w:rPr>";
  return out + "</w:style>";
}

/// A paragraph style based on the Normal of id "a", as Word writes a heading style.
inline std::string heading_style(const std::string& id, const std::string& name, const std::string& rpr,
                                 const std::string& ppr = "") {
  return R"(<w:style w:type="paragraph" w:styleId=")" + id + R"("><w:name w:val=")" + name +
         R"("/><w:basedOn w:val="a"/><w:pPr>)" + ppr + "</w:pPr><w:rPr>" + rpr + "</w:rPr></w:style>";
}

inline std::string styles_part(const std::string& inner) {
  return std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "\n<w:styles " + W_NS + ">" +
         inner + "</w:styles>";
}

/// A comments part with one comment per text.
inline std::string comments_part(const std::vector<std::string>& texts) {
  std::string out = std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "\n<w:comments " +
                    W_NS + ">";
  for (std::size_t i = 0; i < texts.size(); ++i)
    out += R"(<w:comment w:id=")" + std::to_string(i) + R"(" w:author="研究生院"><w:p><w:r><w:t>)" + texts[i] +
           "</w:t></w:r></w:p></w:comment>";
  return out + "</w:comments>";
}

/// A template package: body, optional styles (inside w:styles) and optional comments.
inline std::filesystem::path write_template(const std::filesystem::path& path, const std::string& body,
                                            const std::string& styles_inner = "",
                                            const std::vector<std::string>& comments = {}) {
  testsupport::DocxParts parts;
  parts.document = testsupport::document_xml(body);
  if (!styles_inner.empty()) parts.styles = styles_part(styles_inner);
  if (!comments.empty()) parts.extra["word/comments.xml"] = comments_part(comments);
  return testsupport::write_docx(path, parts);
}

/// A styles table built from the inside of w:styles.
inline docx::StylesMap styles_of(const std::string& inner) {
  return testsupport::kept_styles(docx::XmlDoc::parse(styles_part(inner)));
}

}  // namespace fpt
