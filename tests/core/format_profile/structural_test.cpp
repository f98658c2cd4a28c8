// Structural-page and reference requirements read from the template's own paragraphs.
#include <gtest/gtest.h>

#include "core/format_profile/format_profile.h"
#include "fixtures.h"

using format_profile::_extract_structural_dual_specs;
using format_profile::_is_hint_para;

// Size 32 differs from the entry (21) and the body text (24) it stands before in the cases below,
// so an instruction sampled by mistake would show in the record's `sz`.
static const std::string BLUE_BOLD = R"(<w:b/><w:color w:val="0000FF"/><w:sz w:val="32"/>)";

// A paragraph of `text` (run properties `rpr`) that anchors a red callout, a text box
// telling the student how to format it, as school templates draw them.
static std::string callout_para(const std::string& text, const std::string& rpr, const std::string& note) {
  // The note sits in a paragraph nested in the text box, so the outer paragraph's own text is just
  // `text`. The run holding the shape is red as well but has no text directly in it. The three
  // arguments go into the XML unescaped, so `text` and `note` must not contain a bare `<` or `&`.
  return "<w:p><w:r><w:rPr>" + rpr + "</w:rPr><w:t>" + text + "</w:t></w:r>"
         "<w:r><w:rPr><w:color w:val=\"FF0000\"/><w:sz w:val=\"18\"/></w:rPr><w:pict><v:shape><v:textbox>"
         "<w:txbxContent><w:p><w:r><w:rPr><w:color w:val=\"FF0000\"/><w:sz w:val=\"18\"/></w:rPr><w:t>" + note +
         "</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>";
}

