// Profile extraction over small templates: the empty profile, styles only, comments only,
// structural pages, the table verdict, reference examples, and the profile's text form.
#include <gtest/gtest.h>

#include <fstream>

#include "core/doc/package/package.h"
#include "core/format_profile/format_profile.h"
#include "fixtures.h"

using format_profile::extract;
using format_profile::profile_text;

namespace {

/// Keys of an object, joined by ",".
std::string keys(const Json& obj) {
  // Joins the keys in the order the object iterates them, so a test can pin member order and
  // membership with one string compare. An empty object gives an empty string.
  std::string out;
  for (auto it = obj.begin(); it != obj.end(); ++it) out += (out.empty() ? "" : ",") + it.key();
  return out;
}

/// The value with member order ignored (for records whose key order another module sets).
nlohmann::json unordered(const Json& j) { return nlohmann::json::parse(j.dump()); }

/// A heading-style record without its (long) style XML.
Json without_xml(Json rec) {
  // The record is taken by value, so the erase touches a copy and the profile under test keeps its
  // xml member.
  rec.erase("xml");
  return rec;
}

// Shared fixture: a test writes its small template into its own temporary directory and reads back
// the extracted profile. The defaulted arguments let a test name just the parts it is about.
struct ProfileExtractTest : ::testing::Test {
  testsupport::TempDir dir;
  // The file name matters because the profile repeats it under "source"; tests that check that
  // field pass their own name. Table-driven tests call this in a loop with the same path, which
  // works because extract has returned its result before the next template is written.
  Json run(const std::string& body, const std::string& styles = "", const std::vector<std::string>& comments = {},
           const std::string& name = "t.docx") {
    return extract(fpt::write_template(dir / name, body, styles, comments));
  }
};

// Compared as whole text, so key order, the two-space indent and the form of empty values all
// count. Null and an empty object differ here: "body" is null when no body style is found, while a
// level without values stays {}. The raw string opens right at the brace and closes right after
// the last one, so there is no newline at either end.
const char* const EMPTY_PROFILE = R"({
  "source": "空模板.docx",
  "headings": {},
  "headingStyles": {},
  "body": null,
  "levels": {
    "1": {},
    "2": {},
    "3": {},
    "body": {}
  },
  "page": {},
  "tables": {
    "threeLine": null,
    "note": "模板未检测到数据表样例（无法判定三线表规范）"
  },
  "refExample": [],
  "spec": {
    "authoritative_source": "comments",
    "comment_count": 0,
    "note": "以下规范来自模板批注（用户明确要求以批注写明的要求为准），已覆盖并优先于样式定义中的同名项。",
    "page": null,
    "cats": {},
    "h1": null,
    "h2": null,
    "h3": null,
    "body": null,
    "abstract": null,
    "abstract_title": null,
    "keywords": null,
    "toc": null,
    "reference": null,
    "reference_heading": null,
    "figure": null,
    "table": null,
    "footnote": null,
    "title": null,
    "conclusion": null,
    "ack": null,
    "ack_title": null,
    "appendix": null,
    "appendix_title": null,
    "en_abstract": null,
    "en_keywords": null
  },
  "comment_count": 0,
  "page_section": null,
  "authority": {
    "1": {},
    "2": {},
    "3": {},
    "body": {}
  }
})";

}  // namespace

TEST_F(ProfileExtractTest, EmptyTemplateGivesTheEmptyProfileText) {
  // A single empty paragraph with no styles and no comments. The name is passed because the
  // expected text carries it as "source".
  EXPECT_EQ(profile_text(run("<w:p/>", "", {}, "空模板.docx")), EMPTY_PROFILE);
}

