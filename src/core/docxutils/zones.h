// zones.h: a thesis read as its reader reads it: where each paragraph stands (body,
// table cell, text box), which paragraphs are table-of-contents material, which are
// headings and of which level, where the first chapter and the reference list begin.
// One walk over the paragraph records; every engine that asks these questions asks here,
// so that the checker, the profile builder, the reference reformatter and the fixer agree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/docxutils/records.h"
#include "core/docxutils/xml.h"

namespace docx {

/// Where a paragraph stands. A text box inside a table cell is a text box.
enum class Place : std::uint8_t { Body, TableCell, TextBox };

/// How a reader sees one paragraph.
struct ParaZone {
  Place place = Place::Body;
  /// Table-of-contents material: a contents style, inside a contents field or content
  /// control, or a line of a hand-typed table of contents (its title included).
  bool contents = false;
  /// Level of the number the text opens with (detect_heading); nullopt for no number and
  /// for table-of-contents leftovers (is_toc_residue).
  std::optional<int> text_level;
  /// is_toc_residue of the paragraph's whole text (ParagraphRecord::text) stripped, for
  /// readers that skip such leftovers among the records' texts.
  bool toc_residue = false;
  /// Outline level 1 to 9: the paragraph's own w:outlineLvl, else its style chain's.
  std::optional<int> outline_level;
  /// Level of a heading style in the paragraph's style chain ("heading 2", "标题 2",
  /// "Heading2"); nullopt when no style of the chain is a numbered heading style.
  std::optional<int> style_level;
  /// Word numbers the paragraph itself (w:numPr in the paragraph or its style chain,
  /// numId not "0"): the number the reader sees is not in the text.
  bool word_numbered = false;
  /// The text, stripped, reads as a sentence of body text although numbered or styled
  /// like a heading (_looks_like_body_despite_heading_style); read only for paragraphs
  /// with a text level, Word's numbering or a heading style, false for the others.
  bool reads_as_body = false;
  /// The heading level a reader sees, for body-level paragraphs with text only: the
  /// text's number level, else, for a paragraph that Word numbers, its outline level or
  /// heading-style level. nullopt for everything else. reads_as_body is not applied here.
  std::optional<int> heading_level;

  /// A paragraph that can be a heading or the reference heading: in the body, not
  /// table-of-contents material.
  bool body_level() const { return place == Place::Body && !contents; }
  bool in_table() const { return place == Place::TableCell; }
};

/// The zones of one document: one ParaZone per paragraph record, in the same order.
struct DocZones {
  std::vector<ParaZone> paras;
  /// The reference-list heading: the first body-level paragraph whose text is a
  /// reference heading and not the contents' own line for it.
  std::optional<std::size_t> ref_start;
  /// The first real chapter heading: the first body-level paragraph of heading level 1
  /// that does not read as body text.
  std::optional<std::size_t> first_chap;
  /// The style id of a paragraph without a style reference (StylesMap::base_paragraph_style).
  std::string base_style = "Normal";

  std::size_t size() const { return paras.size(); }
  const ParaZone& operator[](std::size_t i) const { return paras[i]; }
  /// Whether index `i` lies after the reference heading or is it.
  bool in_references(std::size_t i) const { return ref_start && i >= *ref_start; }
};

/// Reads the zones of `paras` (the records of paragraphs(root), with their elements
/// alive) against the styles table of the same package.
DocZones read_zones(const std::vector<ParagraphRecord>& paras, const StylesMap& styles);

/// Whether the style is a table-of-contents style: by name ("toc 1", "TOC 标题1",
/// "目录 2", "Table of Contents") or by id ("TOC1", "Contents 2").
bool is_contents_style(const std::optional<std::string>& sid, const StylesMap& styles);
/// Level of the numbered heading style in the chain of `sid` ("heading 1" .. "heading 9",
/// "标题 1" .. "标题 9", ids "Heading1" ..), nearest style first; nullopt otherwise.
std::optional<int> heading_style_level(const std::optional<std::string>& sid, const StylesMap& styles);
/// Whether the element lies in a table-of-contents content control (a w:sdt whose
/// docPartGallery names a table of contents).
bool in_toc_content_control(Element p);

}  // namespace docx
