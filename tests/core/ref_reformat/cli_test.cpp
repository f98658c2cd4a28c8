// cli_test.cpp: the ref-reformat command line: usage, messages, report and output file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/common/fileio.h"
#include "core/doc/package/package.h"
#include "core/ref_reformat/ref_reformat.h"
#include "docx_fixture.h"
#include "engine_run.h"
#include "para_xml.h"

namespace rr = ref_reformat;
using ref_reformat_test::P;
namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::EngineRun;

namespace {


// The engine gets the argument vector as a command line has it, so the first element of `args`
// must be the program name and the input path comes second.
EngineRun run(const std::vector<std::string>& args) { return testsupport::run_engine(rr::main, args); }

// Entry 1 is already in form and entry 2 has no title, type mark or journal to parse, so one body
// exercises both the ✅ and the ⚠ branch of the report. The acknowledgement heading after them ends
// the list.
const std::string THESIS_BODY = P("第一章 绪论") + P("正文。") + P("参考文献") +
                                P("[1] 张三, 李四. 论文题目[J]. 期刊名, 2020, 12(3): 45-50.") +
                                P("[2] 某文献, 2018.") + P("致谢") + P("感谢。");

// The tests compare this text byte for byte, so a changed space or blank line fails them. The 原
// line shows an entry without its number, the 新 line with it. Entry 2 reads the same before and
// after, yet it still counts as written and commented because it carries a warning.
const std::string THESIS_REPORT =
    "# 参考文献重排报告（GB/T 7714）\n"
    "\n"
    "✅ [1] (置信度 1.0)\n"
    "   原：张三, 李四. 论文题目[J]. 期刊名, 2020, 12(3): 45-50.\n"
    "   新：[1] 张三, 李四. 论文题目[J]. 期刊名, 2020, 12(3): 45-50.\n"
    "   副本：已合规范，原样保留\n"
    "\n"
    "⚠ [2] (置信度 0.65)\n"
    "   原：某文献, 2018.\n"
    "   新：[2] 某文献, 2018.\n"
    "   提示：此条格式解析不确定，已做基本标点/空格归一，请人工核对（已挂 Word 批注，提示文字不写入正文）\n"
    "   副本：已写入新文，挂 Word 批注\n"
    "\n";

}  // namespace

TEST(RefReformatCli, UsageWithoutInput) {
  const EngineRun r = run({"ref-reformat"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "用法: ref-reformat 输入.docx [-o 输出.docx]\n");
  // Asking for help prints the same usage text as giving no input, but ends with 0 instead of 1.
  for (const char* word : {"--help", "-h"}) {
    const EngineRun help = run({"ref-reformat", word});
    EXPECT_EQ(help.status, 0) << word << " is no thesis";
    EXPECT_EQ(help.out, r.out);
    EXPECT_EQ(help.err, "");
  }
}

TEST(RefReformatCli, ReportWithoutOutput) {
  TempDir tmp;
  const fs::path in = testsupport::docx_with_body(tmp / "论文.docx", THESIS_BODY);
  const EngineRun r = run({"ref-reformat", in.string()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, THESIS_REPORT);
  // The one directory entry is the input itself, so a run without -o has left no output or
  // temporary file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
}

TEST(RefReformatCli, ReportAndOutput) {
  TempDir tmp;
  const fs::path in = testsupport::docx_with_body(tmp / "论文.docx", THESIS_BODY);
  const std::string before = fileio::read_file(in);
  const fs::path out = tmp / "输出.docx";
  const EngineRun r = run({"ref-reformat", in.string(), "-o", out.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, THESIS_REPORT + "\n已写出重排后文档 -> " + out.string() + "\n");
  EXPECT_EQ(fileio::read_file(in), before);
  // A missing comments part becomes an empty string, so the search below fails the test instead of
  // reading an empty optional.
  const std::string comments = docx::Package::open(out).read("word/comments.xml").value_or("");
  EXPECT_NE(comments.find(rr::WARN_UNPARSED), std::string::npos);
  // "-o" may come before other words; only the element after the first "-o" counts.
  const fs::path out2 = tmp / "b.docx";
  // The unknown word --x is passed over, and the second -o with its c.docx has no effect.
  EXPECT_EQ(run({"ref-reformat", in.string(), "--x", "-o", out2.string(), "-o", "c.docx"}).status, 0);
  EXPECT_TRUE(fs::exists(out2));
}

TEST(RefReformatCli, NoReferenceSection) {
  TempDir tmp;
  // The second paragraph looks like an entry, but no reference heading stands before it, so a
  // bracketed number alone must not start a list.
  const fs::path in = testsupport::docx_with_body(tmp / "a.docx", P("第一章 绪论") + P("[1] 不在参考文献区"));
  const EngineRun r = run({"ref-reformat", in.string(), "-o", (tmp / "out.docx").string()});
  // Finding no list is a normal end, not a failure, and the requested output is still not created.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "未检测到参考文献区。\n");
  EXPECT_FALSE(fs::exists(tmp / "out.docx"));
}

TEST(RefReformatCli, FailuresGoToErrWithStatus2) {
  TempDir tmp;
  const fs::path in = testsupport::docx_with_body(tmp / "a.docx", THESIS_BODY);
  const std::string before = fileio::read_file(in);
  const struct {
    const char* name;
    std::vector<std::string> args;
  } CASES[] = {
      {"-o without a path", {"ref-reformat", in.string(), "-o"}},
      {"-o naming the input", {"ref-reformat", in.string(), "-o", in.string()}},
      {"-o naming the input by another spelling",
       {"ref-reformat", in.string(), "-o", (tmp.path() / "." / "a.docx").string()}},
      {"missing input", {"ref-reformat", (tmp / "missing.docx").string()}},
      {"input not a package", {"ref-reformat", (tmp / "text.docx").string()}},
  };
  // The table above holds only paths, so this file may be created after it, as long as that
  // happens before the loop. missing.docx is never created.
  fileio::write_file_atomic(tmp / "text.docx", "not a zip");
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const EngineRun r = run(c.args);
    EXPECT_EQ(r.status, 2);
    // Nothing may reach standard output, even in the -o cases, where the input itself could be
    // read and reported on.
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(r.err.empty());
  }
  // Two cases name the input as the output, one of them through an extra "." in the path, so
  // unchanged bytes show that neither overwrote it.
  EXPECT_EQ(fileio::read_file(in), before);
}
