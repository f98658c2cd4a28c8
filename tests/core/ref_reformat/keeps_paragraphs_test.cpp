// keeps_paragraphs_test.cpp: small theses built like real ones, run through the command
// line with -o. Whatever lies outside the entries (sub-list titles, back matter, text
// boxes, tables of contents) comes out as it went in, every entry keeps its own
// paragraph, the report counts the list's entries, entries already in form are left
// untouched, and LibreOffice opens every output.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/common/regex.h"
#include "core/doc/package/package.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/names.h"
#include "core/doc/xml/xml.h"
#include "core/ref_reformat/ref_reformat.h"
#include "docx_fixture.h"
#include "engine_run.h"
#include "office.h"
#include "para_xml.h"

namespace rr = ref_reformat;
using ref_reformat_test::P;
namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {


// A paragraph that Word numbers with list 1 at level 0.
std::string NUMBERED(const std::string& text) {
  // The number exists only as a reference to list 1, so the paragraph's text holds none. List 1 is
  // defined only in a package that `thesis` builds with `numbering` set. The text goes into the
  // XML unescaped, so it must not contain & or <.
  return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
         "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

// The newline is a separate ordinary literal because \n inside the raw string would stay a
// backslash and an n.
const std::string XML_DECL = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)" "\n";

// The style ids "1" and "2" are what the heading case passes as the second argument of P. Their
// outline levels 0 and 1 make the sub-list titles one level deeper than the reference heading.
const std::string HEADING_STYLES =
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/>)"
    R"(<w:pPr><w:outlineLvl w:val="0"/></w:pPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="2"><w:name w:val="heading 2"/><w:basedOn w:val="Normal"/>)"
    R"(<w:pPr><w:outlineLvl w:val="1"/></w:pPr></w:style>)";

// A package with styles, and with Word's list 1 ("[%1]", from 1) when `numbering`.
fs::path thesis(const fs::path& path, const std::string& body, bool numbering = false) {
  testsupport::DocxParts parts;
  parts.document = testsupport::document_xml(body);
  parts.styles = XML_DECL + R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)" +
                 HEADING_STYLES + "</w:styles>";
  // A numbering part needs three things to be found: the part itself, its content type and a
  // relationship from the document. The last two lists describe the package as a whole, so they
  // name styles.xml as well.
  if (numbering) {
    // With start 1 and the pattern "[%1]", the first paragraphs on this list show as [1] and [2],
    // in the same form as typed numbers.
    parts.extra["word/numbering.xml"] =
        XML_DECL + R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
                   R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/>)"
                   R"(<w:numFmt w:val="decimal"/><w:lvlText w:val="[%1]"/></w:lvl></w:abstractNum>)"
                   R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num></w:numbering>)";
    parts.extra["[Content_Types].xml"] =
        XML_DECL + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                   R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
                   R"(<Default Extension="xml" ContentType="application/xml"/>)"
                   R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
                   R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
                   R"(<Override PartName="/word/numbering.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml"/>)"
                   R"(</Types>)";
    parts.extra["word/_rels/document.xml.rels"] =
        XML_DECL + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                   R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
                   R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering" Target="numbering.xml"/>)"
                   R"(</Relationships>)";
  }
  return testsupport::write_docx(path, parts);
}

// An entry whose number comes from a SEQ field: "[" {SEQ ref} "]" and the text.
std::string SEQ_ENTRY(const std::string& number, const std::string& text) {
  // The brackets are typed text and only the digits are the field's result, so the paragraph reads
  // "[1] ..." like a typed entry. The field consists of three fldChar marks and one instrText,
  // which NoHalfFieldIsLeft counts again in the output.
  return "<w:p><w:r><w:t>[</w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
         "<w:r><w:instrText xml:space=\"preserve\"> SEQ ref \\* ARABIC </w:instrText></w:r>"
         "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>" + number + "</w:t></w:r>"
         "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t xml:space=\"preserve\">] " + text + "</w:t></w:r></w:p>";
}

