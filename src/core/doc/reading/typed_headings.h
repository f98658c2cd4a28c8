// typed_headings.h: whether a paragraph's text opens like a numbered heading, and of which
// level; table-of-contents debris; heading-styled body sentences; Chinese numerals.
// Pure functions over UTF-8 text; every length counts code points.
#pragma once

#include <optional>
#include <string_view>

namespace docx {

/// Level and confidence of a heading number. The confidences are fixed constants
/// (0.95, 0.9, 0.85, and 0.0 without a level) that callers compare with thresholds.
struct heading_info {
  std::optional<int> level;  // 1 to 4; nullopt when the text is no heading
  double confidence = 0.0;
  bool operator==(const heading_info&) const = default;
};

/// Heading level from the numbering that opens the stripped text ("第一章", "第二节",
/// "一、", "1.1", "1 "). Looks at nothing but the numbering.
heading_info detect_heading(std::string_view text);

/// Leftovers of a table of contents (field codes, "Chapter" switches, or a numbered
/// entry that ends in its page number): such a paragraph is never styled as a heading.
bool is_toc_residue(std::string_view text);

/// A paragraph that carries a heading style or heading numbering, but whose text reads
/// as a sentence of body text.
bool _looks_like_body_despite_heading_style(std::string_view text);

/// A Chinese numeral up to 99 (十, 十X, X十, X十Y) or a string of decimal digits (any
/// Unicode decimal digits) to its value; 0 for anything else, and for a digit string
/// too long for the integer type.
long long cn2int(std::string_view s);

}  // namespace docx
