// parse_entry.cpp: one reference entry cut at its GB/T 7714 type marker ("[J]",
// "[C]//", "[EB/OL]") into authors and title before it, source and year after it, with
// a confidence score; and the two cleaners that normalise white space and separators
// without touching the wording.
#include "core/ref_reformat/ref_reformat.h"

#include <algorithm>
#include <string>

#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/ref_reformat/detail.h"

namespace ref_reformat {

namespace {

// Confidence steps, in hundredths.
constexpr confidence BASE_CONF = 50;
constexpr confidence STEP_CONF = 15;        // type marker, year, author-title split
constexpr confidence COMPLETE_BONUS = 20;   // author, title and type all found
constexpr confidence TITLED_BONUS = 10;     // title and type found
constexpr confidence MAX_CONF = 100;

// Line feeds and every run of white space become one space; both ends trimmed.
std::string collapse_ws(std::string_view text) {
  static const rx::Regex WS("\\s+");
  return uni::strip(WS.replace(text, " "));
}

}  // namespace

namespace detail {

static bool in(std::u32string_view chars, char32_t c) { return chars.find(c) != std::u32string_view::npos; }

std::string lstrip_chars(std::string_view text, std::u32string_view chars) {
  const std::u32string cps = uni::decode(text);
  std::size_t b = 0;
  while (b < cps.size() && in(chars, cps[b])) ++b;
  return uni::encode(std::u32string_view(cps).substr(b));
}

std::string rstrip_chars(std::string_view text, std::u32string_view chars) {
  std::u32string cps = uni::decode(text);
  while (!cps.empty() && in(chars, cps.back())) cps.pop_back();
  return uni::encode(cps);
}

std::string strip_chars(std::string_view text, std::u32string_view chars) {
  return rstrip_chars(lstrip_chars(text, chars), chars);
}

}  // namespace detail

std::string _clean(std::string_view text) {
  static const rx::Regex STRAY_PERIOD("([,，、;；:：])\\s*[" + std::string(detail::FULL_STOP_CHARS) + "]+");
  if (text.empty()) return {};
  return uni::strip(STRAY_PERIOD.replace(collapse_ws(text), "\\1"));
}

std::string _clean_author(std::string_view author) {
  static const rx::Regex SPACE_BEFORE("\\s+([,，;；])");
  static const rx::Regex SPACE_AFTER("([,，;；])\\s+");
  std::string s = _clean(author);
  s = SPACE_BEFORE.replace(s, "\\1");
  s = SPACE_AFTER.replace(s, "\\1 ");
  return uni::strip(s);
}

std::pair<ref_fields, confidence> parse_ref(std::string_view raw) {
  static const rx::Regex MARKER(std::string(detail::TYPE_MARKER) + "[ ]*(//)?");
  static const rx::Regex YEAR{detail::YEAR};
  static const std::string STOPS(detail::FULL_STOP_CHARS);
  // The period of an initial that a separator follows ("Krizhevsky A., Sutskever I.")
  // stands inside the author list.
  static const rx::Regex AUTHOR_TITLE_SPLIT("[" + STOPS + "](?=\\s*[^a-z\\s" + STOPS + ",，;；、])");

  const std::string text = collapse_ws(raw);
  ref_fields f;
  confidence conf = BASE_CONF;

  std::string head = text, tail;
  const auto marker = MARKER.search(text);
  if (marker) {
    f.type = marker->group(1);
    f.joiner = marker->has(2) ? "//" : "";
    conf += STEP_CONF;
    head = uni::strip(std::string_view(text).substr(0, marker->byte_start(0)));
    tail = uni::strip(std::string_view(text).substr(marker->byte_end(0)));
  }

  // A year in the title is never taken once the marker tells title from source.
  if (auto y = YEAR.search(marker ? tail : text)) {
    f.year = y->group(0);
    conf += STEP_CONF;
  }

  if (!head.empty()) {
    if (auto split = AUTHOR_TITLE_SPLIT.search(head)) {
      const std::string author = uni::strip(std::string_view(head).substr(0, split->byte_start(0)));
      const std::string title = uni::strip(std::string_view(head).substr(split->byte_end(0)));
      if (!author.empty() && !title.empty()) {
        f.author = _clean_author(author);
        f.title = detail::rstrip_chars(title, detail::FULL_STOPS_AND_SPACE);
        conf += STEP_CONF;
      }
    } else {
      f.title = _clean(head);
    }
  }

  if (!tail.empty()) f.source = _clean(tail);

  if (!f.author.empty() && !f.title.empty() && !f.type.empty())
    conf = std::min(conf + COMPLETE_BONUS, MAX_CONF);
  else if (!f.title.empty() && !f.type.empty())
    conf = std::min(conf + TITLED_BONUS, MAX_CONF);
  return {f, conf};
}

}  // namespace ref_reformat
