// The loopback server in-process: the health answer byte for byte, the front page, static
// files, refused paths and methods, and the address it listens on.
#include "app/web/web.h"

#include <fstream>
#include <regex>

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

std::string without_date(const std::string& answer) {
  return std::regex_replace(answer, std::regex("\r\nDate: [^\r]*\r\n"), "\r\nDate: *\r\n");
}

}  // namespace

TEST_F(WebServer, HealthAnswerByteForByte) {
  const std::string body = web::dump_spaced(web::health_payload("1.3.170"));
  const std::string want = "HTTP/1.0 200 OK\r\nServer: vyk-web\r\nDate: *\r\n"
                           "Content-Type: application/json; charset=utf-8\r\n"
                           "Content-Length: " + std::to_string(body.size()) + "\r\nCache-Control: no-store\r\n\r\n" + body;
  EXPECT_EQ(without_date(request(port(), "/api/health")), want);
  EXPECT_EQ(without_date(request(port(), "/api/health?t=1")), want);  // the query does not count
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
