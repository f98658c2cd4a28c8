// checker_fixture.h: small theses for the format-check tests: paragraph XML builders,
// records from bare texts, and a thesis opened the way the check report's driver opens it.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/doc/package/package.h"
#include "core/doc/records/records.h"
#include "core/format_checker/format_checker.h"
#include "docx_fixture.h"

namespace format_checker {
/// Findings print as text in test failures.
inline void PrintTo(const check_issue& i, std::ostream* os) { *os << "(" << i.severity << ", " << i.msg << ")"; }
}  // namespace format_checker

namespace checkerfix {

/// Records holding only texts (every other field empty).
inline format_checker::Paras texts(const std::vector<std::string>& ts) {
  format_checker::Paras out;
  for (const auto& t : ts) {
    docx::ParagraphRecord r;
    r.text = t;
    out.push_back(std::move(r));
  }
  return out;
}

/// One paragraph: optional style id, extra pPr children, run properties and text.
inline std::string para(const std::string& text, const std::string& ppr = "", const std::string& rpr = "",
                        const std::string& style = "") {
  std::string p = "<w:p>";
  if (!style.empty() || !ppr.empty()) {
    p += "<w:pPr>";
    if (!style.empty()) p += "<w:pStyle w:val=\"" + style + "\"/>";
    p += ppr + "</w:pPr>";
  }
  p += "<w:r>";
  if (!rpr.empty()) p += "<w:rPr>" + rpr + "</w:rPr>";
  return p + "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

/// A style of `type` ("paragraph", "table") with its name and inner XML.
inline std::string style(const std::string& type, const std::string& sid, const std::string& name,
                         const std::string& inner, bool is_default = false) {
  return "<w:style w:type=\"" + type + "\" w:styleId=\"" + sid + "\"" + (is_default ? " w:default=\"1\"" : "") +
         "><w:name w:val=\"" + name + "\"/>" + inner + "</w:style>";
}

/// Whether any finding's message holds `piece`.
inline bool has(const std::vector<format_checker::check_issue>& issues, const std::string& piece) {
  for (const format_checker::check_issue& i : issues)
    if (i.msg.find(piece) != std::string::npos) return true;
  return false;
}

/// A table of one row and two cells with the given own borders (inside w:tblBorders).
inline std::string table(const std::string& borders, const std::string& cell_text = "数据") {
  std::string tblpr = borders.empty() ? "" : "<w:tblPr><w:tblBorders>" + borders + "</w:tblBorders></w:tblPr>";
  return "<w:tbl>" + tblpr + "<w:tr><w:tc><w:p><w:r><w:t>" + cell_text + "</w:t></w:r></w:p></w:tc>" +
         "<w:tc><w:p><w:r><w:t>1</w:t></w:r></w:p></w:tc></w:tr></w:tbl>";
}

inline std::string sect(const std::string& top, const std::string& bottom, const std::string& left,
                        const std::string& right) {
  return "<w:sectPr><w:pgMar w:top=\"" + top + "\" w:bottom=\"" + bottom + "\" w:left=\"" + left + "\" w:right=\"" +
         right + "\"/></w:sectPr>";
}

/// A thesis opened as the check report opens it: records with their effective font and
/// size, the statistics record, and the styles table with its styles part.
struct Thesis {
  testsupport::TempDir dir;
  docx::LoadedDocx doc;
  format_checker::Paras paras;
  format_checker::stats st;
  std::optional<docx::XmlDoc> styles_doc;
  docx::StylesMap styles;

  explicit Thesis(const testsupport::DocxParts& parts) : doc(open(dir, parts)) {
    paras = docx::paragraphs(doc.root());
    styles_doc = docx::styles_part_or_none(doc.pkg);
    styles = docx::package_styles(doc.pkg, styles_doc ? styles_doc->root() : docx::Element());
    docx::effective_text_props(paras, styles);
    st = format_checker::collect_stats(doc.pkg, doc.root(), paras);
  }
  /// The checks against `profile`, each paragraph read through the styles as its reader sees it.
  std::vector<format_checker::check_issue> template_checks(const Json& profile) const {
    return format_checker::template_driven_checks(paras, st, profile, format_checker::zones_of(paras), styles);
  }
  Thesis(const std::string& body, const std::string& styles_inner = "") : Thesis(parts_of(body, styles_inner)) {}

  static testsupport::DocxParts parts_of(const std::string& body, const std::string& styles_inner) {
    testsupport::DocxParts parts;
    parts.document = testsupport::document_xml(body);
    if (!styles_inner.empty())
      parts.styles = std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") +
                     R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)" +
                     styles_inner + "</w:styles>";
    return parts;
  }

 private:
  static docx::LoadedDocx open(const testsupport::TempDir& dir, const testsupport::DocxParts& parts) {
    return docx::load(testsupport::write_docx(dir / "thesis.docx", parts));
  }
};

}  // namespace checkerfix