// An entry with a text box anchored in its text.
std::string BOXED_ENTRY(const std::string& before, const std::string& box, const std::string& after) {
  // The box holds a paragraph of its own inside a run of the entry. The paragraph listing
  // therefore returns the box text separately, and the entry's own text includes it too.
  return "<w:p><w:r><w:t xml:space=\"preserve\">" + before + "</w:t></w:r><w:r><w:pict>"
         "<v:shape id=\"box1\" style=\"width:120pt;height:30pt\"><v:textbox><w:txbxContent>" + P(box) +
         "</w:txbxContent></v:textbox></v:shape></w:pict></w:r><w:r><w:t xml:space=\"preserve\">" + after +
         "</w:t></w:r></w:p>";
}

// One small thesis with what the reformatter must find in it. The same expectations are checked on
// the input and on the output.
struct Case {
  const char* name;
  std::string body;
  bool numbering;
  // Counts entries, not paragraphs: numbered sub-list titles are left out, and an entry with
  // continuation paragraphs counts once.
  std::size_t entries;                // entries of the list
  // A paragraph without text still has its place here, as the empty string for the page break in
  // the contents case shows.
  std::vector<std::string> outside;   // texts of every other paragraph, in order
};

// The other tests pick cases by index (2 for Word numbering, 7 for SEQ fields, and 0 to 7 in the
// table of expected texts), so a new case belongs at the end. The list is built on the first call
// and then shared.
const std::vector<Case>& cases() {
  // Each case holds something that could be mistaken for an entry or for a boundary. In the
  // Word-numbered case four paragraphs follow the heading before the acknowledgement, but 专著 is
  // only a title, which leaves 3 entries. In the contents case the line "参考文献……………IV" must not
  // open the list; the later heading does.
  static const std::vector<Case> CASES = {
      {"sub-list titles stay, back matter ends the list",
       P("绪论正文。") + P("参考文献") + P("（一）中文文献") + P("[1] 张三, 李四. 论文题目[J]. 期刊名, 2020, 12(3): 45-50") +
           P("（二）外文文献") + P("[2] Smith J, Li W. Deep learning study[J]. Journal of AI, 2019, 3(2): 1-5.") +
           P("[3] 王五.  某书[M]. 北京: 出版社, 2018.") + P("注：以上文献按引用顺序排列。") + P("作者简历") + P("张三，1990 年生，2019 年获硕士学位。") +
           P("在学期间发表的学术论文") + P("[1] 张三. 我的论文[J]. 学报, 2021.") + P("Publications") +
           P("[1] Zhang S. My paper[J]. J, 2022."),
       false, 3,
       {"绪论正文。", "参考文献", "（一）中文文献", "（二）外文文献", "注：以上文献按引用顺序排列。", "作者简历", "张三，1990 年生，2019 年获硕士学位。",
        "在学期间发表的学术论文", "[1] 张三. 我的论文[J]. 学报, 2021.", "Publications", "[1] Zhang S. My paper[J]. J, 2022."}},
      {"sub-list titles in a heading style do not end the list",
       P("参考文献", "1") + P("中文文献", "2") + P("[1] 张三.论文题目[J].期刊名, 2020.") + P("英文文献", "2") +
           P("[2] Smith J.Deep learning[J].Journal, 2019.") + P("致谢", "1") + P("感谢导师。"),
       false, 2, {"参考文献", "中文文献", "英文文献", "致谢", "感谢导师。"}},
      {"paragraphs Word numbers are entries of their own",
       P("参考文献") + P("[1] 张三. 论文题目[J]. 期刊名, 2020, 12(3): 45-50") + NUMBERED("李四.某书[M].北京: 出版社, 2019.") +
           NUMBERED("王五. 某文[J]. 学报, 2018.") + NUMBERED("专著") + P("致谢") + P("感谢。"),
       true, 3, {"参考文献", "专著", "致谢", "感谢。"}},
      {"full-width full stops", P("参考文献") + P("[1] 张三．题目[J]．期刊, 2020, 3-4．") + P("致谢"), false, 1,
       {"参考文献", "致谢"}},
      {"a text box inside an entry",
       P("参考文献") + BOXED_ENTRY("[1] 张三.题目[J].期刊, 2020.", "图注 2020 年版", "") +
           P("[2] 李四. 书[M]. 北京: 出版社, 2019.") + P("致谢"),
       false, 2, {"参考文献", "图注 2020 年版", "致谢"}},
      {"a line break inside an entry",
       P("参考文献") +
           "<w:p><w:r><w:t xml:space=\"preserve\">[1] Zhang S.Deep</w:t><w:br/><w:t xml:space=\"preserve\">learning "
           "for images[J].Journal, 2019.</w:t></w:r></w:p>" +
           P("致谢"),
       false, 1, {"参考文献", "致谢"}},
      {"typed contents lines with a Roman page number or none",
       P("目　录") + P("摘要……………………I") + P("1 绪论……………………1") + P("参考文献……………IV") + P("附录") +
           "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>" + P("摘要") + P("本文研究。") + P("1 绪论") + P("正文。") +
           P("参考文献") + P("[1] 张三.题目[J].期刊, 2020.") + P("[2] 李四. 书[M]. 北京: 出版社, 2019.") + P("附录") +
           P("附录正文。"),
       false, 2,
       {"目　录", "摘要……………………I", "1 绪论……………………1", "参考文献……………IV", "附录", "", "摘要", "本文研究。",
        "1 绪论", "正文。", "参考文献", "附录", "附录正文。"}},
      {"an entry numbered with a SEQ field",
       P("参考文献") + SEQ_ENTRY("1", "张三.题目[J].期刊, 2020.") + SEQ_ENTRY("2", "李四. 书[M]. 北京: 出版社, 2019.") +
           P("致谢"),
       false, 2, {"参考文献", "致谢"}},
  };
  return CASES;
}

