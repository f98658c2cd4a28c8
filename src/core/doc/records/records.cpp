// records.cpp: the records of a document's paragraphs, read in one walk of its main part,
// and what one paragraph element says of itself: its style, its toggles, its text.
#include "core/doc/records/records.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/package/package.h"
#include "core/doc/records/numbering.h"
#include "core/doc/xml/names.h"

namespace docx {

bool toggle_on(Element e) {
  if (!e) return false;
  auto v = e.attr_opt(W_VAL);
  return !v || (*v != "false" && *v != "0" && *v != "off");
}

bool on_off_attr(Element e, std::string_view name) {
  const std::string_view v = e.attr(name);
  return v == "1" || v == "true" || v == "on";
}

std::optional<std::string_view> own_style_id(Element p) {
  const Element ps = p.child(W_PPR).child(W_PSTYLE);
  if (!ps.has_attr(W_VAL)) return std::nullopt;
  return ps.attr(W_VAL);
}

std::optional<bool> para_toggle(Element p, const StylesMap& styles, std::string_view name) {
  if (Element own = p.child(W_PPR).child(name)) return toggle_on(own);
  const std::optional<std::string_view> sid = own_style_id(p);
  for (const StyleRecord* st : styles.chain(sid ? *sid : styles.base_paragraph_style()))
    if (Element e = st->el.child(W_PPR).child(name)) return toggle_on(e);
  return std::nullopt;
}

std::string chinese_style_name(std::string_view name) {
  static const rx::Regex NUMBERED{"^(heading|toc)\\s*([1-9])$", rx::IGNORECASE};
  const std::string low = uni::lower(name);
  if (low == "normal") return "正文";
  if (low == "title") return "标题";
  if (low == "list paragraph") return "列表段落";
  if (low == "caption") return "题注";
  if (auto m = NUMBERED.match(name)) return (uni::lower(m->group(1)) == "toc" ? "目录 " : "标题 ") + m->group(2);
  return std::string(name);
}

std::string para_text(Element e) {
  std::string out;
  e.walk(W_T, [&](Element t) { out += t.text(); });
  return out;
}

std::string own_text(Element p) {
  std::string text;
  each_own_text(p, [&](Element t) { text += t.text(); });
  return text;
}

std::string line_text(const ParagraphRecord& p) {
  return p.el && p.el.contains(W_TXBXCONTENT) ? own_text(p.el) : p.text;
}

bool has_picture(Element run) { return run.contains(W_DRAWING) || run.contains(W_PICT); }

bool pictures_float_beside_text(Element p) {
  static const std::string WP_ANCHOR = WPR + "anchor";
  static const std::string WP_INLINE = WPR + "inline";
  bool floating = false, in_line = false;
  p.walk(W_DRAWING, [&](Element d) {
    floating = floating || d.child(WP_ANCHOR);
    in_line = in_line || d.child(WP_INLINE);
  });
  return floating && !in_line && !p.contains(W_TXBXCONTENT) && !p.contains(W_PICT) && !p.contains(W_OBJECT);
}

bool text_wraps_round_drawing_placed_from_it(Element p) {
  static const std::string WP_ANCHOR = WPR + "anchor";
  static const std::string WP_POSITION_V = WPR + "positionV";
  static const std::string WP_WRAP_NONE = WPR + "wrapNone";
  bool found = false;
  p.walk(W_DRAWING, [&](Element d) {
    const Element anchor = d.child(WP_ANCHOR);
    if (found || !anchor || anchor.attr("simplePos") == "1" || anchor.child(WP_WRAP_NONE)) return;
    const std::string_view from = anchor.child(WP_POSITION_V).attr("relativeFrom");
    found = from == "paragraph" || from == "line";
  });
  return found;
}

namespace {

// Visits `e` and every element below it in document order: `enter` before the element's
// descendants, `leave` after them.
template <class Enter, class Leave>
void enter_and_leave(Element e, Enter& enter, Leave& leave) {
  enter(e);
  for (Element k : e.kids()) enter_and_leave(k, enter, leave);
  leave(e);
}

// The one walk that makes the records. A paragraph inside another (in a text box) makes
// its own record and lends its text and runs to every paragraph around it as well. What
// stands under mc:Fallback is a copy of the mc:Choice before it, for readers that do not
// know the choice: its paragraphs make records of their own, but lend nothing to the
// paragraphs around the copy, whose reader sees the text once.
struct RecordWalk {
  struct Open {
    std::size_t record;    // index in `out`
    bool has_run = false;  // its first run without a picture is found
  };
  std::vector<ParagraphRecord> out;
  std::vector<Open> open;  // the paragraphs around the element being visited, outermost first
  // The text of each open paragraph so far, by depth; a record takes its text at the
  // paragraph's end in exactly its size (records live for the whole run).
  std::vector<std::string> texts;
  int tables = 0;          // the tables around it
  // For each mc:Fallback around the element, how many paragraphs were open when it began:
  // those lie outside the copy and take nothing from it.
  std::vector<std::size_t> fallback_floors;
  PropPool pool;

