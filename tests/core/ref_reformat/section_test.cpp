// section_test.cpp: finding the reference section and cutting it into entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common/regex.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/xml.h"
#include "core/ref_reformat/ref_reformat.h"
#include "docx_fixture.h"
#include "para_xml.h"

namespace rr = ref_reformat;
using ref_reformat_test::P;

namespace {

// Builds small documents from paragraph markup, parses them into paragraph records and checks
// which lines the reference-section walk takes as entries, joins to the entry before, skips or
// treats as the end of the list. Most tests go through one helper that returns the entries'
// numbers and texts; the walk tests look at paragraph indexes and at the amount of text the
// regular expressions check. The last test asks the joining and ending rules directly, one line at
// a time.
std::string TABLE(const std::string& paras) { return "<w:tbl><w:tr><w:tc>" + paras + "</w:tc></w:tr></w:tbl>"; }

// A table-of-contents entry as Word writes it: a hyperlink to a "_Toc" bookmark and a
// PAGEREF field for its page number.
std::string TOC_ENTRY(const std::string& title, const std::string& page, const std::string& style = "") {
  // Without a style the paragraph carries no properties, so the line has to be recognised as a
  // contents entry by what it holds, not by its style.
  std::string ppr = style.empty() ? "" : "<w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr>";
  // The title stands before the field and the page number between its "separate" and "end" marks,
  // so the visible line reads as title, tab, page. The field begins and ends within this one
  // paragraph, unlike the contents field that spans several.
  return "<w:p>" + ppr + "<w:r><w:t>" + title + "</w:t></w:r><w:r><w:tab/></w:r>" +
         "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGEREF _Toc1 \\h </w:instrText></w:r>"
         "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>" + page + "</w:t></w:r>"
         "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
}

// Keeps the parsed document beside the records made from it, so the tree lives as long as they do.
// Members are destroyed in reverse order, so the records go first; keep the document declared
// above them.
struct Parsed {
  docx::XmlDoc doc;
  std::vector<docx::ParagraphRecord> paras;
};

Parsed parse_body(const std::string& body) {
  Parsed p{docx::XmlDoc::parse(testsupport::document_xml(body)), {}};
  // Reads the records from the document already stored in the result, not from a temporary that
  // would be gone on return.
  p.paras = docx::paragraphs(p.doc.root());
  return p;
}

// Maps style ids to records in which only the name is set, enough to test rules that go by a
// style's name when its id says nothing, such as "a5".
docx::StylesMap styles_named(std::initializer_list<std::pair<const char*, const char*>> id_name) {
  docx::StylesMap m;
  for (const auto& [id, name] : id_name) {
    docx::StyleRecord r;
    r.name = name;
    m.put(std::string(id), r);
  }
  return m;
}

// With the default empty map no style name can be looked up, so a style counts through its id
// alone, as "Heading1" does.
std::vector<rr::ref_entry> refs_of(const std::string& body, const docx::StylesMap& styles = {}) {
  // Held in a named variable so that the document outlives the call that reads its paragraphs.
  Parsed p = parse_body(body);
  return rr::extract_refs(p.paras, styles);
}

using E = std::vector<rr::ref_entry>;

}  // namespace

namespace ref_reformat {
// Failures show the entries, not their bytes.
void PrintTo(const ref_entry& e, std::ostream* os) { *os << "{" << e.num << ", \"" << e.raw << "\"}"; }
}  // namespace ref_reformat

