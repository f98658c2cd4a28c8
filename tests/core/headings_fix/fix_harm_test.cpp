// The fix changes only what is wrong: paragraphs judged by their effective formatting,
// template heading styles put in without breaking the thesis's styles (WPS numeric ids,
// ids and numbering that mean other things), a forbidden indent written as zero, a
// thesis's own heading styles kept in generic mode, and a second fix that records nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <sstream>

#include "core/doc/judgement/conformance.h"
#include "core/doc/reading/zones.h"
#include "core/doc/records/records.h"
#include "core/format_checker/report.h"
#include "core/headings_fix/para_format.h"
#include "fixture.h"
#include "pipeline_fixture.h"
#include "styles_fixture.h"

namespace headings_fix {
namespace {

namespace fs = std::filesystem;
using namespace pipeline_fixture;
using docx::Element;

// ---- Effective formatting in the needs-fix tests ----------------------------------

const std::string NORMAL_INDENTED =
    R"(<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="21"/></w:rPr></w:rPrDefault></w:docDefaults>)"
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/>)"
    R"(<w:pPr><w:spacing w:line="400" w:lineRule="exact"/><w:ind w:firstLineChars="200" w:firstLine="480"/><w:jc w:val="both"/></w:pPr>)"
    R"(<w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="宋体"/><w:sz w:val="24"/></w:rPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Twips"><w:name w:val="twips indent"/><w:basedOn w:val="Normal"/>)"
    R"(<w:pPr><w:ind w:firstLine="480"/></w:pPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="H1"><w:name w:val="论文一级标题"/><w:basedOn w:val="Normal"/>)"
    R"(<w:pPr><w:ind w:firstLineChars="0" w:firstLine="0"/><w:jc w:val="center"/><w:outlineLvl w:val="0"/></w:pPr>)"
    R"(<w:rPr><w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="32"/></w:rPr></w:style>)"
    R"(<w:style w:type="character" w:styleId="Em"><w:name w:val="emphasis"/><w:rPr><w:rFonts w:eastAsia="楷体"/></w:rPr></w:style>)";

const char* const BODY_REQ =
    R"({"zh_font":"宋体","en_font":"Times New Roman","sz":24,"indent_type":"first","indent_chars":2,"align":"both","line_rule":"exact","line_val":20})";
const char* const H1_REQ =
    R"({"zh_font":"黑体","sz":32,"bold":true,"align":"center","indent_type":"none","before_pt":0,"line_rule":"single"})";

docx::StylesMap styles_of(const std::string& inner) {
  return testsupport::kept_styles(
      docx::XmlDoc::parse(std::string("<w:styles ") + testsupport::WORD_NS_DECLS + ">" + inner + "</w:styles>"));
}

TEST(EffectiveFormat, NeedsFixReadsStyleChainAndDocumentDefaults) {
  const docx::StylesMap styles = styles_of(NORMAL_INDENTED);
  const struct {
    const char* name;
    std::string p;
    const char* req;
    bool body_needs_fix;
    const char* before;  // _current_fmt
  } CASES[] = {
      {"Normal gives everything", p("正文内容。"), BODY_REQ, false, "字体宋体 / 字号12pt / 有缩进"},
      {"own font wrong", p("正文内容。", "", R"(<w:rFonts w:eastAsia="仿宋"/>)"), BODY_REQ, true, "字体仿宋 / 字号12pt / 有缩进"},
      {"own zero indent", p("正文内容。", R"(<w:ind w:firstLineChars="0" w:firstLine="0"/>)"), BODY_REQ, true,
       "字体宋体 / 字号12pt / 无缩进"},
      {"indent in twips only, 12 pt", styled("正文内容。", "Twips"), BODY_REQ, false, "字体宋体 / 字号12pt / 有缩进"},
      {"own size over the style", p("正文内容。", "", R"(<w:sz w:val="21"/>)"), BODY_REQ, true, "字体宋体 / 字号10.5pt / 有缩进"},
      {"character style's font", p("正文内容。", "", R"(<w:rStyle w:val="Em"/>)"), BODY_REQ, true, "字体楷体 / 字号12pt / 有缩进"},
      // Word sets Latin letters in the ascii font, slot by slot from the nearest level that
      // names one: a run naming only hAnsi shows Normal's Times New Roman.
      {"own hAnsi only, letters in Normal's ascii", p("正文ECG内容。", "", R"(<w:rFonts w:hAnsi="宋体"/>)"), BODY_REQ, false,
       "字体宋体 / 字号12pt / 有缩进"},
      {"own ascii font wrong", p("正文ECG内容。", "", R"(<w:rFonts w:ascii="宋体"/>)"), BODY_REQ, true,
       "字体宋体 / 字号12pt / 有缩进"},
      {"line spacing differs", p("正文内容。", R"(<w:spacing w:line="360" w:lineRule="auto"/>)"), BODY_REQ, true,
       "字体宋体 / 字号12pt / 有缩进"},
      {"heading style gives the heading requirement", styled("第一章 绪论", "H1"), H1_REQ, false, "字体黑体 / 字号16pt / 无缩进"},
      {"no indent asked over an indenting Normal", p("第一章 绪论", "", R"(<w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="32"/>)"),
       H1_REQ, true, "字体黑体 / 字号16pt / 有缩进"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const docx::XmlDoc d = fixture::doc(c.p);
    const Element para = fixture::first_p(d);
    EXPECT_EQ(_para_needs_fix(para, fixture::spec(c.req), styles), c.body_needs_fix);
    EXPECT_EQ(_current_fmt(para, styles), c.before);
  }
}

TEST(EffectiveFormat, HeadingInItsStyleIsNotRecordedAgain) {
  const docx::StylesMap styles = styles_of(NORMAL_INDENTED);
  const docx::XmlDoc d = fixture::doc(styled("第一章 绪论", "H1"));
  const Element h = fixture::first_p(d);
  EXPECT_FALSE(_heading_needs_fix(h, fixture::spec(H1_REQ), std::string("H1"), styles));
  EXPECT_TRUE(_heading_needs_fix(h, fixture::spec(H1_REQ), std::string("Heading1"), styles));
  // The writers bring a Normal paragraph to the no-indent requirement with a zero indent.
  const docx::XmlDoc d2 = fixture::doc(p("第一章 绪论"));
  const Element q = fixture::first_p(d2);
  _format_runs(q, fixture::spec(H1_REQ));
  _set_para_format(q, fixture::spec(H1_REQ), std::string("Normal"));
  EXPECT_EQ(fixture::kids(q.child(docx::W_PPR)).find("ind(firstLineChars=0,firstLine=0)") != std::string::npos, true)
      << fixture::kids(q.child(docx::W_PPR));
  EXPECT_FALSE(_heading_needs_fix(q, fixture::spec(H1_REQ), std::string("Normal"), styles));
}

// ---- Whole packages ----------------------------------------------------------------

// The default paragraph style `sid` set as the generic rules ask body text: 宋体 and Times
// New Roman 小四, 1.5 lines, two characters' first-line indent.
std::string generic_normal(const std::string& sid) {
  return R"(<w:style w:type="paragraph" w:default="1" w:styleId=")" + sid + R"("><w:name w:val="Normal"/>)"
         R"(<w:pPr><w:spacing w:line="360" w:lineRule="auto"/><w:ind w:firstLineChars="200" w:firstLine="480"/></w:pPr>)"
         R"(<w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="宋体"/><w:sz w:val="24"/></w:rPr></w:style>)";
}

struct Fixed {
  fix_result first, second;
  fs::path out;
};

// Fixes `src` twice (the second time the first fix's output), comments on.
Fixed fix_twice(const testsupport::TempDir& dir, const fs::path& src, const Json& profile, const std::string& tag) {
  std::ostringstream err;
  Fixed f;
  f.out = dir / (tag + "_1.docx");
  f.first = fix(src, f.out, profile, {}, err);
  f.second = fix(f.out, dir / (tag + "_2.docx"), profile, {}, err);
  return f;
}

// A numbering part of two lists: chapters "第%1章" whose level hangs its number by
// `hanging` twips from `left`, and sections "节%1" of another list.
std::string chapter_and_section_lists(const char* left, const char* hanging) {
  return std::string(R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
                     R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/>)"
                     R"(<w:lvlText w:val="第%1章"/><w:pPr><w:ind w:left=")") +
         left + "\" w:hanging=\"" + hanging +
         R"("/></w:pPr></w:lvl></w:abstractNum>)"
         R"(<w:abstractNum w:abstractNumId="1"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="upperRoman"/><w:lvlText w:val="节%1"/></w:lvl></w:abstractNum>)"
         R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num><w:num w:numId="2"><w:abstractNumId w:val="1"/></w:num></w:numbering>)";
}

std::size_t records(const fix_result& r) { return r.applied.size() + r.low_conf.size(); }

std::string record_list(const fix_result& r) {
  std::string out;
  for (const auto* list : {&r.applied, &r.low_conf})
    for (const auto& c : *list) out += c.kind + " [" + c.text + "] " + c.old + " -> " + c.new_ + "\n";
  return out;
}

/// What a reader of the written package would meet: the styles and the paragraphs.
struct Written {
  docx::StylesMap styles;
  std::vector<docx::ParagraphRecord> paras;
  docx::DocZones zones;
  std::string styles_xml;
  std::string document_xml;
};

Written read_written(const fs::path& path) {
  Written w;
  const docx::Package pkg = docx::Package::open(path);
  w.styles_xml = *pkg.read("word/styles.xml");
  w.document_xml = *pkg.read("word/document.xml");
  static std::vector<docx::LoadedDocx> keep;  // the records' elements live as long as the test binary
  keep.push_back(docx::load(path));
  // The styles table as the fix reads a package: its numbering's indents, and its records'
  // elements alive with the tree they point into.
  static std::deque<docx::XmlDoc> kept_styles;
  if (std::optional<docx::XmlDoc> part = docx::read_part(pkg, "word/styles.xml")) {
    kept_styles.push_back(std::move(*part));
    w.styles = docx::package_styles(pkg, kept_styles.back().root());
  }
  w.paras = docx::paragraphs(keep.back().root());
  w.zones = docx::read_zones(w.paras, w.styles);
  return w;
}

// The indents paragraph `i` shows, its own over its style's and its numbering's.
std::string shown_indent(const Written& w, std::size_t i) {
  const docx::PropDict ppr = docx::EffectiveFormat(w.paras[i].el, w.styles).ppr();
  std::string out;
  for (const char* key : {"firstLineChars", "firstLine", "hangingChars", "hanging", "leftChars", "left"})
    out += std::string(key) + "=" + std::string(docx::prop(ppr, key)) + " ";
  return out;
}

// A package of `body` with the styles `styles` (the insides of w:styles) and the
// numbering part `numbering`.
fs::path numbered_docx(const fs::path& path, const std::string& body, const std::string& styles,
                       const std::string& numbering) {
  testsupport::DocxParts parts;
  parts.document = testsupport::document_xml(body);
  parts.styles = std::string("<w:styles ") + testsupport::WORD_NS_DECLS + ">" + styles + "</w:styles>";
  parts.extra["word/numbering.xml"] = numbering;
  return testsupport::write_docx(path, parts);
}

std::size_t outline_headings(const Written& w) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < w.paras.size(); ++i)
    if (w.zones[i].outline_level) ++n;
  return n;
}

/// Every style a paragraph, a run, a style's basedOn/next/link names is defined.
void expect_named_styles_defined(const Written& w) {
  std::set<std::string> named;
  const docx::XmlDoc doc = docx::XmlDoc::parse(w.document_xml);
  for (Element e : doc.root().iter(docx::W_PSTYLE)) named.insert(std::string(e.attr(docx::W_VAL)));
  for (Element e : doc.root().iter(docx::W_RSTYLE)) named.insert(std::string(e.attr(docx::W_VAL)));
  const docx::XmlDoc st = docx::XmlDoc::parse(w.styles_xml);
  for (Element s : st.root().children(docx::W_STYLE))
    for (const char* k : {"basedOn", "next", "link"})
      if (Element e = s.child(docx::WR + k)) named.insert(std::string(e.attr(docx::W_VAL)));
  for (const std::string& id : named) EXPECT_TRUE(w.styles.find(id)) << "style " << id << " is not defined";
}

