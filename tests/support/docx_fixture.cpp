/*
 * Builds the input files of the tests: DOCX packages from XML strings, ZIP archives from chosen
 * entries, and small OLE2 compound files. A body fragment goes through docx_with_body, which wraps
 * it with document_xml, to write_docx, which adds the content types and relationships, and from
 * there to write_zip, which puts the archive on disk. compound_file and picture_drawing only
 * return strings, the first a whole file's bytes, the second a fragment for a body. Failures to
 * create or write an archive entry are thrown as std::runtime_error.
 */
#include "docx_fixture.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace testsupport {

namespace fs = std::filesystem;

// mkdtemp writes the chosen name over the X's in place, so the pattern has to be in a writable
// buffer, and the string afterwards holds the real path.
TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "vyk_test_XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

// The error_code overload keeps a failed removal from throwing out of the destructor; files may
// then stay behind.
TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

// One bullet level: list number 1 points to abstract list 0, so a paragraph uses it with numId 1
// and ilvl 0. The left indent and the hanging indent are equal, which puts the bullet at the
// margin.
const char* const BULLET_LIST_NUMBERING =
    R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="bullet"/>)"
    R"(<w:lvlText w:val="&#8226;"/><w:pPr><w:ind w:left="480" w:hanging="480"/></w:pPr></w:lvl></w:abstractNum>)"
    R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num></w:numbering>)";

// Declared once on the root element so that body fragments, such as those of picture_drawing, can
// use these prefixes without declaring them. mc:Ignorable names w14, so both the mc and w14
// declarations must stay with it.
const char* const WORD_NS_DECLS =
    R"(xmlns:wpc="http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas" )"
    R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
    R"(xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" )"
    R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
    R"(xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture" )"
    R"(xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math" )"
    R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
    R"(xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" )"
    R"(xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" )"
    R"(xmlns:v="urn:schemas-microsoft-com:vml" mc:Ignorable="w14")";

// The body goes in as it is, without escaping, so the caller passes well-formed XML, or broken XML
// on purpose.
std::string document_xml(const std::string& body_xml) {
  return std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "\n<w:document " +
         WORD_NS_DECLS + "><w:body>" + body_xml + "</w:body></w:document>";
}

// Entries are written in the given order and under the given names, with nothing added or checked,
// which lets a test build unusual archives as well as ordinary ones.
std::filesystem::path write_zip(const fs::path& path, const std::vector<RawEntry>& entries) {
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zf) throw std::runtime_error("cannot create " + path.string());
  for (const auto& e : entries) {
    zip_fileinfo zi{};
    // A fixed time keeps the archive from depending on the clock. The format counts years from
    // 1980 and seconds in twos, so 44 means 2024 and 5 means 10 seconds.
    zi.dosDate = (44u << 25) | (1u << 21) | (2u << 16) | (3u << 11) | (4u << 5) | 5u;  // 2024-01-02 03:04:10
    // The Unix mode belongs in the upper 16 bits of the external attributes: octal 0644 becomes
    // 0x01A40000.
    zi.external_fa = static_cast<uLong>(e.unix_mode) << 16;
    // The chain opens, fills and closes the entry in that order and stops at the first failure. An
    // empty entry skips the write but is still opened and closed, so it appears in the archive.
    if (zipOpenNewFileInZip64(zf, e.name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, e.stored ? 0 : Z_DEFLATED,
                              e.stored ? 0 : Z_DEFAULT_COMPRESSION, 0) != ZIP_OK ||
        (!e.data.empty() && zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size())) != ZIP_OK) ||
        zipCloseFileInZip(zf) != ZIP_OK)
      throw std::runtime_error("cannot write " + e.name);
  }
  zipClose(zf, nullptr);
  return path;
}

