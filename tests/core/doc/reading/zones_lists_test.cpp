// Lines read by where their text starts against the lines around them: a short label set
// flush over the prose it titles, whose role is not sure, told from a short sentence
// that only lacks its indent.
#include <gtest/gtest.h>

#include "core/common/unicode.h"
#include "core/doc/reading/zones.h"
#include "core/doc/xml/xml.h"
#include "docx_fixture.h"

using namespace docx;

namespace {

const char* const W_NS = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

struct Doc {
  XmlDoc doc;
  XmlDoc styles_doc;
  std::vector<ParagraphRecord> paras;
  StylesMap styles;
  DocZones zones;
};

// Normal at 小四 with no indent of its own; "Body" sets the body's two characters.
const std::string STYLES =
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/><w:rPr><w:sz w:val="24"/></w:rPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Body"><w:name w:val="正文段落"/><w:basedOn w:val="Normal"/>)"
    R"(<w:pPr><w:ind w:firstLineChars="200" w:firstLine="480"/></w:pPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:pPr><w:outlineLvl w:val="0"/></w:pPr></w:style>)";

Doc read(const std::string& body) {
  Doc d{XmlDoc::parse(testsupport::document_xml(body)),
        XmlDoc::parse(std::string("<w:styles ") + W_NS + ">" + STYLES + "</w:styles>"), {}, {}, {}};
  d.paras = paragraphs(d.doc.root());
  d.styles = styles_from_root(d.styles_doc.root());
  d.zones = read_zones(d.paras, d.styles);
  return d;
}

std::string p(const std::string& text, const std::string& ppr = "") {
  std::string escaped;
  docx::append_escaped(escaped, text, false);
  return "<w:p>" + (ppr.empty() ? "" : "<w:pPr>" + ppr + "</w:pPr>") + "<w:r><w:t xml:space=\"preserve\">" + escaped +
         "</w:t></w:r></w:p>";
}

const std::string INDENTED = R"(<w:ind w:firstLineChars="200" w:firstLine="480"/>)";
const std::string IN_BODY_STYLE = R"(<w:pStyle w:val="Body"/>)";
const std::string OWN_ZERO = R"(<w:pStyle w:val="Body"/><w:ind w:firstLineChars="0" w:firstLine="0"/>)";

}  // namespace

// A label is told by signals that hold together: no sentence or clause mark, set at the
// margin over prose set in, and one of its own: the prose names it, it sets its own zero
// over its style's indent, or labels of its shape title the prose around it. A short
// sentence without its indent stays the body's prose, and so does any line that lacks one
// of the shared signals.
TEST(FlushLabels, AShortLineSetFlushOverTheProseItTitles) {
  const std::string heading = p("第一章 绪论", R"(<w:pStyle w:val="Heading1"/>)");
  const std::string prose = "主要功能是接收前端的请求，并将请求传递给该请求的控制器，再把结果交给页面。";
  const std::string other = "主要用于封装数据库的添加、删除和修改操作，并将数据交给上层使用。";
  const struct {
    const char* name;
    std::string body;
    bool label;  // of the line after the heading
  } CASES[] = {
      {"named by the prose after it, set in by typed blanks",
       p("视图层（View）") + p("　　View层，也称为展示层。主要是前端向后台发起请求，然后在后台读取数据以渲染页面。"), true},
      {"named in Latin inside the prose's opening",
       p("@EnableAutoConfiguration注解") +
           p("第二个类级别的注解是@EnableAutoConfiguration，这个注解告诉Spring Boot如何配置Spring。", INDENTED),
       true},
      {"named by three ideographs of it", p("移动端发布任务接口") + p("移动端的手机屏幕较小，用户习惯于点击和选择操作，尽量减少输入操作。", INDENTED),
       true},
      {"its own zero over its style's two characters", p("任务发布接口", OWN_ZERO) + p(prose, IN_BODY_STYLE), true},
      {"a run of labels over their explanations", p("控制层") + p(prose, INDENTED) + p("模型层") + p(other, INDENTED), true},
      {"a short sentence that ends with its stop", p("本节介绍视图层。") + p("视图层，也称为展示层，主要是前端向后台发起请求。", INDENTED),
       false},
      {"a short line that only lacks its indent", p("系统运行稳定可靠") + p(prose, INDENTED), false},
      {"the prose after it at the margin too", p("视图层（View）") + p("View层，也称为展示层。主要是前端向后台发起请求，然后读取数据。"),
       false},
      {"a clause mark inside it", p("视图层，即View") + p("View层，也称为展示层。主要是前端向后台发起请求，然后读取数据。", INDENTED),
       false},
      {"centred on its line", p("视图层（View）", R"(<w:jc w:val="center"/>)") +
                                  p("View层，也称为展示层。主要是前端向后台发起请求，然后读取数据。", INDENTED),
       false},
      {"a short line after it, not prose", p("视图层（View）") + p("View层的作用", INDENTED), false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Doc d = read(heading + p(prose, INDENTED) + c.body);
    ASSERT_GE(d.zones.size(), 4u);
    EXPECT_EQ(d.zones[2].flush_label, c.label);
    EXPECT_EQ(d.zones[2].body_prose(), !c.label);
    EXPECT_EQ(d.zones[2].role, Role::Prose);
    EXPECT_TRUE(d.zones[3].body_prose());  // the prose it titles stays the body's
  }
}