// Writes the package anew on each call under a name made from k, such as in2.docx, so the inputs
// of different cases do not overwrite one another.
fs::path input_of(const TempDir& tmp, std::size_t k) {
  return thesis(tmp / ("in" + std::to_string(k) + ".docx"), cases()[k].body, cases()[k].numbering);
}

// The list as the reformatter reads a package: every paragraph outside the entries with
// its text, and the XML of each entry paragraph.
struct Layout {
  std::vector<std::string> outside;
  // Holds the entry's first paragraph only; continuation paragraphs appear in neither vector.
  std::vector<std::string> entry_xml;
};

Layout layout_of(const fs::path& pkg) {
  docx::LoadedDocx d = docx::load(pkg);
  const auto paras = docx::paragraphs(d.root());
  // Entries refer to paragraphs by position, so the flags, `paras` and the walk must all share the
  // same paragraph list.
  std::vector<bool> in_list(paras.size(), false);
  Layout out;
  for (const rr::SectionEntry& e : rr::walk_document(d, paras)) {
    in_list[e.para] = true;
    // A continuation belongs to its entry. Without this mark its text would turn up among the
    // outside paragraphs.
    for (std::size_t c : e.continuations) in_list[c] = true;
    out.entry_xml.push_back(docx::to_fragment_xml(paras[e.para].el));
  }
  for (std::size_t i = 0; i < paras.size(); ++i)
    if (!in_list[i]) out.outside.push_back(paras[i].text);
  return out;
}

// Gives what the reformatter decides for a package without writing a copy. The results stand in
// list order, so they can be matched by index with the `entry_xml` of a layout.
std::vector<rr::ref_result> results_of(const fs::path& pkg) {
  docx::LoadedDocx d = docx::load(pkg);
  const auto paras = docx::paragraphs(d.root());
  std::vector<rr::ref_entry> refs;
  for (rr::SectionEntry& e : rr::walk_document(d, paras)) refs.push_back(e.entry);
  return rr::reformat(refs);
}

// The paragraph texts of the output's entries.
std::vector<std::string> entry_texts(const fs::path& pkg) {
  // Reads the plain paragraph text, in which a line break adds no character and a text box adds
  // its words. The expected strings of the box and line break cases depend on this.
  docx::LoadedDocx d = docx::load(pkg);
  const auto paras = docx::paragraphs(d.root());
  std::vector<std::string> out;
  for (const rr::SectionEntry& e : rr::walk_document(d, paras)) out.push_back(paras[e.para].text);
  return out;
}

