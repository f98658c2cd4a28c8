// server.cpp: the library's HTTP server, held to what one client may take of it. It binds
// 127.0.0.1 with port 0, so the port is chosen by the system at bind time and no other
// program can take it between choosing and binding; no other socket may share the port.
// One request per connection, read and answered through a stream whose every wait ends
// at one deadline from the connection's start, so a client that trickles its request or
// reads its answer a byte at a time holds its slot no longer than that. A fixed number of
// connections are served at once: the loop accepts no more until one ends, and the rest
// wait in the system's queue.
#include "app/web/detail.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

namespace web {

namespace {

// A request is its head alone (no route reads a body); a longer one is refused.
constexpr std::size_t MAX_REQUEST_BYTES = 64 * 1024;
// Connections that wait in the system's queue while every slot is taken.
constexpr int LISTEN_BACKLOG = 64;

// A pool of `slots` threads whose queue never holds more jobs than it has threads: a job
// given while all are busy waits in `enqueue`, and with it the loop that accepts.
class SlotPool final : public httplib::TaskQueue {
 public:
  explicit SlotPool(int slots) : slots_(slots), pool_(static_cast<std::size_t>(slots)) {}

  void enqueue(std::function<void()> job) override {
    {
      std::unique_lock lock(mutex_);
      slot_free_.wait(lock, [this] { return busy_ < slots_; });
      ++busy_;
    }
    pool_.enqueue([this, job = std::move(job)] {
      job();
      {
        std::lock_guard lock(mutex_);
        --busy_;
      }
      slot_free_.notify_one();
    });
  }

  void shutdown() override { pool_.shutdown(); }

 private:
  const int slots_;
  httplib::ThreadPool pool_;
  std::mutex mutex_;
  std::condition_variable slot_free_;
  int busy_ = 0;
};

// The library's server with each connection served once under its deadline, and every
// connection still open cut when it halts.
class DeadlineServer final : public httplib::Server {
 public:
  DeadlineServer(WebConfig config, ServerLimits limits) : config_(std::move(config)), limits_(limits) {
    set_address_family(AF_INET);
    set_socket_options([](socket_t) {});  // the library's default would let other sockets share the port
    new_task_queue = [slots = limits_.max_connections] { return new SlotPool(slots); };
    set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
      detail::answer(req, res, config_, port_);
      return HandlerResponse::Handled;
    });
    set_error_handler(HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
      detail::add_error_page(res);
      return HandlerResponse::Handled;
    }));
    set_post_routing_handler([](const httplib::Request&, httplib::Response& res) { detail::add_server_headers(res); });
    port_ = bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::system_error(errno, std::generic_category(), "bind 127.0.0.1");
    ::listen(svr_sock_, LISTEN_BACKLOG);  // the library listens with a queue of five
  }
  ~DeadlineServer() override { halt(); }

  int port() const { return port_; }

  int open_connections() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(open_.size());
  }

  /// Closes the listening socket, so the loop ends, and cuts the connections still open.
  void halt() {
    {
      std::lock_guard lock(mutex_);
      halting_ = true;
      for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
    }
    const socket_t listening = svr_sock_.exchange(INVALID_SOCKET);
    if (listening != INVALID_SOCKET) {
      ::shutdown(listening, SHUT_RDWR);
      ::close(listening);
    }
  }

 private:
  bool process_and_close_socket(socket_t sock) override {
    const auto deadline = detail::Clock::now() + limits_.request_deadline;
    fcntl(sock, F_SETFD, FD_CLOEXEC);  // a browser started later inherits no connection
    bool answered = false;
    if (enter(sock)) {
      detail::DeadlineStream stream(sock, deadline, MAX_REQUEST_BYTES);
      bool closed = true;
      answered = process_request(stream, true, closed, [](httplib::Request& req) {
        // Whole answers as they are: no compressed bodies, no byte ranges.
        req.headers.erase("Accept-Encoding");
        req.ranges.clear();
      });
      leave(sock);
    }
    ::shutdown(sock, SHUT_WR);
    ::close(sock);
    return answered;
  }

  bool enter(int fd) {
    std::lock_guard lock(mutex_);
    if (halting_) return false;
    open_.insert(fd);
    return true;
  }

  void leave(int fd) {
    std::lock_guard lock(mutex_);
    open_.erase(fd);
  }

  const WebConfig config_;
  const ServerLimits limits_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::set<int> open_;  // connections being served
  bool halting_ = false;
};

}  // namespace

struct LoopbackServer::State {
  DeadlineServer http;
  std::thread loop;
  State(WebConfig config, ServerLimits limits) : http(std::move(config), limits) {}
};

LoopbackServer::LoopbackServer(WebConfig config, ServerLimits limits)
    : state_(std::make_unique<State>(std::move(config), limits)) {}

LoopbackServer::~LoopbackServer() { stop(); }

int LoopbackServer::port() const { return state_->http.port(); }

int LoopbackServer::open_connections() const { return state_->http.open_connections(); }

void LoopbackServer::start() {
  if (state_->loop.joinable()) return;
  state_->loop = std::thread([http = &state_->http] { http->listen_after_bind(); });
}

void LoopbackServer::stop() {
  state_->http.halt();
  if (state_->loop.joinable()) state_->loop.join();
}

}  // namespace web
