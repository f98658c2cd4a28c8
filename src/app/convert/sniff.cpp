// sniff.cpp: what a file holds, judged by its first bytes or its ZIP directory.
#include "app/convert/convert.h"

#include <array>
#include <fstream>

#include "core/doc/package/package.h"

namespace convert {

// The signature that opens every Compound File Binary (OLE2) file, the container of .doc and .wps.
static constexpr std::array<unsigned char, 8> OLE2_MAGIC = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

bool looks_like_ole2(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<char, 8> head{};
  if (!in.read(head.data(), head.size())) return false;
  for (std::size_t i = 0; i < head.size(); ++i)
    if (static_cast<unsigned char>(head[i]) != OLE2_MAGIC[i]) return false;
  return true;
}

bool is_valid_docx(const std::filesystem::path& path) {
  try {
    return docx::Package::open(path).has("word/document.xml");
  } catch (...) {
    return false;
  }
}

}  // namespace convert
