// The fix pipeline end to end on packages built in code: generic and template mode, the
// records of each pass in their order, comments matching the records, the input left
// alone, and a second fix of the output finding nothing more to change.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <sstream>

#include "core/doc/records/records.h"
#include "core/format_checker/report.h"
#include "core/headings_fix/para_format.h"
#include "fixture.h"
#include "pipeline_fixture.h"

namespace headings_fix {
namespace {

using namespace pipeline_fixture;

const std::string GENERIC_BODY =
    styled("目录", "Normal") + styled("第一章 绪论 1", "TOC1") + p("1 绪论 1") +       // contents: skipped
    p("") + "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>" +                   // 3, 4: a new page
    p("第一章 绪论") +                                                            // 5: first_chap
    p("本章介绍研究背景,以及研究意义。", "", "<w:sz w:val=\"21\"/>") +              // 6: body, punctuation
    p("1.1 研究背景") +                                                          // 7: heading level 2
    styled("因此本文认为该方法可行并且具有推广价值。", "Heading1") +                  // 8: demoted
    p("自动编号的一段正文内容", "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"3\"/></w:numPr>") +  // 9
    p("参考文献") + p("[1] 张三. 论文写作[M]. 北京: 出版社, 2020.");

TEST(FixPipeline, GenericModeRecordsCommentsAndASecondRun) {
  testsupport::TempDir dir;
  const auto src = testsupport::docx_with_body(dir / "in.docx", GENERIC_BODY, WORD_STYLES);
  const std::string before = fileio::read_file(src);
  std::ostringstream err;
  const fix_result r = fix(src, dir / "out.docx", Json(), {}, err);

  EXPECT_EQ(kinds(r), (std::vector<std::string>{"heading", "body", "heading", "body", "body", "punctuation", "numbering"}));
  const change_record& h1 = r.applied[0];
  EXPECT_EQ(h1.text, "第一章 绪论");
  EXPECT_EQ(h1.level, 1);
  EXPECT_EQ(h1.old, "（无/自定义样式）");
  EXPECT_EQ(h1.new_, "Heading1");
  EXPECT_EQ(h1.new_name, "标题1");
  EXPECT_DOUBLE_EQ(h1.conf, 0.95);
  EXPECT_EQ(r.applied[2].new_name, "标题2");
  EXPECT_EQ(r.applied[3].note, "原套标题样式，文本特征为正文，已降级");
  // Its only Latin-slot character is a comma, whose face no reader tells: no Latin font is written.
  EXPECT_EQ(r.applied[1].new_, "中文字体宋体 / 字号小四（12pt） / 首行缩进2字符 / 1.5倍行距");
  EXPECT_EQ(r.skipped_residue, 3);  // the contents title and its two lines
  EXPECT_EQ(r.sinfo.tmpl_name, "通用标题样式");
  EXPECT_FALSE(r.sinfo.template_exact);
  EXPECT_TRUE(r.sinfo.used_styles.empty());
  EXPECT_EQ(r.tl_count, 0);

  // Every record has a paragraph here, so each became one comment in the written file.
  EXPECT_EQ(r.sinfo.comment_count, 7);
  EXPECT_EQ(comment_count(dir / "out.docx"), 7u);
  EXPECT_EQ(fileio::read_file(src), before);

  const auto out = out_doc(dir / "out.docx");
  const auto paras = out.root().iter(docx::W_P);
  EXPECT_EQ(_cur_style_id(paras[5]), "Heading1");
  EXPECT_EQ(_cur_style_id(paras[8]), "Normal");
  EXPECT_EQ(docx::para_text(paras[6]), "本章介绍研究背景，以及研究意义。");
  EXPECT_FALSE(paras[9].child(docx::W_PPR).child(docx::W_NUMPR));

  // A second fix of the output: the tool's comments are replaced, nothing is changed again.
  const fix_result again = fix(dir / "out.docx", dir / "out2.docx", Json(), {}, err);
  EXPECT_TRUE(kinds(again).empty());
  EXPECT_EQ(again.sinfo.already_ok, 2);
  EXPECT_EQ(comment_count(dir / "out2.docx"), 0u);
  EXPECT_EQ(err.str(), "");
}

TEST(FixPipeline, NoCommentsAndNoChapterLeaveTheBodyAlone) {
  testsupport::TempDir dir;
  const auto src = testsupport::docx_with_body(dir / "in.docx", p("摘要") + p("短句,很短") + p("致谢"), WORD_STYLES);
  fix_options o;
  o.add_comments = false;
  std::ostringstream err;
  const fix_result r = fix(src, dir / "out.docx", Json(), o, err);
  EXPECT_TRUE(kinds(r).empty());
  EXPECT_EQ(r.sinfo.comment_count, 0);
  EXPECT_FALSE(docx::Package::open(dir / "out.docx").has("word/comments.xml"));
}

TEST(FixPipeline, SameFileIsRefusedBeforeAnythingIsOpened) {
  testsupport::TempDir dir;
  const auto src = testsupport::docx_with_body(dir / "in.docx", p("x"));
  const std::string before = fileio::read_file(src);
  EXPECT_THROW(fix(src, src), docx::PackageError);
  EXPECT_THROW(fix(src, dir / "." / "in.docx"), docx::PackageError);
  EXPECT_EQ(fileio::read_file(src), before);
}

TEST(FixPipeline, UnreadableInputOrProfileWritesNothing) {
  testsupport::TempDir dir;
  const auto src = testsupport::docx_with_body(dir / "in.docx", p("第一章 绪论"));
  const struct {
    const char* name;
    Json profile;
  } BAD[] = {{"not a map", Json::array({1})},
             {"headingStyles not a map", js::parse(R"({"headingStyles": [1]})")},
             {"heading record a number", js::parse(R"({"headingStyles": {"1": 5}})")},
             {"key not an integer", js::parse(R"({"headingStyles": {"一": "Heading1"}})")},
             {"source not a text", js::parse(R"({"headingStyles": {"1": "Heading1"}, "source": 3})")}};
  for (const auto& c : BAD) {
    SCOPED_TRACE(c.name);
    EXPECT_ANY_THROW(fix(src, dir / "out.docx", c.profile));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.docx"));
  }
  EXPECT_THROW(fix(dir / "missing.docx", dir / "out.docx"), docx::PackageError);
  EXPECT_FALSE(std::filesystem::exists(dir / "out.docx"));
}

const std::string TEMPLATE_STYLES =
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="T1"><w:name w:val="old one"/></w:style>)";

Json template_profile() {
  return js::parse(R"({
    "source": "templates\\学校.docx",
    "headingStyles": {
      "1": {"level": 1, "styleId": "T1", "name": "论文一级标题", "outline_level": 1,
            "xml": "<w:style xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" w:type=\"paragraph\" w:styleId=\"T1\"><w:name w:val=\"论文一级标题\"/><w:pPr><w:ind w:firstLine=\"420\"/></w:pPr><w:rPr><w:rFonts w:eastAsia=\"黑体\"/><w:b/></w:rPr></w:style>"},
      "2": "Heading2"
    },
    "levels": {"1": {"level": 1}, "body": {"zh_font": "宋体", "sz": 24}}
  })");
}

