// structural.cpp: requirements of the structural pages (abstracts, keywords,
// acknowledgements, appendix) and of the reference list, read from the template's own
// paragraphs where no comment gave them: the title paragraph for the title category and
// the first real body paragraph below it for the page's category. A comment requirement
// is never replaced. Coloured paragraphs are the template author's notes to the student
// and are never taken as samples, nor are the lines of the table of contents (they name a
// title but are none) or the paragraphs of table cells and text boxes. A sample in the
// body style shows what the school's body comment says of that style where the paragraph
// itself states nothing else, and the English abstract's title follows the comment the
// school wrote for the abstract's title.
#include "format_profile.h"

#include <algorithm>
#include <array>

#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/judgement/punct.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/reading/typed_headings.h"
#include "core/doc/reading/zones.h"
#include "core/doc/xml/names.h"
#include "detail.h"

namespace format_profile {

static const std::array<std::string, 6> STRUCT_CATS = {"abstract", "keywords", "en_abstract",
                                                       "en_keywords", "ack", "appendix"};

/// The longest text still taken for a reference heading; longer ones are sentences.
constexpr std::size_t REFERENCE_HEADING_MAX_CHARS = 24;

static bool is_empty_cat(const Json& cats, const std::string& cat) {
  auto it = cats.find(cat);
  return it == cats.end() || it->is_null() || (it->is_object() && it->empty());
}

// The paragraph's own text: a callout's text box anchored in a title ("摘要" beside
// "四号黑体，居中") is no part of it.
static std::string text_of(docx::Element p) { return uni::strip(docx::own_text(p)); }

// A title without the note in brackets a template writes after it for the student
// ("致  谢（三号黑体，加粗，居中）" is the title 致  谢).
static std::string without_note(const std::string& title) {
  static const rx::Regex NOTE(R"(^(.+?)\s*[（(][^（()）]*[)）]$)");
  if (auto m = NOTE.search(title)) return m->group(1);
  return title;
}

// Whether a line ends in a colon: a label that leads into what follows ("References:", the
// line a reference manager writes over its list), which no school sets as a title.
static bool ends_as_label(const std::string& line) { return line.ends_with(":") || line.ends_with("："); }

// The heading level a reader sees on the paragraph: the zones' heading level, else (in
// the back matter, whose headings the zones leave as prose) its outline level or heading
// style's level; nullopt for body text.
static std::optional<int> heading_seen(const docx::ParaZone& z, const std::string& text) {
  if (z.reads_as_body) return std::nullopt;
  if (z.role == docx::Role::Heading && z.heading_level) return z.heading_level;
  if (docx::_looks_like_body_despite_heading_style(text)) return std::nullopt;
  return z.outline_level ? z.outline_level : z.style_level;
}

// Whether the paragraph's own w:ind sets a hanging or a first-line indent (0 sets none).
static bool own_indent(docx::Element p) {
  const docx::Element ind = p.child(docx::W_PPR).child(docx::W_IND);
  for (const char* name : {"hanging", "hangingChars", "firstLine", "firstLineChars"}) {
    const std::string_view v = ind.attr(docx::WR + name);
    if (!v.empty() && v != "0") return true;
  }
  return false;
}

// The part of paragraph `p` after its last page break of its own, as a paragraph of its
// own (its properties kept): the page that part opens shows it alone, as "ABSTRACT" opens
// the page after "不标页码" in one paragraph. nullopt without such a break.
static std::optional<docx::XmlDoc> after_last_page_break(docx::Element p) {
  docx::Element last;
  p.walk(docx::W_BR, [&](docx::Element br) {
    if (br.attr(docx::W_TYPE) != "page") return;
    docx::Element up = br.parent();
    while (up && !up.is(docx::W_P)) up = up.parent();
    if (up == p) last = br;  // a text box's break is its own paragraph's
  });
  if (!last) return std::nullopt;
  // The break's place as child indices from the paragraph down.
  std::vector<std::size_t> path;
  for (docx::Element e = last; !(e == p); e = e.parent()) path.insert(path.begin(), e.index());
  std::optional<docx::XmlDoc> out(std::in_place, docx::W_P);
  const docx::Element copy = out->root();
  for (docx::Element k : p.kids()) copy.append(k.clone_into(*out));
  // Down that path, what stands before the break goes, properties aside; then the break.
  docx::Element at = copy;
  for (const std::size_t i : path) {
    const docx::Element next = at.child_at(i);
    std::vector<docx::Element> before;
    for (std::size_t j = 0; j < i; ++j)
      if (const docx::Element k = at.child_at(j); !k.is(docx::W_PPR) && !k.is(docx::W_RPR)) before.push_back(k);
    docx::Element::remove_all(before);
    at = next;
  }
  at.remove();
  return out;
}

// Whether a stripped line is one note wholly in brackets.
static bool is_whole_note(const std::string& text, const std::vector<std::string>& notes) {
  const bool opens = text.starts_with("（") || text.starts_with("("), closes = text.ends_with("）") || text.ends_with(")");
  return notes.size() == 1 && opens && closes;
}

// Whether a stripped line is one note wholly in brackets that names no body: a page's
// note on its title's format, never the page's body.
static bool is_title_note(const std::string& text, const std::vector<std::string>& notes) {
  return is_whole_note(text, notes) && !_names_body(notes.front());
}

// A copy of paragraph `p` without an alignment of its own: a note typed in the body's
// place ("（正文内容：小四号宋体，行距1.25倍）") is often centred as a note, which the body
// it stands for is not; the body is aligned as its style says.
static docx::XmlDoc without_own_alignment(docx::Element p) {
  docx::XmlDoc out(docx::W_P);
  for (docx::Element k : p.kids()) out.root().append(k.clone_into(out));
  if (const docx::Element jc = out.root().child(docx::W_PPR).child(docx::W_JC)) jc.remove();
  return out;
}

static bool is_heading_1_to_6(const std::string& text) {
  auto level = docx::detect_heading(text).level;
  return level && *level >= 1 && *level <= 6;
}

static bool states_any(const Json& spec, const std::vector<const char*>& keys) {
  for (const char* k : keys)
    if (spec.contains(k) && !spec.at(k).is_null()) return true;
  return false;
}

level_spec _under_body_rule(docx::Element p, level_spec sample, const Json& body_rule) {
  if (!body_rule.is_object() || body_rule.empty()) return sample;
  auto [run, par] = _para_direct_fmt(p);
  const level_spec own = _style_spec(run, par);
  for (const auto& keys : detail::PROPERTY_GROUPS) {
    if (states_any(own, keys) || !states_any(body_rule, keys)) continue;
    // A property the sample already shows as the requirement says stays as it is.
    bool differs = !states_any(sample, keys);
    for (const char* k : keys)
      if (states_any(body_rule, {k}) && sample.contains(k) && sample.at(k) != body_rule.at(k)) differs = true;
    if (!differs) continue;
    for (const char* k : keys) {
      if (body_rule.contains(k) && !body_rule.at(k).is_null()) sample[k] = body_rule.at(k);
      else sample.erase(k);
    }
  }
  return sample;
}

namespace {

/// One walk over the template's paragraphs; `seen_en_abstract` turns true at the English
/// abstract's title so that later keywords titles count as the English keywords.
struct Walk {
  const std::vector<docx::ParagraphRecord>& paras;
  // Where each paragraph stands and what it is: a contents line, a table cell or a text
  // box is no title or sample, nor is an item of a list Word numbers; the reference
  // list's heading is the zones' own.
  const docx::DocZones& zones;
  Json& cats;
  const docx::StylesMap* styles;
  std::string body_sid;  // the style the school's body comment speaks of
  Json body_rule;        // that comment's record, {} without one
  Json abstract_title_rule;  // the comment's record of the abstract's title, {} without one
  Json* stated_in_words;     // category -> what the template's text states of it, or nullptr
  bool seen_en_abstract = false;

