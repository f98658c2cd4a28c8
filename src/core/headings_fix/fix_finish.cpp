// fix_finish.cpp: the end of a run: records split by confidence, the tool's earlier
// comments removed and one comment added per change, the main part serialised once, the
// template's heading style definitions injected, the package written and its comments
// checked, and the result assembled.
#include <algorithm>

#include "core/docxutils/names.h"
#include "core/headings_fix/fix_run.h"

namespace headings_fix::run {

namespace {

/// The definitions with the thesis's own Word numbering: where the thesis numbers a
/// heading style (w:numPr in its definition), the template's definition of that style
/// takes the thesis's w:numPr in place of its own, so the chapter numbers the reader
/// sees stay and point into the thesis's own numbering part.
NeedDefs with_thesis_numbering(const NeedDefs& defs, const docx::Package& pkg) {
  const auto styles = docx::read_part(pkg, "word/styles.xml");
  if (!styles) return defs;
  NeedDefs out = defs;
  for (auto& [sid, xml] : out) {
    Element numpr;
    for (Element st : styles->root().children(docx::W_STYLE))
      if (st.attr(docx::W_STYLEID) == sid) numpr = st.child(docx::W_PPR).child(docx::W_NUMPR);
    if (!numpr) continue;
    try {
      docx::XmlDoc holder(docx::W_STYLES);
      Element def = docx::parse_fragment_into(holder, xml);
      Element ppr = def.ensure(docx::W_PPR);
      if (Element own = ppr.child(docx::W_NUMPR)) own.remove();
      ppr.insert_ordered(numpr.clone_into(holder));
      xml = docx::to_fragment_xml(def);
    } catch (const docx::XmlError&) {
      // Left as it is: the injection reports a definition it cannot read.
    }
  }
  return out;
}

}  // namespace

fix_result finish(FixRun& r) {
  fix_result out;
  for (const auto& c : r.changes) (c.conf >= APPLIED_MIN_CONF ? out.applied : out.low_conf).push_back(c);

  long long comment_count = 0;
  if (r.opts.add_comments) {
    _strip_our_comments(r.doc.pkg, r.root(), r.replacements, r.opts.author);
    comment_count = _apply_comments(r.doc.pkg, r.root(), r.changes, r.replacements, r.opts.author);
  }
  r.replacements.put("word/document.xml", docx::to_doc_xml(r.root()));

  // used_styles and has_outline say what the output carries: nothing when the injection
  // failed or the package has no styles part.
  bool injected = false;
  if (!r.need_defs.empty())
    guarded(r, "[样式定义注入跳过] ", "the style definition injection", [&] {
      r.replacements.put("word/styles.xml",
                         _inject_style_defs(r.doc.pkg, with_thesis_numbering(r.need_defs, r.doc.pkg), *r.err));
      injected = true;
    });

  docx::write_docx_files(r.src, r.dst, r.replacements);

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
  return out;
}

}  // namespace headings_fix::run
