// The fixer on the crafted packages of ../shared/corpus-next/hostile: each gives a result
// or a clear error, the copy holds every entry of the input once, and its comments go to
// a comments part under ids that no comment of the thesis uses.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/doc/package/package.h"
#include "core/doc/records/comments.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/headings_fix.h"
#include "corpus.h"
#include "docx_fixture.h"
#include "engine_run.h"

namespace fs = std::filesystem;
using namespace docx;

namespace {

// Counts names in the package's entry list, so a name listed twice maps to 2. A set of names would
// hide the duplicates that the test below looks for.
std::map<std::string, int> entry_counts(const fs::path& p) {
  std::map<std::string, int> n;
  const Package pkg = Package::open(p);
  for (const auto& e : pkg.entries()) ++n[e.name];
  return n;
}

}  // namespace

TEST(HostileFix, EveryCraftedPackageIsFixedWithEveryEntryOnceOrRefused) {
  const struct { const char* file; bool refused; } CASES[] = {
      {"F-eocd-count-short.docx", false}, {"F-zip64-central.docx", false},    {"F-nul-in-name.docx", true},
      {"F-comment-id-max.docx", false},   {"F-comments-rel-to-styles.docx", false},
      {"F-huge-attribute.docx", false},   {"F-many-ns-decls.docx", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.file);
    const fs::path src = testsupport::corpus_path(c.file);
    // GTEST_SKIP returns from the test body, so the first absent file ends the loop and the cases
    // after it are not run.
    if (src.empty()) GTEST_SKIP() << "corpus-next/hostile is absent";
    testsupport::TempDir dir;
    const fs::path out = dir / "out.docx";
    const auto r = testsupport::run_engine(&headings_fix::main, "headings-fix", {src.string(), out.string()});
    if (c.refused) {
      // A refusal must be complete: a failing status, a message that names the NUL, and no output
      // left behind.
      EXPECT_NE(r.status, 0);
      EXPECT_NE(r.err.find("NUL"), std::string::npos) << r.err;
      EXPECT_FALSE(fs::exists(out));
      continue;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    // The text means "not written"; a zero status alone would not rule out such a report.
    EXPECT_EQ(r.err.find("未写入"), std::string::npos) << r.err;
    const std::map<std::string, int> before = entry_counts(src), after = entry_counts(out);
    // A name the copy lacks counts as 0, since at() would throw on it. The loop below then wants
    // each output name once, so an input name listed twice fails one loop or the other.
    for (const auto& [name, n] : before) EXPECT_EQ(after.count(name) ? after.at(name) : 0, n) << name;
    for (const auto& [name, n] : after) EXPECT_EQ(n, 1) << name;
  }
}

TEST(HostileFix, CommentsLandInACommentsPartUnderUnusedIds) {
  for (const char* file : {"F-comments-rel-to-styles.docx", "F-comment-id-max.docx"}) {
    SCOPED_TRACE(file);
    const fs::path src = testsupport::corpus_path(file);
    if (src.empty()) GTEST_SKIP() << "corpus-next/hostile is absent";
    testsupport::TempDir dir;
    const fs::path out = dir / "out.docx";
    const auto r = testsupport::run_engine(&headings_fix::main, "headings-fix", {src.string(), out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    LoadedDocx fixed = load(out);
    const std::string part = comments_part_name(fixed.pkg);
    EXPECT_EQ(part, "word/comments.xml");
    std::optional<XmlDoc> comments = read_part(fixed.pkg, part);
    ASSERT_TRUE(comments);
    int ours = 0;
    for (Element c : comments->root().children(W_COMMENT)) {
      const std::string id(c.attr(W_ID));
      // This is the largest signed 64-bit value, so one more than the highest id in use would
      // overflow.
      if (id == "9223372036854775807") continue;  // the thesis's own comment stays
      ++ours;
      // At most three characters keeps a new id at 999 or below; the next check turns away short
      // negative ones such as -1.
      EXPECT_LT(id.size(), 4u) << id;
      EXPECT_NE(id[0], '-') << id;
    }
    // With no new comment the loop would check nothing and the test would pass.
    EXPECT_GT(ours, 0);
    if (std::optional<XmlDoc> styles = read_part(fixed.pkg, "word/styles.xml")) {
      EXPECT_FALSE(styles->root().child(W_COMMENT)) << "comments written into the styles part";
    }
  }
}
