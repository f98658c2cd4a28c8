// Tests of the resources the build makes: every name of the program's resource list is
// there in a form its reader takes (PNG pictures, a Windows and a macOS icon, the
// system's certificate bundle), and nothing of another edition.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "app/assetpath/assetpath.h"
#include "core/common/fileio.h"

namespace {

namespace fs = std::filesystem;

std::uint32_t be32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

TEST(Resources, EveryListedResourceIsMadeInItsForm) {
  const fs::path dir = VYK_ASSET_DIR;
  for (const std::string& name : assetpath::REQUIRED_ASSETS) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::is_regular_file(dir / name));
    const std::string bytes = fileio::read_file(dir / name);
    if (name.ends_with(".png")) {
      EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
      EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    } else if (name.ends_with(".ico")) {
      EXPECT_EQ(bytes.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
    } else if (name.ends_with(".icns")) {
      EXPECT_EQ(bytes.substr(0, 4), "icns");
      EXPECT_EQ(be32(bytes, 4), bytes.size());
      // Entries: type, length with its 8-byte header, a PNG.
      std::vector<std::string> types;
      for (std::size_t at = 8; at + 8 <= bytes.size(); at += be32(bytes, at + 4)) {
        types.push_back(bytes.substr(at, 4));
        EXPECT_EQ(bytes.substr(at + 9, 3), "PNG");
        if (be32(bytes, at + 4) < 8) break;
      }
      EXPECT_EQ(types, (std::vector<std::string>{"ic07", "ic08"}));
    } else if (name == "cacert.pem") {
      EXPECT_EQ(bytes, fileio::read_file(VYK_SYSTEM_CA_BUNDLE)) << "the system's own bundle";
      EXPECT_NE(bytes.find("-----BEGIN CERTIFICATE-----"), std::string::npos);
    }
  }
  for (const auto* list : {&assetpath::FORBIDDEN_ASSETS, &assetpath::MOCKUP_UPLOAD_NAMES})
    for (const std::string& name : *list) EXPECT_FALSE(fs::exists(dir / name)) << name;
}

}  // namespace
