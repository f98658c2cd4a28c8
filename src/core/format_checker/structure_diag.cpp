// structure_diag.cpp: advice on the structural pages of a thesis (cover, abstract and
// keywords, declaration, heading paragraphs for the automatic table of contents,
// acknowledgements, appendix), read over the whole front matter and with the titles
// schools use (诚信声明, 承诺书, 「摘　　要」 spaced out, 「[摘要]」, 内容提要, Summary,
// 「附录A 名称」, "Appendix A"), covers with English labels and course papers' forms among
// them. Schools lay these pages out in very different ways, so it only looks for their
// presence and two rough properties of the abstract, and never reports more than "低".
#include "core/format_checker/report.h"

#include <algorithm>
#include <initializer_list>
#include <span>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/reading/keywords.h"
#include "core/format_checker/detail.h"

namespace format_checker {

namespace {

struct CoverField {
  std::initializer_list<std::string_view> keywords;
  std::string_view label;
};

}  // namespace

// Marks of a cover page, looked for in texts without white space (covers space their
// labels out: 「毕 业 设 计（论 文）」): a thesis's, or a course paper's or report's.
static constexpr std::string_view COVER_KEYWORDS[] = {"毕业论文", "学位论文", "分类号", "密级", "UDC", "学校代码",
                                                      "毕业设计", "课程论文", "课程设计", "课程报告", "期末论文",
                                                      "学年论文", "实验报告"};
// Marks of a course paper or report rather than a degree thesis.
static constexpr std::string_view COURSE_PAPER_KEYWORDS[] = {"课程论文", "课程设计", "课程报告", "期末论文",
                                                             "学年论文", "实验报告", "大作业"};
// Fields a cover carries: present when any keyword is found, else its label is reported.
// The English words are looked for in lower case, for covers with English fields; "by"
// names the author where it opens a line ("By LIANG Wei"), a month or a year the date. A class
// or a department names the student's programme on a cover without a major's line (a
// course paper's, USTC's), a course's teacher stands where a supervisor would, and a
// group's course paper names its authors as its members (小组成员, 组员); an English cover
// names its supervisor "Under the Supervision of …".
static const CoverField COVER_FIELDS[] = {
    {{"大学", "学院", "学校", "单位", "研究院", "university", "college", "institute", "school"}, "学校/单位名"},
    {{"论文题目", "题目", "题名", "title", "subject"}, "论文题目"},
    {{"作者姓名", "姓名", "作者", "研究生", "申请人", "学生", "小组成员", "组员", "author", "candidate", "name"}, "作者姓名"},
    {{"指导教师", "导师", "导师姓名", "指导老师", "任课教师", "supervisor", "supervision", "advisor", "adviser", "tutor"}, "导师姓名"},
    {{"专业", "学科", "学科专业", "专业学位", "班级", "院系", "major", "discipline", "specialty", "department"}, "专业/学科"},
    {{"日期", "date", "january", "february", "march", "april", "may", "june", "july", "august", "september",
      "october", "november", "december"},
     "日期"},
};
// Labels of a cover's form, in texts without white space: a page that fills in this many
// of them is a cover whatever its title (a course paper's names no degree).
static constexpr std::string_view COVER_LABELS[] = {"题目", "姓名", "学号", "指导教师", "任课教师", "导师",
                                                    "专业", "班级", "学院", "日期"};
// Labels a cover's line holds after a field's value, which name no field of their own
// (「导师姓名：刘钊远 职称：」).
static constexpr std::string_view OTHER_FORM_LABELS[] = {"职称", "职务"};
static constexpr std::string_view ENGLISH_COVER_LABELS[] = {"title", "subject", "studentname", "studentid", "name",
                                                            "school", "college", "department", "major", "advisor",
                                                            "supervisor", "date"};
static constexpr std::size_t MIN_COVER_LABELS = 3;
// A declaration's title is a line this long at most.
static constexpr std::size_t MAX_DECLARATION_TITLE_CHARS = 20;
// A cover's field, its label with its value, is a line this long at most.
static constexpr std::size_t MAX_FIELD_LINE_CHARS = 40;
// A label alone in a form's cell is this short at most (「学生姓名」, 「指导教师」).
static constexpr std::size_t MAX_BARE_LABEL_CHARS = 4;
static constexpr std::string_view DECLARATION_KEYWORDS[] = {
    "原创性声明", "学位论文版权使用授权书", "版权使用授权", "学术诚信声明", "原创声明", "诚信声明",
    "诚信责任书", "独创性声明", "版权声明", "郑重声明", "声明书", "使用授权", "承诺书"};
static constexpr std::string_view KEYWORDS_LABELS[] = {"关键词", "Key Words", "Keywords", "KEY WORDS", "关键字"};
// Exact titles (in title form) of the acknowledgements and the appendix; the singular
// "Acknowledgement" titles many an English thesis's page.
static constexpr std::string_view ACK_TITLES[] = {"致谢", "acknowledgements", "acknowledgement", "acknowledgment",
                                                  "acknowledgments"};
static constexpr std::string_view APPENDIX_TITLES[] = {"附录", "appendix", "appendices"};

// The cover, the abstract and the declaration stand before the first chapter; at least
// the first 30 paragraphs are read, the whole front matter however long it is.
static constexpr std::size_t SCAN_WINDOW = 30;
// A cover's title line is a line of this many characters or more, without a label.
static constexpr std::size_t MIN_TITLE_LINE_CHARS = 8;
static constexpr std::size_t MAX_TITLE_LINE_CHARS = 60;
// An English title holds this many words at least.
static constexpr std::size_t MIN_TITLE_WORDS = 3;
// A picture above the cover's first lines of text is the school's name or emblem.
static constexpr std::size_t TOP_OF_COVER_LINES = 2;
// Paragraphs after the front matter in which a report without a cover may name its kind.
static constexpr std::size_t COURSE_MARK_LOOK_AHEAD = 20;
// Texts after the abstract title that may hold its body (its keywords line is looked for
// up to the contents after the abstracts).
static constexpr std::size_t ABSTRACT_LOOK_AHEAD = 14;
// An abstract body below this many characters is reported as short.
static constexpr std::size_t SHORT_ABSTRACT_CHARS = 100;

template <typename Words>
static bool contains_any(std::string_view text, const Words& words) {
  for (std::string_view w : words)
    if (text.find(w) != std::string_view::npos) return true;
  return false;
}

template <typename Words>
static bool any_text_contains(const std::vector<std::string>& texts, const Words& words) {
  return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return contains_any(t, words); });
}

