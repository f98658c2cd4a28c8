/*
 * Tables of small paragraphs and JSON records fix the answers of _para_needs_fix and
 * _heading_needs_fix, which say whether a paragraph must be rewritten to meet a record, and of
 * _resolve_heading_style, which picks the style id a heading should carry. A case becomes a
 * document built from its XML string, and the first paragraph of that document is judged. The
 * NeedsFixAfterWriters tests tie the judges to the writers: _format_runs and then _set_para_format
 * change a paragraph in place, after which the judge must ask for nothing more. The StylesMap
 * argument brings in what styles and the theme contribute; where it is the empty NO_STYLES, direct
 * formatting alone decides. The last test fills the map with theme fonts instead, and also checks
 * the text that _current_fmt gives.
 */
#include <gtest/gtest.h>

#include "core/doc/records/records.h"
#include "core/headings_fix/para_format.h"
#include "fixture.h"

using namespace headings_fix;
using docx::StylesMap;
using docx::StyleRecord;

namespace {

// No styles: the paragraph's own formatting is all a reader sees.
const StylesMap NO_STYLES;

// Names a Latin font and nothing else, so it suits the paragraph cases, whose records ask for no
// font. Any record that asks for a Chinese font or a size finds it missing here. As this is a
// plain char pointer, one side of a + must be made a std::string first.
const char* const TNR_RUN = R"(<w:r><w:rPr><w:rFonts w:ascii="Times New Roman"/></w:rPr><w:t>正文</w:t></w:r>)";

// The properties are pasted in unchecked, so callers pass whole elements. The default text is
// purely Chinese, which leaves the Latin font slot unjudged; a case about Latin fonts has to pass
// text with Latin letters, such as "正文 text".
std::string run_with(const std::string& rpr_inner, const char* text = "正文") {
  return "<w:r><w:rPr>" + rpr_inner + "</w:rPr><w:t>" + text + "</w:t></w:r>";
}

// A Times New Roman run with more run properties.
std::string tnr_run(const std::string& more, const char* text = "正文") {
  // The font element is already in place, so more must not bring a second w:rFonts; a case that
  // needs other fonts calls run_with directly.
  return run_with(R"(<w:rFonts w:ascii="Times New Roman"/>)" + more, text);
}

// Takes either an empty string or a complete w:pPr element, which has to come before the runs. The
// ppr helper below does the wrapping.
std::string para(const std::string& ppr, const std::string& runs) { return "<w:p>" + ppr + runs + "</w:p>"; }

std::string ppr(const std::string& inner) { return "<w:pPr>" + inner + "</w:pPr>"; }

// One row of a table: the record in rec is set against the paragraph in p. The name reaches the
// failure message through SCOPED_TRACE, so it should tell the rows of a table apart.
struct Case {
  const char* name;
  // JSON text, parsed afresh for each row. An empty object asks for nothing, so the runs and
  // paragraph it is set against are expected to pass whatever they hold.
  const char* rec;
  // May hold more than the paragraph: the case with a grid of 24 pt lines puts a w:sectPr after
  // it, which the judge has to find outside the paragraph it is given.
  std::string p;
  // True means the paragraph misses the record and has to be rewritten, so a conforming paragraph
  // is false.
  bool want;
};

}  // namespace

