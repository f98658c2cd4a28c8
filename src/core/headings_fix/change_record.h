// change_record.h: one record per change the fixer makes or points out (its kind, the
// before and after texts the reports show, its confidence and the paragraph its comment
// anchors on), and the two confidence thresholds that read records.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/json.h"
#include "core/docxutils/xml.h"

namespace headings_fix {

/// Records at or above this confidence are applied changes; the rest are reported apart.
/// Every recorded change is in the document either way.
constexpr double APPLIED_MIN_CONF = 0.8;
/// Records at or above this confidence read "高" in both reports, the rest "低（建议复核）".
constexpr double HIGH_CONF = 0.9;

/// One change or note. `kind` is one of: heading, body, suspected_caption, image,
/// table_caption, figure_caption, table_note, figure_note, keywords_note,
/// structural_title, appendix_note, structural, reference_heading, reference, margin,
/// punctuation, numbering, table ("footnote" is known to the reports and the comments,
/// but no pass makes it).
struct change_record {
  std::string kind;
  std::string text;      // stripped paragraph text cut to 60/50/40 code points, or a fixed sentence
  int level = 0;         // heading level 1..4 for "heading", else 0
  std::string old;       // the "before" column
  std::string new_;      // the "after" column (`new`)
  std::string new_name;  // display form of new_; equal to it except for heading and suspected_caption
  double conf = 0.0;
  docx::Element para;    // `_para`: the paragraph the comment anchors on; empty for none
  std::optional<std::string> note;        // body (demotion), suspected_caption (hint text)
  std::optional<long long> count;         // punctuation: marks replaced
  Json counts = Json::object();           // punctuation: punct_counts
  std::optional<long long> para_index;    // punctuation: position among all w:p, from 0
  std::vector<int> header_rows;           // table: rows (from 1) under which the header rule lies
};

}  // namespace headings_fix
