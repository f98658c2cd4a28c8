// Pattern time per MB: heading detection and the reference parser over texts dense in
// matches (one match every few characters), at 256 KB and 1 MB. A pattern use that is
// linear in its subject shows the same s/MB at both sizes; a walk that redoes work per
// match shows s/MB growing with the size.
#include <benchmark/benchmark.h>

#include <string>

#include "core/doc/reading/typed_headings.h"
#include "core/ref_reformat/ref_reformat.h"

namespace {

constexpr double BYTES_PER_MB = 1024.0 * 1024.0;

std::string repeat_to(std::string text, const std::string& unit, std::size_t bytes) {
  while (text.size() < bytes) text += unit;
  return text;
}

// The texts, each `bytes` long: what the rule is handed and why it is dense in matches.
std::string heading_text(std::size_t bytes, int kind) {
  switch (kind) {
    case 0: return repeat_to("第一章 ", "（第二章）", bytes);  // a parenthesised group per unit
    case 1: return repeat_to("一、", "二、", bytes);            // an ordinal per unit
    default: return repeat_to("1 ", "a 1 ", bytes);             // digits and spaces for the TOC test
  }
}

std::string reference_text(std::size_t bytes) {
  // Spaces, separators, periods and years: every cleaner and splitter matches often.
  return repeat_to("张三, 李四. ", "Smith J , Doe A . 题名[J]. 期刊,  2020 ;  3 (2) : 1-9.a ", bytes);
}

void per_mb(benchmark::State& state, std::size_t bytes) {
  state.counters["s/MB"] = benchmark::Counter(static_cast<double>(bytes) / BYTES_PER_MB,
                                              benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

void BM_DetectHeading(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0));
  const std::string texts[] = {heading_text(bytes, 0), heading_text(bytes, 1), heading_text(bytes, 2)};
  for (auto _ : state)
    for (const auto& t : texts) {
      benchmark::DoNotOptimize(docx::detect_heading(t));
      benchmark::DoNotOptimize(docx::is_toc_residue(t));
      benchmark::DoNotOptimize(docx::_looks_like_body_despite_heading_style(t));
    }
  per_mb(state, bytes * 3);
}

void BM_ReferenceParser(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0));
  const std::string text = reference_text(bytes);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ref_reformat::_clean_author(text));
    benchmark::DoNotOptimize(ref_reformat::parse_ref(text));
    benchmark::DoNotOptimize(ref_reformat::_fallback_normalize(text));
    benchmark::DoNotOptimize(ref_reformat::reformat({{1, text}}));
  }
  per_mb(state, bytes);
}

// Addresses next to run-on periods: the fallback normaliser keeps the periods inside
// every address and spaces the others.
void BM_ReferenceAddresses(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0));
  const std::string text = repeat_to("", "题名.Www a.b.com 题名.Next ", bytes);
  for (auto _ : state) benchmark::DoNotOptimize(ref_reformat::_fallback_normalize(text));
  per_mb(state, bytes);
}

}  // namespace

BENCHMARK(BM_DetectHeading)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceParser)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceAddresses)->Arg(64 << 10)->Arg(256 << 10)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
