// The passes of the fix that need a profile, seen through whole runs: references with
// tiers and the clean-up after the list, structural pages, captions, margins and
// three-line tables, and small text beside a table.
#include <gtest/gtest.h>

#include <sstream>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/doc/records/records.h"
#include "core/headings_fix/para_format.h"
#include "fixture.h"
#include "pipeline_fixture.h"

namespace headings_fix {
namespace {

using namespace pipeline_fixture;

struct FixedRun {
  fix_result res;
  std::vector<change_record> all;
  std::optional<docx::LoadedDocx> out;
};

FixedRun run(const std::string& body, const Json& profile, fix_options o = {}) {
  testsupport::TempDir dir;
  const auto src = testsupport::docx_with_body(dir / "in.docx", body, WORD_STYLES);
  std::ostringstream err;
  FixedRun r{fix(src, dir / "out.docx", profile, o, err), {}, std::nullopt};
  r.all = r.res.applied;
  r.all.insert(r.all.end(), r.res.low_conf.begin(), r.res.low_conf.end());
  r.out = docx::load(dir / "out.docx");
  return r;
}

std::vector<std::string> kinds_of(const std::vector<change_record>& all, const std::string& only = "") {
  std::vector<std::string> k;
  for (const auto& c : all)
    if (only.empty() || c.kind == only) k.push_back(c.kind + ":" + c.text);
  return k;
}

const std::string CHAPTER = p("第一章 绪论") + p("正文内容。");

TEST(ReferencePass, TiersEndWordsAndTheCleanUpAfterTheList) {
  const Json profile = js::parse(R"({"levels": {
      "reference_heading": {"zh_font": "黑体"},
      "reference": {"hanging_tiers": [{"digits": 1, "cm": 0.6}, {"digits": 2, "cm": 0.74}]}}})");
  const std::string hanging = "<w:ind w:left=\"420\" w:hanging=\"420\"/>";
  const FixedRun r = run(CHAPTER + p("参考文献") + p("[5] 甲. 书[M]. 2020.") + p("[12] 乙. 刊[J]. 2021.") +
                        p("[123] 丙. 论[D]. 2019.") + p("丁. 无编号的条目. 2018.") + styled("作者简介", "Heading1") +
                        p("后记正文一段", hanging) + p("攻读硕士学位期间发表的学术论文") +
                        p("[1] 本人. 论文[J]. 刊, 2024.", hanging),
                    profile);
  EXPECT_EQ(kinds_of(r.all, "reference_heading"), (std::vector<std::string>{"reference_heading:参考文献"}));
  const auto paras = r.out->root().iter(docx::W_P);
  const struct {
    std::size_t idx;
    const char* hanging;
  } WANT[] = {{3, "340"}, {4, "420"}, {5, "420"}, {6, "340"}};
  for (const auto& w : WANT) {
    SCOPED_TRACE(w.idx);
    EXPECT_EQ(paras[w.idx].child(docx::W_PPR).child(docx::W_IND).attr(docx::WR + "hanging"), w.hanging);
  }
  // The heading-styled 作者简介 ends the entries; the old hanging indent after it is cleared.
  EXPECT_FALSE(paras[8].child(docx::W_PPR).child(docx::W_IND));
  const auto refs = kinds_of(r.all, "reference");
  ASSERT_EQ(refs.size(), 5u);
  EXPECT_EQ(refs.back(), "reference:后记正文一段");
  EXPECT_EQ(r.all.back().old, "悬挂缩进（v1.3.4遗留）");
  // The author's list of publications keeps the hanging indent it was given.
  EXPECT_EQ(paras[10].child(docx::W_PPR).child(docx::W_IND).attr(docx::WR + "hanging"), "420");
}

TEST(ReferencePass, AnEntryHoldingAnEndWordKeepsTheIndentJustWritten) {
  const Json profile = js::parse(R"({"levels": {"reference": {"hanging_cm": 0.74}}})");
  const FixedRun r = run(CHAPTER + p("参考文献") + p("[1] 甲. 关于学术诚信声明的研究[J]. 2020.") + p("[2] 乙. 书[M]. 2021."),
                    profile);
  const auto paras = r.out->root().iter(docx::W_P);
  EXPECT_EQ(paras[3].child(docx::W_PPR).child(docx::W_IND).attr(docx::WR + "hanging"), "420");
  EXPECT_EQ(paras[4].child(docx::W_PPR).child(docx::W_IND).attr(docx::WR + "hanging"), "420");
  for (const auto& c : r.all) EXPECT_NE(c.old, "悬挂缩进（v1.3.4遗留）") << c.text;
}

// Two entries typed into one paragraph, the second after a line break: the hanging indent
// would set the second in as a line of the first. That paragraph keeps its indent, with a
// hint to split it, and gets the rest of the requirement; its neighbours get the indent.
TEST(ReferencePass, AParagraphOfTwoEntriesKeepsItsIndentWithAHint) {
  const Json profile = js::parse(R"({"levels": {"reference": {"hanging_cm": 0.74, "align": "both"}}})");
  const std::string two = R"(<w:p><w:r><w:t>[9] 甲. 书[M]. 北京: 出版社, 2018.</w:t></w:r><w:r><w:cr/></w:r>)"
                          R"(<w:r><w:t>[10] 乙. 刊文[J]. 学报, 2019, 3(2): 1-9.</w:t></w:r></w:p>)";
  const FixedRun r = run(CHAPTER + p("参考文献") + p("[8] 丙. 论[D]. 2017.") + two + p("[11] 丁. 书[M]. 2020."), profile);
  const auto paras = r.out->root().iter(docx::W_P);
  const docx::Element ind = paras[4].child(docx::W_PPR).child(docx::W_IND);
  EXPECT_FALSE(ind.has_attr(docx::WR + "hanging")) << "the two entries keep no indent";
  EXPECT_EQ(paras[4].child(docx::W_PPR).child(docx::W_JC).attr(docx::W_VAL), "both");
  for (std::size_t i : {std::size_t{3}, std::size_t{5}})
    EXPECT_EQ(paras[i].child(docx::W_PPR).child(docx::W_IND).attr(docx::WR + "hanging"), "420") << i;
  const std::vector<std::string> notes = kinds_of(r.all, "merged_entries_note");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], "merged_entries_note:[9] 甲. 书[M]. 北京: 出版社, 2018.[10] 乙. 刊文[J]. 学报, 2019");
  // An entry that quotes a bracketed number inside it holds one entry: its indent is written.
  const FixedRun one = run(CHAPTER + p("参考文献") + p("[1] 甲. 文献[2]的评述[J]. 2020."), profile);
  EXPECT_EQ(one.out->root().iter(docx::W_P)[3].child(docx::W_PPR).child(docx::W_IND).attr(docx::WR + "hanging"), "420");
  EXPECT_TRUE(kinds_of(one.all, "merged_entries_note").empty());
}

