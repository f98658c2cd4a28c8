#include <gtest/gtest.h>

#include "core/common/numbers.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/passes.h"
#include "fixture.h"

using namespace headings_fix;
using docx::Element;

namespace {

constexpr long long A4_W = 11906;  // twips
const long long WIDTH = (A4_W - 3600) * docx::EMU_PER_TWIP;  // 1800-twip margins: 5274310 EMU
const std::string SECT = R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:left="1800" w:right="1800"/></w:sectPr>)";

/// A DrawingML picture, floating (anchor) or inline, `cx` by `cy` EMU.
std::string drawing(bool floating, const std::string& cx, const std::string& cy, bool effect = true) {
  return testsupport::picture_drawing(floating, cx, cy, effect);
}

/// A picture paragraph, centred already unless `ppr` says otherwise.
std::string pic_p(const std::string& drawings, const std::string& text = "",
                  const std::string& ppr = R"(<w:pPr><w:jc w:val="center"/></w:pPr>)") {
  return "<w:p>" + ppr + "<w:r>" + drawings + "</w:r>" + (text.empty() ? "" : "<w:r><w:t>" + text + "</w:t></w:r>") +
         "</w:p>";
}

std::string news(const std::vector<change_record>& recs) {
  std::string out;
  for (const auto& r : recs) out += (out.empty() ? "" : " | ") + r.new_;
  return out;
}

}  // namespace

TEST(Pictures, TextAreaWidth) {
  const Json none;
  const Json margins = fixture::spec(R"({"spec":{"page":{"left_cm":3.0,"right_cm":"2.5"}}})");
  const Json zero_left = fixture::spec(R"({"spec":{"page":{"left_cm":0,"right_cm":2.5}}})");
  const struct { const char* name; std::string body; Json profile; long long want; } CASES[] = {
      {"no section properties", "<w:p/>", none, docx::_DEFAULT_TEXT_WIDTH_EMU},
      {"no page width: margins unused", R"(<w:sectPr><w:pgSz w:h="1"/><w:pgMar w:left="1"/></w:sectPr>)", margins,
       docx::_DEFAULT_TEXT_WIDTH_EMU},
      {"document margins", SECT, none, WIDTH},
      {"profile margins are final", SECT, margins, A4_W * 635 - 1080000 - 900000},
      {"a zero profile margin is not given", SECT, zero_left, A4_W * 635 - 1800 * 635 - 900000},
      {"missing margins are 1800 twips", R"(<w:sectPr><w:pgSz w:w="11906"/></w:sectPr>)", none, WIDTH},
      {"a page narrower than its margins", R"(<w:sectPr><w:pgSz w:w="3000"/><w:pgMar w:left="1800" w:right="1800"/></w:sectPr>)",
       none, docx::_DEFAULT_TEXT_WIDTH_EMU / 2},
      {"the first section in document order supplies each value",
       R"(<w:p><w:pPr><w:sectPr><w:pgMar w:left="1000" w:right="1000"/></w:sectPr></w:pPr></w:p>)" + SECT, none,
       (A4_W - 2000) * 635},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(_text_area_width_emu(fixture::doc(c.body).root(), c.profile), c.want);
  }
  EXPECT_THROW(_text_area_width_emu(fixture::doc(R"(<w:sectPr><w:pgSz w:w="abc"/></w:sectPr>)").root()), ImageError);
  EXPECT_THROW(_text_area_width_emu(fixture::doc(SECT).root(), fixture::spec(R"({"spec":{"page":{"left_cm":"3cm"}}})")),
               ImageError);
}

TEST(Pictures, FloatingBecomesInlineWithoutPositionOrWrapping) {
  auto d = fixture::doc(pic_p(drawing(true, "1000", "500")) + SECT);
  auto recs = _normalize_images(d.root());
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].new_, "浮动→内嵌");
  Element dr = d.root().find(docx::W_DRAWING);
  EXPECT_EQ(dr.child_count(), 1u);
  Element inl = dr.child_at(0);
  EXPECT_EQ(inl.local(), "inline");
  EXPECT_EQ(fixture::kids(inl),
            "other:extent(cx=1000,cy=500) other:effectExtent(l=1,t=2,r=3,b=4) other:docPr(id=1,name=P) "
            "other:cNvGraphicFramePr other:graphic");
  std::string attrs;
  for (const auto& [n, v] : inl.attrs()) attrs += n + "=" + std::string(v) + " ";
  EXPECT_EQ(attrs, "distT=0 distB=0 distL=0 distR=0 ");
  EXPECT_NE(inl.find(docx::AR + "blip"), Element());  // the picture reference moved with it

  // Without an effect extent in the anchor there is none in the inline.
  auto d2 = fixture::doc(pic_p(drawing(true, "9000000", "4500000", false)) + SECT);
  _normalize_images(d2.root());
  EXPECT_EQ(fixture::kids(d2.root().find(docx::W_DRAWING).child_at(0)).find("effectExtent"), std::string::npos);
}

