// zones_captions.cpp: captions and figure notes read by where they stand. A caption longer
// than a caption line ("图4-10：各辅助条件下新陈代谢率（第一行左：无辅助，……）", an English
// caption of two lines) is still the caption its reader sees where it stands as one:
// centred, or against its picture or table. A note under a figure's caption, centred with
// it ("(其中1为WiFiMCU主控；2为GPS天线；……)"), belongs to the figure as its caption does, and
// so does the caption's second line typed as a paragraph of its own, centred in the
// caption's size below the prose's. The size tells a caption from prose where its words do
// not: the prose of the body is set larger.
#include <map>

#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/reading/zones_detail.h"

namespace docx::zones_detail {

namespace {

// How many blank lines may stand between a caption and its picture or table.
constexpr std::size_t MAX_BLANKS_TO_FIGURE = 2;

bool centred(const Reading& r, std::size_t i) {
  const std::string_view own = prop(r.paras[i].ppr, "jc");
  return own.empty() ? r.facts.of(r.paras[i].style).centred : own == "center";
}

// Whether a picture or a table stands next to record `i`, before it (`step` -1) or after it
// (+1): in the nearest record with text in the body or a table, or in the blank lines
// between them. A text box's lines go with their anchor and are passed over.
bool beside_figure(const Reading& r, std::size_t i, int step) {
  std::size_t blanks = 0;
  for (std::size_t k = i; ;) {
    if ((step < 0 && k == 0) || (step > 0 && k + 1 >= r.zones.size())) return false;
    k = step < 0 ? k - 1 : k + 1;
    const ParaZone& z = r.zones[k];
    if (z.place == Place::TextBox || z.role == Role::Copy) continue;
    if (z.place == Place::TableCell || has_picture(r.paras[k].el)) return true;
    if (!r.texts[k].empty() || ++blanks > MAX_BLANKS_TO_FIGURE) return false;
  }
}

// Whether a text opens with a caption's label and number and goes on as a sentence about
// the figure or table ("图4-1所示为……", "表2显示……", "Figure 3 shows …").
bool speaks_of_figure(std::string_view t) {
  static const rx::Regex SENTENCE(
      "^[（(]?\\s*(?:续\\s*)?(?:表|图|Table|Tab\\.?|Figure|Fig\\.?)\\s*[\\dA-Za-z一二三四五六七八九十]*"
      "(?:\\s*[-.．‐–—]\\s*\\d+)*\\s*(?:所示|显示|中|为|是|给出|表明|说明|可见|可以|可知|反映|展示|描述|列出|列举|对比|比较|"
      "的|和|与|及|、|，|,|shows?|illustrates?|is|are|was|were|gives?|presents?|depicts?|demonstrates?|compares?|"
      "represents?|displays?|describes?|plots?|contains?|summari[sz]es|lists?|indicates?|reveals?|provides?|"
      "highlights?|explains?|suggests?|confirms?|also|then|we|and|in|of)(?![A-Za-z])",
      rx::IGNORECASE);
  return SENTENCE.test(t);
}

// Whether a short line names a figure or table by its number alone, without 图 or 表, and
// its title ("5-1 所有表", "5-5管理员信息表"): a chapter's number, a dash, the figure's.
bool bare_numbered_label(std::string_view t) {
  static const rx::Regex BARE("^\\d{1,2}\\s*[-–－]\\s*\\d{1,2}\\s*\\p{Han}");
  constexpr std::size_t MAX_BARE_LABEL_CHARS = 30;
  return uni::length(t) <= MAX_BARE_LABEL_CHARS && BARE.test(t) && !ends_as_sentence(t);
}

// Whether a text ends with a figure's label and number after a blank or a colon ("…
// diagram: FIG 2-4"), with no sentence's end before it: a legend that names its figure
// last. A sentence that points at its figure ("…如图3-2", "…（图3-2）。") is none.
bool ends_with_figure_label(std::string_view t) {
  static const rx::Regex LAST("^[^。]*[\\s:：](?:图|Figure|Fig\\.?)\\s*\\d+(?:\\s*[-.．‐–—]\\s*\\d+)*\\s*$",
                              rx::IGNORECASE);
  return LAST.test(t);
}

// The size a paragraph's first run shows, in half-points: its own or its style's, else the
// base style's.
long long shown_half_points(const Reading& r, std::size_t i, const StylesMap& styles) {
  return first_run_half_points(r.paras[i], styles).value_or(body_size_half_points(styles));
}

// The size the body's prose is set in, in half-points: that of most of the characters of
// the lines read as prose in the body (their first runs).
long long prose_half_points(const Reading& r, const StylesMap& styles) {
  std::map<long long, std::size_t> chars;
  for (std::size_t i = 0; i < r.zones.size(); ++i)
    if (r.zones[i].place == Place::Body && !r.zones[i].contents && r.zones[i].role == Role::Prose)
      chars[shown_half_points(r, i, styles)] += uni::length(r.texts[i]);
  long long best = body_size_half_points(styles);
  std::size_t most = 0;
  for (const auto& [size, n] : chars)
    if (n > most) {
      best = size;
      most = n;
    }
  return best;
}

// Whether the paragraph's first run is set at least a point smaller than the prose.
bool set_smaller_than_prose(const Reading& r, std::size_t i, long long prose, const StylesMap& styles) {
  constexpr long long ONE_POINT = 2;
  return shown_half_points(r, i, styles) + ONE_POINT <= prose;
}

void mark_caption(ParaZone& z) {
  z.role = Role::Caption;
  z.heading_level.reset();
  z.reads_as_body = false;
}

}  // namespace

// A body line that opens with a caption's label and number, however long, is a caption
// where it stands centred or against its picture or table, unless it goes on as a
// sentence about the figure; a Chinese one holds no sentence's end before its last mark,
// unless it stands centred right under its picture in a size below the prose's ("图3.4 …曲线。
// （a）…；（b）…。"): a caption that explains its parts.
// A short line that numbers its figure or table without the label is one right against
// its picture or table; a line right under a picture that ends with its figure's label
// and number is that figure's legend.
void mark_long_captions(const Reading& r, const StylesMap& styles) {
  const long long prose = prose_half_points(r, styles);
  for (std::size_t i = 0; i < r.zones.size(); ++i) {
    ParaZone& z = r.zones[i];
    if (z.place != Place::Body || z.contents || (z.role != Role::Prose && z.role != Role::ListItem)) continue;
    const std::string_view t = r.texts[i];
    const bool bare = bare_numbered_label(t);
    const bool legend = ends_with_figure_label(t) && beside_figure(r, i, -1);
    if (!bare && !legend) {
      if (!is_caption_label(t) || speaks_of_figure(t)) continue;
      const std::size_t stop = t.find("。");
      const bool sentences = stop != std::string_view::npos && stop + std::string_view("。").size() < t.size();
      const bool under_picture = has_picture(r.paras[i].el) || beside_figure(r, i, -1);
      if (sentences && !(under_picture && centred(r, i) && set_smaller_than_prose(r, i, prose, styles))) continue;
    }
    const bool against = has_picture(r.paras[i].el) || beside_figure(r, i, -1) || beside_figure(r, i, +1);
    if (!legend && !against && (bare || !centred(r, i))) continue;
    mark_caption(z);
  }
}

// The note right under a table ("注：…", "附注：…", "资料来源：…", "说明：…"), however long,
// belongs to the table as its caption does: it is no body text; so does a line marked
// with an asterisk set there below the prose's size ("*1为听过，0为未听过").
static void mark_table_notes(const Reading& r, long long prose, const StylesMap& styles) {
  static const rx::Regex NOTE("^(?:附注|注释?|资料来源|数据来源|来源|说明)\\s*\\d*\\s*[:：]");
  for (std::size_t i = 1; i < r.zones.size(); ++i) {
    ParaZone& z = r.zones[i];
    if (z.place != Place::Body || z.role != Role::Prose) continue;
    const std::string_view t = r.texts[i];
    const bool starred = (t.starts_with("*") || t.starts_with("＊")) && set_smaller_than_prose(r, i, prose, styles);
    if (!starred && !NOTE.match(t)) continue;
    std::size_t k = i;
    while (k > 0 && r.texts[k - 1].empty() && !r.paras[k - 1].in_table) --k;
    if (k == 0 || !r.paras[k - 1].in_table) continue;
    mark_caption(z);
  }
}

// A centred line right under a figure's caption that notes its parts (in brackets as a
// whole, or opening with 其中 or 注), or that goes on with the caption in its size where
// that is below the prose's: a caption of two paragraphs, against its picture or table.
void mark_figure_notes(const Reading& r, const StylesMap& styles) {
  const long long prose = prose_half_points(r, styles);
  mark_table_notes(r, prose, styles);
  static const rx::Regex NOTE("^(?:[（(].*[)）]|(?:其中|注)\\S.*)$");
  for (std::size_t i = 1; i < r.zones.size(); ++i) {
    ParaZone& z = r.zones[i];
    const ParaZone& before = r.zones[i - 1];
    if (z.place != Place::Body || z.role != Role::Prose || before.place != Place::Body || before.role != Role::Caption ||
        !centred(r, i))
      continue;
    const bool note = beside_figure(r, i - 1, -1) && NOTE.match(r.texts[i]);
    const bool second_line = (beside_figure(r, i - 1, -1) || beside_figure(r, i, +1)) &&
                             shown_half_points(r, i, styles) == shown_half_points(r, i - 1, styles) &&
                             set_smaller_than_prose(r, i, prose, styles);
    if (note || second_line) mark_caption(z);
  }
}

}  // namespace docx::zones_detail