// Each row is a whole document with the entries expected from it. A continuation is trimmed and
// joined with one space, so "甲. 文" and "  续行  " give "甲. 文 续行"; after a bare "[5]" that same space
// leads the text, giving " 甲. 文". Whether a plain line joins depends on the entry above it: an
// unfinished "甲" takes "某些说明", while an entry complete with year and closing period leaves a note
// alone.
TEST(ExtractRefs, SectionRules) {
  // Names and ids disagree on purpose. "a9" has a name that contains the section's title and must
  // not end the list, "a5" is a heading by name alone, and "21" is a contents style by name alone.
  // "Heading1", "Heading2" and "标题 2" are absent from this map, so rows that use them test
  // recognition by id.
  const docx::StylesMap styles = styles_named(
      {{"1", "heading 1"}, {"a5", "论文一级标题"}, {"a9", "参考文献条目"}, {"TOC1", "toc 1"}, {"21", "目录 2"}});
  const struct {
    const char* name;
    std::string body;
    E want;
  } CASES[] = {
      {"no heading", P("正文") + P("[1] 甲. 文[J]. 刊, 2001."), {}},
      {"heading is the last paragraph", P("正文") + P("参考文献"), {}},
      {"主要参考文献 heads the list", P("正文") + P("主要参考文献") + P("[1] 甲"), {{1, "甲"}}},
      {"table paragraph before any entry", P("参考文献") + TABLE(P("[1] 甲")) + P("[2] 乙"), {}},
      {"style id with 标题 and a digit before any entry", P("参考文献") + P("附注", "标题 2") + P("[1] 甲"), {}},
      {"chapter title before any entry", P("参考文献") + P("致谢") + P("[1] 甲"), {}},
      {"note before the first entry ignored, empty lines skipped, continuation joined",
       P("参考 文献") + P("按引用顺序排列") + P("[1] 甲. 文") + P("") + P("  续行  ") + P("[2] 乙"),
       {{1, "甲. 文 续行"}, {2, "乙"}}},
      {"leading white space, no space after the bracket", P("References") + P("  [3]Zhang") + P("\u3000[4]\u3000Li "),
       {{3, "Zhang"}, {4, "Li"}}},
      {"number alone, text in the next paragraph", P("参考文献") + P("[5]") + P("甲. 文"), {{5, " 甲. 文"}}},
      {"leading zeros and full-width digits", P("参考文献") + P("[01] a") + P("[007] b") + P("[１２] c"),
       {{1, "a"}, {7, "b"}, {12, "c"}}},
      {"a period after the number", P("参考文献") + P("[6]. 周八. 文[J].") + P("[7]．吴九"), {{6, "周八. 文[J]."}, {7, "吴九"}}},
      // A line numbered otherwise is its own line: no entry, and no rest of the one before.
      {"other numbering is no entry and stays its own line",
       P("参考文献") + P("1. 甲") + P("[1] 乙") + P("2. 丙") + P("（3）丁") + P("［4］戊. 书[M]. 2015.") +
           P("[ 5] 己") + P("【6】庚") + P("（二）外文部分") + P("二、 学位论文（2015—2020年）") + P("[7] 辛"),
       {{1, "乙"}, {7, "辛"}}},
      {"the rest of a source that opens with a number still joins",
       P("参考文献") + P("[1] 张三. 题[J]. 刊, 2020, 12") + P("(3): 45-50.") + P("[2] 李四. 题[J]. 刊, 2019, 1") +
           P("1.5 T 成像.") ,
       {{1, "张三. 题[J]. 刊, 2020, 12 (3): 45-50."}, {2, "李四. 题[J]. 刊, 2019, 1 1.5 T 成像."}}},
      {"a note under the list is no rest of an entry",
       P("参考文献") + P("[1] 张三. 题[J]. 刊, 2019.") + P("注：文献[1]的作者于2021年对其结论作了更正。") +
           P("[2] 李四. 题[J]. 刊, 2019") + P("") + P("注：以上按引用顺序排列。") +
           P("本文共引用文献2篇，其中2015年以后的占一半。"),
       {{1, "张三. 题[J]. 刊, 2019."}, {2, "李四. 题[J]. 刊, 2019"}}},
      {"an entry whose number was left out is no rest of the one before",
       P("参考文献") + P("[1] 王五. 某书[M]. 北京: 出版社, 2015") + P("赵六. 智能电网调度方法[J]. 电网技术, 2018, 42(3): 1-8.") +
           P("[2] 孙七. 文[J]. 刊, 2019."),
       {{1, "王五. 某书[M]. 北京: 出版社, 2015"}, {2, "孙七. 文[J]. 刊, 2019."}}},
      {"a chapter after the list ends it, also after an unfinished entry",
       P("参考文献") + P("[1] 王五. 某书[M]. 北京: 出版社, 2019") + P("第5章 总结与展望") +
           P("本文研究了深度学习方法，实验在2020年完成。") + P("[2] 孙七. 文[J]. 刊, 2019."),
       {{1, "王五. 某书[M]. 北京: 出版社, 2019"}}},
      {"entries on their own lines of one paragraph are left as they stand",
       P("参考文献") + P("[1] 甲. 文[J]. 刊, 2019.") +
           "<w:p><w:r><w:t>[2] 乙. 文[J]. 刊, 2019.</w:t><w:br/><w:t>[3] 丙. 文[J]. 刊, 2015.</w:t></w:r></w:p>" +
           P("[4] 丁. 文[J]. 刊, 2016."),
       {{1, "甲. 文[J]. 刊, 2019."}, {4, "丁. 文[J]. 刊, 2016."}}},
      {"only the first heading counts; a second 参考文献 is a sub-list title and stays",
       P("参考文献") + P("[1] 甲") + P("参考文献") + P("[2] 乙"), {{1, "甲"}, {2, "乙"}}},
      {"References after the list ends it", P("参考文献") + P("[1] 甲") + P("References") + P("[2] 乙"), {{1, "甲"}}},
      {"a list in a table: entries before the table only",
       P("参考文献") + P("[1] 甲") + TABLE(P("[2] 乙") + P("[3] 丙")) + P("[4] 丁"), {{1, "甲"}}},
      {"an unknown line after an unfinished entry joins it, bracketed lines under it are entries",
       P("参考文献") + P("[1] 甲") + P("某些说明") + P("[1] 乙"), {{1, "甲 某些说明"}, {1, "乙"}}},
      {"short continuation starting with a title word ends the section",
       P("参考文献") + P("[1] 甲") + P("Abstract") + P("[2] 乙"), {{1, "甲"}}},
      {"entry style does not end the section", P("参考文献") + P("[1] 甲", "a9") + P("[2] 乙", "a9"),
       {{1, "甲"}, {2, "乙"}}},
      {"heading style by name ends the section",
       P("参考文献") + P("[1] 甲") + P("1 绪论", "1") + P("[2] 乙"), {{1, "甲"}}},
      {"custom heading style by name ends the section",
       P("参考文献") + P("[1] 甲") + P("某章", "a5") + P("[2] 乙"), {{1, "甲"}}},
      {"Heading1 style id ends the section", P("参考文献") + P("[1] 甲") + P("某章", "Heading1") + P("[2] 乙"),
       {{1, "甲"}}},
      {"table-of-contents entry in a TOC style is passed over",
       P("目录") + P("参考文献", "TOC1") + P("致谢", "TOC1") + P("1 绪论") + P("参考文献") + P("[1] 甲"),
       {{1, "甲"}}},
      {"table-of-contents entry in a style named 目录 2 is passed over",
       P("参考文献", "21") + P("致谢", "21") + P("参考文献") + P("[1] 甲"), {{1, "甲"}}},
      {"table-of-contents entry with a page-reference field is passed over",
       TOC_ENTRY("参考文献", "iv") + TOC_ENTRY("致谢", "v") + P("参考文献") + P("[1] 甲"), {{1, "甲"}}},
      {"typed table-of-contents line with a page number is passed over",
       P("参考文献……………45") + P("致谢……46") + P("参考文献") + P("[1] 甲"), {{1, "甲"}}},
      {"typed table-of-contents lines with a Roman page number or none are passed over",
       P("目　录") + P("摘要……………I") + P("参考文献\u3000IV") + P("1 绪论") + P("参考文献") + P("致谢") +
           "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>" + P("1 绪论") + P("正文。") + P("参考文献") + P("[1] 甲"),
       {{1, "甲"}}},
      {"a table cell is never the heading", TABLE(P("参考文献取值")) + P("[9] 乙") + P("参考文献") + P("[1] 甲"),
       {{1, "甲"}}},
      {"a finished entry takes a line that holds the rest of a reference",
       P("参考文献") + P("[1] 张三. 某书[M].") + P("北京: 出版社, 2019.") + P("[2] 李四. 文[EB/OL].") +
           P("https://a.org/x"),
       {{1, "张三. 某书[M]. 北京: 出版社, 2019."}, {2, "李四. 文[EB/OL]. https://a.org/x"}}},
      {"a finished entry leaves a plain line alone, and what lies under it",
       P("参考文献") + P("[1] 张三. 题[J]. 刊, 2020.") + P("注：按引用顺序排列") + P("2021 年补充。") +
           P("[2] 李四. 文[EB/OL]. https://a.org/x") + P("其他说明"),
       {{1, "张三. 题[J]. 刊, 2020."}, {2, "李四. 文[EB/OL]. https://a.org/x"}}},
      {"a sub-list title ends the entry before it", P("参考文献") + P("[1] 甲") + P("英文文献") + P("（按字母排序）") + P("[2] B"),
       {{1, "甲"}, {2, "B"}}},
      {"sub-list titles in a heading style, followed by entries, do not end the list",
       P("参考文献", "1") + P("中文文献", "Heading2") + P("[1] 甲.") + P("") + P("（二）英文文献", "标题 2") + P("[2] B."),
       {{1, "甲."}, {2, "B."}}},
      {"a sub-list title in a heading style with no entry after it ends the list",
       P("参考文献") + P("[1] 甲.") + P("英文文献", "Heading2") + P("正文一段。") + P("[2] B."), {{1, "甲."}}},
      {"line breaks, carriage returns and tabs read as spaces",
       "<w:p><w:r><w:t>参考</w:t><w:tab/><w:t>文献</w:t></w:r></w:p>"
       "<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"420\"/></w:tabs></w:pPr>"
       "<w:r><w:t>[1]</w:t><w:tab/><w:t>Deep</w:t><w:br/><w:t>learning</w:t><w:cr/><w:t>now.</w:t></w:r></w:p>",
       {{1, "Deep learning now."}}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // Compares numbers and texts in document order; a repeated number, as in the row with two
    // entries numbered 1, is not merged.
    EXPECT_EQ(refs_of(c.body, styles), c.want);
  }
}

// Puts one line between the unfinished entry "甲" and "[2] 乙" and reads its fate from the result.
// The entry is left unfinished so that it would take any line no other rule claims; a line that
// stays out does so because of its own wording.
TEST(ExtractRefs, EndingStayingAndJoiningLines) {
  // The three fates leave different results: ENDS loses entry 2, STAYS keeps both entries
  // unchanged, JOINS lengthens entry 1 and keeps entry 2.
  enum Fate { ENDS, STAYS, JOINS };
  const struct {
    const char* line;
    Fate fate;
  } CASES[] = {
      {"致谢", ENDS},          {"致　　谢", ENDS},        {"附录A", ENDS},         {"Appendix B", ENDS},
      {"Acknowledgements", ENDS}, {"结论与展望", ENDS},   {"五、结论", ENDS},       {"5 结论", ENDS},
      {"6.结论", ENDS},         {"后记", ENDS},           {"作者简介", ENDS},       {"个人简历", ENDS},
      {"作者简历", ENDS},       {"科研情况", ENDS},       {"原创性声明", ENDS},     {"学位论文原创性声明", ENDS},
      {"在学期间发表的学术论文", ENDS},                   {"攻读硕士学位期间取得的成果", ENDS},
      {"作者在攻读博士学位期间发表的论文", ENDS},         {"本人发表的论文", ENDS},
      {"攻读硕士学位期间发表的学术论文", ENDS},
      {"攻读博士学位期间取得的研究成果与发表的学术论文目录", ENDS},
      {"Publications", ENDS},   {"List of Publications", ENDS}, {"Resume", ENDS},  {"Curriculum Vitae", ENDS},
      // Sub-list titles stay their own lines and the list goes on after them.
      {"参考文献", STAYS},      {"中文文献", STAYS},      {"英文文献", STAYS},      {"（二）外文文献", STAYS},
      {"一、期刊", STAYS},      {"English References", STAYS}, {"B. 学位论文：", STAYS},
      {"第五章 结论", ENDS},  // a chapter
      {"第5章 总结与展望", ENDS},
      // Other sub-list titles: a language alone, a part.
      {"英文", STAYS},          {"外文部分", STAYS},      {"（二）外文部分", STAYS},
      // Neither: the unfinished entry "甲" takes the line as its rest.
      {"附录中给出了实验所用全部参数的取值范围与详细说明以及来源", JOINS},  // longer than a title
      {"Publications of the Society, 2019, 3(2): 1-5.", JOINS},  // an English title is a whole line
      {"研究成果汇编[M]. 北京: 出版社, 2019.", JOINS},  // a title holds no type marker
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.line);
    // No style is given to the line and no style map is passed, so the text alone decides.
    const E got = refs_of(P("参考文献") + P("[1] 甲") + P(c.line) + P("[2] 乙"));
    switch (c.fate) {
      case ENDS: EXPECT_EQ(got, (E{{1, "甲"}})); break;
      case STAYS: EXPECT_EQ(got, (E{{1, "甲"}, {2, "乙"}})); break;
      // The joined text is the entry, one space and the line as written, so a shortened or altered
      // continuation fails as well.
      case JOINS: EXPECT_EQ(got, (E{{1, std::string("甲 ") + c.line}, {2, "乙"}})); break;
    }
  }
}