// Run properties are judged on runs that show text. Deleted text, blanks, pictures and comment
// references are passed over, so they can neither break a record nor meet one. A property the
// record leaves out is not judged at all, which is why Arial passes under an empty record. A run
// that lacks an asked size fails, since with NO_STYLES nothing else can supply it.
TEST(BodyNeedsFix, RunSteps) {
  // Holds no w:t, so it is not a text run. Alone in a paragraph it passes an empty record, but it
  // fails one that asks for bold, because bold needs at least one text run that carries it.
  const std::string PIC = R"(<w:r><w:drawing><wp:inline/></w:drawing></w:r>)";
  // Sizes are in half-points, so 24 is 12 pt. The two sides read fractions differently: a record's
  // "24.7" is cut to 24 and is met by w:val="24", while a run's "24.5" is no whole number and
  // counts as a mismatch. Only w:sz is compared, so a run with w:szCs alone still misses the size.
  // A Chinese font name under en_font is taken as a request for Times New Roman, which the plain
  // run meets.
  const Case CASES[] = {
      {"empty record, Times New Roman runs", "{}", para("", std::string(TNR_RUN) + TNR_RUN), false},
      // A record that asks for no run property judges no run: the writer would not touch them.
      {"empty record, run without properties", "{}", para("", std::string(TNR_RUN) + "<w:r><w:t>x</w:t></w:r>"), false},
      {"size asked, run without properties", R"({"sz":24})", para("", "<w:r><w:t>x</w:t></w:r>"), true},
      // A superscript citation or a lowered subscript is smaller than its line on purpose.
      {"size asked, a smaller superscript beside the right size", R"({"sz":24})",
       para("", run_with(R"(<w:sz w:val="24"/>)") +
                    R"(<w:r><w:rPr><w:vertAlign w:val="superscript"/><w:sz w:val="21"/></w:rPr><w:t>[12]</w:t></w:r>)"),
       false},
      {"empty record, run without fonts", "{}", para("", run_with("<w:b/>")), false},
      {"empty record, Arial", "{}", para("", run_with(R"(<w:rFonts w:ascii="Arial"/>)")), false},
      // A record that names the Chinese font alone asks nothing of the Latin text (a school's
      // appendix title "黑体三号" over a heading style's Arial).
      {"Chinese font asked, Arial on Latin text", R"({"zh_font":"宋体"})",
       para("", run_with(R"(<w:rFonts w:eastAsia="宋体" w:ascii="Arial"/>)", "正文 text")), false},
      {"both fonts asked, Arial on Latin text", R"({"zh_font":"宋体","en_font":"Times New Roman"})",
       para("", run_with(R"(<w:rFonts w:eastAsia="宋体" w:ascii="Arial"/>)", "正文 text")), true},
      // A font slot shows only on the characters it serves.
      {"font asked, Arial on Chinese text only", R"({"zh_font":"宋体"})",
       para("", run_with(R"(<w:rFonts w:eastAsia="宋体" w:ascii="Arial"/>)")), false},
      {"font asked, 仿宋 on Latin text only", R"({"zh_font":"宋体"})",
       para("", run_with(R"(<w:rFonts w:eastAsia="仿宋" w:ascii="Times New Roman"/>)", "2024 text")), false},
      {"empty ascii, hAnsi read", "{}", para("", run_with(R"(<w:rFonts w:ascii="" w:hAnsi="Times New Roman"/>)")), false},
      {"ascii wins over hAnsi", "{}", para("", run_with(R"(<w:rFonts w:ascii="Times New Roman" w:hAnsi="Arial"/>)")), false},
      {"theme fonts only", R"({"zh_font":"宋体","en_font":"Times New Roman"})",
       para("", run_with(R"(<w:rFonts w:eastAsia="宋体" w:asciiTheme="minorHAnsi"/>)", "正文 text")), true},
      {"Chinese font in the Latin slot asks for Times New Roman", R"({"en_font":"宋体"})", para("", TNR_RUN), false},
      {"Latin font asked", R"({"en_font":"Arial"})", para("", tnr_run("", "text")), true},
      {"East Asian font matches", R"({"zh_font":"宋体"})",
       para("", run_with(R"(<w:rFonts w:eastAsia="宋体" w:ascii="Times New Roman"/>)")), false},
      // SimSun is 宋体 under its English name: the reader sees the font asked.
      {"East Asian font under its other name meets", R"({"zh_font":"宋体"})",
       para("", run_with(R"(<w:rFonts w:eastAsia="SimSun" w:ascii="Times New Roman"/>)")), false},
      {"East Asian font missing", R"({"zh_font":"宋体"})", para("", TNR_RUN), true},
      {"size matches", R"({"sz":24})", para("", tnr_run(R"(<w:sz w:val="24"/>)")), false},
      {"size matches, no Latin font asked", R"({"sz":24})", para("", run_with(R"(<w:sz w:val="24"/>)")), false},
      {"size as text and real", R"({"sz":"24.7"})", para("", tnr_run(R"(<w:sz w:val="24"/>)")), false},
      {"size differs", R"({"sz":24})", para("", tnr_run(R"(<w:sz w:val="21"/>)")), true},
      {"size only complex-script", R"({"sz":24})", para("", tnr_run(R"(<w:szCs w:val="24"/>)")), true},
      {"size not a whole number counts as a mismatch", R"({"sz":24})", para("", tnr_run(R"(<w:sz w:val="24.5"/>)")), true},
      // A size name under sz reads as no number: it asks no size, rather than a size of 0.
      {"size name under sz asks nothing", R"({"sz":"小四"})", para("", tnr_run(R"(<w:sz w:val="24"/>)")), false},
      {"ignored runs: comment reference, blank, picture", "{}",
       para("", std::string(TNR_RUN) + R"(<w:r><w:commentReference w:id="1"/></w:r>)" +
                    "<w:r><w:t xml:space=\"preserve\"> \u3000\u00a0</w:t></w:r>" + PIC),
       false},
      {"no text runs", "{}", para("", PIC), false},
      {"no text runs, bold asked", R"({"bold":true})", para("", PIC), true},
      {"deleted run is no text run", "{}", para("", std::string(TNR_RUN) + "<w:del><w:r><w:delText>x</w:delText></w:r></w:del>"),
       false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // A new document for each row, so no row sees another's tree.
    auto d = fixture::doc(c.p);
    EXPECT_EQ(_para_needs_fix(fixture::first_p(d), fixture::spec(c.rec), NO_STYLES), c.want);
  }
}

// Paragraph properties are judged on direct formatting, in the units of the file format. Character
// indents are hundredths of a character: 2 characters ask for 200, a difference of 20 is allowed,
// so 180 passes and 179 fails. An indent given in twips does not meet one asked in characters,
// even where 480 twips would look the same. An indent of 0 asks for no indent, so a first line of
// 100 fails it.
TEST(BodyNeedsFix, ParagraphSteps) {
  // A std::string copy, so that R + R and R + tnr_run(...) join strings; two char pointers could
  // not be added.
  const std::string R = TNR_RUN;
  // Points become twentieths after the fraction is dropped: 7.5 pt asks for 7 * 20 = 140, and with
  // 20 allowed either way 160 passes and 161 fails. Line counts are hundredths with 5 allowed, so
  // 1 line accepts 95 and refuses 94. Points may also be met through lines: beforeLines="50" is
  // half a line, 6 pt on 12 pt lines or 7.8 pt on the 15.6 pt grid, and 7.8 pt is 156, within 20
  // of the 160 that 8 pt asks for. A linePitch of 480 is 24 pt, so half a line there shows 12 pt.
  const Case CASES[] = {
      {"first line met", R"({"indent_type":"first","indent_chars":2})", para(ppr(R"(<w:ind w:firstLineChars="200"/>)"), R), false},
      {"first line without type met", R"({"indent_chars":2})", para(ppr(R"(<w:ind w:firstLineChars="200"/>)"), R), false},
      {"first line 199, within a hundredth", R"({"indent_chars":2})", para(ppr(R"(<w:ind w:firstLineChars="199"/>)"), R), false},
      // A fifth of a character either way is the indent asked.
      {"first line 180", R"({"indent_chars":2})", para(ppr(R"(<w:ind w:firstLineChars="180"/>)"), R), false},
      {"first line 179", R"({"indent_chars":2})", para(ppr(R"(<w:ind w:firstLineChars="179"/>)"), R), true},
      {"first line in twips only", R"({"indent_chars":2})", para(ppr(R"(<w:ind w:firstLine="480"/>)"), R), true},
      {"first line, no properties", R"({"indent_chars":2})", para("", R), true},
      {"first line 2.5", R"({"indent_chars":2.5})", para(ppr(R"(<w:ind w:firstLineChars="250"/>)"), R), false},
      {"first line 2.01 met by what the writer writes", R"({"indent_chars":2.01})",
       para(ppr(R"(<w:ind w:firstLineChars="200"/>)"), R), false},
      {"first line 1.15 met", R"({"indent_chars":1.15})", para(ppr(R"(<w:ind w:firstLineChars="115"/>)"), R), false},
      {"no indent, zero left indent present", R"({"indent_type":"none"})", para(ppr(R"(<w:ind w:left="0"/>)"), R), false},
      {"no indent, first line present", R"({"indent_type":"none"})", para(ppr(R"(<w:ind w:firstLine="420"/>)"), R), true},
      {"no indent, hanging present", R"({"indent_type":"none"})", para(ppr(R"(<w:ind w:left="420" w:hanging="420"/>)"), R), true},
      {"no indent met", R"({"indent_type":"none","indent_chars":2})", para(ppr("<w:jc w:val=\"both\"/>"), R), false},
      {"indent 0 asks for no indent, zero met", R"({"indent_type":"first","indent_chars":0})",
       para(ppr(R"(<w:ind w:firstLineChars="0"/>)"), R), false},
      {"indent 0 asks for no indent", R"({"indent_type":"first","indent_chars":0})",
       para(ppr(R"(<w:ind w:firstLineChars="100"/>)"), R), true},
      {"indent text 0 asks for a zero first line", R"({"indent_type":"first","indent_chars":"0"})",
       para(ppr(R"(<w:ind w:firstLineChars="0"/>)"), R), false},
      {"first line and hanging asked at once: the hanging indent meets it", R"({"indent_chars":2,"hanging_cm":0.74})",
       para(ppr(R"(<w:ind w:left="420" w:hanging="420"/>)"), R), false},
      {"align 居中 met by center", R"({"align":"居中"})", para(ppr(R"(<w:jc w:val="center"/>)"), R), false},
      {"justify met by both", R"({"align":"justify"})", para(ppr(R"(<w:jc w:val="both"/>)"), R), false},
      {"unknown align met only by both", R"({"align":"distribute"})", para(ppr(R"(<w:jc w:val="distribute"/>)"), R), true},
      // No alignment shows as left alignment.
      {"jc without val", R"({"align":"left"})", para(ppr("<w:jc/>"), R), false},
      {"jc missing", R"({"align":"left"})", para("", R), false},
      {"jc missing, both asked", R"({"align":"both"})", para("", R), true},
      {"start is left", R"({"align":"left"})", para(ppr(R"(<w:jc w:val="start"/>)"), R), false},
      {"before 0 within 20", R"({"before_pt":0})", para(ppr(R"(<w:spacing w:before="20"/>)"), R), false},
      {"before 0 off by 21", R"({"before_pt":0})", para(ppr(R"(<w:spacing w:before="21"/>)"), R), true},
      {"before missing reads 0", R"({"before_pt":0})", para(ppr(R"(<w:spacing w:after="0"/>)"), R), false},
      {"before missing, 6 asked", R"({"before_pt":6})", para(ppr(R"(<w:spacing w:after="0"/>)"), R), true},
      {"before 7.5 asks 140", R"({"before_pt":7.5})", para(ppr(R"(<w:spacing w:before="160"/>)"), R), false},
      {"before 7.5 off by 21", R"({"before_pt":7.5})", para(ppr(R"(<w:spacing w:before="161"/>)"), R), true},
      {"after in points text", R"({"after_pt":"6磅"})", para(ppr(R"(<w:spacing w:after="120"/>)"), R), false},
      {"before not a whole number", R"({"before_pt":6})", para(ppr(R"(<w:spacing w:before="120.0"/>)"), R), true},
      {"lines met beside other points", R"({"before_lines":0.5,"before_pt":12})",
       para(ppr(R"(<w:spacing w:beforeLines="50" w:before="0"/>)"), R), false},
      // Lines show as lines of 12 pt or of the page's grid (15.6 pt): points asked are
      // missed only where every height the lines may show misses them.
      {"points asked, lines given", R"({"before_pt":24})", para(ppr(R"(<w:spacing w:beforeLines="200" w:before="0"/>)"), R),
       false},
      {"half a line far below the points asked", R"({"before_pt":24})",
       para(ppr(R"(<w:spacing w:beforeLines="50" w:before="156"/>)"), R), true},
      {"half a line shows 6 pt", R"({"before_pt":6})", para(ppr(R"(<w:spacing w:beforeLines="50"/>)"), R), false},
      {"half a line on the grid shows 7.8 pt", R"({"before_pt":8})", para(ppr(R"(<w:spacing w:beforeLines="50"/>)"), R),
       false},
      {"the points Word wrote beside the lines", R"({"after_pt":10})",
       para(ppr(R"(<w:spacing w:afterLines="60" w:after="200"/>)"), R), false},
      {"half a line on a grid of 24 pt lines shows 12 pt", R"({"before_pt":12})",
       para(ppr(R"(<w:spacing w:beforeLines="50"/>)"), R) +
           R"(<w:sectPr><w:docGrid w:type="lines" w:linePitch="480"/></w:sectPr>)",
       false},
      {"points asked, zero lines beside the points", R"({"before_pt":24})",
       para(ppr(R"(<w:spacing w:beforeLines="0" w:before="0"/>)"), R), true},
      {"lines within 0.05", R"({"after_lines":1})", para(ppr(R"(<w:spacing w:afterLines="95"/>)"), R), false},
      {"lines off by 0.06", R"({"after_lines":1})", para(ppr(R"(<w:spacing w:afterLines="94"/>)"), R), true},
      {"lines asked, points given", R"({"before_lines":0.5})", para(ppr(R"(<w:spacing w:before="156"/>)"), R), true},
      {"exact line met", R"({"line_rule":"exact","line_val":20})",
       para(ppr(R"(<w:spacing w:line="400" w:lineRule="exact"/>)"), R), false},
      {"exact line without rule", R"({"line_rule":"exact","line_val":20})", para(ppr(R"(<w:spacing w:line="400"/>)"), R),
       true},
      {"auto line without rule", R"({"line_rule":"auto","line_val":360})", para(ppr(R"(<w:spacing w:line="360"/>)"), R),
       false},
      {"auto line with empty rule", R"({"line_rule":"auto","line_val":360})",
       para(ppr(R"(<w:spacing w:line="360" w:lineRule=""/>)"), R), false},
      {"single alone tests nothing", R"({"line_rule":"single"})", para("", R), false},
      {"single with a value", R"({"line_rule":"single","line_val":1})",
       para(ppr(R"(<w:spacing w:line="240" w:lineRule="auto"/>)"), R), false},
      {"line missing", R"({"line_rule":"auto","line_val":360})", para(ppr(R"(<w:spacing w:before="0"/>)"), R), true},
      {"hanging within 10", R"({"hanging_cm":0.74})", para(ppr(R"(<w:ind w:left="430" w:hanging="420"/>)"), R), false},
      {"hanging with left 0", R"({"hanging_cm":0.74})", para(ppr(R"(<w:ind w:left="0" w:hanging="420"/>)"), R), true},
      {"hanging off by 11", R"({"hanging_cm":0.74})", para(ppr(R"(<w:ind w:left="420" w:hanging="431"/>)"), R), true},
      {"hanging 1.5 asks 850", R"({"hanging_cm":1.5})", para(ppr(R"(<w:ind w:left="840" w:hanging="840"/>)"), R), false},
      {"hanging 1.5 off by 11 from 850", R"({"hanging_cm":1.5})", para(ppr(R"(<w:ind w:left="839" w:hanging="850"/>)"), R),
       true},
      {"hanging chars within 10", R"({"hanging_chars":2})",
       para(ppr(R"(<w:ind w:leftChars="210" w:hangingChars="190"/>)"), R), false},
      {"hanging chars off by 11", R"({"hanging_chars":2})",
       para(ppr(R"(<w:ind w:leftChars="200" w:hangingChars="189"/>)"), R), true},
      {"hanging chars asked, twips given", R"({"hanging_chars":2})",
       para(ppr(R"(<w:ind w:left="420" w:hanging="420"/>)"), R), true},
      {"bold from the style only", R"({"bold":true})", para(ppr(R"(<w:pStyle w:val="Bold"/>)"), R + R), true},
      {"one bold run is enough", R"({"bold":true})", para("", R + tnr_run("<w:b/>")), false},
      {"bold 0 passed over", R"({"bold":true})", para("", tnr_run(R"(<w:b w:val="0"/>)")), true},
      {"bold off passed over", R"({"bold":true})", para("", tnr_run(R"(<w:b w:val="off"/>)")), true},
      {"bold False is on", R"({"bold":true})", para("", tnr_run(R"(<w:b w:val="False"/>)")), false},
  };
  // Hanging indents need both the left and the hanging value near the target. 0.74 cm is about
  // 419.5 twips, rounded to 420, with 10 allowed: left 430 passes, while left 0 or a hanging of
  // 431 fails. 1.5 cm gives 850, so 840 passes and 839 fails. An exact line of 20 pt is 400 and
  // needs its lineRule written out, whereas a missing or empty rule reads as auto. For bold, one
  // bold text run is enough; "0" and "off" switch it off, but "False" with a capital counts as on.
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(c.p);
    // The empty map is what makes the row with bold from the style fail: nothing defines that
    // style, and no run is bold itself.
    EXPECT_EQ(_para_needs_fix(fixture::first_p(d), fixture::spec(c.rec), NO_STYLES), c.want);
  }
}

