// The shapes real Word and WPS theses carry, each in a small package: the zone reading
// gives each paragraph the role and level its reader sees, the fix treats it so (a heading
// at its level, body text as body text, and code, lists, covers, contents and a figure's
// labels left alone), and the check, with a school's profile, judges it so.
#include <gtest/gtest.h>

#include <sstream>

#include "core/common/unicode.h"
#include "core/doc/package/package.h"
#include "core/doc/reading/zones.h"
#include "core/format_checker/report.h"
#include "pipeline_fixture.h"

namespace headings_fix {
namespace {

using namespace pipeline_fixture;
using docx::Role;

// Every run of the shapes is set in 楷体 11 pt, so that each judged paragraph differs from
// every requirement of the profile below and the check names it.
const std::string RUN = R"(<w:rFonts w:eastAsia="楷体"/><w:sz w:val="22"/>)";
std::string q(const std::string& text, const std::string& ppr = "") { return p(text, ppr, RUN); }
std::string qs(const std::string& text, const std::string& style, const std::string& ppr = "") {
  return p(text, "<w:pStyle w:val=\"" + style + "\"/>" + ppr, RUN);
}
const std::string PAGE = "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
std::string prose(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += q("本文研究论文格式的自动检查方法，并给出一种新的实现。");
  return out;
}

const Json PROFILE = {{"source", "模板.docx"},
                      {"levels",
                       {{"body", {{"zh_font", "宋体"}, {"sz", 24}, {"indent_type", "first"}, {"indent_chars", 2}}},
                        {"1", {{"zh_font", "黑体"}, {"sz", 32}}},
                        {"2", {{"zh_font", "黑体"}, {"sz", 28}}},
                        {"3", {{"zh_font", "黑体"}, {"sz", 26}}}}}};

// Word's styles with outline levels, a caption-like style that carries one, and list
// numbering: numId 1 prints "%1." at level 0 and "%1.%2" at level 1 (a heading style
// numbered at its second level), numId 2 a bullet.
const std::string STYLES =
    WORD_STYLES +
    R"(<w:style w:type="paragraph" w:styleId="H2"><w:name w:val="heading 2"/><w:pPr><w:outlineLvl w:val="1"/></w:pPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="H3"><w:name w:val="heading 3"/><w:pPr><w:outlineLvl w:val="2"/></w:pPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Sec"><w:name w:val="节标题"/><w:pPr><w:numPr><w:ilvl w:val="1"/><w:numId w:val="1"/></w:numPr><w:outlineLvl w:val="0"/></w:pPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Pic"><w:name w:val="图注"/><w:pPr><w:jc w:val="center"/><w:outlineLvl w:val="1"/></w:pPr></w:style>)";
const std::string NUMBERING =
    R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1."/></w:lvl>)"
    R"(<w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1.%2"/></w:lvl></w:abstractNum>)"
    R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>)"
    R"(<w:abstractNum w:abstractNumId="1"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="bullet"/><w:lvlText w:val="•"/></w:lvl></w:abstractNum>)"
    R"(<w:num w:numId="2"><w:abstractNumId w:val="1"/></w:num></w:numbering>)";

const std::string FRONT = q("摘要") + prose(1) + PAGE + q("目录") + PAGE;
const std::string PICTURE = R"(<w:p><w:r><w:drawing><wp:inline><wp:extent cx="100" cy="100"/></wp:inline></w:drawing></w:r></w:p>)";

// How the fix and the check treat one paragraph.
enum class Treated { Heading, Body, Alone };

struct Shape {
  const char* name;
  std::string body;
  std::string text;  // the paragraph looked at, as its record's text opens
  Role role;
  std::optional<int> level;
  Treated treated;
};

struct Run {
  testsupport::TempDir dir;
  std::filesystem::path src;
  docx::DocZones zones;
  std::vector<docx::ParagraphRecord> records;
  fix_result fixed;
  format_checker::diagnosis checked;
};

