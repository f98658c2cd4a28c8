// cli.h: the program's command line: `check`, `fix`, `profile` and `selfcheck`, each
// printing one JSON payload (ok first, cmd second) and returning its exit code:
// 0 done, 1 the engine run failed, 2 a usage error or a refused input.
#pragma once

#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/common/json.h"
#include "core/doc/records/handoff.h"

namespace engine {
class Runner;
}
namespace docx {
class Handoff;
}

namespace cli {

/// The command words, in order.
inline const char* const COMMANDS[] = {"check", "fix", "profile", "selfcheck"};
/// Each command's usage, every option named, in the order of COMMANDS.
inline constexpr const char* USAGE_CHECK = "check <docx> [--profile p.json] [--json-out f]";
inline constexpr const char* USAGE_FIX =
    "fix <docx> --out dst [--profile p.json] [--no-refs] [--refs-out r.docx] [--three-line | --no-three-line] "
    "[--json-out f]";
inline constexpr const char* USAGE_PROFILE = "profile <template.docx> --out p.json [--json-out f]";
inline constexpr const char* USAGE_SELFCHECK = "selfcheck [--json-out f]";
inline const char* const USAGE_LINES[] = {USAGE_CHECK, USAGE_FIX, USAGE_PROFILE, USAGE_SELFCHECK};

/// What a command runs with: the engine runner and the two output streams.
struct Context {
  const engine::Runner& runner;
  std::ostream& out;
  std::ostream& err;
};

/// Whether `argv` (arguments after the program name) starts with a command word.
bool wants_cli(const std::vector<std::string>& argv);
/// Dispatches argv[0] with the program's engines and standard streams.
int main(const std::vector<std::string>& argv);
/// Dispatches argv[0] in `ctx`; an unknown word: message on err, 2.
int run(const std::vector<std::string>& argv, const Context& ctx);
/// Prepares the standard streams: a closed pipe must not end the process.
void _reconfig_out();
/// Whether `argv` asks what the program is: a first word "--help", "-h" or "--version".
bool wants_info(const std::vector<std::string>& argv);
/// Prints the program's usage (every command with every option), or for "--version" its
/// version line ("vyk 1.3.170"), on `out`; returns 0.
int print_info(const std::vector<std::string>& argv, std::ostream& out);
/// The usage text that `vyk --help` prints.
std::string usage_text();
/// Writes "usage: " and the command's usage line on ctx.err; returns 2.
int _usage(const char* line, const Context& ctx);

/// A path a run reads or writes, with the words that name it in a refusal ("the input",
/// "--out"). An empty path stands for nothing.
struct RunPath {
  std::string role;
  std::string path;
};

/// The element after the first `name`; nullopt when absent or last.
std::optional<std::string> _opt(const std::vector<std::string>& argv, const std::string& name);
/// Whether the flag `name` is present anywhere.
bool _flag(const std::vector<std::string>& argv, const std::string& name);
/// Writes the payload to `json_out` (when non-empty, no final line end), then prints it
/// with a line end on ctx.out, and returns `code`. A file that cannot be written is
/// reported on ctx.err and fails the run: the printed payload has `ok` false and the
/// reason ("cannot write f: why") under `error`, or under `json_out_error` when the run
/// had already failed; the code is then 1, or `code` when that already tells a failure.
int _emit(Json payload, const std::optional<std::string>& json_out, const Context& ctx, int code = 0);
/// The refusal of an input that stands there but is no regular file: "not a regular file:
/// p (it is a folder)" for a folder, a pipe, a device or a socket, told from the file
/// system without opening it (a pipe would block its reader); nullopt for a regular file
/// (a link to one counts), for nothing at all, and for no path. A missing input is left
/// to whoever says why it cannot be read.
std::optional<std::string> _not_a_file(const std::optional<std::string>& path);
/// Why an input cannot be read: "not found: p" when nothing stands at `path`, else
/// _not_a_file; nullopt for a regular file.
std::optional<std::string> _unreadable_input(const std::string& path);
/// The refusal of an option given an empty value where a file must be named
/// ("--json-out needs a file name"); nullopt otherwise.
std::optional<std::string> _empty_output_option(const std::vector<std::string>& argv);
/// Whether two paths name one file: the same existing file (a link or a hard link to it
/// included), else the same path once its existing directories are resolved.
bool _same_target(const std::string& a, const std::string& b);
/// The refusal for the first output that names a file no write may replace (a link, a
/// device, a directory, a file with a second name): "--out: cannot write x: it is a
/// symbolic link"; nullopt when every output may be written.
std::optional<std::string> _unwritable(const std::vector<RunPath>& writes);
/// The `error` of a failed run: the failure's type and message ("Type: message"); a
/// password-protected document is first explained in Chinese, with the failure after it.
std::string _failure_message(const std::exception& e);
/// Whether the failure `e` is an output that could not be written (a file error, or a
/// package that could not be written), not a failure of the work itself.
bool _is_write_failure(const std::exception& e);
/// What a student is told of a password-protected document.
inline constexpr const char* PASSWORD_PROTECTED_ZH =
    "该文档设有打开密码，无法读取。请在 Word 中打开它，依次点“文件 → 信息 → 保护文档 → 用密码进行加密”，"
    "清空密码并保存，再重新运行";

/// The refusal for the first output that names the same file as an input, or as an
/// earlier output ("--json-out names the input: x"); nullopt when every output is a file
/// of its own.
std::optional<std::string> _clash(const std::vector<RunPath>& reads, const std::vector<RunPath>& writes);
/// Whether the operand's place holds one of the command's own option words: the options
/// were written before the document, so no path on the line can be trusted as an output.
bool _misplaced_operand(const std::vector<std::string>& argv, std::initializer_list<const char*> options);
/// Emits the three-key payload (ok false, cmd, error) on ctx.out only, never into a file,
/// and returns 2: a refused run writes nothing.
int _refuse_unwritten(const std::string& cmd, const std::string& message, const Context& ctx);
/// A payload that starts with ok and cmd.
Json payload(bool ok, const std::string& cmd);
/// Emits the three-key payload (ok false, cmd, error) of a refused input; returns 2.
int _refuse(const std::string& cmd, const std::string& message, const std::optional<std::string>& json_out,
            const Context& ctx);
/// Adds error ("Type: message") and traceback (at most six call entries from `command`).
void add_failure(Json& p, const std::string& command, const std::exception& e);

int cmd_check(const std::vector<std::string>& argv, const Context& ctx);
int cmd_fix(const std::vector<std::string>& argv, const Context& ctx);
int cmd_profile(const std::vector<std::string>& argv, const Context& ctx);
int cmd_selfcheck(const std::vector<std::string>& argv, const Context& ctx);

/// The six counts of a check report's summary lines (null where not found).
Json _metrics(const std::string& markdown);
/// The fingerprint of a finished .docx, or {"error": ...}; never throws. With `handoff`,
/// the fingerprint made while that file was written (facts_reader) is taken from it, else
/// the main part's tree when it keeps that file.
Json _doc_facts(const std::string& path, docx::Handoff* handoff = nullptr);
/// A reader (docx::Handoff::read_copies_with) that makes a copy's fingerprint while the
/// copy is written to `path`: the one _doc_facts would make of the written file.
docx::Reader facts_reader(const std::string& path);
/// Member names of the ZIP archive at `path` in central-directory order; empty on failure.
std::vector<std::string> _zip_names(const std::string& path);
/// The short summary of a profile read back from its file.
Json profile_brief(const Json& profile);
/// The default path of the reformatted copy: `out` without its extension + "_refs.docx".
std::string default_refs_path(const std::string& out);

}  // namespace cli
