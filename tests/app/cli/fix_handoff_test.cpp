// `fix` hands the fixed tree from the fixer to the reference rewrite, the re-check and the
// fingerprint instead of each reading the file again. What it writes and reports must be
// what the engines give when each reads the files: the same payload and, part by part,
// the same packages (comment dates aside).
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "app/cli/cli.h"
#include "app/engine/engine.h"
#include "core/docxutils/package.h"
#include "docx_fixture.h"

namespace {

// Headings without heading styles, body text in the wrong font with half-width
// punctuation, a bordered table with its caption, and references whose punctuation the
// rewrite changes (so that the references copy carries comments of its own).
std::string thesis_body() {
  auto para = [](const std::string& text, const std::string& rpr = R"(<w:rFonts w:eastAsia="楷体"/><w:sz w:val="21"/>)") {
    return "<w:p><w:r><w:rPr>" + rpr + "</w:rPr><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
  };
  std::string body;
  for (const char* t : {"某某大学", "硕士学位论文", "摘要"}) body += para(t);
  for (int chap = 1; chap <= 2; ++chap) {
    const std::string c = std::to_string(chap);
    body += para("第" + c + "章 研究内容");
    body += para(c + ".1 小节标题");
    for (int i = 0; i < 3; ++i) body += para("本文研究了格式修正的方法,并在多个学校的模板上进行了实验验证。");
    body += para("表" + c + "-1 实验结果");
    body += R"(<w:tbl><w:tblPr><w:tblBorders><w:top w:val="single"/><w:insideV w:val="single"/></w:tblBorders></w:tblPr>)"
            R"(<w:tr><w:tc><w:p><w:r><w:t>1</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>2</w:t></w:r></w:p></w:tc></w:tr>)"
            R"(<w:tr><w:tc><w:p><w:r><w:t>3</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>4</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)";
  }
  body += para("参考文献");
  body += para("[1] 张三,李四.论文题目[J].学报,2020,3(2):1-9.");
  body += para("[2] Smith J.A study of format[C]//Proc. of Conf.2019:10-20.");
  body += para("[3] 王五. 专著题目[M]. 北京: 出版社, 2018.");
  body += para("致谢");
  body += R"(<w:sectPr><w:pgMar w:top="1440" w:bottom="1440" w:left="1800" w:right="1800"/></w:sectPr>)";
  return body;
}

// The engines as they are built in, or with each reading and writing files only.
std::vector<engine::EngineEntry> engines(bool handoff) {
  std::vector<engine::EngineEntry> table = engine::builtin_engines();
  if (!handoff)
    for (auto& e : table) e.with_handoff = nullptr;
  return table;
}

struct Outcome {
  int status = 0;
  std::string payload;  // the run's folder written "DIR"
  std::map<std::string, std::string> parts;  // "fixed:" / "refs:" + entry name -> data, dates masked
};

std::string masked(std::string text, const std::string& dir) {
  static const std::regex DATE(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z)");
  for (std::size_t at; (at = text.find(dir)) != std::string::npos;) text.replace(at, dir.size(), "DIR");
  return std::regex_replace(text, DATE, "DATE");
}

Outcome run_fix(const std::filesystem::path& input, bool handoff, const std::vector<std::string>& extra) {
  static std::vector<std::unique_ptr<testsupport::TempDir>> dirs;
  const auto& dir = *dirs.emplace_back(std::make_unique<testsupport::TempDir>());
  std::ostringstream out, err, engine_err;
  const engine::Runner runner(engines(handoff), &engine_err);
  std::vector<std::string> argv{input.string(), "--out", (dir / "修正.docx").string()};
  argv.insert(argv.end(), extra.begin(), extra.end());
  Outcome o;
  o.status = cli::cmd_fix(argv, {runner, out, err});
  o.payload = masked(out.str(), dir.path().string()) + "\n--- err\n" + masked(engine_err.str(), dir.path().string());
  for (const char* which : {"修正.docx", "修正_refs.docx"}) {
    if (!std::filesystem::exists(dir / which)) continue;
    const docx::Package pkg = docx::Package::open(dir / which);
    for (const auto& e : pkg.entries())
      o.parts[std::string(which) + ":" + e.name] = masked(pkg.read_required(e.name), dir.path().string());
  }
  return o;
}

TEST(FixHandoff, OutputsAreThoseOfEnginesThatReadTheFiles) {
  testsupport::TempDir dir;
  const auto input = testsupport::docx_with_body(dir / "论文.docx", thesis_body());
  const struct { const char* name; std::vector<std::string> extra; } CASES[] = {
      {"with references", {}},
      {"without references", {"--no-refs"}},
      {"three-line tables", {"--three-line"}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Outcome kept = run_fix(input, true, c.extra);
    const Outcome read = run_fix(input, false, c.extra);
    EXPECT_EQ(kept.status, 0);
    EXPECT_EQ(kept.status, read.status);
    EXPECT_EQ(kept.payload, read.payload);
    EXPECT_EQ(kept.parts, read.parts);
    const bool refs = c.extra.empty() || c.extra[0] != "--no-refs";
    const auto refs_comments = kept.parts.find("修正_refs.docx:word/comments.xml");
    EXPECT_EQ(refs_comments != kept.parts.end() && refs_comments->second.find("GB/T 7714") != std::string::npos, refs)
        << "the references copy carries the rewrite's comments";
  }
}

}  // namespace
