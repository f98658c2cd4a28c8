// render.cpp: the GB/T 7714 rewrite. An entry that parses into author, title and type
// is written "[n] 作者. 题名[J]. 来源." with its own words; any other entry is only
// normalised in white space and periods and flagged for a person to look at.
#include "core/ref_reformat/ref_reformat.h"

#include <string>
#include <utility>
#include <vector>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/ref_reformat/detail.h"

namespace ref_reformat {

const rx::Regex& detail::protected_spans() {
  static const rx::Regex PROTECTED(
      "(?:https?|ftp)://\\S+"
      "|www\\.\\S+"
      "|\\b10\\.\\d{4,9}/\\S+"
      "|\\b[A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)*\\.(?:com|org|net|edu|gov|cn|io|int|info)\\b(?:/\\S*)?");
  return PROTECTED;
}

namespace {

std::string number_prefix(long long num) { return "[" + num::format_int(num) + "] "; }

// Whether the entry puts a space after its "//": the standard's own examples write none
// ("[C]//第十届会议论文集"), and an entry keeps the form it chose.
bool joiner_spaced(std::string_view raw) {
  static const rx::Regex SPACED(std::string(detail::TYPE_MARKER) + "[ ]*//\\s");
  return SPACED.test(raw);
}

}  // namespace

std::string _fallback_normalize(std::string_view raw) {
  // One space after a period that runs into a letter or digit ("张三.Title" ->
  // "张三. Title"), but none between the digits of a number ("1.5") and none inside an
  // address or identifier. A period right before an address still gets its space
  // ("题名.www.cnki.net" -> "题名. www.cnki.net").
  static const std::string STOP = "[" + std::string(detail::FULL_STOP_CHARS) + "]";
  static const rx::Regex RUN_ON_PERIOD("(?<![0-9])" + STOP + "(?=[A-Za-z0-9])|" + STOP + "(?=[A-Za-z])");
  const std::string cleaned = _clean(raw);
  std::vector<std::pair<std::size_t, std::size_t>> kept;  // byte spans of addresses
  for (const rx::Match& m : detail::protected_spans().find_all(cleaned)) kept.emplace_back(m.byte_start(0), m.byte_end(0));
  // Matches come in text order and the spans are ordered and apart, so one index that
  // only moves forward finds the span a match may sit in: the walk stays linear.
  std::size_t next_span = 0;
  const std::string spaced = RUN_ON_PERIOD.replace(cleaned, [&](const rx::Match& m) {
    const std::size_t at = m.byte_start(0);
    while (next_span < kept.size() && kept[next_span].second <= at) ++next_span;
    if (next_span < kept.size() && at >= kept[next_span].first) return m.group(0);
    return m.group(0) + " ";
  });
  return uni::strip(spaced);
}

std::vector<ref_result> reformat(const std::vector<ref_entry>& refs) {
  std::vector<ref_result> out;
  out.reserve(refs.size());
  for (const ref_entry& r : refs) {
    const auto [f, conf] = parse_ref(r.raw);
    const std::string joiner = uni::strip(f.joiner);
    ref_result res;
    res.num = r.num;
    res.old_text = r.raw;
    res.conf = conf;
    if (!f.author.empty() && !f.type.empty()) {
      // The period after the marker and the final period go; the rewrite puts its own.
      const std::string src = detail::strip_chars(uni::strip(f.source), detail::FULL_STOPS_AND_SPACE);
      const std::string head = f.author + ". " + f.title + "[" + f.type + "]" + joiner;
      res.new_text = number_prefix(r.num) + head;
      if (!src.empty()) res.new_text += (joiner.empty() ? ". " : joiner_spaced(r.raw) ? " " : "") + src;
      res.new_text += ".";
      if (f.year.empty()) res.warn = WARN_NO_YEAR;
    } else {
      res.new_text = number_prefix(r.num) + _fallback_normalize(r.raw);
      res.warn = WARN_UNPARSED;
    }
    out.push_back(std::move(res));
  }
  return out;
}

}  // namespace ref_reformat
