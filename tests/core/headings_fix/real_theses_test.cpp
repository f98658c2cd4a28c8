// The fixer on the real theses of ../shared/corpus-real and the synthetic ones, each fixed
// generically and with its school's profile: no harm as the audit reads it, the shared audit
// script flags only the paragraphs listed as read and unharmed, the input untouched, a second
// fix records nothing, and the paragraphs the fix records are those the check counts as
// automatically fixable, none of which the check of the copy still lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>

#include "core/common/fileio.h"
#include "core/common/unicode.h"
#include "core/doc/package/package.h"
#include "core/format_checker/report.h"
#include "docx_fixture.h"
#include "fix_audit.h"
#include "pipeline_fixture.h"
#include "real_runs.h"
#include "report_terms.h"
#include "shared_fix_audit.h"

namespace headings_fix {
namespace {

namespace fs = std::filesystem;
using testsupport::Harm;

/// One fix of one real thesis.
struct RealRun {
  std::string name;  // "R-ustc-wgan.docx generic"
  fs::path input, output;
  Json profile;
  fix_result result;
  testsupport::FixAudit audit;
  /// What the shared audit script flags in the copy (real theses only, where it is there).
  std::optional<testsupport::SharedAudit> shared_audit;
  /// The paragraphs whose format or heading style the check of the input finds at fault,
  /// and those the check of the copy still does.
  std::vector<std::size_t> check_fixable, copy_fixable;
  /// The paragraphs the fix commented as a heading or body change.
  std::vector<std::size_t> fixed;
  /// The paragraphs the fix left as they are and asked the user to check: short lines set
  /// smaller than the body beside a table or picture (a caption or a source note without
  /// its label looks so).
  std::vector<std::size_t> kept_small;
  /// The input's bytes before the fix, and what a fix of the copy records.
  std::string input_bytes;
  std::size_t second_records = 0;
  std::string second_list;
};

/// The indices of `a` that `b` lacks.
std::vector<std::size_t> missing_from(const std::vector<std::size_t>& a, const std::vector<std::size_t>& b) {
  std::vector<std::size_t> out;
  for (std::size_t i : a)
    if (std::find(b.begin(), b.end(), i) == b.end()) out.push_back(i);
  return out;
}

/// The indices with the first words of their paragraphs in `doc`.
std::string listed(const std::vector<std::size_t>& v, const fs::path& doc) {
  if (v.empty()) return "";
  const docx::LoadedDocx d = docx::load(doc);
  const std::vector<docx::ParagraphRecord> paras = docx::paragraphs(d.root());
  std::string out;
  for (std::size_t i : v) out += std::to_string(i) + " [" + uni::left(uni::strip(i < paras.size() ? paras[i].text : ""), 16) + "] ";
  return out;
}

class CorpusTheses : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testsupport::TempDir();
    runs_ = new std::vector<RealRun>();
    std::vector<RealMode> modes = real_modes();
    for (RealMode& m : synthetic_modes()) modes.push_back(std::move(m));
    // The shared script reads each real copy while the next theses are fixed (a few of
    // them take it a minute), where its test is to run in this process.
    tool_ = new std::optional<testsupport::SharedAuditTool>();
    if (selected("TheSharedAuditFlagsOnlyListedParagraphs")) *tool_ = testsupport::shared_fix_audit_tool();
    std::optional<testsupport::SharedAuditRuns> shared;
    if (*tool_) shared.emplace(**tool_, SHARED_AUDITS_AT_ONCE);
    for (RealMode& m : modes) {
      RealRun r;
      r.name = m.name();
      r.input = m.doc.path;
      r.output = *dir_ / m.file_name(".docx");
      r.profile = std::move(m.profile);
      std::ostringstream err;
      r.input_bytes = fileio::read_file(r.input);
      r.result = fix(r.input, r.output, r.profile, {}, err);
      const fix_result again = fix(r.output, *dir_ / m.file_name(".again.docx"), r.profile, {}, err);
      for (const auto* list : {&again.applied, &again.low_conf})
        for (const change_record& c : *list) {
          ++r.second_records;
          r.second_list += c.kind + " [" + c.text + "] " + c.old + " -> " + c.new_ + "\n";
        }
      r.audit = testsupport::audit_fix(r.input, r.output, r.profile);
      r.check_fixable = format_checker::_diagnose(r.input, r.profile).format_fixable;
      r.copy_fixable = format_checker::_diagnose(r.output, r.profile).format_fixable;
      for (const auto& p : r.audit.paras) {
        const auto commented = [&](const char* head) {
          return std::any_of(p.comments.begin(), p.comments.end(),
                             [&](const std::string& c) { return c.rfind(head, 0) == 0; });
        };
        if (commented("正文格式") || commented("标题样式")) r.fixed.push_back(p.index);
        if (commented("此段字号")) r.kept_small.push_back(p.index);
      }
      if (shared && m.doc.kind == testsupport::CorpusKind::RealThesis) {
        shared->start(r.input, r.output);
        r.shared_audit.emplace();
      }
      runs_->push_back(std::move(r));
    }
    if (shared) {
      std::vector<testsupport::SharedAudit> audits = shared->finish();
      std::size_t next = 0;
      for (RealRun& r : *runs_)
        if (r.shared_audit) r.shared_audit = std::move(audits[next++]);
    }
    if (std::getenv("VYK_AUDIT_VERBOSE")) print_summary();
  }
  /// Whether the test of this suite called `name` runs in this process (a filter may leave
  /// it out).
  static bool selected(const char* name) {
    const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
    for (int i = 0; suite && i < suite->total_test_count(); ++i)
      if (std::string(suite->GetTestInfo(i)->name()) == name) return suite->GetTestInfo(i)->should_run();
    return true;
  }
  static void TearDownTestSuite() {
    delete runs_;
    delete tool_;
    delete dir_;
  }
  static void print_summary() {
    static const Harm ALL[] = {Harm::RecordOnEmpty,       Harm::BreakInComment, Harm::HeadingLost,
                               Harm::HeadingIndented,     Harm::CentredLost,    Harm::SizeDropped,
                               Harm::CodeChanged,         Harm::RecordChangesNothing, Harm::TypedIndentDoubled,
                               Harm::ColourChanged,       Harm::GridSpread};
    for (const RealRun& r : *runs_) {
      std::cout << r.name << ": " << r.result.applied.size() + r.result.low_conf.size() << " records, "
                << r.audit.recorded.size() << " paragraphs commented;";
      for (Harm h : ALL)
        if (std::size_t n = r.audit.count(h)) std::cout << " " << testsupport::harm_name(h) << " " << n;
      std::cout << " check " << r.check_fixable.size() << " fixed " << r.fixed.size() << " still "
                << r.copy_fixable.size();
      if (std::getenv("VYK_AUDIT_AGREEMENT"))
        std::cout << "\n  fixed, not counted: " << listed(missing_from(r.fixed, r.check_fixable), r.input)
                  << "\n  counted, not fixed: " << listed(missing_from(r.check_fixable, r.fixed), r.input)
                  << "\n  still counted: " << listed(r.copy_fixable, r.output);
      std::cout << "\n" << r.audit.describe_harms(std::getenv("VYK_AUDIT_ALL") ? 100000 : 12);
      if (const char* sample = std::getenv("VYK_AUDIT_SAMPLE")) std::cout << r.audit.describe_sample(std::atoi(sample));
    }
  }
  /// The shared script's runs going at once beside the fixing.
  static constexpr std::size_t SHARED_AUDITS_AT_ONCE = 6;
  static testsupport::TempDir* dir_;
  static std::vector<RealRun>* runs_;
  static std::optional<testsupport::SharedAuditTool>* tool_;
};

