/*
 * Builds a small thesis as XML, runs the punctuation and numbering passes over it, and checks
 * which paragraphs change and what the change records say. A test hands its own body to Thesis,
 * which puts it between fixed front matter and a reference list and works out the chapter index,
 * reference index, table paragraphs and caption targets that the numbering pass is given. Both
 * passes edit the tree in place, so tests read the result from the records and from the paragraphs
 * themselves, and several run a pass twice to show the second run has nothing left to do.
 */
#include <gtest/gtest.h>

#include "core/doc/xml/names.h"
#include "core/headings_fix/passes.h"
#include "fixture.h"

using namespace headings_fix;
using docx::Element;

namespace {

// Direct numbering at level 0 of list 3. As long as no numbering part defining list 3 is passed,
// the numbering pass treats it as removable.
const std::string NUM = R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val="3"/></w:numPr>)";

// Text and properties are pasted in as raw XML, so both must already be well formed. Empty text
// gives a paragraph with no run, and empty properties leave out w:pPr altogether.
std::string p(const std::string& text, const std::string& ppr_inner = "") {
  return "<w:p>" + (ppr_inner.empty() ? "" : "<w:pPr>" + ppr_inner + "</w:pPr>") +
         (text.empty() ? "" : "<w:r><w:t>" + text + "</w:t></w:r>") + "</w:p>";
}
std::string styled(const std::string& sid) { return R"(<w:pStyle w:val=")" + sid + R"("/>)"; }

/// A thesis in miniature: front matter, the first chapter (index 1), a body, the
/// reference heading and one entry. Every paragraph carries half-width marks after
/// Chinese text and its own Word numbering.
struct Thesis {
  // The elements in paras, tbl_ps and caps come from this tree, so the passes must run on this
  // same document for those lookups and the _para comparison to match.
  docx::XmlDoc doc;
  std::vector<Element> paras;
  ParaSet tbl_ps;
  CapTargets caps;
  docx::StylesMap styles = fixture::styles_named(
      {{"TOC1", "toc 1"}, {"a2", "标题 2"}, {"Heading4", std::nullopt}, {"Sub", "Subtitle heading"}, {"Body", "正文"}});
  // T1 has no entry in styles, so it is a heading only to code that is given this set. punct()
  // does not pass it on, numbering() does.
  StyleIdSet heading_sids = {"T1"};
  static constexpr std::size_t FIRST_CHAP = 1;
  std::size_t ref_start = 0;

  explicit Thesis(const std::string& body_between)
      : doc(fixture::doc(p("摘要,内容", NUM) + p("第一章 绪论", NUM) + body_between + p("参考文献", NUM) +
                         p("作者,题名", NUM))) {
    paras = doc.root().iter(docx::W_P);
    // The walk also enters tables and text boxes, so indexes count their paragraphs too. The
    // reference heading and its entry come last: an empty body gives four paragraphs and ref_start
    // 2.
    ref_start = paras.size() - 2;
    for (Element tbl : doc.root().iter(docx::W_TBL))
      for (Element q : tbl.iter(docx::W_P)) tbl_ps.insert(q);
    caps = _caption_targets(doc.root());
  }
  // This pass gets no bounds and finds the body zone itself, whereas numbering() is told where the
  // zone starts and ends.
  std::vector<change_record> punct() { return _punctuation_pass(doc.root(), styles); }
  std::vector<change_record> numbering(std::optional<std::size_t> first = FIRST_CHAP) {
    return _remove_numbering_pass(doc.root(), first, ref_start, tbl_ps, caps, styles, heading_sids);
  }
};

std::string texts(const std::vector<change_record>& recs) {
  std::string out;
  for (const auto& r : recs) out += (out.empty() ? "" : " | ") + r.text;
  return out;
}

const std::string TABLE = "<w:tbl><w:tr><w:tc>" + p("单元格,甲", NUM) + "</w:tc></w:tr></w:tbl>";
const std::string PICTURE = "<w:p><w:pPr>" + NUM + "</w:pPr><w:r><w:t>图,甲</w:t><w:drawing/></w:r></w:p>";

}  // namespace

