/*
 * Starts programs with posix_spawn and waits for them, either with captured output or with the
 * caller's own streams. Both ways go through spawn, which makes the child a group leader, and end
 * in status_of, which folds the wait status into one integer. run_captured reads two non-blocking
 * pipes in a poll loop and keeps its group in a mutex-guarded list while it runs, so that
 * kill_captured_runs can reach it from another thread. Start failures and time-outs leave as
 * exceptions, with pipes and list entry released by destructors.
 */
#include "core/common/subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

extern char** environ;

namespace proc {

namespace {

// Closes its descriptors on every way out.
struct Fds {
  // -1 marks a slot with nothing to close; code that closes an end early must put -1 back, or the
  // destructor closes that number a second time.
  int fd[2] = {-1, -1};
  ~Fds() {
    for (int& f : fd)
      if (f >= 0) close(f);
  }
};

// Attributes of every child: a process group of its own (so that a time-out can kill
// everything it started) and default signal handling whatever the parent blocks or ignores.
struct SpawnAttr {
  posix_spawnattr_t attr;
  SpawnAttr() {
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // Group 0 means a new group whose id is the child's own pid, which is why kill(-pid) elsewhere
    // reaches the whole group.
    posix_spawnattr_setpgroup(&attr, 0);
    // Each setting above takes effect only when its flag is named here.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttr() { posix_spawnattr_destroy(&attr); }
};

// Exit code 3 gives 3, death by SIGKILL gives -9, so the sign tells the two apart.
int status_of(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return -WTERMSIG(wait_status);
  return -1;
}

// The pointers refer to the strings in `argv`, which must stay alive and unchanged while the
// result is used. The closing null is the end marker posix_spawn expects.
std::vector<char*> argv_of(const std::vector<std::string>& argv) {
  std::vector<char*> v;
  for (const auto& a : argv) v.push_back(const_cast<char*>(a.c_str()));
  v.push_back(nullptr);
  return v;
}

// The caller's environment with `env` ("NAME=value") put in place of its namesakes.
std::vector<std::string> environment_with(const std::vector<std::string>& env) {
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    const std::string_view name = entry.substr(0, entry.find('='));
    const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& v) {
      // The '=' must follow the name directly: "PATHS=x" does not replace PATH.
      return v.size() > name.size() && v.compare(0, name.size(), name) == 0 && v[name.size()] == '=';
    });
    if (!replaced) out.emplace_back(entry);
  }
  out.insert(out.end(), env.begin(), env.end());
  return out;
}

pid_t spawn(const std::vector<std::string>& argv, const posix_spawn_file_actions_t* actions,
            const std::vector<std::string>& env = {}) {
  if (argv.empty()) throw SpawnError("no program given");
  SpawnAttr attr;
  std::vector<char*> args = argv_of(argv);
  // Kept in a named variable because env_ptrs points into its strings until posix_spawn returns.
  const std::vector<std::string> envs = env.empty() ? std::vector<std::string>{} : environment_with(env);
  std::vector<char*> env_ptrs = argv_of(envs);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, argv[0].c_str(), actions, &attr.attr, args.data(), env.empty() ? environ : env_ptrs.data());
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (rc != 0) throw SpawnError(argv[0] + ": " + std::strerror(rc));
  return pid;
}

// Appends what is readable now; false once the stream has ended.
bool read_some(int fd, std::string& into) {
  char buf[8192];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      into.append(buf, static_cast<std::size_t>(n));
      // Reads on until the pipe is empty or ended, so `fd` must be non-blocking, or this would
      // wait for more output.
      continue;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
}

// The process groups of the captured runs under way, for kill_captured_runs.
std::mutex g_runs_mu;
std::vector<pid_t> g_runs;

// Lists a group for the lifetime of the object, so that a normal return and a time-out both take
// it off again.
struct RunningGroup {
  pid_t pid;
  explicit RunningGroup(pid_t p) : pid(p) {
    std::lock_guard lock(g_runs_mu);
    g_runs.push_back(pid);
  }
  ~RunningGroup() {
    std::lock_guard lock(g_runs_mu);
    std::erase(g_runs, pid);
  }
};

}  // namespace