std::unique_ptr<Run> run(const std::string& body) {
  auto r = std::make_unique<Run>();
  testsupport::DocxParts parts;
  parts.document = testsupport::document_xml(body);
  parts.styles = "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" + STYLES +
                 "</w:styles>";
  parts.extra["word/numbering.xml"] = NUMBERING;
  r->src = testsupport::write_docx(r->dir / "in.docx", parts);
  const docx::LoadedDocx doc = docx::load(r->src);
  const std::optional<docx::XmlDoc> styles = docx::styles_part_or_none(doc.pkg);
  const std::optional<docx::XmlDoc> numbering = docx::read_part_or_none(doc.pkg, "word/numbering.xml");
  r->records = docx::paragraphs(doc.root());
  r->zones = docx::read_zones(r->records, docx::package_styles(doc.pkg, styles ? styles->root() : docx::Element()),
                              numbering ? numbering->root() : docx::Element());
  std::ostringstream err;
  r->fixed = fix(r->src, r->dir / "out.docx", PROFILE, {}, err);
  r->checked = format_checker::_diagnose(r->src, PROFILE);
  return r;
}

// What the fix recorded for the paragraph whose text opens with `text` (a record keeps
// the first characters of its paragraph's text).
std::vector<const change_record*> records_of(const fix_result& f, const std::string& text) {
  std::vector<const change_record*> out;
  for (const auto* list : {&f.applied, &f.low_conf})
    for (const change_record& c : *list)
      if ((c.kind == "heading" || c.kind == "body") && !c.text.empty() &&
          (c.text.starts_with(text) || text.starts_with(c.text)))
        out.push_back(&c);
  return out;
}

// Whether a finding of the check names the paragraph (its excerpt, the first 24
// characters of its text) as one of `what` ("正文", "一级标题" …).
bool judged_as(const format_checker::diagnosis& d, const std::string& what, const std::string& text) {
  const std::string excerpt = "「" + uni::left(text, 24);
  for (const auto& i : d.all_issues)
    if (i.msg.starts_with(what) && i.msg.find(excerpt) != std::string::npos) return true;
  return false;
}

// The texts of the fixed copy's paragraphs, in order.
std::vector<std::string> copy_texts(const Run& r) {
  const docx::LoadedDocx out = docx::load(r.dir / "out.docx");
  std::vector<std::string> texts;
  for (docx::Element e : out.root().iter(docx::W_P)) texts.push_back(docx::para_text(e));
  return texts;
}

// The record the shape looks at: the one whose text is `text`, else the first that opens with it.
std::optional<std::size_t> record_at(const std::vector<docx::ParagraphRecord>& records, const std::string& text) {
  for (std::size_t i = 0; i < records.size(); ++i)
    if (uni::strip(records[i].text) == text) return i;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (uni::strip(records[i].text).starts_with(text)) return i;
  return std::nullopt;
}

const char* const LEVEL_WORDS[] = {"", "一级标题", "二级标题", "三级标题"};

void expect_shape(const Shape& s) {
  SCOPED_TRACE(s.name);
  const auto r = run(s.body);
  const std::optional<std::size_t> at = record_at(r->records, s.text);
  ASSERT_TRUE(at) << s.text;
  const docx::ParaZone& z = r->zones[*at];
  EXPECT_EQ(z.role, s.role) << static_cast<int>(z.role);
  EXPECT_EQ(z.role == Role::Heading ? z.heading_level : std::nullopt, s.level);

  const std::vector<const change_record*> recs = records_of(r->fixed, s.text);
  const bool body_judged = judged_as(r->checked, "正文", s.text);
  bool heading_judged = false;
  for (int lv = 1; lv <= 3; ++lv) heading_judged = heading_judged || judged_as(r->checked, LEVEL_WORDS[lv], s.text);
  switch (s.treated) {
    case Treated::Heading:
      ASSERT_EQ(recs.size(), 1u);
      EXPECT_EQ(recs[0]->kind, "heading");
      EXPECT_EQ(recs[0]->level, *s.level);
      EXPECT_TRUE(judged_as(r->checked, LEVEL_WORDS[*s.level], s.text));
      EXPECT_FALSE(body_judged);
      break;
    case Treated::Body:
      ASSERT_EQ(recs.size(), 1u);
      EXPECT_EQ(recs[0]->kind, "body");
      EXPECT_TRUE(body_judged);
      EXPECT_FALSE(heading_judged);
      break;
    case Treated::Alone:
      EXPECT_TRUE(recs.empty()) << recs.front()->kind << " " << recs.front()->text;
      EXPECT_FALSE(body_judged);
      EXPECT_FALSE(heading_judged);
      break;
  }
}