// One run with text and a direct colour outside the whitelist is enough, wherever it stands:
// `second run red` is a hint although its first run is plain. Colour on the paragraph mark, on a
// run that holds only a tab, or inside a nested text box does not count. `222222` passes like
// black while `808080` is a hint, so not every grey is let through. An empty `w:val` is not the
// same as no colour: it makes a hint.
TEST(HintPara, OnlyADirectRunColourOutsideTheWhitelist) {
  const struct {
    const char* name;
    std::string body;
    bool want;
  } CASES[] = {
      {"blue run", fpt::para("注意", "", R"(<w:color w:val="0000FF"/>)"), true},
      {"white upper case", fpt::para("a", "", R"(<w:color w:val="FFFFFF"/>)"), false},
      {"Auto", fpt::para("a", "", R"(<w:color w:val="Auto"/>)"), false},
      {"black", fpt::para("a", "", R"(<w:color w:val="000000"/>)"), false},
      {"eight zeros", fpt::para("a", "", R"(<w:color w:val="00000000"/>)"), false},
      {"a grey the page shows black", fpt::para("a", "", R"(<w:color w:val="222222"/>)"), false},
      {"a grey the page shows grey", fpt::para("a", "", R"(<w:color w:val="808080"/>)"), true},
      {"empty value counts as a colour", fpt::para("a", "", R"(<w:color w:val=""/>)"), true},
      {"colour on the paragraph mark only",
       R"(<w:p><w:pPr><w:rPr><w:color w:val="FF0000"/></w:rPr></w:pPr><w:r><w:t>a</w:t></w:r></w:p>)", false},
      {"second run red",
       R"(<w:p><w:r><w:t>a</w:t></w:r><w:r><w:rPr><w:color w:val="ff0000"/></w:rPr><w:t>b</w:t></w:r></w:p>)", true},
      {"a red callout anchored in a plain paragraph", callout_para("正文内容。", "", "小四号宋体"), false},
      {"a red run without text", R"(<w:p><w:r><w:rPr><w:color w:val="FF0000"/></w:rPr><w:tab/></w:r>)"
                                 R"(<w:r><w:t>a</w:t></w:r></w:p>)", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    auto doc = fpt::parse_body(c.body);
    EXPECT_EQ(_is_hint_para(fpt::first_para(doc)), c.want);
  }
}

// `cats` is taken by value, so the walk fills this copy in place and the caller's object stays as
// it was. With `styles` null, only formatting written in the paragraphs themselves can be sampled.
static Json run_walk(const std::string& body, Json cats = Json::object(), const docx::StylesMap* styles = nullptr) {
  auto doc = fpt::parse_body(body);
  _extract_structural_dual_specs(doc.root(), cats, styles);
  return cats;
}

// Word stores sizes in half-points: 32 is 16 pt, which the records also name 三号.
static std::string sz(int half_points) { return R"(<w:sz w:val=")" + std::to_string(half_points) + R"("/>)"; }

// The walk finds a title line, then samples a paragraph below it, giving pairs such as `ack_title`
// and `ack`. Opening with the keyword does not make a title: the sentence `参考文献[3]提出了…`, the label
// `References:` and a `致谢` with `w:numPr` are refused, and the walk goes on to a real title
// further down, size 32 and not 24 in the sentence and list cases. A refused label need not cost
// the entries, since the `[1]` line under `References:` still gives `reference`. Once a page has
// its records, a second title of the same kind changes nothing.
TEST(StructuralSpecs, TitlesAndFirstBodyParagraphs) {
  // A format stated in a bracketed note outranks what the sample shows: `致谢（三号黑体，加粗，居中）` typed in
  // size 28 gives 32. A note on the title's line, or alone on the line below, speaks for the
  // title, unless it names the body as `正文内容` does. Such a line then stands in as the body sample
  // and lends its size 24, but its own centring is dropped unless the note asks for it.
  const struct {
    const char* name;
    // Where a case turns on which paragraph is picked, the candidates carry different sizes, so
    // `sz` names the one sampled. In the first reference case 30 is the title, 32 the blue
    // instruction and 20 the explanation; `reference` must hold 21, from the `[1]` line. A new
    // case with equal sizes could hide a wrong pick.
    std::string body;
    // Records present before the walk, as the comments gave them. One that has fields is kept
    // whole and nothing is merged in: `{"line_rule":"exact","line_val":20}` gains neither the
    // sample's size 24 nor its 1.25 lines. An empty record counts as absent and is filled.
    const char* cats_in;
    // Compared as text, so the order of records and fields counts too. A category already in
    // `cats_in` keeps its place, which is why `abstract` precedes `abstract_title` in those cases
    // and follows it elsewhere.
    const char* want;
  } CASES[] = {
      {"comment record kept, title filled",
       fpt::para("摘要", "", sz(32)) + fpt::para("本文研究……", "", sz(24)), R"({"abstract":{"sz":21}})",
       R"({"abstract":{"sz":21},"abstract_title":{"sz":32}})"},
      {"empty comment record is filled", fpt::para("摘要", "", sz(32)) + fpt::para("本文研究……", "", sz(24)),
       R"({"abstract":{}})", R"({"abstract":{"sz":24},"abstract_title":{"sz":32}})"},
      {"reference entry after empty, blue and explanatory paragraphs",
       fpt::para("参考文献", "", sz(30)) + "<w:p/>" + fpt::para("按GB/T 7714著录", "", BLUE_BOLD) +
           fpt::para("以下为示例：", "", sz(20)) + fpt::para("[1] 张三. 论文[J]. 2020.", "", sz(21)),
       "{}", R"({"reference_heading":{"sz":30},"reference":{"sz":21}})"},
      {"a label ending in a colon over the list is no title, its entries still are samples",
       fpt::para("References:", "", "<w:b/>" + sz(40)) + fpt::para("[1] 张三. 论文[J]. 2020.", "", sz(21)), "{}",
       R"({"reference":{"sz":21}})"},
      {"chapter heading before any entry ends the reference scan",
       fpt::para("参考文献", "", sz(30)) + fpt::para("第一章 绪论", "", sz(32)) + fpt::para("[1] 张三", "", sz(21)),
       "{}", R"({"reference_heading":{"sz":30}})"},
      {"a sentence that opens with the keyword is not the list's title",
       fpt::para("参考文献[3]提出了一种方法。", "", sz(24)) + fpt::para("参考文献", "", sz(32)) +
           fpt::para("[1] 张三. 论文[J]. 2020.", "", sz(21)),
       "{}", R"({"reference_heading":{"sz":32},"reference":{"sz":21}})"},
      {"an item of a list Word numbers is no title",
       fpt::para("致谢", "", sz(24), R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val="3"/></w:numPr>)") +
           fpt::para("致谢", "", sz(32)) + fpt::para("感谢导师。", "", sz(24)),
       "{}", R"({"ack_title":{"sz":32},"ack":{"sz":24}})"},
      {"long reference text is tried as a title instead",
       fpt::para("参考文献的著录应当遵循国家标准的相关规定并且保持体例统一", "", sz(30)) +
           fpt::para("[1] 张三", "", sz(21)),
       "{}", "{}"},
      {"ack body scan passes over the appendix title",
       fpt::para("致谢", "", sz(32)) + fpt::para("附录", "", sz(30)) + fpt::para("感谢导师。", "", sz(24)), "{}",
       R"({"ack_title":{"sz":32},"ack":{"sz":24},"appendix_title":{"sz":30},"appendix":{"sz":24}})"},
      {"blue instruction under ack is skipped",
       fpt::para("致谢", "", sz(32)) + fpt::para("（此处写致谢，删除本说明）", "", BLUE_BOLD) +
           fpt::para("感谢导师。", "", sz(24)),
       "{}", R"({"ack_title":{"sz":32},"ack":{"sz":24}})"},
      {"coloured title still gives the title record",
       fpt::para("致谢", "", R"(<w:color w:val="FF0000"/>)" + sz(32)) + fpt::para("感谢。", "", sz(24)), "{}",
       R"({"ack_title":{"sz":32},"ack":{"sz":24}})"},
      {"second abstract changes nothing",
       fpt::para("摘要", "", sz(32)) + fpt::para("正文一", "", sz(24)) + fpt::para("摘要", "", sz(36)) +
           fpt::para("正文二", "", sz(28)),
       "{}", R"({"abstract_title":{"sz":32},"abstract":{"sz":24}})"},
      {"keywords before and after the English abstract",
       fpt::para("Key words", "", sz(24)) + fpt::para("甲；乙", "", sz(21)) + fpt::para("ABSTRACT", "", sz(32)) +
           fpt::para("This thesis...", "", sz(22)) + fpt::para("Key words", "", sz(26)) +
           fpt::para("a; b", "", sz(20)),
       "{}",
       R"({"keywords_title":{"sz":24},"keywords":{"sz":21},"en_abstract_title":{"sz":32},"en_abstract":{"sz":22},"en_keywords_title":{"sz":26},"en_keywords":{"sz":20}})"},
      {"an empty acknowledgements page takes nothing from the reference list after it",
       fpt::para("致谢", "", sz(32)) + "<w:p/>" + fpt::para("References", "", sz(24)) +
           fpt::para("[1] 邹铁刚. 移动通信网络优化技术与实践[M]. 北京: 清华大学出版社, 2015.", "", sz(20)),
       "{}", R"({"ack_title":{"sz":32},"reference_heading":{"sz":24},"reference":{"sz":20}})"},
      {"title without body paragraph leaves the page open",
       fpt::para("致谢", "", sz(32)) + "<w:p/>", "{}", R"({"ack_title":{"sz":32}})"},
      {"records that come out empty are not stored", fpt::para("致谢") + fpt::para("感谢。"), "{}", "{}"},
      // Callouts explain the sample they point at: the title and the body they anchor in
      // are still the page's samples.
      {"title and body that anchor callouts",
       callout_para("摘要", sz(28), "四号黑体，居中") + callout_para("本文研究……", sz(24), "小四号宋体") +
           fpt::para("（说明：此处写摘要）", "", R"(<w:color w:val="FF0000"/>)"),
       "{}", R"({"abstract_title":{"sz":28},"abstract":{"sz":24}})"},
      {"a note in brackets after the title is no part of it",
       "<w:p><w:r><w:rPr><w:b/>" + sz(32) + "</w:rPr><w:t>致谢</w:t></w:r><w:r><w:rPr><w:b w:val=\"0\"/>" + sz(24) +
           "</w:rPr><w:t>（由作者填写）</w:t></w:r></w:p>" + fpt::para("感谢导师。", "", sz(24)),
       "{}", R"({"ack_title":{"sz":32,"bold":true},"ack":{"sz":24}})"},
      {"the note after the title states its format over what it shows",
       fpt::para("致谢（三号黑体，加粗，居中）", "", sz(28)) + fpt::para("感谢导师。", "", sz(24)), "{}",
       R"({"ack_title":{"sz":32,"size":"三号","bold":true,"align":"center"},"ack":{"sz":24}})"},
      {"a keywords line closes the abstract",
       fpt::para("ABSTRACT", "", sz(30)) + fpt::para("Keywords: Gaussian process, regression", "", sz(24)) +
           fpt::para("CONTENTS", "", sz(30)),
       "{}", R"({"en_abstract_title":{"sz":30}})"},
      {"an entry Word numbers is the list's first entry",
       fpt::para("参考文献", "", sz(30)) +
           fpt::para("张三. 论文[J]. 2020.", "", sz(21),
                     R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val="2"/></w:numPr><w:ind w:left="567" w:hanging="567"/>)") +
           fpt::para("李四. 专著[M]. 2019.", "", sz(21), R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val="2"/></w:numPr>)"),
       "{}", R"({"reference_heading":{"sz":30},"reference":{"sz":21,"indent_type":"hanging","hanging_cm":1.0}})"},
      {"the entries as most of their text shows them",
       fpt::para("参考文献", "", sz(30)) + fpt::para("[1] 张三. 论文[J]. 2020.", "", sz(21), R"(<w:ind w:hangingChars="180"/>)") +
           fpt::para("[2] 李四. 一部很长的专著：关于城市水体污染来源与治理方法的研究[M]. 北京: 科学出版社, 2019.", "", sz(21),
                     R"(<w:ind w:hangingChars="200"/>)") +
           fpt::para("[3] 王五. 又一部专著：城市水体的治理与评价指标体系研究[M]. 上海: 同济大学出版社, 2018.", "", sz(21),
                     R"(<w:ind w:hangingChars="200"/>)"),
       "{}", R"({"reference_heading":{"sz":30},"reference":{"sz":21,"indent_type":"hanging","hanging_chars":2.0}})"},
      {"entries numbered 1. 2. by hand",
       fpt::para("参考文献", "", sz(30)) + fpt::para("1. Huang S C, Shieh S M. Remote monitoring[J]. 2005.", "", sz(24)) +
           fpt::para("2. 张毅. 铸造工艺CAD及其应用[M]. 北京: 机械工业出版社, 1994.", "", sz(24)),
       "{}", R"({"reference_heading":{"sz":30},"reference":{"sz":24}})"},
      // A list of entry formats marked ① ② by hand is the page's guide, not its entries.
      {"a guide's items marked by hand are no entries",
       fpt::para("参考文献", "", sz(30)) + fpt::para("① 期刊    作者．题名[J]．刊名，出版年，卷(期)：起止页码．", "", sz(24)) +
           fpt::para("② 专著    作者．书名[M]．出版地：出版者，出版年．起止页码．", "", sz(24)) +
           fpt::para("③ 学位论文    作者．题名[D]．保存城市名：保存单位，出版年．", "", sz(24)),
       "{}", R"({"reference_heading":{"sz":30}})"},
      {"a numbered entry's indent is its list level's",
       fpt::para("参考文献", "", sz(30)) +
           fpt::para("张三. 论文[J]. 2020.", "", sz(21), R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val="2"/></w:numPr>)"),
       "{}", R"({"reference_heading":{"sz":30},"reference":{"sz":21}})"},
      {"a [1] past the next title is another part's",
       fpt::para("参考文献", "", sz(30)) + fpt::para("（按引用顺序列出）", "", sz(21)) + fpt::para("致谢", "", sz(30)) +
           fpt::para("[1] 一种数据管理系统 登记号：2022SR00001", "", sz(24)),
       "{}", R"({"reference_heading":{"sz":30},"ack_title":{"sz":30},"ack":{"sz":24}})"},
      {"the page's own section headings are passed over",
       fpt::para("附录", "", sz(32)) + fpt::para("附录A  数据表", "", sz(28), R"(<w:outlineLvl w:val="1"/>)") +
           fpt::para("附录内容。", "", sz(24)),
       "{}", R"({"appendix_title":{"sz":32},"appendix":{"sz":24}})"},
      {"a heading ends the page without a body of its own",
       fpt::para("致谢", "", sz(32)) +
           fpt::para("原创性声明和使用授权说明", "", sz(32), R"(<w:outlineLvl w:val="0"/>)") +
           fpt::para("原创性声明", "", sz(28)),
       "{}", R"({"ack_title":{"sz":32}})"},
      // A title that opens a page inside the paragraph that ends the page before.
      {"a title after a page break in one paragraph",
       "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:i/>" + sz(28) +
           "</w:rPr><w:t>不标页码</w:t></w:r><w:r><w:br w:type=\"page\"/></w:r><w:r><w:rPr>" + sz(32) +
           "</w:rPr><w:t>ABSTRACT</w:t></w:r></w:p>" + fpt::para("This thesis...", "", sz(24)),
       "{}", R"({"en_abstract_title":{"sz":32,"align":"center"},"en_abstract":{"sz":24}})"},
      {"a line break is no page break: the title and its note stay one line",
       "<w:p><w:r>" "<w:rPr>" + sz(32) + "</w:rPr><w:t>致谢</w:t></w:r><w:r><w:br/><w:t>（三号）</w:t></w:r></w:p>" +
           fpt::para("感谢导师。", "", sz(24)),
       "{}", R"({"ack_title":{"sz":32,"size":"三号"},"ack":{"sz":24}})"},
      {"a page break before no title reads as no title",
       "<w:p><w:r><w:t>本文研究……</w:t></w:r><w:r><w:br w:type=\"page\"/></w:r><w:r><w:t>第二页的正文</w:t></w:r></w:p>" +
           fpt::para("感谢导师。", "", sz(24)),
       "{}", "{}"},
      // The notes in brackets on a page's sample line, and those wholly in brackets under
      // its title.
      {"the note on the sample's line states the body's format over what it shows",
       fpt::para("摘要", "", sz(32)) + fpt::para("□□×××××××××（段首缩进两个中文字符，1.25倍行距）", "", sz(21)),
       "{}",
       R"({"abstract_title":{"sz":32},"abstract":{"sz":21,"indent_chars":2,"indent_type":"first","line_rule":"auto","line_val":300}})"},
      {"a line wholly in brackets under the title states the title's format",
       fpt::para("ABSTRACT", "", sz(32)) + fpt::para("（采用三号字、加黑、居中）", "", sz(21), R"(<w:jc w:val="center"/>)") +
           fpt::para("This thesis...", "", sz(24)),
       "{}", R"({"en_abstract_title":{"sz":32,"size":"三号","bold":true,"align":"center"},"en_abstract":{"sz":24}})"},
      {"a line wholly in brackets that names the body stands where the body goes",
       fpt::para("致谢", "", sz(32)) + fpt::para("（正文内容：行距1.25倍）", "", sz(24)), "{}",
       R"({"ack_title":{"sz":32},"ack":{"sz":24,"line_rule":"auto","line_val":300}})"},
      // A note typed in the body's place is centred as a note; a sample keeps its own alignment.
      {"a centred note in the body's place gives the body no alignment",
       fpt::para("致谢", "", sz(32)) + fpt::para("（正文内容：行距1.25倍）", "", sz(24), R"(<w:jc w:val="center"/>)"), "{}",
       R"({"ack_title":{"sz":32},"ack":{"sz":24,"line_rule":"auto","line_val":300}})"},
      {"a centred sample keeps its alignment",
       fpt::para("致谢", "", sz(32)) + fpt::para("感谢导师。", "", sz(24), R"(<w:jc w:val="center"/>)"), "{}",
       R"({"ack_title":{"sz":32},"ack":{"sz":24,"align":"center"}})"},
      {"a centred sample with a note on its line keeps its alignment",
       fpt::para("致谢", "", sz(32)) + fpt::para("感谢导师。（行距1.25倍）", "", sz(24), R"(<w:jc w:val="center"/>)"), "{}",
       R"({"ack_title":{"sz":32},"ack":{"sz":24,"align":"center","line_rule":"auto","line_val":300}})"},
      {"a centred note in the body's place that asks to centre is read",
       fpt::para("致谢", "", sz(32)) + fpt::para("（正文内容：居中）", "", sz(24), R"(<w:jc w:val="center"/>)"), "{}",
       R"({"ack_title":{"sz":32},"ack":{"sz":24,"align":"center"}})"},
      {"a comment's record outranks the sample line's note",
       fpt::para("摘要", "", sz(32)) + fpt::para("×××（1.25倍行距）", "", sz(24)),
       R"({"abstract":{"line_rule":"exact","line_val":20}})",
       R"({"abstract":{"line_rule":"exact","line_val":20},"abstract_title":{"sz":32}})"},
  };
  // Many expectations depend on where the scan below a title stops. A chapter heading ends the
  // reference scan, and a keywords line closes the abstract, so no `en_abstract` is stored there.
  // Empty paragraphs, coloured instructions and the page's own second-level headings
  // (`w:outlineLvl` 1) are stepped over. The `致谢` scan passes an appendix title, so one paragraph
  // of size 24 supplies both `ack` and `appendix`, but a reference title in that place stops it.
  // The same `Key words` line gives `keywords` before the English abstract and `en_keywords` after
  // it.
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // Several expected numbers are converted. Automatic line spacing counts 240ths of a line, so
    // 1.25 lines become 300. A hanging indent of 567 twentieths of a point is 567 / 1440 × 2.54 =
    // 1.0 cm, and `w:hangingChars` counts hundredths, so 200 becomes 2.0 characters. That 200 wins
    // over the first entry's 180 because the two longer entries, with most of the text, carry it.
    EXPECT_EQ(run_walk(c.body, Json::parse(c.cats_in)).dump(), c.want);
  }
}

