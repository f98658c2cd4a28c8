/*
 * Checks how the run formatter writes a font, bold and size record into Word run properties. The
 * cases build a small document from an XML fragment, call the writer on it in place, and compare a
 * flat rendering of the resulting properties, in which the order of children and attributes
 * counts. The lower tests work on single runs through _set_run_rpr and _insert_rpr_child; the
 * later ones go through _format_runs, which first decides which runs of a paragraph belong to it.
 * Several cases then ask the needs-fix checks about the result, since writer and checker must
 * agree or a corrected paragraph would be reported again.
 */
#include <gtest/gtest.h>

#include "core/headings_fix/para_format.h"
#include "fixture.h"

using namespace headings_fix;
using docx::W_R;
using docx::W_RPR;

namespace {

// Marks a case in which the writer must leave the run alone. It is compared with the expected
// text, never with a rendering of properties.
const char* const UNCHANGED = "<unchanged>";

// The result is used to edit the document in place, so callers keep the document in a local
// variable for as long as they use the run.
docx::Element first_run(const docx::XmlDoc& d) { return fixture::first_p(d).child(W_R); }

}  // namespace

// Covers the rules for merging a record into existing properties. What the record names replaces
// the old value, what it leaves out stays, and the children end up in schema order. A record that
// asks for nothing writable, or a run holding a picture, leaves the XML untouched.
TEST(RunWriter, RebuildsFontsBoldAndSize) {
  // The three Latin slots are written together from one font name. The expected strings put the
  // East Asian slot before this piece and the hint after it.
  const char* const TNR3 = "ascii=Times New Roman,hAnsi=Times New Roman,cs=Times New Roman";
  // Sizes are in half-points, so 24 is 12 pt. A readable size is cut to a whole number and written
  // to both sz and szCs: 21.5 gives 21, and "12磅" gives 12. With 0, "-4" or "abc" the old sz stays
  // and no szCs is added. Bold false removes b and bCs when a size comes with it, but writes
  // nothing when it stands alone. When the record names a font, rFonts is rebuilt with the hint
  // last; when it names none, the old rFonts keeps its attribute order, as in the size-only case.
  const struct { const char* name; const char* run; const char* rec; std::string want; } CASES[] = {
      {"full record keeps colour and italics in schema order",
       R"(<w:r><w:rPr><w:color w:val="FF0000"/><w:i/><w:rFonts w:ascii="Arial" w:eastAsia="楷体"/><w:b/><w:sz w:val="28"/></w:rPr><w:t>中文</w:t></w:r>)",
       R"({"zh_font":"宋体","en_font":"Arial","bold":true,"sz":24})",
       "rFonts(eastAsia=宋体,ascii=Arial,hAnsi=Arial,cs=Arial,hint=eastAsia) b i color(val=FF0000) sz(val=24) szCs(val=24)"},
      {"bold only keeps the run's fonts and size",
       R"(<w:r><w:rPr><w:rFonts w:eastAsia="黑体"/><w:sz w:val="28"/><w:color w:val="00FF00"/></w:rPr><w:t>中文</w:t></w:r>)",
       R"({"bold":true})", "rFonts(eastAsia=黑体) b color(val=00FF00) sz(val=28)"},
      {"size name alone writes nothing", R"(<w:r><w:rPr><w:sz w:val="28"/></w:rPr><w:t>x</w:t></w:r>)",
       R"({"size":"小四"})", UNCHANGED},
      {"bold false alone writes nothing", R"(<w:r><w:rPr><w:b/></w:rPr><w:t>x</w:t></w:r>)", R"({"bold":false})",
       UNCHANGED},
      {"size 0 asks no size: fonts, bold and size stay",
       R"(<w:r><w:rPr><w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="28"/></w:rPr><w:t>x</w:t></w:r>)", R"({"sz":"0"})",
       "rFonts(eastAsia=黑体) b sz(val=28)"},
      // Emphasis the record does not speak of stays; a raised or lowered run keeps its size.
      {"a bold lead-in keeps its bold", R"(<w:r><w:rPr><w:rFonts w:eastAsia="黑体"/><w:b/><w:bCs/></w:rPr><w:t>（1）数据。</w:t></w:r>)",
       R"({"zh_font":"宋体","sz":24})", "rFonts(eastAsia=宋体,hint=eastAsia) b bCs sz(val=24) szCs(val=24)"},
      {"a record that says bold false still removes it",
       R"(<w:r><w:rPr><w:b/><w:bCs/></w:rPr><w:t>标题</w:t></w:r>)", R"({"bold":false,"sz":24})", "sz(val=24) szCs(val=24)"},
      {"a superscript citation keeps its size",
       R"(<w:r><w:rPr><w:vertAlign w:val="superscript"/><w:sz w:val="21"/></w:rPr><w:t>[12]</w:t></w:r>)",
       R"({"zh_font":"宋体","sz":24})", "rFonts(eastAsia=宋体) sz(val=21) vertAlign(val=superscript)"},
      {"a lowered run keeps its size", R"(<w:r><w:rPr><w:position w:val="-4"/><w:sz w:val="16"/></w:rPr><w:t>2</w:t></w:r>)",
       R"({"sz":24})", "position(val=-4) sz(val=16)"},
      {"unreadable size", R"(<w:r><w:rPr><w:sz w:val="28"/><w:u w:val="single"/></w:rPr><w:t>x</w:t></w:r>)",
       R"({"sz":"abc"})", "sz(val=28) u(val=single)"},
      {"negative size", R"(<w:r><w:rPr><w:sz w:val="28"/></w:rPr><w:t>x</w:t></w:r>)", R"({"sz":"-4"})", "sz(val=28)"},
      {"real size cut", R"(<w:r><w:t>x</w:t></w:r>)", R"({"sz":21.5})", "sz(val=21) szCs(val=21)"},
      {"text size cut", R"(<w:r><w:t>x</w:t></w:r>)", R"({"sz":"21.5"})", "sz(val=21) szCs(val=21)"},
      {"size with unit", R"(<w:r><w:t>x</w:t></w:r>)", R"({"sz":"12磅"})", "sz(val=12) szCs(val=12)"},
      {"picture run untouched", R"(<w:r><w:rPr><w:sz w:val="28"/></w:rPr><w:drawing><wp:inline/></w:drawing></w:r>)",
       R"({"zh_font":"宋体","bold":true,"sz":24})", UNCHANGED},
      {"VML picture deep inside untouched",
       R"(<w:r><mc:AlternateContent><mc:Fallback><w:pict><v:shape/></w:pict></mc:Fallback></mc:AlternateContent></w:r>)",
       R"({"sz":24})", UNCHANGED},
      {"old hint carried over", R"(<w:r><w:rPr><w:rFonts w:hint="default" w:eastAsia="黑体"/></w:rPr><w:t>中文</w:t></w:r>)",
       R"({"zh_font":"宋体","en_font":"Times New Roman"})", std::string("rFonts(eastAsia=宋体,") + TNR3 + ",hint=default)"},
      {"Chinese run gets the East Asian hint", R"(<w:r><w:t>中文</w:t></w:r>)", R"({"zh_font":"宋体","en_font":"Times New Roman"})",
       std::string("rFonts(eastAsia=宋体,") + TNR3 + ",hint=eastAsia)"},
      {"Latin run with curly quotes gets no hint", "<w:r><w:t>\u201cA\u201d\u2026</w:t></w:r>",
       R"({"zh_font":"宋体","en_font":"Times New Roman"})", std::string("rFonts(eastAsia=宋体,") + TNR3 + ")"},
      // A record that names no Latin font leaves the run the Latin font it shows: its own
      // slots, named or by theme, or none (the style's).
      {"Chinese font alone keeps the run's Latin slots",
       R"(<w:r><w:rPr><w:rFonts w:ascii="Arial" w:hAnsi="Arial" w:cstheme="minorBidi" w:eastAsia="楷体"/></w:rPr><w:t>附录A</w:t></w:r>)",
       R"({"zh_font":"黑体","sz":32})", "rFonts(eastAsia=黑体,ascii=Arial,hAnsi=Arial,cstheme=minorBidi,hint=eastAsia) sz(val=32) szCs(val=32)"},
      {"Chinese font alone on a run without Latin slots", R"(<w:r><w:t>中文</w:t></w:r>)", R"({"zh_font":"宋体"})",
       "rFonts(eastAsia=宋体,hint=eastAsia)"},
      {"Chinese font in the Latin slot", R"(<w:r><w:t>x</w:t></w:r>)", R"({"en_font":"黑体"})",
       std::string("rFonts(") + TNR3 + ")"},
      {"size only keeps the fonts with their hint",
       R"(<w:r><w:rPr><w:rFonts w:hint="eastAsia" w:eastAsia="黑体"/></w:rPr><w:t>中文</w:t></w:r>)", R"({"sz":24})",
       "rFonts(hint=eastAsia,eastAsia=黑体) sz(val=24) szCs(val=24)"},
      {"Latin font alone keeps the Chinese slot",
       R"(<w:r><w:rPr><w:rFonts w:eastAsiaTheme="minorEastAsia" w:ascii="Arial"/></w:rPr><w:t>中x</w:t></w:r>)",
       R"({"en_font":"Times New Roman"})", std::string("rFonts(eastAsiaTheme=minorEastAsia,") + TNR3 + ",hint=eastAsia)"},
      {"kept children sorted, other namespaces last",
       R"(<w:r><w:rPr><w14:ligatures w14:val="all"/><w:color w:val="1"/><w:rPrChange w:id="1"/><w:rStyle w:val="Emph"/></w:rPr><w:t>x</w:t></w:r>)",
       R"({"bold":true})", "rStyle(val=Emph) b color(val=1) rPrChange(id=1) other:ligatures(other:val=all)"},
      {"bCs removed although bold is asked", R"(<w:r><w:rPr><w:b/><w:bCs/></w:rPr><w:t>x</w:t></w:r>)", R"({"bold":1})",
       "b"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(std::string("<w:p>") + c.run + "</w:p>");
    auto run = first_run(d);
    // Taken before the call because the writer edits the run in place.
    const std::string before = docx::to_fragment_xml(run);
    _set_run_rpr(run, fixture::spec(c.rec));
    // Comparing the whole serialised run also catches a mere reordering or an added empty rPr. The
    // remaining checks are skipped because some of these runs, such as the VML picture, have no
    // rPr to look at.
    if (c.want == UNCHANGED) {
      EXPECT_EQ(docx::to_fragment_xml(run), before);
      continue;
    }
    // The properties must be the first child of the run. This is an ASSERT because the lines below
    // read that rPr and would have nothing to read without it.
    ASSERT_TRUE(run.child_at(0).is(W_RPR));
    // The rebuilt properties replace the old ones; a second rPr beside them would fail here.
    EXPECT_EQ(run.children(W_RPR).size(), 1u);
    EXPECT_EQ(fixture::kids(run.child(W_RPR)), c.want);
  }
}

// WordprocessingML expects rPr ahead of a run's content, so the writer has to create it at the
// front or bring a misplaced one there.
TEST(RunWriter, NewPropertiesComeFirstInTheRun) {
  // A run without properties, and one whose properties stand after its text.
  for (const char* run : {R"(<w:r><w:t>中</w:t></w:r>)", R"(<w:r><w:t>中</w:t><w:rPr><w:i/></w:rPr></w:r>)"}) {
    SCOPED_TRACE(run);
    auto d = fixture::doc(std::string("<w:p>") + run + "</w:p>");
    auto r = first_run(d);
    _set_run_rpr(r, fixture::spec(R"({"sz":24})"));
    // The blank after the name matters: it shows that the run's content still follows the
    // properties.
    EXPECT_EQ(fixture::kids(r).substr(0, 4), "rPr ");
    // For the second run this proves that the old rPr behind the text did not stay there as a
    // duplicate.
    EXPECT_EQ(r.children(W_RPR).size(), 1u);
  }
}

// A new child goes before the first sibling that the schema places later, and after siblings of
// its own name. For example, color put into "rFonts b sz szCs" passes rFonts and b and lands
// before sz. A name the schema order does not know goes to the very end, even behind rPrChange.
TEST(RunWriter, InsertRunPropertyChildInSchemaPlace) {
  const struct { const char* name; const char* rpr; const char* child; const char* want; } CASES[] = {
      {"rtl between fonts and language", R"(<w:rFonts/><w:lang/>)", "<w:rtl/>", "rFonts rtl lang"},
      {"second colour after the first", R"(<w:color w:val="1"/><w:sz/>)", R"(<w:color w:val="2"/>)",
       "color(val=1) color(val=2) sz"},
      {"colour between bold and size", R"(<w:rFonts/><w:b/><w:sz/><w:szCs/>)", "<w:color/>", "rFonts b color sz szCs"},
      {"unknown name last, after rPrChange", R"(<w:b/><w:rPrChange/>)", "<w:madeUp/>", "b rPrChange madeUp"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // The child to insert is parsed inside a nested paragraph, so that it already belongs to the
    // same document as the target rPr. That inner paragraph is only a holder and is not looked at
    // afterwards.
    auto d = fixture::doc(std::string("<w:p><w:r><w:rPr>") + c.rpr + "</w:rPr></w:r><w:p>" + c.child + "</w:p></w:p>");
    auto p = fixture::first_p(d);
    auto rpr = p.child(W_R).child(W_RPR);
    auto child = p.child(docx::W_P).child_at(0);
    _insert_rpr_child(rpr, child);
    EXPECT_EQ(fixture::kids(rpr), c.want);
  }
}

// Only the fonts are protected in such runs; bold and size are still applied. In the SYMBOL case,
// sz 18 becomes 24 and b is added, while rFonts keeps its single ascii slot and does not even gain
// the East Asian font.
TEST(RunWriter, SymbolFontRunsKeepTheirFonts) {
  // Times New Roman in the slots of a Wingdings check mark would print a letter instead,
  // and in those of inline code would lose its marking as code.
  const struct { const char* name; const char* run; const char* want; } CASES[] = {
      {"Wingdings in the Latin slots", R"(<w:r><w:rPr><w:rFonts w:ascii="Wingdings" w:hAnsi="Wingdings"/></w:rPr><w:t>ü</w:t></w:r>)",
       "rFonts(ascii=Wingdings,hAnsi=Wingdings) b sz(val=24) szCs(val=24)"},
      {"Symbol named in any case", R"(<w:r><w:rPr><w:rFonts w:ascii="SYMBOL"/><w:sz w:val="18"/></w:rPr><w:t>a</w:t></w:r>)",
       "rFonts(ascii=SYMBOL) b sz(val=24) szCs(val=24)"},
      {"a w:sym character", R"(<w:r><w:sym w:font="MT Extra" w:char="F020"/></w:r>)", "b sz(val=24) szCs(val=24)"},
      {"inline code in Consolas keeps its face",
       R"(<w:r><w:rPr><w:rFonts w:ascii="Consolas" w:hAnsi="Consolas"/></w:rPr><w:t>fmin_l_bfgs_b</w:t></w:r>)",
       "rFonts(ascii=Consolas,hAnsi=Consolas) b sz(val=24) szCs(val=24)"},
      {"an ordinary Latin font is rewritten", R"(<w:r><w:rPr><w:rFonts w:ascii="Arial"/></w:rPr><w:t>a</w:t></w:r>)",
       "rFonts(eastAsia=宋体,ascii=Times New Roman,hAnsi=Times New Roman,cs=Times New Roman) b sz(val=24) szCs(val=24)"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(std::string("<w:p>") + c.run + "</w:p>");
    auto run = first_run(d);
    const auto spec = fixture::spec(R"({"zh_font":"宋体","en_font":"Times New Roman","bold":true,"sz":24})");
    _set_run_rpr(run, spec);
    EXPECT_EQ(fixture::kids(run.child(W_RPR)), c.want);
    // The needs-fix test agrees: a rewritten text paragraph passes next time.
    if (run.child(docx::W_T)) {
      // The checker has to know the same exceptions as the writer, or a Wingdings run would be
      // reported on each pass. The styles map is empty, so the answer rests on what the runs
      // themselves carry. The w:sym case has no w:t and is left out.
      EXPECT_FALSE(_para_needs_fix(fixture::first_p(d), spec, docx::StylesMap()));
    }
  }
}

TEST(RunWriter, ATextBoxAnchoredInAParagraphKeepsItsOwnRuns) {
  // A school template's callout box anchored in a chapter heading (as Word writes it, the
  // box once under mc:Choice and once under mc:Fallback): the heading's fonts and size go
  // to the heading's own runs, and the box's 9 pt text stays as it is, so that fixing the
  // box's paragraphs on their own is neither undone by the heading nor undoes it.
  const std::string box = R"(<w:r><w:rPr><w:sz w:val="18"/></w:rPr><w:t>注：标题用黑体三号</w:t></w:r>)";
  // The heading's second run holds nothing but the box, and the box's paragraph appears twice at
  // different depths. A search through all descendants would therefore find three runs with text
  // where the heading owns one.
  const std::string xml =
      "<w:p><w:r><w:t>第一章 绪论</w:t></w:r><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing>"
      "<wp:anchor><a:graphic><a:graphicData><wps:wsp><wps:txbx><w:txbxContent><w:p>" + box +
      "</w:p></w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice>"
      "<mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent><w:p>" + box +
      "</w:p></w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>";
  auto d = fixture::doc(xml);
  const docx::Element heading = fixture::first_p(d);
  const auto spec = fixture::spec(R"({"zh_font":"黑体","sz":32,"bold":true})");
  EXPECT_EQ(text_runs(heading).size(), 1u);  // the box's text is not the heading's
  _format_runs(heading, spec);
  EXPECT_EQ(fixture::kids(heading.child(W_R).child(W_RPR)), "rFonts(eastAsia=黑体,hint=eastAsia) b sz(val=32) szCs(val=32)");
  // Unlike text_runs, iter goes through all levels and so reaches both copies of the box.
  const std::vector<docx::Element> boxes = heading.iter(docx::W_TXBXCONTENT);
  // Must hold before going on: with no boxes the loops below would pass without checking anything,
  // and boxes[0] would not exist.
  ASSERT_EQ(boxes.size(), 2u);
  // The missing szCs matters as much as the 18: had the writer set a size here, it would have
  // written both.
  for (docx::Element b : boxes) EXPECT_EQ(fixture::kids(b.child(docx::W_P).child(W_R).child(W_RPR)), "sz(val=18)");
  // The box still has size 18 and no bold while the heading's record asks for 32 and bold, so this
  // passes only if the checker skips the box as the writer does.
  EXPECT_FALSE(_heading_needs_fix(heading, spec, std::nullopt, docx::StylesMap()));

  // The box's own paragraph is fixed on its own, and the heading still passes.
  const auto body = fixture::spec(R"({"zh_font":"宋体","sz":24})");
  // The elements are handles into the same document, so this changes the boxes under the heading
  // that is checked again next.
  for (docx::Element b : boxes) _format_runs(b.child(docx::W_P), body);
  EXPECT_FALSE(_heading_needs_fix(heading, spec, std::nullopt, docx::StylesMap()));
  EXPECT_FALSE(_para_needs_fix(boxes[0].child(docx::W_P), body, docx::StylesMap()));
}

// Leading blanks are split off only when the record names a Latin font, since only then would
// their width change. The rule covers ordinary blanks at the very start of the line: an
// ideographic space stays with the text, and blanks after a tab or between words are treated as
// text.
TEST(RunWriter, BlanksTypedBeforeTheFirstWordKeepTheirLatinFont) {
  // Four blanks in 宋体 set a first line in by two characters; in Times New Roman they
  // would set it in by one. The text after them takes the record's Latin font; the blanks
  // keep theirs, in a run of their own where they opened a run of text.
  const std::string song = R"(<w:rPr><w:rFonts w:asciiTheme="minorEastAsia" w:hAnsiTheme="minorEastAsia"/></w:rPr>)";
  // Expected for text that takes the record's fonts. The hint at its end is there because the text
  // contains Chinese; the tab case, whose text is only "  ID", cuts off those last 15 characters
  // and closes the parenthesis again.
  const std::string tnr = "rFonts(eastAsia=宋体,ascii=Times New Roman,hAnsi=Times New Roman,cs=Times New Roman,hint=eastAsia)";
  // Expected for the blanks: the East Asian slot follows the record, the theme's Latin slots stay,
  // and there is no hint because no Chinese character is in the run. The case without a Latin font
  // replaces the closing parenthesis to append the hint.
  const std::string kept = "rFonts(eastAsia=宋体,asciiTheme=minorEastAsia,hAnsiTheme=minorEastAsia)";
  const struct {
    const char* name;
    std::string runs;
    const char* record;
    std::vector<std::string> want;  // each run's text and its rFonts, in order
  } CASES[] = {
      {"blanks in a run of their own", "<w:r>" + song + R"(<w:t xml:space="preserve">    </w:t></w:r><w:r>)" + song +
                                           "<w:t>作用：将用户ID</w:t></w:r>",
       R"({"zh_font":"宋体","en_font":"Times New Roman"})", {"    |" + kept, "作用：将用户ID|" + tnr}},
      {"blanks opening a run of text split off", "<w:r>" + song + R"(<w:t xml:space="preserve">  　作用：ID</w:t></w:r>)",
       R"({"zh_font":"宋体","en_font":"Times New Roman"})", {"  |" + kept, "　作用：ID|" + tnr}},
      {"blanks within the line take the record's font", "<w:r>" + song + R"(<w:t xml:space="preserve">作用：  ID</w:t></w:r>)",
       R"({"zh_font":"宋体","en_font":"Times New Roman"})", {"作用：  ID|" + tnr}},
      {"a record without a Latin font splits nothing", "<w:r>" + song + R"(<w:t xml:space="preserve">    作用</w:t></w:r>)",
       R"({"zh_font":"宋体"})", {"    作用|" + kept.substr(0, kept.size() - 1) + ",hint=eastAsia)"}},
      {"a tab opens the line", "<w:r>" + song + R"(<w:tab/><w:t xml:space="preserve">  ID</w:t></w:r>)",
       R"({"zh_font":"宋体","en_font":"Times New Roman"})", {"  ID|" + tnr.substr(0, tnr.size() - 15) + ")"}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc("<w:p>" + c.runs + "</w:p>");
    const docx::Element p = fixture::first_p(d);
    _format_runs(p, fixture::spec(c.record));
    std::vector<std::string> got;
    // Runs are read back in document order, so the list shows where a split was made as well as
    // what each part carries.
    for (docx::Element r : p.children(W_R)) {
      std::string text;
      for (docx::Element t : r.children(docx::W_T)) text += t.text();
      got.push_back(text + "|" + fixture::kids(r.child(W_RPR)));
    }
    // Comparing whole lists also fixes the number of runs: an unwanted split fails even if both
    // halves have the right fonts.
    EXPECT_EQ(got, c.want);
  }
}
