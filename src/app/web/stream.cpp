// stream.cpp: a connection's socket under one deadline. The library's own socket stream
// limits each read and write by itself, so a client that sends a byte just before every
// timeout, or reads the answer a byte at a time, would hold its connection for as long as
// it liked; here every wait ends at the connection's deadline.
#include "app/web/detail.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace web::detail {

// Waits until `fd` is ready for `events` or the deadline passes; false when it passed or
// the connection failed.
static bool wait_ready(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, static_cast<int>(left));
    if (n < 0 && errno == EINTR) continue;
    return n > 0 && (p.revents & events);
  }
}

// The address and port of one end of the connection ("" and 0 when unknown).
static void address_of(int fd, bool peer, std::string& ip, int& port) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  const int rc = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len)
                      : getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  char text[INET_ADDRSTRLEN] = "";
  if (rc != 0 || addr.sin_family != AF_INET || !inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text)) {
    ip.clear();
    port = 0;
    return;
  }
  ip = text;
  port = ntohs(addr.sin_port);
}

DeadlineStream::DeadlineStream(int fd, Clock::time_point deadline, std::size_t max_read_bytes)
    : fd_(fd), deadline_(deadline), read_left_(max_read_bytes) {}

bool DeadlineStream::is_readable() const {
  return buffer_pos_ < buffer_end_ || (read_left_ > 0 && wait_ready(fd_, POLLIN, deadline_));
}

bool DeadlineStream::is_writable() const { return wait_ready(fd_, POLLOUT, deadline_); }

ssize_t DeadlineStream::read(char* ptr, size_t size) {
  while (buffer_pos_ == buffer_end_) {
    if (read_left_ == 0 || !wait_ready(fd_, POLLIN, deadline_)) return -1;
    const ssize_t n = recv(fd_, buffer_, std::min(sizeof buffer_, read_left_), MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) return n;
    buffer_pos_ = 0;
    buffer_end_ = static_cast<std::size_t>(n);
    read_left_ -= buffer_end_;
  }
  const std::size_t n = std::min(size, buffer_end_ - buffer_pos_);
  std::memcpy(ptr, buffer_ + buffer_pos_, n);
  buffer_pos_ += n;
  return static_cast<ssize_t>(n);
}

ssize_t DeadlineStream::write(const char* ptr, size_t size) {
  for (;;) {
    if (!wait_ready(fd_, POLLOUT, deadline_)) return -1;
    const ssize_t n = send(fd_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    return n;
  }
}

void DeadlineStream::get_remote_ip_and_port(std::string& ip, int& port) const { address_of(fd_, true, ip, port); }

void DeadlineStream::get_local_ip_and_port(std::string& ip, int& port) const { address_of(fd_, false, ip, port); }

}  // namespace web::detail