std::string heading_def(const std::string& id, const std::string& name, int outline, const std::string& based,
                        const std::string& next, const std::string& link, const std::string& num_id,
                        const std::string& rpr) {
  return R"(<w:style xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" w:type="paragraph" w:styleId=")" +
         id + R"("><w:name w:val=")" + name + R"("/><w:basedOn w:val=")" + based + R"("/><w:next w:val=")" + next +
         R"("/><w:link w:val=")" + link + R"("/><w:qFormat/><w:pPr><w:keepNext/><w:numPr><w:ilvl w:val="0"/><w:numId w:val=")" +
         num_id + R"("/></w:numPr><w:outlineLvl w:val=")" + std::to_string(outline) + R"("/></w:pPr><w:rPr>)" + rpr +
         "</w:rPr></w:style>";
}

Json heading_profile(const std::vector<std::pair<int, std::string>>& defs, const Json& levels) {
  Json hs = Json::object();
  for (const auto& [lv, xml] : defs) {
    const docx::XmlDoc d = docx::XmlDoc::parse(xml);
    hs[std::to_string(lv)] = {{"level", lv},
                              {"styleId", std::string(d.root().attr(docx::W_STYLEID))},
                              {"name", std::string(d.root().child(docx::W_NAME).attr(docx::W_VAL))},
                              {"xml", xml}};
  }
  return {{"source", "school.docx"}, {"headingStyles", hs}, {"levels", levels}};
}

const Json LEVELS = js::parse(R"({
  "1": {"zh_font":"黑体","sz":32,"bold":true,"align":"center","indent_type":"none"},
  "2": {"zh_font":"黑体","sz":28,"bold":true,"indent_type":"first","indent_chars":0},
  "body": {"zh_font":"宋体","en_font":"Times New Roman","sz":24,"indent_type":"first","indent_chars":2,"line_rule":"exact","line_val":20}})");

// WPS: "1" is Normal (indenting), "2" heading 1 (numbered by list 1), "3" heading 2.
const std::string WPS_STYLES =
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="1"><w:name w:val="Normal"/>)"
    R"(<w:pPr><w:spacing w:line="400" w:lineRule="exact"/><w:ind w:firstLineChars="200" w:firstLine="480"/></w:pPr>)"
    R"(<w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="宋体"/><w:sz w:val="24"/></w:rPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="2"><w:name w:val="heading 1"/><w:basedOn w:val="1"/><w:next w:val="1"/>)"
    R"(<w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr><w:ind w:firstLineChars="0" w:firstLine="0"/><w:jc w:val="center"/><w:outlineLvl w:val="0"/></w:pPr>)"
    R"(<w:rPr><w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="32"/></w:rPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="3"><w:name w:val="heading 2"/><w:basedOn w:val="1"/><w:next w:val="1"/>)"
    R"(<w:pPr><w:ind w:firstLineChars="0" w:firstLine="0"/><w:outlineLvl w:val="1"/></w:pPr>)"
    R"(<w:rPr><w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="28"/></w:rPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="15"><w:name w:val="正文段落"/><w:basedOn w:val="1"/></w:style>)"
    R"(<w:style w:type="table" w:styleId="10"><w:name w:val="Table Grid"/></w:style>)";

const std::string THESIS_BODY =
    styled("第一章 绪论", "2") + p("本文研究某问题，方法如下。") + styled("1.1 研究背景", "3") +
    styled("研究背景的正文，写得很长很长。", "15") + p("字体不对的正文一段。", "", R"(<w:rFonts w:eastAsia="仿宋"/>)") +
    R"(<w:tbl><w:tblPr><w:tblStyle w:val="10"/></w:tblPr><w:tr><w:tc>)" + p("格") + "</w:tc></w:tr></w:tbl>" +
    styled("第二章 方法", "2") + p("方法一段。");

TEST(StyleInjection, WpsNumericIdsWithAWordTemplatesHeadings) {
  const std::string RPR1 = R"(<w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="32"/>)";
  const std::string RPR2 = R"(<w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="28"/>)";
  const struct { const char* name; std::string level1, level2; } CASES[] = {
      // Chinese Word files heading 1 as "1" and heading 2 as "2", Normal as "a"; the
      // template numbers its chapters with its list 7.
      {"Word's heading ids", heading_def("1", "heading 1", 0, "a", "a", "10", "7", RPR1),
       heading_def("2", "heading 2", 1, "1", "a", "20", "7", RPR2)},
      // The school's own heading styles go in under their free ids "a5" and "a6" while
      // the headings stay in the thesis's heading 1 and 2, which already show what the
      // school asks: a second fix must not move them to the styles the first one added.
      {"the school's styles under free ids", heading_def("a5", "论文一级标题", 0, "a", "a", "a8", "7", RPR1),
       heading_def("a6", "论文二级标题", 1, "a", "a", "a9", "7", RPR2)},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const fs::path src = testsupport::docx_with_body(dir / "wps.docx", THESIS_BODY, WPS_STYLES);
    const Written before = read_written(src);
    const Fixed f = fix_twice(dir, src, heading_profile({{1, c.level1}, {2, c.level2}}, LEVELS), "wps");

    // Only the paragraph whose font is wrong is changed.
    EXPECT_EQ(records(f.first), 1u) << record_list(f.first);
    EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
    for (const fs::path& out : {f.out, dir / "wps_2.docx"}) {
      const Written after = read_written(out);
      ASSERT_TRUE(after.styles.default_paragraph_style());
      EXPECT_EQ(*after.styles.default_paragraph_style(), "1");
      EXPECT_EQ(after.styles.find("1")->name, std::optional<std::string>("Normal"));
      EXPECT_EQ(after.styles.find("15")->based_on, std::optional<std::string>("1"));
      EXPECT_EQ(after.styles.find("10")->type, "table");
      EXPECT_EQ(after.styles.find("2")->num_id, std::optional<std::string>("1"));  // the thesis's own chapter list
      EXPECT_EQ(fixture::count_of(after.styles_xml, R"(<w:numId w:val="7"/>)"), 0u);
      EXPECT_EQ(outline_headings(after), outline_headings(before));
      for (std::size_t i = 0; i < before.paras.size(); ++i) EXPECT_EQ(after.paras[i].style, before.paras[i].style) << i;
      expect_named_styles_defined(after);
    }
  }
}

TEST(StyleInjection, TemplateIdsThatMeanOtherThingsInTheThesis) {
  testsupport::TempDir dir;
  // A Word thesis: "a5" is its caption style, numbered by list 3; "a" is a character style.
  const std::string styles =
      WORD_STYLES +
      R"(<w:style w:type="paragraph" w:styleId="a5"><w:name w:val="题注"/><w:basedOn w:val="Normal"/>)"
      R"(<w:pPr><w:numPr><w:numId w:val="3"/></w:numPr><w:jc w:val="center"/></w:pPr></w:style>)"
      R"(<w:style w:type="character" w:styleId="a"><w:name w:val="Default Paragraph Font"/></w:style>)";
  const std::string body = styled("第一章 绪论", "Heading1") + p("正文一段，写得长一些。") + styled("图表说明", "a5") +
                           styled("第二章 方法", "Heading1") + p("正文二段。");
  const fs::path src = testsupport::docx_with_body(dir / "word.docx", body, styles);
  const Json profile = heading_profile(
      {{1, heading_def("a5", "论文一级标题", 0, "a", "a6", "a7", "3", R"(<w:rFonts w:eastAsia="黑体"/>)")}},
      js::parse(R"({"1": {"zh_font":"黑体"}})"));
  const Written before = read_written(src);
  const Fixed f = fix_twice(dir, src, profile, "word");
  const Written after = read_written(f.out);

  EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
  const docx::StyleRecord* caption = after.styles.find("a5");
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->name, std::optional<std::string>("题注"));  // the thesis's caption style survives
  const docx::StyleRecord* placed = after.styles.find("Varnela5");
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->name, std::optional<std::string>("论文一级标题"));
  EXPECT_EQ(placed->based_on, std::optional<std::string>("Normal"));
  EXPECT_FALSE(placed->num_id);
  EXPECT_EQ(outline_headings(after), outline_headings(before));
  EXPECT_EQ(after.paras[2].style, std::optional<std::string>("a5"));
  expect_named_styles_defined(after);
}

TEST(StyleInjection, NoIndentLevelOverAnIndentingNormal) {
  testsupport::TempDir dir;
  const std::string styles =
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/>)"
      R"(<w:pPr><w:ind w:firstLineChars="200" w:firstLine="480"/></w:pPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="Heading2"><w:name w:val="heading 2"/><w:basedOn w:val="Normal"/>)"
      R"(<w:pPr><w:outlineLvl w:val="1"/></w:pPr><w:rPr><w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="28"/></w:rPr></w:style>)";
  const std::string body = p("第一章 绪论") + p("正文。") + styled("1.1 研究背景", "Heading2") + p("正文。");
  const fs::path src = testsupport::docx_with_body(dir / "indent.docx", body, styles);
  const std::string def = R"(<w:style xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" w:type="paragraph" w:styleId="Heading2">)"
                          R"(<w:name w:val="heading 2"/><w:basedOn w:val="Normal"/><w:pPr><w:ind w:firstLineChars="200"/><w:outlineLvl w:val="1"/></w:pPr>)"
                          R"(<w:rPr><w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="28"/></w:rPr></w:style>)";
  const Fixed f = fix_twice(dir, src, heading_profile({{2, def}}, LEVELS), "indent");
  const Written after = read_written(f.out);
  EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
  // The style states the zero indent itself; the heading shows none.
  EXPECT_NE(after.styles_xml.find(R"(w:firstLineChars="0")"), std::string::npos);
  const docx::PropDict eff = docx::effective_ppr(after.paras[2], after.styles);
  EXPECT_TRUE(docx::prop(eff, "firstLineChars") == "0") << eff.dump();
}

// A thesis's own heading styles: 论文一级标题 and 论文二级标题, custom styles with outline
// levels (the second in 宋体, where the generic rules ask 黑体), over an indenting Normal.
const std::string CUSTOM_HEADING_STYLES =
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/>)"
    R"(<w:pPr><w:spacing w:line="360" w:lineRule="auto"/><w:ind w:firstLineChars="200" w:firstLine="480"/></w:pPr>)"
    R"(<w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="宋体"/><w:sz w:val="24"/></w:rPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/></w:style>)"
    R"(<w:style w:type="paragraph" w:customStyle="1" w:styleId="a5"><w:name w:val="论文一级标题"/><w:basedOn w:val="Normal"/>)"
    R"(<w:pPr><w:pageBreakBefore/><w:ind w:firstLineChars="0" w:firstLine="0"/><w:jc w:val="center"/><w:outlineLvl w:val="0"/></w:pPr>)"
    R"(<w:rPr><w:rFonts w:eastAsia="黑体"/></w:rPr></w:style>)"
    R"(<w:style w:type="paragraph" w:customStyle="1" w:styleId="a6"><w:name w:val="论文二级标题"/><w:basedOn w:val="Normal"/>)"
    R"(<w:pPr><w:outlineLvl w:val="1"/></w:pPr><w:rPr><w:rFonts w:eastAsia="宋体"/></w:rPr></w:style>)";

