// keeps_links_test.cpp: a small thesis whose reference list holds what reference managers
// and hand editing leave in entries (links in the middle and at the end, on a line of
// their own, a reference manager's field around an entry, a simple field, a HYPERLINK
// field, a bookmark a cross-reference in the body points to, a tracked revision), run
// through the command line with -o: the copy keeps every link and field around its own
// words, the report says what the copy holds of each entry, LibreOffice opens the copy
// and reads in it the text the rewrite meant, and a second run changes nothing more.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/common/fileio.h"
#include "core/common/regex.h"
#include "core/doc/package/package.h"
#include "core/doc/records/records.h"
#include "core/ref_reformat/detail.h"
#include "core/ref_reformat/ref_reformat.h"
#include "docx_fixture.h"
#include "engine_run.h"
#include "links_and_fields.h"
#include "office.h"
#include "para_xml.h"

namespace rr = ref_reformat;
using ref_reformat_test::P;
namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

std::string R(const std::string& text) { return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>"; }

std::string LINK_R(const std::string& text) {
  return "<w:r><w:rPr><w:rStyle w:val=\"Hyperlink\"/></w:rPr><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

std::string field(const std::string& instr, const std::string& result_runs) {
  return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">" + instr +
         "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" + result_runs +
         "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

const std::string XML_DECL = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)" "\n";
const std::string HYPERLINK_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";

// What the copy should read, entry by entry, where the rewrite writes it.
const std::vector<std::string> REWRITTEN = {
    "[1] 张三. 论文题目[J]. 期刊名,2020,12(3):45-50.",
    "[2] 某网站. 数据说明[EB/OL]. (2020-01-02)[2021-03-04]. https://www.example.com/a_b.html.",
    "[3] 王五. 某书[M]. 北京:出版社,2018.",
    "[4] 赵六. 某文[EB/OL]. 2019. https://x.org/a.",
    "[5] 钱七. 某报告[R]. 上海:研究所,2017.",
    "[6] 孙八. 开源项目[EB/OL]. 2022. https://x.org/b.",
};
const std::string REVISED_OLD = "[7] 周九 .题[J]. 刊, 2020, 43(5): 12-18.";

fs::path thesis(const fs::path& path) {
  const std::string body =
      P("第一章 绪论") + "<w:p>" + R("如文献") + field(" REF _Ref1 \\h ", R("[1]")) + R("所述。") + "</w:p>" +
      P("参考文献") +
      // A link around the title; the cross-reference's bookmark around the number.
      "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"_Ref1\"/>" + R("[1]") + "<w:bookmarkEnd w:id=\"0\"/>" + R(" 张三.") +
      "<w:hyperlink r:id=\"rId5\">" + LINK_R("论文题目") + "</w:hyperlink>" +
      R("[J].期刊名,2020,12(3):45-50.") + "</w:p>" +
      // A URL link at the end, the final period missing.
      "<w:p>" + R("[2] 某网站.数据说明[EB/OL].(2020-01-02)[2021-03-04]. ") + "<w:hyperlink r:id=\"rId6\" w:history=\"1\">" +
      LINK_R("https://www.example.com/a_b.html") + "</w:hyperlink></w:p>" +
      // A reference manager's field around the entry.
      "<w:p>" + field(" ADDIN ZOTERO_BIBL {\"uncited\":[]} CSL_BIBLIOGRAPHY ", R("[3] 王五 .某书[M].北京:出版社,2018.")) +
      "</w:p>" +
      // A HYPERLINK field around the URL.
      "<w:p>" + R("[4] 赵六.某文[EB/OL]. 2019. ") + field(" HYPERLINK \"https://x.org/a\" ", LINK_R("https://x.org/a")) +
      R(".") + "</w:p>" +
      // A simple field around the whole entry.
      "<w:p><w:fldSimple w:instr=\" ADDIN EN.REFLIST \">" + R("[5] 钱七.某报告[R].上海:研究所,2017.") +
      "</w:fldSimple></w:p>" +
      // The URL on a line of its own, joined to its entry.
      P("[6] 孙八.开源项目[EB/OL]. 2022.") + "<w:p><w:hyperlink r:id=\"rId7\">" + LINK_R("https://x.org/b") +
      "</w:hyperlink></w:p>" +
      // A tracked revision: the writer's to accept.
      "<w:p>" + R("[7] 周九 .题[J]. 刊, ") + "<w:ins w:id=\"1\" w:author=\"导师\"><w:r><w:t>2020</w:t></w:r></w:ins>" +
      R(", 43(5): 12-18.") + "</w:p>" + P("致谢") + P("感谢导师。");
  testsupport::DocxParts parts;
  parts.document = testsupport::document_xml(body);
  parts.extra["word/_rels/document.xml.rels"] =
      XML_DECL + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
      "<Relationship Id=\"rId5\" Type=\"" + HYPERLINK_REL + "\" Target=\"https://example.com/t\" TargetMode=\"External\"/>" +
      "<Relationship Id=\"rId6\" Type=\"" + HYPERLINK_REL +
      "\" Target=\"https://www.example.com/a_b.html\" TargetMode=\"External\"/>" + "<Relationship Id=\"rId7\" Type=\"" +
      HYPERLINK_REL + "\" Target=\"https://x.org/b\" TargetMode=\"External\"/>" + "</Relationships>";
  return testsupport::write_docx(path, parts);
}

testsupport::EngineRun run(const fs::path& in, const fs::path& out) {
  return testsupport::run_engine(rr::main, {"ref-reformat", in.string(), "-o", out.string()});
}

// The texts of the list's entry paragraphs, breaks and tabs read as blanks.
std::vector<std::string> entry_texts(const fs::path& pkg) {
  docx::LoadedDocx d = docx::load(pkg);
  const auto paras = docx::paragraphs(d.root());
  std::vector<std::string> out;
  for (const rr::SectionEntry& e : rr::walk_document(d, paras)) out.push_back(rr::detail::entry_text(paras[e.para].el));
  return out;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

}  // namespace

TEST(KeepsLinks, EveryLinkAndFieldStaysAroundItsWordsAndTheReportSaysWhatWasWritten) {
  TempDir tmp;
  const fs::path in = thesis(tmp / "in.docx");
  const fs::path out = tmp / "out.docx";
  const testsupport::EngineRun r = run(in, out);
  ASSERT_EQ(r.status, 0) << r.err;

  // What the rewrite means each entry to read.
  {
    docx::LoadedDocx d = docx::load(in);
    const rr::ListReading list = rr::read_list(d.pkg, d.root());
    ASSERT_EQ(list.results.size(), REWRITTEN.size() + 1);
    for (std::size_t k = 0; k < REWRITTEN.size(); ++k) EXPECT_EQ(list.results[k].new_text, REWRITTEN[k]);
  }
  std::vector<std::string> want = REWRITTEN;
  want.push_back(REVISED_OLD);
  EXPECT_EQ(entry_texts(out), want);
  EXPECT_EQ(ref_reformat_test::links_and_fields(out), ref_reformat_test::links_and_fields(in));

  EXPECT_EQ(count(r.out, "   副本：已写入新文，挂 Word 批注\n"), REWRITTEN.size()) << r.out;
  EXPECT_EQ(count(r.out, "⚠ [7] (置信度 1.0)\n   原：周九 .题[J]. 刊, 2020, 43(5): 12-18.\n"
                         "   新：[7] 周九. 题[J]. 刊, 2020, 43(5): 12-18.\n"
                         "   副本：原样保留（" +
                             rr::LEFT_REVISED + "），挂 Word 批注说明\n"),
            1u)
      << r.out;

  // A second run finds every entry in form: it writes nothing more.
  const fs::path again = tmp / "again.docx";
  const testsupport::EngineRun r2 = run(out, again);
  ASSERT_EQ(r2.status, 0) << r2.err;
  EXPECT_EQ(count(r2.out, "   副本：已写入"), 0u) << r2.out;
  EXPECT_EQ(entry_texts(again), want);
  EXPECT_EQ(ref_reformat_test::links_and_fields(again), ref_reformat_test::links_and_fields(in));

  if (!testsupport::libreoffice_installed()) GTEST_SKIP() << "LibreOffice not installed";
  const testsupport::OfficeExport txt = testsupport::office_export(out, "txt:Text (encoded):UTF8");
  ASSERT_TRUE(txt.exported()) << "LibreOffice did not open the copy: " << txt.said();
  std::vector<std::string> lines;
  for (const std::string& line : rx::Regex("\r?\n").split(fileio::read_file(txt.file))) lines.push_back(line);
  for (const std::string& entry : want) EXPECT_NE(std::find(lines.begin(), lines.end(), entry), lines.end()) << entry;
  // The cross-reference in the body still shows the number its bookmark holds.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "如文献[1]所述。"), lines.end());
}