testsupport::EngineRun run(const fs::path& in, const fs::path& out) {
  return testsupport::run_engine(rr::main, {"ref-reformat", in.string(), "-o", out.string()});
}

}  // namespace

TEST(KeepsParagraphs, OutsideTheEntriesNothingChangesAndEveryEntryStaysItsOwn) {
  // In multiline mode ^ matches at each line start, so every entry's heading line counts once
  // whichever mark it has, for example "✅ [1] (置信度 1.0)".
  static const rx::Regex REPORT_ENTRY("^(?:✅|⚠) \\[\\d+\\] \\(置信度 ", rx::MULTILINE);
  TempDir tmp;
  std::vector<fs::path> outputs;
  for (std::size_t k = 0; k < cases().size(); ++k) {
    const Case& c = cases()[k];
    SCOPED_TRACE(c.name);
    const fs::path in = input_of(tmp, k);
    const fs::path out = tmp / ("out" + std::to_string(k) + ".docx");
    const Layout before = layout_of(in);
    // The input is checked first, so a fixture that is not read as intended stops here instead of
    // looking like a fault of the rewrite.
    ASSERT_EQ(before.entry_xml.size(), c.entries);
    EXPECT_EQ(before.outside, c.outside);

    const testsupport::EngineRun r = run(in, out);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(REPORT_ENTRY.count(r.out), c.entries) << r.out;
    ASSERT_TRUE(fs::exists(out));
    // Outputs are collected under distinct names so that one LibreOffice call can convert them all
    // after the loop.
    outputs.push_back(out);

    const Layout after = layout_of(out);
    EXPECT_EQ(after.outside, c.outside);
    // This has to be fatal, because the loop below uses result positions as indexes into
    // `after.entry_xml`.
    ASSERT_EQ(after.entry_xml.size(), c.entries);
    // An entry already in form is left exactly as it was.
    const auto results = results_of(in);
    for (std::size_t e = 0; e < results.size(); ++e) {
      // An entry is in form when it has no warning and its new text is just its number put before
      // the old text. The first entry of case 0 is not: it ends in "45-50" and gains a full stop,
      // so the XML comparison skips it.
      const bool in_form = !results[e].warn &&
                           results[e].new_text == "[" + std::to_string(results[e].num) + "] " + results[e].old_text;
      if (in_form) {
        // Comparing XML instead of text also catches runs that were split or formatting that was
        // dropped while the words stayed the same.
        EXPECT_EQ(after.entry_xml[e], before.entry_xml[e]) << "entry " << e;
      }
    }
  }
  // The skip comes last, so all checks above have already run on a machine without LibreOffice.
  if (!testsupport::libreoffice_convert(outputs, "odt", tmp.path())) GTEST_SKIP() << "LibreOffice not installed";
  for (const fs::path& out : outputs)
    EXPECT_TRUE(fs::exists(tmp / out.filename().replace_extension(".odt"))) << out.filename() << " did not open";
}

TEST(KeepsParagraphs, EntriesComeOutAsTheirReaderExpects) {
  const struct {
    // Position of the case in `cases()`; the expected texts below are tied to that order.
    std::size_t k;
    std::vector<std::string> want;
  } CASES[] = {
      {0,
       {"[1] 张三, 李四. 论文题目[J]. 期刊名, 2020, 12(3): 45-50.",
        "[2] Smith J, Li W. Deep learning study[J]. Journal of AI, 2019, 3(2): 1-5.", "[3] 王五. 某书[M]. 北京: 出版社, 2018."}},
      {1, {"[1] 张三. 论文题目[J]. 期刊名, 2020.", "[2] Smith J. Deep learning[J]. Journal, 2019."}},
      // Word shows the numbers of the numbered paragraphs; their text holds none.
      {2, {"[1] 张三. 论文题目[J]. 期刊名, 2020, 12(3): 45-50.", "李四. 某书[M]. 北京: 出版社, 2019.", "王五. 某文[J]. 学报, 2018."}},
      {3, {"[1] 张三. 题目[J]. 期刊, 2020, 3-4."}},
      // The box keeps its text, which is not written into the entry a second time.
      {4, {"[1] 张三. 题目[J]. 期刊, 2020.图注 2020 年版", "[2] 李四. 书[M]. 北京: 出版社, 2019."}},
      // The line break stays where the writer put it and stands for the blank there.
      {5, {"[1] Zhang S. Deeplearning for images[J]. Journal, 2019."}},
      {6, {"[1] 张三. 题目[J]. 期刊, 2020.", "[2] 李四. 书[M]. 北京: 出版社, 2019."}},
      {7, {"[1] 张三. 题目[J]. 期刊, 2020.", "[2] 李四. 书[M]. 北京: 出版社, 2019."}},
  };
  TempDir tmp;
  for (const auto& c : CASES) {
    SCOPED_TRACE(cases()[c.k].name);
    const fs::path out = tmp / "out.docx";
    // All cases share one output name, so an earlier case's file must go first or it could stand
    // in for an output that was not written.
    fs::remove(out);
    ASSERT_EQ(run(input_of(tmp, c.k), out).status, 0);
    // Whole vectors are compared, so a lost, added or merged entry fails as well as a wrong text.
    EXPECT_EQ(entry_texts(out), c.want);
  }
}

