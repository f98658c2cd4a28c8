// harness.h: the bodies of the fuzz harnesses. The libFuzzer entry points call them on
// generated inputs; the replay test calls them on the kept inputs in every normal test
// run, so an input that once failed keeps being checked without a fuzzer.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

/// One XML part: parse, write, parse again. The re-parse must succeed, give the same tree
/// and write the same text. nullopt when the input is rejected as malformed (XmlError) or
/// everything holds; otherwise what went wrong.
std::optional<std::string> xml_part_fault(std::string_view bytes);

/// A whole package, written to `scratch`/in.docx: load, the check without a profile,
/// profile extraction and the reference rewrite into `scratch`/out.docx. The documented
/// errors (package, XML, file and reference-pairing errors) are accepted failures; a
/// written copy must load, and every part that parsed in the source must parse in it.
/// nullopt when everything holds; otherwise what went wrong. Any other exception leaves.
std::optional<std::string> package_fault(std::string_view bytes, const std::filesystem::path& scratch);

/// One profile file, written to `scratch`/profile.json, through every reader of profiles:
/// the profile reader, the check, the fix of a small thesis written in `scratch` (its copy
/// must load) and the older checker. A profile refused for its shape (ProfileError) is an
/// accepted outcome; nullopt when everything holds, otherwise what went wrong. Any other
/// exception leaves.
std::optional<std::string> profile_fault(std::string_view bytes, const std::filesystem::path& scratch);

/// Whether a package entry is an XML part by its name (".xml" or ".rels").
bool is_xml_part(std::string_view entry_name);

/// One scratch folder per fuzzing process and harness, under the system temp dir
/// ("vyk_fuzz_<harness>_<pid>"), made on first use and removed at exit.
const std::filesystem::path& scratch_dir(const char* harness);

/// libFuzzer's verdict on one input: 0, or the process ends with the fault or the
/// unexpected exception on standard error, so that libFuzzer keeps the input.
template <class Run>
int verdict(const char* harness, Run run) {
  try {
    if (const std::optional<std::string> fault = run()) {
      std::fprintf(stderr, "%s fault: %s\n", harness, fault->c_str());
      std::abort();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: unexpected exception: %s\n", harness, e.what());
    std::abort();
  }
  return 0;
}

}  // namespace fuzz
