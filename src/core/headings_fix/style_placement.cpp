// style_placement.cpp: puts the school's heading style definitions into the thesis
// without breaking a style of the thesis. Style ids mean different things in different
// programs: WPS numbers its styles ("1" is Normal, "2" heading 1) where Chinese Word
// writes "1" for heading 1 and "a" for Normal, and a template's numbering ids, base
// styles and linked styles name things of the template. So each definition goes in
// under an id that is free or already names the same heading in the thesis, stands on
// the thesis's own styles, states the level's requirement and its own indent, alignment
// and spacing itself, and keeps the thesis's own numbering of that heading and the bold,
// italics and colour of the style it replaces where the requirement says nothing of them.
#include <algorithm>
#include <set>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/doc/reading/zones.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/detail.h"
#include "core/headings_fix/passes.h"

namespace headings_fix {

using namespace docx;

namespace {

const std::string FRESH_PREFIX = "Varnel";
const std::string W_NEXT = WR + "next";
const std::string W_LINK = WR + "link";

std::string folded_name(std::string_view name) { return uni::lower(uni::strip(name)); }

bool is_paragraph_style(const StyleRecord& rec) { return rec.type.empty() || rec.type == "paragraph"; }

// The outline level (Word's count, 0 for level 1) the style's basedOn chain gives.
std::optional<int> chain_outline(const std::string& sid, const StylesMap& styles) {
  std::set<std::string> seen;
  for (std::optional<std::string> cur = sid; cur && !cur->empty() && seen.insert(*cur).second;) {
    const StyleRecord* rec = styles.find(*cur);
    if (!rec) break;
    if (rec->outline_level) return rec->outline_level;
    cur = rec->based_on;
  }
  return std::nullopt;
}

// Whether the thesis's style `sid` is the heading of `level` the definition named `name`
// stands for: the same name, or a heading of that level by outline or style name.
bool same_heading(const std::string& sid, const StyleRecord& rec, int level, const std::string& name,
                  const StylesMap& styles) {
  if (!is_paragraph_style(rec)) return false;
  if (!name.empty() && folded_name(rec.name.value_or("")) == name) return true;
  if (chain_outline(sid, styles) == level - 1) return true;
  return heading_style_level(sid, styles) == level;
}

// The thesis's paragraph style of that name; nullopt when it has none.
std::optional<std::string> style_named(const std::string& name, const StylesMap& styles) {
  if (name.empty()) return std::nullopt;
  for (const auto& [id, rec] : styles.items())
    if (id && is_paragraph_style(rec) && folded_name(rec.name.value_or("")) == name) return id;
  return std::nullopt;
}

// The element of the thesis's style `sid`; empty when the thesis's styles are not at hand.
Element thesis_style(Element styles_root, const std::string& sid) {
  for (Element st : styles_root.kids(W_STYLE))
    if (st.attr(W_STYLEID) == sid) return st;
  return {};
}

void set_child_val(Element parent, const std::string& name, std::string_view val) {
  parent.ensure(name).set(W_VAL, val);
}

void remove_children(Element parent, const std::string& name) {
  for (Element e : parent.children(name)) e.remove();
}

// The font slots of w:rFonts, each beside the attribute that names it through the theme.
// Word shows the theme's font wherever both are written.
struct ThemedSlot {
  std::string name, theme;
};
const std::vector<ThemedSlot>& themed_slots() {
  static const std::vector<ThemedSlot> SLOTS = {{W_EASTASIA, WR + "eastAsiaTheme"},
                                                {W_ASCII, WR + "asciiTheme"},
                                                {W_HANSI, WR + "hAnsiTheme"},
                                                {WR + "cs", WR + "cstheme"}};
  return SLOTS;
}

// Sets a slot to a font by name: its theme attribute goes, or it would still win.
void set_slot(Element fonts, const ThemedSlot& slot, std::string_view font) {
  fonts.remove_attr(slot.theme);
  fonts.set(slot.name, font);
}

// A definition names its fonts through the template's theme, and the thesis has a theme
// of its own: a template's heading font "minorEastAsia" (黑体 there) would show the
// thesis's 宋体. Each slot named through the theme takes the face the template showed
// by name, unless the thesis's theme gives that same face: the face shown by the
// template's theme for the East Asian slot (`east_asia_face`, read with the template),
// else the name Word wrote beside the theme attribute. A slot whose face the template
// does not tell keeps its theme attribute.
void resolve_theme_fonts(Element def, std::string_view east_asia_face, const ThemeFonts& thesis_theme) {
  for (Element rpr : {def.child(W_RPR), def.child(W_PPR).child(W_RPR)}) {
    Element fonts = rpr.child(W_RFONTS);
    if (!fonts) continue;
    for (const ThemedSlot& slot : themed_slots()) {
      const std::string_view theme = fonts.attr(slot.theme);
      if (theme.empty()) continue;
      std::string face = slot.name == W_EASTASIA && !east_asia_face.empty() ? std::string(east_asia_face)
                                                                             : std::string(fonts.attr(slot.name));
      if (face.empty() || face == thesis_theme.font(theme)) continue;
      set_slot(fonts, slot, face);
    }
  }
}

// Writes the level's requirement into the definition's own properties, so that it holds
// whatever the style it now stands on gives (the template's base style is not there).
void state_requirement(const XmlDoc& doc, Element def, const level_spec& want) {
  if (!want.is_object() || want.empty()) return;
  Element rpr = def.ensure(W_RPR);
  const bool zh = key_set(want, "zh_font");
  if (zh || key_set(want, "en_font")) {
    Element fonts = rpr.ensure(W_RFONTS);
    const std::string en = _eff_en(want);
    for (const ThemedSlot& slot : themed_slots())
      if (slot.name != W_EASTASIA) set_slot(fonts, slot, en);
    if (zh) set_slot(fonts, themed_slots().front(), js::text_of(want, "zh_font"));
  }
  if (key_set(want, "sz")) {
    const std::string sz = num::format_int(detail::whole(_num(want.at("sz"))));
    if (sz != "0") {
      set_child_val(rpr, W_SZ, sz);
      set_child_val(rpr, W_SZCS, sz);
    }
  }
  // Bold is written where the level asks it. No reading of a title asks it thin, so a
  // level that says "not bold" leaves the style's bold to the look the thesis had.
  if (key_set(want, "bold")) {
    remove_children(rpr, W_B);
    rpr.insert_ordered(doc.create(W_B));
  }
  if (rpr.child_count() == 0) rpr.remove();

  // The paragraph writer writes the paragraph properties of the record; a scratch
  // paragraph carries them over onto the style's own.
  XmlDoc scratch(W_P);
  Element p = scratch.root();
  if (Element own = def.child(W_PPR)) p.append(own.clone_into(scratch));
  Element ppr = p.ensure(W_PPR);
  // The writer rebuilds alignment and spacing from the record alone; what the record
  // does not state stays as the template wrote it.
  const Element keep_jc = ppr.child(W_JC) ? ppr.child(W_JC).clone_into(scratch) : Element{};
  const Element keep_sp = ppr.child(W_SPACING) ? ppr.child(W_SPACING).clone_into(scratch) : Element{};
  _set_para_format(p, want);
  if (keep_jc && !ppr.child(W_JC)) ppr.insert_ordered(keep_jc);
  if (keep_sp) {
    if (Element sp = ppr.child(W_SPACING)) {
      for (const auto& a : keep_sp.attrs())
        if (!sp.has_attr(a.name)) sp.set(a.name, a.value);
    } else {
      ppr.insert_ordered(keep_sp);
    }
  }
  if (Element old = def.child(W_PPR)) old.remove();
  if (ppr.child_count() > 0) def.insert_ordered(ppr.clone_into(doc));
}

// The character properties the school's requirement never states: bold (unless the level
// asks it), italics and colour. The heading's text keeps the look it had through the
// thesis's style, but Word draws the heading's list number in the style's look: a
// template's plain heading 2 would print a thin "2.3" beside a bold title. So the
// definition takes what the replaced style of the thesis showed, read along its own
// chain, in place of the template's.
void keep_unstated_look(const XmlDoc& doc, Element def, const level_spec& want, const std::string& sid,
                        const StylesMap& thesis) {
  static const std::string W_I = WR + "i", W_ICS = WR + "iCs", W_COLOR = WR + "color";
  const bool says_bold = want.is_object() && key_set(want, "bold");
  for (const std::string* name : {&W_B, &W_BCS, &W_I, &W_ICS, &W_COLOR}) {
    if (says_bold && (name == &W_B || name == &W_BCS)) continue;
    Element shown;
    for (const StyleRecord* st : thesis.chain(sid))
      if ((shown = st->el.child(W_RPR).child(*name))) break;
    Element rpr = def.child(W_RPR);
    if (rpr) remove_children(rpr, *name);
    if (!shown) continue;
    if (!rpr) rpr = def.ensure(W_RPR);
    rpr.insert_ordered(shown.clone_into(doc));
  }
  if (Element rpr = def.child(W_RPR); rpr && rpr.child_count() == 0) rpr.remove();
}

// Whether the definition numbers its paragraphs through a list of the thesis (one of
// `lists`, which its numbering part defines).
bool keeps_numbering(Element def, const std::set<std::string, std::less<>>& lists) {
  const Element num_id = def.child(W_PPR).child(W_NUMPR).child(W_NUMID);
  return num_id && lists.count(num_id.attr(W_VAL)) != 0;
}

// Gives the definition's own paragraph properties what the template's base styles gave
// it there: an indent, an alignment and spacing, each only where it states none. In the
// thesis it stands on the thesis's Normal, whose first-line indent, alignment or spacing
// would otherwise show through (centred chapter titles moved two characters right).
// Where the definition states none the template's base showed its defaults: no indent,
// justified text, no spacing before or after, single lines. A heading the thesis numbers
// through the style is the exception for its indent: the list's level places the number
// and the text, and a zero indent stated over it would move them in every heading of the
// style, those no record touches included. A definition that states no first-line or left
// indent there takes those the replaced style stated itself, else none; one that states a
// part is completed with zeros, as any other (a zero first line under the list's left
// indent would set the number in).
void complete_paragraph_properties(const XmlDoc& doc, Element def, Element thesis_def,
                                   const std::set<std::string, std::less<>>& lists) {
  static const std::string W_FIRST_LINE = WR + "firstLine", W_FIRST_LINE_CHARS = WR + "firstLineChars",
                           W_LEFT = WR + "left", W_LEFT_CHARS = WR + "leftChars", W_HANGING = WR + "hanging",
                           W_HANGING_CHARS = WR + "hangingChars", W_BEFORE = WR + "before", W_AFTER = WR + "after",
                           W_BEFORE_LINES = WR + "beforeLines", W_AFTER_LINES = WR + "afterLines",
                           W_LINE = WR + "line", W_LINE_RULE = WR + "lineRule";
  Element ppr = def.child(W_PPR);
  if (!ppr) {
    ppr = doc.create(W_PPR);
    def.insert_ordered(ppr);
  }
  const auto ensure_child = [&](const std::string& name) {
    if (Element e = ppr.child(name)) return e;
    Element e = doc.create(name);
    ppr.insert_ordered(e);
    return e;
  };
  Element ind = ensure_child(W_IND);
  const std::vector<std::string> first_line = {W_FIRST_LINE, W_FIRST_LINE_CHARS, W_HANGING, W_HANGING_CHARS};
  const std::vector<std::string> left = {W_LEFT, W_LEFT_CHARS};
  const auto states_any = [](Element e, const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return e.has_attr(n); });
  };
  if (keeps_numbering(def, lists) && !states_any(ind, first_line) && !states_any(ind, left)) {
    const Element was = thesis_def.child(W_PPR).child(W_IND);
    for (const std::vector<std::string>* part : {&first_line, &left})
      for (const std::string& n : *part)
        if (was.has_attr(n)) ind.set(n, was.attr(n));
    if (ind.attrs().empty()) ind.remove();
  } else {
    if (!ind.has_attr(W_HANGING) && !ind.has_attr(W_HANGING_CHARS)) {
      if (!ind.has_attr(W_FIRST_LINE_CHARS)) ind.set(W_FIRST_LINE_CHARS, "0");
      if (!ind.has_attr(W_FIRST_LINE)) ind.set(W_FIRST_LINE, "0");
    }
    if (!ind.has_attr(W_LEFT_CHARS)) ind.set(W_LEFT_CHARS, "0");
    if (!ind.has_attr(W_LEFT)) ind.set(W_LEFT, "0");
  }
  Element jc = ensure_child(W_JC);
  if (!jc.has_attr(W_VAL)) jc.set(W_VAL, "both");
  Element sp = ensure_child(W_SPACING);
  if (!sp.has_attr(W_BEFORE) && !sp.has_attr(W_BEFORE_LINES)) sp.set(W_BEFORE, "0");
  if (!sp.has_attr(W_AFTER) && !sp.has_attr(W_AFTER_LINES)) sp.set(W_AFTER, "0");
  if (!sp.has_attr(W_LINE)) sp.set(W_LINE, "240").set(W_LINE_RULE, "auto");
}

