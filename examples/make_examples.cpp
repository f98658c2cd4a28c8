// make_examples: writes the bundled example thesis (examples/thesis.docx) and the
// example school template with requirement comments (examples/template.docx).
// Usage: make-examples OUTPUT_DIR
#include <zlib.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "docx_fixture.h"

namespace fs = std::filesystem;

namespace {

// Builds WordprocessingML as plain strings: small builders wrap text into runs, paragraphs, cells
// and tables, and the two writers join these into a document body, close it with the section
// properties and pass the parts to testsupport::write_docx. Both documents share one style sheet,
// while flags fit the content types and relationships to the parts each writer adds. Style ids,
// relationship ids and part names are literals repeated between builders, so they must be changed
// together. Text is escaped when it becomes a run; property arguments are raw XML. The escaping
// leaves quotes alone, so it suits element text and not attribute values.
std::string esc(const std::string& s) {
  std::string o;
  for (char c : s) {
    if (c == '&') o += "&amp;";
    else if (c == '<') o += "&lt;";
    else if (c == '>') o += "&gt;";
    else o += c;
  }
  return o;
}

// rpr is the inside of w:rPr and goes in unescaped. xml:space="preserve" keeps runs of spaces, as
// in "摘  要" or the gaps on the signature line, which a reader may otherwise trim at the ends of
// the text.
std::string run(const std::string& text, const std::string& rpr = "") {
  return "<w:r>" + (rpr.empty() ? "" : "<w:rPr>" + rpr + "</w:rPr>") + "<w:t xml:space=\"preserve\">" + esc(text) +
         "</w:t></w:r>";
}

// ppr is the inside of w:pPr, without a w:pStyle of its own, because style supplies that. With an
// empty text the paragraph has no run and rpr goes unused.
std::string para(const std::string& text, const std::string& style = "", const std::string& ppr = "",
                 const std::string& rpr = "") {
  std::string p = "<w:p>";
  // w:pPr has to be the first child of the paragraph and w:pStyle the first child of w:pPr, so the
  // style is written before the other properties.
  if (!style.empty() || !ppr.empty())
    p += "<w:pPr>" + (style.empty() ? "" : "<w:pStyle w:val=\"" + style + "\"/>") + ppr + "</w:pPr>";
  if (!text.empty()) p += run(text, rpr);
  return p + "</w:p>";
}

// Line spacing with the "auto" rule counts in 240ths of a line, so 360 is 1.5 lines. The indent is
// given twice: 200 hundredths of a character is two characters, and 480 twips is 24 pt, the width
// of two characters at the 12 pt body size. If the body size changes, firstLine has to follow.
const std::string BODY_PPR = R"(<w:spacing w:line="360" w:lineRule="auto"/><w:ind w:firstLineChars="200" w:firstLine="480"/><w:jc w:val="both"/>)";
// A complete paragraph, so it can be appended between other paragraphs but not inside one.
const std::string PAGE_BREAK = R"(<w:p><w:r><w:br w:type="page"/></w:r></w:p>)";

std::string body(const std::string& text) { return para(text, "", BODY_PPR); }

// tcpr follows w:tcW because the schema fixes the order inside w:tcPr. The text always comes
// wrapped in a paragraph, which a table cell must contain even when it is empty.
std::string cell(const std::string& text, const std::string& tcpr = "") {
  return "<w:tc><w:tcPr><w:tcW w:w=\"2765\" w:type=\"dxa\"/>" + tcpr + "</w:tcPr>" +
         para(text, "", R"(<w:jc w:val="center"/>)") + "</w:tc>";
}

// Column count comes from the first row, so rows must not be empty and the other rows should be
// equally long. Border sizes are in eighths of a point: the three-line form has 1.5 pt rules (12)
// at top and bottom and no vertical lines, the other form a full 0.5 pt grid (4).
std::string table(const std::vector<std::vector<std::string>>& rows, bool three_line) {
  std::string borders =
      three_line
          ? R"(<w:tblBorders><w:top w:val="single" w:sz="12" w:space="0" w:color="000000"/><w:left w:val="nil"/><w:bottom w:val="single" w:sz="12" w:space="0" w:color="000000"/><w:right w:val="nil"/><w:insideH w:val="nil"/><w:insideV w:val="nil"/></w:tblBorders>)"
          : R"(<w:tblBorders><w:top w:val="single" w:sz="4" w:space="0" w:color="000000"/><w:left w:val="single" w:sz="4" w:space="0" w:color="000000"/><w:bottom w:val="single" w:sz="4" w:space="0" w:color="000000"/><w:right w:val="single" w:sz="4" w:space="0" w:color="000000"/><w:insideH w:val="single" w:sz="4" w:space="0" w:color="000000"/><w:insideV w:val="single" w:sz="4" w:space="0" w:color="000000"/></w:tblBorders>)";
  std::string t = R"(<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/><w:jc w:val="center"/>)" + borders +
                  "</w:tblPr><w:tblGrid>";
  // The width repeats the one in cell. Three columns make 8295 twips, which fits the text width of
  // 9071 left by the margins of the thesis (11906 - 1134 - 1701).
  for (size_t i = 0; i < rows[0].size(); ++i) t += R"(<w:gridCol w:w="2765"/>)";
  t += "</w:tblGrid>";
  for (size_t r = 0; r < rows.size(); ++r) {
    t += "<w:tr>";
    // The middle line of a three-line table is the bottom border of the cells in row 0, 1 pt wide.
    // The table's own insideH is off, since it would draw a line under every row.
    for (const auto& c : rows[r])
      t += cell(c, three_line && r == 0
                       ? R"(<w:tcBorders><w:bottom w:val="single" w:sz="8" w:space="0" w:color="000000"/></w:tcBorders>)"
                       : "");
    t += "</w:tr>";
  }
  return t + "</w:tbl>";
}

// A small valid PNG (grey gradient), built with zlib.
std::string png(int w, int h) {
  // PNG integers are stored with the high byte first: a width of 120 becomes 00 00 00 78.
  auto be32 = [](std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  // A chunk is length, type, data and checksum. The length counts the data alone, while the CRC
  // covers type and data, hence the joined string td.
  auto chunk = [&](std::string& out, const char* type, const std::string& data) {
    be32(out, static_cast<uint32_t>(data.size()));
    std::string td = std::string(type, 4) + data;
    out += td;
    be32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(td.data()), static_cast<uInt>(td.size()))));
  };
  std::string raw;
  for (int y = 0; y < h; ++y) {
    // Each row starts with its filter type, 0 for none, so a 120 x 60 picture gives 60 * 121 =
    // 7260 raw bytes.
    raw += '\0';
    // The grey value grows to the right and downwards. At 120 x 60 it runs from 80 to 80 + 119 +
    // 39 = 238, so it stays within one byte.
    for (int x = 0; x < w; ++x) raw += static_cast<char>(80 + (x * 120) / w + (y * 40) / h);
  }
  // len goes in as the capacity of the buffer and comes back as the compressed size. The resize
  // below cuts off the unused tail, which would otherwise end up in the IDAT chunk.
  uLongf len = compressBound(static_cast<uLong>(raw.size()));
  std::string z(len, '\0');
  compress(reinterpret_cast<Bytef*>(z.data()), &len, reinterpret_cast<const Bytef*>(raw.data()),
           static_cast<uLong>(raw.size()));
  z.resize(len);
  std::string out = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  be32(ihdr, static_cast<uint32_t>(w));
  be32(ihdr, static_cast<uint32_t>(h));
  // The explicit length 5 is needed because the literal holds NUL bytes; without it the string
  // would end after the first byte. With the two 4-byte sizes the header comes to the 13 bytes
  // that IHDR requires.
  ihdr += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit greyscale
  chunk(out, "IHDR", ihdr);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", "");
  return out;
}