// `stated` receives only what a note says in words. `1.25倍行距` puts 300 under `abstract`, without
// the `sz` of 24 that the sample shows, and `ack` is absent because no note stands by its text.
TEST(StructuralSpecs, WhatTheTextStatesIsHandedBackByCategory) {
  auto doc = fpt::parse_body(fpt::para("摘要", "", sz(32)) + fpt::para("×××（1.25倍行距）", "", sz(24)) +
                             fpt::para("致谢", "", sz(32)) + fpt::para("感谢导师。", "", sz(24)));
  // `stated` goes in as null and comes back as an object; the other calls, which leave it out,
  // show that it is optional.
  Json cats = Json::object(), stated;
  _extract_structural_dual_specs(doc.root(), cats, nullptr, std::nullopt, &stated);
  EXPECT_EQ(stated.dump(), R"({"abstract":{"line_rule":"auto","line_val":300}})");
}

TEST(StructuralSpecs, UsesTheParagraphStyleAndToleratesNoRoot) {
  // The style supplies font and alignment and the run supplies the size; the title's record has to
  // combine all three.
  const docx::StylesMap styles =
      fpt::styles_of(fpt::style("AbsTitle", "abstract title", R"(<w:rFonts w:eastAsia="黑体"/>)", R"(<w:jc w:val="center"/>)"));
  // The title is recognised with two spaces inside it. `内容` has no formatting to sample, so no
  // `abstract` record is stored.
  EXPECT_EQ(run_walk(fpt::para("摘  要", "AbsTitle", sz(32)) + fpt::para("内容"), Json::object(), &styles).dump(),
            R"({"abstract_title":{"zh_font":"黑体","sz":32,"align":"center"}})");
  Json cats = Json::parse(R"({"h1":{"sz":32}})");
  // A default `Element` stands for a document without a root: the walk must return and leave the
  // given records as they were.
  _extract_structural_dual_specs(docx::Element(), cats);
  EXPECT_EQ(cats.dump(), R"({"h1":{"sz":32}})");
}