// Entries that Word numbers "[%1]" carry no number in their text: the tier is chosen by
// the number the reader sees, and an entry already indented for it is left alone.
TEST(ReferencePass, TiersFollowTheNumbersWordDraws) {
  const Json profile = js::parse(R"({"levels": {"reference": {"hanging_tiers": [{"digits": 1, "cm": 0.6}, {"digits": 2, "cm": 0.74}]}}})");
  const std::string numbering =
      R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
      R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="9"/><w:numFmt w:val="decimal"/><w:lvlText w:val="[%1]"/></w:lvl></w:abstractNum>)"
      R"(<w:num w:numId="5"><w:abstractNumId w:val="0"/></w:num></w:numbering>)";
  const std::string num = R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val="5"/></w:numPr>)";
  const std::string at_420 = R"(<w:ind w:left="420" w:hanging="420"/>)";
  testsupport::TempDir dir;
  const auto src = testsupport::write_docx(
      dir / "in.docx", {testsupport::document_xml(CHAPTER + p("参考文献") + p("甲. 书[M]. 2020.", num) +
                                                  p("乙. 刊[J]. 2021.", num + at_420) + p("丙. 论[D]. 2019.", num)),
                        "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" + WORD_STYLES + "</w:styles>",
                        {{"word/numbering.xml", numbering}}});
  std::ostringstream err;
  const fix_result res = fix(src, dir / "out.docx", profile, {}, err);
  std::vector<std::string> texts;
  for (const auto& c : res.applied)
    if (c.kind == "reference") texts.push_back(c.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"甲. 书[M]. 2020.", "丙. 论[D]. 2019."}));
  const auto out = docx::load(dir / "out.docx");
  const auto paras = out.root().iter(docx::W_P);
  const char* const WANT[] = {"340", "420", "420"};  // [9], [10], [11]
  for (std::size_t k = 0; k < 3; ++k)
    EXPECT_EQ(paras[3 + k].child(docx::W_PPR).child(docx::W_IND).attr(docx::WR + "hanging"), WANT[k]) << k;
}

// A title of the back matter after the list ends it, in a heading style or not: the
// author's work during the degree and its lines are no entries. An entry that names such
// a thesis opens with its number and stays an entry.
TEST(ReferencePass, TheListEndsAtATitleOfTheBackMatter) {
  const Json profile = js::parse(R"({"levels": {"reference": {"sz": 21, "hanging_cm": 0.74}}})");
  const std::string entries = p("[1] 甲. 书[M]. 2020.") + p("[2] 乙. 攻读学位期间发表的论文综述[J]. 2021.");
  for (const std::string& title : {p("本科期间的主要工作和成果"), styled("攻读学位期间发表的论文", "Heading1")}) {
    SCOPED_TRACE(title);
    const FixedRun r = run(CHAPTER + p("参考文献") + entries + title + p("参与了学院的科研项目一项。") +
                               p("[1] 本人. 论文[J]. 刊, 2024."),
                           profile);
    EXPECT_EQ(kinds_of(r.all, "reference"),
              (std::vector<std::string>{"reference:[1] 甲. 书[M]. 2020.", "reference:[2] 乙. 攻读学位期间发表的论文综述[J]. 2021."}));
  }
}

// A title of the back matter after the list (附录一 in a heading style, its number
// switched off and set at the margin by a hanging indent of its own) is a heading: the
// clean-up of old hanging indents after the list leaves its indent and records nothing.
TEST(ReferencePass, TheCleanUpLeavesAHeadingsOwnIndent) {
  const Json profile = js::parse(R"({"levels": {"reference": {"hanging_cm": 0.74}}})");
  const std::string hanging = "<w:ind w:left=\"576\" w:hanging=\"576\"/>";
  const std::string titles[] = {p("附录一", "<w:pStyle w:val=\"Heading1\"/>" + hanging),
                                p("附录二", hanging + "<w:outlineLvl w:val=\"1\"/>")};
  for (const std::string& title : titles) {
    SCOPED_TRACE(title);
    const FixedRun r = run(CHAPTER + p("参考文献") + p("[1] 甲. 书[M]. 2020.") + title + p("附录正文一段", hanging), profile);
    const auto paras = r.out->root().iter(docx::W_P);
    EXPECT_EQ(paras[4].child(docx::W_PPR).child(docx::W_IND).attr(docx::WR + "hanging"), "576");
    // The plain line under it is no heading: its old hanging indent goes.
    EXPECT_FALSE(paras[5].child(docx::W_PPR).child(docx::W_IND));
    EXPECT_EQ(kinds_of(r.all, "reference"),
              (std::vector<std::string>{"reference:[1] 甲. 书[M]. 2020.", "reference:附录正文一段"}));
  }
}

// The acknowledgements after the list take their page's requirement, a hanging indent
// included: the clean-up after the list does not undo it, and a second fix changes nothing.
TEST(ReferencePass, TheCleanUpLeavesAStructuralPagesTextAsItsPassWroteIt) {
  const Json profile = js::parse(R"({"levels": {"reference": {"hanging_cm": 0.74}, "ack": {"hanging_cm": 0.74}}})");
  testsupport::TempDir dir;
  const auto src = testsupport::docx_with_body(dir / "in.docx", CHAPTER + p("参考文献") + p("[1] 甲. 书[M]. 2020.") +
                                                                   p("致谢") + p("感谢导师的悉心指导。"),
                                               WORD_STYLES);
  std::ostringstream err;
  const fix_result first = fix(src, dir / "out.docx", profile, {}, err);
  std::vector<std::string> texts;
  for (const auto& c : first.applied)
    if (c.kind == "structural" || c.kind == "reference") texts.push_back(c.kind + ":" + c.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"structural:感谢导师的悉心指导。", "reference:[1] 甲. 书[M]. 2020."}));
  const docx::LoadedDocx out = docx::load(dir / "out.docx");
  const docx::Element ind = out.root().iter(docx::W_P)[5].child(docx::W_PPR).child(docx::W_IND);
  EXPECT_TRUE(ind.has_attr(docx::WR + "hanging") || ind.has_attr(docx::WR + "hangingChars")) << fixture::kids(ind.parent());
  const fix_result again = fix(dir / "out.docx", dir / "out2.docx", profile, {}, err);
  EXPECT_TRUE(kinds(again).empty());
}

