// package.h: a .docx as a ZIP package of parts: reading parts (with bounds on what an
// untrusted package may inflate to), loading the main document, and writing a new
// package from a source with changed and added parts. The source is never written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/clock.h"
#include "core/doc/xml/xml.h"

namespace docx {

/// Cannot read or write a package: not a ZIP file, damaged, encrypted, too large, no
/// main document part, or a destination that is the source.
struct PackageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
/// The package reads, but its main part is not a transitional WordprocessingML
/// document (a Strict OOXML package, say).
struct UnsupportedDocument : PackageError {
  using PackageError::PackageError;
};
/// The file is an Office document encrypted with a password (Word's "Encrypt with
/// Password"): its package is sealed inside, and nothing of it can be read. The message
/// says "password-protected".
struct PasswordProtected : PackageError {
  using PackageError::PackageError;
};
/// A new package cannot be written: its destination is refused (the source itself, a
/// link, a device, a file with a second name) or cannot be written. The source read well.
struct PackageWriteError : PackageError {
  using PackageError::PackageError;
};

/// The parts every package of a Word document has.
inline const std::string CONTENT_TYPES_PART = "[Content_Types].xml";
inline const std::string DOCUMENT_RELS_PART = "word/_rels/document.xml.rels";
inline const std::string MAIN_DOCUMENT_PART = "word/document.xml";

constexpr std::uint64_t MAX_ENTRY_BYTES = 256ull << 20;    // one part, inflated
constexpr std::uint64_t MAX_PACKAGE_BYTES = 1024ull << 20;  // all parts one reader inflates

class Replacements;

/// The entry information that a copy keeps.
struct EntryInfo {
  std::string name;
  std::uint16_t version_made_by = 0;
  std::uint16_t version_needed = 0;
  std::uint16_t flag = 0;
  std::uint16_t method = 0;  // 0 stored, 8 deflated
  std::uint32_t dos_date = 0;
  std::uint32_t crc = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t uncompressed_size = 0;
  std::uint16_t internal_attr = 0;
  std::uint32_t external_attr = 0;
  std::string extra;  // central-directory extra field
  std::string comment;
};

/// An open package, read only. Movable; closes itself when destroyed.
class Package {
 public:
  /// Throws PackageError when the file cannot be opened or is not a ZIP package.
  static Package open(const std::filesystem::path& path);
  /// The package that writing `replacements` over the one at `path` makes, read before it
  /// is written (write_docx_files): a replaced or added part reads as its new text (a tree
  /// written out as to_doc_xml writes it), every other part from the file. entries() lists
  /// the added parts after the others, by name alone. `replacements` and its trees must
  /// stay as they are while the package is read.
  static Package open_as_written(const std::filesystem::path& path, const Replacements& replacements);
  Package(Package&&) noexcept;
  Package& operator=(Package&&) noexcept;
  ~Package();

  const std::filesystem::path& path() const { return path_; }
  /// Entries in central-directory order.
  const std::vector<EntryInfo>& entries() const { return entries_; }
  bool has(std::string_view name) const;
  /// The whole inflated data of an entry; nullopt when no entry has that exact name.
  /// Throws PackageError when the entry is damaged, encrypted or over the size caps.
  std::optional<std::string> read(std::string_view name) const;
  /// The same data handed to `piece` as it is inflated, a piece at a time, with the same
  /// caps and checks (the size and checksum are checked after the last piece); false when
  /// no entry has that exact name.
  bool read_each(std::string_view name, const std::function<void(std::string_view)>& piece) const;
  /// Like read, but a missing entry is an error too.
  std::string read_required(std::string_view name) const;
  /// Reads every entry's data as a copy of the package reads it (each entry readable,
  /// inflating to its stated size and checksum), holding none of it. Throws PackageError
  /// naming the first damaged entry.
  void verify_entries() const;

  struct Impl;

 private:
  friend void write_docx_files(const std::filesystem::path&, const std::filesystem::path&, const Replacements&,
                               const Clock&);
  Package() = default;
  std::unique_ptr<Impl> impl_;
  const Replacements* pending_ = nullptr;  // read before the parts in the file
  std::filesystem::path path_;
  std::vector<EntryInfo> entries_;
};

class Replacements;

/// An opened package with its parsed main document part.
struct LoadedDocx {
  Package pkg;
  XmlDoc doc;
  Element root() const { return doc.root(); }
};

/// Opens the package and parses "word/document.xml", its texts given `room` (XmlStreamParser)
/// for a reader that edits them, once the package passed check_package. Throws PackageError
/// (and UnsupportedDocument when the root is not w:document) or XmlError.
LoadedDocx load(const std::filesystem::path& path, TextRoom room = nullptr);
/// What every reader of a thesis requires of its package, so that the check refuses what
/// the fix refuses and the reverse: every entry's data whole (verify_entries), and the parts
/// a fix rewrites or reads whole ("[Content_Types].xml", the main part's relationships,
/// the styles, the numbering, the comments part) well-formed where they are present.
/// Throws PackageError or XmlError naming the part.
void check_package(const Package& pkg);
/// Reads and parses one part; nullopt when the package has no such entry.
std::optional<XmlDoc> read_part(const Package& pkg, std::string_view name, TextRoom room = nullptr);

/// Entry name of a relationship target: `target` relative to the folder of `source_part`
/// ("word/document.xml" + "media/a.png" gives "word/media/a.png"), or from the package
/// root when it starts with "/"; "." and ".." segments are resolved (never above the root).
std::string resolve_part_target(std::string_view source_part, std::string_view target);

/// Part name -> new content, in first-insertion order: a complete text, or a tree that
/// is written out only as the package is written.
class Replacements {
 public:
  struct Part {
    std::string name;
    std::string text;
    Element tree;  // when set, the part is this tree as to_doc_xml writes it
  };
  /// Sets a part's text; a name put again keeps its first place.
  void put(std::string_view name, std::string text);
  /// Sets a part to the tree under `root`, written as to_doc_xml writes it a piece at a
  /// time while the package is written, so that its text never stands whole. The tree must
  /// stay as it is until then. A name put again keeps its first place.
  void put_tree(std::string_view name, Element root);
  /// The text a part was put with; nullptr when it was not put, or was put as a tree.
  const std::string* find(std::string_view name) const;
  /// Whether a part was put, as a text or as a tree.
  bool contains(std::string_view name) const;
  const std::vector<Part>& items() const { return items_; }
  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }

 private:
  Part& slot(std::string_view name);
  std::vector<Part> items_;
};

/// Writes a new package at `dst_path`: every source entry in order (replaced ones with
/// their new content, under the source entry's information), then the parts the source
/// lacks. Written through a temporary file and renamed, so a failure leaves no file
/// and an existing destination intact. A destination that is the source is refused.
void write_docx_files(const std::filesystem::path& src_zip_path, const std::filesystem::path& dst_path,
                      const Replacements& replacements, const Clock& clock = system_clock());
/// write_docx_files with only "word/document.xml" replaced.
void write_docx(const std::filesystem::path& src_zip_path, const std::filesystem::path& dst_path,
                const std::string& new_document_xml, const Clock& clock = system_clock());

}  // namespace docx
