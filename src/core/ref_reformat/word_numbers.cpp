// word_numbers.cpp: the numbers that Word's own list numbering shows before paragraphs.
// A reference list numbered by Word holds no typed "[n]"; each such paragraph is an
// entry of its own, and this is the number its reader sees. Counted in document order
// per numbering instance and level, from the level's start (or the instance's start
// override); a deeper level starts again after each paragraph of a shallower one.
#include "core/ref_reformat/ref_reformat.h"

#include <array>
#include <map>
#include <set>
#include <string>

#include "core/common/numbers.h"
#include "core/docxutils/names.h"
#include "core/docxutils/package.h"

namespace ref_reformat {

namespace {

const std::string W_NUM = docx::WR + "num";
const std::string W_ABSTRACTNUM = docx::WR + "abstractNum";
const std::string W_ABSTRACTNUMID = docx::WR + "abstractNumId";
const std::string W_LVL = docx::WR + "lvl";
const std::string W_START = docx::WR + "start";
const std::string W_NUMFMT = docx::WR + "numFmt";
const std::string W_LVLOVERRIDE = docx::WR + "lvlOverride";
const std::string W_STARTOVERRIDE = docx::WR + "startOverride";

// Word numbers nine levels, 0 to 8.
constexpr std::size_t LEVELS = 9;

// A w:numPr as written: either part may be missing.
struct NumRef {
  std::optional<std::string> num_id;
  std::optional<long long> ilvl;
};

// The paragraph's numbering: its own w:numPr, completed from its style's chain.
NumRef paragraph_num_ref(const docx::ParagraphRecord& rec, const docx::StylesMap& styles) {
  docx::Element np = rec.el.child(docx::W_PPR).child(docx::W_NUMPR);
  NumRef r;
  if (docx::Element id = np.child(docx::W_NUMID)) r.num_id = std::string(id.attr(docx::W_VAL));
  if (docx::Element lv = np.child(docx::W_ILVL)) r.ilvl = num::parse_int(lv.attr(docx::W_VAL));
  std::set<std::string> seen;
  for (std::optional<std::string> cur = rec.style; (!r.num_id || !r.ilvl) && cur && seen.insert(*cur).second;) {
    const docx::StyleRecord* st = styles.find(*cur);
    if (!st) break;
    if (!r.num_id) r.num_id = st->num_id;
    if (!r.ilvl && st->num_ilvl) r.ilvl = *st->num_ilvl;
    cur = st->based_on;
  }
  return r;
}

// One level of a numbering instance: its first number (the standard's default is 0),
// and whether it shows a number at all (a bullet or "none" does not).
struct Level {
  long long start = 0;
  bool numbered = false;
};

// The numbering instances and abstract numberings of a document, by id.
struct Definitions {
  std::map<std::string, docx::Element, std::less<>> nums, abstracts;

  explicit Definitions(docx::Element numbering_root) {
    for (docx::Element n : numbering_root.children(W_NUM)) nums.emplace(n.attr(docx::W_NUMID), n);
    for (docx::Element a : numbering_root.children(W_ABSTRACTNUM)) abstracts.emplace(a.attr(W_ABSTRACTNUMID), a);
  }

  static docx::Element find(const std::map<std::string, docx::Element, std::less<>>& m, std::string_view id) {
    auto it = m.find(id);
    return it == m.end() ? docx::Element() : it->second;
  }

  // The level `ilvl` of numbering instance `num_id`; nullopt when none is defined.
  std::optional<Level> level_of(const std::string& num_id, long long ilvl) const {
    docx::Element num = find(nums, num_id);
    docx::Element lvl;
    for (docx::Element l : find(abstracts, num.child(W_ABSTRACTNUMID).attr(docx::W_VAL)).children(W_LVL))
      if (num::parse_int(l.attr(docx::W_ILVL)) == ilvl) lvl = l;
    if (!lvl) return std::nullopt;
    Level out;
    const std::string_view fmt = lvl.child(W_NUMFMT).attr(docx::W_VAL);
    out.numbered = fmt != "bullet" && fmt != "none";
    out.start = num::parse_int(lvl.child(W_START).attr(docx::W_VAL)).value_or(0);
    for (docx::Element o : num.children(W_LVLOVERRIDE))
      if (num::parse_int(o.attr(docx::W_ILVL)) == ilvl)
        if (auto st = num::parse_int(o.child(W_STARTOVERRIDE).attr(docx::W_VAL))) out.start = *st;
    return out;
  }
};

// The counters of one numbering instance, one per level; nullopt before its first use.
using Counters = std::array<std::optional<long long>, LEVELS>;

}  // namespace

std::vector<std::optional<long long>> word_list_numbers(const std::vector<docx::ParagraphRecord>& paras,
                                                        const docx::StylesMap& styles, docx::Element numbering_root) {
  std::vector<std::optional<long long>> out(paras.size());
  if (!numbering_root) return out;
  const Definitions defs(numbering_root);
  std::map<std::string, Counters> counters;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    const NumRef ref = paragraph_num_ref(paras[i], styles);
    if (!ref.num_id || *ref.num_id == "0") continue;
    const long long ilvl = ref.ilvl.value_or(0);
    if (ilvl < 0 || ilvl >= static_cast<long long>(LEVELS)) continue;
    const auto level = defs.level_of(*ref.num_id, ilvl);
    if (!level || !level->numbered) continue;
    Counters& c = counters[*ref.num_id];
    const auto at = static_cast<std::size_t>(ilvl);
    c[at] = c[at] ? *c[at] + 1 : level->start;
    for (std::size_t deeper = at + 1; deeper < LEVELS; ++deeper) c[deeper].reset();
    out[i] = c[at];
  }
  return out;
}

std::vector<SectionEntry> walk_document(const docx::LoadedDocx& doc, const std::vector<docx::ParagraphRecord>& paras) {
  const auto styles_part = docx::read_part(doc.pkg, "word/styles.xml");
  const auto numbering_part = docx::read_part(doc.pkg, "word/numbering.xml");
  const docx::StylesMap styles = styles_part ? docx::styles_from_root(styles_part->root()) : docx::StylesMap{};
  return walk_section(paras, styles,
                      word_list_numbers(paras, styles, numbering_part ? numbering_part->root() : docx::Element()));
}

}  // namespace ref_reformat
