// picture_pass.h: what the picture pass will change in a thesis, read without changing
// it: the check lists those pictures among what the fix repairs, by the pass's own code.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "core/common/json.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/xml.h"
#include "core/headings_fix/change_record.h"

namespace headings_fix {

/// The actions an "image" record of the picture pass lists, joined by " / ".
inline constexpr std::string_view TO_INLINE = "浮动→内嵌";
inline constexpr std::string_view SCALED_TO_TEXT = "超宽缩放";
inline constexpr std::string_view PICTURE_LINE_FORMAT = "段落格式归一化";

/// One paragraph the picture pass changes, and what its record lists.
struct picture_change {
  docx::Element para;
  bool to_inline = false;
  bool scaled = false;
  bool line_format = false;
};

/// The caption pass's requirement of caption paragraph `idx` (target `tgt`); null where it
/// gives none.
using CaptionRequirement = std::function<const Json*(std::size_t idx, const CapTarget& tgt)>;

/// Whether the caption pass writes `spec` to a caption paragraph at all: a figure caption
/// or note longer than a caption, or a picture taken for a caption, keeps its format.
bool caption_takes_requirement(docx::Element p, const CapTarget& tgt);

/// The figure captions whose indent the caption pass leaves as it is (`paras`: every w:p
/// of the tree in document order; `targets` as _caption_targets reads them): those it
/// gives no requirement, or one their indent meets. A picture above one that shares its
/// indent keeps it too, the pair standing aligned.
ParaSet _steady_figure_captions(const std::vector<docx::Element>& paras, const CapTargets& targets,
                                const docx::StylesMap& styles, const CaptionRequirement& requirement);

/// The caption pass's requirement of caption paragraph `p` of the tree the check reads.
using CaptionRequirementOf = std::function<const Json*(docx::Element p, const CapTarget& tgt)>;

/// What _normalize_images changes, by running it on a copy of `root`: the pictures of
/// every paragraph outside `skip`, the profile and styles as the fix hands them, the
/// captions keeping their indent as `requirement` gives them. Paragraphs, in and out, are
/// those of `root`, which is only read. Throws ImageError as the pass does.
std::vector<picture_change> _planned_picture_changes(docx::Element root, const Json& profile, const ParaSet& skip,
                                                     const docx::StylesMap& styles,
                                                     const CaptionRequirementOf& requirement);

}  // namespace headings_fix
