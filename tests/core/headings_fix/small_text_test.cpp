#include <gtest/gtest.h>

#include "core/doc/xml/names.h"
#include "core/headings_fix/passes.h"
#include "fixture.h"

using namespace headings_fix;
using docx::Element;

namespace {

/// A paragraph whose runs carry the given sizes ("" for a run without a size).
std::string p(const std::string& text, const std::string& sz = "21", const std::string& ppr = "") {
  const std::string rpr = sz.empty() ? "" : R"(<w:rPr><w:sz w:val=")" + sz + R"("/></w:rPr>)";
  return "<w:p>" + ppr + "<w:r>" + rpr + (text.empty() ? "" : "<w:t>" + text + "</w:t>") + "</w:r></w:p>";
}
const std::string TABLE = "<w:tbl><w:tr><w:tc>" + p("单元格小字") + "</w:tc></w:tr></w:tbl>";
const std::string PICTURE = "<w:p><w:r><w:drawing/></w:r></w:p>";
/// The body's prose, in the size asked (12 pt) unless given another.
std::string prose(const std::string& sz = "24") {
  const std::string text = "本文研究学位论文格式的自动检查与修正方法，正文按学校的要求排版。";
  return p(text, sz) + p(text, sz) + p(text, sz);
}
const std::string CHAPTER = p("第一章 绪论", "32") + prose();

/// Texts of the suspected paragraphs, in document order; first_chap is the chapter (index 0).
std::string suspected(const std::string& body, const Json& body_sz = 24, std::optional<std::size_t> first_chap = 0,
                      std::optional<std::size_t> ref_start = std::nullopt) {
  auto d = fixture::doc(body);
  ParaSet tbl_ps;
  for (Element tbl : d.root().iter(docx::W_TBL))
    for (Element q : tbl.iter(docx::W_P)) tbl_ps.insert(q);
  const docx::StylesMap styles = fixture::styles_named({{"TOC1", "toc 1"}});
  ParaSet got = _find_small_text_near_objects(d.root(), body_sz, _caption_targets(d.root()), first_chap, ref_start,
                                              tbl_ps, styles, {});
  std::string out;
  for (Element q : d.root().iter(docx::W_P))
    if (got.count(q)) out += (out.empty() ? "" : " | ") + _text_of(q);
  return out;
}

}  // namespace

TEST(SmallText, ParagraphsBesideTablesAndPictures) {
  std::string line80, line81;
  for (int i = 0; i < 80; ++i) line80 += "字";
  line81 = line80 + "字";
  const struct { const char* name; std::string body; const char* want; } CASES[] = {
      {"a 10.5 pt note under a table", CHAPTER + TABLE + p("数据来自问卷调查结果"), "数据来自问卷调查结果"},
      {"only one half-point smaller", CHAPTER + TABLE + p("数据来自问卷", "23"), ""},
      {"size from the style only", CHAPTER + TABLE + p("数据来自问卷", ""), ""},
      {"two positions before a table", CHAPTER + p("上方小字") + p("正文", "24") + TABLE, "上方小字"},
      {"three positions away, a bookmark counting as one", CHAPTER + TABLE + p("正文", "24") +
                                                                R"(<w:bookmarkStart w:id="1" w:name="b"/>)" + p("远处小字"),
       ""},
      {"next to a picture paragraph", CHAPTER + PICTURE + p("这是一张示意图"), "这是一张示意图"},
      {"a recognised caption is not suspected", CHAPTER + p("表1 数据") + TABLE, ""},
      {"inside a content control", CHAPTER + TABLE + "<w:sdt><w:sdtContent>" + p("控件内小字") + "</w:sdtContent></w:sdt>", ""},
      {"the chapter heading itself", p("第一章 绪论") + TABLE, ""},
      {"an empty paragraph without runs", CHAPTER + TABLE + "<w:p/>", ""},
      {"80 characters", CHAPTER + TABLE + p(line80), line80.c_str()},
      {"81 characters", CHAPTER + TABLE + p(line81), ""},
      {"a contents line", CHAPTER + TABLE + p("目录小字", "21", R"(<w:pPr><w:pStyle w:val="TOC1"/></w:pPr>)"), ""},
      {"a structural title", CHAPTER + TABLE + p("参考文献"), ""},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(suspected(c.body), c.want);
  }
  // A paragraph without text whose only run is small is within the length limit.
  auto d = fixture::doc(CHAPTER + TABLE + p(""));
  EXPECT_EQ(_find_small_text_near_objects(d.root(), 24, {}, 0, std::nullopt, {}, {}, {}).size(), 1u);
}

TEST(SmallText, BodySizeAndZone) {
  const std::string body = CHAPTER + TABLE + p("小字说明") + p("参考文献", "32") + TABLE + p("文献后小字");
  EXPECT_EQ(suspected(body, 24, 0, 7), "小字说明");  // at and after ref_start: never
  EXPECT_EQ(suspected(body, "24", 0, 7), "小字说明");  // a size given as text reads too
  EXPECT_EQ(suspected(body, 21, 0, 7), "");            // 21 is not under 21 - 1
  // A line in the size of the thesis's own body is body text, whatever size is asked:
  // set in 10.5 pt like the prose around it, it is not smaller than the body.
  const std::string small_body = p("第一章 绪论", "32") + prose("21") + PICTURE + p("下图是本系统的总功能模块图：");
  EXPECT_EQ(suspected(small_body, 24), "");
  EXPECT_EQ(suspected(small_body + p("数据来自问卷", "16"), 24), "数据来自问卷");  // smaller than both
  for (const Json& none : {Json(), Json(0), Json("abc")}) EXPECT_EQ(suspected(body, none), "") << none.dump();
  // Without a first chapter, everything before the reference heading is in reach.
  EXPECT_EQ(suspected(TABLE + p("封面小字") + CHAPTER, 24, std::nullopt), "封面小字");
}

TEST(SmallText, ExplicitSizeOfAParagraph) {
  const struct { const char* name; std::string para; std::optional<long long> want; } CASES[] = {
      {"first sized run decides", R"(<w:p><w:r><w:t>a</w:t></w:r><w:r><w:rPr><w:sz w:val="18"/></w:rPr><w:t>b</w:t></w:r></w:p>)", 18},
      {"fractional size skipped", R"(<w:p><w:r><w:rPr><w:sz w:val="21.5"/></w:rPr></w:r><w:r><w:rPr><w:sz w:val="18"/></w:rPr></w:r></w:p>)", 18},
      {"a field-character run counts", R"(<w:p><w:r><w:rPr><w:sz w:val="20"/></w:rPr><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:rPr><w:sz w:val="24"/></w:rPr><w:t>x</w:t></w:r></w:p>)", 20},
      {"inside a hyperlink", R"(<w:p><w:hyperlink><w:r><w:rPr><w:sz w:val="19"/></w:rPr><w:t>x</w:t></w:r></w:hyperlink></w:p>)", 19},
      {"paragraph mark and szCs are not read", R"(<w:p><w:pPr><w:rPr><w:sz w:val="18"/></w:rPr></w:pPr><w:r><w:rPr><w:szCs w:val="18"/></w:rPr><w:t>x</w:t></w:r></w:p>)", std::nullopt},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(_para_font_size_half_pt(fixture::first_p(fixture::doc(c.para))), c.want);
  }
}
