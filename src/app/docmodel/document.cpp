// document.cpp: opening a package as a word-processing document and reading it the way a
// document object model presents it. A package without a styles part resolves styles
// against the default styles template.
#include "app/docmodel/document.h"

#include "app/docmodel/templates.h"
#include "core/common/unicode.h"
#include "core/doc/package/package.h"
#include "core/doc/xml/names.h"

namespace docmodel {

using docx::Element;

// Compared exactly by open_package, letter case included, so a main part declared with any other
// content type, such as a template's, is refused.
static const std::string MAIN_CT = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
static const std::string OFFICE_DOC_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
static const std::string STYLES_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
using docx::CT_DEFAULT;
using docx::CT_OVERRIDE;
static const std::string W_PTAB = docx::WR + "ptab";
static const std::string W_CR = docx::WR + "cr";
static const std::string W_NOBREAKHYPHEN = docx::WR + "noBreakHyphen";
static const std::string W_TYPE = docx::WR + "type";
static const std::string W_DEFAULT = docx::WR + "default";

// Target of the first relationship of `type` in a relationships part; "" when none.
static std::string rel_target(const docx::Package& pkg, const std::string& rels_part, const std::string& type) {
  // A missing relationships part and one without the wanted type both give "", so callers need
  // only one test.
  auto rels = docx::read_part(pkg, rels_part);
  if (!rels) return {};
  for (Element r : rels->root().children(docx::REL_RELATIONSHIP))
    if (r.attr("Type") == type) return std::string(r.attr("Target"));
  return {};
}

// The relationships part sits in a "_rels" directory beside its source part: "word/document.xml"
// gives "word/_rels/document.xml.rels", and a part at the package root, "a.xml", gives
// "_rels/a.xml.rels".
static std::string rels_part_of(const std::string& part) {
  auto slash = part.rfind('/');
  std::string dir = slash == std::string::npos ? "" : part.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
  return dir + "_rels/" + name + ".rels";
}

// The part's content type: its Override, else the Default of its extension. Part names
// and extensions compare without regard to case, as in the package format.
static std::string content_type_of(const docx::Package& pkg, const std::string& part) {
  auto ct = docx::read_part(pkg, "[Content_Types].xml");
  if (!ct) return {};
  // Override entries name parts with a leading "/", which `part` lacks: "word/Document.xml" is
  // looked up as "/word/document.xml".
  const std::string name = uni::lower("/" + part);
  for (Element o : ct->root().children(CT_OVERRIDE))
    if (uni::lower(std::string(o.attr("PartName"))) == name) return std::string(o.attr("ContentType"));
  const std::size_t slash = name.rfind('/'), dot = name.rfind('.');
  // A dot before the last slash belongs to a directory, so "/a.b/document" has no extension and no
  // Default can apply.
  if (dot == std::string::npos || dot < slash) return {};
  const std::string ext = name.substr(dot + 1);
  for (Element d : ct->root().children(CT_DEFAULT))
    if (uni::lower(std::string(d.attr("Extension"))) == ext) return std::string(d.attr("ContentType"));
  return {};
}

static bool on(std::string_view v) { return v == "1" || v == "true" || v == "on"; }

// `root` comes separately because it may point into `main` or into a tree that someone else owns.
// The index is built from the member styles_, not from the parameter, which has been moved from;
// its string_view keys and its elements point into that tree, so styles_ must stay unchanged for
// the document's life.
Document::Document(std::optional<docx::XmlDoc> main, Element root, std::optional<docx::XmlDoc> styles)
    : main_(std::move(main)), root_(root), styles_(std::move(styles)) {
  if (!styles_) return;
  for (Element st : styles_->root().children(docx::W_STYLE)) {
    if (st.attr(W_TYPE) != "paragraph") continue;
    // try_emplace keeps the first style of a repeated id. A style without an id is not indexed but
    // can still become the default below.
    if (st.has_attr(docx::W_STYLEID)) paragraph_styles_.try_emplace(st.attr(docx::W_STYLEID), st);
    if (on(st.attr(W_DEFAULT))) default_paragraph_style_ = st;  // the last one counts
  }
}

Document Document::open(const std::filesystem::path& path) { return open(path, std::nullopt); }

// The package lives only for this call, so the document keeps parsed trees and never a reference
// to the package.
Document Document::open(const std::filesystem::path& path, std::optional<docx::XmlDoc> main_tree) {
  const docx::Package pkg = docx::Package::open(path);
  return open_package(pkg, path, std::move(main_tree), Element());
}

// With no tree handed over, main_ stays empty and root_ points into the caller's tree.
Document Document::view(const docx::Package& pkg, const std::filesystem::path& path, Element main_root) {
  return open_package(pkg, path, std::nullopt, main_root);
}

Document Document::open_package(const docx::Package& pkg, const std::filesystem::path& path,
                                std::optional<docx::XmlDoc> main_tree, Element main_root) {
  // The main part is found through the package's own relationships, not by a fixed name, and its
  // content type is checked before anything is parsed.
  std::string target = rel_target(pkg, "_rels/.rels", OFFICE_DOC_REL);
  if (target.empty()) throw DocumentError("no main document part in " + path.string());
  std::string main_part = docx::resolve_part_target("", target);
  const std::string content_type = content_type_of(pkg, main_part);
  if (content_type != MAIN_CT)
    throw DocumentError("file '" + path.string() + "' is not a Word file, content type is '" + content_type + "'");
  // A supplied tree or root counts only for this exact part name. If the package's main part is
  // "word/document2.xml", both are ignored and that part is parsed.
  const bool given = main_part == "word/document.xml" && (main_tree || main_root);
  std::optional<docx::XmlDoc> main = given ? std::move(main_tree) : docx::read_part(pkg, main_part);
  // Three cases: a tree that was handed over or parsed supplies its own root, a view uses
  // main_root, and a part that could not be read leaves a null element, refused next.
  const Element root = main ? main->root() : given ? main_root : Element();
  if (!root) throw DocumentError("no main document part in " + path.string());
  if (!root.is(docx::W_DOCUMENT)) throw DocumentError("main part is no WordprocessingML document");

  std::optional<docx::XmlDoc> styles;
  std::string styles_target = rel_target(pkg, rels_part_of(main_part), STYLES_REL);
  if (!styles_target.empty()) styles = docx::read_part(pkg, docx::resolve_part_target(main_part, styles_target));
  // Reached both when there is no styles relationship and when its target part is absent. A
  // failure of the template reader or of the parse goes on to the caller.
  if (!styles) styles = docx::XmlDoc::parse(part_classes().read("StylesPart"));
  return Document(std::move(main), root, std::move(styles));
}

Document Document::blank() {
  docx::XmlDoc main(docx::W_DOCUMENT);
  Element body = main.root().append(docx::W_BODY);
  body.append(docx::W_P);
  Element sect = body.append(docx::W_SECTPR);
  sect.append(docx::W_PGSZ).set(docx::WR + "w", "11906").set(docx::WR + "h", "16838");
  // Taken before the call because `main` is moved in the same argument list, where the order of
  // evaluation is not fixed.
  const Element root = main.root();
  // Without a styles tree, resolved_style gives an empty StyleRef for every paragraph of a blank
  // document.
  return Document(std::move(main), root, std::nullopt);
}

std::vector<Element> Document::body_paragraphs() const {
  return root_.child(docx::W_BODY).children(docx::W_P);
}

std::vector<Element> Document::body_tables() const { return root_.child(docx::W_BODY).children(docx::W_TBL); }

std::vector<Element> Document::sections() const {
  std::vector<Element> out;
  Element body = root_.child(docx::W_BODY);
  // A w:sectPr in a paragraph ends its section there, while the body's own describes the last
  // section, so it is added after the loop. Two such paragraphs and a body entry give three
  // sections.
  for (Element p : body.children(docx::W_P))
    if (Element s = p.child(docx::W_PPR).child(docx::W_SECTPR)) out.push_back(s);
  if (Element s = body.child(docx::W_SECTPR)) out.push_back(s);
  return out;
}

StyleRef Document::resolved_style(Element p) const {
  if (!styles_) return {};
  Element found;
  // An id that is unknown, or that belongs to a style of another type, is not in the index and
  // falls back to the default paragraph style like a missing w:pStyle.
  if (Element ref = p.child(docx::W_PPR).child(docx::W_PSTYLE)) {
    const auto it = paragraph_styles_.find(ref.attr(docx::W_VAL));
    if (it != paragraph_styles_.end()) found = it->second;
  }
  Element st = found ? found : default_paragraph_style_;
  if (!st) return {};
  return {std::string(st.attr(docx::W_STYLEID)), std::string(st.child(docx::W_NAME).attr(docx::W_VAL))};
}

std::vector<Element> Document::first_section_header_paragraphs() {
  // Parsed once and kept, since the returned elements point into this tree. If reading or parsing
  // throws, header_ stays empty and the next call tries again.
  if (!header_) header_ = docx::XmlDoc::parse(part_classes().read("HeaderPart"));
  return header_->root().children(docx::W_P);
}

// Appends to `out` in child order, and children of other kinds add nothing: "a", a w:tab, "b" and
// a page break give "a", a tab and "b".
static void run_text(Element run, std::string& out) {
  for (Element c : run.children()) {
    const std::string& n = c.name();
    if (n == docx::W_T) {
      out += c.text();
    } else if (n == docx::W_TAB || n == W_PTAB) {
      out += '\t';
    } else if (n == docx::W_BR) {
      std::string_view type = c.attr(W_TYPE);
      // A w:br without a type is a line break; page and column breaks leave no text.
      if (type.empty() || type == "textWrapping") out += '\n';
    } else if (n == W_CR) {
      out += '\n';
    } else if (n == W_NOBREAKHYPHEN) {
      out += '-';
    }
  }
}

// Only two levels are searched, so runs inside other wrappers, such as w:ins, do not count.
std::string paragraph_text(Element p) {
  std::string out;
  for (Element c : p.children()) {
    if (c.is(docx::W_R)) {
      run_text(c, out);
    } else if (c.is(docx::W_HYPERLINK)) {
      for (Element r : c.children(docx::W_R)) run_text(r, out);
    }
  }
  return out;
}

}  // namespace docmodel
