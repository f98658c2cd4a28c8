/*
 * Turns the wording of template comments into formatting requirements and checks the JSON that
 * comes out. Small helpers build a package around a comments part; comments() reads it into
 * records, and extract_comment_specs() files each record's text by category, merging as it goes.
 * The category choice, the split of reference comments and the reading of page margins are also
 * tested alone on plain strings. Results are mostly compared as compact JSON text, so a change in
 * key order fails a test just as a changed value does.
 */
#include "core/doc/judgement/template_comments.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/doc/judgement/requirements.h"
#include "core/doc/package/package.h"
#include "core/doc/xml/names.h"
#include "docx_fixture.h"

using namespace docx;
using testsupport::TempDir;

namespace {

// One line of text makes the comparison strict about number form too: 3.0 and 3 are different
// results here.
std::string compact(const Json& j) { return js::dump(j, -1); }

std::string comments_xml(const std::string& inner) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:comments xmlns:w=\"" + W + "\">" + inner +
         "</w:comments>";
}

// The attributes are pasted in as they stand, so a case can leave out w:id or w:author. Nothing is
// escaped: paragraph text must not hold & or <.
std::string comment(const std::string& attrs, std::initializer_list<std::string> paragraphs) {
  std::string out = "<w:comment " + attrs + ">";
  for (const std::string& p : paragraphs) out += "<w:p><w:r><w:t xml:space=\"preserve\">" + p + "</w:t></w:r></w:p>";
  return out + "</w:comment>";
}

// The file name is fixed, so a second call with the same directory writes to the same path.
std::filesystem::path template_with_comments(const TempDir& dir, const std::string& comments_part) {
  testsupport::DocxParts parts;
  parts.document = testsupport::document_xml("<w:p><w:r><w:t>第一章 绪论</w:t></w:r></w:p>");
  parts.extra["word/comments.xml"] = comments_part;
  return testsupport::write_docx(dir / "template.docx", parts);
}

}  // namespace

// The seven records cover one rule each: joined paragraphs, a missing author, a page comment, a
// reference comment in two parts, a comment that fits no category, a later correction of an
// earlier heading, and text spread over runs and a hyperlink.
TEST(TemplateComments, ReadsRecordsAndFilesTheirRequirementsByCategory) {
  TempDir dir;
  const auto path = template_with_comments(
      dir, comments_xml(
               comment(R"(w:id="0" w:author="研究生院")", {"一级标题：黑体三号，", "居中，段前24磅"}) +
               comment(R"(w:id="1")", {"页边距：上—2.8 cm，下—2.5 cm，左—3.0 cm，右—2.5 cm，页眉1.5cm"}) +
               comment(R"(w:id="2" w:author="")",
                       {"黑体小三号，居中。", "参考文献内容：宋体五号，编号1-9悬挂缩进0.6厘米编号10-99悬挂缩进0.74厘米"}) +
               comment(R"(w:id="3" w:author="a")", {"请注意排版美观，宋体小四号"}) +
               comment(R"(w:id="4" w:author="a")", {"一级标题：中文字体为宋体"}) +
               comment(R"(w:id="5" w:author="a")", {"正文：宋体小四号，首行缩进2字符，1.5倍行距"}) +
               R"(<w:comment w:author="a"><w:p><w:r><w:t xml:space="preserve">  致谢标题：</w:t><w:t/></w:r></w:p>)"
               R"(<w:p><w:hyperlink><w:r><w:t>黑体三号　</w:t></w:r></w:hyperlink></w:p></w:comment>)"));

  const std::vector<comment_record> recs = comments(path);
  // Must be an ASSERT: the lines below index up to recs[6].
  ASSERT_EQ(recs.size(), 7u);
  EXPECT_EQ(recs[0].id, "0");
  EXPECT_EQ(recs[0].author, "研究生院");
  EXPECT_EQ(recs[0].text, "一级标题：黑体三号，居中，段前24磅");  // paragraphs leave no mark
  EXPECT_EQ(recs[1].author, "");
  EXPECT_EQ(recs[2].author, "");
  // A missing w:id stays distinguishable from an empty one, whereas a missing author and an empty
  // author both read as "".
  EXPECT_EQ(recs[6].id, std::nullopt);
  // The text joins two runs, one of them inside a hyperlink. The leading blanks and the trailing
  // ideographic space are trimmed, and the empty w:t adds nothing.
  EXPECT_EQ(recs[6].text, "致谢标题：黑体三号");

  // h1 takes its size and alignment from record 0 and its font from record 4. Sizes are also given
  // in half-points, so 三号 (16 pt) gives sz 32, and 1.5 lines give 1.5 * 240 = 360. The two
  // numbering ranges become tiers by digit count, with hanging_cm equal to the first tier. Record
  // 3 files nothing, yet it is part of the count of 7.
  EXPECT_EQ(compact(extract_comment_specs(recs)),
            R"({"cats":{)"
            R"("h1":{"zh_font":"宋体","size":"三号","sz":32,"align":"center","before_pt":24},)"
            R"("reference_heading":{"zh_font":"黑体","size":"小三","sz":30,"align":"center"},)"
            R"("reference":{"zh_font":"宋体","size":"五号","sz":21,"hanging_cm":0.6,)"
            R"("hanging_tiers":[{"digits":1,"cm":0.6},{"digits":2,"cm":0.74}]},)"
            R"("body":{"zh_font":"宋体","size":"小四","sz":24,"indent_chars":2,"indent_type":"first",)"
            R"("line_rule":"auto","line_val":360},)"
            R"("ack_title":{"zh_font":"黑体","size":"三号","sz":32}},)"
            R"("page":{"top_cm":2.8,"bottom_cm":2.5,"left_cm":3.0,"right_cm":2.5,"header_cm":1.5},)"
            R"("count":7})");
}

