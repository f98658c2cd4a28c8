// captions.cpp: finds the caption and note paragraphs of tables and figures by where
// they stand in the body flow (before a table, after a picture paragraph, after a table
// or a figure caption) and confirms each by its text: a short line that reads as a
// caption or a note. A paragraph whose text fails the test stays unmarked, whatever its
// position: the body passes then treat it as prose.
#include <algorithm>

#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/reading/zones.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/detail.h"
#include "core/headings_fix/passes.h"
#include "core/headings_fix/picture_pass.h"

namespace headings_fix {

using namespace docx;

namespace {

const CapTarget TABLE_CAPTION{"table", "table_caption"};
const CapTarget FIGURE_CAPTION{"figure", "figure_caption"};
const CapTarget TABLE_NOTE{"table_note", "table_note"};
const CapTarget FIGURE_NOTE{"figure_note", "figure_note"};

// Markers of a data source or a remark, matched as plain text with case.
const char* const NOTE_KEYWORDS[] = {"资料来源", "数据来源", "来源：",  "来源:",   "注：",    "注:",    "Source：",
                                     "Source:",  "source：", "source:", "Note：", "Note:", "note：", "note:"};

struct Found {
  Element p;
  std::string text;
  std::size_t pos = 0;
};

// The nearest paragraph with text after (step +1) or before (step -1) flow position
// `start`; tables, other body children and blank paragraphs are passed over.
std::optional<Found> nonempty_p(const std::vector<FlowEntry>& flow, std::size_t start, int step) {
  for (std::ptrdiff_t k = static_cast<std::ptrdiff_t>(start) + step;
       k >= 0 && k < static_cast<std::ptrdiff_t>(flow.size()); k += step) {
    const FlowEntry& e = flow[static_cast<std::size_t>(k)];
    if (e.kind != "p") continue;
    std::string t = uni::strip(_text_of(e.el));
    if (!t.empty()) return Found{e.el, std::move(t), static_cast<std::size_t>(k)};
  }
  return std::nullopt;
}

}  // namespace

std::vector<FlowEntry> _body_flow(Element root) {
  std::vector<FlowEntry> flow;
  Element body = root.child(W_BODY);
  for (Element k : body.children()) {
    if (k.is(W_P))
      flow.push_back({"p", k});
    else if (k.is(W_TBL))
      flow.push_back({"tbl", k});
    else
      flow.push_back({"other", k});
  }
  return flow;
}

// A drawing, a VML picture, VML image data or a shape.
static bool is_image(Element e) {
  if (e.is(W_DRAWING) || e.is(W_PICT)) return true;
  const std::string_view local = e.local();
  return local == "imagedata" || local == "shape";
}

bool _has_image(Element p) { return p && (is_image(p) || docx::any_in_content(p, is_image)); }

bool _is_table_caption_text(std::string_view text) {
  static const rx::Regex CAP_TABLE(R"((?:^|[\s（(])(?:续\s*)?(?:表\s*\d|Table\s+\d|Tab\.?\s*\d))", rx::IGNORECASE);
  std::string t = uni::strip(text);
  return !t.empty() && CAP_TABLE.test(t);
}

bool _is_figure_caption_text(std::string_view text) {
  static const rx::Regex CAP_FIGURE(R"((?:^|[\s（(])(?:图\s*\d|Figure\s+\d|Fig\.?\s*\d))", rx::IGNORECASE);
  std::string t = uni::strip(text);
  return !t.empty() && CAP_FIGURE.test(t);
}

std::optional<CapTarget> _classify_after_caption(std::string_view text, bool is_table) {
  static const rx::Regex EN_TBL_START(R"(^\s*(?:Tab\.?|Table)\b)", rx::IGNORECASE);
  static const rx::Regex EN_FIG_START(R"(^\s*(?:Fig\.?|Figure)\b)", rx::IGNORECASE);
  std::string t = uni::strip(text);
  if (t.empty()) return std::nullopt;
  if (is_table) {
    if (EN_TBL_START.match(t) || t.rfind("续表", 0) == 0 || t.rfind("续 表", 0) == 0) return TABLE_CAPTION;
  } else if (EN_FIG_START.match(t)) {
    return FIGURE_CAPTION;
  }
  for (const char* marker : NOTE_KEYWORDS)
    if (t.find(marker) != std::string::npos) return is_table ? TABLE_NOTE : FIGURE_NOTE;
  return std::nullopt;
}

CapTargets _caption_targets(Element root) {
  CapTargets targets;
  const std::vector<FlowEntry> flow = _body_flow(root);
  // A caption or note is a short line its reader reads as one (docx::is_caption_text): a
  // sentence beside a picture that names it ("图4展示了……") is body text.
  const auto caption_line = [](const Found& f) { return docx::is_caption_text(f.text); };
  for (std::size_t j = 0; j < flow.size(); ++j) {
    const FlowEntry& e = flow[j];
    if (e.kind == "tbl") {
      // A table's own caption stands before it; after it only an English label, a
      // continued-table line or a note counts.
      if (auto prev = nonempty_p(flow, j, -1); prev && caption_line(*prev) && _is_table_caption_text(prev->text))
        targets[prev->p] = TABLE_CAPTION;
      if (auto next = nonempty_p(flow, j, +1); next && caption_line(*next))
        if (auto cls = _classify_after_caption(next->text, true)) targets[next->p] = *cls;
    } else if (e.kind == "p" && _has_image(e.el)) {
      auto cap = nonempty_p(flow, j, +1);
      if (!cap || !caption_line(*cap) || !_is_figure_caption_text(cap->text)) continue;
      targets[cap->p] = FIGURE_CAPTION;
      if (auto after = nonempty_p(flow, cap->pos, +1); after && caption_line(*after))
        if (auto cls = _classify_after_caption(after->text, false)) targets[after->p] = *cls;
    }
  }
  return targets;
}

bool caption_takes_requirement(Element p, const CapTarget& tgt) {
  constexpr std::size_t MAX_FIGURE_CAPTION_CHARS = 60;
  if ((tgt.kind == "figure_caption" || tgt.kind == "figure_note") && uni::length(uni::strip(_text_of(p))) > MAX_FIGURE_CAPTION_CHARS)
    return false;
  return !_has_image(p);  // a picture taken for a caption is never reformatted
}

ParaSet _steady_figure_captions(const std::vector<Element>& paras, const CapTargets& targets, const StylesMap& styles,
                                const CaptionRequirement& requirement) {
  ParaSet out;
  for (std::size_t idx = 0; idx < paras.size(); ++idx) {
    const Element p = paras[idx];
    auto tgt = targets.find(p);
    if (tgt == targets.end() || tgt->second.kind != "figure_caption") continue;
    const Json* spec = requirement(idx, tgt->second);
    const std::vector<FormatFault> faults = spec ? format_faults(ParaReading(p, styles), *spec) : std::vector<FormatFault>();
    if (std::none_of(faults.begin(), faults.end(),
                     [](const FormatFault& f) { return f.prop == FormatProp::Indent || f.prop == FormatProp::NoIndent; }))
      out.insert(p);
  }
  return out;
}

}  // namespace headings_fix