// A heading Word numbers through its own style ("第1章") that takes the school's heading
// style keeps the number it showed, though the thesis's style of that id numbers another
// list ("节 I01").
TEST(StyleInjection, ARestyledHeadingKeepsTheNumberWordDrewForIt) {
  testsupport::TempDir dir;
  const std::string styles =
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="a5"><w:name w:val="论文一级标题"/>)"
      R"(<w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr><w:outlineLvl w:val="0"/></w:pPr>)"
      R"(<w:rPr><w:rFonts w:eastAsia="宋体"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/>)"
      R"(<w:pPr><w:numPr><w:numId w:val="2"/></w:numPr><w:outlineLvl w:val="0"/></w:pPr></w:style>)";
  const std::string numbering = chapter_and_section_lists("1418", "567");
  testsupport::DocxParts parts;
  // The heading sets its text in from the margin by its own indent, over its level's.
  parts.document = testsupport::document_xml(p("绪论", R"(<w:pStyle w:val="a5"/><w:ind w:left="567"/>)") +
                                             p("正文一段，写得长一些。"));
  parts.styles = std::string("<w:styles ") + testsupport::WORD_NS_DECLS + ">" + styles + "</w:styles>";
  parts.extra["word/numbering.xml"] = numbering;
  const fs::path src = testsupport::write_docx(dir / "numbered.docx", parts);
  const Json profile = heading_profile(
      {{1, heading_def("Heading1", "heading 1", 0, "Normal", "Normal", "", "9", R"(<w:rFonts w:eastAsia="黑体"/>)")}},
      js::parse(R"({"1": {"zh_font": "黑体"}})"));
  const Fixed f = fix_twice(dir, src, profile, "numbered");
  ASSERT_FALSE(f.first.applied.empty());
  EXPECT_EQ(f.first.applied[0].kind + ":" + f.first.applied[0].new_, "heading:Heading1") << record_list(f.first);
  const Written after = read_written(f.out);
  EXPECT_EQ(after.paras[0].style, std::optional<std::string>("Heading1"));
  const Element numpr = after.paras[0].el.child(docx::W_PPR).child(docx::W_NUMPR);
  EXPECT_EQ(numpr.child(docx::W_NUMID).attr(docx::W_VAL), "1");
  EXPECT_EQ(numpr.child(docx::W_ILVL).attr(docx::W_VAL), "0");
  // The number and the text stand where they stood: the heading's own indent stays over
  // the level's, which would set the text at 1418 twips.
  EXPECT_EQ(after.paras[0].el.child(docx::W_PPR).child(docx::W_IND).attr(docx::WR + "left"), "567");
  EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
}

// A chapter style numbered by its list ("第1章") whose own left indent sets the heading at
// the margin over its level's indent (the number hangs back to the margin, the text at
// 420 twips): the heading that takes heading 1, whose list is another, states the list
// it showed, and stands where it stood (generic mode), not at its level's 902 twips; a
// school that asks its chapters at the margin finds it there, in a style of its own, and
// it stays as it is.
TEST(StyleInjection, AHeadingItsStyleNumberedStandsWhereItsStyleSetItOverTheList) {
  const std::string styles =
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
      R"(<w:style w:type="paragraph" w:customStyle="1" w:styleId="a2"><w:name w:val="论文章"/>)"
      R"(<w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr><w:ind w:left="420"/></w:pPr>)"
      R"(<w:rPr><w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="32"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/>)"
      R"(<w:pPr><w:numPr><w:numId w:val="2"/></w:numPr><w:outlineLvl w:val="0"/></w:pPr></w:style>)";
  const std::string numbering = chapter_and_section_lists("902", "420");
  const Json school = heading_profile(
      {{1, heading_def("Heading1", "heading 1", 0, "Normal", "Normal", "", "9", R"(<w:rFonts w:eastAsia="黑体"/>)")}},
      js::parse(R"({"1": {"zh_font": "黑体", "indent_type": "first", "indent_chars": 0}})"));
  const struct { const char* name; Json profile; const char* style; const char* num_id; long long left; const char* hanging; } CASES[] = {
      {"generic: where it stood", Json(), "Heading1", "1", 420, "420"},
      {"the school's rule met: as it stands", school, "a2", "", 420, "420"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    testsupport::DocxParts parts;
    parts.document = testsupport::document_xml(styled("绪论", "a2") + p("正文一段，写得长一些，说明研究的问题。") +
                                               styled("方法", "a2") + p("正文二段，写得长一些。"));
    parts.styles = std::string("<w:styles ") + testsupport::WORD_NS_DECLS + ">" + styles + "</w:styles>";
    parts.extra["word/numbering.xml"] = numbering;
    const fs::path src = testsupport::write_docx(dir / "numbered.docx", parts);
    const Fixed f = fix_twice(dir, src, c.profile, "numbered");
    EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
    const Written after = read_written(f.out);
    for (std::size_t i : {std::size_t{0}, std::size_t{2}}) {
      SCOPED_TRACE(after.paras[i].text);
      ASSERT_EQ(after.paras[i].style, std::optional<std::string>(c.style)) << record_list(f.first);
      EXPECT_EQ(after.paras[i].el.child(docx::W_PPR).child(docx::W_NUMPR).child(docx::W_NUMID).attr(docx::W_VAL), c.num_id);
      const docx::ParaReading shown(after.paras[i].el, after.styles);
      // (the left indent goes in characters too: a twip off in the rounding)
      const std::optional<long long> left = docx::shown_left_twips(shown);
      ASSERT_TRUE(left);
      EXPECT_NEAR(static_cast<double>(*left), static_cast<double>(c.left), 2);
      EXPECT_EQ(docx::prop(shown.format().ppr(), "hanging"), c.hanging);
    }
  }
}

TEST(StyleInjection, AHeadingMovedOntoTheSchoolsStyleKeepsTheLookNoRequirementNames) {
  // The thesis's own chapter style shows 黑体 in 三号; the school's heading 1 names no Chinese
  // font (its theme's 等线 stands behind it), a larger size and an accent colour, and its
  // level asks bold and centring alone.
  testsupport::TempDir dir;
  const std::string styles =
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/><w:pPr><w:jc w:val="both"/></w:pPr>)"
      R"(<w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="宋体"/><w:sz w:val="24"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:customStyle="1" w:styleId="1-1"><w:name w:val="章标题"/><w:basedOn w:val="a"/>)"
      R"(<w:pPr><w:spacing w:before="100" w:after="100"/><w:outlineLvl w:val="0"/></w:pPr>)"
      R"(<w:rPr><w:rFonts w:eastAsia="黑体"/><w:sz w:val="32"/></w:rPr></w:style>)";
  const std::string body = styled("第1章 绪论", "1-1") + p("正文一段，写得长一些，说明研究的问题。") +
                           styled("第2章 方法", "1-1") + p("正文二段，写得长一些。");
  const fs::path src = testsupport::docx_with_body(dir / "own.docx", body, styles);
  const std::string school_h1 =
      R"(<w:style xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" w:type="paragraph" w:styleId="Heading1">)"
      R"(<w:name w:val="heading 1"/><w:basedOn w:val="a"/><w:next w:val="a"/><w:qFormat/>)"
      R"(<w:pPr><w:keepNext/><w:spacing w:before="340" w:after="330"/><w:outlineLvl w:val="0"/></w:pPr>)"
      R"(<w:rPr><w:b/><w:color w:val="2F5496"/><w:sz w:val="44"/></w:rPr></w:style>)";
  const Json profile = heading_profile({{1, school_h1}}, js::parse(R"({"1": {"bold":true,"align":"center"}})"));
  const Fixed f = fix_twice(dir, src, profile, "own");
  EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
  const Written after = read_written(f.out);
  for (std::size_t i : {std::size_t{0}, std::size_t{2}}) {
    SCOPED_TRACE(after.paras[i].text);
    ASSERT_EQ(after.paras[i].style, std::optional<std::string>("Heading1")) << record_list(f.first);
    const docx::EffectiveFormat shown(after.paras[i].el, after.styles);
    EXPECT_EQ(docx::prop(shown.ppr(), "jc"), "center");        // asked
    EXPECT_EQ(docx::prop(shown.ppr(), "before"), "340");       // the school's style
    for (Element r : docx::text_runs(after.paras[i].el)) {
      const docx::PropDict run = shown.run(r);
      EXPECT_EQ(docx::prop_bold(run), std::optional<bool>(true));  // asked
      EXPECT_EQ(docx::prop(run, "eastAsia"), "黑体");                // as it showed
      EXPECT_EQ(docx::prop(run, "sz"), "32");
      EXPECT_EQ(r.child(docx::W_RPR).child(docx::WR + "color").attr(docx::W_VAL), "auto");
    }
  }
}

TEST(StyleInjection, AHeadingWhoseOwnStyleTheSchoolsDefinitionReplacesKeepsTheLookNoRequirementNames) {
  // The thesis's heading 1 shows the Normal's 宋体, its heading 2 黑体; the school's heading
  // styles of the same names go in under the thesis's ids and name the template theme's
  // 等线 faces for Chinese text, which no level's requirement asks. The headings that fail
  // their size get it and keep their face; the one that meets its level keeps it too.
  testsupport::TempDir dir;
  const std::string styles =
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/>)"
      R"(<w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="宋体"/><w:sz w:val="24"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="1"><w:name w:val="heading 1"/><w:basedOn w:val="a"/>)"
      R"(<w:pPr><w:spacing w:before="340" w:after="330"/><w:outlineLvl w:val="0"/></w:pPr><w:rPr><w:b/><w:sz w:val="44"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="2"><w:name w:val="heading 2"/><w:basedOn w:val="a"/>)"
      R"(<w:pPr><w:spacing w:before="260" w:after="260"/><w:outlineLvl w:val="1"/></w:pPr>)"
      R"(<w:rPr><w:rFonts w:ascii="Arial" w:hAnsi="Arial" w:eastAsia="黑体"/><w:b/><w:sz w:val="32"/></w:rPr></w:style>)";
  const std::string body = styled("第1章 绪论", "1") + p("正文一段，写得长一些，说明研究的问题。") +
                           styled("1.1 研究背景", "2") + p("正文二段，写得长一些。") +
                           p("1.2 研究方法", R"(<w:pStyle w:val="2"/>)", R"(<w:sz w:val="28"/>)") +
                           p("正文三段，写得长一些。");
  const fs::path src = testsupport::docx_with_body(dir / "own.docx", body, styles);
  const auto school = [](const char* id, const char* name, int outline, const char* theme, const char* sz) {
    return std::string(R"(<w:style xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" w:type="paragraph" w:styleId=")") +
           id + R"("><w:name w:val=")" + name + R"("/><w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:qFormat/>)" +
           R"(<w:pPr><w:keepNext/><w:spacing w:before="360" w:after="240" w:line="400" w:lineRule="exact"/><w:outlineLvl w:val=")" +
           std::to_string(outline) + R"("/></w:pPr><w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsiaTheme=")" +
           theme + R"("/><w:b/><w:sz w:val=")" + sz + R"("/></w:rPr></w:style>)";
  };
  Json profile = heading_profile({{1, school("Heading1", "heading 1", 0, "minorEastAsia", "30")},
                                  {2, school("Heading2", "heading 2", 1, "majorEastAsia", "28")}},
                                 js::parse(R"({"1": {"sz":30,"bold":true}, "2": {"sz":28,"bold":true}})"));
  profile["headingStyles"]["1"]["font"] = "等线";
  profile["headingStyles"]["2"]["font"] = "等线 Light";
  const Fixed f = fix_twice(dir, src, profile, "replaced");
  std::size_t heading_records = 0;
  for (const auto* list : {&f.first.applied, &f.first.low_conf})
    heading_records += std::count_if(list->begin(), list->end(), [](const change_record& c) { return c.kind == "heading"; });
  EXPECT_EQ(heading_records, 2u) << record_list(f.first);  // the two sizes
  EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
  const Written after = read_written(f.out);
  const struct { std::size_t i; const char* style; const char* face; const char* sz; } CASES[] = {
      {0, "1", "宋体", "30"},  // asked 15 pt, kept the Normal's face
      {2, "2", "黑体", "28"},  // asked 14 pt, kept its style's face
      {4, "2", "黑体", "28"},  // met its level: left as it showed
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(after.paras[c.i].text);
    ASSERT_EQ(after.paras[c.i].style, std::optional<std::string>(c.style)) << record_list(f.first);
    const docx::EffectiveFormat shown(after.paras[c.i].el, after.styles);
    for (Element r : docx::text_runs(after.paras[c.i].el)) {
      const docx::PropDict run = shown.run(r);
      EXPECT_EQ(docx::prop(run, "eastAsia"), c.face);
      EXPECT_EQ(docx::prop(run, "sz"), c.sz);
      EXPECT_EQ(docx::prop_bold(run), std::optional<bool>(true));
    }
  }
}

