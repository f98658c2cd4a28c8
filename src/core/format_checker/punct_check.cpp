// punct_check.cpp: half-width punctuation written directly against Chinese characters,
// quoted in up to five short excerpts. The marks the fix changes (the shared rule of
// docxutils/punct.h: same paragraphs, same marks) are counted as fixable; the other marks
// touching Chinese text in the body's prose, headings and captions before its reference
// list (whose entries use half-width marks by design) are counted apart, to be changed by
// hand. List numbers, a heading's or caption's own number and names or notation in Latin
// letters ("connect()", "g(z)") keep their marks.
#include "core/format_checker/format_checker.h"

#include <algorithm>
#include <array>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/judgement/punct.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/xml/names.h"
#include "core/format_checker/detail.h"
#include "core/ref_reformat/ref_reformat.h"

namespace format_checker {

// Whether a byte is one of HALF_PUNCT. The marks are all ASCII, and an ASCII byte always
// decodes as itself (no longer sequence can hold it), so finding them needs no decoding.
static constexpr auto IS_HALF_PUNCT_BYTE = [] {
  std::array<bool, 256> table{};
  for (char32_t cp : HALF_PUNCT) table[cp] = true;
  return table;
}();

std::vector<check_issue> check_punct(const Paras& paras) { return check_punct(paras, zones_of(paras)); }

// The excerpt quoted for the mark at byte `b`: up to eight characters before it, the mark
// and seven after, on one line.
static std::string excerpt_at(std::string_view text, std::size_t b) {
  std::size_t i = 0;  // the mark's code point index
  for (std::size_t pos = 0; pos < b; ++i) uni::next_cp(text, pos);
  const std::u32string t = uni::decode(text);
  const std::size_t from = i >= 8 ? i - 8 : 0;
  const std::size_t to = std::min(t.size(), i + 8);
  std::u32string excerpt = t.substr(from, to - from);
  std::replace(excerpt.begin(), excerpt.end(), U'\n', U' ');
  return uni::encode(excerpt);
}

// Byte ranges of `text` whose marks are no punctuation of the prose: a list number that
// opens the text ("1.", "(2)", "(3).", after a box to tick: "□ 1."), a name or notation of Latin letters with its brackets
// ("connect()", "g(z)", "f(x,y)"), a formula in its brackets (「损失函数为(X_real-X_fake)2」),
// a code expression with calls in its brackets (「简略观察数据(head()+shape)」), an interval
// or a point of two numbers (「映射在区间(0,1)上」, 「(-∞, 0]」), a dot that opens a file's
// extension or a name (「保存于.osim文件中」, ".NET"), and the dot of an item's number run
// into a sentence after its colon (of either width), a comma or the last item's end (「完成的功能有：1.对数据库的
// 操作；2.提供……」), which is the mark such a number takes. In a heading or a caption
// (`titled`) also its own number and a sub-figure's label.
static std::vector<std::pair<std::size_t, std::size_t>> notation_spans(const std::string& text, bool titled) {
  // A number may follow a form's box to tick (「□ 1.不保密」, 「（√）2.不保密」).
  // A number in brackets may take a stop after them (「(1).基于神经网络的……」), and a step's
  // number its word before it (「Step 1.初始化：……」).
  static const rx::Regex LIST_NUMBER(
      "^\\s*(?:[□■☐☑☒]\\s*|[（(][\\s√✓×]*[）)]\\s*|[A-Za-z]{2,10} ?)?(?:\\d{1,3}[.)]|\\(\\d{1,3}\\)\\.?)");
  static const rx::Regex NOTATION("[A-Za-z_][A-Za-z0-9_.]*\\([A-Za-z0-9_ ,.+\\-*/^=]*\\)");
  static const rx::Regex EXTENSION("\\.[A-Za-z][A-Za-z0-9]*");
  static const rx::Regex FORMULA("\\([A-Za-z0-9_ .,]*[_+\\-*/^=][A-Za-z0-9_ .,+\\-*/^=]*\\)");
  static const rx::Regex CALLS("\\([A-Za-z0-9_ .,+\\-*/^=]*[A-Za-z_][A-Za-z0-9_]*\\(\\)[A-Za-z0-9_ .,+\\-*/^=()]*\\)");
  static const rx::Regex ITEM_NUMBER("(?<=[：；。，:;])\\s*\\d{1,2}\\.(?=\\p{Han})");
  static const rx::Regex INTERVAL(
      "[(\\[]\\s*[-+]?(?:\\d+(?:\\.\\d+)?|∞)\\s*,\\s*[-+]?(?:\\d+(?:\\.\\d+)?|∞)\\s*[)\\]]");
  // A heading's or a caption's own number, with its label and its stops (「5.2.2.用户管理」,
  // 「图4.5 题库」, 「表 2.4」).
  static const rx::Regex TITLE_NUMBER("^\\s*(?:续?[图表]\\s*)?(?:[A-Z]|\\d{1,3})(?:\\s*[.\\-]\\s*\\d{1,3})*\\.?");
  // A sub-figure's label, at the line's start or after a blank (「(a)账号登录   (b)人脸登录」,
  // 「a)三角型   b)S型」).
  static const rx::Regex SUB_LABEL("(?<![^\\s])\\(?[a-z]\\)");
  std::vector<std::pair<std::size_t, std::size_t>> out;
  if (auto m = LIST_NUMBER.match(text)) out.emplace_back(m->byte_start(0), m->byte_end(0));
  if (titled)
    if (auto m = TITLE_NUMBER.match(text)) out.emplace_back(m->byte_start(0), m->byte_end(0));
  const auto add_all = [&](const rx::Regex& re) {
    for (std::size_t from = 0;;) {
      auto m = re.search(text, uni::cp_index(text, from));
      if (!m) break;
      out.emplace_back(m->byte_start(0), m->byte_end(0));
      from = m->byte_end(0);
    }
  };
  if (titled && text.find(')') != std::string::npos) add_all(SUB_LABEL);
  if (text.find('(') != std::string::npos) {
    add_all(NOTATION);
    add_all(FORMULA);
    add_all(CALLS);
  }
  if (text.find(',') != std::string::npos) add_all(INTERVAL);
  if (text.find('.') != std::string::npos) {
    add_all(EXTENSION);
    add_all(ITEM_NUMBER);
  }
  return out;
}

// For each place between two code points of a paragraph's own text (before code point k,
// k = 0 … n), whether an equation or an embedded object stands there: the text read
// leaves them out, so the characters on either side of one are no neighbours on the page
// (「位置度∅.04」 reads 「位置度.04」).
static std::vector<bool> formula_breaks(docx::Element p, std::size_t n) {
  std::vector<bool> out(n + 1, false);
  std::size_t at = 0;
  const auto mark = [&] { out[std::min(at, n)] = true; };
  const auto walk = [&](const auto& self, docx::Element e) -> void {
    for (docx::Element k : e.kids()) {
      if (k.is(docx::W_P) || k.is(docx::W_RPR) || k.is(docx::W_PPR)) continue;
      if (k.is(docx::W_T)) {
        at += uni::length(k.text());
      } else if (k.is(docx::M_OMATH) || k.is(docx::M_OMATH_PARA) || k.is(docx::W_OBJECT)) {
        mark();
        self(self, k);
        mark();
      } else {
        self(self, k);
      }
    }
  };
  walk(walk, p);
  return out;
}

namespace {

// Marks counted for one finding, with the excerpts of the first five.
struct Tally {
  long long count = 0;
  std::vector<std::string> examples;