// A title as compared with the fixed titles: no white space at all, lower case, and no
// colon or semicolon at either end ("致 谢：" and "Acknowledgments;" read as the bare word).
static std::string _ack_norm(std::string_view text) {
  static constexpr std::u32string_view TRIM = U"：:；;";
  std::u32string cps = uni::decode(uni::lower(uni::remove_ws(text)));
  std::size_t b = 0, e = cps.size();
  while (b < e && TRIM.find(cps[b]) != std::u32string_view::npos) ++b;
  while (e > b && TRIM.find(cps[e - 1]) != std::u32string_view::npos) --e;
  return uni::strip(uni::encode(std::u32string_view(cps).substr(b, e - b)));
}

// Whether a cover line in Latin letters is a title: words of letters, at least three,
// no label, and nothing that names the school, the degree or the page.
static bool is_english_title_line(const std::string& line) {
  if (line.find(':') != std::string::npos || line.find("：") != std::string::npos) return false;
  std::size_t words = 0, letters = 0;
  bool in_word = false;
  for (std::size_t i = 0; i < line.size();) {
    const char32_t cp = uni::next_cp(line, i);
    const bool letter = (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    if (letter) ++letters;
    else if (!uni::is_space(cp) && cp != '-' && cp != ',' && cp != '\'' && cp != '&') return false;
    if (letter && !in_word) ++words;
    in_word = letter;
  }
  static constexpr std::string_view NOT_TITLE[] = {"university", "college", "institute", "school", "thesis",
                                                   "dissertation", "bachelor", "master", "degree", "department",
                                                   "submitted", "abstract", "contents"};
  return words >= MIN_TITLE_WORDS && letters >= MIN_TITLE_LINE_CHARS && !contains_any(uni::lower(line), NOT_TITLE);
}

// Whether a cover line is the thesis's title without a label: a line of Chinese text of
// title length that holds no colon and names no school, or an English title.
static bool is_title_line(const std::string& line) {
  const std::string flat = uni::remove_ws(line);
  const std::size_t len = uni::length(flat);
  if (len < MIN_TITLE_LINE_CHARS || len > MAX_TITLE_LINE_CHARS) return false;
  if (!uni::has_cjk(flat)) return is_english_title_line(line);
  static constexpr std::string_view NOT_TITLE[] = {"：", ":", "大学", "学院", "论文", "声明", "摘要", "目录", "年"};
  return !contains_any(flat, NOT_TITLE);
}

namespace {

// The cover as the diagnosis reads it: the texts before the abstract (or the declaration,
// or the contents), stripped, and whether a picture stands at its top.
struct CoverView {
  std::vector<std::string> lines;  // stripped texts of the window, empty ones included
  std::vector<std::string> flat;   // the same without white space
  std::size_t end = 0;             // where the cover's own lines end
  std::size_t abstract_at = 0;     // the abstract's title; lines.size() without one
  std::size_t abstract_end = 0;    // the contents after the abstract, or lines.size()
  bool picture_at_top = false;
};

}  // namespace

// Whether a cover line is a label left for its value: it ends with its colon (blanks and
// underscores aside: 「学    号：______」), holds only labels (「姓名：学号：」), or is a short
// label alone (「学生姓名」 in a form's cell).
static bool is_bare_label(std::string_view flat) {
  std::string t;
  for (std::size_t i = 0; i < flat.size();) {
    const std::size_t at = i;
    const char32_t cp = uni::next_cp(flat, i);
    if (cp != U'_' && cp != U'＿') t.append(flat.substr(at, i - at));
  }
  // A value after the first label's colon fills it in, though another label follows
  // (「导师姓名：刘钊远 职称：」): what stands before the next colon must be a label alone.
  const auto first_colon = [](std::string_view s) { return std::min(s.find(':'), s.find("：")); };
  const std::size_t colon = first_colon(t);
  if (colon != std::string::npos) {
    const std::string rest = t.substr(colon + (t[colon] == ':' ? 1 : std::string_view("：").size()));
    const std::size_t next = first_colon(rest);
    if (next != std::string::npos && !is_bare_label(rest.substr(0, next))) return false;
    return rest.empty() || is_bare_label(rest);
  }
  return (uni::length(t) <= MAX_BARE_LABEL_CHARS && contains_any(t, COVER_LABELS)) ||
         std::find(std::begin(OTHER_FORM_LABELS), std::end(OTHER_FORM_LABELS), t) != std::end(OTHER_FORM_LABELS);
}

// Whether a line is a date (「2016年 11月 30 日」, 「二〇二四年六月」).
static bool is_date_line(std::string_view flat) {
  static const rx::Regex DATE("[0-9〇零一二三四五六七八九十]+年");
  return DATE.test(flat);
}

// Whether a person or programme field is filled in: a line names it and a value follows,
// after the label on that line or, where the label stands alone, on the next line with text
// (a form's next cell) that is neither a label nor the date. A label left blank
// (「姓    名：」 on a template's cover) names no author.
static bool field_filled(const CoverField& f, const std::vector<std::string>& lowered) {
  for (std::size_t i = 0; i < lowered.size(); ++i) {
    // A sentence (the declaration's 「本人在导师指导下……」) is no field of a form.
    if (uni::length(lowered[i]) > MAX_FIELD_LINE_CHARS || !contains_any(lowered[i], f.keywords)) continue;
    if (!is_bare_label(lowered[i])) return true;
    std::size_t next = i + 1;
    while (next < lowered.size() && lowered[next].empty()) ++next;
    if (next < lowered.size() && !is_bare_label(lowered[next]) && !is_date_line(lowered[next])) return true;
  }
  return false;
}

// Whether a field of the cover is present: one of its keywords (for a person or the
// programme, with its value filled in), or, for the school, a picture at the top of the
// cover, for the title a title line, for the author an English line "By …".
static bool cover_field_present(const CoverField& f, const CoverView& cover, const std::vector<std::string>& lowered) {
  const std::string_view label = f.label;
  const bool filled_in = label == "作者姓名" || label == "导师姓名" || label == "专业/学科";
  if (filled_in ? field_filled(f, lowered) : any_text_contains(lowered, f.keywords)) return true;
  const auto cover_lines = [&](auto pred) {
    return std::any_of(cover.lines.begin(), cover.lines.begin() + static_cast<std::ptrdiff_t>(cover.end), pred);
  };
  // A date is a year written as one (「2016 年 4月1日」, 「二〇二四年六月」): 年级 (「2016级」) or
  // 学年 names none.
  if (label == "日期")
    return std::any_of(lowered.begin(), lowered.end(), [](const std::string& t) { return is_date_line(t); });
  if (label == "学校/单位名") return cover.picture_at_top;
  if (label == "论文题目") return cover_lines([](const std::string& t) { return is_title_line(t); });
  if (label == "作者姓名")
    return cover_lines([](const std::string& t) { return t.size() > 3 && uni::lower(t.substr(0, 3)) == "by "; });
  return false;
}

// How many of the cover's labels its lines fill in: the Chinese ones anywhere in a line,
// the English ones opening a line before its colon ("Student Name : …", "Major :").
static std::size_t count_cover_labels(const CoverView& cover) {
  const auto lines = std::span(cover.flat).first(cover.end);
  std::size_t n = 0;
  for (std::string_view label : COVER_LABELS)
    if (std::any_of(lines.begin(), lines.end(), [&](const std::string& t) { return t.find(label) != std::string::npos; }))
      ++n;
  for (std::string_view label : ENGLISH_COVER_LABELS)
    if (std::any_of(lines.begin(), lines.end(), [&](const std::string& t) {
          const std::string low = uni::lower(t);
          return low.starts_with(label) && (low.find(':') != std::string::npos || low.find("：") != std::string::npos);
        }))
      ++n;
  return n;
}

static std::vector<check_issue> check_cover(const CoverView& cover) {
  if (!any_text_contains(cover.flat, COVER_KEYWORDS) && count_cover_labels(cover) < MIN_COVER_LABELS)
    return {{"info", "未在前30段检测到典型封面关键词（毕业论文/分类号/密级/UDC/学校代码等），若文档确实含封面请忽略此提示。"}};
  // The fields are the cover's: an English abstract would name a title, a date or a school
  // in its sentences. A window without lines before its abstract or contents is read whole.
  const std::size_t fields_end = cover.end > 0 ? cover.end : cover.flat.size();
  std::vector<std::string> lowered;
  for (std::size_t i = 0; i < fields_end; ++i) lowered.push_back(uni::lower(cover.flat[i]));
  std::string missing;
  for (const CoverField& f : COVER_FIELDS) {
    if (cover_field_present(f, cover, lowered)) continue;
    if (!missing.empty()) missing += "、";
    missing += f.label;
  }
  if (!missing.empty())
    return {{"低", "封面区域可能缺少：" + missing + "（结构页各校差异大，建议对照学校模板确认）。"}};
  return {{"info", "封面要素（学校/题目/作者/导师/专业/日期）基本齐全。"}};
}

static std::vector<check_issue> check_abstract(const CoverView& window) {
  const std::size_t title_at = window.abstract_at;
  if (title_at >= window.flat.size()) return {{"info", "未在前30段检测到「摘要/Abstract」标题。"}};

  // The body may follow the title in its own paragraph (「摘要：本文……」); a keywords line
  // is no part of it. A Chinese abstract ends at the English abstract's title: the letters
  // of the English text are no characters of it (its keywords line still counts as one).
  // The English label is written in any case ("Key words:", "KEYWORDS："): a line that
  // opens with it is the keywords line.
  const auto is_keywords = [](const std::string& line) {
    return contains_any(line, KEYWORDS_LABELS) || docx::is_keywords_line(line);
  };
  static constexpr std::string_view CHINESE_TITLES[] = {"摘要", "提要"};
  const std::string_view title = window.flat[title_at];
  const bool chinese = contains_any(title.substr(0, detail::abstract_title_length(title)), CHINESE_TITLES);
  bool english_part = false;
  bool has_keywords = is_keywords(window.lines[title_at]);
  std::string body;
  if (!has_keywords) {
    std::size_t from = detail::abstract_title_length(title);
    for (const std::string_view colon : {"：", ":"})
      if (title.substr(from).starts_with(colon)) from += colon.size();
    body = title.substr(from);
  }
  const std::size_t first = title_at + 1;
  const std::size_t last = std::min(window.abstract_end, first + ABSTRACT_LOOK_AHEAD);
  for (std::size_t i = first; i < last; ++i) {
    const std::string& t = window.flat[i];
    if (is_keywords(window.lines[i])) {
      has_keywords = true;
      continue;
    }
    if (t.starts_with("ABSTRACT") || t.starts_with("Abstract")) {
      english_part = chinese;
      continue;
    }
    if (!english_part) body += t;
  }
  // The keywords line may stand at the foot of the abstract's page, below blank lines the
  // look-ahead spends: it is looked for up to the contents after the abstracts.
  for (std::size_t i = last; !has_keywords && i < window.abstract_end; ++i) has_keywords = is_keywords(window.lines[i]);
  const std::size_t abstract_len = uni::length(body);
  const std::string len_text = num::format_int(static_cast<long long>(abstract_len));

  std::vector<check_issue> out;
  if (!has_keywords)
    out.push_back({"低", "摘要区域未检测到「关键词/Key Words」标记，中文摘要通常需附3–5个关键词。"});
  if (abstract_len < SHORT_ABSTRACT_CHARS)
    out.push_back({"低", "摘要正文较短（约 " + len_text + " 字，<100字），多数学校要求中文摘要 300–500 字以上。"});
  else if (has_keywords)
    out.push_back({"info", "摘要区域检测到关键词，摘要正文约 " + len_text + " 字。"});
  return out;
}

// Every character a normalised title can hold: the titles' own, the numbers and letters
// after 附录, and the colons and semicolons _ack_norm trims.
static bool is_title_char(char32_t cp) {
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9') || cp == ':' || cp == ';';
  static constexpr std::u32string_view OTHERS = U"致谢附录一二三四五六七八九十：；";
  return OTHERS.find(cp) != std::u32string_view::npos;
}

bool _may_be_page_title(std::string_view text) {
  // Lower-casing maps A-Z and the Kelvin sign (U+212A) onto the titles' letters; every
  // other character outside is_title_char lower-cases to something no title holds.
  static constexpr char32_t KELVIN_SIGN = 0x212A;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = uni::next_cp(text, i);
    const bool kept = is_title_char(cp) || (cp >= 'A' && cp <= 'Z') || cp == KELVIN_SIGN || uni::is_space(cp);
    if (!kept) return false;
  }
  return true;
}