TEST(Pictures, AFloatingPictureThatAlreadyShowsAsAPictureLineStays) {
  // Word's "top and bottom" wrapping, centred in the column at the top of its own empty
  // paragraph, as generated and real theses carry it: the reader sees a picture line.
  auto floating = [](const std::string& wrap, const std::string& h, const std::string& v) {
    std::string d = drawing(true, "1000", "500");
    const auto swap = [&d](const std::string& from, const std::string& to) { d.replace(d.find(from), from.size(), to); };
    swap(R"(<wp:wrapSquare wrapText="bothSides"/>)", wrap);
    swap(R"(<wp:positionH relativeFrom="column"><wp:posOffset>10</wp:posOffset></wp:positionH>)", h);
    swap(R"(<wp:positionV relativeFrom="paragraph"><wp:posOffset>20</wp:posOffset></wp:positionV>)", v);
    return d;
  };
  const std::string TOP_BOTTOM = "<wp:wrapTopAndBottom/>";
  const std::string CENTRED = R"(<wp:positionH relativeFrom="column"><wp:align>center</wp:align></wp:positionH>)";
  const std::string AT_PARA = R"(<wp:positionV relativeFrom="paragraph"><wp:posOffset>0</wp:posOffset></wp:positionV>)";
  const struct { const char* name; std::string drawing; const char* want_new; } CASES[] = {
      {"top and bottom, centred, at its paragraph", floating(TOP_BOTTOM, CENTRED, AT_PARA), ""},
      {"centred in the margins, aligned to the top of its line",
       floating(TOP_BOTTOM, R"(<wp:positionH relativeFrom="margin"><wp:align>center</wp:align></wp:positionH>)",
                R"(<wp:positionV relativeFrom="line"><wp:align>top</wp:align></wp:positionV>)"),
       ""},
      {"text beside it", floating(R"(<wp:wrapSquare wrapText="bothSides"/>)", CENTRED, AT_PARA), "浮动→内嵌"},
      {"over the text", floating("<wp:wrapNone/>", CENTRED, AT_PARA), "浮动→内嵌"},
      {"off centre", floating(TOP_BOTTOM, R"(<wp:positionH relativeFrom="column"><wp:posOffset>10</wp:posOffset></wp:positionH>)", AT_PARA),
       "浮动→内嵌"},
      {"centred on the page", floating(TOP_BOTTOM, R"(<wp:positionH relativeFrom="page"><wp:align>center</wp:align></wp:positionH>)", AT_PARA),
       "浮动→内嵌"},
      {"moved down from its paragraph",
       floating(TOP_BOTTOM, CENTRED, R"(<wp:positionV relativeFrom="paragraph"><wp:posOffset>584200</wp:posOffset></wp:positionV>)"),
       "浮动→内嵌"},
      {"placed on the page", floating(TOP_BOTTOM, CENTRED, R"(<wp:positionV relativeFrom="page"><wp:posOffset>0</wp:posOffset></wp:positionV>)"),
       "浮动→内嵌"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(pic_p(c.drawing) + SECT);
    EXPECT_EQ(news(_normalize_images(d.root())), c.want_new);
    EXPECT_EQ(d.root().iter(docx::WPR + "anchor").size(), std::string(c.want_new).empty() ? 1u : 0u);
  }
}

TEST(Pictures, OverWideDrawingsShrinkToTheTextWidth) {
  auto d = fixture::doc(pic_p(drawing(false, "7911465", "5274310")) + SECT);  // 3:2, wider than the text
  auto recs = _normalize_images(d.root());
  EXPECT_EQ(news(recs), "超宽缩放");
  const std::string cx = std::to_string(WIDTH), cy = std::to_string(static_cast<long long>(5274310.0 * WIDTH / 7911465));
  Element inl = d.root().find(docx::WPR + "inline");
  EXPECT_EQ(inl.child(docx::WPR + "extent").attr("cx"), cx);
  EXPECT_EQ(inl.child(docx::WPR + "extent").attr("cy"), cy);
  Element ext = inl.find(docx::AR + "ext");
  EXPECT_EQ(ext.attr("cx"), cx);
  EXPECT_EQ(ext.attr("cy"), cy);
  EXPECT_NE(fixture::kids(inl).find("effectExtent(l=0,t=0,r=0,b=0)"), std::string::npos);

  // As wide, or reaching less than a millimetre (36000 EMU) into the margin, is left alone;
  // a millimetre more is scaled.
  for (long long cx_emu : {WIDTH, WIDTH + 36000, WIDTH + 36001}) {
    auto e = fixture::doc(pic_p(drawing(false, std::to_string(cx_emu), "100")) + SECT);
    EXPECT_EQ(_normalize_images(e.root()).size(), cx_emu > WIDTH + 36000 ? 1u : 0u) << cx_emu;
  }
}

TEST(Pictures, RecordsOfThePass) {
  const std::string wide = std::to_string(WIDTH * 2);
  const struct { const char* name; std::string body; const char* want_new; const char* want_text; } CASES[] = {
      {"floating and not centred", pic_p(drawing(true, "1000", "500"), "", ""), "浮动→内嵌 / 段落格式归一化", "（图片段落）"},
      {"inline, wide, indented",
       pic_p(drawing(false, wide, "100"), "", R"(<w:pPr><w:ind w:firstLineChars="200" w:firstLine="480"/></w:pPr>)"),
       "超宽缩放 / 段落格式归一化", "（图片段落）"},
      {"floating and wide", pic_p(drawing(true, wide, "100")), "浮动→内嵌 / 超宽缩放", "（图片段落）"},
      // Drawings that share a paragraph are laid out together: they stay floating, placed
      // from the column whatever their line's format.
      {"two floating wide drawings", pic_p(drawing(true, wide, "100") + drawing(true, wide, "100"), "", ""),
       "超宽缩放 / 超宽缩放", "（图片段落）"},
      {"VML only", "<w:p><w:r><w:pict><v:shape/></w:pict></w:r></w:p>", "段落格式归一化", "（图片段落）"},
      {"text beside a fitting inline picture", pic_p(drawing(false, "1000", "500"), "图1"), "", ""},
      {"long text cut to 40 characters", pic_p(drawing(false, wide, "500"), "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"),
       "超宽缩放", "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"},
      // A picture anchored in a sentence (or in its caption line) keeps its place.
      {"floating picture beside text stays floating", pic_p(drawing(true, "1000", "500"), "其结构如图2-1所示"), "", ""},
      {"picture in a table cell", "<w:tbl><w:tr><w:tc>" + pic_p(drawing(true, "1000", "500")) + "</w:tc></w:tr></w:tbl>",
       "浮动→内嵌", "（图片段落）"},
      // A text box lays out what it holds.
      {"a drawing in a text box is left to the box",
       "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:drawing><wp:inline><wp:extent cx=\"1000\" cy=\"1000\"/><a:graphic><a:graphicData><wps:wsp><wps:txbx><w:txbxContent>" +
           pic_p(drawing(true, "500", "500")) + "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>",
       "", ""},
      {"a size that does not read is left; the next picture is still done",
       pic_p(drawing(false, "abc", "100")) + pic_p(drawing(true, wide, "100")), "浮动→内嵌 / 超宽缩放", "（图片段落）"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(c.body + SECT);
    auto recs = _normalize_images(d.root());
    EXPECT_EQ(news(recs), c.want_new);
    if (recs.empty()) continue;
    const auto& r = recs.back();
    EXPECT_EQ(r.kind, "image");
    EXPECT_EQ(r.text, c.want_text);
    EXPECT_EQ(r.old, "原始图片格式");
    EXPECT_EQ(r.new_name, r.new_);
    EXPECT_EQ(r.conf, 0.9);
    EXPECT_TRUE(r._para.is(docx::W_P));
    // A second run over its own output changes and records nothing.
    const std::string once = docx::to_doc_xml(d.root());
    EXPECT_TRUE(_normalize_images(d.root()).empty());
    EXPECT_EQ(docx::to_doc_xml(d.root()), once);
  }
}

TEST(Pictures, SkipSetAndAlternateContent) {
  auto d = fixture::doc(pic_p(drawing(true, "1000", "500")) + pic_p(drawing(true, "1000", "500")) + SECT);
  auto paras = d.root().child(docx::W_BODY).children(docx::W_P);
  auto recs = _normalize_images(d.root(), Json(), ParaSet{paras[0]});
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0]._para, paras[1]);
  EXPECT_TRUE(paras[0].find(docx::WPR + "anchor"));  // the cover's picture stays floating

  // The fallback copy of a drawing is not visited: one conversion, one record.
  auto alt = fixture::doc("<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\">" + drawing(true, "1000", "500") +
                          "</mc:Choice><mc:Fallback>" + drawing(true, "1000", "500") +
                          "</mc:Fallback></mc:AlternateContent></w:r></w:p>" + SECT);
  auto alt_recs = _normalize_images(alt.root());
  ASSERT_EQ(alt_recs.size(), 1u);
  EXPECT_EQ(alt_recs[0].new_, "浮动→内嵌 / 段落格式归一化");
  EXPECT_TRUE(alt.root().find("{" + docx::MC_NS + "}Fallback").find(docx::WPR + "anchor"));
}

