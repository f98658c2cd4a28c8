// Reading and writing ZIP packages with minizip. Unchanged entries are copied as their
// compressed bytes, streamed, while a second inflater checks their data and checksum on
// the way: the same package as inflate-and-deflate at a fraction of the cost, and a large
// picture or video is never held whole. Only parts that are parsed are read whole, and
// only they are bound by the inflate caps.
#include "core/docxutils/package.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_set>

#include "core/common/fileio.h"
#include "core/docxutils/names.h"

namespace docx {

struct Package::Impl {
  unzFile uf = nullptr;
  std::vector<unz64_file_pos> pos;  // where each entry of entries() starts, in the same order
  std::uint64_t archive_bytes = 0;   // size of the package file: no entry's data can exceed it
  mutable std::uint64_t inflated_total = 0;
  ~Impl() {
    if (uf) unzClose(uf);
  }
};

namespace {

constexpr std::uint16_t FLAG_ENCRYPTED = 0x0001;
constexpr std::uint16_t FLAG_DATA_DESCRIPTOR = 0x0008;
constexpr std::uint16_t FLAG_UTF8 = 0x0800;
constexpr std::uint32_t PERM_RW_OWNER = 0600u << 16;
constexpr std::size_t CHUNK = 1 << 16;
// Deflate never inflates more than about 1032 bytes from one compressed byte.
constexpr std::uint64_t MAX_DEFLATE_RATIO = 1032;

std::string where(const std::filesystem::path& p, std::string_view entry = {}) {
  std::string s = p.string();
  if (!entry.empty()) s += " (" + std::string(entry) + ")";
  return s;
}

// Goes to an entry by its remembered position: no scan by name, so a package of many
// entries is read in linear time, and entries that repeat a name stay apart.
bool go_to(unzFile uf, unz64_file_pos pos) { return unzGoToFilePos64(uf, &pos) == UNZ_OK; }

// The sizes an entry's headers claim are only hints: a buffer is sized by what the
// archive can hold, and a compressed size larger than the whole package is damage.
std::size_t reserve_hint(const EntryInfo& info, std::uint64_t archive_bytes) {
  const std::uint64_t can_hold = info.method == 0 ? archive_bytes : archive_bytes * MAX_DEFLATE_RATIO;
  return static_cast<std::size_t>(std::min({info.uncompressed_size, MAX_ENTRY_BYTES, can_hold}));
}

// Inflates the current entry, within the caps, handing `piece` its data as it comes;
// checks its size and checksum at the end.
void inflate_each(unzFile uf, const EntryInfo& info, const std::filesystem::path& path, std::uint64_t archive_bytes,
                  std::uint64_t& total, const std::function<void(std::string_view)>& piece) {
  if (info.flag & FLAG_ENCRYPTED) throw PackageError("encrypted entry in " + where(path, info.name));
  if (info.method != 0 && info.method != Z_DEFLATED)
    throw PackageError("unsupported compression method " + std::to_string(info.method) + " in " +
                       where(path, info.name));
  if (info.uncompressed_size > MAX_ENTRY_BYTES)
    throw PackageError("entry too large in " + where(path, info.name));
  if (info.compressed_size > archive_bytes)
    throw PackageError("damaged entry (compressed size beyond the end of the package) " + where(path, info.name));
  if (unzOpenCurrentFile(uf) != UNZ_OK) throw PackageError("cannot open entry " + where(path, info.name));
  std::uint64_t size = 0;
  char buf[CHUNK];
  for (;;) {
    int n = unzReadCurrentFile(uf, buf, CHUNK);
    if (n < 0) {
      unzCloseCurrentFile(uf);
      throw PackageError("damaged entry " + where(path, info.name));
    }
    if (n == 0) break;
    size += static_cast<std::uint64_t>(n);
    total += static_cast<std::uint64_t>(n);
    if (size > MAX_ENTRY_BYTES || total > MAX_PACKAGE_BYTES) {
      unzCloseCurrentFile(uf);
      throw PackageError("package inflates beyond the size limit: " + where(path, info.name));
    }
    piece(std::string_view(buf, static_cast<std::size_t>(n)));
  }
  if (unzCloseCurrentFile(uf) != UNZ_OK || size != info.uncompressed_size)
    throw PackageError("damaged entry (checksum or size mismatch) " + where(path, info.name));
}

// Inflates the current entry whole, within the caps; checks its checksum.
std::string inflate_current(unzFile uf, const EntryInfo& info, const std::filesystem::path& path,
                            std::uint64_t archive_bytes, std::uint64_t& total) {
  std::string data;
  // Sized by the header's hint at the first piece, once the entry has passed the checks
  // made before reading (a piece is never empty).
  inflate_each(uf, info, path, archive_bytes, total, [&](std::string_view piece) {
    if (data.empty()) data.reserve(reserve_hint(info, archive_bytes));
    data.append(piece);
  });
  return data;
}

EntryInfo current_info(unzFile uf) {
  unz_file_info64 fi{};
  char name[4096];
  if (unzGetCurrentFileInfo64(uf, &fi, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
    throw PackageError("unreadable central directory entry");
  EntryInfo e;
  e.name.assign(name, std::min<std::size_t>(fi.size_filename, sizeof name - 1));
  e.version_made_by = static_cast<std::uint16_t>(fi.version);
  e.version_needed = static_cast<std::uint16_t>(fi.version_needed);
  e.flag = static_cast<std::uint16_t>(fi.flag);
  e.method = static_cast<std::uint16_t>(fi.compression_method);
  e.dos_date = static_cast<std::uint32_t>(fi.dosDate);
  e.crc = static_cast<std::uint32_t>(fi.crc);
  e.compressed_size = fi.compressed_size;
  e.uncompressed_size = fi.uncompressed_size;
  e.internal_attr = static_cast<std::uint16_t>(fi.internal_fa);
  e.external_attr = static_cast<std::uint32_t>(fi.external_fa);
  e.extra.resize(fi.size_file_extra);
  e.comment.resize(fi.size_file_comment);
  if (unzGetCurrentFileInfo64(uf, &fi, name, sizeof name, e.extra.data(), fi.size_file_extra, e.comment.data(),
                              fi.size_file_comment) != UNZ_OK)
    throw PackageError("unreadable central directory entry");
  return e;
}

// Extra fields without the ZIP64 record, which belongs to the source's sizes.
std::string without_zip64(std::string_view extra) {
  std::string out;
  std::size_t i = 0;
  while (i + 4 <= extra.size()) {
    unsigned id = static_cast<unsigned char>(extra[i]) | static_cast<unsigned char>(extra[i + 1]) << 8;
    unsigned len = static_cast<unsigned char>(extra[i + 2]) | static_cast<unsigned char>(extra[i + 3]) << 8;
    if (i + 4 + len > extra.size()) break;  // malformed tail: drop it
    if (id != 0x0001) out.append(extra.substr(i, 4 + len));
    i += 4 + len;
  }
  return out;
}

std::uint32_t dos_date_of(const LocalTime& t) {
  int year = std::clamp(t.year, 1980, 2107);
  return static_cast<std::uint32_t>(((year - 1980) << 25) | (t.month << 21) | (t.day << 16) | (t.hour << 11) |
                                    (t.minute << 5) | (t.second / 2));
}

bool is_ascii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Closes the writer and removes the temporary file unless committed.
struct OutZip {
  zipFile zf = nullptr;
  std::filesystem::path tmp;
  bool committed = false;
  ~OutZip() {
    if (zf) zipClose(zf, nullptr);
    if (!committed && !tmp.empty()) {
      std::error_code ec;
      std::filesystem::remove(tmp, ec);
    }
  }
};

void open_entry(OutZip& out, const EntryInfo& info, std::uint16_t flag, int level, bool raw,
                const std::string& local_extra) {
  zip_fileinfo zi{};
  zi.dosDate = info.dos_date;
  zi.internal_fa = info.internal_attr;
  zi.external_fa = info.external_attr;
  std::string central_extra = without_zip64(info.extra);
  int rc = zipOpenNewFileInZip4_64(
      out.zf, info.name.c_str(), &zi, local_extra.empty() ? nullptr : local_extra.data(),
      static_cast<uInt>(local_extra.size()), central_extra.empty() ? nullptr : central_extra.data(),
      static_cast<uInt>(central_extra.size()), info.comment.empty() ? nullptr : info.comment.c_str(), info.method,
      level, raw ? 1 : 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, info.version_made_by, flag, 0);
  if (rc != ZIP_OK) throw PackageError("cannot write entry " + info.name);
}

// Deflates `data` as the package writer itself would (raw deflate, zlib's default level),
// so that the entry can be written raw: minizip's own deflate marks text it detects in
// the internal attributes, which must stay those of the source entry.
std::string deflate_raw(std::string_view data, const std::string& name) {
  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw PackageError("cannot compress entry " + name);
  std::string out(deflateBound(&zs, static_cast<uLong>(data.size())), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw PackageError("cannot compress entry " + name);
  return out;
}

// Checks the data of one entry while its compressed bytes stream past: inflates into a
// scratch buffer, counts the bytes and keeps the checksum; nothing is held.
class StreamCheck {
 public:
  StreamCheck(const EntryInfo& info, const std::filesystem::path& path) : info_(info), path_(path) {
    if (info.method == Z_DEFLATED && inflateInit2(&zs_, -MAX_WBITS) != Z_OK)
      throw PackageError("cannot open entry " + where(path, info.name));
    inflating_ = info.method == Z_DEFLATED;
  }
  ~StreamCheck() {
    if (inflating_) inflateEnd(&zs_);
  }
  StreamCheck(const StreamCheck&) = delete;
  StreamCheck& operator=(const StreamCheck&) = delete;

  void feed(const char* data, std::size_t n) {
    if (!inflating_) { take(reinterpret_cast<const Bytef*>(data), n); return; }
    zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    zs_.avail_in = static_cast<uInt>(n);
    while (zs_.avail_in > 0 && !ended_) {
      zs_.next_out = scratch_;
      zs_.avail_out = sizeof scratch_;
      const int rc = inflate(&zs_, Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END) damaged();
      take(scratch_, sizeof scratch_ - zs_.avail_out);
      ended_ = rc == Z_STREAM_END;
    }
  }

  void finish() {
    // Output still held inside the inflater once all input is in.
    while (inflating_ && !ended_) {
      zs_.next_out = scratch_;
      zs_.avail_out = sizeof scratch_;
      const int rc = inflate(&zs_, Z_FINISH);
      if (rc != Z_STREAM_END && rc != Z_BUF_ERROR && rc != Z_OK) damaged();
      take(scratch_, sizeof scratch_ - zs_.avail_out);
      if (rc == Z_STREAM_END) ended_ = true;
      else if (zs_.avail_out != 0) damaged();  // no progress: the stream is cut short
    }
    if (size_ != info_.uncompressed_size || crc_ != info_.crc)
      throw PackageError("damaged entry (checksum or size mismatch) " + where(path_, info_.name));
  }

 private:
  void take(const Bytef* p, std::size_t n) {
    size_ += n;
    if (size_ > info_.uncompressed_size) damaged();  // more data than the directory says
    crc_ = crc32_z(crc_, p, n);
  }
  [[noreturn]] void damaged() { throw PackageError("damaged entry " + where(path_, info_.name)); }

  const EntryInfo& info_;
  const std::filesystem::path& path_;
  z_stream zs_{};
  bool inflating_ = false;
  bool ended_ = false;
  std::uint64_t size_ = 0;
  uLong crc_ = crc32_z(0, nullptr, 0);
  Bytef scratch_[CHUNK];
};

// Copies the current source entry's compressed bytes into a new entry under its
// information, checking its data on the way.
void copy_entry(unzFile uf, OutZip& out, const EntryInfo& info, std::uint16_t flag, const std::filesystem::path& src,
                std::uint64_t archive_bytes) {
  if (info.flag & FLAG_ENCRYPTED) throw PackageError("encrypted entry in " + where(src, info.name));
  if (info.method != 0 && info.method != Z_DEFLATED)
    throw PackageError("unsupported compression method " + std::to_string(info.method) + " in " +
                       where(src, info.name));
  if (info.compressed_size > archive_bytes)
    throw PackageError("damaged entry (compressed size beyond the end of the package) " + where(src, info.name));
  int method = 0, level = 0;
  if (unzOpenCurrentFile2(uf, &method, &level, 1) != UNZ_OK)
    throw PackageError("cannot open entry " + where(src, info.name));
  std::string local_extra;
  int lx = unzGetLocalExtrafield(uf, nullptr, 0);
  if (lx > 0) {
    local_extra.resize(static_cast<std::size_t>(lx));
    unzGetLocalExtrafield(uf, local_extra.data(), static_cast<unsigned>(lx));
    local_extra = without_zip64(local_extra);
  }
  struct CloseCurrent {
    unzFile uf;
    ~CloseCurrent() { unzCloseCurrentFile(uf); }
  } close_current{uf};
  open_entry(out, info, flag, level, true, local_extra);
  StreamCheck check(info, src);
  std::vector<char> buf(CHUNK);
  std::uint64_t copied = 0;
  int n;
  while ((n = unzReadCurrentFile(uf, buf.data(), CHUNK)) > 0) {
    check.feed(buf.data(), static_cast<std::size_t>(n));
    if (zipWriteInFileInZip(out.zf, buf.data(), static_cast<unsigned>(n)) != ZIP_OK)
      throw PackageError("cannot write entry " + info.name);
    copied += static_cast<std::uint64_t>(n);
  }
  if (n < 0 || copied != info.compressed_size) throw PackageError("damaged entry " + where(src, info.name));
  check.finish();
  if (zipCloseFileInZipRaw64(out.zf, info.uncompressed_size, info.crc) != ZIP_OK)
    throw PackageError("cannot write entry " + info.name);
}

// Writes `text` as the whole data of a new entry under `info` (stored or deflated).
void write_new_data(OutZip& out, const EntryInfo& info, std::uint16_t flag, std::string_view text) {
  if (text.size() > UINT32_MAX) throw PackageError("entry too large to write: " + info.name);
  const std::string deflated = info.method == 0 ? std::string() : deflate_raw(text, info.name);
  const std::string_view data = info.method == 0 ? text : std::string_view(deflated);
  const uLong crc = crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(text.data()), text.size());
  open_entry(out, info, flag, info.method == 0 ? 0 : Z_DEFAULT_COMPRESSION, true, {});
  if (!data.empty() && zipWriteInFileInZip(out.zf, data.data(), static_cast<unsigned>(data.size())) != ZIP_OK)
    throw PackageError("cannot write entry " + info.name);
  if (zipCloseFileInZipRaw64(out.zf, text.size(), crc) != ZIP_OK) throw PackageError("cannot write entry " + info.name);
}

}  // namespace

Package::Package(Package&&) noexcept = default;
Package& Package::operator=(Package&&) noexcept = default;
Package::~Package() = default;

Package Package::open(const std::filesystem::path& path) {
  Package p;
  p.path_ = path;
  p.impl_ = std::make_unique<Impl>();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    throw PackageError("cannot open " + where(path) + ": no such file");
  p.impl_->archive_bytes = std::filesystem::file_size(path, ec);
  if (ec) throw PackageError("cannot open " + where(path) + ": " + ec.message());
  p.impl_->uf = unzOpen64(path.c_str());
  if (!p.impl_->uf) throw PackageError("not a ZIP package: " + where(path));
  int rc = unzGoToFirstFile(p.impl_->uf);
  while (rc == UNZ_OK) {
    p.entries_.push_back(current_info(p.impl_->uf));
    unz64_file_pos pos{};
    if (unzGetFilePos64(p.impl_->uf, &pos) != UNZ_OK) throw PackageError("damaged central directory in " + where(path));
    p.impl_->pos.push_back(pos);
    rc = unzGoToNextFile(p.impl_->uf);
  }
  if (rc != UNZ_END_OF_LIST_OF_FILE) throw PackageError("damaged central directory in " + where(path));
  return p;
}

bool Package::has(std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const EntryInfo& e) { return e.name == name; });
}

std::optional<std::string> Package::read(std::string_view name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name != name) continue;
    if (!go_to(impl_->uf, impl_->pos[i])) throw PackageError("cannot locate entry " + where(path_, name));
    return inflate_current(impl_->uf, entries_[i], path_, impl_->archive_bytes, impl_->inflated_total);
  }
  return std::nullopt;
}

