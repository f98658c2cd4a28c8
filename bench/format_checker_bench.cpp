// The whole check of a large generated thesis (about 300 pages: 30 chapters with numbered
// sections, body text with half-width punctuation, 60 tables with captions, a reference
// list of 150 entries), as the command line runs it: diagnosis and Markdown report, with
// and without a profile. The aim is a report in well under one second.
#include <benchmark/benchmark.h>

#include <sstream>

#include "core/common/fileio.h"
#include "core/format_checker/report.h"
#include "docx_fixture.h"
#include "thesis_parts.h"

namespace fs = std::filesystem;

namespace {

const char* SENTENCE = "本文研究了格式检查的方法,并在多个学校的模板上进行了实验验证。";

using bench_thesis::para;
using bench_thesis::table;

fs::path make_thesis(const fs::path& dir) {
  std::string body;
  for (const char* t : {"某某大学", "硕士学位论文", "论文题目：格式检查", "学位论文原创性声明", "摘要"}) body += para(t);
  for (int chap = 1; chap <= 30; ++chap) {
    const std::string c = std::to_string(chap);
    body += para("第" + c + "章 研究内容", "Heading1");
    for (int sec = 1; sec <= 4; ++sec) {
      body += para(c + "." + std::to_string(sec) + " 小节标题", "Heading2");
      for (int i = 0; i < 25; ++i)
        body += para(std::string(SENTENCE) + SENTENCE + SENTENCE, "", R"(<w:ind w:firstLineChars="200"/>)");
    }
    for (int k = 1; k <= 2; ++k) {
      body += para("表" + c + "-" + std::to_string(k) + " 实验结果");
      body += table();
    }
  }
  body += para("参考文献", "Heading1");
  for (int i = 1; i <= 150; ++i) body += para("[" + std::to_string(i) + "] 作者. 论文题目[J]. 学报, 2020, 3(2): 1-9.");
  body += para("致谢", "Heading1");
  body += R"(<w:sectPr><w:pgMar w:top="1440" w:bottom="1440" w:left="1800" w:right="1800"/></w:sectPr>)";
  return testsupport::docx_with_body(dir / "thesis.docx", body);
}

struct Fixture {
  testsupport::TempDir dir;
  fs::path thesis = make_thesis(dir.path());
  fs::path profile = [this] {
    fileio::write_file_atomic(dir / "profile.json", R"({"source": "模板.docx", "comment_count": 3,
      "headingStyles": {"1": {"styleId": "Heading1", "font": "黑体", "size": "32"}},
      "levels": {"1": {"zh_font": "黑体", "sz": 32}, "body": {"zh_font": "宋体", "sz": 24, "indent_type": "first",
                 "indent_chars": 2}},
      "spec": {"page": {"top_cm": 2.5, "bottom_cm": 2.5}}})");
    return dir / "profile.json";
  }();
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void run(benchmark::State& state, std::vector<std::string> args) {
  for (auto _ : state) {
    std::ostringstream out, err;
    if (format_checker::main(args, out, err) != 0) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out.str());
  }
}

void BM_CheckReport(benchmark::State& state) { run(state, {"format-checker", fixture().thesis.string()}); }

void BM_CheckReportWithProfile(benchmark::State& state) {
  run(state, {"format-checker", fixture().thesis.string(), "--profile", fixture().profile.string()});
}

void BM_CheckJson(benchmark::State& state) { run(state, {"format-checker", fixture().thesis.string(), "--json"}); }

}  // namespace

BENCHMARK(BM_CheckReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckReportWithProfile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckJson)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
