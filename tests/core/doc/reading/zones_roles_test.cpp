// What each paragraph is to its reader (its role) and which part of the thesis holds it,
// on small documents built in code in the shapes Word and WPS write: Word-numbered
// captions in a style with an outline level, text boxes in mc:AlternateContent, code
// listings, numbered lists and the paragraphs under their items, labels set flush over
// the prose they title, formula lines, a long cover before the abstract.
#include <gtest/gtest.h>

#include "core/doc/reading/zones.h"
#include "core/doc/records/numbering.h"
#include "core/doc/xml/xml.h"
#include "docx_fixture.h"

using namespace docx;

namespace {

const char* const W_NS = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

struct Doc {
  XmlDoc doc;
  XmlDoc styles_doc;
  XmlDoc numbering_doc;
  std::vector<ParagraphRecord> paras;
  StylesMap styles;
  DocZones zones;
};

Doc read(const std::string& body, const std::string& styles_inner = "", const std::string& numbering_inner = "") {
  Doc d{XmlDoc::parse(testsupport::document_xml(body)),
        XmlDoc::parse(std::string("<w:styles ") + W_NS + ">" + styles_inner + "</w:styles>"),
        XmlDoc::parse(std::string("<w:numbering ") + W_NS + ">" + numbering_inner + "</w:numbering>"),
        {}, {}, {}};
  d.paras = paragraphs(d.doc.root());
  d.styles = styles_from_root(d.styles_doc.root());
  read_numbering_indents(d.numbering_doc.root(), d.styles);  // as the package's styles are read
  d.zones = read_zones(d.paras, d.styles, d.numbering_doc.root());
  return d;
}

// Expects the document's paragraphs, one by one, to read in the roles `want` names.
template <std::size_t N>
void expect_roles(const Doc& d, const Role (&want)[N]) {
  ASSERT_EQ(d.zones.size(), N);
  for (std::size_t i = 0; i < N; ++i) {
    SCOPED_TRACE(d.paras[i].text);
    EXPECT_EQ(d.zones[i].role, want[i]);
  }
}

std::string p(const std::string& text, const std::string& ppr = "", const std::string& rpr = "") {
  std::string escaped;
  docx::append_escaped(escaped, text, false);
  return "<w:p>" + (ppr.empty() ? "" : "<w:pPr>" + ppr + "</w:pPr>") + "<w:r>" +
         (rpr.empty() ? "" : "<w:rPr>" + rpr + "</w:rPr>") + "<w:t xml:space=\"preserve\">" + escaped + "</w:t></w:r></w:p>";
}
std::string styled(const std::string& sid, const std::string& text) { return p(text, "<w:pStyle w:val=\"" + sid + "\"/>"); }
std::string numbered(const std::string& sid, const std::string& num_id, int ilvl, const std::string& text) {
  return p(text, (sid.empty() ? "" : "<w:pStyle w:val=\"" + sid + "\"/>") + "<w:numPr><w:ilvl w:val=\"" +
                     std::to_string(ilvl) + "\"/><w:numId w:val=\"" + num_id + "\"/></w:numPr>");
}
std::string style(const std::string& sid, const std::string& name, const std::string& inner = "") {
  return "<w:style w:type=\"paragraph\" w:styleId=\"" + sid + "\"><w:name w:val=\"" + name + "\"/>" + inner +
         "</w:style>";
}
// WPS numbers its style ids: "2" is heading 1, "3" heading 2, "5" the caption style with
// an outline level, as some school templates give it.
const std::string WPS_STYLES =
    style("1", "Normal") + style("2", "heading 1", "<w:basedOn w:val=\"1\"/><w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr>") +
    style("3", "heading 2", "<w:basedOn w:val=\"1\"/><w:pPr><w:outlineLvl w:val=\"1\"/></w:pPr>") +
    style("5", "caption", "<w:basedOn w:val=\"1\"/><w:pPr><w:outlineLvl w:val=\"3\"/></w:pPr>") +
    style("17", "代码", "<w:basedOn w:val=\"1\"/><w:rPr><w:rFonts w:ascii=\"Courier New\"/></w:rPr>");
// Numbering 13: 图%1-%2 at level 1 under the chapter number; 7: a decimal list "%1."; 9: 表%1-%2;
// 4: 第%1章 in Chinese numerals, its level 1 legal ("1.1").
std::string level(int ilvl, const std::string& fmt, const std::string& text, int start = 1) {
  return "<w:lvl w:ilvl=\"" + std::to_string(ilvl) + "\"><w:start w:val=\"" + std::to_string(start) +
         "\"/><w:numFmt w:val=\"" + fmt + "\"/><w:lvlText w:val=\"" + text + "\"/></w:lvl>";
}
const std::string NUMBERING =
    "<w:abstractNum w:abstractNumId=\"0\">" + level(0, "decimal", "%1", 3) + level(1, "decimal", "图%1-%2") +
    "</w:abstractNum><w:abstractNum w:abstractNumId=\"1\">" + level(0, "decimal", "%1.") +
    "</w:abstractNum><w:abstractNum w:abstractNumId=\"2\">" + level(0, "decimal", "%1", 2) +
    level(1, "decimal", "表%1-%2") + "</w:abstractNum><w:abstractNum w:abstractNumId=\"3\">" +
    level(0, "chineseCounting", "第%1章") +
    "<w:lvl w:ilvl=\"1\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:isLgl/><w:lvlText w:val=\"%1.%2\"/></w:lvl>" +
    "</w:abstractNum>" +
    "<w:num w:numId=\"13\"><w:abstractNumId w:val=\"0\"/></w:num><w:num w:numId=\"7\"><w:abstractNumId w:val=\"1\"/></w:num>" +
    "<w:num w:numId=\"9\"><w:abstractNumId w:val=\"2\"/></w:num><w:num w:numId=\"4\"><w:abstractNumId w:val=\"3\"/></w:num>";

// A flowchart label drawn as a DrawingML text box with its VML copy for older readers.
std::string alternate_text_box(const std::string& text) {
  return "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><a:graphic><a:graphicData>"
         "<wps:wsp><wps:txbx><w:txbxContent>" +
         p(text) +
         "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice>"
         "<mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent>" +
         p(text) + "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>";
}

}  // namespace

TEST(Roles, WordNumberedCaptionWithOutlineLevelIsNoHeading) {
  Doc d = read(styled("2", "第一章 绪论") + numbered("5", "13", 1, "本文方法处理流程") + numbered("5", "9", 1, "训练参数设置") +
                   numbered("5", "13", 1, "网络结构") + styled("3", "1.1 研究背景"),
               WPS_STYLES, NUMBERING);
  ASSERT_EQ(d.zones.size(), 5u);
  EXPECT_EQ(d.zones[1].word_label, "图3-1");
  EXPECT_EQ(d.zones[2].word_label, "表2-1");
  EXPECT_EQ(d.zones[3].word_label, "图3-2");
  for (std::size_t i : {1u, 2u, 3u}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.zones[i].role, Role::Caption);
    EXPECT_FALSE(d.zones[i].heading_level);
  }
  EXPECT_EQ(d.zones[0].role, Role::Heading);
  EXPECT_EQ(d.zones[4].role, Role::Heading);
  EXPECT_EQ(d.zones[4].heading_level, 2);
}

TEST(Roles, ASentenceWordNumbersInAListIsAnItemWhateverItsOutlineLevel) {
  // 「1. 自xxx大小。本文中实xxx的调整。」: an item of a "%1." list that also carries an outline level.
  const std::string item = "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"7\"/></w:numPr><w:outlineLvl w:val=\"2\"/>";
  Doc d = read(styled("2", "第一章 绪论") + p("自适应调整缓存的大小。本文中实现了缓存的调整。", item) +
                   p("缓存的淘汰", item) + styled("3", "1.1 研究背景"),
               WPS_STYLES, NUMBERING);
  ASSERT_EQ(d.zones.size(), 4u);
  EXPECT_EQ(d.zones[1].word_label, "1.");
  EXPECT_EQ(d.zones[1].role, Role::ListItem);
  EXPECT_EQ(d.zones[2].role, Role::Heading);  // a title, no sentence: its outline level holds
  EXPECT_EQ(d.zones[3].role, Role::Heading);
}

TEST(Roles, TypedCaptionsAndContinuedTables) {
  const struct { const char* name; std::string text; Role want; } CASES[] = {
      {"figure label", "图3-1 本文方法处理流程", Role::Caption},
      {"continued table in brackets", "（续表3-1）", Role::Caption},
      {"continued table", "续表 2-1 实验结果", Role::Caption},
      {"English table", "Table 4 Results", Role::Caption},
      {"source line", "资料来源：国家统计局", Role::Caption},
      {"note line", "附注：表中数据为三次测量的平均值", Role::Caption},
      {"prose naming a figure", "图3-1给出了本文方法的整体流程，包括预处理、特征提取与分类三个阶段。", Role::Prose},
      {"prose", "本章介绍相关理论。", Role::Prose},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    Doc d = read(p(c.text));
    EXPECT_EQ(d.zones[0].role, c.want);
  }
}

TEST(Roles, TextBoxInAlternateContentIsReadOnce) {
  Doc d = read(p("正文") + alternate_text_box("开始"));
  ASSERT_EQ(d.paras.size(), 4u);  // body, anchor, the choice's box, the fallback's copy
  EXPECT_EQ(d.paras[1].text, "开始");  // the anchor holds its box's text once, not "开始开始"
  EXPECT_EQ(d.zones[1].role, Role::Empty);
  EXPECT_EQ(d.zones[2].place, Place::TextBox);
  EXPECT_EQ(d.zones[2].role, Role::Prose);
  EXPECT_EQ(d.zones[3].role, Role::Copy);
  EXPECT_EQ(d.paras[3].text, "开始");  // the copy keeps its own text for readers of the copy
}

