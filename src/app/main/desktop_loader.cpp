// desktop_loader.cpp: dlopen of the desktop library by absolute path only (never through
// the library search path, so nothing in the environment picks what is loaded). Only a
// missing Tk or Tcl library is the toolkit's absence; any other failure is the desktop
// library's own, and the loader's words say which file and why.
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

std::string library_error_message(const std::vector<std::string>& loader_errors) {
  std::string msg = "无法启动：桌面程序库 " + std::string(LIBRARY_FILE) + " 缺失或已损坏，请重新安装本软件。";
  for (const auto& e : loader_errors) msg += "\n" + e;
  return msg;
}

bool is_toolkit_missing(const std::string& loader_error) {
  // The dynamic loader names a dependency it cannot find by its bare file name first:
  // "libtk8.6.so: cannot open shared object file: ...". The library itself, opened by an
  // absolute path, is named with its directory.
  static const std::string NOT_FOUND = ": cannot open shared object file";
  const std::size_t at = loader_error.find(NOT_FOUND);
  if (at == std::string::npos) return false;
  const std::string name = loader_error.substr(0, at);
  if (name.find('/') != std::string::npos) return false;
  return name.rfind("libtk", 0) == 0 || name.rfind("libtcl", 0) == 0;
}

static std::string loader_error() {
  const char* e = dlerror();
  return e ? e : "unknown loader error";
}

int run(const std::vector<std::filesystem::path>& candidates, int argc, char** argv, std::ostream& err) {
  using Entry = int (*)(int, char**);
  std::vector<std::string> errors;
  for (const auto& path : candidates) {
    if (!path.is_absolute()) continue;
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      errors.push_back(loader_error());
      if (is_toolkit_missing(errors.back())) {
        err << toolkit_missing_message() << "\n" << std::flush;
        return 1;
      }
      continue;
    }
    dlerror();
    if (auto entry = reinterpret_cast<Entry>(dlsym(handle, ENTRY_SYMBOL))) return entry(argc, argv);
    errors.push_back(loader_error());
    dlclose(handle);
  }
  err << library_error_message(errors) << "\n" << std::flush;
  return 1;
}

}  // namespace desktop
