// The loopback server in-process: the health answer byte for byte, the front page, static
// files, refused paths and methods, the address it listens on, and what one client or
// many may hold of it (the request deadline, the cap on connections, running out of file
// descriptors).
#include "app/web/web.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "docx_fixture.h"
#include "raw_http.h"

namespace fs = std::filesystem;
using web_test::body_of;
using web_test::request;
using web_test::status_of;

namespace {

class WebServer : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "web" / "sub");
    std::ofstream(dir_ / "web" / "index.html") << "<p>首页</p>";
    std::ofstream(dir_ / "web" / "sub" / "index.html") << "sub index";
    std::ofstream(dir_ / "web" / "app.js") << "let x = 1;";
    std::ofstream(dir_ / "secret") << "outside";
    std::ofstream(dir_ / "VERSION") << "v1.3.170\n";
    server_ = std::make_unique<web::LoopbackServer>(web::WebConfig{dir_ / "web", {dir_ / "VERSION"}});
    server_->start();
  }
  void TearDown() override { server_->stop(); }
  int port() const { return server_->port(); }

  testsupport::TempDir dir_;
  std::unique_ptr<web::LoopbackServer> server_;
};

// The answer's status line, then its header lines sorted (their order carries no meaning
// in HTTP) with the date masked, each line ended by "\n", a blank line, and the body.
std::string in_order(const std::string& answer) {
  const std::size_t end = answer.find("\r\n\r\n");
  if (end == std::string::npos) return answer;
  std::vector<std::string> lines;
  for (std::size_t pos = 0; pos < end + 2;) {
    const std::size_t eol = answer.find("\r\n", pos);
    lines.push_back(std::regex_replace(answer.substr(pos, eol - pos), std::regex("^Date: .*"), "Date: *"));
    pos = eol + 2;
  }
  std::sort(lines.begin() + 1, lines.end());
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out + "\n" + answer.substr(end + 4);
}

}  // namespace

TEST_F(WebServer, HealthAnswerByteForByte) {
  const std::string body = web::dump_spaced(web::health_payload("1.3.170"));
  const std::string want = "HTTP/1.1 200 OK\n"
                           "Cache-Control: no-store\nConnection: close\nContent-Length: " + std::to_string(body.size()) +
                           "\nContent-Type: application/json; charset=utf-8\nDate: *\nServer: vyk-web\n\n" + body;
  EXPECT_EQ(in_order(request(port(), "/api/health")), want);
  EXPECT_EQ(in_order(request(port(), "/api/health?t=1")), want);  // the query does not count
  // A browser asks for compressed answers and ranges; the record comes as it is all the same.
  EXPECT_EQ(in_order(web_test::exchange(port(), "GET /api/health HTTP/1.1\r\nHost: localhost:" + std::to_string(port()) +
                                                    "\r\nAccept-Encoding: gzip, br\r\nRange: bytes=0-3\r\n\r\n")),
            want);
  EXPECT_NE(body.find("学生版"), std::string::npos);

  std::ofstream(dir_ / "VERSION") << "v2.0.1";  // read again on every request
  EXPECT_NE(body_of(request(port(), "/api/health")).find(R"("version": "2.0.1")"), std::string::npos);
}

TEST_F(WebServer, RoutesAndStaticFiles) {
  const struct {
    const char* method;
    const char* target;
    int status;
    const char* body;  // nullptr: not checked
  } CASES[] = {
      {"GET", "/", 200, "<p>首页</p>"},
      {"GET", "/index.html?edition=advisor", 200, "<p>首页</p>"},
      {"GET", "/?edition=student", 200, "<p>首页</p>"},
      {"GET", "/sub/", 200, "sub index"},
      {"GET", "/sub/index.html#top", 200, "sub index"},
      {"GET", "/app.js", 200, "let x = 1;"},
      {"GET", "/a%70p.js", 200, "let x = 1;"},
      {"GET", "/sub", 404, nullptr},
      {"GET", "/missing.html", 404, nullptr},
      {"GET", "/API/health", 404, nullptr},
      {"GET", "/api/health/", 404, nullptr},
      {"HEAD", "/api/health", 404, ""},
      {"HEAD", "/app.js", 200, ""},
      {"POST", "/api/health", 501, nullptr},
      {"DELETE", "/app.js", 501, nullptr},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(std::string(c.method) + " " + c.target);
    const std::string answer = request(port(), c.target, c.method);
    EXPECT_EQ(status_of(answer), c.status);
    if (c.body) {
      EXPECT_EQ(body_of(answer), c.body);
    }
  }
  EXPECT_NE(request(port(), "/app.js").find("\r\nContent-Type: text/javascript; charset=utf-8\r\n"), std::string::npos);
  // HEAD tells the length of what GET would send, and offers no byte ranges: answers are whole.
  const std::string head = request(port(), "/app.js", "HEAD");
  EXPECT_NE(head.find("\r\nContent-Length: 10\r\n"), std::string::npos) << head;
  EXPECT_NE(head.find("\r\nAccept-Ranges: none\r\n"), std::string::npos) << head;
}

