// detail.h: small readers shared by the fixer's paragraph tools; nothing outside this
// folder includes it.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/docxutils/names.h"
#include "core/docxutils/records.h"
#include "core/docxutils/requirements.h"
#include "core/docxutils/xml.h"
#include "core/docxutils/zones.h"

namespace headings_fix::detail {

/// The value cut toward zero to a whole number, clamped to the integer range (NaN 0).
long long whole(double v);
/// An attribute read as a decimal integer (surrounding white space and a sign allowed);
/// nullopt when it is missing or is not one ("24.5", "1440.0", "2cm").
std::optional<long long> attr_int(docx::Element e, std::string_view name);
/// The text a run holds itself: its w:t texts, without those of runs nested in it.
std::string run_own_text(docx::Element run);
/// Calls `f` on each text of run_own_text(run) in turn (a w:t's text) until it returns
/// true; returns whether it did. Builds no string.
template <class F>
bool any_own_text(docx::Element e, F&& f);

/// A run set in a symbol font (a w:sym character, or Symbol, Wingdings, Webdings, MT
/// Extra and the like in a font slot): writing a text font into its slots would change
/// the glyphs the author chose, so its fonts are neither written nor judged.
bool is_symbol_run(docx::Element run);
/// Whether a run is raised or lowered by its own properties (a superscript citation
/// "[12]", the 2 of a hand-set "CO2"): its size is its own, smaller than the line's.
bool is_shifted_run(docx::Element run);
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
/// A paragraph's formatting as its reader sees it, read from the tree as it stands: its
/// own properties over its style's chain over the document defaults (the reading the
/// check makes, docx::effective_ppr), and each run's own properties over its character
/// style over that.
class EffectiveFormat {
 public:
  EffectiveFormat(docx::Element p, const docx::StylesMap& styles);
  const docx::PropDict& ppr() const { return ppr_; }
  /// The paragraph's own properties (_ppr_to_dict of its w:pPr), under which ppr() lies.
  const docx::PropDict& own_ppr() const { return own_ppr_; }
  docx::PropDict run(docx::Element r) const;

 private:
  const docx::StylesMap& styles_;
  docx::StyleDefaults under_;
  docx::PropDict own_ppr_;
  docx::PropDict ppr_;
};
/// A paragraph as the needs-fix tests and the change list's "before" text read it, read
/// from the tree once for both: its effective formatting, its text runs (text_runs) and
/// each one's effective run properties (read at first use). Valid while the paragraph
/// is not edited.
class ParaReading {
 public:
  ParaReading(docx::Element p, const docx::StylesMap& styles);
  docx::Element para() const { return p_; }
  const EffectiveFormat& format() const { return eff_; }
  const std::vector<docx::Element>& runs() const { return runs_; }
  /// format().run(runs()[i]).
  const docx::PropDict& run_props(std::size_t i) const;

 private:
  docx::Element p_;
  EffectiveFormat eff_;
  std::vector<docx::Element> runs_;
  mutable std::vector<std::optional<docx::PropDict>> run_props_;
};
/// _para_needs_fix of the paragraph read.
bool para_needs_fix(const ParaReading& para, const docx::level_spec& spec);
/// Whether a paragraph is set apart from body text as a heading is: the text run that
/// holds most of its text is bold, set larger than 小四, or its Chinese text is in a
/// 黑体-like font (黑体, 微软雅黑, 等线, 方正小标宋 and the like).
bool looks_like_heading(const ParaReading& para);
/// What the generic rules give a heading that does not look like one: 黑体.
inline const docx::level_spec GENERIC_HEADING_LOOK = Json{{"zh_font", "黑体"}};
/// _current_fmt of the paragraph read.
std::string current_fmt(const ParaReading& para);
/// A style definition written back whole, without the XML declaration: every namespace
/// declaration it came with is kept (an mc:Ignorable list may name prefixes no element
/// uses).
std::string definition_text(docx::Element root);
/// Whether two paths name one file: the same existing file, or the same path once
/// resolved (a file still to be written).
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);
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
template <class F>
bool any_own_text(docx::Element e, F&& f) {
  for (docx::Element k : e.kids()) {
    if (k.is(docx::W_R)) continue;  // a nested run speaks for itself
    if (k.is(docx::W_T) && f(k.text())) return true;
    if (any_own_text(k, f)) return true;
  }
  return false;
}
/// The text trimmed of Unicode white space and cut to its first `n` characters.
std::string excerpt(std::string_view text, std::size_t n);

}  // namespace headings_fix::detail
