/*
 * Runs _fix_sect_margins on small documents and checks which sections it changes, what it writes
 * and what it reports. Each case builds its body text, calls the fix on the document's root and
 * reads the w:sectPr elements back from the same document, since the fix edits in place. Without a
 * third argument the fix works on the last live section; given the chapter paragraphs from
 * chapters_of, it works on the sections the chapters stand in. Sizes come from the profile either
 * in centimetres under spec or in twips at its root.
 */
#include <gtest/gtest.h>

#include "core/doc/reading/zones.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/para_format.h"
#include "fixture.h"

using namespace headings_fix;
using docx::W_BODY;
using docx::W_PGMAR;
using docx::W_SECTPR;

namespace {

Json profile_with_page(const char* page_json) {
  return fixture::spec((std::string(R"({"spec":{"page":)") + page_json + "}}").c_str());
}

const char* const PG_SZ = R"(<w:pgSz w:w="11906" w:h="16838"/>)";
// Stands after w:pgMar, so that a newly created w:pgMar can be seen to land between w:pgSz and
// w:cols.
const char* const COLS = R"(<w:cols w:space="425"/>)";

// The w:sectPr is written straight under the body, which makes it the last section. An empty pgmar
// gives a section with no w:pgMar.
std::string body_sect(const std::string& pgmar) {
  return std::string("<w:p><w:r><w:t>正文</w:t></w:r></w:p><w:sectPr>") + PG_SZ + pgmar + COLS + "</w:sectPr>";
}

docx::Element body_sectpr(const docx::XmlDoc& d) { return d.root().child(W_BODY).child(W_SECTPR); }

// The chapters' text as the fix reads it.
std::vector<docx::Element> chapters_of(const docx::XmlDoc& d) {
  const std::vector<docx::ParagraphRecord> paras = docx::paragraphs(d.root());
  // The zones are read with an empty style table, so the chapters have to be recognisable from the
  // paragraphs alone.
  return docx::chapter_text(d.root(), paras, docx::read_zones(paras, docx::StylesMap{}));
}

}  // namespace

