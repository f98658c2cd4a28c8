// punct.h: the conservative half-width to full-width punctuation normaliser for
// Chinese text, with counts by kind and their one-line Chinese summary. A mark is
// replaced only where the text around it shows that it stands in Chinese text; every
// replacement is one character for one, so positions never move. Which paragraphs the
// fix normalises is decided here too, so that the check counts as fixable exactly the
// marks the fix changes.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/json.h"
#include "core/doc/reading/zones.h"
#include "core/doc/xml/xml.h"

namespace docx {

/// Kind ("comma", "semicolon", "colon", "question", "exclaim", "parenthesis") ->
/// number replaced, a JSON object in the order the kinds were first met; only kinds
/// that occurred are present.
using punct_counts = Json;

/// Kind -> label, in the fixed order of the summary.
extern const std::vector<std::pair<std::string, std::string>> PUNCT_LABELS;

/// Whether `ch` is non-empty and its first character lies in U+3400..U+9FFF.
bool _is_cjk(std::string_view ch);

/// The normalised text and what was replaced; the empty text gives itself and {}.
std::pair<std::string, punct_counts> replace_punct_in_text(std::string_view text);

/// "半角逗号→全角逗号 ×3；半角分号→全角分号 ×1": the known kinds present in `counts`, in
/// the fixed order. Throws std::invalid_argument when `counts` is not a JSON object.
std::string punct_counts_summary(const punct_counts& counts);

/// Sum of all counts; 0 for null or an empty object.
long long punct_total(const punct_counts& counts);

/// The code point positions of `text` whose marks replace_punct_in_text replaces, in
/// ascending order.
std::vector<std::size_t> punct_fix_positions(std::u32string_view text);
/// The code point positions of own_text(p) whose marks replace_punct_in_paragraph
/// replaces, in ascending order (none in code set inline in a monospace font).
std::vector<std::size_t> punct_fix_positions(Element p);

/// Whether the punctuation fix normalises the paragraph `p` at `idx`, whose zone reading
/// is `zones`, its own text stripped being `stripped`: prose or a list item of the body
/// matter, outside tables and text boxes, no contents line, no picture's line and no
/// structural title. Headings, captions, code and formulas keep their marks, and a thesis
/// without a chapter heading has no body to normalise.
bool punct_fix_applies(const DocZones& zones, std::size_t idx, Element p, std::string_view stripped);
/// The same, reading the paragraph's own text only when the zone leaves the answer open.
bool punct_fix_applies(const DocZones& zones, std::size_t idx, Element p);

/// Normalises each w:t of the paragraph's own text (own_text) on its own, and returns the
/// counts of the whole paragraph (empty when nothing changed). A text box's lines are
/// paragraphs of their own and stay as they are, and so does code set inline in a monospace
/// font. Nothing else changes. A text with the
/// room full_width_room names is rewritten where it stands.
punct_counts replace_punct_in_paragraph(Element p);
/// The most bytes replace_punct_in_paragraph can add to a w:t holding `text`: two for
/// each mark it may turn into its full-width form. A tree parsed with this as its text
/// room (docx::TextRoom) is normalised without new room for its texts.
std::size_t full_width_room(std::string_view text);

}  // namespace docx
