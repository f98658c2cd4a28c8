// keywords.cpp: keyword tests over reduced texts, structural-title categories and
// Chinese font names.
#include "core/doc/reading/keywords.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/common/regex.h"
#include "core/common/unicode.h"

namespace docx {

// "主要参考文献" heads many a thesis's list: it opens with a word of its own.
const std::vector<std::string> REFERENCE_KEYWORDS = {
    "参考文献", "参考资料", "引用文献", "主要参考文献", "references", "reference", "bibliography", "bibliographies",
};

const std::vector<std::string> STRUCTURAL_KEYWORDS = {
    "结论",         "致谢",       "附录",           "参考文献",        "目录",           "摘要",
    "abstract",     "references", "reference",      "bibliography",    "conclusion",     "acknowledgement",
    "acknowledgments", "acknowledgment", "appendix", "appendices",    "contents",       "summary",
};

const std::vector<std::string> BODY_STYLE_NAMES = {
    "正文", "正文文本", "normal", "body text", "bodytext", "body", "standard", "default paragraph font", "text body",
};

namespace {

// Exact names (lower case) that count as Chinese fonts.
const std::unordered_set<std::string>& cjk_font_names() {
  static const std::unordered_set<std::string> NAMES = {
      "宋体", "新宋体", "黑体", "楷体", "仿宋", "隶书", "幼圆", "等线", "姚体", "琥珀", "苹方", "文泉驿",
      "微软雅黑", "微软雅黑 light", "华文宋体", "华文中宋", "华文仿宋", "华文楷体", "华文黑体", "方正书宋",
      "方正仿宋", "方正楷体", "方正黑体", "思源宋体", "思源黑体",
      "simsun", "nsimsun", "simhei", "kaiti", "fangsong", "fangsong gbk", "dengxian", "yahei",
      "microsoft yahei", "microsoft yahei light", "songti sc", "heiti sc", "kaiti sc", "pingfang sc",
      "pingfang tc", "stsong", "stzhongsong", "stkaiti", "stfangsong", "stheiti", "stxihei", "fangzheng",
      "fzshusong", "source han sans", "source han serif", "noto sans cjk", "noto serif cjk",
  };
  return NAMES;
}

// Parts of Latin-script font names that mark a Chinese font wherever they occur.
constexpr std::string_view CJK_FONT_FRAGMENTS[] = {
    "song",     "hei",     "kai",    "fang",     "simsun",     "simhei",         "yahei",         "kaiti",
    "fangsong", "stzhongsong", "stkaiti", "stsong", "stxihei", "pingfang", "source han", "noto serif cjk",
    "noto sans cjk", "dengxian",
};

// Lower case with no white space at all, so that "摘 要" and "Body  Text" compare as written
// without spaces.
std::string reduce(std::string_view s) { return uni::remove_ws(uni::lower(uni::strip(s))); }

// The keywords reduced as texts are.
std::vector<std::string> reduce_all(const std::vector<std::string>& keywords) {
  std::vector<std::string> out;
  out.reserve(keywords.size());
  for (const std::string& kw : keywords) out.push_back(reduce(kw));
  return out;
}

// Whether the reduced text can begin with none of the reduced keywords, told from the
// text's first character where that is enough: an ASCII character lower-cases to itself
// or its small letter, and a CJK character has no case, whatever the rest of the text.
// Spares reducing a whole paragraph that cannot hit.
bool surely_no_hit(std::string_view text, const std::vector<std::string>& reduced_keywords) {
  const std::string_view t = uni::strip_view(text);
  if (t.empty()) return false;
  char32_t first = uni::first_cp(t);
  if (first >= 'A' && first <= 'Z') first += 'a' - 'A';
  else if (first >= 0x80 && (first < 0x3000 || first > 0x9FFF)) return false;
  for (const std::string& k : reduced_keywords)
    if (k.empty() || uni::first_cp(k) == first) return false;
  return true;
}

// _kw_hit over keywords already reduced.
bool hits_reduced(std::string_view text, const std::vector<std::string>& reduced_keywords) {
  if (surely_no_hit(text, reduced_keywords)) return false;
  const std::string t = reduce(text);
  if (t.empty()) return false;
  for (const std::string& k : reduced_keywords)
    if (t.starts_with(k)) return true;  // equal or begins with it
  return false;
}

// Strips the punctuation that follows or precedes a title ("摘要：", "ABSTRACT:").
std::string strip_title_marks(const std::string& s) {
  static const std::u32string MARKS = U"：:；;,.，。";
  std::u32string cps = uni::decode(s);
  std::size_t b = 0, e = cps.size();
  while (b < e && MARKS.find(cps[b]) != std::u32string::npos) ++b;
  while (e > b && MARKS.find(cps[e - 1]) != std::u32string::npos) --e;
  return uni::encode(cps.substr(b, e - b));
}

// Whether the text holds more than `n` letters, digits and CJK ideographs (U+4000 to
// U+9FFF). None of them is white space or a title mark, and lower-casing never takes one
// away, so a longer text cannot reduce to a short title; counting stops at n + 1, so a
// body paragraph is not decoded, lower-cased and searched for a title it cannot be.
bool longer_than(std::string_view text, std::size_t n) {
  std::size_t count = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const bool counted = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= 0xE4 && c <= 0xE9);  // the lead byte of U+4000 to U+9FFF
    if (counted && ++count > n) return true;
  }
  return false;
}

}  // namespace