TEST(PageMargins, SidesOfTheLastSection) {
  // A centimetre is 1440/2.54 twips, rounded to a whole twip: 2 cm gives 1134, 2.5 cm 1417, 3 cm
  // 1701. With 2.5 cm asked, 1474 twips is 2.59997 cm and stays, while 1475 is 2.6017 cm and
  // changes. A size that is null or a text with a unit counts as not asked.
  const struct {
    const char* name;
    const char* pgmar;
    // header_cm and footer_cm are accepted but not acted on: the created w:pgMar has header=851,
    // where 1.5 cm would be 850.
    const char* page;
    // One entry for each side written: its name, the old size and the new one. A side the document
    // does not state shows （默认） as its old size.
    std::vector<MarginChange> want;
    // An empty text means that the section must still have no w:pgMar.
    const char* want_pgmar;
  } CASES[] = {
      {"one side changed, one already right",
       R"(<w:pgMar w:top="1440" w:right="1800" w:bottom="1440" w:left="1701" w:header="851" w:footer="992" w:gutter="0"/>)",
       R"({"top_cm":2,"left_cm":3})",
       {{"上", "2.54cm", "2.00cm"}},
       "pgMar(top=1134,right=1800,bottom=1440,left=1701,header=851,footer=992,gutter=0)"},
      {"current 1800 shows 3.17cm", R"(<w:pgMar w:top="1440" w:right="1800"/>)", R"({"right_cm":2.54})",
       {{"右", "3.17cm", "2.54cm"}}, "pgMar(top=1440,right=1440)"},
      {"header and footer only", R"(<w:pgMar w:top="1440"/>)", R"({"header_cm":1.5,"footer_cm":1.75})", {},
       "pgMar(top=1440)"},
      {"numeric text, and a text with a unit skipped", R"(<w:pgMar w:top="1440" w:bottom="1440"/>)",
       R"({"top_cm":"2","bottom_cm":"2cm"})", {{"上", "2.54cm", "2.00cm"}}, "pgMar(top=1134,bottom=1440)"},
      {"equal after conversion gives no entry", R"(<w:pgMar w:bottom="1417"/>)", R"({"bottom_cm":2.5})", {},
       "pgMar(bottom=1417)"},
      // The check's judgement: a side within a tenth of a centimetre meets the requirement.
      {"within a tenth of a centimetre gives no entry", R"(<w:pgMar w:bottom="1474"/>)", R"({"bottom_cm":2.5})", {},
       "pgMar(bottom=1474)"},
      {"beyond it the side changes", R"(<w:pgMar w:bottom="1475"/>)", R"({"bottom_cm":2.5})", {{"下", "2.60cm", "2.50cm"}},
       "pgMar(bottom=1417)"},
      {"sign and spaces read", R"(<w:pgMar w:left=" +1701 "/>)", R"({"left_cm":3})", {}, "pgMar(left= +1701 )"},
      {"missing side shows the default", R"(<w:pgMar w:top="1417"/>)", R"({"right_cm":3.17,"left_cm":null})",
       {{"右", "（默认）", "3.17cm"}}, "pgMar(top=1417,right=1797)"},
      {"no pgMar: created after pgSz, complete, with the four sides", "",
       R"({"top_cm":2.5,"bottom_cm":2.5,"left_cm":3,"right_cm":2.5,"header_cm":1.5})",
       {{"上", "（默认）", "2.50cm"}, {"下", "（默认）", "2.50cm"}, {"左", "（默认）", "3.00cm"}, {"右", "（默认）", "2.50cm"}},
       "pgMar(top=1417,right=1417,bottom=1417,left=1701,header=851,footer=992,gutter=0)"},
      {"no pgMar and nothing to write: none created", "", R"({"footer_cm":1})", {}, ""},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(body_sect(c.pgmar));
    const MarginResult res = _fix_sect_margins(d.root(), profile_with_page(c.page));
    EXPECT_EQ(res.entries, c.want);
    EXPECT_EQ(res.changed, !c.want.empty());
    const std::string kids = fixture::kids(body_sectpr(d));
    // The whole list of children is compared, so a w:pgMar in the wrong place fails too. The space
    // is added only together with a w:pgMar, or the empty case would expect two spaces.
    const std::string want_kids =
        std::string("pgSz(w=11906,h=16838) ") + (*c.want_pgmar ? std::string(c.want_pgmar) + " " : "") + "cols(space=425)";
    EXPECT_EQ(kids, want_kids);
    // A second run has nothing left to do.
    EXPECT_FALSE(_fix_sect_margins(d.root(), profile_with_page(c.page)).changed);
  }
}

TEST(PageMargins, NothingToDo) {
  // Each form of an absent page has to count as no requirement and not as an error. A spec or page
  // of the wrong type is an error instead, see BadValuesFailWithoutChangingAnything.
  const struct { const char* name; Json profile; } CASES[] = {
      {"no profile", Json()},
      {"no spec", fixture::spec(R"({"levels":{}})")},
      {"no page", fixture::spec(R"({"spec":{"cats":{}}})")},
      {"null page", fixture::spec(R"({"spec":{"page":null}})")},
      {"empty page", fixture::spec(R"({"spec":{"page":{}}})")},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // A top of one twip is far from a usual margin, so a default size put in for the missing one
    // would show as a change.
    auto d = fixture::doc(body_sect(R"(<w:pgMar w:top="1"/>)"));
    const MarginResult res = _fix_sect_margins(d.root(), c.profile);
    EXPECT_FALSE(res.changed);
    EXPECT_TRUE(res.entries.empty());
    EXPECT_EQ(body_sectpr(d).child(W_PGMAR).attr(docx::WR + "top"), "1");
  }
  // With no w:sectPr in the body there is nothing to carry the 2 cm, and the fix must return
  // unchanged without throwing.
  auto no_sections = fixture::doc("<w:p/>");
  EXPECT_FALSE(_fix_sect_margins(no_sections.root(), profile_with_page(R"({"top_cm":2})")).changed);
}