// Each document has a contents line that reads like the section's heading, followed by the real
// heading. If the contents line were taken first, the result would not be entry 1 alone: the list
// would open with "[9] 目录里的行".
TEST(ExtractRefs, TableOfContentsField) {
  // Opens a contents field and leaves it open at the paragraph's end, so the paragraphs placed
  // after it lie inside the field until the separate closing paragraph.
  const std::string toc_begin =
      "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> TOC \\o \"1-3\" \\h </w:instrText></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1 绪论 1</w:t></w:r></w:p>";
  const std::string toc_end = "<w:p><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
  // Lines inside the field count even without a page-reference field of their own.
  EXPECT_EQ(refs_of(toc_begin + P("参考文献") + P("[9] 目录里的行") + toc_end + P("参考文献") + P("[1] 甲")),
            (E{{1, "甲"}}));
  // A table of contents in a content control of the table-of-contents gallery.
  const std::string sdt =
      "<w:sdt><w:sdtPr><w:docPartObj><w:docPartGallery w:val=\"Table of Contents\"/></w:docPartObj></w:sdtPr>"
      "<w:sdtContent>" + P("参考文献") + P("[9] 目录里的行") + "</w:sdtContent></w:sdt>";
  // There is no field here; the gallery name in the content control's properties is what marks the
  // lines inside it as contents.
  EXPECT_EQ(refs_of(sdt + P("参考文献") + P("[1] 甲")), (E{{1, "甲"}}));
  // A field that never ends does not swallow the document: only its own line is passed over.
  const std::string broken =
      "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> TOC \\o </w:instrText></w:r></w:p>";
  // The heading directly after the unclosed field must still be found. Treating everything up to
  // the end of the document as contents would return no entries.
  EXPECT_EQ(refs_of(broken + P("参考文献") + P("[1] 甲")), (E{{1, "甲"}}));
}

