// The shared judgement of a paragraph against a requirement, on small documents whose
// paragraphs show what a reader sees on the page: a paragraph's size and fonts are those of
// most of its text, punctuation decides no font, inline code keeps its face, a first line
// stands where its first character stands, and lines stand as far apart as the page lays
// them (a document grid, inline formulas, one line under exactly or at least one height).
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/doc/judgement/conformance.h"
#include "core/doc/records/numbering.h"
#include "core/doc/xml/names.h"
#include "styles_fixture.h"

using namespace docx;

namespace {

const std::string NS = "xmlns:w=\"" + W + "\" xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\"";

// A run of `text` in 宋体 with Times New Roman for Latin text, of `sz` half points ("" for
// none), with `extra` run properties.
std::string run(const std::string& text, const std::string& sz = "24", const std::string& extra = "") {
  std::string rpr = "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:eastAsia=\"宋体\"/>" + extra;
  if (!sz.empty()) rpr += "<w:sz w:val=\"" + sz + "\"/>";
  return "<w:r><w:rPr>" + rpr + "</w:rPr><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

// A run with its own run properties as written.
std::string raw_run(const std::string& rpr, const std::string& text) {
  return "<w:r><w:rPr>" + rpr + "</w:rPr><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

// A document of one paragraph with `ppr` and `runs`, in a section laying a grid of lines of
// `line_pitch` twips ("" for no grid), over styles whose defaults are Calibri at 10.5 pt
// (what a run that names neither shows) and a 公式样式 character style at 10.5 pt, with
// `more_styles` beside them and the levels of Word's numbering in `numbering` ("" for none).
struct OnePara {
  XmlDoc doc;
  StylesMap styles;
  std::optional<XmlDoc> numbering_part;
  OnePara(const std::string& ppr, const std::string& runs, const std::string& line_pitch = "",
          const std::string& more_styles = "", const std::string& numbering = "")
      : doc(XmlDoc::parse("<w:document " + NS + "><w:body><w:p><w:pPr>" + ppr + "</w:pPr>" + runs + "</w:p><w:sectPr>" +
                          (line_pitch.empty() ? "" : "<w:docGrid w:type=\"lines\" w:linePitch=\"" + line_pitch + "\"/>") +
                          "</w:sectPr></w:body></w:document>")),
        styles(testsupport::kept_styles(XmlDoc::parse(
            "<w:styles " + NS +
            "><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Calibri\" w:hAnsi=\"Calibri\"/>"
            "<w:sz w:val=\"21\"/></w:rPr></w:rPrDefault></w:docDefaults>"
            "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/></w:style>"
            "<w:style w:type=\"character\" w:styleId=\"f\"><w:name w:val=\"公式样式\"/><w:rPr><w:rFonts "
            "w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\"/><w:i/>"
            "<w:sz w:val=\"21\"/></w:rPr></w:style>" + more_styles + "</w:styles>"))) {
    if (numbering.empty()) return;
    numbering_part = XmlDoc::parse("<w:numbering " + NS + ">" + numbering + "</w:numbering>");
    read_numbering_indents(numbering_part->root(), styles);
  }
  std::vector<FormatFault> faults(const level_spec& spec) const {
    const ParaReading reading(doc.root().find(W_P), styles);
    return format_faults(reading, spec);
  }
};

using Faults = std::vector<FormatFault>;

}  // namespace

namespace docx {
void PrintTo(const FormatFault& f, std::ostream* os) { *os << static_cast<int>(f.prop) << ":" << f.seen; }
}  // namespace docx

namespace {

level_spec one_line(level_spec spec) {
  spec[ONE_LINE_KEY] = true;
  return spec;
}

const std::string BODY_PPR = "<w:spacing w:line=\"360\" w:lineRule=\"auto\"/><w:ind w:firstLineChars=\"200\"/>";
const std::string TEXT = "本文采用的社区划分算法是有向图快速层次聚类算法";
// Run properties that set Latin text in 宋体 at 小四.
const std::string SONG_LATIN = "<w:rFonts w:ascii=\"宋体\" w:hAnsi=\"宋体\"/><w:sz w:val=\"24\"/>";

}  // namespace

TEST(Conformance, SizeAndFontsAreWhatMostOfTheTextShows) {
  const struct { const char* name; std::string runs; Faults want; } CASES[] = {
      {"a lone 。 that falls to the default size", run(TEXT) + run("。", ""), {}},
      {"the ～ between two numbers", run("式(4.5)") + run("～", "") + run("(4.8)可得" + TEXT), {}},
      {"the lowered letters of Tf-Idf at 8 pt", run("T") + run("f", "16") + run("-Id") + run("f", "16") + run("是一种" + TEXT),
       {}},
      {"an inline formula in its character style", run("对于") + raw_run("<w:rStyle w:val=\"f\"/>", "A=[aij]n×n，") + run(TEXT),
       {}},
      {"a citation and its mark at 11 pt", run(TEXT) + run("[4,5]。", "22"), {}},
      {"italic math letters and commas without a font",
       run("We now make it clear that the") + raw_run("<w:i/><w:sz w:val=\"24\"/>", "m") +
           raw_run("<w:sz w:val=\"24\"/>", ",") + run(TEXT),
       {}},
      {"a short word in 11 pt", run("得益于", "22") + run(TEXT), {}},
      {"a phrase in 11 pt", run(TEXT) + run("得益于这些", "22") + run(TEXT), {{FormatProp::Size, "11pt"}}},
      {"a word without a font among Times New Roman",
       run("本章介绍 the capture of traffic by ") + raw_run("<w:sz w:val=\"24\"/>", "Tcpdump") + run(TEXT),
       {{FormatProp::LatinFont, "Calibri"}}},
      {"a paragraph wholly in 11 pt", run("由于各种原因引起的", "22") + run(TEXT, "22"), {{FormatProp::Size, "11pt"}}},
      {"most of the text in 10.5 pt beside one word of 12 pt", run("得益于") + run(TEXT, "21"),
       {{FormatProp::Size, "10.5pt"}}},
      {"Latin letters set in 宋体", run(TEXT) + raw_run(SONG_LATIN, "HEAD LSHO"),
       {{FormatProp::LatinFont, "宋体"}}},
      {"a number in 宋体 the only Latin-slot text", run(TEXT) + raw_run(SONG_LATIN, "324") + run("米高的埃菲尔铁塔"), {}},
      {"digits in 宋体 outnumber the letters of a word in Times New Roman",
       run("式") + raw_run(SONG_LATIN, "3738") + run("中的CMC" + TEXT) + raw_run(SONG_LATIN, "2392"), {}},
      {"a number in Calibri where Times New Roman is asked", run(TEXT) + raw_run("<w:sz w:val=\"24\"/>", "2392") + run(TEXT),
       {{FormatProp::LatinFont, "Calibri"}}},
      {"a colon the only Latin-slot character",
       raw_run("<w:rFonts w:ascii=\"宋体\" w:hAnsi=\"宋体\" w:eastAsia=\"宋体\"/><w:sz w:val=\"24\"/>", "阶段一公式:"), {}},
      {"inline code in Consolas", run("the minimiser ") + raw_run("<w:rFonts w:ascii=\"Consolas\" w:hAnsi=\"Consolas\"/><w:sz w:val=\"24\"/>",
                                                                    "fmin_l_bfgs_b") + run(" of SciPy"),
       {}},
      {"Chinese text most of it in 楷体",
       raw_run("<w:rFonts w:eastAsia=\"楷体\"/><w:sz w:val=\"24\"/>", TEXT) + run("正文"), {{FormatProp::EastAsianFont, "楷体"}}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OnePara(BODY_PPR, c.runs).faults(generic_body_requirement()), c.want);
  }
}

TEST(Conformance, ANoteOnTheFormatClosingATitleIsNoPartOfIt) {
  // A template types its rule after the sample title, in the body's face: 「第一章  绪论（三号黑体，加粗，居中）」.
  const std::string hei = "<w:rFonts w:eastAsia=\"黑体\"/><w:sz w:val=\"32\"/>";
  const std::string song = "<w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"24\"/>";
  const level_spec chapter = {{"zh_font", "黑体"}, {"sz", 32}};
  const Faults in_song = {{FormatProp::EastAsianFont, "宋体"}, {FormatProp::Size, "12pt"}};
  const struct { const char* name; std::string runs; Faults want; } CASES[] = {
      {"a note in runs of its own", raw_run(hei, "第一章  绪论") + raw_run(song, "（三号黑体，加粗，居中）"), {}},
      {"a note split over runs, its brackets apart",
       raw_run(hei, "1.1.1  XXXX") + raw_run(song, "（") + raw_run(song, "三级标题及以下标题：黑体小四号，加粗，首行缩进两字符") +
           raw_run(song, "）"),
       {}},
      {"the title's own size is still judged", raw_run("<w:rFonts w:eastAsia=\"黑体\"/><w:sz w:val=\"30\"/>", "第一章  绪论") +
                                                   raw_run(song, "（居中、三号、黑体）"),
       {{FormatProp::Size, "15pt"}}},
      {"words in brackets that state no format are the title's",
       raw_run(hei, "研究方法") + raw_run(song, "（以某市的社区为例）"), in_song},
      {"a line that is the note alone", raw_run(song, "（三号黑体，加粗，居中）"), in_song},
      {"a note typed in the title's own run", raw_run(song, "第一章  绪论（三号黑体，加粗，居中）"), in_song},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OnePara("", c.runs).faults(chapter), c.want);
  }
}

TEST(Conformance, TheFirstLineStandsWhereItsFirstCharacterStands) {
  const level_spec body = generic_body_requirement();
  const struct { const char* name; std::string ppr; std::string runs; level_spec spec; Faults want; } CASES[] = {
      {"one line: left 420 and first line 60", "<w:ind w:left=\"420\" w:firstLine=\"60\"/>", run(TEXT), one_line(body), {}},
      {"one line: left 480 and no first line", "<w:ind w:left=\"480\"/>", run(TEXT), one_line(body), {}},
      {"one line of 五号: left 480 is 2.29 characters", "<w:ind w:left=\"480\"/>", run(TEXT, "21"), one_line(body),
       {{FormatProp::Size, "10.5pt"}, {FormatProp::Indent, "左缩进2.29字符"}}},
      {"one line: left in characters", "<w:ind w:leftChars=\"200\" w:left=\"480\"/>", run(TEXT), one_line(body), {}},
      {"more lines: a left indent sets in every line", "<w:ind w:left=\"480\"/>", run(TEXT), body,
       {{FormatProp::Indent, "左缩进2字符"}}},
      // Described as Word's paragraph dialog sets it: both indents where both are there.
      {"more lines: a left indent and a short first line", "<w:ind w:left=\"480\" w:firstLine=\"240\"/>", run(TEXT),
       body, {{FormatProp::Indent, "左缩进2字符，首行缩进1字符"}}},
      {"a tab opens the first line", "<w:ind w:firstLine=\"0\"/>", "<w:r><w:rPr><w:sz w:val=\"28\"/></w:rPr><w:tab/></w:r>" + run(TEXT),
       body, {}},
      {"a tab after the text is none of the indent", "<w:ind w:firstLine=\"0\"/>", run(TEXT) + "<w:r><w:tab/></w:r>" + run("1"), body,
       {{FormatProp::Indent, "无缩进"}}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OnePara("<w:spacing w:line=\"360\" w:lineRule=\"auto\"/>" + c.ppr, c.runs).faults(c.spec), c.want);
  }
  // A heading that must have no indent keeps its tab: it is typed, as blanks are.
  const level_spec flush = {{"indent_type", "none"}};
  EXPECT_EQ(OnePara("", "<w:r><w:tab/></w:r>" + run("3.2.1 STM32F411芯片")).faults(flush), Faults{});
  EXPECT_EQ(OnePara("<w:ind w:firstLine=\"420\"/>", run("3.2.1 STM32F411芯片")).faults(flush),
            (Faults{{FormatProp::NoIndent, "首行缩进1.75字符"}}));
}

// A reference entry's hanging indent, seen and asked as Word's paragraph dialog sets it:
// the left indent is where the first line starts, the hanging one in the unit asked.
TEST(Conformance, AHangingIndentIsDescribedAsTheParagraphDialogSetsIt) {
  const level_spec cm = {{"hanging_cm", 0.74}}, chars = {{"hanging_chars", 2}};
  const struct { const char* name; std::string ppr; level_spec spec; Faults want; const char* asked; } CASES[] = {
      {"a first-line indent where a hang in centimetres is asked", R"(<w:ind w:firstLine="480"/>)", cm,
       {{FormatProp::Hanging, "首行缩进2字符"}}, "悬挂缩进0.74厘米"},
      {"a short hang from the margin", R"(<w:ind w:left="227" w:hanging="227"/>)", cm,
       {{FormatProp::Hanging, "悬挂缩进0.4厘米"}}, "悬挂缩进0.74厘米"},
      {"no indent where a hang in characters is asked", "", chars, {{FormatProp::Hanging, "无缩进"}}, "悬挂缩进2字符"},
      {"hanging from a left indent of its own", R"(<w:ind w:leftChars="400" w:left="840" w:hangingChars="200" w:hanging="420"/>)",
       chars, {{FormatProp::Hanging, "左缩进2字符，悬挂缩进2字符"}}, "悬挂缩进2字符"},
      {"what the fix writes", R"(<w:ind w:leftChars="200" w:left="420" w:hangingChars="200" w:hanging="420"/>)", chars, {},
       "悬挂缩进2字符"},
      // The page shows the indents in characters of the entry's own size (小四, 240 twips),
      // however they are typed: two characters set in twips are the two asked.
      {"a hang and left indent typed in twips of two characters", R"(<w:ind w:left="480" w:hanging="480"/>)", chars, {},
       "悬挂缩进2字符"},
      {"a hang in characters over a left indent in twips", R"(<w:ind w:left="480" w:hangingChars="200" w:hanging="480"/>)",
       chars, {}, "悬挂缩进2字符"},
      {"a left indent in twips short of the hang", R"(<w:ind w:left="420" w:hangingChars="200" w:hanging="420"/>)", chars,
       {{FormatProp::Hanging, "左缩进-0.25字符，悬挂缩进2字符"}}, "悬挂缩进2字符"},
      {"a hang of 1.8 characters", R"(<w:ind w:leftChars="180" w:left="432" w:hangingChars="180" w:hanging="432"/>)", chars,
       {{FormatProp::Hanging, "悬挂缩进1.8字符"}}, "悬挂缩进2字符"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OnePara(c.ppr, run(TEXT)).faults(c.spec), c.want);
    EXPECT_EQ(asked_text(FormatProp::Hanging, c.spec), c.asked);
  }
}

// A school's template may set a heading's first line in by a length (0.75 cm, 425 twips)
// that is two characters of its body and fewer of the heading: the record keeps the
// twips its own headings show, and a heading set where they stand meets it.
TEST(Conformance, AHangTypedInCharactersIsMeasuredByThemOverItsStylesTwips) {
  // A heading style that hangs its number by 720 twips, as its list level does; the record
  // asks 840 twips (1.48 cm), what 3.5 characters of 小四 make.
  const std::string h3 = R"(<w:style w:type="paragraph" w:styleId="h3"><w:name w:val="heading 3"/>)"
                         R"(<w:pPr><w:ind w:left="720" w:hanging="720"/></w:pPr></w:style>)";
  const level_spec cm = {{"hanging_cm", 840.0 / 567.0}};
  const struct { const char* name; std::string ind; Faults want; } CASES[] = {
      {"four characters of its own", R"(<w:ind w:left="960" w:hangingChars="400" w:hanging="960"/>)",
       {{FormatProp::Hanging, "悬挂缩进1.69厘米"}}},
      {"three and a half characters of its own", R"(<w:ind w:left="840" w:hangingChars="350" w:hanging="840"/>)", {}},
      {"the style's twips", "", {{FormatProp::Hanging, "悬挂缩进1.27厘米"}}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OnePara(R"(<w:pStyle w:val="h3"/>)" + c.ind, run(TEXT), "", h3).faults(cm), c.want);
  }
}

TEST(Conformance, AFirstLineWhereTheTemplatesOwnStandsMeetsTheRecord) {
  const level_spec heading2 = {{"sz", 28}, {"indent_type", "first"}, {"indent_chars", 2}, {SHOWN_FIRST_LINES_KEY, {425}}};
  const level_spec heading3 = {{"sz", 24}, {"indent_type", "first"}, {"indent_chars", 2}, {SHOWN_FIRST_LINES_KEY, {410, 480}}};
  level_spec no_twips = heading2;
  no_twips.erase(SHOWN_FIRST_LINES_KEY);
  const struct { const char* name; std::string ppr; std::string sz; level_spec spec; Faults want; } CASES[] = {
      {"the template's 425 twips at 四号", "<w:ind w:firstLine=\"425\"/>", "28", heading2, {}},
      {"420 twips, a few short of them", "<w:ind w:firstLine=\"420\"/>", "28", heading2, {}},
      {"1.75 characters of 小四 against the template's 1.71", "<w:ind w:firstLine=\"420\"/>", "24", heading3, {}},
      {"342 twips, short of the template's", "<w:ind w:firstLine=\"342\"/>", "28", heading2,
       {{FormatProp::Indent, "首行缩进1.22字符"}}},
      {"no indent at all", "", "28", heading2, {{FormatProp::Indent, "无缩进"}}},
      {"a hanging indent of 425 twips", "<w:ind w:hanging=\"425\"/>", "28", heading2,
       {{FormatProp::Indent, "左缩进-1.52字符，悬挂缩进1.52字符"}}},
      {"425 twips where the record keeps none", "<w:ind w:firstLine=\"425\"/>", "28", no_twips,
       {{FormatProp::Indent, "首行缩进1.52字符"}}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OnePara(c.ppr, run("2.1 SPH算法", c.sz)).faults(c.spec), c.want);
  }
}

TEST(Conformance, LinesStandAsFarApartAsThePageLaysThem) {
  const level_spec body = generic_body_requirement();
  const std::string ind = "<w:ind w:firstLineChars=\"200\"/>";
  const std::string object = "<w:r><w:object w:dxaOrig=\"200\" w:dyaOrig=\"260\"/></w:r>";
  const std::string omath = "<m:oMath><m:r><m:t>x</m:t></m:r></m:oMath>";
  const struct { const char* name; std::string ppr; std::string runs; std::string pitch; Faults want; } CASES[] = {
      {"exactly 25 pt", "<w:spacing w:line=\"500\" w:lineRule=\"exact\"/>", run(TEXT), "", {}},
      {"at least 25 pt", "<w:spacing w:line=\"500\" w:lineRule=\"atLeast\"/>", run(TEXT), "", {}},
      {"exactly 26 pt", "<w:spacing w:line=\"520\" w:lineRule=\"exact\"/>", run(TEXT), "", {{FormatProp::LineSpacing, "固定值26磅"}}},
      {"single 小四 on a grid of 312: two grid lines, wider than 1.25 lines", "", run(TEXT), "312", {}},
      {"single 五号 on a grid of 312: one grid line", "", run(TEXT, "21"), "312",
       {{FormatProp::Size, "10.5pt"}, {FormatProp::LineSpacing, "单倍行距"}}},
      {"single 小四 that does not snap to the grid", "<w:snapToGrid w:val=\"0\"/>", run(TEXT), "312",
       {{FormatProp::LineSpacing, "单倍行距"}}},
      {"single 小四 without a grid", "", run(TEXT), "", {{FormatProp::LineSpacing, "单倍行距"}}},
      {"single, a formula object on each line", "", run("表示") + object + run("和") + object + run(TEXT), "", {}},
      {"single, Word equations set in the line's own height", "", run("表示") + omath + run(TEXT) + omath, "",
       {{FormatProp::LineSpacing, "单倍行距"}}},
      {"1.2 lines of 小四 on a grid of 312", "<w:spacing w:line=\"288\" w:lineRule=\"auto\"/>", run(TEXT), "312", {}},
      {"double spacing on a grid stays too wide", "<w:spacing w:line=\"480\" w:lineRule=\"auto\"/>", run(TEXT), "312",
       {{FormatProp::LineSpacing, "2倍行距"}}},
      {"single, one formula in a long paragraph", "", run(TEXT + TEXT + TEXT + TEXT) + object, "",
       {{FormatProp::LineSpacing, "单倍行距"}}},
      {"double, with formulas", "<w:spacing w:line=\"480\" w:lineRule=\"auto\"/>", run("表示") + object + run(TEXT), "",
       {{FormatProp::LineSpacing, "2倍行距"}}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OnePara(c.ppr + ind, c.runs, c.pitch).faults(body), c.want);
  }
}

// Exactly and at least one height look alike on a paragraph of one line whose text's own
// line is lower than that height; on more lines only where the height is half as much
// again as the text's size.
TEST(Conformance, ExactlyAndAtLeastAlikeOnOneLine) {
  const level_spec exact_20 = {{"line_rule", "exact"}, {"line_val", 20}};
  const std::string at_least_20 = "<w:spacing w:line=\"400\" w:lineRule=\"atLeast\"/>";
  const std::string heading = run("研究工作的背景与意义", "28");
  EXPECT_EQ(OnePara(at_least_20, heading).faults(one_line(exact_20)), Faults{});
  EXPECT_EQ(OnePara(at_least_20, heading).faults(exact_20), (Faults{{FormatProp::LineSpacing, "最小值20磅"}}));
  // 20 pt is no more than the line of 16 pt text: a one-line heading of 三号 tells them apart.
  EXPECT_EQ(OnePara(at_least_20, run("第一章 绪论", "32")).faults(one_line(exact_20)),
            (Faults{{FormatProp::LineSpacing, "最小值20磅"}}));
}

TEST(Conformance, WordsHeldByNoBreakSpacesAreNotAskedToBeJustified) {
  // Text pasted from a web page joins its words with no-break spaces: justified, its lines
  // would open wide gaps around the long unbreakable stretches, so set left it meets a
  // justified body.
  const level_spec both = {{"align", "both"}};
  const std::string web = "Synthetic\u00A0biology\u00A0is\u00A0an\u00A0emerging\u00A0field of\u00A0research";
  const std::string plain = "Synthetic biology is an emerging field of research and\u00A0design";
  const struct { const char* name; std::string text; const char* jc; Faults want; } CASES[] = {
      {"held by no-break spaces, set left", web, "left", {}},
      {"held by no-break spaces, set centred", web, "center", {{FormatProp::Alignment, "居中"}}},
      {"one join in four held, set left", "a\u00A0b c d\u00A0e f g\u00A0h i j k l", "left", {}},
      {"ordinary spaces and one held, set left", plain, "left", {{FormatProp::Alignment, "左对齐"}}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OnePara(std::string("<w:jc w:val=\"") + c.jc + "\"/>", run(c.text)).faults(both), c.want);
  }
}

// A list the paragraph names itself lays its level's indent over the paragraph's style; a
// list its style names lies under the style's own indent, part by part (left, first
// line): a chapter style numbered by its list and set at the margin by its own left indent
// shows its number at the margin and its text at that indent.
TEST(Conformance, AListItsStyleNamesLiesUnderTheStylesOwnIndent) {
  const std::string levels =
      "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:lvlText w:val=\"%1.\"/>"
      "<w:pPr><w:ind w:left=\"902\" w:hanging=\"420\"/></w:pPr></w:lvl></w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>";
  const auto numbered_style = [](const char* id, const std::string& ind) {
    return std::string("<w:style w:type=\"paragraph\" w:styleId=\"") + id + "\"><w:name w:val=\"" + id +
           "\"/><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>" + ind + "</w:pPr></w:style>";
  };
  const std::string styles = numbered_style("Left", "<w:ind w:left=\"420\"/>") + numbered_style("Plain", "") +
                             numbered_style("Flush", "<w:ind w:left=\"0\" w:firstLine=\"0\"/>") +
                             "<w:style w:type=\"paragraph\" w:styleId=\"Child\"><w:name w:val=\"child\"/>"
                             "<w:basedOn w:val=\"Left\"/></w:style>";
  const struct { const char* name; std::string ppr; long long left; const char* hanging; } CASES[] = {
      {"the style's left indent over its list's", "<w:pStyle w:val=\"Left\"/>", 420, "420"},
      {"a style based on it", "<w:pStyle w:val=\"Child\"/>", 420, "420"},
      {"the list named on the paragraph over the style",
       "<w:pStyle w:val=\"Left\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>", 902, "420"},
      {"a style that states no indent shows its list's", "<w:pStyle w:val=\"Plain\"/>", 902, "420"},
      {"a style at the margin with no first line", "<w:pStyle w:val=\"Flush\"/>", 0, ""},
      {"the paragraph's own indent over both", "<w:pStyle w:val=\"Plain\"/><w:ind w:left=\"567\"/>", 567, "420"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const OnePara one(c.ppr, run(TEXT), "", styles, levels);
    const ParaReading reading(one.doc.root().find(W_P), one.styles);
    EXPECT_EQ(shown_left_twips(reading), std::optional<long long>(c.left));
    EXPECT_EQ(prop(reading.format().ppr(), "hanging"), c.hanging);
  }
}

// A list Word numbers lays its first line out from three levels, each unit of it (twips,
// characters) from the nearest that states it: the paragraph's own, its numbering level's,
// its style's; characters that are not zero hold over twips. A reference list typed on a
// List Paragraph of two characters and numbered [1] with a hanging level shows a hanging
// list when the paragraph zeroes its characters, and a list that already meets the rule
// is left alone.
TEST(Conformance, ANumberedListShowsTheFirstLineItsLevelsGiveIt) {
  const std::string list_style =
      "<w:style w:type=\"paragraph\" w:styleId=\"L\"><w:name w:val=\"List Paragraph\"/>"
      "<w:pPr><w:ind w:firstLineChars=\"200\" w:firstLine=\"420\"/></w:pPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"H\"><w:name w:val=\"hanging\"/>"
      "<w:pPr><w:ind w:left=\"420\" w:hanging=\"420\"/></w:pPr></w:style>";
  const std::string levels =
      "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:lvlText w:val=\"[%1]\"/>"
      "<w:pPr><w:ind w:left=\"900\" w:hanging=\"420\"/></w:pPr></w:lvl>"
      "<w:lvl w:ilvl=\"1\"><w:pPr><w:ind w:left=\"480\" w:firstLine=\"0\"/></w:pPr></w:lvl>"
      "<w:lvl w:ilvl=\"2\"><w:pPr><w:ind w:left=\"420\" w:hanging=\"420\"/></w:pPr></w:lvl></w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>";
  const auto numbered = [](const char* style, const char* ilvl, const std::string& ind) {
    return std::string("<w:pStyle w:val=\"") + style + "\"/><w:numPr><w:ilvl w:val=\"" + ilvl +
           "\"/><w:numId w:val=\"1\"/></w:numPr>" + ind;
  };
  const std::string plain_l = "<w:pStyle w:val=\"L\"/>", plain_h = "<w:pStyle w:val=\"H\"/>";
  const level_spec first = {{"indent_type", "first"}, {"indent_chars", 2}};
  const level_spec flush = {{"indent_type", "none"}};
  const level_spec hanging = {{"hanging_cm", 420.0 / 567}};
  const struct { const char* name; std::string ppr; level_spec spec; Faults want; } CASES[] = {
      {"its own zero characters over the level's hanging twips",
       numbered("L", "0", "<w:ind w:right=\"25\" w:firstLineChars=\"0\"/>"), first,
       {{FormatProp::Indent, "左缩进2字符，悬挂缩进1.75字符"}}},
      {"the same list where no indent is asked", numbered("L", "0", "<w:ind w:firstLineChars=\"0\"/>"), flush,
       {{FormatProp::NoIndent, "左缩进2字符，悬挂缩进1.75字符"}}},
      {"the style's two characters hold over the level's twips", numbered("L", "0", ""), first, {}},
      {"its own two characters over the level's hanging twips", numbered("L", "0", "<w:ind w:firstLineChars=\"200\"/>"),
       first, {}},
      {"what the fix writes: characters and twips of its own",
       numbered("L", "0", "<w:ind w:left=\"0\" w:firstLineChars=\"200\" w:firstLine=\"480\"/>"), first, {}},
      {"its own zero characters over the style's twips", plain_l + "<w:ind w:firstLineChars=\"0\"/>", first,
       {{FormatProp::Indent, "首行缩进1.75字符"}}},
      {"its own zero twips under the style's characters", plain_l + "<w:ind w:firstLine=\"0\"/>", first, {}},
      {"its own first line over a style that hangs", plain_h + "<w:ind w:firstLine=\"480\"/>", first, {}},
      {"its own zero first line over a style that hangs", plain_h + "<w:ind w:firstLine=\"0\"/>", flush, {}},
      {"a hanging list meets a hanging rule", numbered("L", "2", "<w:ind w:firstLineChars=\"0\"/>"),
       hanging, {}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OnePara(c.ppr, run(TEXT), "", list_style, levels).faults(c.spec), c.want);
  }
  // On one line the first character stands at the level's left indent.
  const std::string at_level_left = numbered("L", "1", "<w:ind w:firstLineChars=\"0\"/>");
  EXPECT_EQ(OnePara(at_level_left, run(TEXT), "", list_style, levels).faults(one_line(first)), Faults{});
  EXPECT_EQ(OnePara(at_level_left, run(TEXT), "", list_style, levels).faults(first),
            (Faults{{FormatProp::Indent, "左缩进2字符"}}));
  // A hanging line on its own (a Word-numbered heading) starts its number at the level's
  // left indent less the hanging one: 900 - 420 twips, two characters of 小四, meets the
  // ask; a level that hangs back to the margin does not.
  const std::string hanging_level = numbered("L", "0", "<w:ind w:firstLineChars=\"0\"/>");
  EXPECT_EQ(OnePara(hanging_level, run(TEXT), "", list_style, levels).faults(one_line(first)), Faults{});
  const std::string to_margin = numbered("L", "2", "<w:ind w:firstLineChars=\"0\"/>");
  EXPECT_EQ(OnePara(to_margin, run(TEXT), "", list_style, levels).faults(one_line(first)),
            (Faults{{FormatProp::Indent, "悬挂缩进1.75字符"}}));
  // Where no indent is asked, a number that hangs back to the margin sets nothing in: under
  // Word's numbering, or on a line of its own; a hanging indent of several lines without
  // a number sets in all but the first, and one that leaves the first line set in sets it in.
  EXPECT_EQ(OnePara(to_margin, run(TEXT), "", list_style, levels).faults(flush), Faults{});
  EXPECT_EQ(OnePara(plain_h, run(TEXT), "", list_style, levels).faults(one_line(flush)), Faults{});
  EXPECT_EQ(OnePara(plain_h, run(TEXT), "", list_style, levels).faults(flush),
            (Faults{{FormatProp::NoIndent, "悬挂缩进1.75字符"}}));
  EXPECT_EQ(OnePara(hanging_level, run(TEXT), "", list_style, levels).faults(one_line(flush)),
            (Faults{{FormatProp::NoIndent, "左缩进2字符，悬挂缩进1.75字符"}}));
  // A heading style that links the list states its own indent over its level's: "left 0,
  // first line 0" sets its headings at the margin, though the level hangs them from 900
  // twips; a style that states none shows the level's; a paragraph numbered in its own
  // properties shows the level's over its style's.
  const auto linking = [](const char* sid, const std::string& ind) {
    return std::string("<w:style w:type=\"paragraph\" w:styleId=\"") + sid + "\"><w:name w:val=\"" + sid +
           "\"/><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>" + ind + "</w:pPr></w:style>";
  };
  const std::string heading_styles = list_style + linking("S", "<w:ind w:left=\"0\" w:firstLine=\"0\"/>") +
                                     linking("T", "") +
                                     "<w:style w:type=\"paragraph\" w:styleId=\"U\"><w:name w:val=\"U\"/>"
                                     "<w:basedOn w:val=\"S\"/></w:style>";
  const struct { const char* name; std::string ppr; Faults want; } LINKED[] = {
      {"the linking style's own indent", "<w:pStyle w:val=\"S\"/>", {}},
      {"a style based on it", "<w:pStyle w:val=\"U\"/>", {}},
      {"a linking style stating none", "<w:pStyle w:val=\"T\"/>", {{FormatProp::NoIndent, "左缩进2字符，悬挂缩进1.75字符"}}},
      {"numbered in its own properties", numbered("S", "0", ""), {{FormatProp::NoIndent, "左缩进2字符，悬挂缩进1.75字符"}}},
  };
  for (const auto& c : LINKED) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OnePara(c.ppr, run(TEXT), "", heading_styles, levels).faults(flush), c.want);
  }
}