// At 12 pt a line at least 20 pt high looks as one exactly 20 pt high; at the 14 pt the
// page asks it does not. The fix writes both in one go, and a second fix finds nothing.
TEST(StructuralPass, ALineHeightIsJudgedAtTheSizeTheFixWrites) {
  const Json profile = js::parse(R"({"levels": {"abstract": {"sz": 28, "line_rule": "exact", "line_val": 20}}})");
  testsupport::TempDir dir;
  const std::string at_least = R"(<w:spacing w:line="400" w:lineRule="atLeast"/>)";
  const auto src = testsupport::docx_with_body(
      dir / "in.docx", p("摘要") + p("本文研究参与式感知中的激励机制。", at_least, R"(<w:sz w:val="24"/>)") + CHAPTER, WORD_STYLES);
  std::ostringstream err;
  const fix_result first = fix(src, dir / "out.docx", profile, {}, err);
  // The chapter after the abstract is set in its heading and body formats as well.
  ASSERT_EQ(kinds(first), (std::vector<std::string>{"heading", "body", "structural"}));
  const docx::LoadedDocx out = docx::load(dir / "out.docx");
  const docx::Element sp = out.root().iter(docx::W_P)[1].child(docx::W_PPR).child(docx::W_SPACING);
  EXPECT_EQ(sp.attr(docx::WR + "lineRule"), "exact");
  EXPECT_EQ(sp.attr(docx::WR + "line"), "400");
  const fix_result again = fix(dir / "out.docx", dir / "out2.docx", profile, {}, err);
  EXPECT_TRUE(kinds(again).empty());
}

TEST(ReferencePass, NothingWithoutAProfileOrAReferenceHeading) {
  const std::string hanging = "<w:ind w:left=\"420\" w:hanging=\"420\"/>";
  EXPECT_TRUE(kinds_of(run(CHAPTER + p("参考文献") + p("[1] 甲") + p("致谢") + p("x", hanging), Json()).all, "reference")
                  .empty());
  const Json profile = js::parse(R"({"levels": {"reference": {"hanging_cm": 0.74}}})");
  EXPECT_TRUE(kinds_of(run(CHAPTER + p("致谢") + p("x", hanging), profile).all, "reference").empty());
}

TEST(StructuralPass, AbstractKeywordsAcknowledgementsAndAppendix) {
  const Json profile = js::parse(R"({"levels": {
      "abstract": {"zh_font": "宋体"}, "abstract_title": {"zh_font": "黑体"},
      "ack": {"zh_font": "楷体"}, "appendix": {"zh_font": "宋体"}, "appendix_title": {"zh_font": "黑体"}}})");
  const FixedRun r = run(p("摘要") + p("本文研究论文格式问题。") + p("关键词：格式；论文") + p("不再属于摘要的一行。") + CHAPTER +
                        p("参考文献") + p("[1] 甲") + p("致谢") + p("感谢导师。") + p("附录A 问卷"),
                    profile);
  for (const auto& c : r.all) EXPECT_NE(c.text, "关键词：格式；论文") << c.kind;  // no record: nothing changes there
  EXPECT_EQ(kinds_of(r.all, "structural_title"),
            (std::vector<std::string>{"structural_title:摘要", "structural_title:附录A 问卷"}));
  EXPECT_EQ(kinds_of(r.all, "structural"),
            (std::vector<std::string>{"structural:本文研究论文格式问题。", "structural:感谢导师。"}));
  EXPECT_EQ(kinds_of(r.all, "appendix_note"), (std::vector<std::string>{"appendix_note:附录A 问卷"}));
  const auto paras = r.out->root().iter(docx::W_P);
  EXPECT_EQ(docx::para_text(paras[2]), "关键词：格式；论文");
  EXPECT_FALSE(paras[2].child(docx::W_R).child(docx::W_RPR));  // a keywords line is never rewritten

  EXPECT_TRUE(kinds_of(run(p("摘要") + p("摘要正文。") + CHAPTER, Json()).all, "structural").empty());
}

TEST(StructuralPass, ThePagesTextEndsWhereItsReaderSeesItEnd) {
  const Json profile = js::parse(R"({"levels": {"abstract": {"zh_font": "宋体", "sz": 24}, "abstract_title": {"zh_font": "黑体"},
      "en_abstract": {"sz": 24}, "en_abstract_title": {"zh_font": "黑体"}}})");
  const std::string ABSTRACT = p("摘要") + p("本文研究论文格式问题。");
  // A template's callout beside the abstract: a text box whose first line names the page.
  const std::string CALLOUT =
      R"(<w:p><w:r><w:drawing><wp:anchor distT="0" distB="0" distL="0" distR="0" simplePos="0" relativeHeight="3" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1">)"
      R"(<wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="column"><wp:posOffset>0</wp:posOffset></wp:positionH>)"
      R"(<wp:positionV relativeFrom="paragraph"><wp:posOffset>0</wp:posOffset></wp:positionV><wp:extent cx="1656000" cy="324000"/>)"
      R"(<wp:wrapSquare wrapText="bothSides"/><wp:docPr id="5" name="callout"/><a:graphic><a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape">)"
      R"(<wps:wsp><wps:txbx><w:txbxContent><w:p><w:r><w:t>摘要正文：</w:t></w:r></w:p><w:p><w:r><w:t>宋体，小四号。</w:t></w:r></w:p>)"
      R"(</w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>)"
      R"(</w:p>)";
  const std::string SECTION_BREAK = R"(<w:p><w:pPr><w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr></w:pPr></w:p>)";
  const struct { const char* name; std::string body; std::vector<std::string> want; } CASES[] = {
      // 「表格目录」 set like 「摘要」 (centred, outline level 1) opens a page of its own,
      // though its words name none of the pages the requirements speak of.
      {"a title by its outline level",
       ABSTRACT + R"(<w:p><w:pPr><w:outlineLvl w:val="0"/><w:jc w:val="center"/></w:pPr><w:r><w:t>表格目录</w:t></w:r></w:p>)",
       {"structural:本文研究论文格式问题。"}},
      // A sentence of the abstract that carries an outline level stays its text.
      {"a sentence with an outline level",
       ABSTRACT + R"(<w:p><w:pPr><w:outlineLvl w:val="1"/></w:pPr><w:r><w:t>本文的第二段带有大纲级别。</w:t></w:r></w:p>)",
       {"structural:本文研究论文格式问题。", "structural:本文的第二段带有大纲级别。"}},
      // The English title above 「Abstract」, on the page after a section break.
      {"a section break", ABSTRACT + SECTION_BREAK + p("A Study of Thesis Formats") + p("Abstract") + p("This thesis studies formats."),
       {"structural:本文研究论文格式问题。", "structural:This thesis studies formats."}},
      {"a page break", ABSTRACT + R"(<w:p><w:r><w:br w:type="page"/></w:r></w:p>)" + p("A Study of Thesis Formats"),
       {"structural:本文研究论文格式问题。"}},
      // A text box's lines are neither a title nor the page's text; its anchor's own text is.
      {"a callout's lines", ABSTRACT + CALLOUT + p("本文的第二段。"),
       {"structural:本文研究论文格式问题。", "structural:本文的第二段。"}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const FixedRun r = run(c.body + CHAPTER, profile);
    EXPECT_EQ(kinds_of(r.all, "structural"), c.want);
    EXPECT_EQ(kinds_of(r.all, "structural_title"), (std::vector<std::string>{"structural_title:摘要"}));
  }
}

