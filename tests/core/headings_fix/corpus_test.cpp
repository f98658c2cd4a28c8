// The paragraph writers and the margin pass over whole documents: a small thesis with a
// cover section and a tracked section change, and every corpus document that opens.
// Each is rewritten, saved, read back and tested again (nothing is left to fix), and
// LibreOffice must convert the result whenever it converts the original.
#include <gtest/gtest.h>

#include "core/common/unicode.h"
#include "core/doc/package/package.h"
#include "core/doc/reading/typed_headings.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/para_format.h"
#include "corpus.h"
#include "docx_fixture.h"
#include "office.h"

using namespace headings_fix;
namespace fs = std::filesystem;

namespace {

const Json BODY = js::parse(
    R"({"zh_font":"宋体","sz":24,"size":"小四","indent_chars":2,"indent_type":"first","line_rule":"auto","line_val":360})");
const Json HEADING = js::parse(
    R"({"zh_font":"黑体","sz":32,"bold":true,"align":"center","before_pt":24,"after_pt":18,"line_rule":"exact","line_val":20,"page_break_before":true})");
const Json PROFILE = js::parse(R"({"spec":{"page":{"top_cm":2.5,"bottom_cm":2.5,"left_cm":3,"right_cm":2.5}}})");

bool is_heading(Element p) {
  if (!p.parent().is(docx::W_BODY)) return false;  // text boxes and tables hold no headings here
  // A paragraph whose own runs hold no text (the anchor of a callout box in a school
  // template's heading style) is no heading, whatever its box says.
  if (text_runs(p).empty()) return false;
  auto lvl = docx::detect_heading(uni::strip(_text_of(p))).level;
  return lvl && *lvl <= 3;
}

struct PassResult {
  int rewritten = 0;
  int margin_sides = 0;
};

// One fix of every paragraph and of the margins, the way the fixer applies these tools.
PassResult fix_pass(Element root, const docx::StylesMap& styles) {
  PassResult res;
  const auto target = _resolve_heading_style(std::string("Heading1"), styles, 1);
  for (Element p : root.iter(docx::W_P)) {
    if (is_heading(p)) {
      if (!_heading_needs_fix(p, HEADING, target, styles)) continue;
      _format_runs(p, HEADING);
      _set_para_format(p, HEADING, target);
    } else {
      if (!_para_needs_fix(p, BODY, styles)) continue;
      _format_runs(p, BODY);
      _set_para_format(p, BODY);
    }
    ++res.rewritten;
  }
  try {
    res.margin_sides = static_cast<int>(_fix_sect_margins(root, PROFILE).entries.size());
  } catch (const MarginError&) {
    // The fixer reports this and goes on; the section is unchanged.
  }
  return res;
}

// Fixes `src` into `dst`; false when the package does not open.
bool fix_file(const fs::path& src, const fs::path& dst, PassResult& first) {
  try {
    docx::LoadedDocx in = docx::load(src);
    const docx::StylesMap styles = docx::load_styles(src);
    first = fix_pass(in.root(), styles);
    docx::Replacements r;
    r.put("word/document.xml", docx::to_doc_xml(in.root()));
    docx::write_docx_files(src, dst, r);
    return true;
  } catch (const docx::PackageError&) {
    return false;
  } catch (const docx::XmlError&) {
    return false;
  }
}

const char* const SMALL_THESIS_BODY =
    R"(<w:p><w:pPr><w:jc w:val="center"/><w:sectPr><w:pgSz w:w="11906" w:h="16838"/>)"
    R"(<w:pgMar w:top="2000" w:right="2000" w:bottom="2000" w:left="2000" w:header="851" w:footer="992" w:gutter="0"/>)"
    R"(</w:sectPr></w:pPr><w:r><w:t>某某大学本科毕业论文</w:t></w:r></w:p>)"
    R"(<w:p><w:r><w:t>第一章 绪论</w:t></w:r></w:p>)"
    R"(<w:p><w:pPr><w:ind w:left="420"/></w:pPr><w:r><w:rPr><w:color w:val="FF0000"/><w:sz w:val="21"/></w:rPr>)"
    R"(<w:t>本文研究“格式”问题…</w:t></w:r><w:hyperlink><w:r><w:t>见附录</w:t></w:r></w:hyperlink></w:p>)"
    R"(<w:p><w:r><w:drawing><wp:anchor distT="0" distB="0" distL="0" distR="0" simplePos="0" relativeHeight="1" )"
    R"(behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1"><wp:simplePos x="0" y="0"/>)"
    R"(<wp:positionH relativeFrom="column"><wp:posOffset>0</wp:posOffset></wp:positionH>)"
    R"(<wp:positionV relativeFrom="paragraph"><wp:posOffset>0</wp:posOffset></wp:positionV>)"
    R"(<wp:extent cx="1828800" cy="457200"/><wp:wrapNone/><wp:docPr id="1" name="文本框 1"/>)"
    R"(<a:graphic><a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><wps:wsp>)"
    R"(<wps:cNvSpPr txBox="1"/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="1828800" cy="457200"/></a:xfrm>)"
    R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></wps:spPr><wps:txbx><w:txbxContent><w:p><w:r><w:t>框内文字</w:t></w:r></w:p>)"
    R"(</w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></w:r></w:p>)"
    R"(<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/></w:tblPr><w:tblGrid><w:gridCol w:w="4000"/></w:tblGrid>)"
    R"(<w:tr><w:tc><w:tcPr><w:tcW w:w="4000" w:type="dxa"/></w:tcPr><w:p><w:r><w:t>表内</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
    R"(<w:p><w:r><w:t>结尾</w:t></w:r></w:p>)"
    R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1440" w:right="1800" w:bottom="1440" w:left="1800" )"
    R"(w:header="851" w:footer="992" w:gutter="0"/><w:cols w:space="425"/><w:sectPrChange w:id="9" w:author="A" )"
    R"(w:date="2024-01-01T00:00:00Z"><w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1000" w:right="1000" )"
    R"(w:bottom="1000" w:left="1000" w:header="851" w:footer="992" w:gutter="0"/></w:sectPr></w:sectPrChange></w:sectPr>)";

}  // namespace