  bool set_apart(std::size_t i) const { return !zones[i].body_level(); }

  /// What the reader sees on the sample: its first run of text (a note in brackets after
  /// a title, "参考文献（黑体三号，加粗）", is no part of it) over the style chain.
  level_spec record(docx::Element p) const {
    static const docx::StylesMap NO_STYLES;
    level_spec spec = _shown_spec(p, styles ? *styles : NO_STYLES);
    if (styles && !spec.empty()) {
      std::string sid(p.child(docx::W_PPR).child(docx::W_PSTYLE).attr(docx::W_VAL));
      if (sid.empty()) sid = styles->base_paragraph_style();
      if (sid == body_sid) spec = _under_body_rule(p, std::move(spec), body_rule);
    }
    return spec;
  }

  /// The sample's record as `cat`, under what its text `stated` in words; a title that
  /// shows no Chinese ("References") asks no Chinese font the theme gives.
  void store(const std::string& cat, docx::Element p, const Json& stated) {
    if (stated_in_words && !stated.empty()) (*stated_in_words)[cat] = stated;
    level_spec spec = record(p);
    if (styles) spec = _without_unshown_zh_font(std::move(spec), {p}, *styles);
    spec = _merge_specs(spec, stated);
    if (!spec.empty()) cats[cat] = std::move(spec);
  }