TEST(Pictures, PictureParagraphFormat) {
  const struct { const char* name; std::string ppr; bool changed; const char* want; } CASES[] = {
      {"no properties", "", true, "jc(val=center)"},
      {"new jc between spacing and the mark's run properties", R"(<w:pPr><w:spacing w:before="0"/><w:rPr><w:b/></w:rPr></w:pPr>)",
       true, "spacing(before=0) jc(val=center) rPr"},
      {"already centred", R"(<w:pPr><w:jc w:val="center"/></w:pPr>)", false, "jc(val=center)"},
      {"both becomes center", R"(<w:pPr><w:jc w:val="both"/></w:pPr>)", true, "jc(val=center)"},
      {"jc without a value", R"(<w:pPr><w:jc/></w:pPr>)", true, "jc(val=center)"},
      {"exact line height becomes single",
       R"(<w:pPr><w:spacing w:lineRule="exact" w:line="400" w:before="120"/><w:jc w:val="center"/></w:pPr>)", true,
       "spacing(lineRule=auto,line=240,before=120) jc(val=center)"},
      {"at least stays", R"(<w:pPr><w:spacing w:lineRule="atLeast" w:line="400"/><w:jc w:val="center"/></w:pPr>)", false,
       "spacing(lineRule=atLeast,line=400) jc(val=center)"},
      {"first-line indent only: removed", R"(<w:pPr><w:ind w:firstLineChars="200" w:firstLine="480"/><w:jc w:val="center"/></w:pPr>)",
       true, "jc(val=center)"},
      {"left kept", R"(<w:pPr><w:ind w:left="420" w:firstLine="480"/><w:jc w:val="center"/></w:pPr>)", true,
       "ind(left=420) jc(val=center)"},
      {"hanging only stays", R"(<w:pPr><w:ind w:hanging="420"/><w:jc w:val="center"/></w:pPr>)", false,
       "ind(hanging=420) jc(val=center)"},
      {"an empty ind is removed", R"(<w:pPr><w:ind/><w:jc w:val="center"/></w:pPr>)", true, "jc(val=center)"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc("<w:p>" + c.ppr + "<w:r><w:t>\u3000 </w:t>" + drawing(false, "1000000", "1000000") + "</w:r></w:p>");
    Element p = fixture::first_p(d);
    EXPECT_EQ(_normalize_image_para_format(p), c.changed);
    EXPECT_TRUE(p.child_at(0).is(docx::W_PPR));
    EXPECT_EQ(fixture::kids(p.child(docx::W_PPR)), c.want);
  }
  // Text beside the picture: nothing changes.
  auto d = fixture::doc(R"(<w:p><w:pPr><w:jc w:val="left"/></w:pPr><w:r><w:t>图1</w:t></w:r></w:p>)");
  EXPECT_FALSE(_normalize_image_para_format(fixture::first_p(d)));
  EXPECT_EQ(fixture::kids(fixture::first_p(d).child(docx::W_PPR)), "jc(val=left)");
}

// A picture line as wide as the text (8306 twips here: 5274310 EMU) shows the same at
// the left, justified or centred: its alignment is no change the reader would see, and
// the pass records none. So does a line of pictures that wrap, each line they take
// filled (two pictures as wide as the text, one above the other). A narrower picture, or
// one on an indented line, is centred; an over-wide one is scaled to the text's width and
// keeps its alignment.
TEST(Pictures, APictureThatFillsItsLineKeepsItsAlignment) {
  const std::string JUSTIFIED = R"(<w:pPr><w:jc w:val="both"/></w:pPr>)";
  const struct {
    const char* name;
    std::string ppr;
    const char* cx;
    const char* want_jc;
    const char* record;
    int pictures = 1;
  } CASES[] = {
      {"as wide as the text", JUSTIFIED, "5274310", "both", ""},
      {"within a hundredth of it", JUSTIFIED, "5230000", "both", ""},
      {"a little wider, still not scaled", JUSTIFIED, "5300000", "both", ""},
      {"0.3 cm short of it", JUSTIFIED, "5166310", "center", "段落格式归一化"},
      {"at the left by default", "", "5274310", "", ""},
      {"narrower", JUSTIFIED, "4000000", "center", "段落格式归一化"},
      {"on an indented line", R"(<w:pPr><w:ind w:left="420"/><w:jc w:val="both"/></w:pPr>)", "5274310", "center",
       "段落格式归一化"},
      {"over-wide", JUSTIFIED, "6000000", "both", "超宽缩放"},
      {"two as wide as the text, one under the other", JUSTIFIED, "5274310", "both", "", 2},
      {"two of half its width side by side", JUSTIFIED, "2637155", "both", "", 2},
      {"three of half its width: the second line half empty", JUSTIFIED, "2637155", "center", "段落格式归一化", 3},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    std::string drawings;
    for (int k = 0; k < c.pictures; ++k) drawings += drawing(false, c.cx, "1000000");
    auto d = fixture::doc(pic_p(drawings, "", c.ppr) + SECT);
    EXPECT_EQ(news(_normalize_images(d.root())), c.record);
    EXPECT_EQ(fixture::first_p(d).child(docx::W_PPR).child(docx::W_JC).attr(docx::W_VAL), c.want_jc);
    EXPECT_EQ(news(_normalize_images(d.root())), "");  // a second pass changes nothing
  }
}

namespace {

/// A floating Word shape (wps:wsp) with a text-box label, as a flowchart box is drawn.
std::string shape(const std::string& label, const std::string& y) {
  return R"(<w:drawing><wp:anchor distT="0" distB="0" distL="0" distR="0" simplePos="0" relativeHeight="3" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1">)"
         R"(<wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="column"><wp:posOffset>1872020</wp:posOffset></wp:positionH>)"
         R"(<wp:positionV relativeFrom="paragraph"><wp:posOffset>)" + y + R"(</wp:posOffset></wp:positionV>)"
         R"(<wp:extent cx="1656000" cy="324000"/><wp:wrapTopAndBottom/><wp:docPr id="5" name="box"/><wp:cNvGraphicFramePr/>)"
         R"(<a:graphic><a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><wps:wsp>)"
         R"(<wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="1656000" cy="324000"/></a:xfrm><a:prstGeom prst="rect"/></wps:spPr>)"
         R"(<wps:txbx><w:txbxContent><w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:t>)" + label +
         R"(</w:t></w:r></w:p></w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing>)";
}

}  // namespace

