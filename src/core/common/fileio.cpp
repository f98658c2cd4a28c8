#include "core/common/fileio.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fileio {

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    const std::string reason = std::strerror(errno);
    throw FileError("cannot open " + p.string() + ": " + reason, reason);
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) throw FileError("cannot read " + p.string());
  return std::move(ss).str();
}

std::filesystem::path temp_beside(const std::filesystem::path& dst) {
  std::string tmpl = dst.string() + ".vyk_tmp_XXXXXX";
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
  std::filesystem::path tmp = temp_beside(dst);
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.flush();
    if (!out) {
      const std::string reason = std::strerror(errno);
      std::error_code ec;
      std::filesystem::remove(tmp, ec);
      throw FileError("cannot write " + dst.string() + ": " + reason, reason);
    }
  }
  move_into_place(tmp, dst);
}

void move_into_place(const std::filesystem::path& tmp, const std::filesystem::path& dst) {
  std::error_code ec;
  std::filesystem::rename(tmp, dst, ec);
  if (!ec) return;
  // The reason is taken before the clean-up, whose own result must not replace it.
  const std::string reason = ec.message();
  std::error_code ignored;
  std::filesystem::remove(tmp, ignored);
  throw FileError("cannot write " + dst.string() + ": " + reason, reason);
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
  if (!ec) fs::rename(tmp, dst, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
    throw FileError("cannot copy " + src.string() + " to " + dst.string() + ": " + ec.message());
  }
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat sa {}, sb {};
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace fileio
