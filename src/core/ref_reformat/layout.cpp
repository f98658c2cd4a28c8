// layout.cpp: where each part of an entry's new text goes. The rewrite changes only
// punctuation, spaces and the form of the number, so the letters, digits and ideographs
// of the old text and of the new follow one another one for one; lining the two texts up
// on them tells which part of the new text each stretch of the old one became. A stretch
// is the text between two things the writer put into the entry (a link, a field's
// characters or result, a content control, a bookmark, a comment's range, a tab, a note
// reference): each keeps its part of the new text where it stood, so that a link or a
// field stays around its own words and a bookmark around its own, and nothing is halved.
#include "core/ref_reformat/detail.h"

#include <unicode/uchar.h>

#include <string>
#include <vector>

#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/xml/names.h"

namespace ref_reformat::detail {

namespace {

const std::string W_CR = docx::WR + "cr";
const std::string W_PROOF_ERR = docx::WR + "proofErr";
const std::string W_LAST_RENDERED_BREAK = docx::WR + "lastRenderedPageBreak";

// What stands at one character of the old text when it is no stretch's own: a tab or a
// line break, which stays and shows the blank the new text has there, or the space that
// joins two paragraphs of one entry, which goes with the paragraph break.
constexpr int BLANK = -1;
constexpr int JOINT = -2;

// Elements that neither hold text nor part it: run and paragraph properties, proofing
// marks, the mark of a page break Word last laid out.
bool is_transparent(docx::Element e) {
  return e.is(docx::W_RPR) || e.is(docx::W_PPR) || e.is(W_PROOF_ERR) || e.is(W_LAST_RENDERED_BREAK);
}

bool is_run_break(docx::Element e) {
  return (e.is(docx::W_BR) || e.is(W_CR) || e.is(docx::W_TAB)) && e.parent().is(docx::W_R);
}

// The reading of an entry's paragraphs as stretches, in document order.
class Reader {
 public:
  std::u32string old_text;
  std::vector<int> owner;  // per character of old_text: its stretch, BLANK or JOINT
  std::vector<TextStretch> stretches;

  void paragraph(docx::Element p) {
    if (!old_text.empty()) {
      old_text += U' ';
      owner.push_back(JOINT);
    }
    visit(p, false);
  }

 private:
  bool parted_ = true;        // the next text element opens a stretch of its own
  bool mark_opened_ = false;  // a bookmark or comment range opens before it
  // Complex fields begun in the entry: whether each has reached its result.
  std::vector<bool> fields_;

  bool in_field_result() const {
    for (bool past_separator : fields_)
      if (past_separator) return true;
    return false;
  }

  void text(docx::Element t, bool wrapped) {
    if (parted_ || stretches.empty()) {
      stretches.push_back({{}, wrapped, mark_opened_, {}, {}});
      parted_ = false;
      mark_opened_ = false;
    }
    TextStretch& s = stretches.back();
    s.texts.push_back(t);
    const std::u32string cps = uni::decode(t.text());
    s.old_text += cps;
    old_text += cps;
    owner.insert(owner.end(), cps.size(), static_cast<int>(stretches.size() - 1));
  }

  void field_char(docx::Element fc) {
    const std::string_view type = fc.attr(docx::W_FLDCHARTYPE);
    if (type == "begin") fields_.push_back(false);
    else if (type == "separate" && !fields_.empty()) fields_.back() = true;
    else if (type == "end" && !fields_.empty()) fields_.pop_back();
  }

  // A number typed in a run of its own ("[1]" bookmarked, set in bold, followed by a tab)
  // stays in that run: the entry's first stretch ends with it.
  bool holds_number_only() const {
    static const rx::Regex NUMBER_ONLY("^\\s*\\[\\d+\\]\\s*$");
    constexpr std::size_t LONGEST_NUMBER_CHARS = 16;
    return stretches.size() == 1 && !parted_ && stretches[0].old_text.size() <= LONGEST_NUMBER_CHARS &&
           NUMBER_ONLY.test(uni::encode(stretches[0].old_text));
  }