TEST(PageMargins, BadValuesFailWithoutChangingAnything) {
  // MarginError has two sources: a side asked for whose text in the document is not a whole number
  // of twips, and a spec or page that is not a map. A profile size such as "2cm" is different:
  // SidesOfTheLastSection shows it is only skipped.
  const struct { const char* name; const char* pgmar; Json profile; } CASES[] = {
      {"fraction in the document", R"(<w:pgMar w:top="1440" w:bottom="1440.0"/>)",
       profile_with_page(R"({"top_cm":2.5,"bottom_cm":2.5})")},
      {"unit in the document", R"(<w:pgMar w:top="1440" w:right="2cm"/>)",
       profile_with_page(R"({"top_cm":2.5,"right_cm":2})")},
      {"empty value in the document", R"(<w:pgMar w:top="1440" w:left=""/>)",
       profile_with_page(R"({"top_cm":2.5,"left_cm":2})")},
      {"spec not a map", R"(<w:pgMar w:top="1440"/>)", fixture::spec(R"({"spec":"2.5cm"})")},
      {"page not a map", R"(<w:pgMar w:top="1440"/>)", fixture::spec(R"({"spec":{"page":"2.5"}})")},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(body_sect(c.pgmar));
    // The whole tree is kept as text, so an edit outside w:pgMar would show as well.
    const std::string before = docx::to_fragment_xml(d.root());
    EXPECT_THROW(_fix_sect_margins(d.root(), c.profile), MarginError);
    EXPECT_EQ(docx::to_fragment_xml(d.root()), before);
  }
}

TEST(PageMargins, OnlyTheLiveLastSectionChanges) {
  // A w:sectPr in a paragraph's properties ends a section there. Its 1000 twips are 1.76 cm and
  // miss the 2 cm asked, so they stay only because this is not the last section.
  const std::string COVER_SECT =
      R"(<w:p><w:pPr><w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1000" w:bottom="1000"/></w:sectPr></w:pPr></w:p>)";
  // want_tops lists every w:sectPr at any depth in document order. In the tracked case the old
  // copy inside w:sectPrChange comes after its live owner, hence 900 after 1134; simply taking the
  // last w:sectPr found would edit that copy.
  const struct { const char* name; std::string body; std::vector<std::string> want_tops; } CASES[] = {
      {"cover section and body section", COVER_SECT + body_sect(R"(<w:pgMar w:top="1440" w:bottom="1440"/>)"),
       {"1000", "1134"}},
      {"last section inside a paragraph",
       COVER_SECT + R"(<w:p><w:pPr><w:sectPr><w:pgMar w:top="1440" w:bottom="1440"/></w:sectPr></w:pPr></w:p>)",
       {"1000", "1134"}},
      {"tracked section change not edited",
       COVER_SECT + R"(<w:p/><w:sectPr><w:pgMar w:top="1440" w:bottom="1440"/>)"
                    R"(<w:sectPrChange w:id="7" w:author="A"><w:sectPr><w:pgMar w:top="900" w:bottom="900"/></w:sectPr></w:sectPrChange></w:sectPr>)",
       {"1000", "1134", "900"}},
  };
  const Json profile = profile_with_page(R"({"top_cm":2,"bottom_cm":2})");
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(c.body);
    const MarginResult res = _fix_sect_margins(d.root(), profile);
    const std::vector<MarginChange> want = {{"上", "2.54cm", "2.00cm"}, {"下", "2.54cm", "2.00cm"}};
    EXPECT_EQ(res.entries, want);
    std::vector<std::string> tops;
    for (auto s : d.root().iter(W_SECTPR)) tops.emplace_back(s.child(W_PGMAR).attr(docx::WR + "top"));
    EXPECT_EQ(tops, c.want_tops);
    EXPECT_TRUE(_fix_sect_margins(d.root(), profile).entries.empty());
  }
}