// r:embed must name the image relationship written by doc_rels. The size is in EMU, 360,000 to the
// centimetre, so the picture is 10 x 5 cm, the same 2:1 shape as the generated PNG; it appears in
// wp:extent and again in a:ext, and both should change together. The prefixes wp, a, pic and r are
// not declared here, so the enclosing document element has to declare them.
std::string picture_para() {
  return R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0">)"
         R"(<wp:extent cx="3600000" cy="1800000"/><wp:docPr id="1" name="图片 1"/>)"
         R"(<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture">)"
         R"(<pic:pic><pic:nvPicPr><pic:cNvPr id="0" name="image1.png"/><pic:cNvPicPr/></pic:nvPicPr>)"
         R"(<pic:blipFill><a:blip r:embed="rIdImg1"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>)"
         R"(<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="3600000" cy="1800000"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr>)"
         R"(</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>)";
}

// id, name and based go into attributes unescaped, so they must not contain quotes, ampersands or
// angle brackets. An empty based leaves out w:basedOn; Normal needs this, because the default
// would base it on itself.
std::string style(const std::string& id, const std::string& name, const std::string& ppr, const std::string& rpr,
                  const std::string& based = "Normal") {
  return R"(<w:style w:type="paragraph" w:styleId=")" + id + R"("><w:name w:val=")" + name + R"("/>)" +
         (based.empty() ? "" : R"(<w:basedOn w:val=")" + based + R"("/>)") + "<w:qFormat/><w:pPr>" + ppr +
         "</w:pPr><w:rPr>" + rpr + "</w:rPr></w:style>";
}

