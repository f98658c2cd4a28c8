// caption_pass.cpp: captions and notes of tables and figures take the profile's
// requirement of their category, in the body zone only; footnote paragraphs take the
// "footnote" requirement in their own part, which is replaced only when one changed.
#include "core/common/unicode.h"
#include "core/docxutils/names.h"
#include "core/headings_fix/fix_run.h"

namespace headings_fix::run {

namespace {

constexpr std::size_t CAPTION_EXCERPT = 50;
constexpr std::size_t MAX_FIGURE_CAPTION_CHARS = 60;
constexpr double CAPTION_CONF = 0.9;
const std::string FOOTNOTES_PART = "word/footnotes.xml";

/// A requirement entry of `levels`: nullptr when absent, null or empty; a value that is
/// present but no map is a profile the fix cannot read.
const Json* requirement(const Json& levels, const std::string& key) {
  const Json* v = js::find_member(levels, key);
  if (!v || v->is_null() || (v->is_object() && v->empty())) return nullptr;
  if (!v->is_object()) {
    if (!js::truthy(*v)) return nullptr;
    throw ProfileError("格式画像 levels." + key + " 不是 JSON 对象");
  }
  return v;
}

}  // namespace

void caption_pass(FixRun& r) {
  if (!r.has_profile()) return;
  const Json& levels = r.levels();
  const auto& paras = r.zones.paras_list;
  for (std::size_t idx = 0; idx < paras.size(); ++idx) {
    Element p = paras[idx];
    if (r.zones.in_table(p)) continue;
    auto tgt = r.cap_targets.find(p);
    if (tgt == r.cap_targets.end()) continue;
    const Json* spec = requirement(levels, tgt->second.category);
    if (!spec || !r.zones.in_body(idx)) continue;
    const std::string& kind = tgt->second.kind;
    const std::string text = uni::strip(_text_of(p));
    if ((kind == "figure_caption" || kind == "figure_note") && uni::length(text) > MAX_FIGURE_CAPTION_CHARS) continue;
    if (!_para_needs_fix(p, *spec) || _has_image(p)) continue;
    change_record c;
    c.kind = kind;
    c.text = uni::left(text, CAPTION_EXCERPT);
    c.old = _current_fmt(p);
    _format_runs(p, *spec);
    _set_para_format(p, *spec);
    c.new_ = _fmt_summary(*spec);
    c.new_name = c.new_;
    c.conf = CAPTION_CONF;
    c._para = p;
    r.changes.push_back(std::move(c));
  }
}

void footnote_pass(FixRun& r) {
  if (!r.has_profile()) return;
  const Json* spec = requirement(r.levels(), "footnote");
  if (!spec || !r.doc.pkg.has(FOOTNOTES_PART)) return;
  // Footnotes are a courtesy: whatever goes wrong here leaves the input's part as it was.
  try {
    auto part = docx::read_part(r.doc.pkg, FOOTNOTES_PART);
    if (!part) return;
    int changed = 0;
    for (Element p : part->root().iter(docx::W_P)) {
      const auto sid = _cur_style_id(p);
      if (sid == "FootnoteTextSeparator" || sid == "FootnoteContinuationSeparator") continue;
      if (_para_needs_fix(p, *spec) && !_has_image(p)) {
        _format_runs(p, *spec);
        _set_para_format(p, *spec);
        ++changed;
      }
    }
    if (changed > 0) r.replacements.put(FOOTNOTES_PART, docx::to_doc_xml(part->root()));
  } catch (const std::exception&) {
  }
}

}  // namespace headings_fix::run