TEST(StructuralSpecs, SamplesAreBodyLevelParagraphsOnly) {
  // A contents line names the reference list before its heading, and a table cell names it
  // too; neither is the heading the school formats.
  const docx::StylesMap styles = fpt::styles_of(
      fpt::style("TOC1", "toc 1", R"(<w:rFonts w:eastAsia="黑体"/>)" + sz(24)) +
      fpt::style("Heading1", "heading 1", R"(<w:rFonts w:eastAsia="黑体"/><w:b/>)" + sz(32), R"(<w:jc w:val="center"/>)"));
  // The contents lines and the table cell stand before the real headings, so taking the first
  // match would give `reference_heading` size 24 from `TOC1`, or 21 from the cell, instead of 32
  // from `Heading1`. The appendix heading counts as a title although a letter and a name follow
  // the keyword.
  const std::string body = fpt::para("参考文献\t12", "TOC1") + fpt::para("附录A　符号说明\t13", "TOC1") +
                           "<w:tbl><w:tr><w:tc>" + fpt::para("参考文献取值", "", sz(21)) + "</w:tc></w:tr></w:tbl>" +
                           fpt::para("参考文献", "Heading1") + fpt::para("[1] 张三. 论文[J]. 2020.", "", sz(21)) +
                           fpt::para("附录A　符号说明", "Heading1") + fpt::para("符号表如下。", "", sz(24));
  EXPECT_EQ(run_walk(body, Json::object(), &styles).dump(),
            R"({"reference_heading":{"zh_font":"黑体","sz":32,"bold":true,"align":"center"},"reference":{"sz":21},)"
            R"("appendix_title":{"zh_font":"黑体","sz":32,"bold":true,"align":"center"},"appendix":{"sz":24}})");
}