TEST(Pictures, ShapesAndPicturesBesideTextKeepTheirPlaces) {
  const struct { const char* name; std::string body; std::size_t anchors_left; } CASES[] = {
      {"a flowchart of separate floating boxes", pic_p(shape("开始", "76200") + shape("结束", "616200"), "", ""), 2},
      {"one floating shape alone", pic_p(shape("开始", "76200"), "", ""), 1},
      {"a picture anchored in a sentence",
       "<w:p><w:r><w:t>其典型结构如图2-1所示</w:t></w:r><w:r>" + drawing(true, "1000", "500") +
           "</w:r><w:r><w:t>，各层之间通过前向连接。</w:t></w:r></w:p>",
       1},
      {"a picture anchored in its caption line", pic_p(drawing(true, "1000", "500"), "深度可分离卷积结构示意图"), 1},
      {"a picture alone on its line", pic_p(drawing(true, "1000", "500")), 0},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(c.body + SECT);
    const std::string text_before = _text_of(d.root());
    _normalize_images(d.root());
    EXPECT_EQ(d.root().iter(docx::WPR + "anchor").size(), c.anchors_left);
    EXPECT_EQ(_text_of(d.root()), text_before);
  }
}

// A text box holding a formula and its number, a little wider than the text: its text
// would wrap anew in a narrower box, and its height, shrunk with it, would cut it off.
TEST(Pictures, AnOverWideTextBoxKeepsItsSize) {
  std::string box = shape("曼哈顿距离\t式（2）", "0");
  const std::string narrow = R"(cx="1656000")", wide = R"(cx="5339715")";  // the frame and the shape
  for (std::size_t at; (at = box.find(narrow)) != std::string::npos;) box.replace(at, narrow.size(), wide);
  const std::string body = pic_p(box, "曼哈顿距离是简化欧式距离而产生。", "") + pic_p(drawing(false, "5339715", "100")) + SECT;
  auto d = fixture::doc(body);
  const auto recs = _normalize_images(d.root());
  ASSERT_EQ(recs.size(), 1u);  // the picture only
  EXPECT_EQ(recs[0].new_, "超宽缩放");
  const auto extents = d.root().iter(docx::WPR + "extent");
  ASSERT_EQ(extents.size(), 2u);
  EXPECT_EQ(extents[0].attr("cx"), "5339715");
  EXPECT_EQ(extents[0].attr("cy"), "324000");
  EXPECT_EQ(extents[1].attr("cx"), std::to_string(WIDTH));
}

