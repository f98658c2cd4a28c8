// Reading ZIP packages (zip_read.cpp walks their structure) and writing them with
// minizip. Unchanged entries are copied as their compressed bytes, streamed, while an
// inflater checks their data and checksum on the way: the same package as
// inflate-and-deflate at a fraction of the cost, and a large picture or video is never
// held whole. Only parts that are parsed are read whole, and only they are bound by the
// inflate caps.
#include "core/doc/package/package.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <future>
#include <unordered_map>
#include <unordered_set>

#include "core/common/fileio.h"
#include "core/doc/package/zip_detail.h"
#include "core/doc/package/zip_pack.h"
#include "core/doc/xml/names.h"

namespace docx {

struct Package::Impl {
  mutable std::ifstream in;
  // Where each entry of entries() starts, in the same order: an entry is reached by its
  // place, never by a scan by name, and entries that repeat a name stay apart.
  std::vector<std::uint64_t> local_at;
  std::uint64_t archive_bytes = 0;  // size of the package file: no entry's data can exceed it
  mutable std::uint64_t inflated_total = 0;
};

namespace {

constexpr std::uint16_t FLAG_ENCRYPTED = 0x0001;
constexpr std::uint16_t FLAG_DATA_DESCRIPTOR = 0x0008;
constexpr std::uint16_t FLAG_UTF8 = 0x0800;
constexpr std::uint32_t PERM_RW_OWNER = 0600u << 16;
constexpr std::size_t CHUNK = 1 << 16;
// A part at least this large is deflated on a thread of its own when a package is written.
constexpr std::size_t PARALLEL_DEFLATE_BYTES = 256 << 10;
// Deflate never inflates more than about 1032 bytes from one compressed byte.
constexpr std::uint64_t MAX_DEFLATE_RATIO = 1032;

using zip::where;

// The sizes an entry's headers claim are only hints: a buffer is sized by what the
// archive can hold, and a compressed size larger than the whole package is damage.
std::size_t reserve_hint(const EntryInfo& info, std::uint64_t archive_bytes) {
  const std::uint64_t can_hold = info.method == 0 ? archive_bytes : archive_bytes * MAX_DEFLATE_RATIO;
  return static_cast<std::size_t>(std::min({info.uncompressed_size, MAX_ENTRY_BYTES, can_hold}));
}

// The checks every reading of an entry's data makes before it starts.
void check_readable(const EntryInfo& info, const std::filesystem::path& path, std::uint64_t archive_bytes) {
  if (info.flag & FLAG_ENCRYPTED) throw PackageError("encrypted entry in " + where(path, info.name));
  if (info.method != 0 && info.method != Z_DEFLATED)
    throw PackageError("unsupported compression method " + std::to_string(info.method) + " in " +
                       where(path, info.name));
  if (info.compressed_size > archive_bytes)
    throw PackageError("damaged entry (compressed size beyond the end of the package) " + where(path, info.name));
}

// Checks the data of one entry while its compressed bytes stream past: inflates into a
// scratch buffer, counts the bytes and keeps the checksum, and hands each piece of data to
// `out` when one is given; nothing is held.
class StreamCheck {
 public:
  using Out = std::function<void(std::string_view)>;
  StreamCheck(const EntryInfo& info, const std::filesystem::path& path, Out out = {})
      : info_(info), path_(path), out_(std::move(out)) {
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
    if (out_ && n > 0) out_(std::string_view(reinterpret_cast<const char*>(p), n));
  }
  [[noreturn]] void damaged() { throw PackageError("damaged entry " + where(path_, info_.name)); }

