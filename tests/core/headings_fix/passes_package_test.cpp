// The passes together on one small thesis, written as a package: every part parses,
// LibreOffice opens it with as many annotations as comments were written, and a second
// fix of the output changes nothing and records nothing but its fresh comments.
#include <gtest/gtest.h>

#include <sstream>

#include "core/doc/package/package.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/passes.h"
#include "fixture.h"
#include "office.h"

using namespace headings_fix;
using docx::Element;

namespace {

// Both declarations are pasted into the hand-built parts below, so each part parses on its own.
// The parser needs `xmlns:w` on any root or fragment that uses the `w:` prefix.
const std::string XML_DECL = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
const std::string W_DECL = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";
// The explicit length of 70 is needed because the data holds zero bytes. Built from the pointer
// alone, the string would end at the first one, after 8 bytes. Change the length together with the
// data.
const std::string PNG(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00\x00"
    "\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\xfc\xcf\xc0\x50\x0f\x00\x04\x85\x01\x80\x84\xa9"
    "\x8c\x21\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);

// The text goes into the XML unescaped, so callers must pass no bare `&` or `<`. An empty `ppr`
// leaves the `w:pPr` element out altogether.
std::string p(const std::string& text, const std::string& ppr = "") {
  return "<w:p>" + (ppr.empty() ? "" : "<w:pPr>" + ppr + "</w:pPr>") + "<w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

// An anchored picture whose size, in EMU, stands in two places: `wp:extent` and the shape's own
// `a:ext`. Both are filled from the same arguments so the source starts consistent. The blip's
// `rIdImg` must match the relationship id that `make_thesis` writes.
std::string floating_picture(long long cx, long long cy) {
  const std::string x = std::to_string(cx), y = std::to_string(cy);
  return R"(<w:p><w:r><w:drawing><wp:anchor distT="0" distB="0" distL="114300" distR="114300" simplePos="0" relativeHeight="2" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1">)"
         R"(<wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="column"><wp:posOffset>0</wp:posOffset></wp:positionH>)"
         R"(<wp:positionV relativeFrom="paragraph"><wp:posOffset>0</wp:posOffset></wp:positionV><wp:extent cx=")" + x +
         R"(" cy=")" + y + R"("/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapSquare wrapText="bothSides"/>)"
         R"(<wp:docPr id="1" name="Picture 1"/><wp:cNvGraphicFramePr/><a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture">)"
         R"(<pic:pic><pic:nvPicPr><pic:cNvPr id="1" name="image1.png"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed="rIdImg"/>)"
         R"(<a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx=")" + x +
         R"(" cy=")" + y + R"("/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>)"
         R"(</wp:anchor></w:drawing></w:r></w:p>)";
}

// Writes the source package. The order of paragraphs matters, because `fix_once` addresses them by
// index: 0 is the abstract heading, 1 the chapter heading that carries both comments, 2 the
// numbered body text, 3 the picture, 4 and 5 the captions, 6 the table cell and 7 the note under
// the table.
std::filesystem::path make_thesis(const testsupport::TempDir& dir) {
  const std::string num = R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr>)";
  // The page leaves 11906 - 2 × 1800 = 8306 twips of text width, which is 8306 × 635 = 5274310
  // EMU, so the picture of 9000000 EMU is wider than the text. The list numbering and the
  // half-width punctuation stand both in the body and in the table cell.
  const std::string body =
      p("摘要") +
      R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr><w:commentRangeStart w:id="0"/><w:commentRangeStart w:id="1"/>)"
      R"(<w:r><w:t>第一章 绪论</w:t></w:r><w:commentRangeEnd w:id="0"/><w:r><w:commentReference w:id="0"/></w:r>)"
      R"(<w:commentRangeEnd w:id="1"/><w:r><w:rPr><w:rStyle w:val="CommentReference"/></w:rPr><w:commentReference w:id="1"/></w:r></w:p>)" +
      p("本文研究格式,方法;结论(见下)", num) + floating_picture(9000000, 6000000) + p("图1 研究框架") +
      p("表1 样本分布") + "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"4000\"/></w:tblGrid>"
      "<w:tr><w:tc><w:tcPr><w:tcW w:w=\"4000\" w:type=\"dxa\"/></w:tcPr>" + p("单元格,甲", num) + "</w:tc></w:tr></w:tbl>" +
      p("注：数据来源于调查,甲") +
      R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1440" w:right="1800" w:bottom="1440" w:left="1800" w:header="851" w:footer="992" w:gutter="0"/></w:sectPr>)";
  testsupport::DocxParts parts;
  parts.document = testsupport::document_xml(body);
  // `mc:Ignorable` names the prefix `w14`, so whatever rewrites this part has to keep the
  // `xmlns:w14` declaration, although no element uses it. Heading1 has no outline level here,
  // which lets the test see the one that the fix injects.
  parts.styles = XML_DECL + "\n<w:styles " + W_DECL +
                 R"( xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" mc:Ignorable="w14">)"
                 R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
                 R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/></w:style>)"
                 "</w:styles>";
  // The ids 0 and 1 must match the range marks and references in the body. The test expects the
  // strip to keep comment 0 and to take comment 1 with its reference.
  parts.extra["word/comments.xml"] =
      XML_DECL + "\n<w:comments " + W_DECL + ">" +
      R"(<w:comment w:id="0" w:author="导师" w:initials="DS"><w:p><w:r><w:t>请补充研究背景</w:t></w:r></w:p></w:comment>)"
      R"(<w:comment w:id="1" w:author="Varnel" w:initials="KWZP"><w:p><w:r><w:t>上次的修改</w:t></w:r></w:p></w:comment>)"
      "</w:comments>";
  parts.extra["word/_rels/document.xml.rels"] =
      XML_DECL + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                 R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
                 R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments" Target="comments.xml"/>)"
                 R"(<Relationship Id="rIdImg" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/image1.png"/>)"
                 "</Relationships>";
  parts.extra["word/media/image1.png"] = PNG;
  std::string ct = XML_DECL + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                              R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
                              R"(<Default Extension="xml" ContentType="application/xml"/><Default Extension="png" ContentType="image/png"/>)"
                              R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
                              R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
                              R"(<Override PartName="/word/comments.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml"/>)"
                              "</Types>";
  parts.extra["[Content_Types].xml"] = ct;
  return testsupport::write_docx(dir / "thesis.docx", parts);
}

