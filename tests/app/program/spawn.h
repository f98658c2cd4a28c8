// spawn.h: runs a program for a test, without a shell, in a chosen working directory
// with extra environment variables, and keeps its status and both output streams.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/common/fileio.h"
#include "docx_fixture.h"

namespace spawn {

struct Result {
  int status = -1;
  std::string out, err;
};

/// `closed_stdout`: standard output is a pipe whose reader has already gone away.
inline Result run(const std::vector<std::string>& argv, const std::filesystem::path& cwd,
                  const std::map<std::string, std::string>& env = {}, bool closed_stdout = false) {
  testsupport::TempDir io;
  int gone[2] = {-1, -1};
  if (closed_stdout && pipe(gone) == 0) close(gone[0]);
  const std::string out_path = (io / "out").string(), err_path = (io / "err").string();
  pid_t pid = fork();
  if (pid == 0) {
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(closed_stdout ? gone[1] : out, 1);
    dup2(err, 2);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  if (gone[1] >= 0) close(gone[1]);
  Result r;
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = fileio::read_file(out_path);
  r.err = fileio::read_file(err_path);
  return r;
}

}  // namespace spawn
