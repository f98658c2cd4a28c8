// The Word comment writer: registration of the comments part, comment ids, the markup
// in the paragraph and in the comments part, and a round trip through LibreOffice.
#include "core/doc/records/comments.h"

#include <gtest/gtest.h>

#include <string>

#include "core/common/unicode.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/names.h"
#include "docx_fixture.h"
#include "office.h"

using namespace docx;
using testsupport::TempDir;

namespace {

// Inputs and expected outputs share this text. The tests compare stored parts byte for byte, so it
// has to match the declaration the writer puts out, down to the quotes and the standalone
// attribute.
const std::string XML_DECL = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
const std::string W_DECL = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";
// The seconds are not zero, so that a date which lost them or their padding would show: the
// expected text is 2024-05-06T12:00:01Z.
const LocalTime NOON{2024, 5, 6, 12, 0, 1};

// The inner text is pasted in as it stands, without escaping, and the w prefix is the one declared
// here; a case that needs another prefix has to write the root itself.
std::string comments_xml(const std::string& inner) {
  return XML_DECL + "\n<w:comments " + W_DECL + ">" + inner + "</w:comments>";
}
// This builds both the source's relationships and the expected ones. The line break after the
// declaration and the lack of any blank between entries are therefore part of what the exact
// comparisons check.
std::string rels_xml(const std::string& inner) {
  return XML_DECL + "\n" + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
         inner + "</Relationships>";
}
// The order Id, Type, Target matters, because the result is compared as text with what the writer
// appends.
std::string rel(const std::string& id, const std::string& type_local, const std::string& target) {
  return R"(<Relationship Id=")" + id + R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/)" +
         type_local + R"(" Target=")" + target + R"("/>)";
}
// The caller passes the whole id attribute, not its value, so that an empty argument gives a
// comment with no id at all.
std::string comment(const std::string& id_attr) {
  return "<w:comment " + id_attr + R"( w:author="x"><w:p><w:r><w:t>c</w:t></w:r></w:p></w:comment>)";
}

// A package with the given body; `extra` adds or replaces parts.
std::filesystem::path make_docx(const TempDir& dir, const std::string& body,
                                std::map<std::string, std::string> extra = {}) {
  // The styles part goes into the package whatever the test, and the first test relies on it: it
  // expects styles under rId1 and its override just before the entries the writer adds. The file
  // name is fixed, so one temporary directory serves one source package.
  testsupport::DocxParts parts;
  parts.document = testsupport::document_xml(body);
  parts.styles = XML_DECL + "\n<w:styles " + W_DECL + "/>";
  parts.extra = std::move(extra);
  return testsupport::write_docx(dir / "in.docx", parts);
}

// A blank follows each name, the last included, so expected strings end in a blank and a childless
// element gives an empty string.
std::string child_locals(Element e) {
  std::string out;
  for (Element k : e.children()) out += std::string(k.local()) + " ";
  return out;
}

}  // namespace

TEST(Comments, DocumentWithoutCommentsGainsPartOverrideAndRelationship) {
  TempDir dir;
  LoadedDocx d = load(make_docx(dir, "<w:p><w:r><w:t>甲</w:t></w:r></w:p>"));
  Replacements rep;
  // With no comment to count the result is -1, so that adding one gives 0 as the first id.
  EXPECT_EQ(max_comment_id(d.pkg), -1);
  CommentsPart part = ensure_comments_part(d.pkg, rep);
  EXPECT_EQ(part.part_name, "word/comments.xml");
  EXPECT_EQ(part.root().name(), W_COMMENTS);
  EXPECT_EQ(part.root().child_count(), 0u);
  EXPECT_FALSE(rep.contains("word/comments.xml"));  // stored by the caller, after the comments

  const std::string* ct = rep.find("[Content_Types].xml");
  ASSERT_TRUE(ct);
  // The two literals join into one search string. It holds only if the comments override comes
  // directly after the styles one and is the last entry before the closing tag.
  EXPECT_NE(ct->find(R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
                     R"(<Override PartName="/word/comments.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml"/></Types>)"),
            std::string::npos)
      << *ct;
  // Searching backwards from position 0 can match at the start alone, which makes this a test of
  // how the text begins.
  EXPECT_EQ(ct->rfind(XML_DECL + "\n" + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)", 0),
            0u)
      << *ct;
  const std::string* rels = rep.find("word/_rels/document.xml.rels");
  ASSERT_TRUE(rels);
  // rId1 is taken by the styles, so the new relationship gets rId2 and stands last.
  EXPECT_EQ(*rels, rels_xml(rel("rId1", "styles", "styles.xml") + rel("rId2", "comments", "comments.xml")));
}

