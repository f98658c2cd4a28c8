// shared_fix_audit.cpp: running the shared audit script, reading its verbose list, and the kept
// list of flags read by hand.
#include "shared_fix_audit.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <map>
#include <sstream>

#include "core/common/subprocess.h"
#include "core/common/unicode.h"
#include "corpus.h"
#include "kept_file.h"

namespace testsupport {

namespace {

/// What the script may take on one thesis and its copy: most take it seconds, a few over a
/// minute alone, longer on two busy cores.
constexpr std::chrono::seconds SCRIPT_TIME_LIMIT{900};

/// The code points of a flagged text a kept line holds.
constexpr std::size_t LISTED_TEXT_CODE_POINTS = 20;

/// The script's flag kinds, in the order it prints them.
constexpr std::array<std::string_view, 9> KINDS = {
    "empty_marked", "break_in_range",   "heading_demoted", "heading_indented",    "centred_lost",
    "size_shrunk",  "code_reformatted", "invisible_marked", "typed_indent_doubled"};

/// The kind and index a verbose line "    kind Pn: ..." starts with; nullopt for any other line
/// (a flagged text with a line break in it goes on on the next line).
std::optional<SharedFlag> flag_head(const std::string& line, std::string& rest) {
  if (!line.starts_with("    ")) return std::nullopt;
  for (std::string_view kind : KINDS) {
    const std::string head = "    " + std::string(kind) + " P";
    if (!line.starts_with(head)) continue;
    std::size_t i = head.size(), digits = 0;
    while (i + digits < line.size() && line[i + digits] >= '0' && line[i + digits] <= '9') ++digits;
    if (digits == 0 || line.compare(i + digits, 2, ": ") != 0) return std::nullopt;
    SharedFlag f;
    f.kind = kind;
    f.para = std::stoul(line.substr(i, digits));
    rest = line.substr(i + digits + 2);
    return f;
  }
  return std::nullopt;
}

/// The quoted text of a flag's detail ("sz 24 → 21 «text»"), its whitespace made spaces.
std::string quoted_text(const std::string& detail) {
  static const std::string OPEN = "«", CLOSE = "»";
  const std::size_t a = detail.find(OPEN), b = detail.rfind(CLOSE);
  std::string t = a == std::string::npos ? std::string()
                  : detail.substr(a + OPEN.size(), b == std::string::npos || b < a ? std::string::npos : b - a - OPEN.size());
  for (char& c : t)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return t;
}

/// The key a flag is matched by: run, kind, paragraph and text start.
std::string key_of(const std::string& run, const SharedFlag& f) {
  return run + '\t' + f.kind + '\t' + std::to_string(f.para) + '\t' + listed_text_start(f.text);
}

constexpr std::string_view UNJUDGED = "unjudged";

}  // namespace

std::optional<SharedAuditTool> shared_fix_audit_tool() {
  if (std::getenv("VYK_TEST_NO_SHARED_AUDIT")) return std::nullopt;
  const std::filesystem::path script = shared_dir() / "tools" / "fix-audit";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(script, ec)) return std::nullopt;
  const std::optional<std::filesystem::path> python = proc::find_on_path("python3", proc::env_path());
  if (!python) return std::nullopt;
  return SharedAuditTool{*python, script};
}

std::vector<SharedFlag> parse_shared_audit(const std::string& out) {
  std::vector<SharedFlag> flags;
  std::vector<std::string> details;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::string rest;
    if (std::optional<SharedFlag> f = flag_head(line, rest)) {
      flags.push_back(std::move(*f));
      details.push_back(rest);
    } else if (!details.empty()) {
      details.back() += "\n" + line;
    }
  }
  for (std::size_t i = 0; i < flags.size(); ++i) flags[i].text = quoted_text(details[i]);
  return flags;
}

SharedAudit run_shared_fix_audit(const SharedAuditTool& tool, const std::filesystem::path& input,
                                 const std::filesystem::path& copy) {
  SharedAudit a;
  try {
    const proc::Captured c = proc::run_captured(
        {tool.python.string(), tool.script.string(), input.string(), copy.string(), "-v"}, SCRIPT_TIME_LIMIT);
    if (c.exit_status == 0 || c.exit_status == 1)
      a.flags = parse_shared_audit(c.out);
    else
      a.error = "the script ended with status " + std::to_string(c.exit_status) + ": " + c.err;
  } catch (const std::exception& e) {
    a.error = std::string("the script did not run: ") + e.what();
  }
  return a;
}

