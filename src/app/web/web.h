// web.h: the loopback web host. A small HTTP server on 127.0.0.1 only, at a port the system
// picks, that serves the browser front-end (static files below the web directory) and
// answers "/api/health" with the health record; `main` runs it until the user ends it.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/json.h"

namespace web {

inline constexpr std::string_view EDITION = "student";
inline constexpr std::string_view EDITION_LABEL = "学生版";
inline constexpr bool SUPPORTS_ANNOTATE = false;
inline constexpr bool SUPPORTS_BATCH = false;

/// Where the host finds its files.
struct WebConfig {
  std::filesystem::path web_dir;  // root of the static files
  /// "VERSION" files, tried in order, for the version of the installation.
  std::vector<std::filesystem::path> version_files;
};

/// The installed layout around the package directory ("vyk_app" beside the executable): its
/// "web" directory holds the front-end; "VERSION" is looked for two levels, then one level, above it.
WebConfig installed_config(const std::filesystem::path& package_dir);

/// The front-end's edition word: "advisor" for the mentor edition, else "student".
std::string frontend_edition();

/// The first readable candidate's text, trimmed, without its leading "v"s; "unknown" when none.
std::string read_version(const std::vector<std::filesystem::path>& candidates);

/// The health record (a fresh object on every call) with `version` as its version.
Json health_payload(const std::string& version);

/// One line of JSON with ", " between items and ": " after keys, non-ASCII as itself.
std::string dump_spaced(const Json& value);

/// How much of the host one client may hold.
struct ServerLimits {
  /// From the connection's start to the last byte of its answer: a client that sends its
  /// request slowly, or reads the answer slowly, is cut off then.
  std::chrono::milliseconds request_deadline{10'000};
  /// Connections served at once; more wait in the system's queue until one ends.
  int max_connections = 64;
};

/// An HTTP server bound to 127.0.0.1 at a port the system chose while binding. It answers
/// only requests whose `Host` names it: "127.0.0.1:<port>" or "localhost:<port>".
class LoopbackServer {
 public:
  /// Binds and listens; throws std::system_error when that fails.
  explicit LoopbackServer(WebConfig config, ServerLimits limits = {});
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const;
  /// Connections being served now (never more than ServerLimits::max_connections).
  int open_connections() const;
  /// Runs the serving loop on a background thread; connections are served by a pool of
  /// ServerLimits::max_connections threads.
  void start();
  /// Ends the serving loop, cuts the connections still open, and waits for both.
  void stop();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

/// The host's entry point. `args` are the arguments after the program name; "--help" or
/// "-h" first prints the usage and returns 0 without serving; "--no-browser"
/// (at any position) serves until SIGINT and returns 0. Otherwise the front-end opens in an
/// Edge or Chrome application window and the host ends with it (0); with no such browser it
/// prints where to open it, serves until SIGINT and returns 1. Call before other threads
/// start: SIGINT is blocked in the calling thread, and so in the threads it starts.
int main(const std::vector<std::string>& args, std::ostream& out, const WebConfig& config);

}  // namespace web
