// shared_fix_audit.h: the shared audit script (../shared/tools/fix-audit, run with python3)
// on a thesis and its fixed copy, and the kept list of the paragraphs it flags that a person
// read and found unharmed. The script is read-only and not this project's: a test runs it
// as an independent second reading of what a fix did, next to the project's own audit
// (fix_audit.h). Each run is a program started with an argument vector, never a shell.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

/// The script and the python3 that runs it.
struct SharedAuditTool {
  std::filesystem::path python, script;
};

/// The shared script and python3 on PATH; nullopt when either is absent, and where
/// VYK_TEST_NO_SHARED_AUDIT is set (the sanitized runs: the script is no code of ours).
std::optional<SharedAuditTool> shared_fix_audit_tool();

/// One paragraph the script flags, as its verbose list prints it.
struct SharedFlag {
  std::string kind;        // "size_shrunk", "invisible_marked", ...
  std::size_t para = 0;    // the paragraph's index in the copy (all w:p in document order)
  std::string text;        // the start of its text as the script quotes it, whitespace made spaces
};

/// What one run of the script came to: its flags, or why it did not run to an end.
struct SharedAudit {
  std::vector<SharedFlag> flags;
  std::string error;  // empty when the script read both packages
};

/// The flags of the script's verbose output `out` (its "    kind Pn: detail «text»" lines).
std::vector<SharedFlag> parse_shared_audit(const std::string& out);

/// Runs the script with -v on `input` and its fixed `copy` (exit 0 or 1: read; 2: unreadable).
SharedAudit run_shared_fix_audit(const SharedAuditTool& tool, const std::filesystem::path& input,
                                 const std::filesystem::path& copy);

/// Script runs queued as the copies are written and read by a few workers at once, so that
/// the fixing never waits on a slow read; collected in the order they were queued.
class SharedAuditRuns {
 public:
  SharedAuditRuns(SharedAuditTool tool, std::size_t workers);
  ~SharedAuditRuns();
  SharedAuditRuns(const SharedAuditRuns&) = delete;
  SharedAuditRuns& operator=(const SharedAuditRuns&) = delete;
  /// Queues the run of `input` and `copy`; returns at once.
  void start(const std::filesystem::path& input, const std::filesystem::path& copy);
  /// Every run's result, in the order they were queued, once all have ended.
  std::vector<SharedAudit> finish();

 private:
  void work();
  SharedAuditTool tool_;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> jobs_;
  std::vector<SharedAudit> results_;
  std::size_t next_ = 0;  // the first job no worker has taken
  bool closed_ = false;
  std::vector<std::thread> workers_;
};

/// One line of the kept list: a flag of one run, and why it does no harm.
struct ListedFlag {
  std::string run;  // the test's name of the run ("R-x.docx generic")
  SharedFlag flag;
  std::string reason;
};

/// The start of a flagged text a kept line holds (its first code points).
std::string listed_text_start(const std::string& text);

/// The kept list's tab-separated line for `flag` of `run` with `reason`.
std::string listed_line(const std::string& run, const SharedFlag& flag, const std::string& reason);

/// The lines of a kept list (run, kind, paragraph, text start, reason, by tabs; '#' starts a
/// note, empty lines are passed over). A line of another shape is returned in `bad`.
std::vector<ListedFlag> parse_listed_flags(const std::string& text, std::vector<std::string>& bad);

/// What the flags of the runs and the kept list disagree on, ready to paste: the lines to add
/// (flags not listed, reason "unjudged"), the lines to remove (listed, no longer flagged) and
/// the lines whose reason is missing or still "unjudged". Empty when they agree.
/// `flags[i]` holds the flags of the run named `runs[i]`.
std::string compare_with_list(const std::vector<std::string>& runs, const std::vector<std::vector<SharedFlag>>& flags,
                              const std::vector<ListedFlag>& listed);

}  // namespace testsupport