static bool is_ack_title(const std::string& norm) {
  return std::find(std::begin(ACK_TITLES), std::end(ACK_TITLES), norm) != std::end(ACK_TITLES);
}

static bool is_appendix_title(const std::string& norm) {
  static const rx::Regex numbered("附录[a-z0-9一二三四五六七八九十]?");
  return std::find(std::begin(APPENDIX_TITLES), std::end(APPENDIX_TITLES), norm) != std::end(APPENDIX_TITLES) ||
         numbered.fullmatch(norm);
}

// Whether a title names an appendix with its number or name: 「附录A 核心代码」, a note
// 「附录：见源程序电子代码」, "Appendix A", "Appendix.  Entire Algorithm Design Source Code";
// a sentence that opens with the word ("Appendix A lists …") is none.
static bool is_named_appendix_title(std::string_view t) {
  static const rx::Regex ENGLISH("^appendix(?:\\s*[.:：]|\\s+[a-z0-9])", rx::IGNORECASE);
  if (t.starts_with("附录"))
    return t.starts_with("附录：") || t.starts_with("附录:") || docx::classify_structural_title(t) == "appendix";
  const char32_t last = uni::last_cp(t);
  return uni::length(t) <= MAX_TITLE_LINE_CHARS && last != U'.' && last != U'。' && ENGLISH.match(t);
}

