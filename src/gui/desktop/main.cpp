#include <curl/curl.h>
#include <tk.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "app/buildinfo/buildinfo.h"
#include "app/update/update.h"
#include "gui/desktop/feedback_window.h"
#include "gui/desktop/hooks.h"
#include "gui/desktop/run.h"
#include "gui/desktop/tk_window.h"
#include "gui/model/settings.h"
#include "gui/texts.h"
#include "gui/wrapper/wrapper_engine.h"

namespace gui::desktop {

namespace {

tcl::PostQueue* g_queue = nullptr;
App* g_app = nullptr;

// Once the window is gone, a worker may still be posting: close the queue, flush, and
// leave without deleting the interpreter.
[[noreturn]] void leave(int status) {
  if (g_queue) g_queue->close();
  // No copy of the thesis outlives the window, whatever step was under way.
  if (g_app) g_app->remove_temp_copies();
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

// Where the maker's service is and whom it trusts: the build's settings; a test build
// (VYK_TEST_HOOKS) takes VYK_API_BASE, VYK_OWN_HOST and VYK_CA_FILE from the environment.
update::UpdateSettings service_settings(const Assets& assets) {
  update::UpdateSettings s =
      update::build_settings(std::filesystem::path(assets.icon).parent_path() / "cacert.pem");
#ifdef VYK_TEST_HOOKS
  update::apply_env_settings(s);
#endif
  return s;
}

// The launch version check, on a detached thread: its answer reaches the window through
// the post queue, which drops it once the window has closed. Nothing is reported.
void start_launch_check(tcl::PostQueue& queue, App& app, update::UpdateSettings settings) {
  try {
    std::thread([&queue, &app, settings = std::move(settings)] {
      try {
        const update::version_info info = update::version_info_from(
            update::check_latest_version(settings), buildinfo::APP_VERSION, settings.own_host);
        if (!info.update_available) return;
        queue.post([&app, latest = info.latest_version.value_or(""), url = info.download_url.value_or("")] {
          app.offer_update(latest, url);
        });
      } catch (...) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread, no check: the window works without it.
  }
}

// A TMPDIR that names no directory would stop every step (and the start) with an error
// about a path the user never chose: the system's default is used instead, and the
// returned note says so in the debug list. Empty when TMPDIR is usable or unset.
std::string usable_temp_dir() {
  const char* tmp = std::getenv("TMPDIR");
  std::error_code ec;
  if (!tmp || !*tmp || std::filesystem::is_directory(tmp, ec)) return "";
  const std::string note = std::string(text::DEBUG_TMPDIR_MISSING) + tmp;
  unsetenv("TMPDIR");  // before any thread exists; the engines then use the default too
  return note;
}

}  // namespace

int run_desktop(int argc, char** argv, Engine& engine) {
  const std::string temp_note = usable_temp_dir();
  curl_global_init(CURL_GLOBAL_DEFAULT);  // before any thread exists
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
  // The toolkit's own dialogs (files, message boxes) speak the window's language,
  // whatever the session's locale.
  tcl::try_call(interp, {"package", "require", "msgcat"});
  tcl::try_call(interp, {"::msgcat::mclocale", "zh_cn"});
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
    const update::UpdateSettings service = service_settings(assets);
    static App app(window, engine,
                   AppEnv{std::filesystem::temp_directory_path().string(), std::string(buildinfo::APP_VERSION),
                          text::fill(text::HELP_HINT_FORMAT, {setting::WECHAT_NAME}), service.own_host});
    if (!temp_note.empty()) app.debug(temp_note);
    g_app = &app;
    register_feedback_commands(
        interp, feedback::Settings{service.api_base + std::string(setting::FEEDBACK_PATH), service.ca_file},
        app.launcher());
    window.build(app);
    start_launch_check(queue, app, service);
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
