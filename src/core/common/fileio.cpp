#include "core/common/fileio.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace fileio {

namespace {

[[noreturn]] void refuse(const std::filesystem::path& dst, const std::string& reason) {
  throw FileError("cannot write " + dst.string() + ": " + reason, reason);
}

void remove_quietly(const std::filesystem::path& p) {
  std::error_code ignored;
  std::filesystem::remove(p, ignored);
}

// Writes the pieces into the temporary file `tmp` made for `dst`; on failure removes it
// and throws as a failed write of `dst`, with the system's reason ("No space left on
// device"): every write and the close are checked, as a full disk may show only there.
void fill(const std::filesystem::path& tmp, const std::filesystem::path& dst, std::initializer_list<std::string_view> pieces) {
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  int failed = fd < 0 ? errno : 0;
  for (std::string_view piece : pieces) {
    while (!failed && !piece.empty()) {
      const ssize_t n = ::write(fd, piece.data(), piece.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failed = errno;
      else piece.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  if (fd >= 0 && ::close(fd) != 0 && !failed) failed = errno;
  if (!failed) return;
  remove_quietly(tmp);
  refuse(dst, std::strerror(failed));
}

}  // namespace

std::string read_file(const std::filesystem::path& p, std::uintmax_t max_bytes) {
  // Opened without waiting, and read only when it is a regular file: a pipe would block the
  // open until a writer came, and a device or a pipe may never end.
  const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const std::string reason = std::strerror(errno);
    throw FileError("cannot open " + p.string() + ": " + reason, reason);
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const std::string reason = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "it is not a regular file";
    throw FileError("cannot open " + p.string() + ": " + reason, reason);
  }
  std::string bytes;
  if (static_cast<std::uintmax_t>(st.st_size) <= max_bytes) bytes.reserve(static_cast<std::size_t>(st.st_size));
  // Read a piece at a time, so that a file too large is refused after the limit instead of
  // held whole.
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const std::string reason = std::strerror(errno);
      throw FileError("cannot read " + p.string() + ": " + reason, reason);
    }
    if (n == 0) return bytes;
    bytes.append(buf, static_cast<std::size_t>(n));
    if (bytes.size() > max_bytes) {
      const std::string reason = "larger than " + std::to_string(max_bytes) + " bytes";
      throw FileError("cannot read " + p.string() + ": " + reason, reason);
    }
  }
}

void check_destination(const std::filesystem::path& dst) {
  struct stat st {};
  if (::lstat(dst.c_str(), &st) != 0) {
    if (errno == ENOENT) return;  // a new file; a missing directory fails when it is made
    refuse(dst, std::strerror(errno));
  }
  // Renaming over a link would put the result where the link stood and leave its target
  // as it was (or, followed, write wherever it points); over a device or a pipe it would
  // replace what the user named with a plain file; over a file with a second name it
  // would leave that name holding the old bytes.
  if (S_ISLNK(st.st_mode)) refuse(dst, "it is a symbolic link");
  if (S_ISDIR(st.st_mode)) refuse(dst, std::strerror(EISDIR));
  if (!S_ISREG(st.st_mode)) refuse(dst, "it is not a regular file");
  if (st.st_nlink > 1) refuse(dst, "it is a hard link (the file has another name)");
}

// A temporary file's name says whose it is: the destination's name, the marker and the
// id of the process that made it ("论文.docx.vyk_tmp_4242_Ab3xYz").
static std::string temp_prefix(const std::filesystem::path& dst) { return dst.filename().string() + TEMP_MARKER; }

// Removes the temporary files beside `dst` that a run writing `dst` made and left behind
// when it was killed: named for `dst` with the marker and a process id, regular files of
// this user, whose process is gone. Anything else, and a live run's file, stays.
static void remove_stale_temps(const std::filesystem::path& dst) {
  namespace fs = std::filesystem;
  const std::string prefix = temp_prefix(dst);
  const fs::path dir = dst.parent_path().empty() ? fs::path(".") : dst.parent_path();
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::string rest = name.substr(prefix.size());  // "<pid>_XXXXXX"
    const std::size_t cut = rest.find('_');
    if (cut == 0 || cut == std::string::npos || rest.size() - cut - 1 != 6 ||
        rest.find_first_not_of("0123456789") != cut)
      continue;
    const long pid = std::strtol(rest.substr(0, cut).c_str(), nullptr, 10);
    if (pid <= 0 || pid == static_cast<long>(::getpid())) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // its run goes on, or may
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    std::error_code ignored;
    fs::remove(it->path(), ignored);
  }
}