  void visit(docx::Element e, bool wrapped) {
    for (docx::Element k : e.children()) {
      if (is_transparent(k)) continue;
      if (k.is(docx::W_T)) {
        text(k, wrapped);
      } else if (is_run_break(k)) {
        parted_ = true;
        old_text += U' ';
        owner.push_back(BLANK);
      } else if (k.is(docx::W_R)) {
        if (holds_number_only()) parted_ = true;
        visit(k, wrapped || in_field_result());
      } else {
        // A text box's paragraph, a mark, a field's characters or instruction, a note
        // reference, a picture, or an element around runs (a link, a simple field, a
        // content control): the text on either side is two stretches, and text inside it
        // belongs to it.
        if ((k.is(docx::W_BOOKMARK_END) || k.is(docx::W_COMMENT_RANGE_END)) && !parted_) stretches.back().marked = true;
        mark_opened_ = mark_opened_ || k.is(docx::W_BOOKMARK_START) || k.is(docx::W_COMMENT_RANGE_START);
        parted_ = true;
        if (k.is(docx::W_FLDCHAR)) field_char(k);
        if (!k.is(docx::W_P)) visit(k, true);
        parted_ = true;
      }
    }
  }
};

// Letters, digits and ideographs are the entry's content; the rewrite moves, drops and
// adds only white space and punctuation.
bool is_loose(char32_t c) { return uni::is_space(c) || u_ispunct(static_cast<UChar32>(c)); }

bool same_char(char32_t a, char32_t b) {
  if (a == b) return true;
  const int da = uni::digit_value(a);
  if (da >= 0 && da == uni::digit_value(b)) return true;  // "[１２]" is written "[12]"
  return FULL_STOPS.find(a) != std::u32string_view::npos && FULL_STOPS.find(b) != std::u32string_view::npos;
}

// A leading zero of a number ("[07]"), which the rewrite drops.
bool is_leading_zero(const std::u32string& s, std::size_t i) {
  return uni::digit_value(s[i]) == 0 && i + 1 < s.size() && uni::is_digit(s[i + 1]) &&
         (i == 0 || !uni::is_digit(s[i - 1]));
}

// For each character of `now`, the index of the character of `was` it stands for, or -1
// for one the rewrite added; nullopt when the content of the two differs.
std::optional<std::vector<long>> align(const std::u32string& was, const std::u32string& now) {
  std::vector<long> match(now.size(), -1);
  std::size_t i = 0, j = 0;
  while (i < was.size() && j < now.size()) {
    if (same_char(was[i], now[j])) {
      match[j++] = static_cast<long>(i++);
    } else if (is_leading_zero(was, i) || is_loose(was[i])) {
      ++i;
    } else if (is_loose(now[j])) {
      ++j;
    } else {
      return std::nullopt;
    }
  }
  for (; i < was.size(); ++i)
    if (!is_loose(was[i])) return std::nullopt;
  for (; j < now.size(); ++j)
    if (!is_loose(now[j])) return std::nullopt;
  return match;
}

// How far inside the writer's things a stretch lies: in a link or field, in a bookmark
// or comment only, or in neither.
int depth(const TextStretch& s) { return s.wrapped ? 2 : s.marked ? 1 : 0; }

}  // namespace

Layout lay_out(const std::vector<docx::Element>& paras, std::string_view new_text) {
  Reader r;
  for (docx::Element p : paras) r.paragraph(p);
  Layout out;
  out.stretches = std::move(r.stretches);
  const bool wraps_text = [&] {
    for (const TextStretch& s : out.stretches)
      if (s.wrapped && !uni::strip(uni::encode(s.old_text)).empty()) return true;
    return false;
  }();

  const std::u32string now = uni::decode(new_text);
  const auto match = align(r.old_text, now);
  if (!match || out.stretches.empty()) {
    out.fit = wraps_text ? Fit::Refused : Fit::Collapsed;
    return out;
  }
  // The stretch each new character goes to: the one of the old character it stands for;
  // none where that is a tab or break that stays; for a character the rewrite added, the
  // stretch beside it that lies further out (outside a link or field rather than in it,
  // outside a bookmark or comment rather than in it), else the next; after a link or field
  // that ends the entry, a run of its own after it. So a marked range gains no blank.
  constexpr int NONE = -1;
  std::vector<int> own(now.size(), NONE);
  std::vector<bool> shown_by_blank(now.size(), false);
  for (std::size_t j = 0; j < now.size(); ++j) {
    if ((*match)[j] < 0) continue;
    const int o = r.owner[static_cast<std::size_t>((*match)[j])];
    if (o >= 0) own[j] = o;
    shown_by_blank[j] = o == BLANK;
  }
  std::vector<int> before(now.size(), NONE), after(now.size(), NONE);
  int last = NONE;
  for (std::size_t j = 0; j < now.size(); ++j) {
    before[j] = last;
    if (own[j] != NONE) last = own[j];
  }
  int next = NONE;
  for (std::size_t j = now.size(); j-- > 0;) {
    after[j] = next;
    if (own[j] != NONE) next = own[j];
  }
  for (std::size_t j = 0; j < now.size(); ++j) {
    if (shown_by_blank[j]) continue;
    int to = own[j];
    if (to == NONE) {
      const int a = before[j], b = after[j];
      if (a == NONE && b == NONE) to = 0;  // the old text held nothing but blanks and stops
      else if (b == NONE && out.stretches[a].wrapped) {
        // A stop the rewrite adds after a link at the end ("….html.") is no part of it.
        uni::append_cp(out.tail, now[j]);
        continue;
      } else if (a == NONE || b == NONE) to = a == NONE ? b : a;
      else to = depth(out.stretches[a]) < depth(out.stretches[b]) ? a : b;
    }
    uni::append_cp(out.stretches[static_cast<std::size_t>(to)].new_text, now[j]);
  }
  // A link or field whose words all go (it showed only a period the rewrite drops)
  // cannot stay around them.
  for (const TextStretch& s : out.stretches)
    if (s.wrapped && s.new_text.empty() && !uni::strip(uni::encode(s.old_text)).empty()) {
      out.fit = Fit::Refused;
      return out;
    }
  out.fit = Fit::Aligned;
  return out;
}

}  // namespace ref_reformat::detail
