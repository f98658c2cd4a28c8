// The one-click fix of a large generated thesis (about 300 pages: 30 chapters with
// numbered sections, body text with half-width punctuation, tables with captions,
// floating and over-wide pictures, a reference list of 150 entries) beside the check of
// the same file, and the same thesis twice as long. The aim is the whole fix in under
// half a second, at most three times the check, and a cost that doubles with the length.
#include <benchmark/benchmark.h>

#include <map>
#include <sstream>

#include "core/common/fileio.h"
#include "core/format_checker/report.h"
#include "core/headings_fix/headings_fix.h"
#include "docx_fixture.h"
#include "thesis_parts.h"

namespace fs = std::filesystem;

namespace {

const char* SENTENCE = "本文研究了格式修正的方法,并在多个学校的模板上进行了实验验证。";

// Body text in the wrong font and size, so that the fix has work on every paragraph.
std::string para(const std::string& text) {
  return bench_thesis::para(text, "", "", R"(<w:rFonts w:eastAsia="楷体"/><w:sz w:val="21"/>)");
}
using bench_thesis::table;

std::string picture(bool floating) {
  const std::string graphic =
      R"(<wp:extent cx="7200000" cy="3600000"/><wp:docPr id="1" name="图"/><a:graphic><a:graphicData )"
      R"(uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic><pic:spPr><a:xfrm><a:ext cx="7200000" )"
      R"(cy="3600000"/></a:xfrm></pic:spPr></pic:pic></a:graphicData></a:graphic>)";
  const std::string drawing = floating ? R"(<wp:anchor behindDoc="0" distT="0" distB="0" distL="0" distR="0" simplePos="0" )"
                                         R"(relativeHeight="1" locked="0" layoutInCell="1" allowOverlap="1"><wp:simplePos x="0" y="0"/>)"
                                         R"(<wp:positionH relativeFrom="column"><wp:posOffset>0</wp:posOffset></wp:positionH>)"
                                         R"(<wp:positionV relativeFrom="paragraph"><wp:posOffset>0</wp:posOffset></wp:positionV>)" +
                                             graphic + "<wp:wrapTopAndBottom/></wp:anchor>"
                                       : "<wp:inline>" + graphic + "</wp:inline>";
  return "<w:p><w:r><w:drawing>" + drawing + "</w:drawing></w:r></w:p>";
}

fs::path make_thesis(const fs::path& dir, int chapters) {
  std::string body;
  for (const char* t : {"某某大学", "硕士学位论文", "论文题目：格式修正", "学位论文原创性声明", "摘要"}) body += para(t);
  for (int chap = 1; chap <= chapters; ++chap) {
    const std::string c = std::to_string(chap);
    body += para("第" + c + "章 研究内容");
    for (int sec = 1; sec <= 4; ++sec) {
      body += para(c + "." + std::to_string(sec) + " 小节标题");
      for (int i = 0; i < 25; ++i) body += para(std::string(SENTENCE) + SENTENCE + SENTENCE);
    }
    for (int k = 1; k <= 2; ++k) {
      body += para("表" + c + "-" + std::to_string(k) + " 实验结果");
      body += table();
      body += picture(k == 1);
      body += para("图" + c + "-" + std::to_string(k) + " 实验曲线");
    }
  }
  body += para("参考文献");
  for (int i = 1; i <= 150 * chapters / 30; ++i)
    body += para("[" + std::to_string(i) + "] 作者. 论文题目[J]. 学报, 2020, 3(2): 1-9.");
  body += para("致谢");
  body += R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1440" w:bottom="1440" w:left="1800" w:right="1800"/></w:sectPr>)";
  return testsupport::docx_with_body(dir / ("thesis_" + std::to_string(chapters) + ".docx"), body);
}

const char* PROFILE = R"({"source": "模板.docx",
  "headingStyles": {"1": {"styleId": "Heading1", "name": "论文一级标题", "level": 1}},
  "levels": {"1": {"zh_font": "黑体", "sz": 32}, "body": {"zh_font": "宋体", "sz": 24, "indent_type": "first", "indent_chars": 2},
             "table": {"zh_font": "黑体", "sz": 21, "align": "center"}, "figure": {"zh_font": "黑体", "sz": 21, "align": "center"},
             "reference": {"sz": 21, "hanging_tiers": [{"digits": 1, "cm": 0.6}, {"digits": 2, "cm": 0.74}]}},
  "spec": {"page": {"top_cm": 2.5, "bottom_cm": 2.5, "left_cm": 3, "right_cm": 3}},
  "tables": {"threeLine": true}})";

struct Fixture {
  testsupport::TempDir dir;
  std::map<int, fs::path> theses;
  const fs::path& thesis(int chapters) {
    auto it = theses.find(chapters);
    if (it == theses.end()) it = theses.emplace(chapters, make_thesis(dir.path(), chapters)).first;
    return it->second;
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_Fix(benchmark::State& state) {
  const fs::path src = fixture().thesis(static_cast<int>(state.range(0)));
  const Json profile = state.range(1) ? js::parse(PROFILE) : Json();
  const fs::path dst = fixture().dir / "fixed.docx";
  std::ostringstream err;
  for (auto _ : state) benchmark::DoNotOptimize(headings_fix::fix(src, dst, profile, {}, err));
}

void BM_Check(benchmark::State& state) {
  const fs::path src = fixture().thesis(static_cast<int>(state.range(0)));
  const Json profile = state.range(1) ? js::parse(PROFILE) : Json();
  for (auto _ : state) benchmark::DoNotOptimize(format_checker::_diagnose(src, profile));
}

}  // namespace

// Arguments: chapters (30 is about 300 pages), with a profile (1) or the generic rules (0).
BENCHMARK(BM_Fix)->Args({30, 0})->Args({30, 1})->Args({60, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check)->Args({30, 0})->Args({30, 1})->Args({60, 1})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
