// fix_zones.h: where the thesis proper lies for the fixer: every paragraph in document
// order, those inside tables, which are table-of-contents material, the first real
// chapter heading and the heading of the reference list. Read through the shared zone
// reading (docxutils/zones.h), so that the check and the fix agree; table-of-contents
// material never supplies either bound.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/common/json.h"
#include "core/doc/reading/zones.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/xml.h"
#include "core/headings_fix/change_record.h"
#include "core/headings_fix/para_format.h"

namespace headings_fix {

/// The paragraph zones of one run, taken before any pass changes the tree.
struct para_zones {
  std::vector<Element> paras_list;                   // every w:p below the root, document order
  std::vector<docx::ParagraphRecord> records;        // one per paragraph, same order
  std::vector<bool> contents;                        // table-of-contents material, same order
  std::vector<bool> fallback;                        // inside mc:Fallback: a copy of content seen elsewhere
  docx::DocZones shared;                             // the shared zone reading of the records
  ParaSet tbl_ps;                                    // w:p anywhere inside a w:tbl
  ParaIndex first_chap;                              // index of the first chapter heading
  ParaIndex ref_start;                               // index of the reference heading

  bool in_table(Element p) const { return tbl_ps.count(p) != 0; }
  /// Passed over by the passes: in a table, or a second copy under mc:Fallback.
  bool passed_over(std::size_t i) const { return in_table(paras_list[i]) || fallback[i]; }
  /// Strictly after first_chap and strictly before ref_start (when set); empty
  /// without first_chap.
  bool in_body(std::size_t i) const;
  /// Like in_body, but the first chapter heading itself belongs to it.
  bool in_heading_zone(std::size_t i) const {
    return first_chap && i >= *first_chap && (!ref_start || i < *ref_start);
  }
};

/// Whether a paragraph is table-of-contents material by its own marks: TOC leftover
/// text, the contents' own line for the reference list ("参考文献……45"), a TOC style
/// (never a profile heading style) or a TOC field. The zones add what the shared
/// reading finds (content controls, hand-typed contents blocks).
bool is_toc_material(Element p, std::string_view stripped, const docx::StylesMap& styles,
                     const StyleIdSet& heading_sids);

/// The style ids the profile's headingStyles names, the school's headings (each entry's
/// styleId where it is a non-empty text); none for a profile without them.
StyleIdSet school_heading_sids(const Json& profile);

/// The zones of the main document part below `root`, read with the root of its
/// numbering part when given (the labels Word draws: a caption numbered by Word).
para_zones paragraph_zones(Element root, const docx::StylesMap& styles, const StyleIdSet& heading_sids,
                           Element numbering_root = {});

}  // namespace headings_fix
