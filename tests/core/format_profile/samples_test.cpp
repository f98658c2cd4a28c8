// The body and each heading level as the template's own paragraphs show them (their
// direct formatting over their style), a level whose style no sample uses, and the page
// of the section that holds the chapters. One small template per shape.
#include <gtest/gtest.h>

#include "core/format_checker/report.h"
#include "core/format_profile/format_profile.h"
#include "fixtures.h"

using format_profile::extract;

namespace {

// Word's Normal of a Chinese template: 五号, fixed 22 pt lines, Calibri for Latin text.
const std::string NORMAL =
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/>)"
    R"(<w:pPr><w:spacing w:line="440" w:lineRule="exact"/><w:jc w:val="both"/></w:pPr>)"
    R"(<w:rPr><w:rFonts w:ascii="Calibri" w:eastAsia="宋体" w:hAnsi="Calibri"/><w:sz w:val="21"/></w:rPr></w:style>)";
using fpt::heading_style;
// All three are based on id a, so whatever they leave out comes from NORMAL: Calibri, exact 22 pt
// lines and, for H2 and H3, justified text. Only H1 sets an alignment of its own.
const std::string HEADINGS =
    heading_style("H1", "heading 1", R"(<w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="32"/>)", R"(<w:jc w:val="center"/>)") +
    heading_style("H2", "heading 2", R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="28"/>)") +
    heading_style("H3", "heading 3", R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="26"/>)");
// Has no basedOn, so it states the fonts, size, spacing, indent and alignment itself instead of
// taking them from NORMAL.
const std::string BODY_STYLE = fpt::style(
    "a8", "论文正文", R"(<w:rFonts w:ascii="Times New Roman" w:eastAsia="宋体" w:hAnsi="Times New Roman"/><w:sz w:val="24"/>)",
    R"(<w:spacing w:line="360" w:lineRule="auto"/><w:ind w:firstLineChars="200"/><w:jc w:val="both"/>)");

// What the samples set themselves: 小四, Times New Roman, 1.5 lines, a two-character indent.
const char* const DIRECT_RPR = R"(<w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman"/><w:sz w:val="24"/>)";
// Sets no w:jc, so the alignment "both" that the cases expect has to come from Normal; a sample's
// format is its direct settings laid over its style.
const char* const DIRECT_PPR = R"(<w:spacing w:line="360" w:lineRule="auto"/><w:ind w:firstLineChars="200"/>)";

// Ends in a full stop and holds no Latin letter, so on its own it is prose that cannot show which
// Latin font is in use.
const std::string SENTENCE = "本章研究城市水体的污染来源，并给出相应的治理方法与评价指标。";

// GoogleTest builds a new fixture for each test, so tests never share the directory.
struct SamplesTest : ::testing::Test {
  testsupport::TempDir dir;
  // Successive calls within a test overwrite the same t.docx; each profile is extracted before the
  // next write.
  Json run(const std::string& body, const std::string& styles) {
    return extract(fpt::write_template(dir / "t.docx", body, styles));
  }
};

}  // namespace