TEST(WalkSection, IndexesOfEntriesAndContinuations) {
  Parsed p = parse_body(P("参考文献") + P("[1] 甲") + P("") + P("续") + P("[2] 乙") + P("致谢") + P("感谢"));
  const auto got = rr::walk_section(p.paras);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].para, 1u);
  // The empty line at 2 does not break the entry but is not listed either, so indexes of
  // continuations may have gaps.
  EXPECT_EQ(got[0].continuations, (std::vector<std::size_t>{3}));
  EXPECT_EQ(got[1].para, 4u);
  EXPECT_TRUE(got[1].continuations.empty());
}

TEST(WalkSection, LinesAfterTheListAreReadOnceEach) {
  // An unfinished last entry takes every line after it that no rule ends the list at:
  // each line is asked about once, not the entry so far once per line, so the regular
  // expressions see each byte a few times whatever the length of the tail.
  constexpr int TAIL = 20'000;
  // The first entry closes with a period after its year; the second lacks that period, which
  // leaves it open to take the lines that follow.
  std::string body = P("参考文献") + P("[1] 张三. 论文题目[J]. 学报, 2020.") + P("[2] 李四. 另一题目[J]. 学报, 2021");
  std::string tail_text;
  for (int i = 0; i < TAIL; ++i) {
    body += P("1.1 标题");
    // Mirrors the join, one space before each line, so that the same string serves as the expected
    // text and as the measure for the limit below.
    tail_text += " 1.1 标题";
  }
  // Parsing is finished before the counter is read, so work done while loading the document is not
  // charged to the walk.
  const Parsed p = parse_body(body);
  // The counter is a running total, so the cost of the walk is the difference between two
  // readings; nothing else that uses regular expressions may come between them.
  const auto before = rx::utf_checked_bytes();
  const auto got = rr::walk_section(p.paras, docx::StylesMap{});
  const auto checked = rx::utf_checked_bytes() - before;
  ASSERT_EQ(got.size(), 2u);
  // Shows that the whole tail was really taken. A walk that stopped early would pass the cost
  // limit without having done the work.
  EXPECT_EQ(got[1].continuations.size(), static_cast<std::size_t>(TAIL));
  EXPECT_EQ(got[1].entry.raw, "李四. 另一题目[J]. 学报, 2021" + tail_text);
  // A few dozen passes over the text; once per line over the entry so far would be
  // thousands of times its length.
  EXPECT_LT(checked, 100 * tail_text.size());
}

