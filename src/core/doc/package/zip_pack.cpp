// zip_pack.cpp: a part's text deflated block by block on several threads into one stream.
#include "core/doc/package/zip_pack.h"

#include <algorithm>
#include <chrono>
#include <semaphore>
#include <thread>

#include "core/doc/package/package.h"

namespace docx::zip {

namespace {

// Deflate looks back at most this far: the dictionary a block starts with.
constexpr std::size_t WINDOW = 32 << 10;

// Blocks being deflated at once on threads of their own, by every part of every package
// written in the process: enough to keep a few cores busy, few enough that the text and
// deflate state they hold stay small beside the document. Each holds a block of text and
// twice as much deflate state. (A part's last block is deflated on the part's own thread,
// beside them.)
std::counting_semaphore<>& deflating_now() {
  static std::counting_semaphore<> slots(
      static_cast<std::ptrdiff_t>(std::clamp<unsigned>(std::thread::hardware_concurrency(), 2, 3)));
  return slots;
}

}  // namespace

Packer::Block Packer::deflate_block(const std::string& name, std::string text, std::string dict, bool last) {
  Block b;
  b.size = text.size();
  b.crc = crc32_z(0, reinterpret_cast<const Bytef*>(text.data()), text.size());
  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw PackageWriteError("cannot compress entry " + name);
  struct End {
    z_stream& zs;
    ~End() { deflateEnd(&zs); }
  } end{zs};
  if (!dict.empty() &&
      deflateSetDictionary(&zs, reinterpret_cast<const Bytef*>(dict.data()), static_cast<uInt>(dict.size())) != Z_OK)
    throw PackageWriteError("cannot compress entry " + name);
  zs.next_in = reinterpret_cast<Bytef*>(text.data());
  zs.avail_in = static_cast<uInt>(text.size());
  // Deflated XML is a few hundredths of its text: the output grows as it needs to.
  b.bytes.resize(std::max<std::size_t>(text.size() / 8, 1024));
  const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
  std::size_t used = 0;
  for (;;) {
    zs.next_out = reinterpret_cast<Bytef*>(b.bytes.data() + used);
    zs.avail_out = static_cast<uInt>(b.bytes.size() - used);
    const int rc = deflate(&zs, flush);
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) throw PackageWriteError("cannot compress entry " + name);
    used = b.bytes.size() - zs.avail_out;
    // Done once the stream is complete, or, for a flushed block, once all input is taken
    // and the output did not fill the room given.
    if (last ? rc == Z_STREAM_END : zs.avail_in == 0 && zs.avail_out != 0) break;
    if (zs.avail_out == 0) b.bytes.resize(b.bytes.size() * 2);
  }
  b.bytes.resize(used);
  return b;
}

void Packer::feed(std::string_view text) {
  if (!deflating_) {
    out_.crc = crc32_z(out_.crc, reinterpret_cast<const Bytef*>(text.data()), text.size());
    out_.size += text.size();
    out_.bytes.append(text);
    return;
  }
  while (!text.empty()) {
    // A full block is sent only once more text follows it: the last block ends the stream.
    if (pending_.size() == BLOCK) send();
    if (pending_.size() + text.size() >= BLOCK) pending_.reserve(BLOCK);
    const std::size_t n = std::min(BLOCK - pending_.size(), text.size());
    pending_.append(text.substr(0, n));
    text.remove_prefix(n);
  }
}

void Packer::send() {
  // Blocks already deflated join the output as soon as those before them have.
  while (!sent_.empty() && sent_.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready) take_oldest();
  std::string dict = std::move(dict_);
  dict_.assign(pending_, pending_.size() - std::min(pending_.size(), WINDOW));
  deflating_now().acquire();  // given back by the block once it is deflated
  try {
    // The block holds the part's name, which outlives the packer, never the packer itself.
    sent_.push_back(std::async(std::launch::async, [&name = name_, text = std::move(pending_), dict = std::move(dict)]() mutable {
      struct Release {
        ~Release() { deflating_now().release(); }
      } release;
      return deflate_block(name, std::move(text), std::move(dict), false);
    }));
  } catch (...) {
    deflating_now().release();
    throw;
  }
  pending_ = std::string();
}

void Packer::take_oldest() {
  Block b = sent_.front().get();
  sent_.pop_front();
  append(b);
}

void Packer::append(const Block& b) {
  out_.bytes.append(b.bytes);
  out_.crc = crc32_combine(out_.crc, b.crc, static_cast<z_off_t>(b.size));
  out_.size += b.size;
}

Packed Packer::finish() {
  if (deflating_) {
    // The last block is deflated here while the ones before it finish.
    Block last = deflate_block(name_, std::move(pending_), std::move(dict_), true);
    while (!sent_.empty()) take_oldest();
    append(last);
  }
  return std::move(out_);
}

}  // namespace docx::zip
