// doc_facts.cpp: the fingerprint of a finished document: counts of non-empty body
// paragraphs and of those in heading or other named styles, the fonts and sizes runs set
// directly, first-line indents of long "Normal" paragraphs, table styles, the first
// section's margins and whether a comments part exists. It never throws: a document that
// cannot be read gives {"error": ...}, odd values give null or an empty object.
#include <minizip/unzip.h>

#include <climits>
#include <cstdlib>
#include <set>

#include "app/cli/cli.h"
#include "app/docmodel/document.h"
#include "app/failure/failure.h"
#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/doc/records/handoff.h"
#include "core/doc/xml/names.h"

namespace cli {

using docx::Element;

static constexpr double TWIPS_PER_INCH = 1440.0;
// Centimetres come from EMU, an exact integer of twips, divided once: a rounded
// twips-per-centimetre constant would turn 3960 twips (6.985 cm) into 6.98.
static constexpr long long EMU_PER_TWIP = 635;
static constexpr double EMU_PER_CM = 360000.0;
static constexpr std::size_t MAX_INDENTS = 8;
static constexpr std::size_t LONG_PARAGRAPH_CPS = 20;

std::vector<std::string> _zip_names(const std::string& path) {
  std::vector<std::string> names;
  unzFile zf = unzOpen64(path.c_str());
  if (!zf) return names;
  for (int rc = unzGoToFirstFile(zf); rc == UNZ_OK; rc = unzGoToNextFile(zf)) {
    unz_file_info64 info{};
    char name[4096];
    if (unzGetCurrentFileInfo64(zf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
      names.clear();
      break;
    }
    names.emplace_back(name);
  }
  unzClose(zf);
  return names;
}

// The first-line indent in twips (hanging as negative); nullopt when none or malformed.
static std::optional<long long> first_line_twips(Element p) {
  Element ind = p.child(docx::W_PPR).child(docx::W_IND);
  if (auto hanging = ind.attr_opt(docx::WR + "hanging")) {
    auto v = num::parse_int(*hanging);
    return v ? std::optional<long long>(-*v) : std::nullopt;
  }
  if (auto first = ind.attr_opt(docx::WR + "firstLine")) return num::parse_int(*first);
  return std::nullopt;
}

static bool is_heading(const docmodel::StyleRef& s) {
  return uni::lower(s.id).rfind("heading", 0) == 0 || uni::lower(s.name).rfind("heading ", 0) == 0;
}

static Json margins_cm(const docmodel::Document& doc) {
  auto sections = doc.sections();
  if (sections.empty()) return Json::object();
  Element mar = sections.front().child(docx::W_PGMAR);
  Json m = Json::object();
  for (const char* side : {"top", "bottom", "left", "right"}) {
    auto v = mar ? num::parse_int(mar.attr(docx::WR + side)) : std::nullopt;
    if (!v || !mar.has_attr(docx::WR + side) || std::llabs(*v) > LLONG_MAX / EMU_PER_TWIP) return Json::object();
    m[side] = num::round_to(static_cast<double>(*v * EMU_PER_TWIP) / EMU_PER_CM, 2);
  }
  return m;
}

// `names`: the package's entry names in the order they are written.
static Json facts_of(const docmodel::Document& doc, const std::vector<std::string>& names) {
  long long counted = 0, headings = 0, custom = 0;
  std::set<std::string> fonts;
  std::set<double> sizes;
  std::set<long long> sizes_seen;  // in half points
  Json indents = Json::array();
  for (Element p : doc.body_paragraphs()) {
    const std::string text = uni::strip(docmodel::paragraph_text(p));
    if (text.empty()) continue;
    ++counted;
    const docmodel::StyleRef style = doc.resolved_style(p);
    if (is_heading(style)) {
      ++headings;
    } else if (!style.name.empty() && style.name != "Normal") {
      ++custom;
    }
    for (Element run : p.children(docx::W_R)) {
      Element rpr = run.child(docx::W_RPR);
      std::string_view font = rpr.child(docx::W_RFONTS).attr(docx::W_ASCII);
      if (!font.empty()) fonts.emplace(font);
      auto half_points = num::parse_int(rpr.child(docx::W_SZ).attr(docx::W_VAL));
      // A thesis sets a few sizes on many runs: each is rounded once.
      if (half_points && *half_points != 0 && sizes_seen.insert(*half_points).second)
        sizes.insert(num::round_to(static_cast<double>(*half_points) / 2.0, 1));
    }
    if (style.name == "Normal" && uni::length(text) > LONG_PARAGRAPH_CPS && indents.size() < MAX_INDENTS) {
      auto twips = first_line_twips(p);
      indents.push_back(twips ? Json(num::round_to(static_cast<double>(*twips) / TWIPS_PER_INCH, 2)) : Json(nullptr));
    }
  }
  Json tables = Json::array();
  for (Element tbl : doc.body_tables()) {
    Element st = tbl.child(docx::W_TBLPR).child(docx::W_TBLSTYLE);
    tables.push_back(st && st.has_attr(docx::W_VAL) ? Json(std::string(st.attr(docx::W_VAL))) : Json(nullptr));
  }
  bool has_comments = false;
  for (const auto& name : names) has_comments = has_comments || name.rfind("word/comments", 0) == 0;

  Json f = Json::object();
  f["paragraphs_nonempty"] = counted;
  f["heading_style_count"] = headings;
  f["custom_style_count"] = custom;
  f["fonts"] = fonts;
  f["sizes_pt"] = sizes;
  f["body_first_line_indents_in"] = indents;
  f["table_styles"] = tables;
  f["margins_cm"] = margins_cm(doc);
  f["has_comments_part"] = has_comments;
  return f;
}

static const std::string FACTS_KEY = "cli::doc_facts";

Json _doc_facts(const std::string& path, docx::Handoff* handoff) {
  if (handoff)
    if (const Json* made = handoff->find_reading<Json>(path, FACTS_KEY)) return *made;
  Json err = Json::object();
  try {
    std::optional<docx::XmlDoc> tree;
    if (handoff)
      if (std::optional<docx::LoadedDocx> kept = handoff->take(path)) tree = std::move(kept->doc);
    docmodel::Document doc = docmodel::Document::open(path, std::move(tree));
    try {
      return facts_of(doc, _zip_names(path));
    } catch (const std::exception& e) {
      err["error"] = "cannot read docx: " + failure::repr(e);
    }
  } catch (const std::exception& e) {
    err["error"] = "cannot open docx: " + failure::repr(e);
  }
  return err;
}

docx::Reader facts_reader(const std::string& path) {
  return [path](const docx::CopyView& copy) -> std::optional<docx::Reading> {
    // Only a fingerprint of the document read whole is kept: one that failed is made
    // again from the written file, which tells why.
    const docmodel::Document doc = docmodel::Document::view(copy.package(), path, copy.root());
    std::vector<std::string> names;
    for (const docx::EntryInfo& e : copy.package().entries()) names.push_back(e.name);
    return docx::Reading{FACTS_KEY, facts_of(doc, names)};
  };
}

}  // namespace cli
