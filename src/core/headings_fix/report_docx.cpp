// report_docx.cpp: the Word change report writer. The parts are fixed texts with the
// escaped contents put in; the package goes through the project's package writer, fed
// a one-part seed archive as its source so that only the seven parts below are
// written, in their order, deflated.
#include "core/headings_fix/report_docx.h"

#include <filesystem>

#include "core/common/fileio.h"
#include "core/common/unicode.h"
#include "core/doc/package/package.h"
#include "core/doc/xml/names.h"

namespace headings_fix {

namespace {

// Each XML part below starts with this text. The declaration has to be the first thing in a part,
// so nothing may be put in front of it.
const std::string XML_DECL = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const std::string _EASTASIA = "宋体";
const std::string _ASCII = "Calibri";
// Word counts font sizes in half points, so 28 gives a 14 pt title.
constexpr int TITLE_SIZE_HALF_POINTS = 28;

// Settings of the build: what the extended properties say about the maker.
const std::string REPORT_APPLICATION = "Quillon v1.3.5";
const std::string MAKER_COMPANY = "Quillon";
const std::string MAKER_AUTHOR = "Quillon";
const std::string MAKER_NOTE = "论文格式修改明细，由 vyk 生成";
const std::string MAKER_BUILD = "；构建 ";

// Relationship types are identifiers that a reader compares character by character, not addresses
// it opens. With one altered, Word no longer finds the part it points to.
const std::string OFFICE_DOC_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
const std::string CORE_PROPS_REL = "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
const std::string EXT_PROPS_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";
const std::string STYLES_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";

// The same border text goes into the TableGrid style and into the table's own properties, so the
// two can't drift apart. The edges are listed in the order the WordprocessingML schema requires;
// w:sz counts eighths of a point, so 4 is a half-point line.
std::string border_block() {
  std::string s = "<w:tblBorders>";
  for (const char* edge : {"top", "left", "bottom", "right", "insideH", "insideV"})
    s += std::string("<w:") + edge + " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>";
  return s + "</w:tblBorders>";
}

// The two defaults cover parts by extension, and the overrides give the four content parts their
// specific types. Part names here start with a slash, unlike the names given to parts.put. A new
// part with a type of its own needs an override here as well as its put.
std::string content_types() {
  return XML_DECL + "<Types xmlns=\"" + docx::CT_NS +
         "\"><Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/word/document.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
         "<Override PartName=\"/word/styles.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
         "<Override PartName=\"/docProps/core.xml\" "
         "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
         "<Override PartName=\"/docProps/app.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/></Types>";
}

// The arguments go into attributes unescaped, so pass only fixed text without quotes, "&" or "<".
std::string rel(const std::string& id, const std::string& type, const std::string& target) {
  return "<Relationship Id=\"" + id + "\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
}

// Targets are resolved from the package root, hence the "word/" and "docProps/" prefixes.
std::string package_rels() {
  return XML_DECL + "<Relationships xmlns=\"" + docx::REL_NS + "\">" + rel("rId1", OFFICE_DOC_REL, "word/document.xml") +
         rel("rId2", CORE_PROPS_REL, "docProps/core.xml") + rel("rId3", EXT_PROPS_REL, "docProps/app.xml") +
         "</Relationships>";
}

// These targets are resolved from the folder of word/document.xml, so "styles.xml" means
// word/styles.xml. Ids need to be unique only within one relationships part, which is why rId1 can
// appear again.
std::string document_rels() {
  return XML_DECL + "<Relationships xmlns=\"" + docx::REL_NS + "\">" + rel("rId1", STYLES_REL, "styles.xml") +
         "</Relationships>";
}

// The title here is fixed and doesn't follow the title passed to write_change_report.
std::string core_props() {
  return XML_DECL +
         "<cp:coreProperties "
         "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
         "<dc:title>论文格式修改明细</dc:title><dc:creator>Quillon</dc:creator></cp:coreProperties>";
}

// With an empty version the comment is MAKER_NOTE alone; with "7" it is the note followed by "；构建
// 7".
std::string app_props(std::string_view version) {
  return XML_DECL +
         "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
         "<Application>" +
         _esc(REPORT_APPLICATION) + "</Application><Company>" + _esc(MAKER_COMPANY) + "</Company><Author>" +
         _esc(MAKER_AUTHOR) + "</Author><Comments>" + _esc(version.empty() ? MAKER_NOTE : MAKER_NOTE + MAKER_BUILD + std::string(version)) +
         "</Comments></Properties>";
}

// Runs without a w:sz of their own, such as table cells and summary lines, take the default of 21
// half points, or 10.5 pt. The style id "TableGrid" must match the w:tblStyle written in
// write_change_report.
std::string styles_part() {
  return XML_DECL + "<w:styles xmlns:w=\"" + docx::W + "\"><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:eastAsia=\"" +
         _EASTASIA + "\" w:ascii=\"" + _ASCII + "\" w:hAnsi=\"" + _ASCII +
         "\"/><w:sz w:val=\"21\"/></w:rPr></w:rPrDefault></w:docDefaults>"
         "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:name w:val=\"Table Grid\"/><w:tblPr>" +
         border_block() + "</w:tblPr></w:style></w:styles>";
}

std::string run_props(bool bold, int size_half_points) {
  // A plain run gets no w:rPr at all and falls back to the document defaults.
  if (!bold && size_half_points <= 0) return "";
  // The schema fixes the order of run properties: w:b comes before w:sz.
  std::string s = "<w:rPr>";
  if (bold) s += "<w:b/>";
  if (size_half_points > 0) s += "<w:sz w:val=\"" + std::to_string(size_half_points) + "\"/>";
  return s + "</w:rPr>";
}

// The package writer copies a source package; the report has none. Its source is this
// archive of one empty, deflated "[Content_Types].xml" (the report's first part), which
// the written text replaces; the other six parts follow it in the order they are put.
const std::string SEED_ZIP(
    "\x50\x4b\x03\x04\x14\x00\x00\x00\x08\x00\x00\x00\x21\x58\x00\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x13\x00"
    "\x00\x00[Content_Types].xml\x03\x00"
    "\x50\x4b\x01\x02\x14\x03\x14\x00\x00\x00\x08\x00\x00\x00\x21\x58\x00\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00"
    "\x13\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xa4\x01\x00\x00\x00\x00[Content_Types].xml"
    "\x50\x4b\x05\x06\x00\x00\x00\x00\x01\x00\x01\x00\x41\x00\x00\x00\x33\x00\x00\x00\x00\x00",
    138);

}  // namespace

// Escaping in a single pass keeps the "&" of an entity just written from being escaped again:
// "a<b&c" becomes "a&lt;b&amp;c". Going byte by byte is sound for UTF-8, where these three
// characters never occur inside a longer sequence. Quotes stay as they are, so use the result as
// element text, not in an attribute.
std::string _esc(std::string_view s) {
  const std::string safe = uni::xml_safe(s);
  std::string out;
  out.reserve(safe.size());
  for (char c : safe) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

// Without xml:space="preserve" Word drops leading and trailing spaces, and the one-space paragraph
// before the table would lose its content.
std::string _para(std::string_view text, bool bold, int size_half_points) {
  return "<w:p><w:r>" + run_props(bold, size_half_points) + "<w:t xml:space=\"preserve\">" + _esc(text) +
         "</w:t></w:r></w:p>";
}

// A table cell must contain a paragraph, so one is written even for empty text. Widths are
// twentieths of a point: 1440 is one inch.
std::string _cell(std::string_view text, int width_twips, bool bold) {
  return "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(width_twips) + "\" w:type=\"dxa\"/></w:tcPr><w:p><w:r>" +
         run_props(bold, 0) + "<w:t xml:space=\"preserve\">" + _esc(text) + "</w:t></w:r></w:p></w:tc>";
}

std::filesystem::path write_change_report(const std::filesystem::path& path, std::string_view title,
                                          const std::vector<std::string>& summary,
                                          const std::vector<std::pair<std::string, int>>& columns,
                                          const std::vector<std::vector<std::string>>& rows,
                                          std::string_view version) {
  std::string header = "<w:tr>";
  for (const auto& [head, width] : columns) header += _cell(head, width, true);
  header += "</w:tr>";
  std::string data;
  for (const auto& row : rows) {
    data += "<w:tr>";
    // The loop runs over the columns, not the row, so every row has as many cells as the header.
    // With three columns, a row of two values gets an empty third cell, and a fourth value is
    // never read.
    for (std::size_t i = 0; i < columns.size(); ++i) data += _cell(i < row.size() ? row[i] : "", columns[i].second);
    data += "</w:tr>";
  }
  // The grid repeats the widths used for the cells, so both describe the same columns.
  std::string grid;
  for (const auto& col : columns) grid += "<w:gridCol w:w=\"" + std::to_string(col.second) + "\"/>";
  const std::string table = "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" w:type=\"auto\"/>" +
                            border_block() + "</w:tblPr><w:tblGrid>" + grid + "</w:tblGrid>" + header + data +
                            "</w:tbl>";
  std::string paras = _para(title, true, TITLE_SIZE_HALF_POINTS);
  for (const auto& line : summary) paras += _para(line);
  paras += _para(" ");
  // The paragraphs and the table are finished markup whose text _esc has already handled; escaping
  // them here would turn the tags into visible text.
  const std::string document =
      XML_DECL + "<w:document xmlns:w=\"" + docx::W + "\"><w:body>" + paras + table + "</w:body></w:document>";

  docx::Replacements parts;
  parts.put("[Content_Types].xml", content_types());
  parts.put("_rels/.rels", package_rels());
  parts.put("word/document.xml", document);
  parts.put("word/styles.xml", styles_part());
  parts.put("word/_rels/document.xml.rels", document_rels());
  parts.put("docProps/core.xml", core_props());
  parts.put("docProps/app.xml", app_props(version));

  // A bare file name has an empty parent path; making the path absolute first gives
  // create_directories a real folder. The folder must exist before the temporary file is written
  // beside the target.
  const std::filesystem::path parent = std::filesystem::absolute(path).parent_path();
  std::filesystem::create_directories(parent);
  const std::filesystem::path empty_src = fileio::temp_beside(path);
  // Declared before the seed is written, so the temporary file is removed on normal return and
  // when either write below throws. The error_code overload keeps a failed removal from throwing
  // out of the destructor.
  struct Remove {
    std::filesystem::path p;
    ~Remove() {
      std::error_code ec;
      std::filesystem::remove(p, ec);
    }
  } cleanup{empty_src};
  // The seed must be on disk before write_docx_files, which takes it as its source package.
  fileio::write_file_atomic(empty_src, SEED_ZIP);
  docx::write_docx_files(empty_src, path, parts);
  return path;
}

}  // namespace headings_fix