TEST(Roles, CodeListings) {
  const std::string consolas = R"(<w:rFonts w:ascii="Consolas" w:hAnsi="Consolas" w:eastAsia="宋体"/>)";
  const std::string shaded = R"(<w:shd w:val="clear" w:color="auto" w:fill="F2F2F2"/>)";
  const struct { const char* name; std::string para; Role want; } CASES[] = {
      {"monospace run", p("class DSBlock(nn.Module):", shaded, consolas), Role::Code},
      {"monospace comment in Chinese", p("    # 深度可分离卷积块,末端接通道注意力", shaded, consolas), Role::Code},
      {"code style", styled("17", "def train(model, loader, epochs=120):"), Role::Code},
      {"shaded code without a code font", p("    for epoch in range(epochs):", shaded), Role::Code},
      {"shaded Chinese prose", p("本文设计的网络以深度可分离卷积块为基本单元。", shaded), Role::Prose},
      {"prose naming a function", p("调用 connect() 建立连接，再调用 send() 发送数据。"), Role::Prose},
      // A listing's line numbers read like heading numbers; the line stays code.
      {"numbered monospace line", p("1. import numpy as np", "", consolas), Role::Code},
      {"numbered line in a code style", styled("17", "12  for i in range(n):"), Role::Code},
      // Word's HTML Preformatted, whatever id the package gives it, holds the listing's
      // comments in Chinese as well as its code.
      {"comment in HTML Preformatted", styled("14", "## 1) 通过describe()来熟悉数据的相关统计量"), Role::Code},
      {"code in HTML Preformatted", styled("14", "Train_data.describe()"), Role::Code},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    Doc d = read(c.para, WPS_STYLES + style("14", "HTML Preformatted", "<w:basedOn w:val=\"1\"/>"));
    EXPECT_EQ(d.zones[0].role, c.want);
    if (c.want == Role::Code) {
      EXPECT_FALSE(d.zones[0].heading_level);
      EXPECT_FALSE(d.zones.first_chap);
    }
  }
}

// A statement, a database command or a style declaration typed on a line of its own
// among the sentences that explain it is code to its reader; a sentence that names a
// function, ends as a sentence or explains a property in Chinese stays prose.
TEST(Roles, CodeStatementsOnLinesOfTheirOwn) {
  const struct { const char* line; Role want; } CASES[] = {
      {"var map = new AMap.Map('containerMap');", Role::Code},
      {"marker.setMap();", Role::Code},
      {"    var map = new AMap.Map('containerMap',{", Role::Code},
      {"（1）private String userID;", Role::Code},
      {"(2) private int count;", Role::Code},
      {"public String getUserID();", Role::Code},
      {"（12）public String toString()；", Role::Code},
      {"mysql> use 库名;", Role::Code},
      {"2，建数据表：mysql> create table 表名 (字段设定列表)；3，删数据表:mysql> drop table 表名；4，显示数据表的结构："
       "mysql> describe 表名;5，将表中记录清空：mysql> delete from 表名;6，显示表中的记录：mysql> select * from 表名;",
       Role::Code},
      {"1，显示库中的数据表：mysql> use 库名;mysql> show tables;", Role::Code},
      {"create table 表名 (字段设定列表)", Role::Code},
      {"增加：insert into tables (属性)values（值）；", Role::Code},
      {"Grant all privileges on test.* to localhost;", Role::Code},
      {"Show databases;", Role::Code},
      {"width:100%;", Role::Code},
      {"background-size:100% 100%;", Role::Code},
      {"heigth:100%", Role::Code},
      {"Mysql –h localhost –p –u lh", Role::Code},
      {"Source / home/lh/database/DDL/DDL.sql", Role::Code},
      {"Describle 表名", Role::Code},
      {"float:left(多个块元素在一行显示)", Role::Code},
      {"display:none隐藏  block显示", Role::Code},
      {"margin:外边距 margin-top/left/right/bottom", Role::Prose},
      {"mag : [[子图1中节点k的影响力增益], [子图2中节点k的影响力增益]]", Role::Prose},
      {"margin:0 auto(上下为0，左右自动)让一个元素在页面中居中", Role::Code},
      {"border-radius:10px;圆角半径", Role::Code},
      {"font-size font-family：'微软雅黑'；font-weight:bold;加粗", Role::Code},
      {"3.声明变量: var aa = \"hello world\"", Role::Code},
      {"对象.属性 对象.方法", Role::Code},
      {"reason: the values (see below) are averaged", Role::Prose},
      {"usage: 见下文(3)", Role::Prose},
      {"Describe the method in detail", Role::Prose},
      {"The well-known trade-off holds -- see -- below", Role::Prose},
      {"1.运行方式：嵌入script标签", Role::Prose},
      {"e.g. 常见的做法", Role::Prose},
      {"调用 setMap() 方法即可移除点标记；", Role::Prose},
      {"Select the model with the lowest error from the candidates.", Role::Prose},
      {"Show that the estimate is unbiased.", Role::Prose},
      {"css: 即层叠样式表，用来控制网页的样式", Role::Prose},
      {"reason: the values are averaged over ten runs", Role::Prose},
      {"x = f(y);", Role::Prose},
      {"where x = 1;", Role::Prose},
      {"as shown in (3);", Role::Prose},
      {"http://www.example.com/index.html", Role::Prose},
      // A table's definition, a script's statements without a closing mark, a method
      // declared with typed parameters, a compiler's command line.
      {"`name` varchar(20) DEFAULT NULL,", Role::Code},
      {"id int(11) NOT NULL AUTO_INCREMENT,", Role::Code},
      {"PRIMARY KEY (`id`)", Role::Code},
      {") ENGINE=InnoDB DEFAULT CHARSET=utf8;", Role::Code},
      {"response = urllib2.urlopen(url.encode('utf-8'))", Role::Code},
      {"code.write(f.read())", Role::Code},
      {"tagsli = soup.find_all('img', attrs={'class':'uitooltip'})，", Role::Code},
      {"item.thumburl = tag.attrs['src']，", Role::Code},
      {"总价 = order.items[0] 的价格", Role::Prose},
      {"self.action1 = ttk.Button(self.fr, text=\"自动下载\", command=AutoDownload)", Role::Code},
      // Two statements on a line, a comment in Chinese after them.
      {"self.action1 = ttk.Button(self.fr, text=\"自动下载\", command=AutoDownload)          "
       "self.action1.place(x=0,y=0) #按钮位置设定", Role::Code},
      {"code.write(f.read())  // 写入文件", Role::Code},
      {"详见 os.getcwd() #注释", Role::Prose},
      {"with open(filename, \"wb\") as code:", Role::Code},
      {"Boolean removeToken(String userID, String UUID);", Role::Code},
      {"g++ -std=c++11 -o main.exe main.cpp", Role::Code},
      // Shell commands typed after the root prompt, and a variable exported; a hashtag,
      // a lone tag and a sentence that exports are prose.
      {"#virtualenv –system-site-package scrapy-env", Role::Code},
      {"#tar -zxvf spark-2.0.1-bin-hadoop2.7", Role::Code},
      {"#scrapy crawl douban", Role::Code},
      {"export JAVA_HOME=/usr/local/jdk1.6.0_24/", Role::Code},
      {"#./start-all.sh", Role::Code},
      {"#./configure --prefix=/usr/local", Role::Code},
      {"#MeToo movement spread in 2017", Role::Prose},
      {"#python", Role::Prose},
      {"#话题 讨论热度", Role::Prose},
      {"export the results to a file", Role::Prose},
      {"Update time is recorded for each order", Role::Prose},
      {"Primary key (PK) identifies a row of the table", Role::Prose},
      {"We then call os.getcwd() to read the folder", Role::Prose},
      {"if the loss stops falling:", Role::Prose},
      // Markup: an element of a manifest or a page on a line of its own (a blank lost
      // between the tag and its attribute too); a pair in angle brackets is notation.
      {"<uses-permissionandroid:name=\"android.permission.BLUETOOTH\" />", Role::Code},
      {"<uses-permission android:name=\"android.permission.BLUETOOTH_ADMIN\" />", Role::Code},
      {"<div class=\"nav\">", Role::Code},
      {"</div>", Role::Code},
      {"<title>首页</title>", Role::Code},
      {"<img class=\"uitooltip\" src=\"http://img2d.123rf.com.cn/168nwm/romrodinka/romrodinka1504/romrodinka150400085.jpg\" "
       "contributorid=\"romrodinka\" folder=\"romrodinka1504\" filename=\"romrodinka150400085\" picid=\"38354861\">",
       Role::Code},
      {"<x, y> 表示两个向量的内积", Role::Prose},
      // A device's protocol sentences as it prints them, checksum and empty fields too;
      // the text that names them, or a sentence cut before its checksum, stays prose.
      {"$GPGGA,174429.133,3114.1234,N,12129.4321,E,1,07,1.0,99.0,M, , , ,0000*53", Role::Code},
      {"$GPGLL,3114.1234,N,12129.4321,E,174429.133,A*17", Role::Code},
      {"!AIVDM,1,1,,B,15M67FC000G?ufbE`FepT@3n00Sa,0*5C", Role::Code},
      {"$GPGGA，$GPGSA，$GPGSV，$GPRMC等语句", Role::Prose},
      {"$GPGLL,3114.1234,N,12129.4321,E", Role::Prose},
      // A call alone is code; the same call opening a sentence that explains it is prose.
      {"solo.clickOnView(solo.getView(\"search_container\"))", Role::Code},
      {"solo.clickOnView(solo.getView(\"search_container\"))，search_container是搜索框的控件ID，实现点击搜索框。",
       Role::Prose},
      {"<p>标签用于定义段落，是最常用的标签", Role::Prose},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.line);
    Doc d = read(p("在调用的API中包含了几项基本要素。") + p(c.line) + p("如若需要对地图的中心点和级别设置，需要给定中心点。"));
    EXPECT_EQ(d.zones[1].role, c.want);
    EXPECT_EQ(d.zones[0].role, Role::Prose);
    EXPECT_EQ(d.zones[2].role, Role::Prose);
  }
}

