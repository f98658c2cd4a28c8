// cfb.cpp: telling a password-protected Word document from other files that are no ZIP
// package. Word seals an encrypted .docx inside an OLE compound file (the container of
// the legacy formats) that holds a stream named "EncryptedPackage"; a legacy .doc is a
// compound file without it. Only the container's directory is read, sector by sector
// along its chain, with every walk bounded, so a damaged or hostile file costs little.
#include <array>
#include <cstring>

#include "core/doc/package/zip_detail.h"

namespace docx::zip {

namespace {

constexpr std::array<unsigned char, 8> CFB_SIGNATURE = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t HEADER_BYTES = 512;
constexpr std::size_t DIRECTORY_ENTRY_BYTES = 128;
constexpr std::uint32_t LAST_REGULAR_SECTOR = 0xFFFFFFFAu;
// A real compound file's directory spans a few sectors; more is a loop or damage.
constexpr int MAX_DIRECTORY_SECTORS = 4096;
// UTF-16LE "EncryptedPackage" with its terminating NUL, as a directory entry names it.
constexpr char16_t ENCRYPTED_PACKAGE[] = u"EncryptedPackage";

std::uint32_t le32_at(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct CompoundFile {
  std::ifstream& in;
  std::uint64_t file_bytes;
  std::uint32_t sector_bytes;
  std::array<unsigned char, HEADER_BYTES> header;

  bool read(std::uint64_t at, unsigned char* out, std::size_t n) const {
    if (at > file_bytes || file_bytes - at < n) return false;
    in.clear();
    in.seekg(static_cast<std::streamoff>(at));
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    return in && static_cast<std::size_t>(in.gcount()) == n;
  }
  std::uint64_t sector_at(std::uint32_t sector) const { return (static_cast<std::uint64_t>(sector) + 1) * sector_bytes; }

  // The sector after `sector` in its chain, from the allocation table; none past the
  // header's own 109 table sectors (a file of hundreds of megabytes) or on damage.
  std::optional<std::uint32_t> next(std::uint32_t sector) const {
    const std::uint32_t per_sector = sector_bytes / 4;
    const std::uint32_t table_index = sector / per_sector;
    if (table_index >= 109) return std::nullopt;
    const std::uint32_t table_sector = le32_at(&header[0x4C + 4 * table_index]);
    if (table_sector > LAST_REGULAR_SECTOR) return std::nullopt;
    unsigned char v[4];
    if (!read(sector_at(table_sector) + 4ull * (sector % per_sector), v, 4)) return std::nullopt;
    return le32_at(v);
  }
};

bool names_encrypted_package(const unsigned char* entry) {
  const std::size_t name_bytes = static_cast<std::size_t>(entry[0x40]) | static_cast<std::size_t>(entry[0x41]) << 8;
  const unsigned char type = entry[0x42];
  constexpr std::size_t want = sizeof ENCRYPTED_PACKAGE;  // the code units and the NUL
  if (type != 2 || name_bytes != want) return false;
  for (std::size_t i = 0; i < want / 2; ++i) {
    const char16_t unit = static_cast<char16_t>(entry[2 * i] | entry[2 * i + 1] << 8);
    if (unit != ENCRYPTED_PACKAGE[i]) return false;
  }
  return true;
}

}  // namespace

bool is_password_protected(std::ifstream& in, std::uint64_t file_bytes) {
  CompoundFile cf{in, file_bytes, 0, {}};
  if (!cf.read(0, cf.header.data(), HEADER_BYTES) ||
      std::memcmp(cf.header.data(), CFB_SIGNATURE.data(), CFB_SIGNATURE.size()) != 0)
    return false;
  const unsigned shift = static_cast<unsigned>(cf.header[0x1E]) | static_cast<unsigned>(cf.header[0x1F]) << 8;
  if (shift != 9 && shift != 12) return false;
  cf.sector_bytes = 1u << shift;
  std::vector<unsigned char> sector(cf.sector_bytes);
  std::optional<std::uint32_t> at = le32_at(&cf.header[0x30]);
  for (int n = 0; n < MAX_DIRECTORY_SECTORS && at && *at <= LAST_REGULAR_SECTOR; ++n, at = cf.next(*at)) {
    if (!cf.read(cf.sector_at(*at), sector.data(), sector.size())) return false;
    for (std::size_t e = 0; e + DIRECTORY_ENTRY_BYTES <= sector.size(); e += DIRECTORY_ENTRY_BYTES)
      if (names_encrypted_package(&sector[e])) return true;
  }
  return false;
}

}  // namespace docx::zip
