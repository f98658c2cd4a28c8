// server.cpp: the listening socket and its connections. The socket is bound to 127.0.0.1
// with port 0, so the port is chosen by the system at bind time and no other program can
// take it between choosing and binding. One request per connection (HTTP/1.0), each on a
// thread of its own with read and write time-outs, so a silent client holds nothing.
#include "app/web/detail.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

namespace web {

namespace {

constexpr std::size_t MAX_REQUEST_HEAD_BYTES = 64 * 1024;
constexpr int IO_TIMEOUT_S = 10;

std::system_error os_error(const char* what) { return std::system_error(errno, std::generic_category(), what); }

void send_all(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

// Reads the request head and answers it. The body of a request, if any, is never read.
void serve_connection(int fd, std::shared_ptr<const WebConfig> config) {
  const timeval timeout{IO_TIMEOUT_S, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  std::string head;
  char buf[4096];
  while (head.find("\r\n\r\n") == std::string::npos && head.find("\n\n") == std::string::npos) {
    if (head.size() > MAX_REQUEST_HEAD_BYTES) {
      send_all(fd, detail::error_response(400, true));
      close(fd);
      return;
    }
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    head.append(buf, static_cast<std::size_t>(n));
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
    send_all(fd, detail::error_response(400, true));
  } else {
    const detail::Request req{line.substr(0, sp1), line.substr(sp1 + 1, sp2 - sp1 - 1)};
    send_all(fd, detail::respond(req, *config));
  }
  shutdown(fd, SHUT_WR);
  close(fd);
}

}  // namespace

struct LoopbackServer::State {
  std::shared_ptr<const WebConfig> config;
  int listen_fd = -1;
  int wake[2] = {-1, -1};  // written to end the serving loop
  int port = 0;
  std::thread loop;

  ~State() {
    for (int fd : {listen_fd, wake[0], wake[1]})
      if (fd >= 0) close(fd);
  }

  void serve() {
    for (;;) {
      pollfd fds[2] = {{listen_fd, POLLIN, 0}, {wake[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents) return;
      if (!(fds[0].revents & POLLIN)) continue;
      const int fd = accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      try {
        std::thread(serve_connection, fd, config).detach();
      } catch (const std::system_error&) {
        close(fd);  // no thread to spare: this client is turned away
      }
    }
  }
};

LoopbackServer::LoopbackServer(WebConfig config) : state_(std::make_shared<State>()) {
  state_->config = std::make_shared<const WebConfig>(std::move(config));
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