// A listing set in HTML Preformatted (or another code style or font) holds comment lines
// in Chinese among its statements: they are lines of the listing. A sentence in that
// style among pictures and prose stays prose.
TEST(Roles, CommentLinesOfAStyledListing) {
  const std::string styles = style("1", "Normal") +
                             style("HTML", "HTML Preformatted", R"(<w:basedOn w:val="1"/><w:rPr><w:rFonts w:ascii="Courier New"/></w:rPr>)");
  const std::string picture = R"(<w:p><w:r><w:drawing><wp:inline/></w:drawing></w:r></w:p>)";
  Doc d = read(p("载入数据") + styled("HTML", " 简略观察数据") + styled("HTML", "Train_data.head().append(Train_data.tail())") +
                   p("") + styled("HTML", "价格的分布") + p("下面分析价格的分布。") + styled("HTML", "下图是本系统的总功能模块图：") +
                   picture,
               styles);
  const Role want[] = {Role::Prose, Role::Code, Role::Code, Role::Empty, Role::Code, Role::Prose, Role::Prose, Role::Empty};
  ASSERT_EQ(d.zones.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.zones[i].role, want[i]);
  }
}

// A comment in Chinese typed between two statements of a listing, opening with its
// language's mark, is a line of the listing however long it runs; the same mark on a line
// among sentences (a topic's tag) or after the listing's last statement leaves it prose.
TEST(Roles, CommentsTypedBetweenStatements) {
  Doc d = read(p("第二章 实现") + p("    def getNextUrl(self):") + p("        pageNum +=1") +
               p("#若嗅探源选择的是sccnn，则sccnn的host由此拼接url，再向站点发出请求") +
               p("        if self.hostNo == HOST_SCCNN_IMG:") + p("            url = 'so.sccnn.com/%s' % title") +
               p("//若选择的是nipic，则换用其地址") + p("            url = 'soso.nipic.com/?q=%s' % title") +
               p("        return url") + p("#以上为拼接地址的函数") + p("本文所用的话题标签如下。") +
               p("#新冠疫情#话题下的微博共有一万条，均为公开内容。") + p("这些微博均已去除个人信息。"));
  const Role want[] = {Role::Heading, Role::Code, Role::Code, Role::Code,  Role::Code,  Role::Code, Role::Code,
                       Role::Code,    Role::Code, Role::Prose, Role::Prose, Role::Prose, Role::Prose};
  ASSERT_EQ(d.zones.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(d.paras[i].text);
    EXPECT_EQ(d.zones[i].role, want[i]);
  }
}

// A comment that opens a listing, between the lead-in that introduces it and its first
// statement, is the listing's line as the comments between its statements are; the same
// mark under a lead-in with prose after it (a topic's tag) stays prose.
TEST(Roles, ACommentOpeningAListingUnderItsLeadIn) {
  const std::string set_in = R"(<w:ind w:left="840"/>)";
  Doc d = read(p("第二章 实现") + p("（3）框架内部使用Text文本域与Scrollbar搭配的形式提供提示信息。代码实现见如下：") +
               p("#设置子框架3", set_in) + p("        self.lb3 = LabelFrame(object, width=400, height=400)") +
               p("        self.lb3.grid(row=0, column=1,rowspan=2)  #子框架3位置设定") +
               p("具体代码实现见如下：") + p("    #获取待访问网站的urls, ") + p("    def getNextUrl(self):") +
               p("        global pageNum #设置全局变量页数") + p("本文统计的话题标签如下：") +
               p("#新冠疫情#话题下的微博共有一万条") + p("这些微博均已去除个人信息。"));
  const Role want[] = {Role::Heading, Role::Prose, Role::Code, Role::Code,  Role::Code,  Role::Prose,
                       Role::Code,    Role::Code,  Role::Code, Role::Prose, Role::Prose, Role::Prose};
  expect_roles(d, want);
}

// A listing pasted as plain text holds lines that read as code only among its others: a
// statement with a comment in Chinese after it ("if not Exists: #判断…"), and the lines of a
// data literal, a list of strings or of tuples, that end with a comma or its bracket. One
// such line among sentences, and a lone bracketed number, stay prose.
TEST(Roles, CommentedStatementsAndDataLiteralsInAPlainListing) {
  Doc d = read(p("第二章 实现") + p("实现代码见如下：") + p("    def pipelines(self, items):") + p("        name = ''") +
               p("        Exists = os.path.exists(os.getcwd()+'\\Image')  ") +
               p("        if not Exists: #判断是否存在文件夹如果不存在则创建为文件夹  ") + p("其中Exists表示文件夹是否存在。") +
               p("构造BOW语料，所用的语料如下：") + p("[\"Human machine interface for lab abc computer applications\",") +
               p("\"A survey of user opinion of computer system response time\",") +
               p("\"Relation of user perceived response time to error measurement\"]") +
               p("经过转换后，会转换成如下的格式：") + p("[(0, 1), (1, 1), (2, 1)]") + p("[(0, 1), (3, 1), (4, 1)]") +
               p("其中每个list表示一条文本。") + p("\"System and human system engineering testing of EPS\",") +
               p("这是一句引用的标题。") + p("[1]") + p("[2]") + p("以上两篇文献给出了这一方法。"));
  const Role want[] = {Role::Heading, Role::Prose, Role::Code,  Role::Code,  Role::Code,  Role::Code,  Role::Prose,
                       Role::Prose,   Role::Code,  Role::Code,  Role::Code,  Role::Prose, Role::Code,  Role::Code,
                       Role::Prose,   Role::Prose, Role::Prose, Role::Prose, Role::Prose, Role::Prose};
  expect_roles(d, want);
}

// Lines set in from the left that are no sentences but name things as code does (a path
// through a parse with its identifiers, a request's path, a file's path) stand as an
// example block the author set in, when two or more stand together, or one alone right
// under the lead-in that shows it. Sentences set in, a cover's labels and values, English
// words without such a name, a Chinese sentence that ends with a path, the same lines at
// the margin, and one such line alone under a sentence or with words beside it stay prose.
TEST(Roles, ExampleBlocksSetInFromTheLeft) {
  const std::string set_in = R"(<w:ind w:left="360"/>)";
  const struct { const char* name; const char* first; const char* second; bool indented; Role want; } CASES[] = {
      {"a parse's paths", "PROTEIN_1- nsubj - interacts - prep with - 插入(PROTEIN_0) - 插入(conj_and) -PROTEIN_2",
       "PROTEIN_1- nsubj - interacts - prep with - PROTEIN_0 - conj_and - PROTEIN_2", true, Role::Code},
      {"request paths", "/template/id", "/bpmn/state/taskID", true, Role::Code},
      {"file paths", "C:\\Program Files\\Java\\jdk1.8", "config/app.yaml", true, Role::Code},
      {"the paths at the margin", "PROTEIN_1- nsubj - interacts - PROTEIN_2", "/bpmn/state/taskID", false, Role::Prose},
      {"sentences set in", "如果成功删除则返回200 OK,如果任务模板不存在则返回404 NOT FOUND。",
       "通过这个接口可以返回BPMN在执行单个任务时的状态。", true, Role::Prose},
      {"a cover's labels", "Department/School: School of Computer Science and Technology",
       "Supervisor: Prof. XXX Xx", true, Role::Prose},
      {"English words", "KaiC interacts rhythmically with KaiA", "SasA binds KaiB in the dark", true, Role::Prose},
      {"Chinese sentences ending with a path", "配置文件位于/etc/nginx/nginx.conf", "日志写入/var/log/app.log", true,
       Role::Prose},
  };
  const std::string prose = p("比如对于下面所示的两条输入，第一条样本可以通过两次插入操作转化为第二条样本。");
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const std::string ppr = c.indented ? set_in : "";
    Doc d = read(p("第二章 方法") + prose + p(c.first, ppr) + p("") + p(c.second, ppr) + prose);
    EXPECT_EQ(d.zones[2].role, c.want);
    EXPECT_EQ(d.zones[4].role, c.want);
    EXPECT_EQ(d.zones[5].role, Role::Prose);
  }
  const struct { const char* name; const char* before; const char* line; Role want; } ALONE[] = {
      {"under its lead-in", "请求路径后需添加任务模板id作为资源，例如：", "/template/id", Role::Code},
      {"under a sentence", "请求路径后需添加任务模板id作为资源。", "/template/id", Role::Prose},
      {"with words beside it", "这个模块也提供了：", "/template/id get", Role::Prose},
  };
  for (const auto& c : ALONE) {
    SCOPED_TRACE(c.name);
    Doc alone = read(p("第二章 方法") + p(c.before) + p(c.line, set_in) + prose);
    EXPECT_EQ(alone.zones[2].role, c.want);
    EXPECT_EQ(alone.zones[3].role, Role::Prose);
  }
}

