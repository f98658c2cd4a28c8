// The shared text rules over 200,000-character texts: ordinary prose and shapes that
// make backtracking patterns work hardest (long digit runs, white-space runs, nesting,
// repeated pattern prefixes). Each must end promptly.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/doc/judgement/punct.h"
#include "core/doc/judgement/requirements.h"
#include "core/doc/judgement/template_comments.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/reading/typed_headings.h"

using namespace docx;

namespace {

// Hands one shared set of texts to each registered rule and times a whole pass over the set, so a
// figure is the sum over the texts and one slow shape raises it. fill builds a text by repeating a
// unit, texts keeps the built set for the life of the process, and BM_Rule walks it through a
// function pointer. The registered lambdas capture nothing, which is what lets them convert to
// that pointer.
constexpr std::size_t TEXT_CHARS = 200000;

// Appends whole units until at least TEXT_CHARS characters are reached; prefix and suffix come on
// top. Code points are counted, not bytes: "(中" is four bytes but two characters, so it is
// appended 100,000 times. The unit must not be empty, since its character count is the step of the
// second loop.
std::string fill(const std::string& prefix, const std::string& unit, const std::string& suffix = "") {
  std::string s = prefix;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < unit.size();) {  // code points of one unit
    unsigned char c = static_cast<unsigned char>(unit[i]);
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++chars;
  }
  for (std::size_t n = 0; n < TEXT_CHARS; n += chars) s += unit;
  return s + suffix;
}

const std::vector<std::string>& texts() {
  // Where a suffix is given it stands only at the far end, behind the whole repeated run.
  static const std::vector<std::string> T = {
      fill("第一章 ", "本文研究了格式检查的方法，并在多个学校的模板上进行了实验验证。"),
      fill("1 ", "1"),
      fill("1.1 绪论", " "),
      fill("1 绪", " 1"),
      fill("", "(中"),
      fill("", "第一章、"),
      fill("中文字体为", "宋"),
      fill("", "编号1-"),
      fill("", "编号1 以上 悬挂缩进 1"),
      fill("西文字体为", "A "),
      fill("上", "1.", "cm"),
      fill("", "\u3000"),
      fill("", "１"),
      fill("参考文献", " ", "x"),
  };
  return T;
}

void BM_Rule(benchmark::State& state, void (*rule)(const std::string&)) {
  for (auto _ : state)
    for (const std::string& t : texts()) rule(t);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Rule, detect_heading, [](const std::string& t) { benchmark::DoNotOptimize(detect_heading(t)); });
BENCHMARK_CAPTURE(BM_Rule, is_toc_residue, [](const std::string& t) { benchmark::DoNotOptimize(is_toc_residue(t)); });
BENCHMARK_CAPTURE(BM_Rule, looks_like_body,
                  [](const std::string& t) { benchmark::DoNotOptimize(_looks_like_body_despite_heading_style(t)); });
BENCHMARK_CAPTURE(BM_Rule, cn2int, [](const std::string& t) { benchmark::DoNotOptimize(cn2int(t)); });
// The three calls are timed together, so this figure is their sum.
BENCHMARK_CAPTURE(BM_Rule, structural_title, [](const std::string& t) {
  benchmark::DoNotOptimize(is_structural_title(t));
  benchmark::DoNotOptimize(classify_structural_title(t));
  benchmark::DoNotOptimize(is_cjk_font(t));
});
BENCHMARK_CAPTURE(BM_Rule, replace_punct, [](const std::string& t) { benchmark::DoNotOptimize(replace_punct_in_text(t)); });
BENCHMARK_CAPTURE(BM_Rule, parse_comment_spec,
                  [](const std::string& t) { benchmark::DoNotOptimize(parse_comment_spec(t)); });
BENCHMARK_CAPTURE(BM_Rule, comment_category, [](const std::string& t) {
  benchmark::DoNotOptimize(categorize_comment(t));
  benchmark::DoNotOptimize(split_reference_comment(t));
  benchmark::DoNotOptimize(parse_page_spec(t));
});

BENCHMARK_MAIN();