TEST(StructuralPass, NotesOnlyWhereSomethingIsLeftToCheck) {
  // A note changes nothing: a keywords line, however its label and keywords are set, and
  // an appendix title already in the school's format get none; the appendix's note goes
  // with its title's change, and a second fix records nothing.
  const Json profile = js::parse(R"({"levels": {"appendix": {"zh_font": "宋体"}, "appendix_title": {"zh_font": "黑体"}}})");
  const std::string BOLD = "<w:b/>";
  auto keywords = [](const std::string& label_rpr, const std::string& words_rpr) {
    return "<w:p><w:r><w:rPr>" + label_rpr + "</w:rPr><w:t>关键词：</w:t></w:r><w:r><w:rPr>" + words_rpr +
           "</w:rPr><w:t>格式；论文</w:t></w:r></w:p>";
  };
  const std::string BOLD_STYLE = R"(<w:style w:type="character" w:styleId="Strong"><w:name w:val="Strong"/><w:rPr><w:b/></w:rPr></w:style>)";
  const struct { const char* name; std::string body; std::string styles; std::vector<std::string> want; } CASES[] = {
      {"label bold, keywords plain", keywords(BOLD, ""), "", {}},
      {"label bold by its character style", keywords(R"(<w:rStyle w:val="Strong"/>)", ""), BOLD_STYLE, {}},
      {"label plain", keywords("", ""), "", {}},
      {"keywords bold too", keywords(BOLD, BOLD), "", {}},
      {"label and keywords in one bold run", p("Key words: format", "", BOLD), "", {}},
      {"appendix title already 黑体", p("附录A 问卷", "", R"(<w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="黑体"/>)"), "", {}},
      {"appendix title rewritten", p("附录A 问卷"), "", {"structural_title:附录A 问卷", "appendix_note:附录A 问卷"}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const bool front = std::string(c.name).find("appendix") == std::string::npos;
    const std::string body = front ? c.body + CHAPTER : CHAPTER + p("参考文献") + p("[1] 甲") + c.body;
    const auto src = testsupport::docx_with_body(dir / "in.docx", body, WORD_STYLES + c.styles);
    std::ostringstream err;
    const fix_result first = fix(src, dir / "out.docx", profile, {}, err);
    std::vector<std::string> got;
    for (const auto& r : first.applied)
      if (r.kind != "heading" && r.kind != "body") got.push_back(r.kind + ":" + r.text);
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(first.sinfo.comment_count, static_cast<long long>(first.applied.size()));

    const fix_result again = fix(dir / "out.docx", dir / "again.docx", profile, {}, err);
    EXPECT_TRUE(again.applied.empty() && again.low_conf.empty()) << kinds_of(again.applied).size();
    // The appendix note went with the change it explained, as every comment of an
    // earlier fix does.
    const docx::Package pkg = docx::Package::open(dir / "again.docx");
    const std::string comments = pkg.has("word/comments.xml") ? pkg.read_required("word/comments.xml") : "";
    EXPECT_EQ(fixture::count_of(comments, "Varnel·提示"), 0u);
  }
}

TEST(StructuralPass, CentredTitlesGainNoIndentAndFormLinesKeepTheirLook) {
  // 「摘 要」 shown or asked in the middle of its line keeps no indent, whatever the
  // school's record asks; a title at the left takes the indent asked. Under the
  // acknowledgements the author's name and the date, set at the right, are form lines.
  const std::string INDENT = R"("indent_chars": 2, "indent_type": "first")";
  const std::string CENTRE = R"(<w:jc w:val="center"/>)";
  const std::string RIGHT = R"(<w:jc w:val="right"/>)";
  const struct { const char* name; std::string title_ppr; std::string title_spec; const char* jc; bool indented; } CASES[] = {
      {"shown centred", CENTRE, R"({"zh_font": "黑体", )" + INDENT + "}", "center", false},
      {"asked centred", "", R"({"zh_font": "黑体", "align": "center", )" + INDENT + "}", "center", false},
      {"at the left", "", R"({"zh_font": "黑体", )" + INDENT + "}", "", true},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Json profile = js::parse(R"({"levels": {"abstract": {"zh_font": "宋体"}, "abstract_title": )" + c.title_spec +
                                   R"(, "ack": {"zh_font": "宋体", "align": "both", )" + INDENT + "}}}");
    const FixedRun r = run(p("摘 要", c.title_ppr) + p("本文研究论文格式问题。") + CHAPTER + p("参考文献") + p("[1] 甲") +
                               p("致谢") + p("感谢导师的指导。") + p("张三", RIGHT) + p("二零二二年二月", RIGHT),
                           profile);
    EXPECT_EQ(kinds_of(r.all, "structural_title"), (std::vector<std::string>{"structural_title:摘 要"}));
    EXPECT_EQ(kinds_of(r.all, "structural"),
              (std::vector<std::string>{"structural:本文研究论文格式问题。", "structural:感谢导师的指导。"}));
    const auto paras = r.out->root().iter(docx::W_P);
    const Element title_ppr = paras[0].child(docx::W_PPR);
    EXPECT_EQ(title_ppr.child(docx::W_JC).attr(docx::WR + "val"), c.jc);
    EXPECT_EQ(title_ppr.child(docx::W_IND).attr(docx::WR + "firstLineChars") == "200", c.indented);
    for (std::size_t i : {paras.size() - 2, paras.size() - 1}) {
      EXPECT_EQ(paras[i].child(docx::W_PPR).child(docx::W_JC).attr(docx::WR + "val"), "right") << i;
      EXPECT_FALSE(paras[i].child(docx::W_PPR).child(docx::W_IND)) << i;
      EXPECT_FALSE(paras[i].child(docx::W_R).child(docx::W_RPR)) << i;
    }
  }
  // A chapter heading its school sets centred, with an indent besides, is centred alone.
  const Json centred_h1 = js::parse(R"({"levels": {"1": {"zh_font": "黑体", "align": "center", )" + INDENT + "}}}");
  const FixedRun h = run(CHAPTER, centred_h1);
  const Element h_ppr = h.out->root().iter(docx::W_P)[0].child(docx::W_PPR);
  EXPECT_EQ(h_ppr.child(docx::W_JC).attr(docx::WR + "val"), "center");
  EXPECT_FALSE(h_ppr.child(docx::W_IND).has_attr(docx::WR + "firstLineChars"));
}

TEST(StructuralPass, ALineThatTypesItsIndentGainsNoOtherIndent) {
  // An abstract's paragraph that opens with typed blanks shows its indent already: it takes
  // the page's face and size, and the page's first-line indent goes only to the lines that
  // type none.
  const Json profile = js::parse(R"({"levels": {"en_abstract": {"sz": 24, "indent_type": "first", "indent_chars": 2},
      "en_abstract_title": {"bold": true}}})");
  const std::string BIG = R"(<w:sz w:val="28"/>)";
  const FixedRun r = run(p("Abstract") + p("Nowadays, mobile Internet is everywhere.", "", BIG) +
                             p("   Hardware requirements are ready.", "", BIG) + CHAPTER,
                         profile);
  EXPECT_EQ(kinds_of(r.all, "structural"), (std::vector<std::string>{"structural:Nowadays, mobile Internet is everywhere.",
                                                                     "structural:Hardware requirements are ready."}));
  const auto paras = r.out->root().iter(docx::W_P);
  EXPECT_EQ(paras[1].child(docx::W_PPR).child(docx::W_IND).attr(docx::WR + "firstLineChars"), "200");
  EXPECT_FALSE(paras[2].child(docx::W_PPR).child(docx::W_IND)) << fixture::kids(paras[2].child(docx::W_PPR));
  EXPECT_EQ(paras[2].child(docx::W_R).child(docx::W_RPR).child(docx::W_SZ).attr(docx::W_VAL), "24");
}

