// fix_finish.cpp: the end of a run: notes an earlier fix already gave dropped, records
// split by confidence, the tool's earlier comments removed (but those notes) and one
// comment added per change, the template's heading style definitions injected, the
// package written (the main part and the styles part straight from their trees) and its
// comments checked, the copy diagnosed while it is written, and the result assembled.
#include <algorithm>

#include "core/common/unicode.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/fix_run.h"

namespace headings_fix::run {

namespace {

const std::string COMMENT_REF_STYLE = "CommentReference";
const std::string STYLES_PART = "word/styles.xml";

/// The character style of the comment marks, as the thesis names it: a style of the id
/// the marks are written with, else the thesis's own "annotation reference" style (a
/// Chinese Word thesis files it under another id). Nullopt when it defines neither.
std::optional<std::string> comment_ref_style(const docx::StylesMap& styles) {
  if (styles.find(COMMENT_REF_STYLE)) return COMMENT_REF_STYLE;
  for (const auto& [id, rec] : styles.items())
    if (id && rec.type == "character" && uni::lower(uni::strip(rec.name.value_or(""))) == "annotation reference")
      return id;
  return std::nullopt;
}

/// Points the comment marks at the thesis's own comment reference style.
void rename_comment_marks(Element root, const std::string& sid) {
  for (Element ref : root.iter(docx::W_COMMENT_REFERENCE)) {
    Element rs = ref.parent().child(docx::W_RPR).child(docx::W_RSTYLE);
    if (rs && rs.attr(docx::W_VAL) == COMMENT_REF_STYLE) rs.set(docx::W_VAL, sid);
  }
}

/// The styles part as the output carries it, for a step that adds definitions to it:
/// `styles` once an earlier step has it, else read from the package (and kept in
/// `styles`). Null without a styles part.
docx::XmlDoc* output_styles(const FixRun& r, std::optional<docx::XmlDoc>& styles) {
  if (!styles) styles = docx::read_part(r.doc.pkg, STYLES_PART);
  return styles ? &*styles : nullptr;
}

/// Defines the heading styles the headings were given that the thesis lacks: Word's
/// "heading N" with its outline level on the thesis's default paragraph style, so the
/// headings keep their level (and their direct formatting) instead of showing as body
/// text under an unknown style.
void define_heading_styles(const FixRun& r, std::optional<docx::XmlDoc>& styles) {
  docx::XmlDoc* doc = output_styles(r, styles);
  if (!doc) return;  // a package without styles defines none of the styles it names
  const std::string base = r.styles_map.base_paragraph_style();
  for (const auto& [sid, level] : r.undefined_heading_styles) {
    Element st = doc->root().append(docx::W_STYLE);
    st.set(docx::W_TYPE, "paragraph").set(docx::W_STYLEID, sid);
    st.append(docx::W_NAME).set(docx::W_VAL, "heading " + std::to_string(std::clamp(level, 1, 9)));
    if (r.styles_map.find(base)) {
      st.append(docx::W_BASEDON).set(docx::W_VAL, base);
      st.append(docx::WR + "next").set(docx::W_VAL, base);
    }
    st.append(docx::WR + "qFormat");
    Element ppr = st.append(docx::W_PPR);
    ppr.append(docx::WR + "keepNext");
    ppr.append(docx::W_OUTLINELVL).set(docx::W_VAL, std::to_string(std::clamp(level, 1, 9) - 1));
  }
}

/// Adds Word's "annotation reference" character style under the id the comment marks
/// name, so that every style the fixed copy names is defined in it.
void define_comment_ref_style(const FixRun& r, std::optional<docx::XmlDoc>& styles) {
  docx::XmlDoc* doc = output_styles(r, styles);
  if (!doc) return;
  Element st = doc->root().append(docx::W_STYLE);
  st.set(docx::W_TYPE, "character").set(docx::W_STYLEID, COMMENT_REF_STYLE);
  st.append(docx::W_NAME).set(docx::W_VAL, "annotation reference");
  if (const docx::StyleRecord* font = r.styles_map.find("DefaultParagraphFont"); font && font->type == "character")
    st.append(docx::W_BASEDON).set(docx::W_VAL, "DefaultParagraphFont");
  st.append(docx::WR + "uiPriority").set(docx::W_VAL, "99");
  st.append(docx::WR + "semiHidden");
  st.append(docx::WR + "unhideWhenUsed");
  Element rpr = st.append(docx::W_RPR);
  rpr.append(docx::W_SZ).set(docx::W_VAL, "16");
  rpr.append(docx::W_SZCS).set(docx::W_VAL, "16");
}

}  // namespace

fix_result finish(FixRun& r) {
  // The passes are done: their reading of the paragraphs goes, and its room serves the
  // comments and the writing of the copy.
  r.zones = para_zones();
  fix_result out;
  const std::set<std::string> notes_kept = _drop_notes_already_given(r.doc.pkg, r.changes);
  long long comment_count = 0;
  if (r.opts.add_comments) {
    _strip_our_comments(r.doc.pkg, r.root(), r.replacements, r.opts.author, notes_kept);
    comment_count = _apply_comments(r.doc.pkg, r.root(), r.changes, r.replacements, r.opts.author);
  }
  const std::optional<std::string> ref_style = comment_ref_style(r.styles_map);
  if (comment_count > 0 && ref_style && *ref_style != COMMENT_REF_STYLE) rename_comment_marks(r.root(), *ref_style);
  r.replacements.put_tree("word/document.xml", r.root());

  // used_styles and has_outline say what the output carries: nothing when the injection
  // failed or the package has no styles part.
  bool injected = false;
  // The styles part once a step adds definitions to it: parsed once, and written from
  // this tree with the package.
  std::optional<docx::XmlDoc> styles;
  if (!r.need_defs.empty())
    guarded(r, "[样式定义注入跳过] ", "the style definition injection", [&] {
      styles = _styles_with_defs(r.doc.pkg, r.need_defs, *r.err);
      injected = true;
    });

  if (!r.undefined_heading_styles.empty()) define_heading_styles(r, styles);
  if (comment_count > 0 && !ref_style) define_comment_ref_style(r, styles);
  if (styles) r.replacements.put_tree(STYLES_PART, styles->root());

  // The copy is diagnosed from its tree and its parts as they are about to be written,
  // while they are written: the same reading as from the written file, made beside it.
  r.copy_readings = docx::write_docx_reading(r.src, r.dst, r.replacements, r.root(), r.copy_readers);
  r.replacements = docx::Replacements();  // written: the parts' texts are no longer needed

  if (r.opts.add_comments && comment_count > 0) {
    try {
      const docx::Package written = docx::Package::open(r.dst);
      if (!written.has("word/comments.xml"))
        *r.err << "[警告] 批注(" << comment_count << "条)未写入输出文件！\n";
    } catch (const std::exception&) {
    }
  }

  style_info& si = out.sinfo;
  if (injected) {
    for (const auto& [sid, xml] : r.need_defs) {
      if (std::find(si.used_styles.begin(), si.used_styles.end(), sid) == si.used_styles.end())
        si.used_styles.push_back(sid);
      if (xml.find("outlineLvl") != std::string::npos) si.has_outline = true;
    }
    std::sort(si.used_styles.begin(), si.used_styles.end());
  }
  si.template_exact = r.template_exact;
  si.tmpl_name = r.tmpl_name;
  si.already_ok = r.already_ok;
  si.comment_count = comment_count;
  out.skipped_residue = r.skipped_residue;
  out.tl_count = r.tl_count;
  // The records move to the result once the comments are written: a thesis fixed
  // throughout has thousands, and a copy of them all would stand beside the written part.
  // The applied ones stay where they are, closed up in their order; those of low
  // confidence move out.
  auto kept = r.changes.begin();
  for (change_record& c : r.changes) {
    if (c.conf < APPLIED_MIN_CONF) {
      out.low_conf.push_back(std::move(c));
      continue;
    }
    if (&*kept != &c) *kept = std::move(c);
    ++kept;
  }
  r.changes.erase(kept, r.changes.end());
  out.applied = std::move(r.changes);
  r.changes.clear();
  return out;
}

}  // namespace headings_fix::run