TEST(TemplateComments, PackageWithoutCommentsAndUnreadablePackages) {
  TempDir dir;
  const auto plain = testsupport::docx_with_body(dir / "plain.docx", "<w:p/>");
  EXPECT_TRUE(comments(plain).empty());
  // A null page means that no comment was about the page; an empty object means that one was but
  // gave no readable margin.
  EXPECT_EQ(compact(extract_comment_specs({})), R"({"cats":{},"page":null,"count":0})");

  // The package itself is sound and only its comments part is cut off, so the error is the XML one
  // and not the package one.
  const auto broken = template_with_comments(dir, "<w:comments");
  EXPECT_THROW(comments(broken), XmlError);
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the next line opens it.
  std::ofstream(dir / "not.docx") << "not a zip";
  EXPECT_THROW(comments(dir / "not.docx"), PackageError);
  EXPECT_THROW(comments(dir / "missing.docx"), PackageError);
}

TEST(TemplateComments, LaterCommentsWinKeyByKeyAndTheLastPageCommentCounts) {
  // The records share one id, yet two of them still count as 2 below: records are not merged by
  // id.
  auto rec = [](std::string text) { return comment_record{"1", "", std::move(text)}; };
  EXPECT_EQ(compact(extract_comment_specs({rec("一级标题：黑体三号，居中"), rec("一级标题：中文字体为宋体")})["cats"]),
            R"({"h1":{"zh_font":"宋体","size":"三号","sz":32,"align":"center"}})");
  // Page comments replace each other whole instead of merging. The first gives top_cm 2.5, the
  // second uses a unit that is not read and gives {}, and {} is the result.
  EXPECT_EQ(compact(extract_comment_specs({rec("页边距：上2.5cm"), rec("页边距：上2.5厘米")})),
            R"({"cats":{},"page":{},"count":2})");
  // Comments that name nothing known file nothing; misc and page comments never appear in cats.
  EXPECT_EQ(compact(extract_comment_specs({rec("正文：请认真排版"), rec("ABSTRACT"), rec("页边距：左3cm")})),
            R"({"cats":{},"page":{"left_cm":3.0},"count":3})");
  // A reference comment that begins with its marker has no heading part; one that ends with it
  // has no content part.
  EXPECT_EQ(compact(extract_comment_specs({rec("参考文献内容：五号")})["cats"]),
            R"({"reference":{"size":"五号","sz":21}})");
  // With nothing after the marker, only the heading category is filed; no empty reference entry
  // appears.
  EXPECT_EQ(compact(extract_comment_specs({rec("参考文献：黑体三号。参考文献内容：")})["cats"]),
            R"({"reference_heading":{"zh_font":"黑体","size":"三号","sz":32}})");
  // Without the content marker there is no split, so the same wording is filed under reference and
  // not under reference_heading.
  EXPECT_EQ(compact(extract_comment_specs({rec("参考文献：黑体三号")})["cats"]),
            R"({"reference":{"zh_font":"黑体","size":"三号","sz":32}})");
  // A contents comment gives its title what stands before the entries' part, not their spacing.
  EXPECT_EQ(compact(extract_comment_specs({rec("目录：标题黑体三号，居中；目录内容宋体小四号，1.5倍行距")})["cats"]),
            R"({"toc":{"zh_font":"黑体","size":"三号","sz":32,"align":"center"}})");
}

