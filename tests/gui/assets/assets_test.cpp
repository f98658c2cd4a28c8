// The images the build draws: a PNG icon of at least 48x48, the same image wrapped as
// a Windows icon, and the code placeholder.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Checks the drawn images by raw bytes, without a decoder: read loads a whole file and be32 takes
// a big-endian number from it. A file that does not open reads as an empty string, so the size
// assertion at the top of each test must come before any fixed offset.
std::string read(const std::string& name) {
  std::ifstream f(std::string(VYK_ASSET_DIR) + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::uint32_t be32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

TEST(Assets, IconIsAPngOfAtLeast48Pixels) {
  const std::string png = read("icon.png");
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  // Width and height follow the 8-byte signature and the chunk's 4-byte length and 4-byte type:
  // offsets 16 and 20.
  EXPECT_GE(be32(png, 16), 48u);
  EXPECT_GE(be32(png, 20), 48u);
  EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
}

TEST(Assets, IcoWrapsTheSamePng) {
  const std::string png = read("icon.png"), ico = read("icon.ico");
  // 6 bytes of icon header plus one 16-byte directory entry make 22.
  ASSERT_EQ(ico.size(), png.size() + 22);
  EXPECT_EQ(ico.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
  EXPECT_EQ(ico.substr(22), png);
}

TEST(Assets, CodePlaceholderIsAPng) {
  const std::string png = read("qrcode.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(be32(png, 16), be32(png, 20)) << "square";
}

}  // namespace
