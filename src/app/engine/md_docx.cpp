// md_docx.cpp: a Markdown report as a minimal Word document of five parts, written from
// fixed XML texts without templates, so that a report can always be saved. Headings
// "# ", "## ", "### ", list lines "- " and "* " become bullets, "**" and "`" are dropped,
// every other line stays plain text. Characters that XML 1.0 forbids are dropped.
#include "app/engine/engine.h"

#include <minizip/zip.h>

#include <cstdio>
#include <filesystem>

#include "core/common/clock.h"
#include "core/common/fileio.h"
#include "core/common/unicode.h"

namespace engine {

// Turns Markdown text into the parts of a Word package and zips them into a file. md_to_docx asks
// md_package_parts for name and text pairs, which split_lines, paragraph_xml and esc build in
// memory from the fixed texts below; write_zip then stores them in a temporary file, and only a
// complete archive is moved to the output path.
static const char* const XML_DECL = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
static const char* const W_NS = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// The rels and xml extensions get default types; the two Word parts need overrides, as plain
// application/xml would not tell a reader what they are.
static const char* const CONTENT_TYPES =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "</Types>";

static const char* const PACKAGE_RELS =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>"
    "</Relationships>";

// Word and LibreOffice look for the styles part among the document part's relationships;
// related from the package root it is ignored and every heading reads as body text.
static const char* const DOCUMENT_RELS =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/>"
    "</Relationships>";

// Lengths are in twentieths of a point: 11906 by 16838 is A4, and 1440 is a margin of one inch.
// The schema wants this element last in the body, after the paragraphs.
static const char* const SECT_PR =
    "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
    "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:header=\"720\" w:footer=\"720\" "
    "w:gutter=\"0\"/></w:sectPr>";

// The heading styles carry their outline levels: LibreOffice reads a paragraph as a
// heading only by its style's outline level, whatever the style is named.
static const char* const STYLES_INNER =
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
    "<w:rPr><w:rFonts w:ascii=\"Calibri\" w:eastAsia=\"宋体\"/><w:sz w:val=\"21\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/><w:basedOn w:val=\"Normal\"/>"
    "<w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:name w:val=\"heading 2\"/><w:basedOn w:val=\"Normal\"/>"
    "<w:pPr><w:outlineLvl w:val=\"1\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"26\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading3\"><w:name w:val=\"heading 3\"/><w:basedOn w:val=\"Normal\"/>"
    "<w:pPr><w:outlineLvl w:val=\"2\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"22\"/></w:rPr></w:style>";

// Lines at every line boundary that text-splitting recognises; a boundary at the very
// end starts no further line.
static std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::string cur;
  // Tells an unfinished last line from none at all: "a\nb" yields two lines, "a\nb\n" also two,
  // and "a\n\n" yields "a" and an empty line.
  bool open = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t at = pos;
    const char32_t cp = uni::next_cp(text, pos);
    const bool boundary = cp == U'\n' || cp == U'\r' || cp == 0x0B || cp == 0x0C || cp == 0x1C || cp == 0x1D ||
                          cp == 0x1E || cp == 0x85 || cp == 0x2028 || cp == 0x2029;
    if (!boundary) {
      // Copies the bytes from the old position to the new one, so a character of several bytes
      // stays whole.
      cur.append(text.substr(at, pos - at));
      open = true;
      continue;
    }
    // Takes CR LF as one boundary; otherwise "a\r\nb" would give an empty line between the two.
    if (cp == U'\r' && pos < text.size() && text[pos] == '\n') ++pos;
    lines.push_back(std::move(cur));
    // A moved-from string has unspecified content, so it is cleared before the next line is
    // gathered.
    cur.clear();
    open = false;
  }
  if (open) lines.push_back(std::move(cur));
  return lines;
}

// Erases the first occurrence until none is left, so "***" loses two stars and keeps one. The mark
// must not be empty: an empty one is found every time and the loop would not end.
static std::string remove_all(std::string s, std::string_view mark) {
  for (std::size_t at; (at = s.find(mark)) != std::string::npos;) s.erase(at, mark.size());
  return s;
}