SharedAuditRuns::SharedAuditRuns(SharedAuditTool tool, std::size_t workers) : tool_(std::move(tool)) {
  for (std::size_t i = 0; i < std::max<std::size_t>(workers, 1); ++i) workers_.emplace_back([this] { work(); });
}

SharedAuditRuns::~SharedAuditRuns() { finish(); }

void SharedAuditRuns::start(const std::filesystem::path& input, const std::filesystem::path& copy) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    jobs_.emplace_back(input, copy);
    results_.emplace_back();
  }
  queued_.notify_one();
}

void SharedAuditRuns::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    queued_.wait(lock, [this] { return closed_ || next_ < jobs_.size(); });
    if (next_ == jobs_.size()) return;  // closed, and nothing left
    const std::size_t i = next_++;
    const auto [input, copy] = jobs_[i];
    lock.unlock();
    SharedAudit a = run_shared_fix_audit(tool_, input, copy);
    lock.lock();
    results_[i] = std::move(a);
  }
}

std::vector<SharedAudit> SharedAuditRuns::finish() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
  }
  queued_.notify_all();
  for (std::thread& w : workers_) w.join();
  workers_.clear();
  return std::move(results_);
}

std::string listed_text_start(const std::string& text) {
  return uni::rstrip(uni::left(text, LISTED_TEXT_CODE_POINTS));
}

std::string listed_line(const std::string& run, const SharedFlag& flag, const std::string& reason) {
  return key_of(run, flag) + '\t' + reason;
}

std::vector<ListedFlag> parse_listed_flags(const std::string& text, std::vector<std::string>& bad) {
  std::vector<ListedFlag> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.starts_with("#")) continue;
    const std::vector<std::string> cols = split_tabs(line);
    const bool index_ok = cols.size() == 5 && !cols[2].empty() &&
                          cols[2].find_first_not_of("0123456789") == std::string::npos;
    if (!index_ok) {
      bad.push_back(line);
      continue;
    }
    ListedFlag l;
    l.run = cols[0];
    l.flag.kind = cols[1];
    l.flag.para = std::stoul(cols[2]);
    l.flag.text = cols[3];
    l.reason = cols[4];
    out.push_back(std::move(l));
  }
  return out;
}

std::string compare_with_list(const std::vector<std::string>& runs, const std::vector<std::vector<SharedFlag>>& flags,
                              const std::vector<ListedFlag>& listed) {
  // Both sides as counts of keys: a paragraph with two comments can carry one kind twice.
  std::map<std::string, int> flagged, kept;
  std::vector<std::string> order;  // the flags' keys in the runs' order, for the lines to add
  for (std::size_t i = 0; i < runs.size() && i < flags.size(); ++i)
    for (const SharedFlag& f : flags[i]) {
      const std::string k = key_of(runs[i], f);
      if (flagged[k]++ == 0) order.push_back(k);
    }
  std::string add, remove, unjudged;
  for (const ListedFlag& l : listed) {
    // A line of a run this build does not make (its corpus folder absent) is left alone.
    if (std::find(runs.begin(), runs.end(), l.run) == runs.end()) continue;
    const std::string k = key_of(l.run, l.flag);
    if (++kept[k] > flagged[k]) remove += listed_line(l.run, l.flag, l.reason) + "\n";
    if (uni::strip(l.reason).empty() || uni::strip(l.reason) == UNJUDGED) unjudged += listed_line(l.run, l.flag, l.reason) + "\n";
  }
  for (const std::string& k : order)
    for (int n = kept[k]; n < flagged[k]; ++n) add += k + '\t' + std::string(UNJUDGED) + "\n";
  std::string out;
  if (!add.empty()) out += "Flags not listed (read each paragraph; list it with its reason, or mend the fix):\n" + add;
  if (!remove.empty()) out += "Listed lines that no longer flag (remove them):\n" + remove;
  if (!unjudged.empty()) out += "Listed lines without a reason (judge them):\n" + unjudged;
  return out;
}

}  // namespace testsupport