TEST_F(ProfileExtractTest, StylesOnly) {
  const std::string styles =
      fpt::style("Normal", "Normal", R"(<w:rFonts w:ascii="Times New Roman" w:eastAsia="宋体"/><w:sz w:val="24"/>)",
                 R"(<w:spacing w:line="360" w:lineRule="auto"/><w:ind w:firstLineChars="200"/><w:jc w:val="both"/>)") +
      fpt::style("Heading1", "heading 1", R"(<w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="32"/>)",
                 R"(<w:jc w:val="center"/>)") +
      fpt::style("a5", "标题 2", R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="28"/>)") +
      fpt::style("a6", "标题 4") + fpt::style("1", "heading 1") +
      fpt::style("BodyText3Char", "Body Text 3 Char", R"(<w:sz w:val="16"/>)", "", "character");
  // Four paragraphs name the character style BodyText3Char against two that name no style. If
  // paragraph counts alone decided, that style would win the body; the expected body is still
  // Normal.
  const std::string body = fpt::para("第一章 绪论", "Heading1") + fpt::para("1.1 研究背景", "a5") +
                           fpt::repeat(fpt::para("正文内容。"), 2) + fpt::repeat(fpt::para("小字", "BodyText3Char"), 4) +
                           R"(<w:sectPr><w:pgMar w:top="1701" w:bottom="1417" w:left="1701" w:right="1417" w:header="851" w:footer="992" w:gutter="0"/></w:sectPr>)";
  Json p = run(body, styles);

  // Key lists are checked before single members are read, because operator[] on a non-const Json
  // adds a missing key as null and would change what a later key list shows.
  EXPECT_EQ(keys(p), "source,headings,headingStyles,body,levels,page,tables,refExample,spec,comment_count,page_section,authority");
  EXPECT_EQ(keys(p["headings"]), "1,2") << "标题 4 and the id 1 give no entry";
  // The record holds raw and parsed values side by side: "size" is the string "32" as the style
  // writes it, "sz" the number 32. Raw fields the style does not state are empty strings, whereas
  // parsed keys it does not state are left out.
  EXPECT_EQ(p["headings"]["1"].dump(),
            R"({"styleId":"Heading1","name":"heading 1","font":"黑体","size":"32","firstLineChars":"","line":"",)"
            R"("lineRule":"","zh_font":"黑体","sz":32,"bold":true,"align":"center"})");
  EXPECT_EQ(p["headings"]["2"]["styleId"], "a5");
  // The headingStyles record drops the raw indent and line fields that the headings record has,
  // and adds the level number.
  EXPECT_EQ(without_xml(p["headingStyles"]["1"]).dump(),
            R"({"level":1,"styleId":"Heading1","name":"heading 1","font":"黑体","size":"32",)"
            R"("zh_font":"黑体","sz":32,"bold":true,"align":"center"})");
  EXPECT_EQ(p["headingStyles"]["2"]["styleId"], "a5");
  EXPECT_FALSE(p["headingStyles"]["1"].contains("from_comment"));
  // The samples 正文内容。 hold no Latin letter: Normal's Times New Roman is no font they show.
  EXPECT_EQ(p["body"].dump(),
            R"({"styleId":"Normal","name":"Normal","font":"宋体","size":"24","firstLineChars":"200","line":"360",)"
            R"("lineRule":"auto","zh_font":"宋体","sz":24,"align":"both","indent_type":"first",)"
            R"("indent_chars":2,"line_rule":"auto","line_val":360})");
  EXPECT_EQ(keys(p["levels"]), "1,2,3,body");
  EXPECT_EQ(p["levels"]["3"].dump(), "{}");
  // No "bold" key: the style a5 does not state it, and an unstated value is left out, not written
  // as false.
  EXPECT_EQ(p["levels"]["2"].dump(), R"({"zh_font":"黑体","sz":28})");
  // Margins from the section are kept as the raw strings in twips, with 567 to the centimetre:
  // 1701 is 3.0 cm. Margins from a comment stand apart under spec, in centimetres.
  EXPECT_EQ(p["page"].dump(),
            R"({"top":"1701","bottom":"1417","left":"1701","right":"1417","header":"851","footer":"992","gutter":"0"})");
  EXPECT_EQ(p["comment_count"], 0);
  EXPECT_EQ(p["spec"]["cats"].dump(), "{}");
}