TEST_F(SamplesTest, BodyIsWhatItsSamplesShow) {
  // As many lines as most cases have samples, set in plain 五号 Normal ahead of the first chapter.
  // They must not count as body text.
  const std::string cover = fpt::repeat(fpt::para("某某大学本科毕业论文"), 3);
  // The case with notes and lines to fill in has one true sample against sixteen decoys, four each
  // of coloured notes, level-2 headings, dotted lines and level-3 questions. The body must still
  // follow the single sample.
  const struct {
    const char* name;
    std::string styles;
    std::string body;
    // Compared as a whole dump, so a key that should be absent, such as en_font for purely Chinese
    // samples, fails the case if present. Sizes are half-points. line_val keeps the raw 360 under
    // the auto rule but is in points under exact: 440 twentieths give 22.
    const char* want;
  } CASES[] = {
      {"samples in a body style of the school's own over a 五号 Normal", NORMAL + HEADINGS + BODY_STYLE,
       cover + fpt::para("1 绪论", "H1") + fpt::repeat(fpt::para(SENTENCE, "a8"), 3),
       R"({"zh_font":"宋体","en_font":"Times New Roman","sz":24,"align":"both","indent_type":"first","indent_chars":2,)"
       R"("line_rule":"auto","line_val":360})"},
      {"every sample formats itself over Normal", NORMAL + HEADINGS,
       cover + fpt::para("1 绪论", "H1") + fpt::repeat(fpt::para(SENTENCE, "", DIRECT_RPR, DIRECT_PPR), 3),
       R"({"zh_font":"宋体","en_font":"Times New Roman","sz":24,"align":"both","indent_type":"first","indent_chars":2,)"
       R"("line_rule":"auto","line_val":360})"},
      {"one odd sample does not decide", NORMAL + HEADINGS,
       fpt::para("1 绪论", "H1") + fpt::repeat(fpt::para(SENTENCE, "", DIRECT_RPR, DIRECT_PPR), 2) +
           fpt::para(SENTENCE, "", R"(<w:sz w:val="20"/>)", DIRECT_PPR),
       R"({"zh_font":"宋体","en_font":"Times New Roman","sz":24,"align":"both","indent_type":"first","indent_chars":2,)"
       R"("line_rule":"auto","line_val":360})"},
      {"notes, headings and lines to fill in are no samples", NORMAL + HEADINGS,
       fpt::para("1 绪论", "H1") + fpt::para(SENTENCE, "", DIRECT_RPR, DIRECT_PPR) +
           fpt::repeat(fpt::para("正文用宋体小四号字。", "", R"(<w:color w:val="FF0000"/><w:sz w:val="18"/>)"), 4) +
           fpt::repeat(fpt::para("1.1 研究背景", "H2"), 4) + fpt::repeat(fpt::para("……………………"), 4) +
           fpt::repeat(fpt::para("实验一：能节省多少资源？", "H3"), 4),
       R"({"zh_font":"宋体","en_font":"Times New Roman","sz":24,"align":"both","indent_type":"first","indent_chars":2,)"
       R"("line_rule":"auto","line_val":360})"},
      // Chinese samples in Normal show no Latin font: Normal's Calibri is the slot the word
      // processor fills; one Latin word shows it.
      {"Chinese samples in Normal", NORMAL + HEADINGS,
       cover + fpt::para("1 绪论", "H1") + fpt::repeat(fpt::para(SENTENCE, "", R"(<w:sz w:val="24"/>)"), 3),
       R"({"zh_font":"宋体","sz":24,"align":"both","line_rule":"exact","line_val":22})"},
      {"a Latin word in a sample in Normal", NORMAL + HEADINGS,
       cover + fpt::para("1 绪论", "H1") + fpt::repeat(fpt::para("本章用Python分析" + SENTENCE, "", R"(<w:sz w:val="24"/>)"), 3),
       R"({"zh_font":"宋体","en_font":"Calibri","sz":24,"align":"both","line_rule":"exact","line_val":22})"},
      {"no sample: Normal", NORMAL + HEADINGS, cover + fpt::para("1 绪论", "H1"),
       R"({"zh_font":"宋体","en_font":"Calibri","sz":21,"align":"both","line_rule":"exact","line_val":22})"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Json p = run(c.body, c.styles);
    EXPECT_EQ(p["levels"]["body"].dump(), c.want);
  }
}

TEST_F(SamplesTest, ABodyStyleTheTemplatesOwnProseContradictsIsNoRequirement) {
  // A template whose chapters hold headings only: its Normal says 五号, its abstract and
  // declarations are typed in 小四. Centred lines of the cover and short lines of a form
  // are no prose.
  const char* const XIAOSI = R"(<w:sz w:val="24"/>)";
  // The title is centred and the three form lines are short. If these 小四 lines counted as prose,
  // the case with a single abstract paragraph would wrongly contradict the style.
  const std::string cover = fpt::para("某某大学本科毕业论文", "", R"(<w:sz w:val="44"/>)", R"(<w:jc w:val="center"/>)") +
                            fpt::repeat(fpt::para("学    号：", "", XIAOSI), 3);
  // One heading line and one sentence, so this adds a single paragraph of prose at size 24.
  const std::string abstract = fpt::para("摘  要") + fpt::para("摘要正文的格式已经调好啦，请按此书写。", "", XIAOSI);
  const std::string declaration =
      fpt::para("版权声明") + fpt::para("任何收存和保管本论文各种版本的单位和个人，未经作者同意，不得将本论文转借他人。", "", XIAOSI);
  // Headings without any text beneath them, so the chapters themselves offer no body sample.
  const std::string chapters = fpt::para("1 绪论", "H1") + fpt::para("1.1 研究背景", "H2");
  const std::string back = fpt::para("致  谢") + fpt::para("本人郑重声明：所呈交的学位论文，是本人在导师的指导下独立进行研究工作所取得的成果。", "", XIAOSI);
  // The same wording must appear in the profile's authority entry and in the printed summary.
  const std::string unsettled = "模板样式与模板正文外的段落不一，不作要求";
  // In the first case the abstract, the declaration and the acknowledgements give three paragraphs
  // at 24 against Normal's 21, and the size is dropped. One such paragraph is not enough, and
  // samples inside the chapters settle the size before outside prose is asked.
  const struct {
    const char* name;
    std::string body;
    Json want_sz;  // null: the profile states no body size
  } CASES[] = {
      {"headings only, prose at 小四 over a 五号 Normal", cover + abstract + declaration + chapters + back, nullptr},
      {"the chapters' own body samples at 五号 decide, whatever the abstract shows",
       cover + abstract + declaration + chapters + fpt::repeat(fpt::para(SENTENCE), 3) + back, 21},
      {"one paragraph of prose does not contradict the style", cover + abstract + chapters, 21},
      {"the prose agrees with the style", cover + fpt::para("摘  要") + fpt::repeat(fpt::para(SENTENCE), 2) + chapters, 21},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Json p = run(c.body, NORMAL + HEADINGS);
    const Json& body = p["levels"]["body"];
    // value() with a null default turns a missing key into null, which matches the null in the
    // table; operator[] on a const Json must not be used for a key that may be absent.
    EXPECT_EQ(body.value("sz", Json()), c.want_sz);
    // Only the size is in dispute, so the font has to survive in all the cases.
    EXPECT_EQ(body.value("zh_font", Json()), "宋体") << "the prose shows the style's Chinese font";
    const std::string summary = format_profile::profile_summary_block(p);
    if (c.want_sz.is_null()) {
      // A dropped size leaves its reason behind, so a reader can tell it from a size that was
      // never looked at.
      EXPECT_EQ(p["authority"]["body"]["sz"], unsettled);
      EXPECT_NE(summary.find("字号 —（" + unsettled + "）"), std::string::npos) << summary;
    } else {
      // Where a size is stated, the summary must not carry the reason for leaving it out.
      EXPECT_EQ(summary.find(unsettled), std::string::npos) << summary;
    }
  }
}

TEST_F(SamplesTest, HeadingLevelsAsTheirSamplesOrTheirStyleShowThem) {
  // Headings typed in Normal and formatted by hand, the chapter's with a note after it
  // in the body's format; a level-3 style that no heading of the template uses.
  const std::string body =
      "<w:p><w:r><w:rPr><w:rFonts w:eastAsia=\"黑体\"/><w:b/><w:sz w:val=\"32\"/></w:rPr><w:t>第一章  XXXX</w:t></w:r>"
      "<w:r><w:t>（三号黑体，加粗，居中）</w:t></w:r></w:p>" +
      fpt::para("1.1 研究背景", "", R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="28"/>)") +
      fpt::repeat(fpt::para(SENTENCE), 2) + fpt::para("第二章介绍了本文的研究方法。") + fpt::para("第三章总结全文。");
  // The style table defines H1 to H3, but no paragraph here uses them; the headings are recognised
  // by their text.
  const Json p = run(body, NORMAL + HEADINGS);
  EXPECT_EQ(p["levels"]["1"]["zh_font"], "黑体");
  // The two closing sentences open with chapter numbers at Normal's 21. Taken for headings, they
  // would outnumber the one real chapter title.
  EXPECT_EQ(p["levels"]["1"]["sz"], 32) << "the title's run, not the note after it; the sentences are no headings";
  EXPECT_EQ(p["levels"]["1"]["bold"], true);
  EXPECT_EQ(p["levels"]["2"]["sz"], 28);
  EXPECT_EQ(p["headingStyles"].dump(), "{}") << "Normal is no heading style";
  // An unseen property is left out rather than written as false, hence the null default.
  EXPECT_EQ(p["levels"]["2"].value("bold", Json()), Json()) << "no level-2 sample is bold";
  // H3 itself gives only 黑体 and 26. Calibri, the alignment and the exact 22 pt line are inherited
  // from Normal, so the style has to be resolved through basedOn.
  EXPECT_EQ(p["levels"]["3"].dump(),
            R"({"zh_font":"黑体","en_font":"Calibri","sz":26,"align":"both","line_rule":"exact","line_val":22})")
      << "the template's heading 3 style, though no sample uses it";
}

TEST_F(SamplesTest, AHeadingsNumberInARunOfItsOwnShowsNoFormat) {
  // "2  " set apart in plain type before a bold title: the reader sees a bold heading.
  auto chapter = [](const std::string& number, const std::string& title) {
    // Both runs share font and size and differ only in w:b, so bold is the one property the
    // number's run could spoil. The preserved spaces keep the number apart from the title.
    return "<w:p><w:r><w:rPr><w:rFonts w:eastAsia=\"黑体\"/><w:sz w:val=\"32\"/></w:rPr><w:t xml:space=\"preserve\">" +
           number + "</w:t></w:r><w:r><w:rPr><w:rFonts w:eastAsia=\"黑体\"/><w:b/><w:sz w:val=\"32\"/></w:rPr><w:t>" +
           title + "</w:t></w:r></w:p>";
  };
  // Two chapters numbered in different forms, 第一章 and a bare 2, each with its number in a separate
  // plain run.
  const std::string body = chapter("第一章 ", "绪论") + fpt::repeat(fpt::para(SENTENCE), 2) +
                           chapter("2  ", "均质充量压燃着火的数值模拟方法") + fpt::para(SENTENCE);
  const Json p = run(body, NORMAL + HEADINGS);
  // Must come from the title runs; letting the number's run count would leave the level's weight
  // mixed.
  EXPECT_EQ(p["levels"]["1"]["bold"], true);
  EXPECT_EQ(p["levels"]["1"]["sz"], 32);
}

TEST_F(SamplesTest, ChaptersWithoutANumberOpenTheBody) {
  // "Chapter 1 Background" in Heading 1: its style makes it the first chapter.
  const std::string body = fpt::repeat(fpt::para("UNIVERSITY OF SCIENCE"), 2) + fpt::para("Chapter 1 Background", "H1") +
                           fpt::repeat(fpt::para("A Gaussian process defines a prior over functions given data.", "",
                                            DIRECT_RPR, R"(<w:spacing w:line="400" w:lineRule="exact"/>)"),
                                  3);
  const Json p = run(body, NORMAL + HEADINGS);
  // The samples' direct 24 wins over Normal's 21. The two cover lines before the chapter are in
  // Normal and must stay out of the count.
  EXPECT_EQ(p["levels"]["body"]["sz"], 24);
  EXPECT_EQ(p["levels"]["body"]["en_font"], "Times New Roman");
  // 400 twentieths of a point, set directly on the samples, replace the 22 pt line of Normal.
  EXPECT_EQ(p["levels"]["body"]["line_val"], 20);
  EXPECT_EQ(p["levels"]["1"]["sz"], 32);
}

TEST_F(SamplesTest, PageIsTheSectionThatHoldsTheChapters) {
  // All four sides get the same value, so checking the top margin alone tells which section was
  // chosen.
  auto sect = [](int twips) {
    const std::string t = std::to_string(twips);
    return R"(<w:sectPr><w:pgMar w:top=")" + t + R"(" w:bottom=")" + t + R"(" w:left=")" + t + R"(" w:right=")" + t +
           R"("/></w:sectPr>)";
  };
  // A w:sectPr inside a paragraph's properties ends the section with that paragraph. The last
  // section has its w:sectPr directly in the body, which is why the cases append a bare sect() at
  // the end.
  auto closing = [&](const std::string& text, int twips) {
    return "<w:p><w:pPr>" + sect(twips) + "</w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
  };
  const struct {
    const char* name;
    std::string body;
    const char* want_top;
    // section counts from 1, and holds records why it was chosen: the first chapter, else most of
    // the prose, else simply the first section. In the three-section case the middle one wins, so
    // neither the cover nor the document's final w:sectPr may stand in for it.
    const char* want_section;
  } CASES[] = {
      {"cover, then the chapters", closing("封面", 1440) + fpt::para("1 绪论", "H1") + fpt::para(SENTENCE) + sect(1701),
       "1701", R"({"section":2,"sections":2,"holds":"first_chapter"})"},
      {"chapters' section closed inside the body",
       closing("封面", 1440) + fpt::para("1 绪论", "H1") + closing(SENTENCE, 1418) + fpt::para("致谢") + sect(1000),
       "1418", R"({"section":2,"sections":3,"holds":"first_chapter"})"},
      {"no chapter: the section with most of the prose",
       closing("封面", 1440) + fpt::repeat(fpt::para(SENTENCE), 3) + sect(1701), "1701",
       R"({"section":2,"sections":2,"holds":"body_text"})"},
      {"nothing to go by: the first", closing("", 1440) + sect(1701), "1440",
       R"({"section":1,"sections":2,"holds":"first_section"})"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Json p = run(c.body, NORMAL + HEADINGS);
    // Margins stay strings in twips, exactly as written in w:pgMar.
    EXPECT_EQ(p["page"]["top"], c.want_top);
    EXPECT_EQ(p["page_section"].dump(), c.want_section);
  }
}

