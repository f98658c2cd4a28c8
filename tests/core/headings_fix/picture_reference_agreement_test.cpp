// The check and the fix read pictures and the reference list by one judgement: on every
// thesis of the corpus, synthetic and real, generic and with its school's profile, the
// check counts each change the fix's picture pass makes and each property its reference
// pass sets, and the fixed copy is checked with none of them left.
#include <gtest/gtest.h>

#include "core/common/regex.h"
#include "core/format_checker/report.h"
#include "core/headings_fix/headings_fix.h"
#include "core/headings_fix/picture_pass.h"
#include "pipeline_fixture.h"
#include "real_runs.h"

namespace headings_fix {
namespace {

namespace fs = std::filesystem;

/// What the check or the fix counts of one thesis: per picture action and for the
/// reference list (its properties, title and entries together).
struct Counts {
  long long to_inline = 0, scaled = 0, line_format = 0, reference = 0;
  bool operator==(const Counts&) const = default;
};

void PrintTo(const Counts& c, std::ostream* os) {
  *os << "{inline " << c.to_inline << ", scaled " << c.scaled << ", line " << c.line_format << ", reference "
      << c.reference << "}";
}

/// The check's counts: N of a merged finding ("：共 N 处"), else 1.
Counts checked(const fs::path& thesis, const Json& profile) {
  static const rx::Regex TIMES("：共 (\\d+) 处");
  Counts c;
  for (const check_issue& f : format_checker::_diagnose(thesis, profile).all_issues) {
    const auto m = TIMES.search(f.msg);
    const long long n = m ? std::stoll(m->group(1)) : 1;
    const auto holds = [&](std::string_view piece) { return f.msg.find(piece) != std::string::npos; };
    if (holds("浮动于文字之上，应改为嵌入型")) c.to_inline += n;
    if (holds("超出版心宽度，应按原比例缩放")) c.scaled += n;
    if (holds("所在段落应居中、单倍行距、无首行缩进")) c.line_format += n;
    if ((holds("参考文献条目") || holds("参考文献标题")) && holds("应") && !holds("条目合并")) c.reference += n;
  }
  return c;
}

/// The fix's counts: the actions of its "image" records, the properties its reference
/// records name as they were.
Counts fixed(const fix_result& r) {
  Counts c;
  for (const auto* list : {&r.applied, &r.low_conf})
    for (const change_record& rec : *list) {
      if (rec.kind == "image") {
        c.to_inline += rec.new_.find(TO_INLINE) != std::string::npos;
        c.scaled += rec.new_.find(SCALED_TO_TEXT) != std::string::npos;
        c.line_format += rec.new_.find(PICTURE_LINE_FORMAT) != std::string::npos;
      } else if (rec.kind == "reference" || rec.kind == "reference_heading") {
        for (std::size_t at = 0; at != std::string::npos; at = rec.old.find(" / ", at + 1)) ++c.reference;
      }
    }
  return c;
}

TEST(PictureReferenceAgreement, TheCheckCountsWhatThePictureAndReferencePassesChange) {
  std::vector<RealMode> modes = real_modes();
  for (RealMode& m : synthetic_modes()) modes.push_back(std::move(m));
  if (modes.empty()) GTEST_SKIP() << "../shared/corpus is absent";
  testsupport::TempDir dir;
  Counts all;
  for (const RealMode& m : modes) {
    SCOPED_TRACE(m.name());
    const fs::path out = dir / m.file_name(".docx");
    std::ostringstream err;
    const Counts did = fixed(fix(m.doc.path, out, m.profile, {}, err));
    EXPECT_EQ(checked(m.doc.path, m.profile), did);
    EXPECT_EQ(checked(out, m.profile), Counts{});
    all.to_inline += did.to_inline;
    all.scaled += did.scaled;
    all.line_format += did.line_format;
    all.reference += did.reference;
  }
  // The corpus holds every kind: the comparison is not of zeros.
  EXPECT_GT(all.to_inline, 0);
  EXPECT_GT(all.scaled, 0);
  EXPECT_GT(all.line_format, 0);
  EXPECT_GT(all.reference, 0);
}

}  // namespace
}  // namespace headings_fix