void kill_captured_runs() noexcept {
  std::vector<pid_t> groups;
  {
    // Works on a copy, since holding the lock through the wait below would keep finished runs from
    // removing themselves.
    std::lock_guard lock(g_runs_mu);
    groups = g_runs;
  }
  for (pid_t g : groups) kill(-g, SIGKILL);
  // A killed group is gone once its last member has been reaped (the waiting run reaps
  // the leader; the system reaps the rest).
  for (int i = 0; i < 200; ++i) {
    // Signal 0 delivers nothing and only asks whether the group still exists.
    const bool alive = std::any_of(groups.begin(), groups.end(), [](pid_t g) { return kill(-g, 0) == 0; });
    if (!alive) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

Captured run_captured(const std::vector<std::string>& argv, std::chrono::milliseconds limit,
                      const std::vector<std::string>& env) {
  Fds out_pipe, err_pipe;
  if (pipe2(out_pipe.fd, O_CLOEXEC) != 0 || pipe2(err_pipe.fd, O_CLOEXEC) != 0)
    throw SpawnError(std::string("cannot create pipes: ") + std::strerror(errno));

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The copies made by dup2 survive exec, while the O_CLOEXEC originals close there.
  posix_spawn_file_actions_adddup2(&actions, out_pipe.fd[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe.fd[1], 2);
  pid_t pid = -1;
  try {
    pid = spawn(argv, &actions, env);
  } catch (...) {
    posix_spawn_file_actions_destroy(&actions);
    throw;
  }
  posix_spawn_file_actions_destroy(&actions);
  const RunningGroup running(pid);
  // The parent must drop its write ends, or the pipes would never report their end.
  close(out_pipe.fd[1]);
  out_pipe.fd[1] = -1;
  close(err_pipe.fd[1]);
  err_pipe.fd[1] = -1;
  fcntl(out_pipe.fd[0], F_SETFL, O_NONBLOCK);
  fcntl(err_pipe.fd[0], F_SETFL, O_NONBLOCK);

  Captured result;
  bool open[2] = {true, true};
  std::string* sinks[2] = {&result.out, &result.err};
  const int fds[2] = {out_pipe.fd[0], err_pipe.fd[0]};
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int wait_status = 0;
  for (;;) {
    pid_t done = waitpid(pid, &wait_status, WNOHANG);
    if (done == pid) {
      // The program has ended: take what its pipes hold now, wait for nobody else.
      for (int i = 0; i < 2; ++i)
        if (open[i]) read_some(fds[i], *sinks[i]);
      break;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      kill(-pid, SIGKILL);
      waitpid(pid, &wait_status, 0);
      char seconds[32];
      // A limit of 1500 ms reads as "1.5".
      std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(limit.count()) / 1000.0);
      throw TimeoutError(argv[0] + " 运行超过 " + seconds + " 秒，已终止");
    }
    pollfd pfds[2];
    int n = 0;
    int which[2];
    for (int i = 0; i < 2; ++i)
      if (open[i]) {
        pfds[n] = {fds[i], POLLIN, 0};
        which[n++] = i;
      }
    const auto left_ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    // At most 50 ms, because the program's exit need not wake poll when a descendant holds the
    // pipes; waitpid must be asked again. The added 1 keeps a remainder under a millisecond from
    // becoming a zero wait.
    const int wait_ms = static_cast<int>(std::min<long long>(left_ms + 1, 50));
    if (poll(pfds, static_cast<nfds_t>(n), wait_ms) > 0)
      for (int k = 0; k < n; ++k)
        if (pfds[k].revents & (POLLIN | POLLHUP | POLLERR)) open[which[k]] = read_some(pfds[k].fd, *sinks[which[k]]);
  }
  result.exit_status = status_of(wait_status);
  return result;
}

int run_and_wait(const std::vector<std::string>& argv) {
  pid_t pid = spawn(argv, nullptr);
  int wait_status = 0;
  // A signal handled by the caller can interrupt the wait, which then simply resumes.
  while (waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
  }
  return status_of(wait_status);
}

std::optional<std::filesystem::path> find_on_path(std::string_view name, std::string_view search_path) {
  std::size_t start = 0;
  // With "/bin::/opt" the entries start at 0, 5 and 6; after the last one, start is size + 1 and
  // the loop ends.
  while (start <= search_path.size()) {
    std::size_t end = search_path.find(':', start);
    if (end == std::string_view::npos) end = search_path.size();
    std::string_view dir = search_path.substr(start, end - start);
    start = end + 1;
    if (dir.empty()) continue;
    std::filesystem::path candidate = std::filesystem::path(std::string(dir)) / std::string(name);
    struct stat st {};
    // Directories usually carry execute permission too, hence the test for a regular file.
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return std::nullopt;
}

std::string env_path() {
  const char* p = std::getenv("PATH");
  return p ? p : "";
}

}  // namespace proc