testsupport::TempDir* CorpusTheses::dir_ = nullptr;
std::vector<RealRun>* CorpusTheses::runs_ = nullptr;
std::optional<testsupport::SharedAuditTool>* CorpusTheses::tool_ = nullptr;

TEST_F(CorpusTheses, TheFixDoesNoHarm) {
  if (runs_->empty()) GTEST_SKIP() << "../shared/corpus-real and the synthetic corpus are absent";
  for (const RealRun& r : *runs_) {
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(r.audit.aligned) << "the copy has other paragraphs than the input";
    std::size_t harms = 0;
    for (const auto& p : r.audit.paras) harms += p.harms.size();
    EXPECT_EQ(harms, 0u) << r.audit.describe_harms();
  }
}

// The shared audit script, an independent reading of the same copies, on every real thesis of
// both sets: each paragraph it flags was read (in the input, the copy and its rendered page)
// and is listed in real_theses_audit_exceptions.tsv with why it is no harm; a listed line that
// no longer flags goes, so that the list stays true.
TEST_F(CorpusTheses, TheSharedAuditFlagsOnlyListedParagraphs) {
  if (!*tool_) GTEST_SKIP() << "the shared fix-audit script or python3 is absent, or VYK_TEST_NO_SHARED_AUDIT is set";
  std::vector<std::string> names;
  std::vector<std::vector<testsupport::SharedFlag>> flags;
  for (const RealRun& r : *runs_) {
    if (!r.shared_audit) continue;
    EXPECT_EQ(r.shared_audit->error, "") << r.name;
    names.push_back(r.name);
    flags.push_back(r.shared_audit->flags);
  }
  if (names.empty()) GTEST_SKIP() << "../shared/corpus-real and corpus-real-2 are absent";
  const fs::path file = testsupport::source_dir() / "tests/core/headings_fix/real_theses_audit_exceptions.tsv";
  std::vector<std::string> bad;
  const std::vector<testsupport::ListedFlag> listed = testsupport::parse_listed_flags(fileio::read_file(file), bad);
  std::string bad_lines;
  for (const std::string& b : bad) bad_lines += b + "\n";
  EXPECT_EQ(bad_lines, "") << "lines of " << file << " not of five tab-separated columns";
  // Printed once and as it stands, so that the lines can be pasted into the list.
  const std::string disagreement = testsupport::compare_with_list(names, flags, listed);
  EXPECT_TRUE(disagreement.empty()) << "The shared audit and " << file << " disagree.\n" << disagreement;
}

