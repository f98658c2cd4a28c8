/*
 * Checks the short Chinese summaries of formatting, one built from a JSON record and the other
 * from a paragraph's XML. Both join their parts with " / " in the order font, size, indent, and
 * the record's summary can end with line spacing. A record that yields no part reads （同模板）, while
 * each paragraph summary expected here ends by saying whether there is an indent. Both tests walk
 * a table of inputs and exact expected strings, so a change in wording or separators breaks them.
 */
#include <gtest/gtest.h>

#include "core/headings_fix/para_format.h"
#include "fixture.h"

using namespace headings_fix;

TEST(FmtSummary, WhatTheRecordAsksFor) {
  // Numbers may arrive as text with a unit: 2 and "2字符" give the same indent. A first-line indent
  // without a count prints 0, but an exact line rule with a zero or missing value prints nothing.
  // When size and sz are both present, sz is in half-points: 24 is 12 pt, which is 小四, so the name
  // stays, while "21" replaces it with 10.5pt. An sz without size adds no part.
  const struct { const char* rec; const char* want; } CASES[] = {
      {"{}", "（同模板）"},
      {R"({"zh_font":"宋体","size":"小四","indent_type":"first","indent_chars":2,"line_rule":"exact","line_val":20})",
       "字体宋体 / 字号小四 / 首行缩进2字符 / 固定值20磅"},
      {R"({"indent_type":"first"})", "首行缩进0字符"},
      {R"({"indent_type":"first","indent_chars":"2字符"})", "首行缩进2字符"},
      {R"({"indent_type":"first","indent_chars":1.5})", "首行缩进1.5字符"},
      {R"({"indent_type":"none","indent_chars":2})", "（同模板）"},
      {R"({"line_rule":"exact","line_val":0})", "（同模板）"},
      {R"({"line_rule":"exact"})", "（同模板）"},
      {R"({"line_rule":"auto","line_val":360})", "（同模板）"},
      {R"({"line_rule":"exact","line_val":"20磅"})", "固定值20磅"},
      {R"({"sz":24,"bold":true})", "（同模板）"},
      {R"({"zh_font":"","size":"12pt","en_font":"Arial","align":"center"})", "字号12pt"},
      // A size corrected in `sz` names what is written, not the name left beside it.
      {R"({"size":"小四","sz":"21"})", "字号10.5pt"},
      {R"({"size":"小四","sz":24})", "字号小四"},
      {R"({"size":"12pt","sz":"36"})", "字号18pt"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.rec);
    EXPECT_EQ(_fmt_summary(fixture::spec(c.rec)), c.want);
  }
}

TEST(FmtSummary, WhatTheParagraphCarries) {
  // Font and size are searched for separately, so they may come from different runs. An empty or
  // non-integer value doesn't end the search: "10.5" is skipped and 24 in the next run gives 12pt.
  // Only a non-zero first-line indent counts as 有缩进; a hanging one does not.
  const struct { const char* name; const char* p; const char* want; } CASES[] = {
      {"first font and size win",
       R"(<w:p><w:r><w:rPr><w:rFonts w:eastAsia="黑体"/><w:sz w:val="32"/></w:rPr><w:t>a</w:t></w:r>)"
       R"(<w:r><w:rPr><w:rFonts w:eastAsia="宋体"/><w:sz w:val="24"/></w:rPr><w:t>b</w:t></w:r></w:p>)",
       "字体黑体 / 字号16pt / 无缩进"},
      // 五号 is 10.5 pt: the half point is shown, as on the record's side.
      {"21 half-points", R"(<w:p><w:r><w:rPr><w:sz w:val="21"/></w:rPr><w:t>a</w:t></w:r></w:p>)", "字号10.5pt / 无缩进"},
      {"25 half-points", R"(<w:p><w:r><w:rPr><w:sz w:val="25"/></w:rPr><w:t>a</w:t></w:r></w:p>)", "字号12.5pt / 无缩进"},
      {"size and font from different runs",
       R"(<w:p><w:r><w:rPr><w:sz w:val="28"/></w:rPr><w:t>a</w:t></w:r><w:r><w:rPr><w:rFonts w:eastAsia="楷体"/></w:rPr><w:t>a</w:t></w:r></w:p>)",
       "字体楷体 / 字号14pt / 无缩进"},
      {"runs inside a hyperlink",
       R"(<w:p><w:hyperlink><w:r><w:rPr><w:rFonts w:eastAsia="仿宋"/></w:rPr><w:t>a</w:t></w:r></w:hyperlink></w:p>)",
       "字体仿宋 / 无缩进"},
      {"empty font and size passed over",
       R"(<w:p><w:r><w:rPr><w:rFonts w:eastAsia=""/><w:sz w:val=""/></w:rPr><w:t>a</w:t></w:r></w:p>)", "无缩进"},
      {"a size that is no whole number is passed over",
       R"(<w:p><w:r><w:rPr><w:sz w:val="10.5"/></w:rPr><w:t>a</w:t></w:r><w:r><w:rPr><w:sz w:val="24"/></w:rPr><w:t>a</w:t></w:r></w:p>)",
       "字号12pt / 无缩进"},
      {"nothing at all", "<w:p/>", "无缩进"},
      {"first line chars", R"(<w:p><w:pPr><w:ind w:firstLineChars="200"/></w:pPr></w:p>)", "有缩进"},
      // What the reader sees: a zero indent is none, one in twips is one.
      {"first line chars 0", R"(<w:p><w:pPr><w:ind w:firstLineChars="0"/></w:pPr></w:p>)", "无缩进"},
      {"first line in twips only", R"(<w:p><w:pPr><w:ind w:firstLine="480"/></w:pPr></w:p>)", "有缩进"},
      {"a run without text is not seen",
       R"(<w:p><w:r><w:rPr><w:sz w:val="40"/></w:rPr></w:r><w:r><w:rPr><w:sz w:val="24"/></w:rPr><w:t>a</w:t></w:r></w:p>)",
       "字号12pt / 无缩进"},
      {"hanging", R"(<w:p><w:pPr><w:ind w:left="420" w:hanging="420"/></w:pPr></w:p>)", "无缩进"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(c.p);
    // The empty styles map means no style can supply a font, size or indent, so the result rests
    // on the paragraph's own XML.
    EXPECT_EQ(_current_fmt(fixture::first_p(d), docx::StylesMap()), c.want);
  }
}
