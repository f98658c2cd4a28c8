// The Word change report writer: the seven parts in their order, the texts escaped and
// free of characters XML forbids, rows fitted to the columns, and the folder chain made.
#include "core/headings_fix/report_docx.h"

#include <gtest/gtest.h>

#include "core/doc/package/package.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/names.h"
#include "docx_fixture.h"

namespace headings_fix {
namespace {

TEST(ReportDocx, EscapesAndDropsForbiddenCharacters) {
  EXPECT_EQ(_esc("a&amp;<b>\"c' "), "a&amp;amp;&lt;b&gt;\"c' ");
  EXPECT_EQ(_esc(std::string("x\x01y\x0bz", 5)), "xyz");
}

TEST(ReportDocx, ParagraphAndCellRunProperties) {
  EXPECT_EQ(_para("t"), "<w:p><w:r><w:t xml:space=\"preserve\">t</w:t></w:r></w:p>");
  EXPECT_EQ(_para("t", true, 28),
            "<w:p><w:r><w:rPr><w:b/><w:sz w:val=\"28\"/></w:rPr><w:t xml:space=\"preserve\">t</w:t></w:r></w:p>");
  EXPECT_EQ(_para("t", false, 24), "<w:p><w:r><w:rPr><w:sz w:val=\"24\"/></w:rPr><w:t xml:space=\"preserve\">t</w:t></w:r></w:p>");
  EXPECT_EQ(_cell("h", 700, true),
            "<w:tc><w:tcPr><w:tcW w:w=\"700\" w:type=\"dxa\"/></w:tcPr><w:p><w:r><w:rPr><w:b/></w:rPr>"
            "<w:t xml:space=\"preserve\">h</w:t></w:r></w:p></w:tc>");
}

TEST(ReportDocx, WritesSevenPartsInOrderIntoANewFolderChain) {
  testsupport::TempDir dir;
  const std::filesystem::path rel_path = dir / "a/b/报告.docx";
  const auto got = write_change_report(rel_path, "标题<1>", {"第一行", "R&D"}, {{"序号", 700}, {"类型", 1000}},
                                       {{"1", "图片", "多余"}, {"2"}}, "9.8.7");
  EXPECT_EQ(got, rel_path);
  const docx::Package pkg = docx::Package::open(rel_path);
  std::vector<std::string> names;
  for (const auto& e : pkg.entries()) {
    names.push_back(e.name);
    EXPECT_EQ(e.method, 8) << e.name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/styles.xml",
                                             "word/_rels/document.xml.rels", "docProps/core.xml", "docProps/app.xml"}));
  for (const auto& n : names) EXPECT_NO_THROW(docx::XmlDoc::parse(pkg.read_required(n))) << n;

  const docx::LoadedDocx d = docx::load(rel_path);
  const docx::Element body = d.root().child(docx::W_BODY);
  const auto paras = body.children(docx::W_P);
  ASSERT_EQ(paras.size(), 4u);
  EXPECT_EQ(docx::para_text(paras[0]), "标题<1>");
  EXPECT_EQ(docx::para_text(paras[2]), "R&D");
  EXPECT_EQ(docx::para_text(paras[3]), " ");
  const auto rows = body.child(docx::W_TBL).children(docx::W_TR);
  ASSERT_EQ(rows.size(), 3u);
  // Each row has exactly as many cells as columns: extra values dropped, missing ones empty.
  for (const auto& tr : rows) EXPECT_EQ(tr.children(docx::W_TC).size(), 2u);
  EXPECT_EQ(docx::para_text(rows[2].children(docx::W_TC)[1]), "");
  EXPECT_NE(pkg.read_required("docProps/core.xml").find("<dc:title>论文格式修改明细</dc:title>"), std::string::npos);
  // The build named is the one handed in; without one, none is named.
  EXPECT_NE(pkg.read_required("docProps/app.xml").find("<Comments>论文格式修改明细，由 vyk 生成；构建 9.8.7</Comments>"),
            std::string::npos);

  // A second write replaces the file.
  write_change_report(rel_path, "再次", {}, {{"序号", 700}}, {}, "");
  EXPECT_EQ(docx::para_text(docx::load(rel_path).root().child(docx::W_BODY).child(docx::W_P)), "再次");
  EXPECT_NE(docx::Package::open(rel_path).read_required("docProps/app.xml").find("<Comments>论文格式修改明细，由 vyk 生成</Comments>"),
            std::string::npos);
}

}  // namespace
}  // namespace headings_fix
