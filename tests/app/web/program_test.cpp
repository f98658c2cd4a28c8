// vyk-web as a program: started as the user starts it, probed with curl, ended with SIGINT.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "core/common/subprocess.h"
#include "raw_http.h"

extern char** environ;
using namespace std::chrono_literals;

namespace {

// The running host with its standard output read line by line.
class Host {
 public:
  // Starts the program with its standard output tied to a pipe. Its standard error and environment
  // are inherited from the test.
  explicit Host(std::vector<std::string> args) {
    args.insert(args.begin(), VYK_WEB_EXE);
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The pointers refer to the strings in args, which must not change or go away before
    // posix_spawn returns. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, VYK_WEB_EXE, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // With this copy of the write end left open, read would never report the end of output after
    // the host exits, and next_line would sit out its full 10 s.
    close(fds[1]);
    out_ = fds[0];
  }
  ~Host() {
    // Once the process has been reaped its number may belong to another one, so it is signalled
    // only while still unreaped.
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
  }

  // The next line of output, or "" after 10 s.
  std::string next_line() {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    for (;;) {
      // The buffer is searched before polling because one read may bring two lines: after "a\nb\n"
      // the first call returns "a", and the second finds "b" here without any new output.
      if (const std::size_t nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      // The time left is worked out anew each round, so output arriving in small pieces does not
      // extend the 10 s.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd p{out_, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return "";
      char buf[512];
      const ssize_t n = read(out_, buf, sizeof buf);
      // At the end of output or on an error an unfinished line is not returned; it stays in
      // buffer_.
      if (n <= 0) return "";
      buffer_.append(buf, static_cast<std::size_t>(n));
    }
  }

  // Sends SIGINT and returns the exit status, or -1 when it has not ended within 10 s.
  int interrupt() {
    kill(pid_, SIGINT);
    // 1000 rounds of 10 ms make up the 10 s. WNOHANG lets waitpid return at once while the host
    // still runs.
    for (int i = 0; i < 1000; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        // A host killed by the signal instead of ending by itself also gives -1, so the tests can
        // tell it from a clean exit.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(10ms);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool reaped_ = false;
  std::string buffer_;
};

// Returns 0 when the line holds no such address, including the empty line after a timeout, which
// the callers' ASSERT_GT then reports.
int port_in(const std::string& line) {
  std::smatch m;
  const std::regex address(R"(http://127\.0\.0\.1:(\d+)/\?edition=student)");
  return std::regex_search(line, m, address) ? std::stoi(m[1]) : 0;
}

}  // namespace

TEST(WebProgram, NoBrowserServesUntilInterruptedAndEndsWithZero) {
  // The extra --other shows that an argument the host does not know keeps it neither from starting
  // nor from honouring --no-browser.
  Host host({"--other", "--no-browser"});
  const std::string start = host.next_line();
  EXPECT_EQ(start.rfind("serving ", 0), 0u) << start;
  EXPECT_NE(start.find("vyk_app/web on http://127.0.0.1:"), std::string::npos) << start;
  const int port = port_in(start);
  ASSERT_GT(port, 0);
  EXPECT_EQ(host.next_line(), "http://127.0.0.1:" + std::to_string(port) + "/?edition=student");

  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  // The --noproxy option keeps a proxy set in the environment from taking the loopback request.
  // With -i the headers land in the same output as the body, so both can be checked below.
  const proc::Captured health =
      proc::run_captured({"/usr/bin/curl", "-sS", "-i", "--noproxy", "*", "--max-time", "5", base + "/api/health"}, 10s);
  EXPECT_EQ(health.exit_status, 0) << health.err;
  for (const char* header : {"\r\nContent-Type: application/json; charset=utf-8\r\n", "\r\nContent-Length: ",
                             "\r\nCache-Control: no-store\r\n"})
    EXPECT_NE(health.out.find(header), std::string::npos) << header;
  EXPECT_NE(health.out.find("\r\n\r\n{\"ok\": true, \"data\": {\"app\": \"ZNT-Stu\""), std::string::npos) << health.out;
  EXPECT_EQ(health.out.find("\"version\": \"unknown\""), std::string::npos);  // the build writes VERSION
  const proc::Captured index = proc::run_captured(
      {"/usr/bin/curl", "-sS", "-o", "/dev/null", "-w", "%{http_code} %{content_type}", "--noproxy", "*", base + "/"},
      10s);
  EXPECT_EQ(index.out, "200 text/html; charset=utf-8");

  // The exit has to be awaited before the next request, which expects the connection to be
  // refused.
  EXPECT_EQ(host.interrupt(), 0);
  EXPECT_EQ(web_test::request(port, "/"), "");  // nothing listens any more
}

// Relies on a machine where the host finds neither browser. It goes on serving all the same, and
// only the exit status, 1 instead of 0, tells the difference after the interrupt.
TEST(WebProgram, WithoutABrowserItSaysWhereToOpenAndEndsWithOne) {
  Host host({});
  const int port = port_in(host.next_line());
  ASSERT_GT(port, 0);
  EXPECT_EQ(host.next_line(), "未找到 Edge/Chrome，请手动打开：http://127.0.0.1:" + std::to_string(port) + "/?edition=student");
  EXPECT_EQ(web_test::status_of(web_test::request(port, "/api/health")), 200);
  EXPECT_EQ(host.interrupt(), 1);
}
