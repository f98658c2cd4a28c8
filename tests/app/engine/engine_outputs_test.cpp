// Every engine's own command line refuses an output that is a file the same run reads
// (the thesis, the template, the profile), by the file itself rather than by its spelling:
// a link, a hard link, "./" and "d/../" all name it. Nothing is written, and the file read
// keeps its bytes.
#include <gtest/gtest.h>

#include <sstream>

#include "core/common/fileio.h"
#include "core/format_check/format_check.h"
#include "core/format_checker/report.h"
#include "core/format_profile/format_profile.h"
#include "core/headings_fix/headings_fix.h"
#include "core/ref_reformat/ref_reformat.h"
#include "docx_fixture.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using Main = int (*)(const Args&, std::ostream&, std::ostream&);

TEST(EngineOutputs, AnOutputThatIsAFileTheRunReadsIsRefusedByItsIdentity) {
  testsupport::TempDir dir;
  const std::string thesis =
      testsupport::docx_with_body(dir / "论文.docx", "<w:p><w:r><w:t>参考文献</w:t></w:r></w:p>"
                                                     "<w:p><w:r><w:t>[1] 张三. 题目[J]. 学报, 2020.</w:t></w:r></w:p>")
          .string();
  const std::string profile = (dir / "p.json").string();
  fileio::write_file_atomic(profile, R"({"source": "模板.docx"})");
  fs::create_directory(dir / "d");
  fs::create_symlink(profile, dir / "p_link.json");
  fs::create_hard_link(profile, dir / "p_hard.json");
  fs::create_symlink(thesis, dir / "t_link.docx");
  // Every spelling of the profile, and of the thesis, an output may be given as.
  const std::vector<std::string> profile_names = {(dir / "p_link.json").string(), (dir / "p_hard.json").string(),
                                                  (dir / "." / "p.json").string(), (dir / "d" / ".." / "p.json").string()};
  const std::vector<std::string> thesis_names = {(dir / "t_link.docx").string(), (dir / "." / "论文.docx").string()};

  struct Case {
    std::string name;
    Main main;
    Args args;
  };
  std::vector<Case> cases;
  for (const std::string& p : profile_names) {
    cases.push_back({"format-check -o " + p, format_check::main, {"format-check", thesis, profile, "-o", p}});
    cases.push_back({"format-checker -o " + p, format_checker::main,
                     {"format-checker", thesis, "--profile", profile, "-o", p}});
    cases.push_back({"headings-fix output " + p, headings_fix::main, {"headings-fix", thesis, p, "--profile", profile}});
    cases.push_back({"headings-fix --report " + p, headings_fix::main,
                     {"headings-fix", thesis, (dir / "o.docx").string(), "--profile", profile, "--report", p}});
  }
  for (const std::string& t : thesis_names) {
    cases.push_back({"format-check -o " + t, format_check::main, {"format-check", thesis, profile, "-o", t}});
    cases.push_back({"format-checker -o " + t, format_checker::main, {"format-checker", thesis, "-o", t}});
    cases.push_back({"headings-fix output " + t, headings_fix::main, {"headings-fix", thesis, t}});
    cases.push_back({"ref-reformat -o " + t, ref_reformat::main, {"ref-reformat", thesis, "-o", t}});
    cases.push_back({"format-profile -o " + t, format_profile::main, {"format-profile", thesis, "-o", t}});
  }
  const std::string thesis_bytes = fileio::read_file(thesis);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream out, err;
    EXPECT_NE(c.main(c.args, out, err), 0);
    EXPECT_NE(err.str(), "") << "the refusal says why";
    EXPECT_EQ(fileio::read_file(profile), R"({"source": "模板.docx"})");
    EXPECT_EQ(fileio::read_file(thesis), thesis_bytes);
    EXPECT_TRUE(fs::is_symlink(dir / "p_link.json") && fs::is_symlink(dir / "t_link.docx"));
    EXPECT_FALSE(fs::exists(dir / "o.docx")) << "nothing runs";
  }
}

}  // namespace