// The rules of the walk, as the checker asks them of a line: whether it continues an
// entry, and whether it ends the list.
TEST(WalkSection, ContinuationAndEndRulesAsked) {
  // The entry stops right after its marker, so a line holding journal, year and pages supplies the
  // missing source, even though it starts with a word and not a number.
  EXPECT_TRUE(rr::continues_entry("Cho J. Web Crawler[J]", "World Wide Web,1999,2(4):219-299"));
  // A closing period alone does not finish an entry: this one has no year yet, and the line opens
  // with it.
  EXPECT_TRUE(rr::continues_entry("张三. 论文甲[J]. 学报.", "2019, 3(2): 1-5."));
  // The same entry refuses a line that has its own author, title and marker, since that is another
  // reference whose number was left out.
  EXPECT_FALSE(rr::continues_entry("张三. 论文甲[J]. 学报.", "李四. 论文乙[J]. 学报, 2019."));
  // Here the entry has its year and its period, so ordinary prose is not taken as its rest.
  EXPECT_FALSE(rr::continues_entry("张三. 论文甲[J]. 学报, 2018.", "感谢导师的指导"));
  // Covers a title with blanks between its characters, a lettered appendix, chapter and thesis
  // titles, and an English title.
  for (const char* end : {"致  谢", "附录A", "结论与展望", "攻读硕士学位期间发表的学术论文", "Publications"})
    EXPECT_TRUE(rr::ends_reference_list(end)) << end;
  // Neither a numbered entry nor the rest of one may count as an end; otherwise a list would be
  // cut off at its own lines.
  for (const char* entry : {"[3] 王五. 标题[M]. 北京: 出版社, 2020.", "World Wide Web,1999,2(4):219-299"})
    EXPECT_FALSE(rr::ends_reference_list(entry)) << entry;
}
