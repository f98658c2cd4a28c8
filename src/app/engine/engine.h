// engine.h: the one way the program reaches its engines. Each engine runs in this
// process through its command-line entry (argument list and output streams in, status
// out); a runner turns it into a function of file paths that returns what the engine
// printed. Also the Markdown-to-Word writer for the reports.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/doc/records/handoff.h"

namespace engine {

/// An engine's command-line entry point.
using EngineMain = std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)>;
/// The same entry reading its input document from a handoff when that keeps it, and
/// leaving there the document it wrote, so that the next engine of a run need not parse it.
using HandoffMain = std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                                      docx::Handoff& handoff)>;

/// One row of the engine table: the module name and its entry point, and optionally the
/// entry point that takes a handoff (without one, the engine reads and writes files only).
struct EngineEntry {
  std::string module;
  EngineMain main;
  HandoffMain with_handoff = nullptr;
};

/// The modules every build must provide.
inline const char* const ENGINE_MODULES[] = {"format_checker", "headings_fix", "ref_reformat", "format_profile"};

/// The engines built into the program, in the order of ENGINE_MODULES (a build without
/// the fixer's entry lacks its row).
std::vector<EngineEntry> builtin_engines();
/// Throws std::runtime_error naming the first module of ENGINE_MODULES that `engines` lacks.
void verify_engines(const std::vector<EngineEntry>& engines);

/// An engine run that ended with a failure status without a failure of its own (a
/// refused argument); the message is what the engine said on its error stream.
struct EngineError : std::runtime_error {
  EngineError(std::string module, int status, const std::string& message);
  std::string module;
  int status;
};

/// The mode keys of the program and their labels, in order.
extern const std::vector<std::pair<std::string, std::string>> MODES;

/// Labels of the two fix attempts in the fix-error log.
inline constexpr std::string_view LABEL_WITH_REPORT = "模板+修改报告";
inline constexpr std::string_view LABEL_WITHOUT_REPORT = "模板（无修改报告）";
/// The fix-error log's file name in the temporary directory.
inline constexpr std::string_view FIX_LOG_NAME = "vyk_fix_error.log";

/// Runs engines from a table. Calls never overlap: one engine at a time.
class Runner {
 public:
  explicit Runner(std::vector<EngineEntry> engines = builtin_engines(), std::ostream* err = nullptr);

  /// Runs `module`'s entry with `argv` (element 0 the engine's name) and returns what it
  /// printed. Status 0, and status 1 (its usage), count as a normal end. Any other
  /// status throws the failure the engine reported it for, with its own type, or
  /// EngineError when there was none. What the engine writes on its error stream goes on
  /// to the program's error stream after a normal end. With `handoff`, an engine that
  /// takes one reads and leaves documents there.
  std::string run_module_main(std::string_view module, const std::vector<std::string>& argv,
                              docx::Handoff* handoff = nullptr) const;

  /// The Markdown check report; also written to `out_md` when that is given.
  std::string run_check(const std::string& path, const std::optional<std::string>& profile_path = std::nullopt,
                        const std::optional<std::string>& out_md = std::nullopt,
                        docx::Handoff* handoff = nullptr) const;
  /// What the check (run_check with `profile_path`) reads of a copy, for a handoff whose
  /// next copy the check reads: made while the copy is written (Handoff::read_copies_with).
  /// Empty when the check cannot read that profile; the check reports it then.
  docx::Reader check_reader(const std::optional<std::string>& profile_path = std::nullopt) const;
  /// What the reference rewrite (run_reformat_refs) reads of a copy, for a handoff whose
  /// next copy it rewrites: made while the copy is written.
  docx::Reader reference_list_reader() const;
  /// The Markdown change list. With `report_docx`, a first attempt writes the Word change
  /// report and a failed one is retried without it; each failed attempt is logged.
  std::string run_fix_headings(const std::string& src, const std::string& dst,
                               const std::optional<std::string>& profile_path = std::nullopt,
                               const std::optional<std::string>& report_docx = std::nullopt, bool add_comments = true,
                               std::optional<bool> three_line = std::nullopt, docx::Handoff* handoff = nullptr) const;
  /// The reference report; `dst` is written only when the document has references.
  std::string run_reformat_refs(const std::string& src, const std::string& dst,
                                docx::Handoff* handoff = nullptr) const;
  /// The profile JSON text, also written to `out_json` (always).
  std::string run_build_profile(const std::string& template_path, const std::string& out_json) const;

  /// Throws std::runtime_error when the table lacks one of ENGINE_MODULES.
  void verify() const { verify_engines(engines_); }

  /// The fix-error log's path: the temporary directory and FIX_LOG_NAME.
  static std::string fix_log_path();

 private:
  const EngineEntry& find(std::string_view module) const;
  std::vector<EngineEntry> engines_;
  std::ostream* err_;
};

/// Appends one block for a failed fix attempt to the fix-error log and echoes a notice
/// on `err`. The log goes through the guarded writer (never through a link or over a file
/// with a second name), is created private, and is used only when it is the user's own
/// regular file; any failure is silent.
void log_fix_error(const std::string& src, std::string_view label, const std::exception& e, const std::string& trace,
                   std::ostream& err);

/// Writes `md_text` as a small Word document at `out_docx` (through a temporary file and
/// a rename). Throws fileio::FileError when the file cannot be written.
void md_to_docx(std::string_view md_text, const std::string& out_docx);
/// The five package parts md_to_docx writes, in order: (entry name, text).
std::vector<std::pair<std::string, std::string>> md_package_parts(std::string_view md_text);

}  // namespace engine