// A chapter's title after the number typed before it: 「6. 附录」 is 「附录」, 「第七章 致谢」
// 「致谢」; a text without such a number is itself.
static std::string_view without_chapter_number(std::string_view t) {
  static const rx::Regex NUMBER(
      "^(?:第\\s*[0-9一二三四五六七八九十百]+\\s*章|[一二三四五六七八九十]+\\s*[、．.]|[0-9]+(?:[.．][0-9]+)*\\s*[.．、]?)\\s*");
  const auto m = NUMBER.match(t);
  return m && m->byte_end(0) < t.size() ? t.substr(m->byte_end(0)) : t;
}

std::vector<check_issue> check_structural_pages(const Paras& paras, const stats& st) {
  return check_structural_pages(paras, st, zones_of(paras));
}

// Whether a line titles the declaration page (「独创性（或创新性）声明」, 「学位论文原创性声明」),
// where the cover's lines end.
static bool is_declaration_title(std::string_view flat) {
  return contains_any(flat, DECLARATION_KEYWORDS) ||
         (uni::length(flat) <= MAX_DECLARATION_TITLE_CHARS && flat.find("声明") != std::string_view::npos);
}

// Whether the thesis is a course paper or report: its front matter, or the opening of its
// body (a report without a cover names itself there: 「本次课程设计……」), says so.
static bool is_course_paper(const Paras& paras, const CoverView& window) {
  if (any_text_contains(window.flat, COURSE_PAPER_KEYWORDS)) return true;
  const std::size_t end = std::min(paras.size(), window.flat.size() + COURSE_MARK_LOOK_AHEAD);
  for (std::size_t i = window.flat.size(); i < end; ++i)
    if (contains_any(uni::remove_ws(paras[i].text), COURSE_PAPER_KEYWORDS)) return true;
  return false;
}

