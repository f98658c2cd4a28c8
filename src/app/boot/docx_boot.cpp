// docx_boot.cpp: finding the template directory (a fast test of "docx/templates" under
// every base before a bounded walk, so start-up never searches the disk at large) and
// replacing the part classes' readers. Nothing here stops the program: every failure
// becomes a reason in the status.
#include "app/boot/docx_boot.h"

#include "app/docmodel/templates.h"
#include "app/failure/failure.h"
#include "app/process/process.h"

namespace docx_boot {

namespace fs = std::filesystem;

// Locates the template directory and points the part classes' readers at it. Locator::apply()
// drives the work: it takes the bases, calls find_templates_dir(), hands the result to
// patch_readers() and then has verify() read through the new readers. Each step records its
// outcome in last_, which report() later turns into JSON.
std::vector<std::string> program_dirs() {
  std::vector<std::string> dirs;
  auto add = [&dirs](const fs::path& candidate) {
    if (candidate.empty()) return;
    fs::path abs = proc::absolute_normal(candidate);
    if (abs.empty()) return;
    std::string dir = abs.parent_path().string();
    if (dir.empty()) return;
    for (const auto& d : dirs)
      if (d == dir) return;
    dirs.push_back(dir);
  };
  if (!proc::args().empty()) add(proc::args()[0]);
  add(proc::executable_path());
  return dirs;
}

// Both files must be present; a file that cannot be examined counts as absent, so the directory is
// rejected.
bool looks_like_templates(const fs::path& d) {
  std::error_code ec;
  for (const char* name : MUST_HAVE)
    if (!fs::is_regular_file(d / name, ec) || ec) return false;
  return true;
}

// The base is depth 0. A directory at depth 5 is still tested but not opened, so
// base/a/b/c/d/templates is found and one level deeper is not.
static constexpr int MAX_WALK_DEPTH = 5;

// Depth-first, top-down; links to directories are not entered.
static std::string walk(const fs::path& dir, int depth) {
  // Tested before the depth limit and before listing, so a base that is itself a "templates"
  // directory qualifies at once.
  if (dir.filename() == "templates" && looks_like_templates(dir)) return dir.string();
  if (depth >= MAX_WALK_DEPTH) return {};
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  if (ec) return {};
  for (; it != end; it.increment(ec)) {
    if (ec) return {};
    std::error_code sec;
    // Skipping links keeps the walk from going round in a cycle or leaving the base's tree.
    if (it->is_symlink(sec) || !it->is_directory(sec)) continue;
    std::string found = walk(it->path(), depth + 1);
    if (!found.empty()) return found;
  }
  return {};
}

std::string find_templates_dir(const std::vector<std::string>& bases) {
  for (const auto& base : bases) {
    fs::path candidate = fs::path(base) / "docx" / "templates";
    if (looks_like_templates(candidate)) return candidate.string();
  }
  // Starts only after the direct test failed for every base, so a direct hit under a later base
  // wins over a nested one under the first.
  for (const auto& base : bases) {
    try {
      std::string found = walk(fs::path(base), 0);
      if (!found.empty()) return found;
    } catch (...) {
      // This base's walk ends; the next base is walked.
    }
  }
  return {};
}

Locator::Locator(docmodel::PartClasses& classes, std::function<std::vector<std::string>()> dirs)
    : classes_(classes), dirs_(std::move(dirs)) {}

static std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
  return out;
}

int Locator::apply(const std::optional<std::string>& base_dir) {
  // Without an argument, a repeated call returns the stored count. An explicit run sets applied_
  // too, so it also satisfies later calls without an argument. An empty string still forces a run,
  // but over dirs_().
  if (applied_ && !base_dir) return last_.count.value_or(0);
  applied_ = true;
  last_ = Status{};
  last_.count = 0;
  const std::vector<std::string> bases =
      base_dir && !base_dir->empty() ? std::vector<std::string>{*base_dir} : dirs_();
  const std::string dir = find_templates_dir(bases);
  if (dir.empty()) {
    last_.reasons.push_back("未在候选目录下找到 docx/templates（候选：" + (bases.empty() ? "(无)" : joined(bases)) + "）");
    return 0;
  }
  last_.templates_dir = dir;
  last_.patched = patch_readers(dir);
  last_.count = static_cast<int>(last_.patched.size());
  // Must follow patch_readers(), since the check reads through whatever reader is installed at
  // that moment.
  last_.ok = verify();
  return *last_.count;
}

// Parts are handled independently: one that is missing or fails adds a reason and the loop goes
// on, so a partial result is possible and the count tells how many succeeded.
std::vector<std::string> Locator::patch_readers(const std::string& tpl_dir) {
  std::vector<std::string> patched;
  for (const docmodel::PartKind& k : docmodel::PART_KINDS) {
    const std::string label = std::string(k.part_class) + "." + k.reader;
    if (!classes_.has_reader(k.part_class)) {
      last_.reasons.push_back(label + " 不存在（" + std::string(docmodel::LIBRARY_NAME) + " 版本差异）");
      continue;
    }
    try {
      classes_.set_reader(k.part_class, docmodel::caching_file_reader(tpl_dir, k.file));
      patched.push_back(label);
    } catch (const std::exception& e) {
      last_.reasons.push_back("patch " + label + " failed: " + failure::repr(e));
    }
  }
  return patched;
}

Json Locator::verify() const {
  try {
    return static_cast<long long>(classes_.read("HeaderPart").size());
  } catch (const std::exception& e) {
    return "error: " + failure::repr(e);
  }
}

// The directories and the verification are computed anew on each call, while the other entries
// come from the last run.
Json Locator::report() const {
  Json r = Json::object();
  r["program_dirs"] = dirs_();
  r["templates_dir"] = last_.templates_dir;
  r["patched"] = last_.patched;
  r["reasons"] = last_.reasons;
  r["templates_ok"] = verify();
  return r;
}

Locator& locator() {
  static Locator instance(docmodel::part_classes());
  return instance;
}

}  // namespace docx_boot
