// handoff.cpp: keeping a written document beside the file it was written to, and reading a
// copy while it is written.
#include "core/doc/records/handoff.h"

#include <sys/stat.h>

#include <future>
#include <mutex>

namespace docx {

bool FileStamp::operator==(const FileStamp& o) const {
  // A file swapped in by rename normally shows another inode, and one rewritten in place shows
  // another size or modification time, so the time is compared down to the nanosecond to catch a
  // same-size rewrite within one second.
  return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
         mtime.tv_nsec == o.mtime.tv_nsec;
}

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file gets its target's stamp; a directory,
  // a missing file or a failed call gives nullopt.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

void Handoff::put(const std::filesystem::path& path, LoadedDocx doc, bool written) {
  kept_.reset();
  // The stamp is taken here, not when the file was written, so the file must be complete before
  // this call. Without a stamp nothing is kept and `doc` is dropped.
  if (const auto stamp = file_stamp(path)) kept_.emplace(Kept{path, *stamp, std::move(doc), written, {}});
}

const LoadedDocx* Handoff::find(const std::filesystem::path& path) const {
  // Paths compare by their spelling, not by the file they lead to: a document kept as "a/b.docx"
  // is not found as "a/./b.docx".
  if (!kept_ || kept_->path != path) return nullptr;
  const auto stamp = file_stamp(path);
  return stamp && *stamp == kept_->stamp ? &kept_->doc : nullptr;
}

std::optional<LoadedDocx> Handoff::take(const std::filesystem::path& path) { return take(find(path)); }

std::optional<LoadedDocx> Handoff::take(const LoadedDocx* found) {
  // `found` is matched by address alone and the file is not stamped again, so a change to it after
  // find() does not stop the step here.
  if (!kept_ || !found || &kept_->doc != found) return std::nullopt;
  // The document is moved out before the reset, which destroys the rest of the entry, its readings
  // included.
  std::optional<LoadedDocx> out(std::move(kept_->doc));
  kept_.reset();
  return out;
}

bool Handoff::written_from_tree(const std::filesystem::path& path) const { return find(path) && kept_->written; }

void Handoff::put_any_reading(const std::filesystem::path& path, std::string key, std::any reading) {
  if (!find(path)) return;
  for (auto& [k, value] : kept_->readings)
    if (k == key) {
      value = std::move(reading);
      return;
    }
  kept_->readings.emplace_back(std::move(key), std::move(reading));
}

const std::any* Handoff::find_any_reading(const std::filesystem::path& path, std::string_view key) const {
  if (!find(path)) return nullptr;
  for (const auto& [k, value] : kept_->readings)
    if (k == key) return &value;
  return nullptr;
}

std::vector<Reading> Handoff::readings(const std::filesystem::path& path) const {
  std::vector<Reading> out;
  if (find(path))
    for (const auto& [k, value] : kept_->readings) out.push_back(Reading{k, value});
  return out;
}

void Handoff::read_copies_with(std::vector<Reader> readers) {
  copy_readers_.clear();
  for (Reader& r : readers)
    if (r) copy_readers_.push_back(std::move(r));
}

struct CopyView::Shared {
  std::mutex reading;
  std::shared_ptr<const StyledParagraphs> paragraphs;
};

std::shared_ptr<const StyledParagraphs> CopyView::paragraphs() const {
  const std::lock_guard<std::mutex> lock(shared_.reading);
  // The lock is held through the whole reading, so later callers wait and then share the result.
  // If the reading throws, the pointer stays null and the next caller tries again with its own
  // package.
  if (!shared_.paragraphs) shared_.paragraphs = styled_paragraphs(as_written_, root_);
  return shared_.paragraphs;
}

namespace {

// What `reader` reads of the copy; nullopt when it reads nothing or fails. Each reader
// opens the package on its own: a package is read by one thread at a time.
std::optional<Reading> read_copy(const Reader& reader, const std::filesystem::path& src,
                                 const Replacements& replacements, Element root, CopyView::Shared& shared) {
  try {
    const Package as_written = Package::open_as_written(src, replacements);
    return reader(CopyView(as_written, root, shared));
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

std::vector<Reading> write_docx_reading(const std::filesystem::path& src, const std::filesystem::path& dst,
                                        const Replacements& replacements, Element root,
                                        const std::vector<Reader>& readers) {
  std::vector<const Reader*> given;
  for (const Reader& r : readers)
    if (r) given.push_back(&r);
  if (given.empty()) {
    write_docx_files(src, dst, replacements);
    return {};
  }
  // The first reading stays on this thread, where the room the step before it gave back
  // serves it; the threads that write cannot reuse that room.
  std::future<void> writing = std::async(std::launch::async, [&] { write_docx_files(src, dst, replacements); });
  // Declared before `others` so that it is destroyed after them: a future from std::async waits
  // for its thread on destruction, so no reader outlives what it shares.
  CopyView::Shared shared;
  std::vector<std::future<std::optional<Reading>>> others;
  for (std::size_t i = 1; i < given.size(); ++i)
    others.push_back(std::async(std::launch::async,
                                [&, reader = given[i]] { return read_copy(*reader, src, replacements, root, shared); }));
  std::vector<std::optional<Reading>> read;
  read.push_back(read_copy(*given[0], src, replacements, root, shared));
  for (auto& f : others) read.push_back(f.get());
  // Rethrows a failed write, once every reader has finished; the readings are then lost.
  writing.get();
  std::vector<Reading> out;
  for (auto& r : read)
    if (r) out.push_back(std::move(*r));
  return out;
}

LoadedDocx load(const std::filesystem::path& path, Handoff* handoff, TextRoom room) {
  // On a hit the document leaves the handoff together with its readings, and `room` goes unused.
  if (handoff)
    if (std::optional<LoadedDocx> kept = handoff->take(path)) return std::move(*kept);
  return load(path, room);
}

}  // namespace docx
