// Reading the ZIP structure of a package ourselves rather than through minizip's reader:
// it walks the central directory only as far as the end record's entry count, so a count
// that a writer wrapped or a damaged tail cut short lost the last entries from every
// copy, and it does not take sizes and offsets from ZIP64 extra fields that writers
// which always write ZIP64 put in the central directory. Here the directory is walked
// from its start to its end, and the count only cross-checks the walk.
#include <algorithm>
#include <cstring>

#include "core/doc/package/zip_detail.h"

namespace docx::zip {

namespace {

constexpr std::size_t END_RECORD_BYTES = 22;
constexpr std::size_t MAX_ARCHIVE_COMMENT = 0xFFFF;
constexpr std::size_t ZIP64_LOCATOR_BYTES = 20;
constexpr std::size_t ZIP64_END_RECORD_BYTES = 56;
constexpr std::size_t CENTRAL_HEADER_BYTES = 46;
constexpr std::size_t LOCAL_HEADER_BYTES = 30;
constexpr std::size_t PIECE_BYTES = 1 << 16;
constexpr std::uint32_t MAX32 = 0xFFFFFFFFu;
constexpr std::uint16_t ZIP64_EXTRA_ID = 0x0001;

std::uint64_t le(std::string_view s, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}
std::uint16_t le16(std::string_view s, std::size_t at) { return static_cast<std::uint16_t>(le(s, at, 2)); }
std::uint32_t le32(std::string_view s, std::size_t at) { return static_cast<std::uint32_t>(le(s, at, 4)); }
std::uint64_t le64(std::string_view s, std::size_t at) { return le(s, at, 8); }

// `bytes` bytes of the file from `at`; false when the file holds fewer.
bool read_at(std::ifstream& in, std::uint64_t at, std::size_t bytes, std::string& out) {
  out.resize(bytes);
  in.clear();
  in.seekg(static_cast<std::streamoff>(at));
  in.read(out.data(), static_cast<std::streamsize>(bytes));
  return in && static_cast<std::size_t>(in.gcount()) == bytes;
}

struct EndRecord {
  std::uint64_t entries = 0;     // as the end record counts them
  std::uint64_t dir_bytes = 0;   // size of the central directory
  std::uint64_t dir_offset = 0;  // its offset as the record states it
  std::uint64_t record_at = 0;   // where the record that states them starts in the file
  bool zip64 = false;
};

// A file whose end record cannot be found or does not describe a directory before it.
[[noreturn]] void not_zip(const std::filesystem::path& path) { throw PackageError("not a ZIP package: " + where(path)); }

EndRecord read_end_record(std::ifstream& in, std::uint64_t file_bytes, const std::filesystem::path& path) {
  if (file_bytes < END_RECORD_BYTES) not_zip(path);
  const std::uint64_t tail_at = file_bytes - std::min<std::uint64_t>(file_bytes, END_RECORD_BYTES + MAX_ARCHIVE_COMMENT);
  std::string tail;
  if (!read_at(in, tail_at, static_cast<std::size_t>(file_bytes - tail_at), tail)) not_zip(path);
  // The last signature wins: the archive comment after the record may hold anything.
  std::size_t at = tail.size() - END_RECORD_BYTES;
  for (;; --at) {
    if (tail.compare(at, 4, "PK\x05\x06") == 0) break;
    if (at == 0) not_zip(path);
  }
  const std::string_view r(tail.data() + at, END_RECORD_BYTES);
  EndRecord e;
  e.record_at = tail_at + at;
  if (le16(r, 4) != 0 || le16(r, 6) != 0 || le16(r, 8) != le16(r, 10))
    not_zip(path);  // an archive split over several files
  e.entries = le16(r, 10);
  e.dir_bytes = le32(r, 12);
  e.dir_offset = le32(r, 16);

  std::string loc;
  if (e.record_at < ZIP64_LOCATOR_BYTES || !read_at(in, e.record_at - ZIP64_LOCATOR_BYTES, ZIP64_LOCATOR_BYTES, loc) ||
      loc.compare(0, 4, "PK\x06\x07") != 0)
    return e;
  const std::uint64_t z64_at = le64(loc, 8);
  std::string z;
  if (z64_at >= e.record_at || !read_at(in, z64_at, ZIP64_END_RECORD_BYTES, z) || z.compare(0, 4, "PK\x06\x06") != 0)
    not_zip(path);  // the ZIP64 end record is missing
  if (le32(z, 16) != 0 || le32(z, 20) != 0 || le64(z, 24) != le64(z, 32))
    not_zip(path);  // an archive split over several files
  e.entries = le64(z, 32);
  e.dir_bytes = le64(z, 40);
  e.dir_offset = le64(z, 48);
  e.record_at = z64_at;
  e.zip64 = true;
  return e;
}

// Takes the values that the fixed fields leave to the ZIP64 extra field, in its order.
bool apply_zip64_extra(std::string_view extra, EntryInfo& info, std::uint64_t& local_offset) {
  const bool need_size = info.uncompressed_size == MAX32, need_csize = info.compressed_size == MAX32,
             need_offset = local_offset == MAX32;
  if (!need_size && !need_csize && !need_offset) return true;
  for (std::size_t i = 0; i + 4 <= extra.size();) {
    const std::uint16_t id = le16(extra, i), len = le16(extra, i + 2);
    if (i + 4 + len > extra.size()) break;
    if (id == ZIP64_EXTRA_ID) {
      const std::string_view f = extra.substr(i + 4, len);
      std::size_t at = 0;
      auto take = [&](std::uint64_t& v) {
        if (at + 8 > f.size()) return false;
        v = le64(f, at);
        at += 8;
        return true;
      };
      // The disk number would come last; a package on one disk never needs it.
      return (!need_size || take(info.uncompressed_size)) && (!need_csize || take(info.compressed_size)) &&
             (!need_offset || take(local_offset));
    }
    i += 4 + len;
  }
  return false;
}

}  // namespace

Directory read_directory(std::ifstream& in, std::uint64_t file_bytes, const std::filesystem::path& path) {
  // Word keeps an encrypted document in a container of another kind: no ZIP, but the
  // student's own thesis, and the one thing to say is how to open it.
  if (is_password_protected(in, file_bytes))
    throw PasswordProtected("the document is password-protected (encrypted in Word), so its package cannot be read: " +
                            where(path));
  const EndRecord end = read_end_record(in, file_bytes, path);
  // Data prepended to the archive (a self-extractor stub) shifts every offset it states.
  if (end.record_at < end.dir_offset || end.record_at - end.dir_offset < end.dir_bytes) not_zip(path);
  const std::uint64_t shift = end.record_at - end.dir_offset - end.dir_bytes;
  std::string dir;
  if (!read_at(in, shift + end.dir_offset, static_cast<std::size_t>(end.dir_bytes), dir))
    throw PackageError("damaged central directory in " + where(path));

  Directory out;
  std::size_t at = 0;
  while (at < dir.size()) {
    if (dir.size() - at < CENTRAL_HEADER_BYTES || dir.compare(at, 4, "PK\x01\x02") != 0)
      throw PackageError("damaged central directory (entry " + std::to_string(out.entries.size() + 1) +
                         " does not start where the previous one ends) in " + where(path));
    const std::string_view h(dir.data() + at, CENTRAL_HEADER_BYTES);
    const std::size_t name_len = le16(h, 28), extra_len = le16(h, 30), comment_len = le16(h, 32);
    if (dir.size() - at - CENTRAL_HEADER_BYTES < name_len + extra_len + comment_len)
      throw PackageError("damaged central directory (an entry runs past its end) in " + where(path));
    EntryInfo e;
    e.version_made_by = le16(h, 4);
    e.version_needed = le16(h, 6);
    e.flag = le16(h, 8);
    e.method = le16(h, 10);
    e.dos_date = le32(h, 12);
    e.crc = le32(h, 16);
    e.compressed_size = le32(h, 20);
    e.uncompressed_size = le32(h, 24);
    e.internal_attr = le16(h, 36);
    e.external_attr = le32(h, 38);
    std::uint64_t local_offset = le32(h, 42);
    std::size_t p = at + CENTRAL_HEADER_BYTES;
    e.name = dir.substr(p, name_len);
    e.extra = dir.substr(p + name_len, extra_len);
    e.comment = dir.substr(p + name_len + extra_len, comment_len);
    if (e.name.find('\0') != std::string::npos)
      throw PackageError("damaged package (an entry name holds a NUL byte: \"" + e.name.substr(0, e.name.find('\0')) +
                         "\\0...\") " + where(path));
    if (!apply_zip64_extra(e.extra, e, local_offset))
      throw PackageError("damaged central directory (a ZIP64 extra field lacks a size or offset) " +
                         where(path, e.name));
    if (local_offset > file_bytes - shift)
      throw PackageError("damaged central directory (an entry starts beyond the end of the package) " +
                         where(path, e.name));
    out.local_at.push_back(shift + local_offset);
    out.entries.push_back(std::move(e));
    at = p + name_len + extra_len + comment_len;
  }
  // A count of fewer entries is a writer that wrapped it at 65535, or a damaged count:
  // the directory itself lists them all. More entries than the directory holds means
  // entries are missing, and a copy would silently lack them.
  const std::uint64_t held = out.entries.size();
  if (end.entries > held)
    throw PackageError("damaged central directory (the end record counts " + std::to_string(end.entries) +
                       " entries, the directory holds " + std::to_string(held) + ") in " + where(path));
  return out;
}

StoredBytes::StoredBytes(std::ifstream& in, const EntryInfo& info, std::uint64_t local_at, std::uint64_t file_bytes,
                         const std::filesystem::path& path)
    : in_(in), info_(info), path_(path) {
  std::string h;
  if (!read_at(in, local_at, LOCAL_HEADER_BYTES, h) || h.compare(0, 4, "PK\x03\x04") != 0)
    throw PackageError("damaged entry (no local header where the directory points) " + where(path, info.name));
  if (le16(h, 8) != info.method)
    throw PackageError("damaged entry (its local header names another method) " + where(path, info.name));
  const std::uint64_t name_len = le16(h, 26), extra_len = le16(h, 28);
  if (!read_at(in, local_at + LOCAL_HEADER_BYTES + name_len, static_cast<std::size_t>(extra_len), local_extra_))
    throw PackageError("damaged entry " + where(path, info.name));
  const std::uint64_t data_at = local_at + LOCAL_HEADER_BYTES + name_len + extra_len;
  if (data_at > file_bytes || info.compressed_size > file_bytes - data_at)
    throw PackageError("damaged entry (compressed size beyond the end of the package) " + where(path, info.name));
  left_ = info.compressed_size;
  in_.clear();
  in_.seekg(static_cast<std::streamoff>(data_at));
}

std::string_view StoredBytes::next() {
  if (left_ == 0) return {};
  buf_.resize(PIECE_BYTES);
  const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left_, PIECE_BYTES));
  in_.read(buf_.data(), static_cast<std::streamsize>(want));
  if (static_cast<std::size_t>(in_.gcount()) != want) throw PackageError("damaged entry " + where(path_, info_.name));
  left_ -= want;
  return {buf_.data(), want};
}

}  // namespace docx::zip