  void add(std::string_view text, std::size_t b) {
    ++count;
    if (examples.size() < 5) examples.push_back(excerpt_at(text, b));
  }
  std::string quoted() const {
    std::string out;
    for (std::size_t i = 0; i < examples.size(); ++i) out += (i ? " │ " : "") + examples[i];
    return out;
  }
};

// Whether the text holds any byte of HALF_PUNCT: most paragraphs hold none.
bool has_half_punct(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return IS_HALF_PUNCT_BYTE[static_cast<unsigned char>(c)]; });
}

}  // namespace

// The prose of the pages that stand outside the body, in a thesis of either language:
// the declarations, the abstracts (摘要, 内容提要), the acknowledgements and the other
// pages of the back matter (后记, 作者简介): from their title (or the paragraph that opens
// with it, 「摘要：本文……」) to the next title, heading, contents line or page break. An
// appendix (its code and data) is not read.
static std::vector<bool> page_prose(const Paras& paras, const docx::DocZones& zones,
                                     std::optional<std::size_t> body_open) {
  std::vector<bool> out(paras.size(), false);
  bool open = false, in_list = false;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    const docx::ParaZone& zone = zones[i];
    if (zone.place == docx::Place::TextBox) continue;
    // These pages stand outside the body: the body's text is read as the body's.
    if (in_body_matter(zones, i, body_open)) {
      open = false;
      continue;
    }
    // The reference list keeps its half-width marks by design, up to the title of the
    // next page (致谢).
    if (zones.ref_start == i) {
      open = false;
      in_list = true;
      continue;
    }
    const std::string_view t = uni::strip_view(paras[i].text);
    const std::optional<std::string> page = docx::classify_structural_title(t);
    const bool titled = page || detail::abstract_title_length(uni::remove_ws(t)) > 0 ||
                        docx::is_front_matter_title(t) || ref_reformat::ends_reference_list(t);
    if (in_list && !titled) continue;
    if (titled) {
      in_list = false;
      // An appendix holds code and data, and a list of the author's publications or
      // achievements is a list of references: their half-width marks are the lists'.
      static const rx::Regex APPENDIX{"^\\s*(?:附\\s*录|appendix|appendices)", rx::IGNORECASE};
      static const rx::Regex BACK_PROSE{"^(?:后记|作者简介|作者简历|个人简历|个人简介)[:：]?$"};
      const bool listing = !page && !docx::is_front_matter_title(t) && !BACK_PROSE.match(uni::remove_ws(t)) &&
                           ref_reformat::ends_reference_list(t);
      open = !(page && *page == "appendix") && !APPENDIX.match(t) && !listing;
    } else if (open && (zone.contents || zone.role == docx::Role::Heading || zone.new_page || zones.ref_start == i ||
                        docx::is_structural_title(t))) {
      open = false;
    }
    out[i] = open && !zone.contents;
  }
  return out;
}