// The texts the diagnosis reads for the cover, the abstract and the declaration: the
// whole front matter, at least its first 30 paragraphs. The cover's own lines end at the
// abstract's title, the declaration or the contents, whichever comes first.
static CoverView front_matter(const Paras& paras, const docx::DocZones& zones) {
  CoverView v;
  const std::size_t window = std::min(paras.size(), std::max(SCAN_WINDOW, body_opens_at(zones).value_or(0)));
  for (std::size_t i = 0; i < window; ++i) {
    v.lines.push_back(uni::strip(paras[i].text));
    v.flat.push_back(uni::remove_ws(v.lines.back()));
  }
  // A title spaced out (「摘　　要」) is a title; the contents' line for it is none.
  const auto contents = [&](std::size_t i) { return i < zones.size() && zones[i].contents; };
  v.abstract_at = v.flat.size();
  for (std::size_t i = 0; i < v.flat.size() && v.abstract_at == v.flat.size(); ++i)
    if (!contents(i) && detail::abstract_title_length(v.flat[i]) > 0) v.abstract_at = i;
  // The abstracts end where the contents begin.
  v.abstract_end = v.flat.size();
  for (std::size_t i = v.abstract_at + 1; i < v.abstract_end; ++i)
    if (contents(i)) v.abstract_end = i;
  v.end = v.abstract_at;
  for (std::size_t i = 0; i < v.end; ++i)
    if (contents(i) || is_declaration_title(v.flat[i])) v.end = i;
  std::size_t text_lines = 0;
  for (std::size_t i = 0; i < v.end && text_lines < TOP_OF_COVER_LINES && !v.picture_at_top; ++i) {
    v.picture_at_top = docx::has_picture(paras[i].el);
    if (!v.flat[i].empty()) ++text_lines;
  }
  return v;
}

