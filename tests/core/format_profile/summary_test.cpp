// The profile summary block that heads the check and fix reports.
#include <gtest/gtest.h>

#include "core/format_profile/format_profile.h"

using format_profile::_cm;
using format_profile::_pt;
using format_profile::profile_summary_block;

static const char* const NOTICE =
    "⚠️ **未使用学校模板画像**：本次按【通用规范】处理。\n"
    "> 如需按学校模板驱动，请在第①步选择学校模板并重新提取。\n";

TEST(ProfileSummaryBlock, EmptyProfileGivesTheNotice) {
  // Null and an empty object count alike as no profile, and the notice is then the whole output.
  // One key is enough to leave this path, as `source` alone does in the next test.
  EXPECT_EQ(profile_summary_block(nullptr), NOTICE);
  EXPECT_EQ(profile_summary_block(Json::object()), NOTICE);
}

TEST(ProfileSummaryBlock, BareSource) {
  // With nothing extracted, the three heading lines and the body line still appear, with dashes
  // for missing values. The margins line is left out altogether, and the closing warning is the
  // one for no requirements at all, not the one for missing comments.
  EXPECT_EQ(profile_summary_block(Json{{"source", "模板.docx"}}),
            "### 学校模板画像摘要（来源：`模板.docx`）\n"
            "> 批注 0 条 ｜ 标题样式 0 级 ｜ 分级格式要素 0 组\n"
            "- 一级标题：样式（未提取） ｜ 中文字体 — ｜ 英文字体 Times New Roman（默认，模板未指定） ｜ 字号 —\n"
            "- 二级标题：样式（未提取） ｜ 中文字体 — ｜ 英文字体 Times New Roman（默认，模板未指定） ｜ 字号 —\n"
            "- 三级标题：样式（未提取） ｜ 中文字体 — ｜ 英文字体 Times New Roman（默认，模板未指定） ｜ 字号 —\n"
            "- 正文：中文字体 — ｜ 英文字体 Times New Roman（默认，模板未指定） ｜ 字号 — ｜ 首行缩进 — ｜ 行距 —\n"
            "- 参考文献格式：未提取\n"
            "\n"
            "⚠️ **该模板未提取到格式要求**（无标准标题样式，且批注未写明要求）。\n"
            "> 本次修正/检查将退化为【通用规范】，可能无法满足学校精确要求。\n"
            "> 建议：① 确认模板是 Word 文档且内含标题样式或批注；② 换用学校官方模板文件重试。\n");
}

TEST(ProfileSummaryBlock, FullProfile) {
  // The members mix sources and shapes. Level 2 has an empty record, so its font and size fall
  // back to the heading style, "32" half-points showing as 16; level 3's style is a bare id
  // string. The body's font is under `font` instead of `zh_font`, and its `indent_chars` of 0
  // gives way to `firstLineChars`, shown raw as 200.
  const Json profile = Json::parse(R"({
    "source": "青川大学模板.docx",
    "headings": {"1": {"styleId": "Heading1"}},
    "headingStyles": {
      "1": {"level": 1, "styleId": "Heading1", "name": "heading 1", "font": "黑体", "size": "小三", "from_comment": true},
      "2": {"level": 2, "styleId": "a5", "name": "标题 2", "font": "楷体", "size": "32"},
      "3": "Heading3"
    },
    "body": {"styleId": "Normal"},
    "levels": {
      "1": {"zh_font": "黑体", "en_font": "Arial", "size": "小三", "align": "center"},
      "2": {},
      "3": {"sz": 30},
      "body": {"font": "宋体", "sz": "24", "indent_chars": 0, "firstLineChars": "200", "line_rule": "auto", "line_val": 360},
      "reference": {"sz": 21}
    },
    "page": {"top": "1701", "bottom": 1417, "left": "2.5cm"},
    "tables": {"threeLine": true, "note": "x"},
    "refExample": ["[1] 甲", "[2] 乙"],
    "spec": {"reference": null},
    "comment_count": 3
  })");
  // The group count takes entries, not content: its five include the empty level 2. Margins may be
  // text, a number or a ready length, 1701 / 567 giving 3.00cm, and the missing right side gives a
  // dash.
  EXPECT_EQ(profile_summary_block(profile),
            "### 学校模板画像摘要（来源：`青川大学模板.docx`）\n"
            "> 批注 3 条 ｜ 标题样式 3 级 ｜ 分级格式要素 5 组\n"
            "- 一级标题：样式 `Heading1` ｜ 中文字体 黑体 ｜ 英文字体 Arial ｜ 字号 小三 ｜ 对齐 居中\n"
            "- 二级标题：样式 `a5` ｜ 中文字体 楷体 ｜ 英文字体 Times New Roman（默认，模板未指定） ｜ 字号 16\n"
            "- 三级标题：样式 `Heading3` ｜ 中文字体 — ｜ 英文字体 Times New Roman（默认，模板未指定） ｜ 字号 15\n"
            "- 正文：中文字体 宋体 ｜ 英文字体 Times New Roman（默认，模板未指定） ｜ 字号 12 ｜ 首行缩进 200 ｜ 行距 1.5倍行距\n"
            "- 页边距：上 3.00cm ｜ 下 2.50cm ｜ 左 2.5cm ｜ 右 —（模板页面设置，模板未以批注另提要求，检查与修正以此为准）\n"
            "- 参考文献格式：已提取（2 条例）\n");
}