// An object written out as data between braces on lines of its own (a request's body
// under its lead-in, its braces typed in either width, its members quoted or bracketed)
// is a listing, though no line of it but the braces reads as code alone; a member's line
// among sentences, and a label before a quotation, stay prose.
TEST(Roles, ObjectsWrittenOutAsData) {
  const struct { const char* name; std::vector<const char*> lines; Role want; } CASES[] = {
      {"a quoted member", {"{", "taskTemplate: “BPMN”", "}"}, Role::Code},
      {"full-width braces round a list", {"｛", "    Templates: [templateID1,templateID2,等]", "｝"}, Role::Code},
      {"members with quoted keys", {"{", "\"姓\": \"冯\",", "\"名\": \"云\"", "}"}, Role::Code},
      {"a member among sentences", {"taskTemplate: “BPMN”"}, Role::Prose},
      {"a label before a quotation", {"{", "注意：“不要修改”", "}"}, Role::Prose},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    std::string body = p("第二章 实现") + p("任务模板在创建时通过json中嵌入一个BPMN字段来实现，具体为：");
    for (const char* line : c.lines) body += p(line);
    Doc d = read(body + p("在Ignite中，任务模板以BPMN的xml样式的形式存在。"));
    if (c.want == Role::Code)
      for (std::size_t k = 0; k < c.lines.size(); ++k) EXPECT_EQ(d.zones[2 + k].role, Role::Code) << c.lines[k];
    else
      EXPECT_EQ(d.zones[c.lines.size() == 1 ? 2 : 3].role, Role::Prose);
    EXPECT_EQ(d.zones[1].role, Role::Prose);
    EXPECT_EQ(d.zones[2 + c.lines.size()].role, Role::Prose);
  }
}

// A listing boxed in a table of one column, under a row that titles it, is code: a
// request's lines, a server's configuration, their unindented first lines and the payload
// after them included. The title stays as it is read; so do the same lines in a table of
// two columns, a note boxed in one column, and a cell with a single line of code.
TEST(Roles, ListingsBoxedInATableOfOneColumn) {
  const auto cell = [](const std::vector<const char*>& lines) {
    std::string out = "<w:tc>";
    for (const char* line : lines) out += p(line);
    return out + "</w:tc>";
  };
  const std::vector<const char*> request = {"HTTP/1.1 200 OK", "Date: Mon, 27 Jul 2009 12:28:53 GMT",
                                            "    Server: Apache", "    Last-Modified: Wed, 22 Jul 2009 19:15:56 GMT",
                                            "    ETag: \"34aa387-d-1568eb00\"", "    Accept-Ranges: bytes",
                                            "    Content-Length: 51",
                                            "    Vary: Accept-Encoding", "Hello World! My payload includes a trailing CRLF."};
  const std::vector<const char*> config = {"upstream psserver {", "    server 127.0.0.1:8181;",
                                           "    server 127.0.0.1:8282;", " }"};
  const std::vector<const char*> note = {"注意：", "    本节的接口均需登录后调用。", "    返回值统一为JSON格式。"};
  const std::vector<const char*> one_line = {"第一步，在nginx.conf中设置上游集群：", "    server 127.0.0.1:8181;",
                                             "其中每一行是集群中的一台机器。"};
  const struct { const char* name; std::string rows; std::vector<const char*> lines; Role want; } CASES[] = {
      {"a response under its title", "<w:tr>" + cell({"HTTP响应消息示例"}) + "</w:tr><w:tr>" + cell(request) + "</w:tr>",
       request, Role::Code},
      {"a configuration", "<w:tr>" + cell({"配置tomcat集群文件示例"}) + "</w:tr><w:tr>" + cell(config) + "</w:tr>",
       config, Role::Code},
      {"two columns", "<w:tr>" + cell({"HTTP响应消息示例"}) + cell({"说明"}) + "</w:tr><w:tr>" + cell(request) +
       cell({"响应"}) + "</w:tr>", request, Role::Prose},
      {"a boxed note", "<w:tr>" + cell({"说明"}) + "</w:tr><w:tr>" + cell(note) + "</w:tr>", note, Role::Prose},
      {"a single line of code", "<w:tr>" + cell({"示例"}) + "</w:tr><w:tr>" + cell(one_line) + "</w:tr>", one_line,
       Role::Prose},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    Doc d = read(p("第二章 实现") + p("服务器通过HTTP响应消息来回应客户端的请求。") + "<w:tbl>" + c.rows + "</w:tbl>" +
                 p("这条配置将所有请求导流到psserver上。"));
    ASSERT_EQ(d.zones[2].place, Place::TableCell);
    EXPECT_EQ(d.zones[2].role, Role::Prose);  // the title
    const std::size_t first = c.name == std::string("two columns") ? 4 : 3;
    for (std::size_t k = 0; k < c.lines.size(); ++k)
      EXPECT_EQ(d.zones[first + k].role == Role::Code, c.want == Role::Code) << c.lines[k];
    EXPECT_EQ(d.zones[d.zones.size() - 1].role, Role::Prose);
  }
}

// The labels an author types between a client's commands (the first of them, over the
// first command, too), and over a class's members, are lines of the listing; a lead-in
// before code, and a label among sentences, are prose.
TEST(Roles, LabelsTypedAmongCommandsAndMembers) {
  const std::string members = R"(<w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="7"/></w:numPr></w:pPr>)";
  const auto member = [&](const std::string& text) {
    return "<w:p>" + members + "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
  };
  Doc d = read(p("第二章 相关技术") + p("连接数据库服务器") + p("Mysql –h localhost –p –u lh") + p("显示数据库列表") +
                   p("Show databases;") + p("设置默认连接的数据库") + p("Use test；") + p("作用：将用户ID和粉丝ID封装起来。") +
                   p("私有变量:") + member("private String userID;") + p("公有方法：") + p("（1）public String getUserID();") +
                   p("核心代码如下：") + p("marker.setMap();") + p("也可以在创建之后按需更改这些属性:") + p("marker.setMap();") +
                   p("    作用：方便调用数据库的用户ID，粉丝ID") + p("marker.setMap();") + p("(3)css3样式") + p("width:100%;") +
                   p("显示数据库列表") + p("本系统选用了MySQL数据库。"),
               "", NUMBERING);
  const Role want[] = {Role::Heading, Role::Code,  Role::Code,     Role::Code, Role::Code,  Role::Code,
                       Role::Code,    Role::Prose, Role::Code,     Role::ListItem, Role::Code, Role::Code,
                       Role::Prose,   Role::Code,  Role::Prose,    Role::Code, Role::Prose,    Role::Code,
                       Role::Prose,   Role::Code,  Role::Prose,    Role::Prose};
  ASSERT_EQ(d.zones.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(d.paras[i].text);
    EXPECT_EQ(d.zones[i].role, want[i]);
  }
}

// The first label over a client's commands is the listing's only where the label after
// its command stands between commands; a plain line over a lone command, prose after it,
// is a sentence of the text.
TEST(Roles, TheFirstLabelOverCommands) {
  Doc d = read(p("第二章 相关技术") + p("2.1.2 mySQL连接操作") + p("首先建立一个名为test的数据库") + p("\tCreate datebase test") +
                   p("设置你的用户对其具有完全的访问权限") + p("Grant all privileges on test.* to localhost") +
                   p("2.1.3 数据库的备份") + p("备份前先停止服务") + p("mysqldump -u root -p test > test.sql") +
                   p("备份完成后即可重新启动服务，本系统每天备份一次。"),
               "", NUMBERING);
  const Role want[] = {Role::Heading, Role::Heading, Role::Code, Role::Code,  Role::Code,
                       Role::Code,    Role::Heading, Role::Prose, Role::Code, Role::Prose};
  ASSERT_EQ(d.zones.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(d.paras[i].text);
    EXPECT_EQ(d.zones[i].role, want[i]);
  }
}

// The notes typed on style sheets among their declarations are lines of those notes: a
// line that holds a declaration, or glosses a property, a keyword or a selector in Chinese,
// next to a declaration; an inline style attribute after its label wherever it stands. The
// section's sentences, and the same shapes among prose, stay prose.
TEST(Roles, NotesOnStyleSheetsAmongTheirDeclarations) {
  Doc d = read(p("第二章 相关技术") + p("2.3 CSS介绍") + p("css: 即层叠样式表，用来控制网页的样式") +
                   p("(1)开始标签里面  style = 'width:100px;heigth:100px;background：#00ff00;'") + p("(4)盒子模型") +
                   p("width heigth  width :100%") + p("border:1px solid red;(边框：1像素的实线)") + p("div.inner*3 + tab键") +
                   p("float:left(多个块元素在一行显示)") + p("margin:外边距 margin-top/left/right/bottom") +
                   p("cursor：pointer; 将鼠标样式设置成手型") + p("position：多个块叠加到同一位置") +
                   p("relative 相对定位 left/right/bottom/top:100px;相对于父元素") + p("absolute 绝对定位 left:0; top:0;") +
                   p("本系统的页面都采用了这些样式。") + p("position属性决定了元素的位置") +
                   p("页面宽度设为width:100%，高度随内容变化") + p("首先建立一个名为test的数据库"),
               "", NUMBERING);
  const Role want[] = {Role::Heading, Role::Heading, Role::Prose, Role::Code, Role::Prose, Role::Code,
                       Role::Code,    Role::Code,    Role::Code,  Role::Code, Role::Code,  Role::Code,
                       Role::Code,    Role::Code,    Role::Prose, Role::Prose, Role::Prose, Role::Prose};
  ASSERT_EQ(d.zones.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(d.paras[i].text);
    EXPECT_EQ(d.zones[i].role, want[i]);
  }
}

