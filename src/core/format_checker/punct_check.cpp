// punct_check.cpp: half-width punctuation written directly against Chinese characters,
// counted over the thesis before its reference list (whose entries use half-width marks
// by design) and quoted in up to five short excerpts.
#include "core/format_checker/format_checker.h"

#include <algorithm>

#include "core/common/numbers.h"
#include "core/common/unicode.h"

namespace format_checker {

static bool is_half_punct(char32_t cp) { return HALF_PUNCT.find(cp) != std::u32string_view::npos; }

std::vector<check_issue> check_punct(const Paras& paras) { return check_punct(paras, zones_of(paras)); }

std::vector<check_issue> check_punct(const Paras& paras, const docx::DocZones& zones) {
  const std::optional<std::size_t> ref_start = zones.ref_start;
  long long count = 0;
  std::vector<std::string> examples;
  for (std::size_t idx = 0; idx < paras.size(); ++idx) {
    if (ref_start && idx >= *ref_start) break;
    const std::u32string t = uni::decode(paras[idx].text);
    if (std::none_of(t.begin(), t.end(), is_cjk)) continue;
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (!is_half_punct(t[i])) continue;
      // Only the direct neighbours decide: a blank or a digit between keeps a mark legal.
      const bool left_cjk = i > 0 && is_cjk(t[i - 1]);
      const bool right_cjk = i + 1 < t.size() && is_cjk(t[i + 1]);
      if (!left_cjk && !right_cjk) continue;
      ++count;
      if (examples.size() < 5) {
        const std::size_t from = i >= 8 ? i - 8 : 0;
        const std::size_t to = std::min(t.size(), i + 8);
        std::u32string excerpt = t.substr(from, to - from);
        std::replace(excerpt.begin(), excerpt.end(), U'\n', U' ');
        examples.push_back(uni::encode(excerpt));
      }
    }
  }
  if (count == 0) return {};
  std::string msg = "中文正文检测到 " + num::format_int(count) + " 处半角标点（应为全角 ，。；：！？（））。示例：";
  for (std::size_t i = 0; i < examples.size(); ++i) msg += (i ? " │ " : "") + examples[i];
  return {{"中", msg}};
}

}  // namespace format_checker