// Gives a compound file of three 512-byte blocks whose streams have names but no content, enough
// for code that looks at the directory. Sector numbers do not count the header, so sector n starts
// at byte (n + 1) * 512: the directory at 512, the allocation table at 1024.
std::string compound_file(const std::vector<std::u16string>& streams) {
  constexpr std::size_t SECTOR = 512, ENTRY = 128;
  std::string file(3 * SECTOR, '\0');  // header, the directory (sector 0), the allocation table (sector 1)
  // Numbers are stored low byte first, whatever the machine's own order: 0xFFFE becomes FE FF.
  auto put16 = [&](std::size_t at, unsigned v) {
    file[at] = static_cast<char>(v & 0xFF);
    file[at + 1] = static_cast<char>(v >> 8 & 0xFF);
  };
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(v >> (8 * i) & 0xFF);
  };
  file.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  put16(0x18, 0x3E);
  put16(0x1A, 3);
  put16(0x1C, 0xFFFE);
  // The sector size is stored as a power of two: 2^9 = 512, which must agree with SECTOR.
  put16(0x1E, 9);  // 512-byte sectors
  put16(0x20, 6);
  put32(0x2C, 1);  // one allocation-table sector
  put32(0x30, 0);  // the directory starts in sector 0
  put32(0x38, 4096);
  put32(0x3C, 0xFFFFFFFE);
  put32(0x44, 0xFFFFFFFE);
  put32(0x4C, 1);  // the allocation table is sector 1
  // The header has room for 109 allocation-table sectors. The first slot is used above and the
  // others are marked free; the last, at 0x4C + 4 * 108 = 0x1FC, ends exactly with the header.
  for (std::size_t i = 1; i < 109; ++i) put32(0x4C + 4 * i, 0xFFFFFFFF);
  // The number beside each name is the entry's type: 5 for the root, 2 for a stream. The root has
  // to be entry 0.
  std::vector<std::pair<std::u16string, int>> entries{{u"Root Entry", 5}};
  for (const auto& s : streams) entries.emplace_back(s, 2);
  // One directory sector holds 512 / 128 = 4 entries, the root and three streams. A fifth would be
  // written over the allocation table that follows.
  if (entries.size() > SECTOR / ENTRY) throw std::runtime_error("compound_file: at most three streams");
  for (std::size_t e = 0; e < entries.size(); ++e) {
    const std::size_t at = SECTOR + e * ENTRY;
    const std::u16string& name = entries[e].first;
    // The name field ends at 0x40, where the length is stored, so a name may have at most 31
    // UTF-16 units and its terminating zero. That zero comes from the initial fill.
    for (std::size_t i = 0; i < name.size(); ++i) put16(at + 2 * i, name[i]);
    // The length is in bytes and includes the terminator: "Root Entry" has 10 units, so 2 * 11 =
    // 22.
    put16(at + 0x40, static_cast<unsigned>(2 * (name.size() + 1)));
    file[at + 0x42] = static_cast<char>(entries[e].second);
    // The root's child is the first stream; each stream's right sibling the next one.
    put32(at + 0x44, 0xFFFFFFFF);
    // With three streams, entry 1 points to 2, entry 2 to 3, and entry 3 to none. The root has no
    // siblings.
    put32(at + 0x48, e >= 1 && e + 1 < entries.size() ? static_cast<std::uint32_t>(e + 1) : 0xFFFFFFFF);
    put32(at + 0x4C, e == 0 && entries.size() > 1 ? 1 : 0xFFFFFFFF);
    // No first sector; the size after it stays zero from the initial fill, which makes each stream
    // empty.
    put32(at + 0x74, 0xFFFFFFFE);
  }
  put32(2 * SECTOR, 0xFFFFFFFE);      // sector 0: the directory's last sector
  put32(2 * SECTOR + 4, 0xFFFFFFFD);  // sector 1: an allocation-table sector
  // The table's 512 bytes hold 128 four-byte slots. Slots 2 to 127 stand for sectors the file does
  // not have, so they are marked free.
  for (std::size_t i = 2; i < SECTOR / 4; ++i) put32(2 * SECTOR + 4 * i, 0xFFFFFFFF);
  return file;
}

// The same for each package. A part not named here gets its type from its extension; a test that
// needs another type puts its own [Content_Types].xml in the extra parts.
static const char* CONTENT_TYPES =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Default Extension="png" ContentType="image/png"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
    R"(</Types>)";

