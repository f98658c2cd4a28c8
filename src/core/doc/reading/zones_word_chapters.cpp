// zones_word_chapters.cpp: chapter titles that Word numbers as the first level of a list
// ("1." before 「研究背景及意义」 in Normal, its sections typed 1.1, 1.2 under it). Word's
// numbers alone make such a line a list item, and so does a thesis's list of points
// numbered "1." in bold, so a line is read as a chapter only where every sign agrees:
// the number is a lone one at the list's first level, the line is set as a title (bold,
// or larger than the body) and short with no mark of a sentence, the first heading under
// it is its first section typed with its number ("1.1" under "1."), and its number goes
// on from the chapter before it and into the chapter after it ("3大学生…" after "2.").
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/reading/typed_headings.h"
#include "core/doc/reading/zones_detail.h"
#include "core/doc/xml/names.h"

namespace docx::zones_detail {

namespace {

// A chapter's title is a line; a list's point may run on.
constexpr std::size_t MAX_TITLE_CHARS = 30;

// The value of a lone number Word shows at a list's first level ("1.", "2、", "3"); nullopt
// for any other label, a bullet, or a deeper level.
std::optional<long long> lone_first_level_number(const std::optional<WordNumber>& n) {
  static const rx::Regex LONE("^\\d{1,2}[.．、]?$");
  if (!n || n->ilvl != 0 || !LONE.match(uni::strip_view(n->label))) return std::nullopt;
  return n->value;
}

// Whether the first heading after paragraph `i` is the first section of chapter `n`, its
// number typed ("1.1研究背景" under "1."): a second-level heading whose number opens n.1.
bool first_section_follows(const Reading& r, std::size_t i, long long n) {
  static const rx::Regex FIRST_SECTION("^(\\d{1,2})[.．]1(?![.．]?\\d)");
  for (std::size_t k = i + 1; k < r.zones.size(); ++k) {
    const ParaZone& z = r.zones[k];
    if (!z.body_level() || z.role == Role::Empty || z.role == Role::Copy) continue;
    if (z.word_numbered && lone_first_level_number(r.labels[k])) return false;  // the list's next item
    if (z.role != Role::Heading) continue;
    const auto m = FIRST_SECTION.match(r.texts[k]);
    return z.heading_level == 2 && m && cn2int(m->group(1)) == n;
  }
  return false;
}

}  // namespace

void mark_word_numbered_chapters(const Reading& r, const StylesMap& styles) {
  std::vector<ParaZone>& zones = r.zones;
  const long long body_size = body_size_half_points(styles);
  const auto titled_item = [&](std::size_t i) -> std::optional<long long> {
    const ParaZone& z = zones[i];
    const std::string_view t = r.texts[i];
    if (z.role != Role::ListItem || !z.body_level() || !z.word_numbered || z.word_bullet || z.text_level ||
        uni::length(t) > MAX_TITLE_CHARS || ends_as_sentence(t))
      return std::nullopt;
    const std::optional<long long> n = lone_first_level_number(r.labels[i]);
    if (!n || !(set_bold(r.paras[i], styles) || set_larger_than_body(r.paras[i], body_size, styles)) ||
        !first_section_follows(r, i, *n))
      return std::nullopt;
    return n;
  };
  // The chapters in order, with the number each shows (0 for none): the headings of the
  // first level and the items that may be chapters.
  struct Chapter {
    std::size_t at;
    long long number;
    bool item;
    std::string list;  // an item's list: its numbering instance, its own or its style's
  };
  std::vector<Chapter> chapters;
  for (std::size_t i = 0; i < zones.size(); ++i) {
    const ParaZone& z = zones[i];
    if (z.role == Role::Heading && z.heading_level == 1 && !z.chapter_cluster) {
      const std::optional<ChapterNumber> n = chapter_number(z.word_label + std::string(r.texts[i]));
      chapters.push_back({i, n ? n->value : 0, false, {}});
    } else if (const std::optional<long long> n = titled_item(i)) {
      std::string list(r.paras[i].el.child(W_PPR).child(W_NUMPR).child(W_NUMID).attr(W_VAL));
      if (list.empty()) list = r.facts.of(r.paras[i].style).num_id.value_or("");
      chapters.push_back({i, *n, true, std::move(list)});
    }
  }
  // An item's number goes on from the last chapter before it that shows one (the first
  // chapter's is 1) and into the next one that shows one. An item whose number does not
  // is its list's, and so are the other items of that list: they show no chapter's
  // number, and the items beside them are weighed again without them.
  std::vector<bool> dropped(chapters.size(), false);
  const auto number = [&](std::size_t c) { return dropped[c] ? 0 : chapters[c].number; };
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t c = 0; c < chapters.size(); ++c) {
      if (!chapters[c].item || dropped[c]) continue;
      const long long n = chapters[c].number;
      long long before = 0, after = 0;
      for (std::size_t k = c; k-- > 0 && !before;) before = number(k);
      for (std::size_t k = c + 1; k < chapters.size() && !after; ++k) after = number(k);
      if (before + 1 == n && (!after || after == n + 1)) continue;
      for (std::size_t k = 0; k < chapters.size(); ++k)
        if (chapters[k].item && chapters[k].list == chapters[c].list) dropped[k] = true;
      changed = true;
    }
  }
  for (std::size_t c = 0; c < chapters.size(); ++c) {
    if (!chapters[c].item || dropped[c]) continue;
    ParaZone& z = zones[chapters[c].at];
    z.role = Role::Heading;
    z.heading_level = 1;
    z.heading_by_style = false;
    z.reads_as_body = false;
  }
}

}  // namespace docx::zones_detail