TEST(Pictures, ALineOfFloatingDrawingsShowsNothingOfItsOwnFormat) {
  // A left-aligned, indented line at an exact height that holds only floating shapes: a
  // shape placed from the column stands where it is placed, one placed from the character
  // moves with the line's alignment and indent.
  const std::string ppr = R"(<w:pPr><w:spacing w:line="400" w:lineRule="exact"/><w:ind w:firstLine="480"/>)"
                          R"(<w:jc w:val="left"/></w:pPr>)";
  // Two pictures on one line stay floating.
  const std::string two = drawing(true, "1000", "500") + drawing(true, "1000", "500");
  std::string from_character = two;
  for (std::size_t at; (at = from_character.find(R"(relativeFrom="column")")) != std::string::npos;)
    from_character.replace(at, 21, R"(relativeFrom="character")");
  const struct { const char* name; std::string body; const char* want_new; } CASES[] = {
      {"a shape placed from the column", pic_p(shape("开始", "76200"), "", ppr), ""},
      {"two pictures placed from the column", pic_p(two, "", ppr), ""},
      {"two pictures placed from the character", pic_p(from_character, "", ppr), "段落格式归一化"},
      // Word writes a VML copy of each shape for older readers; nobody sees it.
      {"a shape placed from the column, with its VML fallback",
       pic_p("<mc:AlternateContent><mc:Choice Requires=\"wps\">" + shape("", "76200") +
                 "</mc:Choice><mc:Fallback><w:pict><v:rect/></w:pict></mc:Fallback></mc:AlternateContent>",
             "", ppr),
       ""},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(c.body + SECT);
    EXPECT_EQ(news(_normalize_images(d.root())), c.want_new);
  }
}

