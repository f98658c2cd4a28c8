// titles.cpp: how a paragraph inside a reference list reads: a thesis's own heading
// style, a chapter or back-matter title that ends the list, a sub-list title ("中文文献",
// "（二）外文文献") that stays its own line inside it, and whether a line reads as the
// rest of the entry before it. Only a line that reads as the rest of an entry is ever joined to it, so a
// title or a page of back matter is never folded into an entry and lost.
#include "core/ref_reformat/detail.h"

#include <string>

#include "core/common/regex.h"
#include "core/common/unicode.h"

namespace ref_reformat::detail {

namespace {

// A chapter or back-matter title is short; a longer paragraph that begins with one of
// these words is text.
constexpr std::size_t MAX_CHAPTER_TITLE_CHARS = 24;
// Back-matter titles such as "攻读博士学位期间取得的研究成果与发表的学术论文" run longer.
constexpr std::size_t MAX_BACK_MATTER_TITLE_CHARS = 40;
// A sub-list title is as short as a chapter title.
constexpr std::size_t MAX_SUBLIST_TITLE_CHARS = 24;
// A finished entry is continued only by a line of this length at most: the rest of one
// reference, never a paragraph of prose.
constexpr std::size_t MAX_TAIL_LINE_CHARS = 200;

// The chapter-like number that may open a title: "5 ", "五、", "第5".
const std::string CHAPTER_NUMBER = "(?:第?[0-9一二三四五六七八九十百]+[\\.、\\s]*)?";

}  // namespace

bool is_level_titled_style(const std::optional<std::string>& sid, const docx::StylesMap& styles) {
  static const rx::Regex ID_WITH_LEVEL("标题\\s*\\d");
  static const rx::Regex LEVEL_TITLE("[一二三四五六七八九1-9]级标题");
  if (!sid || sid->empty()) return false;
  if (ID_WITH_LEVEL.test(*sid) || LEVEL_TITLE.test(uni::remove_ws(*sid))) return true;
  const docx::StyleRecord* rec = styles.find(*sid);
  return rec && rec->name && LEVEL_TITLE.test(uni::remove_ws(*rec->name));
}

bool is_chapter_title(const std::string& flat) {
  static const rx::Regex CHAPTER_TITLE(
      "^" + CHAPTER_NUMBER +
          "(?:结论|致谢|附录|目录|摘要|abstract|conclusion|acknowledg|appendix|reference|bibliograph)",
      rx::IGNORECASE);
  return !flat.empty() && uni::length(flat) <= MAX_CHAPTER_TITLE_CHARS && CHAPTER_TITLE.match(flat);
}

bool is_back_matter_title(const std::string& flat) {
  // Chinese titles begin so ("攻读硕士学位期间发表的学术论文目录"); the English ones are the
  // whole line, since an entry's continuation may begin with such a word.
  static const rx::Regex BACK_MATTER(
      "^" + CHAPTER_NUMBER +
          "(?:后记|作者简介|作者简历|个人简历|个人简介|(?:作者)?在?攻读.{0,12}期间|(?:作者)?在(?:学|读|校)期间"
          "|(?:本科|硕士|博士|研究生|大学|读研|读博)(?:学习)?期间"
          "|(?:本人|作者|个人)?(?:已)?发表的?(?:学术)?论文|(?:学术|科研|研究)成果|科研情况"
          "|(?:学位论文)?(?:原创性|独创性)声明|学位论文(?:版权)?使用授权"
          "|(?:(?:listof)?publications?|resume|résumé|curriculumvitae|vita|biography|abouttheauthor)[:：]?$)",
      rx::IGNORECASE);
  // A title holds no type marker: "研究成果汇编[M]. …" is the rest of an entry.
  static const rx::Regex MARKER{TYPE_MARKER};
  return !flat.empty() && uni::length(flat) <= MAX_BACK_MATTER_TITLE_CHARS && BACK_MATTER.match(flat) &&
         !MARKER.test(flat);
}

bool is_sublist_title(const std::string& flat) {
  // A kind of document, or a language alone ("英文", "外文部分").
  static const rx::Regex SUBLIST(
      "(?:[（(][0-9一二三四五六七八九十A-Za-zⅠ-Ⅹ]{1,3}[）)]|[0-9一二三四五六七八九十A-Za-zⅠ-Ⅹ]{1,3}[\\.、．:：])?"
      "(?:(?:中文|外文|英文|日文|俄文|德文|法文|韩文|西文|国外|国内|其他|其它|chinese|english|foreign|other)?"
      "(?:(?:参考)?(?:文献|资料)|期刊(?:论文|文章|文献)?|专著|著作|图书|书籍|学位论文|会议论文|会议文献|论文集"
      "|报纸(?:文章)?|标准|专利|(?:科技)?报告|电子(?:文献|资源)|网络(?:文献|资源)|其他|其它"
      "|references?|literature|bibliography|books?|journals?|journalarticles|conferencepapers|theses"
      "|dissertations|standards|patents|onlineresources)"
      "|(?:中文|外文|英文|日文|俄文|德文|法文|韩文|西文|国外|国内)(?:部分)?)类?[:：]?",
      rx::IGNORECASE);
  return !flat.empty() && uni::length(flat) <= MAX_SUBLIST_TITLE_CHARS && SUBLIST.fullmatch(flat);
}

bool is_finished_entry(std::string_view text) {
  const std::string t = uni::strip(text);
  if (t.empty()) return false;
  const char32_t last = uni::decode(t).back();
  if (FULL_STOPS.find(last) != std::u32string_view::npos) return true;
  // An electronic resource ends with its address, without a period.
  const std::vector<rx::Match> addresses = protected_spans().find_all(t);
  return !addresses.empty() && addresses.back().byte_end(0) == t.size();
}

bool reads_as_entry_tail(std::string_view text) {
  // A year that a sentence dates by ("2021年") is no entry's year.
  static const rx::Regex TAIL(std::string(YEAR) + "(?![0-9年])|" + std::string(TYPE_MARKER) + "|//");
  return uni::length(text) <= MAX_TAIL_LINE_CHARS && (TAIL.test(text) || protected_spans().test(text));
}

bool stands_apart(std::string_view text) {
  // Another form of list number: "［3］", "【8】", "[ 7 ]", "(10)", "（二）", "5.", "5、",
  // "二、"; one that runs into a colon, comma or digit is the rest of a source ("(3):
  // 45-50.", "1.5 T").
  static const rx::Regex OTHER_NUMBER(
      "^(?:[［【\\[]\\s*\\d{1,3}\\s*[］】\\]]|[（(](?:\\d{1,3}|[一二三四五六七八九十]{1,3})[）)]"
      "|(?:\\d{1,3}|[一二三四五六七八九十]{1,3})[.．、])(?!\\s*[:：,，.．\\d-])");
  // A note or a remark under the list.
  static const rx::Regex NOTE("^(?:注|说明|备注|note)\\s*[0-9]*\\s*[:：]", rx::IGNORECASE);
  return OTHER_NUMBER.match(text) || NOTE.match(text);
}

bool holds_type_marker(std::string_view text) {
  static const rx::Regex MARKER{TYPE_MARKER};
  return MARKER.test(text);
}

}  // namespace ref_reformat::detail
