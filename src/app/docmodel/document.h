// document.h: a Word document as our document layer reads it: the paragraphs and tables
// that stand directly in the body, each paragraph's text and resolved paragraph style,
// the sections, and a header made from the default header template. Read only.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/doc/xml/xml.h"

namespace docx {
class Package;
}

namespace docmodel {

/// The file cannot be opened as a word-processing document.
struct DocumentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// A paragraph's resolved style: id and name, "" where the style has none.
struct StyleRef {
  std::string id;
  std::string name;
};

class Document {
 public:
  /// Opens a .docx whose main part is a WordprocessingML main document (not a template
  /// or a macro-enabled document). Throws DocumentError, docx::PackageError or docx::XmlError.
  static Document open(const std::filesystem::path& path);
  /// The same, taking `main_tree` as the parsed main part when that part is
  /// "word/document.xml" (the tree of the package as just written) instead of parsing it.
  static Document open(const std::filesystem::path& path, std::optional<docx::XmlDoc> main_tree);
  /// The document of `pkg`, read as the package at `path` would be (its name only goes
  /// into messages), whose main part "word/document.xml" is `main_root`: the tree stays
  /// its owner's and must outlive the document. Throws as open.
  static Document view(const docx::Package& pkg, const std::filesystem::path& path, docx::Element main_root);
  /// A new blank document: one empty paragraph and one section, no header.
  static Document blank();

  Document(Document&&) noexcept = default;
  Document& operator=(Document&&) noexcept = default;

  /// w:p children of w:body, in order.
  std::vector<docx::Element> body_paragraphs() const;
  /// w:tbl children of w:body, in order.
  std::vector<docx::Element> body_tables() const;
  /// Every w:sectPr, in order: those in body paragraphs' w:pPr, then the body's own.
  std::vector<docx::Element> sections() const;
  /// The style of type paragraph named by the paragraph's w:pStyle, else the default
  /// paragraph style; an empty StyleRef when there is neither.
  StyleRef resolved_style(docx::Element p) const;
  /// The paragraphs of the first section's header. A document without a header gets
  /// one from the default header template; throws when that template cannot be read.
  std::vector<docx::Element> first_section_header_paragraphs();

 private:
  Document(std::optional<docx::XmlDoc> main, docx::Element root, std::optional<docx::XmlDoc> styles);
  static Document open_package(const docx::Package& pkg, const std::filesystem::path& path,
                               std::optional<docx::XmlDoc> main_tree, docx::Element main_root);
  std::optional<docx::XmlDoc> main_;  // the main part's tree, unless the document only views one
  docx::Element root_;
  std::optional<docx::XmlDoc> styles_;
  // The paragraph styles by id (the first of each id) and the default one, indexed once.
  std::unordered_map<std::string_view, docx::Element> paragraph_styles_;
  docx::Element default_paragraph_style_;
  std::optional<docx::XmlDoc> header_;
};

/// A paragraph's text: its direct runs and those of its direct hyperlinks; w:t as is,
/// w:tab and w:ptab a tab, a text-wrapping w:br and w:cr a line feed, w:noBreakHyphen "-".
std::string paragraph_text(docx::Element p);

}  // namespace docmodel