  std::size_t floor() const { return fallback_floors.empty() ? 0 : fallback_floors.back(); }

  void enter(Element e) {
    if (e.is(W_P)) open_paragraph(e);
    else if (e.is(W_T)) for (std::size_t d = floor(); d < open.size(); ++d) texts[d] += e.text();
    else if (e.is(W_R)) first_run(e);
    else if (e.is(W_TBL)) ++tables;
    else if (e.is(MC_FALLBACK)) fallback_floors.push_back(open.size());
  }

  void leave(Element e) {
    if (e.is(W_P)) {
      std::string& text = texts[open.size() - 1];
      out[open.back().record].text.assign(text);
      text.clear();
      open.pop_back();
    } else if (e.is(W_TBL)) {
      --tables;
    } else if (e.is(MC_FALLBACK)) {
      fallback_floors.pop_back();
    }
  }

  void open_paragraph(Element p) {
    open.push_back({out.size()});
    if (texts.size() < open.size()) texts.emplace_back();
    ParagraphRecord& r = out.emplace_back();
    r.el = p;
    if (Element ppr = p.child(W_PPR)) {
      if (Element ps = ppr.child(W_PSTYLE)) r.style = ps.attr_opt(W_VAL);
      r.ppr = _ppr_to_dict(ppr, &pool);
    }
    r.in_table = tables > 0;
  }

  // A run gives its properties to the paragraphs around it that have no first run yet,
  // unless it holds a picture.
  void first_run(Element run) {
    const auto from = open.begin() + static_cast<std::ptrdiff_t>(floor());
    if (std::all_of(from, open.end(), [](const Open& o) { return o.has_run; })) return;
    if (has_picture(run)) return;
    PropDict rpr = _rpr_to_dict(run.child(W_RPR), &pool);
    Open* last = nullptr;  // the last one takes `rpr` itself, the others a copy
    for (auto it = from; it != open.end(); ++it) {
      Open& o = *it;
      if (o.has_run) continue;
      if (last) out[last->record].rpr = rpr;
      last = &o;
      o.has_run = true;
    }
    out[last->record].rpr = std::move(rpr);
  }
};

}  // namespace

std::vector<ParagraphRecord> paragraphs(Element root) {
  RecordWalk walk;
  if (!root) return {};
  // Room for the paragraphs of the body and of its tables and content controls: the list
  // is then never grown through copies of every record made so far. Those of text boxes
  // are few and not counted.
  std::size_t expected = 0;
  for (Element k : root.child(W_BODY).kids()) {
    if (k.is(W_P)) ++expected;
    else k.walk(W_P, [&](Element) { ++expected; });
  }
  walk.out.reserve(expected);
  auto enter = [&](Element e) { walk.enter(e); };
  auto leave = [&](Element e) { walk.leave(e); };
  enter_and_leave(root, enter, leave);
  return std::move(walk.out);
}

std::shared_ptr<const StyledParagraphs> styled_paragraphs(const Package& pkg, Element root) {
  auto out = std::make_shared<StyledParagraphs>();
  out->paras = paragraphs(root);
  out->styles_doc = styles_part_or_none(pkg);
  out->styles = package_styles(pkg, out->styles_doc ? out->styles_doc->root() : Element());
  effective_text_props(out->paras, out->styles);
  return out;
}

std::string style_xml(const std::filesystem::path& path, std::string_view sid) {
  reg_ns();
  Package pkg = Package::open(path);
  auto doc = read_part(pkg, "word/styles.xml");
  if (!doc) return {};
  return style_xml(doc->root(), sid);
}

std::string style_xml(Element styles_root, std::string_view sid) {
  for (Element st : styles_root.children(W_STYLE))
    if (st.has_attr(W_STYLEID) && st.attr(W_STYLEID) == sid) return to_fragment_xml(st);
  return {};
}

Json to_json(const ParagraphRecord& r) {
  Json j = Json::object();
  j["text"] = r.text;
  j["style"] = r.style ? Json(*r.style) : Json(nullptr);
  j["rpr"] = r.rpr.to_json();
  j["pPr"] = r.ppr.to_json();
  j["in_table"] = r.in_table;
  j["eff_sz"] = r.eff_sz;
  j["eff_font"] = r.eff_font;
  return j;
}

Json to_json(const StylesMap& m) {
  Json j = Json::object();
  for (const auto& [id, r] : m.items()) {
    Json rec = Json::object();
    rec["name"] = r.name ? Json(*r.name) : Json(nullptr);
    rec["basedOn"] = r.based_on ? Json(*r.based_on) : Json(nullptr);
    rec["rPr"] = r.rpr.to_json();
    rec["pPr"] = r.ppr.to_json();
    j[id ? *id : std::string("null")] = rec;
  }
  return j;
}

}  // namespace docx
