// requirements.cpp: the parser of the requirement language. Each step reads the whole
// comment text on its own and sets the keys it understands, in a fixed order, so that
// the record's key order is the same for every comment.
#include "core/doc/judgement/requirements.h"

#include <algorithm>
#include <cmath>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/reading/typed_headings.h"

namespace docx {

const std::vector<std::pair<std::string, SizeRow>> SIZE_MAP = {
    {"初号", {84, 42}}, {"小初", {72, 36}}, {"一号", {52, 26}}, {"小一", {48, 24}},
    {"二号", {44, 22}}, {"小二", {36, 18}}, {"三号", {32, 16}}, {"小三", {30, 15}},
    {"四号", {28, 14}}, {"小四", {24, 12}}, {"五号", {21, 10.5}}, {"小五", {18, 9}},
    {"六号", {15, 7.5}}, {"小六", {13, 6.5}}, {"七号", {11, 5.5}}, {"八号", {10, 5}},
};

const std::vector<std::string> _SIZE_ORDER = {
    "小初", "初号", "小一", "一号", "小二", "二号", "小三", "三号", "小四",
    "四号", "小五", "五号", "小六", "六号", "小七", "七号", "小八", "八号",
};

std::optional<SizeRow> size_of(std::string_view name) {
  for (const auto& [n, row] : SIZE_MAP)
    if (n == name) return row;
  return std::nullopt;
}

// Half-points of a size text as the comment reading writes it: a size name or "<points>pt".
static std::optional<double> size_text_half_points(std::string_view text) {
  if (std::optional<SizeRow> row = size_of(text)) return row->half_points;
  if (text.size() <= 2) return std::nullopt;
  const std::string_view unit = text.substr(text.size() - 2);
  if (unit != "pt" && unit != "PT" && unit != "pT" && unit != "Pt") return std::nullopt;
  std::optional<double> points = num::parse_float(uni::strip(text.substr(0, text.size() - 2)));
  if (!points) return std::nullopt;
  return static_cast<double>(num::round_half_even(*points * 2));
}

bool size_name_outdated(const level_spec& spec) {
  const Json* size = js::find_member(spec, "size");
  const Json* sz = js::find_member(spec, "sz");
  if (!size || !sz || !size->is_string()) return false;
  const std::optional<double> named = size_text_half_points(size->get_ref<const std::string&>());
  const std::optional<double> applied = js::number_value(*sz);
  return named && applied && *named != *applied;
}

level_spec without_indent(const level_spec& spec) {
  level_spec cut = spec;
  for (const char* key : {"indent_type", "indent_chars", "hanging_cm", "hanging_chars", "hanging_tiers"}) cut.erase(key);
  return cut;
}

namespace {

// Chinese fonts recognised without the words "中文字体", tried in this order.
const std::vector<std::string> _KNOWN_ZH_FONTS = {
    "微软雅黑", "方正小标宋", "华文行楷", "华文新魏", "黑体", "宋体", "楷体", "仿宋", "隶书", "幼圆",
};

bool contains(std::string_view t, std::string_view word) { return t.find(word) != std::string_view::npos; }

// An integer group; nullopt when it is too long for the integer type, which then counts
// as no match.
std::optional<long long> int_group(const std::optional<rx::Match>& m, std::size_t i = 1) {
  if (!m) return std::nullopt;
  return num::digits_value(m->group(i));
}

// A decimal group such as "0.74"; nullopt when the captured run of digits and points is
// not one number ("1.2.3", "."), which leaves its key unset.
std::optional<double> decimal_group(const std::optional<rx::Match>& m, std::size_t i = 1) {
  if (!m) return std::nullopt;
  return num::parse_float(m->group(i));
}

// Number of decimal digits of an entry number read as an integer: leading zeros do not
// count, and zero itself has one digit.
long long digit_count(std::string_view digits) {
  long long count = 0;
  bool leading = true;
  for (std::size_t i = 0; i < digits.size();) {
    const int d = uni::digit_value(uni::next_cp(digits, i));
    if (leading && d == 0) continue;
    leading = false;
    ++count;
  }
  return count == 0 ? 1 : count;
}

std::optional<std::size_t> first_size_position(std::string_view t) {
  std::optional<std::size_t> best;
  for (const std::string& name : _SIZE_ORDER) {
    const std::size_t pos = t.find(name);
    if (pos != std::string_view::npos && (!best || pos < *best)) best = pos;
  }
  return best;
}

void parse_zh_font(std::string_view t, level_spec& spec) {
  static const rx::Regex NAMED("中文字体(?:为|是|[:：])\\s*([\\x{4e00}-\\x{9fff}]{1,4})");
  if (auto m = NAMED.search(t)) {
    spec["zh_font"] = m->group(1);
    return;
  }
  // A bare font name counts only in a text that states a format, and only when it
  // stands before the first size name ("宋体小四号", not "小四号宋体").
  const bool has_signal = contains(t, "号") || contains(uni::lower(t), "pt") || contains(t, "加粗") ||
                          std::any_of(_SIZE_ORDER.begin(), _SIZE_ORDER.end(),
                                      [&](const std::string& n) { return contains(t, n); });
  if (!has_signal) return;
  const auto size_pos = first_size_position(t);
  for (const std::string& font : _KNOWN_ZH_FONTS) {
    const std::size_t font_pos = t.find(font);
    if (font_pos == std::string_view::npos) continue;
    if (!size_pos || font_pos < *size_pos) {
      spec["zh_font"] = font;
      return;
    }
  }
  // A font listed right after the size as the next item of the same list ("小四号、宋体",
  // "三号字，黑体") is the same text's font; "小四号宋体" run together stays unread.
  static const rx::Regex LISTED_AFTER_SIZE("^(?:号)?(?:字)?\\s*[、，,]\\s*");
  for (const std::string& name : _SIZE_ORDER) {
    if (t.find(name) != *size_pos) continue;
    const std::string_view rest = t.substr(*size_pos + name.size());
    const std::optional<rx::Match> gap = LISTED_AFTER_SIZE.match(rest);
    if (!gap) return;
    const std::string_view after = rest.substr(gap->group(0).size());
    for (const std::string& font : _KNOWN_ZH_FONTS)
      if (after.starts_with(font)) {
        spec["zh_font"] = font;
        return;
      }
    return;
  }
}

void parse_en_font(std::string_view t, level_spec& spec) {
  static const rx::Regex NAMED("西文字体(?:为|是|[:：])\\s*([A-Za-z ]+?)(?:[，,。；;]|$)");
  if (auto m = NAMED.search(t)) {
    spec["en_font"] = uni::strip(m->group(1));
    return;
  }
  // A Latin name run together with the size before it and closed by "字体" or the end of
  // the item ("小四号Times New Roman字体", "五号Arial，") is that text's Latin font: no
  // Chinese word stands between the two. A Chinese font after its size stays unread.
  static const rx::Regex GLUED_TO_SIZE = [] {
    std::string sizes;
    for (const std::string& name : _SIZE_ORDER) sizes += (sizes.empty() ? "" : "|") + name;
    return rx::Regex("(?:" + sizes + ")号?字?\\s*([A-Za-z][A-Za-z ]*?)\\s*(?:字体|[，,。；;、）)]|$)");
  }();
  if (auto m = GLUED_TO_SIZE.search(t)) spec["en_font"] = m->group(1);
}

void parse_size(std::string_view t, level_spec& spec) {
  static const rx::Regex POINTS("(\\d+(?:\\.\\d+)?)\\s*[pP][tT]");
  // The first name in list order wins; 小七 and 小八 have no size row but still end the
  // search, so that "小七号" is never read as 七号.
  for (const std::string& name : _SIZE_ORDER) {
    if (!contains(t, name)) continue;
    spec["size"] = name;
    if (auto row = size_of(name)) spec["sz"] = row->half_points;
    return;
  }
  if (auto p = decimal_group(POINTS.search(t))) {
    spec["size"] = num::format_g(*p) + "pt";
    spec["sz"] = num::round_half_even(*p * 2);
  }
}

// Whether the word at byte `pos` of `t` is negated: "不", "非", "无" or "勿" just before
// it ("不加粗", "非粗体"), or "不要", "不用", "无需", "不需", "不必" ("不要加粗").
bool negated_at(std::string_view t, std::size_t pos) {
  static const std::string_view ONE[] = {"不", "非", "无", "勿"};
  static const std::string_view TWO[] = {"不要", "不用", "无需", "不需", "不必"};
  const std::string_view before = t.substr(0, pos);
  for (std::string_view w : TWO)
    if (before.ends_with(w)) return true;
  for (std::string_view w : ONE)
    if (before.ends_with(w)) return true;
  return false;
}

// Bold: "加粗" or "粗体"; the first such word decides, and a negation before it ("不加粗",
// "非粗体") asks for regular weight.
void parse_bold(std::string_view t, level_spec& spec) {
  std::optional<std::size_t> first;
  for (std::string_view word : {std::string_view("加粗"), std::string_view("粗体"), std::string_view("加黑")}) {
    const std::size_t pos = t.find(word);
    if (pos != std::string_view::npos && (!first || pos < *first)) first = pos;
  }
  if (first) spec["bold"] = !negated_at(t, *first);
}

void parse_outline_level(std::string_view t, level_spec& spec) {
  static const rx::Regex LEVEL("大纲级别\\s*([0-9一二三四五])\\s*级");
  if (auto m = LEVEL.search(t)) {
    spec["outline_level"] = cn2int(m->group(1));
  } else if (contains(t, "大纲级别正文文本") || contains(t, "大纲级别正文")) {
    spec["outline_level"] = 0;
  }
}

void parse_align(std::string_view t, level_spec& spec) {
  static const std::pair<std::string_view, std::string_view> WORDS[] = {
      {"居中", "center"}, {"两端对齐", "both"}, {"左对齐", "left"}, {"右对齐", "right"},
  };
  for (const auto& [word, align] : WORDS) {
    if (contains(t, word)) {
      spec["align"] = align;
      return;
    }
  }
}

void parse_indent(std::string_view t, level_spec& spec) {
  static const rx::Regex FIRST_LINE_CHARS("首行缩进\\s*(\\d+)\\s*字符");
  // The indent as schools write it in words: "空2格", "空两格", "段首缩进两个中文字符",
  // "段首缩进两个全角空格的宽度"; never the gap inside a title ("两字间空一格", "空半角两格",
  // "序号后空一个全角空格": only an indent counts its width in spaces).
  static const rx::Regex TYPED_CHARS(
      "(?<!间)(?<!悬挂)(?:空|缩进)\\s*([1-4一二两三四])\\s*(?:个)?\\s*(?:中文|汉字|全角)?\\s*(?:格|字符)|"
      "(?<!悬挂)缩进\\s*([1-4一二两三四])\\s*(?:个)?\\s*全角\\s*空格");
  // "无首行缩进" and "首行不缩进" forbid the indent they name; "不缩进" as "无缩进" does, and
  // "顶格" sets the line at the margin.
  const std::size_t first_line = t.find("首行缩进");
  const bool first_asked = first_line != std::string_view::npos && !negated_at(t, first_line);
  const bool none_asked = contains(t, "无缩进") || contains(t, "不缩进") || contains(t, "顶格") ||
                          (first_line != std::string_view::npos && !first_asked);
  const std::optional<rx::Match> typed = TYPED_CHARS.search(t);
  const auto typed_chars = [&] {
    const std::string count = typed->group(1).empty() ? typed->group(2) : typed->group(1);
    return count == "两" ? 2LL : cn2int(count);
  };
  if (first_asked) {
    auto chars = int_group(FIRST_LINE_CHARS.search(t));
    if (!chars && typed) chars = typed_chars();
    spec["indent_chars"] = chars ? Json(*chars) : Json(nullptr);
    spec["indent_type"] = "first";
  } else if (none_asked) {
    spec["indent_chars"] = 0;
    spec["indent_type"] = "none";
  } else if (typed) {
    spec["indent_chars"] = typed_chars();
    spec["indent_type"] = "first";
  }
}

void parse_hanging(std::string_view t, level_spec& spec) {
  static const rx::Regex HANGING_CM("悬挂缩进\\s*([\\d.]+)\\s*厘米");
  static const rx::Regex HANGING_CHARS("悬挂缩进\\s*([\\d.]+)\\s*字符");
  if (auto cm = decimal_group(HANGING_CM.search(t))) spec["hanging_cm"] = *cm;
  if (auto chars = decimal_group(HANGING_CHARS.search(t))) spec["hanging_chars"] = *chars;
}

void parse_hanging_tiers(std::string_view t, level_spec& spec) {
  static const rx::Regex RANGED("编号\\s*(\\d+)\\s*[-~—–]\\s*(?:\\d+|以上)?\\s*悬挂缩进\\s*([\\d.]+)\\s*厘米");
  static const rx::Regex ABOVE("编号\\s*(\\d+)\\s*以上\\s*悬挂缩进\\s*([\\d.]+)\\s*厘米");
  struct Tier {
    long long digits;
    double cm;
  };
  std::vector<Tier> tiers;
  auto has_digits = [&tiers](long long d) {
    return std::any_of(tiers.begin(), tiers.end(), [d](const Tier& x) { return x.digits == d; });
  };
  for (const rx::Match& m : RANGED.find_all(t))
    if (auto cm = decimal_group(m, 2)) tiers.push_back({digit_count(m.group(1)), *cm});
  for (const rx::Match& m : ABOVE.find_all(t)) {
    auto cm = decimal_group(m, 2);
    const long long digits = digit_count(m.group(1));
    if (cm && !has_digits(digits)) tiers.push_back({digits, *cm});
  }
  if (tiers.empty()) return;

  std::stable_sort(tiers.begin(), tiers.end(), [](const Tier& a, const Tier& b) { return a.digits < b.digits; });
  Json list = Json::array();
  long long last_digits = -1;
  for (const Tier& tier : tiers) {
    if (tier.digits == last_digits) continue;  // the first found of equal width wins
    last_digits = tier.digits;
    list.push_back(Json{{"digits", tier.digits}, {"cm", tier.cm}});
  }
  const double first_cm = list.front()["cm"].get<double>();
  spec["hanging_tiers"] = std::move(list);
  if (!spec.contains("hanging_cm")) spec["hanging_cm"] = first_cm;
}

void parse_spacing(std::string_view t, level_spec& spec) {
  static const rx::Regex BEFORE("段前\\s*空?\\s*(\\d+)\\s*磅");
  static const rx::Regex AFTER("段后\\s*空?\\s*(\\d+)\\s*磅");
  static const rx::Regex BOTH("段前段后均\\s*空?\\s*(\\d+)\\s*磅");
  if (auto v = int_group(BEFORE.search(t))) spec["before_pt"] = *v;
  if (auto v = int_group(AFTER.search(t))) spec["after_pt"] = *v;
  if (auto v = int_group(BOTH.search(t))) {
    spec["before_pt"] = *v;
    spec["after_pt"] = *v;
  }
}

void parse_line_spacing(std::string_view t, level_spec& spec) {
  static const rx::Regex EXACT("固定值\\s*(\\d+)\\s*磅");
  static const rx::Regex AT_LEAST("最小值\\s*(\\d+)\\s*磅");
  // A multiple of single spacing: "1.25倍行距", "1.5倍行间距", "行距1.25倍"; never the
  // spacing before or after a paragraph ("段前0.5倍行距").
  static const rx::Regex MULTIPLE("(?<!段前|段后)(?<![\\d.])(\\d+(?:\\.\\d+)?)\\s*倍\\s*行(?:间)?距|行(?:间)?距\\s*(?:为)?\\s*(\\d+(?:\\.\\d+)?)\\s*倍");
  auto value_or_null = [](std::optional<long long> v) { return v ? Json(*v) : Json(nullptr); };
  std::optional<double> multiple;
  for (const rx::Match& m : MULTIPLE.find_all(t)) {
    multiple = num::parse_float(m.group(1).empty() ? m.group(2) : m.group(1));
    if (multiple) break;
  }
  constexpr double LINE_UNITS = 240.0;  // a single line in 240ths
  if (contains(t, "单倍行距") || (multiple && *multiple == 1.0)) {
    spec["line_rule"] = "single";
  } else if (contains(t, "固定值")) {
    spec["line_rule"] = "exact";
    spec["line_val"] = value_or_null(int_group(EXACT.search(t)));
  } else if (contains(t, "最小值")) {
    spec["line_rule"] = "atLeast";
    spec["line_val"] = value_or_null(int_group(AT_LEAST.search(t)));
  } else if (multiple && *multiple > 0 && *multiple <= 3) {
    spec["line_rule"] = "auto";
    spec["line_val"] = static_cast<long long>(std::lround(*multiple * LINE_UNITS));
  }
}

void parse_page_break(std::string_view t, level_spec& spec) {
  static const rx::Regex NEW_PAGE("另起.?一页|另起页|新起.?一页");
  if (NEW_PAGE.test(t)) spec["page_break_before"] = true;
}

}  // namespace

level_spec parse_comment_spec(std::string_view text) {
  level_spec spec = Json::object();
  parse_zh_font(text, spec);
  parse_en_font(text, spec);
  parse_size(text, spec);
  parse_bold(text, spec);
  parse_outline_level(text, spec);
  parse_align(text, spec);
  parse_indent(text, spec);
  parse_hanging(text, spec);
  parse_hanging_tiers(text, spec);
  parse_spacing(text, spec);
  parse_line_spacing(text, spec);
  parse_page_break(text, spec);
  return spec;
}

}  // namespace docx