  const EntryInfo& info_;
  const std::filesystem::path& path_;
  Out out_;
  z_stream zs_{};
  bool inflating_ = false;
  bool ended_ = false;
  std::uint64_t size_ = 0;
  uLong crc_ = crc32_z(0, nullptr, 0);
  Bytef scratch_[CHUNK];
};

// Inflates entry `i`, within the caps, handing `piece` its data as it comes; checks its
// size and checksum at the end.
void inflate_each(const Package::Impl& impl, std::size_t i, const EntryInfo& info, const std::filesystem::path& path,
                  const std::function<void(std::string_view)>& piece) {
  check_readable(info, path, impl.archive_bytes);
  if (info.uncompressed_size > MAX_ENTRY_BYTES) throw PackageError("entry too large in " + where(path, info.name));
  zip::StoredBytes stored(impl.in, info, impl.local_at[i], impl.archive_bytes, path);
  std::uint64_t& total = impl.inflated_total;
  StreamCheck check(info, path, [&](std::string_view data) {
    // The entry's own size is bound by the directory's, which is within the cap.
    total += data.size();
    if (total > MAX_PACKAGE_BYTES)
      throw PackageError("package inflates beyond the size limit: " + where(path, info.name));
    piece(data);
  });
  for (std::string_view s = stored.next(); !s.empty(); s = stored.next()) check.feed(s.data(), s.size());
  check.finish();
}

// Inflates entry `i` whole, within the caps; checks its checksum.
std::string inflate_whole(const Package::Impl& impl, std::size_t i, const EntryInfo& info,
                          const std::filesystem::path& path) {
  std::string data;
  // Sized by the header's hint at the first piece, once the entry has passed the checks
  // made before reading (a piece is never empty).
  inflate_each(impl, i, info, path, [&](std::string_view piece) {
    if (data.empty()) data.reserve(reserve_hint(info, impl.archive_bytes));
    data.append(piece);
  });
  return data;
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

// Runs one step of writing the ZIP file; a failed step throws `what`, with the system's
// reason when the system refused the write ("No space left on device").
template <typename Step>
void zip_step(const std::string& what, Step&& step) {
  errno = 0;
  if (step() == ZIP_OK) return;
  const int reason = errno;
  throw PackageWriteError(what + (reason != 0 ? ": " + std::string(std::strerror(reason)) : std::string()));
}

void open_entry(OutZip& out, const EntryInfo& info, std::uint16_t flag, int level, bool raw,
                const std::string& local_extra) {
  zip_fileinfo zi{};
  zi.dosDate = info.dos_date;
  zi.internal_fa = info.internal_attr;
  zi.external_fa = info.external_attr;
  std::string central_extra = without_zip64(info.extra);
  zip_step("cannot write entry " + info.name, [&] {
    return zipOpenNewFileInZip4_64(
        out.zf, info.name.c_str(), &zi, local_extra.empty() ? nullptr : local_extra.data(),
        static_cast<uInt>(local_extra.size()), central_extra.empty() ? nullptr : central_extra.data(),
        static_cast<uInt>(central_extra.size()), info.comment.empty() ? nullptr : info.comment.c_str(), info.method,
        level, raw ? 1 : 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, info.version_made_by, flag, 0);
  });
}

using zip::Packed;
using zip::Packer;

// The deflate level whose flag bits (1 and 2) the writer sets as the source entry has them.
int level_of_flag(std::uint16_t flag) {
  switch (flag & 0x6) {
    case 6: return 1;
    case 4: return 2;
    case 2: return 9;
    default: return Z_DEFAULT_COMPRESSION;
  }
}

// Copies entry `i` of the source as its compressed bytes into a new entry under its
// information, checking its data on the way.
void copy_entry(const Package::Impl& impl, std::size_t i, OutZip& out, const EntryInfo& info, std::uint16_t flag,
                const std::filesystem::path& src) {
  check_readable(info, src, impl.archive_bytes);
  zip::StoredBytes stored(impl.in, info, impl.local_at[i], impl.archive_bytes, src);
  open_entry(out, info, flag, level_of_flag(info.flag), true, without_zip64(stored.local_extra()));
  StreamCheck check(info, src);
  for (std::string_view s = stored.next(); !s.empty(); s = stored.next()) {
    check.feed(s.data(), s.size());
    zip_step("cannot write entry " + info.name,
             [&] { return zipWriteInFileInZip(out.zf, s.data(), static_cast<unsigned>(s.size())); });
  }
  check.finish();
  zip_step("cannot write entry " + info.name,
           [&] { return zipCloseFileInZipRaw64(out.zf, info.uncompressed_size, info.crc); });
}

// A part's text, or its tree written out a piece at a time, packed for its entry.
Packed pack(const Replacements::Part& part, bool deflating) {
  Packer packer(part.name, deflating);
  if (part.tree)
    write_doc_xml(part.tree, [&](std::string_view piece) { packer.feed(piece); });
  else
    packer.feed(part.text);
  return packer.finish();
}

// Writes a new entry under `info` holding `data`.
void write_new_data(OutZip& out, const EntryInfo& info, std::uint16_t flag, const Packed& data) {
  if (data.size > UINT32_MAX) throw PackageWriteError("entry too large to write: " + info.name);
  open_entry(out, info, flag, info.method == 0 ? 0 : Z_DEFAULT_COMPRESSION, true, {});
  if (!data.bytes.empty())
    zip_step("cannot write entry " + info.name, [&] {
      return zipWriteInFileInZip(out.zf, data.bytes.data(), static_cast<unsigned>(data.bytes.size()));
    });
  zip_step("cannot write entry " + info.name, [&] { return zipCloseFileInZipRaw64(out.zf, data.size, data.crc); });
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
  p.impl_->in.open(path, std::ios::binary);
  if (!p.impl_->in) throw PackageError("cannot open " + where(path));
  zip::Directory dir = zip::read_directory(p.impl_->in, p.impl_->archive_bytes, path);
  p.entries_ = std::move(dir.entries);
  p.impl_->local_at = std::move(dir.local_at);
  return p;
}

Package Package::open_as_written(const std::filesystem::path& path, const Replacements& replacements) {
  Package p = open(path);
  p.pending_ = &replacements;
  for (const Replacements::Part& part : replacements.items()) {
    if (p.has(part.name)) continue;
    EntryInfo added;
    added.name = part.name;
    added.method = Z_DEFLATED;
    p.entries_.push_back(std::move(added));
  }
  return p;
}

bool Package::has(std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const EntryInfo& e) { return e.name == name; });
}

namespace {

// The new content of a part when a package is read as it will be written; nullptr for a
// part read from the file.
const Replacements::Part* pending_part(const Replacements* pending, std::string_view name) {
  if (!pending) return nullptr;
  for (const Replacements::Part& part : pending->items())
    if (part.name == name) return &part;
  return nullptr;
}

}  // namespace

std::optional<std::string> Package::read(std::string_view name) const {
  if (const Replacements::Part* part = pending_part(pending_, name)) return part->tree ? to_doc_xml(part->tree) : part->text;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name != name) continue;
    return inflate_whole(*impl_, i, entries_[i], path_);
  }
  return std::nullopt;
}

