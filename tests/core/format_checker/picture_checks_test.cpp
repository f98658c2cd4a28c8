// The pictures the check lists among what the fix repairs: each change the picture pass
// will make, named by the picture's caption, nothing for a picture it leaves, and nothing
// again once the pass has run.
#include <gtest/gtest.h>

#include "checker_fixture.h"
#include "core/format_checker/fix_reading.h"
#include "core/format_checker/report.h"
#include "core/headings_fix/passes.h"

using namespace format_checker;
using checkerfix::para;
using Issues = std::vector<check_issue>;

namespace {

const std::string SECT = R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:left="1800" w:right="1800"/></w:sectPr>)";
constexpr const char* NARROW = "3000000";  // EMU, within the 5274310 of the text
constexpr const char* WIDE = "7000000";

/// A picture `cx` EMU wide, floating (placed from the column) or inline.
std::string drawing(bool floating, const std::string& cx) {
  return testsupport::picture_drawing(floating, cx, "2000000", false);
}

const std::string CENTRED = R"(<w:pPr><w:jc w:val="center"/></w:pPr>)";

/// A picture line (`ppr` its paragraph properties) and its caption under it.
std::string figure(const std::string& drawings, const std::string& caption, const std::string& ppr = CENTRED) {
  return "<w:p>" + ppr + "<w:r>" + drawings + "</w:r></w:p>" + para(caption, R"(<w:jc w:val="center"/>)");
}

std::string thesis_with(const std::string& figures) {
  return para("第一章 绪论") + para("本章介绍研究背景与意义，说明全文的结构安排。") + figures + SECT;
}

Issues pictures_of(const checkerfix::Thesis& t, const Json& profile = Json()) {
  return check_pictures(fix_zones_of(t.doc.root(), t.styles, profile, docx::Element()), t.styles, profile, t.doc.root());
}

}  // namespace

TEST(CheckPictures, EachChangeThePictureWillGetIsListedByItsCaption) {
  const struct { const char* name; std::string figures; Issues want; } CASES[] = {
      {"a floating picture", figure(drawing(true, NARROW), "图1-1 甲"),
       {{"中", "图片「图1-1 甲」浮动于文字之上，应改为嵌入型（随文字排列）"}}},
      {"an inline picture wider than the text", figure(drawing(false, WIDE), "图1-1 甲"),
       {{"中", "图片「图1-1 甲」超出版心宽度，应按原比例缩放到版心宽度"}}},
      {"a floating picture wider than the text", figure(drawing(true, WIDE), "图1-1 甲"),
       {{"中", "图片「图1-1 甲」浮动于文字之上，应改为嵌入型（随文字排列）"},
        {"中", "图片「图1-1 甲」超出版心宽度，应按原比例缩放到版心宽度"}}},
      {"a picture line with a first-line indent",
       figure(drawing(false, NARROW), "图1-1 甲", R"(<w:pPr><w:ind w:firstLineChars="200" w:firstLine="480"/></w:pPr>)"),
       {{"低", "图片「图1-1 甲」所在段落应居中、单倍行距、无首行缩进"}}},
      {"a picture line at an exact line height that clips it",
       figure(drawing(false, NARROW), "图1-1 甲",
              R"(<w:pPr><w:spacing w:line="400" w:lineRule="exact"/><w:jc w:val="center"/></w:pPr>)"),
       {{"低", "图片「图1-1 甲」所在段落应居中、单倍行距、无首行缩进"}}},
      {"a picture already right", figure(drawing(false, NARROW), "图1-1 甲"), {}},
      {"a floating picture that shows as a picture line",
       figure(R"(<w:drawing><wp:anchor simplePos="0"><wp:simplePos x="0" y="0"/>)"
              R"(<wp:positionH relativeFrom="column"><wp:align>center</wp:align></wp:positionH>)"
              R"(<wp:positionV relativeFrom="paragraph"><wp:posOffset>0</wp:posOffset></wp:positionV>)"
              R"(<wp:extent cx="3000000" cy="2000000"/><wp:wrapTopAndBottom/><wp:docPr id="1" name="P"/>)"
              R"(<a:graphic><a:graphicData><pic:pic/></a:graphicData></a:graphic></wp:anchor></w:drawing>)",
              "图1-1 甲"),
       {}},
      {"a floating picture beside text stays where its author set it",
       "<w:p><w:r>" + drawing(true, NARROW) + "</w:r><w:r><w:t>如图所示，系统由三部分组成。</w:t></w:r></w:p>", {}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const checkerfix::Thesis t(thesis_with(c.figures));
    EXPECT_EQ(pictures_of(t), c.want);
  }
}

TEST(CheckPictures, APictureOfTheFrontMatterIsNoFinding) {
  // The fix leaves a cover's and an abstract's drawings as they are.
  const checkerfix::Thesis t(figure(drawing(true, WIDE), "校徽") + thesis_with(""));
  EXPECT_EQ(pictures_of(t), Issues{});
}

TEST(CheckPictures, WhatThePassChangesIsListedAndNothingOnceItRan) {
  const checkerfix::Thesis t(thesis_with(
      figure(drawing(true, NARROW), "图1-1 甲") + figure(drawing(false, WIDE), "图1-2 乙") +
      figure(drawing(false, NARROW), "图1-3 丙", R"(<w:pPr><w:ind w:firstLine="480"/></w:pPr>)") +
      figure(drawing(false, NARROW), "图1-4 丁")));
  const Issues before = pictures_of(t);
  EXPECT_EQ(before.size(), 3u);
  // The tree the check read is left as it was: the same findings a second time.
  EXPECT_EQ(pictures_of(t), before);
  headings_fix::ParaSet front;
  front.insert(t.paras[0].el);
  const auto records = headings_fix::_normalize_images(t.doc.root(), Json(), front, &t.styles);
  EXPECT_EQ(records.size(), 3u);
  EXPECT_EQ(pictures_of(t), Issues{});
}

TEST(CheckPictures, TheFindingsStandAmongWhatTheFixRepairs) {
  const checkerfix::Thesis t(thesis_with(figure(drawing(true, NARROW), "图1-1 甲") + figure(drawing(true, NARROW), "图1-2 乙")));
  const diagnosis d = _diagnose(Json(), t.doc.pkg, t.doc.root());
  const auto [automatic, manual] = _split_issues(d.all_issues);
  EXPECT_TRUE(checkerfix::has(automatic, "图片浮动于文字之上，应改为嵌入型（随文字排列）：共 2 处（例如 「图1-1 甲」、「图1-2 乙」）"));
  EXPECT_FALSE(checkerfix::has(manual, "浮动"));
  // With a school's profile too.
  EXPECT_TRUE(checkerfix::has(_diagnose(Json{{"levels", Json::object()}, {"source", "x"}}, t.doc.pkg, t.doc.root()).all_issues,
                              "应改为嵌入型"));
}
