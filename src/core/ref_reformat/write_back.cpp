// write_back.cpp: the rewritten entries written into a copy of the thesis. The same
// section walk that found the entries finds their paragraphs again in a fresh parse;
// every entry that changed or carries a warning takes its new text and one hint comment.
// Runs and marks that carry structure (comments, fields, notes, bookmarks) are kept.
#include "core/ref_reformat/ref_reformat.h"

#include <string>
#include <utility>
#include <vector>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/docxutils/comments.h"
#include "core/docxutils/names.h"
#include "core/docxutils/package.h"
#include "core/ref_reformat/detail.h"

namespace ref_reformat {

namespace {

// A run that holds more than entry text: a comment's reference mark, a field's
// characters or instruction, a note reference, or a picture. Such runs survive a rewrite.
bool carries_structure(docx::Element run) {
  for (const std::string* name : {&docx::W_COMMENT_REFERENCE, &docx::W_FLDCHAR, &docx::W_INSTRTEXT,
                                  &docx::W_FOOTNOTE_REFERENCE, &docx::W_ENDNOTE_REFERENCE, &docx::W_DRAWING,
                                  &docx::W_PICT, &docx::W_OBJECT})
    if (run.contains(*name)) return true;
  return false;
}

bool is_mark(docx::Element e) {
  return e.is(docx::W_COMMENT_RANGE_START) || e.is(docx::W_COMMENT_RANGE_END) || e.is(docx::W_BOOKMARK_START) ||
         e.is(docx::W_BOOKMARK_END);
}

// Every w:t under `e` that belongs to its own paragraph, in document order; paragraphs nested inside it (in
// a text box) keep theirs.
std::vector<docx::Element> own_texts(docx::Element e) {
  std::vector<docx::Element> out;
  detail::each_own_element(e, [&](docx::Element k) {
    if (k.is(docx::W_T)) out.push_back(k);
  });
  return out;
}

// The marks and structure-carrying runs of a continuation paragraph, outermost first,
// in document order.
void structure_of(docx::Element e, std::vector<docx::Element>& out) {
  for (docx::Element k : e.children()) {
    if (k.is(docx::W_P) || k.is(docx::W_PPR)) continue;
    if (is_mark(k) || (k.is(docx::W_R) && carries_structure(k))) {
      out.push_back(k);
      continue;
    }
    structure_of(k, out);
  }
}

// Folds a continuation paragraph into its entry paragraph: its marks and structure runs
// move to the end of the entry paragraph (so comments, bookmarks and fields that touch
// it stay whole) and the paragraph goes into `gone`, to be removed with the others. A
// section break on it moves to the entry paragraph; when that one ends a section already,
// the continuation stays as an empty paragraph that keeps its section break.
void fold_continuation(docx::Element entry_p, docx::Element cont, std::vector<docx::Element>& gone) {
  detail::remove_whole_fields(cont);
  std::vector<docx::Element> keep;
  structure_of(cont, keep);
  for (docx::Element e : keep) {
    for (docx::Element t : own_texts(e)) t.remove();
    entry_p.append(e);
  }
  docx::Element sect = cont.child(docx::W_PPR).child(docx::W_SECTPR);
  if (!sect) {
    gone.push_back(cont);
    return;
  }
  docx::Element entry_ppr = entry_p.ensure(docx::W_PPR);
  if (!entry_ppr.child(docx::W_SECTPR)) {
    entry_ppr.insert_ordered(sect);
    gone.push_back(cont);
    return;
  }
  for (docx::Element k : cont.children())
    if (!k.is(docx::W_PPR)) k.remove();
}

// Whether a paragraph holds a tracked revision (an insertion, a deletion, a move): the
// reviewer's changes are for the writer to accept or reject, so the entry stays as it is.
bool holds_revisions(docx::Element p) {
  static const std::string NAMES[] = {docx::WR + "ins", docx::WR + "del", docx::WR + "moveFrom", docx::WR + "moveTo"};
  for (const std::string& name : NAMES)
    if (p.contains(name)) return true;
  return false;
}

// The entry's text after its bracketed number, stripped.
std::string body_of(std::string_view text) {
  static const rx::Regex NUMBER("^\\s*\\[\\d+\\]\\s*");
  return uni::strip(NUMBER.replace(text, "", 1));
}

// The text of a run's own text elements.
std::string run_text(docx::Element run) {
  std::string out;
  for (docx::Element t : own_texts(run)) out += t.text();
  return out;
}

// The first text element of a run, appended when it has none, holding `text` with its
// blanks kept.
docx::Element put_text(docx::Element run, std::string_view text) {
  docx::Element t = run.child(docx::W_T);
  if (!t) t = run.append(docx::W_T);
  t.set_text(text);
  if (text != uni::strip(text)) t.set(docx::XML_SPACE, "preserve");
  return t;
}

// An entry whose number stands in a run of its own ("[1]" that a bookmark marks for a
// cross-reference, a bold number, a number a tab follows) keeps it there: the number
// goes to that run, the rest of the text to the next run that holds text, and the runs
// between (a tab) stay. Returns the two text elements kept, or none when the entry is
// not so made.
std::optional<std::pair<docx::Element, docx::Element>> keep_number_run(const std::vector<docx::Element>& plain,
                                                                        std::string_view text) {
  static const rx::Regex NUMBER_ONLY("^\\s*\\[\\d+\\]\\s*$");
  static const rx::Regex NUMBER("^\\[\\d+\\]");
  if (plain.size() < 2) return std::nullopt;
  const std::string first = run_text(plain[0]);
  const auto number = NUMBER.match(text);
  if (!number || !NUMBER_ONLY.match(first)) return std::nullopt;
  std::size_t rest_at = 1;
  while (rest_at < plain.size() && own_texts(plain[rest_at]).empty()) ++rest_at;
  if (rest_at == plain.size()) return std::nullopt;
  const bool blank_after = first != uni::rstrip(first);
  const docx::Element tab = plain[rest_at].child(docx::W_TAB);
  const bool tab_between = rest_at > 1 || (tab && tab.index() < own_texts(plain[rest_at])[0].index());
  const std::string rest = uni::lstrip(text.substr(number->byte_end(0)));
  docx::Element number_t = put_text(plain[0], number->group(0) + (blank_after ? " " : ""));
  docx::Element rest_t = put_text(plain[rest_at], (blank_after || tab_between ? "" : " ") + rest);
  for (std::size_t i = rest_at + 1; i < plain.size(); ++i) plain[i].remove();
  return std::make_pair(number_t, rest_t);
}

}  // namespace

void _set_para_text(docx::Element p, std::string_view text) {
  detail::remove_whole_fields(p);
  std::vector<docx::Element> plain;
  for (docx::Element r : p.children(docx::W_R))
    if (!carries_structure(r)) plain.push_back(r);

  if (auto kept = keep_number_run(plain, text)) {
    for (docx::Element t : own_texts(p))
      if (!(t == kept->first) && !(t == kept->second)) t.remove();
    return;
  }
  docx::Element keep_t;
  if (plain.empty()) {
    keep_t = p.append(docx::W_R).append(docx::W_T);
  } else {
    keep_t = plain.front().child(docx::W_T);
    if (!keep_t) keep_t = plain.front().append(docx::W_T);
    for (std::size_t i = 1; i < plain.size(); ++i) plain[i].remove();
  }
  keep_t.set_text(text);

  for (docx::Element t : own_texts(p))
    if (!(t == keep_t)) t.remove();
}

void _replace_in_docx(const std::filesystem::path& src, const std::filesystem::path& dst,
                      const std::vector<ref_result>& results) {
  docx::LoadedDocx doc = docx::load(src);
  const std::vector<docx::ParagraphRecord> paras = docx::paragraphs(doc.root());
  docx::Replacements repl;
  _rewrite_entries(doc, paras, walk_document(doc, paras), src, results, repl);
  docx::write_docx_files(src, dst, repl);
}

std::size_t _rewrite_entries(docx::LoadedDocx& doc, const std::vector<docx::ParagraphRecord>& paras,
                             const std::vector<SectionEntry>& entries, const std::filesystem::path& src,
                             const std::vector<ref_result>& results, docx::Replacements& repl) {
  if (entries.size() != results.size())
    throw RefReformatError("参考文献条目数与重排结果数不一致（" + num::format_int(entries.size()) + " / " +
                           num::format_int(results.size()) + "）：" + src.string());

  std::vector<std::pair<docx::Element, std::string>> pend;
  // The folded continuations go at once: a list followed by thousands of lines that all
  // join its last entry removes them in one pass over the body.
  std::vector<docx::Element> folded;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const SectionEntry& e = entries[k];
    const ref_result& r = results[k];
    const bool warned = r.warn && !r.warn->empty();
    const bool changed = body_of(detail::entry_text(paras[e.para])) != body_of(r.new_text);
    if (!changed && !warned) continue;
    docx::Element p = paras[e.para].el;
    bool revised = holds_revisions(p);
    for (std::size_t c : e.continuations) revised = revised || holds_revisions(paras[c].el);
    if (revised) continue;
    // Word shows the number of a paragraph it numbers: the text then holds none.
    _set_para_text(p, e.word_numbered ? body_of(r.new_text) : r.new_text);
    for (std::size_t c : e.continuations) fold_continuation(p, paras[c].el, folded);
    pend.emplace_back(p, warned ? *r.warn : _CLEAN_NOTE);
  }
  docx::Element::remove_all(folded);

  if (!pend.empty()) {
    docx::CommentsPart comments = docx::ensure_comments_part(doc.pkg, repl);
    docx::CommentIds ids = docx::new_comment_ids(doc.pkg, &repl, doc.root());
    docx::CommentWriter writer(comments, docx::HINT_COMMENT_AUTHOR, docx::HINT_COMMENT_INITIALS);
    for (const auto& [p, note] : pend) writer.add(p, ids.next(), note);
    docx::store_comments_part(comments, repl);
  }
  repl.put_tree(docx::MAIN_DOCUMENT_PART, doc.root());
  return pend.size();
}

}  // namespace ref_reformat
