// change_record.h: one change that the fixer made or noted (`change_record`), and the
// sets and maps of paragraphs through which the fix hands its zones to the passes.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/common/json.h"
#include "core/doc/xml/xml.h"

namespace headings_fix {

/// One change made or noted on the thesis. Every record has kind, text, level, old,
/// new, new_name and conf; the rest belongs to some kinds only.
struct change_record {
  std::string kind;      // a change_kind: "heading", "body", "image", "punctuation", ...
  std::string text;      // display excerpt of the paragraph (or a fixed sentence)
  int level = 0;         // heading level 1 to 4 for "heading", 0 for every other kind
  std::string old;       // "before" column
  std::string new_;      // "after" column (`new`, a reserved word here)
  std::string new_name;  // display form of new_
  double conf = 0.0;     // 0 to 1
  /// The paragraph the comment is anchored on; an empty handle when the record has
  /// none (margins, a converted table without an anchor paragraph): no comment then.
  docx::Element _para;
  std::optional<std::string> note;       // "body", "suspected_caption", the "_note" kinds
  std::optional<long long> count;        // "punctuation": marks replaced
  std::optional<Json> counts;            // "punctuation": punct_counts of the paragraph
  std::optional<long long> para_index;   // "punctuation": index in paras_list
  std::optional<std::vector<int>> header_rows;  // "table": 1-based rows under the header rule
};

/// Elements compared and hashed by identity.
struct ElementHash {
  std::size_t operator()(docx::Element e) const { return std::hash<const void*>()(e.node()); }
};

/// A set of paragraphs by identity (`tbl_ps`, `skip_paras`, the small-text set).
using ParaSet = std::unordered_set<docx::Element, ElementHash>;

/// The requirement category and change kind of a caption or note paragraph:
/// ("table", "table_caption"), ("figure", "figure_caption"),
/// ("table_note", "table_note") or ("figure_note", "figure_note").
struct CapTarget {
  std::string category;
  std::string kind;
  bool operator==(const CapTarget&) const = default;
};

/// `cap_targets`: caption and note paragraphs of the body flow.
using CapTargets = std::unordered_map<docx::Element, CapTarget, ElementHash>;

/// A position in `paras_list` (every w:p of the main part, document order), or none:
/// the type of `first_chap` and `ref_start`.
using ParaIndex = std::optional<std::size_t>;

}  // namespace headings_fix
