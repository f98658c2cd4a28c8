/*
 * Checks how change records become Word comments in a loaded document and how such comments are
 * taken out again. The tests build a small .docx in a temporary folder, load it, then hand the
 * package, its live element tree and a Replacements object to the functions under test. The
 * outcome lands in two places: comment markers go straight into the live tree, while the new text
 * of the comments part goes into the Replacements. So markers() reads the tree and comments_in()
 * reads the stored part. Records hold Element handles into the tree, so the document has to be
 * loaded before its records are built.
 */
#include <gtest/gtest.h>

#include "core/doc/judgement/punct.h"
#include "core/doc/package/package.h"
#include "core/doc/records/comments.h"
#include "core/doc/xml/names.h"
#include "core/headings_fix/passes.h"
#include "fixture.h"

using namespace headings_fix;
using docx::Element;
using docx::W_COMMENT;

namespace {

const std::string XML_DECL = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
// A fixed clock keeps the written comments independent of the time at which the tests run.
const Clock NOON = fixed_clock({2024, 5, 6, 12, 0, 1});

// The values are pasted in without XML escaping, so callers must not pass "&", "<" or quotes. The
// id is a string so that a test can also supply one that is no integer, such as "x".
std::string comment(const std::string& id, const std::string& author, const std::string& text) {
  return R"(<w:comment w:id=")" + id + R"(" w:author=")" + author + R"(" w:initials="x"><w:p><w:r><w:t>)" + text +
         "</w:t></w:r></w:p></w:comment>";
}

/// A package whose comments part holds `comments` (none when empty), registered as Word does.
std::filesystem::path package(const testsupport::TempDir& dir, const std::string& name, const std::string& body,
                              const std::string& comments) {
  testsupport::DocxParts parts;
  parts.document = testsupport::document_xml(body);
  parts.styles = XML_DECL + R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"/>)";
  // An empty `comments` leaves out both the part and the relationship to it, which gives tests a
  // document where the first comment has to create them.
  if (!comments.empty()) {
    parts.extra["word/comments.xml"] =
        XML_DECL + R"(<w:comments xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)" + comments +
        "</w:comments>";
    // A part is found through its relationship, so the two are written together. This text is the
    // whole relationships part, which is why it lists the styles as well.
    parts.extra["word/_rels/document.xml.rels"] =
        XML_DECL + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                   R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
                   R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments" Target="comments.xml"/>)"
                   "</Relationships>";
  }
  return testsupport::write_docx(dir / name, parts);
}

// `inner` lands before the run as a direct child of the paragraph, the place where a range start
// marker stands.
std::string para(const std::string& text, const std::string& inner = "") {
  return "<w:p>" + inner + "<w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

// The default Element() stands for a record with no paragraph, such as a margin change.
// _apply_comments writes no comment for those.
change_record rec(const std::string& kind, Element p = Element()) {
  change_record c;
  c.kind = kind;
  c._para = p;
  return c;
}

/// "id:author:text" of every comment of the part stored in `rep`.
std::string comments_in(const docx::Replacements& rep) {
  const std::string* text = rep.find("word/comments.xml");
  if (!text) return "<none>";
  std::string out;
  const docx::XmlDoc doc = docx::XmlDoc::parse(*text);
  for (Element c : doc.root().children(W_COMMENT))
    out += std::string(c.attr(docx::W_ID)) + ":" + std::string(c.attr(docx::W_AUTHOR)) + ":" + docx::para_text(c) + "\n";
  return out;
}

/// The w:id values of every comment marker in the tree, in document order.
std::string markers(Element root) {
  std::string out;
  // The walk goes below direct children, so markers inside hyperlinks, insertions and content
  // controls are found too. S, E and R stand for range start, range end and reference: a comment 0
  // around a run reads "S0 E0 R0 ", with the trailing space included in the expected strings.
  for (Element e : root.iter())
    if (e.is(docx::W_COMMENT_RANGE_START) || e.is(docx::W_COMMENT_RANGE_END) || e.is(docx::W_COMMENT_REFERENCE))
      out += (e.is(docx::W_COMMENT_REFERENCE) ? "R" : e.is(docx::W_COMMENT_RANGE_START) ? "S" : "E") +
             std::string(e.attr(docx::W_ID)) + " ";
  return out;
}

}  // namespace

TEST(ChangeComments, TextOfEachKind) {
  // The record is taken by value, changed by `f` and returned, so each row of the table can build
  // its own record inside the initializer.
  auto with = [](change_record c, auto&& f) {
    f(c);
    return c;
  };
  // The rows pin the fallbacks as well as the wording. A heading shows new_name and falls back to
  // new_ when that is unset; a missing old style reads （无样式）. Header rows {1, 3} become 第1行、第3行,
  // and an empty list becomes 第1行. An empty note gives way to the standard sentence, and kinds
  // without a text of their own share the last one.
  const struct { const char* name; change_record c; std::string want; } CASES[] = {
      {"heading", with(rec("heading"), [](auto& c) { c.old = "Normal"; c.new_ = "H1"; c.new_name = "标题 1"; }),
       "标题样式：Normal → 标题 1，套样式后可生成目录"},
      {"heading without old and new_name", with(rec("heading"), [](auto& c) { c.new_ = "标题 1"; }),
       "标题样式：（无样式） → 标题 1，套样式后可生成目录"},
      {"body", rec("body"), "正文格式：按模板统一字体/字号/缩进/行距"},
      {"image", with(rec("image"), [](auto& c) { c.new_ = "超宽缩放"; }), "图片处理：超宽缩放"},
      {"reference", with(rec("reference"), [](auto& c) { c.new_name = "宋体"; c.new_ = "x"; }), "参考文献条目：宋体"},
      {"reference heading", rec("reference_heading"), "参考文献标题："},
      {"numbering", rec("numbering"), "自动编号已转为正文（移除 numPr，保留文字）"},
      {"punctuation", with(rec("punctuation"), [](auto& c) { c.count = 3; }), "标点修正：半角→全角（3处）"},
      {"punctuation without count", rec("punctuation"), "标点修正：半角→全角（0处）"},
      {"figure note", rec("figure_note"), "题注格式：按模板修正"},
      {"table rows", with(rec("table"), [](auto& c) { c.header_rows = std::vector<int>{1, 3}; }),
       "表格三线化：已改为学术三线表（顶线/底线 1.5 磅、表头栏目线 0.75 磅，取消竖线与内部横线）。栏目线加在第1行、第3行下方；如与学校模板不符请核对此处。"},
      {"table without rows", with(rec("table"), [](auto& c) { c.header_rows = std::vector<int>{}; }),
       "表格三线化：已改为学术三线表（顶线/底线 1.5 磅、表头栏目线 0.75 磅，取消竖线与内部横线）。栏目线加在第1行下方；如与学校模板不符请核对此处。"},
      {"suspected caption with note", with(rec("suspected_caption"), [](auto& c) { c.note = "请确认"; }), "请确认"},
      {"suspected caption with empty note", with(rec("suspected_caption"), [](auto& c) { c.note = ""; }),
       "此段紧邻表格/图片且字号较小，可能是题注或来源说明，已保留原格式，请确认"},
      {"appendix note", rec("appendix_note"),
       "附录：已按模板修正标题格式。附录正文格式各异（数据表/图片/问卷等），软件不自动修改，请对照学校要求自行处理。"},
      {"structural", rec("structural"), "格式修正：按模板调整"},
      {"no kind", rec(""), "格式修正：按模板调整"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(_comment_text_for_change(c.c), c.want);
  }
}

TEST(ChangeComments, OneCommentPerRecordWithAParagraph) {
  testsupport::TempDir dir;
  const std::string hint = "题注格式：按模板修正";
  const auto src = package(dir, "in.docx",
                           para("第一段") + para("注：来源", R"(<w:commentRangeStart w:id="5"/>)") +
                               R"(<w:p><w:r><w:commentReference w:id="5"/></w:r></w:p>)",
                           comment("5", "导师", "题注格式：") + comment("x", "导师", "not an integer id"));
  // The tutor's comment on the second paragraph happens to say what a hint would say.
  docx::LoadedDocx d = docx::load(src);
  auto ps = d.root().child(docx::W_BODY).children(docx::W_P);
  // The reference is added to the live tree after loading, so it exists in memory and not in the
  // file on disk.
  ps[1].append(docx::W_R).append(docx::W_COMMENT_REFERENCE).set(docx::W_ID, "5");

  // Eight records, of which margin and table have no paragraph. The two figure_note records on one
  // paragraph are deliberate duplicates: both get a comment, because a hint is compared with the
  // comments of the source and not with those added in this run.
  std::vector<change_record> changes = {rec("heading", ps[0]),      rec("margin"),
                                        rec("table", Element()),    rec("table_note", ps[1]),
                                        rec("table_caption", ps[1]), rec("punctuation", ps[0]),
                                        rec("figure_note", ps[2]),  rec("figure_note", ps[2])};
  // Paragraph 1 references comment 5, whose text is not the hint's: the hint is added.
  // New comments take the smallest ids that no comment uses, 5 passed over.
  docx::Replacements rep;
  // Eight records less the two without a paragraph. The ids given out are 0, 1, 2, 3, 4 and 6.
  EXPECT_EQ(_apply_comments(d.pkg, d.root(), changes, rep, std::nullopt, NOON), 6);
  EXPECT_EQ(comments_in(rep),
            "5:导师:题注格式：\nx:导师:not an integer id\n"
            "0:Varnel:标题样式：（无样式） → ，套样式后可生成目录\n"
            "1:Varnel·提示:" + hint + "\n2:Varnel:" + hint + "\n3:Varnel:标点修正：半角→全角（0处）\n"
            "4:Varnel·提示:" + hint + "\n6:Varnel·提示:" + hint + "\n");
  // A new comments part also needs its content type declared, so that file has to be among the
  // replacements.
  EXPECT_NE(rep.find("[Content_Types].xml"), nullptr);
  // Each new comment wraps what the paragraph already holds: comment 3 came after comment 0, so
  // its start stands before S0 and its end and reference after R0.
  EXPECT_EQ(markers(ps[0]), "S3 S0 E0 R0 E3 R3 ");

  // A hint whose text a referenced source comment already carries is skipped and takes no id;
  // a change comment with that text is added all the same.
  docx::LoadedDocx again = docx::load(package(dir, "hint.docx", para("a"), comment("3", "导师", hint)));
  Element p = again.root().find(docx::W_P);
  p.append(docx::W_R).append(docx::W_COMMENT_REFERENCE).set(docx::W_ID, "3");
  // The author plays no part here: the tutor wrote this text, yet it counts as existing and keeps
  // the hint from being added twice.
  EXPECT_EQ(_existing_comment_texts(again.pkg, p), std::set<std::string>{hint});
  docx::Replacements rep2;
  EXPECT_EQ(_apply_comments(again.pkg, again.root(), {rec("table_note", p), rec("figure_caption", p)}, rep2,
                            std::nullopt, NOON),
            1);
  EXPECT_EQ(comments_in(rep2), "3:导师:" + hint + "\n0:Varnel:" + hint + "\n");
}

// A picture's comment marks the picture's own line, its range around the picture's run, as
// a comment Word's user puts on a picture does; a record on a line that shows nothing marks
// the nearest line with text beside it, never the empty line.
TEST(ChangeComments, APicturesLineIsMarkedOnThePicture) {
  testsupport::TempDir dir;
  const std::string pic = "<w:p><w:r><w:drawing/></w:r></w:p>";
  // The body's children by index: 0 text, 1 picture, 2 empty line, 3 caption, 4 picture, 5 table,
  // 6 picture. The records and the expected list below rely on these positions.
  const auto src =
      package(dir, "in.docx", para("前文") + pic + "<w:p/>" + para("图1 结构") + pic + "<w:tbl/>" + pic, "");
  docx::LoadedDocx d = docx::load(src);
  const std::vector<Element> kids = d.root().child(docx::W_BODY).children();
  const std::vector<change_record> changes = {rec("image", kids[1]), rec("body", kids[2]), rec("image", kids[4]),
                                              rec("image", kids[6])};
  docx::Replacements rep;
  EXPECT_EQ(_apply_comments(d.pkg, d.root(), changes, rep, std::nullopt, NOON), 4);
  std::vector<std::string> got;
  // Markers are gathered per block, so a comment put on the wrong line shows up in the wrong slot.
  for (Element k : kids) got.push_back(markers(k));
  // The empty line's record marks the caption after it.
  EXPECT_EQ(got, (std::vector<std::string>{"", "S0 E0 R0 ", "", "S1 E1 R1 ", "S2 E2 R2 ", "", "S3 E3 R3 "}));
  // The range wraps the picture's run: its start before, its end and the reference after.
  std::string order;
  // Looks at direct children of the paragraph. A child that is neither a range marker nor holds a
  // drawing is taken as the reference run.
  for (Element e : kids[1].children())
    order += e.is(docx::W_COMMENT_RANGE_START) ? "S " : e.is(docx::W_COMMENT_RANGE_END) ? "E " : e.find(docx::W_DRAWING) ? "pic " : "R ";
  EXPECT_EQ(order, "S pic E R ");
}

TEST(ChangeComments, NothingWrittenWithoutAParagraphAndFirstIdZeroWithoutAPart) {
  testsupport::TempDir dir;
  docx::LoadedDocx d = docx::load(package(dir, "in.docx", para("a"), ""));
  docx::Replacements rep;
  // With no paragraph to mark, not even an empty comments part may be stored.
  EXPECT_EQ(_apply_comments(d.pkg, d.root(), {rec("margin"), rec("table")}, rep), 0);
  EXPECT_TRUE(rep.empty());
  // Without a comments part there is nothing to strip, and the call must leave the replacements
  // untouched.
  EXPECT_EQ(_strip_our_comments(d.pkg, d.root(), rep), 0);
  EXPECT_TRUE(rep.empty());
  EXPECT_EQ(_existing_comment_texts(d.pkg, d.root().find(docx::W_P)), std::set<std::string>{});

  EXPECT_EQ(_apply_comments(d.pkg, d.root(), {rec("body", d.root().find(docx::W_P))}, rep, std::nullopt, NOON), 1);
  EXPECT_EQ(comments_in(rep), "0:Varnel:正文格式：按模板统一字体/字号/缩进/行距\n");
  // The source had no relationship to a comments part, so the first comment has to add one.
  EXPECT_NE(rep.find("word/_rels/document.xml.rels")->find("comments.xml"), std::string::npos);
}

TEST(ChangeComments, StripRemovesOurCommentsAndEveryMarkerOfThem) {
  testsupport::TempDir dir;
  // The markers sit in the awkward places: comment 7 spans paragraphs with markers directly in the
  // body, 1 lies inside the range of 3, 2 starts in a hyperlink and has its reference in an
  // inserted run that also holds text, and 4 sits in a content control.
  const std::string body =
      R"(<w:commentRangeStart w:id="7"/>)"
      R"(<w:p><w:commentRangeStart w:id="1"/><w:commentRangeStart w:id="3"/><w:r><w:t>甲</w:t></w:r><w:commentRangeEnd w:id="1"/>)"
      R"(<w:r><w:rPr><w:rStyle w:val="CommentReference"/></w:rPr><w:commentReference w:id="1"/></w:r>)"
      R"(<w:commentRangeEnd w:id="3"/><w:r><w:commentReference w:id="3"/></w:r></w:p>)"
      R"(<w:p><w:hyperlink r:id="rId9"><w:commentRangeStart w:id="2"/><w:r><w:t>链接</w:t></w:r><w:commentRangeEnd w:id="2"/></w:hyperlink>)"
      R"(<w:ins w:id="90" w:author="u"><w:r><w:t>插入</w:t><w:commentReference w:id="2"/></w:r></w:ins>)"
      R"(<w:sdt><w:sdtContent><w:r><w:commentReference w:id="4"/></w:r></w:sdtContent></w:sdt></w:p>)"
      R"(<w:commentRangeEnd w:id="7"/><w:p><w:r><w:commentReference w:id="7"/></w:r></w:p>)";
  // Ours are the authors equal to the base name or to the base name plus "·提示". "Varnel2" merely
  // begins with it and must stay. Comment 8 has no marker in the body at all.
  const std::string comments = comment("1", "Varnel", "旧的修改") + comment("2", "Varnel·提示", "旧的提示") +
                               comment("3", "导师", "请改") + comment("4", "Varnel2", "不是本工具") +
                               comment("7", "Varnel", "跨段") + comment("8", "Varnel", "");
  docx::LoadedDocx d = docx::load(package(dir, "in.docx", body, comments));
  docx::Replacements rep;
  // Comments 1, 2, 7 and 8: the one without markers counts as well.
  EXPECT_EQ(_strip_our_comments(d.pkg, d.root(), rep), 4);
  EXPECT_EQ(comments_in(rep), "3:导师:请改\n4:Varnel2:不是本工具\n");
  EXPECT_EQ(markers(d.root()), "S3 E3 R3 R4 ");
  // The reference run the writer added is gone; the run holding inserted text stays.
  EXPECT_EQ(docx::para_text(d.root()), "甲链接插入");
  // The character style belonged to the reference run of comment 1, so finding none shows that the
  // whole run went and not just the reference element in it.
  EXPECT_EQ(d.root().iter(docx::W_RSTYLE).size(), 0u);

  // Another base name: only its own comments.
  docx::LoadedDocx d2 = docx::load(package(dir, "in2.docx", body, comments));
  docx::Replacements rep2;
  EXPECT_EQ(_strip_our_comments(d2.pkg, d2.root(), rep2, std::string("导师")), 1);
  EXPECT_EQ(markers(d2.root()), "S7 S1 E1 R1 S2 E2 R2 R4 E7 R7 ");
}
