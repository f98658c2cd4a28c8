// zones_listings.cpp: the lines of a listing set in its own font or style that do not read
// as code by themselves: a comment line in Chinese ("简略观察数据", "## 1) 通过describe()来熟悉
// 数据的相关统计量" in HTML Preformatted) between the listing's statements. Its reader sees
// it in the listing's block, set as the listing is. And the short labels typed between
// commands or over the members they name ("显示数据库列表", "私有变量:"), the comments in
// Chinese typed between two statements ("#若嗅探源选择的是sccnn，则拼接其url") or opening the
// listing under its lead-in, and the example blocks set in from the left (paths, file
// names, identifiers on lines of their own), and the listings boxed in a table of one
// column.
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/reading/zones_detail.h"
#include "core/doc/xml/names.h"

namespace docx::zones_detail {

namespace {

// Whether the record is set as code: a code style (by name or by its monospace font) or
// a monospace font of its own.
bool set_as_code(const Reading& r, std::size_t i) {
  return r.facts.of(r.paras[i].style).code || is_monospace_font(prop(r.paras[i].rpr, "ascii"));
}

// The nearest record with text before (`step` -1) or after (+1) record `i` in the body;
// nullopt where there is none or a table or a text box comes first.
std::optional<std::size_t> neighbour(const Reading& r, std::size_t i, int step) {
  for (std::size_t k = i;;) {
    if ((step < 0 && k == 0) || (step > 0 && k + 1 >= r.zones.size())) return std::nullopt;
    k = step < 0 ? k - 1 : k + 1;
    if (r.zones[k].place != Place::Body) return std::nullopt;
    if (!r.texts[k].empty()) return k;
  }
}

// Whether the record's line is a line of code to its reader: read as code, or a member
// line Word numbers ("1. private String userID;").
bool code_line(const Reading& r, std::optional<std::size_t> k) {
  if (!k) return false;
  const ParaZone& z = r.zones[*k];
  return z.role == Role::Code || (z.role == Role::ListItem && z.word_numbered && is_code_statement(r.texts[*k]));
}

}  // namespace

// A short line of Chinese words without a mark, typed between two lines of code, labels
// the command after it ("显示数据库列表" between "mysql –h localhost –p –u lh" and
// "show databases;"); a short noun and a colon right over code labels the members under
// it ("私有变量:", "公有方法："), and the first of the labels over the commands, where the
// label after its command stands so; a line that opens with a comment's mark (# or //)
// between two lines of code, or between the lead-in that opens a listing ("代码实现见如下：")
// and its first line of code, is the listing's comment, however much Chinese it holds. All
// are lines of the listing. A lead-in ("代码如下：", "常见的功能有：", "也可以在创建之后按需更改这些
// 属性:") is a sentence of the text and stays prose.
void mark_listing_labels(const Reading& r) {
  constexpr std::size_t MAX_LABEL_CHARS = 20;
  constexpr std::size_t MAX_MEMBER_LABEL_CHARS = 8;
  constexpr std::size_t MAX_COMMENT_CHARS = 80;
  static const rx::Regex COMMENT("^(?:#|//)");
  static const rx::Regex PLAIN_LABEL("^[\\p{Han}A-Za-z\\d ]+$");  // words alone, no mark of a sentence or a list
  static const rx::Regex MEMBER_LABEL("^\\p{Han}+[:：]$");
  static const rx::Regex LEAD_IN("(?:如下|以下|所示|如图|有|为|是|包括|包含|即)[:：]$");
  // Whether record i is a short line of Chinese words, no lead-in, right over a line of code.
  const auto over_code = [&](std::size_t i) {
    const ParaZone& z = r.zones[i];
    const std::string_view t = r.texts[i];
    if (z.place != Place::Body || z.contents || z.role != Role::Prose || z.heading_level) return false;
    if (uni::length(t) > MAX_LABEL_CHARS || !uni::has_cjk(t) || LEAD_IN.test(t)) return false;
    return code_line(r, neighbour(r, i, +1));
  };
  // Whether the line before a listing's comment is code, or the line of text (an item's
  // too: "（3）……代码实现见如下：") that leads in to it.
  const auto code_or_lead_in = [&](std::optional<std::size_t> k) {
    if (code_line(r, k)) return true;
    const bool text = k && (r.zones[*k].role == Role::Prose || r.zones[*k].role == Role::ListItem);
    return text && leads_in(uni::strip_view(r.texts[*k]));
  };
  std::vector<bool> labels(r.zones.size());
  for (std::size_t i = 0; i < r.zones.size(); ++i) {
    const ParaZone& z = r.zones[i];
    const std::string_view t = r.texts[i];
    if (z.place == Place::Body && !z.contents && z.role == Role::Prose && !z.heading_level &&
        COMMENT.test(uni::strip_view(t)) && uni::length(t) <= MAX_COMMENT_CHARS &&
        code_or_lead_in(neighbour(r, i, -1)) && code_line(r, neighbour(r, i, +1))) {
      labels[i] = true;
      continue;
    }
    if (!over_code(i)) continue;
    const bool between = PLAIN_LABEL.match(t) && code_line(r, neighbour(r, i, -1));
    const bool over_members = uni::length(t) <= MAX_MEMBER_LABEL_CHARS && MEMBER_LABEL.match(t);
    labels[i] = between || over_members;
  }
  // The first label of a run opens it: a plain label over a command whose next line is
  // itself a label between commands ("首先建立一个名为test的数据库" over "Create datebase test",
  // then "设置你的用户对其具有完全的访问权限"). Its reader sees it set as the labels after it.
  for (std::size_t i = 0; i < r.zones.size(); ++i) {
    if (labels[i] || !over_code(i) || !PLAIN_LABEL.match(r.texts[i])) continue;
    const std::optional<std::size_t> after = neighbour(r, *neighbour(r, i, +1), +1);
    labels[i] = after && labels[*after] && PLAIN_LABEL.match(r.texts[*after]);
  }
  for (std::size_t i = 0; i < r.zones.size(); ++i)
    if (labels[i]) r.zones[i].role = Role::Code;
}

// The notes a thesis types on style sheets, among the declarations it lists ("float:left(多个块
// 元素在一行显示)", "width:100%;"), are lines of those notes: a line that holds a declaration
// (an ASCII property, a colon, an ASCII value: "width heigth  width :100%", "absolute 绝对定位
// left:0; top:0;"), or opens with a property, a keyword or a selector and glosses it in Chinese
// ("margin:外边距 margin-top/left/right/bottom", "position：多个块叠加到同一位置", "div.inner*3 +
// tab键"), next to such a line read as code. A line that writes an inline style attribute after
// its short label ("(1)开始标签里面  style = 'width:100px;'") is code wherever it stands. A
// sentence ("css: 即层叠样式表，用来控制网页的样式", one that ends with "。") stays prose.
void mark_style_notes(const Reading& r) {
  constexpr std::size_t MAX_NOTE_CHARS = 80;
  static const rx::Regex DECLARATION("(?<![A-Za-z\\d-])[a-z]+(?:-[a-z]+)*\\s?[:：]\\s?[a-z\\d#.%-][^\\s;；\\p{Han}，。]*(?:[;；]|\\s|$)");
  static const rx::Regex GLOSSED(
      "^(?:(?:margin|padding|position|width|height|heigth|float|display|border|background|color|font|cursor|overflow|"
      "relative|absolute|fixed|static|top|left|right|bottom|z-index|opacity|visibility)(?:-[a-z]+)*"
      "|[a-z]*[.#][A-Za-z][\\w-]*(?:\\*\\d+)?)[\\s:：+]*(?:[a-z/-]*\\s*)?\\p{Han}");
  static const rx::Regex STYLE_ATTRIBUTE(
      "^\\p{Han}{1,10}\\s*style\\s*=\\s*(['\"])[a-z]+(?:-[a-z]+)*\\s*[:：][^'\"]*\\1$");
  // The line's text without its list mark, where it is a short prose line of the body.
  const auto short_line = [&](std::size_t i) -> std::optional<std::string_view> {
    const ParaZone& z = r.zones[i];
    if (z.place != Place::Body || z.contents || z.role != Role::Prose || z.heading_level) return std::nullopt;
    if (r.texts[i].empty() || uni::length(r.texts[i]) > MAX_NOTE_CHARS) return std::nullopt;
    return uni::strip_view(without_list_mark(r.texts[i]));
  };
  const auto note = [&](std::size_t i) {
    const std::optional<std::string_view> t = short_line(i);
    return t && !t->empty() && !t->ends_with("。") && (DECLARATION.test(*t) || GLOSSED.test(*t));
  };
  const auto mark = [&](std::size_t i) {
    r.zones[i].role = Role::Code;
    r.zones[i].reads_as_body = false;
  };
  for (std::size_t i = 0; i < r.zones.size(); ++i)
    if (const std::optional<std::string_view> t = short_line(i); t && STYLE_ATTRIBUTE.match(*t)) mark(i);
  // A run of notes takes the code role from the code at either of its ends: a sweep down
  // carries it from the line above the run, a sweep up from the line below. Each line is
  // read as a note once.
  std::vector<bool> notes(r.zones.size());
  for (std::size_t i = 0; i < r.zones.size(); ++i) notes[i] = note(i);
  for (std::size_t i = 0; i < r.zones.size(); ++i)
    if (notes[i] && code_line(r, neighbour(r, i, -1))) mark(i);
  for (std::size_t i = r.zones.size(); i-- > 0;)
    if (notes[i] && r.zones[i].role == Role::Prose && code_line(r, neighbour(r, i, +1))) mark(i);
}

// A prose line set as code, next to a line of code set so too, is a line of that listing.
// A sentence in a code style among pictures or prose stays prose ("下图是本系统的总功能模块图：").
void mark_listing_comments(const Reading& r) {
  for (std::size_t i = 0; i < r.zones.size(); ++i) {
    ParaZone& z = r.zones[i];
    if (z.place != Place::Body || z.contents || z.role != Role::Prose || !set_as_code(r, i)) continue;
    const auto code_beside = [&](std::optional<std::size_t> k) {
      return k && r.zones[*k].role == Role::Code && set_as_code(r, *k);
    };
    if (!code_beside(neighbour(r, i, -1)) && !code_beside(neighbour(r, i, +1))) continue;
    z.role = Role::Code;
    z.heading_level.reset();
    z.reads_as_body = false;
  }
}

// An example set in from the left on lines of its own (a path through a parse, a file's
// path, an identifier: "PROTEIN_1- nsubj - interacts - prep with - PROTEIN_2" in two
// lines, one under the other) is no sentence: its reader sees a block the author set in,
// as a listing is, and its indent is the author's. A line of it is short, ends no sentence
// or clause, holds no Chinese phrase and names something as code does (a word joined by
// "_", a path of two steps or more, a file name with its extension); two or more such
// lines stand together, or one stands alone right under the lead-in that shows it, a name
// and nothing else ("例如：" over "/template/id"). A sentence set in ("如果成功删除则返回200
// OK。"), a cover's label and value ("Department/School: School of …"), and a line alone
// that holds words beside its name or stands under no lead-in stay prose.
void mark_example_blocks(const Reading& r) {
  constexpr std::size_t MAX_EXAMPLE_CHARS = 100;
  constexpr std::size_t MIN_LINES = 2;
  static const rx::Regex CHINESE_PHRASE("\\p{Han}{3}");
  // Written in ASCII classes: a word of Chinese is no name of code.
  static const rx::Regex NAMES_AS_CODE(
      "(?<![A-Za-z\\d_.])[A-Za-z][A-Za-z\\d]*_[A-Za-z\\d][A-Za-z\\d_]*"                // an identifier joined by "_"
      "|(?:^|[\\s(])(?:[A-Za-z]:)?[A-Za-z\\d_.~-]*(?:[\\\\/][A-Za-z\\d_.-]+){2,}"  // a path of two steps or more
      "|(?<![A-Za-z\\d_.])[A-Za-z\\d][A-Za-z\\d_-]+\\.[a-z]{2,4}(?![A-Za-z\\d_.])");   // a file name: "main.cpp"
  static constexpr std::u32string_view CLAUSE_ENDS = U"，、,";
  const auto example = [&](std::size_t i) {
    const ParaZone& z = r.zones[i];
    if (z.place != Place::Body || z.contents || z.role != Role::Prose || z.heading_level) return false;
    const std::string_view t = uni::strip_view(r.texts[i]);
    if (t.empty() || uni::length(t) > MAX_EXAMPLE_CHARS || ends_as_sentence(t)) return false;
    if (CLAUSE_ENDS.find(uni::last_cp(t)) != std::u32string_view::npos || CHINESE_PHRASE.test(t)) return false;
    return set_in_from_left(r.paras[i].el) && NAMES_AS_CODE.test(t);
  };
  std::vector<bool> lines(r.zones.size());
  for (std::size_t i = 0; i < r.zones.size(); ++i) lines[i] = example(i);
  for (std::size_t i = 0; i < r.zones.size();) {
    if (!lines[i]) {
      ++i;
      continue;
    }
    std::vector<std::size_t> block{i};
    for (std::optional<std::size_t> k = neighbour(r, i, +1); k && lines[*k]; k = neighbour(r, *k, +1)) block.push_back(*k);
    const auto shown_alone = [&] {
      const std::optional<std::size_t> before = neighbour(r, i, -1);
      return r.texts[i].find_first_of(" \t") == std::string_view::npos && before &&
             (r.zones[*before].role == Role::Prose || r.zones[*before].role == Role::ListItem) &&
             leads_in(r.texts[*before]);
    };
    if (block.size() >= MIN_LINES || shown_alone())
      for (std::size_t k : block) {
        r.zones[k].role = Role::Code;
        r.zones[k].reads_as_body = false;
      }
    i = block.back() + 1;
  }
}

// A listing an author boxes in a table of one column (a request and its headers, a JSON
// object, a server's configuration under the row of its title 「HTTP请求消息示例」) is code
// to its reader, not a table of data nor prose: a cell of such a table whose lines read as
// code, two of them at least and two thirds of its lines with text counting the marks of
// a block among them (code_shape), is a listing, all its lines with text. The title's
// cell, a note or a list boxed so, and a cell of a wider table stay as they are read.
void mark_table_listings(const Reading& r) {
  constexpr std::size_t MIN_CODE_LINES = 2;
  // Whether the cell's table sets one cell in each of its rows; the nearest table holds it.
  const auto in_one_column = [](Element tc) {
    Element tbl = tc.parent();
    while (tbl && !tbl.is(W_TBL)) tbl = tbl.parent();
    if (!tbl) return false;
    for (Element row : tbl.children(W_TR))
      if (row.children(W_TC).size() != 1) return false;
    return true;
  };
  const auto cell_of = [](Element p) {
    Element tc = p.parent();
    while (tc && !tc.is(W_TC)) tc = tc.parent();
    return tc;
  };
  for (std::size_t i = 0; i < r.zones.size();) {
    if (r.zones[i].place != Place::TableCell) {
      ++i;
      continue;
    }
    const Element tc = cell_of(r.paras[i].el);
    std::size_t end = i + 1;
    while (end < r.zones.size() && r.zones[end].place == Place::TableCell && cell_of(r.paras[end].el) == tc) ++end;
    std::size_t lines = 0, code = 0, marks = 0;
    for (std::size_t k = i; k < end; ++k) {
      if (r.texts[k].empty() || r.zones[k].role == Role::Copy) continue;
      ++lines;
      const CodeShape shape = code_shape(r.paras[k].text, r.texts[k]);
      code += shape == CodeShape::Code;
      marks += shape == CodeShape::Mark;
    }
    if (code >= MIN_CODE_LINES && (code + marks) * 3 >= lines * 2 && in_one_column(tc))
      for (std::size_t k = i; k < end; ++k)
        if (!r.texts[k].empty() && r.zones[k].role != Role::Copy) {
          r.zones[k].role = Role::Code;
          r.zones[k].heading_level.reset();
          r.zones[k].reads_as_body = false;
        }
    i = end;
  }
}

}  // namespace docx::zones_detail
