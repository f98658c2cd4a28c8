// punct.cpp: half-width punctuation after Chinese characters, and ASCII parentheses
// around Chinese text, to their full-width forms.
#include "core/docxutils/punct.h"

#include <stdexcept>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/docxutils/names.h"

namespace docx {

const std::vector<std::pair<std::string, std::string>> PUNCT_LABELS = {
    {"comma", "半角逗号→全角逗号"},      {"semicolon", "半角分号→全角分号"},
    {"colon", "半角冒号→全角冒号"},      {"question", "半角问号→全角问号"},
    {"exclaim", "半角感叹号→全角感叹号"}, {"parenthesis", "半角括号→全角括号"},
};

namespace {

// Extension A, the hexagram symbols between, and the unified ideographs. Kana, Hangul,
// CJK punctuation and the supplementary planes are deliberately not counted.
bool is_cjk_cp(char32_t cp) { return cp >= 0x3400 && cp <= 0x9FFF; }

void count_one(punct_counts& counts, const std::string& kind) {
  counts[kind] = counts.value(kind, 0LL) + 1;
}

long long count_value(const Json& v) {
  if (v.is_number_integer()) return v.get<long long>();
  auto d = js::number_value(v);
  return d ? static_cast<long long>(*d) : 0;
}

}  // namespace

bool _is_cjk(std::string_view ch) {
  if (ch.empty()) return false;
  std::size_t pos = 0;
  return is_cjk_cp(uni::next_cp(ch, pos));
}

std::pair<std::string, punct_counts> replace_punct_in_text(std::string_view text) {
  punct_counts counts = Json::object();
  if (text.empty()) return {std::string(text), counts};
  std::u32string cps = uni::decode(text);
  const std::size_t n = cps.size();

  // cjk_before[i]: number of CJK characters in cps[0, i), so that whether a pair holds
  // one is a subtraction, whatever the nesting.
  std::vector<std::size_t> cjk_before(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) cjk_before[i + 1] = cjk_before[i] + (is_cjk_cp(cps[i]) ? 1 : 0);

  std::vector<bool> convert_paren(n, false);
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < n; ++i) {
    if (cps[i] == U'(') {
      open.push_back(i);
    } else if (cps[i] == U')' && !open.empty()) {
      const std::size_t o = open.back();
      open.pop_back();
      if (cjk_before[i] - cjk_before[o + 1] > 0) convert_paren[o] = convert_paren[i] = true;
    }
  }

  // Only the character before a mark decides; replacements never create or change a CJK
  // character, so testing the original text is the same as testing the rewritten one.
  for (std::size_t i = 0; i < n; ++i) {
    const bool after_cjk = i > 0 && is_cjk_cp(cps[i - 1]);
    switch (cps[i]) {
      case U',': if (after_cjk) { cps[i] = U'，'; count_one(counts, "comma"); } break;
      case U';': if (after_cjk) { cps[i] = U'；'; count_one(counts, "semicolon"); } break;
      case U':': if (after_cjk) { cps[i] = U'：'; count_one(counts, "colon"); } break;
      case U'?': if (after_cjk) { cps[i] = U'？'; count_one(counts, "question"); } break;
      case U'!': if (after_cjk) { cps[i] = U'！'; count_one(counts, "exclaim"); } break;
      case U'(': if (convert_paren[i]) { cps[i] = U'（'; count_one(counts, "parenthesis"); } break;
      case U')': if (convert_paren[i]) { cps[i] = U'）'; count_one(counts, "parenthesis"); } break;
      default: break;
    }
  }
  if (counts.empty()) return {std::string(text), counts};
  return {uni::encode(cps), counts};
}

std::string punct_counts_summary(const punct_counts& counts) {
  if (!counts.is_object()) throw std::invalid_argument("punct_counts_summary: counts must be a JSON object");
  std::string out;
  for (const auto& [kind, label] : PUNCT_LABELS) {
    auto it = counts.find(kind);
    if (it == counts.end()) continue;
    if (!out.empty()) out += "；";
    out += label + " ×" + num::format_int(count_value(*it));
  }
  return out;
}

long long punct_total(const punct_counts& counts) {
  if (!counts.is_object()) return 0;
  long long total = 0;
  for (const auto& [kind, v] : counts.items()) total += count_value(v);
  return total;
}

punct_counts replace_punct_in_paragraph(Element p) {
  punct_counts total = Json::object();
  for (Element t : p.iter(W_T)) {
    auto [text, counts] = replace_punct_in_text(t.text());
    if (counts.empty()) continue;
    t.set_text(text);
    for (const auto& [kind, v] : counts.items()) total[kind] = total.value(kind, 0LL) + v.get<long long>();
  }
  return total;
}

}  // namespace docx
