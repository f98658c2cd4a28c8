// The profile summary: one table of profiles and the lines they give.
#include "gui/model/profile_summary.h"

#include <gtest/gtest.h>

#include "gui/model/manual_profile.h"

namespace {

using gui::profile_summary;

std::vector<std::string> lines(const char* json) { return profile_summary(js::parse(json)); }

TEST(ProfileSummary, LinesOfProfiles) {
  using L = std::vector<std::string>;
  struct Case {
    const char* profile;
    L lines;
  } cases[] = {
      {"{}", L{"（未从模板提取到明确的格式要求，将按通用规范处理。）"}},
      {R"({"levels":{"body":{"zh_font":"宋体","sz":24,"indent_chars":2,"line_val":20}}})",
       L{"· 正文：字体 宋体，英文 Times New Roman(默认)，字号 12，首行缩进 2 字符，行距 固定值20磅"}},
      // the spacing as the findings name it, by its rule: a least height is no exact one
      {R"({"levels":{"body":{"line_rule":"atLeast","line_val":25}}})", L{"· 正文：英文 Times New Roman(默认)，行距 最小值25磅"}},
      {R"({"levels":{"body":{"line_rule":"exact","line_val":"20"}}})", L{"· 正文：英文 Times New Roman(默认)，行距 固定值20磅"}},
      {R"({"levels":{"body":{"line_rule":"auto","line_val":360}}})", L{"· 正文：英文 Times New Roman(默认)，行距 1.5倍行距"}},
      {R"({"levels":{"body":{"line_rule":"single","line_val":240}}})", L{"· 正文：英文 Times New Roman(默认)，行距 单倍行距"}},
      {R"({"spec":{"body":{"line_rule":"atLeast","line_val":"22"}}})", L{"· 正文：英文 Times New Roman(默认)，行距 最小值22磅"}},
      // a value as the check reads it; one that reads as no spacing, as stored
      {R"({"levels":{"body":{"line_rule":"exact","line_val":"20磅"}}})", L{"· 正文：英文 Times New Roman(默认)，行距 固定值20磅"}},
      {R"({"levels":{"body":{"line_rule":"exact","line_val":"固定"}}})", L{"· 正文：英文 Times New Roman(默认)，行距 固定 磅"}},
      // margins: the comments' requirement; the template's own page setup only named as
      // such, since neither the check nor the fix applies it (0 counts as missing)
      {R"({"spec":{"page":{"top_cm":2.5,"bottom_cm":2.5,"left_cm":3.0,"right_cm":2.5}}})",
       L{"· 页边距：上 2.5 下 2.5 左 3.0 右 2.5（厘米）"}},
      {R"({"spec":{"page":{"top_cm":0}},"page":{"top":"1440","bottom":"1440","left":"1800","right":"1800"}})",
       L{"· 页边距：模板未以批注提出要求，检查与修正以模板页面为准（上 2.54 下 2.54 左 3.17 右 3.17 厘米；需要其他值时请在下方填写）"}},
      {R"({"page":{"top":"abc","bottom":"1","left":"1","right":"1"}})", L{"· 页边距：已提取"}},
      {R"({"spec":{"page":null}})", L{"（未从模板提取到明确的格式要求，将按通用规范处理。）"}},
      {R"({"spec":{"page":{"top_cm":"2.5"}}})", L{"· 页边距：上 2.5 下 — 左 — 右 —（厘米）"}},
      // body spacing: the root line only when line_val is absent or null, named by the
      // rule the template's style counts it in
      {R"({"body":{"font":"宋体","sz":"21","line":"400","lineRule":"exact"}})",
       L{"· 正文：字体 宋体，英文 Times New Roman(默认)，字号 10.5，行距 固定值20磅"}},
      {R"({"body":{"line":"360","lineRule":""}})", L{"· 正文：英文 Times New Roman(默认)，行距 1.5倍行距"}},
      {R"({"body":{"line":"500","lineRule":"atLeast"}})", L{"· 正文：英文 Times New Roman(默认)，行距 最小值25磅"}},
      {R"({"body":{"line_val":null,"line":"360"}})", L{"· 正文：英文 Times New Roman(默认)，行距 1.5倍行距"}},
      {R"({"body":{"line":"abc","lineRule":""}})", L{"· 正文：英文 Times New Roman(默认)，行距 abc 磅"}},
      {R"({"body":{"line_val":0,"line":"400"}})", L{"· 正文：英文 Times New Roman(默认)"}},
      {R"({"levels":{"body":{"zh_font":"","size":"","name":"正文"}}})", L{"· 正文：英文 Times New Roman(默认)"}},
      // headings: levels, then spec, then the template's styles
      {R"({"levels":{"1":{"size":"小二","align":"center","bold":true}}})",
       L{"· 一级标题：英文 Times New Roman(默认)，字号 小二，对齐 居中，加粗"}},
      {R"({"levels":{"2":{}},"spec":{"h2":{"align":"distribute","en_font":"Arial"}}})",
       L{"· 二级标题：英文 Arial，对齐 distribute"}},
      {R"({"levels":{"3":{}},"spec":{"h3":{}},"headings":{"3":{"font":"黑体","bold":false}}})",
       L{"· 三级标题：字体 黑体，英文 Times New Roman(默认)"}},
      // items: maps give fonts only, texts their first 40 characters
      {R"({"levels":{"abstract":{"sz":24}}})", L{"· 摘要：英文 Times New Roman(默认)"}},
      {R"({"spec":{"reference":"  一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十  "}})",
       L{"· 参考文献：一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"}},
      {R"({"levels":{"toc":{"zh_font":"宋体","en_font":"Arial"}},"spec":{"footnote":"   "}})",
       L{"· 目录：中文字体 宋体，英文 Arial"}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines(c.profile), c.lines) << c.profile;
}

TEST(ProfileSummary, OrderOfLines) {
  const auto got = lines(R"({"levels":{"footnote":{"zh_font":"宋体"},"3":{"bold":true},"body":{"sz":24},"1":{"sz":32}},
                            "spec":{"page":{"top_cm":2,"bottom_cm":2,"left_cm":2,"right_cm":2},"abstract":"摘要居中"}})");
  ASSERT_EQ(got.size(), 6u);
  EXPECT_TRUE(got[0].starts_with("· 页边距："));
  EXPECT_TRUE(got[1].starts_with("· 正文："));
  EXPECT_EQ(got[2], "· 一级标题：英文 Times New Roman(默认)，字号 16");
  EXPECT_EQ(got[3], "· 三级标题：英文 Times New Roman(默认)，加粗");
  EXPECT_EQ(got[4], "· 摘要：摘要居中");
  EXPECT_EQ(got[5], "· 脚注：中文字体 宋体，英文 Times New Roman(默认)");
}

TEST(ProfileSummary, ManualProfileShowsMarginOnlyWithATopMargin) {
  const Json values = js::parse(R"({"page_left":"3","1_zh_font":"黑体"})");
  const auto got = profile_summary(gui::manual::build_manual_profile(values));
  EXPECT_EQ(got, (std::vector<std::string>{"· 一级标题：字体 黑体，英文 Times New Roman(默认)",
                                           "· 参考文献：英文 Times New Roman(默认)"}));
}

}  // namespace
