// comments.cpp: the comments part, its registration in the package, the ids of new
// comments, and the markup of one comment on one paragraph.
#include "core/doc/records/comments.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>
#include <vector>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/names.h"

namespace docx {

namespace {

const std::string W_DATE = WR + "date";
const std::string W_INITIALS = WR + "initials";

// The integer w:id of every w:comment child (ids that are not integers are passed over).
void comment_ids_in(Element comments_root, std::vector<long long>& ids) {
  for (Element c : comments_root.kids(W_COMMENT)) {
    std::optional<std::string> id = c.attr_opt(W_ID);
    if (!id) continue;
    if (std::optional<long long> v = num::parse_int(*id)) ids.push_back(*v);
  }
}

// The ids the source's comments part uses and, with `pending`, the pending one too.
std::vector<long long> used_comment_ids(const Package& z, const Replacements* pending) {
  std::vector<long long> ids;
  if (FoundComments src = find_comments(z, nullptr); src.doc) comment_ids_in(src.doc->root(), ids);
  if (pending) {
    FoundComments now = find_comments(z, pending);
    if (now.doc && pending->contains(now.name)) comment_ids_in(now.doc->root(), ids);
  }
  return ids;
}

// Adds the Override for `part_name` unless one names it already.
void ensure_content_type(Element types, const std::string& part_name) {
  const std::string wanted = "/" + part_name;
  for (Element o : types.children(CT_OVERRIDE))
    if (o.attr("PartName") == wanted) return;
  types.append(CT_OVERRIDE).set("PartName", wanted).set("ContentType", COMMENTS_CT);
}

// The relationship target of a part, relative to the main document's folder.
std::string target_of(const std::string& part_name) {
  return part_name.rfind("word/", 0) == 0 ? part_name.substr(5) : "/" + part_name;
}

// The Id of the comments relationship, existing or new; nullopt when comments
// relationships exist but none has an Id (then nothing is added). A comments
// relationship that leads elsewhere (a part that is no comments part, or outside the
// package) is turned to `part_name`: a document has one comments part.
std::optional<std::string> ensure_comments_relationship(Element rels, const std::string& part_name) {
  std::vector<std::string> used;
  bool found = false;
  Element elsewhere;
  for (Element r : rels.children(REL_RELATIONSHIP)) {
    std::string id(r.attr("Id"));
    if (!id.empty()) used.push_back(id);
    if (r.attr("Type") != COMMENTS_REL) continue;
    found = true;
    if (id.empty()) continue;
    if (r.attr("TargetMode") != "External" && resolve_part_target(MAIN_DOCUMENT_PART, r.attr("Target")) == part_name)
      return id;
    if (!elsewhere) elsewhere = r;
  }
  if (elsewhere) {
    elsewhere.remove_attr("TargetMode");
    elsewhere.set("Target", target_of(part_name));
    return std::string(elsewhere.attr("Id"));
  }
  if (found) return std::nullopt;
  std::string id;
  for (long long n = 1;; ++n) {
    id = "rId" + num::format_int(n);
    if (std::find(used.begin(), used.end(), id) == used.end()) break;
  }
  rels.append(REL_RELATIONSHIP).set("Id", id).set("Type", COMMENTS_REL).set("Target", target_of(part_name));
  return id;
}

}  // namespace

long long max_comment_id(const Package& z, const Replacements* pending) {
  const std::vector<long long> ids = used_comment_ids(z, pending);
  return ids.empty() ? -1 : std::max(-1LL, *std::max_element(ids.begin(), ids.end()));
}

CommentIds::CommentIds(std::vector<long long> used) : used_(std::move(used)) {
  std::sort(used_.begin(), used_.end());
}

long long CommentIds::next() {
  // Ids below the candidate, and the candidate itself while it is taken, are passed;
  // the candidate never exceeds the number of ids handed out and taken, so it cannot
  // overflow.
  while (at_ < used_.size() && used_[at_] <= next_) {
    if (used_[at_] == next_) ++next_;
    ++at_;
  }
  return next_++;
}

CommentIds new_comment_ids(const Package& z, const Replacements* pending, Element document_root) {
  std::vector<long long> used = used_comment_ids(z, pending);
  // A marker whose comment is gone would attach itself to a new comment of its id; and a
  // comment whose id a footnote or an endnote holds makes LibreOffice show another note's
  // text at that note's mark (and lose its own).
  document_root.walk({}, [&](Element e) {
    if (!e.is(W_COMMENT_RANGE_START) && !e.is(W_COMMENT_RANGE_END) && !e.is(W_COMMENT_REFERENCE) &&
        !e.is(W_FOOTNOTE_REFERENCE) && !e.is(W_ENDNOTE_REFERENCE))
      return;
    if (std::optional<long long> v = num::parse_int(e.attr(W_ID))) used.push_back(*v);
  });
  static const std::string NOTES[][2] = {{"word/footnotes.xml", WR + "footnote"}, {"word/endnotes.xml", WR + "endnote"}};
  // A notes part that cannot be read gives nothing to avoid (its notes' marks still do).
  for (const auto& [part, tag] : NOTES) {
    std::optional<XmlDoc> notes;
    try {
      notes = read_current(z, pending, part);
    } catch (const XmlError&) {
      continue;
    } catch (const PackageError&) {
      continue;
    }
    if (!notes) continue;
    for (Element n : notes->root().kids())
      if (n.is(tag))
        if (std::optional<long long> v = num::parse_int(n.attr(W_ID))) used.push_back(*v);
  }
  return CommentIds(std::move(used));
}

CommentsPart ensure_comments_part(const Package& z, Replacements& replacements) {
  reg_ns();
  std::optional<XmlDoc> rels = read_current(z, &replacements, DOCUMENT_RELS_PART);
  std::optional<XmlDoc> types = read_current(z, &replacements, CONTENT_TYPES_PART);
  FoundComments found = find_comments(z, &replacements, rels, types);
  const std::string name = found.name;
  std::optional<XmlDoc> comments = std::move(found.doc);
  if (!comments) comments.emplace(W_COMMENTS);

  if (!types) types.emplace(CT_TYPES);
  ensure_content_type(types->root(), name);
  replacements.put(CONTENT_TYPES_PART, to_doc_xml(types->root()));

  if (!rels) rels.emplace(REL_RELATIONSHIPS);
  ensure_comments_relationship(rels->root(), name);
  replacements.put(DOCUMENT_RELS_PART, to_doc_xml(rels->root()));

  return CommentsPart{std::move(*comments), name, {}};
}

void store_comments_part(CommentsPart& part, Replacements& replacements) {
  std::string text = to_doc_xml(part.root());
  if (!part.added.empty()) {
    // The new comments follow the part's own children, as they would as the root's last
    // children: before its end tag, or in place of the "/>" that closes a root without
    // text or children. Its tail is never written, so the text ends with one of them.
    // The new comments are the bulk: the rest is put around them, in their room.
    static const std::string END = "</w:comments>";
    if (std::string_view(text).ends_with(END)) {
      text.resize(text.size() - END.size());
    } else {
      text.resize(text.size() - 2);
      text += '>';
    }
    std::string all = std::move(part.added);
    part.added = std::string();
    all.reserve(text.size() + all.size() + END.size());
    all.insert(0, text);
    all += END;
    text = std::move(all);
  }
  replacements.put(part.part_name, std::move(text));
}

void add_comment_marker(Element para, long long comment_id, std::string_view comment_text, CommentsPart& part,
                        std::string_view author, std::string_view initials, const Clock& clock) {
  CommentWriter(part, author, initials, clock).add(para, comment_id, comment_text);
}

namespace {

std::string escaped_attr(std::string_view s) {
  std::string out;
  append_escaped(out, s, true);
  return out;
}

}  // namespace

CommentWriter::CommentWriter(CommentsPart& part, std::string_view author, std::string_view initials, Clock clock)
    : part_(&part),
      author_(escaped_attr(uni::xml_safe(author))),
      initials_(escaped_attr(uni::xml_safe(initials))),
      clock_(std::move(clock)) {
  reg_ns();
}

static bool same_second(const LocalTime& a, const LocalTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
         a.second == b.second;
}

namespace {

// What a direct child of a paragraph is to a comment's range: text the range may wrap,
// something it may hold without wrapping it (a bookmark, another comment's mark, a
// reference run), or content it must never hold. LibreOffice drops a page or column
// break inside a comment's range, a range that holds a field's marks, a drawing or an
// equation moves them, and one that holds a footnote's reference shows another footnote's
// text under it: the range wraps text runs only.
enum class AnchorFit { Text, Neutral, Block };

bool is_math(Element e) { return e.is(M_OMATH) || e.is(M_OMATH_PARA); }

// A picture, an object or a formula: what a line without text may still show.
bool is_shown_object(Element e) { return e.is(W_DRAWING) || e.is(W_PICT) || e.is(W_OBJECT) || is_math(e); }

// Whether `e` or an element below it must stay outside a comment's range; a field's
// begin and end marks move `depth`, the number of fields open after `e`. With
// `objects_block` false a picture, object or formula keeps no range out (and what is
// inside it, a text box's lines, is not looked at).
bool blocks_anchor(Element e, int& depth, bool objects_block = true) {
  if (!objects_block && is_shown_object(e)) return false;
  if (e.is(W_FLDCHAR)) {
    const std::string_view type = e.attr(W_FLDCHARTYPE);
    if (type == "begin") ++depth;
    else if (type == "end" && depth > 0) --depth;
    return true;
  }
  if (e.is(W_BR)) {
    const std::string_view type = e.attr(W_TYPE);
    if (type == "page" || type == "column") return true;
  }
  if (e.is(W_INSTRTEXT) || is_shown_object(e) || e.is(W_FLDSIMPLE) || e.is(W_SECTPR) || e.is(W_FOOTNOTE_REFERENCE) ||
      e.is(W_ENDNOTE_REFERENCE))
    return true;
  bool blocked = false;
  for (Element k : e.kids()) blocked = blocks_anchor(k, depth, objects_block) || blocked;
  return blocked;
}

bool holds_text(Element e) {
  if (e.is(W_T)) return !e.text().empty();
  for (Element k : e.kids())
    if (holds_text(k)) return true;
  return false;
}

AnchorFit anchor_fit(Element k, int& depth) {
  const bool inside_field = depth > 0;
  if (blocks_anchor(k, depth) || inside_field) return AnchorFit::Block;
  return holds_text(k) ? AnchorFit::Text : AnchorFit::Neutral;
}

// The children of `para` a comment's range wraps: the first stretch of children, from the
// `from`-th on, that holds text and nothing a range must not hold, whole (the marks of
// the comments already there included, so that a later comment's range holds theirs);
// nullopt when the paragraph has none. A stretch that ends inside a bookmark opened in the
// paragraph gives way to a later one: the reference run after it would fall inside the
// bookmark, and a cross-reference to it ("图 8" of a caption) would then lose its number.
std::optional<std::pair<std::size_t, std::size_t>> anchor_span(Element para, std::size_t from) {
  int depth = 0;
  std::size_t i = 0, stretch = from;
  bool text = false;
  std::set<std::string, std::less<>> open;  // bookmarks opened and not yet closed
  std::optional<std::pair<std::size_t, std::size_t>> first;
  auto take = [&](std::size_t last) {
    if (open.empty()) return true;
    if (!first) first = std::make_pair(stretch, last);
    return false;
  };
  for (Element k : para.kids()) {
    if (k.is(W_BOOKMARK_START)) open.emplace(k.attr(W_ID));
    if (i >= from) {
      const AnchorFit fit = anchor_fit(k, depth);
      if (fit == AnchorFit::Block) {
        if (text && take(i - 1)) return std::make_pair(stretch, i - 1);
        stretch = i + 1;
        text = false;
      }
      text = text || fit == AnchorFit::Text;
    }
    if (k.is(W_BOOKMARK_END)) open.erase(std::string(k.attr(W_ID)));
    ++i;
  }
  if (text && take(i - 1)) return std::make_pair(stretch, i - 1);
  return first;
}

// The child of `para`, from the `from`-th on, that holds the first picture, object or
// formula with nothing else a range must not hold (a break, a field's marks), outside any
// field: what a comment on a line without text wraps, as Word does when a picture is
// commented. nullopt when the paragraph has none.
std::optional<std::size_t> object_child(Element para, std::size_t from) {
  int depth = 0;
  std::size_t i = 0;
  for (Element k : para.kids()) {
    const bool outside_field = depth == 0;
    const bool blocked = blocks_anchor(k, depth, false);
    if (i >= from && outside_field && depth == 0 && !blocked && (is_shown_object(k) || any_in_content(k, is_shown_object)))
      return i;
    ++i;
  }
  return std::nullopt;
}

// A paragraph inside a content control keeps its comment's reference just after the
// range start: LibreOffice drops the control's text when the reference follows it.
bool in_content_control(Element para) {
  for (Element a = para.parent(); a; a = a.parent())
    if (a.is(W_SDTCONTENT)) return true;
  return false;
}

// Puts one comment's marks into the paragraph: the range around its text (or, without
// text it may wrap, around its first picture, object or formula; without one either, an
// empty range just after the paragraph's properties) and the reference run after the
// range, or just inside it in a content control.
void place_marks(Element para, Element start, Element finish, Element ref_run) {
  Element ppr = para.child(W_PPR);
  const std::size_t after_ppr = ppr ? ppr.index() + 1 : 0;
  std::optional<std::pair<std::size_t, std::size_t>> span = anchor_span(para, after_ppr);
  if (!span)
    if (const std::optional<std::size_t> object = object_child(para, after_ppr)) span = std::make_pair(*object, *object);
  const std::size_t first = span ? span->first : after_ppr;
  const std::size_t end_at = span ? span->second + 1 : after_ppr;
  const bool control = in_content_control(para);
  para.insert(end_at, finish);
  if (!control) para.insert(end_at + 1, ref_run);
  para.insert(first, start);
  if (control) para.insert(first + 1, ref_run);
}

}  // namespace

void CommentWriter::add(Element para, long long comment_id, std::string_view comment_text) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, comment_id).ptr;
  const std::string_view id(digits, static_cast<std::size_t>(end - digits));

  if (!start_mark_ || start_mark_.store() != para.store()) {
    // The first comment in this tree: its marks are made, and detached copies kept as
    // models for the next ones. A copy has arrays of just its size and looks up no
    // name; its id is rewritten in place while it has no more digits.
    Element start = para.append(W_COMMENT_RANGE_START).set(W_ID, id);
    Element finish = para.append(W_COMMENT_RANGE_END).set(W_ID, id);
    Element ref_run = para.append(W_R);
    ref_run.append(W_RPR).append(W_RSTYLE).set(W_VAL, "CommentReference");
    ref_run.append(W_COMMENT_REFERENCE).set(W_ID, id);
    start_mark_ = start.clone();
    end_mark_ = finish.clone();
    ref_run_ = ref_run.clone();
    model_id_size_ = id.size();
    for (Element mark : {start, finish, ref_run}) mark.remove();
  } else if (id.size() > model_id_size_) {
    // Room for the longer ids from now on.
    for (Element mark : {start_mark_, end_mark_, ref_run_.child(W_COMMENT_REFERENCE)}) mark.set(W_ID, id);
    model_id_size_ = id.size();
  }
  Element ref_run = ref_run_.clone();
  ref_run.child(W_COMMENT_REFERENCE).set(W_ID, id);
  place_marks(para, start_mark_.clone().set(W_ID, id), end_mark_.clone().set(W_ID, id), ref_run);

  const LocalTime now = clock_();
  if (!last_time_ || !same_second(*last_time_, now)) {
    last_time_ = now;
    date_ = escaped_attr(iso_seconds(now) + "Z");
  }
  if (comment_text != last_text_ || text_empty_) {
    last_text_ = comment_text;
    const std::string safe = uni::xml_safe(comment_text);
    text_empty_ = safe.empty();
    text_xml_.clear();
    append_escaped(text_xml_, safe, false);
  }
  // The w:comment as writing it in the part's tree would give it.
  std::string& out = part_->added;
  out += "<w:comment w:id=\"";
  out += id;
  out += "\" w:author=\"";
  out += author_;
  out += "\" w:date=\"";
  out += date_;
  out += "\" w:initials=\"";
  out += initials_;
  if (text_empty_) {
    out += "\"><w:p><w:r><w:t xml:space=\"preserve\"/></w:r></w:p></w:comment>";
  } else {
    out += "\"><w:p><w:r><w:t xml:space=\"preserve\">";
    out += text_xml_;
    out += "</w:t></w:r></w:p></w:comment>";
  }
}

Element comment_anchor(Element p) {
  if (any_in_content(p, is_shown_object)) return p;
  return text_line_beside(p);
}

Element text_line_beside(Element p) {
  constexpr int NEAREST = 2;  // paragraphs looked at on each side
  if (!uni::strip(own_text(p)).empty()) return p;
  for (const bool after : {true, false}) {
    Element parent = p.parent();
    std::size_t at = p.index();
    for (int seen = 0; seen < NEAREST;) {
      if (after ? at + 1 >= parent.child_count() : at == 0) break;
      at = after ? at + 1 : at - 1;
      const Element k = parent.child_at(at);
      if (!k.is(W_P)) break;  // a table or a section's end stands between
      ++seen;
      if (!uni::strip(own_text(k)).empty()) return k;
    }
  }
  return p;
}

}  // namespace docx