bool Package::read_each(std::string_view name, const std::function<void(std::string_view)>& piece) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name != name) continue;
    if (!go_to(impl_->uf, impl_->pos[i])) throw PackageError("cannot locate entry " + where(path_, name));
    inflate_each(impl_->uf, entries_[i], path_, impl_->archive_bytes, impl_->inflated_total, piece);
    return true;
  }
  return false;
}

std::string Package::read_required(std::string_view name) const {
  auto data = read(name);
  if (!data) throw PackageError("the package has no part " + std::string(name) + ": " + where(path_));
  return std::move(*data);
}

std::optional<XmlDoc> read_part(const Package& pkg, std::string_view name) {
  // The part goes from the inflater to the parser piece by piece, never whole in memory.
  // A package fault ends the reading at once, so it comes before any fault of the text.
  XmlStreamParser parser;
  if (!pkg.read_each(name, [&](std::string_view piece) { parser.feed(piece); })) return std::nullopt;
  try {
    return parser.finish();
  } catch (const XmlError& e) {
    throw XmlError(std::string(e.what()) + " in " + std::string(name) + " of " + pkg.path().string());
  }
}

LoadedDocx load(const std::filesystem::path& path) {
  Package pkg = Package::open(path);
  auto doc = read_part(pkg, "word/document.xml");
  if (!doc) throw PackageError("not a Word document (no word/document.xml): " + path.string());
  if (doc->root().name() != W_DOCUMENT)
    throw UnsupportedDocument("unsupported document (the main part is not a WordprocessingML document; "
                              "Strict Open XML is not supported): " +
                              path.string());
  return LoadedDocx{std::move(pkg), std::move(*doc)};
}