TEST_F(ProfileExtractTest, LaterHeadingStyleOfOneLevelReplacesTheEarlier) {
  // Two styles claim level 1, and the later in file order wins, so size 30 replaces 32. Heading2
  // is called "whatever" and is recognised by its id alone, while a1 is recognised by its name.
  // The one paragraph uses none of them, so the choice rests on the style definitions.
  Json p = run(fpt::para("x"), fpt::style("Heading1", "heading 1", R"(<w:sz w:val="32"/>)") +
                                   fpt::style("a1", "标题 1", R"(<w:sz w:val="30"/>)") +
                                   fpt::style("Heading2", "whatever") + fpt::style("Body", "正文"));
  EXPECT_EQ(keys(p["headings"]), "1,2");
  EXPECT_EQ(p["headings"]["1"]["styleId"], "a1");
  EXPECT_EQ(p["headings"]["1"]["size"], "30");
  EXPECT_EQ(p["headings"]["2"]["styleId"], "Heading2");
}

TEST_F(ProfileExtractTest, TheCharacterStyleLinkedToAHeadingStyleIsNoHeadingStyle) {
  // WPS writes "heading 1" under the id 2 and links "标题 1 字符" to it: the heading is
  // the paragraph style; a character style linked to nothing names none.
  auto linked = [](const std::string& id, const std::string& name, const std::string& to) {
    // The size 40 differs from those of the real headings, so a character style taken by mistake
    // would show in the "size" checks as well as in the ids.
    return R"(<w:style w:type="character" w:styleId=")" + id + R"("><w:name w:val=")" + name +
           R"("/><w:link w:val=")" + to + R"("/><w:rPr><w:sz w:val="40"/></w:rPr></w:style>)";
  };
  // The linked character styles follow the paragraph styles they belong to. Since a later style of
  // one level replaces an earlier one, they would take the levels over if they were not passed by.
  Json p = run(fpt::para("x"), fpt::style("2", "heading 1", R"(<w:sz w:val="32"/>)") + linked("10", "标题 1 字符", "2") +
                                   fpt::style("3", "heading 2", R"(<w:sz w:val="28"/>)") + linked("20", "标题 2 Char", "3") +
                                   fpt::style("a5", "标题 3", R"(<w:sz w:val="24"/>)") + linked("30", "标题 3 字符", ""));
  EXPECT_EQ(keys(p["headings"]), "1,2,3");
  EXPECT_EQ(p["headings"]["1"]["styleId"], "2");
  EXPECT_EQ(p["headings"]["1"]["name"], "heading 1");
  EXPECT_EQ(p["headings"]["1"]["size"], "32");
  EXPECT_EQ(p["headings"]["2"]["styleId"], "3");
  EXPECT_EQ(p["headings"]["3"]["styleId"], "a5");
}

TEST_F(ProfileExtractTest, StyleThatIsHeadingAndBodyCandidateStandsTwice) {
  // The only style has a name holding both "Normal" and "Heading 1". Being taken as the level 1
  // heading does not remove it from the choice of body style.
  Json p = run(fpt::para("x"), fpt::style("Heading1", "Normal Heading 1"));
  EXPECT_EQ(p["headings"]["1"]["styleId"], "Heading1");
  EXPECT_EQ(p["body"]["styleId"], "Heading1");
}