// The template's numbering ids name lists of the template: the definition drops its
// own and takes the thesis's numbering of the style it replaces.
void keep_thesis_numbering(const XmlDoc& doc, Element def, Element thesis_def) {
  Element ppr = def.child(W_PPR);
  if (ppr) remove_children(ppr, W_NUMPR);
  const Element numpr = thesis_def.child(W_PPR).child(W_NUMPR);
  if (!numpr) return;
  def.ensure(W_PPR).insert_ordered(numpr.clone_into(doc));
}

}  // namespace

NeedDefs _place_style_defs(const std::vector<TemplateStyleDef>& defs, const StylesMap& thesis, Element thesis_root,
                           const std::set<std::string, std::less<>>& lists,
                           std::map<std::string, std::string>& placed_as, std::ostream& err) {
  // First every definition's id in the thesis, so that base styles can be mapped.
  std::set<std::string> taken;
  std::vector<std::string> ids;
  for (const TemplateStyleDef& d : defs) {
    std::string name;
    try {
      name = folded_name(XmlDoc::parse(d.xml).root().child(W_NAME).attr(W_VAL));
    } catch (const XmlError&) {
    }
    std::string id;
    const StyleRecord* same_id = thesis.find(d.id);
    if (same_id && same_heading(d.id, *same_id, d.level, name, thesis)) id = d.id;
    else if (auto named = style_named(name, thesis)) id = *named;
    else if (!same_id) id = d.id;
    if (id.empty() || taken.count(id)) {
      id = FRESH_PREFIX + d.id;
      for (int n = 2; thesis.find(id) || taken.count(id); ++n) id = FRESH_PREFIX + d.id + "_" + std::to_string(n);
    }
    taken.insert(id);
    ids.push_back(id);
    placed_as[d.id] = id;
  }

  const std::string base = thesis.base_paragraph_style();
  NeedDefs out;
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const TemplateStyleDef& d = defs[i];
    const std::string& id = ids[i];
    try {
      XmlDoc doc = XmlDoc::parse(d.xml);
      Element def = doc.root();
      def.set(W_STYLEID, id);
      def.remove_attr(W_DEFAULT);  // a heading never becomes the default paragraph style
      const Element thesis_def = thesis.find(id) ? thesis_style(thesis_root, id) : Element{};

      // Base style: what the replaced style stood on, else the thesis's default paragraph
      // style (the template's Normal). Never another heading: a heading 2 standing on a
      // heading 1 would take its chapter numbering.
      const StyleRecord* replaced = thesis.find(id);
      std::string based =
          replaced && replaced->based_on && thesis.find(*replaced->based_on) ? *replaced->based_on : base;
      if (based == id || !thesis.find(based)) based.clear();
      if (based.empty()) remove_children(def, W_BASEDON);
      else set_child_val(def, W_BASEDON, based);

      // The paragraph after a heading is body text of the thesis.
      if (Element next = def.child(W_NEXT)) {
        const bool self = next.attr(W_VAL) == d.id;
        if (self) next.set(W_VAL, id);
        else if (thesis.find(base)) next.set(W_VAL, base);
        else next.remove();
      }
      // A linked character style is the thesis's, when the replaced style had one.
      remove_children(def, W_LINK);
      if (Element link = thesis_def.child(W_LINK); link && thesis.find(std::string(link.attr(W_VAL))))
        def.insert_ordered(link.clone_into(doc));

      keep_thesis_numbering(doc, def, thesis_def);
      resolve_theme_fonts(def, d.east_asia_face, thesis.theme);
      state_requirement(doc, def, d.want);
      if (thesis_def) keep_unstated_look(doc, def, d.want, id, thesis);
      complete_paragraph_properties(doc, def, thesis_def, lists);
      out.emplace_back(id, detail::definition_text(def));
    } catch (const XmlError& e) {
      err << "[样式定义注入跳过] definition of " << d.id << " does not parse: " << e.what() << "\n";
    }
  }
  return out;
}

}  // namespace headings_fix
