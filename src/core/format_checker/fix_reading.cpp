// fix_reading.cpp: the fix's zones as the check reads them, and which paragraphs of the
// reference list the fix formats, and to what: the title as a centred title, each entry
// with the hanging indent its number's digits choose. The list ends at a title of the back
// matter: a structural title, the author's publications, a heading that names a back page,
// a numbered appendix.
#include "core/format_checker/fix_reading.h"

#include <algorithm>
#include <iterator>

#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/judgement/conformance.h"
#include "core/doc/judgement/requirements.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/records/toc.h"
#include "core/format_checker/format_checker.h"
#include "core/format_profile/format_profile.h"
#include "core/headings_fix/passes.h"
#include "core/ref_reformat/ref_reformat.h"

namespace format_checker {

bool has_back_matter_word(std::string_view t) {
  static const char* const REF_END[] = {"附录", "致谢", "攻读", "后记", "个人简历", "作者简介", "声明"};
  for (const char* w : REF_END)
    if (t.find(w) != std::string_view::npos) return true;
  return false;
}

bool is_numbered_appendix(std::string_view t) {
  static const rx::Regex APPENDIX("^附录[A-Za-z0-9]");
  return APPENDIX.match(t).has_value();
}

// A short line that does not end as a sentence ("本科期间的主要工作和成果", "攻读学位期间发表
// 的论文", "在学期间的研究成果"); an entry that names a thesis of that kind opens with its number.
bool titles_back_matter(std::string_view t) {
  constexpr std::size_t LONGEST_TITLE_CHARS = 30;
  static const rx::Regex WORK("期间.*(?:成果|论文|发表|工作)|(?:研究|学术|科研)成果|发表的(?:学术)?论文");
  static const rx::Regex ENTRY_NUMBER("^[\\[［【(（]?\\s*\\d");
  if (uni::length(t) > LONGEST_TITLE_CHARS || ENTRY_NUMBER.test(t)) return false;
  const char32_t last = uni::last_cp(t);
  return last != U'。' && last != U'.' && WORK.test(t);
}

namespace {

/// The number a reference entry opens with as it is typed ("[12]", "［3］", "【3】", "(3)",
/// "3.", "3、"); "" without one.
std::string typed_entry_number(std::string_view t) {
  static const rx::Regex NUMBER(R"(^(?:[\[［【(（]\s*\d{1,4}\s*[\]］】)）]|\d{1,4}\s*[.．、](?!\d)))");
  const std::optional<rx::Match> m = NUMBER.match(t);
  return m ? m->group(0) : std::string();
}

/// A line of the reference area that may be an entry, with the number its reader sees.
struct entry_line {
  std::size_t idx = 0;
  std::string text;  // its own text, stripped
  bool numbered = false;
};

/// Whether a line below the list's title is no entry of it: a text box's line (a callout
/// on the sample), a line without a number that the template's notes read as a note to the
/// student (in brackets, in a note's colour, stating a format: 「三号黑体居中，上下各空一
/// 行」) or a placeholder to type over, and a number with nothing after it (an entry left
/// empty, "[5]").
bool is_no_entry(const headings_fix::para_zones& zones, const entry_line& line) {
  if (zones.shared[line.idx].place == docx::Place::TextBox) return true;
  if (!line.numbered)
    return format_profile::_is_instruction_note(zones.paras_list[line.idx], line.text) ||
           format_profile::_is_placeholder_text(line.text);
  const std::string number = typed_entry_number(line.text);
  return !number.empty() && uni::strip(std::string_view(line.text).substr(number.size())).empty();
}

}  // namespace

reference_list reference_targets(const headings_fix::para_zones& zones, const docx::StylesMap& styles,
                                 const headings_fix::StyleIdSet& heading_sids, const Json* title_spec,
                                 const Json* entry_spec) {
  const auto& paras = zones.paras_list;
  reference_list list;
  list.end = paras.size();
  if (!zones.ref_start) return list;
  std::vector<reference_target>& out = list.targets;
  const std::size_t start = *zones.ref_start;
  // The lines of the list are read by their own text: a text box anchored in one (a page
  // number's sticker beside "附录X") is no part of what its line says.
  std::vector<entry_line> lines;
  for (std::size_t i = start; i < paras.size(); ++i) {
    const docx::Element p = paras[i];
    if (zones.passed_over(i)) continue;
    const std::string t = uni::strip(docx::own_text(p));
    if (t.empty()) continue;
    if (i > start && (docx::is_structural_title(t) || titles_back_matter(t) ||
                      (headings_fix::_is_heading_para(p, styles, heading_sids) && has_back_matter_word(t)) ||
                      is_numbered_appendix(t))) {
      list.end = i;
      break;
    }
    if (docx::_is_toc_style(headings_fix::_cur_style_id(p), styles, heading_sids) || docx::_para_has_toc_field(p) ||
        headings_fix::_has_image(p))
      continue;
    if (i == start) {
      if (title_spec)
        out.push_back({i, reference_target::Kind::Title, centred_title_requirement(*title_spec, shows_centred(p, styles))});
      continue;
    }
    entry_line line{i, t, !zones.shared[i].word_label.empty() || !typed_entry_number(t).empty()};
    if (!is_no_entry(zones, line)) lines.push_back(std::move(line));
  }
  if (!entry_spec) return list;
  // A list whose entries carry numbers ends at its last numbered one: the lines after it
  // without a number and without a reference's marks are a reference manager's report or
  // the author's notes, no entries; an entry whose number was left out keeps its year.
  const auto numbered = static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(), [](const entry_line& l) { return l.numbered; }));
  constexpr std::size_t FEWEST_NUMBERED = 2;
  if (numbered >= FEWEST_NUMBERED && numbered * 2 > lines.size())
    for (auto it = lines.end(); it != lines.begin() && !std::prev(it)->numbered;) {
      --it;
      if (!ref_reformat::holds_reference_marks(it->text)) it = lines.erase(it);
    }
  for (const entry_line& line : lines) {
    const docx::Element p = paras[line.idx];
    // The entry's number is the one its reader sees: typed, or drawn by Word's numbering.
    const std::string& label = zones.shared[line.idx].word_label;
    const docx::level_spec spec =
        headings_fix::_ref_entry_spec_for_text(label.empty() ? line.text : label + " " + line.text, *entry_spec);
    if (!holds_further_entries(line.text)) {
      out.push_back({line.idx, reference_target::Kind::Entry, spec});
      continue;
    }
    // The entry's hanging indent would set the second entry in as a line that goes on
    // the first: the indent stays as it is, and the rest of the requirement is written.
    const std::vector<docx::FormatFault> faults = docx::format_faults(docx::ParaReading(p, styles), spec);
    const bool indent_asked = std::any_of(faults.begin(), faults.end(), [](const docx::FormatFault& f) {
      return f.prop == docx::FormatProp::Indent || f.prop == docx::FormatProp::NoIndent ||
             f.prop == docx::FormatProp::Hanging;
    });
    out.push_back({line.idx, reference_target::Kind::MergedEntries, docx::without_indent(spec), indent_asked});
  }
  return list;
}

