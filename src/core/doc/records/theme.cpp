// theme.cpp: the font scheme of a document's theme part.
#include "core/doc/records/theme.h"

#include <exception>

#include "core/doc/package/package.h"
#include "core/doc/xml/names.h"

namespace docx {

namespace {

const std::string A_FONT_SCHEME = AR + "fontScheme";
const std::string A_MAJOR_FONT = AR + "majorFont";
const std::string A_MINOR_FONT = AR + "minorFont";
const std::string A_LATIN = AR + "latin";
const std::string A_EA = AR + "ea";
const std::string A_FONT = AR + "font";
const std::string THEME_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";
const std::string DEFAULT_THEME_PART = "word/theme/theme1.xml";

// The East Asian font of one a:majorFont or a:minorFont: its a:ea typeface, else the
// font it gives the Simplified Chinese script.
std::string east_asia_of(Element font_set) {
  if (const std::string_view ea = font_set.child(A_EA).attr("typeface"); !ea.empty()) return std::string(ea);
  for (Element f : font_set.children(A_FONT))
    if (f.attr("script") == "Hans") return std::string(f.attr("typeface"));
  return {};
}

// The theme part the main document's relationships name; "" when they name none.
std::string theme_part_name(const Package& pkg) {
  const std::optional<XmlDoc> rels = read_part(pkg, DOCUMENT_RELS_PART);
  if (!rels) return {};
  for (Element r : rels->root().children(REL_RELATIONSHIP)) {
    if (r.attr("Type") != THEME_REL || r.attr("TargetMode") == "External") continue;
    if (const std::string_view target = r.attr("Target"); !target.empty())
      return resolve_part_target(MAIN_DOCUMENT_PART, target);
  }
  return {};
}

}  // namespace

std::string ThemeFonts::font(std::string_view theme_attr) const {
  if (theme_attr == "majorEastAsia") return major_east_asia;
  if (theme_attr == "minorEastAsia") return minor_east_asia;
  if (theme_attr == "majorAscii" || theme_attr == "majorHAnsi") return major_latin;
  if (theme_attr == "minorAscii" || theme_attr == "minorHAnsi") return minor_latin;
  return {};
}

ThemeFonts theme_fonts_from_root(Element theme_root) {
  ThemeFonts t;
  const Element scheme = theme_root.find(A_FONT_SCHEME);
  const Element major = scheme.child(A_MAJOR_FONT), minor = scheme.child(A_MINOR_FONT);
  t.major_latin = std::string(major.child(A_LATIN).attr("typeface"));
  t.minor_latin = std::string(minor.child(A_LATIN).attr("typeface"));
  t.major_east_asia = east_asia_of(major);
  t.minor_east_asia = east_asia_of(minor);
  return t;
}

ThemeFonts read_theme_fonts(const Package& pkg) {
  try {
    std::string name = theme_part_name(pkg);
    if (name.empty()) name = DEFAULT_THEME_PART;
    const std::optional<XmlDoc> theme = read_part(pkg, name);
    return theme ? theme_fonts_from_root(theme->root()) : ThemeFonts{};
  } catch (const std::exception&) {
    // A damaged theme costs only the fonts it would have named.
    return {};
  }
}

}  // namespace docx
