// structural.cpp: requirements of the structural pages (abstracts, keywords,
// acknowledgements, appendix) and of the reference list, read from the template's own
// paragraphs where no comment gave them: the title paragraph for the title category and
// the first real body paragraph below it for the page's category. A comment requirement
// is never replaced. Coloured paragraphs are the template author's notes to the student
// and are never taken as samples.
#include "format_profile.h"

#include <algorithm>
#include <array>

#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/docxutils/headings.h"
#include "core/docxutils/keywords.h"
#include "core/docxutils/names.h"

namespace format_profile {

static const std::array<std::string, 6> STRUCT_CATS = {"abstract", "keywords", "en_abstract",
                                                       "en_keywords", "ack", "appendix"};

/// The longest text still taken for a reference heading; longer ones are sentences.
constexpr std::size_t REFERENCE_HEADING_MAX_CHARS = 24;

bool _is_hint_para(docx::Element p) {
  for (docx::Element r : p.iter(docx::W_R)) {
    docx::Element color = r.child(docx::W_RPR).child(docx::WR + "color");
    if (!color) continue;
    std::string v = uni::lower(color.attr(docx::W_VAL));
    if (v != "auto" && v != "000000" && v != "00000000" && v != "ffffff") return true;
  }
  return false;
}

static bool is_empty_cat(const Json& cats, const std::string& cat) {
  auto it = cats.find(cat);
  return it == cats.end() || it->is_null() || (it->is_object() && it->empty());
}

static std::string text_of(docx::Element p) { return uni::strip(docx::para_text(p)); }

static bool is_heading_1_to_6(const std::string& text) {
  auto level = docx::detect_heading(text).level;
  return level && *level >= 1 && *level <= 6;
}

namespace {

/// One walk over the template's paragraphs; `seen_en_abstract` turns true at the English
/// abstract's title so that later keywords titles count as the English keywords.
struct Walk {
  const std::vector<docx::Element>& paras;
  Json& cats;
  const docx::StylesMap* styles;
  bool seen_en_abstract = false;

  void store(const std::string& cat, docx::Element p) {
    level_spec spec = _para_xml_spec(p, styles);
    if (!spec.empty()) cats[cat] = std::move(spec);
  }

  /// The first entry below the reference heading that opens with "[n]"; a heading
  /// met first ends the search.
  void reference_scan(std::size_t from) {
    static const rx::Regex ENTRY(R"(^\[\d+\])");
    for (std::size_t j = from; j < paras.size(); ++j) {
      std::string t = text_of(paras[j]);
      if (t.empty() || _is_hint_para(paras[j])) continue;
      if (docx::is_reference_heading(t) || is_heading_1_to_6(t)) return;
      if (!ENTRY.test(t)) continue;
      store("reference", paras[j]);
      return;
    }
  }

  /// The first paragraph below a title that is neither a note, a title nor a heading;
  /// titles and headings are passed over, so a title without a body of its own takes
  /// the next body paragraph of the document.
  void body_scan(const std::string& cat, std::size_t from) {
    for (std::size_t j = from; j < paras.size(); ++j) {
      std::string t = text_of(paras[j]);
      if (t.empty() || _is_hint_para(paras[j])) continue;
      if (docx::classify_structural_title(t, seen_en_abstract)) continue;
      if (docx::is_reference_heading(t) || is_heading_1_to_6(t)) continue;
      store(cat, paras[j]);
      return;
    }
  }

  void run() {
    for (std::size_t i = 0; i < paras.size(); ++i) {
      std::string t = text_of(paras[i]);
      if (t.empty()) continue;
      if (docx::is_reference_heading(t) && uni::length(t) <= REFERENCE_HEADING_MAX_CHARS) {
        if (is_empty_cat(cats, "reference_heading")) store("reference_heading", paras[i]);
        if (is_empty_cat(cats, "reference")) reference_scan(i + 1);
        continue;
      }
      auto cat = docx::classify_structural_title(t, seen_en_abstract);
      if (!cat || std::find(STRUCT_CATS.begin(), STRUCT_CATS.end(), *cat) == STRUCT_CATS.end()) continue;
      if (*cat == "en_abstract") seen_en_abstract = true;
      std::string title_cat = *cat + "_title";
      if (is_empty_cat(cats, title_cat)) store(title_cat, paras[i]);
      if (is_empty_cat(cats, *cat)) body_scan(*cat, i + 1);
    }
  }
};

}  // namespace

void _extract_structural_dual_specs(docx::Element root, Json& cats, const docx::StylesMap* styles) {
  if (!root) return;
  if (!cats.is_object()) cats = Json::object();
  const std::vector<docx::Element> paras = root.iter(docx::W_P);
  Walk{paras, cats, styles}.run();
}

}  // namespace format_profile