// The requirement `key` of the profile's levels when it is a record; null when absent,
// empty or no record (the fix refuses such a profile).
static const Json* level_record(const Json& profile, const char* key) {
  const Json* levels = js::find_member(profile, "levels");
  const Json* v = levels && levels->is_object() ? js::find_member(*levels, key) : nullptr;
  return v && js::truthy(*v) && v->is_object() ? v : nullptr;
}

headings_fix::para_zones fix_zones_of(docx::Element root, const docx::StylesMap& styles, const Json& profile,
                                      docx::Element numbering_root) {
  return headings_fix::paragraph_zones(root, styles, headings_fix::school_heading_sids(profile), numbering_root);
}

std::vector<check_issue> check_reference_format(const headings_fix::para_zones& zones, const docx::StylesMap& styles,
                                                const Json& profile) {
  std::vector<check_issue> out;
  if (!js::truthy(profile) || !profile.is_object()) return out;
  const Json* title_spec = level_record(profile, "reference_heading");
  const Json* entry_spec = level_record(profile, "reference");
  if (!title_spec && !entry_spec) return out;
  const headings_fix::StyleIdSet heading_sids = headings_fix::school_heading_sids(profile);
  for (const reference_target& target : reference_targets(zones, styles, heading_sids, title_spec, entry_spec).targets) {
    const bool title = target.kind == reference_target::Kind::Title;
    const std::string level = title ? "reference_heading" : "reference";
    const std::string excerpt = uni::left(uni::strip(docx::line_text(zones.records[target.idx])), 24);
    format_findings(zones.records[target.idx], styles, target.spec,
                    (title ? "参考文献标题「" : "参考文献条目「") + excerpt + "」",
                    [&](docx::FormatProp prop) { return requirement_authority(profile, level, target.spec, prop); }, out);
  }
  return out;
}

std::vector<check_issue> check_fix_passes(docx::Element root, const Paras& paras, const docx::StylesMap& styles,
                                          const Json& profile, docx::Element numbering_root) {
  // The fix's zones are a second reading of every paragraph: read only for a thesis with
  // a picture, or a reference list to format.
  const bool pictures = std::any_of(paras.begin(), paras.end(),
                                    [](const docx::ParagraphRecord& p) { return headings_fix::_has_image(p.el); });
  const bool references = js::truthy(profile) && profile.is_object() &&
                          (level_record(profile, "reference_heading") || level_record(profile, "reference"));
  if (!pictures && !references) return {};
  const headings_fix::para_zones zones = fix_zones_of(root, styles, profile, numbering_root);
  std::vector<check_issue> out = pictures ? check_pictures(zones, styles, profile, root) : std::vector<check_issue>();
  for (check_issue& f : check_reference_format(zones, styles, profile)) out.push_back(std::move(f));
  return out;
}

}  // namespace format_checker
