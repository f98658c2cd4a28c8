// zip_detail.h: reading a ZIP file under Package: the central directory walked from its
// start to its end, and the stored (compressed) bytes of one entry; shared by package.cpp
// and zip_read.cpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/doc/package/package.h"

namespace docx::zip {

/// The file, and the entry when one is named, as error messages name them.
inline std::string where(const std::filesystem::path& p, std::string_view entry = {}) {
  std::string s = p.string();
  if (!entry.empty()) s += " (" + std::string(entry) + ")";
  return s;
}

/// The entries of a package as its central directory lists them.
struct Directory {
  std::vector<EntryInfo> entries;
  std::vector<std::uint64_t> local_at;  // where each entry's local header starts in the file
};

/// Finds the end record (and the ZIP64 one where the package has it) and walks the
/// central directory from its start to its end, taking each entry's sizes and offset from
/// its ZIP64 extra field where the fixed fields say 0xFFFFFFFF. Throws PackageError when
/// the file is no ZIP package, when the walk does not end exactly where the directory
/// does, when the end record counts more entries than the directory holds, and when an
/// entry name holds a NUL byte (a writer would cut it there, and the copy would hold
/// another entry's name).
Directory read_directory(std::ifstream& in, std::uint64_t file_bytes, const std::filesystem::path& path);

/// Whether the file is an Office document encrypted with a password: a compound file
/// whose directory holds the stream "EncryptedPackage". Reads only that directory.
bool is_password_protected(std::ifstream& in, std::uint64_t file_bytes);

/// The stored bytes of one entry, read a piece at a time after its local header.
class StoredBytes {
 public:
  /// Reads the local header; throws PackageError when it is missing, disagrees with the
  /// directory on the method, or when the data would run past the end of the file.
  StoredBytes(std::ifstream& in, const EntryInfo& info, std::uint64_t local_at, std::uint64_t file_bytes,
              const std::filesystem::path& path);
  /// The next piece; empty once every stored byte has been handed out.
  std::string_view next();
  /// The local header's extra field.
  const std::string& local_extra() const { return local_extra_; }

 private:
  std::ifstream& in_;
  const EntryInfo& info_;
  const std::filesystem::path& path_;
  std::string local_extra_;
  std::uint64_t left_ = 0;
  std::vector<char> buf_;
};

}  // namespace docx::zip