// Font sizes are half-points and spacing is in twips, 20 to the point: Heading1 has 32 for 16 pt,
// 480 for 24 pt before and 360 for 18 pt after. The heading values match what the comments in
// write_template ask for, so a change here needs the same change in those sentences. Outline
// levels count from 0, which makes Heading1 level 0.
std::string styles_xml() {
  const std::string song = R"(<w:rFonts w:ascii="Times New Roman" w:eastAsia="宋体" w:hAnsi="Times New Roman"/>)";
  const std::string hei = R"(<w:rFonts w:ascii="Times New Roman" w:eastAsia="黑体" w:hAnsi="Times New Roman"/>)";
  return std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "\n" +
         R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)" +
         R"(<w:docDefaults><w:rPrDefault><w:rPr>)" + song + R"(<w:sz w:val="24"/></w:rPr></w:rPrDefault></w:docDefaults>)" +
         style("Normal", "Normal", R"(<w:spacing w:line="360" w:lineRule="auto"/><w:jc w:val="both"/>)",
               song + R"(<w:sz w:val="24"/>)", "") +
         style("Heading1", "heading 1",
               R"(<w:keepNext/><w:pageBreakBefore/><w:spacing w:before="480" w:after="360" w:line="240" w:lineRule="auto"/><w:jc w:val="center"/><w:outlineLvl w:val="0"/>)",
               hei + R"(<w:b/><w:sz w:val="32"/>)") +
         style("Heading2", "heading 2",
               R"(<w:keepNext/><w:spacing w:before="240" w:after="120" w:line="240" w:lineRule="auto"/><w:jc w:val="left"/><w:outlineLvl w:val="1"/>)",
               hei + R"(<w:sz w:val="28"/>)") +
         style("Heading3", "heading 3",
               R"(<w:keepNext/><w:spacing w:before="120" w:after="120" w:line="240" w:lineRule="auto"/><w:jc w:val="left"/><w:outlineLvl w:val="2"/>)",
               hei + R"(<w:sz w:val="24"/>)") +
         style("Caption", "caption", R"(<w:jc w:val="center"/>)", song + R"(<w:sz w:val="21"/>)") +
         style("TOC1", "toc 1", R"(<w:tabs><w:tab w:val="right" w:leader="dot" w:pos="8296"/></w:tabs>)", "") +
         style("TOC2", "toc 2", R"(<w:ind w:leftChars="200" w:left="420"/>)", "") +
         style("Reference", "参考文献条目", R"(<w:ind w:hanging="420" w:left="420"/>)", song + R"(<w:sz w:val="21"/>)") +
         "</w:styles>";
}

// The package default for .xml is plain application/xml, so the comments part needs an override to
// be recognised as comments. It is added only when that part is present.
const char* CT_EXTRA =
    R"(<Override PartName="/word/comments.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml"/>)";

// comments must be true exactly when the writer also stores word/comments.xml. Parts get their
// type by extension from Default or by full name from Override, and the name there starts with a
// slash, unlike the keys in parts.extra.
std::string content_types(bool comments) {
  return std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "\n" +
         R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
         R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
         R"(<Default Extension="xml" ContentType="application/xml"/><Default Extension="png" ContentType="image/png"/>)"
         R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
         R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)" +
         (comments ? CT_EXTRA : "") + "</Types>";
}

// Each flag must agree with the parts the writer stores, or a relationship points at nothing.
// Targets are relative to the word folder, so media/image1.png means word/media/image1.png. The id
// rIdImg1 is the one picture_para embeds.
std::string doc_rels(bool comments, bool image) {
  std::string s = std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "\n" +
                  R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                  R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)";
  if (comments)
    s += R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments" Target="comments.xml"/>)";
  if (image)
    s += R"(<Relationship Id="rIdImg1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/image1.png"/>)";
  return s + "</Relationships>";
}

