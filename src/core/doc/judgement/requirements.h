// requirements.h: the requirement language of template comments: short Chinese prose
// ("黑体小三号，加粗，居中，段前24磅……") read into a `level_spec`, the requirement record of
// one kind of paragraph; and the table of Chinese font-size names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/json.h"

namespace docx {

/// Requirement record: a JSON object holding only the keys a requirement names
/// (zh_font, en_font, size, sz, bold, align, indent_type, indent_chars, hanging_cm,
/// hanging_chars, hanging_tiers, before_pt, after_pt, line_rule, line_val,
/// outline_level, page_break_before), in the order they were set. Integers are JSON
/// integers and decimals JSON floats.
using level_spec = Json;

/// One Chinese font-size name: half-points and points.
struct SizeRow {
  int half_points;
  double points;
};

/// The 16 size names with their sizes, largest first ("初号" 84/42 ... "八号" 10/5).
extern const std::vector<std::pair<std::string, SizeRow>> SIZE_MAP;
/// The 18 names in the order a text is searched for them: each "小" name before the
/// plain name of the same number; 小七 and 小八 have no SIZE_MAP row.
extern const std::vector<std::string> _SIZE_ORDER;

/// The SIZE_MAP row of a size name ("小四"), nullopt when there is none.
std::optional<SizeRow> size_of(std::string_view name);

/// Whether a record's `size` text (a size name, or points as "15pt") names another size
/// than its `sz` half-points, which is what the check and the fix apply: the desktop's
/// confirmation corrects `sz` and leaves the name it was read with behind. False when
/// either is missing or does not read as a size.
bool size_name_outdated(const level_spec& spec);

/// `spec` without the keys that state an indent (first-line, hanging, none): what is
/// asked of a paragraph whose indent is its own, typed before its text or hung by its
/// list's number.
level_spec without_indent(const level_spec& spec);

/// Reads one comment text into a requirement record; an empty object when the text
/// names nothing the language knows. A negated word states the negative value: "不加粗"
/// and "非粗体" give `bold` false, "不缩进", "首行不缩进" and "无首行缩进" no indent.
/// Never fails on content.
level_spec parse_comment_spec(std::string_view text);

}  // namespace docx