std::vector<check_issue> check_structural_pages(const Paras& paras, const stats& st, const docx::DocZones& zones) {
  // The whole front matter: a long cover or form does not push the abstract out of sight.
  const CoverView window = front_matter(paras, zones);
  std::vector<check_issue> out = check_cover(window);
  for (check_issue& f : check_abstract(window)) out.push_back(std::move(f));

  // A course paper or report carries no declaration of a degree thesis.
  if (any_text_contains(window.flat, DECLARATION_KEYWORDS))
    out.push_back({"info", "检测到声明页（原创性声明/版权授权书）。"});
  else if (is_course_paper(paras, window))
    out.push_back({"info", "未检测到声明页（课程论文、课程报告通常不要求原创性声明）。"});
  else
    out.push_back({"低", "未检测到「原创性声明/学位论文版权使用授权书」，多数学校要求论文包含学术诚信声明页。"});

  // Only a heading in a heading style (or with an outline level) is one Word's contents
  // lists; a heading whose number alone makes it one is not.
  if (st.heading_builtin == 0)
    out.push_back({"低", "未检测到使用 Word 标题样式（标题 1/2/3）的段落，Word 可能无法自动生成目录。建议用一键修正"
                         "套用标题样式。"});
  else
    out.push_back(
        {"info", "检测到 " + num::format_int(st.heading_builtin) + " 处使用标题样式的段落，Word 可据此生成目录。"});

  // One walk normalises each text that can be a title at all, once, for both titles. An
  // appendix titled with its name (「附录A 核心代码」) is an appendix; a contents line is none.
  bool has_ack = false, has_appendix = false;
  for (std::size_t i = 0; i < paras.size() && !(has_ack && has_appendix); ++i) {
    if (i < zones.size() && (zones[i].contents || zones[i].toc_residue)) continue;
    // A chapter may carry its number before the page's title (「6. 附录」); a section's
    // (「4.4 附录」) is part of its chapter.
    const std::string_view own = uni::strip_view(paras[i].text);
    const bool chapter = i < zones.size() && zones[i].role == docx::Role::Heading && zones[i].heading_level == 1;
    const std::string_view t = chapter ? without_chapter_number(own) : own;
    if (!has_appendix && is_named_appendix_title(t)) {
      has_appendix = true;
      continue;
    }
    if (!_may_be_page_title(t)) continue;
    const std::string norm = _ack_norm(t);
    has_ack = has_ack || is_ack_title(norm);
    has_appendix = has_appendix || is_appendix_title(norm);
  }
  if (has_ack)
    out.push_back({"info", "检测到「致谢」页（修正工具可按学校模板套用其格式）。"});
  else
    out.push_back({"低", "未检测到「致谢」页（部分学校要求论文含致谢，请按学校要求确认）。"});

  if (has_appendix)
    out.push_back({"info", "检测到「附录」页（修正工具可按学校模板套用其格式）。"});
  else
    out.push_back({"低", "未检测到「附录」页（若论文含附录，修正工具可按学校模板套用格式）。"});
  return out;
}

}  // namespace format_checker