TEST_F(ProfileExtractTest, CommentsOnly) {
  // The fourth comment covers two things: a title format that does not say what it is for, then
  // the format of the reference entries. The expected profile gives the first part to
  // reference_heading and the second to reference. The last comment states no format, yet it still
  // counts towards the six.
  const std::vector<std::string> comments = {
      "章标题：黑体小三号，加粗，居中无缩进，大纲级别1级，段前24磅，段后18磅，单倍行距。",
      "一级节标题：黑体四号，加粗，左对齐，大纲级别2级，段前段后均12磅",
      "正文：中文字体为宋体，西文字体为Times New Roman，小四号，两端对齐，大纲级别正文文本，首行缩进2字符，固定值20磅。",
      "黑体小三号，加粗，居中无缩进，段前24磅，段后18磅，单倍行距。参考文献内容：中文字体为宋体，西文字体为Times New "
      "Roman，五号，两端对齐，固定值20磅，编号1-9悬挂缩进0.6厘米编号10-99悬挂缩进0.74厘米",
      "页边距：上—2.8 cm，下—2.5 cm，左—3.0 cm，右—3.0 cm，页眉2cm，页脚1.8cm",
      "请注意本页排版",
  };
  // No styles part: only the built-in ids Heading1..Heading3 can be heading styles.
  Json p = run(fpt::para("第一章 绪论", "Heading1") + fpt::para("1.1 背景", "Heading2") + fpt::para("正文。"), "",
               comments);
  EXPECT_EQ(p["comment_count"], 6);
  EXPECT_EQ(p["spec"]["comment_count"], 6);
  // These are numbers in centimetres, and whole values such as 2cm appear as 2.0. The comparison
  // is on dumped text, so an integer 2 would fail it.
  EXPECT_EQ(p["spec"]["page"].dump(),
            R"({"top_cm":2.8,"bottom_cm":2.5,"left_cm":3.0,"right_cm":3.0,"header_cm":2.0,"footer_cm":1.8})");
  // The record's own fields and the comment overrides come first, in this order; the
  // back-filled requirement keys follow in the order the comment record holds them.
  const Json h1 = without_xml(p["headingStyles"]["1"]);
  // The 79 characters cover the first eight keys with their commas and then "zh", the start of
  // zh_font. Keys after that point are left open here; the next check compares their values
  // without regard to order.
  EXPECT_EQ(keys(h1).substr(0, 79), "level,styleId,name,font,size,from_comment,outline_level,outline_from_comment,zh");
  // The comment's size stands in two forms: the Chinese size name 小三 under "size", and its
  // half-points under "sz", where 小三 is 15 pt and so 30. "Centred without indent" gives
  // indent_type none with indent_chars 0, not a missing key.
  EXPECT_EQ(unordered(h1), unordered(Json::parse(R"({"level":1,"styleId":"Heading1","name":"Heading1","font":"黑体","size":"小三",
      "from_comment":true,"outline_level":1,"outline_from_comment":true,"zh_font":"黑体","sz":30,"bold":true,
      "align":"center","indent_type":"none","indent_chars":0,"before_pt":24,"after_pt":18,"line_rule":"single"})")));
  EXPECT_EQ(p["headingStyles"]["2"]["size"], "四号");
  EXPECT_EQ(p["headingStyles"]["2"]["outline_level"], 2);
  EXPECT_EQ(p["levels"]["1"], p["spec"]["h1"]) << "an empty style record merged with the comment";
  // With the exact rule, line_val is in points as the comment writes it, 20 for 20磅. With the auto
  // rule of a style it is in 240ths of a line, so line_val cannot be read without line_rule.
  EXPECT_EQ(p["levels"]["body"]["line_rule"], "exact");
  EXPECT_EQ(p["levels"]["body"]["line_val"], 20);
  // Outline level "body text" is written as 0, which differs from the key being absent.
  EXPECT_EQ(p["levels"]["body"]["outline_level"], 0);
  // The ranges in the comment become digit counts: numbers 1-9 have one digit and hang 0.6 cm,
  // numbers 10-99 have two and hang 0.74 cm.
  EXPECT_EQ(p["levels"]["reference"]["hanging_tiers"].dump(), R"([{"digits":1,"cm":0.6},{"digits":2,"cm":0.74}])");
  EXPECT_EQ(p["levels"]["reference_heading"]["size"], "小三");
  // Fifteen characters reach as far as the "h" that begins the key after h1, so this fixes the
  // four merged levels first and the comment categories behind them, without listing those in
  // full.
  EXPECT_EQ(keys(p["levels"]).substr(0, 15), "1,2,3,body,h1,h");
  EXPECT_TRUE(p["levels"].contains("h1")) << "the comment categories stand unmerged too";
  // There is no style to name as the body, so the record stays null even though the comments give
  // levels.body its values.
  EXPECT_TRUE(p["body"].is_null());
  EXPECT_EQ(p["refExample"].dump(), "[]");
}

TEST_F(ProfileExtractTest, CommentOutlineLevelZeroAndStyleValuesKeptBesideComments) {
  const std::string styles =
      fpt::style("Heading2", "heading 2", R"(<w:rFonts w:eastAsia="楷体"/><w:sz w:val="28"/>)") +
      fpt::style("Heading3", "heading 3", R"(<w:sz w:val="24"/>)");
  // The comment states a size and an outline level but no font, and speaks of level 2 alone. So
  // the font of heading 2 must come through from its style, and heading 3 must show no trace of
  // the comment.
  Json p = run(fpt::para("1.1 背景", "Heading2") + fpt::para("1.1.1 细节", "Heading3"), styles,
               {"二级标题：小三，大纲级别正文文本"});
  const Json& h2 = p["headingStyles"]["2"];
  // Size comes from the comment, font from the style: merging is done key by key, not record by
  // record. The outline level 0 must also survive, so zero cannot be treated as "not stated".
  EXPECT_EQ(h2["size"], "小三");
  EXPECT_EQ(h2["font"], "楷体");
  EXPECT_EQ(h2["outline_level"], 0);
  EXPECT_EQ(h2["outline_from_comment"], true);
  EXPECT_EQ(p["levels"]["2"]["size"], "小三");
  EXPECT_EQ(p["levels"]["2"]["sz"], 30) << "the comment's half-points replace the style's";
  EXPECT_EQ(p["headings"]["2"]["size"], "28") << "the raw field is never replaced";
  EXPECT_EQ(without_xml(p["headingStyles"]["3"]).dump(),
            R"({"level":3,"styleId":"Heading3","name":"heading 3","font":"","size":"24","sz":24})");
}

TEST_F(ProfileExtractTest, StructuralPagesSkipColouredInstructions) {
  // The instruction text is bold and size 32, while the sample text under each title is size 24.
  // Were an instruction taken for the sample, the abstract or acknowledgement record would show
  // it.
  const std::string blue = R"(<w:b/><w:color w:val="0070C0"/><w:sz w:val="32"/>)";
  // On both pages the coloured instruction stands between the title and the sample paragraph, so
  // taking simply the first paragraph after the title would give the wrong format.
  Json p = run(fpt::para("摘  要", "", R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="32"/>)") +
                   fpt::para("（摘要写在此处，删除本说明）", "", blue) +
                   fpt::para("本文研究了……", "", R"(<w:sz w:val="24"/>)") +
                   fpt::para("致谢", "", R"(<w:sz w:val="32"/>)") + fpt::para("（蓝字为说明）", "", blue) +
                   fpt::para("感谢导师。", "", R"(<w:sz w:val="24"/>)"),
               "", {"摘要内容：宋体小四号，首行缩进2字符"});
  const Json& cats = p["spec"]["cats"];
  EXPECT_EQ(unordered(cats["abstract"]),
            unordered(Json::parse(R"({"zh_font":"宋体","size":"小四","sz":24,"indent_type":"first","indent_chars":2})")))
      << "the comment outranks the paragraph";
  EXPECT_EQ(cats["abstract_title"].dump(), R"({"zh_font":"黑体","sz":32})");
  // No comment speaks of the acknowledgements, so this value can come from the sample paragraph
  // alone. The same record is then expected under levels.
  EXPECT_EQ(cats["ack"].dump(), R"({"sz":24})");
  EXPECT_EQ(p["spec"]["ack_title"].dump(), R"({"sz":32})");
  EXPECT_EQ(p["levels"]["ack"].dump(), R"({"sz":24})");
  EXPECT_EQ(p["comment_count"], 1);
}

TEST_F(ProfileExtractTest, TableVerdicts) {
  const std::string cell = "<w:tc><w:p/></w:tc>";
  // The rule under the header row is set on the cells, not on the table, so the verdict has to
  // look at cell borders as well as table borders.
  const std::string header_rule =
      R"(<w:tc><w:tcPr><w:tcBorders><w:bottom w:val="single" w:sz="4"/></w:tcBorders></w:tcPr><w:p/></w:tc>)";
  // Thick rules above and below from the table borders (sz 12 is in eighths of a point, so 1.5
  // pt), a thin one under the header row (sz 4, 0.5 pt), and no vertical lines: the usual
  // three-line form, with two columns and two data rows.
  const std::string three_line =
      R"(<w:tbl><w:tblPr><w:tblBorders><w:top w:val="single" w:sz="12"/><w:bottom w:val="single" w:sz="12"/></w:tblBorders></w:tblPr>)"
      "<w:tr>" + header_rule + header_rule + "</w:tr><w:tr>" + cell + cell + "</w:tr><w:tr>" + cell + cell +
      "</w:tr></w:tbl>";
  const std::string boxed =
      R"(<w:tbl><w:tblPr><w:tblBorders><w:top w:val="single"/><w:left w:val="single"/><w:bottom w:val="single"/><w:right w:val="single"/><w:insideH w:val="single"/><w:insideV w:val="single"/></w:tblBorders></w:tblPr>)"
      "<w:tr>" + cell + cell + "</w:tr><w:tr>" + cell + cell + "</w:tr></w:tbl>";
  // Ruled above and below alone, as an algorithm box or a grid of sub-figures often is:
  // neither has a row of column headings, and neither shows how data tables are ruled.
  const std::string box_rules =
      R"(<w:tblPr><w:tblBorders><w:top w:val="single" w:sz="12"/><w:bottom w:val="single" w:sz="12"/></w:tblBorders></w:tblPr>)";
  // It has the same rules as the three-line table and differs in its single column, so the rules
  // alone must not decide the verdict.
  const std::string one_column_box = "<w:tbl>" + box_rules + "<w:tr>" + header_rule + "</w:tr><w:tr>" + cell +
                                     "</w:tr><w:tr>" + cell + "</w:tr></w:tbl>";
  const std::string picture_cell = "<w:tc><w:p><w:r><w:drawing/></w:r></w:p></w:tc>";
  // Two columns and the full set of rules, but the cells below the first row hold drawings instead
  // of text; this one tests the content of the cells, not the number of columns.
  const std::string picture_grid = "<w:tbl>" + box_rules + "<w:tr>" + header_rule + header_rule + "</w:tr><w:tr>" +
                                   picture_cell + picture_cell + "</w:tr></w:tbl>";
  const std::string borderless = "<w:tbl><w:tblPr/><w:tr>" + cell + "</w:tr><w:tr>" + cell + "</w:tr></w:tbl>";
  const std::string one_row = "<w:tbl><w:tblPr/><w:tr>" + cell + "</w:tr></w:tbl>";
  // The verdict has three states: true once a three-line data table is found, even among boxed
  // ones; false when the data tables found are ruled otherwise; null when no table counts as a
  // data sample. Null must not be read as false, since it means the template shows nothing about
  // table rules.
  const struct {
    const char* name;
    std::string body;
    const char* want;
  } CASES[] = {
      {"no table", "<w:p/>", R"({"threeLine":null,"note":"模板未检测到数据表样例（无法判定三线表规范）"})"},
      {"one-row table only", one_row + "<w:p/>", R"({"threeLine":null,"note":"模板未检测到数据表样例（无法判定三线表规范）"})"},
      {"borderless only", borderless + "<w:p/>", R"({"threeLine":null,"note":"模板未检测到数据表样例（无法判定三线表规范）"})"},
      {"boxed only", boxed + "<w:p/>", R"({"threeLine":false,"note":"模板含框线/竖线表格样例（非标准三线表）"})"},
      {"one three-line among boxed", boxed + "<w:p/>" + three_line + "<w:p/>" + boxed + "<w:p/>",
       R"({"threeLine":true,"note":"模板含三线表样例（判定为三线表规范）"})"},
      {"a one-column box before a boxed data table", one_column_box + "<w:p/>" + boxed + "<w:p/>",
       R"({"threeLine":false,"note":"模板含框线/竖线表格样例（非标准三线表）"})"},
      {"a picture grid alone", picture_grid + "<w:p/>",
       R"({"threeLine":null,"note":"模板未检测到数据表样例（无法判定三线表规范）"})"},
      {"a three-line data table after a one-column box still counts",
       boxed + "<w:p/>" + one_column_box + "<w:p/>" + three_line + "<w:p/>",
       R"({"threeLine":true,"note":"模板含三线表样例（判定为三线表规范）"})"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.body)["tables"].dump(), c.want);
  }
}