TEST(WholeDocuments, SmallThesisIsFixedOnceAndOpens) {
  testsupport::TempDir dir;
  const fs::path src = testsupport::docx_with_body(dir / "thesis.docx", SMALL_THESIS_BODY);
  const fs::path dst = dir / "fixed.docx";
  PassResult first;
  ASSERT_TRUE(fix_file(src, dst, first));
  EXPECT_EQ(first.rewritten, 7);  // cover, heading, body, text box anchor and its text, table cell, ending
  EXPECT_EQ(first.margin_sides, 2);  // left and right; 2.54 cm at the top and bottom is 2.5 cm to a tenth

  docx::LoadedDocx again = docx::load(dst);
  std::vector<std::string> tops;
  for (Element s : again.root().iter(docx::W_SECTPR)) tops.emplace_back(s.child(docx::W_PGMAR).attr(docx::WR + "top"));
  EXPECT_EQ(tops, (std::vector<std::string>{"2000", "1440", "1000"}));  // cover, live last, tracked
  const PassResult second = fix_pass(again.root(), docx::StylesMap());
  EXPECT_EQ(second.rewritten, 0);
  EXPECT_EQ(second.margin_sides, 0);

  if (!testsupport::libreoffice_installed()) GTEST_SKIP() << "LibreOffice is not installed";
  EXPECT_TRUE(testsupport::office_export(dst, "pdf").exported());
}

TEST(WholeDocuments, CorpusDocumentsAreFixedOnceAndOpen) {
  const auto docs = testsupport::corpus_documents_where([](const testsupport::CorpusDoc& d) { return d.is_read_by_hand(); });
  if (docs.empty()) GTEST_SKIP() << "no shared corpus beside the repository";
  testsupport::TempDir out;
  std::vector<fs::path> originals, written;
  for (const auto& doc : docs) {
    SCOPED_TRACE(doc.name());
    const fs::path dst = out / doc.name();
    PassResult first;
    if (!fix_file(doc.path, dst, first)) continue;
    docx::LoadedDocx again = docx::load(dst);  // the written part parses
    const PassResult second = fix_pass(again.root(), docx::load_styles(dst));
    EXPECT_EQ(second.rewritten, 0);
    EXPECT_EQ(second.margin_sides, 0);
    originals.push_back(doc.path);
    written.push_back(dst);
  }
  EXPECT_GE(written.size(), docs.size() / 2);

  if (!testsupport::libreoffice_installed()) GTEST_SKIP() << "LibreOffice is not installed";
  testsupport::export_copies_ahead(written, originals, "pdf");
  for (std::size_t i = 0; i < originals.size(); ++i)
    testsupport::expect_opens_as_its_source_does(written[i], originals[i], "pdf",
                                                 "the fixed " + originals[i].filename().string());
}