// These packages are built from raw entries instead of the usual helper, so that a case can leave
// out the relationships or the content types. In the first case rId1, rId2 and rId4 are taken: the
// gap rId3 is used, yet the new entry still goes to the end and the source's order stays.
TEST(Comments, RegistrationCases) {
  const std::string COMMENTS_OVERRIDE = R"(<Override PartName="/word/comments.xml")";
  const struct {
    const char* name;
    std::string rels;          // word/_rels/document.xml.rels, "" for none
    // An empty string puts in a content-types part with no entries, and "-" leaves that part out
    // of the package.
    std::string content_types; // "" keeps the fixture's
    std::string want_rels;
    // Counts overrides by part name whatever their content type, so an entry that already names
    // the comments part with application/xml must not gain a second one beside it.
    int want_overrides;
  } CASES[] = {
      {"smallest free rId, appended last",
       rels_xml(rel("rId1", "styles", "styles.xml") + rel("rId2", "settings", "settings.xml") +
                rel("rId4", "fontTable", "fontTable.xml")),
       "",
       rels_xml(rel("rId1", "styles", "styles.xml") + rel("rId2", "settings", "settings.xml") +
                rel("rId4", "fontTable", "fontTable.xml") + rel("rId3", "comments", "comments.xml")),
       1},
      {"ids of another form never collide",
       rels_xml(rel("R1a", "styles", "styles.xml")), "",
       rels_xml(rel("R1a", "styles", "styles.xml") + rel("rId1", "comments", "comments.xml")), 1},
      {"existing comments relationship kept as it is",
       rels_xml(rel("rId9", "comments", "comments.xml")), "",
       rels_xml(rel("rId9", "comments", "comments.xml")), 1},
      {"no relationships part",
       "", "", rels_xml(rel("rId1", "comments", "comments.xml")), 1},
      {"comments already registered with another content type",
       rels_xml(""),
       XML_DECL + "\n" + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)" +
           R"(<Override PartName="/word/comments.xml" ContentType="application/xml"/></Types>)",
       rels_xml(rel("rId1", "comments", "comments.xml")), 1},
      {"no content-types part entry in the package",
       rels_xml(""), "-", rels_xml(rel("rId1", "comments", "comments.xml")), 1},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // The document part alone is common to the cases; the other two entries are added below as the
    // case asks.
    std::vector<testsupport::RawEntry> entries = {
        {"word/document.xml", testsupport::document_xml("<w:p/>")},
    };
    if (!c.rels.empty()) entries.push_back({"word/_rels/document.xml.rels", c.rels});
    if (c.content_types != "-") {
      std::string ct = c.content_types;
      if (ct.empty())
        ct = XML_DECL + "\n" + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";
      entries.push_back({"[Content_Types].xml", ct});
    }
    LoadedDocx d = load(testsupport::write_zip(dir / "in.docx", entries));
    Replacements rep;
    // The returned part is dropped, since the registration is already in the replacements when the
    // call returns.
    ensure_comments_part(d.pkg, rep);
    EXPECT_EQ(*rep.find("word/_rels/document.xml.rels"), c.want_rels);
    // Both lookups are dereferenced unchecked: the writer must have put both parts into the
    // replacements, even for a package that held neither or needed no change.
    const std::string& ct = *rep.find("[Content_Types].xml");
    int overrides = 0;
    // The search goes on one character past the last hit; starting at the hit itself would find it
    // again without end.
    for (auto at = ct.find(COMMENTS_OVERRIDE); at != std::string::npos; at = ct.find(COMMENTS_OVERRIDE, at + 1))
      ++overrides;
    EXPECT_EQ(overrides, c.want_overrides) << ct;
  }
}

// An id that does not read as an integer must neither raise an error nor count as 0: a part whose
// one id is abc gives -1, as an empty part does. Blanks around the number and a plus sign are
// accepted, so " +7 " counts as 7.
TEST(Comments, MaxCommentIdPassesOverIdsThatAreNotIntegers) {
  const struct { const char* name; std::string comments; long long want; } CASES[] = {
      {"largest of 3 and 12, abc and a missing id passed over",
       comment(R"(w:id="3")") + comment(R"(w:id="12")") + comment(R"(w:id="abc")") + comment(""), 12},
      {"only abc", comment(R"(w:id="abc")"), -1},
      {"blanks and sign", comment(R"(w:id=" +7 ")"), 7},
      {"empty part", "", -1},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    LoadedDocx d = load(make_docx(dir, "<w:p/>", {{"word/comments.xml", comments_xml(c.comments)}}));
    EXPECT_EQ(max_comment_id(d.pkg), c.want);
  }
}

// A new comment takes no id a footnote or an endnote holds, in its part or at its mark:
// LibreOffice shows another note's text where a comment shares a note's id.
TEST(Comments, NewIdsPassOverTheNotesIds) {
  // The closing bracket of the root's start tag is included, so the note elements can follow
  // directly in both parts below.
  const std::string notes_ns = R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)";
  // The separators have ids of their own, -1 and 0, and these count as used like those of ordinary
  // notes.
  const std::string footnotes = "<w:footnotes" + notes_ns + R"(<w:footnote w:type="separator" w:id="-1"/>)" +
                                R"(<w:footnote w:type="continuationSeparator" w:id="0"/><w:footnote w:id="1"/>)" +
                                R"(<w:footnote w:id="2"/></w:footnotes>)";
  const std::string endnotes = "<w:endnotes" + notes_ns + R"(<w:endnote w:id="4"/></w:endnotes>)";
  // The reference to endnote 6 has no note in the endnotes part, so that id is known from the mark
  // in the body alone.
  const std::string body = R"(<w:p><w:r><w:footnoteReference w:id="1"/></w:r><w:r><w:footnoteReference w:id="2"/></w:r>)"
                           R"(<w:r><w:endnoteReference w:id="4"/></w:r><w:r><w:endnoteReference w:id="6"/></w:r></w:p>)";
  TempDir dir;
  LoadedDocx d = load(make_docx(dir, body, {{"word/footnotes.xml", footnotes}, {"word/endnotes.xml", endnotes}}));
  // There are no pending replacements here, hence the null pointer; the ids come from the package
  // and from the body passed as the last argument.
  CommentIds ids = new_comment_ids(d.pkg, nullptr, d.root());
  std::vector<long long> got;
  for (int i = 0; i < 3; ++i) got.push_back(ids.next());
  // In use are -1, 0, 1, 2, 4 and 6. The first free id from 0 up is 3, then 4 is passed over for 5
  // and 6 for 7. The ids handed out must be remembered too, or the second call would give 3 again.
  EXPECT_EQ(got, (std::vector<long long>{3, 5, 7}));
}