// What one run leaves for the test to check: the records in the order the passes made them, the
// number of earlier comments removed and the number of new ones written.
struct FixRun {
  std::vector<change_record> records;
  int stripped = 0;
  int comments = 0;
};

/// The passes in the fix's order over `src`, written to `dst`.
FixRun fix_once(const std::filesystem::path& src, const std::filesystem::path& dst) {
  docx::LoadedDocx d = docx::load(src);
  Element root = d.root();
  // The elements are handles into the tree that the passes edit in place, so sets and targets
  // built from them before the passes still name the same paragraphs afterwards.
  const std::vector<Element> paras = root.iter(docx::W_P);
  // Index of the chapter heading in `paras`. It holds for the output of a first run too, as long
  // as no pass adds or removes a paragraph before it.
  const std::size_t first_chap = 1;
  ParaSet tbl_ps;
  for (Element tbl : root.iter(docx::W_TBL))
    for (Element q : tbl.iter(docx::W_P)) tbl_ps.insert(q);
  const docx::StylesMap styles = docx::load_styles(src);
  const StyleIdSet heading_sids = {"Heading1"};

  FixRun run;
  const CapTargets caps = _caption_targets(root);
  auto add = [&](std::vector<change_record> recs) {
    for (auto& r : recs) run.records.push_back(std::move(r));
  };
  // The skip set holds the paragraphs up to and including the chapter heading, indexes 0 and 1, so
  // the document must have at least two paragraphs.
  add(_normalize_images(root, Json(), ParaSet{paras[0], paras[1]}));
  EXPECT_TRUE(_find_small_text_near_objects(root, 24, caps, first_chap, std::nullopt, tbl_ps, styles, heading_sids).empty());
  // The note's record is made here by hand from its caption target, whether or not anything about
  // the note needs changing. That is why a second run still has one record and writes one comment.
  for (const auto& [el, target] : caps) {
    if (target.kind != "table_note") continue;
    change_record note;
    note.kind = target.kind;
    note.text = _text_of(el);
    note.conf = 0.9;
    note._para = el;
    run.records.push_back(note);
  }
  add(_punctuation_pass(root, styles));
  add(_remove_numbering_pass(root, first_chap, std::nullopt, tbl_ps, caps, styles, heading_sids));

  docx::Replacements rep;
  // Stripping must come before applying, or the new comments would be removed with the old ones.
  // Both steps work on the same tree and the same `rep`.
  run.stripped = _strip_our_comments(d.pkg, root, rep);
  run.comments = _apply_comments(d.pkg, root, run.records, rep);
  std::ostringstream err;
  // The profile's outline level 1 comes out as `w:outlineLvl` 0, since WordprocessingML counts
  // outline levels from zero. The style's own XML holds no outline level, so the value can come
  // only from this field.
  Json profile = fixture::spec(R"({"headingStyles":{"1":{"styleId":"Heading1","level":1,"outline_level":1}},"levels":{}})");
  profile["headingStyles"]["1"]["xml"] =
      "<w:style " + W_DECL + R"( w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/>)"
      R"(<w:rPr><w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="32"/></w:rPr></w:style>)";
  rep.put("word/styles.xml", _inject_style_defs(d.pkg, _build_need_defs(profile, err), err));
  EXPECT_EQ(err.str(), "");
  // The body is serialised after the strip and the apply, because both change the references in
  // the tree. Taken earlier, it would disagree with the comments part.
  rep.put("word/document.xml", docx::to_doc_xml(root));
  docx::write_docx_files(src, dst, rep);
  return run;
}

}  // namespace