const std::string CHAPTER = qs("第一章 绪论", "Heading1");

}  // namespace

// A heading style (with its outline level, listed in the thesis's contents) makes a
// heading whatever its typed number looks like, at the style's level.
TEST(ReadingAgreement, AHeadingStyleMakesAHeadingAtItsLevel) {
  const std::string basics = CHAPTER + prose(1) + qs("2. 基本概念", "H2") + prose(1) +
                             qs("2.1神经网络与万能逼近特性", "H3") + prose(1);
  const Shape shapes[] = {
      {"a typed number with no blank", CHAPTER + prose(1) + qs("1.神经网络", "H2") + prose(1), "1.神经网络",
       Role::Heading, 2, Treated::Heading},
      {"a blank after the number", CHAPTER + prose(1) + qs("3. 研究方向", "H2") + prose(1), "3. 研究方向",
       Role::Heading, 2, Treated::Heading},
      {"a dotted number under its style's parent", basics, "2.1神经网络", Role::Heading, 3, Treated::Heading},
      {"a title longer than thirty characters",
       CHAPTER + prose(1) + qs("基于深度卷积神经网络与注意力机制的多模态医学图像分割方法研究综述", "H2") + prose(1),
       "基于深度卷积神经网络与注意力", Role::Heading, 2, Treated::Heading},
      {"a sentence in a heading style stays body text",
       CHAPTER + prose(1) + qs("本章首先回顾已有的研究工作，然后给出本文的研究思路。", "H2") + prose(1),
       "本章首先回顾已有的研究工作", Role::Prose, std::nullopt, Treated::Body},
  };
  for (const Shape& s : shapes) expect_shape(s);
}

// Word's numbering prints the level the reader sees: a style numbered at its second
// level prints "1.1" and is a second-level heading, whatever outline level it carries.
TEST(ReadingAgreement, TheLevelWordsNumberingPrintsHolds) {
  expect_shape({"ilvl 1 under outline level 0", CHAPTER + prose(1) + qs("研究背景", "Sec") + prose(1), "研究背景",
                Role::Heading, 2, Treated::Heading});
}

// The labels of a figure's parts belong to the figure, even in a caption-like style that
// carries an outline level; they are neither headings nor body text.
TEST(ReadingAgreement, SubfigureLabelsBelongToTheFigure) {
  const std::string body = CHAPTER + prose(1) + PICTURE + qs("（a）绿灯\u3000（b）红灯", "Pic") +
                           qs("图1-1 信号灯", "Pic") + prose(1);
  expect_shape({"label in a style with an outline level", body, "（a）绿灯", Role::Caption, std::nullopt, Treated::Alone});
}