TEST(Comments, RangeWrapsTextRunsElseThePicture) {
  // The paragraph's children in order: S the range start, E its end, R the reference run,
  // the others by name. Each paragraph ends a section.
  const std::string PAGE = R"(<w:r><w:br w:type="page"/></w:r>)";
  const std::string TEXT = R"(<w:r><w:t>字</w:t></w:r>)";
  // A field is five runs here: begin, instruction, separator, result and end. In the expected
  // strings it therefore reads as five r in a row, and its result stays outside the range although
  // it is a run with text.
  const std::string FIELD = R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText> PAGE </w:instrText></w:r>)"
                            R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>3</w:t></w:r>)"
                            R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)";
  const struct {
    const char* name;
    std::string inner;
    // One word for each child with a blank after it. A page break followed by text gives "pPr r S
    // r E R ": the break's run comes first, then the range around the text run, then the reference
    // run directly after the range's end.
    const char* want;
  } CASES[] = {
      {"text then a page break", TEXT + TEXT + PAGE, "pPr S r r E R r "},
      {"a page break then text", PAGE + TEXT, "pPr r S r E R "},
      {"a column break between texts: the first stretch",
       TEXT + R"(<w:r><w:br w:type="column"/></w:r>)" + TEXT, "pPr S r E R r r "},
      {"a line break is text's own", R"(<w:r><w:t>甲</w:t><w:br/><w:t>乙</w:t></w:r>)", "pPr S r E R "},
      {"a field's marks and result stay outside", TEXT + FIELD, "pPr S r E R r r r r r "},
      {"a footnote's reference stays outside", TEXT + R"(<w:r><w:footnoteReference w:id="1"/></w:r>)",
       "pPr S r E R r "},
      {"a drawing stays outside", R"(<w:r><w:drawing/></w:r>)" + TEXT, "pPr r S r E R "},
      {"an equation stays outside",
       TEXT + R"(<m:oMath xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math"/>)" + TEXT,
       "pPr S r E R oMath r "},
      {"a bookmark inside the text is held", TEXT + R"(<w:bookmarkStart w:id="1" w:name="a"/>)" + TEXT,
       "pPr S r bookmarkStart r E R "},
      {"a caption's bookmark that a cross-reference copies holds no reference run: the text after it",
       R"(<w:bookmarkStart w:id="7" w:name="_Ref1"/>)" + TEXT + FIELD + R"(<w:bookmarkEnd w:id="7"/>)" + TEXT,
       "pPr bookmarkStart r r r r r r S bookmarkEnd r E R "},
      {"a bookmark wholly inside the text is held",
       R"(<w:bookmarkStart w:id="7" w:name="_Ref1"/>)" + TEXT + R"(<w:bookmarkEnd w:id="7"/>)" + PAGE,
       "pPr S bookmarkStart r bookmarkEnd E R r "},
      {"no stretch outside the bookmark: the first one",
       R"(<w:bookmarkStart w:id="7" w:name="_Ref1"/>)" + TEXT + FIELD + R"(<w:bookmarkEnd w:id="7"/>)",
       "pPr S bookmarkStart r E R r r r r r bookmarkEnd "},
      {"a hyperlink of text is wrapped", R"(<w:hyperlink><w:r><w:t>链</w:t></w:r></w:hyperlink>)" + PAGE,
       "pPr S hyperlink E R r "},
      {"nothing to wrap: an empty range after the properties", PAGE, "pPr S E R r "},
      // A line without text: the range wraps its picture, formula or object, as Word's
      // does when a picture is commented.
      {"a picture's line: the picture", R"(<w:r><w:drawing/></w:r>)", "pPr S r E R "},
      {"a VML picture's line", R"(<w:r><w:pict/></w:r>)", "pPr S r E R "},
      {"a formula's line", R"(<m:oMath xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math"/>)",
       "pPr S oMath E R "},
      {"a picture after a page break: the picture", PAGE + R"(<w:r><w:drawing/></w:r>)", "pPr r S r E R "},
      {"a picture sharing its run with a page break stays outside: the next one",
       R"(<w:r><w:br w:type="page"/><w:drawing/></w:r><w:r><w:drawing/></w:r>)", "pPr r S r E R "},
      {"a picture a field shows stays outside",
       R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText> INCLUDEPICTURE </w:instrText></w:r>)"
       R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:drawing/></w:r>)"
       R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)",
       "pPr S E R r r r r r "},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // The paragraph is the root of its own tree, so the placing of the marks is tested without a
    // package or a body around it. The section properties sit inside pPr, which has to stay the
    // first child.
    XmlDoc d = XmlDoc::parse("<w:p " + W_DECL + "><w:pPr><w:sectPr/></w:pPr>" + c.inner + "</w:p>");
    CommentsPart part{XmlDoc(W_COMMENTS), COMMENTS_PART, {}};
    add_comment_marker(d.root(), 0, "批注", part);
    std::string got;
    // The reference sits in an ordinary run, so the test for its child has to come before the
    // fallback to the local name; otherwise R would read as one more r.
    for (Element k : d.root().children()) {
      if (k.is(W_COMMENT_RANGE_START)) got += "S ";
      else if (k.is(W_COMMENT_RANGE_END)) got += "E ";
      else if (k.child(W_COMMENT_REFERENCE)) got += "R ";
      else got += std::string(k.local()) + " ";
    }
    EXPECT_EQ(got, c.want);
  }
}

