// write_back.cpp: the rewritten entries written into a copy of the thesis. The same
// section walk that found the entries finds their paragraphs again in a fresh parse;
// every entry that changed or carries a warning takes its new text and one hint comment.
// Nothing the writer put into an entry is dropped: links, fields, content controls,
// bookmarks and comments stay around the words they held (layout.cpp), and an entry
// whose links or fields cannot stay so is left as it is, its comment saying why.
#include "core/ref_reformat/ref_reformat.h"

#include <cassert>
#include <string>
#include <utility>
#include <vector>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/package/package.h"
#include "core/doc/records/comments.h"
#include "core/doc/xml/names.h"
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

// Every w:t under `e` that belongs to its own paragraph, in document order; paragraphs nested inside it (in
// a text box) keep theirs.
std::vector<docx::Element> own_texts(docx::Element e) {
  std::vector<docx::Element> out;
  detail::each_own_element(e, [&](docx::Element k) {
    if (k.is(docx::W_T)) out.push_back(k);
  });
  return out;
}

// Folds a continuation paragraph into its entry paragraph: everything in it (its text,
// links, fields, marks, structure runs) moves, in its order, to the end of the entry
// paragraph, and the paragraph goes into `gone`, to be removed with the others. A section
// break on it moves to the entry paragraph; when that one ends a section already, the
// continuation stays as an empty paragraph that keeps its section break.
void fold_continuation(docx::Element entry_p, docx::Element cont, std::vector<docx::Element>& gone) {
  for (docx::Element k : cont.children())
    if (!k.is(docx::W_PPR)) entry_p.append(k);
  docx::Element sect = cont.child(docx::W_PPR).child(docx::W_SECTPR);
  if (!sect) {
    gone.push_back(cont);
    return;
  }
  docx::Element entry_ppr = entry_p.ensure(docx::W_PPR);
  if (!entry_ppr.child(docx::W_SECTPR)) {
    entry_ppr.insert_ordered(sect);
    gone.push_back(cont);
  }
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

// Sets a text element's text, its blanks kept.
void put_text(docx::Element t, std::string_view text) {
  t.set_text(text);
  if (text != uni::strip(text)) t.set(docx::XML_SPACE, "preserve");
}

// Each stretch's first text element takes the stretch's part of the new text; its other
// text elements go, and a run left with nothing but its properties goes with them. Runs
// go at once: an entry with thousands of lines joined to it loses them in one pass.
void write_stretches(const std::vector<detail::TextStretch>& stretches) {
  std::vector<docx::Element> emptied;
  for (const detail::TextStretch& s : stretches) {
    put_text(s.texts.front(), s.new_text);
    for (std::size_t i = 1; i < s.texts.size(); ++i) {
      docx::Element run = s.texts[i].parent();
      s.texts[i].remove();
      if (run.is(docx::W_R) && run.child_count() == static_cast<std::size_t>(run.child(docx::W_RPR) ? 1 : 0))
        emptied.push_back(run);
    }
  }
  docx::Element::remove_all(emptied);
}

// Text that cannot be lined up with its old text, in a paragraph where no link or field
// holds any: the first plain run takes it all, the other plain runs go, and no other text
// element stays; runs that carry structure stay.
void collapse_into_first_run(docx::Element p, std::string_view text) {
  std::vector<docx::Element> plain;
  for (docx::Element r : p.children(docx::W_R))
    if (!carries_structure(r)) plain.push_back(r);
  docx::Element keep_t;
  if (plain.empty()) {
    keep_t = p.append(docx::W_R).append(docx::W_T);
  } else {
    keep_t = plain.front().child(docx::W_T);
    if (!keep_t) keep_t = plain.front().append(docx::W_T);
    docx::Element::remove_all({plain.begin() + 1, plain.end()});
  }
  keep_t.set_text(text);
  for (docx::Element t : own_texts(p))
    if (!(t == keep_t)) t.remove();
}

// Writes `text` laid out by `layout` into `p` and the paragraphs `fold` folds into it
// (which the layout read after it): the stretches take their parts before the folded
// paragraphs move, so that the runs they leave empty go from those short paragraphs.
template <class Fold>
void write_laid_out(docx::Element p, const detail::Layout& layout, std::string_view text, Fold&& fold) {
  assert(layout.fit != detail::Fit::Refused && "a refused entry stays as it is");
  if (layout.fit != detail::Fit::Aligned) {
    fold();
    collapse_into_first_run(p, text);
    return;
  }
  write_stretches(layout.stretches);
  fold();
  if (layout.tail.empty()) return;
  // The entry's own look: that of its first stretch outside a link or field.
  docx::Element run = p.append(docx::W_R);
  for (const detail::TextStretch& s : layout.stretches)
    if (!s.wrapped) {
      if (docx::Element rpr = s.texts.front().parent().child(docx::W_RPR)) run.append(rpr.clone());
      break;
    }
  put_text(run.append(docx::W_T), layout.tail);
}

}  // namespace

