// The reading of the shared audit script's verbose list and the comparison with a kept list of
// flags read by hand.
#include "shared_fix_audit.h"

#include <gtest/gtest.h>

#include "core/common/fileio.h"
#include "docx_fixture.h"

namespace testsupport {
namespace {

TEST(SharedFixAudit, ReadsEachFlagOfTheVerboseList) {
  // A flagged text holding a line break goes on on the next line; the summary line is no flag.
  const std::string out =
      "12 change comments; empty_marked 0, size_shrunk 2; flagged 2\n"
      "    size_shrunk P7: sz 28 → 24 «第一章\t绪论»\n"
      "    size_shrunk P7: sz 28 → 24 «第一章\t绪论»\n"
      "    invisible_marked P31: no visible change «图 3-1 前一行\n后一行»\n"
      "    code_reformatted P4: (21, 'Consolas') → (24, 'Consolas') «»\n";
  const std::vector<SharedFlag> flags = parse_shared_audit(out);
  ASSERT_EQ(flags.size(), 4u);
  EXPECT_EQ(flags[0].kind, "size_shrunk");
  EXPECT_EQ(flags[0].para, 7u);
  EXPECT_EQ(flags[0].text, "第一章 绪论");
  EXPECT_EQ(flags[2].kind, "invisible_marked");
  EXPECT_EQ(flags[2].para, 31u);
  EXPECT_EQ(flags[2].text, "图 3-1 前一行 后一行");
  EXPECT_EQ(flags[3].text, "");
  EXPECT_TRUE(parse_shared_audit("0 change comments; flagged 0\n").empty());
}

TEST(SharedFixAudit, TheListAgreesWithTheFlagsLineForLine) {
  const SharedFlag ref{"size_shrunk", 40, "[1] 张三. 一个很长很长很长很长很长很长的参考文献条目"};
  const SharedFlag cap{"invisible_marked", 9, "图 1 结构"};
  const std::string ref_line = listed_line("R-a.docx profile", ref, "the school's template sets 五号");
  const std::string cap_line = listed_line("R-a.docx profile", cap, "the picture above it was centred");
  EXPECT_EQ(ref_line, "R-a.docx profile\tsize_shrunk\t40\t[1] 张三. 一个很长很长很长很长很长\tthe school's template sets 五号");

  const auto compare = [](const std::vector<SharedFlag>& flags, const std::string& list) {
    std::vector<std::string> bad;
    const std::vector<ListedFlag> listed = parse_listed_flags(list, bad);
    EXPECT_TRUE(bad.empty());
    return compare_with_list({"R-a.docx profile", "R-b.docx generic"}, {flags, {}}, listed);
  };
  const std::string header = "# note\n\n";
  EXPECT_EQ(compare({ref, cap}, header + ref_line + "\n" + cap_line + "\n"), "");
  // A line of a run the build does not make (its corpus absent) is passed over.
  EXPECT_EQ(compare({ref}, ref_line + "\nR-c.docx generic\tsize_shrunk\t1\tx\twhy\n"), "");

  const std::string unlisted = compare({ref, cap, cap}, ref_line + "\n" + cap_line + "\n");
  EXPECT_NE(unlisted.find("Flags not listed"), std::string::npos) << unlisted;
  EXPECT_NE(unlisted.find("R-a.docx profile\tinvisible_marked\t9\t图 1 结构\tunjudged\n"), std::string::npos) << unlisted;
  EXPECT_EQ(unlisted.find("no longer flag"), std::string::npos) << unlisted;

  const std::string stale = compare({ref}, ref_line + "\n" + cap_line + "\n");
  EXPECT_NE(stale.find("no longer flag (remove them):\n" + cap_line + "\n"), std::string::npos) << stale;

  // The same index with another text is another paragraph: the old line goes, the new one comes.
  const SharedFlag moved{"invisible_marked", 9, "表 2 参数"};
  const std::string both = compare({ref, moved}, ref_line + "\n" + cap_line + "\n");
  EXPECT_NE(both.find("\t9\t表 2 参数\tunjudged"), std::string::npos) << both;
  EXPECT_NE(both.find(cap_line), std::string::npos) << both;

  const std::string pasted = compare({ref}, listed_line("R-a.docx profile", ref, "unjudged") + "\n");
  EXPECT_NE(pasted.find("without a reason"), std::string::npos) << pasted;

  std::vector<std::string> bad;
  parse_listed_flags("R-a.docx profile\tsize_shrunk\tforty\tx\twhy\nR-a.docx profile\tsize_shrunk\t4\n", bad);
  EXPECT_EQ(bad.size(), 2u);
}

// The runs go through python3 as programs of their own, a few at once, and come back in the
// order they were queued; a script that cannot read its packages (status 2) is an error.
TEST(SharedFixAudit, RunsComeBackInTheirOrder) {
  std::optional<SharedAuditTool> tool = shared_fix_audit_tool();
  if (!tool) GTEST_SKIP() << "python3 or the shared script is absent";
  TempDir dir;
  // A stand-in for the script: it flags the copy's name, sleeping longest on the first.
  tool->script = dir / "fake-audit";
  fileio::write_file_atomic(tool->script,
                            "import sys, time\n"
                            "name = sys.argv[2]\n"
                            "if name.endswith('bad'): sys.exit(2)\n"
                            "time.sleep(0.3 if name.endswith('0') else 0)\n"
                            "print('1 change comments; flagged 1')\n"
                            "print('    size_shrunk P3: sz 24 → 21 «' + name + '»')\n"
                            "sys.exit(1)\n");
  SharedAuditRuns runs(*tool, 2);
  for (const char* copy : {"copy0", "copy1", "bad", "copy3"}) runs.start("in.docx", copy);
  const std::vector<SharedAudit> got = runs.finish();
  ASSERT_EQ(got.size(), 4u);
  for (std::size_t i : {0u, 1u, 3u}) {
    ASSERT_EQ(got[i].flags.size(), 1u) << got[i].error;
    EXPECT_EQ(got[i].flags[0].text, "copy" + std::to_string(i));
  }
  EXPECT_NE(got[2].error.find("status 2"), std::string::npos) << got[2].error;
}

}  // namespace
}  // namespace testsupport