TEST(PassesPackage, FixedThesisOpensAndASecondFixChangesNothing) {
  testsupport::TempDir dir;
  const auto src = make_thesis(dir);
  const auto once = dir / "once.docx";
  FixRun first = fix_once(src, once);
  std::string kinds;
  // Joining the kinds into one string checks their number and their order at once: a missing,
  // extra or swapped record fails the comparison.
  for (const auto& r : first.records) kinds += r.kind + " ";
  EXPECT_EQ(kinds, "image table_note punctuation numbering ");
  EXPECT_EQ(first.stripped, 1);
  // One comment for each of the four records.
  EXPECT_EQ(first.comments, 4);

  // Every XML part parses; the tutor's comment stays, the earlier tool comment is gone.
  docx::Package out = docx::Package::open(once);
  for (const auto& e : out.entries()) {
    // Binary parts such as the picture are passed over, as they are not XML.
    if (!e.name.ends_with(".xml") && !e.name.ends_with(".rels")) continue;
    EXPECT_NO_THROW(docx::XmlDoc::parse(*out.read(e.name))) << e.name;
  }
  const std::string comments = *out.read("word/comments.xml");
  // Two source comments, less the one stripped, plus four new ones give 5. The space at the end of
  // the pattern keeps the root `<w:comments` out of the count.
  EXPECT_EQ(fixture::count_of(comments, "<w:comment "), 5u);
  EXPECT_EQ(fixture::count_of(comments, "上次的修改"), 0u);
  EXPECT_NE(comments.find("请补充研究背景"), std::string::npos);
  const std::string document = *out.read("word/document.xml");
  EXPECT_EQ(fixture::count_of(document, "<w:commentReference "), 5u);
  // The source picture is anchored and the source has no inline drawing, so this can come only
  // from the picture pass.
  EXPECT_NE(document.find("<wp:inline"), std::string::npos);
  EXPECT_NE(out.read("word/styles.xml")->find(R"(<w:outlineLvl w:val="0"/>)"), std::string::npos);

  // A second fix of the output: nothing left to change, only its own comments renewed.
  const auto twice = dir / "twice.docx";
  FixRun second = fix_once(once, twice);
  kinds.clear();
  for (const auto& r : second.records) kinds += r.kind + " ";
  EXPECT_EQ(kinds, "table_note ");
  // The four comments of the first run are recognised as the tool's own and removed. The tutor's
  // is not counted.
  EXPECT_EQ(second.stripped, 4);
  const std::string document2 = *docx::Package::open(twice).read("word/document.xml");
  // 5 references, less the 4 stripped, plus 1 for the renewed note give 2.
  EXPECT_EQ(fixture::count_of(document2, "<w:commentReference "), 2u);
  // Removing a reference must take its whole run along. A run left with nothing but its properties
  // would pile up with each further fix.
  EXPECT_EQ(fixture::count_of(document2, "<w:r><w:rPr><w:rStyle w:val=\"CommentReference\"/></w:rPr></w:r>"), 0u);

  // The skip comes last, so the package checks above have run even where LibreOffice is missing.
  if (!testsupport::libreoffice_convert({once, twice}, "odt", dir.path())) GTEST_SKIP() << "LibreOffice is not installed";
  // The wanted counts are the reference counts found above, 5 and 2, so a comment that LibreOffice
  // drops or doubles shows up here.
  for (const auto& [name, want] : {std::pair{"once.odt", 5u}, std::pair{"twice.odt", 2u}}) {
    ASSERT_TRUE(std::filesystem::exists(dir / name)) << "LibreOffice wrote no " << name;
    const std::string content = docx::Package::open(dir / name).read_required("content.xml");
    std::size_t annotations = fixture::annotations_in(content);
    EXPECT_EQ(annotations, want) << name;
  }
}
