// The check and the fix read half-width punctuation by one rule: on every thesis of the
// corpus, synthetic and real, the check's fixable count ("中文正文检测到 N 处半角标点") is
// the number of marks the fix changes, and the fixed copy is checked with no fixable mark
// left.
#include <gtest/gtest.h>

#include "core/common/regex.h"
#include "core/format_checker/report.h"
#include "core/headings_fix/headings_fix.h"
#include "corpus.h"
#include "pipeline_fixture.h"

namespace headings_fix {
namespace {

namespace fs = std::filesystem;

/// N of the check's fixable finding "中文正文检测到 N 处半角标点"; 0 without one.
long long fixable_marks(const fs::path& thesis) {
  static const rx::Regex COUNT("^中文正文检测到 ([\\d,]+) 处半角标点");
  for (const check_issue& f : format_checker::_diagnose(thesis, Json()).all_issues)
    if (auto m = COUNT.match(f.msg)) {
      std::string digits = m->group(1);
      std::erase(digits, ',');
      return std::stoll(digits);
    }
  return 0;
}

/// Every thesis, synthetic and real.
std::vector<fs::path> all_theses() {
  std::vector<fs::path> out;
  for (const auto& d : testsupport::corpus_documents())
    if (d.is_thesis()) out.push_back(d.path);
  return out;
}

TEST(PunctAgreement, TheCheckCountsAsFixableTheMarksTheFixChanges) {
  const std::vector<fs::path> theses = all_theses();
  if (theses.empty()) GTEST_SKIP() << "../shared/corpus is absent";
  testsupport::TempDir dir;
  long long planted = 0;
  for (const fs::path& thesis : theses) {
    SCOPED_TRACE(thesis.filename().string());
    const fs::path out = dir / thesis.filename();
    std::ostringstream err;
    const fix_result r = fix(thesis, out, Json(), {}, err);
    long long changed = 0;
    for (const auto* list : {&r.applied, &r.low_conf})
      for (const change_record& c : *list)
        if (c.kind == "punctuation") changed += c.count.value_or(0);
    EXPECT_EQ(fixable_marks(thesis), changed);
    EXPECT_EQ(fixable_marks(out), 0);
    planted += changed;
  }
  EXPECT_GT(planted, 0);  // the theses carry such marks: the comparison is not of zeros
}

}  // namespace
}  // namespace headings_fix