// The school's heading 1 goes in under the thesis's id and so reaches every paragraph of
// that style. Those no record names show what they showed, since no comment tells of a
// change: a chapter title that already meets its level (its spacing, which no requirement
// states, stays the thesis's) and the acknowledgements' title after the reference list,
// which no pass formats.
TEST(StyleInjection, WhatNoRecordNamesKeepsItsLookUnderTheSchoolsStyle) {
  testsupport::TempDir dir;
  const std::string styles =
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/>)"
      R"(<w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="宋体"/><w:sz w:val="24"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="1"><w:name w:val="heading 1"/><w:basedOn w:val="a"/>)"
      R"(<w:pPr><w:spacing w:before="340" w:after="330"/><w:jc w:val="both"/><w:outlineLvl w:val="0"/></w:pPr>)"
      R"(<w:rPr><w:b/><w:sz w:val="44"/></w:rPr></w:style>)";
  const std::string met = R"(<w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="32"/>)";
  const std::string body = styled("第1章 绪论", "1") + p("正文一段，写得长一些，说明研究的问题。") +
                           p("第2章 方法", R"(<w:pStyle w:val="1"/><w:jc w:val="center"/>)", met) +
                           p("正文二段，写得长一些，说明研究的方法。") + styled("参考文献", "1") +
                           p("[1] 张三. 论文格式研究[J]. 学报, 2020, 1(2): 3-4.") + styled("致谢", "1") +
                           p("感谢导师的悉心指导。");
  const fs::path src = testsupport::docx_with_body(dir / "back.docx", body, styles);
  const std::string school =
      R"(<w:style xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" w:type="paragraph" w:styleId="1">)"
      R"(<w:name w:val="heading 1"/><w:basedOn w:val="a"/><w:next w:val="a"/><w:qFormat/><w:pPr><w:keepNext/>)"
      R"(<w:spacing w:before="480" w:after="360"/><w:jc w:val="center"/><w:outlineLvl w:val="0"/></w:pPr>)"
      R"(<w:rPr><w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="32"/></w:rPr></w:style>)";
  const Json profile =
      heading_profile({{1, school}}, js::parse(R"({"1": {"zh_font":"黑体","sz":32,"bold":true,"align":"center"}})"));
  const Written before = read_written(src);
  const Fixed f = fix_twice(dir, src, profile, "back");
  EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
  const Written after = read_written(f.out);
  const auto look = [](const Written& w, std::size_t i) {
    const docx::EffectiveFormat shown(w.paras[i].el, w.styles);
    std::string out = std::string(docx::prop(shown.ppr(), "jc")) + " " + std::string(docx::prop(shown.ppr(), "before")) +
                      "/" + std::string(docx::prop(shown.ppr(), "after"));
    for (Element r : docx::text_runs(w.paras[i].el))
      out += " " + std::string(docx::prop(shown.run(r), "eastAsia")) + ":" + std::string(docx::prop(shown.run(r), "sz"));
    return out;
  };
  const struct { std::size_t i; bool recorded; } CASES[] = {
      {0, true},   // failed its level: rewritten, with a comment
      {2, false},  // met its level
      {6, false},  // the acknowledgements' title after the list
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(before.paras[c.i].text);
    const bool recorded = std::any_of(f.first.applied.begin(), f.first.applied.end(),
                                      [&](const change_record& r) { return r.text == before.paras[c.i].text; });
    EXPECT_EQ(recorded, c.recorded) << record_list(f.first);
    if (!c.recorded) EXPECT_EQ(look(after, c.i), look(before, c.i));
  }
  EXPECT_EQ(look(after, 0).substr(0, 7), "center ");
}

// The thesis's numbered heading 2 is bold; the school's heading 2 of the same name is not,
// and brings italics and a colour. Word draws the list number "1.1" in the style's look
// (and the paragraph mark's), so the definition that replaces the thesis's keeps the
// thesis's bold where the level says nothing of bold (the number stays as bold as its
// title), and its italics and colour, which no requirement states, in any case. A level
// that says "not bold" asks nothing the check holds a title to: the bold stays there too,
// or the number would print thin beside a bold title.
TEST(StyleInjection, ANumberedHeadingKeepsTheBoldItsStyleGaveItsNumber) {
  const std::string styles =
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/>)"
      R"(<w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="宋体"/><w:sz w:val="24"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="2"><w:name w:val="heading 2"/><w:basedOn w:val="a"/>)"
      R"(<w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="2"/></w:numPr><w:outlineLvl w:val="1"/></w:pPr>)"
      R"(<w:rPr><w:b/><w:bCs/><w:sz w:val="32"/></w:rPr></w:style>)";
  const std::string school_h2 =
      R"(<w:style xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" w:type="paragraph" w:styleId="20">)"
      R"(<w:name w:val="heading 2"/><w:basedOn w:val="a0"/><w:next w:val="a0"/><w:qFormat/>)"
      R"(<w:pPr><w:keepNext/><w:spacing w:before="480" w:after="120"/><w:outlineLvl w:val="1"/></w:pPr>)"
      R"(<w:rPr><w:rFonts w:eastAsia="黑体"/><w:bCs/><w:i/><w:color w:val="2F5496"/><w:sz w:val="28"/></w:rPr></w:style>)";
  const struct {
    const char* name;
    const char* level2;
    bool bold;  // the number's
    const char* style_b;  // the placed style's w:b
  } CASES[] = {
      {"the level says nothing of bold: the thesis's bold stays", R"({"zh_font":"黑体","sz":28})", true, "b"},
      {"the level says not bold: the thesis's bold stays", R"({"zh_font":"黑体","sz":28,"bold":false})", true, "b"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const fs::path src = numbered_docx(dir / "numbered.docx",
                                       styled("研究背景", "2") + p("正文一段，写得长一些，说明研究的问题。") +
                                           styled("研究方法", "2") + p("正文二段，写得长一些。"),
                                       styles, chapter_and_section_lists("0", "0"));
    const Fixed f = fix_twice(dir, src, heading_profile({{2, school_h2}}, js::parse(std::string(R"({"2": )") + c.level2 + "}")),
                              "numbered");
    EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
    const Written after = read_written(f.out);
    const docx::XmlDoc st = docx::XmlDoc::parse(after.styles_xml);
    std::string placed;
    for (Element s : st.root().children(docx::W_STYLE))
      if (s.attr(docx::W_STYLEID) == "2") placed = " " + fixture::kids(s.child(docx::W_RPR)) + " ";
    EXPECT_NE(placed.find(std::string(" ") + c.style_b + " "), std::string::npos) << placed;
    for (const char* absent : {" i ", " color("}) EXPECT_EQ(placed.find(absent), std::string::npos) << placed;
    for (std::size_t i : {std::size_t{0}, std::size_t{2}}) {
      SCOPED_TRACE(after.paras[i].text);
      ASSERT_EQ(after.paras[i].style, std::optional<std::string>("2")) << record_list(f.first);
      const Element mark_b = after.paras[i].el.child(docx::W_PPR).child(docx::W_RPR).child(docx::W_B);
      const std::optional<bool> number_bold =
          mark_b ? std::optional<bool>(docx::toggle_on(mark_b))
                 : docx::prop_bold(docx::style_defaults(std::string("2"), after.styles).rpr);
      EXPECT_EQ(number_bold.value_or(false), c.bold);
      if (!c.bold) continue;
      // The title as bold as its number, by its style: its runs need no bold of their own.
      const docx::EffectiveFormat shown(after.paras[i].el, after.styles);
      for (Element r : docx::text_runs(after.paras[i].el)) {
        EXPECT_EQ(docx::prop_bold(shown.run(r)), std::optional<bool>(true));
        EXPECT_FALSE(r.child(docx::W_RPR).child(docx::W_B));
      }
    }
  }
}

TEST(GenericMode, CustomHeadingStylesWithOutlineLevelsAreKept) {
  testsupport::TempDir dir;
  const std::string body = styled("第一章 绪论", "a5") + p("正文一段，写得长一些。") + styled("1.1 研究背景", "a6") +
                           p("正文二段，写得长一些。") + styled("第二章 方法", "a5") + p("正文三段。");
  const fs::path src = testsupport::docx_with_body(dir / "custom.docx", body, CUSTOM_HEADING_STYLES);
  const Fixed f = fix_twice(dir, src, Json(), "generic");
  const Written after = read_written(f.out);
  // Only the level-2 heading, whose style sets it like body text (宋体, neither bold nor
  // larger), gets 黑体; it keeps its style.
  ASSERT_EQ(records(f.first), 1u) << record_list(f.first);
  EXPECT_EQ(f.first.applied[0].kind, "heading");
  EXPECT_EQ(f.first.applied[0].new_, "中文字体黑体");
  EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
  const std::vector<std::optional<std::string>> want = {"a5", std::nullopt, "a6", std::nullopt, "a5", std::nullopt};
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(after.paras[i].style, want[i]) << i;
}

// A heading in the thesis's own heading style is a heading to its reader whether its
// text opens with a number or not ("研究背景"), with one the reading does not know
// ("（一）研究现状") or with one typed in full width ("1．2 研究内容"): it is fixed as a
// heading of its style's level and keeps its style, never formatted as body text.
TEST(GenericMode, AHeadingStyleMakesAHeadingWithoutANumber) {
  testsupport::TempDir dir;
  const std::vector<std::string> subheadings = {"研究背景", "（一）研究现状", "1．2 研究内容"};
  std::string body = styled("第一章 绪论", "a5") + p("正文一段，写得长一些。");
  for (const std::string& h : subheadings) body += styled(h, "a6") + p("正文一段，写得长一些。");
  body += styled("第二章 方法", "a5") + p("正文三段。");
  const fs::path src = testsupport::docx_with_body(dir / "unnumbered.docx", body, CUSTOM_HEADING_STYLES);
  const Fixed f = fix_twice(dir, src, Json(), "unnumbered");
  ASSERT_EQ(records(f.first), subheadings.size()) << record_list(f.first);
  for (std::size_t i = 0; i < subheadings.size(); ++i) {
    EXPECT_EQ(f.first.applied[i].kind, "heading") << record_list(f.first);
    EXPECT_EQ(f.first.applied[i].text, subheadings[i]);
    EXPECT_EQ(f.first.applied[i].new_, "中文字体黑体");
  }
  EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
  const Written after = read_written(f.out);
  for (std::size_t i = 0; i < subheadings.size(); ++i) {
    EXPECT_EQ(after.paras[2 + 2 * i].style, "a6") << i;
    EXPECT_EQ(after.zones[2 + 2 * i].heading_level, 2) << i;
  }
}

