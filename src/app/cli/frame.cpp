// frame.cpp: dispatch, option reading and the payload writer shared by every command.
#include "app/cli/cli.h"

#include <csignal>
#include <filesystem>
#include <iostream>

#include "app/engine/engine.h"
#include "app/failure/failure.h"
#include "core/common/fileio.h"
#include "core/doc/package/package.h"
#include "core/doc/xml/xml.h"

namespace cli {

bool wants_cli(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  for (const char* c : COMMANDS)
    if (argv[0] == c) return true;
  return false;
}

void _reconfig_out() {
  // Output is UTF-8 bytes whatever the locale; what remains is that a reader that went
  // away must not kill the process before the payload file is complete.
  std::signal(SIGPIPE, SIG_IGN);
}

int main(const std::vector<std::string>& argv) {
  _reconfig_out();
  static const engine::Runner runner;
  const Context ctx{runner, std::cout, std::cerr};
  return run(argv, ctx);
}

int run(const std::vector<std::string>& argv, const Context& ctx) {
  const std::string word = argv.empty() ? "" : argv[0];
  const std::vector<std::string> rest(argv.empty() ? argv.end() : argv.begin() + 1, argv.end());
  using Command = int (*)(const std::vector<std::string>&, const Context&);
  static const std::pair<const char*, Command> TABLE[] = {
      {"check", cmd_check}, {"fix", cmd_fix}, {"profile", cmd_profile}, {"selfcheck", cmd_selfcheck}};
  for (const auto& [name, command] : TABLE) {
    if (word != name) continue;
    if (!rest.empty())
      if (auto empty = _empty_output_option(rest)) return _refuse_unwritten(word, *empty, ctx);
    // A failure the command did not turn into its payload still ends here, as a
    // failure payload: a command word never leads to the desktop.
    try {
      return command(rest, ctx);
    } catch (const std::exception& e) {
      Json p = payload(false, word);
      add_failure(p, word, e);
      return _emit(p, _opt(rest, "--json-out"), ctx, 1);
    }
  }
  std::string available;
  for (const char* c : COMMANDS) available += (available.empty() ? "" : ", ") + std::string(c);
  ctx.err << "unknown command: " << word << " (available: " << available << ")\n";
  return 2;
}

std::optional<std::string> _opt(const std::vector<std::string>& argv, const std::string& name) {
  for (std::size_t i = 0; i < argv.size(); ++i)
    if (argv[i] == name) return i + 1 < argv.size() ? std::optional<std::string>(argv[i + 1]) : std::nullopt;
  return std::nullopt;
}

bool _flag(const std::vector<std::string>& argv, const std::string& name) {
  for (const auto& a : argv)
    if (a == name) return true;
  return false;
}

int _emit(Json p, const std::optional<std::string>& json_out, const Context& ctx, int code) {
  std::string text = js::dump(p, 2);
  if (json_out && !json_out->empty()) {
    try {
      fileio::write_file_atomic(*json_out, text);
    } catch (const fileio::FileError& e) {
      const std::string reason = "cannot write " + *json_out + ": " + (e.reason.empty() ? e.what() : e.reason);
      ctx.err << reason << "\n";
      // A payload file asked for and not written is a failed run: a script that reads
      // the file must not find an older one and take it for this run's.
      p["ok"] = false;
      p[p.contains("error") ? "json_out_error" : "error"] = reason;
      text = js::dump(p, 2);
      if (code == 0) code = 1;
    }
  }
  ctx.out << text << "\n" << std::flush;
  ctx.out.clear();  // a failed print is dropped
  return code;
}

// What stands at a path that is no regular file, in a student's words.
static const char* kind_of(const std::filesystem::file_status& st) {
  using std::filesystem::file_type;
  switch (st.type()) {
    case file_type::directory: return "a folder";
    case file_type::fifo: return "a pipe";
    case file_type::character:
    case file_type::block: return "a device";
    case file_type::socket: return "a socket";
    default: return "no regular file";
  }
}

std::optional<std::string> _not_a_file(const std::optional<std::string>& path) {
  if (!path || path->empty()) return std::nullopt;
  std::error_code ec;
  // The type is taken from the file system alone: nothing is opened, so a pipe never blocks.
  const std::filesystem::file_status st = std::filesystem::status(*path, ec);
  if (ec || !std::filesystem::exists(st) || std::filesystem::is_regular_file(st)) return std::nullopt;
  return "not a regular file: " + *path + " (it is " + kind_of(st) + ")";
}

std::optional<std::string> _unreadable_input(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return "not found: " + path;
  return _not_a_file(path);
}

std::optional<std::string> _empty_output_option(const std::vector<std::string>& argv) {
  // A payload file asked for by an empty name would silently be none at all.
  const std::optional<std::string> json_out = _opt(argv, "--json-out");
  if (json_out && json_out->empty()) return "--json-out needs a file name";
  return std::nullopt;
}

bool _same_target(const std::string& a, const std::string& b) { return fileio::same_target(a, b); }

std::optional<std::string> _unwritable(const std::vector<RunPath>& writes) {
  for (const RunPath& w : writes) {
    if (w.path.empty()) continue;
    try {
      fileio::check_destination(w.path);
    } catch (const fileio::FileError& e) {
      return w.role + ": " + e.what();
    }
  }
  return std::nullopt;
}

bool _is_write_failure(const std::exception& e) {
  return dynamic_cast<const fileio::FileError*>(&e) || dynamic_cast<const docx::PackageWriteError*>(&e);
}

std::string _failure_message(const std::exception& e) {
  if (dynamic_cast<const docx::PasswordProtected*>(&e))
    return std::string(PASSWORD_PROTECTED_ZH) + "（" + failure::describe(e) + "）";
  return failure::describe(e);
}

std::optional<std::string> _clash(const std::vector<RunPath>& reads, const std::vector<RunPath>& writes) {
  for (std::size_t i = 0; i < writes.size(); ++i) {
    const RunPath& w = writes[i];
    if (w.path.empty()) continue;
    for (const RunPath& r : reads)
      if (!r.path.empty() && _same_target(w.path, r.path)) return w.role + " names " + r.role + ": " + w.path;
    for (std::size_t j = 0; j < i; ++j)
      if (!writes[j].path.empty() && _same_target(w.path, writes[j].path))
        return w.role + " names " + writes[j].role + ": " + w.path;
  }
  return std::nullopt;
}

bool _misplaced_operand(const std::vector<std::string>& argv, std::initializer_list<const char*> options) {
  if (argv.empty()) return false;
  for (const char* o : options)
    if (argv[0] == o) return true;
  return false;
}

int _usage(const char* line, const Context& ctx) {
  ctx.err << "usage: " << line << "\n";
  return 2;
}

Json payload(bool ok, const std::string& cmd) {
  Json p = Json::object();
  p["ok"] = ok;
  p["cmd"] = cmd;
  return p;
}

int _refuse(const std::string& cmd, const std::string& message, const std::optional<std::string>& json_out,
            const Context& ctx) {
  Json p = payload(false, cmd);
  p["error"] = message;
  return _emit(p, json_out, ctx, 2);
}

int _refuse_unwritten(const std::string& cmd, const std::string& message, const Context& ctx) {
  return _refuse(cmd, message, std::nullopt, ctx);
}

void add_failure(Json& p, const std::string& command, const std::exception& e) {
  p["ok"] = false;
  p["error"] = _failure_message(e);
  p["traceback"] = failure::trace_text(command, failure::take_trace(), e, 6);
}

}  // namespace cli
