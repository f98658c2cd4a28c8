// unrecorded_look.cpp: a school's definition placed under a style of the thesis changes
// every paragraph of that style, and only the paragraphs a record names carry a comment
// that tells the reader of a change. Every other paragraph of such a style (a heading
// that already met the school's requirement or whose level is unsure, a title of the
// back matter no pass formats, a caption or table line in a heading style) states the
// look it showed, on itself and on its runs, so that it shows it under the new
// definition too.
#include <set>

#include "core/common/unicode.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/fix_run.h"
#include "core/headings_fix/para_format.h"

namespace headings_fix::run {

namespace {

// Whether the style `sid` or one it stands on is one of `placed`.
bool under_placed(const docx::StylesMap& styles, std::string_view sid, const std::set<std::string, std::less<>>& placed) {
  for (const docx::StyleRecord* st : styles.chain(sid))
    if (placed.count(st->el.attr(docx::W_STYLEID))) return true;
  return false;
}

// Whether Word numbers the paragraph: its own list, else its style's.
bool numbered(const FixRun& r, Element p, std::string_view sid) {
  const Element num_id = p.child(docx::W_PPR).child(docx::W_NUMPR).child(docx::W_NUMID);
  if (num_id) return num_id.attr(docx::W_VAL) != "0" && r.defined_num_ids.count(num_id.attr(docx::W_VAL)) != 0;
  return style_numbers(r, sid);
}

// Puts the paragraph's own left indent back as `left` and `left_chars` had it (none where
// they are absent).
void restore_left(Element p, const std::optional<std::string>& left, const std::optional<std::string>& left_chars) {
  Element ind = p.child(docx::W_PPR).child(docx::W_IND);
  if (!ind) return;
  for (const auto& [name, was] : {std::pair{docx::WR + "left", &left}, {docx::WR + "leftChars", &left_chars}}) {
    if (*was) ind.set(name, **was);
    else ind.remove_attr(name);
  }
  if (ind.attrs().empty()) ind.remove();
}

}  // namespace

void keep_unrecorded_look(FixRun& r) {
  if (!r.styles_after_doc || r.need_defs.empty()) return;
  std::set<std::string, std::less<>> placed;
  for (const auto& [id, xml] : r.need_defs) placed.insert(id);
  ParaSet recorded;
  for (const change_record& c : r.changes)
    if (c._para && !_changes_nothing(c)) recorded.insert(c._para);
  const auto& paras = r.zones.paras_list;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    const Element p = paras[i];
    if (r.zones.fallback[i] || recorded.count(p)) continue;
    // An empty line is never formatted: it shows no look to keep.
    if (uni::strip(_text_of(p)).empty()) continue;
    const std::optional<std::string_view> sid = _cur_style_id(p);
    if (!sid || !under_placed(r.styles_map, *sid, placed)) continue;
    // A paragraph its list numbers keeps its own left indent as it is: where its style and
    // its list's level both give one, readers differ on which shows, and a pin would state
    // one of them over the other.
    const Element own_ind = p.child(docx::W_PPR).child(docx::W_IND);
    const std::optional<std::string> left = own_ind.attr_opt(docx::WR + "left"),
                                     left_chars = own_ind.attr_opt(docx::WR + "leftChars");
    _set_style_keeping_look(p, std::string(*sid), r.styles_map, KeptLook::All, &r.styles_after);
    if (numbered(r, p, *sid)) restore_left(p, left, left_chars);
  }
}

}  // namespace headings_fix::run
