// desktop_loader.cpp: dlopen of the desktop library by absolute path only (never through
// the library search path, so nothing in the environment picks what is loaded).
#include "app/main/desktop_loader.h"

#include <dlfcn.h>

namespace desktop {

std::vector<std::filesystem::path> library_candidates(const std::filesystem::path& exe_dir) {
  if (exe_dir.empty()) return {};
  return {exe_dir / LIBRARY_FILE, (exe_dir / ".." / "lib" / "vyk" / LIBRARY_FILE).lexically_normal()};
}

std::string toolkit_missing_message() {
  return "无法启动：当前环境缺少 Tk 图形库。\n"
         "\n"
         "请使用官方安装包重新安装 Tcl/Tk 8.6（勾选 tcl/tk 组件），\n"
         "或下载本软件官方发布的 Windows / macOS / Linux 版本。";
}

int run(const std::vector<std::filesystem::path>& candidates, int argc, char** argv, std::ostream& err) {
  using Entry = int (*)(int, char**);
  for (const auto& path : candidates) {
    if (!path.is_absolute()) continue;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) continue;
    if (auto entry = reinterpret_cast<Entry>(dlsym(handle, ENTRY_SYMBOL))) return entry(argc, argv);
    dlclose(handle);
  }
  err << toolkit_missing_message() << "\n" << std::flush;
  return 1;
}

}  // namespace desktop
