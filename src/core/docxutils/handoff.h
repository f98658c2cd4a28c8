// handoff.h: a package that one step of a run has just written, kept together with the
// parsed tree of its main part, so that the next step reads that tree instead of
// inflating and parsing the file it was written to. The file on disk stays the truth:
// a kept document is handed out only while the file is the one that was written.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <optional>

#include "core/docxutils/package.h"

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

/// At most one written document, by its path. Not shared between runs.
class Handoff {
 public:
  /// Keeps `doc` as the package written at `path`: its package opened on that file, its
  /// tree the main part as written. A document kept before is dropped.
  void put(const std::filesystem::path& path, LoadedDocx doc);
  /// The kept document when it was written at `path` and the file is unchanged since;
  /// nullptr otherwise.
  const LoadedDocx* find(const std::filesystem::path& path) const;
  /// As find, but the document leaves the handoff (for a step that edits the tree).
  std::optional<LoadedDocx> take(const std::filesystem::path& path);
  void clear() { kept_.reset(); }

 private:
  struct Kept {
    std::filesystem::path path;
    FileStamp stamp;
    LoadedDocx doc;
  };
  std::optional<Kept> kept_;
};

/// The document at `path`: taken from `handoff` when it keeps that file unchanged, else
/// loaded from the file (docx::load). `handoff` may be null.
LoadedDocx load(const std::filesystem::path& path, Handoff* handoff);

}  // namespace docx