TEST(FixPipeline, TemplateModeInjectsTheDefinitionsItApplies) {
  testsupport::TempDir dir;
  const auto src = testsupport::docx_with_body(dir / "in.docx", p("第一章 绪论") + p("1.1 背景"), TEMPLATE_STYLES);
  std::ostringstream err;
  const fix_result r = fix(src, dir / "out.docx", template_profile(), {}, err);
  EXPECT_TRUE(r.sinfo.template_exact);
  EXPECT_EQ(r.sinfo.tmpl_name, "学校.docx");
  // The thesis's own T1 is no level-1 heading: the template's goes in under a fresh id.
  EXPECT_EQ(r.sinfo.used_styles, (std::vector<std::string>{"VarnelT1"}));
  EXPECT_TRUE(r.sinfo.has_outline);
  ASSERT_EQ(kinds(r), (std::vector<std::string>{"heading", "heading"}));
  EXPECT_EQ(r.applied[0].new_, "VarnelT1");
  EXPECT_EQ(r.applied[0].new_name, "论文一级标题");
  EXPECT_EQ(r.applied[1].new_name, "Heading2");  // a bare style id is its own display name

  const docx::Package pkg = docx::Package::open(dir / "out.docx");
  const auto styles = docx::read_part(pkg, "word/styles.xml");
  std::map<std::string, docx::Element> defs;
  for (docx::Element st : styles->root().children(docx::W_STYLE)) defs[std::string(st.attr(docx::W_STYLEID))] = st;
  // The thesis's styles stay; the template's, the level-2 heading style the thesis lacked
  // and the comment marks' style are added.
  EXPECT_EQ(defs.size(), 5u);
  EXPECT_EQ(defs["T1"].child(docx::W_NAME).attr(docx::W_VAL), "old one");
  EXPECT_EQ(defs["VarnelT1"].child(docx::W_PPR).child(docx::W_OUTLINELVL).attr(docx::W_VAL), "0");
  EXPECT_EQ(defs["Heading2"].child(docx::W_PPR).child(docx::W_OUTLINELVL).attr(docx::W_VAL), "1");

  // A second run finds the headings in their style and conforming.
  const fix_result again = fix(dir / "out.docx", dir / "out2.docx", template_profile(), {}, err);
  EXPECT_TRUE(kinds(again).empty());
  EXPECT_EQ(again.sinfo.already_ok, 2);
}

