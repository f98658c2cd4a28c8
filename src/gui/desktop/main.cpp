#include <tk.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "app/buildinfo/buildinfo.h"
#include "gui/desktop/hooks.h"
#include "gui/desktop/run.h"
#include "gui/desktop/tk_window.h"
#include "gui/model/settings.h"
#include "gui/texts.h"
#include "gui/wrapper/wrapper_engine.h"

namespace gui::desktop {

namespace {

tcl::PostQueue* g_queue = nullptr;

// Once the window is gone, a worker may still be posting: close the queue, flush, and
// leave without deleting the interpreter.
[[noreturn]] void leave(int status) {
  if (g_queue) g_queue->close();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(status);
}

void exit_proc(ClientData status) { leave(static_cast<int>(reinterpret_cast<std::intptr_t>(status))); }

// The directory of the running program: its package folder "vyk_app" lies beside it,
// whatever the working directory and wherever the library itself was installed.
std::string program_dir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return exe.parent_path().string();
  return std::filesystem::current_path().string();
}

}  // namespace

int run_desktop(int argc, char** argv, Engine& engine) {
  Tcl_FindExecutable(argc > 0 ? argv[0] : nullptr);
  Tcl_Interp* interp = Tcl_CreateInterp();
  if (Tcl_Init(interp) != TCL_OK) {
    std::cerr << "vyk: Tcl could not start: " << Tcl_GetStringResult(interp) << std::endl;
    return 1;
  }
  try {
    tcl::call(interp, {"encoding", "system", "utf-8"});
  } catch (const tcl::TclError&) {
  }
  if (Tk_Init(interp) != TCL_OK) {
    std::cerr << "vyk: the desktop window could not open: " << Tcl_GetStringResult(interp) << std::endl;
    return 1;
  }
  Tcl_SetExitProc(exit_proc);
  static tcl::PostQueue queue;
  g_queue = &queue;
  const Assets assets = assets_beside(program_dir());
  try {
    tcl::call(interp, {"wm", "withdraw", "."});
    init_fonts(interp);
    apply_app_icon(interp, assets.icon, ".", true);
    register_app_styles(interp);
    tcl::call(interp, {"wm", "deiconify", "."});

    static TkWindow window(interp, queue, assets);
    static App app(window, engine,
                   AppEnv{std::filesystem::temp_directory_path().string(), std::string(buildinfo::APP_VERSION),
                          text::fill(text::HELP_HINT_FORMAT, {setting::WECHAT_NAME})});
    window.build(app);
    start_test_hooks(interp, window, app);
  } catch (const std::exception& e) {
    std::cerr << "vyk: the desktop window could not be built: " << e.what() << std::endl;
    leave(1);
  }
  Tk_MainLoop();
  leave(test_exit_code(interp));
}

}  // namespace gui::desktop

extern "C" int vyk_gui_main(int argc, char** argv) {
  static gui::WrapperEngine engine;
  return gui::desktop::run_desktop(argc, argv, engine);
}