// A thesis whose chapters each open a section (a header of their own): every portrait
// section of the body takes the margins, the cover's section and a landscape page for a
// wide table keep theirs, and each side is recorded once.
TEST(PageMargins, EverySectionOfTheBodyChanges) {
  // The paragraph that holds the w:sectPr is the last one of its section, so text belongs to the
  // section whose size and top are given with it.
  const auto section = [](const std::string& text, const std::string& size, const std::string& top) {
    return "<w:p><w:pPr><w:sectPr>" + size + R"(<w:pgMar w:top=")" + top + R"(" w:bottom="1440"/></w:sectPr></w:pPr><w:r><w:t>)" +
           text + "</w:t></w:r></w:p>";
  };
  const std::string WIDE = R"(<w:pgSz w:w="16838" w:h="11906" w:orient="landscape"/>)";
  // Five sections: the cover, the first chapter, the wide table, the second chapter and the last
  // one under the body. The 第一章 paragraph has no w:sectPr and falls into the section that 正文一
  // closes.
  auto d = fixture::doc(section("封面", PG_SZ, "1000") + "<w:p><w:r><w:t>第一章 绪论</w:t></w:r></w:p>" +
                        section("正文一", PG_SZ, "1440") + section("宽表", WIDE, "1000") + section("第二章", PG_SZ, "1701") +
                        body_sect(R"(<w:pgMar w:top="1440" w:bottom="1440"/>)"));
  const MarginResult res = _fix_sect_margins(d.root(), profile_with_page(R"({"top_cm":2,"bottom_cm":2})"), chapters_of(d));
  // Differing old sizes are joined in document order and equal ones named once: tops of 1440, 1701
  // and 1440 give 2.54cm、3.00cm, three bottoms of 1440 give a single 2.54cm.
  const std::vector<MarginChange> want = {{"上", "2.54cm、3.00cm", "2.00cm"}, {"下", "2.54cm", "2.00cm"}};
  EXPECT_EQ(res.entries, want);
  std::vector<std::string> tops;
  for (auto s : d.root().iter(W_SECTPR)) tops.emplace_back(s.child(W_PGMAR).attr(docx::WR + "top"));
  EXPECT_EQ(tops, (std::vector<std::string>{"1000", "1134", "1000", "1134", "1134"}));
}

// Without margins from the template's comments, the template's own page setup of its
// chapters (the profile's root page, in twips) is the school's: the fix brings the
// chapters' sections to it where the check finds them off by more than 0.1 cm, and
// leaves the cover's section and a side within the tenth as they are.
TEST(PageMargins, TheTemplatesOwnPageSetup) {
  const auto section = [](const std::string& text, const std::string& left) {
    return std::string("<w:p><w:pPr><w:sectPr>") + PG_SZ + R"(<w:pgMar w:top="1440" w:left=")" + left +
           R"("/></w:sectPr></w:pPr><w:r><w:t>)" + text + "</w:t></w:r></w:p>";
  };
  auto d = fixture::doc(section("封面", "1000") + "<w:p><w:r><w:t>第一章 绪论</w:t></w:r></w:p>" +
                        body_sect(R"(<w:pgMar w:top="1460" w:left="1440"/>)"));
  // The last section's top of 1460 is 20 twips off, about 0.035 cm, and stays. Its left of 1440 is
  // 0.635 cm off and becomes 1800, which is shown as 3.17cm.
  const Json profile = fixture::spec(R"({"page":{"top":"1440","left":"1800"}})");
  const MarginResult res = _fix_sect_margins(d.root(), profile, chapters_of(d));
  EXPECT_EQ(res.entries, (std::vector<MarginChange>{{"左", "2.54cm", "3.17cm"}}));
  std::vector<std::string> lefts, tops;
  for (auto s : d.root().iter(W_SECTPR)) {
    lefts.emplace_back(s.child(W_PGMAR).attr(docx::WR + "left"));
    tops.emplace_back(s.child(W_PGMAR).attr(docx::WR + "top"));
  }
  EXPECT_EQ(lefts, (std::vector<std::string>{"1000", "1800"}));
  EXPECT_EQ(tops, (std::vector<std::string>{"1440", "1460"}));
}