  /// The entries below the reference heading, as most of their text shows them: an entry
  /// opens with its number, "[n]" or "n." typed, or is an item of the list Word numbers
  /// ([1], [2] … shown by its numbering). A heading or a structural title ends the list: a "[1]" further on is
  /// another part's (a list of the author's publications).
  void reference_scan(std::size_t from) {
    static const rx::Regex ENTRY(R"(^(\[\d+\]|\d+[.．、]\s*[^\d\s]))");
    constexpr std::size_t MOST_CHARS_COUNTED = 200;
    std::vector<level_spec> entries;
    std::vector<std::size_t> weights;
    std::vector<docx::Element> entry_paras;
    for (std::size_t j = from; j < paras.size(); ++j) {
      const docx::Element p = paras[j].el;
      std::string t = text_of(p);
      if (t.empty() || set_apart(j) || _is_hint_para(p)) continue;
      // "1. Huang S C, …" opens like a numbered heading; in the list it is an entry, unless
      // a heading style or an outline level makes it a heading.
      const bool typed_entry = ENTRY.test(t) && !zones[j].style_level && !zones[j].outline_level;
      if (!typed_entry && (docx::is_reference_heading(t) || is_heading_1_to_6(t) ||
                           zones[j].role == docx::Role::Heading || docx::classify_structural_title(without_note(t))))
        break;
      // Only Word's own numbering: items marked by hand ("① 期刊  作者．题名[J]…") are a
      // guide to the entries' formats, and an entry typed with its number is matched above.
      const bool word_numbered = zones[j].role == docx::Role::ListItem && zones[j].word_numbered;
      if (!typed_entry && !word_numbered) continue;
      level_spec spec = record(p);
      // Word lays out a numbered entry's indent from its list level, which this reading
      // does not follow, unless the entry sets one itself.
      if (word_numbered && !own_indent(p)) spec = docx::without_indent(spec);
      entries.push_back(std::move(spec));
      weights.push_back(std::min(MOST_CHARS_COUNTED, uni::length(t)));
      entry_paras.push_back(p);
    }
    // Entries in English alone ask no Chinese font the theme gives them.
    level_spec agreed = _agreed_spec(entries, weights);
    if (styles) agreed = _without_unshown_zh_font(std::move(agreed), entry_paras, *styles);
    if (!agreed.empty()) cats["reference"] = std::move(agreed);
  }

  /// The first paragraph below a title that is neither a note, a title nor a heading;
  /// titles and the page's own section headings ("附录A 数据表") are passed over, so a
  /// title followed by another title without a body of its own takes that page's body. A
  /// first-level heading ends the page, since what follows it is another part's text (or
  /// its title, "原创性声明"), and so do the reference list's title and the keywords line
  /// that closes an abstract ("Keywords: …" is no body text).
  ///
  /// A line wholly in brackets that names no body ("（采用三号字、黑体、居中、与内容空一行）"
  /// under "ABSTRACT") speaks of the title above it and is no sample; one that names the
  /// body ("（正文内容）") stands where the body goes, its own alignment the note's and not
  /// the body's. What the notes on the sample's own
  /// line state in words ("□□×××（段首缩进两个中文字符，内容采用小四号宋体）"), in the
  /// requirement language of the comments, outranks what the sample shows.
  void body_scan(const std::string& cat, std::size_t from) {
    for (std::size_t j = from; j < paras.size(); ++j) {
      const docx::Element p = paras[j].el;
      std::string t = text_of(p);
      if (t.empty() || set_apart(j)) continue;
      const std::optional<int> level = heading_seen(zones[j], t);
      if ((level && *level == 1) || docx::is_keywords_line(t)) return;
      if (level || _is_hint_para(p)) continue;
      if (docx::classify_structural_title(t, seen_en_abstract)) continue;
      // The reference list's title opens another part: its entries are no sample of this page.
      if (docx::is_reference_heading(t)) return;
      if (is_heading_1_to_6(t)) continue;
      const std::vector<std::string> notes = _bracket_notes(t);
      if (is_title_note(t, notes)) continue;
      Json stated = Json::object();
      for (const std::string& note : notes) state(stated, note);
      if (is_whole_note(t, notes)) store(cat, without_own_alignment(p).root(), stated);
      else store(cat, p, stated);
      return;
    }
  }