TEST(StructuralPass, TypedContentsLinesAreNoTitles) {
  // 「摘　　要⇥1」 in a hand-typed contents block names the abstract's page; taken for its
  // title it would be set as one (黑体 三号, centred) and the next line as its text.
  const Json profile = js::parse(R"({"levels": {"abstract": {"zh_font": "宋体"}, "abstract_title": {"zh_font": "黑体"},
      "en_abstract": {"zh_font": "宋体"}, "en_abstract_title": {"zh_font": "黑体"}}})");
  auto line = [](const std::string& title, const std::string& page) {
    return "<w:p><w:pPr><w:tabs><w:tab w:val=\"right\" w:leader=\"dot\" w:pos=\"8788\"/></w:tabs></w:pPr><w:r><w:t>" + title +
           "</w:t></w:r><w:r><w:tab/></w:r><w:r><w:t>" + page + "</w:t></w:r></w:p>";
  };
  const std::string HEI = R"(<w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="黑体"/>)";
  const std::string SONG = R"(<w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="宋体"/>)";
  const std::string body = p("摘　　要", "", HEI) + p("本文研究论文格式问题。", "", SONG) + p("ABSTRACT", "", HEI) +
                           p("This thesis studies formats.", "", SONG) + p("目　　录", "", HEI) + line("摘　　要", "I") +
                           line("ABSTRACT", "II") + line("第一章 绪论", "1") + line("1.1 研究背景", "1") +
                           line("第二章 方法", "3") + line("参考文献", "9") + CHAPTER;
  const FixedRun r = run(body, profile);
  EXPECT_EQ(kinds_of(r.all, "structural_title"), std::vector<std::string>{});
  EXPECT_EQ(kinds_of(r.all, "structural"), std::vector<std::string>{});
}

TEST(CaptionPass, BodyZoneCaptionsTakeTheirCategory) {
  const std::string table = "<w:tbl><w:tblPr/><w:tr><w:tc><w:p/></w:tc></w:tr><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>";
  const Json profile = js::parse(R"({"levels": {"table": {"zh_font": "黑体", "align": "center"}}})");
  const FixedRun r = run(p("表1 前置内容") + table + CHAPTER + p("表1-1 样本统计") + table + p("注：数据来源于调查。"), profile);
  const auto caps = kinds_of(r.all, "table_caption");
  EXPECT_EQ(caps, (std::vector<std::string>{"table_caption:表1-1 样本统计"}));  // the front-matter caption stays
  EXPECT_TRUE(kinds_of(r.all, "table_note").empty());  // no table_note requirement
  EXPECT_TRUE(kinds_of(run(CHAPTER + p("表1-1 样本统计") + table, Json()).all, "table_caption").empty());
}

