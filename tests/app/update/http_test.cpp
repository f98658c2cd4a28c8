// The update check's HTTPS fetch against a loopback server with a CA and a certificate for
// 127.0.0.1 made by openssl for this run: replies of every kind, redirects, stalls, the CA
// file cases, and proxies in the environment that must be ignored.
#include "app/update/update.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "core/common/subprocess.h"
#include "core/common/tempdir.h"

namespace fs = std::filesystem;
using namespace update;
using namespace std::chrono_literals;

namespace {

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before openssl reads it.
void write_text(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// Returns void because ASSERT_EQ leaves the function with a plain return.
void openssl(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"/usr/bin/openssl"};
  argv.insert(argv.end(), args.begin(), args.end());
  const proc::Captured r = proc::run_captured(argv, 60s);
  ASSERT_EQ(r.exit_status, 0) << r.err;
}

// A CA, a second unrelated CA, and a server certificate for IP 127.0.0.1 signed by the first.
void make_certificates(const fs::path& dir) {
  const auto at = [&](const char* name) { return (dir / name).string(); };
  // With -x509 each CA signs itself. -nodes leaves the keys unencrypted, so openssl never stops to
  // ask for a passphrase.
  for (const std::string ca : {"ca", "other_ca"})
    openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
             at((ca + ".key").c_str()), "-out", at((ca + ".pem").c_str()), "-days", "2", "-subj", "/CN=vyk test " + ca});
  openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", at("server.key"),
           "-out", at("server.csr"), "-subj", "/CN=127.0.0.1"});
  // A client that connects to an IP address looks for it among the certificate's IP alternative
  // names. The extensions go in through a file because `openssl x509 -req` does not by default
  // copy them from the request.
  write_text(dir / "ext.cnf", "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
  openssl({"x509", "-req", "-in", at("server.csr"), "-CA", at("ca.pem"), "-CAkey", at("ca.key"), "-CAcreateserial",
           "-out", at("server.pem"), "-days", "2", "-extfile", at("ext.cnf")});
}

// One server and one set of certificates serve the whole suite, since making them for each test
// would be slow. The state is therefore static, and the only part that tests change on the server
// is version_reply_.
class UpdateHttp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fileio::make_temp_dir("vyk_update_test_");
    make_certificates(dir_);
    server_ = new httplib::SSLServer((dir_ / "server.pem").c_str(), (dir_ / "server.key").c_str());
    add_routes(*server_);
    // Binding happens before the thread starts, so port_ is final before any test or handler reads
    // it.
    port_ = server_->bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    // listen_after_bind blocks until the server is stopped, so it needs its own thread; the loop
    // after it keeps the first test from connecting too early.
    thread_ = std::thread([] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(5ms);
  }
  static void TearDownTestSuite() {
    // The order matters: stop makes listen_after_bind return, join waits for that, and only then
    // may the server that the thread was using be deleted.
    server_->stop();
    thread_.join();
    delete server_;
    fs::remove_all(dir_);
  }

  static std::string base() { return "https://127.0.0.1:" + std::to_string(port_); }
  // A default argument is evaluated at each call, so it sees the dir_ that SetUpTestSuite filled
  // in.
  static UpdateSettings settings(std::optional<fs::path> ca = dir_ / "ca.pem") {
    UpdateSettings s;
    s.api_base = base();
    s.own_host = "127.0.0.1";
    s.ca_file = std::move(ca);
    // Well below the 5 s pause of /stall, so that route can only end in a timeout.
    s.timeout = 1s;
    return s;
  }

  static void add_routes(httplib::SSLServer& s) {
    auto json = [](int status, std::string body) {
      // Status and body are captured by value because the handler outlives both this call and the
      // add_routes call.
      return [status, body](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content(body, "application/json");
      };
    };
    s.Get("/ok", json(200, R"({"a": 1})"));
    s.Get("/list", json(200, "[1, 2]"));
    s.Get("/404json", json(404, R"({"latest_version": "9.0"})"));
    // The literal is split because a hex escape swallows every hex digit that follows: written
    // together, \xFF71 would be one oversized escape. Dropping the FF byte joins 1.3.1 and 71 into
    // 1.3.171.
    s.Get("/badutf8", json(200, "{\"latest_version\": \"1.3.1\xFF" "71\"}"));
    s.Get("/notjson", json(200, "hello"));
    s.Get("/503", [](const httplib::Request&, httplib::Response& res) {
      res.status = 503;
      res.set_content("<html><body>busy</body></html>", "text/html");
    });
    // Valid JSON of MAX_BODY_BYTES plus 2 bytes for the quotes, so size is the only ground for
    // refusing it.
    s.Get("/big", json(200, "\"" + std::string(MAX_BODY_BYTES, 'x') + "\""));
    s.Get("/redirect-https", [](const httplib::Request&, httplib::Response& res) {
      // base() runs when the request arrives; while the routes are being added, port_ is still 0.
      res.set_redirect(base() + "/ok");
    });
    s.Get("/redirect-http", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("http://127.0.0.1:" + std::to_string(port_) + "/ok");
    });
    s.Get("/stall", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(5s);
      res.set_content("{}", "application/json");
    });
    // One byte every 200 ms for 20 s: never a long wait, but no end in sight.
    s.Get("/drip", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/json", [](std::size_t offset, httplib::DataSink& sink) {
        // The offset counts the bytes sent so far, one per call, so 100 calls of 200 ms make up
        // the 20 s.
        if (offset >= 100) {
          sink.done();
          return true;
        }
        std::this_thread::sleep_for(200ms);
        return sink.write(" ", 1);
      });
    });
    s.Get("/api/version", [](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard guard(seen_lock_);
        // The target includes the query string, which lets the test check the product parameter
        // too.
        seen_target_ = req.target;
        seen_agent_ = req.get_header_value("User-Agent");
      }
      std::lock_guard guard(seen_lock_);
      res.set_content(version_reply_, "application/json");
    });
  }

  static void set_version_reply(const std::string& body) {
    std::lock_guard guard(seen_lock_);
    version_reply_ = body;
  }

  static inline fs::path dir_;
  static inline httplib::SSLServer* server_ = nullptr;
  static inline std::thread thread_;
  static inline int port_ = 0;
  // Guards the three strings declared below it, which the server's worker threads and the test
  // thread both use.
  static inline std::mutex seen_lock_;
  static inline std::string seen_target_, seen_agent_, version_reply_;
};

}  // namespace