// An English thesis set in Normal with direct formatting: its cover and typed contents
// are front matter, its centred chapter titles are chapters.
TEST(ReadingAgreement, AnEnglishThesisInNormalWithDirectFormatting) {
  const std::string centred = "<w:jc w:val=\"center\"/>";
  const std::string distributed = "<w:jc w:val=\"distribute\"/>";
  const std::string big = R"(<w:rFonts w:ascii="Times New Roman"/><w:sz w:val="30"/><w:b/>)";
  const std::string body =
      p("Xinjiang Agricultural University", centred, big) + p("Bachelor's Thesis", centred, big) +
      p("Contents", centred) + p("Introduction………………1", distributed) +
      p("Chapter One Negative Influence on Cotton Farmers………………3", distributed) + PAGE +
      p("Introduction", centred, big) +
      p("Cotton is the most important cash crop of the region, and its farmers depend on it.", "", RUN) + PAGE +
      p("Chapter One Negative Influence on Cotton Farmers", centred, big) +
      p("The fall of the cotton price hurt the income of the farmers in many ways.", "", RUN);
  const Shape shapes[] = {
      {"a cover line", body, "Xinjiang Agricultural", Role::Prose, std::nullopt, Treated::Alone},
      {"a typed contents line", body, "Introduction……", Role::Contents, std::nullopt, Treated::Alone},
      {"a centred chapter title", body, "Chapter One Negative Influence on Cotton Farmers", Role::Heading, 1,
       Treated::Heading},
      {"the body's prose", body, "The fall of the cotton", Role::Prose, std::nullopt, Treated::Body},
  };
  for (const Shape& s : shapes) expect_shape(s);
}

// Code listings and list items are no body prose: the fix leaves their format and their
// marks, and the check does not judge them.
TEST(ReadingAgreement, CodeAndListItemsAreLeftAsTheyAre) {
  const std::string code_run = R"(<w:rFonts w:ascii="微软雅黑" w:eastAsia="微软雅黑"/><w:sz w:val="20"/>)";
  const std::string listing = p("static const struct writeback_control wbc = {", "", code_run) +
                              p(".op_flags = wbc_to_write_flags(wbc),", "", code_run) +
                              p(".nr_to_write = LONG_MAX,", "", code_run) +
                              p("String sql = \"select * from 用户 where id=(?)\";", "", code_run) +
                              p("};", "", code_run);
  const std::string bullets = q("• state[] 前半部分保存输入的明文块", R"(<w:ind w:left="480" w:hanging="240"/>)") +
                              q("• state[] 后半部分保存轮密钥", R"(<w:ind w:left="480" w:hanging="240"/>)");
  const auto numbered = [](const char* num_id, const std::string& text) {
    return q(text, std::string(R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val=")") + num_id +
                       R"("/></w:numPr><w:ind w:left="420" w:hanging="420"/>)");
  };
  const std::string word_bullets = numbered("2", "n 是样本的总数。") + numbered("2", "blender可能会过拟合");
  const std::string labels = q("（1）系统性") + prose(1) + q("（2）实用性") + prose(1);
  const std::string body = CHAPTER + prose(1) + listing + prose(1) + bullets + prose(1) + word_bullets + prose(1) +
                           labels + numbered("7", "本段落被编入了一个没有定义的列表，读者看不到编号。");
  const Shape shapes[] = {
      {"a member of an initialiser", body, ".op_flags", Role::Code, std::nullopt, Treated::Alone},
      {"a query in a listing", body, "String sql", Role::Code, std::nullopt, Treated::Alone},
      {"a bullet with a hanging indent", body, "• state[] 前半部分", Role::ListItem, std::nullopt, Treated::Alone},
      {"an item Word bullets", body, "n 是样本的总数", Role::ListItem, std::nullopt, Treated::Alone},
      {"a typed label among its explanations", body, "（1）系统性", Role::ListItem, std::nullopt, Treated::Alone},
      {"a line numbered into a list that is not defined", body, "本段落被编入", Role::ListItem, std::nullopt,
       Treated::Body},
  };
  for (const Shape& s : shapes) expect_shape(s);
  // The query keeps its half-width brackets.
  bool found = false;
  for (const std::string& t : copy_texts(*run(body)))
    if (t.starts_with("String sql")) found = t.find("(?)") != std::string::npos;
  EXPECT_TRUE(found);
}