TEST(FixPipeline, TemplateModeWithoutAStylesPartReportsNoInjectedStyles) {
  testsupport::TempDir dir;
  const auto src = testsupport::docx_with_body(dir / "in.docx", p("第一章 绪论"));
  std::ostringstream err;
  const fix_result r = fix(src, dir / "out.docx", template_profile(), {}, err);
  EXPECT_NE(err.str().find("[样式定义注入跳过] "), std::string::npos);
  EXPECT_TRUE(r.sinfo.used_styles.empty());
  EXPECT_FALSE(r.sinfo.has_outline);
  EXPECT_FALSE(docx::Package::open(dir / "out.docx").has("word/styles.xml"));
}

}  // namespace
}  // namespace headings_fix

namespace headings_fix {
namespace {

TEST(FixPipeline, InjectedHeadingStylesKeepTheThesisWordNumbering) {
  testsupport::TempDir dir;
  const std::string styles =
      R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:pPr><w:keepNext/>)"
      R"(<w:numPr><w:numId w:val="7"/></w:numPr></w:pPr></w:style>)";
  const auto src = testsupport::docx_with_body(dir / "in.docx", pipeline_fixture::styled("绪论", "Heading1"), styles);
  const Json profile = js::parse(R"({"headingStyles": {"1": {"styleId": "Heading1",
      "xml": "<w:style xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/><w:pPr><w:spacing w:before=\"240\"/><w:jc w:val=\"center\"/></w:pPr></w:style>"}}})");
  std::ostringstream err;
  fix(src, dir / "out.docx", profile, {}, err);
  const auto part = docx::read_part(docx::Package::open(dir / "out.docx"), "word/styles.xml");
  std::vector<docx::Element> defs;
  for (docx::Element st : part->root().children(docx::W_STYLE))
    if (st.attr(docx::W_STYLEID) == "Heading1") defs.push_back(st);
  ASSERT_EQ(defs.size(), 1u);  // the comment marks' style is defined beside it
  // The template's definition, with the thesis's own numbering in its schema place, and
  // the indent and spacing its template gave it where it states none: the thesis's
  // Normal does not show through.
  EXPECT_EQ(fixture::kids(defs[0].child(docx::W_PPR)),
            "numPr spacing(before=240,after=0,line=240,lineRule=auto) ind(firstLineChars=0,firstLine=0,leftChars=0,left=0) "
            "jc(val=center)");
  EXPECT_EQ(defs[0].child(docx::W_PPR).child(docx::W_NUMPR).child(docx::W_NUMID).attr(docx::W_VAL), "7");
}

}  // namespace
}  // namespace headings_fix

namespace headings_fix {
namespace {

TEST(FixPipeline, ATextBoxAndItsFallbackCopyAreLeftAlone) {
  const auto box = [](const std::string& inner) {
    return "<w:txbxContent>" + pipeline_fixture::p("文本框中的一段说明文字。", "", "<w:sz w:val=\"21\"/>") + inner +
           "</w:txbxContent>";
  };
  const std::string alt =
      "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><a:graphic><a:graphicData>"
      "<wps:wsp><wps:txbx>" + box("") + "</wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing>"
      "</mc:Choice><mc:Fallback><w:pict><v:shape><v:textbox>" + box("") +
      "</v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>";
  testsupport::TempDir dir;
  const auto src = testsupport::docx_with_body(
      dir / "in.docx", pipeline_fixture::p("第一章 绪论") + pipeline_fixture::p("正文。") + alt, pipeline_fixture::WORD_STYLES);
  std::ostringstream err;
  const fix_result r = fix(src, dir / "out.docx", Json(), {}, err);
  // A text box's lines are a drawing's labels, not prose: neither copy is rewritten.
  int box_records = 0;
  for (const auto& c : r.applied) box_records += c.text == "文本框中的一段说明文字。";
  EXPECT_EQ(box_records, 0);
  EXPECT_EQ(static_cast<std::size_t>(r.sinfo.comment_count), pipeline_fixture::comment_count(dir / "out.docx"));
}

}  // namespace
}  // namespace headings_fix

