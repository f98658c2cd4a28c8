// page_setup.h: the page margins a school requires and the sections of a thesis they
// govern: the one judgement the check reports and the fix applies, so that a margin the
// check finds is the margin the fix changes, and one it passes the fix leaves alone.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/common/json.h"
#include "core/doc/records/units.h"
#include "core/doc/xml/xml.h"

namespace docx {

/// Margins within this many twips of the required one meet it: 0.1 cm, less than a
/// reader can tell apart on the page (3.17 cm against 3.18 cm).
inline constexpr long long MARGIN_TOLERANCE_TWIPS = 57;

/// One side the school requires: where the text starts, in twips from the page's edge.
struct RequiredMargin {
  const MarginSide* side = nullptr;
  long long twips = 0;
  std::string shown;      // "2.50cm", "3.17cm"
  long long gutter = 0;   // of `twips`, the template's gutter (left side only)
  std::string authority;  // "批注", "手动填写", "模板页面设置"
};

/// The margins a profile requires, top, bottom, left, right, each side once: the value in
/// centimetres of spec -> page (the template's comments, or the margins typed by hand in
/// a manual profile), else the template's own page setup of its chapters' section (the
/// root `page`, in twips; its left side with the gutter Word adds to it). A side neither
/// states, or states as no number or as 0, is not required. Members that are not maps
/// count as absent.
std::vector<RequiredMargin> required_margins(const Json& profile);

/// The section properties whose pages hold the thesis's chapters: every portrait one that
/// holds a paragraph of `chapter_text` (the chapters' text, docx::chapter_text); the last
/// one alone where none is given or none holds one. A cover, abstract or contents section
/// with margins of its own, a section after the chapters that holds only the back matter
/// or a form, a landscape section (a wide table's pages) and properties recorded inside a
/// tracked change are not among them.
std::vector<Element> chapter_sections(Element root, const std::vector<Element>& chapter_text);

/// Where a section's text starts on `side`, in twips from the page's edge, from its
/// margins as docx::section_margins gives them: the margin, and on the left the gutter
/// Word adds to it (binding room is margin to the reader); nullopt where the side is not
/// set or not a number.
std::optional<long long> text_edge_twips(const Json& margins, const MarginSide& side);

/// The gutter of a section's margins in twips, 0 where none is set.
long long gutter_twips(const Json& margins);

/// A text edge in centimetres, with the gutter it holds: "3.17cm", "2.50cm（含装订线0.50cm）".
std::string text_edge_shown(long long edge_twips, long long gutter_twips);

/// The text edge of text_edge_twips, shown so; "" where the side is not set.
std::string text_edge_shown(const Json& margins, const MarginSide& side);

/// Whether a margin of `got` twips departs from the required one by more than the
/// tolerance.
bool margin_departs(long long got, const RequiredMargin& want);

/// Where the sections' text edges on the side `want` names depart from it: each departing
/// edge once, shown as text_edge_shown gives it, in the sections' order (`sections` are
/// section margins as docx::section_margins gives them).
std::vector<std::string> departing_edges(const std::vector<Json>& sections, const RequiredMargin& want);

/// A margin in twips as the centimetres a reader sets in Word, two decimals ("3.17cm").
std::string margin_cm_text(long long twips);

}  // namespace docx
