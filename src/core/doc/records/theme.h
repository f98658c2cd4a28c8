// theme.h: the fonts of a document's theme part. Word writes many fonts as a reference
// into the theme (w:rFonts w:eastAsiaTheme="minorEastAsia") instead of by name; the
// document defaults of most Chinese templates name their Chinese font that way.
#pragma once

#include <string>
#include <string_view>

#include "core/doc/xml/xml.h"

namespace docx {

class Package;

/// The heading (major) and body (minor) fonts of a theme's font scheme. The East Asian
/// font is the scheme's a:ea typeface, else its Simplified Chinese script font (the
/// script a Chinese thesis is written in). Empty texts where the theme names none.
struct ThemeFonts {
  std::string major_latin, minor_latin;
  std::string major_east_asia, minor_east_asia;

  /// The font a theme attribute value names: "majorEastAsia"/"minorEastAsia" the East
  /// Asian fonts, "majorAscii", "majorHAnsi" (and the minor ones) the Latin fonts; ""
  /// for any other value or a font the theme leaves empty.
  std::string font(std::string_view theme_attr) const;
};

/// The fonts of a parsed theme part (a:theme); empty fonts for an empty handle.
ThemeFonts theme_fonts_from_root(Element theme_root);
/// The fonts of the theme that the main document's relationships name (else
/// "word/theme/theme1.xml"). A package without a theme, or whose theme cannot be read,
/// gives empty fonts: the theme only adds what comes from the theme.
ThemeFonts read_theme_fonts(const Package& pkg);

}  // namespace docx