bool _set_para_text(docx::Element p, std::string_view text) {
  const detail::Layout layout = detail::lay_out({p}, text);
  if (layout.fit == detail::Fit::Refused) return false;
  write_laid_out(p, layout, text, [] {});
  return true;
}

namespace {

// What becomes of one entry, and where its new text goes when it is rewritten.
struct EntryPlan {
  entry_outcome outcome;
  detail::Layout layout;
  std::string text;  // the text the entry paragraph is to hold
};

EntryPlan plan_entry(const std::vector<docx::ParagraphRecord>& paras, const SectionEntry& e, const ref_result& r) {
  EntryPlan plan;
  const bool warned = r.warn && !r.warn->empty();
  if (body_of(detail::entry_text(paras[e.para])) == body_of(r.new_text) && !warned) return plan;
  std::vector<docx::Element> own = {paras[e.para].el};
  for (std::size_t c : e.continuations) own.push_back(paras[c].el);
  for (docx::Element p : own)
    if (holds_revisions(p)) {
      plan.outcome = {entry_outcome::Left, LEFT_REVISED};
      return plan;
    }
  // Word shows the number of a paragraph it numbers: the text then holds none.
  plan.text = e.word_numbered ? body_of(r.new_text) : r.new_text;
  plan.layout = detail::lay_out(own, plan.text);
  plan.outcome = plan.layout.fit == detail::Fit::Refused ? entry_outcome{entry_outcome::Left, LEFT_LINKED}
                                                          : entry_outcome{entry_outcome::Rewritten, ""};
  return plan;
}

void check_paired(const std::vector<SectionEntry>& entries, const std::vector<ref_result>& results,
                  const std::filesystem::path& src) {
  if (entries.size() != results.size())
    throw RefReformatError("参考文献条目数与重排结果数不一致（" + num::format_int(entries.size()) + " / " +
                           num::format_int(results.size()) + "）：" + src.string());
}

// The comment on an entry the copy changes or leaves for a reason of its own.
std::string comment_of(const entry_outcome& outcome, const ref_result& r) {
  const bool warned = r.warn && !r.warn->empty();
  if (outcome.kind == entry_outcome::Rewritten) return warned ? *r.warn : _CLEAN_NOTE;
  return outcome.reason + "，此条正文未改动。建议写法：" + r.new_text + (warned ? "；" + *r.warn : "");
}

}  // namespace

std::vector<entry_outcome> plan_entries(const std::vector<docx::ParagraphRecord>& paras,
                                        const std::vector<SectionEntry>& entries,
                                        const std::vector<ref_result>& results) {
  check_paired(entries, results, {});
  std::vector<entry_outcome> out;
  for (std::size_t k = 0; k < entries.size(); ++k) out.push_back(plan_entry(paras, entries[k], results[k]).outcome);
  return out;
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
  check_paired(entries, results, src);
  // Every entry is planned on the tree as it was read, before any is written.
  std::vector<EntryPlan> plans;
  for (std::size_t k = 0; k < entries.size(); ++k) plans.push_back(plan_entry(paras, entries[k], results[k]));

  std::vector<std::pair<docx::Element, std::string>> pend;
  // The folded continuations go at once: a list followed by thousands of lines that all
  // join its last entry removes them in one pass over the body.
  std::vector<docx::Element> folded;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const EntryPlan& plan = plans[k];
    if (plan.outcome.kind == entry_outcome::InForm) continue;
    docx::Element p = paras[entries[k].para].el;
    if (plan.outcome.kind == entry_outcome::Rewritten)
      write_laid_out(p, plan.layout, plan.text, [&] {
        for (std::size_t c : entries[k].continuations) fold_continuation(p, paras[c].el, folded);
      });
    pend.emplace_back(p, comment_of(plan.outcome, results[k]));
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