// A caption longer than a caption line is a caption where it stands as one: centred, or
// against its picture or table; one that explains its parts in sentences where it stands
// centred under its picture, set below the prose's size. A sentence about the figure, a
// label line standing alone among the body's paragraphs, stays prose.
TEST(Roles, LongCaptionsStandingAsCaptions) {
  const std::string picture = R"(<w:p><w:r><w:drawing><wp:inline/></w:drawing></w:r></w:p>)";
  const std::string table = "<w:tbl><w:tr><w:tc>" + p("作业单位") + "</w:tc></w:tr></w:tbl>";
  const std::string centre = R"(<w:jc w:val="center"/>)";
  const std::string long_cn = "图4-10：各辅助条件下新陈代谢率（第一行左：无辅助，第一行右：髋关节辅助，二左：膝关节辅助，"
                              "二右：踝关节辅助，三左：髋膝双关节辅助，三右：膝踝辅助）";
  const std::string long_en = "FIG. 1-1: a self-healing function, a number of cell populations that rebuild the "
                              "pattern after a part of the tissue is cut away";
  const std::string prose = p("本节给出仿真计算的结果，并与无辅助的步态进行对比。");
  const std::string parts = "图3.4 不同窗口的功率谱密度曲线。（a）滤波前的曲线；（b）滤波后的曲线。每个子图使用相同的窗口长度。";
  const std::string small = R"(<w:sz w:val="18"/>)";
  const std::string results = p("原始信号中存在肌肉噪声、电流噪声和基线漂移，这些噪声可能影响模型的分类性能，"
                                "因此使用带通滤波器滤除了频率为0.5Hz至49Hz之外的噪音信号。");
  const struct { const char* name; std::string body; std::size_t at; Role want; } CASES[] = {
      {"long Chinese caption, centred", prose + p(long_cn, centre) + prose, 1, Role::Caption},
      {"long English caption under its picture", prose + picture + p(long_en) + prose, 2, Role::Caption},
      {"long caption over its picture, a blank between", prose + p(long_en) + p("") + picture, 1, Role::Caption},
      {"table caption ending with a full stop, centred", prose + p("表2-3天邦公司现有作业单位间物流强度从-至表。", centre) + table,
       1, Role::Caption},
      {"long table caption over its table",
       prose + p("表2-5 天邦公司现有作业单位物流强度汇总表（按作业单位对排列，物流强度由大到小，单位为吨每年，统计期为二〇一九年全年的全部产品与零部件）") + table,
       1, Role::Caption},
      {"long label line among the body", prose + p(long_cn) + prose, 1, Role::Prose},
      {"bare number and title over its table, a blank between", prose + p("5-1 所有表") + p("") + table, 1, Role::Caption},
      {"bare number and title among the body", prose + p("5-1 所有表") + prose, 1, Role::Prose},
      {"bare number close to its title under its picture", prose + picture + p("5-5管理员和员工信息表") + prose, 2,
       Role::Caption},
      {"bare number before a sentence over a table", prose + p("5-1 所有表如下：") + table, 1, Role::Prose},
      {"label framed by dashes", prose + p("---图1---    本系统的功能模块图") + prose, 1, Role::Caption},
      {"sentence about the figure under it", prose + picture + p("图4-1所示为系统的总体结构，由主控、定位、通信与驱动四个模块组成，各模块之间通过串口与总线交换数据和指令。") + prose,
       2, Role::Prose},
      {"English sentence about the figure over it",
       prose + p("Figure 4.8 represents the price trend observations from 2008 to year 2018 but only the first two quarters") +
           picture,
       1, Role::Prose},
      {"English sentence about the figure, centred",
       prose + p("Figure 3 shows the normalized price trend observations for the whole year, quarter by quarter", centre),
       1, Role::Prose},
      {"legend under its picture naming the figure last", prose + picture +
           p("Plasmid Construction activation element (hef1a_MBCR-NESVP16NLS), suppression element (hef1a_tTgR-KRAB) "
             "with transcriptional marking element (hef 1a_TagBFP) diagram: FIG 2-4") + prose,
       2, Role::Caption},
      {"sentence under a picture pointing at it last", prose + picture + p("各模块之间通过串口交换数据，其结构如图3-2") + prose, 2,
       Role::Prose},
      {"legend-like line among the body", prose + p("the activation and suppression elements, diagram: FIG 2-4") + prose, 1,
       Role::Prose},
      {"two sentences after the label, centred", prose + p("图3-1 系统结构。本章在此基础上给出各模块的设计与实现方法，并讨论其不足。", centre),
       1, Role::Prose},
      {"sentences on the figure's parts, centred under it and set small", results + picture + p(parts, centre, small) + results,
       2, Role::Caption},
      {"sentences on the figure's parts under it at the prose's size", results + picture + p(parts, centre) + results, 2,
       Role::Prose},
      {"sentences on the figure's parts under it set small, not centred", results + picture + p(parts, "", small) + results,
       2, Role::Prose},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    Doc d = read(c.body);
    ASSERT_LT(c.at, d.zones.size());
    EXPECT_EQ(d.zones[c.at].role, c.want);
    EXPECT_EQ(d.zones[0].role, Role::Prose);
  }
}

// The note centred under a figure's caption belongs to the figure; a line under a table's
// caption or one set as body text stays what it is.
TEST(Roles, NotesUnderAFigureCaption) {
  const std::string picture = R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:drawing><wp:inline/></w:drawing></w:r></w:p>)";
  const std::string centre = R"(<w:jc w:val="center"/>)";
  const std::string note = "(其中1为WiFiMCU主控；2为GPS天线；3为电机驱动.)";
  const std::string caption = p("图5-1 整车实物图", centre);
  const struct { const char* name; std::string body; Role want; } CASES[] = {
      {"centred note under the figure's caption", picture + caption + p(note, centre, R"(<w:sz w:val="18"/>)"), Role::Caption},
      {"centred note opening with 其中", picture + caption + p("其中1为主控，2为天线", centre), Role::Caption},
      {"note set as body text", picture + caption + p(note), Role::Prose},
      {"centred line under a caption without a figure", p("本节介绍整车结构。") + caption + p(note, centre), Role::Prose},
      {"centred sentence under the figure's caption", picture + caption + p("整车由主控、天线与电机驱动组成。", centre),
       Role::Prose},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    Doc d = read(c.body);
    EXPECT_EQ(d.zones[1].role, Role::Caption);
    EXPECT_EQ(d.zones[2].role, c.want);
  }
}

// A caption typed over two paragraphs: the second, centred in the caption's size below the
// prose's, right under a figure's caption or over the table its caption names, is the
// caption's too. At the prose's size, in a size of its own or set at the margin it is
// read as it stands.
TEST(Roles, ACaptionsSecondLine) {
  const std::string picture = R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:drawing><wp:inline/></w:drawing></w:r></w:p>)";
  const std::string table = "<w:tbl><w:tr><w:tc>" + p("超参数") + "</w:tc></w:tr></w:tbl>";
  const std::string centre = R"(<w:jc w:val="center"/>)";
  const auto size = [](int half_points) { return "<w:sz w:val=\"" + std::to_string(half_points) + "\"/>"; };
  const std::string prose = p("不同年龄和性别的患者在同一种心律失常上可能表现出不同的波形状态，因此将其作为辅助特征引入训练。", "", size(24));
  const std::string figure_caption = p("图3.3 比较具有和不具有年龄和性别的模型的F1分数。10 个子图使用", centre, size(21));
  const std::string table_caption = p("表3.2 正交试验选取的超参数组合及其在验证集上", centre, size(21));
  const std::string second = "具有不同超参数组合的模型。表3.2显示了这些超参数组合。";
  const struct { const char* name; std::string body; std::size_t at; Role want; } CASES[] = {
      {"under a figure's caption, in its size", prose + picture + figure_caption + p(second, centre, size(21)) + prose, 3,
       Role::Caption},
      {"under a table's caption over its table", prose + table_caption + p(second, centre, size(21)) + table + prose, 2,
       Role::Caption},
      {"at the prose's size, as the caption", prose + picture + p("图3.3 比较具有和不具有年龄和性别的模型", centre, size(24)) +
           p(second, centre, size(24)) + prose,
       3, Role::Prose},
      {"in a size of its own", prose + picture + figure_caption + p(second, centre, size(18)) + prose, 3, Role::Prose},
      {"set at the margin", prose + picture + figure_caption + p(second, "", size(21)) + prose, 3, Role::Prose},
      {"under a caption with no figure", prose + figure_caption + p(second, centre, size(21)) + prose, 2, Role::Prose},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    Doc d = read(c.body);
    ASSERT_LT(c.at, d.zones.size());
    EXPECT_EQ(d.zones[c.at - 1].role, Role::Caption);
    EXPECT_EQ(d.zones[c.at].role, c.want);
  }
}

// A number opening a sentence is no heading number: the chapter found is the real one.
TEST(Roles, ASentenceOpeningWithANumberIsProse) {
  Doc d = read(p("2.1节介绍了采样方法与样品前处理流程，本节在此基础上进一步讨论重金属含量的空间分布特征。") +
               p("第2章对相关理论进行了综述，本章在此基础上提出改进的源解析模型，并给出求解步骤。") + p("1 绪论") +
               p("1.1 研究背景"));
  EXPECT_EQ(d.zones[0].role, Role::Prose);
  EXPECT_EQ(d.zones[1].role, Role::Prose);
  EXPECT_EQ(d.zones.first_chap, std::optional<std::size_t>(2));
  EXPECT_EQ(d.zones[3].role, Role::Heading);
}

