// change_comments.cpp: the Word comments that mark each change of the fix beside its
// paragraph, and the removal of the comments an earlier run left, so that a thesis fixed
// again carries only the last run's comments while the user's and the school's stay.
// Hint comments (notes, suspected captions) are signed by the hint author and are not
// repeated where the paragraph already carries the same text. A note that changes
// nothing and that an earlier fix already gave its paragraph is no new record: its
// comment stays, so a thesis fixed again records nothing.
#include <algorithm>

#include "core/common/unicode.h"
#include "core/doc/judgement/punct.h"
#include "core/doc/records/comments.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/passes.h"

namespace headings_fix {

using namespace docx;

namespace {

const std::string& first_given(const std::string& a, const std::string& b) { return !a.empty() ? a : b; }

bool is_hint_kind(std::string_view kind) {
  return kind == "suspected_caption" || (kind.size() >= 5 && kind.substr(kind.size() - 5) == "_note");
}

// The source's comments part, or nullopt when it is missing or does not read.
std::optional<XmlDoc> source_comments(const Package& z) {
  try {
    return read_part(z, comments_part_name(z));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The ids and texts of the source comments that paragraph `p` references.
std::vector<std::pair<std::string, std::string>> referenced_comments(const std::optional<XmlDoc>& comments, Element p) {
  std::set<std::string> ids;
  for (Element ref : p.iter(W_COMMENT_REFERENCE))
    if (std::optional<std::string> id = ref.attr_opt(W_ID)) ids.insert(*id);
  std::vector<std::pair<std::string, std::string>> out;
  if (ids.empty() || !comments) return out;
  for (Element c : comments->root().children(W_COMMENT))
    if (std::optional<std::string> id = c.attr_opt(W_ID); id && ids.count(*id)) out.emplace_back(*id, para_text(c));
  return out;
}

std::string header_rows_text(const std::optional<std::vector<int>>& rows) {
  if (!rows || rows->empty()) return "第1行";
  std::string out;
  for (int r : *rows) out += (out.empty() ? "" : "、") + ("第" + std::to_string(r) + "行");
  return out;
}

}  // namespace

bool _changes_nothing(const change_record& c) {
  return c.kind == "appendix_note" || c.kind == "suspected_caption" || c.kind == "heading_level_note" ||
         c.kind == "placed_drawing_note" || c.kind == "merged_entries_note";
}

std::string _comment_text_for_change(const change_record& c) {
  const std::string& k = c.kind;
  const std::string& after = first_given(c.new_name, c.new_);
  if (k == "heading")
    return "标题样式：" + first_given(c.old, "（无样式）") + " → " + after + "，套样式后可生成目录";
  if (k == "body") return "正文格式：按模板统一字体/字号/缩进/行距";
  if (k == "image") return "图片处理：" + after;
  if (k == "reference") return "参考文献条目：" + after;
  if (k == "reference_heading") return "参考文献标题：" + after;
  if (k == "numbering") return "自动编号已转为正文（移除 numPr，保留文字）";
  if (k == "punctuation") return "标点修正：半角→全角（" + std::to_string(c.count.value_or(0)) + "处）";
  if (k == "table_caption" || k == "figure_caption" || k == "table_note" || k == "figure_note")
    return "题注格式：按模板修正";
  if (k == "table")
    return "表格三线化：已改为学术三线表（顶线/底线 1.5 磅、表头栏目线 0.75 磅，取消竖线与内部横线）。栏目线加在" +
           header_rows_text(c.header_rows) + "下方；如与学校模板不符请核对此处。";
  if (k == "heading_level_note" || k == "placed_drawing_note" || k == "merged_entries_note") return c.note.value_or("");
  if (k == "suspected_caption")
    return c.note && !c.note->empty() ? *c.note
                                      : "此段紧邻表格/图片且字号较小，可能是题注或来源说明，已保留原格式，请确认";
  if (k == "appendix_note")
    return "附录：已按模板修正标题格式。附录正文格式各异（数据表/图片/问卷等），软件不自动修改，请对照学校要求自行处理。";
  return "格式修正：按模板调整";
}

std::set<std::string> _existing_comment_texts(const Package& z, Element p) {
  if (!p.find(W_COMMENT_REFERENCE)) return {};
  std::set<std::string> texts;
  for (const auto& [id, text] : referenced_comments(source_comments(z), p)) texts.insert(text);
  return texts;
}

std::set<std::string> _drop_notes_already_given(const Package& z, std::vector<change_record>& changes) {
  std::set<std::string> kept;
  if (std::none_of(changes.begin(), changes.end(), [](const change_record& c) { return _changes_nothing(c) && c._para; }))
    return kept;
  const std::optional<XmlDoc> comments = source_comments(z);
  std::erase_if(changes, [&](const change_record& c) {
    if (!_changes_nothing(c) || !c._para) return false;
    const std::string text = _comment_text_for_change(c);
    for (const auto& [id, given] : referenced_comments(comments, c._para))
      if (given == text) {
        kept.insert(id);
        return true;
      }
    return false;
  });
  return kept;
}

int _apply_comments(const Package& z, Element root, const std::vector<change_record>& changes,
                    Replacements& replacements, const std::optional<std::string>& /*author*/, const Clock& clock) {
  std::vector<const change_record*> para_changes;
  for (const change_record& c : changes)
    if (c._para) para_changes.push_back(&c);
  if (para_changes.empty()) return 0;

  CommentsPart part = ensure_comments_part(z, replacements);
  CommentIds ids = new_comment_ids(z, &replacements, root);
  part.reserve(para_changes.size());
  int added = 0;
  // One writer per author: a thesis fixed throughout gets thousands of comments.
  CommentWriter changes_writer(part, DEFAULT_COMMENT_AUTHOR, DEFAULT_COMMENT_INITIALS, clock);
  CommentWriter hints_writer(part, HINT_COMMENT_AUTHOR, HINT_COMMENT_INITIALS, clock);
  for (const change_record* c : para_changes) {
    const std::string text = _comment_text_for_change(*c);
    const Element anchor = comment_anchor(c->_para);
    if (is_hint_kind(c->kind)) {
      if (_existing_comment_texts(z, anchor).count(text)) continue;
      hints_writer.add(anchor, ids.next(), text);
    } else {
      changes_writer.add(anchor, ids.next(), text);
    }
    ++added;
  }
  store_comments_part(part, replacements);
  return added;
}

int _strip_our_comments(const Package& z, Element root, Replacements& replacements,
                        const std::optional<std::string>& author, const std::set<std::string>& keep_ids) {
  const std::string base = author && !author->empty() ? *author : DEFAULT_COMMENT_AUTHOR;
  std::optional<XmlDoc> comments = source_comments(z);
  if (!comments) return 0;

  std::set<std::string> our_ids;
  std::vector<Element> ours;
  for (Element c : comments->root().children(W_COMMENT)) {
    std::optional<std::string> id = c.attr_opt(W_ID);
    std::string_view who = c.attr(W_AUTHOR);
    if (!id || keep_ids.count(*id) || !(who == base || who.rfind(base + "·", 0) == 0)) continue;
    our_ids.insert(*id);
    ours.push_back(c);
  }
  if (our_ids.empty()) return 0;
  for (Element c : ours) c.remove();
  replacements.put(comments_part_name(z), to_doc_xml(comments->root()));

  // Markers go wherever they stand (in hyperlinks, content controls, insertions, between
  // paragraphs): one left behind would point at a comment that no longer exists.
  for (Element e : root.iter()) {
    const bool marker = e.is(W_COMMENT_RANGE_START) || e.is(W_COMMENT_RANGE_END) || e.is(W_COMMENT_REFERENCE);
    if (!marker || !our_ids.count(std::string(e.attr(W_ID)))) continue;
    Element run = e.is(W_COMMENT_REFERENCE) ? e.parent() : Element();
    e.remove();
    // The reference run the comment writer added holds nothing else; an empty run left
    // by every re-run would pile up.
    if (run && run.is(W_R) && run.child_count() == (run.child(W_RPR) ? 1u : 0u)) run.remove();
  }
  return static_cast<int>(our_ids.size());
}

}  // namespace headings_fix
