// pipeline_fixture.h: whole packages for the fix pipeline's tests, built from paragraphs
// in code, and readers of what a fix wrote.
#pragma once

#include <string>
#include <vector>

#include "core/common/fileio.h"
#include "core/doc/package/package.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/headings_fix.h"
#include "docx_fixture.h"

namespace pipeline_fixture {

/// A paragraph with one run; `ppr` and `rpr` are the insides of w:pPr and w:rPr.
inline std::string p(const std::string& text, const std::string& ppr = "", const std::string& rpr = "") {
  return "<w:p>" + (ppr.empty() ? "" : "<w:pPr>" + ppr + "</w:pPr>") + "<w:r>" +
         (rpr.empty() ? "" : "<w:rPr>" + rpr + "</w:rPr>") + "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}
inline std::string styled(const std::string& text, const std::string& style) {
  return p(text, "<w:pStyle w:val=\"" + style + "\"/>");
}

/// Word's usual paragraph styles: Normal, Heading1..3 named "heading N", TOC1 "toc 1".
inline const std::string WORD_STYLES =
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:pPr><w:outlineLvl w:val="0"/></w:pPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Heading2"><w:name w:val="heading 2"/></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Heading3"><w:name w:val="heading 3"/></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="TOC1"><w:name w:val="toc 1"/></w:style>)";

/// The main part of a written package.
inline docx::LoadedDocx out_doc(const std::filesystem::path& p) { return docx::load(p); }

/// Number of w:comment elements in the written comments part (0 without one).
inline std::size_t comment_count(const std::filesystem::path& path) {
  const docx::Package pkg = docx::Package::open(path);
  auto part = docx::read_part(pkg, "word/comments.xml");
  return part ? part->root().children(docx::W_COMMENT).size() : 0;
}

/// Kinds of the records of a result, applied then low-confidence.
inline std::vector<std::string> kinds(const headings_fix::fix_result& r) {
  std::vector<std::string> k;
  for (const auto& c : r.applied) k.push_back(c.kind);
  for (const auto& c : r.low_conf) k.push_back(c.kind);
  return k;
}

}  // namespace pipeline_fixture