namespace headings_fix {
namespace {

// What the shared zone reading sets apart stays as it is: a caption whose 图1-1 Word
// draws from its numbering, in a style named like no caption style and carrying an
// outline level, and the shaded blank line inside a code listing.
TEST(FixPipeline, WordNumberedCaptionsAndListingBlanksAreLeftAlone) {
  const std::string styles =
      pipeline_fixture::WORD_STYLES +
      R"(<w:style w:type="paragraph" w:styleId="a7"><w:name w:val="论文图片标签"/><w:pPr><w:jc w:val="center"/>)"
      R"(<w:outlineLvl w:val="1"/><w:numPr><w:numId w:val="13"/></w:numPr></w:pPr><w:rPr><w:sz w:val="21"/></w:rPr></w:style>)";
  const std::string numbering =
      R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
      R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/>)"
      R"(<w:lvlText w:val="图%1"/></w:lvl></w:abstractNum><w:num w:numId="13"><w:abstractNumId w:val="0"/></w:num></w:numbering>)";
  const std::string consolas = R"(<w:rFonts w:ascii="Consolas" w:hAnsi="Consolas"/><w:sz w:val="20"/>)";
  const std::string shaded = R"(<w:shd w:val="clear" w:color="auto" w:fill="F2F2F2"/>)";
  const std::string body = pipeline_fixture::p("第一章 绪论") + pipeline_fixture::p("正文。") +
                           pipeline_fixture::styled("系统总体架构", "a7") +
                           pipeline_fixture::p("def train(model):", shaded, consolas) +
                           "<w:p><w:pPr>" + shaded + "</w:pPr></w:p>" +
                           pipeline_fixture::p("    return model.fit()", shaded, consolas);
  testsupport::TempDir dir;
  testsupport::DocxParts parts;
  parts.document = testsupport::document_xml(body);
  parts.styles = R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)" + styles + "</w:styles>";
  parts.extra["word/numbering.xml"] = numbering;
  const auto src = testsupport::write_docx(dir / "in.docx", parts);
  std::ostringstream err;
  const fix_result r = fix(src, dir / "out.docx", Json(), {}, err);
  std::vector<std::string> touched;
  for (const auto* list : {&r.applied, &r.low_conf})
    for (const auto& c : *list) touched.push_back(c.kind + ":" + c.text);
  for (const std::string& t : touched) {
    EXPECT_EQ(t.find("系统总体架构"), std::string::npos) << t;  // neither heading nor body text
    EXPECT_NE(t, "body:") << "the listing's blank line was formatted as body text";
    EXPECT_EQ(t.find("def train"), std::string::npos) << t;
  }
  EXPECT_NE(std::find(touched.begin(), touched.end(), "body:正文。"), touched.end());
}

}  // namespace
}  // namespace headings_fix

