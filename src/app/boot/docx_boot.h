// docx_boot.h: the start-up locator of the default-part templates. It finds the real
// "docx/templates" directory near the program and installs readers that take the five
// templates straight from it; when it finds none it changes nothing and says why. Its
// status is what `vyk selfcheck` reports.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/common/json.h"

namespace docmodel {
class PartClasses;
}

namespace docx_boot {

/// The two files a directory must hold to be taken as the template directory.
inline const char* const MUST_HAVE[] = {"default-header.xml", "default-footer.xml"};

/// The status of the last effective run.
struct Status {
  std::string templates_dir;
  std::vector<std::string> patched;
  std::vector<std::string> reasons;
  Json ok;                     // bytes read (integer), "error: ..." or null
  std::optional<int> count;    // readers replaced; absent before the first run
};

/// Candidate base directories: the directories of the program's start path and of the
/// running executable, absolute and normalised, each once.
std::vector<std::string> program_dirs();
/// Whether both MUST_HAVE files are regular files (links to one count) in `d`.
bool looks_like_templates(const std::filesystem::path& d);
/// First base whose "docx/templates" qualifies; else a walk of each base, at most five
/// levels deep, for a qualifying directory named "templates"; "" when none.
std::string find_templates_dir(const std::vector<std::string>& bases);

class Locator {
 public:
  /// `classes`: the part classes to repair; `dirs`: the candidate bases.
  explicit Locator(docmodel::PartClasses& classes, std::function<std::vector<std::string>()> dirs = program_dirs);

  /// The start-up run (no argument: once per process) or an explicit search of
  /// `base_dir` (always runs). Returns the number of readers replaced.
  int apply(const std::optional<std::string>& base_dir = std::nullopt);
  /// program_dirs, templates_dir, patched, reasons and a fresh verification.
  Json report() const;
  const Status& last() const { return last_; }

 private:
  std::vector<std::string> patch_readers(const std::string& tpl_dir);
  Json verify() const;
  docmodel::PartClasses& classes_;
  std::function<std::vector<std::string>()> dirs_;
  bool applied_ = false;
  Status last_;
};

/// The process-wide locator over the document layer's own part classes.
Locator& locator();

}  // namespace docx_boot
