// page_setup.h: the page margins a school requires and the sections of a thesis they
// govern: the one judgement the check reports and the fix applies, so that a margin the
// check finds is the margin the fix changes, and one it passes the fix leaves alone.
#pragma once

#include <string>
#include <vector>

#include "core/common/json.h"
#include "core/doc/records/units.h"
#include "core/doc/xml/xml.h"

namespace docx {

/// Margins within this many twips of the required one meet it: 0.1 cm, less than a
/// reader can tell apart on the page (3.17 cm against 3.18 cm).
inline constexpr long long MARGIN_TOLERANCE_TWIPS = 57;

/// One side the school requires.
struct RequiredMargin {
  const MarginSide* side = nullptr;
  long long twips = 0;
  std::string shown;      // "2.50cm", "3.17cm"
  std::string authority;  // "批注", "手动填写", "模板页面设置"
};

/// The margins a profile requires, top, bottom, left, right, each side once: the value in
/// centimetres of spec -> page (the template's comments, or the margins typed by hand in
/// a manual profile), else the template's own page setup of its chapters' section (the
/// root `page`, in twips). A side neither states, or states as no number or as 0, is
/// not required. Members that are not maps count as absent.
std::vector<RequiredMargin> required_margins(const Json& profile);

/// The section properties whose pages hold the thesis's chapters: every portrait one that
/// holds a paragraph of `chapter_text` (the chapters' text, docx::chapter_text); the last
/// one alone where none is given or none holds one. A cover, abstract or contents section
/// with margins of its own, a section after the chapters that holds only the back matter
/// or a form, a landscape section (a wide table's pages) and properties recorded inside a
/// tracked change are not among them.
std::vector<Element> chapter_sections(Element root, const std::vector<Element>& chapter_text);

/// Whether a margin of `got` twips departs from the required one by more than the
/// tolerance.
bool margin_departs(long long got, const RequiredMargin& want);

/// A margin in twips as the centimetres a reader sets in Word, two decimals ("3.17cm").
std::string margin_cm_text(long long twips);

}  // namespace docx