TEST(Roles, MonospaceFontNames) {
  const struct { const char* name; bool want; } CASES[] = {
      {"Consolas", true},         {"Courier New", true},        {"courier", true},
      {"Lucida Console", true},   {"Lucida Sans Typewriter", true}, {"OCR A Extended", true},
      {"Cascadia Code", true},    {"Source Code Pro", true},    {"DejaVu Sans Mono", true},
      {"Cascadia Code Light", true}, {"Fira Code", true},       {"JetBrains Mono", true},
      {"monospace)", true},       {"monospace", true},
      {"Noto Sans Mono CJK SC", true}, {"FiraMono-Regular", true}, {"SFMono-Regular", true},
      {"Monotype Corsiva", false}, {"Monotype Sorts", false},   {"Democratica", false},
      {"Times New Roman", false}, {"宋体", false},              {"", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_monospace_font(c.name), c.want);
  }
  // A quotation set in a script face is prose, not a line of code.
  const std::string corsiva = R"(<w:rFonts w:ascii="Monotype Corsiva" w:hAnsi="Monotype Corsiva"/>)";
  EXPECT_EQ(read(p("The quick brown fox", "", corsiva)).zones[0].role, Role::Prose);
}

// A caption is a line of at most 60 characters, an equation of at most 80, counted in
// characters whatever their bytes.
TEST(Roles, CaptionAndFormulaLinesHaveALimit) {
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const std::string label = "图3-1 ";  // five characters
  EXPECT_TRUE(is_caption_text(label + repeat("示", 55)));
  EXPECT_FALSE(is_caption_text(label + repeat("示", 56)));
  EXPECT_TRUE(is_caption_text(" " + label + repeat("示", 55) + " ")) << "blanks around it are not counted";
  const std::string number = " (1)";  // four characters
  EXPECT_TRUE(is_formula_text("y=" + repeat("x", 74) + number));
  EXPECT_FALSE(is_formula_text("y=" + repeat("x", 75) + number));
  EXPECT_FALSE(is_formula_text("y=" + repeat("α", 75) + number)) << "two bytes a character";
  EXPECT_TRUE(is_formula_text("y=" + repeat("α", 74) + number));
}

TEST(Roles, FormulaTextEndsWithItsNumber) {
  const struct { const char* name; std::string text; bool want; } CASES[] = {
      {"a number alone", "（1-1）", true},
      {"a number in half-width brackets", "(2.3)", true},
      {"an equation and its number", "y = Wx + b    (2-3)", true},
      {"blanks around it", "  E = mc2 （4）\n", true},
      {"a sentence after the number", "y = Wx + b (2-3)。", false},
      {"an equation without a number", "y = Wx + b", false},
      {"Chinese before the number", "其中 y = Wx （1）", false},
      {"no equals sign", "见文献 (3)", false},
      {"an area calculation", "10×15=150㎡", true},
      {"a sum of areas", "150×2+75×2=450㎡", true},
      {"a sentence with an area", "扣除下料区的200m²，新车间大约需要1000㎡左右。", false},
      {"longer than a formula line", std::string(80, 'x') + " = 1 (1)", false},
      {"empty", "", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_formula_text(c.text), c.want);
  }
}

TEST(Roles, ListsFormulasAndWordNumberedHeadings) {
  Doc d = read(numbered("", "7", 0, "数据预处理") + numbered("", "7", 0, "模型训练") + p("（1-1）") +
                   p("y = Wx + b    (2-3)") + numbered("", "4", 0, "绪论") + numbered("", "4", 1, "研究背景") +
                   p("2.2浏览器端"),
               WPS_STYLES, NUMBERING);
  EXPECT_EQ(d.zones[0].role, Role::ListItem);
  EXPECT_EQ(d.zones[0].word_label, "1.");
  EXPECT_EQ(d.zones[1].word_label, "2.");
  EXPECT_EQ(d.zones[2].role, Role::Formula);
  EXPECT_EQ(d.zones[3].role, Role::Formula);
  EXPECT_EQ(d.zones[4].word_label, "第一章");
  EXPECT_EQ(d.zones[4].heading_level, 1);
  EXPECT_EQ(d.zones[4].role, Role::Heading);
  EXPECT_EQ(d.zones[5].word_label, "1.1");
  EXPECT_EQ(d.zones[5].heading_level, 2);
  EXPECT_EQ(d.zones[6].heading_level, 2);  // the number close against its title
  EXPECT_EQ(d.zones[6].role, Role::Heading);
}

// Chapter titles Word numbers "1." and "2." as a list's items, in Normal: set bold and
// larger than the body, their sections typed 1.1 and 2.1 under them, their numbers going
// on into the typed chapter 3 after them. They are the thesis's first chapters, and the
// body opens at the first. Where any of these signs fails, they stay the list's items.
TEST(Roles, ChapterTitlesWordNumbersAsAListsItems) {
  const std::string LOOK = R"(<w:b/><w:sz w:val="24"/>)";
  const auto item = [](const std::string& text, const std::string& rpr) {
    return p(text, R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val="7"/></w:numPr>)", rpr);
  };
  const std::string front = p("摘  要") + p("自助旅游是当下非常时尚新潮的旅游方式。") + p("关键词：自助旅游；需求");
  const std::string one = item("研究背景及意义", LOOK);
  const std::string two = item("国内外研究现状", LOOK);
  const std::string section_1 = p("1.1研究背景") + p("随着经济的飞速发展，自助旅游成为旅游新时尚。");
  const std::string section_2 = p("2.1国外研究现状") + p("发达国家的旅游研究早已关注产业的转型。");
  const std::string chapter_3 = p("3 实证分析") + p("3.1研究设计") + p("调查问卷采用问卷星网站制作。");
  const struct {
    const char* name;
    std::string body;
    bool chapters;
  } CASES[] = {
      {"chapters", front + one + section_1 + two + section_2 + chapter_3, true},
      {"the last chapters are Word's too", front + one + section_1 + two + section_2, true},
      {"set as the body is", front + item("研究背景及意义", "") + section_1 + item("国内外研究现状", "") + section_2 + chapter_3,
       false},
      {"a sentence", front + item("研究背景及意义如下。", LOOK) + section_1 + item("国内外研究现状如下。", LOOK) + section_2 + chapter_3,
       false},
      {"no section of its number under it", front + one + p("2.1研究背景") + two + p("3.1国外研究现状") + chapter_3, false},
      {"points of a chapter that has their first number", front + p("1 绪论") + one + section_1 + two + section_2, false},
      {"the chapter after them goes on otherwise", front + one + section_1 + two + section_2 + p("5 结论") + p("5.1总结"),
       false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Doc d = read(c.body, "", NUMBERING);
    for (const char* title : {"研究背景及意义", "国内外研究现状"}) {
      std::size_t at = 0;
      while (at < d.paras.size() && !d.paras[at].text.starts_with(title)) ++at;
      ASSERT_LT(at, d.paras.size());
      SCOPED_TRACE(title);
      EXPECT_EQ(d.zones[at].role, c.chapters ? Role::Heading : Role::ListItem);
      EXPECT_EQ(d.zones[at].heading_level, c.chapters ? std::optional<int>(1) : std::nullopt);
    }
    if (c.chapters) EXPECT_EQ(d.zones.first_chap, 3u);
  }
}

// A table of data may show small pictures in one of its columns (a bar beside each
// share); sub-figures set in a grid, floating pictures, pictures in several columns or
// a table of little text lay out pictures.
TEST(Roles, TablesThatLayOutPictures) {
  const auto picture = [](int height_pt, const char* place = "inline") {
    const std::string extent = R"(<wp:extent cx="762000" cy=")" + std::to_string(height_pt * 12700) + R"("/>)";
    return std::string("<w:r><w:drawing><wp:") + place + ">" + extent + "</wp:" + place + "></w:drawing></w:r>";
  };
  const auto cell = [](const std::string& text, const std::string& pic = "") {
    return "<w:tc><w:p>" + pic + (text.empty() ? "" : "<w:r><w:t>" + text + "</w:t></w:r>") + "</w:p></w:tc>";
  };
  const auto row = [](const std::string& cells) { return "<w:tr>" + cells + "</w:tr>"; };
  const std::string head = row(cell("选项") + cell("小计") + cell("比例"));
  const struct {
    const char* name;
    std::string rows;
    bool layout;
  } CASES[] = {
      {"a bar beside each share", head + row(cell("大一") + cell("60") + cell("31.91%", picture(9))) +
                                      row(cell("大二") + cell("40") + cell("21.28%", picture(9))),
       false},
      {"sub-figures with their labels", row(cell("", picture(186)) + cell("", picture(186))) +
                                            row(cell("(a) 田径") + cell("(b) 电子竞技")),
       true},
      {"small pictures in two columns", head + row(cell("大一", picture(9)) + cell("60") + cell("31.91%", picture(9))), true},
      {"floating pictures", head + row(cell("大一") + cell("60") + cell("31.91%", picture(9, "anchor"))), true},
      {"pictures with little text", row(cell("", picture(12)) + cell("图标")) + row(cell("", picture(12)) + cell("")), true},
      {"one column", row(cell("算法 1", picture(11))) + row(cell("输入：队列")), true},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Doc d = read("<w:tbl>" + c.rows + "</w:tbl>" + p("表后的正文。"));
    const std::vector<Element> tables = d.doc.root().iter(W_TBL);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(is_layout_table(tables[0]), c.layout);
  }
}

// A paragraph set under an item Word numbers, where the item's text stands (within half
// a character) by whichever indent, goes on with the item; one set elsewhere or at the
// margin is prose, and so is what follows it.
TEST(Roles, ParagraphsSetUnderAWordNumberedItem) {
  const std::string numbering =
      R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/>)"
      R"(<w:lvlText w:val="（%1）"/><w:pPr><w:ind w:left="720" w:hanging="720"/></w:pPr></w:lvl></w:abstractNum>)"
      R"(<w:num w:numId="4"><w:abstractNumId w:val="0"/></w:num>)";
  const std::string styles = style("a", "Normal") +
                             style("LP", "List Paragraph", R"(<w:pPr><w:ind w:firstLineChars="200" w:firstLine="420"/></w:pPr>)");
  const auto under = [](const std::string& sid, const std::string& ind) {
    return p("SSM框架使传统的MVC设计模式的分层变得清晰、明确。", (sid.empty() ? "" : "<w:pStyle w:val=\"" + sid + "\"/>") + ind);
  };
  const std::string AT_ITEM_TEXT = R"(<w:ind w:left="720" w:firstLineChars="0" w:firstLine="0"/>)";
  const struct { const char* name; std::string para; Role want; } CASES[] = {
      {"where the item's text stands", under("LP", AT_ITEM_TEXT), Role::ListItem},
      {"set in elsewhere", under("LP", R"(<w:ind w:left="420" w:firstLineChars="0" w:firstLine="0"/>)"), Role::Prose},
      {"at the margin with a first-line indent", under("LP", ""), Role::Prose},
      {"in the body's style", under("", AT_ITEM_TEXT), Role::ListItem},
      {"a first line alone, in the body's style", under("", R"(<w:ind w:firstLine="760"/>)"), Role::ListItem},
      {"a first line half a character and more off", under("", R"(<w:ind w:firstLine="840"/>)"), Role::Prose},
      {"hung from further in", under("", R"(<w:ind w:left="1440" w:hanging="720"/>)"), Role::ListItem},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    Doc d = read(numbered("LP", "4", 0, "SSM框架特点和优势：") + c.para + p("本章介绍了系统的技术。"), styles, numbering);
    EXPECT_EQ(d.zones[0].role, Role::ListItem);
    EXPECT_EQ(d.zones[1].role, c.want);
    EXPECT_EQ(d.zones[2].role, Role::Prose);
  }
}