TEST(Pictures, APictureLineShowsItsPictureWholeAndCentred) {
  // Normal fixes the line at 20 pt and indents two characters, as many school templates do.
  const std::string styles_xml =
      R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="1"><w:name w:val="Normal"/><w:pPr>)"
      R"(<w:spacing w:line="400" w:lineRule="exact"/><w:ind w:firstLine="480" w:firstLineChars="200"/></w:pPr></w:style>)"
      // A template's own picture style, which centres its line.
      R"(<w:style w:type="paragraph" w:styleId="pic"><w:name w:val="论文图片"/><w:pPr><w:keepNext/>)"
      R"(<w:spacing w:beforeLines="25" w:before="25"/><w:jc w:val="center"/></w:pPr></w:style></w:styles>)";
  const auto styles_doc = docx::XmlDoc::parse(styles_xml);
  const docx::StylesMap styles = docx::styles_from_root(styles_doc.root());
  const struct { const char* name; std::string ppr; bool changed; const char* want; } CASES[] = {
      {"newly inline picture under Normal's exact height", "", true,
       "spacing(lineRule=auto,line=240) ind(firstLine=0,firstLineChars=0) jc(val=center)"},
      {"explicit zero indent and single spacing stay",
       R"(<w:pPr><w:spacing w:line="240" w:lineRule="auto"/><w:ind w:firstLine="0" w:firstLineChars="0"/><w:jc w:val="center"/></w:pPr>)",
       false, "spacing(line=240,lineRule=auto) ind(firstLine=0,firstLineChars=0) jc(val=center)"},
      {"own indent becomes zero, not Normal's",
       R"(<w:pPr><w:spacing w:line="240" w:lineRule="auto"/><w:ind w:firstLine="480"/><w:jc w:val="center"/></w:pPr>)",
       true, "spacing(line=240,lineRule=auto) ind(firstLine=0,firstLineChars=0) jc(val=center)"},
      {"a line its style centres is centred", R"(<w:pPr><w:pStyle w:val="pic"/><w:spacing w:before="78"/></w:pPr>)",
       false, "pStyle(val=pic) spacing(before=78)"},
      {"its own left alignment over the style's centre",
       R"(<w:pPr><w:pStyle w:val="pic"/><w:jc w:val="left"/></w:pPr>)", true, "pStyle(val=pic) jc(val=center)"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc("<w:p>" + c.ppr + "<w:r>" + drawing(false, "2000000", "1500000") + "</w:r></w:p>" + SECT);
    Element p = fixture::first_p(d);
    EXPECT_EQ(_normalize_image_para_format(p, &styles), c.changed);
    EXPECT_EQ(fixture::kids(p.child(docx::W_PPR)), c.want);
    EXPECT_FALSE(_normalize_image_para_format(p, &styles));  // a second run changes nothing
  }
  // An exact height clips only what is taller than it: an icon no taller than the 20 pt
  // line (254000 EMU) shows whole, and its line keeps its height; one a point taller loses it.
  const std::string centred = R"(<w:pPr><w:ind w:firstLine="0" w:firstLineChars="0"/><w:jc w:val="center"/></w:pPr>)";
  for (const auto& [cy, own_exact, changed] : {std::tuple{"254000", false, false}, std::tuple{"254000", true, false},
                                                std::tuple{"266700", false, true}, std::tuple{"266700", true, true}}) {
    SCOPED_TRACE(std::string(cy) + (own_exact ? " own exact" : " Normal's exact"));
    std::string ppr = centred;
    if (own_exact) ppr.insert(7, R"(<w:spacing w:line="400" w:lineRule="exact"/>)");
    auto d = fixture::doc("<w:p>" + ppr + "<w:r>" + drawing(false, "300000", cy) + "</w:r></w:p>" + SECT);
    EXPECT_EQ(_normalize_image_para_format(fixture::first_p(d), &styles), changed);
  }
  // An inline drawing whose boxes hold words (a flowchart's steps) is a picture line all
  // the same; a floating box's line clips nothing and stays.
  std::string inline_box = shape("采样", "0");
  inline_box.replace(inline_box.find("<wp:anchor"), inline_box.find("<wp:extent") - inline_box.find("<wp:anchor"),
                     "<wp:inline>");
  inline_box.replace(inline_box.find("<wp:wrapTopAndBottom/>"), std::string("<wp:wrapTopAndBottom/>").size(), "");
  inline_box.replace(inline_box.find("</wp:anchor>"), std::string("</wp:anchor>").size(), "</wp:inline>");
  for (const auto& [drawn, changed] : {std::pair{inline_box, true}, std::pair{shape("采样", "0"), false}}) {
    auto d = fixture::doc(R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r>)" + drawn + "</w:r></w:p>" + SECT);
    Element p = fixture::first_p(d);
    EXPECT_EQ(_normalize_image_para_format(p, &styles), changed);
  }
}