std::string resolve_part_target(std::string_view source_part, std::string_view target) {
  std::vector<std::string> segs;
  std::string joined;
  if (!target.empty() && target[0] == '/') {
    joined = std::string(target.substr(1));
  } else {
    const auto slash = source_part.rfind('/');
    if (slash != std::string_view::npos) joined = std::string(source_part.substr(0, slash + 1));
    joined += target;
  }
  std::size_t start = 0;
  while (start <= joined.size()) {
    std::size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    std::string seg = joined.substr(start, end - start);
    if (seg == "..") {
      if (!segs.empty()) segs.pop_back();
    } else if (!seg.empty() && seg != ".") {
      segs.push_back(std::move(seg));
    }
    start = end + 1;
  }
  std::string out;
  for (const auto& seg : segs) {
    if (!out.empty()) out += '/';
    out += seg;
  }
  return out;
}

void Replacements::put(std::string_view name, std::string text) {
  for (auto& [k, v] : items_)
    if (k == name) { v = std::move(text); return; }
  items_.emplace_back(std::string(name), std::move(text));
}

const std::string* Replacements::find(std::string_view name) const {
  for (const auto& [k, v] : items_)
    if (k == name) return &v;
  return nullptr;
}

void write_docx_files(const std::filesystem::path& src_zip_path, const std::filesystem::path& dst_path,
                      const Replacements& replacements, const Clock& clock) {
  std::error_code ec;
  if (fileio::same_file(src_zip_path, dst_path) ||
      std::filesystem::weakly_canonical(src_zip_path, ec) == std::filesystem::weakly_canonical(dst_path, ec))
    throw PackageError("the output must be another file than the input: " + dst_path.string());
  Package src = Package::open(src_zip_path);
  unzFile uf = src.impl_->uf;

  OutZip out;
  try {
    out.tmp = fileio::temp_beside(dst_path);
  } catch (const fileio::FileError& e) {
    throw PackageError(std::string("cannot create ") + dst_path.string() + ": " + e.what());
  }
  out.zf = zipOpen64(out.tmp.c_str(), APPEND_STATUS_CREATE);
  if (!out.zf) throw PackageError("cannot create " + dst_path.string());

  std::unordered_set<std::string> written;
  for (std::size_t i = 0; i < src.entries().size(); ++i) {
    EntryInfo info = src.entries()[i];
    if (info.external_attr == 0) info.external_attr = PERM_RW_OWNER;
    const std::uint16_t flag = static_cast<std::uint16_t>(info.flag & ~(FLAG_ENCRYPTED | FLAG_DATA_DESCRIPTOR | 0x6));
    if (!go_to(uf, src.impl_->pos[i])) throw PackageError("cannot locate entry " + where(src_zip_path, info.name));

    if (const std::string* text = replacements.find(info.name)) {
      if (info.method != 0 && info.method != Z_DEFLATED) info.method = Z_DEFLATED;
      write_new_data(out, info, flag, *text);
    } else {
      copy_entry(uf, out, info, flag, src_zip_path, src.impl_->archive_bytes);
    }
    written.insert(info.name);
  }

  const std::uint32_t now = dos_date_of(clock());
  for (const auto& [name, text] : replacements.items()) {
    if (written.count(name)) continue;
    EntryInfo info;
    info.name = name;
    info.version_made_by = (3 << 8) | 20;  // Unix, ZIP 2.0
    info.method = Z_DEFLATED;
    info.dos_date = now;
    info.external_attr = PERM_RW_OWNER;
    write_new_data(out, info, is_ascii(name) ? 0 : FLAG_UTF8, text);
    written.insert(name);
  }

  int rc = zipClose(out.zf, nullptr);
  out.zf = nullptr;
  if (rc != ZIP_OK) throw PackageError("cannot finish " + dst_path.string());
  std::filesystem::rename(out.tmp, dst_path, ec);
  if (ec) throw PackageError("cannot write " + dst_path.string() + ": " + ec.message());
  out.committed = true;
}

void write_docx(const std::filesystem::path& src_zip_path, const std::filesystem::path& dst_path,
                const std::string& new_document_xml, const Clock& clock) {
  Replacements r;
  r.put("word/document.xml", new_document_xml);
  write_docx_files(src_zip_path, dst_path, r, clock);
}

}  // namespace docx
