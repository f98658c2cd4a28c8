// reference_pass.cpp: the reference heading and entries take the profile's requirements
// (each entry's hanging indent chosen by the digits of its number; a centred heading gains
// no indent); then the hanging
// indents that an old release left on the back matter after the list are cleared, the
// lists there (the author's publications), its headings and the structural pages' text
// (formatted by their own requirements) keeping theirs. The list ends at a title of the back matter.
#include <algorithm>

#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/xml/names.h"
#include "core/format_checker/format_checker.h"
#include "core/headings_fix/fix_run.h"

namespace headings_fix::run {

namespace {

constexpr std::size_t REF_EXCERPT = 50;
constexpr double REF_CONF = 0.95;
constexpr double CLEANUP_CONF = 0.9;
const char* const REF_END[] = {"附录", "致谢", "攻读", "后记", "个人简历", "作者简介", "声明"};

bool has_end_word(std::string_view t) {
  for (const char* w : REF_END)
    if (t.find(w) != std::string_view::npos) return true;
  return false;
}

bool is_numbered_appendix(std::string_view t) {
  static const rx::Regex APPENDIX("^附录[A-Za-z0-9]");
  return APPENDIX.match(t).has_value();
}

// Whether a line titles a part of the back matter after the list by its words: the
// author's work and publications during the degree ("本科期间的主要工作和成果",
// "攻读学位期间发表的论文", "在学期间的研究成果"). A short line that does not end as a
// sentence; an entry that names a thesis of that kind opens with its number.
bool titles_back_matter(std::string_view t) {
  constexpr std::size_t LONGEST_TITLE_CHARS = 30;
  static const rx::Regex WORK("期间.*(?:成果|论文|发表|工作)|(?:研究|学术|科研)成果|发表的(?:学术)?论文");
  static const rx::Regex ENTRY_NUMBER("^[\\[［【(（]?\\s*\\d");
  if (uni::length(t) > LONGEST_TITLE_CHARS || ENTRY_NUMBER.test(t)) return false;
  const char32_t last = uni::last_cp(t);
  return last != U'。' && last != U'.' && WORK.test(t);
}

// An entry of a list after the references (the author's own publications, "[1] …", or a
// list Word numbers): its hanging indent is the list's own, not one an old release left.
bool is_list_entry(std::string_view t, const docx::ParaZone& z) {
  static const rx::Regex BRACKETED("^[\\[［【]\\s*\\d+\\s*[\\]］】]");
  return z.word_numbered || BRACKETED.match(t).has_value();
}

// A paragraph that holds two entries or more: the entry's hanging indent would set the
// second one in as a line that goes on the first. Its indent stays as it is, and a hint
// asks the author to split the entries; the rest of the requirement is written.
void merged_entries(FixRun& r, Element p, const std::string& t, const level_spec& spec) {
  using docx::FormatProp;
  const std::vector<docx::FormatFault> faults = docx::format_faults(docx::ParaReading(p, r.styles_map), spec);
  const bool indent_asked = std::any_of(faults.begin(), faults.end(), [](const docx::FormatFault& f) {
    return f.prop == FormatProp::Indent || f.prop == FormatProp::NoIndent || f.prop == FormatProp::Hanging;
  });
  rewrite_to(r, p, t, docx::without_indent(spec), "reference", REF_EXCERPT, REF_CONF);
  if (!indent_asked) return;
  push_hint(r, p, "merged_entries_note", uni::left(t, REF_EXCERPT), "原缩进保留", "未修改缩进（文献待分段）",
            "此段含两条及以上编号文献，按条目设置悬挂缩进会使后一条像前一条的续行一样缩进。已保留原缩进，"
            "请将每条文献单独成段，再按要求设置悬挂缩进。");
}

}  // namespace

void reference_pass(FixRun& r) {
  if (!r.has_profile() || !r.zones.ref_start) return;
  const Json* heading_spec = r.requirement("reference_heading");
  const Json* ref_spec = r.requirement("reference");
  const auto& paras = r.zones.paras_list;
  const std::size_t start = *r.zones.ref_start;

  // Step 1: the heading and the entries, up to the first paragraph that ends the list.
  std::size_t entries_end = paras.size();
  for (std::size_t i = start; i < paras.size(); ++i) {
    Element p = paras[i];
    if (r.zones.passed_over(i)) continue;
    const std::string t = uni::strip(_text_of(p));
    if (t.empty()) continue;
    if (i > start && (docx::is_structural_title(t) || titles_back_matter(t) ||
                      (_is_heading_para(p, r.styles_map, r.heading_sids) && has_end_word(t)) || is_numbered_appendix(t))) {
      entries_end = i;
      break;
    }
    if (_is_toc_style(_cur_style_id(p), r.styles_map, r.heading_sids) || _para_has_toc_field(p) || _has_image(p)) continue;
    if (i == start) {
      if (heading_spec)
        rewrite_to(r, p, t, format_checker::centred_title_requirement(*heading_spec, format_checker::shows_centred(p, r.styles_map)),
                   "reference_heading", REF_EXCERPT, REF_CONF);
    } else if (ref_spec) {
      // The entry's number is the one its reader sees: typed, or drawn by Word's numbering.
      const std::string& label = r.zones.shared[i].word_label;
      const std::string numbered = label.empty() ? t : label + " " + t;
      const level_spec spec = _ref_entry_spec_for_text(numbered, *ref_spec);
      if (format_checker::holds_further_entries(t)) merged_entries(r, p, t, spec);
      else rewrite_to(r, p, t, spec, "reference", REF_EXCERPT, REF_CONF);
    }
  }

  // Step 2: where the back matter begins, by a looser test.
  std::optional<std::size_t> ref_end;
  for (std::size_t i = start + 1; i < paras.size(); ++i) {
    Element p = paras[i];
    if (r.zones.passed_over(i)) continue;
    const std::string t = uni::strip(_text_of(p));
    if (t.empty()) continue;
    if (docx::is_structural_title(t) || has_end_word(uni::remove_ws(t)) || titles_back_matter(t) ||
        is_numbered_appendix(t)) {
      ref_end = i;
      break;
    }
  }
  if (!ref_end) return;

  // Step 3: clear the old hanging indents after the list. It starts no earlier than the
  // end of the entries of step 1, so the indents step 1 has just written stay.
  for (std::size_t i = std::max(*ref_end, entries_end); i < paras.size(); ++i) {
    Element p = paras[i];
    if (r.zones.passed_over(i)) continue;
    // A structural page's text has the indent its page's requirement gave it just now.
    if (r.structural_text.count(p)) continue;
    Element ind = p.child(docx::W_PPR).child(docx::W_IND);
    if (!ind || !ind.has_attr(docx::WR + "hanging")) continue;
    if (is_list_entry(uni::strip(_text_of(p)), r.zones.shared[i])) continue;
    // A title of the back matter (附录一 in a heading style, its number switched off and
    // its line set by a hanging indent of its own) is a heading, never a leftover entry.
    if (r.zones.shared[i].outline_level || r.zones.shared[i].style_level) continue;
    ind.remove();
    change_record c;
    c.kind = "reference";
    c.text = uni::left(uni::strip(_text_of(p)), REF_EXCERPT);
    c.old = "悬挂缩进（v1.3.4遗留）";
    c.new_ = "已清除悬挂缩进";
    c.new_name = c.new_;
    c.conf = CLEANUP_CONF;
    c._para = p;
    r.changes.push_back(std::move(c));
  }
}

}  // namespace headings_fix::run