bool Package::read_each(std::string_view name, const std::function<void(std::string_view)>& piece) const {
  if (const Replacements::Part* part = pending_part(pending_, name)) {
    if (part->tree)
      write_doc_xml(part->tree, piece);
    else
      piece(part->text);
    return true;
  }
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name != name) continue;
    inflate_each(*impl_, i, entries_[i], path_, piece);
    return true;
  }
  return false;
}

void Package::verify_entries() const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const EntryInfo& info = entries_[i];
    if (i >= impl_->local_at.size()) break;  // a part added by pending replacements
    check_readable(info, path_, impl_->archive_bytes);
    zip::StoredBytes stored(impl_->in, info, impl_->local_at[i], impl_->archive_bytes, path_);
    StreamCheck check(info, path_);
    for (std::string_view s = stored.next(); !s.empty(); s = stored.next()) check.feed(s.data(), s.size());
    check.finish();
  }
}

std::string Package::read_required(std::string_view name) const {
  auto data = read(name);
  if (!data) throw PackageError("the package has no part " + std::string(name) + ": " + where(path_));
  return std::move(*data);
}

std::optional<XmlDoc> read_part(const Package& pkg, std::string_view name, TextRoom room) {
  // The part goes from the inflater to the parser piece by piece, never whole in memory.
  // A package fault ends the reading at once, so it comes before any fault of the text.
  XmlStreamParser parser(room);
  if (!pkg.read_each(name, [&](std::string_view piece) { parser.feed(piece); })) return std::nullopt;
  try {
    return parser.finish();
  } catch (const XmlError& e) {
    throw XmlError(std::string(e.what()) + " in " + std::string(name) + " of " + pkg.path().string());
  }
}