TEST(LatePasses, MarginsAndThreeLineTables) {
  // The top stands 1 cm off the 2.5 cm asked; the bottom's 1440 (2.54 cm) is 2.5 cm to the tenth
  // of a centimetre the margins are judged at, and stays.
  const std::string sect = "<w:sectPr><w:pgMar w:top=\"2000\" w:bottom=\"1440\"/></w:sectPr>";
  const std::string grid_table =
      "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\" w:sz=\"4\"/><w:left w:val=\"single\" w:sz=\"4\"/>"
      "<w:insideV w:val=\"single\" w:sz=\"4\"/><w:insideH w:val=\"single\" w:sz=\"4\"/></w:tblBorders></w:tblPr>"
      "<w:tr><w:tc>" + p("项目") + "</w:tc><w:tc>" + p("数值") + "</w:tc></w:tr><w:tr><w:tc>" + p("甲") +
      "</w:tc><w:tc>" + p("1") + "</w:tc></w:tr></w:tbl>";
  const Json profile = js::parse(R"({"spec": {"page": {"top_cm": 2.5, "bottom_cm": 2.5, "left_cm": 3}},
                                     "tables": {"threeLine": true}})");
  const FixedRun r = run(CHAPTER + grid_table + sect, profile);
  std::vector<std::string> margins;
  for (const auto& c : r.all)
    if (c.kind == "margin") margins.push_back(c.text + " " + c.old + "→" + c.new_);
  EXPECT_EQ(margins, (std::vector<std::string>{"上边距 3.53cm→2.50cm", "左边距 （默认）→3.00cm"}));
  EXPECT_EQ(r.res.tl_count, 1);
  ASSERT_EQ(kinds_of(r.all, "table").size(), 1u);
  EXPECT_EQ(kinds_of(r.all, "table")[0], "table:表1（2行×2列），栏目线加在第1行下方");
  EXPECT_EQ(r.res.sinfo.comment_count, static_cast<long long>(r.all.size() - 2));  // margins get no comment

  fix_options no_tl;
  no_tl.three_line = false;
  EXPECT_EQ(run(CHAPTER + grid_table, profile, no_tl).res.tl_count, 0);
  EXPECT_EQ(run(CHAPTER + grid_table, Json()).res.tl_count, 0);
  fix_options tl;
  tl.three_line = true;
  EXPECT_EQ(run(CHAPTER + grid_table, Json(), tl).res.tl_count, 1);

  // The cover's fill-in form (value cells underlined) before the first chapter is a
  // layout table: it keeps its lines; the body's table is converted.
  const std::string underline = "<w:tcPr><w:tcBorders><w:bottom w:val=\"single\" w:sz=\"4\"/></w:tcBorders></w:tcPr>";
  const std::string form = "<w:tbl><w:tblPr/><w:tr><w:tc>" + p("学院") + "</w:tc><w:tc>" + underline + p("计算机学院") +
                           "</w:tc></w:tr><w:tr><w:tc>" + p("学号") + "</w:tc><w:tc>" + underline + p("2022001") +
                           "</w:tc></w:tr></w:tbl>";
  const FixedRun cover = run(p("临江理工大学硕士学位论文") + form + CHAPTER + grid_table, Json(), tl);
  EXPECT_EQ(cover.res.tl_count, 1);
  const auto tables = cover.out->root().iter(docx::W_TBL);
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0].iter(docx::WR + "tcBorders").size(), 2u);
  EXPECT_FALSE(tables[0].find(docx::WR + "tblBorders"));
}

TEST(HeadingBodyPass, SmallTextBesideATableIsOnlyFlagged) {
  const std::string table = "<w:tbl><w:tblPr/><w:tr><w:tc><w:p/></w:tc></w:tr><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>";
  // The body around it is in the size asked; the note is set smaller than that.
  const std::string prose = p("本文研究学位论文格式的自动检查与修正方法，正文按学校的要求排版。", "", "<w:sz w:val=\"24\"/>");
  const FixedRun r = run(CHAPTER + prose + table + p("作者整理的调查结果汇总", "", "<w:sz w:val=\"21\"/>"), Json());
  ASSERT_EQ(r.res.low_conf.size(), 1u);
  const change_record& c = r.res.low_conf[0];
  EXPECT_EQ(c.kind, "suspected_caption");
  EXPECT_EQ(c.old, "原格式保留（字号10pt）");
  EXPECT_EQ(c.note, "此段字号（10pt）小于正文（12pt），且紧邻表格或图片，可能是题注或数据来源说明。已保留原格式，请确认是否需要按题注/来源说明格式调整。");
  EXPECT_EQ(r.res.sinfo.comment_count, static_cast<long long>(r.all.size()));  // the hint is commented too
  const auto paras = r.out->root().iter(docx::W_P);
  EXPECT_EQ(paras.back().child(docx::W_R).child(docx::W_RPR).child(docx::W_SZ).attr(docx::W_VAL), "21");
}

TEST(HeadingBodyPass, HeadingsNumberedByWordAreFixedAsHeadingsNotAsBody) {
  // The chapter and section numbers come from Word's numbering: no number in the text.
  const auto numbered = [](const std::string& text, const std::string& style, int ilvl) {
    return p(text, "<w:pStyle w:val=\"" + style + "\"/><w:numPr><w:ilvl w:val=\"" + std::to_string(ilvl) +
                       "\"/><w:numId w:val=\"1\"/></w:numPr>");
  };
  const std::string body = numbered("绪论", "Heading1", 0) + p("正文内容。") + numbered("研究背景与意义", "Heading2", 1) +
                           p("正文内容。");
  for (const Json& profile : {Json(), Json::parse(R"({"levels": {"body": {"sz": 24}}})")}) {
    SCOPED_TRACE(profile.dump());
    const FixedRun r = run(body, profile);
    for (const change_record& c : r.all) EXPECT_FALSE(c.kind == "body" && (c.text == "绪论" || c.text == "研究背景与意义")) << c.text;
    for (docx::Element para : r.out->root().iter(docx::W_P)) {
      if (docx::para_text(para) == "正文内容。") continue;
      EXPECT_TRUE(para.child(docx::W_PPR).child(docx::W_NUMPR)) << "Word's number kept: " << docx::para_text(para);
      EXPECT_NE(para.child(docx::W_R).child(docx::W_RPR).child(docx::W_SZ).attr(docx::W_VAL), "24") << docx::para_text(para);
    }
  }
}

// A keywords line that stands after the first chapter heading (an abstract the reading
// takes for the body's opening) is no body prose: the fix leaves it, as the keywords pass
// does, where a paragraph of prose beside it takes the body's format, and so does a
// sentence that opens with the label to define a field.
TEST(HeadingBodyPass, AKeywordsLineIsNoBodyProse) {
  const std::string small = R"(<w:sz w:val="21"/>)";
  const FixedRun r = run(CHAPTER + p("关键词：大学生；创新创业；创业现状", "", small) + p("Key words: university student; innovation", "", small) +
                             p("近年来，我国各大高校招生人数越来越多，大学生毕业人数急剧增加。", "", small) +
                             p("关键词：论文摘要部分的关键词，包括中文关键词和英文关键词。", "", small),
                         Json());
  EXPECT_EQ(kinds_of(r.all, "body"), (std::vector<std::string>{"body:正文内容。", "body:近年来，我国各大高校招生人数越来越多，大学生毕业人数急剧增加。",
                                                               "body:关键词：论文摘要部分的关键词，包括中文关键词和英文关键词。"}));
}

