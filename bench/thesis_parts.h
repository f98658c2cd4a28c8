// thesis_parts.h: the paragraphs and tables the benchmarks' generated theses are made of.
#pragma once

#include <string>

namespace bench_thesis {

/// A paragraph of one run; `style` and `ppr` (inside of w:pPr) are optional, `rpr` is the
/// inside of the run's w:rPr.
inline std::string para(const std::string& text, const std::string& style = "", const std::string& ppr = "",
                        const std::string& rpr = R"(<w:rFonts w:eastAsia="宋体"/><w:sz w:val="24"/>)") {
  std::string p = "<w:p>";
  if (!style.empty() || !ppr.empty())
    p += "<w:pPr>" + (style.empty() ? "" : "<w:pStyle w:val=\"" + style + "\"/>") + ppr + "</w:pPr>";
  return p + "<w:r><w:rPr>" + rpr + "</w:rPr><w:t>" + text + "</w:t></w:r></w:p>";
}

/// A 5 x 4 table of numbers with top, bottom and inside vertical borders.
inline std::string table() {
  std::string t = R"(<w:tbl><w:tblPr><w:tblBorders><w:top w:val="single"/><w:bottom w:val="single"/>)"
                  R"(<w:insideV w:val="single"/></w:tblBorders></w:tblPr>)";
  for (int r = 0; r < 5; ++r) {
    t += "<w:tr>";
    for (int c = 0; c < 4; ++c) t += "<w:tc><w:p><w:r><w:t>12.5</w:t></w:r></w:p></w:tc>";
    t += "</w:tr>";
  }
  return t + "</w:tbl>";
}

}  // namespace bench_thesis