TEST_F(WebServer, PathsThatLeaveTheWebDirectoryAreRefused) {
  const char* const TARGETS[] = {
      "/../secret", "/%2e%2e/secret", "/sub/%2E%2E/%2e%2e/secret", "/..%2fsecret", "/sub/../../secret",
      "http://127.0.0.1/../secret", "../secret", "/a%00b", "*",
  };
  for (const char* t : TARGETS) {
    SCOPED_TRACE(t);
    const std::string answer = request(port(), t);
    EXPECT_TRUE(status_of(answer) == 404 || status_of(answer) == 400) << answer;
    EXPECT_EQ(answer.find("outside"), std::string::npos);
  }
  EXPECT_EQ(status_of(web_test::exchange(port(), "garbage\r\n\r\n")), 400);
}

TEST_F(WebServer, AnswersOnlyARequestThatNamesItByItsLoopbackNames) {
  // A page of another site whose name was made to resolve to 127.0.0.1 reaches this port,
  // but its browser still names that site in Host.
  const std::string p = std::to_string(port());
  const struct {
    const char* name;
    std::string head;  // after the request line
    int status;
  } CASES[] = {
      {"address and port", "Host: 127.0.0.1:" + p + "\r\n", 200},
      {"localhost, any case", "Host: LocalHost:" + p + "\r\n", 200},
      {"another site", "Host: attacker.example:" + p + "\r\n", 421},
      {"another site that starts alike", "Host: localhost.attacker.example:" + p + "\r\n", 421},
      {"a name under this address", "Host: 127.0.0.1:" + p + ".attacker.example\r\n", 421},
      {"no port: port 80", "Host: 127.0.0.1\r\n", 421},
      {"another port", "Host: localhost:" + std::to_string(port() == 65535 ? 1 : port() + 1) + "\r\n", 421},
      {"IPv6 loopback, not listened on", "Host: [::1]:" + p + "\r\n", 421},
      {"empty: none", "Host: \r\n", 400},
      {"two of them", "Host: 127.0.0.1:" + p + "\r\nHost: attacker.example:" + p + "\r\n", 421},
      {"none in HTTP/1.1", "", 400},
  };
  for (const char* target : {"/api/health", "/app.js"}) {
    for (const auto& c : CASES) {
      SCOPED_TRACE(std::string(target) + ": " + c.name);
      const std::string answer = web_test::exchange(port(), "GET " + std::string(target) + " HTTP/1.1\r\n" + c.head + "\r\n");
      EXPECT_EQ(status_of(answer), c.status) << answer;
      if (c.status != 200) {
        EXPECT_EQ(answer.find("ZNT-Stu"), std::string::npos);
        EXPECT_EQ(answer.find("let x"), std::string::npos);
        EXPECT_LT(body_of(answer).size(), 200u) << "a short page";
      }
    }
  }
  // HTTP/1.0 has no Host; a browser never leaves it out.
  EXPECT_EQ(status_of(web_test::exchange(port(), "GET /app.js HTTP/1.0\r\n\r\n")), 200);
}

