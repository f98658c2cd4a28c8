// server.cpp: the listening socket and its connections. The socket is bound to 127.0.0.1
// with port 0, so the port is chosen by the system at bind time and no other program can
// take it between choosing and binding. One request per connection (HTTP/1.0), each on a
// thread of its own, with one deadline for the whole exchange, so a client that trickles
// its request or reads its answer a byte at a time holds its thread no longer than that;
// at most a fixed number of connections are served at once, the rest wait in the system's
// queue. When the process runs out of file descriptors, the loop waits a moment before it
// accepts again instead of asking the same question without pause.
#include "app/web/detail.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>

namespace web {

namespace {

constexpr std::size_t MAX_REQUEST_HEAD_BYTES = 64 * 1024;
// How long the loop waits before it accepts again, when every connection slot is taken or
// the process has no descriptor to spare.
constexpr int BUSY_WAIT_MS = 50;

using Clock = std::chrono::steady_clock;

std::system_error os_error(const char* what) { return std::system_error(errno, std::generic_category(), what); }

// Waits until `fd` is ready for `events` or the deadline passes; false when it passed or
// the connection failed.
bool wait_ready(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, static_cast<int>(left));
    if (n < 0 && errno == EINTR) continue;
    return n > 0 && (p.revents & events);
  }
}

void send_all(int fd, const std::string& data, Clock::time_point deadline) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    if (!wait_ready(fd, POLLOUT, deadline)) return;
    const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

// Reads the request head and answers it, all before the deadline. The body of a
// request, if any, is never read.
void serve_connection(int fd, std::shared_ptr<const WebConfig> config, Clock::time_point deadline) {
  std::string head;
  char buf[4096];
  while (head.find("\r\n\r\n") == std::string::npos && head.find("\n\n") == std::string::npos) {
    if (head.size() > MAX_REQUEST_HEAD_BYTES) {
      send_all(fd, detail::error_response(400, true), deadline);
      close(fd);
      return;
    }
    if (!wait_ready(fd, POLLIN, deadline)) break;
    const ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) break;
    head.append(buf, static_cast<std::size_t>(n));
  }
  if (Clock::now() >= deadline) {  // too slow: nothing is answered
    close(fd);
    return;
  }
  std::string line = head.substr(0, head.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::size_t sp1 = line.find(' ');
  const std::size_t sp2 = sp1 == std::string::npos ? sp1 : line.find(' ', sp1 + 1);
  if (head.empty()) {
    close(fd);
    return;
  }
  if (sp2 == std::string::npos || line.compare(sp2 + 1, 5, "HTTP/") != 0) {
    send_all(fd, detail::error_response(400, true), deadline);
  } else {
    const detail::Request req{line.substr(0, sp1), line.substr(sp1 + 1, sp2 - sp1 - 1)};
    send_all(fd, detail::respond(req, *config), deadline);
  }
  shutdown(fd, SHUT_WR);
  close(fd);
}

// Whether accept failed for want of a resource that a connection ending gives back.
bool out_of_resources(int err) {
  return err == EMFILE || err == ENFILE || err == ENOBUFS || err == ENOMEM;
}

}  // namespace

struct LoopbackServer::State {
  std::shared_ptr<const WebConfig> config;
  ServerLimits limits;
  int listen_fd = -1;
  int wake[2] = {-1, -1};  // written to end the serving loop
  int port = 0;
  std::thread loop;
  // Connections being served; each connection's thread holds the counter with it.
  std::shared_ptr<std::atomic<int>> open = std::make_shared<std::atomic<int>>(0);

  ~State() {
    for (int fd : {listen_fd, wake[0], wake[1]})
      if (fd >= 0) close(fd);
  }

  void serve() {
    bool pause = false;  // every slot taken, or no descriptor to spare: wait before accepting
    for (;;) {
      const bool full = open->load() >= limits.max_connections;
      pollfd fds[2] = {{wake[0], POLLIN, 0}, {listen_fd, POLLIN, 0}};
      const bool accepting = !pause && !full;
      if (poll(fds, accepting ? 2 : 1, accepting ? -1 : BUSY_WAIT_MS) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[0].revents) return;
      pause = false;
      if (!accepting || !(fds[1].revents & POLLIN)) continue;
      const int fd = accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) {
        pause = out_of_resources(errno);
        continue;
      }
      const Clock::time_point deadline = Clock::now() + limits.request_deadline;
      open->fetch_add(1);
      try {
        std::thread([fd, config = config, deadline, open = open] {
          serve_connection(fd, config, deadline);
          open->fetch_sub(1);
        }).detach();
      } catch (const std::system_error&) {
        open->fetch_sub(1);
        close(fd);  // no thread to spare: this client is turned away
        pause = true;
      }
    }
  }
};

LoopbackServer::LoopbackServer(WebConfig config, ServerLimits limits) : state_(std::make_shared<State>()) {
  state_->config = std::make_shared<const WebConfig>(std::move(config));
  state_->limits = limits;
  if (pipe2(state_->wake, O_CLOEXEC) != 0) throw os_error("pipe");
  state_->listen_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (state_->listen_fd < 0) throw os_error("socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = 0;  // the system picks a free port while binding
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(state_->listen_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw os_error("bind 127.0.0.1");
  if (listen(state_->listen_fd, 64) != 0) throw os_error("listen");
  socklen_t len = sizeof addr;
  if (getsockname(state_->listen_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) throw os_error("getsockname");
  state_->port = ntohs(addr.sin_port);
}

LoopbackServer::~LoopbackServer() { stop(); }

int LoopbackServer::port() const { return state_->port; }

int LoopbackServer::open_connections() const { return state_->open->load(); }

void LoopbackServer::start() {
  if (state_->loop.joinable()) return;
  state_->loop = std::thread([s = state_] { s->serve(); });
}

void LoopbackServer::stop() {
  if (!state_->loop.joinable()) return;
  const char byte = 1;
  while (write(state_->wake[1], &byte, 1) < 0 && errno == EINTR) {
  }
  state_->loop.join();
}

}  // namespace web