// The paragraphs under an item go on with it one after another, each set there by its
// own indent (a first line of 3.75 characters, then a left indent in List Paragraph); the
// body's prose after them leaves the list. A paragraph at the margin whose first line is
// the body's two characters is prose, though a list sets its text there too.
TEST(Roles, AChainOfParagraphsUnderAnItem) {
  const auto list = [](const char* left, const char* hanging) {
    return std::string(R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/>)"
                       R"(<w:numFmt w:val="decimalEnclosedCircle"/><w:lvlText w:val="%1"/><w:pPr><w:ind w:left=")") +
           left + R"(" w:hanging=")" + hanging +
           R"("/></w:pPr></w:lvl></w:abstractNum><w:num w:numId="4"><w:abstractNumId w:val="0"/></w:num>)";
  };
  const std::string styles =
      style("a", "Normal", R"(<w:rPr><w:sz w:val="24"/></w:rPr>)") +
      style("LP", "List Paragraph", R"(<w:basedOn w:val="a"/><w:pPr><w:ind w:firstLineChars="200" w:firstLine="420"/></w:pPr>)");
  const std::string item = numbered("LP", "4", 0, "/template delete  删除任务模板");
  const std::string left_840 = R"(<w:pStyle w:val="LP"/><w:ind w:left="840" w:firstLineChars="0" w:firstLine="0"/>)";
  const std::string body_indent = R"(<w:ind w:firstLineChars="200" w:firstLine="480"/>)";
  Doc d = read(item + p("在这个接口中，delete请求路径后需添加任务模板id作为资源，例如：",
                        R"(<w:ind w:firstLineChars="375" w:firstLine="900"/>)") +
                   p("/template/id", left_840) + p("如果成功删除则返回200 OK，如果任务模板不存在则返回404 NOT FOUND。", left_840) +
                   p("这个模块同样提供了其他的接口，下面一一说明它们的用法。", body_indent) +
                   p("设在左边的段落，前面是正文。", left_840),
               styles, list("840", "360"));
  // The request's path under its lead-in is a line of code, and the list goes on past it.
  const Role WANT[] = {Role::ListItem, Role::ListItem, Role::Code, Role::ListItem, Role::Prose, Role::Prose};
  for (std::size_t i = 0; i < std::size(WANT); ++i) {
    SCOPED_TRACE(d.paras[i].text);
    EXPECT_EQ(d.zones[i].role, WANT[i]);
  }
  for (const std::string& ind : {body_indent, std::string(R"(<w:ind w:left="8" w:firstLine="482"/>)")}) {
    SCOPED_TRACE(ind);
    Doc at_body_indent = read(item + p("综上所述，紧接在列表后面的正文段落，首行缩进两个字符。", ind, R"(<w:sz w:val="24"/>)"),
                              styles, list("480", "480"));
    EXPECT_EQ(at_body_indent.zones[1].role, Role::Prose);
  }
}

// An item's content goes on past a figure set in it, its picture and the caption under
// it, where the paragraph after the figure stands where the item's text does in the
// list's style; the body's prose after a figure, a paragraph there in another style, and
// one after a caption that stands under no picture leave the list.
TEST(Roles, AnItemsContentGoesOnPastAFigure) {
  const std::string numbering =
      R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimalEnclosedCircle"/>)"
      R"(<w:lvlText w:val="%1"/><w:pPr><w:ind w:left="840" w:hanging="420"/></w:pPr></w:lvl></w:abstractNum>)"
      R"(<w:num w:numId="4"><w:abstractNumId w:val="0"/></w:num>)";
  const std::string styles =
      style("a", "Normal", R"(<w:rPr><w:sz w:val="24"/></w:rPr>)") +
      style("LP", "List Paragraph", R"(<w:basedOn w:val="a"/><w:pPr><w:ind w:firstLineChars="200" w:firstLine="420"/></w:pPr>)");
  const std::string LEFT_840 = R"(<w:ind w:left="840" w:firstLineChars="0" w:firstLine="0"/>)";
  const std::string IN_LIST = R"(<w:pStyle w:val="LP"/>)" + LEFT_840;
  const std::string picture =
      R"(<w:p><w:pPr><w:pStyle w:val="LP"/>)" + LEFT_840 + R"(</w:pPr><w:r><w:drawing><wp:inline/></w:drawing></w:r></w:p>)";
  const std::string caption = p("图2 流对象", R"(<w:jc w:val="center"/>)");
  const std::string head = numbered("LP", "4", 0, "流对象：流对象包括事件、活动、网关") +
                           p("事件由圆环表示，一般分为开始事件、结束事件、中间事件。", IN_LIST);
  const std::string after = "活动用圆角的矩形来表示，分为任务、子流程和事务。";
  const std::string next = p("其中事务是子流程的一种形式，事务所表示的活动需当作一个整体。", IN_LIST);
  const struct {
    const char* name;
    std::string figure_and_after;
    Role want;  // of the paragraph after the caption, and of the one after it
  } CASES[] = {
      {"in the list's style where the item's text stands", picture + caption + p(after, IN_LIST) + next, Role::ListItem},
      {"a blank line between", picture + p("", IN_LIST) + caption + p("") + p(after, IN_LIST) + next, Role::ListItem},
      {"the body's prose", picture + caption + p(after, R"(<w:ind w:firstLineChars="200" w:firstLine="480"/>)") + next,
       Role::Prose},
      {"in the body's style though where the item's text stands", picture + caption + p(after, LEFT_840) + next,
       Role::Prose},
      {"in the list's style set in elsewhere", picture + caption + p(after, R"(<w:pStyle w:val="LP"/><w:ind w:left="420" w:firstLineChars="0" w:firstLine="0"/>)") + next,
       Role::Prose},
      {"after a caption under no picture", caption + p(after, IN_LIST) + next, Role::Prose},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Doc d = read(head + c.figure_and_after, styles, numbering);
    const std::size_t last = d.zones.size() - 1;
    ASSERT_EQ(d.paras[last - 1].text, after);
    EXPECT_EQ(d.zones[1].role, Role::ListItem);
    for (std::size_t i = 2; i + 1 < last; ++i) {
      SCOPED_TRACE(d.paras[i].text);
      EXPECT_EQ(d.zones[i].role, d.paras[i].text.empty() ? Role::Empty : Role::Caption);
    }
    EXPECT_EQ(d.zones[last - 1].role, c.want);
    EXPECT_EQ(d.zones[last].role, c.want);
  }
}

// Normal at 小四 with no indent of its own; "Body" sets the body's two characters.
const std::string LABEL_STYLES =
    style("Normal", "Normal", R"(<w:rPr><w:sz w:val="24"/></w:rPr>)") +
    style("Body", "正文段落", R"(<w:basedOn w:val="Normal"/><w:pPr><w:ind w:firstLineChars="200" w:firstLine="480"/></w:pPr>)") +
    style("Heading1", "heading 1", R"(<w:pPr><w:outlineLvl w:val="0"/></w:pPr>)");

