// detail.h: what the server's files share: the answers to requests (routes.cpp) and the
// connection's stream, every read and write of which ends at one deadline (stream.cpp).
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "app/web/web.h"

namespace web::detail {

using Clock = std::chrono::steady_clock;

/// The answer to a request that the library has read: a refusal when its `Host` names no
/// loopback name at `port` or its method is neither GET nor HEAD, else the health record,
/// the front page or a static file. Errors get their status only: see `add_error_page`.
void answer(const httplib::Request& req, httplib::Response& res, const WebConfig& config, int port);

/// Gives an answer with an error status a short page of its own, unless it has a body.
void add_error_page(httplib::Response& res);

/// The headers every answer carries: the server's name and the date.
void add_server_headers(httplib::Response& res);

/// One connection's socket as the library reads and writes it. Each read or write waits
/// for the socket only until the deadline, so the whole exchange ends then however slowly
/// the client sends or reads; after `max_read_bytes` the stream reads nothing more.
class DeadlineStream final : public httplib::Stream {
 public:
  DeadlineStream(int fd, Clock::time_point deadline, std::size_t max_read_bytes);

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  using httplib::Stream::write;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return fd_; }

 private:
  int fd_;
  Clock::time_point deadline_;
  std::size_t read_left_;
  // Received bytes not yet handed out: the library reads the request one byte at a time.
  char buffer_[4096];
  std::size_t buffer_pos_ = 0;
  std::size_t buffer_end_ = 0;
};

}  // namespace web::detail