// Margins are in twips, about 567 to the centimetre, on an A4 page: 1134 is 2 cm, 1417 is 2.5 cm
// and 1701 is 3 cm. The arguments are left then right, although the element lists right first. The
// result has to be the last element of the body.
std::string sect(int left, int right) {
  return R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1417" w:right=")" + std::to_string(right) +
         R"(" w:bottom="1417" w:left=")" + std::to_string(left) +
         R"(" w:header="851" w:footer="992" w:gutter="0"/></w:sectPr>)";
}

void write_thesis(const fs::path& out) {
  // The body grows in reading order. The front matter uses direct formatting and no heading style;
  // Heading1 first appears at chapter 1, and its pageBreakBefore then starts each chapter on a new
  // page.
  std::string b;
  // Cover and declaration.
  b += para("青川大学", "", R"(<w:jc w:val="center"/>)", R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="52"/>)");
  b += para("本科毕业论文", "", R"(<w:jc w:val="center"/>)", R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="44"/>)");
  b += para("题目：基于规则的学位论文格式自动检查方法研究", "", R"(<w:jc w:val="center"/>)", R"(<w:sz w:val="32"/>)");
  b += para("学院：计算机科学与技术学院", "", R"(<w:jc w:val="center"/>)");
  b += para("学生姓名：张三    学号：2020123456", "", R"(<w:jc w:val="center"/>)");
  b += para("指导教师：李四 教授", "", R"(<w:jc w:val="center"/>)");
  b += PAGE_BREAK;
  b += para("原创性声明", "", R"(<w:jc w:val="center"/>)", R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="32"/>)");
  b += body("本人郑重声明：所呈交的论文是本人在导师的指导下独立进行研究所取得的研究成果。除了文中特别加以标注引用的内容外，本论文不包含任何其他个人或集体已经发表或撰写的成果作品。");
  b += para("作者签名：            日期：    年  月  日", "", R"(<w:jc w:val="right"/>)");
  b += PAGE_BREAK;
  // Abstracts.
  b += para("摘  要", "", R"(<w:spacing w:before="480" w:after="360"/><w:jc w:val="center"/>)", R"(<w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="32"/>)");
  b += body("学位论文的格式规范是保证论文质量的重要环节。本文分析了国内高校学位论文模板中的格式要求，提出了一种基于规则的格式自动检查方法，能够从学校模板的批注中提取格式要求，并对论文的标题、正文、图表和参考文献进行检查与修正。实验表明，该方法能够发现绝大多数常见的格式问题。");
  b += body("关键词：格式检查；学位论文；模板；规则");
  b += PAGE_BREAK;
  b += para("ABSTRACT", "", R"(<w:jc w:val="center"/>)", R"(<w:rFonts w:ascii="Times New Roman"/><w:b/><w:sz w:val="32"/>)");
  b += body("The format of a thesis is an important part of its quality. This thesis analyses the format requirements in the templates of Chinese universities and proposes a rule-based method that checks and repairs the headings, body text, figures, tables and references of a thesis.");
  b += body("Key words: format checking; thesis; template; rules");
  b += PAGE_BREAK;
  // Table of contents (plain lines with page numbers, as a pasted TOC leaves them).
  b += para("目  录", "", R"(<w:jc w:val="center"/>)", R"(<w:rFonts w:eastAsia="黑体"/><w:sz w:val="32"/>)");
  // Each line is a title, a tab and a page number. The tab becomes a w:tab element between two
  // runs, so that the right-aligned dotted tab stop of TOC1 applies: "1.1 研究背景\t1" gives the
  // title, the leader and "1". Every line needs its tab, because without one both substr calls
  // would return the whole line.
  for (const char* line : {"第1章 绪论\t1", "1.1 研究背景\t1", "1.2 研究内容\t2", "第2章 相关工作\t3",
                           "2.1 格式规范\t3", "第4章 实验与分析\t5", "参考文献\t8", "致  谢\t9"}) {
    std::string s = line;
    auto tab = s.find('\t');
    b += "<w:p><w:pPr><w:pStyle w:val=\"TOC1\"/></w:pPr>" + run(s.substr(0, tab)) + "<w:r><w:tab/></w:r>" +
         run(s.substr(tab + 1)) + "</w:p>";
  }
  b += PAGE_BREAK;
  // Chapter 1.
  b += para("第1章 绪论", "Heading1");
  // Heading numbers are typed into the text and not produced by Word numbering, so the text itself
  // shows which numbers are used. A renumbered heading must also be changed in the contents lines
  // above.
  b += para("1.1 研究背景", "Heading2");
  b += body("每年毕业季，大量学生需要按照学校的格式要求排版学位论文。由于格式要求繁多，人工检查耗时费力，且容易遗漏[1]。");
  b += body("已有的工具大多只检查少量项目,无法适应不同学校的模板要求[2]。");  // half-width comma between hanzi
  b += para("1.2 研究内容", "Heading2");
  // para is called directly here because body would add the indent from BODY_PPR; only the line
  // spacing is kept.
  b += para("本文的主要工作包括：格式要求的提取、格式检查和自动修正三个部分。", "", R"(<w:spacing w:line="360" w:lineRule="auto"/>)");  // no first-line indent
  b += para("1.2.1 格式要求的提取", "Heading3");
  b += body("从学校模板的样式和批注中提取各级标题、正文、图表和参考文献的格式要求，形成格式画像。");
  // Chapter 2.
  b += para("第2章 相关工作", "Heading1", "", R"(<w:rFonts w:eastAsia="楷体"/>)");  // wrong heading font
  b += para("2.1 格式规范", "Heading2");
  b += body("国家标准GB/T 7714规定了参考文献的著录格式，各高校在此基础上制定了学位论文的格式规范[3]。表2.1列出了常见的格式要求。");
  // Table captions come before their table and the figure caption comes after its picture, the
  // placement the template's comments ask for.
  b += para("表2.1 常见格式要求", "Caption");
  b += table({{"项目", "字体", "字号"}, {"一级标题", "黑体", "三号"}, {"正文", "宋体", "小四"}}, true);
  b += body("部分学校要求表格采用三线表，但学生经常使用带竖线的网格表格，如表2.2所示。");
  b += para("表2.2 学生常用的表格", "Caption");
  b += table({{"序号", "问题", "次数"}, {"1", "字体错误", "35"}, {"2", "缩进错误", "28"}}, false);  // full grid
  // Chapter 4 (chapter 3 is missing on purpose).
  b += para("第4章 实验与分析", "Heading1");
  b += para("4.1 实验设置", "Heading2");
  b += body("实验选取了三所学校的模板和二十篇学位论文，统计了检查结果的准确率，结果如图4.1所示。");
  // This paragraph relies on the image relationship and the PNG part added at the end of this
  // function.
  b += picture_para();
  b += para("图4.1 检查准确率", "Caption");
  b += para("4.2 结果分析", "Heading2");
  b += body("实验结果表明，本文方法能够发现大多数格式问题，对标题和正文的检查准确率较高[4]。");
  // References (number 3 is cited but [3] is missing from the list on purpose).
  b += para("参考文献", "Heading1");
  // The entries carry typed numbers too, matching the bracketed citations in the text. Their
  // hanging indent and 10.5 pt size come from the Reference style.
  b += para("[1] 张伟, 王芳. 学位论文格式自动检查研究[J]. 计算机应用, 2020, 40(5): 1234-1240.", "Reference");
  b += para("[2] Smith J, Brown K. Automatic formatting of academic documents[C]//Proceedings of DocEng. New York: ACM, 2019: 45-52.", "Reference");
  b += para("[4] 刘洋. 文档排版技术[M]. 北京: 清华大学出版社, 2018.", "Reference");
  b += para("致  谢", "Heading1");
  b += body("感谢导师李四教授的悉心指导，感谢实验室同学的帮助。");
  // The template asks for 3 cm left and 2.5 cm right, so both side margins differ from it, while
  // top and bottom agree at 2.5 cm.
  b += sect(1134, 1701);  // asymmetric margins: left 2 cm, right 3 cm

  testsupport::DocxParts parts;
  parts.document = testsupport::document_xml(b);
  parts.styles = styles_xml();
  // The keys in extra are paths inside the package. There is no comments part, hence false in both
  // calls, and the true for the image goes with the PNG stored below.
  parts.extra["[Content_Types].xml"] = content_types(false);
  parts.extra["word/_rels/document.xml.rels"] = doc_rels(false, true);
  parts.extra["word/media/image1.png"] = png(120, 60);
  testsupport::write_docx(out, parts);
}

