// docx_fixture.h: small .docx packages built from XML strings for tests, a scratch
// directory per test, and the repository root the tests run in.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

/// A fresh empty directory under the system temp dir, removed when the object dies.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

/// The namespace declarations a Word body part usually carries (w, r, wp, a, pic...).
extern const char* const WORD_NS_DECLS;

/// numbering.xml of one bulleted list, numId 1: its level 0 shows "•" hung in an indent of
/// 480 twips, where the items' text starts.
extern const char* const BULLET_LIST_NUMBERING;

/// document.xml text around a body: <w:document WORD_NS_DECLS><w:body>BODY</w:body></w:document>
std::string document_xml(const std::string& body_xml);

/// Parts of a minimal package: [Content_Types].xml, _rels/.rels, word/document.xml and,
/// when given, word/styles.xml and word/_rels/document.xml.rels. `extra` adds or
/// overrides parts by name.
struct DocxParts {
  std::string document;        // full document.xml text
  std::string styles;          // full styles.xml text, "" for none
  std::map<std::string, std::string> extra;
};

/// Writes a package (deflated entries, fixed date) and returns its path.
std::filesystem::path write_docx(const std::filesystem::path& path, const DocxParts& parts);
/// A package whose body is `body_xml` (and optional styles body, the inside of w:styles).
std::filesystem::path docx_with_body(const std::filesystem::path& path, const std::string& body_xml,
                                     const std::string& styles_inner = "");
/// Writes raw entries in the order given (name, data, stored?, Unix mode) — for odd
/// packages; a mode of 0120777 makes the entry a symbolic link whose target is its data.
struct RawEntry {
  std::string name;
  std::string data;
  bool stored = false;
  unsigned unix_mode = 0644;
};
std::filesystem::path write_zip(const std::filesystem::path& path, const std::vector<RawEntry>& entries);
/// The bytes of an OLE compound file (the container of legacy .doc files and of Word
/// documents encrypted with a password) whose directory lists `streams` (empty streams,
/// by name) under its root entry.
std::string compound_file(const std::vector<std::u16string>& streams);

/// A DrawingML picture `cx` by `cy` EMU, inline or floating (wrapped square, placed from
/// the column), with an effect extent where `effect_extent` (a picture's shadow room).
std::string picture_drawing(bool floating, const std::string& cx, const std::string& cy, bool effect_extent = true);

/// The repository root (VYK_SOURCE_DIR, else the current directory).
std::filesystem::path source_dir();

}  // namespace testsupport
