// text_roles.cpp: what a paragraph's text and formatting make of it besides prose: a figure
// or table caption, a formula or its number, a line of a code listing; and the tables
// that only lay out pictures or formulas. A thesis puts
// these among its body paragraphs, and a reader never reads them as sentences, headings
// or the start of a list, so neither may a check.
#include <algorithm>
#include <array>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/reading/zones.h"
#include "core/doc/xml/names.h"

namespace docx {

namespace {

// A caption or a note is a line; a longer text that opens with a label is prose about it.
constexpr std::size_t MAX_CAPTION_CHARS = 60;
// A formula line is short; longer lines are prose that holds a formula.
constexpr std::size_t MAX_FORMULA_CHARS = 80;

// uni::length(s) > n, reading no further than the code point after the first n: the
// limits on a caption or formula line are asked of every paragraph, however long.
bool longer_than(std::string_view s, std::size_t n) {
  std::size_t count = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80 && ++count > n) return true;
  return false;
}

// Share of the letters that are Chinese, in [0, 1]; 0 for a text without letters.
double cjk_share(std::string_view text) {
  std::size_t cjk = 0, letters = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = uni::next_cp(text, i);
    if (uni::is_space(cp)) continue;
    ++letters;
    if (uni::is_cjk(cp)) ++cjk;
  }
  return letters ? static_cast<double>(cjk) / static_cast<double>(letters) : 0.0;
}

}  // namespace

bool is_caption_label(std::string_view label) {
  // In brackets or framed by dashes ("---图1---  本系统的功能模块图") as some authors type it.
  static const rx::Regex LABEL("^\\s*(?:[（(]|[-—–]+)?\\s*(?:续\\s*)?(?:表|图|Table|Tab\\.?|Figure|Fig\\.?)\\s*[\\d一二三四五六七八九十]",
                               rx::IGNORECASE);
  return LABEL.match(label).has_value();
}

bool is_caption_text(std::string_view text) {
  static const rx::Regex CONTINUED("^[（(]?\\s*续\\s*表");
  static const rx::Regex NOTE("^\\s*(?:资料来源|数据来源|来源|附注|注|Source|Note)\\s*[:：]", rx::IGNORECASE);
  const std::string_view t = uni::strip_view(text);
  if (t.empty() || longer_than(t, MAX_CAPTION_CHARS)) return false;
  if (CONTINUED.match(t) || NOTE.match(t)) return true;
  // Prose that opens with a label ("图3-1给出了……。") ends as a sentence ends.
  return is_caption_label(t) && !t.ends_with("。");
}

bool is_formula_number(std::string_view text) {
  static const rx::Regex NUMBER("^[（(]\\s*[A-Za-z]?\\d+(?:\\s*[-.．‐–—]\\s*\\d+)*\\s*[)）]$");
  return NUMBER.match(uni::strip_view(text)).has_value();
}

bool is_formula_text(std::string_view text) {
  static const rx::Regex NUMBERED("^(.*?)\\s*[（(]\\s*[A-Za-z]?\\d+(?:\\s*[-.．‐–—]\\s*\\d+)*\\s*[)）]$");
  // Figures, operators and short units only ("15.6-7=8.6m", "S = 2×3.5 m"): a calculation.
  // Units may be written as one sign ("10×15=150㎡", "2×3=6m²").
  static const rx::Regex ARITHMETIC(
      "^(?:[\\d\\s.+\\-*/×÷=≈<>≤≥()（）\\[\\]^%,²³㎡㎥㎝㎜㎞㎏㎎℃°]|(?<![A-Za-z])[A-Za-z]{1,3}(?![A-Za-z]))+$");
  constexpr std::size_t MAX_ARITHMETIC_CHARS = 40;
  const std::string_view t = uni::strip_view(text);
  if (t.find('=') != std::string_view::npos && !longer_than(t, MAX_ARITHMETIC_CHARS) && ARITHMETIC.match(t) &&
      t.find_first_of("0123456789") != std::string_view::npos)
    return true;
  // Both forms end with the number's closing bracket: the patterns are not tried on the
  // sentences of the body, which end otherwise.
  if (!t.ends_with(")") && !t.ends_with("）")) return false;
  if (longer_than(t, MAX_FORMULA_CHARS)) return false;
  if (is_formula_number(t)) return true;
  // A typed formula with its number at the end: an equation, no Chinese but its number.
  auto m = NUMBERED.match(t);
  if (!m) return false;
  const std::string body = m->group(1);
  return !body.empty() && uni::contains(body, "=") && !uni::has_cjk(body);
}