// Writes one sample paragraph per requirement and attaches the requirement to it as a comment.
// Body and comments are built in the same loop, so their ids cannot drift apart.
void write_template(const fs::path& out) {
  struct Sample {
    // style and ppr format the sample paragraph itself, while comment is the requirement in words;
    // nothing here compares the two, so they have to be kept in step by hand.
    std::string text, style, ppr, comment;
  };
  // The margin requirement concerns the page and no single paragraph, yet a comment needs text to
  // hang on, so it sits on the 参考文献 heading. Its figures agree with the section properties written
  // after the loop.
  const std::vector<Sample> samples = {
      {"摘  要", "", R"(<w:jc w:val="center"/>)", "摘要标题：黑体三号，居中，段前24磅，段后18磅"},
      {"摘要正文……", "", BODY_PPR, "摘要内容：宋体小四号，首行缩进2字符"},
      {"关键词：词1；词2；词3", "", "", "关键词：黑体小四号，加粗，关键词3-5个，之间用分号隔开"},
      {"第1章 一级标题", "Heading1", "", "一级标题：黑体，三号，居中，段前24磅，段后18磅"},
      {"1.1 二级标题", "Heading2", "", "二级标题：黑体，四号，左对齐，段前12磅，段后6磅"},
      {"1.1.1 三级标题", "Heading3", "", "三级标题：黑体，小四号，左对齐，段前段后均6磅"},
      {"正文内容……", "", BODY_PPR, "正文：宋体小四号，首行缩进2字符，1.5倍行距"},
      {"表1.1 表题", "Caption", "", "表题：宋体五号，居中，置于表格上方；表格采用三线表"},
      {"图1.1 图题", "Caption", "", "图题：宋体五号，居中，置于图片下方"},
      {"参考文献", "Heading1", "", "页边距：上2.5cm，下2.5cm，左3cm，右2.5cm"},
      {"[1] 作者. 题名[J]. 刊名, 年, 卷(期): 页码.", "Reference", "", "参考文献：五号宋体，悬挂缩进"},
      {"致  谢", "Heading1", "", "致谢标题：黑体三号，居中，段前24磅，段后18磅"},
  };
  std::string b, comments;
  int id = 0;
  for (const auto& s : samples) {
    // The paragraph is put together by hand because the range marks must stand around the run,
    // after w:pPr, and para offers no place for them.
    std::string p = "<w:p>";
    if (!s.style.empty() || !s.ppr.empty())
      p += "<w:pPr>" + (s.style.empty() ? "" : "<w:pStyle w:val=\"" + s.style + "\"/>") + s.ppr + "</w:pPr>";
    const std::string sid = std::to_string(id);
    // One id ties together the start mark, the end mark, the reference run and the entry in
    // comments.xml. The reference comes after the end mark, so the range covers just the sample
    // text.
    p += "<w:commentRangeStart w:id=\"" + sid + "\"/>" + run(s.text) + "<w:commentRangeEnd w:id=\"" + sid + "\"/>" +
         "<w:r><w:commentReference w:id=\"" + sid + "\"/></w:r></w:p>";
    b += p;
    // rfind with position 0 is a prefix test. Only the sample caption "表1.1 表题" passes, and its
    // table follows directly below it, outside the commented range.
    if (s.text.rfind("表1.1", 0) == 0) b += table({{"项目", "内容"}, {"示例", "示例"}}, true);
    comments += "<w:comment w:id=\"" + sid +
                "\" w:author=\"教务处\" w:date=\"2024-01-01T00:00:00Z\" w:initials=\"JW\"><w:p>" + run(s.comment) +
                "</w:p></w:comment>";
    ++id;
  }
  // Left 3 cm and right 2.5 cm, as the margin comment states.
  b += sect(1701, 1417);

  testsupport::DocxParts parts;
  parts.document = testsupport::document_xml(b);
  parts.styles = styles_xml();
  parts.extra["[Content_Types].xml"] = content_types(true);
  parts.extra["word/_rels/document.xml.rels"] = doc_rels(true, false);
  // The ids collected in the loop are resolved in this part. Its name must match the override in
  // CT_EXTRA and the comments target in doc_rels, both switched on by the true flags above.
  parts.extra["word/comments.xml"] =
      std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "\n" +
      R"(<w:comments xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)" + comments +
      "</w:comments>";
  testsupport::write_docx(out, parts);
}

}  // namespace

// Expects exactly one argument. Missing parent directories are created and an existing directory
// is accepted; the two file names are fixed.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make-examples OUTPUT_DIR\n";
    return 1;
  }
  fs::path dir = argv[1];
  fs::create_directories(dir);
  write_thesis(dir / "thesis.docx");
  write_template(dir / "template.docx");
  std::cout << "wrote " << (dir / "thesis.docx").string() << " and " << (dir / "template.docx").string() << "\n";
  return 0;
}