// Word's stock heading styles (22 pt and 16 pt bold, left, wide spacing) and a thesis that
// sets its headings by hand: a chapter title centred in 黑体 三号 in a plain paragraph, a
// section title in a custom style that gives its outline level, a subsection title set
// like body text. The generic rules ask a heading to be one and to stand apart from the
// body; they name no heading's size, alignment or spacing.
TEST(GenericMode, AHeadingKeepsItsLookAndGainsItsStyle) {
  testsupport::TempDir dir;
  const std::string styles =
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/>)"
      R"(<w:pPr><w:spacing w:line="360" w:lineRule="auto"/><w:ind w:firstLineChars="200"/></w:pPr>)"
      R"(<w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="宋体"/><w:sz w:val="24"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="1"><w:name w:val="heading 1"/><w:basedOn w:val="a"/>)"
      R"(<w:pPr><w:keepNext/><w:spacing w:before="340" w:after="330" w:line="578" w:lineRule="auto"/><w:outlineLvl w:val="0"/></w:pPr>)"
      R"(<w:rPr><w:b/><w:sz w:val="44"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="3"><w:name w:val="heading 3"/><w:basedOn w:val="a"/>)"
      R"(<w:pPr><w:ind w:leftChars="200" w:left="480"/><w:outlineLvl w:val="2"/></w:pPr><w:rPr><w:b/><w:sz w:val="32"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="a7"><w:name w:val="节标题"/><w:basedOn w:val="a"/>)"
      R"(<w:pPr><w:ind w:firstLineChars="0"/><w:jc w:val="center"/><w:outlineLvl w:val="1"/></w:pPr>)"
      R"(<w:rPr><w:rFonts w:eastAsia="黑体"/><w:sz w:val="30"/></w:rPr></w:style>)";
  const std::string chapter =
      R"(<w:p><w:pPr><w:spacing w:before="0" w:after="0" w:line="360" w:lineRule="auto"/><w:ind w:firstLineChars="0"/><w:jc w:val="center"/></w:pPr>)"
      R"(<w:r><w:t xml:space="preserve">  </w:t></w:r>)"
      R"(<w:r><w:rPr><w:rFonts w:eastAsia="黑体"/><w:sz w:val="32"/></w:rPr><w:t>第一章 绪论</w:t></w:r></w:p>)";
  const std::string body = chapter + p("正文一段，写得长一些。") + styled("1.1 研究背景", "a7") + p("正文二段，写得长一些。") +
                           p("1.1.1 研究现状") + p("正文三段，写得长一些。");
  const fs::path src = testsupport::docx_with_body(dir / "by_hand.docx", body, styles);
  const Fixed f = fix_twice(dir, src, Json(), "by_hand");
  // The chapter title and the plain subsection title take the heading style of their
  // level; the section title in its own heading style is right as it stands.
  ASSERT_EQ(records(f.first), 2u) << record_list(f.first);
  EXPECT_EQ(f.first.applied[0].new_, "1");
  EXPECT_EQ(f.first.applied[1].new_, "3");
  EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
  const Written after = read_written(f.out);
  // The chapter title still shows centred in 黑体 三号 at 1.5 lines without bold, and
  // Word lists it at level 1.
  const docx::PropDict eff = docx::effective_ppr(after.paras[0], after.styles);
  EXPECT_EQ(docx::prop(eff, "jc"), "center");
  EXPECT_EQ(docx::prop(eff, "before"), "0");
  EXPECT_EQ(docx::prop(eff, "line"), "360");
  EXPECT_EQ(docx::prop(eff, "firstLineChars"), "0");
  // Its typed blanks keep their width too: Normal's 小四, not the heading's 二号.
  const std::vector<docx::Element> runs = after.paras[0].el.children(docx::W_R);
  ASSERT_EQ(runs.size(), 3u);  // the blanks, the title, the comment's reference
  for (const auto& [i, size] : {std::pair{0, "24"}, {1, "32"}}) {
    const docx::PropDict run = docx::effective_run_rpr(docx::_rpr_to_dict(runs[i].child(docx::W_RPR)), std::nullopt,
                                                       docx::style_defaults(std::string("1"), after.styles).rpr,
                                                       after.styles);
    EXPECT_EQ(docx::prop(run, "sz"), size) << i;
    EXPECT_FALSE(docx::prop_bold(run).value_or(false)) << i;
  }
  EXPECT_EQ(after.zones[0].outline_level, std::optional<int>(1));
  EXPECT_EQ(after.paras[2].style, std::optional<std::string>("a7"));
  // The subsection title, set like body text, takes 黑体 and keeps the rest of its look:
  // Normal's first-line indent, and its place at the margin, which the heading style's
  // left indent would move it in from.
  EXPECT_EQ(after.zones[4].outline_level, std::optional<int>(3));
  const docx::PropDict sub = docx::effective_ppr(after.paras[4], after.styles);
  EXPECT_EQ(docx::prop(sub, "firstLineChars"), "200");
  const docx::StylesMap shown = testsupport::kept_styles(docx::XmlDoc::parse(after.styles_xml));
  EXPECT_EQ(docx::shown_left_hundredths(docx::ParaReading(after.paras[4].el, shown)), 0)
      << docx::to_fragment_xml(after.paras[4].el);
  EXPECT_NE(after.document_xml.find(R"(<w:rFonts w:eastAsia="黑体")"), std::string::npos);
}

TEST(GenericMode, HeadingStylesTheThesisLacksAreDefined) {
  testsupport::TempDir dir;
  const std::string styles = R"(<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/></w:style>)";
  const std::string body = p("第一章 绪论") + p("正文一段，写得长一些。") + p("1.1 研究背景") + p("正文二段。");
  const fs::path src = testsupport::docx_with_body(dir / "bare.docx", body, styles);
  const Fixed f = fix_twice(dir, src, Json(), "bare");
  const Written after = read_written(f.out);
  expect_named_styles_defined(after);
  ASSERT_TRUE(after.styles.find("Heading1"));
  EXPECT_EQ(after.styles.find("Heading1")->outline_level, std::optional<int>(0));
  EXPECT_EQ(after.styles.find("Heading2")->based_on, std::optional<std::string>("a"));
  EXPECT_EQ(after.zones[0].outline_level, std::optional<int>(1));
  EXPECT_EQ(after.zones[2].outline_level, std::optional<int>(2));
  EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
}

// Sections in the thesis's heading 3 (3.1, 3.2) and sections typed in no style beside
// them: 3.3 takes the heading 3 of its siblings, not a heading 2 that would list it a
// level above them; 4.1.1 under a 4.1 in heading 3 would stand at its parent's level in
// heading 3 or a level above it in heading 2, so it keeps its look and carries a hint
// (the second fix records nothing), and the check names it once, for the author.
TEST(GenericMode, ATypedSectionTakesTheLevelOfItsStyledSiblings) {
  testsupport::TempDir dir;
  const std::string styles =
      generic_normal("a") +
      R"(<w:style w:type="paragraph" w:styleId="2"><w:name w:val="heading 1"/><w:basedOn w:val="a"/>)"
      R"(<w:pPr><w:ind w:firstLineChars="0" w:firstLine="0"/><w:outlineLvl w:val="0"/></w:pPr><w:rPr><w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="32"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="3"><w:name w:val="heading 3"/><w:basedOn w:val="a"/>)"
      R"(<w:pPr><w:ind w:firstLineChars="0" w:firstLine="0"/><w:outlineLvl w:val="2"/></w:pPr><w:rPr><w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="28"/></w:rPr></w:style>)";
  const std::string bold = R"(<w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="28"/>)";
  const std::string prose = p("正文一段，写得长一些，说明这一节要做的事情和它的结果。");
  const std::string body = styled("第3章 工程概况", "2") + styled("3.1 工程的具体概况", "3") + prose +
                           styled("3.2 结构超限说明", "3") + prose + p("3.3 结构荷载情况", "", bold) + prose +
                           styled("第4章 抗震计算", "2") + styled("4.1 概念设计", "3") +
                           p("4.1.1 抗震设计依据", "", bold) + prose;
  const fs::path src = testsupport::docx_with_body(dir / "levels.docx", body, styles);
  const Fixed f = fix_twice(dir, src, Json(), "levels");
  ASSERT_EQ(records(f.first), 2u) << record_list(f.first);
  EXPECT_EQ(f.first.applied[0].kind, "heading");
  EXPECT_EQ(f.first.applied[0].text, "3.3 结构荷载情况");
  EXPECT_EQ(f.first.applied[0].new_, "3");
  ASSERT_EQ(f.first.low_conf.size(), 1u);
  EXPECT_EQ(f.first.low_conf[0].kind, "heading_level_note");
  EXPECT_EQ(f.first.low_conf[0].text, "4.1.1 抗震设计依据");
  EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
  const Written after = read_written(f.out);
  EXPECT_EQ(after.zones[5].outline_level, std::optional<int>(3));
  EXPECT_EQ(after.paras[9].style, std::nullopt);
  EXPECT_FALSE(after.zones[9].outline_level);
  EXPECT_NE(after.document_xml.find("4.1.1 抗震设计依据"), std::string::npos);
  const std::string comments = *docx::Package::open(f.out).read("word/comments.xml");
  EXPECT_NE(comments.find("标题层级待确认"), std::string::npos);

  const format_checker::diagnosis d = format_checker::_diagnose(src, Json());
  std::size_t unsure = 0;
  for (const format_checker::check_issue& i : d.all_issues) {
    if (i.msg.find(format_checker::UNSURE_LEVEL_REASON) != std::string::npos) {
      ++unsure;
      EXPECT_TRUE(i.by_hand);
      EXPECT_NE(i.msg.find("「4.1.1 抗震设计依据」"), std::string::npos) << i.msg;
    }
    // It is no heading the fix would style.
    EXPECT_EQ(i.msg.find("未使用 Word 内置标题样式（「4.1.1"), std::string::npos) << i.msg;
  }
  EXPECT_EQ(unsure, 1u);
}

// A floating picture anchored in a body paragraph, placed down the page from `v_from`
// ("paragraph", "line", "page", "margin") with the text wrapped as `wrap` says.
std::string floating_picture_run(const std::string& v_from, const std::string& wrap) {
  return R"(<w:r><w:drawing><wp:anchor distT="0" distB="0" distL="0" distR="0" simplePos="0" relativeHeight="2" behindDoc="0" )"
         R"(locked="0" layoutInCell="1" allowOverlap="1"><wp:simplePos x="0" y="0"/>)"
         R"(<wp:positionH relativeFrom="column"><wp:align>center</wp:align></wp:positionH><wp:positionV relativeFrom=")" +
         v_from + R"("><wp:posOffset>709930</wp:posOffset></wp:positionV><wp:extent cx="3600000" cy="2000000"/>)" + wrap +
         R"(<wp:docPr id="7" name="图片 7"/><a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture">)"
         R"(<pic:pic><pic:nvPicPr><pic:cNvPr id="7" name="fig.png"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill/><pic:spPr/></pic:pic>)"
         R"(</a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>)";
}

// Body prose at 10.5 pt on single lines that anchors a floating figure set a fixed distance
// below its first line: a larger size or line height would run the text on under the
// figure, which keeps its distance, and cut the figure off from its caption. Where the
// figure is placed from the paragraph or its line and the text wraps round it, the fix
// leaves the paragraph's format as it is with a hint (a second fix records nothing) and the
// check names it for the author, not as fixable; a figure placed from the page or in front
// of the text moves nothing there, and such a paragraph is set as any other. A paragraph
// that already meets the rules gets neither a hint nor a finding. The paragraph left
// keeps its half-width comma too (a full-width one is wider and may add a line), which
// the check counts among the marks to change by hand.
TEST(GenericMode, BodyTextRoundAFigurePlacedFromItKeepsItsFormat) {
  const std::string top_bottom = "<wp:wrapTopAndBottom/>";
  const struct {
    const char* name;
    std::string v_from, wrap, rpr;
    bool left;  // with a hint, as no fixable finding
  } CASES[] = {
      {"from the paragraph, above and below", "paragraph", top_bottom, R"(<w:sz w:val="21"/>)", true},
      {"from its line, square", "line", R"(<wp:wrapSquare wrapText="bothSides"/>)", R"(<w:sz w:val="21"/>)", true},
      {"from the page", "page", top_bottom, R"(<w:sz w:val="21"/>)", false},
      {"from the margin", "margin", top_bottom, R"(<w:sz w:val="21"/>)", false},
      {"in front of the text", "paragraph", "<wp:wrapNone/>", R"(<w:sz w:val="21"/>)", false},
      {"already right", "paragraph", top_bottom, "", false},
  };
  const std::string styles =
      generic_normal("a") +
      R"(<w:style w:type="paragraph" w:styleId="2"><w:name w:val="heading 1"/><w:basedOn w:val="a"/>)"
      R"(<w:pPr><w:ind w:firstLineChars="0" w:firstLine="0"/><w:outlineLvl w:val="0"/></w:pPr><w:rPr><w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="32"/></w:rPr></w:style>)";
  const std::string text = "门控循环单元为循环神经网络中的一种,它用更新门和重置门控制信息的流动，结构如图2-3所示。";
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const std::string small = R"(<w:sz w:val="21"/>)";
    const std::string figure_para = "<w:p><w:r>" + (c.rpr.empty() ? "" : "<w:rPr>" + c.rpr + "</w:rPr>") +
                                    "<w:t>" + text + "</w:t></w:r>" + floating_picture_run(c.v_from, c.wrap) + "</w:p>";
    const std::string body = styled("第2章 模型", "2") + p("本章说明模型的结构与训练方法，先给出整体框架，再逐一介绍各个模块。", "", small) +
                             figure_para + p("图2-3 门控循环单元结构", R"(<w:jc w:val="center"/>)", small);
    const fs::path src = testsupport::docx_with_body(dir / "float.docx", body, styles);
    const Fixed f = fix_twice(dir, src, Json(), "float");
    std::size_t hints = 0, figure_body = 0;
    for (const auto* list : {&f.first.applied, &f.first.low_conf})
      for (const change_record& r : *list) {
        hints += r.kind == "placed_drawing_note";
        figure_body += r.kind == "body" && r.text.starts_with("门控循环单元");
      }
    EXPECT_EQ(hints, c.left ? 1u : 0u) << record_list(f.first);
    EXPECT_EQ(figure_body, c.left || c.rpr.empty() ? 0u : 1u) << record_list(f.first);
    EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
    const Written after = read_written(f.out);
    ASSERT_GE(after.paras.size(), 3u);
    EXPECT_EQ(after.paras[2].el.find(docx::W_SZ).attr(docx::W_VAL) == "21", c.left);
    EXPECT_TRUE(after.paras[2].el.find(docx::W_DRAWING));
    const std::string comments = *docx::Package::open(f.out).read("word/comments.xml");
    EXPECT_EQ(comments.find(format_checker::PLACED_DRAWING_REASON) != std::string::npos, c.left);

    const format_checker::diagnosis d = format_checker::_diagnose(src, Json());
    std::size_t named = 0;
    for (const format_checker::check_issue& i : d.all_issues)
      if (i.msg.find(format_checker::PLACED_DRAWING_REASON) != std::string::npos) {
        ++named;
        EXPECT_TRUE(i.by_hand) << i.msg;
      }
    EXPECT_EQ(named, c.left ? 1u : 0u);
    const bool fixable = std::count(d.format_fixable.begin(), d.format_fixable.end(), 2u) > 0;
    EXPECT_EQ(fixable, !c.left && !c.rpr.empty());
    if (!c.left) continue;
    EXPECT_NE(after.paras[2].text.find("一种,它用"), std::string::npos);
    const auto counted = [&](const char* finding) {
      return std::any_of(d.all_issues.begin(), d.all_issues.end(), [&](const format_checker::check_issue& i) {
        return i.msg.find(finding) != std::string::npos && i.msg.find("一种,它用") != std::string::npos;
      });
    };
    EXPECT_TRUE(counted("需手动修改"));
    EXPECT_FALSE(counted("中文正文检测到"));
  }
}