// Code typed on lines of its own among the sentences that explain it, a caption longer
// than a caption line, the note under a figure's caption and an area calculation are no
// body text: the fix leaves their format and punctuation, the check does not judge them
// as body; the sentences around them are body text.
TEST(ReadingAgreement, CodeLinesCaptionsNotesAndCalculationsAreLeftAsTheyAre) {
  const std::string centre = R"(<w:jc w:val="center"/>)";
  const std::string body =
      CHAPTER + prose(1) + q("默认属性创建地图：将目标div的id传给Map的构造函数即可。") +
      q("var map = new AMap.Map('containerMap');") + q("增加：insert into tables (属性)values（值）；") + prose(1) + PICTURE +
      q("图4-10：各辅助条件下新陈代谢率（第一行左：无辅助，第一行右：髋关节辅助，二左：膝关节辅助，二右：踝关节辅助）", centre) +
      q("(其中1为WiFiMCU主控；2为GPS天线；3为电机驱动.)", centre) + prose(1) + q("10×15=150㎡", centre) + prose(1);
  const Shape shapes[] = {
      {"a statement", body, "var map = new AMap.Map", Role::Code, std::nullopt, Treated::Alone},
      {"a labelled SQL command", body, "增加：insert into", Role::Code, std::nullopt, Treated::Alone},
      {"a long caption", body, "图4-10：各辅助条件下", Role::Caption, std::nullopt, Treated::Alone},
      {"a figure note", body, "(其中1为WiFiMCU主控", Role::Caption, std::nullopt, Treated::Alone},
      {"an area calculation", body, "10×15=150㎡", Role::Formula, std::nullopt, Treated::Alone},
      {"the sentence before the code", body, "默认属性创建地图", Role::Prose, std::nullopt, Treated::Body},
  };
  for (const Shape& s : shapes) expect_shape(s);
  // The command keeps its half-width brackets, the note its full stop.
  int kept = 0;
  for (const std::string& t : copy_texts(*run(body))) {
    if (t.starts_with("增加：") && t.find("tables (属性)values") != std::string::npos) ++kept;
    if (t.starts_with("(其中1为") && t.ends_with("驱动.)")) ++kept;
  }
  EXPECT_EQ(kept, 2);
}

// A real chapter heading in Heading 1 is no line of a list of chapters, and a sentence
// that opens with a chapter number is none either.
TEST(ReadingAgreement, AChapterNearAnOutlineOfTheThesisStaysAChapter) {
  const std::string body = FRONT + CHAPTER + q("本文的组织结构如下：") + q("第二章为相关技术，介绍本文用到的方法。") +
                           q("第三章的正文内容，给出系统的设计。") + qs("第二章 相关技术", "Heading1") + prose(2);
  const Shape shapes[] = {
      {"the chapter", body, "第二章 相关技术", Role::Heading, 1, Treated::Heading},
      {"the outline's sentence", body, "第二章为相关技术", Role::Prose, std::nullopt, Treated::Body},
  };
  for (const Shape& s : shapes) expect_shape(s);
}

// A typed contents line followed at once by the body's first chapter ends the contents:
// the chapter is the first chapter, a heading the fix formats and the check judges.
TEST(ReadingAgreement, TypedContentsEndAtTheFirstChapter) {
  const std::string body = q("目录") + q("1 绪论 1") + q("2 方法 5") + q("第一章 绪论") + prose(4) + q("第二章 方法") + prose(2);
  const auto r = run(body);
  ASSERT_TRUE(r->zones.first_chap);
  EXPECT_EQ(uni::strip(r->records[*r->zones.first_chap].text), "第一章 绪论");
  expect_shape({"the first chapter", body, "第一章 绪论", Role::Heading, 1, Treated::Heading});
}

// "ETC " and "UTC " in a sentence are no contents-field leftovers.
TEST(ReadingAgreement, AnAbbreviationEndingInTCIsText) {
  const std::string body = CHAPTER + q("高速公路 ETC 收费系统的设计与实现，实验在 UTC 时间八点开始。") + prose(1);
  expect_shape({"a sentence", body, "高速公路 ETC", Role::Prose, std::nullopt, Treated::Body});
}