TEST_F(UpdateHttp, RepliesOfEveryKind) {
  const struct {
    const char* path;
    const char* value;  // the JSON expected, or nullptr for an error
    const char* error;  // the exact error, or "" for any
  } CASES[] = {
      {"/ok", R"({"a": 1})", ""},
      {"/list", "[1, 2]", ""},
      {"/404json", R"({"latest_version": "9.0"})", ""},  // an error status with JSON is a reply
      {"/badutf8", R"({"latest_version": "1.3.171"})", ""},  // the invalid byte is dropped
      {"/503", nullptr, "HTTP 503"},
      {"/notjson", nullptr, ""},
      {"/big", nullptr, ""},
      {"/missing", nullptr, "HTTP 404"},
      {"/redirect-https", R"({"a": 1})", ""},
      {"/redirect-http", nullptr, ""},  // redirects lead to https only
  };
  // A body that parses as JSON counts as a reply whatever the status, which is why /404json
  // succeeds. The status becomes the error for /503 and /missing, whose bodies are not JSON.
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.path);
    const JsonReply r = http_get_json(settings(), c.path);
    if (c.value) {
      EXPECT_EQ(r.error, "");
      ASSERT_TRUE(r.value);
      EXPECT_EQ(*r.value, Json::parse(c.value));
    } else {
      EXPECT_FALSE(r.value);
      EXPECT_NE(r.error, "");
      if (*c.error) {
        EXPECT_EQ(r.error, c.error);
      }
    }
  }
}

TEST_F(UpdateHttp, StalledReplyEndsAtTheTimeLimit) {
  const auto start = std::chrono::steady_clock::now();
  const JsonReply r = http_get_json(settings(), "/stall");
  EXPECT_FALSE(r.value);
  EXPECT_NE(r.error, "");
  // Under the 5 s the server sleeps, so passing means the client gave up by itself, with room left
  // above its 1 s timeout.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4500ms);
}