// Works in a single pass, so the ampersand of an entity just written is not escaped again: "a<b"
// becomes "a&lt;b". Going byte by byte suits UTF-8, where these ASCII values do not occur inside
// longer characters.
static std::string esc(std::string_view t) {
  std::string out;
  for (char c : uni::xml_safe(t)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

static std::string paragraph_xml(const std::string& raw_line) {
  const std::string line = uni::strip(raw_line);
  std::string style, text = line;
  // rfind with position 0 tests the prefix only. Each prefix includes its space, so "#### x"
  // matches none of the three and stays plain text with its marks.
  if (line.rfind("### ", 0) == 0) {
    style = "Heading3", text = line.substr(4);
  } else if (line.rfind("## ", 0) == 0) {
    style = "Heading2", text = line.substr(3);
  } else if (line.rfind("# ", 0) == 0) {
    style = "Heading1", text = line.substr(2);
  }
  text = remove_all(remove_all(text, "**"), "`");
  // The test reads the line, but the cut is made in the text already freed of marks. Removing them
  // leaves the two-character list marker intact, so "- **a**" becomes "- a" and then "• a".
  if (line.rfind("- ", 0) == 0 || line.rfind("* ", 0) == 0) text = "• " + uni::slice(text, 2);
  std::string xml = "<w:p>";
  // A paragraph without a style element takes the default style, Normal.
  if (!style.empty()) xml += "<w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr>";
  return xml + "<w:r><w:t xml:space=\"preserve\">" + esc(text) + "</w:t></w:r></w:p>";
}

std::vector<std::pair<std::string, std::string>> md_package_parts(std::string_view md_text) {
  std::string body;
  // Blank lines add no paragraph, so an empty report gives a body that holds only the section
  // properties.
  for (const std::string& line : split_lines(md_text))
    if (!uni::strip(line).empty()) body += paragraph_xml(line);
  // This ends the start tag as well, so it must follow an element name and a space.
  const std::string w_open = std::string("xmlns:w=\"") + W_NS + "\">";
  return {
      {"[Content_Types].xml", std::string(XML_DECL) + CONTENT_TYPES},
      {"_rels/.rels", std::string(XML_DECL) + PACKAGE_RELS},
      {"word/document.xml", std::string(XML_DECL) + "<w:document " + w_open + "<w:body>" + body + SECT_PR +
                                "</w:body></w:document>"},
      {"word/_rels/document.xml.rels", std::string(XML_DECL) + DOCUMENT_RELS},
      {"word/styles.xml", std::string(XML_DECL) + "<w:styles " + w_open + STYLES_INNER + "</w:styles>"},
  };
}

// Returns false when the archive cannot be opened, an entry fails or the closing fails; the caller
// removes what was left behind.
static bool write_zip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& parts) {
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zf) return false;
  const LocalTime t = local_now();
  zip_fileinfo info{};
  info.tmz_date.tm_year = static_cast<unsigned>(t.year);
  // minizip counts months from 0, so January is passed as 0 and December as 11.
  info.tmz_date.tm_mon = static_cast<unsigned>(t.month - 1);
  info.tmz_date.tm_mday = static_cast<unsigned>(t.day);
  info.tmz_date.tm_hour = static_cast<unsigned>(t.hour);
  info.tmz_date.tm_min = static_cast<unsigned>(t.minute);
  info.tmz_date.tm_sec = static_cast<unsigned>(t.second);
  bool ok = true;
  for (const auto& [name, text] : parts) {
    // The chain stops at the first call that fails, and no further part is tried after it.
    ok = zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                               Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
         zipWriteInFileInZip(zf, text.data(), static_cast<unsigned>(text.size())) == ZIP_OK &&
         zipCloseFileInZip(zf) == ZIP_OK;
    if (!ok) break;
  }
  // zipClose stands first so that it runs even after a failed entry and releases the handle. Its
  // result counts too, because it writes the central directory, without which the archive is
  // unreadable.
  return zipClose(zf, nullptr) == ZIP_OK && ok;
}

void md_to_docx(std::string_view md_text, const std::string& out_docx) {
  const auto parts = md_package_parts(md_text);
  const std::filesystem::path tmp = fileio::temp_beside(out_docx);
  if (!write_zip(tmp, parts)) {
    // The error_code form keeps a failed removal from throwing in place of the FileError below.
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    throw fileio::FileError("cannot write " + out_docx);
  }
  fileio::move_into_place(tmp, out_docx);
}

}  // namespace engine