// A thesis whose Heading 1 and Heading 3 draw their numbers ("第N章", "N.N.N") from Word's
// numbering, its body given.
fs::path numbered_thesis(const testsupport::TempDir& dir, const std::string& name, const std::string& body) {
  const std::string styles =
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/>)"
      R"(<w:pPr><w:numPr><w:numId w:val="1"/></w:numPr><w:outlineLvl w:val="0"/></w:pPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="Heading3"><w:name w:val="heading 3"/>)"
      R"(<w:pPr><w:numPr><w:ilvl w:val="2"/><w:numId w:val="1"/></w:numPr><w:outlineLvl w:val="2"/></w:pPr></w:style>)";
  const std::string numbering =
      R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
      R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="chineseCounting"/>)"
      R"(<w:lvlText w:val="第%1章"/></w:lvl><w:lvl w:ilvl="2"><w:start w:val="1"/><w:numFmt w:val="decimal"/>)"
      R"(<w:lvlText w:val="%1.%2.%3"/></w:lvl></w:abstractNum><w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num></w:numbering>)";
  testsupport::DocxParts parts;
  parts.document = testsupport::document_xml(body);
  parts.styles = std::string("<w:styles ") + testsupport::WORD_NS_DECLS + ">" + styles + "</w:styles>";
  parts.extra["word/numbering.xml"] = numbering;
  return testsupport::write_docx(dir / name, parts);
}

// Headings set in List Paragraph and numbered by Word ("4.1.2 网络构建"): the numbering's
// level hangs the number out from its indent, and the paragraph cancels the style's two
// characters with firstLineChars 0. Given a heading style, each heading stands where it
// stood: the indent the fix keeps is the one Word showed, not the style's 420 twips
// written over the list's hanging indent. A centred result line among the body's prose
// ("306127·C") is not indented like the prose beside it.
TEST(WhatTheReaderSees, NumberedListHeadingsAndCentredLinesKeepWhereTheyStand) {
  testsupport::TempDir dir;
  const std::string styles =
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/>)"
      R"(<w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="宋体"/><w:sz w:val="24"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="a7"><w:name w:val="List Paragraph"/><w:basedOn w:val="Normal"/>)"
      R"(<w:pPr><w:ind w:firstLineChars="200" w:firstLine="420"/></w:pPr></w:style>)";
  const std::string numbering =
      R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:abstractNum w:abstractNumId="0">)"
      R"(<w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1"/><w:pPr><w:ind w:left="468" w:hanging="468"/></w:pPr></w:lvl>)"
      R"(<w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1.%2"/><w:pPr><w:ind w:left="720" w:hanging="720"/></w:pPr></w:lvl>)"
      R"(<w:lvl w:ilvl="2"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1.%2.%3"/><w:pPr><w:ind w:left="1080" w:hanging="1080"/></w:pPr></w:lvl>)"
      R"(</w:abstractNum><w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num></w:numbering>)";
  const auto heading = [](const std::string& text, int ilvl, const char* sz) {
    return p(text,
             R"(<w:pStyle w:val="a7"/><w:numPr><w:ilvl w:val=")" + std::to_string(ilvl) +
                 R"("/><w:numId w:val="1"/></w:numPr><w:ind w:firstLineChars="0"/><w:spacing w:line="360" w:lineRule="auto"/>)",
             std::string(R"(<w:rFonts w:ascii="黑体" w:eastAsia="黑体" w:hAnsi="黑体"/><w:sz w:val=")") + sz + R"("/>)");
  };
  const std::string prose = p("正文一段，写得长一些，说明这一节要做的事情和它的结果。",
                              R"(<w:spacing w:line="360" w:lineRule="auto"/><w:ind w:firstLineChars="200" w:firstLine="480"/>)");
  const std::string result = p("306127·C", R"(<w:spacing w:line="360" w:lineRule="auto"/><w:jc w:val="center"/>)");
  const std::string body = heading("绪论", 0, "32") + prose + heading("研究背景", 1, "30") + prose +
                           heading("网络构建", 2, "28") + prose + result + prose + heading("实验结果", 2, "28") + prose;
  const fs::path src = numbered_docx(dir / "list_headings.docx", body, styles, numbering);
  const Fixed f = fix_twice(dir, src, Json(), "list_headings");
  const Written before = read_written(src), after = read_written(f.out);
  ASSERT_EQ(after.paras.size(), before.paras.size());
  for (std::size_t i : {0u, 2u, 4u, 6u, 8u}) {
    SCOPED_TRACE(before.paras[i].text);
    EXPECT_EQ(shown_indent(after, i), shown_indent(before, i)) << record_list(f.first);
  }
  for (const auto* list : {&f.first.applied, &f.first.low_conf})
    for (const change_record& c : *list) EXPECT_NE(c.text, "306127·C") << record_list(f.first);
  EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
}

// Lines the reader sees in a list or set apart by their author keep where they stand and
// get no record: the paragraphs under an item Word numbers, set under its text by a first
// line alone and then by a left indent, a short label set flush over the prose that names
// it, and all three items of a typed list, the first one long. A body sentence at the
// margin is still given the body's indent.
TEST(WhatTheReaderSees, ListsAndTheLabelsOverTheirProseKeepWhereTheyStand) {
  testsupport::TempDir dir;
  const std::string styles =
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/>)"
      R"(<w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="宋体"/><w:sz w:val="24"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:pPr><w:outlineLvl w:val="0"/></w:pPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="a7"><w:name w:val="List Paragraph"/><w:basedOn w:val="Normal"/>)"
      R"(<w:pPr><w:ind w:firstLineChars="200" w:firstLine="420"/></w:pPr></w:style>)";
  const std::string numbering =
      R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:abstractNum w:abstractNumId="0">)"
      R"(<w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimalEnclosedCircle"/><w:lvlText w:val="%1"/>)"
      R"(<w:pPr><w:ind w:left="840" w:hanging="360"/></w:pPr></w:lvl></w:abstractNum>)"
      R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num></w:numbering>)";
  const std::string indented = R"(<w:ind w:firstLineChars="200" w:firstLine="480"/>)";
  const std::string left_840 = R"(<w:pStyle w:val="a7"/><w:ind w:left="840" w:firstLineChars="0" w:firstLine="0"/>)";
  const std::string long_item = "该工程包含多重不规则，框架结构竖向刚度较弱，拟增设部分斜撑或屈曲约束支撑加强刚度，剪力墙是否设置根据后续计算情况另行确定。";
  const std::vector<std::string> kept = {
      p("/template delete  删除任务模板",
        R"(<w:pStyle w:val="a7"/><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr><w:ind w:firstLineChars="0"/>)"),
      p("在这个接口中，delete请求路径后需添加任务模板id作为资源，例如：", R"(<w:ind w:firstLineChars="375" w:firstLine="900"/>)"),
      p("如果成功删除则返回200 OK，如果任务模板不存在则返回404 NOT FOUND。", left_840),
      p("@EnableAutoConfiguration注解"),
      p("第二个类级别的注解是@EnableAutoConfiguration，这个注解告诉Spring Boot根据添加的依赖猜测你想如何配置Spring。", indented),
      p("1、" + long_item, "", R"(<w:sz w:val="28"/>)"),
      p("2、该结构除构造加强外，计算时部分竖向抗侧力构件考虑中震不屈服。", "", R"(<w:sz w:val="28"/>)"),
      p("3、" + long_item, "", R"(<w:sz w:val="28"/>)"),
  };
  const std::string at_margin = "回到正文的一段，它没有首行缩进，应当得到正文的缩进，这是一个完整的句子。";
  std::string body = styled("第一章 绪论", "Heading1") + p("本章介绍系统提供的接口和它们的用法，写得长一些，说明这一节要做的事情。", indented);
  for (const std::string& para : kept) body += para;
  body += p(at_margin);
  const fs::path src = numbered_docx(dir / "lists.docx", body, styles, numbering);
  const Fixed f = fix_twice(dir, src, Json(), "lists");
  const Written before = read_written(src), after = read_written(f.out);
  ASSERT_EQ(after.paras.size(), before.paras.size());
  const auto shown = [](const Written& w, std::size_t i) {
    return shown_indent(w, i) + "sz=" + std::string(docx::prop(docx::ParaReading(w.paras[i].el, w.styles).run_props(0), "sz"));
  };
  std::set<std::string> recorded;
  for (const auto* list : {&f.first.applied, &f.first.low_conf})
    for (const change_record& c : *list) recorded.insert(c.text);
  for (std::size_t i = 2; i < 2 + kept.size(); ++i) {
    SCOPED_TRACE(before.paras[i].text);
    EXPECT_EQ(shown(after, i), shown(before, i)) << record_list(f.first);
    EXPECT_EQ(recorded.count(before.paras[i].text), 0u) << record_list(f.first);
  }
  EXPECT_EQ(recorded.count(at_margin), 1u) << record_list(f.first);
  EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
}

// Fixes, twice, a chapter whose `lines` stand between two paragraphs of its prose, against a
// school that asks the body justified in 宋体 小四 with a two-character indent.
Fixed fix_among_body_prose(const testsupport::TempDir& dir, const std::string& lines, const std::string& tag) {
  const std::string styles = R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/>)"
                             R"(<w:rPr><w:rFonts w:eastAsia="宋体"/><w:sz w:val="24"/></w:rPr></w:style>)";
  const std::string A4 = R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>)"
                         R"(<w:pgMar w:top="1440" w:bottom="1440" w:left="1800" w:right="1800"/></w:sectPr>)";
  const std::string prose = p("正文一段，写得长一些，说明这一节要做的事情和它的结果。",
                              R"(<w:ind w:firstLineChars="200"/><w:jc w:val="both"/>)");
  const Json profile = {{"levels", {{"body", {{"zh_font", "宋体"}, {"sz", 24}, {"align", "both"},
                                              {"indent_type", "first"}, {"indent_chars", 2}}}}}};
  testsupport::DocxParts parts;
  parts.document = testsupport::document_xml(p("第一章 绪论") + prose + lines + prose + A4);
  parts.styles = std::string("<w:styles ") + testsupport::WORD_NS_DECLS + ">" + styles + "</w:styles>";
  return fix_twice(dir, testsupport::write_docx(dir / (tag + ".docx"), parts), profile, tag);
}