// Chapters without numbers: the body opens at the first chapter after the front matter,
// and with a profile the check judges those headings as the fix formats them.
TEST(ReadingAgreement, ChaptersWithoutNumbersOpenTheBody) {
  const std::string body = qs("摘要", "Heading1") + prose(1) + PAGE + qs("目录", "Heading1") +
                           qs("绪论", "TOC1") + PAGE + qs("绪论", "Heading1") + prose(2) + qs("研究背景", "H2") +
                           prose(1) + qs("相关工作", "Heading1") + prose(2);
  const auto r = run(body);
  ASSERT_TRUE(r->zones.first_chap);
  EXPECT_EQ(uni::strip(r->records[*r->zones.first_chap].text), "绪论");
  EXPECT_FALSE(r->zones[*r->zones.first_chap].contents);
  const Shape shapes[] = {
      {"a later chapter", body, "相关工作", Role::Heading, 1, Treated::Heading},
      {"a section", body, "研究背景", Role::Heading, 2, Treated::Heading},
  };
  for (const Shape& s : shapes) expect_shape(s);
}

// A sentence that anchors a floating picture is body text; a line that goes on after a
// formula or a table, and lines indented by a tab or typed ideographic spaces, keep the indent
// their reader sees, and the check reports none missing.
TEST(ReadingAgreement, IndentsAParagraphGivesItselfAndFloatingPictures) {
  const std::string floating =
      R"(<w:p><w:r><w:rPr><w:rFonts w:eastAsia="楷体"/><w:sz w:val="22"/></w:rPr><w:drawing><wp:anchor><wp:extent cx="100" cy="100"/></wp:anchor></w:drawing><w:t>如图所示，系统由采集、传输和处理三个模块组成，各模块之间通过消息队列通信。</w:t></w:r></w:p>)";
  const std::string formula = R"(<w:p><m:oMathPara><m:oMath><m:r><m:t>y=ax+b</m:t></m:r></m:oMath></m:oMathPara></w:p>)";
  const std::string tabbed = R"(<w:p><w:r><w:rPr><w:sz w:val="22"/></w:rPr><w:tab/><w:t>下图为神经网络的结构图。</w:t></w:r></w:p>)";
  const std::string table = "<w:tbl><w:tr><w:tc>" + q("SWordMap") + "</w:tc></w:tr></w:tbl>";
  const std::string body = CHAPTER + prose(1) + floating + prose(1) + formula + q("其中，a 为斜率，b 为截距。") +
                           tabbed + q("\u3000\u3000本段以两个全角空格开头，作为它自己的缩进。") + prose(1) +
                           q("SWordMap能识别decode的语义相关词") + table + q("encode、parse等等，都能被它识别。") + formula +
                           q("即各子指标标准化值按熵权加权求和。") + q("则对于给定的语料库C，函数") + formula +
                           q("可以作为需要优化的目标函数，对G取对数就可以得到对数似然函数如下：") + formula +
                           q("通过随机梯度下降算法，可以求得参数的更新公式。") + prose(1);
  expect_shape({"a sentence beside a floating picture", body, "如图所示", Role::Prose, std::nullopt, Treated::Body});
  const auto r = run(body);
  for (const char* text :
       {"其中，a 为斜率", "下图为神经网络", "本段以两个全角空格开头", "encode、parse等等", "即各子指标", "可以作为需要优化"}) {
    SCOPED_TRACE(text);
    const std::optional<std::size_t> at = record_at(r->records, text);
    ASSERT_TRUE(at);
    EXPECT_TRUE(r->zones[*at].typed_indent || r->zones[*at].continues_formula);
    for (const change_record* c : records_of(r->fixed, text)) EXPECT_EQ(c->new_.find("首行缩进"), std::string::npos);
    for (const auto& i : r->checked.all_issues) {
      if (i.msg.find(uni::left(text, 6)) == std::string::npos) continue;
      EXPECT_EQ(i.msg.find("首行缩进"), std::string::npos) << i.msg;
    }
  }
  // A new paragraph after a formula the sentence before it ended takes the body's indent.
  const std::optional<std::size_t> at = record_at(r->records, "通过随机梯度下降算法");
  ASSERT_TRUE(at);
  EXPECT_FALSE(r->zones[*at].continues_formula);
  bool indented = false;
  for (const change_record* c : records_of(r->fixed, "通过随机梯度下降算法"))
    indented = indented || c->new_.find("首行缩进") != std::string::npos;
  EXPECT_TRUE(indented);
}