// A gutter is margin to the reader: the left text edge goes where the school's is (its
// margin and gutter together), and the thesis's own gutter stays.
TEST(PageMargins, TheGutterCountsWithTheLeftMargin) {
  // The edge is left plus gutter. The template's 1134 + 284 is 1418 twips, so a left of 1418
  // without a gutter already meets it. With a gutter of 57 and an edge of 1701 the left becomes
  // 1701 - 57 = 1644. A gutter of 2000 against an edge of 567 would need a negative left, so
  // nothing is written or reported.
  const struct {
    const char* name;
    const char* pgmar;
    const char* page;
    // The sizes are those of the edge, with the thesis's own gutter named in brackets: 1247 + 57 =
    // 1304 twips is 2.30cm, of which 0.10cm is gutter.
    std::vector<MarginChange> want;
    const char* want_left;
  } CASES[] = {
      {"the template's gutter", R"(<w:pgMar w:left="1800" w:gutter="0"/>)", R"({"left":"1134","gutter":"284"})",
       {{"左", "3.17cm", "2.50cm"}}, "1418"},
      {"the same edge, split otherwise", R"(<w:pgMar w:left="1418" w:gutter="0"/>)", R"({"left":"1134","gutter":"284"})",
       {}, "1418"},
      {"the thesis's own gutter stays", R"(<w:pgMar w:left="1247" w:gutter="57"/>)", R"({"left":"1701","gutter":"0"})",
       {{"左", "2.30cm（含装订线0.10cm）", "3.00cm（含装订线0.10cm）"}}, "1644"},
      {"a gutter wider than the edge: left as it is", R"(<w:pgMar w:left="0" w:gutter="2000"/>)", R"({"left":"567"})",
       {}, "0"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(body_sect(c.pgmar));
    const Json profile = fixture::spec((std::string(R"({"page":)") + c.page + "}").c_str());
    EXPECT_EQ(_fix_sect_margins(d.root(), profile).entries, c.want);
    EXPECT_EQ(body_sectpr(d).child(W_PGMAR).attr(docx::WR + "left"), c.want_left);
    // The gutter has to be counted on a second run too: 1644 + 57 is 1701 again.
    EXPECT_FALSE(_fix_sect_margins(d.root(), profile).changed);
  }
}

// The sections after the chapters that hold only the back matter or a form (the school's
// progress report, a declaration, with margins of their own), after the reference list or
// with none before them, are none of the chapters': they keep theirs. A last section that
// goes on with a chapter takes the school's.
TEST(PageMargins, SectionsAfterTheChaptersKeepTheirMargins) {
  const auto section = [](const std::string& text, const std::string& top) {
    return std::string("<w:p><w:pPr><w:sectPr>") + PG_SZ + R"(<w:pgMar w:top=")" + top +
           R"("/></w:sectPr></w:pPr><w:r><w:t>)" + text + "</w:t></w:r></w:p>";
  };
  const auto para = [](const std::string& text) { return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>"; };
  const std::string CHAPTER = para("第一章 绪论") + section("本章介绍研究背景。", "1440");
  const MarginChange CHAPTER_TOP = {"上", "2.54cm", "2.00cm"};
  // The text after the chapter decides whether the last section counts. The form title 中期检查表 and
  // the caption 表1-1 实验结果汇总表 both end in 表, yet only the form keeps its margins; 结论 has no number
  // and still goes with the chapters.
  const struct { const char* name; std::string after; MarginChange want; std::vector<std::string> want_tops; } CASES[] = {
      {"the references, then a form", para("参考文献") + section("[1] 张三. 论文[J]. 学报, 2020.", "1000") + para("中期检查表"),
       CHAPTER_TOP, {"1134", "1000", "1000"}},
      {"a declaration with no reference list before it",
       para("学位论文原创性声明") + para("本人郑重声明：所呈交的论文是本人独立研究取得的成果。") + para("作者签名：      日期："),
       CHAPTER_TOP, {"1134", "1000"}},
      {"a task form with no reference list before it", para("毕业设计（论文）任务书") + para("设计的主要内容：论文格式检查。"),
       CHAPTER_TOP, {"1134", "1000"}},
      {"the last section goes on with the chapters", para("第二章 方法") + para("本章给出方法。"),
       {"上", "2.54cm、1.76cm", "2.00cm"}, {"1134", "1134"}},
      {"an unnumbered conclusion in the last section", para("结论") + para("本文完成了论文格式的检查。"),
       {"上", "2.54cm、1.76cm", "2.00cm"}, {"1134", "1134"}},
      {"a table's caption opens the last section of a chapter", para("表1-1 实验结果汇总表") + para("由表可知，方法有效。"),
       {"上", "2.54cm、1.76cm", "2.00cm"}, {"1134", "1134"}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // The last section's top of 1000 is 1.76 cm and misses the 2 cm by more than a tenth, so
    // taking it or leaving it shows both in the entries and in the tops.
    auto d = fixture::doc(CHAPTER + c.after + body_sect(R"(<w:pgMar w:top="1000"/>)"));
    const MarginResult res = _fix_sect_margins(d.root(), profile_with_page(R"({"top_cm":2})"), chapters_of(d));
    EXPECT_EQ(res.entries, std::vector<MarginChange>{c.want});
    std::vector<std::string> tops;
    for (auto s : d.root().iter(W_SECTPR)) tops.emplace_back(s.child(W_PGMAR).attr(docx::WR + "top"));
    EXPECT_EQ(tops, c.want_tops);
  }
}
