// punct.cpp: half-width punctuation after Chinese characters, and ASCII parentheses
// around Chinese text, to their full-width forms.
#include "core/doc/judgement/punct.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <stdexcept>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/doc/judgement/conformance.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/reading/zones.h"
#include "core/doc/xml/names.h"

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

namespace {

// The kinds of replacement; a Replacement names its kind by its place here.
constexpr const char* KINDS[] = {"comma", "semicolon", "colon", "question", "exclaim", "parenthesis"};
enum Kind : std::uint8_t { COMMA, SEMICOLON, COLON, QUESTION, EXCLAIM, PARENTHESIS };

// One mark the normaliser replaces: its code point position, its full-width form, its kind.
struct Replacement {
  std::size_t at;
  char32_t to;
  Kind kind;
};

// The replacements in `cps`, in text order.
std::vector<Replacement> replacements_in(std::u32string_view cps) {
  const std::size_t n = cps.size();
  std::vector<Replacement> out;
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
      case U',': if (after_cjk) out.push_back({i, U'，', COMMA}); break;
      case U';': if (after_cjk) out.push_back({i, U'；', SEMICOLON}); break;
      case U':': if (after_cjk) out.push_back({i, U'：', COLON}); break;
      case U'?': if (after_cjk) out.push_back({i, U'？', QUESTION}); break;
      case U'!': if (after_cjk) out.push_back({i, U'！', EXCLAIM}); break;
      case U'(': if (convert_paren[i]) out.push_back({i, U'（', PARENTHESIS}); break;
      case U')': if (convert_paren[i]) out.push_back({i, U'）', PARENTHESIS}); break;
      default: break;
    }
  }
  return out;
}

// Every replacement is of one of these marks (a closing parenthesis only with an
// opening one): text without them is not decoded.
bool may_hold_marks(std::string_view text) { return text.find_first_of(",;:?!(") != std::string_view::npos; }

// The replacements made, by kind, in the order the kinds were first met: the order the
// counts' JSON keeps.
class Tally {
 public:
  void add(Kind k) {
    if (numbers_[k]++ == 0) order_[kinds_met_++] = k;
  }
  punct_counts counts() const {
    punct_counts out = Json::object();
    for (std::size_t i = 0; i < kinds_met_; ++i) out[KINDS[order_[i]]] = numbers_[order_[i]];
    return out;
  }

 private:
  std::array<long long, std::size(KINDS)> numbers_{};
  std::array<Kind, std::size(KINDS)> order_{};
  std::size_t kinds_met_ = 0;
};

// Applies `reps` to `cps` and counts them by kind into `tally`.
void apply(std::u32string& cps, const std::vector<Replacement>& reps, Tally& tally) {
  for (const Replacement& r : reps) {
    cps[r.at] = r.to;
    tally.add(r.kind);
  }
}

// Whether the text belongs to code set inline in a sentence (is_code_run): code keeps its marks.
bool in_code_run(Element t) {
  const Element run = t.parent();
  return run.is(W_R) && is_code_run(run);
}

// The w:t elements of the paragraph's own text, in order.
void collect_own_texts(Element e, std::vector<Element>& out) {
  each_own_text(e, [&](Element t) { out.push_back(t); });
}

}  // namespace

std::pair<std::string, punct_counts> replace_punct_in_text(std::string_view text) {
  if (!may_hold_marks(text)) return {std::string(text), Json::object()};
  std::u32string cps = uni::decode(text);
  const std::vector<Replacement> reps = replacements_in(cps);
  if (reps.empty()) return {std::string(text), Json::object()};
  Tally tally;
  apply(cps, reps, tally);
  return {uni::encode(cps), tally.counts()};
}

std::vector<std::size_t> punct_fix_positions(std::u32string_view text) {
  std::vector<std::size_t> at;
  for (const Replacement& r : replacements_in(text)) at.push_back(r.at);
  return at;
}

std::vector<std::size_t> punct_fix_positions(Element p) {
  std::vector<Element> ts;
  collect_own_texts(p, ts);
  std::vector<std::size_t> at;
  std::size_t offset = 0;
  for (Element t : ts) {
    const std::u32string cps = uni::decode(t.text());
    if (!in_code_run(t))
      for (const Replacement& r : replacements_in(cps)) at.push_back(offset + r.at);
    offset += cps.size();
  }
  return at;
}

// punct_fix_applies, all but the structural title test, which needs the text.
static bool zone_applies(const DocZones& zones, std::size_t idx, Element p) {
  // Without a chapter heading, the cover and the abstracts cannot be told from the body.
  if (!zones.first_chap) return false;
  const ParaZone& zone = zones[idx];
  if (zone.matter != Matter::Body || zone.place != Place::Body || zone.contents) return false;
  if (zone.role != Role::Prose && zone.role != Role::ListItem) return false;
  // A picture's line: what stands beside the picture is its label, not a sentence.
  return !p.contains(W_DRAWING) && !p.contains(W_PICT);
}

bool punct_fix_applies(const DocZones& zones, std::size_t idx, Element p, std::string_view stripped) {
  return zone_applies(zones, idx, p) && !is_structural_title(stripped);
}

bool punct_fix_applies(const DocZones& zones, std::size_t idx, Element p) {
  return zone_applies(zones, idx, p) && !is_structural_title(uni::strip_view(own_text(p)));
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

std::size_t full_width_room(std::string_view text) {
  // Each mark is one byte, and its full-width form (U+FF01 to U+FF1B) three.
  std::size_t marks = 0;
  for (const char c : text)
    if (c == ',' || c == ';' || c == ':' || c == '?' || c == '!' || c == '(' || c == ')') ++marks;
  return 2 * marks;
}

punct_counts replace_punct_in_paragraph(Element p) {
  std::vector<Element> ts;
  collect_own_texts(p, ts);
  Tally tally;  // over the paragraph's texts in turn
  std::u32string cps;
  for (Element t : ts) {
    const std::string_view text = t.text();
    if (!may_hold_marks(text) || in_code_run(t)) continue;
    cps = uni::decode(text);
    const std::vector<Replacement> reps = replacements_in(cps);
    if (reps.empty()) continue;
    apply(cps, reps, tally);
    // Each text is rewritten once: in its room when it has enough, else in room of exactly
    // its size, since room for further growth would stay unused.
    t.set_text_exact(uni::encode(cps));
  }
  return tally.counts();
}

}  // namespace docx