TEST_F(WebServer, ListensOnTheLoopbackAddressOnly) {
  EXPECT_EQ(status_of(request(port(), "/")), 200);
  // All of 127/8 is this machine; a server bound to any address would answer here too.
  EXPECT_EQ(web_test::exchange(port(), "GET / HTTP/1.0\r\n\r\n", "127.0.0.2"), "");

  char local[16];
  std::snprintf(local, sizeof local, "0100007F:%04X", port());
  std::ifstream tcp("/proc/net/tcp");
  int listening = 0;
  for (std::string line; std::getline(tcp, line);) {
    std::istringstream fields(line);
    std::string slot, local_address, remote, state;
    fields >> slot >> local_address >> remote >> state;
    if (state == "0A" && local_address.substr(local_address.find(':')) == std::string(local).substr(8)) {
      EXPECT_EQ(local_address, local);
      ++listening;
    }
  }
  EXPECT_EQ(listening, 1);
}

// What one client, or many, may hold of the host: each against 127.0.0.1 only, a few
// connections at most, each test over within a few seconds.
namespace {

using Clock = std::chrono::steady_clock;

// A connected socket that has sent nothing yet; -1 when it cannot connect.
int open_client(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Whether the server has closed the connection: a read gives its end (or a reset).
bool closed_by_server(int fd) {
  char c;
  const timeval timeout{0, 100'000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  const ssize_t n = recv(fd, &c, 1, 0);
  return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

double cpu_seconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
         static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

struct LimitedServer {
  testsupport::TempDir dir;
  std::unique_ptr<web::LoopbackServer> server;
  explicit LimitedServer(web::ServerLimits limits) {
    fs::create_directories(dir / "web");
    std::ofstream(dir / "web" / "index.html") << "<p>首页</p>";
    server = std::make_unique<web::LoopbackServer>(web::WebConfig{dir / "web", {}}, limits);
    server->start();
  }
  int port() const { return server->port(); }
};

}  // namespace

TEST(WebLimits, ASlowClientIsCutOffAtTheRequestDeadline) {
  LimitedServer host({std::chrono::milliseconds(600), 8});
  const int slow = open_client(host.port());
  ASSERT_GE(slow, 0);
  // One byte every 100 ms: each arrives long before a read would time out, but the whole
  // request never does before the deadline.
  const std::string slow_request = "GET /index.html HTTP/1.0\r\n\r\n";
  const auto start = Clock::now();
  bool cut = false;
  for (std::size_t i = 0; i < slow_request.size() && !cut; ++i) {
    send(slow, &slow_request[i], 1, MSG_NOSIGNAL);
    cut = closed_by_server(slow);
  }
  const double held_s = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_TRUE(cut) << "the whole request trickled in";
  EXPECT_LT(held_s, 2.0);
  close(slow);
  EXPECT_EQ(status_of(request(host.port(), "/")), 200) << "others are still served";
}

TEST(WebLimits, ATricklingClientGivesUpItsSlotAtTheDeadline) {
  const auto deadline = std::chrono::milliseconds(600);
  LimitedServer host({deadline, 1});  // while the one slot is held, nobody else is served
  const int slow = open_client(host.port());
  ASSERT_GE(slow, 0);
  const auto given_up = Clock::now() + std::chrono::seconds(2);
  while (host.server->open_connections() < 1 && Clock::now() < given_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(host.server->open_connections(), 1);
  const auto start = Clock::now();
  // A request that takes some 6 s to come in, a byte every 100 ms: every read of the server
  // sees a byte long before it could time out by itself.
  std::thread trickler([&] {
    const std::string head = "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(host.port()) + "\r\nX-Slow: ";
    const std::string slow_request = head + std::string(10, 'a') + "\r\n\r\n";
    for (char c : slow_request) {
      if (send(slow, &c, 1, MSG_NOSIGNAL) != 1) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  const std::string answer = request(host.port(), "/");
  const double waited_s = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_EQ(status_of(answer), 200);
  EXPECT_LT(waited_s, 2.0) << "served once the trickler's slot came free";
  trickler.join();
  EXPECT_EQ(host.server->open_connections(), 0);
  close(slow);
}

TEST(WebLimits, AClientThatReadsTheAnswerSlowlyIsCutOffAtTheDeadline) {
  LimitedServer host({std::chrono::milliseconds(600), 4});
  // Far more than the system buffers of both ends take in, so the server waits for the reader.
  constexpr std::size_t SIZE = 32 << 20;
  std::ofstream(host.dir / "web" / "big.bin", std::ios::binary) << std::string(SIZE, 'x');
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  const int buffer_bytes = 256 << 10;  // fixed, so the system does not grow it
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer_bytes, sizeof buffer_bytes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(host.port()));
  inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  const std::string get = "GET /big.bin HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(host.port()) + "\r\n\r\n";
  ASSERT_EQ(send(fd, get.data(), get.size(), MSG_NOSIGNAL), static_cast<ssize_t>(get.size()));
  const timeval timeout{0, 100'000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  // 32 KiB every 50 ms: the answer keeps moving, so no write of the server waits anywhere
  // near a timeout of its own (seconds), but the whole of it would take most of a minute.
  const auto start = Clock::now();
  std::size_t got = 0;
  while (Clock::now() - start < std::chrono::seconds(5)) {
    char buf[32 << 10];
    const ssize_t n = recv(fd, buf, sizeof buf, MSG_WAITALL);
    if (n > 0) got += static_cast<std::size_t>(n);
    if (got > 0 && host.server->open_connections() == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const double held_s = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_GT(got, 0u) << "the answer had begun";
  EXPECT_LT(got, SIZE);
  EXPECT_LT(held_s, 2.0) << "the connection was cut at its deadline";
  close(fd);
}

TEST(WebLimits, ConnectionsBeyondTheCapWaitUntilOneEnds) {
  constexpr int CAP = 3;
  const auto deadline = std::chrono::milliseconds(800);
  LimitedServer host({deadline, CAP});
  std::vector<int> silent;
  for (int i = 0; i < CAP + 2; ++i) silent.push_back(open_client(host.port()));
  const auto given_up = Clock::now() + std::chrono::seconds(2);
  while (host.server->open_connections() < CAP && Clock::now() < given_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(host.server->open_connections(), CAP) << "the two beyond the cap wait";
  const auto start = Clock::now();
  const std::string answer = request(host.port(), "/");
  const auto waited = Clock::now() - start;
  EXPECT_EQ(status_of(answer), 200);
  // Served only once the silent clients' slots came free at their deadline.
  EXPECT_GE(waited, deadline - std::chrono::milliseconds(250));
  EXPECT_LE(host.server->open_connections(), CAP);
  for (int fd : silent) close(fd);
}

TEST(WebLimits, OutOfFileDescriptorsTheLoopWaitsInsteadOfSpinningAndRecovers) {
#if defined(__SANITIZE_ADDRESS__)
  // For the plain build only. UBSan checks an object's dynamic type (here a shared_ptr's
  // count, copied for each connection) by probing its memory through a pipe it opens then:
  // with no descriptor left that pipe fails and it reports a fault that is not there.
  GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own";
#endif
  LimitedServer host({std::chrono::milliseconds(5'000), 64});
  // The clients' sockets are made while descriptors are plenty; then the process may open
  // one more, so the server accepts one connection and finds none for the rest.
  std::vector<int> clients;
  for (int i = 0; i < 6; ++i) clients.push_back(socket(AF_INET, SOCK_STREAM, 0));
  int open_fds = 0;
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) (void)e, ++open_fds;
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  rlimit low = old;
  low.rlim_cur = static_cast<rlim_t>(open_fds);  // the iterator's own descriptor is closed again
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(host.port()));
  inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  for (int fd : clients) EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  const double cpu_before = cpu_seconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(1'000));
  const double cpu_used = cpu_seconds() - cpu_before;
  const int served_while_starved = host.server->open_connections();
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &old), 0);
  EXPECT_LT(served_while_starved, 6) << "the process ran out of descriptors";
  EXPECT_LT(cpu_used, 0.3) << "a loop that asks again without pause takes a whole core";
  // With descriptors back, the waiting clients are served.
  const std::string get = "GET / HTTP/1.0\r\n\r\n";
  for (int fd : clients) {
    send(fd, get.data(), get.size(), MSG_NOSIGNAL);
    const timeval timeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string answer;
    char buf[4096];
    for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) answer.append(buf, static_cast<std::size_t>(n));
    EXPECT_EQ(status_of(answer), 200);
    close(fd);
  }
}
