// zip_pack.h: a part's text made ready for its entry in a package being written: the
// text deflated (or kept as it is for a stored entry), with its checksum and size; used
// by package.cpp.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <deque>
#include <future>
#include <string>
#include <string_view>

namespace docx::zip {

/// The bytes an entry holds (the text deflated, or the text itself for a stored entry),
/// and the checksum and size of the text.
struct Packed {
  std::string bytes;
  uLong crc = crc32_z(0, nullptr, 0);
  std::uint64_t size = 0;
};

/// Packs a part's text, handed over a piece at a time. Deflating is done as the package
/// writer itself would (raw deflate, zlib's default level), so that the entry can be
/// written raw: minizip's own deflate marks text it detects in the internal attributes,
/// which must stay those of the source entry.
///
/// The text is deflated in blocks of BLOCK bytes, side by side on threads of their own.
/// Each block but the last ends on a byte boundary (a sync flush) and the next one starts
/// with the block before it as its dictionary, so the blocks join into one stream that
/// any inflater reads. The bytes depend on the text alone, never on how it is cut into
/// pieces nor on the number of threads; a text of at most one block is deflated as one
/// stream, exactly as a single deflate call would.
class Packer {
 public:
  static constexpr std::size_t BLOCK = 128 << 10;

  Packer(const std::string& name, bool deflating) : name_(name), deflating_(deflating) {}
  Packer(const Packer&) = delete;
  Packer& operator=(const Packer&) = delete;

  void feed(std::string_view text);
  Packed finish();

 private:
  struct Block {
    std::string bytes;
    uLong crc = 0;
    std::size_t size = 0;
  };
  static Block deflate_block(const std::string& name, std::string text, std::string dict, bool last);
  void send();
  void take_oldest();  // waits for the oldest block sent and appends it
  void append(const Block& b);

  const std::string& name_;
  bool deflating_;
  std::string pending_;     // text of the block being filled
  std::string dict_;        // the end of the block sent before it
  std::deque<std::future<Block>> sent_;  // blocks on their way, in order
  Packed out_;
};

}  // namespace docx::zip
