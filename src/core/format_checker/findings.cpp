// findings.cpp: severities, the rules several checks share (reference start, number
// lists, the chapter-cluster rule) and the small number helpers of detail.h.
#include "core/format_checker/format_checker.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/format_checker/detail.h"

namespace format_checker {

// Gives the checks their common lookups and arithmetic: severities become sort ranks or icons,
// zones show where the body opens, values are tallied, and long numbers are handled as digit
// strings. The index that body_opens_at finds serves as the lower bound in in_body_matter.
// DigitsLess, digits_increment and digits_minus rely on ASCII digits without leading zeros, so
// text from a thesis has to pass through canonical_digits first. A severity missing from the table
// ranks 3.
int sev_rank(std::string_view severity) {
  for (const auto& [sev, rank] : SEV_ORDER)
    if (sev == severity) return rank;
  return 3;
}

std::string_view sev_icon(std::string_view severity) {
  for (const auto& [sev, icon] : SEV_ICON)
    if (sev == severity) return icon;
  return {};
}

// The styles map is empty, so no style definition of the thesis takes part in this reading.
docx::DocZones zones_of(const Paras& paras) { return docx::read_zones(paras, docx::StylesMap{}); }

std::optional<std::size_t> find_ref_start(const Paras& paras) {
  // A table of contents lists the reference heading with its page number before the
  // list itself, and a table's header cell may begin with the keyword; taking either
  // would leave the whole thesis out of every check that stops at the references.
  return zones_of(paras).ref_start;
}

// A recognised first chapter wins; otherwise the first heading with a body level inside the body
// matter is taken, and nullopt means neither exists.
std::optional<std::size_t> body_opens_at(const docx::DocZones& zones) {
  if (zones.first_chap) return zones.first_chap;
  for (std::size_t i = 0; i < zones.size(); ++i)
    if (zones[i].role == docx::Role::Heading && zones[i].body_level() && zones[i].matter == docx::Matter::Body)
      return i;
  return std::nullopt;
}

bool in_body_matter(const docx::DocZones& zones, std::size_t i, std::optional<std::size_t> body_open) {
  // The bounds test must come first, as it guards the zones[i] read. Without a known opening the
  // bound is 0, so the matter alone decides.
  return i < zones.size() && zones[i].matter == docx::Matter::Body && i >= body_open.value_or(0);
}

std::string _fmt_nums(const std::vector<long long>& nums) {
  std::string out;
  for (std::size_t i = 0; i < nums.size(); ++i) {
    if (i) out += "、";
    out += num::format_int(nums[i]);
  }
  return out;
}

std::set<std::size_t> _demoted_chapter_indices(const Paras& paras, const docx::DocZones* zones) {
  // Holds a reading made here when the caller passes none, so that the pointer stays valid until
  // the return.
  std::optional<docx::DocZones> own;
  if (!zones) zones = &own.emplace(zones_of(paras));
  std::set<std::size_t> out;
  for (std::size_t i = 0; i < zones->size(); ++i)
    if ((*zones)[i].chapter_cluster) out.insert(i);
  return out;
}

// ---------------------------------------------------------------------------------------
// Counter

void Counter::add(const std::string& key, long long n) {
  // index_ maps a key to its position in items_, which keeps keys in first-met order; reordering
  // items_ would break those positions.
  auto it = index_.find(key);
  if (it == index_.end()) {
    index_.emplace(key, items_.size());
    items_.emplace_back(key, n);
  } else {
    items_[it->second].second += n;
  }
}

long long Counter::count(const std::string& key) const {
  auto it = index_.find(key);
  return it == index_.end() ? 0 : items_[it->second].second;
}

std::vector<std::pair<std::string, long long>> Counter::most_common(std::size_t n) const {
  std::vector<std::pair<std::string, long long>> out = items_;
  // Sorts a copy, and stably, so ties stay in first-met order: counts a 2, b 5, c 2 with n = 2
  // give b, a.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  if (out.size() > n) out.resize(n);
  return out;
}

// ---------------------------------------------------------------------------------------
// detail

namespace detail {

std::string size_entry(const std::string& sz) {
  const std::optional<long long> n = num::parse_int(sz);
  if (!n) return sz;
  return num::format_g(static_cast<double>(*n) / 2.0) + "pt";
}

bool holds_no_word(std::string_view text) {
  static const rx::Regex WORD("[\\p{L}\\p{N}]");
  // The note an author leaves where the text is still to come: "todo", "////…////TODO".
  static const rx::Regex TO_COME("(?<![\\p{L}\\p{N}])(?:todo|tbd|fixme)(?![\\p{L}\\p{N}])", rx::IGNORECASE);
  return !WORD.test(TO_COME.replace(text, ""));
}

std::optional<std::string> canonical_digits(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < digits.size();) {
    int d = uni::digit_value(uni::next_cp(digits, i));
    if (d < 0) return std::nullopt;
    // Zeros are skipped only until the first other digit, so "0070" gives "70"; a run of zeros
    // leaves nothing and becomes "0" below.
    if (out.empty() && d == 0) continue;
    out += static_cast<char>('0' + d);
  }
  if (out.empty()) out.push_back('0');
  return out;
}

bool DigitsLess::operator()(const std::string& a, const std::string& b) const {
  // Without leading zeros the longer string is the larger number; plain text order would put "10"
  // before "9".
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

std::string digits_increment(const std::string& a) {
  std::string out = a;
  // Carries from the right: "199" becomes "200", while "999" turns to "000" and gains a leading 1
  // after the loop.
  for (std::size_t i = out.size(); i-- > 0;) {
    if (out[i] != '9') {
      ++out[i];
      return out;
    }
    out[i] = '0';
  }
  return "1" + out;
}

static std::string unsigned_text(unsigned long long n) {
  char buf[24];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, n);
  (void)ec;
  return std::string(buf, p);
}

std::string digits_minus(const std::string& a, unsigned long long n) {
  const std::string b = unsigned_text(n);
  // Past this test a is at least b, so no borrow is left over after the leading digit.
  if (DigitsLess{}(a, b)) return "0";
  std::string out = a;
  int borrow = 0;
  // Subtracts from the last digit, with b read as 0 beyond its length: "1000" minus 1 gives
  // "0999", and the leading zero is cut below.
  for (std::size_t k = 0; k < out.size(); ++k) {
    std::size_t i = out.size() - 1 - k;
    int sub = borrow + (k < b.size() ? b[b.size() - 1 - k] - '0' : 0);
    int d = out[i] - '0' - sub;
    borrow = d < 0 ? 1 : 0;
    if (d < 0) d += 10;
    out[i] = static_cast<char>('0' + d);
  }
  std::size_t nz = out.find_first_not_of('0');
  return nz == std::string::npos ? "0" : out.substr(nz);
}

std::size_t abstract_title_length(std::string_view flat) {
  static constexpr std::string_view TITLES[] = {"摘要", "内容提要", "内容摘要", "中文摘要", "ABSTRACT", "Abstract",
                                                "SUMMARY", "Summary"};
  static constexpr std::pair<std::string_view, std::string_view> BRACKETS[] = {
      {"[", "]"}, {"【", "】"}, {"〔", "〕"}, {"［", "］"}};
  std::string_view close;
  std::size_t at = 0;
  for (const auto& [o, c] : BRACKETS)
    if (flat.starts_with(o)) {
      at = o.size();
      close = c;
    }
  for (std::string_view w : TITLES) {
    if (!flat.substr(at).starts_with(w)) continue;
    const std::size_t end = at + w.size();
    // The closing bracket counts only if it pairs with the opening one: in UTF-8 "[摘要]" gives 8
    // bytes and "[摘要" gives 7.
    return !close.empty() && flat.substr(end).starts_with(close) ? end + close.size() : end;
  }
  return 0;
}

double twips_to_cm2(long long twips) { return num::round_to(static_cast<double>(twips) / 1440.0 * 2.54, 2); }

std::string json_text(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return num::format_int(v.get<long long>());
  if (v.is_number_unsigned()) return unsigned_text(v.get<unsigned long long>());
  if (v.is_number_float()) return num::format_float(v.get<double>());
  if (v.is_boolean()) return v.get<bool>() ? "True" : "False";
  if (v.is_null()) return "None";
  return js::dump(v, -1);
}

const Json& member(const Json& obj, std::string_view key) {
  // Static, so the reference returned for a missing member outlives the call. A found member is a
  // reference into obj and lasts only as long as obj does.
  static const Json null_json;
  if (!obj.is_object()) return null_json;
  auto it = obj.find(std::string(key));
  return it == obj.end() ? null_json : *it;
}

}  // namespace detail

}  // namespace format_checker