// A label is told by signals that hold together: no sentence or clause mark, set at the
// margin over prose set in, and one of its own: the prose names it, it sets its own zero
// over its style's indent, or labels of its shape title the prose around it. A short
// sentence without its indent stays the body's prose, and so does any line that lacks one
// of the shared signals.
TEST(FlushLabels, AShortLineSetFlushOverTheProseItTitles) {
  const std::string INDENTED = R"(<w:ind w:firstLineChars="200" w:firstLine="480"/>)";
  const std::string IN_BODY_STYLE = R"(<w:pStyle w:val="Body"/>)";
  const std::string OWN_ZERO = R"(<w:pStyle w:val="Body"/><w:ind w:firstLineChars="0" w:firstLine="0"/>)";
  const std::string heading = styled("Heading1", "第一章 绪论");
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
    const Doc d = read(heading + p(prose, INDENTED) + c.body, LABEL_STYLES);
    ASSERT_GE(d.zones.size(), 4u);
    EXPECT_EQ(d.zones[2].flush_label, c.label);
    EXPECT_EQ(d.zones[2].body_prose(), !c.label);
    EXPECT_EQ(d.zones[2].role, Role::Prose);
    EXPECT_TRUE(d.zones[3].body_prose());  // the prose it titles stays the body's
  }
}

// A display equation has no text of the body's: Word's own equation or an embedded
// equation object alone on its line is a formula, not an empty line.
TEST(Roles, AnEquationAloneOnItsLineIsAFormula) {
  const std::string OLE =
      R"(<w:object w:dxaOrig="1400" w:dyaOrig="400"><v:shape id="e1" style="width:70pt;height:20pt">)"
      R"(<v:imagedata r:id="rId9"/></v:shape></w:object>)";
  Doc d = read(R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr><m:oMathPara><m:oMath><m:r><m:t>E=mc^2</m:t></m:r></m:oMath></m:oMathPara></w:p>)"
               R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r>)" + OLE + "</w:r></w:p>" + p(""));
  EXPECT_EQ(d.zones[0].role, Role::Formula);
  EXPECT_EQ(d.zones[1].role, Role::Formula);
  EXPECT_TRUE(d.zones[1].set_apart());
  EXPECT_EQ(d.zones[2].role, Role::Empty);
}

TEST(Roles, FrontBodyAndBackMatter) {
  std::string cover;
  for (int i = 0; i < 40; ++i) cover += p(i % 2 ? "" : "临江理工大学");
  Doc d = read(cover + p("独创性声明") + p("本人郑重声明……") + p("摘　　要") + p("摘要正文。") + p("目　　录") +
               p("第一章 绪论", "<w:pageBreakBefore/>") + p("正文。") + p("参考文献") + p("[1] 作者. 题名[J]. 刊名, 2020.") + p("附录A 核心代码") +
               p("致　　谢"));
  ASSERT_TRUE(d.zones.first_chap);
  EXPECT_EQ(*d.zones.first_chap, 45u);
  EXPECT_EQ(d.zones.back_start, 47u);
  EXPECT_EQ(d.zones[0].matter, Matter::Front);
  EXPECT_EQ(d.zones[44].matter, Matter::Front);
  EXPECT_EQ(d.zones[45].matter, Matter::Body);
  EXPECT_EQ(d.zones[46].matter, Matter::Body);
  EXPECT_TRUE(d.zones[46].body_prose());
  EXPECT_FALSE(d.zones[0].body_prose());
  for (std::size_t i = 47; i < d.zones.size(); ++i) EXPECT_EQ(d.zones[i].matter, Matter::Back);
}

TEST(Roles, AppendixBeginsTheBackMatterWithoutReferences) {
  Doc d = read(p("第一章 绪论") + p("正文。") + p("附录A 核心代码") + p("代码说明。"));
  EXPECT_EQ(d.zones.back_start, 2u);
  EXPECT_EQ(d.zones[1].matter, Matter::Body);
  EXPECT_EQ(d.zones[3].matter, Matter::Back);
}

TEST(WordNumbers, LabelsFollowTheLevelText) {
  Doc d = read(numbered("", "4", 0, "绪论") + numbered("", "4", 1, "背景") + numbered("", "4", 1, "现状") +
                   numbered("", "4", 0, "方法") + numbered("", "4", 1, "框架"),
               "", NUMBERING);
  const auto labels = word_numbers(d.paras, d.styles, d.numbering_doc.root());
  std::vector<std::string> got;
  for (const auto& n : labels) got.push_back(n ? n->label : "-");
  EXPECT_EQ(got, (std::vector<std::string>{"第一章", "1.1", "1.2", "第二章", "2.1"}));
}

// An empty paragraph in the chapters' style that ends the front matter's section shows the
// section break alone: Word numbers the first chapter after it 第一章. One that holds text,
// or a picture, and ends its section shows its number.
TEST(WordNumbers, AnEmptyParagraphEndingItsSectionTakesNoNumber) {
  const std::string sect = "<w:sectPr><w:type w:val=\"oddPage\"/></w:sectPr>";
  const std::string num = "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"4\"/></w:numPr>";
  const std::string section_end = "<w:p><w:pPr>" + num + sect + "</w:pPr></w:p>";
  const std::string picture_end = "<w:p><w:pPr>" + num + sect + "</w:pPr><w:r><w:drawing/></w:r></w:p>";
  Doc d = read(section_end + numbered("", "4", 0, "绪论") + p("方法", num + sect) + picture_end +
                   numbered("", "4", 0, "结论"),
               "", NUMBERING);
  const auto labels = word_numbers(d.paras, d.styles, d.numbering_doc.root());
  std::vector<std::string> got;
  for (const auto& n : labels) got.push_back(n ? n->label : "-");
  EXPECT_EQ(got, (std::vector<std::string>{"-", "第一章", "第二章", "第三章", "第四章"}));
}

// A listing pasted into one paragraph keeps its lines as hand breaks: a block of code, a
// piece of pseudo-code or a diagram drawn in text is code. So is a line that reads as
// code in the face code is pasted in (微软雅黑). Sentences broken by hand, and prose in
// that face, stay prose.
TEST(Roles, ListingsInOneParagraphAndInThePastedFace) {
  const auto broken = [](std::initializer_list<const char*> lines) {
    std::string runs;
    for (const char* line : lines) {
      if (!runs.empty()) runs += R"(<w:r><w:br/></w:r>)";
      runs += std::string(R"(<w:r><w:t xml:space="preserve">)") + line + "</w:t></w:r>";
    }
    return R"(<w:p><w:pPr><w:ind w:left="567"/></w:pPr>)" + runs + "</w:p>";
  };
  const std::string yahei = R"(<w:rFonts w:ascii="微软雅黑" w:hAnsi="微软雅黑" w:eastAsia="微软雅黑"/>)";
  const struct { const char* name; std::string para; Role want; } CASES[] = {
      {"code block", broken({"// 景点结构体", "struct Scene {", "    int id;  // 景点编号", "};"}), Role::Code},
      {"pseudo-code", broken({"算法 getShortestPath(Graph g, start, end)", "输入：图g，起点start", "1. 初始化：",
                              "    for i = 0 to n-1:", "        dist[i] = g.adj[start][i]", "        visited[i] = 0"}),
       Role::Code},
      {"diagram in text", broken({"main.cpp（入口）", "  │", "  ├─[初始化]──→ loadScenes()", "  └─[查询]──→ dijkstra()"}),
       Role::Code},
      {"data lines with comments", broken({"1 2 3 0   // 食堂→行政楼，步行，距离3", "1 2 1 1   // 食堂→行政楼，车行，距离1",
                                           "2 7 4 0   // 行政楼→图书馆"}),
       Role::Code},
      {"sentences broken by hand", broken({"本文的主要贡献如下：", "第一，提出了新的调度方法；", "第二，验证了方法的效果。"}),
       Role::Prose},
      // A program's menu and its dialogue, laid out line by line in a block set in from the left.
      {"a program's menu", broken({"欢迎使用导航系统！", "0. 打开地图", "1. 查询最短路径", "2. 退出系统"}), Role::Code},
      {"a program's dialogue", broken({"请输入操作编号：1", "请输入起点和终点的编号以及用户类型(0步行,1车行)：1 8 0",
                                       "最短路径长度为：10", "红绿灯数量: 2"}),
       Role::Code},
      {"one line of code broken once", broken({"调用 connect() 建立连接，", "x = f(y);"}), Role::Prose},
      {"a query in the pasted face", p("SELECT name FROM user WHERE id = 1;", "", yahei), Role::Code},
      {"prose in the pasted face", p("本文的标题使用微软雅黑字体。", "", yahei), Role::Prose},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    Doc d = read(p("系统的实现如下。") + c.para + p("以上完成了系统的实现。"));
    EXPECT_EQ(d.zones[1].role, c.want);
    EXPECT_EQ(d.zones[0].role, Role::Prose);
    EXPECT_EQ(d.zones[2].role, Role::Prose);
  }
  // The same dialogue at the margin, or with a first line set in as prose's is, reads as a
  // paragraph of the text.
  const std::string dialogue = R"(<w:r><w:t>请输入操作编号：1</w:t></w:r><w:r><w:br/></w:r><w:r><w:t>最短路径长度为：10</w:t></w:r>)"
                               R"(<w:r><w:br/></w:r><w:r><w:t>红绿灯数量: 2</w:t></w:r>)";
  for (const char* ppr : {"", R"(<w:pPr><w:ind w:left="567" w:firstLine="480"/></w:pPr>)"}) {
    SCOPED_TRACE(ppr);
    Doc d = read(p("系统的实现如下。") + "<w:p>" + ppr + dialogue + "</w:p>");
    EXPECT_EQ(d.zones[1].role, Role::Prose);
  }
}