// Whether the fix recorded a change on the paragraph of `text` (a record names it by an excerpt).
bool recorded_on(const fix_result& r, std::string_view text) {
  for (const auto* list : {&r.applied, &r.low_conf})
    for (const change_record& c : *list)
      if (text.starts_with(c.text)) return true;
  return false;
}

// A centred line among the body's prose, fixed against a school that asks the body
// justified with a two-character indent: a display line on one line (a word vector, no
// sentence) stays centred and unindented, uncommented; a centred sentence is prose out of
// line and takes the body's alignment.
TEST(WhatTheReaderSees, ACentredDisplayLineKeepsItsCentre) {
  const struct { const char* name; std::string text; bool kept; } CASES[] = {
      {"a word vector", "文档1：[2,1,1,1,1,1,0,0,0,0,0]", true},
      {"a centred sentence", "本文提出的方法在三个数据集上均取得了最好的结果。", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const Fixed f = fix_among_body_prose(dir, p(c.text, R"(<w:jc w:val="center"/>)"), "display");
    const Written after = read_written(f.out);
    ASSERT_EQ(after.paras.size(), 4u);
    const docx::PropDict ppr = docx::EffectiveFormat(after.paras[2].el, after.styles).ppr();
    EXPECT_EQ(docx::prop(ppr, "jc") == "center", c.kept) << record_list(f.first);
    EXPECT_EQ(recorded_on(f.first, c.text), !c.kept) << record_list(f.first);
    EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
  }
}

// Two lines set in from the left that are no sentences (a parse's paths through their
// identifiers), fixed against a school that asks the body with a two-character indent:
// they stand as the example block the author set in, their indent kept, uncommented; two
// sentences set in the same way are prose and take the body's indent.
TEST(WhatTheReaderSees, ASetInExampleBlockKeepsItsIndent) {
  const struct { const char* name; const char* first; const char* second; bool kept; } CASES[] = {
      {"a parse's paths", "PROTEIN_1- nsubj - interacts - prep with - 插入(PROTEIN_0) - 插入(conj_and) -PROTEIN_2",
       "PROTEIN_1- nsubj - interacts - prep with - PROTEIN_0 - conj_and - PROTEIN_2", true},
      {"sentences set in", "如果成功删除则返回200 OK，如果任务模板不存在则返回404 NOT FOUND。",
       "通过这个接口可以返回任务执行时的状态，以json的形式封装并返回。", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const std::string set_in = R"(<w:ind w:left="360"/><w:jc w:val="both"/>)";
    const Fixed f = fix_among_body_prose(dir, p(c.first, set_in) + p(c.second, set_in), "example");
    const Written after = read_written(f.out);
    ASSERT_EQ(after.paras.size(), 5u);
    for (std::size_t i : {2u, 3u}) {
      const std::optional<long long> left = docx::shown_left_twips(docx::ParaReading(after.paras[i].el, after.styles));
      EXPECT_EQ(left == 360, c.kept) << record_list(f.first);
      EXPECT_EQ(recorded_on(f.first, after.paras[i].text), !c.kept) << record_list(f.first);
    }
    EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
  }
}

// Two shapes of a school's template: an empty chapter-styled line that holds a section
// break (Word numbers it, but it shows no number while it stays empty), and a numbered
// heading that anchors a callout whose text box holds long instructions.
TEST(WhatTheReaderSees, EmptyNumberedLinesAndHeadingsWithCalloutsKeepTheirNumbers) {
  testsupport::TempDir dir;
  const std::string section_line = R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/><w:sectPr/></w:pPr></w:p>)";
  const std::string callout_heading =
      R"(<w:p><w:pPr><w:pStyle w:val="Heading3"/></w:pPr><w:r><w:pict><v:shape xmlns:v="urn:schemas-microsoft-com:vml">)"
      R"(<v:textbox><w:txbxContent><w:p><w:r><w:t>三号黑体，段前1行，段后1行，单倍行距，标题与正文之间不空行。</w:t></w:r></w:p>)"
      R"(</w:txbxContent></v:textbox></v:shape></w:pict></w:r><w:r><w:t>前头部分</w:t></w:r></w:p>)";
  const std::string body = styled("绪论", "Heading1") + p("正文一段，写得长一些。") + section_line +
                           styled("方法", "Heading1") + callout_heading + p("正文二段，写得长一些。");
  const Fixed f = fix_twice(dir, numbered_thesis(dir, "template_shapes.docx", body), Json(), "shapes");
  for (const auto* list : {&f.first.applied, &f.first.low_conf})
    for (const change_record& c : *list) EXPECT_FALSE(c.text.empty()) << record_list(f.first);
  const Written after = read_written(f.out);
  ASSERT_EQ(after.paras.size(), 7u);  // the text box's line counts as a paragraph of its own
  EXPECT_EQ(after.paras[2].style, std::optional<std::string>("Heading1"));
  EXPECT_EQ(after.paras[4].style, std::optional<std::string>("Heading3"));
  EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
}

// Empty lines show nothing to format: a spacer, one of blanks only, one that carries a
// section break, one of a centred cover page. None is changed or commented, whatever the
// body around it needs; the body paragraph beside them is.
TEST(WhatTheReaderSees, EmptyLinesAreNeitherFormattedNorCommented) {
  testsupport::TempDir dir;
  const std::vector<std::string> empties = {
      "<w:p/>", R"(<w:p><w:r><w:t xml:space="preserve">　  </w:t></w:r></w:p>)",
      R"(<w:p><w:pPr><w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr></w:pPr></w:p>)",
      R"(<w:p><w:pPr><w:jc w:val="center"/><w:spacing w:line="400" w:lineRule="exact"/></w:pPr></w:p>)"};
  std::string body = p("第一章 绪论") + p("正文一段，字号太小。", "", R"(<w:sz w:val="18"/>)");
  for (const std::string& e : empties) body += e;
  body += p("1.1 研究背景") + p("正文二段。");
  const fs::path src = testsupport::docx_with_body(dir / "empties.docx", body, CUSTOM_HEADING_STYLES);
  const Fixed f = fix_twice(dir, src, Json(), "empties");
  for (const auto* list : {&f.first.applied, &f.first.low_conf})
    for (const change_record& c : *list) EXPECT_FALSE(c.text.empty()) << record_list(f.first);
  const Written before = read_written(src), after = read_written(f.out);
  ASSERT_EQ(after.paras.size(), before.paras.size());
  for (std::size_t i = 2; i < 2 + empties.size(); ++i)
    EXPECT_EQ(docx::to_fragment_xml(after.paras[i].el), docx::to_fragment_xml(before.paras[i].el)) << i;
  EXPECT_NE(docx::to_fragment_xml(after.paras[1].el), docx::to_fragment_xml(before.paras[1].el));
  EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
}

// An indent typed in twips is so many characters of the text's size: a body set in 五号
// with 420 twips shows two characters, and keeps two once it is set in 小四. Where its
// own twips lie over Normal's two characters, those characters are what shows, at either
// size, and the indent stays as it is.
TEST(WhatTheReaderSees, AnIndentInTwipsKeepsItsTwoCharactersWhenTheSizeChanges) {
  const struct { const char* name; const char* ind; const char* chars; const char* twips; } CASES[] = {
      {"twips alone", R"(<w:ind w:firstLineChars="0" w:firstLine="420"/>)", "200", "480"},
      {"twips over Normal's two characters", R"(<w:ind w:firstLine="420"/>)", "", "420"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const std::string body = p("第一章 绪论") +
                             p("正文一段，字号是五号，缩进写成缇。", c.ind, R"(<w:rFonts w:eastAsia="宋体"/><w:sz w:val="21"/>)") +
                             p("1.1 研究背景") + p("正文二段。");
    const fs::path src = testsupport::docx_with_body(dir / "twips.docx", body, CUSTOM_HEADING_STYLES);
    const Fixed f = fix_twice(dir, src, Json(), "twips");
    const auto rec = std::find_if(f.first.applied.begin(), f.first.applied.end(), [](const change_record& r) {
      return r.kind == "body" && r.text.find("五号") != std::string::npos;
    });
    ASSERT_NE(rec, f.first.applied.end()) << record_list(f.first);
    // The record names the size; the indent the reader sees does not change.
    EXPECT_NE(rec->old.find("10.5pt"), std::string::npos) << rec->old;
    EXPECT_EQ(rec->old.find("缩进"), std::string::npos) << rec->old;
    const Written after = read_written(f.out);
    const Element ind = after.paras[1].el.child(docx::W_PPR).child(docx::W_IND);
    EXPECT_EQ(ind.attr(docx::WR + "firstLineChars"), c.chars);
    EXPECT_EQ(ind.attr(docx::WR + "firstLine"), c.twips);
    EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
  }
}

// An equation set as an object (MathType, its number shown by a field) is laid out by its
// line's tab stops: it is no picture, and its line is neither centred nor commented.
TEST(WhatTheReaderSees, AnEquationObjectsLineIsNoPictureLine) {
  testsupport::TempDir dir;
  const std::string equation =
      R"(<w:p><w:pPr><w:tabs><w:tab w:val="center" w:pos="4160"/><w:tab w:val="right" w:pos="8300"/></w:tabs></w:pPr>)"
      R"(<w:r><w:tab/></w:r><w:r><w:object xmlns:v="urn:schemas-microsoft-com:vml" )"
      R"(xmlns:o="urn:schemas-microsoft-com:office:office" w:dxaOrig="1840" w:dyaOrig="1120">)"
      R"(<v:shape id="_x0000_i1027" type="#_x0000_t75" style="width:91.8pt;height:55.8pt" o:ole=""><v:imagedata r:id="rId17" o:title=""/></v:shape>)"
      R"(<o:OLEObject Type="Embed" ProgID="Equation.DSMT4" ShapeID="_x0000_i1027" DrawAspect="Content" ObjectID="_1" r:id="rId18"/>)"
      R"(</w:object></w:r><w:r><w:tab/></w:r><w:r><w:fldChar w:fldCharType="begin"/></w:r>)"
      R"(<w:r><w:instrText xml:space="preserve"> MACROBUTTON MTPlaceRef (2.1)</w:instrText></w:r>)"
      R"(<w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>)";
  const std::string body = p("第一章 绪论") + p("例如：", R"(<w:ind w:firstLineChars="200"/>)") + equation +
                           p("其中各项的含义如下。", R"(<w:ind w:firstLineChars="200"/>)") + p("1.1 研究背景") +
                           p("正文二段。");
  const fs::path src = testsupport::docx_with_body(dir / "equation.docx", body, CUSTOM_HEADING_STYLES);
  const Fixed f = fix_twice(dir, src, Json(), "equation");
  for (const change_record& c : f.first.applied) EXPECT_NE(c.kind, "image") << record_list(f.first);
  const Written before = read_written(src), after = read_written(f.out);
  ASSERT_EQ(after.paras.size(), before.paras.size());
  EXPECT_EQ(docx::to_fragment_xml(after.paras[2].el), docx::to_fragment_xml(before.paras[2].el));
}

// A converted table's comment marks text: the header row's first cell may be empty.
TEST(WhatTheReaderSees, AConvertedTablesCommentMarksACellWithText) {
  testsupport::TempDir dir;
  const std::string grid =
      R"(<w:tblBorders><w:top w:val="single" w:sz="4"/><w:left w:val="single" w:sz="4"/><w:bottom w:val="single" w:sz="4"/>)"
      R"(<w:right w:val="single" w:sz="4"/><w:insideH w:val="single" w:sz="4"/><w:insideV w:val="single" w:sz="4"/></w:tblBorders>)";
  const auto row = [](const std::string& a, const std::string& b) {
    return "<w:tr><w:tc>" + (a.empty() ? std::string("<w:p/>") : p(a)) + "</w:tc><w:tc>" + p(b) + "</w:tc></w:tr>";
  };
  const std::string body = p("第一章 绪论") + p("表1-1 数据") + "<w:tbl><w:tblPr>" + grid + "</w:tblPr>" +
                           row("", "年份") + row("甲", "2020") + row("乙", "2021") + "</w:tbl>" + p("正文一段。");
  const fs::path src = testsupport::docx_with_body(dir / "table.docx", body, CUSTOM_HEADING_STYLES);
  fix_options opts;
  opts.three_line = true;
  std::ostringstream err;
  const fix_result r = fix(src, dir / "table_out.docx", Json(), opts, err);
  ASSERT_EQ(r.tl_count, 1) << err.str();
  const Written after = read_written(dir / "table_out.docx");
  std::string commented;
  for (const docx::ParagraphRecord& q : after.paras)
    if (q.in_table && q.el.find(docx::W_COMMENT_REFERENCE)) commented += q.text + "|";
  EXPECT_EQ(commented, "年份|");
}

// A chapter title typed with its number in a plain paragraph: put into the numbered
// Heading 1, it would show the number twice ("第2章 第二章 方法"); it keeps showing its
// typed number alone.
TEST(WhatTheReaderSees, ATypedChapterNumberIsNotDoubledByANumberedHeadingStyle) {
  testsupport::TempDir dir;
  const std::string body = styled("绪论", "Heading1") + p("正文一段，写得长一些。") + p("第二章 方法") +
                           p("正文二段，写得长一些。") + styled("结论", "Heading1");
  const Fixed f = fix_twice(dir, numbered_thesis(dir, "numbered_headings.docx", body), Json(), "numbered");
  const Written after = read_written(f.out);
  ASSERT_EQ(after.paras[2].style, std::optional<std::string>("Heading1")) << record_list(f.first);
  EXPECT_FALSE(after.zones[2].word_numbered);  // Word draws no number before the typed one
  EXPECT_TRUE(after.zones[0].word_numbered);
  EXPECT_TRUE(after.zones[4].word_numbered);
  EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
}

// A device's protocol sentence shown under its lead-in is data, and a note that the text is
// still to come is no prose: the fix gives neither the body's indent nor its Latin font.
// A sentence that opens with a call and explains it, and one that names a to-do list,
// are prose and are fixed.
TEST(WhatTheReaderSees, AProtocolSentenceAndANoteOfTextToComeAreNotBodyText) {
  testsupport::TempDir dir;
  const std::string songti = R"(<w:rFonts w:ascii="宋体" w:hAnsi="宋体" w:eastAsia="宋体"/>)";
  const std::string body = p("第一章 绪论") + p("对于第二种形式，给出输出范例：", "", songti) +
                           p("$GPGLL,3114.1234,N,12129.4321,E,174429.133,A*17", "", songti) +
                           p("//////////////////////////////TODO", "", songti) + p("todo", "", songti) +
                           p("solo.clickOnView(textview)，实现依次点击进入前三个搜索结果。", "", songti) +
                           p("Todo应用记录每天的待办事项，写得长一些。", "", songti);
  const fs::path src = testsupport::docx_with_body(dir / "data.docx", body, WORD_STYLES);
  const Fixed f = fix_twice(dir, src, Json(), "data");
  std::string fixed;
  for (const auto* list : {&f.first.applied, &f.first.low_conf})
    for (const change_record& c : *list) {
      EXPECT_EQ(c.text.find("$GPGLL"), std::string::npos) << record_list(f.first);
      EXPECT_NE(c.text, "todo") << record_list(f.first);
      EXPECT_FALSE(c.text.starts_with("////")) << record_list(f.first);
      if (c.kind == "body") fixed += c.text.substr(0, 4) + "|";
    }
  EXPECT_NE(fixed.find("solo"), std::string::npos) << record_list(f.first);
  EXPECT_NE(fixed.find("Todo"), std::string::npos) << record_list(f.first);
  EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
}

// A listing pasted as plain text, in the body's font and size without shading, is code
// to its reader: the fix leaves its lines as they are.
TEST(WhatTheReaderSees, APlainTextListingIsNotBodyText) {
  testsupport::TempDir dir;
  const std::vector<std::string> code = {"public void init(){", "    panel = new JPanel();", "    setMenuBar();", "}"};
  std::string body = p("第一章 绪论") + p("正文一段，写得长一些。", "", R"(<w:rFonts w:eastAsia="仿宋"/>)");
  for (const std::string& line : code) body += p(line, "", R"(<w:rFonts w:eastAsia="仿宋"/><w:sz w:val="20"/>)");
  body += p("正文二段，写得长一些。");
  const fs::path src = testsupport::docx_with_body(dir / "listing.docx", body, WORD_STYLES);
  const Fixed f = fix_twice(dir, src, Json(), "listing");
  for (const auto* list : {&f.first.applied, &f.first.low_conf})
    for (const change_record& c : *list)
      for (const std::string& line : code) EXPECT_EQ(line.find(c.text), std::string::npos) << record_list(f.first);
  EXPECT_GT(records(f.first), 0u);  // the prose around it is still fixed
  EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
}

// Reports bound one after another: the next report's cover stands in the body, its lines
// short, centred and set large (the school at 22 pt, "实验报告" at 26 pt). They are no body
// prose, nor is a rule of marks typed across the page: the fix leaves them as they are, and
// a body line set large stays fixed.
TEST(WhatTheReaderSees, ACoverBoundInAfterAReportAndARuleOfMarksKeepTheirLines) {
  testsupport::TempDir dir;
  const std::string centred = R"(<w:jc w:val="center"/>)";
  const std::string cover = p("电 子 科 技 大 学", centred, R"(<w:sz w:val="44"/>)") +
                            p("实   验   报   告", centred, R"(<w:sz w:val="52"/>)");
  const std::string body = p("第一章 实验一") + p("正文一段，写得长一些，说明这次实验要做的事情。") +
                           p("////////////////////////////////") + cover +
                           p("第二章 实验二") + p("正文二段，写得长一些，说明这次实验的结果。") +
                           p("此行误设为大字号，居中。", centred, R"(<w:sz w:val="44"/>)");
  const fs::path src = testsupport::docx_with_body(dir / "bound.docx", body, WORD_STYLES);
  const Fixed f = fix_twice(dir, src, Json(), "bound");
  for (const auto* list : {&f.first.applied, &f.first.low_conf})
    for (const change_record& c : *list) {
      EXPECT_EQ(c.text.find("电 子"), std::string::npos) << record_list(f.first);
      EXPECT_EQ(c.text.find("实   验"), std::string::npos) << record_list(f.first);
      EXPECT_EQ(c.text.find("////"), std::string::npos) << record_list(f.first);
    }
  const Written after = read_written(f.out);
  EXPECT_EQ(docx::prop(docx::EffectiveFormat(after.paras[3].el, after.styles).run(after.paras[3].el.iter(docx::W_R)[0]), "sz"), "44");
  EXPECT_NE(record_list(f.first).find("此行误设为大字号"), std::string::npos) << record_list(f.first);
  EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
}

// Chapter titles typed with a tab between number and words ("1<tab>绪论") are headings
// to their reader: they are fixed as headings, never as body text, and the cover before
// the first of them stays as it is.
TEST(WhatTheReaderSees, AChapterNumberSetApartByATabIsAHeading) {
  testsupport::TempDir dir;
  const auto tabbed = [](const std::string& number, const std::string& words) {
    return "<w:p><w:r><w:t>" + number + "</w:t></w:r><w:r><w:tab/></w:r><w:r><w:t>" + words + "</w:t></w:r></w:p>";
  };
  const std::string cover = "学　　院：环境科学与工程学院";
  const std::string body = p(cover, "", R"(<w:sz w:val="32"/>)") + tabbed("1", "绪论") +
                           p("正文一段，写得长一些，句子完整。") + tabbed("2", "方法") + p("正文二段，写得长一些，句子完整。");
  const fs::path src = testsupport::docx_with_body(dir / "tabbed.docx", body, WORD_STYLES);
  const Fixed f = fix_twice(dir, src, Json(), "tabbed");
  for (const auto* list : {&f.first.applied, &f.first.low_conf})
    for (const change_record& c : *list) {
      EXPECT_NE(c.text, cover) << record_list(f.first);
      if (c.text == "1绪论" || c.text == "2方法") {
        EXPECT_EQ(c.kind, "heading") << record_list(f.first);
      }
    }
  const Written after = read_written(f.out);
  EXPECT_EQ(after.zones.first_chap, std::optional<std::size_t>(1));
  EXPECT_EQ(after.zones[3].heading_level, 1);
  EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
}

TEST(CommentStyles, TheCommentMarksStyleIsDefined) {
  testsupport::TempDir dir;
  const std::string body = p("第一章 绪论") + p("正文,内容。", "", R"(<w:rFonts w:eastAsia="仿宋"/>)");
  // Without a comment reference style, and with a Chinese Word one filed under "a9".
  const std::string cn_ref = R"(<w:style w:type="character" w:styleId="a9"><w:name w:val="annotation reference"/></w:style>)";
  for (const std::string& extra : {std::string(), cn_ref}) {
    SCOPED_TRACE(extra.empty() ? "none" : "a9");
    const fs::path src = testsupport::docx_with_body(dir / "c.docx", body, WORD_STYLES + extra);
    std::ostringstream err;
    const fix_result r = fix(src, dir / "c_out.docx", Json(), {}, err);
    ASSERT_GT(r.sinfo.comment_count, 0);
    const Written w = read_written(dir / "c_out.docx");
    expect_named_styles_defined(w);
    EXPECT_EQ(fixture::count_of(w.document_xml, extra.empty() ? R"(w:rStyle w:val="CommentReference")" : R"(w:rStyle w:val="a9")"),
              static_cast<std::size_t>(r.sinfo.comment_count));
  }
}

}  // namespace
}  // namespace headings_fix

