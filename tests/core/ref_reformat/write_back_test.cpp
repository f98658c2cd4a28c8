// write_back_test.cpp: new entry texts written into paragraphs, and the commented copy
// of a thesis.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/common/unicode.h"
#include "core/doc/package/package.h"
#include "core/doc/records/comments.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/names.h"
#include "core/doc/xml/xml.h"
#include "core/ref_reformat/detail.h"
#include "core/ref_reformat/ref_reformat.h"
#include "docx_fixture.h"
#include "para_xml.h"

namespace rr = ref_reformat;
using ref_reformat_test::P;
namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {


const std::string NS = std::string("<w:body ") + testsupport::WORD_NS_DECLS + ">";

// The paragraph `xml` parsed, changed by `_set_para_text`, and written as a fragment.
std::string set_text(const std::string& xml, const std::string& text) {
  docx::XmlDoc doc = docx::XmlDoc::parse(testsupport::document_xml(xml));
  // The handle points into doc, so the change made through it is what gets written out below; doc
  // must outlive it.
  docx::Element p = doc.root().find(docx::W_P);
  // The result is not looked at here. A refused text leaves the old words in place, and the next
  // check then fails.
  rr::_set_para_text(p, text);
  // Outer blanks are stripped from the paragraph's side only, so the text of a case must not begin
  // or end with one. A mismatch does not stop the function: the fragment is still returned, and
  // the caller's comparison adds its own message.
  EXPECT_EQ(uni::strip(rr::detail::entry_text(p)), text);  // a tab reads as the blank it stands for
  return docx::to_fragment_xml(p);
}

// Sends the expected XML through the same parser and writer as the changed paragraph, so that the
// comparison is about structure and text and not about how a literal happens to be spelled.
std::string fragment(const std::string& xml) {
  docx::XmlDoc doc = docx::XmlDoc::parse(testsupport::document_xml(xml));
  return docx::to_fragment_xml(doc.root().find(docx::W_P));
}

// A paragraph, the text `_set_para_text` puts into it, and the paragraph it should give.
struct SetTextCase {
  const char* name;
  std::string in, text, want;
};

// Takes the array by reference so that its length is deduced and a new case needs no count. A case
// that differs is reported under its name and the remaining ones still run.
template <std::size_t N>
void expect_set_text(const SetTextCase (&cases)[N]) {
  for (const SetTextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(set_text(c.in, c.text), fragment(c.want));
  }
}

// A part that is absent reads as a fixed marker instead of failing. Two packages that both lack
// the part then compare equal, while a part that was added or dropped shows as a difference.
std::string part(const fs::path& pkg, const std::string& name) {
  return docx::Package::open(pkg).read(name).value_or("<missing>");
}

// Blank paragraphs are kept as empty strings, so an index into the result is the paragraph's
// position in the document.
std::vector<std::string> texts(const fs::path& pkg) {
  docx::LoadedDocx d = docx::load(pkg);
  std::vector<std::string> out;
  for (const auto& r : docx::paragraphs(d.root())) out.push_back(r.text);
  return out;
}

// Holds its own strings, because the parsed comments part is gone once the function that fills
// this returns.
struct Comment {
  std::string id, author, initials, text;
};

// Lists the comments in the order they stand in the part, which need not be the order of their ids
// or of their places in the text. A package without a comments part gives an empty list.
std::vector<Comment> comments(const fs::path& pkg) {
  std::vector<Comment> out;
  auto doc = docx::read_part(docx::Package::open(pkg), "word/comments.xml");
  if (!doc) return out;
  // The whole w:comment element is handed to para_text, so the text comes from the paragraph
  // nested inside it.
  for (docx::Element c : doc->root().children(docx::W_COMMENT))
    out.push_back({std::string(c.attr(docx::W_ID)), std::string(c.attr(docx::WR + "author")),
                   std::string(c.attr(docx::WR + "initials")), docx::para_text(c)});
  return out;
}

// Ids of the comment references in the main document, in document order.
std::vector<std::string> reference_ids(const fs::path& pkg) {
  docx::LoadedDocx d = docx::load(pkg);
  std::vector<std::string> out;
  // Searches the whole tree below the root, not just its direct children, since a reference mark
  // sits inside a run of a paragraph.
  for (docx::Element r : d.root().iter(docx::W_COMMENT_REFERENCE)) out.push_back(std::string(r.attr(docx::W_ID)));
  return out;
}

// Gives one result per entry found in the package. The rewrite matches results to entries and
// refuses a different count, so they have to come from the same document that is rewritten.
std::vector<rr::ref_result> results_of(const fs::path& pkg) {
  docx::LoadedDocx d = docx::load(pkg);
  return rr::reformat(rr::extract_refs(docx::paragraphs(d.root())));
}

const std::string COMMENTS_CT_OVERRIDE =
    R"(<Override PartName="/word/comments.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml"/>)";

// A package whose comments part holds comments 40 and 41 by other authors, registered
// in the content types and the relationships.
fs::path docx_with_comments(const fs::path& path, const std::string& body) {
  testsupport::DocxParts parts;
  parts.document = testsupport::document_xml(body);
  // The comments part is named exactly once here, which lets a test notice if the rewrite
  // registers it a second time.
  parts.extra["[Content_Types].xml"] =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
      R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
      R"(<Default Extension="xml" ContentType="application/xml"/>)"
      R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)" +
      COMMENTS_CT_OVERRIDE + "</Types>";
  // Links the main document to the comments part; the content type alone would not connect the
  // two.
  parts.extra["word/_rels/document.xml.rels"] =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments" Target="comments.xml"/>)"
      R"(</Relationships>)";
  // The ids 40 and 41 leave a gap below them on purpose of the tests: the smallest unused id is 0,
  // whereas counting on from the largest would give 42.
  parts.extra["word/comments.xml"] =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<w:comments xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
      R"(<w:comment w:id="40" w:author="导师" w:initials="DS"><w:p><w:r><w:t>请补充</w:t></w:r></w:p></w:comment>)"
      R"(<w:comment w:id="41" w:author="Varnel" w:initials="KWZP"><w:p><w:r><w:t>已设置参考文献格式</w:t></w:r></w:p></w:comment>)"
      R"(</w:comments>)";
  return testsupport::write_docx(path, parts);
}

}  // namespace