TEST(Comments, MarkupInParagraphAndCommentsPart) {
  TempDir dir;
  LoadedDocx d = load(make_docx(dir, R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:t>甲</w:t></w:r><w:r><w:t>乙</w:t></w:r></w:p>)"
                                     R"(<w:p><w:r><w:t>丙</w:t></w:r></w:p><w:p/>)"));
  Replacements rep;
  CommentsPart part = ensure_comments_part(d.pkg, rep);
  // Taking the pending replacements into account matters when another writer has already stored
  // comments; here there are none, so the maximum is -1 and the ids start at 0.
  long long id = max_comment_id(d.pkg, &rep) + 1;
  EXPECT_EQ(id, 0);
  // The paragraphs are collected before any mark is added. Marks go inside a paragraph and add
  // none to the body, so the indexes stay right.
  std::vector<Element> ps = d.root().child(W_BODY).children(W_P);
  // A fixed clock makes the date attribute predictable, so that a whole comment can be compared as
  // text below.
  const Clock clock = fixed_clock(NOON);
  // The ids are handed on by hand: the counter has to move with each comment, because the
  // replacements hold nothing of these comments until the part is stored and asking for the
  // maximum again would give the same id.
  add_comment_marker(ps[0], id++, "第一条", part, DEFAULT_COMMENT_AUTHOR, DEFAULT_COMMENT_INITIALS, clock);
  add_comment_marker(ps[0], id++, "第二条\n第二行", part, HINT_COMMENT_AUTHOR, HINT_COMMENT_INITIALS, clock);
  add_comment_marker(ps[1], id++, "无段落属性", part, DEFAULT_COMMENT_AUTHOR, DEFAULT_COMMENT_INITIALS, clock);
  add_comment_marker(ps[2], id++, "空段", part, DEFAULT_COMMENT_AUTHOR, DEFAULT_COMMENT_INITIALS, clock);

  const std::string REF = R"(<w:r><w:rPr><w:rStyle w:val="CommentReference"/></w:rPr><w:commentReference w:id="%"/></w:r>)";
  // Works on a copy, so the template keeps its placeholder for the next id.
  auto ref = [&](const char* n) {
    std::string s = REF;
    s.replace(s.find('%'), 1, n);
    return s;
  };
  // Two comments on one paragraph nest: the second start before the first, the second
  // end and reference after the first reference.
  EXPECT_EQ(to_fragment_xml(ps[0]),
            "<w:p " + W_DECL + R"(><w:pPr><w:jc w:val="center"/></w:pPr>)" +
                R"(<w:commentRangeStart w:id="1"/><w:commentRangeStart w:id="0"/>)" +
                R"(<w:r><w:t>甲</w:t></w:r><w:r><w:t>乙</w:t></w:r>)" + R"(<w:commentRangeEnd w:id="0"/>)" + ref("0") +
                R"(<w:commentRangeEnd w:id="1"/>)" + ref("1") + "</w:p>");
  // Without paragraph properties the range start is the first child.
  EXPECT_EQ(child_locals(ps[1]), "commentRangeStart r commentRangeEnd r ");
  // An empty paragraph still gets its three marks, with nothing between start and end.
  EXPECT_EQ(child_locals(ps[2]), "commentRangeStart commentRangeEnd r ");

  // Has to follow the last added comment, since the replacements take the part as it is at this
  // moment.
  store_comments_part(part, rep);
  const XmlDoc stored = XmlDoc::parse(*rep.find("word/comments.xml"));
  std::vector<Element> cs = stored.root().children(W_COMMENT);
  ASSERT_EQ(cs.size(), 4u);
  // The line break in the text stays a newline inside a single text element and does not become a
  // break element or a second paragraph; xml:space keeps such blanks when the part is read.
  EXPECT_EQ(to_fragment_xml(cs[1]),
            R"(<w:comment )" + W_DECL +
                R"( w:id="1" w:author="Varnel·提示" w:date="2024-05-06T12:00:01Z" w:initials="TS">)" +
                R"(<w:p><w:r><w:t xml:space="preserve">第二条)" + "\n" + R"(第二行</w:t></w:r></w:p></w:comment>)");
  EXPECT_EQ(cs[0].attr(WR + "author"), "Varnel");
  EXPECT_EQ(cs[0].attr(WR + "initials"), "KWZP");

  // The stored package reopens with the comments and continues the ids after them.
  rep.put("word/document.xml", to_doc_xml(d.root()));
  // The document part had to be put into the replacements as well: storing the comments part alone
  // would leave comments that no paragraph refers to.
  write_docx_files(dir / "in.docx", dir / "out.docx", rep);
  LoadedDocx out = load(dir / "out.docx");
  // Four comments with ids 0 to 3 were written, so the next free number would be 4.
  EXPECT_EQ(max_comment_id(out.pkg), 3);
  auto reread = read_part(out.pkg, "word/comments.xml");
  ASSERT_TRUE(reread);
  std::vector<Element> again = reread->root().children(W_COMMENT);
  ASSERT_EQ(again.size(), 4u);
  EXPECT_EQ(para_text(again[1]), "第二条\n第二行");
}