// Two labels, each over a table of one interface ("接口" over its URL table, "参数" over its
// parameters): the second opens a line of its own after the first table, so the fix sets
// both in as body lines and the pair keeps one look.
TEST(ReadingAgreement, TwinLabelsOverTablesTakeTheSameIndent) {
  const std::string table = "<w:tbl><w:tr><w:tc>" + q("URL") + "</w:tc></w:tr></w:tbl>";
  const std::string body =
      CHAPTER + prose(1) + q("对客户端的接口设计为") + q("接口") + table + q("参数") + table + prose(1);
  const auto r = run(body);
  for (const char* label : {"接口", "参数"}) {
    SCOPED_TRACE(label);
    const std::optional<std::size_t> at = record_at(r->records, label);
    ASSERT_TRUE(at);
    EXPECT_FALSE(r->zones[*at].continues_formula);
    bool indented = false;
    for (const change_record* c : records_of(r->fixed, label))
      indented = indented || c->new_.find("首行缩进") != std::string::npos;
    EXPECT_TRUE(indented);
  }
}

}  // namespace headings_fix

namespace headings_fix {

// Sections and subsections that carry one direct outline level between them read at the
// levels their typed numbers give; the fix gives each its level's style, and a second fix
// of its copy reads the same levels and records nothing.
TEST(ReadingAgreement, TypedNumbersOverOneDirectOutlineLevelHoldOnASecondFix) {
  const std::string level3 = "<w:outlineLvl w:val=\"2\"/>";
  const std::string body = CHAPTER + prose(1) + q("2.1 SPH算法", level3) + prose(1) + q("2.1.1 光滑粒子动力学", level3) +
                           prose(1);
  expect_shape({"the section", body, "2.1 SPH算法", Role::Heading, 2, Treated::Heading});
  expect_shape({"the subsection", body, "2.1.1 光滑粒子动力学", Role::Heading, 3, Treated::Heading});
  const auto r = run(body);
  std::ostringstream err;
  const fix_result again = fix(r->dir / "out.docx", r->dir / "again.docx", PROFILE, {}, err);
  EXPECT_TRUE(kinds(again).empty()) << kinds(again).size();
}


// A short bold line set larger than the body between paragraphs is a title one level
// below the heading above it: the fix formats it as that heading and the check judges it
// so; a bold line at the body's size is body text.
TEST(ReadingAgreement, ABoldTitleBetweenParagraphsIsAHeading) {
  const std::string bold = R"(<w:rFonts w:eastAsia="楷体"/><w:b/><w:sz w:val="27"/>)";
  const std::string body = CHAPTER + prose(1) + qs("1.1 最小二乘法", "H2") + prose(1) + p("一元线性回归参数求解", "", bold) +
                           prose(1) + p("多元线性回归", "", R"(<w:rFonts w:eastAsia="楷体"/><w:b/><w:sz w:val="22"/>)") +
                           prose(1);
  const Shape shapes[] = {
      {"a bold title set larger", body, "一元线性回归参数求解", Role::Heading, 3, Treated::Heading},
      {"a bold line at the body's size", body, "多元线性回归", Role::Prose, std::nullopt, Treated::Body},
  };
  for (const Shape& s : shapes) expect_shape(s);
}

}  // namespace headings_fix