namespace {

// Whether the table's pictures only mark its data: each stands inline, no taller than a
// line of text, all in one column of its grid, and most cells hold text (a survey's
// 选项/小计/比例 with a small bar beside each 比例). A grid of sub-figures sets large
// pictures, or floats them, or spreads them over its columns.
bool pictures_mark_data(Element tbl) {
  static const std::string WP_INLINE = WPR + "inline";
  static const std::string WP_EXTENT = WPR + "extent";
  static const std::string W_GRID_SPAN = WR + "gridSpan";
  constexpr long long EMU_PER_PT = 12700;
  constexpr long long MAX_MARK_HEIGHT_EMU = 20 * EMU_PER_PT;
  if (tbl.contains(W_PICT)) return false;
  std::optional<long long> column;  // the grid column that holds the pictures
  std::size_t cells = 0, with_text = 0;
  long long columns = 0;
  for (Element row : tbl.children(W_TR)) {
    long long col = 0;
    for (Element tc : row.children(W_TC)) {
      ++cells;
      const std::vector<Element> texts = tc.iter(W_T);
      if (std::any_of(texts.begin(), texts.end(), [](Element t) { return !uni::strip_view(t.text()).empty(); }))
        ++with_text;
      if (tc.contains(W_DRAWING)) {
        for (Element drawing : tc.iter(W_DRAWING)) {
          const Element inl = drawing.child(WP_INLINE);
          const std::optional<long long> cy = num::parse_int(inl.child(WP_EXTENT).attr("cy"));
          if (!inl || !cy || *cy > MAX_MARK_HEIGHT_EMU) return false;
        }
        if (column && *column != col) return false;
        column = col;
      }
      col += std::max(num::parse_int(tc.child(W_TCPR).child(W_GRID_SPAN).attr(W_VAL)).value_or(1), 1LL);
    }
    columns = std::max(columns, col);
  }
  constexpr long long MIN_COLUMNS = 2;
  return column && columns >= MIN_COLUMNS && 3 * with_text >= 2 * cells;
}

}  // namespace

bool is_layout_table(Element tbl) {
  // Pictures: a grid of sub-figures with their labels; small pictures in one column of a
  // table of text mark its data.
  if ((tbl.contains(W_DRAWING) || tbl.contains(W_PICT)) && !pictures_mark_data(tbl)) return true;
  // Equations: every row that holds anything holds one (a formula and its number); a
  // table of parameters whose header row is text holds data.
  bool any = false;
  for (Element row : tbl.children(W_TR)) {
    const bool equation = row.contains(M_OMATH) || row.contains(W_OBJECT);
    if (!equation && row.contains(W_T)) return false;
    any = any || equation;
  }
  return any;
}