// Models two writers that work on the same replacements one after the other: the second must see
// what the first stored and must not register the part again.
TEST(Comments, SecondCallGivesSameRegistrationAndTakesPendingComments) {
  TempDir dir;
  LoadedDocx d = load(make_docx(dir, "<w:p/>", {{"word/comments.xml", comments_xml(comment(R"(w:id="5")"))}}));
  Replacements rep;
  CommentsPart first = ensure_comments_part(d.pkg, rep);
  EXPECT_EQ(max_comment_id(d.pkg, &rep), 5);
  add_comment_marker(d.root().child(W_BODY).child(W_P), 6, "一", first);
  // Storing comes before the second call on purpose. What the first writer added is visible to
  // others through the replacements alone.
  store_comments_part(first, rep);
  // A copy, not a reference: the second call may write this entry anew, and the comparison needs
  // the text as it was before.
  const std::string ct = *rep.find("[Content_Types].xml");
  const std::string rels = *rep.find("word/_rels/document.xml.rels");

  CommentsPart second = ensure_comments_part(d.pkg, rep);
  EXPECT_EQ(*rep.find("[Content_Types].xml"), ct);
  EXPECT_EQ(*rep.find("word/_rels/document.xml.rels"), rels);
  // One comment from the source and one from the pending part.
  EXPECT_EQ(second.root().children(W_COMMENT).size(), 2u);
  // The source alone still says 5; with the pending part the next writer goes on after 6.
  EXPECT_EQ(max_comment_id(d.pkg), 5);
  EXPECT_EQ(max_comment_id(d.pkg, &rep), 6);

  // A pending comments text that does not parse is replaced by the source's part.
  rep.put("word/comments.xml", "<w:comments");
  EXPECT_EQ(ensure_comments_part(d.pkg, rep).root().children(W_COMMENT).size(), 1u);
  // The highest id falls back in the same way: with the broken pending text passed over, the
  // source's 5 is the maximum again, not the 6 that was pending before.
  EXPECT_EQ(max_comment_id(d.pkg, &rep), 5);
}

// The package holds two comment parts, and the relationship decides which one belongs to the
// document, not the usual file name. Ids 40 and 90 tell the two apart.
TEST(Comments, ExistingRelationshipToAnotherPartNameIsExtended) {
  TempDir dir;
  const std::string rels = rels_xml(rel("rId1", "styles", "styles.xml") + rel("rId7", "comments", "comments1.xml"));
  LoadedDocx d = load(make_docx(dir, "<w:p/>",
                                {{"word/_rels/document.xml.rels", rels},
                                 {"word/comments1.xml", comments_xml(comment(R"(w:id="40")"))},
                                 {"word/comments.xml", comments_xml(comment(R"(w:id="90")"))}}));
  EXPECT_EQ(max_comment_id(d.pkg), 40);  // the unreferenced part is no comment of the document
  Replacements rep;
  CommentsPart part = ensure_comments_part(d.pkg, rep);
  EXPECT_EQ(part.part_name, "word/comments1.xml");
  EXPECT_EQ(part.root().children(W_COMMENT).size(), 1u);
  // The relationship already points at the right part, so the text must come back unchanged, with
  // rId7 kept and nothing appended.
  EXPECT_EQ(*rep.find("word/_rels/document.xml.rels"), rels);
  // The override follows the part's actual name, so that the registration and the stored part
  // agree.
  EXPECT_NE(rep.find("[Content_Types].xml")->find(R"(<Override PartName="/word/comments1.xml")"), std::string::npos);
  add_comment_marker(d.root().child(W_BODY).child(W_P), 41, "一", part);
  store_comments_part(part, rep);
  EXPECT_TRUE(rep.contains("word/comments1.xml"));
  // The new comment goes to the part the relationship names; the other one gets no replacement and
  // so stays as the source has it.
  EXPECT_FALSE(rep.contains("word/comments.xml"));
}