// A side the sections holding the chapters set apart (chapter 1 at 2.50/3.54 cm, chapter 2
// on at Word's 3.17/3.17 cm) is no margin of the school's: the profile drops it, so the
// template checked against its own profile shows no margin finding. Sides they agree on
// (within a tenth of a centimetre), and sections that hold no chapter (the cover, the
// acknowledgements), decide nothing.
TEST_F(SamplesTest, ASideTheChaptersSectionsSetApartIsNoSureMargin) {
  // An empty argument leaves the attribute out altogether, which is how a case describes a section
  // that sets no margin on that side.
  auto sect = [](const std::string& top, const std::string& bottom, const std::string& left, const std::string& right) {
    std::string pgmar = "<w:pgMar";
    // The first element spells out std::pair so that the type of the braced list can be deduced;
    // the others convert to it.
    for (const auto& [side, v] : {std::pair{"top", top}, {"bottom", bottom}, {"left", left}, {"right", right}})
      if (!v.empty()) pgmar += std::string(" w:") + side + "=\"" + v + "\"";
    return R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>)" + pgmar + "/></w:sectPr>";
  };
  auto closing = [](const std::string& text, const std::string& sect_pr) {
    return "<w:p><w:pPr>" + sect_pr + "</w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
  };
  // Its margins differ from those of the chapters in every case that uses it, so letting the cover
  // take part would add sides to sides_differ.
  const std::string COVER = closing("某某大学本科毕业论文", sect("1134", "1134", "1701", "1701"));
  const std::string CH1 = fpt::para("第一章 绪论", "H1") + fpt::para(SENTENCE);
  const std::string CH2 = fpt::para("第二章 方法", "H1") + fpt::para(SENTENCE);
  // Set in H1 like a chapter, yet it holds none, so its style alone must not give its section a
  // say in the margins.
  const std::string ACK = fpt::para("致谢", "H1") + fpt::para("感谢导师的悉心指导。");
  // A centimetre is about 567 twips, so the tolerance is near 57. In the first case the tops 1418
  // and 1440 differ by 22 and the first value stays, while bottom, left and right differ by 306,
  // 382 and 206 and are dropped. In the third, 1800 against 1826 still agrees. A side that one
  // chapter section leaves unset counts as differing.
  const struct {
    const char* name;
    std::string body;
    const char* want_page;
    const char* want_differ;
  } CASES[] = {
      {"chapter 2 on Word's margins", COVER + CH1 + closing(SENTENCE, sect("1418", "1134", "1418", "2006")) + CH2 +
                                          sect("1440", "1440", "1800", "1800"),
       R"({"top":"1418"})", R"(["bottom","left","right"])"},
      {"a chapter section that sets no left margin", CH1 + closing(SENTENCE, sect("1440", "1440", "1800", "1800")) + CH2 +
                                                          sect("1440", "1440", "", "1800"),
       R"({"top":"1440","bottom":"1440","right":"1800"})", R"(["left"])"},
      {"sections a reader cannot tell apart", COVER + CH1 + closing(SENTENCE, sect("1440", "1440", "1800", "1800")) + CH2 +
                                                   sect("1440", "1440", "1803", "1826"),
       R"({"top":"1440","bottom":"1440","left":"1800","right":"1800"})", "null"},
      {"acknowledgements on a page setup of their own", COVER + CH1 + CH2 +
                                                            closing(SENTENCE, sect("1440", "1440", "1800", "1800")) +
                                                            ACK + sect("1134", "1134", "1134", "1134"),
       R"({"top":"1440","bottom":"1440","left":"1800","right":"1800"})", "null"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // The path is kept because the same file is both profiled and then checked.
    const std::filesystem::path tpl = fpt::write_template(dir / "t.docx", c.body, NORMAL + HEADINGS);
    const Json p = extract(tpl);
    EXPECT_EQ(p["page"].dump(), c.want_page);
    // sides_differ is absent when the sections agree, and the default makes that dump as null.
    EXPECT_EQ(p["page_section"].value("sides_differ", Json()).dump(), c.want_differ);
    // Dropping a side must also silence the check: had the profile kept one chapter's margin, the
    // other chapter's section could be reported against it.
    for (const format_checker::check_issue& f : format_checker::_diagnose(tpl, p).all_issues)
      EXPECT_EQ(f.msg.find("页边距"), std::string::npos) << f.msg;
  }
}

