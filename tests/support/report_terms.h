// report_terms.h: whether a report speaks the user's terms: every line a student reads is
// Chinese, without an English word or a raw property name where a Chinese term exists
// ("center" for 居中, "both" for 两端对齐, "firstLineChars=200" for 首行缩进 2 字符,
// "Heading" for 标题样式, an engine's command name or its English error text).
//
// Left alone: what the report quotes of the thesis (between 「 and 」, or `…`), file names,
// font names (the values after 字体: "中文字体应为 宋体（…），实为 Calibri", "英文字体 Times New
// Roman"), numbers with their units (12pt, 2.5cm), and the few names that have no Chinese
// term (Word, GB/T 7714, LibreOffice, UDC, the product's name).
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "core/common/regex.h"

namespace testsupport {

/// The words of one line a student would read as English or as a raw property name; empty
/// when the line speaks the user's terms.
inline std::vector<std::string> foreign_terms(std::string line) {
  // Quoted thesis text and code-like names in backticks.
  static const rx::Regex QUOTED("「[^」]*」|`[^`]*`|“[^”]*”|\"[^\"]*\"");
  // File names, paths, links.
  static const rx::Regex FILE_NAME(R"([\w./-]+\.(?:docx|dotx|docm|json|md|pdf|png|tsv)\b|https?://\S+)");
  // A font named where a font is asked or seen, up to the mark that ends the value.
  static const rx::Regex FONT(R"(字体应为\s*[^（]*（[^）]*），实为\s*[^。：；]*|字体\s*[^（）。，；、｜|×：]*)");
  // The thesis's text the punctuation findings quote after 示例：, and fonts by their names.
  static const rx::Regex EXAMPLES("示例：.*$");
  static const rx::Regex FONT_NAMES(
      R"(Times New Roman|Calibri|Cambria(?: Math)?|Arial|Helvetica|Consolas|Courier New|SimSun|SimHei|DejaVu Sans|Symbol)");
  // Numbers with units, version numbers (v1.3.4) and the names that have no Chinese term.
  static const rx::Regex ALLOWED(
      R"(\d+(?:\.\d+)?\s*(?:pt|cm|mm|px)\b|\bv\d+(?:\.\d+)+\b|GB/T\s*7714|\bWord\b|\bLibreOffice\b|\bUDC\b|\bQuillon\b|\bWPS\b|\bOffice\b)");
  static const rx::Regex WORD(R"([A-Za-z][A-Za-z0-9_]+(?:=\S*)?)");
  for (const rx::Regex* re : {&EXAMPLES, &QUOTED, &FILE_NAME, &FONT, &FONT_NAMES, &ALLOWED}) line = re->replace(line, " ");
  std::vector<std::string> out;
  for (const rx::Match& m : WORD.find_all(line)) out.push_back(m.group());
  return out;
}

/// Each line of `report` that holds foreign terms, with them: "line → word word". The
/// lines a test harness keeps beside a report ("--- stderr", "--- status 0") and a
/// command's error line ("错误: …", which the desktop words for the user) are not the report's.
inline std::vector<std::string> lines_with_foreign_terms(const std::string& report) {
  std::vector<std::string> out;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("--- ") || line.starts_with("错误")) continue;
    const std::vector<std::string> words = foreign_terms(line);
    if (words.empty()) continue;
    std::string listed;
    for (const std::string& w : words) listed += " " + w;
    out.push_back(line + " →" + listed);
  }
  return out;
}

}  // namespace testsupport
