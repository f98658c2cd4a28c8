/*
 * Checks the functions that write formatting into paragraphs and runs, from a record of wanted
 * values or from a style change that must keep the look. The simpler tests call one writer and
 * compare the children of w:pPr or w:rPr, as text and in order. The tests of whole repairs read
 * the paragraph with its styles, list its faults against a requirement, write them with
 * _write_faults and read it again, expecting no fault to remain. The styles, with any numbering
 * indents, must be complete before the first reading, because inherited values decide what has to
 * be written.
 */
#include <gtest/gtest.h>

#include "core/doc/judgement/conformance.h"
#include "core/doc/records/numbering.h"
#include "core/headings_fix/para_format.h"
#include "fixture.h"
#include "styles_fixture.h"

using namespace headings_fix;
using docx::W_PPR;
using docx::W_R;
using docx::W_RPR;

// An indent in characters is written in hundredths of a character and in twips, here 240 to a
// character: 2 gives 200 and 480. Both products are cut, not rounded: 2.01 times 100 falls just
// under 201 in floating point and gives 200, and times 240 it is 482.4 and gives 482. The lengths
// fit 567 twips to a centimetre with ties going to the even number: 1.5 cm is 850.5 and gives 850,
// 2.5 cm is 1417.5 and gives 1418, one more than the page margin tests want for 2.5 cm.
TEST(ParaWriter, RebuildsParagraphProperties) {
  const std::optional<std::string> NO_STYLE;
  // Points are cut to whole ones and multiplied by 20: 6.5 pt gives 120. Lines are written in
  // hundredths, 0.5 as 50, and win over points in the same record; points asked alone remove the
  // old lines and automatic spacing of that side, which would otherwise hide them. line_val is in
  // points for an exact line, 20 giving 400, but is written as it stands for an auto one, 360
  // staying 360.
  const struct {
    const char* name;
    const char* ppr;  // inside <w:p>, before one run
    const char* rec;
    // No value leaves the style alone. An id equal to the present one is no change of style, so
    // direct formatting stays; only a different id clears it.
    std::optional<std::string> style;
    // The children in order, each with its attributes in order, so a child at the wrong schema
    // place fails. A hanging indent has left equal to hanging, which puts the first line at the
    // margin and the later lines further in.
    const char* want;
  } CASES[] = {
      {"new properties with alignment", "", R"({"align":"center"})", NO_STYLE, "jc(val=center)"},
      {"empty record and no properties", "", "{}", NO_STYLE, ""},
      {"style replaced where it stands, direct indent dropped",
       R"(<w:pPr><w:keepNext/><w:pStyle w:val="Old"/><w:ind w:firstLine="1"/></w:pPr>)", R"({"align":"center"})", "H1",
       "keepNext pStyle(val=H1) jc(val=center)"},
      {"new style goes first", R"(<w:pPr><w:keepNext/><w:jc w:val="left"/></w:pPr>)", "{}", "H1", "pStyle(val=H1) keepNext"},
      // What the record leaves out stays as the reader saw it...
      {"empty record keeps alignment, spacing, indent and page break",
       R"(<w:pPr><w:pageBreakBefore/><w:spacing w:before="240"/><w:ind w:left="420"/><w:jc w:val="center"/></w:pPr>)", "{}",
       NO_STYLE, "pageBreakBefore spacing(before=240) ind(left=420) jc(val=center)"},
      {"the same style given again keeps them too",
       R"(<w:pPr><w:pStyle w:val="H1"/><w:ind w:left="420"/><w:jc w:val="center"/></w:pPr>)", R"({"after_pt":6})", "H1",
       "pStyle(val=H1) spacing(after=120) ind(left=420) jc(val=center)"},
      // ... unless the paragraph takes another style, whose look then shows.
      {"another style drops direct alignment, spacing and indent",
       R"(<w:pPr><w:pStyle w:val="Old"/><w:spacing w:before="240"/><w:ind w:left="420"/><w:jc w:val="center"/></w:pPr>)", "{}",
       "H1", "pStyle(val=H1)"},
      {"hanging 0.74 cm", "", R"({"hanging_cm":0.74})", NO_STYLE, "ind(left=420,hanging=420)"},
      {"hanging 1.5 cm rounds half to even", "", R"({"hanging_cm":1.5})", NO_STYLE, "ind(left=850,hanging=850)"},
      {"hanging 2.5 cm", "", R"({"hanging_cm":2.5})", NO_STYLE, "ind(left=1418,hanging=1418)"},
      // Word shows the characters over the length; the twips beside them are theirs.
      {"hanging by length and characters", "", R"({"hanging_cm":0.74,"hanging_chars":2})", NO_STYLE,
       "ind(left=480,hanging=480,leftChars=200,hangingChars=200)"},
      {"hanging 0 is present", R"(<w:pPr><w:ind w:firstLineChars="200"/></w:pPr>)", R"({"hanging_chars":0})", NO_STYLE,
       "ind(leftChars=0,hangingChars=0,left=0,hanging=0)"},
      {"first line 2 chars", "", R"({"indent_type":"first","indent_chars":2})", NO_STYLE,
       "ind(firstLineChars=200,firstLine=480)"},
      {"first line 1.5 chars", "", R"({"indent_type":"first","indent_chars":1.5})", NO_STYLE,
       "ind(firstLineChars=150,firstLine=360)"},
      {"first line as text with unit", "", R"({"indent_type":"first","indent_chars":"2字符"})", NO_STYLE,
       "ind(firstLineChars=200,firstLine=480)"},
      {"first line products truncated", "", R"({"indent_type":"first","indent_chars":2.01})", NO_STYLE,
       "ind(firstLineChars=200,firstLine=482)"},
      {"first line without a type replaces the old indent", R"(<w:pPr><w:ind w:left="420" w:hanging="420"/></w:pPr>)",
       R"({"indent_chars":2})", NO_STYLE, "ind(firstLineChars=200,firstLine=480)"},
      {"hanging type without a hanging size writes a first-line indent", R"(<w:pPr><w:ind w:left="420"/></w:pPr>)",
       R"({"indent_type":"hanging","indent_chars":2})", NO_STYLE, "ind(firstLineChars=200,firstLine=480)"},
      // No requirement sets the right side: a new indent keeps it.
      {"a new first line keeps the right indent", R"(<w:pPr><w:ind w:left="420" w:right="567" w:rightChars="12"/></w:pPr>)",
       R"({"indent_chars":2})", NO_STYLE, "ind(right=567,rightChars=12,firstLineChars=200,firstLine=480)"},
      {"a new hanging indent keeps the end indent", R"(<w:pPr><w:ind w:firstLine="420" w:end="300"/></w:pPr>)",
       R"({"hanging_chars":2})", NO_STYLE, "ind(end=300,leftChars=200,hangingChars=200,left=480,hanging=480)"},
      {"another style keeps the right indent",
       R"(<w:pPr><w:pStyle w:val="Old"/><w:ind w:left="420" w:right="567"/><w:jc w:val="center"/></w:pPr>)", "{}", "H1",
       "pStyle(val=H1) ind(right=567)"},
      // No indent is a zero one: without a w:ind the style's indent would show.
      {"type none writes a zero indent", R"(<w:pPr><w:ind w:left="420" w:hanging="420"/></w:pPr>)",
       R"({"indent_type":"none","indent_chars":2})", NO_STYLE, "ind(firstLineChars=0,firstLine=0)"},
      {"indent 0 writes a zero indent", R"(<w:pPr><w:ind w:left="420" w:hanging="420"/></w:pPr>)",
       R"({"indent_type":"first","indent_chars":0})", NO_STYLE, "ind(firstLineChars=0,firstLine=0)"},
      {"indent text 0 writes a zero indent", R"(<w:pPr><w:ind w:left="420"/></w:pPr>)",
       R"({"indent_type":"first","indent_chars":"0"})", NO_STYLE, "ind(firstLineChars=0,firstLine=0)"},
      {"kept indent, new children at their schema places",
       R"(<w:pPr><w:pStyle w:val="B"/><w:keepNext/><w:spacing w:line="360"/><w:ind w:left="420"/><w:outlineLvl w:val="9"/></w:pPr>)",
       R"({"align":"right","after_pt":6})", NO_STYLE,
       "pStyle(val=B) keepNext spacing(line=360,after=120) ind(left=420) jc(val=right) outlineLvl(val=9)"},
      {"before 6.5 pt cut to whole points", "", R"({"before_pt":6.5})", NO_STYLE, "spacing(before=120)"},
      {"before 0 pt written", "", R"({"before_pt":0})", NO_STYLE, "spacing(before=0)"},
      {"spacing in lines holds over points", R"(<w:pPr><w:spacing w:before="40" w:beforeLines="100"/></w:pPr>)",
       R"({"before_lines":0.5,"before_pt":2,"after_lines":1})", NO_STYLE, "spacing(beforeLines=50,afterLines=100)"},
      {"points asked over lines and automatic spacing",
       R"(<w:pPr><w:spacing w:beforeLines="100" w:beforeAutospacing="1" w:line="360"/></w:pPr>)", R"({"before_pt":12})",
       NO_STYLE, "spacing(line=360,before=240)"},
      {"spacing attributes in order", "", R"({"after_pt":"0磅","before_pt":6,"line_rule":"exact","line_val":20})", NO_STYLE,
       "spacing(line=400,lineRule=exact,before=120,after=0)"},
      {"no line, no before or after: the paragraph's spacing stays",
       R"(<w:pPr><w:spacing w:before="240" w:after="240" w:line="360" w:lineRule="auto"/></w:pPr>)",
       R"({"line_rule":"single"})", NO_STYLE, "spacing(before=240,after=240,line=360,lineRule=auto)"},
      {"page break kept once", R"(<w:pPr><w:pageBreakBefore/><w:jc w:val="left"/></w:pPr>)",
       R"({"page_break_before":true})", NO_STYLE, "pageBreakBefore jc(val=left)"},
      {"everything in schema order",
       R"(<w:pPr><w:numPr><w:ilvl w:val="0"/></w:numPr><w:rPr><w:b/></w:rPr></w:pPr>)",
       R"({"align":"居中","indent_type":"first","indent_chars":2,"before_pt":24,"after_pt":18,"line_rule":"auto","line_val":360,"page_break_before":true})",
       "Heading1",
       "pStyle(val=Heading1) pageBreakBefore numPr spacing(line=360,lineRule=auto,before=480,after=360) "
       "ind(firstLineChars=200,firstLine=480) jc(val=center) rPr"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(std::string("<w:p>") + c.ppr + "<w:r><w:t>正文</w:t></w:r></w:p>");
    auto p = fixture::first_p(d);
    _set_para_format(p, fixture::spec(c.rec), c.style);
    // w:pPr has to be the first child of the paragraph, also where the call had to create it. A
    // bare paragraph with an empty record ends up with an empty w:pPr.
    ASSERT_TRUE(p.child_at(0).is(W_PPR));
    EXPECT_EQ(fixture::kids(p.child(W_PPR)), c.want);
  }
}

// An indent in characters carries its twips at the paragraph's size, for the readers that
// draw the twips: the record's size, else the size the caller reads on the paragraph,
// else 12 pt.
TEST(ParaWriter, IndentInCharactersCarriesItsTwipsAtTheParagraphsSize) {
  // sz is in half-points, so one character is sz times 10 twips: 21 gives 210 and two characters
  // 420, while 32 gives 320 and 640. The hundredths do not depend on the size and stay 200.
  const struct {
    const char* name;
    const char* rec;
    // The width of one character in twips, as the caller reads it. It serves only when the record
    // has no sz: 1.5 characters at 210 give 315, but with sz 21 in the record the 240 given here
    // is ignored.
    std::optional<long long> char_twips;
    const char* want;
  } CASES[] = {
      {"hanging at 五号, the record's size", R"({"hanging_chars":2,"sz":21})", std::nullopt,
       "ind(leftChars=200,hangingChars=200,left=420,hanging=420)"},
      {"the record's size over the paragraph's", R"({"hanging_chars":2,"sz":21})", 240,
       "ind(leftChars=200,hangingChars=200,left=420,hanging=420)"},
      {"hanging at the paragraph's size", R"({"hanging_chars":1.5})", 210,
       "ind(leftChars=150,hangingChars=150,left=315,hanging=315)"},
      {"first line at 三号", R"({"indent_type":"first","indent_chars":2,"sz":32})", std::nullopt,
       "ind(firstLineChars=200,firstLine=640)"},
      {"first line at the paragraph's size", R"({"indent_chars":2})", 210, "ind(firstLineChars=200,firstLine=420)"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc("<w:p><w:r><w:t>正文</w:t></w:r></w:p>");
    auto p = fixture::first_p(d);
    _set_para_format(p, fixture::spec(c.rec), std::nullopt, c.char_twips);
    EXPECT_EQ(fixture::kids(p.child(W_PPR)), c.want);
  }
}

TEST(ParaWriter, SetStyleChangesOnlyTheStyle) {
  // Unlike _set_para_format with another style, this call leaves direct spacing, alignment and
  // indent in place, even where one style replaces another.
  const struct { const char* name; const char* ppr; const char* want; } CASES[] = {
      {"no properties", "", "pStyle(val=Heading2)"},
      {"alignment and spacing kept, style first", R"(<w:pPr><w:spacing w:before="0"/><w:jc w:val="left"/></w:pPr>)",
       "pStyle(val=Heading2) spacing(before=0) jc(val=left)"},
      {"existing style replaced", R"(<w:pPr><w:pStyle w:val="Normal"/><w:ind w:left="1"/></w:pPr>)",
       "pStyle(val=Heading2) ind(left=1)"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(std::string("<w:p>") + c.ppr + "<w:r><w:t>x</w:t></w:r></w:p>");
    auto p = fixture::first_p(d);
    _set_style(p, "Heading2");
    // The style must also work on a paragraph without properties, where w:pPr is created ahead of
    // the run.
    ASSERT_TRUE(p.child_at(0).is(W_PPR));
    EXPECT_EQ(fixture::kids(p.child(W_PPR)), c.want);
  }
}

TEST(ParaWriter, FormatRunsSkipsCommentReferences) {
  auto d = fixture::doc(
      R"(<w:p><w:r><w:t>甲</w:t></w:r><w:hyperlink><w:r><w:t>乙</w:t></w:r></w:hyperlink>)"
      R"(<w:r><w:rPr><w:rStyle w:val="CommentReference"/></w:rPr><w:commentReference w:id="3"/></w:r></w:p>)");
  auto p = fixture::first_p(d);
  // The size goes into both w:sz and w:szCs, the second being the one for complex scripts. Runs
  // inside a hyperlink are reached too, not only the paragraph's direct children.
  _format_runs(p, fixture::spec(R"({"sz":24})"));
  auto runs = p.iter(W_R);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(fixture::kids(runs[0].child(W_RPR)), "sz(val=24) szCs(val=24)");
  EXPECT_EQ(fixture::kids(runs[1].child(W_RPR)), "sz(val=24) szCs(val=24)");
  // The reference run keeps its style and gets no size of its own.
  EXPECT_EQ(fixture::kids(runs[2].child(W_RPR)), "rStyle(val=CommentReference)");
}

// The fix sets the first line where the record asks, from the margin: a left indent the
// paragraph, its numbering level (a hanging list's 900 twips) or its style gives (a
// formula style's 420 twips) goes with it, never adds to it.
TEST(ParaWriter, AFirstLineIndentIsTheWholeIndent) {
  // The default style has 24 half-points, or 12 pt, so a first line of two characters comes to 480
  // twips. Style f adds a left indent of 420 that a paragraph inherits without stating it.
  docx::StylesMap styles = testsupport::kept_styles(docx::XmlDoc::parse(
      std::string("<w:styles ") + testsupport::WORD_NS_DECLS +
      R"(><w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/>)"
      R"(<w:pPr><w:spacing w:line="360" w:lineRule="auto"/></w:pPr><w:rPr><w:sz w:val="24"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="f"><w:name w:val="公式"/><w:basedOn w:val="a"/>)"
      R"(<w:pPr><w:ind w:left="420" w:firstLine="60"/></w:pPr></w:style></w:styles>)"));
  // List 5 indents its first level by 900 twips, which reaches a paragraph through w:numPr alone.
  static const docx::XmlDoc numbering = docx::XmlDoc::parse(
      std::string("<w:numbering ") + testsupport::WORD_NS_DECLS +
      R"(><w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:lvlText w:val="[%1]"/>)"
      R"(<w:pPr><w:ind w:left="900" w:hanging="420"/></w:pPr></w:lvl></w:abstractNum>)"
      R"(<w:num w:numId="5"><w:abstractNumId w:val="0"/></w:num></w:numbering>)");
  // Adds the list levels' indents to the styles, so it has to run before a ParaReading is made;
  // otherwise the left indent of the numbered case would go unseen.
  docx::read_numbering_indents(numbering.root(), styles);
  const level_spec body = docx::generic_body_requirement();
  // Here ppr is the inside of w:pPr. Where a style or a list level gives a left indent,
  // leftChars=0 and left=0 are written out, because merely leaving them off would let the 420 or
  // 900 show again. Where nothing gives one, no left attribute is added.
  const struct { const char* name; const char* ppr; const char* want; } CASES[] = {
      {"own left indent, style's left beneath", R"(<w:pStyle w:val="f"/><w:ind w:left="480" w:firstLine="0"/>)",
       "pStyle(val=f) ind(firstLineChars=200,firstLine=480,leftChars=0,left=0)"},
      {"left indent from the style alone", R"(<w:pStyle w:val="f"/>)",
       "pStyle(val=f) ind(firstLineChars=200,firstLine=480,leftChars=0,left=0)"},
      {"no left indent anywhere", "", "ind(firstLineChars=200,firstLine=480)"},
      {"a hanging list's level", R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val="5"/></w:numPr><w:ind w:firstLineChars="0"/>)",
       "numPr ind(firstLineChars=200,firstLine=480,leftChars=0,left=0)"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(std::string("<w:p><w:pPr>") + c.ppr +
                          "</w:pPr><w:r><w:t>引入了注意力机制，允许模型对邻居节点赋予不同的权重，并在此基础上继续展开讨论。</w:t></w:r></w:p>");
    const docx::ParaReading before(fixture::first_p(d), styles);
    const std::vector<docx::FormatFault> faults = docx::format_faults(before, body);
    // Without a fault _write_faults would have nothing to do, and the comparison below would say
    // nothing about it.
    ASSERT_FALSE(faults.empty());
    _write_faults(before, faults, body);
    EXPECT_EQ(fixture::kids(fixture::first_p(d).child(W_PPR)), c.want);
    // The paragraph is read afresh, since the first reading was made ahead of the write. An
    // inherited left indent that still showed would come up here as a fault.
    const docx::ParaReading after(fixture::first_p(d), styles);
    EXPECT_EQ(docx::format_faults(after, body), std::vector<docx::FormatFault>{}) << "a second fix changes nothing";
  }
}

// A reference entry at 五号 whose size meets the record and whose hanging indent does not:
// the hang is written in characters and in the twips of the entry's own characters, and
// a second fix finds nothing.
TEST(ParaWriter, AHangingIndentCarriesTheTwipsOfTheEntrysCharacters) {
  // The only style is the default one, at 21 half-points, so the entry has its size by inheritance
  // and states none itself.
  docx::StylesMap styles = testsupport::kept_styles(docx::XmlDoc::parse(
      std::string("<w:styles ") + testsupport::WORD_NS_DECLS +
      R"(><w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/>)"
      R"(<w:rPr><w:sz w:val="21"/></w:rPr></w:style></w:styles>)"));
  const level_spec entry = fixture::spec(R"({"sz":21,"hanging_chars":2})");
  auto d = fixture::doc("<w:p><w:r><w:t>[1]张三.论文格式检查方法研究[J].计算机学报,2020,43(1):1-10.</w:t></w:r></w:p>");
  const docx::ParaReading before(fixture::first_p(d), styles);
  const std::vector<docx::FormatFault> faults = docx::format_faults(before, entry);
  // Exactly one fault, the hanging indent: the inherited size already meets the record's sz of 21.
  ASSERT_EQ(faults.size(), 1u);
  _write_faults(before, faults, entry);
  // Two characters of 10.5 pt are 2 times 210 = 420 twips; the 12 pt fallback would have given
  // 480. No size is written, as size was no fault.
  EXPECT_EQ(fixture::kids(fixture::first_p(d).child(W_PPR)), "ind(leftChars=200,hangingChars=200,left=420,hanging=420)");
  const docx::ParaReading after(fixture::first_p(d), styles);
  EXPECT_EQ(docx::format_faults(after, entry), std::vector<docx::FormatFault>{});
}

// A heading given its own style again once the school's definition is in place: the
// definition is another element, which may state the same colour as the thesis's style.
// The runs then state no colour of their own; a colour the new style changes is kept on
// them as the reader saw it.
TEST(ParaWriter, ARunStatesItsColourOnlyWhereTheNewStyleShowsAnother) {
  // Builds a table in which only the colour of heading 1 varies. An empty text gives a w:rPr
  // without a colour.
  const auto styles_with = [](const char* color) {
    return testsupport::kept_styles(docx::XmlDoc::parse(
        std::string("<w:styles ") + testsupport::WORD_NS_DECLS +
        R"(><w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/></w:style>)"
        R"(<w:style w:type="paragraph" w:styleId="1"><w:name w:val="heading 1"/><w:basedOn w:val="a"/>)"
        R"(<w:rPr>)" + std::string(color) + "</w:rPr></w:style></w:styles>"));
  };
  const char* BLUE = R"(<w:color w:val="2F5496" w:themeColor="accent1"/>)";
  // was is the colour of the style before, now the one after, and want what the run itself must
  // state. Colours are compared by their values, so another order of attributes is no difference.
  // Where the old style had none, the run has to state auto, or the new style's 2F5496 would
  // colour it.
  const struct { const char* name; const char* was; const char* now; const char* want; } CASES[] = {
      {"same colour, attributes in another order", BLUE, R"(<w:color w:themeColor="accent1" w:val="2F5496"/>)", ""},
      {"neither style states one", "", "", ""},
      {"another colour: the run keeps the one it showed", BLUE, R"(<w:color w:val="000000"/>)",
       "color(val=2F5496,themeColor=accent1)"},
      {"a colour where none was: the run keeps automatic", "", R"(<w:color w:val="2F5496"/>)", "color(val=auto)"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const docx::StylesMap was = styles_with(c.was), now = styles_with(c.now);
    auto d = fixture::doc(R"(<w:p><w:pPr><w:pStyle w:val="1"/></w:pPr><w:r><w:t>绪论</w:t></w:r></w:p>)");
    auto p = fixture::first_p(d);
    // The id stays "1", so equal ids must not be taken to mean an equal look: the old look comes
    // from was and the new one from now. With RunsOnly the test looks at the run's properties
    // alone.
    _set_style_keeping_look(p, "1", was, KeptLook::RunsOnly, &now);
    EXPECT_EQ(fixture::kids(p.child(W_R).child(W_RPR)), c.want);
  }
}

// A line that takes a heading style keeps the space it showed above and below it. Word's
// automatic spacing is a word of its own beside the points: a heading style spaced the way
// a web page is sets 14 pt on each side, which the points the line states do not undo.
TEST(ParaWriter, AParagraphKeepsWordsAutomaticSpacingAsItShowedIt) {
  // Four styles cover the possible sides: web and webBody space both automatically, webAbove only
  // the one above, plain neither. webBody writes one side as 1 and the other as true, which have
  // to read alike.
  const docx::StylesMap styles = testsupport::kept_styles(docx::XmlDoc::parse(
      std::string("<w:styles ") + testsupport::WORD_NS_DECLS +
      R"(><w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="web"><w:name w:val="heading 3"/><w:basedOn w:val="a"/>)"
      R"(<w:pPr><w:spacing w:beforeAutospacing="1" w:afterAutospacing="1"/><w:outlineLvl w:val="2"/></w:pPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="webAbove"><w:name w:val="heading 2"/><w:basedOn w:val="a"/>)"
      R"(<w:pPr><w:spacing w:beforeAutospacing="1"/></w:pPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="plain"><w:name w:val="heading 4"/><w:basedOn w:val="a"/></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="webBody"><w:name w:val="Web Body"/><w:basedOn w:val="a"/>)"
      R"(<w:pPr><w:spacing w:beforeAutospacing="1" w:afterAutospacing="true"/></w:pPr></w:style></w:styles>)"));
  // An attribute is written only for a side where the new style would show something else than the
  // line did: 0 to switch its automatic spacing off, 1 to carry the old style's over. Between
  // webBody and web nothing differs, so no w:spacing appears. A 0 the line already states stays,
  // and only the missing side is added.
  const struct { const char* name; const char* ppr; const char* style; const char* want; } CASES[] = {
      {"none before, the new style's automatic spacing is turned off on both sides",
       R"(<w:pPr><w:spacing w:line="288" w:lineRule="auto"/></w:pPr>)", "web",
       "pStyle(val=web) spacing(line=288,lineRule=auto,beforeAutospacing=0,afterAutospacing=0)"},
      {"only the side the new style spaces", "", "webAbove", "pStyle(val=webAbove) spacing(beforeAutospacing=0)"},
      {"the old style's automatic spacing is kept where the new one has none",
       R"(<w:pPr><w:pStyle w:val="webBody"/></w:pPr>)", "plain",
       "pStyle(val=plain) spacing(beforeAutospacing=1,afterAutospacing=1)"},
      {"both styles space automatically: nothing to state", R"(<w:pPr><w:pStyle w:val="webBody"/></w:pPr>)", "web",
       "pStyle(val=web)"},
      {"the line's own word stands over its style's", R"(<w:pPr><w:spacing w:beforeAutospacing="0"/></w:pPr>)", "web",
       "pStyle(val=web) spacing(beforeAutospacing=0,afterAutospacing=0)"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(std::string("<w:p>") + c.ppr + "<w:r><w:t>4.1.4 层次分析法的算法</w:t></w:r></w:p>");
    auto p = fixture::first_p(d);
    // With no second table given, the old and the new style are both looked up in the same one.
    _set_style_keeping_look(p, c.style, styles);
    EXPECT_EQ(fixture::kids(p.child(W_PPR)), c.want);
    // A second pass finds the look kept and states nothing more.
    const std::string once = fixture::kids(p.child(W_PPR));
    // The paragraph now has the new style and its own attributes, so both looks agree. A pass that
    // compared the styles without those attributes could add or drop some here.
    _set_style_keeping_look(p, c.style, styles);
    EXPECT_EQ(fixture::kids(p.child(W_PPR)), once);
  }
}
