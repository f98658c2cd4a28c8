#include "core/doc/package/zip_pack.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using docx::zip::Packed;
using docx::zip::Packer;
constexpr std::size_t BLOCK = Packer::BLOCK;

// Raw deflate of the whole text in one call, as a writer without blocks makes it.
std::string deflate_at_once(const std::string& text) {
  z_stream zs{};
  EXPECT_EQ(deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&zs, text.size()), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
  out.resize(out.size() - zs.avail_out);
  deflateEnd(&zs);
  return out;
}

// Inflates a raw deflate stream, which must end exactly where the bytes do.
std::string inflate_raw(const std::string& bytes) {
  z_stream zs{};
  EXPECT_EQ(inflateInit2(&zs, -MAX_WBITS), Z_OK);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zs.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  int rc = Z_OK;
  while (rc == Z_OK) {
    char piece[1 << 16];
    zs.next_out = reinterpret_cast<Bytef*>(piece);
    zs.avail_out = sizeof piece;
    rc = inflate(&zs, Z_NO_FLUSH);
    out.append(piece, sizeof piece - zs.avail_out);
  }
  EXPECT_EQ(rc, Z_STREAM_END);
  EXPECT_EQ(zs.avail_in, 0u) << "bytes after the end of the stream";
  inflateEnd(&zs);
  return out;
}

Packed pack(const std::string& text, std::size_t piece, bool deflating = true) {
  const std::string name = "word/document.xml";
  Packer p(name, deflating);
  for (std::size_t at = 0; at < text.size(); at += piece) p.feed(std::string_view(text).substr(at, piece));
  return p.finish();
}

// Paragraph markup with numbers that vary, with now and then a stretch of noise that
// deflate cannot shorten.
std::string thesis_like(std::size_t size) {
  std::mt19937 rng(7);
  std::string s;
  while (s.size() < size) {
    s += "<w:p><w:r><w:t>第" + std::to_string(rng() % 5000) + "段，研究内容</w:t></w:r></w:p>";
    if (rng() % 50 == 0)
      for (int i = 0; i < 300; ++i) s += static_cast<char>(rng());
  }
  s.resize(size);
  return s;
}

uLong crc_of(const std::string& s) { return crc32_z(0, reinterpret_cast<const Bytef*>(s.data()), s.size()); }

}  // namespace

// Whatever the length (one block or many, ending on a block's edge or not), the bytes
// inflate to the text, and the checksum and size are the text's.
TEST(Packer, EveryLengthInflatesToItsTextWithItsChecksum) {
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, BLOCK - 1, BLOCK, BLOCK + 1, 2 * BLOCK, 5 * BLOCK + 4321}) {
    SCOPED_TRACE(size);
    const std::string text = thesis_like(size);
    const Packed p = pack(text, 1 << 16);
    EXPECT_EQ(inflate_raw(p.bytes), text);
    EXPECT_EQ(p.crc, crc_of(text));
    EXPECT_EQ(p.size, text.size());
  }
}

// The bytes depend on the text alone: cut into pieces of any size, the same stream comes
// out; and a text of one block is exactly what one deflate call makes of it.
TEST(Packer, BytesDependOnTheTextNotOnItsPieces) {
  const std::string big = thesis_like(3 * BLOCK + 999);
  const std::string whole = pack(big, big.size()).bytes;
  for (std::size_t piece : {std::size_t{1000}, std::size_t{1} << 16, BLOCK, BLOCK + 1})
    EXPECT_TRUE(pack(big, piece).bytes == whole) << piece;

  for (std::size_t size : {std::size_t{0}, std::size_t{300}, BLOCK}) {
    const std::string small = thesis_like(size);
    EXPECT_TRUE(pack(small, 4096).bytes == deflate_at_once(small)) << size;
  }
}

// Each block reaches back into the one before it: a text that repeats one stretch of
// noise deflates about as small in blocks as at once, not a copy of the noise per block.
TEST(Packer, BlocksReachBackIntoTheBlockBeforeThem) {
  std::mt19937 rng(11);
  std::string noise;
  for (int i = 0; i < 20000; ++i) noise += static_cast<char>(rng());
  std::string text;
  while (text.size() < 4 * BLOCK) text += noise;
  const Packed p = pack(text, 1 << 16);
  EXPECT_EQ(inflate_raw(p.bytes), text);
  EXPECT_LT(p.bytes.size(), deflate_at_once(text).size() + 4 * 1024);
}

// A stored entry holds the text as it is.
TEST(Packer, StoredTextIsKeptAsItIs) {
  const std::string text = thesis_like(BLOCK + 10);
  const Packed p = pack(text, 777, false);
  EXPECT_TRUE(p.bytes == text);
  EXPECT_EQ(p.crc, crc_of(text));
  EXPECT_EQ(p.size, text.size());
}