static const char* ROOT_RELS =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

// The styles relationship is written only when there is a styles part, so that it does not point
// to a missing one.
static std::string doc_rels(bool with_styles) {
  std::string s = std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "\n" +
                  R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
  if (with_styles)
    s += R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)";
  return s + "</Relationships>";
}

std::filesystem::path write_docx(const fs::path& path, const DocxParts& parts) {
  std::map<std::string, std::string> all;
  all["[Content_Types].xml"] = CONTENT_TYPES;
  all["_rels/.rels"] = ROOT_RELS;
  all["word/document.xml"] = parts.document;
  all["word/_rels/document.xml.rels"] = doc_rels(!parts.styles.empty());
  if (!parts.styles.empty()) all["word/styles.xml"] = parts.styles;
  // Copied last, so an extra part with the name of a generated one replaces it. This is how a test
  // supplies its own relationships or content types.
  for (const auto& [k, v] : parts.extra) all[k] = v;
  std::vector<RawEntry> entries;
  // These three lead the archive in this order, with any replacement from the extra parts already
  // in place. Erasing them from the map keeps the loop below from writing them twice; the rest
  // follow sorted by name.
  for (const char* first : {"[Content_Types].xml", "_rels/.rels", "word/document.xml"}) {
    entries.push_back({first, all[first], false});
    all.erase(first);
  }
  for (const auto& [k, v] : all) entries.push_back({k, v, false});
  return write_zip(path, entries);
}

std::filesystem::path docx_with_body(const fs::path& path, const std::string& body_xml,
                                     const std::string& styles_inner) {
  DocxParts parts;
  parts.document = document_xml(body_xml);
  // Empty styles_inner leaves the part empty, and write_docx then omits both the styles part and
  // its relationship.
  if (!styles_inner.empty())
    parts.styles = std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "\n" +
                   R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)" +
                   styles_inner + "</w:styles>";
  return write_docx(path, parts);
}

// Without the variable, the result depends on the directory the tests are started from.
fs::path source_dir() {
  if (const char* s = std::getenv("VYK_SOURCE_DIR")) return s;
  return fs::current_path();
}

// Width and height are inserted as text, both in the drawing's extent and in the picture's own
// size, so the two agree. The image is referred to as rIdImg, which doc_rels does not declare; a
// test that needs the reference to resolve passes that relationship and the image as extra parts.
std::string picture_drawing(bool floating, const std::string& cx, const std::string& cy, bool effect_extent) {
  const std::string graphic =
      R"(<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic>)"
      R"(<pic:nvPicPr><pic:cNvPr id="1" name="p"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed="rIdImg"/></pic:blipFill>)"
      R"(<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx=")" + cx + R"(" cy=")" + cy +
      R"("/></a:xfrm><a:prstGeom prst="rect"/></pic:spPr></pic:pic></a:graphicData></a:graphic>)";
  const std::string extent = R"(<wp:extent cx=")" + cx + R"(" cy=")" + cy + R"("/>)" +
                             (effect_extent ? R"(<wp:effectExtent l="1" t="2" r="3" b="4"/>)" : "");
  // An inline picture sits in the text line and needs no position. The anchored form below adds
  // offsets from the column and the paragraph, and square wrapping.
  if (!floating)
    return R"(<w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0">)" + extent +
           R"(<wp:docPr id="1" name="P"/><wp:cNvGraphicFramePr/>)" + graphic + "</wp:inline></w:drawing>";
  return R"(<w:drawing><wp:anchor distT="0" distB="0" distL="114300" distR="114300" simplePos="0" relativeHeight="2" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1">)"
         R"(<wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="column"><wp:posOffset>10</wp:posOffset></wp:positionH>)"
         R"(<wp:positionV relativeFrom="paragraph"><wp:posOffset>20</wp:posOffset></wp:positionV>)" +
         extent + R"(<wp:wrapSquare wrapText="bothSides"/><wp:docPr id="1" name="P"/><wp:cNvGraphicFramePr/>)" + graphic +
         "</wp:anchor></w:drawing>";
}

}  // namespace testsupport
