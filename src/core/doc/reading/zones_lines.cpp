// zones_lines.cpp: lines the zone reading reads by the lines around them, once the roles
// of one paragraph are known: the typed items of a list ("（1）系统性" among its
// explanations), the lines that go on with a sentence a formula, a table or a page break
// cut, and the short bold titles a thesis sets between its paragraphs without a style.
#include <algorithm>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/reading/zones_detail.h"
#include "core/doc/records/props.h"
#include "core/doc/xml/names.h"

namespace docx::zones_detail {

bool set_in_from_left(Element p) {
  static const std::string FIRST_LINE = WR + "firstLine", FIRST_LINE_CHARS = WR + "firstLineChars";
  constexpr long long ANY_CHAR_TWIPS = 240;  // only which side of the margin counts here
  const Element ind = p.child(W_PPR).child(W_IND);
  const auto positive = [&](const std::string& name) { return num::parse_int(ind.attr(name)).value_or(0) > 0; };
  return left_of(ind, ANY_CHAR_TWIPS).value_or(0) > 0 && !positive(FIRST_LINE) && !positive(FIRST_LINE_CHARS);
}

bool ends_as_sentence(std::string_view t) {
  static constexpr std::u32string_view ENDS = U"。！？；：.!?;:";
  return !t.empty() && ENDS.find(uni::last_cp(t)) != std::u32string_view::npos;
}

bool leads_in(std::string_view t) { return t.ends_with("：") || t.ends_with(":"); }

namespace {

// Whether a paragraph of the body flows with the text: in the body, not a text box's
// line or a contents line, and not a copy.
bool flows(const ParaZone& z) { return z.place == Place::Body && !z.contents && z.role != Role::Copy; }

// The number a typed enumeration opens with ("（4）", "(2)", "3."); nullopt for a letter's mark.
std::optional<long long> typed_number(std::string_view t) {
  static const rx::Regex NUMBER("^[（(]?\\s*(\\d{1,2})\\s*[)）.．、，]");
  const auto m = NUMBER.match(t);
  return m ? num::parse_int(m->group(1)) : std::nullopt;
}

}  // namespace

bool opens_with_typed_enumeration(std::string_view t) {
  // A letter's dot followed by no other letter: "e.g." is no mark.
  static const rx::Regex LETTER_DOT("^[a-zA-Z][.．](?![a-zA-Z.])");
  return opens_with_list_mark(t) || LETTER_DOT.test(t);
}

// A typed enumeration, or a sentence after a lone typed number, is a list's item where its
// reader sees a list: the line is short
// (or set in from the left as the list's lines are), and another item stands next to it,
// or the line before it leads in with a colon, or, for a short label that ends no
// sentence ("（1）系统性"), the next or last item follows within a few paragraphs of its
// explanation. A long paragraph that opens with "（1）" is prose, unless the next number
// stands as an item right after it (or as a label further on): a list's items are read
// alike, the first of "1、…" "2、…" "3、…" too, however long.
void mark_typed_list_items(const Reading& r) {
  constexpr std::size_t MAX_ITEM_CHARS = 60;
  constexpr std::size_t MAX_LABEL_CHARS = 40;
  constexpr std::size_t LABEL_REACH = 3;  // paragraphs of text between a label and the next item
  // A lone typed number before a sentence or a term and its gloss ("1.对商家管理系统进行调研，
  // 确定系统需求方向。", "1.运行方式：嵌入script标签"): a heading's number only where the line is a title.
  static const rx::Regex LONE_NUMBER("^\\d{1,2}[.．、](?![\\d.．])");
  // A number typed with a full-width comma ("1，基本资料：货品信息，…"): an item's where items
  // stand. Read by hand, as every line of the body is asked.
  const auto comma_number = [](std::string_view t) {
    std::size_t digits = 0;
    while (digits < t.size() && digits < 3 && t[digits] >= '0' && t[digits] <= '9') ++digits;
    const std::string_view rest = t.substr(digits);
    return digits >= 1 && digits <= 2 && rest.starts_with("，") && !(rest.size() > 3 && rest[3] >= '0' && rest[3] <= '9');
  };
  std::vector<ParaZone>& zones = r.zones;
  // The paragraphs of the body's text in order, table cells, captions, formulas and empty lines aside.
  std::vector<std::size_t> text;
  for (std::size_t i = 0; i < zones.size(); ++i)
    if (flows(zones[i]) && zones[i].role != Role::Empty && zones[i].role != Role::Caption &&
        zones[i].role != Role::Formula)
      text.push_back(i);
  // Per paragraph of `text`: a typed enumeration read as prose (a candidate), and whether it
  // stands as an item of a list (a candidate, or an item Word numbers); read once, as the
  // roles change only after the walk.
  // A line after a lone typed number that reads as no title (`lone`) is a candidate where it
  // is shaped as an item, and otherwise only where it goes on with a list's numbers.
  std::vector<bool> typed(text.size()), listed(text.size()), lone(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    const ParaZone& z = zones[text[k]];
    const std::string_view t = r.texts[text[k]];
    lone[k] = z.role == Role::Prose && z.heading_level && z.reads_as_body && LONE_NUMBER.test(t);
    const bool item_shaped = ends_as_sentence(t) || uni::contains(t, "：") || uni::contains(t, ":");
    typed[k] = z.role == Role::Prose && (z.heading_level ? lone[k] && item_shaped : opens_with_typed_enumeration(t) || comma_number(t));
    listed[k] = typed[k] || (z.role == Role::ListItem && z.word_numbered);
  }
  std::vector<std::size_t> items;
  // The number and the place in `text` of the last numbered item found in this section.
  constexpr std::size_t NONE = static_cast<std::size_t>(-1);
  long long last_number = 0;
  std::size_t last_at = NONE;
  // The numbered candidates passed over just before, each the next number of the one
  // before it (places in `text`), and the last one's number: the first items of a list
  // its later items show to be one ("1、" too long for an item on its own, before "2、"
  // and "3、"). Its items are read alike.
  std::vector<std::size_t> passed;
  long long passed_number = 0;
  const auto take = [&](std::size_t k, std::optional<long long> number) {
    items.push_back(text[k]);
    if (number) {
      last_number = *number;
      last_at = k;
    }
  };
  for (std::size_t k = 0; k < text.size(); ++k) {
    const std::size_t i = text[k];
    if (zones[i].role == Role::Heading) {
      last_at = NONE;
      passed.clear();
    }
    if (!typed[k] && !lone[k]) continue;
    const std::size_t chars = uni::length(r.texts[i]);
    const bool label = chars <= MAX_LABEL_CHARS && !ends_as_sentence(r.texts[i]);
    // A short line that leads in to its own explanation ("（2） MySQL 5.0.18：") labels it too.
    const bool own_lead_in = chars <= MAX_LABEL_CHARS && leads_in(r.texts[i]);
    // The next number of a list just before it: right after that item however long,
    // or, as a label, further on in the same section.
    const std::optional<long long> number = typed_number(r.texts[i]);
    const auto next_after = [&](std::size_t at, long long before) {
      return number && *number == before + 1 && (label || own_lead_in || at + 1 == k);
    };
    const bool goes_on = last_at != NONE && next_after(last_at, last_number);
    bool taken = goes_on;
    if (!goes_on && typed[k] && (chars <= MAX_ITEM_CHARS || set_in_from_left(r.paras[i].el))) {
      const bool beside = (k > 0 && listed[k - 1]) || (k + 1 < text.size() && listed[k + 1]);
      const bool led_in = k > 0 && leads_in(r.texts[text[k - 1]]);
      bool labels = false;
      if (label)
        for (std::size_t d = 2; d <= LABEL_REACH + 1 && !labels; ++d)
          labels = (k + d < text.size() && listed[k + d]) || (k >= d && listed[k - d]);
      taken = beside || led_in || labels;
    }
    if (taken) {
      if (!passed.empty() && next_after(passed.back(), passed_number))
        for (const std::size_t at : passed) take(at, std::nullopt);
      passed.clear();
      take(k, number);
    } else if (typed[k] && number) {
      if (passed.empty() || !next_after(passed.back(), passed_number)) passed.clear();
      passed.push_back(k);
      passed_number = *number;
    }
  }
  for (const std::size_t i : items) {
    zones[i].role = Role::ListItem;
    zones[i].heading_level.reset();
    zones[i].reads_as_body = false;
  }
}

// A paragraph goes on with the sentence before it where a display formula, a table or a
// page break cut that sentence: between it and the last paragraph of prose stand only
// formulas, or a table and its captions, or it opens a page; and the line opens as a
// sentence's rest does (a lower-case letter, 其中, 即, 式中, where, or the predicate whose
// subject the formula or the table above it is: "…，函数" over "G=∏g(w)" over "可以作为需要
// 优化的目标函数，…"; 称为, 表示), or, past a table or a
// page break, the prose before it ends no sentence ("…的语义相关词" before a table) and is more
// than a word alone on its line ("接口" over a table titles it, and "参数" after that table
// opens a line of its own). Past a
// picture and its caption the words before it often end on no mark though they lead in
// to it ("流程图如下", "其一，订单页面"), and "其中…" opens a paragraph on the figure: only a
// line that opens with a sentence's last words and its stop ("液态。此外…" after a line of
// text that ends "…即常温常压下为") goes on with it. The
// words before a display formula seldom end a sentence even where the next line opens a
// new one, so past a formula the line's own opening decides. A line set at the margin
// after a paragraph that stops on a comma or a 顿号 ("…要么在特定位置获得网络全局信息，"
// before "并未考虑到…") goes on with that sentence wherever it stands: the author split it
// by hand; so does one after a paragraph of a line or more that stops inside a word
// ("…进行了数" before "值实验；…"). One that stops on a whole word with no mark is more
// often a paragraph whose full stop was left out; past a formula, a line that opens by naming it
// ("式2.15表明…") goes on with the text around it; a lead-in of its own
// ("常见的sql功能有：" after "…内模式三层结构，") opens a
// paragraph all the same. A paragraph set in at its first line that stops on a Chinese
// word with no mark ("…标准导联Ⅲ：阳极连接人体左踝，阴极") goes on in the line at the margin
// right under it, in its style ("连接人体右腕，…"): its reader sees the one
// paragraph wrap, as a new one would have been set in as the first was. Its reader sees
// no first line begin there.
void mark_cut_sentences(const Reading& r) {
  static const rx::Regex GOES_ON(
      "^(?:[a-z]|其中|式中|即|则|这里|where\\b|可以?作为|可以?看作|可以?视为|(?:被)?称[为作]|叫做|表示)");
  static const rx::Regex NAMES_FORMULA("^式\\s*[（(]?\\d");
  // The last words of a sentence and its full stop: "液态。" opening "液态。此外…".
  static const rx::Regex SENTENCE_TAIL("^[^\\s，。；！？、：,.;!?]{1,4}[。！？；]");
  static constexpr std::u32string_view COMMAS = U"，、,";
  // About a line of body text: a shorter line before the break is a label or a title
  // ("其二，状态查询页面" over "对这个页面…"), not the first part of a paragraph.
  constexpr std::size_t LINE_CHARS = 30;
  // A word alone on its line ("接口" over the interface's table, "参数" over the next) titles
  // what follows it: no sentence a table or a page break cuts opens that short.
  constexpr std::size_t TITLE_WORD_CHARS = 4;
  const auto at_margin = [&](std::size_t i) {
    const auto set = [&](std::string_view key) { return num::parse_int(prop(r.paras[i].ppr, key)).value_or(0) != 0; };
    return !r.zones[i].typed_indent && !set("firstLine") && !set("firstLineChars") && !set("hanging") &&
           !set("hangingChars");
  };
  const auto shown = [&](std::size_t i) -> const PropDict& {
    return r.paras[i].eff_ppr.empty() ? r.paras[i].ppr : r.paras[i].eff_ppr;
  };
  // Whether the paragraph's first line is set in: by blanks it types, or by the first-line
  // indent it shows (its own, else its style's) with no hanging one.
  const auto set_in = [&](std::size_t i) {
    const auto positive = [&](std::string_view key) { return num::parse_int(prop(shown(i), key)).value_or(0) > 0; };
    return r.zones[i].typed_indent ||
           ((positive("firstLine") || positive("firstLineChars")) && !positive("hanging") && !positive("hangingChars"));
  };
  const auto flush_left = [&](std::size_t i) {
    const std::string_view jc = prop(shown(i), "jc");
    return jc != "center" && jc != "right" && jc != "end";
  };

  enum class Cut { None, Formula, Table, Figure };
  std::vector<ParaZone>& zones = r.zones;
  std::optional<std::size_t> last_text;  // the last paragraph of the body's text
  Cut cut = Cut::None;                   // what stands between it and the next one
  for (std::size_t i = 0; i < zones.size(); ++i) {
    ParaZone& z = zones[i];
    if (z.place == Place::TableCell) {
      cut = Cut::Table;
      continue;
    }
    if (!flows(z)) continue;
    if (z.role == Role::Empty) {
      if (z.place == Place::Body && has_picture(r.paras[i].el) && cut == Cut::None) cut = Cut::Figure;
      continue;
    }
    if (z.role == Role::Formula) {
      if (cut == Cut::None) cut = Cut::Formula;
      continue;
    }
    if (z.role == Role::Caption) continue;
    const bool after_prose = last_text && zones[*last_text].role == Role::Prose;
    const bool rest_of_sentence = GOES_ON.test(r.texts[i]);
    const bool open_sentence = after_prose && !ends_as_sentence(r.texts[*last_text]);
    const bool after_comma = last_text && (after_prose || zones[*last_text].role == Role::ListItem) &&
                             COMMAS.find(uni::last_cp(r.texts[*last_text])) != std::u32string_view::npos;
    const bool lead_in = leads_in(r.texts[i]);
    const bool mid_word = after_prose && uni::length(r.texts[*last_text]) >= LINE_CHARS &&
                          uni::splits_word(r.texts[*last_text], r.texts[i]);
    const bool tail_after_figure = cut == Cut::Figure && open_sentence &&
                                   uni::length(r.texts[*last_text]) >= LINE_CHARS && SENTENCE_TAIL.test(r.texts[i]);
    const bool wraps_on = after_prose && cut == Cut::None && *last_text + 1 == i && set_in(*last_text) && !set_in(i) &&
                          flush_left(*last_text) && flush_left(i) && r.paras[*last_text].style == r.paras[i].style &&
                          uni::length(r.texts[*last_text]) >= LINE_CHARS && uni::is_cjk(uni::last_cp(r.texts[*last_text]));
    const bool by_hand = (after_comma || mid_word || wraps_on) && at_margin(i) && !lead_in;
    const bool past_formula = cut == Cut::Formula && (rest_of_sentence || NAMES_FORMULA.test(r.texts[i]));
    const bool cut_open = open_sentence && uni::length(r.texts[*last_text]) > TITLE_WORD_CHARS;
    const bool past_table_or_page = (cut == Cut::Table || z.new_page) && (rest_of_sentence || cut_open);
    if (z.role == Role::Prose && (by_hand || (after_prose && (past_formula || past_table_or_page || tail_after_figure))))
      z.continues_formula = true;
    last_text = i;
    cut = Cut::None;
  }
}

// A short line set bold and larger than the body text, ending no sentence, with body text
// after it and no title like it before it, is a title its reader sees, though no style,
// outline level or number makes it one ("一元线性回归参数求解" in Normal under "2.3 …"). It
// heads a section one level below the heading before it; before any heading it stays
// as it is read. A page's own title ("结论", "致谢"), an item of a list ("(3) …") and an
// abstract's keywords line (「关键词：…」 with its label in bold) are none of these, and
// neither is a bold line no larger than the prose after it, however small the base style
// is: 12 pt prose in a thesis whose Normal is 11 pt shows its bold 12 pt "Problem
// definition" as a lead-in of that prose.
void mark_unstyled_titles(const Reading& r, const StylesMap& styles, std::optional<std::size_t> first_chap) {
  constexpr std::size_t MAX_TITLE_CHARS = 40;
  constexpr int DEEPEST_LEVEL = 9;
  if (!first_chap) return;
  std::vector<ParaZone>& zones = r.zones;
  const long long body_size = body_size_half_points(styles);
  const auto title_like = [&](std::size_t i) {
    const ParagraphRecord& rec = r.paras[i];
    return zones[i].role == Role::Prose && zones[i].matter == Matter::Body && !zones[i].heading_level &&
           uni::length(r.texts[i]) <= MAX_TITLE_CHARS && !opens_with_typed_enumeration(r.texts[i]) &&
           !is_structural_title(r.texts[i]) && !classify_structural_title(r.texts[i]) &&
           !is_keywords_line(r.texts[i]) && !ends_as_sentence(r.texts[i]) && set_bold(rec, styles) &&
           set_larger_than_body(rec, body_size, styles);
  };
  std::optional<int> above;            // the level of the last heading
  std::optional<std::size_t> before;  // the last paragraph of the body's text
  for (std::size_t i = *first_chap; i < zones.size(); ++i) {
    const ParaZone& z = zones[i];
    if (!flows(z) || z.role == Role::Empty) continue;
    if (z.role == Role::Heading && z.heading_level) above = z.heading_level;
    if (above && title_like(i) && !(before && title_like(*before))) {
      std::size_t next = i + 1;
      while (next < zones.size() && (!flows(zones[next]) || zones[next].role == Role::Empty)) ++next;
      if (next < zones.size() && zones[next].role == Role::Prose && !title_like(next) &&
          set_larger_than_body(r.paras[i], first_run_half_points(r.paras[next], styles).value_or(body_size), styles)) {
        ParaZone& title = zones[i];
        title.role = Role::Heading;
        title.heading_level = std::min(*above + 1, DEEPEST_LEVEL);
        continue;  // the next such title stands at the same level
      }
    }
    before = i;
  }
}

}  // namespace docx::zones_detail
