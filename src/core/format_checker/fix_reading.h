// fix_reading.h: the fix's own reading of a thesis, which the check counts by: its zones,
// the reference list's title and entries it formats (and the requirement of each), and the
// checks of pictures and of the reference list that list what the fix will change.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/common/json.h"
#include "core/doc/records/records.h"
#include "core/format_checker/format_checker.h"
#include "core/headings_fix/fix_zones.h"

namespace format_checker {

/// The zones the fix reads the thesis of tree `root` by (headings_fix::paragraph_zones),
/// the school's heading styles of `profile` taken for headings; `numbering_root` is the
/// root of its numbering part, empty for none.
headings_fix::para_zones fix_zones_of(docx::Element root, const docx::StylesMap& styles, const Json& profile,
                                      docx::Element numbering_root);

/// The pictures the fix's picture pass will change, one finding per change it makes to a
/// paragraph: a floating picture made inline, a picture wider than the text scaled to
/// it, a picture line centred, single-spaced and without a first-line indent. `zones` are
/// fix_zones_of the tree `root`, which is only read.
std::vector<check_issue> check_pictures(const headings_fix::para_zones& zones, const docx::StylesMap& styles,
                                        const Json& profile, docx::Element root);

/// One paragraph of the reference list the fix formats.
struct reference_target {
  enum class Kind { Title, Entry, MergedEntries };
  std::size_t idx = 0;  // among the zones' paragraphs
  Kind kind = Kind::Entry;
  /// What it is formatted to: the title's requirement as a centred title reads it; an
  /// entry's with the hanging indent its number's digits choose; for a paragraph that
  /// holds two entries or more, that without any indent (the author must split them first).
  Json spec;
  /// Of a paragraph that holds two entries or more: its indent is not what an entry's
  /// requirement asks, and stays so until the author splits the entries.
  bool indent_left = false;
};

/// The paragraphs of the list the fix formats, and where its entries end.
struct reference_list {
  std::vector<reference_target> targets;
  std::size_t end = 0;  // the first paragraph after the entries: a title of the back matter, else the count
};

/// The title (with `title_spec`) and the entries (with `entry_spec`) of the reference list
/// that starts at `zones.ref_start`, up to the first title of the back matter, each line
/// read by its own text (a text box's lines aside); a paragraph with no text, one the fix
/// passes over (in a table, a copy under mc:Fallback), contents material and a picture are
/// left out, and so are the lines that are no entries: a text box's, a note to the student
/// or a placeholder without a number, a number with nothing after it, and, in a list whose
/// entries mostly carry numbers, the lines after its last numbered entry with neither a
/// number nor a reference's marks (ref_reformat::holds_reference_marks). No targets
/// without a list or a requirement.
reference_list reference_targets(const headings_fix::para_zones& zones, const docx::StylesMap& styles,
                                 const headings_fix::StyleIdSet& heading_sids, const Json* title_spec,
                                 const Json* entry_spec);

/// The faults of the reference list's title and entries that the fix will set right, with
/// a school's profile (its `levels` reference_heading and reference): one finding per
/// property a paragraph fails, its authority as the profile names it. `zones` are
/// fix_zones_of the thesis. Nothing without a profile.
std::vector<check_issue> check_reference_format(const headings_fix::para_zones& zones, const docx::StylesMap& styles,
                                                const Json& profile);

/// check_pictures and check_reference_format of the thesis of tree `root` (its records
/// `paras`, its numbering part's root `numbering_root`), read through fix_zones_of; the
/// zones are read only where there is a picture or a reference list to format.
std::vector<check_issue> check_fix_passes(docx::Element root, const Paras& paras, const docx::StylesMap& styles,
                                          const Json& profile, docx::Element numbering_root);

/// Whether a line names a page of the back matter (附录, 致谢, 攻读……, 后记, 个人简历, 作者简介, 声明).
bool has_back_matter_word(std::string_view text);
/// Whether a line titles a part of the back matter after the list by its words: the
/// author's work and publications during the degree.
bool titles_back_matter(std::string_view text);
/// "附录A", "附录1": a numbered appendix.
bool is_numbered_appendix(std::string_view text);

}  // namespace format_checker