bool _kw_hit(std::string_view text, const std::vector<std::string>& keywords) {
  return hits_reduced(text, reduce_all(keywords));
}

bool is_reference_heading(std::string_view text) {
  static const std::vector<std::string> KEYWORDS = reduce_all(REFERENCE_KEYWORDS);
  return hits_reduced(text, KEYWORDS);
}
bool is_structural_title(std::string_view text) {
  static const std::vector<std::string> KEYWORDS = reduce_all(STRUCTURAL_KEYWORDS);
  return hits_reduced(text, KEYWORDS);
}

bool is_reference_title(std::string_view text) {
  static const std::vector<std::string> KEYWORDS = reduce_all(REFERENCE_KEYWORDS);
  static const std::u32string MARKS = U"：:；;,.，。、()（）[]【】〔〕<>《》〈〉「」『』\"'“”‘’";
  constexpr std::size_t LONGEST_TITLE_CHARS = 28;  // two of the longest keyword
  if (longer_than(text, LONGEST_TITLE_CHARS) || !is_reference_heading(text)) return false;
  std::u32string cps = uni::decode(reduce(text));
  std::erase_if(cps, [](char32_t c) { return MARKS.find(c) != std::u32string::npos; });
  const std::string t = uni::encode(cps);
  const auto is_keyword = [](std::string_view s) {
    return std::find(KEYWORDS.begin(), KEYWORDS.end(), s) != KEYWORDS.end();
  };
  for (const std::string& k : KEYWORDS)
    if (t.starts_with(k) && (t.size() == k.size() || is_keyword(std::string_view(t).substr(k.size())))) return true;
  return false;
}

bool is_reference_toc_line(std::string_view text) {
  static const rx::Regex PAGE_LINE = [] {
    std::string alt;
    for (const std::string& kw : REFERENCE_KEYWORDS) alt += (alt.empty() ? "" : "|") + rx::escape(kw);
    return rx::Regex("^(?:" + alt + ")[.．…·‥_\\-]*\\d{1,4}$", rx::IGNORECASE);
  }();
  // The line ends in a page number: a last character that is no digit rules it out.
  if (uni::surely_not_digit(uni::last_cp(uni::strip_view(text)))) return false;
  return PAGE_LINE.test(uni::remove_ws(uni::strip(text)));
}
bool is_body_style_name(std::string_view name) {
  static const std::vector<std::string> KEYWORDS = reduce_all(BODY_STYLE_NAMES);
  return hits_reduced(name, KEYWORDS);
}

std::optional<std::string> classify_structural_title(std::string_view text, bool seen_en_abstract) {
  static const rx::Regex NUMBERED_APPENDIX("^附录[a-z0-9一二三四五六七八九十]");
  constexpr std::size_t MAX_ABSTRACT_TITLE_CHARS = 8;
  constexpr std::size_t MAX_APPENDIX_TITLE_CHARS = 10;
  constexpr std::size_t LONGEST_TITLE_CHARS = 16;  // "acknowledgements"
  if (longer_than(text, LONGEST_TITLE_CHARS)) return std::nullopt;

  const std::string t = strip_title_marks(uni::lower(uni::remove_ws(uni::strip(text))));
  const std::size_t len = uni::length(t);
  auto is_one_of = [&t](std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), t) != names.end();
  };

  if (t == "摘要" || (t.starts_with("摘要") && len <= MAX_ABSTRACT_TITLE_CHARS)) return "abstract";
  if (is_one_of({"关键词", "keywords"})) return seen_en_abstract ? "en_keywords" : "keywords";
  if (is_one_of({"英文摘要", "abstract"})) return "en_abstract";
  if (is_one_of({"致谢", "acknowledgements", "acknowledgement", "acknowledgment", "acknowledgments"})) return "ack";
  if (is_one_of({"附录", "appendix", "appendices"})) return "appendix";
  if (NUMBERED_APPENDIX.match(t) && len <= MAX_APPENDIX_TITLE_CHARS) return "appendix";
  return std::nullopt;
}