// A paragraph set in under an item Word bullets, where the item's text stands, is the item's
// own text: the fix leaves it as the list is set, where a first-line indent would pull its
// second line out to the margin.
TEST(HeadingBodyPass, AListItemsOwnTextKeepsItsPlaceUnderTheItem) {
  const std::string item = p("数据检索模块：", R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr>)");
  const std::string own = "用于通过所提取的软件开发过程数据的描述信息来对软件开发过程数据进行检索，检索的结果按项目归类后返回给用户，"
                          "用户可以据此下载所需的数据与处理脚本。";
  const std::string set_in = R"(<w:ind w:left="480" w:firstLineChars="0" w:firstLine="0"/>)";
  testsupport::TempDir dir;
  const auto src = testsupport::write_docx(
      dir / "in.docx",
      {testsupport::document_xml(CHAPTER + item + p(own, set_in, R"(<w:sz w:val="21"/>)")),
       "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" + WORD_STYLES + "</w:styles>",
       {{"word/numbering.xml", testsupport::BULLET_LIST_NUMBERING}}});
  std::ostringstream err;
  fix(src, dir / "out.docx", Json(), {}, err);
  const auto out = docx::load(dir / "out.docx");
  const docx::Element para = out.root().iter(docx::W_P).back();
  ASSERT_EQ(docx::para_text(para), own);
  const docx::Element ind = para.child(docx::W_PPR).child(docx::W_IND);
  EXPECT_EQ(ind.attr(docx::WR + "left"), "480");
  EXPECT_EQ(num::parse_int(ind.attr(docx::WR + "firstLine")).value_or(0), 0);
  EXPECT_EQ(num::parse_int(ind.attr(docx::WR + "firstLineChars")).value_or(0), 0);
  EXPECT_EQ(para.child(docx::W_R).child(docx::W_RPR).child(docx::W_SZ).attr(docx::W_VAL), "21");
}

}  // namespace
}  // namespace headings_fix

namespace headings_fix {
namespace {

using namespace pipeline_fixture;

std::string footnotes(const std::string& inner) {
  return std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "\n<w:footnotes " +
         testsupport::WORD_NS_DECLS + ">" + inner + "</w:footnotes>";
}

TEST(FootnotePass, RewritesOnlyWhatFailsAndNeverBreaksTheRun) {
  const std::string sep = R"(<w:footnote w:type="separator" w:id="-1"><w:p><w:pPr><w:pStyle w:val="FootnoteTextSeparator"/></w:pPr>)"
                          R"(<w:r><w:separator/></w:r></w:p></w:footnote>)";
  const std::string note_ok = R"(<w:footnote w:id="1"><w:p><w:r><w:rPr><w:rFonts w:eastAsia="宋体" w:ascii="Times New Roman"/>)"
                              R"(<w:sz w:val="18"/></w:rPr><w:t>注释</w:t></w:r></w:p></w:footnote>)";
  const std::string note_bad = R"(<w:footnote w:id="2"><w:p><w:r><w:t>注释二</w:t></w:r></w:p></w:footnote>)";
  const Json profile = js::parse(R"({"levels": {"footnote": {"zh_font": "宋体", "sz": 18}}})");
  const struct {
    const char* name;
    std::string part;
    bool replaced;
  } CASES[] = {{"all conform", footnotes(sep + note_ok), false},
               {"one fails", footnotes(sep + note_ok + note_bad), true},
               {"not well-formed", footnotes(note_bad) + "<", false}};
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    testsupport::DocxParts parts;
    parts.document = testsupport::document_xml(p("第一章 绪论") + p("正文"));
    parts.extra["word/footnotes.xml"] = c.part;
    const auto src = testsupport::write_docx(dir / "in.docx", parts);
    std::ostringstream err;
    const fix_result r = fix(src, dir / "out.docx", profile, {}, err);
    const std::string written = docx::Package::open(dir / "out.docx").read_required("word/footnotes.xml");
    EXPECT_EQ(written != c.part, c.replaced);
    EXPECT_EQ(err.str(), "");
    for (const auto& k : kinds(r)) EXPECT_NE(k, "footnote");
    if (c.replaced) {
      const auto fn = docx::XmlDoc::parse(written);
      const auto ps = fn.root().iter(docx::W_P);
      EXPECT_FALSE(ps[0].child(docx::W_R).child(docx::W_RPR));  // the separator is left alone
      EXPECT_EQ(ps[2].child(docx::W_R).child(docx::W_RPR).child(docx::W_SZ).attr(docx::W_VAL), "18");
    }
  }
}

TEST(CaptionPass, ACaptionIsAShortLine) {
  const std::string pic = "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"100\" cy=\"100\"/></wp:inline></w:drawing></w:r></w:p>";
  const std::string table = "<w:tbl><w:tblPr/><w:tr><w:tc><w:p/></w:tc></w:tr><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>";
  const Json profile = js::parse(R"({"levels": {"figure": {"zh_font": "黑体"}, "table": {"zh_font": "黑体"}}})");
  std::string fig60 = "图1-1 ", fig61, tab100 = "表1-1 ";
  while (uni::length(fig60) < 60) fig60 += "甲";
  fig61 = fig60 + "乙";
  while (uni::length(tab100) < 100) tab100 += "丙";
  testsupport::TempDir dir;
  const auto src = testsupport::docx_with_body(
      dir / "in.docx", p("第一章 绪论") + p("正文") + pic + p(fig60) + pic + p(fig61) + p(tab100) + table, WORD_STYLES);
  std::ostringstream err;
  const fix_result r = fix(src, dir / "out.docx", profile, {}, err);
  std::vector<std::size_t> caption_lengths;
  for (const auto& c : r.applied)
    if (c.kind == "figure_caption" || c.kind == "table_caption") caption_lengths.push_back(uni::length(c.text));
  // A caption is a line of at most 60 characters, as its reader (and the check) reads
  // one: the 61- and 100-character lines are body text.
  EXPECT_EQ(caption_lengths, (std::vector<std::size_t>{50}));  // the 60-character one, cut to 50
  std::vector<std::string> cap_kinds;
  for (const auto& c : r.applied)
    if (c.kind.ends_with("_caption")) cap_kinds.push_back(c.kind);
  EXPECT_EQ(cap_kinds, (std::vector<std::string>{"figure_caption"}));
}

}  // namespace
}  // namespace headings_fix