bool is_monospace_font(std::string_view name) {
  // Families whose name starts so, spaces, hyphens and underscores left out ("Courier
  // New", "OCR A Extended", "Cascadia Code"); a prefix, not any substring, so that a
  // family such as "Democratica" is no OCR font.
  static constexpr std::string_view FAMILIES[] = {"consolas",      "courier",   "lucidaconsole", "lucidasanstypewriter",
                                                  "menlo",         "monaco",    "sourcecodepro", "firacode",
                                                  "inconsolata",   "cascadia",  "andalemono",    "ocra",
                                                  "ocrb",          "sfmono",    "monospace",     "jetbrainsmono"};
  // Any other family that calls itself monospace does so with a word that is or ends in
  // "mono" ("DejaVu Sans Mono", "Noto Sans Mono CJK SC", "FiraMono"); "Monotype Corsiva"
  // is a script face.
  const std::string n = uni::lower(uni::strip(name));
  std::string joined;
  bool mono_word = false;
  for (std::size_t from = 0; from < n.size();) {
    const std::size_t end = std::min(n.find_first_of(" -_", from), n.size());
    const std::string_view word = std::string_view(n).substr(from, end - from);
    mono_word = mono_word || word.ends_with("mono");
    joined += word;
    from = end + 1;
  }
  if (joined.empty()) return false;
  return mono_word || std::any_of(std::begin(FAMILIES), std::end(FAMILIES), [&](std::string_view f) { return joined.starts_with(f); });
}

std::string_view without_line_number(std::string_view text) {
  static const rx::Regex LINE_NUMBER("^\\s*\\d{1,4}[.:]?[ \\t]+(?=\\S)");
  if (auto m = LINE_NUMBER.match(text)) return text.substr(m->byte_end());
  return text;
}

std::string_view without_list_mark(std::string_view text) {
  static const rx::Regex LIST_MARK("^\\s*[（(]\\s*\\d{1,2}\\s*[)）]\\s*(?=\\S)");
  if (auto m = LIST_MARK.match(text)) return text.substr(m->byte_end());
  return text;
}

// A line of a directory tree drawn with box-drawing marks ("├── models", "│   └── pos") is a
// listing's line, as code is; a line opening with a horizontal one ("──鲁迅", a dash typed
// with it) is not.
bool looks_like_code(std::string_view text) {
  static const rx::Regex OPENING(
      "^\\s*(?:#include\\b|#!|//|/\\*|\\*/|#+\\s|'''|\"\"\"|def\\s|class\\s|import\\s|from\\s+\\S+\\s+import\\b|return\\b|"
      "public\\s|private\\s|protected\\s|static\\s|void\\s|int\\s|var\\s|let\\s|const\\s|function\\b|"
      "if\\s*\\(|for\\s*\\(|while\\s*\\(|else\\b|elif\\s|try:|except\\b|package\\s|using\\s|SELECT\\s|"
      "print\\(|[{}｛｝]\\s*$|@\\w+|[│├└┌┬┼┐┘┤┴║╠╚╔])");
  static const rx::Regex ENDING("(?:[;{}]|\\):|\\)\\s*\\{?)\\s*$");
  static const rx::Regex CALL_OR_ASSIGN("[A-Za-z_][\\w.]*\\s*(?:\\(|\\[|=[^=])");
  // A listing copied with its line numbers ("12  for i in range(n):") or listed with typed
  // marks ("（1）private int count;") reads by the code after them.
  const std::string_view t = without_list_mark(without_line_number(text));
  if (uni::strip_view(t).empty()) return false;
  if (OPENING.match(t)) return true;
  // Indented by four blanks, as listings indent their blocks.
  if (t.starts_with("    ") || t.starts_with("\t")) return cjk_share(t) < 0.5 || CALL_OR_ASSIGN.test(t);
  // ENDING holds only for a line whose last mark is one of these; most sentences end
  // otherwise and are read no further.
  static constexpr std::u32string_view LAST_MARKS = U";{}:)";
  if (LAST_MARKS.find(uni::last_cp(uni::strip_view(t))) == std::u32string_view::npos) return false;
  return cjk_share(t) < 0.2 && ENDING.test(t) && CALL_OR_ASSIGN.test(t);
}

bool has_cjk_outside_strings(std::string_view code) {
  static const rx::Regex STRING_LITERAL("\"[^\"]*\"|'[^']*'");
  return uni::has_cjk(STRING_LITERAL.replace(code, ""));
}

