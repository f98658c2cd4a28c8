// structure_diag.cpp: advice on the structural pages of a thesis (cover, abstract and
// keywords, declaration, heading paragraphs for the automatic table of contents,
// acknowledgements, appendix), read over the whole front matter and with the titles
// schools use (诚信声明, 独创性声明, 声明书, 「摘　　要」 spaced out, 「附录A 名称」). Schools lay these pages out in very different ways, so it
// only looks for their presence and two rough properties of the abstract, and never
// reports more than "低".
#include "core/format_checker/report.h"

#include <algorithm>
#include <initializer_list>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/docxutils/keywords.h"

namespace format_checker {

namespace {

struct CoverField {
  std::initializer_list<std::string_view> keywords;
  std::string_view label;
};

}  // namespace

// Marks of a cover page, looked for in texts without white space (covers space their
// labels out: 「毕 业 设 计（论 文）」).
static constexpr std::string_view COVER_KEYWORDS[] = {"毕业论文", "学位论文", "分类号", "密级", "UDC", "学校代码",
                                                      "毕业设计"};
// Fields a cover carries: present when any keyword is found, else its label is reported.
// The English words are looked for in lower case, for covers with English fields.
static const CoverField COVER_FIELDS[] = {
    {{"大学", "学院", "学校", "单位", "研究院", "university", "college", "institute"}, "学校/单位名"},
    {{"论文题目", "题目", "题名", "title"}, "论文题目"},
    {{"作者姓名", "姓名", "作者", "研究生姓名", "author", "candidate"}, "作者姓名"},
    {{"指导教师", "导师", "导师姓名", "指导老师", "supervisor", "advisor"}, "导师姓名"},
    {{"专业", "学科", "学科专业", "专业学位", "major", "discipline", "specialty"}, "专业/学科"},
    {{"日期", "年", "月", "date"}, "日期"},
};
static constexpr std::string_view DECLARATION_KEYWORDS[] = {
    "原创性声明", "学位论文版权使用授权书", "版权使用授权", "学术诚信声明", "原创声明", "诚信声明",
    "诚信责任书", "独创性声明", "版权声明", "郑重声明", "声明书", "使用授权"};
static constexpr std::string_view ABSTRACT_KEYWORDS[] = {"摘要", "摘 要", "ABSTRACT", "Abstract"};
static constexpr std::string_view KEYWORDS_LABELS[] = {"关键词", "Key Words", "Keywords", "KEY WORDS", "关键字"};
// Exact titles (in title form) of the acknowledgements and the appendix.
static constexpr std::string_view ACK_TITLES[] = {"致谢", "acknowledgements", "acknowledgment", "acknowledgments"};
static constexpr std::string_view APPENDIX_TITLES[] = {"附录", "appendix", "appendices"};

// The cover, the abstract and the declaration stand before the first chapter; at least
// the first 30 paragraphs are read, the whole front matter however long it is.
static constexpr std::size_t SCAN_WINDOW = 30;
// A cover's title line is a line of this many characters or more, without a label.
static constexpr std::size_t MIN_TITLE_LINE_CHARS = 8;
static constexpr std::size_t MAX_TITLE_LINE_CHARS = 60;
// Texts after the abstract title that may hold its body and its keywords line.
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
static bool starts_with_any(std::string_view text, const Words& words) {
  for (std::string_view w : words)
    if (text.starts_with(w)) return true;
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

// Whether a cover line is the thesis's title without a label: a line of Chinese text of
// title length that holds no colon and names no school.
static bool is_title_line(const std::string& flat) {
  const std::size_t len = uni::length(flat);
  if (len < MIN_TITLE_LINE_CHARS || len > MAX_TITLE_LINE_CHARS || !uni::has_cjk(flat)) return false;
  static constexpr std::string_view NOT_TITLE[] = {"：", ":", "大学", "学院", "论文", "声明", "摘要", "目录", "年"};
  return !contains_any(flat, NOT_TITLE);
}

static std::vector<check_issue> check_cover(const std::vector<std::string>& flat_texts, std::size_t cover_end) {
  if (!any_text_contains(flat_texts, COVER_KEYWORDS))
    return {{"info", "未在前30段检测到典型封面关键词（毕业论文/分类号/密级/UDC/学校代码等），若文档确实含封面请忽略此提示。"}};
  std::vector<std::string> lowered;
  for (const std::string& t : flat_texts) lowered.push_back(uni::lower(t));
  std::string missing;
  for (const CoverField& f : COVER_FIELDS) {
    if (any_text_contains(lowered, f.keywords)) continue;
    const bool is_title = std::string_view(f.label) == "论文题目";
    if (is_title && std::any_of(flat_texts.begin(), flat_texts.begin() + static_cast<std::ptrdiff_t>(cover_end),
                                [](const std::string& t) { return is_title_line(t); }))
      continue;
    if (!missing.empty()) missing += "、";
    missing += f.label;
  }
  if (!missing.empty())
    return {{"低", "封面区域可能缺少：" + missing + "（结构页各校差异大，建议对照学校模板确认）。"}};
  return {{"info", "封面要素（学校/题目/作者/导师/专业/日期）基本齐全。"}};
}

// Where the abstract's title stands among the texts without white space (a title spaced
// out, 「摘　　要」, is a title); texts.size() when none is found.
static std::size_t abstract_title_at(const std::vector<std::string>& flat_texts) {
  auto title = std::find_if(flat_texts.begin(), flat_texts.end(),
                            [](const std::string& t) { return starts_with_any(t, ABSTRACT_KEYWORDS); });
  return static_cast<std::size_t>(title - flat_texts.begin());
}

static std::vector<check_issue> check_abstract(const std::vector<std::string>& scan_texts, std::size_t title_at) {
  if (title_at >= scan_texts.size()) return {{"info", "未在前30段检测到「摘要/Abstract」标题。"}};

  const std::size_t first = title_at + 1;
  const std::size_t last = std::min(scan_texts.size(), first + ABSTRACT_LOOK_AHEAD);
  bool has_keywords = false;
  std::string body;
  for (std::size_t i = first; i < last; ++i) {
    const std::string& t = scan_texts[i];
    if (contains_any(t, KEYWORDS_LABELS)) {
      has_keywords = true;
      continue;
    }
    // The English abstract's title is left out; the texts after it still count.
    if (t.starts_with("ABSTRACT") || t.starts_with("Abstract")) continue;
    body += t;
  }
  const std::size_t abstract_len = uni::length(uni::remove_ws(body));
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

std::vector<check_issue> check_structural_pages(const Paras& paras, const stats& st) {
  return check_structural_pages(paras, st, zones_of(paras));
}

std::vector<check_issue> check_structural_pages(const Paras& paras, const stats& st, const docx::DocZones& zones) {
  // The whole front matter: a long cover or form does not push the abstract out of sight.
  const std::size_t window = std::min(paras.size(), std::max(SCAN_WINDOW, zones.first_chap.value_or(0)));
  std::vector<std::string> scan_texts, flat_texts;
  for (std::size_t i = 0; i < window; ++i) {
    scan_texts.push_back(uni::strip(paras[i].text));
    flat_texts.push_back(uni::remove_ws(scan_texts.back()));
  }
  const std::size_t abstract_at = abstract_title_at(flat_texts);

  std::vector<check_issue> out = check_cover(flat_texts, std::min(abstract_at, flat_texts.size()));
  for (check_issue& f : check_abstract(scan_texts, abstract_at)) out.push_back(std::move(f));

  if (any_text_contains(flat_texts, DECLARATION_KEYWORDS))
    out.push_back({"info", "检测到声明页（原创性声明/版权授权书）。"});
  else
    out.push_back({"低", "未检测到「原创性声明/学位论文版权使用授权书」，多数学校要求论文包含学术诚信声明页。"});

  // Every paragraph recognised as a numbered heading counts, whatever its style.
  const long long heading_styled = st.heading_builtin + st.heading_custom;
  if (heading_styled == 0)
    out.push_back({"低", "未检测到使用 Word 标题样式（Heading1/2/3）的段落，Word 可能无法自动生成目录。建议使用 "
                         "headings-fix 套标题样式。"});
  else
    out.push_back({"info", "检测到 " + num::format_int(heading_styled) + " 处使用标题样式的段落，Word 可据此生成目录。"});

  // One walk normalises each text that can be a title at all, once, for both titles. An
  // appendix titled with its name (「附录A 核心代码」) is an appendix; a contents line is none.
  bool has_ack = false, has_appendix = false;
  for (std::size_t i = 0; i < paras.size() && !(has_ack && has_appendix); ++i) {
    const std::string_view t = uni::strip_view(paras[i].text);
    if (i < zones.size() && (zones[i].contents || zones[i].toc_residue)) continue;
    if (!has_appendix && t.starts_with("附录") && docx::classify_structural_title(t) == "appendix") {
      has_appendix = true;
      continue;
    }
    if (!_may_be_page_title(paras[i].text)) continue;
    const std::string norm = _ack_norm(paras[i].text);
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