TEST(Comments, TextWithoutForbiddenCharactersAndDateAtYearEnd) {
  // This document just gives the marks a paragraph to go into; what is checked is the comments
  // part.
  XmlDoc doc(W_DOCUMENT);
  Element p = doc.root().append(W_P);
  CommentsPart part{XmlDoc(W_COMMENTS), COMMENTS_PART, {}};
  // The literals are split because a hex escape takes in every hex digit that follows: \x01b would
  // be one escape and not a control character before b. The bytes EF BF BE are U+FFFE, which XML
  // 1.0 forbids as it does \x01 and \x0B. These three are dropped and the tab stays, which leaves
  // "ab\tcde".
  add_comment_marker(p, 0, std::string("a\x01" "b\tc\x0B" "d\xEF\xBF\xBE" "e"), part, "Au\x02" "thor", "I\x1F",
                     fixed_clock({2023, 12, 31, 23, 59, 59}));
  Replacements rep;
  store_comments_part(part, rep);
  // Parsing the stored text also shows that it is well-formed in spite of the characters put in.
  const XmlDoc comments = XmlDoc::parse(*rep.find(COMMENTS_PART));
  Element c = comments.root().child(W_COMMENT);
  EXPECT_EQ(para_text(c), "ab\tcde");
  EXPECT_EQ(c.attr(WR + "author"), "Author");
  EXPECT_EQ(c.attr(WR + "initials"), "I");
  // The clock's time is written digit for digit with a Z after it. A shift by a time zone here
  // would change the day and the year.
  EXPECT_EQ(c.attr(WR + "date"), "2023-12-31T23:59:59Z");
}

// The new comments are kept as text and written after the part's own children: the part
// must read exactly as the same comments built as the root's last children and written
// with the tree would.
TEST(Comments, StoredPartIsTheTreeWrittenWithTheNewComments) {
  struct Add {
    std::string text, author, initials;
  };
  // The texts cover what writing by hand could get wrong: characters that need escaping in text
  // and in attributes, a carriage return, an empty text, a text of which nothing is left once
  // forbidden characters are gone, a byte that is not UTF-8, and "]]>".
  const std::vector<Add> ADDS = {
      {"格式 & <说明> \"引号\"\r\n第二行\t制表", "Au\"th&or<\x01>", "I\x1F"},
      {"", DEFAULT_COMMENT_AUTHOR, DEFAULT_COMMENT_INITIALS},
      {"\x01\x02", HINT_COMMENT_AUTHOR, HINT_COMMENT_INITIALS},
      {std::string("bad \xFF byte ]]>"), DEFAULT_COMMENT_AUTHOR, DEFAULT_COMMENT_INITIALS},
  };
  // The roots differ in how they end. An empty tag has to be opened before comments can go in, and
  // the slash in the value a/b must not be taken for the end of such a tag. Where the root has
  // text or children, the new comments go after them and before the closing tag.
  const struct {
    const char* name;
    std::string source;  // "" for a part still to be made
  } CASES[] = {
      {"new part", ""},
      {"empty root", XML_DECL + "\n<w:comments " + W_DECL + "/>"},
      {"root with attributes and no children", XML_DECL + "\n<w:comments " + W_DECL + R"( w:x="a/b"/>)"},
      {"text between children and other declarations",
       XML_DECL + "\n<w:comments " + W_DECL + R"( xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml">)" +
           "\n  " + comment(R"(w:id="3")") + "\n</w:comments>"},
      {"root with text only", XML_DECL + "\n<w:comments " + W_DECL + ">\n</w:comments>"},
  };
  // The date text in the comments built by hand below repeats this time, so the two have to change
  // together.
  const LocalTime at{2024, 5, 6, 12, 0, 1};
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // Gives a fresh tree at each call, so that the writer's part and the expected tree start out
    // equal but share no nodes.
    auto tree = [&] { return c.source.empty() ? XmlDoc(W_COMMENTS) : XmlDoc::parse(c.source); };
    CommentsPart part{tree(), COMMENTS_PART, {}};
    XmlDoc doc(W_DOCUMENT);
    // What the writer gives, and the same comments built in the tree by hand.
    XmlDoc want = tree();
    // Above the 3 that one of the sources uses, so no id occurs twice in a part.
    long long id = 8;
    for (const Add& a : ADDS) {
      add_comment_marker(doc.root().append(W_P), id, a.text, part, a.author, a.initials, fixed_clock(at));
      Element cm = want.root().append(W_COMMENT);
      // The attributes are set in the order id, author, date, initials, because the comparison is
      // of text and not of trees. Author, initials and text pass through uni::xml_safe, so that
      // both sides hold the same characters.
      cm.set(W_ID, std::to_string(id)).set(WR + "author", uni::xml_safe(a.author));
      cm.set(WR + "date", "2024-05-06T12:00:01Z").set(WR + "initials", uni::xml_safe(a.initials));
      Element t = cm.append(W_P).append(W_R).append(W_T);
      t.set(XML_SPACE, "preserve");
      t.set_text(uni::xml_safe(a.text));
      ++id;
    }
    Replacements rep;
    store_comments_part(part, rep);
    // Compared after four comments are in, so that the order among the new ones is checked along
    // with their place behind the source's children.
    EXPECT_EQ(*rep.find(COMMENTS_PART), to_doc_xml(want.root()));
  }
}