namespace headings_fix {
namespace {

// 摘要 set in the thesis's chapter style, which the school's definition replaces: the
// title is judged as its reader sees it in the input, and what the definition would show
// otherwise (its left alignment under a title the school wants centred) is written as
// the title showed it, with no record of its own, so that a second fix finds it right.
TEST(FixPipeline, ATitleInAStyleTheSchoolReplacesKeepsTheLookItShowed) {
  const std::string thesis_styles =
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:pPr><w:jc w:val="center"/>)"
      R"(<w:outlineLvl w:val="0"/></w:pPr><w:rPr><w:sz w:val="30"/></w:rPr></w:style>)";
  const struct { const char* name; const char* school_jc; const char* written_jc; } CASES[] = {
      {"the school's style shows the title otherwise", "left", "center"},
      {"the school's style shows it as it was", "center", ""},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const auto src = testsupport::docx_with_body(
        dir / "in.docx",
        styled("摘要", "Heading1") + p("本文研究了一个问题。") + styled("第一章 绪论", "Heading1") + p("正文。"),
        thesis_styles);
    const Json profile = js::parse(std::string(R"({"headingStyles": {"1": {"styleId": "Heading1",
        "xml": "<w:style xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/><w:pPr><w:jc w:val=\")") +
                                   c.school_jc + R"(\"/></w:pPr></w:style>"}},
        "levels": {"abstract": {"sz": 24}, "abstract_title": {"sz": 28, "align": "center"}}})");
    std::ostringstream err;
    const fix_result r = fix(src, dir / "out.docx", profile, {}, err);
    const auto title = std::find_if(r.applied.begin(), r.applied.end(),
                                    [](const change_record& k) { return k.kind == "structural_title"; });
    ASSERT_NE(title, r.applied.end());
    EXPECT_EQ(title->old.find("对齐"), std::string::npos) << title->old;  // only its size changed to its reader
    const docx::LoadedDocx out = docx::load(dir / "out.docx");
    const docx::Element first = out.root().child(docx::W_BODY).child(docx::W_P);
    EXPECT_EQ(first.child(docx::W_PPR).child(docx::W_JC).attr(docx::W_VAL), c.written_jc);
    const fix_result again = fix(dir / "out.docx", dir / "again.docx", profile, {}, err);
    EXPECT_TRUE(kinds(again).empty()) << (kinds(again).empty() ? "" : again.applied.front().text);
  }
}

// Headings in the thesis's own styles that its contents field names (\t) are in the
// contents as they stand: the check names no heading style for them, so the fix keeps
// theirs. The same headings under a field without the switch are missing from the
// contents: the check names them and the fix gives them the heading styles.
TEST(FixPipeline, HeadingsInStylesTheContentsFieldNamesKeepThem) {
  const std::string own_styles =
      WORD_STYLES +
      R"(<w:style w:type="paragraph" w:styleId="z1"><w:name w:val="论文章"/><w:rPr><w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="32"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="z2"><w:name w:val="论文节"/><w:rPr><w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="28"/></w:rPr></w:style>)";
  const auto field = [](const std::string& instruction) {
    return R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve">)" +
           instruction + R"(</w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>)" +
           R"(<w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>)";
  };
  const std::string text = p("本文研究论文格式的自动检查方法，并给出一种新的实现。");
  const std::string chapters = styled("第一章 绪论", "z1") + text + styled("1.1 研究背景", "z2") + text +
                               styled("第二章 方法", "z1") + text + styled("2.1 模型", "z2") + text;
  const struct { const char* name; const char* instruction; bool kept; } CASES[] = {
      {"the field names the styles", R"( TOC \o "1-3" \h \z \t "论文章,1,论文节,2" )", true},
      {"the field names headings by outline level only", R"( TOC \o "1-3" \h \z )", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const auto src = testsupport::docx_with_body(dir / "in.docx", field(c.instruction) + chapters, own_styles);
    const format_checker::diagnosis d = format_checker::_diagnose(src, Json());
    bool named = false;
    for (const auto& i : d.all_issues) named = named || i.msg.find("文本层级标题") != std::string::npos;
    EXPECT_EQ(named, !c.kept);
    for (std::size_t heading : {1, 3, 5, 7}) {  // after the field's paragraph, each before its text
      SCOPED_TRACE(heading);
      EXPECT_EQ(std::count(d.format_fixable.begin(), d.format_fixable.end(), heading), c.kept ? 0 : 1);
    }

    std::ostringstream err;
    const fix_result r = fix(src, dir / "out.docx", Json(), {}, err);
    std::vector<std::string> restyled;
    for (const change_record& rec : r.applied)
      if (rec.kind == "heading") restyled.push_back(rec.text + " " + rec.old);
    if (c.kept) EXPECT_EQ(restyled, std::vector<std::string>{});
    else EXPECT_EQ(restyled, (std::vector<std::string>{"第一章 绪论 论文章", "1.1 研究背景 论文节", "第二章 方法 论文章",
                                                       "2.1 模型 论文节"}));
    std::vector<std::string> styles;
    const auto out = out_doc(dir / "out.docx");  // the tree lives as long as its elements are read
    for (docx::Element e : out.root().iter(docx::W_P))
      if (auto sid = _cur_style_id(e)) styles.push_back(std::string(*sid));
    EXPECT_EQ(styles.front(), c.kept ? "z1" : "Heading1");
  }
}

}  // namespace
}  // namespace headings_fix