LoadedDocx load(const std::filesystem::path& path, TextRoom room) {
  Package pkg = Package::open(path);
  auto doc = read_part(pkg, "word/document.xml", room);
  if (!doc) throw PackageError("not a Word document (no word/document.xml): " + path.string());
  if (doc->root().name() != W_DOCUMENT)
    throw UnsupportedDocument("unsupported document (the main part is not a WordprocessingML document; "
                              "Strict Open XML is not supported): " +
                              path.string());
  check_package(pkg);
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

Replacements::Part& Replacements::slot(std::string_view name) {
  for (Part& p : items_)
    if (p.name == name) return p;
  return items_.emplace_back(Part{std::string(name), {}, {}});
}

void Replacements::put(std::string_view name, std::string text) {
  Part& p = slot(name);
  p.text = std::move(text);
  p.tree = Element();
}

void Replacements::put_tree(std::string_view name, Element root) {
  Part& p = slot(name);
  p.text = std::string();
  p.tree = root;
}

const std::string* Replacements::find(std::string_view name) const {
  for (const Part& p : items_)
    if (p.name == name) return p.tree ? nullptr : &p.text;
  return nullptr;
}

bool Replacements::contains(std::string_view name) const {
  return std::any_of(items_.begin(), items_.end(), [&](const Part& p) { return p.name == name; });
}

void write_docx_files(const std::filesystem::path& src_zip_path, const std::filesystem::path& dst_path,
                      const Replacements& replacements, const Clock& clock) {
  if (fileio::same_target(src_zip_path, dst_path))
    throw PackageWriteError("the output must be another file than the input: " + dst_path.string());
  // Every entry is read and checked when the source opens: a package that a copy could
  // not hold whole (an entry name holding a NUL, a directory cut short) is refused here,
  // before anything is written.
  Package src = Package::open(src_zip_path);

  OutZip out;
  try {
    out.tmp = fileio::temp_beside(dst_path);
  } catch (const fileio::FileError& e) {
    throw PackageWriteError(e.what());
  }
  zip_step("cannot create " + dst_path.string(), [&] {
    out.zf = zipOpen64(out.tmp.c_str(), APPEND_STATUS_CREATE);
    return out.zf ? ZIP_OK : ZIP_ERRNO;
  });

  // The replaced and added parts are packed side by side, the large ones and those written
  // from a tree each on a thread of its own, while the package is written in its order:
  // each part's bytes are those of deflating it alone.
  struct Packing {
    const Replacements::Part* part;
    bool deflating;
    std::shared_future<Packed> packed;
  };
  std::unordered_map<std::string, Packing> packing;
  for (const Replacements::Part& part : replacements.items()) {
    const auto source = std::find_if(src.entries().begin(), src.entries().end(),
                                     [&](const EntryInfo& e) { return e.name == part.name; });
    const bool deflating = source == src.entries().end() || source->method != 0;
    const bool large = part.tree || part.text.size() >= PARALLEL_DEFLATE_BYTES;
    const auto policy = deflating && large ? std::launch::async : std::launch::deferred;
    packing.emplace(part.name,
                    Packing{&part, deflating, std::async(policy, [&part, deflating] { return pack(part, deflating); }).share()});
  }
  const auto write_part = [&](const EntryInfo& info, std::uint16_t flag) {
    const Packing& p = packing.at(info.name);
    const bool deflating = info.method != 0;
    if (deflating == p.deflating) write_new_data(out, info, flag, p.packed.get());
    else write_new_data(out, info, flag, pack(*p.part, deflating));  // a name the source gives twice, stored and not
  };

  std::unordered_set<std::string> written;
  for (std::size_t i = 0; i < src.entries().size(); ++i) {
    EntryInfo info = src.entries()[i];
    if (info.external_attr == 0) info.external_attr = PERM_RW_OWNER;
    const std::uint16_t flag = static_cast<std::uint16_t>(info.flag & ~(FLAG_ENCRYPTED | FLAG_DATA_DESCRIPTOR | 0x6));

    if (replacements.contains(info.name)) {
      if (info.method != 0 && info.method != Z_DEFLATED) info.method = Z_DEFLATED;
      write_part(info, flag);
    } else {
      copy_entry(*src.impl_, i, out, info, flag, src_zip_path);
    }
    written.insert(info.name);
  }

  const std::uint32_t now = dos_date_of(clock());
  for (const Replacements::Part& part : replacements.items()) {
    if (written.count(part.name)) continue;
    EntryInfo info;
    info.name = part.name;
    info.version_made_by = (3 << 8) | 20;  // Unix, ZIP 2.0
    info.method = Z_DEFLATED;
    info.dos_date = now;
    info.external_attr = PERM_RW_OWNER;
    write_part(info, is_ascii(part.name) ? 0 : FLAG_UTF8);
    written.insert(part.name);
  }

  zip_step("cannot finish " + dst_path.string(), [&] {
    const int rc = zipClose(out.zf, nullptr);
    out.zf = nullptr;
    return rc;
  });
  try {
    fileio::move_into_place(out.tmp, dst_path);
  } catch (const fileio::FileError& e) {
    out.committed = true;  // the temporary file is gone with the failed move
    throw PackageWriteError(e.what());
  }
  out.committed = true;
}

void write_docx(const std::filesystem::path& src_zip_path, const std::filesystem::path& dst_path,
                const std::string& new_document_xml, const Clock& clock) {
  Replacements r;
  r.put("word/document.xml", new_document_xml);
  write_docx_files(src_zip_path, dst_path, r, clock);
}

}  // namespace docx