// Marks after the first are copies of it: with ids growing by a digit, on paragraphs with
// and without properties, in a second tree, they read as marks made one by one.
TEST(Comments, MarksOfManyCommentsAreEachTheirOwn) {
  XmlDoc doc(W_DOCUMENT);
  XmlDoc other(W_DOCUMENT);
  CommentsPart part{XmlDoc(W_COMMENTS), COMMENTS_PART, {}};
  // A single writer serves all paragraphs, since the copying of earlier marks is what is under
  // test.
  CommentWriter writer(part);
  std::vector<Element> ps;
  // The steps from 9 to 10 and from 99 to 100 lengthen the number, 7 shortens it again, and the
  // last id does not fit in 32 bits. A copied mark that kept a part of the former id would show.
  const long long IDS[] = {9, 10, 99, 100, 7, 123456789012};
  for (std::size_t i = 0; i < std::size(IDS); ++i) {
    // The fifth paragraph, with id 7, belongs to the second tree, so its marks have to be made
    // there although the earlier ones came from the first; the sixth goes back to the first tree.
    Element p = (i == 4 ? other : doc).root().append(W_P);
    // Paragraphs at odd indexes have properties, so the range start goes after pPr there and comes
    // first in the others.
    if (i % 2) p.append(W_PPR).append(W_JC).set(W_VAL, "center");
    p.append(W_R).append(W_T).set_text("字");
    writer.add(p, IDS[i], "说明");
    ps.push_back(p);
  }
  const std::string REF = R"(<w:r><w:rPr><w:rStyle w:val="CommentReference"/></w:rPr><w:commentReference w:id="%"/></w:r>)";
  // Checked after the last comment is added and not within the loop above, so that a later mark
  // which changed an earlier one would be noticed.
  for (std::size_t i = 0; i < ps.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string id = std::to_string(IDS[i]);
    std::string ref = REF;
    ref.replace(ref.find('%'), 1, id);
    EXPECT_EQ(to_fragment_xml(ps[i]), "<w:p " + W_DECL + ">" +
                                          (i % 2 ? R"(<w:pPr><w:jc w:val="center"/></w:pPr>)" : "") +
                                          R"(<w:commentRangeStart w:id=")" + id + R"("/><w:r><w:t>字</w:t></w:r>)" +
                                          R"(<w:commentRangeEnd w:id=")" + id + R"("/>)" + ref + "</w:p>");
  }
  // A comment's marks are its own: marks edited after they were made (the fix points them
  // at the thesis's own reference style) change no later comment's.
  for (Element ref : doc.root().iter(W_RSTYLE)) ref.set(W_VAL, "批注引用");
  Element last = doc.root().append(W_P);
  writer.add(last, 5, "说明");
  EXPECT_EQ(last.find(W_RSTYLE).attr(W_VAL), "CommentReference");
  // The edited mark keeps its new style: adding another comment neither resets nor shares the
  // earlier marks.
  EXPECT_EQ(ps[2].find(W_RSTYLE).attr(W_VAL), "批注引用");
}

TEST(Comments, LibreOfficeSeesEveryComment) {
  TempDir dir;
  // The source already holds one comment, referenced from its first paragraph.
  std::string body = R"(<w:p><w:commentRangeStart w:id="2"/><w:r><w:t>原有</w:t></w:r><w:commentRangeEnd w:id="2"/>)"
                     R"(<w:r><w:commentReference w:id="2"/></w:r></w:p>)";
  for (int i = 0; i < 4; ++i) body += "<w:p><w:r><w:t>段落" + std::to_string(i) + "</w:t></w:r></w:p>";
  // A paragraph in a content control keeps its text in LibreOffice's reading too.
  body += R"(<w:sdt><w:sdtPr><w:id w:val="7"/></w:sdtPr><w:sdtContent><w:p><w:r><w:t>控件内的段落</w:t></w:r></w:p>)"
          "</w:sdtContent></w:sdt>";
  // The source's comment needs this relationship to belong to the document; the count at the end
  // includes it.
  const std::string rels = rels_xml(rel("rId1", "styles", "styles.xml") + rel("rId2", "comments", "comments.xml"));
  const auto src = make_docx(dir, body,
                             {{"word/comments.xml", comments_xml(comment(R"(w:id="2")"))},
                              {"word/_rels/document.xml.rels", rels}});
  LoadedDocx d = load(src);
  Replacements rep;
  CommentsPart part = ensure_comments_part(d.pkg, rep);
  // The source uses id 2, so the new comments start at 3.
  long long id = max_comment_id(d.pkg, &rep) + 1;
  int written = 0;
  std::vector<Element> ps = d.root().child(W_BODY).children(W_P);
  // The list above holds the body's direct children, and the paragraph in the content control is
  // one level further down, so it is fetched by its path.
  ps.push_back(d.root().child(W_BODY).child(W_SDT).child(W_SDTCONTENT).child(W_P));
  for (std::size_t i = 0; i < ps.size(); ++i) {
    add_comment_marker(ps[i], id++, "修改说明\n第二行", part);
    ++written;
    // One paragraph gets two comments, to see that LibreOffice keeps both of two nested ranges.
    if (i == 2) {
      add_comment_marker(ps[i], id++, "同一段的第二条", part, HINT_COMMENT_AUTHOR, HINT_COMMENT_INITIALS);
      ++written;
    }
  }
  store_comments_part(part, rep);
  rep.put("word/document.xml", to_doc_xml(d.root()));
  const auto out = dir / "commented.docx";
  // The result goes to a file of its own, because the source package is still read for the parts
  // that are not replaced.
  write_docx_files(src, out, rep);

  if (!testsupport::libreoffice_convert({out}, "odt", dir.path())) GTEST_SKIP() << "soffice is not installed";
  const auto odt = dir / "commented.odt";
  ASSERT_TRUE(std::filesystem::exists(odt)) << "LibreOffice wrote no .odt";
  // An .odt file is a zip package as well, so the same reader opens it; the body and its
  // annotations are in content.xml.
  const std::string content = Package::open(odt).read_required("content.xml");
  int annotations = 0;
  for (auto at = content.find("<office:annotation"); at != std::string::npos;
       at = content.find("<office:annotation", at + 1)) {
    // The end marks begin with the same letters, so the character after the name decides: a blank
    // or a closing bracket means an annotation, a hyphen an end mark.
    const char next = content[at + std::string("<office:annotation").size()];
    if (next == ' ' || next == '>') ++annotations;  // not office:annotation-end
  }
  // Six paragraphs get one comment each and the third a second one, which makes seven; with the
  // source's own LibreOffice should show eight.
  EXPECT_EQ(annotations, written + 1);  // the source's own comment is kept too
  EXPECT_NE(content.find("同一段的第二条"), std::string::npos);
  EXPECT_NE(content.find("控件内的段落"), std::string::npos);
}

