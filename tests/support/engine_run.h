// engine_run.h: runs an engine's command-line `main(args, out, err)` in a test and keeps
// its exit status and what it wrote to each stream.
#pragma once

#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

/// Exit status and the text of both streams of one run.
struct EngineRun {
  int status = 0;
  std::string out;
  std::string err;
};

/// The signature every engine's command-line entry point has.
using EngineMain = int (*)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// Runs `main_fn` over `args` exactly as given (args[0], when present, is the program name).
inline EngineRun run_engine(EngineMain main_fn, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  EngineRun r;
  r.status = main_fn(args, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

/// Runs `main_fn` with `program` put in front of `args`.
inline EngineRun run_engine(EngineMain main_fn, const std::string& program, std::vector<std::string> args) {
  args.insert(args.begin(), program);
  return run_engine(main_fn, args);
}

}  // namespace testsupport