bool is_code_statement(std::string_view text) {
  constexpr std::size_t MAX_STATEMENT_CHARS = 120;
  // A database prompt before a command: "mysql> show tables;".
  static const rx::Regex PROMPT("(?:^|[\\s：:])(?:mysql|mariadb|sqlite|psql|postgres|sql)>\\s*\\S", rx::IGNORECASE);
  // An SQL command or a command of the database's client ("source /home/db/ddl.sql",
  // "describe 表名"), after a short label ("增加：insert into tables (属性)values（值）；"): a
  // verb and the word it takes, its placeholders in Chinese.
  static const rx::Regex SQL(
      "^(?:\\p{Han}{1,8}[：:]\\s*)?(?:create\\s+(?:table|database|datebase|index|view|user)|insert\\s+into|"
      "delete\\s+from|select\\s+\\S.*?\\sfrom|update\\s+\\S+\\s+set|drop\\s+(?:table|database|index|view)|"
      "alter\\s+table|grant\\s+\\w+|revoke\\s+\\w+|show\\s+(?:tables|databases|columns|index)|use\\s+\\w+\\s*[;；]|"
      "source\\s+[^\\p{Han}]*\\.sql\\s*[;；]?$|desc(?:ribe|rible)?\\s+\\S+\\s*[;；]?$)(?![A-Za-z])",
      rx::IGNORECASE);
  // A style declaration: "width:100%;", "background-size:100% 100%;", "heigth:100%".
  static const rx::Regex CSS("^[a-z]+(?:-[a-z]+)*(?:\\s*:\\s*[^;\\p{Han}：；，。]*;|:[^\\s;\\p{Han}：；，。/][^\\s\\p{Han}]*$)");
  // A declaration noted with its meaning in Chinese: "float:left(多个块元素在一行显示)",
  // "border-radius:10px;圆角半径", "display:none隐藏", "font-size font-family：'微软雅黑'；…".
  // Its value runs up to the mark or the gloss without a blank: "reason: the values (see …)"
  // is a sentence.
  static const rx::Regex GLOSSED_CSS(
      "^[a-z]+(?:-[a-z]+)*(?:\\s[a-z]+(?:-[a-z]+)*)?\\s*[:：]\\s*(?:'[^'\\s]*'|[^\\s\\p{Han}；;，。:：(（'\"])"
      "(?:'[^']*'|[^\\p{Han}；;，。:：(（'\"])*?(?<!\\s)(?:[;；(（](?=.*\\p{Han})|(?<=[A-Za-z\\d%])(?=\\p{Han}))");
  // A command and its options, no Chinese in it: "mysql –h localhost –p –u lh".
  static const rx::Regex OPTIONS("^[A-Za-z][\\w.+]*(?:\\s+(?:[-–]{1,2}[A-Za-z][\\w-]*|[^\\s\\p{Han}]+))*$");
  static const rx::Regex OPTION("\\s[-–]{1,2}[A-Za-z]");
  // Member access written out as notation, two or more of it: "对象.属性 对象.方法".
  static const rx::Regex MEMBERS("^(?:[\\p{L}_][\\p{L}\\p{N}_]*\\.[\\p{L}_][\\p{L}\\p{N}_]*(?:\\s+|$)){2,}$");
  // A statement after a short label of what it shows: "3.声明变量: var aa = \"hello world\"".
  static const rx::Regex STATEMENT_LABEL("^(?:\\d{1,2}[.．、]\\s*)?\\p{Han}{1,8}\\s*[:：]\\s*(?=[A-Za-z_])");
  const std::string_view t = uni::strip_view(without_list_mark(text));
  if (t.empty() || t.ends_with("。") || t.ends_with(".")) return false;
  // Commands typed one after another on a line ("1，显示库中的数据表：mysql> use 库名;mysql> show tables;")
  // are as long as they are.
  if (PROMPT.test(t)) return true;
  // An element of markup on a line of its own: a tag, or a tag and its text closed by its
  // end tag ("<uses-permission android:name=\"…\" />", "</div>", "<title>首页</title>"), as
  // long as its attributes run ("<img class=\"…\" src=\"http://…\" picid=\"…\">").
  static const rx::Regex MARKUP(
      "^</?[A-Za-z][\\w:.-]*(?:[\\s=/][^<>\\p{Han}]*)?>(?:[^<>]*</[A-Za-z][\\w:.-]*\\s*>)?$");
  if (MARKUP.match(t)) return true;
  if (longer_than(t, MAX_STATEMENT_CHARS)) return false;
  // A shell command after the root prompt, glued to it ("#tar -zxvf spark-2.0.1.tgz",
  // "#scrapy crawl douban", a script run by its path: "#./start-all.sh"), or a variable
  // exported ("export JAVA_HOME=/usr/local/jdk"): a lower-case command and its arguments,
  // no Chinese. A hashtag ("#MeToo movement …", "#python") is no command.
  static const rx::Regex ROOT_COMMAND(
      "^#(?:[a-z][\\w.+-]*(?:\\s+[^\\s\\p{Han}]+)+|\\.{0,2}/[^\\s\\p{Han}]+(?:\\s+[^\\s\\p{Han}]+)*)$");
  static const rx::Regex EXPORT("^export\\s+[A-Za-z_]\\w*=[^\\s\\p{Han}]*$");
  if (ROOT_COMMAND.match(t) || EXPORT.match(t)) return true;
  // A sentence of a device's serial protocol, shown as the device prints it: "$" (or "!")
  // and the sentence's address in capitals, its fields after commas, empty ones too, and
  // "*" with the two hex digits of its checksum ("$GPGLL,3114.1234,N,12129.4321,E,
  // 174429.133,A*17"). A sentence of the text that names one ("$GPGGA，$GPGSA等") has none.
  static const rx::Regex PROTOCOL_SENTENCE("^[$!][A-Z][A-Z\\d]{2,5}(?:,[^,\\s\\p{Han}]*(?:\\s+[^,\\s\\p{Han}]+)*\\s*)+\\*[0-9A-Fa-f]{2}$");
  if (PROTOCOL_SENTENCE.match(t)) return true;
  // A column or key of a table's definition ("`name` varchar(20) DEFAULT NULL,", "PRIMARY
  // KEY (`id`)", ") ENGINE=InnoDB DEFAULT CHARSET=utf8;").
  static const rx::Regex DDL(
      "^(?:`?[A-Za-z_]\\w*`?\\s+(?:varchar|char|n?text|longtext|mediumtext|tinyint|smallint|int|integer|bigint|decimal|"
      "numeric|float|double|real|bit|bool|boolean|date|datetime|timestamp|time|blob|json)\\b(?:\\s*\\([\\d\\s,]+\\))?"
      "(?:\\s+[^\\p{Han}]*)?|(?:primary|unique|foreign)\\s+key\\s*(?:`?\\w+`?\\s*)?\\([^)]*\\)[^\\p{Han}]*[,;]?|"
      "\\)\\s*engine\\s*=.*)$",
      rx::IGNORECASE);
  // What sets a column apart from a phrase of prose that names a type ("Update time is …"):
  // a quoted name, a size, a trailing comma, a constraint.
  static const rx::Regex DDL_MARK("`|\\(\\s*\\d|[,;]$|\\b(?:not\\s+null|default|auto_increment|unsigned|comment|"
                                  "references|engine)\\b", rx::IGNORECASE);
  // A statement of a script without a closing mark: a call of a member, or its result
  // assigned ("response = urllib2.urlopen(url)", "code.write(f.read())"), a block opened
  // ("with open(filename, \"wb\") as code:"); a member's item assigned ("item.thumburl =
  // tag.attrs['src']，"); a method declared with typed parameters ("Boolean
  // removeToken(String userID, String UUID);").
  static const rx::Regex SCRIPT_CALL(
      "^(?:[A-Za-z_][\\w.]*(?:\\[[^\\]]*\\])*\\s*=\\s*)?[A-Za-z_]\\w*(?:\\.[A-Za-z_]\\w*)+\\s*\\(.*[)\\]][，,]?$");
  static const rx::Regex SCRIPT_ITEM(
      "^[A-Za-z_][\\w.]*(?:\\[[^\\]]*\\])*\\s*=\\s*[A-Za-z_]\\w*(?:\\.[A-Za-z_]\\w*)+(?:\\[[^\\]]+\\])+[，,]?$");
  static const rx::Regex SCRIPT_BLOCK("^(?:with|for|while|if|elif|def|class)\\s[^:]*[()\\[\\]=<>][^:]*:$|^(?:else|try|finally):$");
  static const rx::Regex METHOD_DECLARATION(
      "^(?:[A-Za-z_][\\w<>\\[\\]]*\\s+){1,4}[A-Za-z_]\\w*\\s*\\((?:\\s*[A-Za-z_][\\w<>\\[\\]]*\\s+[A-Za-z_]\\w*\\s*,?)*\\)\\s*;$");
  if (SQL.match(t) || CSS.match(t) || GLOSSED_CSS.match(t) || MEMBERS.match(t) || (DDL.match(t) && DDL_MARK.test(t))) return true;
  // A comment after the statement ("… #按钮位置设定", "… // 写入文件") says in Chinese what it
  // does: the statement is read without it.
  static const rx::Regex TRAILING_COMMENT("\\s+(?:#|//)[^\"'#]*$");
  const std::string statement = TRAILING_COMMENT.replace(t, "");
  const std::string_view code = uni::strip_view(statement);
  if (!has_cjk_outside_strings(code) &&
      (SCRIPT_CALL.match(code) || SCRIPT_ITEM.match(code) || SCRIPT_BLOCK.match(code) ||
       METHOD_DECLARATION.match(code)))
    return true;
  if (OPTIONS.match(t) && OPTION.count(t) >= 2) return true;
  if (auto m = STATEMENT_LABEL.match(t)) {
    const std::string_view rest = t.substr(m->byte_end());
    if (!has_cjk_outside_strings(rest) && looks_like_code(rest)) return true;
  }
  // A statement of a program: it reads as code, ends as a statement does, and declares or
  // calls a member ("var map = new AMap.Map('containerMap');", "private int count;",
  // "marker.setMap();"), no Chinese in it but in its strings. "where x = 1;" or
  // "x = f(y);" may be mathematics and stays prose.
  static const rx::Regex DECLARES_OR_CALLS(
      "^(?:var|let|const|private|public|protected|static|final|int|long|double|float|char|bool|boolean|void|String|"
      "return|import|#include)\\b|[A-Za-z_]\\w*(?:\\.[A-Za-z_]\\w*)+\\s*\\(|\\bnew\\s+[A-Za-z_]");
  if (!t.ends_with(";") && !t.ends_with("；") && !t.ends_with("{")) return false;
  return looks_like_code(t) && DECLARES_OR_CALLS.test(t) && !has_cjk_outside_strings(t);
}

bool opens_with_typed_indent(std::string_view text) {
  std::size_t pos = 0, blanks = 0;
  bool wide = false;
  while (pos < text.size()) {
    const char32_t cp = uni::next_cp(text, pos);
    if (cp == U'\u3000' || cp == U'\u00A0') wide = true;
    else if (cp != U' ') return wide ? blanks >= 1 : blanks >= 2;
    ++blanks;
  }
  return false;  // blanks alone indent nothing
}

}  // namespace docx