TEST(KeepsParagraphs, WordNumbersAreReportedAndKept) {
  TempDir tmp;
  const fs::path in = input_of(tmp, 2);
  const auto results = results_of(in);
  // Stops before the indexing below if the list was read with another length.
  ASSERT_EQ(results.size(), 3u);
  // The typed entry before it also has number 1. Typed and Word-made numbers are counted apart, so
  // the same number may occur twice in one list and must not be renumbered.
  EXPECT_EQ(results[1].num, 1);  // Word's list starts at 1 of its own
  EXPECT_EQ(results[2].num, 2);
  const fs::path out = tmp / "out.docx";
  ASSERT_EQ(run(in, out).status, 0);
  docx::LoadedDocx d = docx::load(out);
  // The count covers the whole document. The entry of 李四 is rewritten, since it lacks blanks after
  // its full stops, so a rewrite that dropped paragraph properties would give 2 here.
  EXPECT_EQ(d.root().iter(docx::W_NUMPR).size(), 3u);  // the two entries and the numbered sub-list title
}

TEST(KeepsParagraphs, NoHalfFieldIsLeft) {
  TempDir tmp;
  const fs::path out = tmp / "out.docx";
  ASSERT_EQ(run(input_of(tmp, 7), out).status, 0);
  docx::LoadedDocx d = docx::load(out);
  const auto paras = docx::paragraphs(d.root());
  // The rewritten entry keeps its SEQ field whole around its number, as the entry in form does.
  EXPECT_EQ(paras[1].text, "[1] 张三. 题目[J]. 期刊, 2020.");
  // Paragraph 0 is the heading, so 1 and 2 are the entries. The first is rewritten and the second
  // is already in form, which covers both ways through the writer.
  for (std::size_t i : {1, 2}) {
    SCOPED_TRACE(i);
    // Begin, separate and end make three. Fewer would leave the field broken, and more would mean
    // that part of it was written twice.
    EXPECT_EQ(paras[i].el.iter(docx::W_FLDCHAR).size(), 3u);
    EXPECT_EQ(paras[i].el.iter(docx::W_INSTRTEXT).size(), 1u);
  }
}

TEST(KeepsParagraphs, ReformattingTheOutputAgainFindsTheSameList) {
  TempDir tmp;
  for (std::size_t k = 0; k < cases().size(); ++k) {
    SCOPED_TRACE(cases()[k].name);
    // Both names are reused for every case, so both files are removed before the runs.
    const fs::path once = tmp / "once.docx", twice = tmp / "twice.docx";
    fs::remove(once);
    fs::remove(twice);
    ASSERT_EQ(run(input_of(tmp, k), once).status, 0);
    ASSERT_EQ(run(once, twice).status, 0);
    // The second output is held against the case table and not against the first output, so a
    // change made by either run shows.
    EXPECT_EQ(layout_of(twice).outside, cases()[k].outside);
    // The first run turns "张三.论文题目" into "张三. 论文题目"; the second must find that in form and add no
    // further blank or full stop. Only texts are compared here, not the XML.
    EXPECT_EQ(entry_texts(twice), entry_texts(once));
  }
}
