// comments_part.cpp: finding the comments part of a package through the document's
// relationships and the content types.
#include "core/doc/package/comments_part.h"

#include <string_view>
#include <utility>

#include "core/common/unicode.h"
#include "core/doc/xml/names.h"

namespace docx {

namespace {

// Whether a content type lets a part be the comments part: the comments type, or plain
// XML, which a package that never registered its comments part gives it by default.
bool may_hold_comments(std::string_view content_type) {
  const std::string t = uni::lower(content_type);
  return t == uni::lower(COMMENTS_CT) || t == "application/xml" || t == "text/xml";
}

// The content type that the content types give `part`: its Override, else the Default
// of its extension (`by_default`); nullopt when they name it in neither. Part names and
// extensions compare without regard to ASCII case.
std::optional<std::string> content_type_of(Element types, std::string_view part, bool by_default) {
  const std::string wanted = uni::lower("/" + std::string(part));
  for (Element o : types.kids(CT_OVERRIDE))
    if (uni::lower(o.attr("PartName")) == wanted) return std::string(o.attr("ContentType"));
  if (!by_default) return std::nullopt;
  const std::string_view last = part.substr(part.rfind('/') + 1);
  const auto dot = last.rfind('.');
  const std::string ext = dot == std::string_view::npos ? std::string() : uni::lower(last.substr(dot + 1));
  for (Element d : types.kids(CT_DEFAULT))
    if (uni::lower(d.attr("Extension")) == ext) return std::string(d.attr("ContentType"));
  return std::nullopt;
}

}  // namespace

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

// A relationship leads only to a part that can be the comments part: one that the content
// types give no other type and that is either still missing or a w:comments. Appending
// comments to the styles part, say, would lose them and damage the styles. A refused
// target leaves the first name of "word/comments.xml", "word/comments1.xml", ... that can
// be the comments part.
FoundComments find_comments(const Package& z, const Replacements* pending, const std::optional<XmlDoc>& rels,
                            const std::optional<XmlDoc>& types) {
  const Element types_root = types ? types->root() : Element();
  auto take = [&](const std::string& name) -> std::optional<FoundComments> {
    if (name.empty()) return std::nullopt;
    // A part still to be made gets its Override from the writer, which outranks the
    // Default; a part the package holds has the type it was given.
    const bool held = z.has(name) || (pending && pending->contains(name));
    const std::optional<std::string> type = content_type_of(types_root, name, held);
    if (type && !may_hold_comments(*type)) return std::nullopt;
    std::optional<XmlDoc> doc = read_current(z, pending, name);
    if (doc && doc->root().name() != W_COMMENTS) return std::nullopt;
    return FoundComments{name, std::move(doc)};
  };
  const std::string target = rels ? comments_part_target(rels->root()) : std::string();
  if (std::optional<FoundComments> found = take(target)) return std::move(*found);
  for (std::size_t n = 0;; ++n) {
    const std::string name = n == 0 ? COMMENTS_PART : "word/comments" + std::to_string(n) + ".xml";
    if (name == target) continue;
    if (std::optional<FoundComments> found = take(name)) return std::move(*found);
  }
}

FoundComments find_comments(const Package& z, const Replacements* pending) {
  return find_comments(z, pending, read_current(z, pending, DOCUMENT_RELS_PART),
                       read_current(z, pending, CONTENT_TYPES_PART));
}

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

std::string comments_part_name(const Package& z) { return find_comments(z, nullptr).name; }

}  // namespace docx
