/*
 * Tests how the heading styles a profile carries are read, adjusted and put into a thesis's styles
 * part. A definition travels as the text of one w:style element: its outline level and indent are
 * set, _build_need_defs gathers the usable ones in order, and _inject_style_defs swaps them in by
 * style id. _place_style_defs goes further and fits a template's definition to the thesis's theme,
 * bold and list numbering. Definitions that cannot be used are reported on an error stream and
 * passed over, while a thesis that cannot take them raises an exception. Results are parsed again
 * and compared as short text, so both the order and the values of elements count.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/doc/package/package.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/passes.h"
#include "fixture.h"

using namespace headings_fix;
using docx::W_PPR;
using docx::W_STYLE;
using docx::XmlDoc;

namespace {

// Each definition is parsed as a document of its own, so its root has to declare the w prefix
// itself.
const std::string W_DECL = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

/// A w:style definition as the profile carries it.
std::string def(const std::string& id, const std::string& inner, const std::string& extra_decls = "") {
  // The id serves as the style's name too. extra_decls is glued straight onto W_DECL, so it must
  // start with a blank.
  return "<w:style " + W_DECL + extra_decls + R"( w:type="paragraph" w:styleId=")" + id + R"("><w:name w:val=")" + id +
         R"("/>)" + inner + "</w:style>";
}

// Gives the children of the paragraph properties in document order, each with its attributes, such
// as "jc(val=center) outlineLvl(val=0)". A wrong order therefore fails a comparison just as a
// wrong value does.
std::string pPr_kids(const std::string& xml) { return fixture::kids(XmlDoc::parse(xml).root().child(W_PPR)); }

}  // namespace

// Level 2 has a definition but no styleId, so it gets no entry: the map holds 1 and 3 only. Absent
// or empty headingStyles give an empty map, not an error.
TEST(StyleImport, StyleMapTakesTheLevelsWithAStyleId) {
  auto profile = fixture::spec(R"({"headingStyles":{"1":{"styleId":"a1"},"2":{"xml":"<w:style/>"},"3":{"styleId":"a3"}}})");
  EXPECT_EQ(_style_map_from_profile(profile), (StyleLevelMap{{1, "a1"}, {3, "a3"}}));
  EXPECT_TRUE(_style_map_from_profile(fixture::spec("{}")).empty());
  EXPECT_TRUE(_style_map_from_profile(fixture::spec(R"({"headingStyles":{}})")).empty());
  // The keys become integers, so a key that is no number is refused with an exception and not
  // skipped like a level without an id.
  EXPECT_THROW(_style_map_from_profile(fixture::spec(R"({"headingStyles":{"一级":{"styleId":"x"}}})")),
               std::invalid_argument);
}

// Word counts outline levels from 0, so level n is written as n-1 and level 3 becomes 2. Level 0
// becomes 9, Word's value for body text. Level 12 has no counterpart, and the 4 already there
// stays.
TEST(StyleImport, OutlineLevelIsWrittenAsWordCountsIt) {
  const struct { const char* name; std::string in; int level; const char* want_style; const char* want_ppr; } CASES[] = {
      {"new pPr goes before rPr", def("H2", R"(<w:rPr><w:b/></w:rPr>)"), 2, "name(val=H2) pPr rPr", "outlineLvl(val=1)"},
      {"old level replaced, new one after jc", def("H1", R"(<w:pPr><w:outlineLvl w:val="3"/><w:jc w:val="center"/></w:pPr>)"),
       1, "name(val=H1) pPr", "jc(val=center) outlineLvl(val=0)"},
      {"level 3", def("H3", R"(<w:pPr><w:spacing w:before="0"/></w:pPr>)"), 3, "name(val=H3) pPr",
       "spacing(before=0) outlineLvl(val=2)"},
      {"level 0 is body text", def("B", ""), 0, "name(val=B) pPr", "outlineLvl(val=9)"},
      {"a level Word does not know leaves the outline", def("X", R"(<w:pPr><w:outlineLvl w:val="4"/></w:pPr>)"), 12,
       "name(val=X) pPr", "outlineLvl(val=4)"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const std::string out = inject_outline(c.in, c.level);
    // The definition is set inside a styles part later on, where an XML declaration in the middle
    // would make the whole part ill-formed.
    EXPECT_EQ(out.find("<?xml"), std::string::npos);
    auto d = XmlDoc::parse(out);
    // The format's schema fixes the order of children: w:pPr stands before w:rPr, and w:outlineLvl
    // after w:jc. The new element has to be inserted at its place, not simply appended.
    EXPECT_EQ(fixture::kids(d.root()), c.want_style);
    EXPECT_EQ(pPr_kids(out), c.want_ppr);
  }
  // Text that does not parse raises an exception here. _build_need_defs meets the same text under
  // T2 below, and there it has to become a message and a skipped entry.
  EXPECT_THROW(inject_outline("<w:style", 1), docx::XmlError);
}

// mc:Ignorable names prefixes inside an attribute's value, and each of them must be declared. No
// element here uses w14, so writing out only the namespaces in use would drop the declaration and
// leave the list naming an unknown prefix.
TEST(StyleImport, DefinitionsKeepTheNamespacesTheirIgnorableListNames) {
  const std::string in = def("H1", R"(<w:rPr><w:b/></w:rPr>)",
                             R"( xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006")"
                             R"( xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" mc:Ignorable="w14")");
  // Both functions parse the text and write it out again, so either one could lose the
  // declaration.
  for (const std::string& out : {inject_outline(in, 1), _remove_indent_from_style_xml(in)}) {
    EXPECT_NE(out.find(R"(xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml")"), std::string::npos) << out;
    EXPECT_NE(out.find(R"(mc:Ignorable="w14")"), std::string::npos) << out;
  }
}

// Only the first line's part of the indent is cleared. In the first case left=420 stays, w:hanging
// goes, firstLineChars falls from 200 to 0 and firstLine=0 is added, so the first line is zero in
// characters as well as in twips.
TEST(StyleImport, RemoveIndentWritesAZeroIndent) {
  // A zero indent of its own: without one the style would take its base style's indent.
  EXPECT_EQ(pPr_kids(_remove_indent_from_style_xml(
                def("H", R"(<w:pPr><w:ind w:left="420" w:firstLineChars="200" w:hanging="100"/><w:jc w:val="left"/></w:pPr>)"))),
            "ind(left=420,firstLineChars=0,firstLine=0) jc(val=left)");
  // With no paragraph properties to hold the indent, w:pPr is created for it.
  EXPECT_EQ(pPr_kids(_remove_indent_from_style_xml(def("H", R"(<w:rPr><w:b/></w:rPr>)"))),
            "ind(firstLineChars=0,firstLine=0)");
  // The new w:ind goes in front of the w:jc already there, as the schema orders them.
  EXPECT_EQ(pPr_kids(_remove_indent_from_style_xml(def("H", R"(<w:pPr><w:jc w:val="left"/></w:pPr>)"))),
            "ind(firstLineChars=0,firstLine=0) jc(val=left)");
}

TEST(StyleImport, RequirementReadBackFromADefinition) {
  // Sizes stay in half-points, so 32 means 16 pt. The second Latin slot is read only if the first
  // is empty: with 宋体 in w:ascii no Latin font is reported, though w:hAnsi names Arial. One
  // unreadable value, such as the size 24.5, costs its own key and leaves the others.
  const struct { const char* name; std::string xml; const char* want; } CASES[] = {
      {"everything it declares",
       def("H", R"(<w:pPr><w:jc w:val="center"/></w:pPr><w:rPr><w:rFonts w:ascii="Arial" w:eastAsia="黑体"/><w:b/><w:sz w:val="32"/></w:rPr>)"),
       R"({"zh_font":"黑体","en_font":"Arial","sz":32,"bold":true,"align":"center"})"},
      {"bold False with a capital is on", def("H", R"(<w:rPr><w:b w:val="False"/></w:rPr>)"), R"({"bold":true})"},
      {"only the first Latin slot is read", def("H", R"(<w:rPr><w:rFonts w:ascii="宋体" w:hAnsi="Arial"/><w:b/></w:rPr>)"),
       R"({"bold":true})"},
      {"hAnsi when ascii is empty", def("H", R"(<w:rPr><w:rFonts w:hAnsi="Arial"/></w:rPr>)"), R"({"en_font":"Arial"})"},
      {"unknown alignment word", def("H", R"(<w:pPr><w:jc w:val="start"/></w:pPr>)"), R"({"align":"both"})"},
      {"fractional size skipped, the rest kept", def("H", R"(<w:rPr><w:sz w:val="24.5"/><w:b/></w:rPr>)"),
       R"({"bold":true})"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto got = _style_xml_to_hspec(c.xml);
    // Stops the test before the optional is dereferenced, which would be undefined if it were
    // empty.
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, fixture::spec(c.want));
  }
  // Nothing declared (bold off included), empty text, not XML: none.
  for (const std::string& none : {def("H", R"(<w:rPr><w:b w:val="0"/></w:rPr>)"), std::string(), std::string("not xml")})
    EXPECT_FALSE(_style_xml_to_hspec(none).has_value()) << none;
}

// Six entries go in and two definitions come out: T2 does not parse, T3 holds another style's
// definition, T5 has none, and the two entries for T1 fold into one.
TEST(StyleImport, NeedDefsFromTheProfile) {
  Json profile = Json::object();
  profile["headingStyles"] = Json::object();
  auto& hs = profile["headingStyles"];
  // This entry alone has an outline_level, so it alone gets an outline. Its first-line indent of
  // 200 is there to be cleared by the rule for level 1.
  hs["1"] = {{"styleId", "T1"}, {"level", 1}, {"outline_level", 1},
             {"xml", def("T1", R"(<w:pPr><w:ind w:firstLineChars="200"/></w:pPr>)")}};
  hs["2"] = {{"styleId", "T2"}, {"level", 2}, {"xml", "<w:style"}};  // does not parse
  hs["3"] = {{"styleId", "T3"}, {"level", 3}, {"xml", def("Other", "")}};  // another style's definition
  // The same id as entry 1 but filed under level 4, with neither an outline_level nor an indent.
  hs["4"] = {{"styleId", "T1"}, {"level", 4}, {"xml", def("T1", R"(<w:pPr><w:jc w:val="left"/></w:pPr>)")}};
  hs["5"] = {{"styleId", "T5"}, {"level", 5}};  // no definition
  // The key is 6 but the level is 1. The indent rule is looked up by level, so this definition
  // falls under the "none" of level 1.
  hs["6"] = {{"styleId", "T6"}, {"level", 1}, {"xml", def("T6", R"(<w:pPr><w:ind w:left="420"/></w:pPr>)")}};
  // Level 1 forbids an indent by its type. Level 4 gives the text "0", not the number.
  profile["levels"] = {{"1", {{"indent_type", "none"}}}, {"4", {{"indent_chars", "0"}}}};

  std::ostringstream err;
  NeedDefs got = _build_need_defs(profile, err);
  // Checked with ASSERT because the lines below index into the list.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].first, "T1");  // the later T1 replaced the earlier one in its place
  EXPECT_EQ(pPr_kids(got[0].second), "jc(val=left)");  // the text "0" forbids no indent
  EXPECT_EQ(got[1].first, "T6");
  // Level 1 allows no indent, so the first line is set to zero while the left indent of 420 stays.
  EXPECT_EQ(pPr_kids(got[1].second), "ind(left=420,firstLineChars=0,firstLine=0)");
  const std::string e = err.str();
  EXPECT_NE(e.find("[样式定义注入跳过] definition of T2 does not parse"), std::string::npos) << e;
  EXPECT_NE(e.find("[样式定义注入跳过] definition filed under T3"), std::string::npos) << e;

  // The first T1 alone: outline injected, indent zero.
  profile["headingStyles"].erase(std::string("4"));
  got = _build_need_defs(profile, err);
  // Both changes show on one definition: outline_level 1 is written as 0, and the 200 characters
  // of first-line indent become an explicit zero.
  EXPECT_EQ(pPr_kids(got[0].second), "ind(firstLineChars=0,firstLine=0) outlineLvl(val=0)");
}

// The styles part is built to hold H1 twice, so replacing only the first match would leave an old
// definition beside the new one.
TEST(StyleImport, InjectedDefinitionsReplaceEveryStyleOfTheirId) {
  testsupport::TempDir dir;
  testsupport::DocxParts parts;
  parts.document = testsupport::document_xml("<w:p/>");
  // No element uses w15, yet mc:Ignorable lists it, so the declaration must survive the rewriting
  // of the root.
  parts.styles = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                 "\n<w:styles " + W_DECL +
                 R"( xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" xmlns:w15="http://schemas.microsoft.com/office/word/2012/wordml" mc:Ignorable="w15">)"
                 R"(<w:docDefaults/><w:style w:styleId="H1"><w:name w:val="old one"/></w:style>)"
                 R"(<w:style w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
                 R"(<w:style w:styleId="H1"><w:name w:val="old two"/></w:style>)"
                 R"(<w:style w:styleId="Keep"><w:name w:val="Keep"/></w:style></w:styles>)";
  const auto src = testsupport::write_docx(dir / "in.docx", parts);

  // One definition of each kind: H1 replaces and brings a namespace the thesis's root does not
  // declare, Keep cannot be parsed, and New has an id the thesis lacks.
  const NeedDefs need = {
      {"H1", def("H1", R"(<w:rPr><w14:ligatures w14:val="standard"/></w:rPr>)",
                 R"( xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml")")},
      {"Keep", "<w:style"},  // not usable: the thesis keeps its own Keep
      {"New", def("New", "")},
  };
  std::ostringstream err;
  const std::string out = _inject_style_defs(src, need, err);
  // Searching backwards from position 0 can match only at the start, so this asks that the part
  // begins with its XML declaration.
  ASSERT_EQ(out.rfind(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)", 0), 0u);
  auto d = XmlDoc::parse(out);
  std::string ids;
  for (auto st : d.root().children(W_STYLE)) ids += std::string(st.attr(docx::W_STYLEID)) + " ";
  // Both old H1 styles are gone, and the new definitions follow the remaining styles in the order
  // of the list. Keep is still there, so a definition has to prove usable before the thesis's own
  // style is removed.
  EXPECT_EQ(ids, "Normal Keep H1 New ");
  EXPECT_NE(out.find(R"(mc:Ignorable="w15")"), std::string::npos);
  EXPECT_NE(out.find(R"(xmlns:w15=)"), std::string::npos);
  // w14:ligatures is an element of the definition, so its prefix has to stay declared once the
  // definition sits in the thesis's part.
  EXPECT_NE(out.find(R"(xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml")"), std::string::npos);
  EXPECT_NE(out.find("<w14:ligatures"), std::string::npos);
  EXPECT_NE(err.str().find("[样式定义注入跳过] definition of Keep"), std::string::npos);

  // Styles of other ids only: nothing removed, the definitions appended.
  const std::string out2 = _inject_style_defs(src, {{"Z", def("Z", "")}}, err);
  // Four styles were there, H1 counted twice, and Z makes five.
  EXPECT_EQ(XmlDoc::parse(out2).root().children(W_STYLE).size(), 5u);

  const auto bare = testsupport::docx_with_body(dir / "bare.docx", "<w:p/>");
  // A package built from a body alone offers no styles to work on, which raises an exception and
  // does not yield a part made from nothing.
  EXPECT_THROW(_inject_style_defs(bare, need, err), StyleInjectError);
}

namespace headings_fix {
namespace {

// The thesis's styles, its theme naming 宋体 and Calibri for the body and 宋体 for headings.
docx::StylesMap thesis_with_theme(const XmlDoc& styles) {
  // The styles' root says nothing of the theme, so the theme's fonts are filled in by hand.
  docx::StylesMap map = docx::styles_from_root(styles.root());
  map.theme.minor_east_asia = "宋体";
  map.theme.major_east_asia = "宋体";
  map.theme.minor_latin = "Calibri";
  map.theme.major_latin = "Times New Roman";
  return map;
}

// The lists the thesis's numbering part defines.
const std::set<std::string, std::less<>> LISTS = {"1"};

// Lists all run properties of the first definition, not the fonts alone; the bold cases below rely
// on that. The list must not be empty, so callers check its size first.
std::string rfonts_of(const NeedDefs& placed) {
  return fixture::kids(XmlDoc::parse(placed.front().second).root().child(docx::W_RPR));
}

// In Word a theme attribute outranks the font name beside it and is resolved through the theme of
// the document it stands in. Moved unchanged, a template's heading would take on the thesis's
// face.
TEST(StyleImport, FontsNamedThroughTheTemplatesThemeKeepTheFaceTheTemplateShowed) {
  const XmlDoc styles = XmlDoc::parse("<w:styles " + W_DECL +
                                      R"(><w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style></w:styles>)");
  const docx::StylesMap thesis = thesis_with_theme(styles);
  struct Case {
    const char* what;
    std::string fonts;     // the definition's w:rFonts attributes
    std::string face;      // the profile's "font": the face the template showed
    const char* want;      // the level's requirement
    std::string expected;  // the placed definition's run properties
  };
  // In the first case minorEastAsia would show the thesis's 宋体 over the 黑体 asked for, so the
  // reference goes and the name stays. With the face 宋体 both themes agree, and the reference may
  // remain. With neither a face nor a name beside it there is nothing to write in its place, so it
  // remains too.
  const std::vector<Case> cases = {
      {"the theme attribute beside the name the requirement asks is dropped",
       R"(w:ascii="Times New Roman" w:eastAsiaTheme="minorEastAsia" w:eastAsia="黑体")", "黑体",
       R"({"zh_font": "黑体"})", "rFonts(ascii=Times New Roman,eastAsia=黑体,hAnsi=Times New Roman,cs=Times New Roman)"},
      {"a theme font alone takes the face the template's theme gave it",
       R"(w:eastAsiaTheme="majorEastAsia")", "黑体", "{}", "rFonts(eastAsia=黑体)"},
      {"a Latin theme font takes the name Word wrote beside it",
       R"(w:asciiTheme="minorHAnsi" w:ascii="Arial" w:hAnsiTheme="minorHAnsi" w:hAnsi="Arial")", "", "{}",
       "rFonts(ascii=Arial,hAnsi=Arial)"},
      // Counter-cases: the thesis's theme shows the same face, or the template tells none.
      {"the thesis's theme shows the template's face", R"(w:eastAsiaTheme="minorEastAsia" w:eastAsia="宋体")", "宋体",
       "{}", "rFonts(eastAsiaTheme=minorEastAsia,eastAsia=宋体)"},
      {"the face the template showed is not known", R"(w:asciiTheme="majorHAnsi")", "", "{}",
       "rFonts(asciiTheme=majorHAnsi)"},
  };
  for (const Case& c : cases) {
    TemplateStyleDef d{"T1", def("T1", "<w:rPr><w:rFonts " + c.fonts + "/></w:rPr>"), 1, js::parse(c.want), c.face};
    // Filled by the call; a fresh map for each case keeps one placement from bearing on the next.
    std::map<std::string, std::string> placed_as;
    std::ostringstream err;
    const NeedDefs placed = _place_style_defs({d}, thesis, styles.root(), LISTS, placed_as, err);
    ASSERT_EQ(placed.size(), 1u) << c.what;
    EXPECT_EQ(rfonts_of(placed), c.expected) << c.what;
  }
}


// Word prints a heading's list number in the look of its style. Where the level does not ask
// bold, the placed style shows the bold the thesis's style showed, so the number stays as
// bold as the title beside it; "not bold" is no reading of a title and asks nothing.
TEST(StyleImport, PlacedHeadingStyleKeepsTheThesisBoldUnlessTheLevelAsksIt) {
  struct Case {
    const char* what;
    const char* thesis_rpr;  // the thesis's heading 2 run properties
    const char* tpl_rpr;     // the template's definition's
    const char* want;        // the level's requirement
    const char* expected;    // the placed definition's run properties
  };
  // The complex-script twin follows its source: w:bCs appears only where the thesis's style had
  // it, while a size asked for is written as both w:sz and w:szCs. In the third case neither the
  // level nor the thesis wants bold, so the template's w:b is removed and nothing is left.
  const Case cases[] = {
      {"level says not bold, thesis bold: stays bold", "<w:b/><w:bCs/>", R"(<w:b w:val="0"/>)",
       R"({"bold": false, "sz": 28})", "b bCs sz(val=28) szCs(val=28)"},
      {"level says nothing, thesis bold: stays bold", "<w:b/>", "", R"({"sz": 28})", "b sz(val=28) szCs(val=28)"},
      {"level says not bold, thesis thin: the template's bold goes", "", "<w:b/>", R"({"bold": false})", ""},
      // Counter-case: a level that asks bold gets it over a thin thesis style.
      {"level asks bold, thesis thin", R"(<w:b w:val="0"/>)", "", R"({"bold": true})", "b"},
  };
  for (const Case& c : cases) {
    const XmlDoc styles = XmlDoc::parse(
        "<w:styles " + W_DECL +
        R"(><w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
        R"(<w:style w:type="paragraph" w:styleId="2"><w:name w:val="heading 2"/><w:basedOn w:val="Normal"/>)"
        R"(<w:pPr><w:outlineLvl w:val="1"/></w:pPr><w:rPr>)" +
        std::string(c.thesis_rpr) + "</w:rPr></w:style></w:styles>");
    const docx::StylesMap thesis = docx::styles_from_root(styles.root());
    // A template without run properties gets no w:rPr at all, so the placing must also cope with
    // the element missing.
    const std::string tpl_rpr = *c.tpl_rpr ? "<w:rPr>" + std::string(c.tpl_rpr) + "</w:rPr>" : "";
    // Written out because def() would name the style after its id, and here the id is "2" and the
    // name "heading 2".
    const std::string tpl = "<w:style " + W_DECL +
                            R"( w:type="paragraph" w:styleId="2"><w:name w:val="heading 2"/>)" + tpl_rpr + "</w:style>";
    TemplateStyleDef d{"2", tpl, 2, js::parse(c.want), ""};
    std::map<std::string, std::string> placed_as;
    std::ostringstream err;
    const NeedDefs placed = _place_style_defs({d}, thesis, styles.root(), LISTS, placed_as, err);
    ASSERT_EQ(placed.size(), 1u) << c.what;
    EXPECT_EQ(placed.front().first, "2") << c.what;
    EXPECT_EQ(rfonts_of(placed), c.expected) << c.what;
  }
}

// A heading the thesis numbers through its style: the list's level places the number and
// the text, so the placed definition states no indent of its own over it (it would move
// every heading of the style, those with no record of the fix too).
TEST(StyleImport, ANumberedHeadingKeepsTheIndentItsListGivesIt) {
  struct Case {
    const char* what;
    std::string thesis_ppr;  // the thesis's own heading 2 style
    std::string def_ppr;     // the template's definition of it
    std::string expected;    // the placed definition's indent, "" for none
  };
  // Level 1 of list 1, the one list that LISTS holds. Numbering counts only if its list is found
  // there.
  const std::string numbered = R"(<w:numPr><w:ilvl w:val="1"/><w:numId w:val="1"/></w:numPr>)";
  // A right indent leaves the number where it is, so the thesis's hanging and left 576 are kept
  // beside it. A stated firstLine=0 does touch the number's place: the thesis's hanging goes, and
  // the left indent is zeroed along with it. numId 0 is Word's way of switching numbering off, and
  // list 7 is not in LISTS, so both count as unnumbered.
  const std::vector<Case> cases = {
      {"neither states an indent: the list's shows", numbered, "", ""},
      {"the thesis's own left indent stays", numbered + R"(<w:ind w:left="420"/>)", "", "ind(left=420)"},
      {"a right indent is no place of the number", numbered + R"(<w:ind w:hanging="576" w:left="576"/>)",
       R"(<w:ind w:right="210"/>)", "ind(right=210,hanging=576,left=576)"},
      // Counter-cases: the definition states a part of the indent (a zero first line under
      // the list's left indent would set the number in), or no list of the thesis numbers
      // the style, so Normal would show through.
      {"a stated first line is completed with zeros", numbered + R"(<w:ind w:hanging="576"/>)",
       R"(<w:ind w:firstLine="0"/>)", "ind(firstLine=0,firstLineChars=0,leftChars=0,left=0)"},
      {"a stated left indent is completed with zeros", numbered, R"(<w:ind w:left="420"/>)",
       "ind(left=420,firstLineChars=0,firstLine=0,leftChars=0)"},
      {"a style without numbering takes a zero indent", "", "", "ind(firstLineChars=0,firstLine=0,leftChars=0,left=0)"},
      {"numbering switched off takes a zero indent", R"(<w:numPr><w:numId w:val="0"/></w:numPr>)", "",
       "ind(firstLineChars=0,firstLine=0,leftChars=0,left=0)"},
      {"a list the numbering part lacks draws no number", R"(<w:numPr><w:numId w:val="7"/></w:numPr>)", "",
       "ind(firstLineChars=0,firstLine=0,leftChars=0,left=0)"},
  };
  for (const Case& c : cases) {
    const XmlDoc styles = XmlDoc::parse(
        "<w:styles " + W_DECL +
        R"(><w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
        R"(<w:style w:type="paragraph" w:styleId="H2"><w:name w:val="H2"/><w:basedOn w:val="Normal"/><w:pPr>)" +
        c.thesis_ppr + R"(<w:outlineLvl w:val="1"/></w:pPr></w:style></w:styles>)");
    const docx::StylesMap thesis = thesis_with_theme(styles);
    TemplateStyleDef d{"H2", def("H2", "<w:pPr>" + c.def_ppr + R"(<w:outlineLvl w:val="1"/></w:pPr>)"), 2,
                       js::parse("{}"), ""};
    std::map<std::string, std::string> placed_as;
    std::ostringstream err;
    const NeedDefs placed = _place_style_defs({d}, thesis, styles.root(), LISTS, placed_as, err);
    ASSERT_EQ(placed.size(), 1u) << c.what;
    const XmlDoc out = XmlDoc::parse(placed.front().second);
    // The indent is looked at by itself, since the definition's paragraph properties hold the
    // outline level too.
    const docx::Element ind = out.root().child(W_PPR).child(docx::W_IND);
    std::string shown;
    if (ind) {
      // kids() lists the children of an element, so the indent is cloned into a small document to
      // be printed with its attributes. Without an indent the text stays empty, which is distinct
      // from an indent of zeros.
      XmlDoc one = XmlDoc::parse("<w:x " + W_DECL + "/>");
      one.root().append(ind.clone_into(one));
      shown = fixture::kids(one.root());
    }
    EXPECT_EQ(shown, c.expected) << c.what;
  }
}

}  // namespace
}  // namespace headings_fix
