// fix_log.cpp: the fix-error log. It lives in the shared temporary directory, so it is
// opened without following links and created private; a file there that is not the
// user's own regular file is left alone and nothing is logged.
#include "app/engine/engine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "app/failure/failure.h"
#include "core/common/clock.h"

namespace engine {

static bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void log_fix_error(const std::string& src, std::string_view label, const std::exception& e, const std::string& trace,
                   std::ostream& err) {
  try {
    const std::string path = Runner::fix_log_path();
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
      ::close(fd);
      return;
    }
    const LocalTime t = local_now();
    char when[32];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    std::string block = std::string(60, '=') + "\n";
    block += "时间: " + std::string(when) + "\n";
    block += "输入: " + src + "\n";
    block += "尝试模式: " + std::string(label) + "\n";
    block += "异常: " + failure::repr(e) + "\n";
    block += trace;
    block += "\n";
    const bool ok = write_all(fd, block);
    ::close(fd);
    if (!ok) return;
    err << "[一键修正异常·已记录到 " << path << "]\n" << trace << "\n" << std::flush;
  } catch (...) {
    // The log is a courtesy: nothing about it may change the fix's outcome.
  }
}

}  // namespace engine