// Headings add a check of the paragraph's style id to the run and paragraph checks. The style must
// equal the target, and the record's values must still hold, so a paragraph with the right style
// but bare runs fails a record that asks for a font, a size or bold.
TEST(HeadingNeedsFix, Steps) {
  // The inner element only, not a full w:pPr, so that a row can add w:spacing or w:jc beside it
  // before ppr wraps them together.
  const std::string H1 = R"(<w:pStyle w:val="Heading1"/>)";
  // Has no run properties, so whatever the record asks of a run is missing from it. Rows whose
  // records ask for paragraph values alone use it because it then cannot affect the answer.
  const std::string BARE = "<w:r><w:t>第一章 绪论</w:t></w:r>";
  const struct {
    const char* name;
    const char* rec;
    // No value and an empty string are different wishes. Against a paragraph without a style, no
    // value is met, but an empty id is not, because a missing style does not equal it.
    std::optional<std::string> target;
    std::string p;
    bool want;
  } CASES[] = {
      {"no properties", "{}", "Heading1", para("", BARE), true},
      {"no style wanted, none present", "{}", std::nullopt, para("", BARE), false},
      {"empty id is not a missing one", "{}", "", para("", BARE), true},
      {"style differs", "{}", "Heading1", para(ppr(R"(<w:pStyle w:val="Heading2"/>)"), BARE), true},
      {"no style states the values",
       R"({"zh_font":"黑体","sz":32,"align":"center","before_pt":24,"after_pt":18})", "Heading1", para(ppr(H1), BARE),
       true},
      {"exact line must be direct", R"({"line_rule":"exact","line_val":20})", "Heading1", para(ppr(H1), BARE), true},
      {"exact line met", R"({"line_rule":"exact","line_val":20})", "Heading1",
       para(ppr(H1 + R"(<w:spacing w:line="400" w:lineRule="exact"/>)"), BARE), false},
      {"exact line without rule", R"({"line_rule":"exact","line_val":20})", "Heading1",
       para(ppr(H1 + R"(<w:spacing w:line="400"/>)"), BARE), true},
      {"bold from the style only", R"({"bold":true})", "Heading1", para(ppr(H1), BARE), true},
      {"one bold run", R"({"bold":true})", "Heading1", para(ppr(H1), BARE + run_with("<w:b/>")), false},
      {"bold 0 ignored", R"({"bold":true})", "Heading1", para(ppr(H1), run_with(R"(<w:b w:val="0"/>)")), true},
      {"bold False is on", R"({"bold":true})", "Heading1", para(ppr(H1), run_with(R"(<w:b w:val="False"/>)")), false},
      {"bold on a blank run does not count", R"({"bold":true})", "Heading1",
       para(ppr(H1), BARE + "<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">\u3000 </w:t></w:r>"), true},
      {"bold on a comment-reference run does not count", R"({"bold":true})", "Heading1",
       para(ppr(H1), BARE + R"(<w:r><w:rPr><w:b/></w:rPr><w:commentReference w:id="1"/><w:t>x</w:t></w:r>)"), true},
      {"text run with a picture is tested", R"({"bold":true})", "Heading1",
       para(ppr(H1), R"(<w:r><w:rPr><w:b/></w:rPr><w:drawing><wp:inline/></w:drawing><w:t>图</w:t></w:r>)"), false},
      {"East Asian font differs", R"({"zh_font":"黑体"})", "Heading1",
       para(ppr(H1), run_with(R"(<w:rFonts w:eastAsia="宋体"/>)")), true},
      {"East Asian font under its other name meets", R"({"zh_font":"黑体"})", "Heading1",
       para(ppr(H1), run_with(R"(<w:rFonts w:eastAsia="SimHei"/>)")), false},
      {"run without fonts", R"({"zh_font":"黑体"})", "Heading1", para(ppr(H1), run_with("<w:b/>")), true},
      {"run without properties", R"({"zh_font":"黑体"})", "Heading1", para(ppr(H1), BARE), true},
      // Fonts are judged where the record names one, as the run writer writes them.
      {"size asked, Latin font not compared", R"({"sz":32})", "Heading1",
       para(ppr(H1), run_with(R"(<w:rFonts w:ascii="Arial"/><w:sz w:val="32"/>)", "Chapter")), false},
      {"nothing of fonts asked, Latin font not compared", R"({"bold":false,"align":""})", "Heading1",
       para(ppr(H1), run_with(R"(<w:rFonts w:ascii="Arial"/>)")), false},
      {"size differs", R"({"sz":32})", "Heading1", para(ppr(H1), run_with(R"(<w:sz w:val="30"/>)")), true},
      {"size not a whole number", R"({"sz":32})", "Heading1", para(ppr(H1), run_with(R"(<w:sz w:val="24.5"/>)")), true},
      {"size name under sz asks nothing", R"({"sz":"小二"})", "Heading1", para(ppr(H1), run_with(R"(<w:sz w:val="36"/>)")),
       false},
      {"align differs", R"({"align":"center"})", "Heading1", para(ppr(H1 + R"(<w:jc w:val="left"/>)"), BARE), true},
      {"jc without val", R"({"align":"center"})", "Heading1", para(ppr(H1 + "<w:jc/>"), BARE), true},
      {"before 0 within 20", R"({"before_pt":0})", "Heading1", para(ppr(H1 + R"(<w:spacing w:before="20"/>)"), BARE), false},
      {"before 0 off by 21", R"({"before_pt":0})", "Heading1", para(ppr(H1 + R"(<w:spacing w:before="21"/>)"), BARE), true},
      {"before 7.5 asks 140", R"({"before_pt":7.5})", "Heading1", para(ppr(H1 + R"(<w:spacing w:before="160"/>)"), BARE),
       false},
      {"before 7.5 off by 21", R"({"before_pt":7.5})", "Heading1",
       para(ppr(H1 + R"(<w:spacing w:before="161"/>)"), BARE), true},
      {"after missing reads 0", R"({"after_pt":12})", "Heading1",
       para(ppr(H1 + R"(<w:spacing w:before="0"/>)"), BARE), true},
      {"after not a whole number", R"({"after_pt":12})", "Heading1",
       para(ppr(H1 + R"(<w:spacing w:after="240.0"/>)"), BARE), true},
      {"lines missing reads 0", R"({"before_lines":1})", "Heading1",
       para(ppr(H1 + R"(<w:spacing w:before="0"/>)"), BARE), true},
      {"lines within 5 hundredths", R"({"before_lines":1})", "Heading1",
       para(ppr(H1 + R"(<w:spacing w:beforeLines="96"/>)"), BARE), false},
      {"lines differ", R"({"before_lines":1})", "Heading1",
       para(ppr(H1 + R"(<w:spacing w:beforeLines="50"/>)"), BARE), true},
  };
  // Tolerances match those for body text: 7.5 pt asks for 140 and accepts 160, and
  // beforeLines="96" passes for one line. An absent spacing value reads as 0, so 12 pt after is
  // missed when only w:before is present. A value such as "240.0" is not a whole number and fails,
  // though it would equal the 12 pt asked. Bold counts on a run with both a picture and text, but
  // not on a blank run or one that holds a comment reference, even if that run has text as well.
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(c.p);
    // With no styles to consult, a paragraph that carries the right style id still gets no credit
    // for what that style might define.
    EXPECT_EQ(_heading_needs_fix(fixture::first_p(d), fixture::spec(c.rec), c.target, NO_STYLES), c.want);
  }
}

// The target is returned as it stands when it is missing, empty or defined in the table. Otherwise
// the names are searched for a heading of the wanted level, and the target comes back unchanged if
// none fits. For "Tmpl2" at level 2, "TOC 2" is passed over although it ends in the right number,
// and "  Heading 2 " matches once its spaces are stripped, giving "h2".
TEST(HeadingStyle, Resolution) {
  // The order of the pairs matters: where two names both read as level 1, the row expects the id
  // listed first.
  const auto table = fixture::styles_named;
  const struct {
    const char* name;
    std::optional<std::string> target;
    StylesMap styles;
    int lvl;
    // The style id, not its name. No value is expected only where the target had none.
    std::optional<std::string> want;
  } CASES[] = {
      {"missing target", std::nullopt, table({{"a", "heading 1"}}), 1, std::nullopt},
      {"empty target", "", table({{"a", "heading 1"}}), 1, ""},
      {"defined target kept", "Tmpl1", table({{"a", "heading 1"}, {"Tmpl1", "x"}}), 1, "Tmpl1"},
      {"TOC style skipped, spaces stripped", "Tmpl2", table({{"toc2", "TOC 2"}, {"h2", "  Heading 2 "}}), 2, "h2"},
      {"Char style is no heading", "Tmpl1", table({{"h1c", "Heading 1 Char"}}), 1, "Tmpl1"},
      {"1级标题", "T", table({{"x", "1级标题"}}), 1, "x"},
      {"标题1", "T", table({{"x", "标题1"}}), 1, "x"},
      {"标题 3", "T", table({{"x", "标题 3"}}), 3, "x"},
      {"一级标题 is no level", "T", table({{"x", "一级标题"}}), 1, "T"},
      {"name from the id", "T", table({{"Heading3", "Heading3"}}), 3, "Heading3"},
      {"earlier style wins", "T", table({{"first", "heading 1"}, {"second", "Heading1"}}), 1, "first"},
      {"目录 names skipped", "T", table({{"m", "标题1目录"}}), 1, "T"},
      {"style without a name", "T", table({{"n", std::nullopt}}), 1, "T"},
      {"empty table", "T", StylesMap(), 1, "T"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // Comparing optionals keeps the first two rows apart, since an optional holding an empty
    // string does not equal an empty optional.
    EXPECT_EQ(_resolve_heading_style(c.target, c.styles, c.lvl), c.want);
  }
}

// What the writers write, the tests accept: a rewritten paragraph needs no second fix.
TEST(NeedsFixAfterWriters, BodyRecordsHold) {
  // The values come in mixed forms on purpose of coverage: numbers, numbers as text such as "21",
  // and text with a unit such as "6磅". Writer and judge must read each form alike, or a paragraph
  // just written would be reported again. Some records also combine wishes that compete, such as
  // before_lines with before_pt, or hanging_cm with hanging_chars.
  const char* const RECORDS[] = {
      R"({"zh_font":"宋体","sz":24,"size":"小四","indent_chars":2,"indent_type":"first","line_rule":"auto","line_val":360})",
      R"({"zh_font":"宋体","en_font":"Arial","sz":"21","align":"both","before_pt":0,"after_pt":"6磅","line_rule":"exact","line_val":"20磅","bold":true})",
      R"({"zh_font":"黑体","align":"center","indent_type":"none","before_pt":7.5,"line_rule":"atLeast","line_val":12})",
      R"({"zh_font":"宋体","sz":21,"hanging_cm":0.74,"hanging_chars":2,"indent_type":"hanging","line_rule":"single","line_val":240})",
      R"({"en_font":"Times New Roman","indent_chars":1.5,"line_val":22})",
      R"({"size":"五号","sz":21})",  // no font asked: the runs keep none, and that conforms
      R"({"before_lines":0.5,"after_lines":1,"before_pt":12})",
      R"({"align":"both"})",
  };
  // Three starting states: nothing set; formatting that clashes with most wishes, with a hyperlink
  // run and a comment reference mixed in; and a first-line indent of 3 characters beside a picture
  // run. The clashing one shows that old values are replaced or removed rather than left beside
  // the new ones.
  const std::string PARAS[] = {
      para("", "<w:r><w:t>正文</w:t></w:r>"),
      para(ppr(R"(<w:pStyle w:val="Body"/><w:ind w:left="420" w:hanging="420"/><w:spacing w:line="300"/><w:jc w:val="left"/>)"),
           run_with(R"(<w:rFonts w:ascii="Arial" w:eastAsia="楷体" w:hint="eastAsia"/><w:b w:val="0"/><w:sz w:val="28"/><w:color w:val="FF0000"/>)") +
               R"(<w:hyperlink><w:r><w:t>链接 text</w:t></w:r></w:hyperlink><w:r><w:commentReference w:id="1"/></w:r>)"),
      para(ppr(R"(<w:ind w:firstLineChars="300"/>)"),
           "<w:r><w:t>图文</w:t></w:r>" + std::string(R"(<w:r><w:drawing><wp:inline/></w:drawing></w:r>)")),
  };
  for (const char* rec : RECORDS) {
    for (const auto& p_xml : PARAS) {
      SCOPED_TRACE(std::string(rec) + " on " + p_xml);
      // Parsed again for each pair, because the writers change the paragraph in place and a second
      // record would otherwise start from the first one's result.
      auto d = fixture::doc(p_xml);
      auto p = fixture::first_p(d);
      const Json spec = fixture::spec(rec);
      // Both writers have to run before the check: this one handles the runs and the next the
      // paragraph properties, while the judge looks at both.
      _format_runs(p, spec);
      _set_para_format(p, spec);
      EXPECT_FALSE(_para_needs_fix(p, spec, NO_STYLES));
    }
  }
}

TEST(NeedsFixAfterWriters, TextBoxParagraphHolds) {
  // The picture run that anchors a text box is left alone by the run writer; its text
  // box's own runs are rewritten and tested in their own right.
  auto d = fixture::doc(
      R"(<w:p><w:r><w:t>见</w:t></w:r><w:r><w:drawing><wp:anchor><a:graphic><a:graphicData><wps:wsp><wps:txbx>)"
      R"(<w:txbxContent><w:p><w:r><w:t>框内文字</w:t></w:r></w:p></w:txbxContent></wps:txbx></wps:wsp>)"
      R"(</a:graphicData></a:graphic></wp:anchor></w:drawing></w:r></w:p>)");
  auto p = fixture::first_p(d);
  const Json spec = fixture::spec(R"({"zh_font":"宋体","sz":24})");
  // Gives the last check its meaning: before the writers run, the text carries neither the font
  // nor the size asked.
  EXPECT_TRUE(_para_needs_fix(p, spec, NO_STYLES));
  _format_runs(p, spec);
  _set_para_format(p, spec);
  EXPECT_FALSE(_para_needs_fix(p, spec, NO_STYLES));
}

TEST(NeedsFixAfterWriters, AFirstLineAndAHangingIndentAtOnceHoldInTheHangingForm) {
  // The writer writes such a record with its hanging indent alone; the test accepts that,
  // so a second fix changes and records nothing.
  const char* const RECORDS[] = {
      R"({"zh_font":"宋体","indent_chars":2,"hanging_cm":0.74})",
      R"({"indent_type":"first","indent_chars":2,"hanging_chars":2})",
      R"({"indent_type":"none","indent_chars":0,"hanging_cm":0.74})",
  };
  // The paragraph starts with firstLineChars="200", which would meet an indent of 2 characters by
  // itself. The second and third records ask for no font, so there only the missing hanging indent
  // can make the first check true. The third also asks for no indent, yet still has to end in the
  // hanging form.
  for (const char* rec : RECORDS) {
    SCOPED_TRACE(rec);
    auto d = fixture::doc(para(ppr(R"(<w:ind w:firstLineChars="200"/>)"), "<w:r><w:t>[1] 作者. 题名[J]. 2020.</w:t></w:r>"));
    auto p = fixture::first_p(d);
    const Json spec = fixture::spec(rec);
    EXPECT_TRUE(_para_needs_fix(p, spec, NO_STYLES)) << "a first-line indent is no hanging one";
    _format_runs(p, spec);
    _set_para_format(p, spec);
    EXPECT_FALSE(_para_needs_fix(p, spec, NO_STYLES));
  }
}

TEST(NeedsFixAfterWriters, HeadingRecordsHold) {
  // Used only to find the heading style. The judge below gets NO_STYLES, so a value counts only if
  // the writers put it on the paragraph or its runs.
  StylesMap styles;
  StyleRecord h;
  h.name = "heading 1";
  styles.put(std::string("1"), h);  // the thesis's own level-1 heading, by name
  const char* const RECORDS[] = {
      R"({"zh_font":"黑体"})",
      R"({"zh_font":"黑体","sz":32,"size":"三号","bold":true,"align":"center","before_pt":24,"after_pt":18,"line_rule":"exact","line_val":20,"page_break_before":true})",
      R"({"en_font":"Arial","sz":"30","align":"左","before_pt":"0","line_rule":"auto","line_val":"1.5"})",
      R"({"sz":28,"line_val":24})",
  };
  const std::string PARAS[] = {
      para("", "<w:r><w:t>第一章 绪论</w:t></w:r>"),
      para(ppr(R"(<w:pStyle w:val="Normal"/><w:spacing w:before="0"/><w:jc w:val="both"/>)"),
           run_with(R"(<w:rFonts w:ascii="Calibri" w:eastAsia="宋体"/><w:sz w:val="24"/>)", "第一章") +
               "<w:r><w:t> 绪论</w:t></w:r>"),
  };
  // "TemplateHeading1" is not a key of the map, so the search goes by name, finds "heading 1" and
  // returns its id "1".
  const std::optional<std::string> target = _resolve_heading_style(std::string("TemplateHeading1"), styles, 1);
  // Stops the test here if the id is wrong, since the writer and both checks below work with this
  // target.
  ASSERT_EQ(target, "1");
  for (const char* rec : RECORDS) {
    for (const auto& p_xml : PARAS) {
      SCOPED_TRACE(std::string(rec) + " on " + p_xml);
      auto d = fixture::doc(p_xml);
      auto p = fixture::first_p(d);
      const Json spec = fixture::spec(rec);
      // True for every pair whatever the record asks, because neither paragraph carries style "1":
      // the first has no style and the second has "Normal".
      EXPECT_TRUE(_heading_needs_fix(p, spec, target, NO_STYLES));
      _format_runs(p, spec);
      // Unlike the body tests this passes the target. The run writer is not given it, so the style
      // id the last check needs has to be written here.
      _set_para_format(p, spec, target);
      EXPECT_FALSE(_heading_needs_fix(p, spec, target, NO_STYLES));
    }
  }
}

// Word writes most fonts through the theme: the document defaults' minorEastAsia, a
// heading style's majorEastAsia. The font a reader sees is the one the nearest level
// names, by name or through the theme.
TEST(BodyNeedsFix, FontsNamedThroughTheTheme) {
  using docx::PropDict;
  // Builds run properties with the single key eastAsiaTheme. The font is then known only by its
  // theme slot, and its name has to be looked up in styles.theme. The span presents the one local
  // entry as a range of length one.
  auto east_asia_theme = [](std::string_view which) {
    const PropDict::Entry e{"eastAsiaTheme", PropDict::Kind::text, which};
    return PropDict::of(std::span(&e, 1));
  };
  StylesMap styles;
  // The two slots hold different fonts, so the answer shows which slot was followed.
  styles.theme.minor_east_asia = "宋体";
  styles.theme.major_east_asia = "黑体";
  // The lowest level: it decides only when neither the run, its character style nor the
  // paragraph's style names a Chinese font.
  styles.doc_rpr = east_asia_theme("minorEastAsia");
  StyleRecord heading;
  heading.name = "heading 1";
  heading.type = "paragraph";
  heading.rpr = east_asia_theme("majorEastAsia");
  // The key is the id that w:pStyle refers to in H1 below; the name "heading 1" plays no part in
  // that lookup. The character style is likewise reached through its key "c".
  styles.put(std::string("1"), heading);
  StyleRecord strong;
  strong.name = "Strong Chinese";
  strong.type = "character";
  strong.rpr = east_asia_theme("majorEastAsia");
  styles.put(std::string("c"), strong);

  const std::string H1 = ppr(R"(<w:pStyle w:val="1"/>)");
  // Each row adds a level that should win over the ones below it. A bare run shows 宋体 from the
  // defaults; with rStyle "c" it shows 黑体 through majorEastAsia and so misses a wish for 宋体; a
  // font named on the run beats that style again. Within one w:rFonts the theme attribute beats
  // the name beside it, so eastAsia="宋体" with majorEastAsia still shows 黑体.
  const Case CASES[] = {
      {"the defaults' theme font", R"({"zh_font":"宋体"})", para("", "<w:r><w:t>正文</w:t></w:r>"), false},
      {"a named font over the theme", R"({"zh_font":"宋体"})", para("", run_with(R"(<w:rFonts w:eastAsia="楷体"/>)")),
       true},
      {"a character style's theme font", R"({"zh_font":"宋体"})", para("", run_with(R"(<w:rStyle w:val="c"/>)")), true},
      {"the run's named font over its character style's theme",
       R"({"zh_font":"宋体"})", para("", run_with(R"(<w:rStyle w:val="c"/><w:rFonts w:eastAsia="宋体"/>)")), false},
      {"the run's own theme font over a named one beside it", R"({"zh_font":"宋体"})",
       para("", run_with(R"(<w:rFonts w:eastAsia="宋体" w:eastAsiaTheme="majorEastAsia"/>)")), true},
      {"the heading style's theme font", R"({"zh_font":"黑体"})", para(H1, "<w:r><w:t>绪论</w:t></w:r>"), false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(c.p);
    // Passes the filled map, where the earlier tables pass NO_STYLES; with an empty map the theme
    // slots could not be turned into font names.
    EXPECT_EQ(_para_needs_fix(fixture::first_p(d), fixture::spec(c.rec), styles), c.want);
  }
  // The change list's "before" names the font the reader saw.
  auto d = fixture::doc(para(H1, "<w:r><w:t>绪论</w:t></w:r>"));
  // The run has no font of its own, so 黑体 can only come from style "1" by way of majorEastAsia.
  // The second part, 无缩进, says "no indent", as neither the paragraph nor the style sets one.
  EXPECT_EQ(_current_fmt(fixture::first_p(d), styles), "字体黑体 / 无缩进");
}
