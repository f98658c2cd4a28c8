// Requirement records from style definitions and real paragraphs, their merge, and the
// heading level a style names.
#include <gtest/gtest.h>

#include "core/format_profile/format_profile.h"
#include "fixtures.h"

using format_profile::_merge_specs;
using format_profile::_para_direct_fmt;
using format_profile::_para_xml_spec;
using format_profile::_style_level;
using format_profile::_style_spec;

// Compared as compact JSON text, so key order and 2 versus 2.0 both count.
static std::string spec_text(const Json& rpr, const Json& ppr) { return _style_spec(rpr, ppr).dump(); }

// Values come in as the raw strings of the document's XML and leave as typed requirements. Spacing
// goes from twips to whole points by flooring: 156 / 20 = 7.8 gives 7, and -10 / 20 = -0.5 gives
// -1. A hanging indent keeps its full quotient over 567 twips per centimetre, and an auto line
// keeps its value unconverted.
TEST(StyleSpec, RecordsFromStyleProperties) {
  const struct {
    const char* name;
    // A null attribute reads as a missing one. A Chinese font in `hAnsi` beside a Latin `ascii`
    // yields neither font key. `sz` stays in half-points; empty text or text with a unit drops
    // that key and leaves the others.
    const char* rpr;
    // First-line twips are divided by one character's width, `sz` times 10, with 24 assumed where
    // no size is set: 420 / 240 = 1.75 rounds to 2, and at size 28, 425 / 280 = 1.52 also gives 2.
    // A chars value wins over twips unless it is zero with twips beside it. A hanging value wins
    // over first-line ones even when its amount is unreadable.
    const char* ppr;
    // `indent_chars` is a rounded integer and prints as 2, `hanging_chars` is a quotient by 100
    // and prints as 2.0; a change of either number type fails these rows.
    const char* want;
  } CASES[] = {
      {"nothing", "{}", "{}", "{}"},
      {"all three fonts", R"({"ascii":"Times New Roman","eastAsia":"黑体","hAnsi":"Times New Roman"})", "{}",
       R"({"zh_font":"黑体","en_font":"Times New Roman"})"},
      {"ascii alone is no Chinese font", R"({"ascii":"Times New Roman","eastAsia":null,"hAnsi":null})", "{}",
       R"({"en_font":"Times New Roman"})"},
      {"chinese font in hAnsi leaves latin open", R"({"ascii":"Times New Roman","hAnsi":"宋体"})", "{}", "{}"},
      {"spacing in lines beside points", "{}", R"({"before":"40","beforeLines":"50","after":"0","afterLines":"0"})",
       R"({"before_lines":0.5,"after_pt":0})"},
      {"size and bold", R"({"sz":"24","bold":false})", "{}", R"({"sz":24,"bold":false})"},
      {"empty size", R"({"sz":""})", "{}", "{}"},
      {"size with unit is left out", R"({"sz":"12pt","bold":true})", "{}", R"({"bold":true})"},
      {"hanging chars", "{}", R"({"hangingChars":"200","leftChars":"200"})",
       R"({"indent_type":"hanging","hanging_chars":2.0})"},
      {"hanging twips", "{}", R"({"hanging":"567"})", R"({"indent_type":"hanging","hanging_cm":1.0})"},
      {"hanging full quotient", "{}", R"({"hanging":"420"})",
       R"({"indent_type":"hanging","hanging_cm":0.7407407407407407})"},
      // A first-line indent to the nearest whole character, as the page shows it.
      {"first line chars 171 is two", "{}", R"({"firstLineChars":"171","firstLine":"342"})",
       R"({"indent_type":"first","indent_chars":2})"},
      {"first line chars half a character up", "{}", R"({"firstLineChars":"150","firstLine":null})",
       R"({"indent_type":"first","indent_chars":2})"},
      {"first line chars 149 is one", "{}", R"({"firstLineChars":"149"})", R"({"indent_type":"first","indent_chars":1})"},
      {"first line twips in 12-pt characters", "{}", R"({"firstLine":"480"})",
       R"({"indent_type":"first","indent_chars":2})"},
      {"first line twips without a size", "{}", R"({"firstLine":"420"})", R"({"indent_type":"first","indent_chars":2})"},
      {"first line twips in the run's size", R"({"sz":"21"})", R"({"firstLine":"420"})",
       R"({"sz":21,"indent_type":"first","indent_chars":2})"},
      {"first line twips in a heading's size", R"({"sz":"28"})", R"({"firstLine":"425"})",
       R"({"sz":28,"indent_type":"first","indent_chars":2})"},
      {"zero chars give way to the twips beside them", "{}", R"({"firstLineChars":"0","firstLine":"500"})",
       R"({"indent_type":"first","indent_chars":2})"},
      {"zero chars alone are no indent", "{}", R"({"firstLineChars":"0"})",
       R"({"indent_type":"first","indent_chars":0})"},
      {"unreadable hanging stands without amount", "{}", R"({"hangingChars":"x","firstLineChars":"200"})",
       R"({"indent_type":"hanging"})"},
      {"auto line", "{}", R"({"line":"360","lineRule":null,"before":null,"after":null})",
       R"({"line_rule":"auto","line_val":360})"},
      {"exact line", "{}", R"({"line":"312","lineRule":"exact"})", R"({"line_rule":"exact","line_val":15})"},
      {"at least line", "{}", R"({"line":"400","lineRule":"atLeast"})",
       R"({"line_rule":"atLeast","line_val":20})"},
      {"rule without line", "{}", R"({"lineRule":"exact"})", "{}"},
      {"line not a number", "{}", R"({"line":"1.5","lineRule":"auto"})", "{}"},
      {"spacing floors", "{}", R"({"before":"0","after":"156"})", R"({"before_pt":0,"after_pt":7})"},
      {"negative spacing floors down", "{}", R"({"before":"-10"})", R"({"before_pt":-1})"},
      {"alignment and key order", R"({"sz":"28","eastAsia":"宋体"})", R"({"after":"240","jc":"center"})",
       R"({"zh_font":"宋体","sz":28,"align":"center","after_pt":12})"},
      // A centred title's first-line indent (the body style's, showing through) only
      // pushes it off the centre: no requirement. An indent of zero still says none.
      {"centred line asks no indent", R"({"sz":"32"})", R"({"jc":"center","firstLineChars":"200","firstLine":"643"})",
       R"({"sz":32,"align":"center"})"},
      {"centred line in twips asks no indent", R"({"sz":"32"})", R"({"jc":"center","firstLine":"643"})",
       R"({"sz":32,"align":"center"})"},
      {"centred line keeps its zero indent", "{}", R"({"jc":"center","firstLineChars":"0"})",
       R"({"align":"center","indent_type":"first","indent_chars":0})"},
      {"centred line keeps its hanging indent", "{}", R"({"jc":"center","hangingChars":"200"})",
       R"({"align":"center","indent_type":"hanging","hanging_chars":2.0})"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(spec_text(Json::parse(c.rpr), Json::parse(c.ppr)), c.want);
  }
  // A null record and a record with nothing set both give an empty object, not a JSON null.
  EXPECT_EQ(_style_spec(nullptr).dump(), "{}");
  docx::StyleRecord empty;
  EXPECT_EQ(_style_spec(&empty).dump(), "{}");
}

// Values stay raw here, a size remaining the string "28"; bold alone becomes a boolean. Runs that
// are direct children are tried in order, and the first to yield a recorded property ends the
// search, with nothing gathered from later ones. Bold set to 0 is such a property, so the next
// run's size is not picked up; italic is not.
TEST(ParaDirectFmt, ReadsOnlyWhatTheParagraphSets) {
  const struct {
    const char* name;
    const char* body;
    const char* want_run;
    // One indent group is taken: `firstLineChars` hides `firstLine`, and `hanging` brings `left`
    // along and hides `firstLine`. Later steps thus get no two competing amounts for one indent.
    const char* want_par;
  } CASES[] = {
      {"bold off in first run stops the search",
       R"(<w:p><w:r><w:rPr><w:b w:val="0"/></w:rPr><w:t>a</w:t></w:r><w:r><w:rPr><w:sz w:val="28"/></w:rPr></w:r></w:p>)",
       R"({"bold":false})", "{}"},
      {"bold without value", R"(<w:p><w:r><w:rPr><w:b/></w:rPr></w:r></w:p>)", R"({"bold":true})", "{}"},
      {"run without properties is passed over",
       R"(<w:p><w:r><w:t>a</w:t></w:r><w:r><w:rPr><w:sz w:val="28"/></w:rPr></w:r></w:p>)", R"({"sz":"28"})",
       "{}"},
      {"run properties that set nothing are passed over",
       R"(<w:p><w:r><w:rPr><w:i/></w:rPr></w:r><w:r><w:rPr><w:rFonts w:eastAsia="黑体" w:ascii=""/></w:rPr></w:r></w:p>)",
       R"({"eastAsia":"黑体"})", "{}"},
      {"runs nested in a hyperlink are not read",
       R"(<w:p><w:hyperlink><w:r><w:rPr><w:sz w:val="30"/></w:rPr></w:r></w:hyperlink></w:p>)", "{}", "{}"},
      {"indent takes one group",
       R"(<w:p><w:pPr><w:ind w:firstLineChars="200" w:firstLine="480"/></w:pPr></w:p>)", "{}",
       R"({"firstLineChars":"200"})"},
      {"left chars alone records nothing", R"(<w:p><w:pPr><w:ind w:leftChars="200"/></w:pPr></w:p>)", "{}", "{}"},
      {"hanging with left",
       R"(<w:p><w:pPr><w:ind w:hanging="420" w:left="420" w:firstLine="10"/></w:pPr></w:p>)", "{}",
       R"({"hanging":"420","left":"420"})"},
      {"spacing and alignment",
       R"(<w:p><w:pPr><w:jc w:val="center"/><w:spacing w:before="120" w:line="360" w:lineRule="auto"/></w:pPr></w:p>)",
       "{}", R"({"jc":"center","line":"360","before":"120","lineRule":"auto"})"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto doc = fpt::parse_body(c.body);
    auto [run, par] = _para_direct_fmt(fpt::first_para(doc));
    EXPECT_EQ(run, Json::parse(c.want_run));
    EXPECT_EQ(par, Json::parse(c.want_par));
  }
}

// The style's properties, resolved through `basedOn`, are overlaid attribute by attribute before
// the record is made. In the first row the run's 28 replaces the style's 24, but `firstLine` 0
// lands beside the inherited `firstLineChars` 200; chars outrank twips, so the indent stays 200 /
// 100 = 2.
TEST(ParaXmlSpec, OverlaysDirectFormattingOnTheOwnStyle) {
  // Child sets an alignment and a Latin font and takes the rest from Body: 宋体, 24 half-points and
  // two characters of indent. Its left alignment replaces Body's justified one, the nearer style
  // in the chain winning.
  const docx::StylesMap styles = fpt::styles_of(
      fpt::style("Body", "body", R"(<w:rFonts w:eastAsia="宋体"/><w:sz w:val="24"/>)",
                 R"(<w:ind w:firstLineChars="200"/><w:jc w:val="both"/>)") +
      fpt::style("Base", "base", R"(<w:b/>)") +
      R"(<w:style w:type="paragraph" w:styleId="Child"><w:name w:val="child"/><w:basedOn w:val="Body"/>)"
      R"(<w:pPr><w:jc w:val="left"/></w:pPr><w:rPr><w:rFonts w:ascii="Arial"/></w:rPr></w:style>)");
  const struct {
    const char* name;
    const char* body;
    const char* want;
  } CASES[] = {
      {"direct first line zero keeps the style's chars",
       R"(<w:p><w:pPr><w:pStyle w:val="Body"/><w:ind w:firstLine="0"/></w:pPr><w:r><w:rPr><w:sz w:val="28"/></w:rPr></w:r></w:p>)",
       R"({"zh_font":"宋体","sz":28,"align":"both","indent_type":"first","indent_chars":2})"},
      {"no style reference: direct formatting alone",
       R"(<w:p><w:r><w:rPr><w:sz w:val="21"/></w:rPr></w:r></w:p>)", R"({"sz":21})"},
      {"unknown style: direct formatting alone",
       R"(<w:p><w:pPr><w:pStyle w:val="Nope"/><w:jc w:val="right"/></w:pPr></w:p>)", R"({"align":"right"})"},
      {"the style shows what its chain gives, the Chinese font not from ascii",
       R"(<w:p><w:pPr><w:pStyle w:val="Child"/></w:pPr></w:p>)",
       R"({"zh_font":"宋体","en_font":"Arial","sz":24,"align":"left","indent_type":"first","indent_chars":2})"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto doc = fpt::parse_body(c.body);
    EXPECT_EQ(_para_xml_spec(fpt::first_para(doc), &styles).dump(), c.want);
  }
  auto doc = fpt::parse_body(R"(<w:p><w:pPr><w:pStyle w:val="Body"/></w:pPr></w:p>)");
  EXPECT_EQ(_para_xml_spec(fpt::first_para(doc)).dump(), "{}") << "without styles only direct formatting counts";
}

// The second record overrides the first. An overwritten key keeps its place and a new one goes to
// the end, which the text comparison pins.
TEST(MergeSpecs, CommentValuesOverrideKeyByKey) {
  // No key drags a related one along: `single` replaces the rule while the 360 set for the auto
  // rule stays.
  EXPECT_EQ(_merge_specs(Json::parse(R"({"line_rule":"auto","line_val":360})"),
                         Json::parse(R"({"line_rule":"single"})"))
                .dump(),
            R"({"line_rule":"single","line_val":360})");
  // A null on the overriding side means nothing was asked, so the 2 survives instead of being
  // erased.
  EXPECT_EQ(_merge_specs(Json::parse(R"({"indent_type":"first","indent_chars":2})"),
                         Json::parse(R"({"indent_type":"first","indent_chars":null})"))
                .dump(),
            R"({"indent_type":"first","indent_chars":2})");
  EXPECT_EQ(_merge_specs(nullptr, nullptr).dump(), "{}");
  // Lines and points exclude each other per side: `before_pt` removes `before_lines`, while
  // `after_lines` on the other side is untouched.
  EXPECT_EQ(_merge_specs(Json::parse(R"({"before_lines":0.5,"after_lines":1})"), Json::parse(R"({"before_pt":12})")).dump(),
            R"({"after_lines":1,"before_pt":12})")
      << "a comment's points replace the style's lines on that side";
  // `size` and `sz` are separate keys, so the name joins the number instead of replacing it. 小三 is
  // 15 pt, hence 30 half-points.
  EXPECT_EQ(_merge_specs(Json::parse(R"({"sz":24,"bold":true})"), Json::parse(R"({"size":"小三","sz":30})")).dump(),
            R"({"sz":30,"bold":true,"size":"小三"})");
}

// The id is tried before the name, so Heading3 named 标题 1 is level 3, while a3 gives no level and
// falls through to its name. A single digit is read, heading 10 giving 1, and a full-width space
// and digit are accepted. A contents style gives no level although it ends in a digit.
TEST(StyleLevel, FromIdThenName) {
  using O = std::optional<std::string>;
  const struct {
    O sid, name;
    // Empty means no level, which differs from 0, the level that Heading 0 gives; test the
    // optional itself and not the number's truth.
    std::optional<int> want;
  } CASES[] = {
      {"Heading2", "heading 2", 2}, {"2", "heading 2", 2},   {"Heading1Char", "Heading 1 Char", 1},
      {"a3", "标题 3", 3},           {"TOC1", "toc 1", {}},   {"Heading 0", {}, 0},
      {{}, "heading 10", 1},        {"Heading3", "标题 1", 3}, {"x", "标题\u3000２", 2},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.sid.value_or("<none>") + " / " + c.name.value_or("<none>"));
    EXPECT_EQ(_style_level(c.sid, c.name), c.want);
  }
}