bool same_font(std::string_view a, std::string_view b) {
  // A Chinese font's Chinese name and its Latin name, lower case and without white space;
  // Word writes either into a document, as the system it runs on names the font.
  static const std::pair<std::string_view, std::string_view> ALIASES[] = {
      {"宋体", "simsun"},         {"新宋体", "nsimsun"},       {"黑体", "simhei"},
      {"楷体", "kaiti"},          {"楷体_gb2312", "kaiti_gb2312"}, {"仿宋", "fangsong"},
      {"仿宋_gb2312", "fangsong_gb2312"}, {"微软雅黑", "microsoftyahei"}, {"微软雅黑light", "microsoftyaheilight"},
      {"等线", "dengxian"},       {"等线light", "dengxianlight"}, {"隶书", "lisu"},
      {"幼圆", "youyuan"},        {"华文宋体", "stsong"},      {"华文中宋", "stzhongsong"},
      {"华文楷体", "stkaiti"},    {"华文仿宋", "stfangsong"},  {"华文黑体", "stheiti"},
      {"华文细黑", "stxihei"},    {"华文行楷", "stxingkai"},
  };
  // A Monotype face's PostScript name ends in MT (TimesNewRomanPSMT, ArialMT).
  const auto family = [](std::string name) {
    for (const std::string_view tail : {std::string_view("psmt"), std::string_view("mt")})
      if (name.size() > tail.size() && name.ends_with(tail)) return name.substr(0, name.size() - tail.size());
    return name;
  };
  const std::string x = family(reduce(a)), y = family(reduce(b));
  if (x == y) return true;
  for (const auto& [zh, en] : ALIASES)
    if ((x == zh && y == en) || (x == en && y == zh)) return true;
  return false;
}

bool is_keywords_line(std::string_view text) {
  static constexpr std::string_view PREFIXES[] = {"关键词：", "关键词:", "关键字：", "关键字:", "keywords:", "keywords："};
  const std::string t = uni::lower(uni::remove_ws(text));
  for (std::string_view prefix : PREFIXES)
    if (t.size() > prefix.size() && t.compare(0, prefix.size(), prefix) == 0) return true;
  // The label closed by its brackets needs no colon after it.
  static constexpr std::string_view LABELS[] = {"关键词", "关键字", "keywords"};
  static constexpr std::pair<std::string_view, std::string_view> BRACKETS[] = {
      {"【", "】"}, {"[", "]"}, {"［", "］"}, {"〔", "〕"}};
  for (const auto& [open, close] : BRACKETS) {
    if (!t.starts_with(open)) continue;
    for (std::string_view label : LABELS) {
      const std::string head = std::string(open) + std::string(label) + std::string(close);
      if (!t.starts_with(head)) continue;
      std::string_view rest = std::string_view(t).substr(head.size());
      for (std::string_view colon : {std::string_view("："), std::string_view(":")})
        if (rest.starts_with(colon)) rest.remove_prefix(colon.size());
      return !rest.empty();
    }
  }
  // The label with the template's note on it before its colon ("关键词（黑体小四）：A，B").
  static const rx::Regex NOTED("^(?:关键词|关键字|keywords)[（(][^（）()]{1,20}[）)][：:].");
  if (NOTED.test(t)) return true;
  // The label set apart from the keywords by blanks ("关键词  参与式感知 激励机制"): after a
  // Chinese label any blank, after an English one a wider gap than a sentence leaves
  // between its words ("KEY WORDS  participatory sensing", not "Key words are …").
  const std::string low = uni::lower(uni::strip(text));
  static constexpr std::pair<std::string_view, bool> SET_APART[] = {
      {"关键词", false}, {"关键字", false}, {"keywords", true}, {"key words", true}};
  for (const auto& [label, english] : SET_APART) {
    if (!low.starts_with(label)) continue;
    std::size_t i = label.size(), blanks = 0;
    bool wide = false;
    while (i < low.size()) {
      std::size_t next = i;
      const char32_t cp = uni::next_cp(low, next);
      if (!uni::is_space(cp)) break;
      ++blanks;
      wide = wide || cp != U' ';
      i = next;
    }
    if (blanks > 0 && i < low.size() && (!english || blanks >= 2 || wide)) return true;
  }
  return false;
}

bool is_cjk_font(std::string_view name) {
  const std::string n = uni::strip(name);
  if (n.empty()) return false;
  const std::string low = uni::lower(n);
  if (cjk_font_names().contains(low)) return true;
  for (std::string_view frag : CJK_FONT_FRAGMENTS)
    if (low.find(frag) != std::string::npos) return true;
  return false;
}

std::optional<std::string> normalize_en_font(std::string_view name) {
  if (name.empty() || is_cjk_font(name)) return std::nullopt;
  return std::string(name);
}

}  // namespace docx