TEST(StructuralSpecs, BodyStyleSamplesShowTheBodyComment) {
  // The template's Normal keeps 1.5 lines; the school's body comment asks 22 pt exactly.
  // An acknowledgements paragraph in Normal shows the comment's line spacing, one in
  // another style or stating its own spacing shows its own.
  const docx::StylesMap styles = fpt::styles_of(
      fpt::style("Normal", "Normal", sz(24), R"(<w:spacing w:line="360" w:lineRule="auto"/>)") +
      fpt::style("Quote", "Quote", sz(24), R"(<w:spacing w:line="360" w:lineRule="auto"/>)"));
  // `exact` spacing is held in points, `auto` in 240ths of a line, so 22 here and the 360 of the
  // styles are in different units.
  const Json body_rule = Json::parse(R"({"zh_font":"宋体","sz":24,"size":"小四","line_rule":"exact","line_val":22})");
  const struct {
    const char* name;
    std::string sample;
    // Field order shows how the record is built: the sample's fields come first, the comment's
    // spacing replaces theirs in place, and the missing `zh_font` is added last. The comment's
    // `size` is not carried over. A sample with its own spacing keeps 300 but still gains the
    // font, while the one in `Quote` gains nothing.
    const char* want_ack;
  } CASES[] = {
      {"in the body style", fpt::para("感谢导师。"),
       R"({"sz":24,"line_rule":"exact","line_val":22,"zh_font":"宋体"})"},
      {"stating its own spacing", fpt::para("感谢导师。", "", "", R"(<w:spacing w:line="300" w:lineRule="auto"/>)"),
       R"({"sz":24,"line_rule":"auto","line_val":300,"zh_font":"宋体"})"},
      {"in another style", fpt::para("感谢导师。", "Quote"), R"({"sz":24,"line_rule":"auto","line_val":360})"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    Json cats = Json::object();
    cats["body"] = body_rule;
    const Json out = run_walk(fpt::para("致谢", "", sz(32)) + c.sample, cats, &styles);
    EXPECT_EQ(out.at("ack").dump(), c.want_ack);
    EXPECT_EQ(out.at("body"), body_rule);  // the comment's own record is never touched
  }
}

TEST(StructuralSpecs, EnglishAbstractTitleFollowsTheAbstractTitleComment) {
  // The school wrote one rule for the abstract's title; the English title, bold in the
  // template's sample, takes that rule and not the sample's look.
  const std::string body = fpt::para("摘要", "", "<w:b/>" + sz(32)) + fpt::para("本文……", "", sz(24)) +
                           fpt::para("ABSTRACT", "", "<w:b/>" + sz(32)) + fpt::para("This thesis……", "", sz(24));
  // Has no `bold`, while both sample titles are bold, so equality with this rule shows that the
  // record is taken whole and not merged with the sample.
  const Json rule = Json::parse(R"({"zh_font":"黑体","sz":32,"align":"center"})");
  Json cats = Json::object();
  // Set under the Chinese title's key alone; the walk itself has to carry it over to
  // `en_abstract_title`.
  cats["abstract_title"] = rule;
  const Json out = run_walk(body, cats);
  EXPECT_EQ(out.at("en_abstract_title"), rule);
  EXPECT_EQ(out.at("abstract_title"), rule);
  // Without the comment, the sample speaks for each title.
  EXPECT_EQ(run_walk(body).at("en_abstract_title").dump(), R"({"sz":32,"bold":true})");
}
