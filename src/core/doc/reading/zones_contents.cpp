// zones_contents.cpp: tables of contents typed by hand, and chapter-like lines that stand
// close together. A typed block opens at its title (目录, Contents) and lists entries,
// each line that ends in a page number among them; it ends at the body's own heading (an
// entry's title again, whatever number each gives it: "1 绪论 1" then "第一章 绪论"), at
// prose and at a new page. Chapter lines within three records of each other list the
// chapters: they open the body only where no other numbered chapter does, and neither
// the check nor the fix takes them for headings.
#include <unordered_set>

#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/reading/typed_headings.h"
#include "core/doc/reading/zones_detail.h"
#include "core/doc/xml/names.h"

namespace docx {

namespace zones_detail {

namespace {

// Longest text, in bytes, that the contents tests look at: a contents entry is short.
constexpr std::size_t MAX_ENTRY_BYTES = 4 * MAX_ENTRY_CHARS;

// The title of a table of contents: 目录, 目次, Contents, Table of Contents.
bool is_contents_title(std::string_view stripped) {
  const std::string t = uni::lower(uni::remove_ws(stripped));
  return t == "目录" || t == "目次" || t == "contents" || t == "tableofcontents";
}

// The text that follows the last tab of `p` (a run's w:tab or a w:ptab), stripped;
// nullopt when `p` holds no tab. A contents entry puts its page number there.
std::optional<std::string> text_after_last_tab(Element p) {
  std::optional<std::string> after;
  for (Element e : p.iter()) {
    if ((e.is(W_TAB) && e.parent().is(W_R)) || e.is(W_PTAB)) after = std::string();
    else if (after && e.is(W_T)) *after += e.text();
  }
  if (after) *after = uni::strip(*after);
  return after;
}

// The title of a hand-typed contents entry, without its page number: the number (Arabic
// or Roman) that ends the line after dot leaders, or alone after the line's last tab.
// nullopt when the line does not end in a page number set apart that way, or in leaders
// alone.
std::optional<std::string> entry_title(Element p, std::string_view stripped) {
  static const rx::Regex LEADERS("^(.*?\\S)\\s*(?:[.．…·‥_—\\-]\\s*){2,}(?:\\d{1,4}|[IVXLCDMivxlcdm]{1,7})$");
  // A template's sample entry: leaders that wait for the page number, or end in a mark
  // that stands for it (「…………×」).
  static const rx::Regex BARE_LEADERS("^(.*?[^.．…·‥_—\\-\\s])\\s*(?:[.．…·‥_—\\-]\\s*){4,}×{0,3}$");
  if (auto m = BARE_LEADERS.match(stripped)) return m->group(1);
  static const rx::Regex PAGE_NUMBER("^(?:\\d{1,4}|[IVXLCDMivxlcdm]{1,7})$");
  static const rx::Regex TRAILING_NUMBER("^(.*?\\S)\\s*(?:\\d{1,4}|[IVXLCDMivxlcdm]{1,7})$");
  static constexpr std::u32string_view ROMAN = U"IVXLCDMivxlcdm";
  // Both forms end in a page number ($ also before a final line break): a line whose
  // last character can be neither a digit nor a Roman numeral's letter is no entry.
  const char32_t last = uni::last_cp(stripped);
  if (last != '\n' && uni::surely_not_digit(last) && ROMAN.find(last) == std::u32string_view::npos) return std::nullopt;
  if (auto m = LEADERS.match(stripped)) return m->group(1);
  auto m = TRAILING_NUMBER.match(stripped);
  if (!m || !p) return std::nullopt;
  const std::optional<std::string> after = text_after_last_tab(p);
  if (!after || !PAGE_NUMBER.match(*after)) return std::nullopt;
  return uni::strip(stripped.substr(0, stripped.size() - after->size()));
}

// Whether a title names something a table of contents lists: a numbered heading, a
// structural page, the reference list, an appendix, or a figure or table (a list of
// figures lists captions).
bool is_listable_title(std::string_view title) {
  const std::string t = uni::strip(title);
  if (t.empty() || uni::length(t) > MAX_ENTRY_CHARS) return false;
  return detect_heading(t).level || english_chapter_level(t) || is_structural_title(t) || is_reference_heading(t) ||
         classify_structural_title(t).has_value() || is_caption_label(t);
}

// What an entry and the heading it names share: the title without its number, white
// space or case ("1 绪论", "第一章 绪论" and "第1章绪论" are all "绪论"); the whole title
// where nothing follows the number.
std::string entry_key(std::string_view title) {
  static const rx::Regex NUMBER(
      "^(?:第[一二三四五六七八九十百千\\d]+[章篇编节]|\\d{1,3}(?:\\s*[.．]\\s*\\d{1,3})*[.．、]?|[一二三四五六七八九十]+、|"
      "chapter\\s*(?:\\d{1,2}|[ivx]{1,5}|one|two|three|four|five|six|seven|eight|nine|ten))\\s*[:：]?",
      rx::IGNORECASE);
  const std::string t = uni::lower(uni::remove_ws(title));
  if (auto m = NUMBER.match(t)) {
    const std::string rest = t.substr(m->byte_end(0));
    if (!rest.empty()) return rest;
  }
  return t;
}

}  // namespace

void mark_typed_contents(const Reading& r, const std::vector<bool>& residue) {
  static const rx::Regex PAGE_NUMBER_END("^(.*?\\S)\\s*\\d{1,3}$");
  std::vector<ParaZone>& zones = r.zones;
  const std::size_t n = r.paras.size();
  // Each body line's entry title, where it ends in a page number; residue reads as one.
  std::vector<std::optional<std::string>> titles(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view t = r.texts[i];
    if (zones[i].place != Place::Body || t.empty() || t.size() > MAX_ENTRY_BYTES) continue;
    titles[i] = entry_title(r.paras[i].el, t);
    if (!titles[i] && residue[i])
      if (auto m = PAGE_NUMBER_END.match(t)) titles[i] = m->group(1);
  }
  bool in_block = false;
  std::unordered_set<std::string> listed;
  for (std::size_t i = 0; i < n; ++i) {
    ParaZone& z = zones[i];
    if (z.place != Place::Body) {
      in_block = false;
      continue;
    }
    const std::string_view t = r.texts[i];
    if (in_block && z.new_page && !t.empty()) in_block = false;
    if (t.empty()) continue;
    if (residue[i]) {
      // A leftover such as "第一章 绪论 1" or "第一章 绪论……1": its title, without the
      // leaders, is listed, so that the body's own heading ends the block even where no
      // page break comes before it.
      z.contents = true;
      if (in_block && titles[i]) listed.insert(entry_key(*titles[i]));
      continue;
    }
    if (t.size() > MAX_ENTRY_BYTES) {
      in_block = false;
      continue;
    }
    if (is_contents_title(t)) {
      z.contents = true;
      in_block = true;
      listed.clear();
      continue;
    }
    // Inside a block every line that ends in a page number is an entry ("Introduction……1");
    // outside one, only a line that names what contents list, with the number Word's
    // numbering shows before it.
    if (titles[i] && (in_block || is_listable_title(z.word_label + " " + *titles[i]))) {
      z.contents = true;
      if (in_block) listed.insert(entry_key(*titles[i]));
      continue;
    }
    if (is_reference_toc_line(t)) {
      z.contents = true;
      continue;
    }
    if (!in_block) continue;
    // A line without a page number: an entry of a block typed without them, or the body's
    // own first heading, the title of an entry met before.
    if (is_listable_title(t) && !_looks_like_body_despite_heading_style(t) && listed.insert(entry_key(t)).second) {
      z.contents = true;
      continue;
    }
    in_block = false;
  }
}

}  // namespace zones_detail

std::vector<bool> chapter_cluster(const std::vector<std::string_view>& stripped, const std::vector<bool>& candidate) {
  static const rx::Regex CHAPTER_LIKE_RE{std::string(CHAPTER_LIKE)};
  std::vector<std::size_t> cands;
  // A chapter-like line begins with 第, so a text that does not needs no match.
  for (std::size_t i = 0; i < stripped.size(); ++i)
    if (candidate[i] && stripped[i].starts_with("第") && CHAPTER_LIKE_RE.match(stripped[i])) cands.push_back(i);
  // Candidates are ascending, so a neighbour within reach is always the previous or the next one.
  std::vector<bool> out(stripped.size(), false);
  for (std::size_t k = 0; k < cands.size(); ++k) {
    const bool near_prev = k > 0 && cands[k] - cands[k - 1] <= CHAPTER_CLUSTER_REACH;
    const bool near_next = k + 1 < cands.size() && cands[k + 1] - cands[k] <= CHAPTER_CLUSTER_REACH;
    if (near_prev || near_next) out[cands[k]] = true;
  }
  return out;
}

bool is_chapter_sentence(std::string_view stripped) {
  static const std::u32string_view SENTENCE_END = U"。！？；";
  static const rx::Regex PAREN_GROUP("[（(][^（）()]*[）)]");
  if (_looks_like_body_despite_heading_style(stripped)) return true;
  // "第二章为相关技术，……" and "第五章：介绍……。": a chapter's title holds no comma, but
  // in a note in brackets ("第一章 XXXX（三号黑体，加粗）"), and ends as no sentence does.
  if (!stripped.starts_with("第")) return false;
  if (SENTENCE_END.find(uni::last_cp(stripped)) != std::u32string_view::npos) return true;
  return stripped.find("，") != std::string_view::npos && PAREN_GROUP.replace(stripped, "").find("，") != std::string::npos;
}

namespace zones_detail {

void mark_chapter_clusters(const Reading& r) {
  std::vector<ParaZone>& zones = r.zones;
  std::vector<std::string_view> stripped(zones.size());
  std::vector<bool> candidate(zones.size(), false);
  for (std::size_t i = 0; i < zones.size(); ++i) {
    const ParaZone& z = zones[i];
    stripped[i] = r.texts[i];  // a text box's anchor without the box's lines
    // A heading its style or outline level makes stands where it stands, and a sentence
    // that opens with a chapter ("第二章为……，") is no line of a list of chapters.
    const bool styled_heading = z.role == Role::Heading && (z.style_level || z.outline_level);
    candidate[i] = !z.contents && z.role != Role::Copy && !styled_heading && !stripped[i].empty() &&
                   stripped[i].starts_with("第") && !is_chapter_sentence(stripped[i]);
  }
  const std::vector<bool> cluster = chapter_cluster(stripped, candidate);
  for (std::size_t i = 0; i < zones.size(); ++i) zones[i].chapter_cluster = cluster[i];
}

}  // namespace zones_detail

}  // namespace docx
