// fix_log.cpp: the fix-error log. It lives in the shared temporary directory, so it is
// written as every other file is (fileio's guarded writer: never through a link, never
// over a file with a second name, a new copy renamed into place) and created private; a
// file there that is not the user's own is left alone and nothing is logged.
#include "app/engine/engine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "app/failure/failure.h"
#include "core/common/clock.h"
#include "core/common/fileio.h"

namespace engine {

void log_fix_error(const std::string& src, std::string_view label, const std::exception& e, const std::string& trace,
                   std::ostream& err) {
  try {
    const std::string path = Runner::fix_log_path();
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && st.st_uid != ::geteuid()) return;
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
    fileio::append_file_atomic(path, block, 0600);
    err << "[一键修正异常·已记录到 " << path << "]\n" << trace << "\n" << std::flush;
  } catch (...) {
    // The log is a courtesy: nothing about it may change the fix's outcome.
  }
}

}  // namespace engine
