// template_notes.cpp: what a template's pages hold besides the thesis it shows. A school
// template is written for students to type over: its contents page lists sample entries
// with their dot leaders, its samples hold placeholders (××××, ☆☆☆), its author adds notes
// to the student in brackets, boxes or after 注：, and some templates open with the
// school's regulation or writing guide (第一章 总则, 第一条 …) before the sample thesis.
// None of these shows the format a thesis asks; the notes in brackets often state it in
// words, which the requirement reading takes (text_reqs.cpp).
#include "format_profile.h"

#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/judgement/punct.h"
#include "core/doc/judgement/requirements.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/xml/names.h"

namespace format_profile {

namespace {

/// The marks a template types where the student's words go.
bool is_placeholder_mark(char32_t c) {
  static const std::u32string MARKS = U"×☆★□■○●△▲◇◆※＊*";
  return MARKS.find(c) != std::u32string::npos;
}

/// The text with its notes in brackets taken out.
std::string without_bracket_notes(std::string_view text) {
  static const rx::Regex NOTE(R"(（[^（）]*）|\([^()]*\)|【[^【】]*】)");
  return NOTE.replace(text, "");
}

}  // namespace

std::vector<std::string> _bracket_notes(std::string_view text) {
  static const rx::Regex NOTE(R"(（([^（）]*)）|\(([^()]*)\))");
  std::vector<std::string> out;
  for (const rx::Match& m : NOTE.find_all(text)) {
    std::string inner = m.group(1).empty() ? std::string(m.group(2)) : std::string(m.group(1));
    if (!uni::strip(inner).empty()) out.push_back(uni::strip(inner));
  }
  return out;
}

bool _is_typed_contents_entry(std::string_view stripped) {
  // A leader of dots or ellipses, then the page number: digits, a roman numeral or the
  // template's placeholder for it.
  static const rx::Regex ENTRY(R"((?:(?:…|[.．·•]){3,}\s*[0-9IVXivx×Ｘ]{1,6}|(?:…|[.．·•]){6,})\s*$)");
  return ENTRY.test(stripped);
}

bool _is_placeholder_text(std::string_view stripped) {
  const std::string rest = uni::remove_ws(without_bracket_notes(stripped));
  std::size_t marks = 0, all = 0;
  for (std::size_t i = 0; i < rest.size();) {
    ++all;
    if (is_placeholder_mark(uni::next_cp(rest, i))) ++marks;
  }
  // Mostly marks: 「××××××」, 「第二章  ☆☆☆☆☆」, 「□□☆☆☆☆☆☆☆☆☆正文」.
  return marks >= 3 && marks * 2 >= all;
}

bool _is_instruction_note(docx::Element p, std::string_view stripped) {
  // A paragraph that is one note in brackets, square ones too ("[此处键入正文]", the
  // word processor's own placeholder form); a reference mark alone ("[1]") holds no word.
  static const rx::Regex WHOLE_NOTE(R"(^(?:（[^（）]*）|\([^()]*\)|【[^【】]*】|\[[^\[\]]*\]|［[^［］]*］)[。.]?$)");
  static const rx::Regex NOTE_OPENING(R"(^(?:注|说明|提示|备注|注意)\s*\d*\s*[：:])");
  if (WHOLE_NOTE.test(stripped) || NOTE_OPENING.test(stripped) || _states_format(stripped)) return true;
  // A paragraph set in a box is a note set apart from the text.
  for (docx::Element side : p.child(docx::W_PPR).child(docx::WR + "pBdr").kids()) {
    const std::string_view v = side.attr(docx::W_VAL);
    if (!v.empty() && v != "nil" && v != "none") return true;
  }
  return _opens_as_hint(p);
}

bool _names_format(std::string_view stripped) {
  if (_is_placeholder_text(stripped)) return false;  // the placeholder's own note speaks of it
  return !docx::parse_comment_spec(without_bracket_notes(stripped)).empty();
}

bool _states_format(std::string_view stripped) {
  // A rule is written in clauses, never as a sentence or a lead-in of its own: a line
  // that ends one, or runs longer than a note does, is prose, whatever format it names
  // in passing ("系统界面的标题采用黑体三号。", "因此，的最小二乘法的解为：").
  constexpr std::size_t LONGEST_NOTE_CHARS = 40;
  static const rx::Regex SENTENCE_END(R"([。！？：.!?:]$)");
  // Where a note places the text: the blank line after it, the spaces between number and
  // title, the caption's side ("图与下文空一行", "半角空格两个", "位于表上").
  static const rx::Regex PLACEMENT(R"(空[一二两1-2]行|[半全]角空格|位于[图表]?[上下])");
  const std::string rest = uni::strip(without_bracket_notes(stripped));
  if (rest.empty() || SENTENCE_END.test(rest) || uni::length(rest) > LONGEST_NOTE_CHARS) return false;
  return _names_format(stripped) || (PLACEMENT.test(rest) && !_is_placeholder_text(stripped));
}

bool _is_regulation_article(std::string_view stripped) {
  static const rx::Regex ARTICLE(R"(^第[一二三四五六七八九十百零〇\d]+条)");
  return ARTICLE.test(stripped);
}

/// Whether paragraph `i` is a chapter heading of the sample thesis: a first-level heading of
/// the body that is no structural title, no contents entry typed by hand and no note.
static bool is_sample_chapter(std::size_t i, const std::vector<docx::ParagraphRecord>& paras, const docx::DocZones& zones) {
  const std::string t = uni::strip(docx::own_text(paras[i].el));
  return zones[i].role == docx::Role::Heading && zones[i].heading_level == 1 && zones[i].body_level() &&
         !docx::is_structural_title(t) && !_is_typed_contents_entry(t) && !_is_instruction_note(paras[i].el, t);
}

std::optional<std::size_t> _sample_start(const std::vector<docx::ParagraphRecord>& paras, const docx::DocZones& zones) {
  std::optional<std::size_t> start = _body_start(paras, zones);
  if (!start) return start;
  // A contents page's sample entries ("第一章 ☆☆☆……×") come before the first chapter.
  if (!is_sample_chapter(*start, paras, zones)) {
    std::size_t i = *start + 1;
    while (i < paras.size() && i < zones.size() && !is_sample_chapter(i, paras, zones)) ++i;
    if (i < paras.size() && i < zones.size()) start = i;
  }
  // A regulation or writing guide set out in articles comes before the sample thesis:
  // the thesis opens at the first chapter after its last article.
  constexpr std::size_t FEWEST_ARTICLES = 2;
  std::size_t articles = 0;
  std::optional<std::size_t> last_article;
  for (std::size_t i = 0; i < paras.size() && i < zones.size(); ++i) {
    if (!zones[i].body_level() || zones[i].role == docx::Role::Heading) continue;
    if (_is_regulation_article(uni::strip(docx::own_text(paras[i].el)))) {
      ++articles;
      last_article = i;
    }
  }
  if (articles < FEWEST_ARTICLES || *last_article < *start) return start;
  for (std::size_t i = *last_article + 1; i < paras.size() && i < zones.size(); ++i)
    if (is_sample_chapter(i, paras, zones)) return i;
  return std::nullopt;  // the template holds its rules alone, no sample thesis
}

std::size_t _sample_end(const std::vector<docx::ParagraphRecord>& paras, const docx::DocZones& zones, std::size_t start) {
  // The contents page's own lines for the back matter ("参考文献（四号、宋体）……×") end
  // nothing: the list's title or the back matter's first page does.
  for (std::size_t i = start + 1; i < paras.size() && i < zones.size(); ++i) {
    if (!zones[i].body_level() || zones[i].role == docx::Role::Contents) continue;
    const std::string t = uni::strip(docx::own_text(paras[i].el));
    if (t.empty() || _is_typed_contents_entry(t)) continue;
    const std::optional<std::string> page = docx::classify_structural_title(t);
    // A title, not a sentence that names the list ("参考文献[3]提出……。").
    constexpr std::size_t LONGEST_TITLE_CHARS = 30;
    const bool reference_title = docx::is_reference_heading(t) && uni::length(t) <= LONGEST_TITLE_CHARS &&
                                 !t.ends_with("。") && zones[i].role != docx::Role::ListItem;
    if (reference_title || (page && (*page == "ack" || *page == "appendix"))) return i;
  }
  return std::min(paras.size(), zones.size());
}

}  // namespace format_profile