namespace {

// The paragraph `find` gives for each of `body`'s top-level paragraphs, as its index
// among them (-1 where it gives none of them).
std::vector<int> found_for_each(const std::string& body, Element (*find)(Element)) {
  const XmlDoc doc = XmlDoc::parse(testsupport::document_xml(body));
  const Element root = doc.root().child(W_BODY);
  std::vector<Element> top;
  // Direct children alone are listed, so a paragraph in a table cell or in a drawing's text box
  // has no index here.
  for (Element p : root.children(W_P)) top.push_back(p);
  std::vector<int> out;
  for (Element p : top) {
    const Element at = find(p);
    // Compares elements and not their text, so two paragraphs with the same words stay distinct. A
    // result such as a cell's paragraph is not in the list and becomes -1, which none of the
    // expected lists contain.
    const auto it = std::find(top.begin(), top.end(), at);
    out.push_back(it == top.end() ? -1 : static_cast<int>(it - top.begin()));
  }
  return out;
}

}  // namespace

// A comment on a picture's (or a formula's) line marks that line, as a comment Word's user
// puts on a picture does; one on a line that shows nothing marks the nearest line with
// text. The line beside a picture is its caption, the next line with text; the words in a
// drawing's text boxes are the drawing's, not a line of the body, and are never taken for
// it.
TEST(Comments, APictureLinesCommentMarksThePictureAndTheLineBesideIsItsCaption) {
  const auto para = [](const std::string& text) { return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>"; };
  const std::string picture = R"(<w:p><w:r><w:drawing><wp:inline><wp:extent cx="100" cy="100"/></wp:inline></w:drawing></w:r></w:p>)";
  // The two paragraphs in the text boxes come before the caption in document order. A search that
  // went into the drawing would stop at one of them and give -1 instead of the caption's index.
  const std::string canvas =
      R"(<w:p><w:pPr><w:ind w:firstLine="420"/></w:pPr><w:r><w:drawing><wp:inline><wp:extent cx="100" cy="100"/>)"
      R"(<a:graphic><a:graphicData><wpc:wpc><wps:wsp><wps:txbx><w:txbxContent>)" +
      para("资源类型选择区域") + para("执行按钮区域") +
      R"(</w:txbxContent></wps:txbx></wps:wsp></wpc:wpc></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>)";
  const std::string formula = R"(<w:p><m:oMath><m:r><m:t>x</m:t></m:r></m:oMath></w:p>)";
  // Text in a cell does not count as the line beside: in the case that uses this table the picture
  // at 1 has the table after it and therefore gets the paragraph at 0.
  const std::string table = "<w:tbl><w:tr><w:tc>" + para("单元格") + "</w:tc></w:tr></w:tbl>";
  const struct {
    const char* name;
    std::string body;
    // Both lists have one entry for each top-level paragraph. With text, picture and caption at 0,
    // 1 and 2, the picture is its own anchor, while the line beside it is 2: the line after is
    // preferred to the one before. With the caption at 0, an empty line at 1 and the picture at 2,
    // the empty line's comment moves to 0 and the picture keeps its own.
    std::vector<int> anchors, beside;
  } CASES[] = {
      {"a picture and its caption", para("正文。") + picture + para("图1 流程"), {0, 1, 2}, {0, 2, 2}},
      {"a canvas whose boxes hold text", para("正文。") + canvas + para("图4 界面布局"), {0, 1, 2}, {0, 2, 2}},
      {"the caption over the picture, past an empty line", para("图2 结构") + "<w:p/>" + picture, {0, 0, 2}, {0, 0, 0}},
      {"a table after the picture: the line before", para("如下所示：") + picture + table, {0, 1}, {0, 0}},
      {"a formula's line", para("其中") + formula + para("式中x为变量。"), {0, 1, 2}, {0, 2, 2}},
      {"nothing with text near", picture + "<w:p/><w:p/><w:p/>", {0, 1, 2, 3}, {0, 1, 2, 3}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(found_for_each(c.body, comment_anchor), c.anchors);
    // A paragraph that has text is its own result in both functions, and so is one with no text to
    // be found near it: four paragraphs without text give 0, 1, 2, 3.
    EXPECT_EQ(found_for_each(c.body, text_line_beside), c.beside);
  }
}
