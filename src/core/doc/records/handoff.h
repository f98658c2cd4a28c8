// handoff.h: a package that one step of a run has just written, kept together with the
// parsed tree of its main part, so that the next step reads that tree instead of
// inflating and parsing the file it was written to. The file on disk stays the truth:
// a kept document is handed out only while the file is the one that was written. What
// steps read from a kept tree (the check's diagnosis, the reference list) may be kept
// beside it for the next steps that would read the same; a step that writes a copy may
// make those readings while the copy is written, each on a thread of its own.
#pragma once

#include <sys/types.h>

#include <any>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/doc/package/package.h"
#include "core/doc/records/records.h"

namespace docx {

/// What identifies one version of a regular file: a writer that replaces it changes this.
struct FileStamp {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};
  bool operator==(const FileStamp& o) const;
};
/// The stamp of the regular file at `path`; nullopt when there is none.
std::optional<FileStamp> file_stamp(const std::filesystem::path& path);

/// What a step read of a document without editing it, under the name it is kept by beside
/// the document (Handoff::put_reading).
struct Reading {
  std::string key;
  std::any value;
};

/// A copy as its readers see it before it is written; valid while the reader it is given
/// to runs (what the reader keeps, such as the paragraphs, it holds on its own).
class CopyView {
 public:
  struct Shared;  // what the readers of one copy share
  CopyView(const Package& as_written, Element root, Shared& shared) : as_written_(as_written), root_(root), shared_(shared) {}
  /// Its package read as writing will make it (Package::open_as_written): this reader's own.
  const Package& package() const { return as_written_; }
  /// Its main part's tree.
  Element root() const { return root_; }
  /// Its paragraphs (styled_paragraphs), read once for all the readers of the copy: the
  /// first to ask reads them, the others wait for that reading. Throws as it does.
  std::shared_ptr<const StyledParagraphs> paragraphs() const;

 private:
  const Package& as_written_;
  Element root_;
  Shared& shared_;
};

/// Reads a document before it is written; nullopt when it reads nothing. Readers of one
/// copy run side by side: a reader only reads the tree, and reads the parts through the
/// package it is given.
using Reader = std::function<std::optional<Reading>(const CopyView& copy)>;

/// At most one written document, by its path. Not shared between runs.
class Handoff {
 public:
  /// Keeps `doc` as the package written at `path`: its package opened on that file, its
  /// tree the main part as written from it (`written`), or as read from the file. A
  /// document kept before is dropped.
  void put(const std::filesystem::path& path, LoadedDocx doc, bool written = true);
  /// The kept document when it was written at `path` and the file is unchanged since;
  /// nullptr otherwise.
  const LoadedDocx* find(const std::filesystem::path& path) const;
  /// As find, but the document leaves the handoff (for a step that edits the tree).
  std::optional<LoadedDocx> take(const std::filesystem::path& path);
  /// The document that find() handed out, out of the handoff, for a step that read it and
  /// now edits what it read (a change to the file since then no longer matters); nullopt
  /// when the handoff no longer keeps that document.
  std::optional<LoadedDocx> take(const LoadedDocx* found);
  /// Whether the kept document of `path` (find) is the tree its main part was written
  /// from, so that the main part holds that tree's text byte for byte.
  bool written_from_tree(const std::filesystem::path& path) const;
  void clear() { kept_.reset(); }

  /// Keeps `reading`, what a step read from the kept document of `path` without editing
  /// it, beside that document under `key` (which names what was read and from which
  /// inputs besides the tree). It is handed out only while the document stays kept and
  /// its file unchanged: taking or replacing the document drops it. A reading kept before
  /// under the same key is dropped, those under other keys stay; nothing is kept when the
  /// handoff does not keep `path` unchanged. A Reading is kept under its own key.
  template <class T>
  void put_reading(const std::filesystem::path& path, std::string key, T reading) {
    put_any_reading(path, std::move(key), std::any(std::move(reading)));
  }
  void put_reading(const std::filesystem::path& path, Reading reading) {
    put_any_reading(path, std::move(reading.key), std::move(reading.value));
  }
  /// The reading kept beside the document of `path` under `key` when it is a T and the
  /// document is still kept unchanged; nullptr otherwise.
  template <class T>
  const T* find_reading(const std::filesystem::path& path, std::string_view key) const {
    const std::any* a = find_any_reading(path, key);
    return a ? std::any_cast<T>(a) : nullptr;
  }

  /// Every reading kept beside the document of `path` while it is kept unchanged; none
  /// otherwise. A step whose copy holds what that document holds, part for part, keeps
  /// them beside its copy instead of reading it again.
  std::vector<Reading> readings(const std::filesystem::path& path) const;

  /// Asks that a copy a later step writes through this handoff be read by `readers` while
  /// it is written (write_docx_reading), for the steps that read that copy next. Kept
  /// until asked again; empty readers are left out.
  void read_copies_with(std::vector<Reader> readers);
  /// The readers asked for; none when none were.
  const std::vector<Reader>& copy_readers() const { return copy_readers_; }

 private:
  struct Kept {
    std::filesystem::path path;
    FileStamp stamp;
    LoadedDocx doc;
    bool written = true;  // the main part was written from the tree
    std::vector<std::pair<std::string, std::any>> readings;  // key, what was read
  };
  void put_any_reading(const std::filesystem::path& path, std::string key, std::any reading);
  const std::any* find_any_reading(const std::filesystem::path& path, std::string_view key) const;
  std::optional<Kept> kept_;
  std::vector<Reader> copy_readers_;
};

/// Writes `replacements` over the package at `src` into `dst` (write_docx_files) on
/// another thread, while `readers` read the copy as it will be written, `root` being the
/// tree its main part is written from: the first on this thread, each other one on a
/// thread of its own; the paragraphs they ask for are read once (CopyView::paragraphs).
/// Returns what they read, in their order; a reader that read nothing or failed gives
/// nothing (the step that wanted the reading then reads the file). Throws as
/// write_docx_files.
std::vector<Reading> write_docx_reading(const std::filesystem::path& src, const std::filesystem::path& dst,
                                        const Replacements& replacements, Element root,
                                        const std::vector<Reader>& readers);

/// The document at `path`: taken from `handoff` when it keeps that file unchanged, else
/// loaded from the file (docx::load, its texts given `room`). `handoff` may be null.
LoadedDocx load(const std::filesystem::path& path, Handoff* handoff, TextRoom room = nullptr);

}  // namespace docx