// One comment can fill two categories. Wording that names both figures and tables, or 题注, which
// names neither, gives the same requirements to each.
TEST(TemplateComments, CaptionCommentsFileIntoTheCaptionCategories) {
  auto rec = [](std::string text) { return comment_record{"1", "", std::move(text)}; };
  const struct {
    const char* text;
    const char* want;
  } CASES[] = {
      {"图片标题：宋体五号，居中", R"({"figure":{"zh_font":"宋体","size":"五号","sz":21,"align":"center"}})"},
      {"表格标题：黑体五号，居中", R"({"table":{"zh_font":"黑体","size":"五号","sz":21,"align":"center"}})"},
      {"表名置于表上方，宋体五号，居中", R"({"table":{"zh_font":"宋体","size":"五号","sz":21,"align":"center"}})"},
      {"图题、表题：宋体五号，居中",
       R"({"figure":{"zh_font":"宋体","size":"五号","sz":21,"align":"center"},)"
       R"("table":{"zh_font":"宋体","size":"五号","sz":21,"align":"center"}})"},
      {"图表标题：楷体五号",
       R"({"figure":{"zh_font":"楷体","size":"五号","sz":21},"table":{"zh_font":"楷体","size":"五号","sz":21}})"},
      {"题注：宋体五号，居中",
       R"({"figure":{"zh_font":"宋体","size":"五号","sz":21,"align":"center"},)"
       R"("table":{"zh_font":"宋体","size":"五号","sz":21,"align":"center"}})"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(compact(extract_comment_specs({rec(c.text)})["cats"]), c.want);
  }
}

// Priority follows the token list and not the position in the text: 致谢和目录 gives ack although both
// words occur. The part before the colon decides first, so the 摘要 and 致谢 later in the contents
// comment do not matter. A 节 heading sits one level below its number, so 一级节标题 is h2 while 一级标题 is
// h1. Latin words are matched by case.
TEST(CommentCategory, FirstTokenInListOrderHeadBeforeWholeText) {
  const struct {
    std::string text;
    const char* want;
  } CASES[] = {
      {"一级标题：黑体三号", "h1"},
      {"章标题：黑体小三号", "h1"},
      {"二级节标题：黑体四号", "h3"},
      {"小节标题：黑体小四号", "h3"},
      {"一级节标题：黑体四号", "h2"},
      {"节标题：黑体四号", "h2"},
      {"二级标题：黑体四号", "h2"},
      {"三级标题：黑体小四", "h3"},
      {"致谢标题：黑体三号", "ack_title"},
      {"图表标题：宋体五号", "figure"},
      {"英文摘要：Times New Roman", "en_abstract"},
      {"摘要标题：黑体三号", "abstract_title"},
      {"摘要内容：宋体小四号", "abstract"},
      {"目录：标题黑体三号，居中，目录中的摘要，致谢，附录均不要空格", "toc"},
      {"致谢和目录：黑体三号", "ack"},
      {"关键词（Key words）：黑体", "en_keywords"},
      {"ABSTRACT", "misc"},
      {"ACKNOWLEDGEMENTS：黑体", "misc"},
      {"Acknowledgements：黑体", "ack"},
      {"正文：宋体小四", "body"},
      {"标题黑体小三号，加粗，居中，段前24磅，段后18磅，参考文献内容：宋体五号", "reference"},
      {"页边距：上2.5cm", "page"},
      {"请认真排版", "misc"},
      {"", "misc"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(categorize_comment(c.text), c.want);
  }
}

// A heading of nullopt means that no marker was found and the text comes back whole; an empty
// heading means that the text began with the marker. The marker needs its colon, which is why
// 正文内容不限 is passed over and a bare 内容 splits nothing. Punctuation before the marker is dropped
// from the heading, but an ideographic space at its end stops that trimming.
TEST(ReferenceComment, SplitsAtTheContentMarker) {
  const struct {
    std::string text;
    std::optional<std::string> heading;
    std::string content;
  } CASES[] = {
      {"黑体小三号，加粗，居中无缩进，大纲级别1级，段前24磅，段后18磅，单倍行距。参考文献内容：中文字体为宋体，两端对齐",
       "黑体小三号，加粗，居中无缩进，大纲级别1级，段前24磅，段后18磅，单倍行距", "中文字体为宋体，两端对齐"},
      {"黑体三号；. \t条目:  宋体五号\u3000", "黑体三号", "宋体五号"},
      {"标题居中，正文：宋体", "标题居中", "宋体"},
      {"References 内容 ：Times", "", "Times"},
      {"参考文献内容：五号", "", "五号"},
      {"黑体三号。参考文献内容：", "黑体三号", ""},
      {"参考文献：五号宋体", std::nullopt, "参考文献：五号宋体"},
      {"", std::nullopt, ""},
      {"黑体。\u3000References" + std::string(30, ' ') + "内容：宋体", "黑体。\u3000", "宋体"},
      {"正文内容不限，参考文献 内容：五号", "正文内容不限", "五号"},
      {"甲" + std::string(5000, ' ') + "内容：乙", "甲", "乙"},
      {std::string(5000, ' ') + "内容", std::nullopt, std::string(5000, ' ') + "内容"},
  };
  for (const auto& c : CASES) {
    // The cut keeps the 5000 blanks of the longest cases out of the failure message.
    SCOPED_TRACE(c.text.substr(0, 80));
    auto [heading, content] = split_reference_comment(c.text);
    EXPECT_EQ(heading, c.heading);
    EXPECT_EQ(content, c.content);
  }
}

// Keys come out in a fixed order, whatever the order in the text. Dashes, a tilde and blanks may
// stand between side and number, and a hyphen is no minus sign: 下-2cm gives 2.0. A colon there,
// another unit or CM in capitals gives no match. A malformed number such as 1.2.3 loses only its
// own side.
TEST(PageSpec, MarginsInCentimetres) {
  const struct {
    std::string text;
    const char* want;
  } CASES[] = {
      {"页边距：上—2.8 cm，下—2.5 cm，左—3.0 cm，右—2.5 cm",
       R"({"top_cm":2.8,"bottom_cm":2.5,"left_cm":3.0,"right_cm":2.5})"},
      {"页眉1.5cm", R"({"header_cm":1.5})"},
      {"页眉距1.5cm，页脚边1.75cm", R"({"header_cm":1.5,"footer_cm":1.75})"},
      {"右2.5cm 左~3cm 下-2cm 上\u30002.5cm", R"({"top_cm":2.5,"bottom_cm":2.0,"left_cm":3.0,"right_cm":2.5})"},
      {"上２.５cm", R"({"top_cm":2.5})"},
      {"上：2.5cm", "{}"},
      {"上2.5CM", "{}"},
      {"上2.5厘米", "{}"},
      {"上1.2.3cm，下2cm", R"({"bottom_cm":2.0})"},
      {"上.cm", "{}"},
      {"", "{}"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(compact(parse_page_spec(c.text)), c.want);
  }
}
