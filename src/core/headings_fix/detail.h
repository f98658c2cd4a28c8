// detail.h: small readers shared by the fixer's paragraph tools; nothing outside this
// folder includes it.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/doc/judgement/conformance.h"
#include "core/doc/judgement/requirements.h"
#include "core/doc/reading/zones.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/names.h"
#include "core/doc/xml/xml.h"

namespace headings_fix::detail {

// The shared readers of a paragraph and its runs (docxutils/conformance.h).
using docx::EffectiveFormat;
using docx::is_shifted_run;
using docx::is_symbol_run;
using docx::looks_like_heading;
using docx::owning_paragraph;
using docx::ParaReading;
using docx::run_own_text;
using docx::whole;

/// An attribute read as a decimal integer (surrounding white space and a sign allowed);
/// nullopt when it is missing or is not one ("24.5", "1440.0", "2cm").
std::optional<long long> attr_int(docx::Element e, std::string_view name);
/// `paras_list`: every w:p of the tree in document order, a paragraph before the
/// paragraphs nested in it. Positions in it are the paragraph indices of the fix.
std::vector<docx::Element> all_paragraphs(docx::Element root);
/// Whether `e` lies inside an mc:Fallback: the copy of content whose mc:Choice the
/// passes visit already (visiting both would change and report it twice).
bool in_fallback(docx::Element e);
/// Whether the paragraph at `idx` lies strictly between the first chapter heading and
/// the reference heading; nothing does without a first chapter.
bool in_body_zone(std::size_t idx, std::optional<std::size_t> first_chap, std::optional<std::size_t> ref_start);
/// The paragraphs a pass works with: the caller's all_paragraphs(root), or that list
/// made into `own`. The passes neither add nor remove paragraphs, so the list the fix
/// read before them serves every pass.
const std::vector<docx::Element>& paragraphs_of(docx::Element root, const std::vector<docx::Element>* given,
                                                std::vector<docx::Element>& own);
/// The zone reading a pass works with: the caller's, or one read from the tree into
/// `own`. Its entries follow all_paragraphs(root).
const docx::DocZones& zones_of(docx::Element root, const docx::StylesMap& styles, const docx::DocZones* given,
                               std::optional<docx::DocZones>& own);
/// _para_needs_fix of the paragraph read.
bool para_needs_fix(const ParaReading& para, const docx::level_spec& spec);
/// _current_fmt of the paragraph read.
std::string current_fmt(const ParaReading& para);
/// A style definition written back whole, without the XML declaration: every namespace
/// declaration it came with is kept (an mc:Ignorable list may name prefixes no element
/// uses).
std::string definition_text(docx::Element root);
/// Numbering instance ids (w:num/@w:numId).
using NumIds = std::set<std::string, std::less<>>;
/// The instances the numbering part defines; Word draws no number for a w:numPr whose
/// numId is not among them. Empty for an empty handle (no numbering part).
NumIds defined_num_ids(docx::Element numbering_root);
/// Calls `f` on `e` and its descendants named `name` ("" for every element) in document
/// order, as e.iter(name) lists them, until `f` returns true; returns whether it did.
/// Builds no list, so a per-paragraph reader allocates nothing. `f` only reads.
template <class F>
bool any_below(docx::Element e, std::string_view name, F&& f) {
  if ((name.empty() || e.is(name)) && f(e)) return true;
  for (docx::Element k : e.kids())
    if (any_below(k, name, f)) return true;
  return false;
}
/// The text trimmed of Unicode white space and cut to its first `n` characters.
std::string excerpt(std::string_view text, std::size_t n);

}  // namespace headings_fix::detail
