// fileio.h: whole-file reading and the one guarded way every file the program makes is
// written: only over a missing destination or a regular file of its own (never through a
// link, over a device or over a file with a second name), through a temporary file
// beside it that is renamed into place when complete.
#pragma once

#include <sys/types.h>

#include <cstdint>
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

/// Whole file as bytes; throws FileError when it cannot be read, when it is no regular
/// file (reason "it is not a regular file", or the system's words for a folder; a pipe is
/// never waited on), or when it holds more than `max_bytes` (reason "larger than N
/// bytes"; the rest is never read).
std::string read_file(const std::filesystem::path& p, std::uintmax_t max_bytes = UINTMAX_MAX);
/// Refuses a destination that a write may not replace: one that exists and is a symbolic
/// link (dangling or not), anything but a regular file (a device, a pipe, a directory), or
/// a regular file with a second name (a hard link), whose other name would keep the old
/// bytes. A missing destination passes. Throws FileError("cannot write <dst>: <reason>").
void check_destination(const std::filesystem::path& dst);
/// Writes `data` to a temporary file beside `dst`, then renames it over `dst`.
/// On failure the temporary file is removed and `dst` is untouched. Throws FileError.
void write_file_atomic(const std::filesystem::path& dst, std::string_view data);
/// Copies the bytes and permission bits of `src` to a temporary file beside `dst`, then
/// renames it over `dst`: `dst` is replaced whole or left as it was. Throws FileError.
void copy_file_atomic(const std::filesystem::path& src, const std::filesystem::path& dst);
/// Adds `data` at the end of `dst`: its present bytes and `data` go to a temporary file
/// beside it that is renamed over it, keeping its permission bits; a new file gets
/// `new_mode` (less the umask). The destination is guarded as for every write, and is
/// read without following a link. Throws FileError.
void append_file_atomic(const std::filesystem::path& dst, std::string_view data, mode_t new_mode);
/// Renames the finished temporary file `tmp` over `dst`, once `dst` still passes
/// check_destination; when either fails, removes `tmp` and throws FileError("cannot write
/// <dst>: <reason>").
void move_into_place(const std::filesystem::path& tmp, const std::filesystem::path& dst);
/// Whether two paths name one existing file (same device and inode).
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);
/// Whether two paths name one file: the same existing file (through a link or a hard link
/// included), else, for a file still to be written, the same place once the directories
/// that exist are resolved ("./a", "d/../a", a linked directory). An empty path names none.
bool same_target(const std::filesystem::path& a, const std::filesystem::path& b);
/// What names a temporary file beside a destination, after the destination's own name.
inline constexpr const char* TEMP_MARKER = ".vyk_tmp_";
/// A fresh temporary path beside `dst` ("<dst>.vyk_tmp_<pid>_XXXXXX", the id of this
/// process), created empty, once `dst` passes check_destination. The temporary files of
/// `dst` that a killed run left (their process gone) are removed first; nothing else is.
std::filesystem::path temp_beside(const std::filesystem::path& dst);

}  // namespace fileio