namespace headings_fix {
namespace {

TEST(HeadingBodyPass, TypedContentsEndsAtTheFirstChapterWithoutAPageBreak) {
  const std::string body = p("本章介绍交通标志识别的研究背景，并梳理国内外研究现状与本文的主要工作。");
  const struct { const char* name; std::string contents; } CASES[] = {
      {"leader dots and page numbers", p("目　　录") + p("第一章 绪论……………1") + p("1.1 研究背景……………1") +
                                           p("第二章 相关理论……………5") + p("参考文献……………20")},
      {"tab before the page number", p("目录") + p("第一章 绪论\t1") + p("1.1 研究背景\t1") + p("第二章 相关理论\t5")},
      {"titles only", p("目录") + p("第一章 绪论") + p("1.1 研究背景") + p("第二章 相关理论")},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const FixedRun r = run(c.contents + p("第一章 绪论") + body + p("1.1 研究背景") + body, Json());
    EXPECT_EQ(kinds_of(r.all, "heading"),
              (std::vector<std::string>{"heading:第一章 绪论", "heading:1.1 研究背景"}));
    EXPECT_EQ(kinds_of(r.all, "body").size(), 2u);
  }
}

}  // namespace
}  // namespace headings_fix

namespace headings_fix {
namespace {

// Word and WPS shapes the heading and body pass must leave as the reader sees them: a
// caption numbered by Word in a caption style with an outline level, a text box's
// label, a code listing and a Word-numbered list item.
// The rules name three levels: a fourth-level heading keeps its style and look, typed
// in body text or in Word's heading 4, rather than rising to the third level.
TEST(HeadingBodyPass, AFourthLevelHeadingIsNotMovedUpALevel) {
  const std::string heading4 =
      R"(<w:style w:type="paragraph" w:styleId="Heading4"><w:name w:val="heading 4"/><w:pPr><w:outlineLvl w:val="3"/></w:pPr></w:style>)";
  const std::string body = CHAPTER + p("1.1 研究背景") + p("1.1.1 国内研究") + p("1.1.1.1 采样区域概况") +
                           styled("1.1.1.2 样品前处理", "Heading4") + p("正文内容。");
  testsupport::TempDir dir;
  const auto src = testsupport::docx_with_body(dir / "in.docx", body, WORD_STYLES + heading4);
  std::ostringstream err;
  const fix_result res = fix(src, dir / "out.docx", Json(), {}, err);
  for (const auto* list : {&res.applied, &res.low_conf})
    for (const auto& c : *list) EXPECT_EQ(c.text.find("1.1.1."), std::string::npos) << c.kind << ":" << c.text;
  const auto in = docx::load(src);
  const auto out = docx::load(dir / "out.docx");
  for (std::size_t i : {4u, 5u}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(docx::to_fragment_xml(out.root().iter(docx::W_P)[i]), docx::to_fragment_xml(in.root().iter(docx::W_P)[i]));
  }
}

TEST(HeadingBodyPass, CaptionsTextBoxesCodeAndListsKeepTheirShape) {
  const std::string styles = WORD_STYLES +
      R"(<w:style w:type="paragraph" w:styleId="5"><w:name w:val="caption"/><w:pPr><w:numPr><w:ilvl w:val="1"/><w:numId w:val="4"/></w:numPr><w:jc w:val="center"/><w:outlineLvl w:val="3"/></w:pPr></w:style>)";
  const std::string numbering =
      R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
      R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1."/>)"
      R"(<w:pPr><w:ind w:left="420" w:hanging="420"/></w:pPr></w:lvl></w:abstractNum>)"
      R"(<w:abstractNum w:abstractNumId="1"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1"/></w:lvl>)"
      R"(<w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="图%1-%2"/></w:lvl></w:abstractNum>)"
      R"(<w:num w:numId="3"><w:abstractNumId w:val="0"/></w:num><w:num w:numId="4"><w:abstractNumId w:val="1"/></w:num></w:numbering>)";
  const std::string box =
      R"(<w:p><w:r><w:drawing><wp:anchor distT="0" distB="0" distL="0" distR="0" simplePos="0" relativeHeight="3" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1">)"
      R"(<wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="column"><wp:posOffset>0</wp:posOffset></wp:positionH>)"
      R"(<wp:positionV relativeFrom="paragraph"><wp:posOffset>0</wp:posOffset></wp:positionV><wp:extent cx="1656000" cy="324000"/>)"
      R"(<wp:wrapTopAndBottom/><wp:docPr id="5" name="box"/><a:graphic><a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape">)"
      R"(<wps:wsp><wps:txbx><w:txbxContent><w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:rPr><w:sz w:val="18"/></w:rPr><w:t>开始节点</w:t></w:r></w:p>)"
      R"(</w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></w:r></w:p>)";
  const std::string code = p("    if (x > 0) { y = f(x); }  // 取正值,再计算", "",
                             R"(<w:rFonts w:ascii="Consolas" w:hAnsi="Consolas"/><w:sz w:val="20"/>)");
  const std::string item = p("管理员登录后台的系统", R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val="3"/></w:numPr>)");
  const std::string formula =
      R"(<w:p><w:r><w:tab/></w:r><m:oMath><m:r><m:t>y=ax+b</m:t></m:r></m:oMath><w:r><w:tab/><w:t>(2-1)</w:t></w:r></w:p>)"
      // A display equation without a number: no text of its own, but no empty line either.
      R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr><m:oMathPara><m:oMath><m:r><m:t>E=mc^2</m:t></m:r></m:oMath></m:oMathPara></w:p>)";
  const std::string body =
      CHAPTER + box + code + item + styled("本文技术路线", "5") + formula + p("正文之后的一段内容。");

  testsupport::TempDir dir;
  const auto src = testsupport::write_docx(
      dir / "in.docx", {testsupport::document_xml(body), "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" + styles + "</w:styles>",
                        {{"word/numbering.xml", numbering}}});
  std::ostringstream err;
  const fix_result res = fix(src, dir / "out.docx", Json(), {}, err);
  std::vector<std::string> texts;
  for (const auto& c : res.applied) texts.push_back(c.kind + ":" + c.text);
  for (const auto& c : res.low_conf) texts.push_back(c.kind + ":" + c.text);
  // Only the chapter heading and the prose are touched: a list item Word numbers is no
  // body prose to the check either.
  EXPECT_EQ(texts, (std::vector<std::string>{"heading:第一章 绪论", "body:正文内容。", "body:正文之后的一段内容。"}));
  const auto out = docx::load(dir / "out.docx");
  const auto paras = out.root().iter(docx::W_P);
  const auto in = docx::load(src);
  const auto in_paras = in.root().iter(docx::W_P);
  // The box's label, the code line, the list item (its number and the hanging indent of
  // its level), the caption and the formulas stay as they are.
  for (std::size_t i : {3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(docx::to_fragment_xml(paras[i]), docx::to_fragment_xml(in_paras[i]));
  }
}

}  // namespace
}  // namespace headings_fix