std::filesystem::path temp_beside(const std::filesystem::path& dst) {
  check_destination(dst);
  remove_stale_temps(dst);
  std::string tmpl = dst.string() + TEMP_MARKER + std::to_string(::getpid()) + "_XXXXXX";
  int fd = mkstemp(tmpl.data());
  if (fd < 0) {
    const std::string reason = std::strerror(errno);
    throw FileError("cannot create a temporary file beside " + dst.string() + ": " + reason, reason);
  }
  // mkstemp makes the file private; a result file gets the usual permissions instead.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
  return tmpl;
}

void write_file_atomic(const std::filesystem::path& dst, std::string_view data) {
  const std::filesystem::path tmp = temp_beside(dst);
  fill(tmp, dst, {data});
  move_into_place(tmp, dst);
}

void append_file_atomic(const std::filesystem::path& dst, std::string_view data, mode_t new_mode) {
  check_destination(dst);
  const mode_t mask = umask(0);
  umask(mask);
  mode_t mode = new_mode & ~mask;
  std::string present;
  // Without following a link, and without waiting on a pipe put there since the check.
  const int fd = ::open(dst.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st {};
    const bool own_file = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
    char buf[16384];
    ssize_t n = 0;
    while (own_file && (n = ::read(fd, buf, sizeof buf)) > 0) present.append(buf, static_cast<std::size_t>(n));
    const std::string reason = n < 0 ? std::strerror(errno) : "";
    ::close(fd);
    if (!own_file) refuse(dst, "it is not a regular file of its own");
    if (!reason.empty()) refuse(dst, reason);
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    refuse(dst, std::strerror(errno));
  }
  const std::filesystem::path tmp = temp_beside(dst);
  if (::chmod(tmp.c_str(), mode) != 0) {
    const std::string reason = std::strerror(errno);
    remove_quietly(tmp);
    refuse(dst, reason);
  }
  fill(tmp, dst, {present, data});
  move_into_place(tmp, dst);
}

void move_into_place(const std::filesystem::path& tmp, const std::filesystem::path& dst) {
  try {
    // What stands at the destination may have changed while the result was made.
    check_destination(dst);
  } catch (const FileError&) {
    remove_quietly(tmp);
    throw;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, dst, ec);
  if (!ec) return;
  // The reason is taken before the clean-up, whose own result must not replace it.
  const std::string reason = ec.message();
  remove_quietly(tmp);
  refuse(dst, reason);
}

void copy_file_atomic(const std::filesystem::path& src, const std::filesystem::path& dst) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status(src, ec);
  if (ec || !fs::is_regular_file(st))
    throw FileError("cannot copy " + src.string() + ": " + (ec ? ec.message() : "not a regular file"));
  const fs::path tmp = temp_beside(dst);
  fs::copy_file(src, tmp, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::permissions(tmp, st.permissions(), ec);
  if (ec) {
    remove_quietly(tmp);
    throw FileError("cannot copy " + src.string() + " to " + dst.string() + ": " + ec.message(), ec.message());
  }
  move_into_place(tmp, dst);
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat sa {}, sb {};
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool same_target(const std::filesystem::path& a, const std::filesystem::path& b) {
  namespace fs = std::filesystem;
  if (a.empty() || b.empty()) return false;
  if (same_file(a, b)) return true;
  // A file still to be written: its place, with the links of the directories that exist
  // resolved, so that two spellings of one place compare equal.
  std::error_code ec_a, ec_b;
  const fs::path na = fs::weakly_canonical(fs::absolute(a, ec_a), ec_a);
  const fs::path nb = fs::weakly_canonical(fs::absolute(b, ec_b), ec_b);
  return !ec_a && !ec_b && na.lexically_normal() == nb.lexically_normal();
}

}  // namespace fileio