TEST_F(ProfileExtractTest, ReferenceExamples) {
  // Both ends are included: numbered(1, 12) gives twelve entries, and numbered(1, 1) gives one.
  auto numbered = [](int from, int to) {
    std::string out;
    for (int i = from; i <= to; ++i) out += fpt::para("[" + std::to_string(i) + "] 作者. 题名[J]. 2020.");
    return out;
  };
  // A run in the red a template marks its notes to the student in.
  auto red_run = [](const std::string& text) {
    return R"(<w:r><w:rPr><w:color w:val="FF0000"/></w:rPr><w:t>)" + text + "</w:t></w:r>";
  };
  // The cases fix where the list starts and ends and what counts as an entry. At most eight
  // entries are kept, so of twelve the first eight remain. With 59 notes before it, the single
  // entry is the sixtieth paragraph after the title and must still be found. A bare "[2]" has no
  // text and is dropped.
  const struct {
    const char* name;
    std::string body;
    const char* want;
  } CASES[] = {
      {"no reference heading", numbered(1, 2), "[]"},
      {"heading as last paragraph", fpt::para("正文") + fpt::para("参考文献"), "[]"},
      {"eight of twelve", fpt::para("参考文献") + numbered(1, 12),
       R"(["[1] 作者. 题名[J]. 2020.","[2] 作者. 题名[J]. 2020.","[3] 作者. 题名[J]. 2020.","[4] 作者. 题名[J]. 2020.","[5] 作者. 题名[J]. 2020.","[6] 作者. 题名[J]. 2020.","[7] 作者. 题名[J]. 2020.","[8] 作者. 题名[J]. 2020."])"},
      {"other lines of the list do not end it", fpt::para("参考文献") + fpt::repeat(fpt::para("说明"), 59) + numbered(1, 1),
       R"(["[1] 作者. 题名[J]. 2020."])"},
      {"entries to fill in are no examples", fpt::para("参考文献") + numbered(1, 1) + fpt::para("[2]") + fpt::para("[3] "),
       R"(["[1] 作者. 题名[J]. 2020."])"},
      {"the list ends at the next back-matter title",
       fpt::para("参考文献") + numbered(1, 1) + fpt::para("攻读学位期间取得的成果") + fpt::para("[1] 一种管理系统 登记号：2022R"),
       R"(["[1] 作者. 题名[J]. 2020."])"},
      {"leading blanks stripped, number after text not taken",
       fpt::para("References") + fpt::para("\u3000 [3] Smith J. Title.") + fpt::para("见 [1] 所述"),
       R"(["[3] Smith J. Title."])"},
      {"a paragraph holding several entries is left as the list leaves it",
       fpt::para("参考文献") + "<w:p><w:r><w:t>[1] 甲</w:t></w:r><w:r><w:br/><w:t>[2] 乙</w:t></w:r></w:p>", "[]"},
      {"the contents' line for the list does not start the window",
       fpt::para("参考文献\t12") + fpt::repeat(fpt::para("正文"), 60) + fpt::para("参考文献") + numbered(1, 2),
       R"(["[1] 作者. 题名[J]. 2020.","[2] 作者. 题名[J]. 2020."])"},
      {"a tab after the number is the blank the page shows",
       fpt::para("参考文献") + "<w:p><w:r><w:t>[1]</w:t></w:r><w:r><w:tab/><w:t>Cresci G. Title[J]. 2018.</w:t></w:r></w:p>",
       R"(["[1] Cresci G. Title[J]. 2018."])"},
      {"a red note after the entry's stop is no part of it; red stretches inside it are",
       fpt::para("参考文献") + "<w:p><w:r><w:t>[1] 甲.题名</w:t></w:r>" + red_run("[J]") +
           "<w:r><w:t>.刊名, 2016:</w:t></w:r>" + red_run("131-134") + "<w:r><w:t>．</w:t></w:r>" +
           red_run("期刊请写明页码") + "</w:p>",
       R"(["[1] 甲.题名[J].刊名, 2016:131-134．"])"},
      {"a red close that ends no entry stays, and so does an entry wholly in red",
       fpt::para("参考文献") + "<w:p><w:r><w:t>[1] 甲.题名[J].刊名, 2016:</w:t></w:r>" + red_run("131-134.") +
           "</w:p><w:p>" + red_run("[2] 乙.题名[M].北京：出版社，2019.") + "</w:p>",
       R"(["[1] 甲.题名[J].刊名, 2016:131-134.","[2] 乙.题名[M].北京：出版社，2019."])"},
  };
  // In the red-note case the entry closes at the full-width stop, so the red text after it is cut,
  // while "[J]" and the page numbers before the stop stay although they are red too. Colour alone
  // therefore never removes text from an entry.
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.body)["refExample"].dump(), c.want);
  }
}

