// handoff.cpp: keeping a written document beside the file it was written to, and reading a
// copy while it is written.
#include "core/docxutils/handoff.h"

#include <sys/stat.h>

#include <future>

namespace docx {

// Keeps at most one parsed document with the path and stamp of its file. put fills the slot, find
// returns the document only while a fresh stat gives the same stamp, and take empties the slot. An
// attached reading goes when its document does. write_docx_reading runs a reader while another
// thread writes, and load tries the slot before the file.
bool FileStamp::operator==(const FileStamp& o) const {
  return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
         mtime.tv_nsec == o.mtime.tv_nsec;
}

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

// The stamp is taken here, so the file must already be in place. Without a regular file at the
// path, the older document is still dropped and nothing is kept.
void Handoff::put(const std::filesystem::path& path, LoadedDocx doc) {
  kept_.reset();
  if (const auto stamp = file_stamp(path)) kept_.emplace(Kept{path, *stamp, std::move(doc), std::nullopt});
}

const LoadedDocx* Handoff::find(const std::filesystem::path& path) const {
  if (!kept_ || kept_->path != path) return nullptr;
  const auto stamp = file_stamp(path);
  return stamp && *stamp == kept_->stamp ? &kept_->doc : nullptr;
}

std::optional<LoadedDocx> Handoff::take(const std::filesystem::path& path) { return take(find(path)); }

// Matches by address with no second stat, relying on the check made by find.
std::optional<LoadedDocx> Handoff::take(const LoadedDocx* found) {
  if (!kept_ || !found || &kept_->doc != found) return std::nullopt;
  std::optional<LoadedDocx> out(std::move(kept_->doc));
  // Pointers that find returned dangle from here on.
  kept_.reset();
  return out;
}

// One reading at most: a second replaces the first, even under another key.
void Handoff::put_any_reading(const std::filesystem::path& path, std::string key, std::any reading) {
  if (find(path)) kept_->reading.emplace(std::move(key), std::move(reading));
}

const std::any* Handoff::find_any_reading(const std::filesystem::path& path, std::string_view key) const {
  if (!find(path) || !kept_->reading || kept_->reading->first != key) return nullptr;
  return &kept_->reading->second;
}

std::optional<Reading> write_docx_reading(const std::filesystem::path& src, const std::filesystem::path& dst,
                                          const Replacements& replacements, Element root, const Reader& reader) {
  if (!reader) {
    write_docx_files(src, dst, replacements);
    return std::nullopt;
  }
  // The reading stays on this thread, where the room the step before it gave back serves
  // it; the threads that write cannot reuse that room.
  std::future<void> writing = std::async(std::launch::async, [&] { write_docx_files(src, dst, replacements); });
  std::optional<Reading> reading;
  try {
    reading = reader(Package::open_as_written(src, replacements), root);
  } catch (...) {
    // A failing reader costs only the reading; the caller gets nullopt.
    reading.reset();
  }
  // Waits for the writer and rethrows its error, outside the try so that a failed write reaches
  // the caller.
  writing.get();
  return reading;
}

LoadedDocx load(const std::filesystem::path& path, Handoff* handoff, TextRoom room) {
  if (handoff)
    if (std::optional<LoadedDocx> kept = handoff->take(path)) return std::move(*kept);
  return load(path, room);
}

}  // namespace docx