  /// What the notes on the title at `i` (its own text `title`) state of it in words: a note
  /// in brackets after it on its line ("参考文献（三号、黑体、顶格）") and the lines wholly
  /// in brackets right under it that name no body ("（采用三号字、加黑、居中）").
  Json title_stated(std::size_t i, const std::string& title) const {
    Json stated = Json::object();
    for (const std::string& note : _bracket_notes(title)) state(stated, note);
    for (std::size_t j = i + 1; j < paras.size(); ++j) {
      const std::string t = text_of(paras[j].el);
      if (t.empty() || set_apart(j)) continue;
      const std::vector<std::string> notes = _bracket_notes(t);
      if (!is_title_note(t, notes)) break;
      state(stated, notes.front());
    }
    return stated;
  }

  /// Adds to `stated` what `note` states in the requirement language of the comments, the
  /// first statement of a property holding.
  static void state(Json& stated, const std::string& note) {
    const level_spec spec = docx::parse_comment_spec(note);
    for (auto it = spec.begin(); it != spec.end(); ++it)
      if (!stated.contains(it.key()) && !it->is_null()) stated[it.key()] = *it;
  }

  void run() {
    for (std::size_t i = 0; i < paras.size(); ++i) {
      docx::Element p = paras[i].el;
      std::string t = text_of(p);
      if (t.empty() || set_apart(i) || zones[i].role == docx::Role::ListItem) continue;
      // Only the list's own heading: a section of the template's guide that speaks of
      // references ("1.5.2 参考文献") is not it.
      if (i == zones.ref_start && uni::length(t) <= REFERENCE_HEADING_MAX_CHARS) {
        if (is_empty_cat(cats, "reference_heading") && !ends_as_label(t))
          store("reference_heading", p, title_stated(i, t));
        if (is_empty_cat(cats, "reference")) reference_scan(i + 1);
        continue;
      }
      auto cat = docx::classify_structural_title(without_note(t), seen_en_abstract);
      // A title that opens a page inside a paragraph is read from that page's part.
      std::optional<docx::XmlDoc> opened;
      if (!cat && (opened = after_last_page_break(p))) {
        cat = docx::classify_structural_title(without_note(text_of(opened->root())), seen_en_abstract);
        if (cat) p = opened->root();
      }
      if (!cat || std::find(STRUCT_CATS.begin(), STRUCT_CATS.end(), *cat) == STRUCT_CATS.end()) continue;
      if (*cat == "en_abstract") seen_en_abstract = true;
      std::string title_cat = *cat + "_title";
      if (title_cat == "en_abstract_title" && is_empty_cat(cats, title_cat) && !abstract_title_rule.empty())
        cats[title_cat] = abstract_title_rule;
      if (is_empty_cat(cats, title_cat)) store(title_cat, p, title_stated(i, text_of(p)));
      if (is_empty_cat(cats, *cat)) body_scan(*cat, i + 1);
    }
  }
};

}  // namespace

void _extract_structural_dual_specs(docx::Element root, Json& cats, const docx::StylesMap* styles,
                                    const std::optional<std::string>& body_sid, Json* stated_in_words) {
  if (!root) return;
  if (!cats.is_object()) cats = Json::object();
  const std::vector<docx::ParagraphRecord> records = docx::paragraphs(root);
  const docx::DocZones zones = docx::read_zones(records, styles ? *styles : docx::StylesMap{});
  // The comments' own records, read before the walk adds any sample.
  const Json body_rule = is_empty_cat(cats, "body") ? Json::object() : cats["body"];
  const Json abstract_title_rule = is_empty_cat(cats, "abstract_title") ? Json::object() : cats["abstract_title"];
  std::string body_style = body_sid.value_or("");
  if (body_style.empty() && styles) body_style = styles->base_paragraph_style();
  if (stated_in_words && !stated_in_words->is_object()) *stated_in_words = Json::object();
  Walk{records, zones, cats, styles, body_style, body_rule, abstract_title_rule, stated_in_words}.run();
}

}  // namespace format_profile