namespace headings_fix {
namespace {

// A chapter title centred by its style but pushed off the centre by the first-line indent
// it inherits from an indented Normal: the check finds it and the fix writes the indent
// away, generic mode included; a centred title without an indent, and one whose equal
// left and right indents keep it on the centre, stay as they are, and a second fix
// records nothing.
TEST(HeadingPosition, ACentredTitleOffCentreLosesItsIndent) {
  testsupport::TempDir dir;
  const std::string styles =
      generic_normal("Normal") +
      R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/>)"
      R"(<w:pPr><w:jc w:val="center"/><w:outlineLvl w:val="0"/></w:pPr><w:rPr><w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="32"/></w:rPr></w:style>)";
  const std::string body = styled("第一章 绪论", "Heading1") + p("正文一段，写得长一些，前面缩进两个字符。") +
                           p("第二章 方法", R"(<w:pStyle w:val="Heading1"/><w:ind w:firstLineChars="0" w:firstLine="0"/>)") +
                           p("正文二段，写得长一些，前面缩进两个字符。") +
                           p("第三章 结果", R"(<w:pStyle w:val="Heading1"/><w:ind w:leftChars="200" w:left="480" w:rightChars="200" w:right="480" w:firstLineChars="0" w:firstLine="0"/>)") +
                           p("正文三段，写得长一些，前面缩进两个字符。");
  const fs::path src = testsupport::docx_with_body(dir / "centred.docx", body, styles);
  const Fixed f = fix_twice(dir, src, Json(), "centred");
  ASSERT_EQ(records(f.first), 1u) << record_list(f.first);
  EXPECT_EQ(f.first.applied[0].kind, "heading");
  EXPECT_EQ(f.first.applied[0].text, "第一章 绪论");
  EXPECT_EQ(records(f.second), 0u) << record_list(f.second);
  const Written after = read_written(f.out);
  const docx::ParaReading chapter(after.paras[0].el, after.styles);
  EXPECT_EQ(docx::shown_first_line_twips(chapter).value_or(0), 0);
  EXPECT_EQ(after.paras[0].style, "Heading1");
}

}  // namespace
}  // namespace headings_fix