namespace {

/// A paragraph that closes an A4 section with these margins (w:pgMar attributes) and extras.
std::string section_break(const std::string& pgmar, const std::string& extra = "") {
  return R"(<w:p><w:pPr><w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar )" + pgmar + "/>" + extra +
         "</w:sectPr></w:pPr></w:p>";
}

/// The same section properties closing the body.
std::string sect(const std::string& pgmar, const std::string& extra = "") {
  return R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar )" + pgmar + "/>" + extra + "</w:sectPr>";
}

}  // namespace

TEST(Pictures, SectionTextWidth) {
  const long long FALLBACK = 123;
  const std::string MAR = R"(w:left="1800" w:right="1800")";
  const Json margins = fixture::spec(R"({"spec":{"page":{"left_cm":3.0,"right_cm":"2.5"}}})");
  const struct { const char* name; std::string sect; Json profile; long long want; } CASES[] = {
      {"page less margins", sect(MAR), Json(), WIDTH},
      {"the gutter narrows the text", sect(R"(w:left="1588" w:right="1588" w:gutter="284")"), Json(),
       (A4_W - 1588 * 2 - 284) * 635},
      {"profile margins first", sect(MAR), margins, A4_W * 635 - 1080000 - 900000},
      {"two equal columns share what the space leaves", sect(MAR, R"(<w:cols w:num="2" w:space="420"/>)"), Json(),
       (WIDTH - 420 * 635) / 2},
      {"columns of their own widths: the widest",
       sect(MAR, R"(<w:cols w:num="2" w:equalWidth="0"><w:col w:w="3000" w:space="300"/><w:col w:w="5000"/></w:cols>)"),
       Json(), 5000 * 635},
      {"one column", sect(MAR, R"(<w:cols w:space="425"/>)"), Json(), WIDTH},
      {"no page width", R"(<w:sectPr><w:pgMar w:left="1"/></w:sectPr>)", Json(), FALLBACK},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(c.sect);
    EXPECT_EQ(_section_text_width_emu(d.root().find(docx::W_SECTPR), c.profile, FALLBACK), c.want);
  }
}

TEST(Pictures, APictureFitsTheSectionItStandsIn) {
  // A cover section with wide margins (8.5 cm of text), then the body's 1800-twip margins.
  const std::string COVER = section_break(R"(w:left="3402" w:right="3119")");
  const long long cover_w = (A4_W - 3402 - 3119) * 635;
  auto d = fixture::doc(pic_p(drawing(false, "4000000", "1000")) + COVER + pic_p(drawing(false, "5273040", "1737360")) +
                        pic_p(drawing(false, "6000000", "1000")) + sect(R"(w:left="1800" w:right="1800")"));
  const std::vector<Element> pics = d.root().iter(docx::WPR + "extent");
  _normalize_images(d.root());
  EXPECT_EQ(pics[0].attr("cx"), num::format_int(cover_w));  // wider than the cover's text
  EXPECT_EQ(pics[1].attr("cx"), "5273040");                  // fits the body, whatever the cover
  EXPECT_EQ(pics[2].attr("cx"), num::format_int(WIDTH));
}