TEST_F(ProfileExtractTest, AListWordNumbersGivesItsEntries) {
  // [1], [2] … shown by Word's numbering, not typed: the examples carry the number the
  // reader sees, and the list's format comes from its entries.
  const std::string numbering =
      R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
      R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/>)"
      R"(<w:lvlText w:val="[%1]"/></w:lvl></w:abstractNum><w:num w:numId="4"><w:abstractNumId w:val="0"/></w:num></w:numbering>)";
  // The chain runs from the paragraph's numId 4 to abstractNum 0, whose level 0 counts in decimal
  // from 1 and shows "[%1]". The two entries thus read [1] and [2], though their own text holds no
  // number.
  const std::string num_pr = R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val="4"/></w:numPr>)";
  const std::string body = fpt::para("参考文献", "", R"(<w:sz w:val="30"/>)") +
                           fpt::para("张三. 城市水体污染来源研究[J]. 环境科学, 2020, 41(2): 1-8.", "",
                                     R"(<w:sz w:val="21"/>)", num_pr) +
                           fpt::para("李四. 水体治理与评价[M]. 北京: 科学出版社, 2019.", "", R"(<w:sz w:val="21"/>)", num_pr);
  // The package is built by hand here because the fixture's run has no argument for a numbering
  // part.
  testsupport::DocxParts parts;
  parts.document = testsupport::document_xml(body);
  parts.extra["word/numbering.xml"] = numbering;
  const Json p = format_profile::extract(testsupport::write_docx(dir / "numbered.docx", parts));
  EXPECT_EQ(p["refExample"].dump(),
            R"(["[1] 张三. 城市水体污染来源研究[J]. 环境科学, 2020, 41(2): 1-8.","[2] 李四. 水体治理与评价[M]. 北京: 科学出版社, 2019."])");
  // The title is size 30 and the entries 21, so this value shows that the format was read from the
  // entries and not from the title above them.
  EXPECT_EQ(p["levels"]["reference"].dump(), R"({"sz":21})");
}

TEST_F(ProfileExtractTest, ChineseTextIsWrittenUnescaped) {
  std::string text = profile_text(run(fpt::para("x"), "", {}, "东南大学模板.docx"));
  EXPECT_NE(text.find(R"("source": "东南大学模板.docx")"), std::string::npos);
  EXPECT_EQ(text.find("\\u"), std::string::npos);
  EXPECT_NE(text.back(), '\n');
}

TEST_F(ProfileExtractTest, UnreadableTemplatesThrow) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before extract opens it.
  std::ofstream(dir / "not-a-zip.docx") << "plain text";
  EXPECT_THROW(extract(dir / "not-a-zip.docx"), docx::PackageError);
  EXPECT_THROW(extract(dir / "missing.docx"), docx::PackageError);
  // A readable zip with a styles part but no main document: opening the archive is not enough, and
  // this failure is reported with the same exception type as a missing or damaged file.
  testsupport::write_zip(dir / "no-document.docx", {{"word/styles.xml", fpt::styles_part("")}});
  EXPECT_THROW(extract(dir / "no-document.docx"), docx::PackageError);
}
