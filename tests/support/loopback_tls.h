// loopback_tls.h: an HTTPS server on 127.0.0.1 for network tests: a self-signed
// certificate for that address made by openssl at test time (trusted by passing it as
// the CA file), a port the system chooses, and a stop that waits for the server.
#pragma once

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/common/subprocess.h"
#include "core/common/tempdir.h"

namespace loopback {

class TlsServer {
 public:
  TlsServer() : dir_(fileio::make_temp_dir("vyk_tls_")) {
    const proc::Captured r = proc::run_captured(
        {"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
         "-keyout", key().string(), "-out", cert().string(), "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
         "subjectAltName=IP:127.0.0.1"},
        std::chrono::seconds(60));
    if (r.exit_status != 0) throw std::runtime_error("openssl: " + r.err);
    server_ = std::make_unique<httplib::SSLServer>(cert().c_str(), key().c_str());
  }
  ~TlsServer() {
    stop();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  httplib::SSLServer& routes() { return *server_; }
  /// Binds to a free port of 127.0.0.1 and serves on a thread of its own.
  void start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot bind 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  void stop() {
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
  }
  std::string base() const { return "https://127.0.0.1:" + std::to_string(port_); }
  /// The certificate, to be trusted as the CA file.
  std::filesystem::path cert() const { return dir_ / "cert.pem"; }
  std::filesystem::path key() const { return dir_ / "key.pem"; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace loopback
