// headings_fix.h: the one-click fix of a thesis: `fix` writes a corrected copy (heading
// styles, body, captions, structural pages, references, margins, punctuation, numbering,
// pictures, three-line tables), marks each change with a Word comment and returns what
// it did; `main` is the fixer's command line.
#pragma once

#include <filesystem>
#include <iostream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/common/json.h"
#include "core/common/profile_file.h"
#include "core/doc/records/handoff.h"
#include "core/headings_fix/change_report.h"

namespace headings_fix {

/// A format profile whose shape the fix cannot read (not a map, a `headingStyles` or a
/// requirement section that is not a map, a heading-style key that is no integer).
struct ProfileError : profile_file::ProfileError {
  using profile_file::ProfileError::ProfileError;
};

struct fix_options {
  bool add_comments = true;              // mark changes, after removing the tool's earlier comments
  std::optional<std::string> author;     // recognises the tool's earlier comments; default "Varnel"
  std::optional<bool> three_line;        // convert tables; nullopt follows the profile's tables.threeLine
};

/// Whether a fix with `options` converts tables to three-line form: as it is asked, else
/// as the profile's tables.threeLine says (never without a profile). Throws ProfileError
/// when the profile's `tables` is no map.
bool converts_tables(const fix_options& options, const Json& profile);

/// Fixes `src` into `dst` (two different files; `src` is only read). `profile` is null or
/// an empty object for the generic rules. Skip notes of the optional passes go to `err`.
/// Throws docx::PackageError / docx::XmlError (unreadable input, unwritable output) and
/// ProfileError; nothing is written to `dst` then. With `handoff`, the input is taken from
/// it when it keeps `src`, and the written copy is kept in it with its fixed tree.
fix_result fix(const std::filesystem::path& src, const std::filesystem::path& dst, const Json& profile = Json(),
               const fix_options& options = {}, std::ostream& err = std::cerr, docx::Handoff* handoff = nullptr);

/// `headings-fix 输入.docx 输出.docx [--profile p.json] [--report r.docx [--report-version V]]
/// [--no-comments] [--three-line | --no-three-line]`; args[0] is the program name. V is the
/// build the Word report names as its maker's (the program hands in its own). Prints the change list
/// on `out`. Returns 0 done, 1 usage, 2 a failure (the reason on `err`).
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
/// The same, reading the input through `handoff` and leaving the written copy in it.
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, docx::Handoff& handoff);

}  // namespace headings_fix