TEST_F(SamplesTest, AHeadingLevelKeepsTheFirstLinesItsSamplesShowInTwips) {
  // 0.75 cm (425 twips) before each level-2 heading, 1.71 and 2 characters of 小四 before
  // the level-3 ones, as a school sets them by hand.
  const auto heading = [](const std::string& text, const std::string& sz, const std::string& ind) {
    // The paragraphs stay in Normal, so size, font and indent are all direct formatting and the
    // heading styles contribute nothing.
    return fpt::para(text, "", R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val=")" + sz + R"("/>)", ind);
  };
  const std::string body =
      fpt::para("1 绪论", "H1") + heading("1.1 HCCI研究现状", "28", R"(<w:ind w:firstLine="425"/>)") +
      fpt::para(SENTENCE) + heading("1.1.1 HCCI数值模拟模型", "24", R"(<w:ind w:firstLineChars="171"/>)") + fpt::para(SENTENCE) +
      heading("2.1 二级标题", "28", R"(<w:ind w:firstLine="425"/>)") + fpt::para(SENTENCE) +
      heading("2.1.1 三级标题", "24", R"(<w:ind w:firstLineChars="200"/>)") + fpt::para(SENTENCE);
  const Json p = run(body, NORMAL + HEADINGS);
  // 五号 is 10.5 pt, or 210 twips, and 425 / 210 is about 2.02, which rounds to 2.
  EXPECT_EQ(p["levels"]["2"]["indent_chars"], 2) << "425 twips are two characters of the body's 五号";
  // Both level-2 samples use 425, and equal values are listed once.
  EXPECT_EQ(p["levels"]["2"]["first_line_twips"].dump(), "[425]");
  // Character indents are hundredths of the heading's own size: 小四 is 240 twips, so 171 gives
  // 410.4, kept as 410, and 200 gives 480. Distinct values are all kept.
  EXPECT_EQ(p["levels"]["3"]["first_line_twips"].dump(), "[410,480]");
  EXPECT_FALSE(p["levels"]["1"].contains("first_line_twips")) << "the chapter title states no first-line indent";

  // A comment that asks the level an indent outranks what its samples show.
  const Json asked =
      extract(fpt::write_template(dir / "c.docx", body, NORMAL + HEADINGS, {"二级标题：四号黑体，首行缩进2字符"}));
  // The comment names level 2 only, so that level loses its list of sample values while level 3
  // keeps its own.
  EXPECT_FALSE(asked["levels"]["2"].contains("first_line_twips")) << asked["levels"]["2"].dump();
  EXPECT_EQ(asked["levels"]["3"]["first_line_twips"].dump(), "[410,480]");
}