TEST(ProfileSummaryBlock, WarningsAndReferenceLine) {
  // Four empty level records are still entries, so the profile counts as extracted and gets the
  // warning about comments instead; the missing `comment_count` reads as 0.
  const Json empty_levels = Json::parse(R"({"source":"t.docx","levels":{"1":{},"2":{},"3":{},"body":{}},"page":{}})");
  std::string block = profile_summary_block(empty_levels);
  EXPECT_NE(block.find("\n\n⚠️ 该模板**未检测到批注**：以下要素来自模板样式定义，可能与学校要求有出入。\n"
                       "> 学校批注是最权威的格式要求；如学校有含批注的官方模板，请更换后重新提取。\n"),
            std::string::npos)
      << block;
  EXPECT_EQ(block.find("未提取到格式要求"), std::string::npos);
  EXPECT_EQ(block.find("页边距"), std::string::npos) << "an empty page gives no margins line";

  // A non-empty reference record under either `levels` or `spec` marks the format as extracted,
  // even with no examples to count. An empty record does not, although the group count would
  // include it.
  const struct {
    const char* name;
    const char* profile;
    const char* want_line;
  } CASES[] = {
      {"reference in levels, no examples", R"({"source":"t","levels":{"reference":{"sz":21}}})",
       "- 参考文献格式：已提取（0 条例）\n"},
      {"reference in spec only", R"({"source":"t","spec":{"reference":{"sz":21}}})", "- 参考文献格式：已提取（0 条例）\n"},
      {"empty reference records", R"({"source":"t","levels":{"reference":{}},"spec":{"reference":{}}})",
       "- 参考文献格式：未提取\n"},
      {"spec that is not an object", R"({"source":"t","spec":"x"})", "- 参考文献格式：未提取\n"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(profile_summary_block(Json::parse(c.profile)).find(c.want_line), std::string::npos);
  }

  // The comment count as the desktop may write it: a number text is read as a number.
  const struct {
    // JSON text pasted into the profile, so a row picks the type as well as the value. A null
    // reads as 0 and warns; a text that is no number brings no warning.
    const char* count;
    bool warned;
  } COUNTS[] = {{"0", true}, {"\"0\"", true}, {"2", false}, {"\"2\"", false}, {"\"abc\"", false}, {"null", true}};
  for (const auto& c : COUNTS) {
    SCOPED_TRACE(c.count);
    // The body entry under `levels` is needed: with no levels and no heading styles the block ends
    // in the nothing-extracted warning, and the rows that expect the comment warning would fail.
    Json p = Json::parse(std::string(R"({"source":"t","levels":{"body":{}},"comment_count":)") + c.count + "}");
    EXPECT_EQ(profile_summary_block(p).find("未检测到批注") != std::string::npos, c.warned);
  }
}

TEST(ProfileSummaryBlock, ManualProfileAndTheSectionOfTheMargins) {
  // The desktop's manual form: the values are the user's own, not a template's styles.
  const Json manual = Json::parse(
      R"({"source":"手动填写格式","manual":true,"comment_count":0,"headingStyles":{},"levels":{"body":{"sz":24}}})");
  // A `comment_count` of 0 would otherwise bring the missing-comments warning; the `manual` flag
  // puts the note about typed-in values in its place.
  const std::string m = profile_summary_block(manual);
  EXPECT_EQ(m.find("以下要素来自模板样式定义"), std::string::npos);
  EXPECT_NE(m.find("\nℹ️ 本画像为**手动填写**：以上要素为您自己填写的格式要求，未从学校模板提取。\n"), std::string::npos);

  // The bracket after the margins is built from parts. The section number appears where there are
  // several sections and some side is not required. The template-setting clause names its sides
  // once others are required or set apart. A side in `sides_differ` shows a dash and joins the
  // last clause unless a requirement supplies it, so `left_cm` 3 leaves 下 and 右 there.
  const struct {
    const char* name;
    const char* profile;
    const char* want;
  } CASES[] = {
      {"the chapters' section of several",
       R"({"source":"t","page":{"top":"1701","bottom":"1417","left":"1701","right":"1417"},)"
       R"("page_section":{"section":3,"sections":7,"holds":"first_chapter"}})",
       "- 页边距：上 3.00cm ｜ 下 2.50cm ｜ 左 3.00cm ｜ 右 2.50cm（模板第 3 节，共 7 节：第一章所在节；模板页面设置，模板未以批注另提要求，检查与修正以此为准）\n"},
      {"one section says nothing more",
       R"({"source":"t","page":{"top":"1701","bottom":"1417","left":"1701","right":"1417"},)"
       R"("page_section":{"section":1,"sections":1,"holds":"first_chapter"}})",
       "- 页边距：上 3.00cm ｜ 下 2.50cm ｜ 左 3.00cm ｜ 右 2.50cm（模板页面设置，模板未以批注另提要求，检查与修正以此为准）\n"},
      {"every side required: no template section shown",
       R"({"source":"t","page":{"top":"1701","bottom":"1417","left":"1701","right":"1417"},)"
       R"("page_section":{"section":2,"sections":3,"holds":"body_text"},)"
       R"("spec":{"page":{"top_cm":2.5,"bottom_cm":2.5,"left_cm":3,"right_cm":2.5}}})",
       "- 页边距：上 2.50cm ｜ 下 2.50cm ｜ 左 3.00cm ｜ 右 2.50cm\n"},
      {"sides the chapters' sections set apart",
       R"({"source":"t","page":{"top":"1418","header":"851"},)"
       R"("page_section":{"section":3,"sections":4,"holds":"first_chapter","sides_differ":["bottom","left","right"]}})",
       "- 页边距：上 2.50cm ｜ 下 — ｜ 左 — ｜ 右 —（模板第 3 节，共 4 节：第一章所在节；上边为模板页面设置，"
       "模板未以批注另提要求，检查与修正以此为准；下、左、右边模板各章所在节不一，不作检查与修正）\n"},
      {"a comment asks one of them",
       R"({"source":"t","page":{"top":"1418"},"spec":{"page":{"left_cm":3}},)"
       R"("page_section":{"section":3,"sections":4,"holds":"first_chapter","sides_differ":["bottom","left","right"]}})",
       "- 页边距：上 2.50cm ｜ 下 — ｜ 左 3.00cm ｜ 右 —（模板第 3 节，共 4 节：第一章所在节；上边为模板页面设置，"
       "模板未以批注另提要求，检查与修正以此为准；下、右边模板各章所在节不一，不作检查与修正）\n"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(profile_summary_block(Json::parse(c.profile)).find(c.want), std::string::npos)
        << profile_summary_block(Json::parse(c.profile));
  }
}

TEST(ProfileSummaryBlock, MembersOfTheWrongShapeDoNotThrow) {
  // Members of an unexpected type read as empty: the array of two heading styles counts 0, not 2,
  // and the string under `levels` counts no groups.
  Json odd = Json::parse(R"({"source":"t","headingStyles":[1,2],"levels":"x","page":["1"],"refExample":"[1]"})");
  std::string block;
  EXPECT_NO_THROW(block = profile_summary_block(odd));
  EXPECT_NE(block.find("> 批注 0 条 ｜ 标题样式 0 级 ｜ 分级格式要素 0 组\n"), std::string::npos);
  EXPECT_EQ(block.back(), '\n');
}

TEST(ProfileSummaryBlock, DisplayOfSizesAndMargins) {
  // In these rows numbers from 21 up are half-points and numbers up to 20 are points: 21 shows
  // 10.5, while 20 stays 20. Numeric text is trimmed and halved likewise, " 28 " giving 14; a size
  // name or a text with a unit passes through unchanged.
  const struct {
    Json in;
    const char* pt;
  } SIZES[] = {{24, "12"}, {21, "10.5"}, {30, "15"}, {32, "16"}, {18, "18"}, {20, "20"}, {10.5, "10.5"},
               {"24", "12"}, {"小四", "小四"}, {"15pt", "15pt"}, {" 28 ", "14"}, {25.0, "12.5"}};
  for (const auto& c : SIZES) {
    SCOPED_TRACE(c.in.dump());
    EXPECT_EQ(_pt(c.in), c.pt);
  }
  // Twips are divided by about 567 and shown with two decimals: 1440 / 567 = 2.5397 gives 2.54cm.
  // Text with its own unit is not reformatted, so 2.5cm keeps one decimal.
  const struct {
    Json in;
    const char* cm;
  } MARGINS[] = {{1701, "3.00cm"}, {"1417", "2.50cm"}, {"1440", "2.54cm"}, {"2.5cm", "2.5cm"}, {nullptr, "—"}};
  for (const auto& c : MARGINS) {
    SCOPED_TRACE(c.in.dump());
    EXPECT_EQ(_cm(c.in), c.cm);
  }
}

// The body's line spacing reads as the findings name it, in lines or in points as its
// rule says; a value that reads as no spacing is shown as it stands.
TEST(ProfileSummaryBlock, BodyLineSpacingInTheUsersTerms) {
  // An auto value counts in 240ths of a line: 300 / 240 = 1.25, and 240 itself reads as 单倍行距, the
  // same words as the single rule.
  const struct { const char* body; const char* want; } CASES[] = {
      {R"({"line_rule": "auto", "line_val": 360})", "行距 1.5倍行距"},
      {R"({"line_rule": "auto", "line_val": 300})", "行距 1.25倍行距"},
      {R"({"line_rule": "auto", "line_val": 240})", "行距 单倍行距"},
      {R"({"line_rule": "single", "line_val": 240})", "行距 单倍行距"},
      {R"({"line_rule": "exact", "line_val": 20})", "行距 固定值20磅"},
      {R"({"line_rule": "exact", "line_val": "20"})", "行距 固定值20磅"},
      {R"({"line_rule": "atLeast", "line_val": 22})", "行距 最小值22磅"},
      {R"({"line_val": 20})", "行距 固定值20磅"},  // a bare value is a height in points, as the check reads it
      {R"({"line_rule": "exact", "line_val": "二十"})", "行距 二十"},
      {R"({"line_rule": "auto"})", "行距 —"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.body);
    // The doubled braces make `levels` an object with one key; a single pair would make a
    // two-element array.
    const Json profile = {{"source", "t.docx"}, {"levels", {{"body", Json::parse(c.body)}}}};
    const std::string block = profile_summary_block(profile);
    // The separator before and the newline after pin the whole field, so 二十 must stand there
    // without a rule name or a unit.
    EXPECT_NE(block.find(std::string("｜ ") + c.want + "\n"), std::string::npos) << block;
  }
}

// A profile as the desktop's confirmation leaves it after the user corrected the first
// level's size to 小二, the body's to 五号 and the top margin to 3 cm: `sz` and the
// required margin change, the size name and the template's own section margin stay.
TEST(ProfileSummaryBlock, ShowsWhatTheRunApplies) {
  // `sz` decides where it and the size name disagree: 36 half-points are 18 pt against 16 for 三号,
  // and the body's 21 are 10.5 against 12 for 小四. Level 2 keeps 四号, whose 14 pt equal its 28. The
  // text "2.5cm" still counts as a requirement, so all four sides are required and no template
  // clause follows the margins.
  const Json corrected = Json::parse(R"({
    "source": "模板.docx",
    "headingStyles": {"1": {"styleId": "Heading1", "size": "三号"}},
    "levels": {
      "1": {"zh_font": "黑体", "sz": "36", "size": "三号"},
      "2": {"sz": 28, "size": "四号"},
      "body": {"zh_font": "宋体", "sz": "21", "size": "小四", "line_val": "20", "line_rule": "exact"}
    },
    "page": {"top": "1417", "bottom": "1417", "left": "1701", "right": "1417"},
    "spec": {"page": {"top_cm": "3.0", "bottom_cm": 2.5, "left_cm": 3.0, "right_cm": "2.5cm", "top": "1701"}},
    "comment_count": 4
  })");
  const std::string block = profile_summary_block(corrected);
  for (const char* line : {
           "- 一级标题：样式 `Heading1` ｜ 中文字体 黑体 ｜ 英文字体 Times New Roman（默认，模板未指定） ｜ 字号 18\n",
           "- 二级标题：样式（未提取） ｜ 中文字体 — ｜ 英文字体 Times New Roman（默认，模板未指定） ｜ 字号 四号\n",
           "- 正文：中文字体 宋体 ｜ 英文字体 Times New Roman（默认，模板未指定） ｜ 字号 10.5 ｜ 首行缩进 — ｜ 行距 固定值20磅\n",
           "- 页边距：上 3.00cm ｜ 下 2.50cm ｜ 左 3.00cm ｜ 右 2.50cm\n",
       }) {
    EXPECT_NE(block.find(line), std::string::npos) << line << "\nin\n" << block;
  }

  // A size name is kept wherever it agrees with `sz` or cannot be judged.
  const struct {
    const char* body;
    const char* want;
  } SIZES[] = {
      {R"({"size":"小四","sz":24})", "字号 小四"},
      {R"({"size":"小四","sz":"24"})", "字号 小四"},
      {R"({"size":"10.5pt","sz":21})", "字号 10.5pt"},
      {R"({"size":"15pt","sz":"32"})", "字号 16"},
      {R"({"size":"小四","sz":"abc"})", "字号 小四"},
      {R"({"size":"特大","sz":36})", "字号 特大"},
      {R"({"size":"小四"})", "字号 小四"},
  };
  for (const auto& c : SIZES) {
    SCOPED_TRACE(c.body);
    const Json p = Json::parse(std::string(R"({"source":"t","levels":{"body":)") + c.body + "}}");
    EXPECT_NE(profile_summary_block(p).find(std::string("｜ ") + c.want + " ｜"), std::string::npos);
  }

  // Margins: the requirement stands over the section; a side required by nothing shows
  // the section's margin, and a requirement alone still gives the line.
  const struct {
    const char* name;
    const char* page;
    const char* spec_page;
    const char* want;
  } MARGINS[] = {
      {"section only", R"({"top":"1701"})", "{}", "- 页边距：上 3.00cm ｜ 下 — ｜ 左 — ｜ 右 —（模板页面设置，模板未以批注另提要求，检查与修正以此为准）\n"},
      {"requirement over section", R"({"top":"1701","left":"1417"})", R"({"left_cm":3.17})",
       "- 页边距：上 3.00cm ｜ 下 — ｜ 左 3.17cm ｜ 右 —（上边为模板页面设置，模板未以批注另提要求，检查与修正以此为准）\n"},
      {"requirement that is no number", R"({"top":"1701"})", R"({"top_cm":"宽"})",
       "- 页边距：上 3.00cm ｜ 下 — ｜ 左 — ｜ 右 —（模板页面设置，模板未以批注另提要求，检查与修正以此为准）\n"},
      {"requirement without a section", "{}", R"({"bottom_cm":2})", "- 页边距：上 — ｜ 下 2.00cm ｜ 左 — ｜ 右 —\n"},
  };
  for (const auto& c : MARGINS) {
    SCOPED_TRACE(c.name);
    const Json p = Json::parse(std::string(R"({"source":"t","page":)") + c.page + R"(,"spec":{"page":)" + c.spec_page + "}}");
    EXPECT_NE(profile_summary_block(p).find(c.want), std::string::npos) << profile_summary_block(p);
  }
  // A null requirement counts as none. With the section empty too, the line is dropped instead of
  // showing four dashes.
  const Json nothing = Json::parse(R"({"source":"t","page":{},"spec":{"page":{"top_cm":null}}})");
  EXPECT_EQ(profile_summary_block(nothing).find("页边距"), std::string::npos);
}

// A shown value takes the mark stored under its level and key in `authority`. The mark of
// `line_val` covers the whole line spacing, and 28 half-points show as 14 with the mark of `sz`.
// The default Latin font has no entry there and keeps its default note.
TEST(ProfileSummaryBlock, EachValueNamesItsAuthority) {
  // A template without comments: its chapter's size stated in its text, the rest shown by
  // its samples and its styles. No value is said to come from a comment.
  const Json profile = Json::parse(R"({
    "source": "t.docx",
    "headingStyles": {"1": {"styleId": "1", "font": "黑体", "size": "32"}},
    "levels": {
      "1": {"zh_font": "黑体", "size": "三号", "sz": 32, "align": "center"},
      "2": {"zh_font": "黑体", "sz": 28},
      "3": {},
      "body": {"zh_font": "宋体", "sz": 24, "indent_chars": 2, "line_rule": "auto", "line_val": 300}
    },
    "comment_count": 0,
    "authority": {
      "1": {"zh_font": "模板样例", "size": "模板文字", "sz": "模板文字", "align": "模板文字"},
      "2": {"zh_font": "模板样式", "sz": "模板样式"},
      "3": {},
      "body": {"zh_font": "模板样例", "sz": "模板文字", "indent_chars": "模板文字", "line_val": "模板文字"}
    }
  })");
  const std::string block = profile_summary_block(profile);
  EXPECT_NE(block.find("- 一级标题：样式 `1` ｜ 中文字体 黑体（模板样例） ｜ 英文字体 Times New Roman（默认，模板未指定） ｜ "
                       "字号 三号（模板文字） ｜ 对齐 居中（模板文字）\n"),
            std::string::npos)
      << block;
  EXPECT_NE(block.find("中文字体 黑体（模板样式） ｜ 英文字体 Times New Roman（默认，模板未指定） ｜ 字号 14（模板样式）\n"),
            std::string::npos)
      << block;
  EXPECT_NE(block.find("- 正文：中文字体 宋体（模板样例） ｜ 英文字体 Times New Roman（默认，模板未指定） ｜ 字号 12（模板文字） ｜ "
                       "首行缩进 2（模板文字） ｜ 行距 1.25倍行距（模板文字）\n"),
            std::string::npos)
      << block;
  EXPECT_EQ(block.find("（批注）"), std::string::npos);
  // With authorities recorded, the closing text names the template's words, samples and styles as
  // the sources, where the warning for a profile without them speaks of style definitions alone.
  EXPECT_NE(block.find("以上要素来自模板的文字说明、样例段落与样式定义"), std::string::npos) << block;
}
