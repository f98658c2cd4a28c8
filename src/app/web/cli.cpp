// cli.cpp: the host's entry point: serve, show the address, and end when the user does
// (SIGINT) or when the browser window that shows the front-end closes.
#include "app/web/web.h"

#include <signal.h>

#include <algorithm>
#include <optional>

#include "core/common/cli_args.h"
#include "core/common/subprocess.h"
#include "core/common/tempdir.h"

namespace web {

static const char* const USAGE =
    "usage: vyk-web [--no-browser]\n"
    "  Serves the browser front-end on 127.0.0.1 at a port the system picks and prints its\n"
    "  address; with --no-browser it serves until Ctrl-C, else it opens the address in an\n"
    "  Edge or Chrome window (Windows) and ends with it.\n"
    "vyk-web --help | -h   this text\n";

// Edge or Chrome at their usual Windows places. Elsewhere there are no candidates: such a
// name would otherwise be read as a relative path below the working directory.
static std::optional<std::filesystem::path> find_browser() {
#ifdef _WIN32
  static const char* const CANDIDATES[] = {
      "C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe",
      "C:\\Program Files\\Microsoft\\Edge\\Application\\msedge.exe",
      "C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe",
      "C:\\Program Files (x86)\\Google\\Chrome\\Application\\chrome.exe",
  };
  for (const char* c : CANDIDATES) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(c, ec)) return std::filesystem::path(c);
  }
#endif
  return std::nullopt;
}

static void wait_for_interrupt(const sigset_t& interrupt) {
  int sig = 0;
  while (sigwait(&interrupt, &sig) != 0 || sig != SIGINT) {
  }
}

int main(const std::vector<std::string>& args, std::ostream& out, const WebConfig& config) {
  if (!args.empty() && cli_args::is_help_word(args[0])) {
    out << USAGE << std::flush;
    return 0;
  }
  const bool no_browser = std::find(args.begin(), args.end(), "--no-browser") != args.end();
  // SIGINT is taken by sigwait below; blocked before the server's threads start, so that
  // they inherit the block and the signal always reaches this thread.
  // A shell starts a background job with SIGINT ignored; an ignored signal never arrives.
  signal(SIGINT, SIG_DFL);
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  pthread_sigmask(SIG_BLOCK, &interrupt, nullptr);

  LoopbackServer server(config);
  server.start();
  const std::string address =
      "http://127.0.0.1:" + std::to_string(server.port()) + "/?edition=" + frontend_edition();
  out << "serving " << config.web_dir.string() << " on " << address << std::endl;

  if (no_browser) {
    out << address << std::endl;
    wait_for_interrupt(interrupt);
    server.stop();
    return 0;
  }
  const auto browser = find_browser();
  if (!browser) {
    out << "未找到 Edge/Chrome，请手动打开：" << address << std::endl;
    wait_for_interrupt(interrupt);
    server.stop();
    return 1;
  }
  const std::filesystem::path profile = fileio::make_temp_dir("vyk-web-");
  proc::run_and_wait({browser->string(), "--app=" + address, "--user-data-dir=" + profile.string(),
                      "--window-size=1040,700", "--disable-features=Translate", "--no-first-run",
                      "--no-default-browser-check"});
  server.stop();
  return 0;
}

}  // namespace web