TEST_F(CorpusTheses, TheInputStaysAndASecondFixRecordsNothing) {
  if (runs_->empty()) GTEST_SKIP() << "../shared/corpus-real and the synthetic corpus are absent";
  for (const RealRun& r : *runs_) {
    SCOPED_TRACE(r.name);
    EXPECT_TRUE(fileio::read_file(r.input) == r.input_bytes) << "the input was changed";
    EXPECT_EQ(r.second_records, 0u) << r.second_list;
  }
}

TEST_F(CorpusTheses, TheFixChangesWhatTheCheckCountsAndTheCopyChecksClean) {
  if (runs_->empty()) GTEST_SKIP() << "../shared/corpus-real and the synthetic corpus are absent";
  for (const RealRun& r : *runs_) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(listed(missing_from(r.fixed, r.check_fixable), r.input), "") << "fixed, not counted by the check";
    // The one difference: a short line set smaller than the body beside a table or a
    // picture keeps its size, and the fix asks the user whether it is a caption or a
    // source note; the check counts its size as the body's fault.
    const std::vector<std::size_t> unfixed = missing_from(missing_from(r.check_fixable, r.fixed), r.kept_small);
    EXPECT_EQ(listed(unfixed, r.input), "") << "counted by the check, not fixed";
    EXPECT_EQ(listed(missing_from(r.copy_fixable, r.kept_small), r.output), "") << "still counted in the copy";
  }
}

// The change reports a student reads, in Markdown and in Word, speak the user's terms: no
// English word or raw property name where a Chinese term exists.
TEST_F(CorpusTheses, TheChangeReportsSpeakTheUsersTerms) {
  if (runs_->empty()) GTEST_SKIP() << "../shared/corpus-real and the synthetic corpus are absent";
  for (const RealRun& r : *runs_) {
    SCOPED_TRACE(r.name);
    const fix_result& f = r.result;
    // The Markdown list's own lines (its rows quote the thesis), the Word report's summary
    // and each row's type, before, after and confidence (the excerpt is the thesis's).
    std::string text;
    std::istringstream md(_render(f.applied, f.low_conf, f.skipped_residue, f.sinfo, r.output.string()));
    for (std::string line; std::getline(md, line);)
      if (!line.starts_with("| ")) text += line + "\n";
    const change_report_content c = change_report(f.applied, f.low_conf, f.skipped_residue, f.sinfo);
    for (const std::string& line : c.summary) text += line + "\n";
    for (const auto& row : c.rows)
      for (std::size_t k : {1, 2, 3, 5})
        if (k < row.size()) text += row[k] + "\n";
    std::string offending;
    for (const std::string& line : testsupport::lines_with_foreign_terms(text)) offending += line + "\n";
    EXPECT_EQ(offending, "");
  }
}

}  // namespace
}  // namespace headings_fix