TEST(BodyPasses, PunctuationOnlyInTheProseOfTheBodyZone) {
  Thesis t(p("正文,甲;乙(说明)", NUM) + TABLE + PICTURE + p("1.1 研究背景,甲") + p("表1 数据,甲") + TABLE +
           p("目录,甲", styled("TOC1")) + p("结论,甲") + p("Plain, English; text") + p("第二段,好", styled("T1")));
  auto recs = t.punct();
  // The T1 paragraph is converted because the pass sees neither a style record for T1 nor the
  // heading set. The all-English line has half-width marks too, but they do not follow Chinese
  // text.
  EXPECT_EQ(texts(recs), "正文，甲；乙（说明） | 第二段，好");
  ASSERT_EQ(recs.size(), 2u);
  const auto& r = recs[0];
  EXPECT_EQ(r.kind, "punctuation");
  EXPECT_EQ(r.old, "半角标点");
  // Each bracket counts singly, so one pair gives 2, and 1 + 1 + 2 is the total of 4 checked
  // below.
  EXPECT_EQ(r.new_, "半角逗号→全角逗号 ×1；半角分号→全角分号 ×1；半角括号→全角括号 ×2");
  EXPECT_EQ(r.new_name, r.new_);
  EXPECT_EQ(r.count, 4);
  EXPECT_EQ(r.counts->dump(), R"({"comma":1,"semicolon":1,"parenthesis":2})");
  // The abstract is 0 and the chapter heading 1, so the first body paragraph is 2.
  EXPECT_EQ(r.para_index, 2);
  EXPECT_EQ(r.conf, 0.9);
  EXPECT_EQ(r._para, t.paras[2]);
  // The rest keep their marks: table cell, picture, heading by text, caption, contents,
  // structural title, the chapter and reference headings and what lies outside the zone.
  for (const char* kept : {"单元格,甲", "图,甲", "1.1 研究背景,甲", "表1 数据,甲", "目录,甲", "结论,甲", "摘要,内容",
                           "第一章 绪论", "作者,题名"}) {
    // A converted paragraph would no longer equal its original text, so finding the half-width
    // form shows it was passed over.
    bool found = false;
    for (Element q : t.paras) found = found || _text_of(q) == kept;
    EXPECT_TRUE(found) << kept;
  }
  EXPECT_TRUE(t.punct().empty());  // a second run finds nothing
}

// The same author line stays as it is in Thesis, where it follows a reference heading. Without
// that heading nothing closes the zone and the line is converted as prose.
TEST(BodyPasses, PunctuationWithoutAReferenceListRunsToTheEnd) {
  auto d = fixture::doc(p("摘要,内容") + p("第一章 绪论") + p("正文,甲") + p("作者,题名"));
  EXPECT_EQ(texts(_punctuation_pass(d.root(), {})), "正文，甲 | 作者，题名");
}

TEST(BodyPasses, NumberingRemovedFromBodyParagraphsThatAreNotHeadings) {
  Thesis t(p("正文一", NUM) + p("", NUM) + p("1.1 研究背景", NUM) + p("H1", styled("Heading1") + NUM) +
           p("模板标题", styled("T1") + NUM) + p("副标题", styled("a2") + NUM) + p("四级", styled("Heading4") + NUM) +
           p("关闭编号", R"(<w:numPr><w:numId w:val="0"/></w:numPr>)") + TABLE + p("表1 数据", NUM) + TABLE + PICTURE +
           p("目录项", styled("TOC1") + NUM) + p("样式编号", styled("Body")) +
           p("修订中", "<w:pPrChange><w:pPr>" + NUM + "</w:pPr></w:pPrChange>"));
  // The line starting with 1.1 loses its number although the punctuation pass skips text of that
  // shape, because headings are judged by style here. The Heading4 line goes too, since that id
  // has no style name.
  auto recs = t.numbering();
  // An empty line shows no number: it is neither changed nor commented.
  EXPECT_EQ(texts(recs), "正文一 | 1.1 研究背景 | 四级");
  for (const auto& r : recs) {
    EXPECT_EQ(r.kind, "numbering");
    EXPECT_EQ(r.old, "自动编号(numPr)");
    EXPECT_EQ(r.new_, "自动编号已转为正文");
    EXPECT_EQ(r.conf, 0.95);
    EXPECT_FALSE(r._para.child(docx::W_PPR).child(docx::W_NUMPR));
    EXPECT_TRUE(r._para.child(docx::W_PPR));  // the emptied w:pPr stays
    EXPECT_FALSE(r.count.has_value());
  }
  std::size_t kept = 0;
  // Only a w:numPr directly under the paragraph's own w:pPr counts, so the one inside w:pPrChange
  // adds nothing. Of 19 paragraphs, 3 lost theirs and 2 had none, which leaves 14.
  for (Element q : t.paras) kept += q.child(docx::W_PPR).child(docx::W_NUMPR) ? 1 : 0;
  EXPECT_EQ(kept, 14u);  // every paragraph passed over keeps its number
  EXPECT_TRUE(t.numbering().empty());
  // With no first chapter there is no body to work on, so nothing is removed.
  EXPECT_TRUE(Thesis(p("正文一", NUM)).numbering(std::nullopt).empty());
}

TEST(BodyPasses, HeadingByStyleOnly) {
  const struct { const char* name; std::string ppr; bool want; } CASES[] = {
      {"no style", "", false},
      {"Heading1 id", styled("Heading1"), true},
      {"Heading4 id without a name", styled("Heading4"), false},
      {"profile heading style", styled("T1"), true},
      {"name with 标题", styled("a2"), true},
      {"name with heading in any case", styled("Sub"), true},
      {"body style", styled("Body"), false},
      {"unknown id", styled("Zz"), false},
  };
  // Only the style map and the heading set of this fixture are used; the paragraphs under test
  // come from their own documents.
  Thesis t("");
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // The text looks like a numbered heading in every case, so a false result shows that wording
    // alone does not count.
    auto d = fixture::doc(p("1.1 像标题的文字", c.ppr));
    EXPECT_EQ(_is_heading_para(fixture::first_p(d), t.styles, t.heading_sids), c.want);
  }
}