TEST(Pictures, AFloatingPictureOverBlankLinesKeepsFloating) {
  // The author made room for a floating chart with empty lines; made inline, the chart
  // would push them under itself and open a gap before its caption.
  const std::string BLANK = R"(<w:p><w:pPr><w:ind w:firstLine="480"/></w:pPr></w:p>)";
  const std::string CAPTION = "<w:p><w:r><w:t>图4-13 右比目鱼肌新陈代谢率对比</w:t></w:r></w:p>";
  std::string top_and_bottom = drawing(true, "1000", "500");
  top_and_bottom.replace(top_and_bottom.find(R"(<wp:wrapSquare wrapText="bothSides"/>)"), 37, "<wp:wrapTopAndBottom/>");
  const struct { const char* name; std::string body; std::size_t anchors_left; const char* record; } CASES[] = {
      {"wrapped around, over blank lines", pic_p(drawing(true, "1000", "500")) + BLANK + BLANK + CAPTION, 1, ""},
      {"wrapped around, its caption next", pic_p(drawing(true, "1000", "500")) + CAPTION, 0, "浮动→内嵌"},
      {"above and below only: the blank lines stand below it either way", pic_p(top_and_bottom) + BLANK + CAPTION, 0,
       "浮动→内嵌"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(c.body + SECT);
    const std::size_t paras_before = d.root().iter(docx::W_P).size();
    EXPECT_EQ(news(_normalize_images(d.root())), c.record);
    EXPECT_EQ(d.root().iter(docx::WPR + "anchor").size(), c.anchors_left);
    EXPECT_EQ(d.root().iter(docx::W_P).size(), paras_before);
  }
}

TEST(Pictures, APictureKeepsTheAlignmentItSharesWithWhatStandsBesideIt) {
  const std::string LEFT = R"(<w:pPr><w:jc w:val="both"/></w:pPr>)";
  const auto cell = [&](const std::string& label_ppr) {
    return R"(<w:tbl><w:tr><w:tc><w:tcPr><w:tcW w:w="4300" w:type="dxa"/></w:tcPr>)" +
           pic_p(drawing(false, "2519680", "2369185"), "", LEFT) +
           (label_ppr == "none" ? "" : "<w:p>" + label_ppr + "<w:r><w:t>(a) 田径</w:t></w:r></w:p>") +
           "</w:tc></w:tr></w:tbl><w:p/>";
  };
  // Arrows placed from the column between a row of inline boxes: moving the row parts it
  // from its arrows.
  const std::string ROW = pic_p(shape("", "515620") + drawing(false, "1549400", "1061720") + drawing(false, "1808480", "1061720"), "",
                                R"(<w:pPr><w:spacing w:line="400" w:lineRule="exact"/><w:ind w:firstLine="480"/>)"
                                R"(<w:jc w:val="left"/></w:pPr>)");
  // A picture its author moved towards the middle with typed blanks: centring the line
  // would push it past the middle by the blanks' width.
  const std::string SPACED = "<w:p>" + LEFT + R"(<w:r><w:t xml:space="preserve">                  </w:t></w:r><w:r>)" +
                             drawing(false, "2519680", "2369185") + "</w:r></w:p><w:p/>";
  const struct { const char* name; std::string body; const char* want_jc; const char* record; } CASES[] = {
      {"a sub-figure above its justified label", cell(LEFT), "both", ""},
      {"a picture placed by typed blanks", SPACED, "both", ""},
      {"a sub-figure above its centred label", cell(R"(<w:pPr><w:jc w:val="center"/></w:pPr>)"), "center",
       "段落格式归一化"},
      {"a picture alone in its cell", cell("none"), "center", "段落格式归一化"},
      {"a row of boxes among floating arrows", ROW, "left", "段落格式归一化"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(c.body + SECT);
    EXPECT_EQ(news(_normalize_images(d.root())), c.record);
    const Element line = docx::owning_paragraph(d.root().find(docx::WPR + "inline"));
    EXPECT_EQ(line.child(docx::W_PPR).child(docx::W_JC).attr(docx::W_VAL), c.want_jc);
  }
}

// A flowchart drawn over three lines: floating arrows hung from the empty line above a row
// of inline boxes, the row on a line of exact height, a floating box hung from the line
// below. Growing the row's line to show its boxes whole would leave the arrows above the
// boxes and move the box below away from its arrow: the row keeps its line and its place.
// Floating parts placed from the page do not move with the lines; a floating picture is a
// figure of its own, and a caption that carries a floating shape is a line of text: beside
// those the row's line shows its boxes whole.
TEST(Pictures, ARowOfBoxesDrawnWithTheLinesBesideItKeepsItsLine) {
  std::string box = shape("采样", "0");
  box.replace(box.find("<wp:anchor"), box.find("<wp:extent") - box.find("<wp:anchor"), "<wp:inline>");
  box.replace(box.find("<wp:wrapTopAndBottom/>"), std::string("<wp:wrapTopAndBottom/>").size(), "");
  box.replace(box.find("</wp:anchor>"), std::string("</wp:anchor>").size(), "</wp:inline>");
  const std::string ROW = pic_p(box + box, "", R"(<w:pPr><w:spacing w:line="400" w:lineRule="exact"/><w:jc w:val="left"/></w:pPr>)");
  const std::string ARROWS = pic_p(shape("", "180794"), "", "");
  std::string from_page = shape("", "180794");
  from_page.replace(from_page.find(R"(relativeFrom="paragraph")"), std::string(R"(relativeFrom="paragraph")").size(),
                    R"(relativeFrom="page")");
  const char* KEPT = "spacing(line=400,lineRule=exact) jc(val=left)";
  const char* WHOLE = "spacing(line=240,lineRule=auto) jc(val=center)";
  const struct { const char* name; std::string before, after; const char* want; } CASES[] = {
      {"arrows hung from the line above", ARROWS, "", KEPT},
      {"a box hung from the line below", "", pic_p(shape("加入新陈代谢探针", "85634"), "", ""), KEPT},
      {"nothing beside it", "", "", WHOLE},
      {"a shape placed from the page above", pic_p(from_page, "", ""), "", WHOLE},
      {"a floating picture above", pic_p(drawing(true, "1000000", "500000"), "", ""), "", WHOLE},
      {"a caption below that carries a floating shape", "", pic_p(shape("", "0"), "图4-7 流程示意图", ""), WHOLE},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto d = fixture::doc(c.before + ROW + c.after + SECT);
    const Element row = docx::owning_paragraph(d.root().find(docx::WPR + "inline"));
    EXPECT_EQ(_normalize_image_para_format(row), c.want != std::string(KEPT));
    EXPECT_EQ(fixture::kids(row.child(docx::W_PPR)), c.want);
  }
}