TEST_F(UpdateHttp, DrippingReplyEndsAtTheRequestLimit) {
  UpdateSettings s = settings();
  // A byte every 200 ms never trips the 1 s limit on a single wait, so only this limit on the
  // whole request can end the fetch, after about ten bytes.
  s.request_limit = 2s;
  const auto start = std::chrono::steady_clock::now();
  const JsonReply r = http_get_json(s, "/drip");
  EXPECT_FALSE(r.value);
  EXPECT_NE(r.error, "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 15s) << "the drip goes on for 20 s";
}

// A peer that takes the TCP connection and never says anything: the TLS handshake waits.
TEST_F(UpdateHttp, SilentPeerEndsAtTheConnectionTimeLimit) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  // The port stays 0, so the system picks a free one; getsockname then reads it back for the URL.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // accept is never called. The kernel completes TCP connections from the backlog by itself, so
  // connecting succeeds and the client's first TLS message stays unanswered.
  ASSERT_EQ(::listen(fd, 4), 0);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  UpdateSettings s = settings();
  s.api_base = "https://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
  const auto start = std::chrono::steady_clock::now();
  const JsonReply r = http_get_json(s, "/ok");
  ::close(fd);
  EXPECT_FALSE(r.value);
  EXPECT_NE(r.error, "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST_F(UpdateHttp, VerificationStaysOnWhateverTheCaFile) {
  // The PEM markers are in place and only the content is bad, so looking for the BEGIN line would
  // not be enough to reject the file.
  write_text(dir_ / "garbage.pem", "-----BEGIN CERTIFICATE-----\nnot base64 at all\n-----END CERTIFICATE-----\n");
  EXPECT_EQ(usable_ca_file(dir_ / "garbage.pem"), std::nullopt);
  EXPECT_EQ(usable_ca_file(dir_), std::nullopt);
  EXPECT_EQ(usable_ca_file(dir_ / "ca.pem"), dir_ / "ca.pem");

  const struct {
    const char* name;
    std::optional<fs::path> ca;
    bool reaches;
  } CASES[] = {
      {"trusted CA file", dir_ / "ca.pem", true},
      {"no CA file: the system store does not know the test CA", std::nullopt, false},
      {"missing CA file", dir_ / "absent.pem", false},
      {"garbage CA file: the system store, still verified", dir_ / "garbage.pem", false},
      {"another CA only", dir_ / "other_ca.pem", false},
  };
  // Only the CA that signed the server's certificate may lead to a reply. If an unusable file
  // switched verification off, the missing and garbage cases would succeed and fail this test.
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const JsonReply r = http_get_json(settings(c.ca), "/ok");
    EXPECT_EQ(r.value.has_value(), c.reaches) << r.error;
  }
}

TEST_F(UpdateHttp, ProxiesInTheEnvironmentAreIgnored) {
  const char* const NAMES[] = {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"};
  for (const char* n : NAMES) setenv(n, "http://127.0.0.1:9", 1);
  const JsonReply r = http_get_json(settings(), "/ok");
  // The variables belong to the whole test process, so they are removed before later tests can
  // inherit them.
  for (const char* n : NAMES) unsetenv(n);
  EXPECT_TRUE(r.value) << r.error;
}

TEST_F(UpdateHttp, VersionEndpointToOfferedUpdate) {
  set_version_reply(R"({"latest_version": "1.3.171", "download_url": "https://127.0.0.1/download", "min_version": "1.0"})");
  std::optional<Json> reply = check_latest_version(settings());
  ASSERT_TRUE(reply);
  {
    // The block ends the lock before set_version_reply takes the same mutex below; a std::mutex
    // cannot be locked twice by one thread.
    std::lock_guard guard(seen_lock_);
    EXPECT_EQ(seen_target_, "/api/version?product=vyk-student");
    EXPECT_EQ(seen_agent_, "vyk-desktop/1.0");
  }
  // The offered version is one above the current 1.3.170, and the download link is on the host
  // passed as the own host.
  const version_info info = version_info_from(reply, "1.3.170", "127.0.0.1");
  EXPECT_TRUE(info.update_available);
  EXPECT_EQ(info.latest_version, "1.3.171");
  EXPECT_EQ(info.download_url, "https://127.0.0.1/download");
  EXPECT_EQ(info.min_version, "1.0");

  // Valid JSON, but a list rather than an object, so it counts as no answer, just like text that
  // is not JSON.
  set_version_reply(R"([{"latest_version": "9.0"}])");
  EXPECT_EQ(check_latest_version(settings()), std::nullopt);
  set_version_reply("not json");
  EXPECT_EQ(check_latest_version(settings()), std::nullopt);
}

TEST(UpdateSettings, BuildDefaultsAreHttpsWithTheCallersCaFile) {
  const UpdateSettings s = build_settings(fs::path("/opt/vyk/cacert.pem"));
  EXPECT_EQ(s.timeout, 4s) << "the connection and each wait on the reply";
  EXPECT_GE(s.request_limit, s.timeout);
  EXPECT_LE(s.request_limit, 15s) << "the whole request has a limit of its own";
  EXPECT_EQ(s.api_base.rfind("https://", 0), 0u);
  // Request paths such as "/ok" bring their own leading slash.
  EXPECT_FALSE(s.api_base.ends_with("/"));
  EXPECT_FALSE(s.own_host.empty());
  EXPECT_EQ(s.ca_file, fs::path("/opt/vyk/cacert.pem"));
}