// A text box's lines are a drawing's labels, not prose: neither pass touches them, in
// the mc:Choice or in its fallback copy.
TEST(BodyPasses, TextBoxLinesAreLeftAlone) {
  // The same line goes into both branches, and the deep paragraph walk meets both copies, so each
  // must be passed over.
  const std::string box = p("框内,甲", NUM);
  Thesis t("<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:inline><a:graphic><a:graphicData>"
           "<wps:wsp><wps:txbx><w:txbxContent>" + box + "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic>"
           "</wp:inline></w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent>" + box +
           "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>");
  EXPECT_EQ(texts(t.punct()), "");
  EXPECT_EQ(texts(t.numbering()), "");
  for (Element q : t.doc.root().iter(docx::W_TXBXCONTENT)) EXPECT_EQ(_text_of(q), "框内,甲");
}

TEST(BodyPasses, CodeAndCaptionsInACaptionStyleKeepTheirMarks) {
  const std::string mono = R"(<w:r><w:rPr><w:rFonts w:ascii="Consolas" w:hAnsi="Consolas"/></w:rPr><w:t>)";
  Thesis t("<w:p>" + mono + "SELECT * FROM 订单 WHERE 状态 IN (1,2); -- 查询,统计</w:t></w:r></w:p>" +
           p("本文技术路线,流程", styled("Cap")) + p("正文,乙"));
  // The caption line has no label or number to give it away, so the style name is what holds it
  // back. The style is added after construction, which works because punct() reads the map when
  // called.
  t.styles.put("Cap", [] {
    docx::StyleRecord r;
    r.name = "caption";
    return r;
  }());
  EXPECT_EQ(texts(t.punct()), "正文，乙");
}

TEST(BodyPasses, ContentsMaterialOfTheZoneReadingIsLeftAlone) {
  // A contents content control inside the body zone: its lines are contents, not prose.
  const std::string toc_control =
      R"(<w:sdt><w:sdtPr><w:docPartObj><w:docPartGallery w:val="Table of Contents"/></w:docPartObj></w:sdtPr><w:sdtContent>)" +
      p("前言,甲", NUM) + "</w:sdtContent></w:sdt>";
  // The contents line is paragraph 2, inside the index range given to the numbering pass, so the
  // range alone would not protect it.
  Thesis t(toc_control + p("正文,乙", NUM));
  EXPECT_EQ(texts(t.punct()), "正文，乙");
  EXPECT_EQ(texts(t.numbering()), "正文，乙");
  // The caller's zone reading is used as given.
  Thesis u(toc_control + p("正文,乙", NUM));
  // The zones are read from a fresh document, as the marks in t are already converted, and the
  // result must match what the pass finds unaided.
  const docx::DocZones zones = docx::read_zones(docx::paragraphs(u.doc.root()), u.styles);
  EXPECT_EQ(texts(_punctuation_pass(u.doc.root(), u.styles, &zones)),
            "正文，乙");
}

TEST(BodyPasses, AListWordNumbersKeepsItsNumbers) {
  // numId 3 is defined: Word draws "1." and "2." before the items, which the text lacks.
  const auto numbering = docx::XmlDoc::parse(
      R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
      R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/>)"
      R"(<w:lvlText w:val="%1."/></w:lvl></w:abstractNum><w:num w:numId="3"><w:abstractNumId w:val="0"/></w:num>)"
      R"(</w:numbering>)");
  // List 7 has no w:num in the part above, so Word has no number to draw for it.
  const std::string stray = R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val="7"/></w:numPr>)";
  Thesis t(p("管理员登录后台的系统", NUM) + p("查看订单", NUM) + p("无定义的编号", stray));
  // Passing the numbering part is what saves the first two items: with the same w:numPr and no
  // part, the earlier tests see it removed.
  auto recs = _remove_numbering_pass(t.doc.root(), Thesis::FIRST_CHAP, t.ref_start, t.tbl_ps, t.caps, t.styles,
                                     t.heading_sids, nullptr, numbering.root());
  EXPECT_EQ(texts(recs), "无定义的编号");  // only the number Word never drew goes
  EXPECT_TRUE(t.paras[2].child(docx::W_PPR).child(docx::W_NUMPR));
  EXPECT_TRUE(t.paras[3].child(docx::W_PPR).child(docx::W_NUMPR));
  // The two defined items still carry w:numPr, and a repeated run must go on leaving them alone.
  EXPECT_TRUE(_remove_numbering_pass(t.doc.root(), Thesis::FIRST_CHAP, t.ref_start, t.tbl_ps, t.caps, t.styles,
                                     t.heading_sids, nullptr, numbering.root())
                  .empty());
}
