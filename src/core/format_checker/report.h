// report.h: the check of a whole thesis and what the user receives from it: the one
// diagnosis (all checks in their fixed order, merged and sorted findings, structural
// pages), the split into automatically fixable and manual items, the Markdown check
// report, its JSON form, and the checker's command line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/json.h"
#include "core/doc/records/handoff.h"
#include "core/format_checker/format_checker.h"

namespace format_checker {

// ---------------------------------------------------------------------------------------
// Diagnosis

/// What one diagnosis of a thesis finds.
struct diagnosis {
  std::vector<check_issue> all_issues;     // checks' findings, merged, sorted 高 中 低 info
  std::vector<check_issue> struct_issues;  // structural pages, in their own fixed order
  stats st;                                // the statistics the report shows
  /// The paragraphs (indices of the thesis's records) with a finding of their format or
  /// heading style: what the fix repairs, paragraph by paragraph.
  std::vector<std::size_t> format_fixable;
};

/// Whether a format profile counts as given: not null and not empty. An empty map is
/// treated exactly like no profile.
bool profile_present(const Json& profile);

/// Opens the thesis once and runs every check: the generic ones (without a profile) or
/// the template-driven ones (with a profile), the structural-page diagnosis, then merges
/// and sorts. `profile` is null for none. Throws docx::PackageError or docx::XmlError when
/// the thesis cannot be read; nothing is written or printed. `loaded`, when given, is the
/// thesis at `path` already open (its tree is only read).
diagnosis _diagnose(const std::filesystem::path& path, const Json& profile, const docx::LoadedDocx* loaded = nullptr);

/// The diagnosis of the thesis at `path` as _diagnose makes it, made once for the document
/// `handoff` keeps: one kept there beside that document, made with the same profile, is
/// handed back; otherwise it is made (from the kept tree, or from the file) and kept
/// beside the document for the next step. Throws as _diagnose.
std::shared_ptr<const diagnosis> diagnose_kept(const std::filesystem::path& path, const Json& profile,
                                               docx::Handoff& handoff);

/// The diagnosis of the tree `root` of a thesis whose package is `pkg` (one read before it
/// is written, say: docx::Package::open_as_written), as _diagnose makes it; only reads.
diagnosis _diagnose(const Json& profile, const docx::Package& pkg, docx::Element root);
/// The same from `read`, the paragraphs of `root` as docx::styled_paragraphs reads them.
diagnosis _diagnose(const Json& profile, const docx::Package& pkg, docx::Element root,
                    const docx::StyledParagraphs& read);

/// A reader (docx::Reader) of a thesis about to be written: its diagnosis under `profile`,
/// under the key diagnose_kept looks for, so that the reading kept beside the written copy
/// serves the check of that copy. Empty when the profile cannot be written as a key;
/// diagnose_kept then makes the diagnosis itself.
docx::Reader diagnosis_reader(const Json& profile);

/// Folds findings of one severity whose messages differ only in their 「…」 excerpts into
/// one finding with the count and at most `examples` distinct excerpts; a finding met
/// once keeps its message. Each result stands where its first finding stood.
std::vector<check_issue> _merge_similar_issues(const std::vector<check_issue>& issues, std::size_t examples = 3);

/// (automatic, manual): a finding is manual when its message names a structural page
/// (封面, 声明, 结构页, 附录, 原创性声明) or says it needs a hand (需手动), unless it is
/// `by_fix`, or when it is `by_hand`; both lists keep the input order.
std::pair<std::vector<check_issue>, std::vector<check_issue>> _split_issues(const std::vector<check_issue>& all_issues);

/// The manual items of a thesis for the fixer's change report; [] when the thesis cannot
/// be diagnosed at all, so that a fix never fails for want of them. `loaded` as for _diagnose.
std::vector<check_issue> collect_manual_items(const std::filesystem::path& path, const Json& profile = Json(),
                                              const docx::LoadedDocx* loaded = nullptr);
/// The same from diagnose_kept: the diagnosis stays in `handoff` for the next step. A fix
/// that did not convert tables (`tables_converted` false) leaves the framed tables the
/// check counts among what the fix repairs: that finding joins the manual items, saying so.
std::vector<check_issue> collect_manual_items(const std::filesystem::path& path, const Json& profile,
                                              docx::Handoff& handoff, bool tables_converted = true);

/// Read-only advice on the cover, abstract and keywords, declaration, heading styles
/// (from the counts of `st`), acknowledgements and appendix: six or seven findings, each
/// "info" or "低", in that order.
std::vector<check_issue> check_structural_pages(const Paras& paras, const stats& st);
/// The same with the zones the driver read: the cover, abstract and declaration are read
/// over the whole front matter (at least the first 30 paragraphs), and contents lines
/// are never the acknowledgements' or the appendix's title.
std::vector<check_issue> check_structural_pages(const Paras& paras, const stats& st, const docx::DocZones& zones);
/// Whether the text can name the acknowledgements or the appendix at all: every character
/// is white space or lower-cases into a character of those titles (their letters, the
/// numbers after 附录, a colon or semicolon). False rules the title out; true only lets the
/// full comparison run.
bool _may_be_page_title(std::string_view text);

// ---------------------------------------------------------------------------------------
// Report

/// A margin in twips as centimetres for the report ("1800" -> "3.17cm", "0" -> "0.0cm");
/// a text that is not a whole number is shown as found.
std::string _cm_text(std::string_view twips);

/// The Markdown check report, lines joined by line feeds, no line feed after the last.
/// `path` is the thesis path as given; `profile` as for _diagnose.
std::string check_report(const std::string& path, const Json& profile, const diagnosis& d);

/// The counts the summary lines of a check report state, read back from its Markdown;
/// nullopt for a count the report does not show (without findings there is no severity
/// line).
struct report_counts {
  std::optional<long long> paragraphs, tables, issues, high, mid, low;
};
report_counts read_report_counts(std::string_view markdown);

/// The JSON form of the result (`check_json_result`).
Json check_json_result(const std::string& path, const Json& profile, const diagnosis& d);

/// The profile file at `path` as the checks expect it (read by profile_file::read): an
/// object whose headingStyles, when given, maps each level to a record (heading styles in
/// the older form normalised). An empty object is kept as it is: the generic report
/// follows. An empty headingStyles or level entry reads as none, as the checks and the
/// JSON result treat it. Throws profile_file::ProfileError saying what failed when the file
/// cannot be read as JSON, its top level is no object, or the profile has another shape.
Json load_profile(const std::string& path);

/// `format-checker 论文.docx [--profile p.json] [--json] [-o report.md]`; args[0] is the
/// program name. Returns the exit status: 0 done, 1 usage, 2 an argument, the profile, the
/// thesis or the report file failed (the reason on `err`, nothing on `out`).
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
/// The same, reading the thesis from `handoff` when it keeps that file.
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, docx::Handoff& handoff);

}  // namespace format_checker