std::vector<check_issue> check_punct(const Paras& paras, const docx::DocZones& zones) {
  const std::optional<std::size_t> ref_start = zones.ref_start;
  const std::optional<std::size_t> body_open = body_opens_at(zones);
  const std::vector<bool> on_page = page_prose(paras, zones, body_open);
  Tally fixable, by_hand;
  for (std::size_t idx = 0; idx < paras.size(); ++idx) {
    const docx::ParaZone& zone = zones[idx];
    const docx::ParagraphRecord& rec = paras[idx];
    // A text box's lines are paragraphs of their own: the paragraph that anchors the box
    // is read without them.
    const std::string text = rec.el ? docx::own_text(rec.el) : rec.text;
    if (!has_half_punct(text)) continue;
    // The marks the fix changes, by the rule the fix itself follows.
    const bool fixed_here = docx::punct_fix_applies(zones, idx, rec.el, uni::strip_view(text));
    // The body's prose and list items, in the body and its tables, and the prose of the
    // abstracts and the acknowledgements: a cover, a form, code, a formula or a text
    // box's label is no sentence of the thesis.
    const bool prose = zone.place != docx::Place::TextBox && !zone.contents &&
                       (zone.role == docx::Role::Prose || zone.role == docx::Role::ListItem);
    const bool in_body = !(ref_start && idx >= *ref_start) && in_body_matter(zones, idx, body_open);
    // The body's headings and captions are its Chinese text as much as its sentences are
    // (「印刷电路板(PCB)的设计」, 「表3-3 学生表(续)」); their own numbers keep their stops.
    const bool titled = zone.place == docx::Place::Body && !zone.contents &&
                        (zone.role == docx::Role::Heading || zone.role == docx::Role::Caption);
    const bool read_here = (prose && (in_body || on_page[idx])) || (titled && in_body);
    if (!fixed_here && !read_here) continue;

    std::vector<std::size_t> starts;  // byte offset of each code point
    std::u32string cps;
    for (std::size_t b = 0; b < text.size();) {
      starts.push_back(b);
      cps.push_back(uni::next_cp(text, b));
    }
    std::vector<std::size_t> fixed;
    if (fixed_here) fixed = rec.el ? docx::punct_fix_positions(rec.el) : docx::punct_fix_positions(cps);
    for (std::size_t i : fixed) fixable.add(text, starts[i]);
    if (!read_here) continue;

    // The rest: marks touching a Chinese character that the fix leaves (a mark before
    // Chinese text, a full stop, a mark in a table cell, a mark that opens a run), to be
    // changed by hand. Only the
    // direct neighbours decide: a blank, a digit or an equation between keeps a mark legal.
    const auto spans = notation_spans(text, titled);
    const auto in_notation = [&](std::size_t b) {
      return std::any_of(spans.begin(), spans.end(), [b](const auto& s) { return b >= s.first && b < s.second; });
    };
    const std::vector<bool> breaks = rec.el ? formula_breaks(rec.el, cps.size()) : std::vector<bool>(cps.size() + 1);
    for (std::size_t i = 0, f = 0; i < cps.size(); ++i) {
      while (f < fixed.size() && fixed[f] < i) ++f;
      if (f < fixed.size() && fixed[f] == i) continue;
      if (HALF_PUNCT.find(cps[i]) == std::u32string_view::npos || in_notation(starts[i])) continue;
      const bool left_cjk = i > 0 && !breaks[i] && is_cjk(cps[i - 1]);
      const bool right_cjk = i + 1 < cps.size() && !breaks[i + 1] && is_cjk(cps[i + 1]);
      if (left_cjk || right_cjk) by_hand.add(text, starts[i]);
    }
  }
  std::vector<check_issue> out;
  if (fixable.count)
    out.push_back({"中", "中文正文检测到 " + num::format_int(fixable.count) +
                             " 处半角标点（应为全角 ，。；：！？（））。示例：" + fixable.quoted()});
  if (by_hand.count)
    out.push_back({"中", "中文正文另有 " + num::format_int(by_hand.count) +
                             " 处半角标点需手动修改（一键修正只改中文后的 ,;:?! 与括住中文的括号）。示例：" +
                             by_hand.quoted()});
  return out;
}

}  // namespace format_checker