// Text that does not line up with the old (here "T"), where no link or field holds any:
// the first plain run takes it all.
TEST(SetParaText, ReplacesPlainTextRunsKeepsStructure) {
  // A text element that is reused keeps its attributes, so xml:space="preserve" stays around a "T"
  // that does not need it, while a newly made element has none. Runs left without content go; runs
  // that hold a field mark, a note reference or a comment reference stay, even after their
  // neighbours' text has moved to the first run.
  const struct {
    const char* name;
    std::string in;
    std::string want;
  } CASES[] = {
      {"no run: a new run is appended", "<w:p><w:pPr><w:jc w:val=\"both\"/></w:pPr></w:p>",
       "<w:p><w:pPr><w:jc w:val=\"both\"/></w:pPr><w:r><w:t>T</w:t></w:r></w:p>"},
      {"first run keeps its properties; other runs and text elements go",
       "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">a </w:t><w:t>b</w:t></w:r>"
       "<w:r><w:rPr><w:i/></w:rPr><w:t>c</w:t></w:r></w:p>",
       "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">T</w:t></w:r></w:p>"},
      {"first run without a text element gets one", "<w:p><w:r><w:tab/></w:r><w:r><w:t>x</w:t></w:r></w:p>",
       "<w:p><w:r><w:tab/><w:t>T</w:t></w:r></w:p>"},
      {"an existing comment keeps its range and reference mark",
       "<w:p><w:commentRangeStart w:id=\"3\"/><w:r><w:t>old</w:t></w:r><w:commentRangeEnd w:id=\"3\"/>"
       "<w:r><w:rPr><w:rStyle w:val=\"CommentReference\"/></w:rPr><w:commentReference w:id=\"3\"/></w:r></w:p>",
       "<w:p><w:commentRangeStart w:id=\"3\"/><w:r><w:t>T</w:t></w:r><w:commentRangeEnd w:id=\"3\"/>"
       "<w:r><w:rPr><w:rStyle w:val=\"CommentReference\"/></w:rPr><w:commentReference w:id=\"3\"/></w:r></w:p>"},
      {"a field without a result, and the end of a field begun earlier, stay",
       "<w:p><w:r><w:t>a</w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
       "<w:r><w:instrText> XE \"a\" </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
       "<w:r><w:t>b</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>",
       "<w:p><w:r><w:t>T</w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
       "<w:r><w:instrText> XE \"a\" </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
       "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>"},
      {"note references and bookmarks stay",
       "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"_Ref1\"/><w:r><w:t>a</w:t></w:r><w:bookmarkEnd w:id=\"0\"/>"
       "<w:r><w:footnoteReference w:id=\"1\"/></w:r><w:r><w:t>b</w:t></w:r><w:r><w:endnoteReference w:id=\"2\"/></w:r></w:p>",
       "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"_Ref1\"/><w:r><w:t>T</w:t></w:r><w:bookmarkEnd w:id=\"0\"/>"
       "<w:r><w:footnoteReference w:id=\"1\"/></w:r><w:r><w:endnoteReference w:id=\"2\"/></w:r></w:p>"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // The comparison covers the whole paragraph, so a lost mark or a leftover empty run fails as
    // well as wrong text.
    EXPECT_EQ(set_text(c.in, "T"), fragment(c.want));
  }
}

// Worn by the runs inside links, so that the expected XML shows whether this look stays on the
// link's words and does not spread to text beside them.
const std::string HYPERLINK_RUN_STYLE = "<w:rPr><w:rStyle w:val=\"Hyperlink\"/></w:rPr>";

// A run of `text`, its blanks kept.
std::string R(const std::string& text, const std::string& rpr = "") {
  // Both strings go in unescaped, so the text must not hold "<" or "&". The properties, if given,
  // are a whole w:rPr element and have to come before the text in a run.
  return "<w:r>" + rpr + "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

// Builds a field from its separate marks: begin, instruction, separate, result, end. Just the
// result counts as words of the entry: for the numbering field in the cases below, "[", the result
// "1" and "]" read together as "[1]", and the instruction must come through unchanged.
std::string complex_field(const std::string& instr, const std::string& result_runs) {
  return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">" + instr +
         "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" + result_runs +
         "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

// Each link, field, content control and bookmark of an entry stays around its own words,
// which take their part of the new text; the text beside them takes the rest.
TEST(SetParaText, KeepsLinksFieldsAndMarksAroundTheirWords) {
  // In the first case the new text has a blank before the title that the old one lacks. It goes to
  // the run before the link, which becomes "[1] 张三. ", and the link still holds exactly the four
  // characters of the title. In the second, nothing follows the link, so the added final period
  // needs a new run, and that run must not take the link's style. Where a link or field holds
  // several runs, the first takes all its words and the others go.
  const SetTextCase CASES[] = {
      {"a link around the title",
       "<w:p>" + R("[1] 张三.") + "<w:hyperlink r:id=\"rId5\">" + R("论文题目", HYPERLINK_RUN_STYLE) + "</w:hyperlink>" +
           R("[J].期刊,2020.") + "</w:p>",
       "[1] 张三. 论文题目[J]. 期刊, 2020.",
       "<w:p>" + R("[1] 张三. ") + "<w:hyperlink r:id=\"rId5\">" + R("论文题目", HYPERLINK_RUN_STYLE) + "</w:hyperlink>" +
           R("[J]. 期刊, 2020.") + "</w:p>"},
      {"a URL link at the end, the final period outside it",
       "<w:p>" + R("[2] 某网站[EB/OL].(2020-01-02)[2021-03-04]. ") + "<w:hyperlink r:id=\"rId6\" w:history=\"1\">" +
           R("https://www.example.com/a_b.html", HYPERLINK_RUN_STYLE) + "</w:hyperlink></w:p>",
       "[2] 某网站[EB/OL]. (2020-01-02)[2021-03-04]. https://www.example.com/a_b.html.",
       "<w:p>" + R("[2] 某网站[EB/OL]. (2020-01-02)[2021-03-04]. ") + "<w:hyperlink r:id=\"rId6\" w:history=\"1\">" +
           R("https://www.example.com/a_b.html", HYPERLINK_RUN_STYLE) + "</w:hyperlink><w:r><w:t>.</w:t></w:r></w:p>"},
      {"a link to a bookmark, in two runs",
       "<w:p>" + R("[3] 李四 .") + "<w:hyperlink w:anchor=\"_Toc1\">" + R("书") + R("名") + "</w:hyperlink>" + R("[M].北京:社,2019.") +
           "</w:p>",
       "[3] 李四. 书名[M]. 北京: 社, 2019.",
       "<w:p>" + R("[3] 李四. ") + "<w:hyperlink w:anchor=\"_Toc1\">" + R("书名") + "</w:hyperlink>" + R("[M]. 北京: 社, 2019.") +
           "</w:p>"},
      {"a reference manager's field around the whole entry",
       "<w:p>" + complex_field(" ADDIN ZOTERO_BIBL {\"uncited\":[]} CSL_BIBLIOGRAPHY ", R("[4] 王五 .书[M].北京:出版社,2018.")) +
           "</w:p>",
       "[4] 王五. 书[M]. 北京: 出版社, 2018.",
       "<w:p>" + complex_field(" ADDIN ZOTERO_BIBL {\"uncited\":[]} CSL_BIBLIOGRAPHY ", R("[4] 王五. 书[M]. 北京: 出版社, 2018.")) +
           "</w:p>"},
      {"a simple field around the whole entry",
       "<w:p><w:fldSimple w:instr=\" ADDIN EN.REFLIST \">" + R("[5] 赵六.") + R("文[J].刊,2020.") + "</w:fldSimple></w:p>",
       "[5] 赵六. 文[J]. 刊, 2020.",
       "<w:p><w:fldSimple w:instr=\" ADDIN EN.REFLIST \">" + R("[5] 赵六. 文[J]. 刊, 2020.") + "</w:fldSimple></w:p>"},
      {"a HYPERLINK field around the URL",
       "<w:p>" + R("[6] 某文[EB/OL].") + complex_field(" HYPERLINK \"https://x.org/a\" ", R("https://x.org/a", HYPERLINK_RUN_STYLE)) +
           R(".") + "</w:p>",
       "[6] 某文[EB/OL]. https://x.org/a.",
       "<w:p>" + R("[6] 某文[EB/OL]. ") + complex_field(" HYPERLINK \"https://x.org/a\" ", R("https://x.org/a", HYPERLINK_RUN_STYLE)) +
           R(".") + "</w:p>"},
      {"a SEQ field that numbers the entry",
       "<w:p>" + R("[") + complex_field(" SEQ ref \\* ARABIC ", R("1")) + R("] 甲.文[J].刊,2020.") + "</w:p>",
       "[1] 甲. 文[J]. 刊, 2020.",
       "<w:p>" + R("[") + complex_field(" SEQ ref \\* ARABIC ", R("1")) + R("] 甲. 文[J]. 刊, 2020.") + "</w:p>"},
      {"a bookmark around the title, and a tutor's comment around the source",
       "<w:p>" + R("[7] 钱七.") + "<w:bookmarkStart w:id=\"3\" w:name=\"_Ref7\"/>" + R("题目") + "<w:bookmarkEnd w:id=\"3\"/>" +
           R("[J].") + "<w:commentRangeStart w:id=\"9\"/>" + R("刊,2020.") + "<w:commentRangeEnd w:id=\"9\"/></w:p>",
       "[7] 钱七. 题目[J]. 刊, 2020.",
       "<w:p>" + R("[7] 钱七. ") + "<w:bookmarkStart w:id=\"3\" w:name=\"_Ref7\"/>" + R("题目") + "<w:bookmarkEnd w:id=\"3\"/>" +
           R("[J]. ") + "<w:commentRangeStart w:id=\"9\"/>" + R("刊, 2020.") + "<w:commentRangeEnd w:id=\"9\"/></w:p>"},
      {"a content control around the entry",
       "<w:p><w:sdt><w:sdtPr><w:tag w:val=\"CITAVI_BIB\"/></w:sdtPr><w:sdtContent>" + R("[８] 孙八 .文[J].刊,2021.") +
           "</w:sdtContent></w:sdt></w:p>",
       "[8] 孙八. 文[J]. 刊, 2021.",
       "<w:p><w:sdt><w:sdtPr><w:tag w:val=\"CITAVI_BIB\"/></w:sdtPr><w:sdtContent>" + R("[8] 孙八. 文[J]. 刊, 2021.") +
           "</w:sdtContent></w:sdt></w:p>"},
  };
  expect_set_text(CASES);
}

// Where the words of a link or field cannot be found in the new text, the paragraph stays
// as it is: the link or field is never emptied or halved.
TEST(SetParaText, LeavesTheParagraphWhenALinkWouldLoseItsWords) {
  // The new text below does contain 题目, but as the tail of the longer title 另一题目. Finding the same
  // characters somewhere is thus not enough for the link to keep them.
  const std::string in = "<w:p>" + R("[1] 甲.") + "<w:hyperlink r:id=\"rId5\">" + R("题目") + "</w:hyperlink>" +
                         complex_field(" ADDIN NE.Ref ", R("刊")) + "</w:p>";
  docx::XmlDoc doc = docx::XmlDoc::parse(testsupport::document_xml(in));
  docx::Element p = doc.root().find(docx::W_P);
  // False tells the caller that nothing was written, so it can report the entry as left. The
  // paragraph is compared afterwards as well, because a refusal must not come after a part of the
  // change.
  EXPECT_FALSE(rr::_set_para_text(p, "[1] 乙. 另一题目[J]. 刊."));
  EXPECT_EQ(docx::to_fragment_xml(p), fragment(in));
}

// A number in a run of its own stays there: a bookmark that a cross-reference shows
// keeps holding "[1]" alone, a bold number leaves the entry plain, a tab after it stays.
TEST(SetParaText, NumberInARunOfItsOwnStaysThere) {
  // The number's run is left out of the rewriting, and the first run after it takes the remaining
  // text. In the bookmark case that run begins with the blank and absorbs the run that follows. In
  // the tab case the tab already stands for the blank, so the text starts right at the name. In
  // the last case the blank stays with the number, and the italics stay on the entry.
  const SetTextCase CASES[] = {
      {"bookmarked number",
       "<w:p><w:bookmarkStart w:id=\"5\" w:name=\"_Ref5551\"/><w:r><w:t>[1]</w:t></w:r><w:bookmarkEnd w:id=\"5\"/>"
       "<w:r><w:t xml:space=\"preserve\"> 张三.文[J].</w:t></w:r><w:r><w:t>刊,2019.</w:t></w:r></w:p>",
       "[1] 张三. 文[J]. 刊, 2019.",
       "<w:p><w:bookmarkStart w:id=\"5\" w:name=\"_Ref5551\"/><w:r><w:t>[1]</w:t></w:r><w:bookmarkEnd w:id=\"5\"/>"
       "<w:r><w:t xml:space=\"preserve\"> 张三. 文[J]. 刊, 2019.</w:t></w:r></w:p>"},
      {"bold number, then a tab",
       "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>[2]</w:t></w:r><w:r><w:tab/></w:r><w:r><w:t>李四.文[J].</w:t></w:r></w:p>",
       "[2] 李四. 文[J].",
       "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>[2]</w:t></w:r><w:r><w:tab/></w:r><w:r><w:t>李四. 文[J].</w:t></w:r></w:p>"},
      {"number with its blank",
       "<w:p><w:r><w:t xml:space=\"preserve\">[3] </w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t>王五 .书[M].</w:t></w:r></w:p>",
       "[3] 王五. 书[M].",
       "<w:p><w:r><w:t xml:space=\"preserve\">[3] </w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t>王五. 书[M].</w:t></w:r></w:p>"},
  };
  expect_set_text(CASES);
}

// A revision tracked in an entry is the writer's to accept or reject: the entry stays
// as it stands, and its comment says why and what it would read.
TEST(ReplaceInDocx, EntryWithTrackedRevisionsStaysAsItIs) {
  TempDir tmp;
  // The entry reads with the inserted 2020 and without the deleted 2019. It also has a stray blank
  // before a period, so there is something to rewrite if the revisions did not prevent it.
  const std::string revised =
      "<w:p><w:r><w:t xml:space=\"preserve\">[1] 张三 .题[J]. 刊, </w:t></w:r>"
      "<w:del w:id=\"1\" w:author=\"导师\"><w:r><w:delText>2019</w:delText></w:r></w:del>"
      "<w:ins w:id=\"2\" w:author=\"导师\"><w:r><w:t>2020</w:t></w:r></w:ins><w:r><w:t>, 43(5): 12-18.</w:t></w:r></w:p>";
  // The second entry has the same kind of flaw but no revision, which shows that leaving one entry
  // does not hold up the next.
  const fs::path src = testsupport::docx_with_body(tmp / "in.docx", P("参考文献") + revised + P("[2] 李四 .题[J]. 刊, 2019."));
  const fs::path dst = tmp / "out.docx";
  rr::_replace_in_docx(src, dst, results_of(src));
  EXPECT_EQ(texts(dst), (std::vector<std::string>{"参考文献", "[1] 张三 .题[J]. 刊, 2020, 43(5): 12-18.",
                                                  "[2] 李四. 题[J]. 刊, 2019."}));
  // The entry that was left gets its comment too, and ids follow document order: 0 for it, 1 for
  // the rewritten one.
  EXPECT_EQ(reference_ids(dst), (std::vector<std::string>{"0", "1"}));
  const auto cs = comments(dst);
  // Stops the test here on a wrong count, since the next line indexes into the list.
  ASSERT_EQ(cs.size(), 2u);
  // The comment is the reason, a fixed sentence and then the full suggested text. The suggestion
  // is built from the entry as it reads with the insertion, hence 2020.
  EXPECT_EQ(cs[0].text, rr::LEFT_REVISED + "，此条正文未改动。建议写法：[1] 张三. 题[J]. 刊, 2020, 43(5): 12-18.");
}

// An entry whose link cannot stay around its words in the new text stays as it is, and
// its comment says why and what it would read; the report says it was left.
TEST(ReplaceInDocx, EntryWhoseLinkCannotStayIsLeftWithItsReason) {
  TempDir tmp;
  const std::string linked = "<w:p>" + R("[1] 甲.") + "<w:hyperlink r:id=\"rId5\">" + R("题目") + "</w:hyperlink>" +
                             R("[J].刊,2020.") + "</w:p>";
  const fs::path src = testsupport::docx_with_body(tmp / "in.docx", P("参考文献") + linked);
  auto results = results_of(src);
  // The next step changes the first result in place, so the list must hold one.
  ASSERT_EQ(results.size(), 1u);
  results[0].new_text = "[1] 乙. 别的题目[J]. 刊, 2020.";  // words the entry does not hold
  const fs::path dst = tmp / "out.docx";
  rr::_replace_in_docx(src, dst, results);

  docx::LoadedDocx in = docx::load(src), out = docx::load(dst);
  // Index 1 is the entry, after the heading. The link elements are compared rather than the
  // paragraphs, because the output paragraph has gained the marks of its comment.
  EXPECT_EQ(docx::to_fragment_xml(docx::paragraphs(out.root())[1].el.child(docx::W_HYPERLINK)),
            docx::to_fragment_xml(docx::paragraphs(in.root())[1].el.child(docx::W_HYPERLINK)));
  EXPECT_EQ(texts(dst), texts(src));
  const auto cs = comments(dst);
  ASSERT_EQ(cs.size(), 1u);
  EXPECT_EQ(cs[0].text, rr::LEFT_LINKED + "，此条正文未改动。建议写法：[1] 乙. 别的题目[J]. 刊, 2020.");
  // The walk and the plan both get this same list, so positions found by one are valid for the
  // other.
  const auto paras = docx::paragraphs(in.root());
  // The plan is made from the source, not the output, and has to agree with what the rewrite did:
  // the entry is left, for the same reason that its comment gives.
  const auto outcomes = rr::plan_entries(paras, rr::walk_document(in, paras), results);
  EXPECT_EQ(outcomes, (std::vector<rr::entry_outcome>{{rr::entry_outcome::Left, rr::LEFT_LINKED}}));
}

TEST(ReplaceInDocx, RewritesCommentsAndKeepsTheRest) {
  TempDir tmp;
  // Each paragraph has its part: [01] is in form, [2] has a stray blank, [3] lacks a year, [4]
  // runs over two paragraphs and [０７] has full-width digits. The [9] after the closing headings
  // looks like an entry but lies outside the list, so it must be neither rewritten nor commented.
  const std::string body =
      P("绪论正文。") + P("参考文献") + P("[01] 张三, 李四. 论文题目[J]. 期刊名, 2020, 12(3): 45-50.", "a9") +
      P("[2] 王五 . 某会议论文[C]//第十届会议论文集. 北京: 出版社, 2019: 1-5.") + P("[3] 张三. 某书[M]. 北京: 出版社.") +
      P("[4] 赵六. 很长的题目") + P("续在下一段[J]. 期刊, 2021.") + P("[０７] 钱七 . 文[C]// 集, 2019.") + P("") +
      P("后记") + P("写在最后。") + P("致谢") + P("感谢导师。") + P("[9] 王五. 文[C]//集, 2019.");
  const fs::path src = testsupport::docx_with_body(tmp / "in.docx", body);
  const fs::path dst = tmp / "out.docx";
  rr::_replace_in_docx(src, dst, results_of(src));

  // Fourteen paragraphs become thirteen, because the two of entry [4] are joined with a blank
  // between them. [０７] is written as [7], while the blank paragraph after it stays.
  EXPECT_EQ(texts(dst), (std::vector<std::string>{
                            "绪论正文。", "参考文献", "[01] 张三, 李四. 论文题目[J]. 期刊名, 2020, 12(3): 45-50.",
                            "[2] 王五. 某会议论文[C]//第十届会议论文集. 北京: 出版社, 2019: 1-5.",
                            "[3] 张三. 某书[M]. 北京: 出版社.", "[4] 赵六. 很长的题目 续在下一段[J]. 期刊, 2021.",
                            "[7] 钱七. 文[C]// 集, 2019.", "", "后记", "写在最后。", "致谢", "感谢导师。",
                            "[9] 王五. 文[C]//集, 2019."}));
  // One hint comment per rewritten or doubtful entry, ids from 0 in document order.
  const auto cs = comments(dst);
  // The four are for [2], [3], [4] and [7]. A joined entry gets one comment, not one per paragraph
  // it came from.
  ASSERT_EQ(cs.size(), 4u);
  // In document order: [2] was rewritten, [3] was kept but lacks a year, and [4] and [7] were
  // rewritten.
  const std::string want_text[] = {rr::_CLEAN_NOTE, rr::WARN_NO_YEAR, rr::_CLEAN_NOTE, rr::_CLEAN_NOTE};
  for (std::size_t i = 0; i < cs.size(); ++i) {
    EXPECT_EQ(cs[i].id, std::to_string(i));
    EXPECT_EQ(cs[i].author, docx::HINT_COMMENT_AUTHOR);
    EXPECT_EQ(cs[i].initials, docx::HINT_COMMENT_INITIALS);
    EXPECT_EQ(cs[i].text, want_text[i]);
  }
  EXPECT_EQ(reference_ids(dst), (std::vector<std::string>{"0", "1", "2", "3"}));
  // A comments part has to be declared in two places, its content type and a relationship from the
  // main document; the next check covers the second.
  EXPECT_NE(part(dst, "[Content_Types].xml").find("/word/comments.xml"), std::string::npos);
  EXPECT_NE(part(dst, "word/_rels/document.xml.rels").find("Target=\"comments.xml\""), std::string::npos);
  // The entry in form is untouched, its "[01]" included, and keeps its style.
  docx::LoadedDocx out = docx::load(dst);
  EXPECT_EQ(docx::paragraphs(out.root())[2].style, "a9");
}

TEST(ReplaceInDocx, NewIdsAreTheSmallestUnusedAndExistingCommentsStay) {
  TempDir tmp;
  // The fixer's comment 41 sits on entry 2, which the rewrite changes.
  const std::string entry2 =
      "<w:p><w:commentRangeStart w:id=\"41\"/><w:r><w:t>[2] 王五 . 文[C]//集, 2019.</w:t></w:r>"
      "<w:commentRangeEnd w:id=\"41\"/><w:r><w:rPr><w:rStyle w:val=\"CommentReference\"/></w:rPr>"
      "<w:commentReference w:id=\"41\"/></w:r></w:p>";
  // Entry [1] has no year and gets a warning, which puts a new comment ahead of the existing one
  // in the text.
  const std::string body = P("正文") + P("参考文献") + P("[1] 甲. 文[J]. 刊.") + entry2;
  const fs::path src = docx_with_comments(tmp / "in.docx", body);
  const fs::path dst = tmp / "out.docx";
  rr::_replace_in_docx(src, dst, results_of(src));

  const auto cs = comments(dst);
  // Two comments were there and two are added, one for each entry.
  ASSERT_EQ(cs.size(), 4u);
  EXPECT_EQ(cs[0].id, "40");
  EXPECT_EQ(cs[1].id, "41");
  // New comments are appended after the old ones in the part, so id 0 comes third although it is
  // the smallest.
  EXPECT_EQ(cs[2].id, "0");
  EXPECT_EQ(cs[2].text, rr::WARN_NO_YEAR);
  EXPECT_EQ(cs[3].id, "1");
  EXPECT_EQ(cs[3].text, rr::_CLEAN_NOTE);
  // Here the order is that of the text: the warning on entry [1], then on entry [2] the old
  // comment's mark followed by the new one. Comment 40 has no mark in this body, so it is absent.
  EXPECT_EQ(reference_ids(dst), (std::vector<std::string>{"0", "41", "1"}));
  EXPECT_EQ(texts(dst)[3], "[2] 王五. 文[C]//集, 2019.");
  // The content types already named the part: no second Override.
  const std::string ct = part(dst, "[Content_Types].xml");
  EXPECT_EQ(ct.find("/word/comments.xml"), ct.rfind("/word/comments.xml"));
}

TEST(ReplaceInDocx, NothingToRewriteLeavesCommentPartsAlone) {
  TempDir tmp;
  const std::string body = P("参考文献") + P("[1] 张三. 题目[J]. 期刊, 2020.") + P("[2] 李四. 书[M]. 北京: 社, 2019.");
  // Run both ways because the promise differs: without a comments part none may be created, and
  // with one it must come through as it was.
  for (bool with_comments : {false, true}) {
    SCOPED_TRACE(with_comments);
    const fs::path src = with_comments ? docx_with_comments(tmp / "c.docx", body)
                                       : testsupport::docx_with_body(tmp / "n.docx", body);
    // Both rounds use the same target, so the second writes over the output of the first.
    const fs::path dst = tmp / "out.docx";
    rr::_replace_in_docx(src, dst, results_of(src));
    for (const char* name : {"word/comments.xml", "[Content_Types].xml", "word/_rels/document.xml.rels"})
      EXPECT_EQ(part(dst, name), part(src, name)) << name;
    EXPECT_EQ(texts(dst), texts(src));
    // The main part must still be there: having nothing to rewrite still yields a complete
    // package.
    EXPECT_TRUE(docx::Package::open(dst).has("word/document.xml"));
  }
}

TEST(ReplaceInDocx, ContinuationKeepsItsStructure) {
  TempDir tmp;
  // The continuation line carries a comment of the fixer and the section break.
  const std::string cont =
      "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:pPr>"
      "<w:commentRangeStart w:id=\"41\"/><w:r><w:t>续行[J]. 刊, 2020.</w:t></w:r><w:commentRangeEnd w:id=\"41\"/>"
      "<w:r><w:commentReference w:id=\"41\"/></w:r></w:p>";
  const fs::path src = docx_with_comments(tmp / "in.docx", P("参考文献") + P("[1] 张三. 题目") + cont + P("致谢"));
  const fs::path dst = tmp / "out.docx";
  rr::_replace_in_docx(src, dst, results_of(src));

  docx::LoadedDocx d = docx::load(dst);
  const auto paras = docx::paragraphs(d.root());
  // Four paragraphs went in. The continuation is merged into the entry, leaving the heading, the
  // entry and the closing heading.
  ASSERT_EQ(paras.size(), 3u);
  EXPECT_EQ(paras[1].text, "[1] 张三. 题目 续行[J]. 刊, 2020.");
  // A section break is stored in the properties of the section's last paragraph. When the
  // continuation paragraph goes, its break has to move to the entry, or the section and its page
  // size would be lost.
  EXPECT_TRUE(paras[1].el.child(docx::W_PPR).child(docx::W_SECTPR));
  // Exactly one in the whole document, so the break was moved and not copied.
  EXPECT_EQ(d.root().iter(docx::W_SECTPR).size(), 1u);
  // The mark that came with the continuation precedes the one added for the rewrite, which takes 0
  // as the smallest free id.
  EXPECT_EQ(reference_ids(dst), (std::vector<std::string>{"41", "0"}));
  // One range start belongs to the old comment carried over from the continuation, the other to
  // the new comment.
  EXPECT_EQ(paras[1].el.children(docx::W_COMMENT_RANGE_START).size(), 2u);
}

// The command's reading keeps the records of the entries' paragraphs only; the rewrite
// made from them is the one made from the records of every paragraph.
TEST(ReplaceInDocx, TheCommandRewritesFromTheEntriesRecordsAsFromAllOfThem) {
  TempDir tmp;
  // The blank paragraph splits entry [1] from its continuation, so positions in the document and
  // positions among the kept records differ.
  const fs::path src = testsupport::docx_with_body(
      tmp / "in.docx", P("正文") + P("参考文献") + P("[1] 张三,李四.题目") + P("") +
                           P("续行[J].学报,2020,3(2):1-9.") + P("[2] 王五.专著[M].北京:出版社,2018.") + P("致谢"));
  const docx::LoadedDocx in = docx::load(src);
  const rr::ListReading read = rr::read_list(in.pkg, in.root());
  ASSERT_EQ(read.entries.size(), 2u);
  // Three records for seven paragraphs: the first line of entry [1], its continuation and entry
  // [2]. The headings, the body text and the blank paragraph are dropped.
  ASSERT_EQ(read.paras.size(), 3u);
  // The entry's para is an index into the kept records, not a position in the document. With
  // document positions this lookup would miss.
  EXPECT_EQ(read.paras[read.entries[0].para].text, "[1] 张三,李四.题目");
  ASSERT_EQ(read.entries[0].continuations.size(), 1u);
  // A blank paragraph in between does not end the entry: the line after it is still its
  // continuation.
  EXPECT_EQ(read.paras[read.entries[0].continuations[0]].text, "续行[J].学报,2020,3(2):1-9.");
  EXPECT_EQ(read.paras[read.entries[1].para].text, "[2] 王五.专著[M].北京:出版社,2018.");

  std::ostringstream out, err;
  // Runs the command with the arguments a shell would pass, the program name first. On failure its
  // error output is added to the message.
  ASSERT_EQ(rr::main({"ref-reformat", src.string(), "-o", (tmp / "command.docx").string()}, out, err), 0) << err.str();
  // Rewrites the same source with the same results, but this path reads the document's paragraphs
  // itself.
  rr::_replace_in_docx(src, tmp / "all.docx", read.results);
  const auto main_part = [](const fs::path& p) { return docx::Package::open(p).read_required("word/document.xml"); };
  // Compares the main document parts character for character, not the package files as a whole.
  EXPECT_EQ(main_part(tmp / "command.docx"), main_part(tmp / "all.docx"));
  // Without this check the comparison above would also hold if neither path had changed anything.
  EXPECT_NE(main_part(tmp / "command.docx"), main_part(src)) << "rewritten";
}

TEST(ReplaceInDocx, MismatchedResultsAreRefused) {
  TempDir tmp;
  const fs::path src = testsupport::docx_with_body(tmp / "in.docx", P("参考文献") + P("[1] 甲") + P("[2] 乙"));
  auto results = results_of(src);
  // Leaves one result for two entries. Writing them anyway could put a text on the wrong entry.
  results.pop_back();
  EXPECT_THROW(rr::_replace_in_docx(src, tmp / "out.docx", results), rr::RefReformatError);
  // The refusal comes before any output is written, so no partial file is left at the target.
  EXPECT_FALSE(fs::exists(tmp / "out.docx"));
  // The results fit here, so the refusal is about the paths: the source may not be its own target.
  EXPECT_THROW(rr::_replace_in_docx(src, src, results_of(src)), docx::PackageError);
  // A source that does not exist is reported as a package error, not as a mismatch of results.
  EXPECT_THROW(rr::_replace_in_docx(tmp / "missing.docx", tmp / "out.docx", {}), docx::PackageError);
}
