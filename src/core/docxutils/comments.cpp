// comments.cpp: the comments part, its registration in the package, and the markup of
// one comment on one paragraph.
#include "core/docxutils/comments.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/docxutils/names.h"

namespace docx {

namespace {

const std::string CT_TYPES = "{" + CT_NS + "}Types";
const std::string CT_OVERRIDE = "{" + CT_NS + "}Override";
const std::string REL_RELATIONSHIPS = "{" + REL_NS + "}Relationships";
const std::string REL_RELATIONSHIP = "{" + REL_NS + "}Relationship";
const std::string W_DATE = WR + "date";
const std::string W_INITIALS = WR + "initials";

// A part as an earlier writer of this run left it in `pending`, else as the source has
// it; nullopt when neither has it. A pending text that does not parse is passed over:
// the source's part takes its place, and the writer replaces the bad text.
std::optional<XmlDoc> read_current(const Package& z, const Replacements* pending, const std::string& name) {
  if (pending) {
    if (const std::string* text = pending->find(name)) {
      try {
        return XmlDoc::parse(*text);
      } catch (const XmlError&) {
      }
    }
  }
  return read_part(z, name);
}

// The entry name of the comments part that the relationships of the main document
// point at, else the default name.
std::string comments_name(const std::optional<XmlDoc>& rels) {
  std::string target = rels ? comments_part_target(rels->root()) : std::string();
  return target.empty() ? COMMENTS_PART : target;
}

long long max_id_in(Element comments_root) {
  long long best = -1;
  for (Element c : comments_root.children(W_COMMENT)) {
    std::optional<std::string> id = c.attr_opt(W_ID);
    if (!id) continue;
    if (std::optional<long long> v = num::parse_int(*id)) best = std::max(best, *v);
  }
  return best;
}

// Adds the Override for `part_name` unless one names it already.
void ensure_content_type(Element types, const std::string& part_name) {
  const std::string wanted = "/" + part_name;
  for (Element o : types.children(CT_OVERRIDE))
    if (o.attr("PartName") == wanted) return;
  types.append(CT_OVERRIDE).set("PartName", wanted).set("ContentType", COMMENTS_CT);
}

// The Id of the comments relationship, existing or new; nullopt when comments
// relationships exist but none has an Id (then nothing is added).
std::optional<std::string> ensure_comments_relationship(Element rels, const std::string& part_name) {
  std::vector<std::string> used;
  bool found = false;
  for (Element r : rels.children(REL_RELATIONSHIP)) {
    std::string id(r.attr("Id"));
    if (!id.empty()) used.push_back(id);
    if (r.attr("Type") == COMMENTS_REL) {
      found = true;
      if (!id.empty()) return id;
    }
  }
  if (found) return std::nullopt;
  std::string id;
  for (long long n = 1;; ++n) {
    id = "rId" + num::format_int(n);
    if (std::find(used.begin(), used.end(), id) == used.end()) break;
  }
  // The target is written relative to the main document's folder.
  std::string target = part_name.rfind("word/", 0) == 0 ? part_name.substr(5) : "/" + part_name;
  rels.append(REL_RELATIONSHIP).set("Id", id).set("Type", COMMENTS_REL).set("Target", target);
  return id;
}

}  // namespace

std::string comments_part_target(Element rels_root) {
  for (Element r : rels_root.children(REL_RELATIONSHIP)) {
    if (r.attr("Type") != COMMENTS_REL || r.attr("Id").empty()) continue;
    // The first comments relationship with an Id is the one the writer keeps using.
    if (r.attr("TargetMode") == "External") return "";
    std::string_view target = r.attr("Target");
    if (target.empty()) return "";
    return resolve_part_target(MAIN_DOCUMENT_PART, target);
  }
  return "";
}

std::string comments_part_name(const Package& z) { return comments_name(read_part(z, DOCUMENT_RELS_PART)); }

long long max_comment_id(const Package& z, const Replacements* pending) {
  const std::string name = comments_part_name(z);
  long long best = -1;
  if (std::optional<XmlDoc> src = read_part(z, name)) best = max_id_in(src->root());
  if (pending) {
    const std::string pending_name = comments_name(read_current(z, pending, DOCUMENT_RELS_PART));
    if (const std::string* text = pending->find(pending_name)) {
      try {
        best = std::max(best, max_id_in(XmlDoc::parse(*text).root()));
      } catch (const XmlError&) {
      }
    }
  }
  return best;
}

CommentsPart ensure_comments_part(const Package& z, Replacements& replacements) {
  reg_ns();
  std::optional<XmlDoc> rels = read_current(z, &replacements, DOCUMENT_RELS_PART);
  const std::string name = comments_name(rels);

  std::optional<XmlDoc> comments = read_current(z, &replacements, name);
  if (!comments) comments.emplace(W_COMMENTS);

  std::optional<XmlDoc> types = read_current(z, &replacements, CONTENT_TYPES_PART);
  if (!types) types.emplace(CT_TYPES);
  ensure_content_type(types->root(), name);
  replacements.put(CONTENT_TYPES_PART, to_doc_xml(types->root()));

  if (!rels) rels.emplace(REL_RELATIONSHIPS);
  ensure_comments_relationship(rels->root(), name);
  replacements.put(DOCUMENT_RELS_PART, to_doc_xml(rels->root()));

  return CommentsPart{std::move(*comments), name};
}

void store_comments_part(const CommentsPart& part, Replacements& replacements) {
  replacements.put(part.part_name, to_doc_xml(part.root()));
}

void add_comment_marker(Element para, long long comment_id, std::string_view comment_text, Element comments_root,
                        std::string_view author, std::string_view initials, const Clock& clock) {
  CommentWriter(comments_root, author, initials, clock).add(para, comment_id, comment_text);
}

CommentWriter::CommentWriter(Element comments_root, std::string_view author, std::string_view initials, Clock clock)
    : root_(comments_root), author_(uni::xml_safe(author)), initials_(uni::xml_safe(initials)), clock_(std::move(clock)) {
  reg_ns();
}

static bool same_second(const LocalTime& a, const LocalTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
         a.second == b.second;
}

void CommentWriter::add(Element para, long long comment_id, std::string_view comment_text) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, comment_id).ptr;
  const std::string_view id(digits, static_cast<std::size_t>(end - digits));

  Element ppr = para.child(W_PPR);
  const std::size_t start_at = ppr ? ppr.index() + 1 : 0;
  para.insert(start_at, W_COMMENT_RANGE_START).set(W_ID, id);
  para.append(W_COMMENT_RANGE_END).set(W_ID, id);
  Element ref_run = para.append(W_R);
  ref_run.append(W_RPR).append(W_RSTYLE).set(W_VAL, "CommentReference");
  ref_run.append(W_COMMENT_REFERENCE).set(W_ID, id);

  const LocalTime now = clock_();
  if (!last_time_ || !same_second(*last_time_, now)) {
    last_time_ = now;
    date_ = iso_seconds(now) + "Z";
  }
  if (comment_text != last_text_ || last_safe_text_.empty()) {
    last_text_ = comment_text;
    last_safe_text_ = uni::xml_safe(comment_text);
  }
  Element comment = root_.append(W_COMMENT);
  comment.set(W_ID, id).set(W_AUTHOR, author_).set(W_DATE, date_).set(W_INITIALS, initials_);
  Element t = comment.append(W_P).append(W_R).append(W_T);
  t.set(XML_SPACE, "preserve");
  t.set_text(last_safe_text_);
}

}  // namespace docx
