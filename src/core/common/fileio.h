// fileio.h: whole-file reading and the safe way every result file is written:
// through a temporary file beside the destination, renamed into place when complete.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <string_view>

namespace fileio {

struct FileError : std::runtime_error {
  explicit FileError(const std::string& what, std::string system_reason = "")
      : std::runtime_error(what), reason(std::move(system_reason)) {}
  /// The system's own words for the failure ("Is a directory"), "" when it gave none: a
  /// caller that names the path itself adds only these.
  std::string reason;
};

/// Whole file as bytes; throws FileError when it cannot be read.
std::string read_file(const std::filesystem::path& p);
/// Writes `data` to a temporary file beside `dst`, then renames it over `dst`.
/// On failure the temporary file is removed and `dst` is untouched. Throws FileError.
void write_file_atomic(const std::filesystem::path& dst, std::string_view data);
/// Copies the bytes and permission bits of `src` to a temporary file beside `dst`, then
/// renames it over `dst`: `dst` is replaced whole or left as it was. Throws FileError.
void copy_file_atomic(const std::filesystem::path& src, const std::filesystem::path& dst);
/// Renames the finished temporary file `tmp` over `dst`; when that fails, removes `tmp` and
/// throws FileError("cannot write <dst>: <reason>") with the rename's own reason.
void move_into_place(const std::filesystem::path& tmp, const std::filesystem::path& dst);
/// Whether two paths name one existing file (same device and inode).
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);
/// A fresh temporary path beside `dst` ("<dst>.vyk_tmp_XXXXXX"), created empty.
std::filesystem::path temp_beside(const std::filesystem::path& dst);

}  // namespace fileio
